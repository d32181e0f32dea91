#pragma once
// Fixed-layout binary records as the files hold them. A record keeps the raw
// bytes it was read from and reads and writes its fields at byte offsets, so
// an unchanged record is written back byte for byte (reserved bytes and the
// bytes after a short string's text included). A new record is zero-filled.
//
// Layout headers name their offsets as constants and use the templated
// accessors, whose bounds are checked at compile time:
//   constexpr std::size_t kCount = 12;
//   rec.Get<std::int32_t, kCount>();   rec.Str<kName, 6>();
// The runtime accessors (GetAt, StrAt) serve arrays indexed at run time and
// check their bounds when called.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/text.h"

namespace mirn {

// Thrown when file contents contradict their layout (a short string longer
// than its capacity, a count beyond a table, a record cut short).
class DamagedData : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace bytes {

template <typename T>
concept Scalar = std::is_arithmetic_v<T>;

template <Scalar T>
inline T Load(const std::uint8_t* p) {
  static_assert(std::endian::native == std::endian::little, "little-endian host expected");
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <Scalar T>
inline void Store(std::uint8_t* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

// Reads the text of a string[cap] at p (length byte then cap bytes) as CP932 bytes.
inline std::string LoadShortRaw(const std::uint8_t* p, std::size_t cap) {
  std::size_t len = p[0];
  if (len > cap) {
    throw DamagedData("short string length " + std::to_string(len) + " exceeds its capacity " +
                      std::to_string(cap));
  }
  return std::string(reinterpret_cast<const char*>(p + 1), len);
}

// Writes CP932 bytes into a string[cap] at p, cut at a character boundary.
// Bytes after the new text keep what they held.
inline void StoreShortRaw(std::uint8_t* p, std::size_t cap, std::string_view cp932) {
  std::string cut = CutCp932Bytes(cp932, cap);
  p[0] = static_cast<std::uint8_t>(cut.size());
  std::memcpy(p + 1, cut.data(), cut.size());
}

}  // namespace bytes

template <std::size_t N>
class Record {
 public:
  static constexpr std::size_t kSize = N;

  Record() : raw_{} {}
  // Takes exactly N bytes; fewer is a damaged file.
  explicit Record(std::span<const std::uint8_t> raw) {
    if (raw.size() < N) throw DamagedData("record of " + std::to_string(N) + " bytes cut short");
    std::memcpy(raw_.data(), raw.data(), N);
  }

  const std::array<std::uint8_t, N>& Raw() const { return raw_; }
  std::array<std::uint8_t, N>& Raw() { return raw_; }
  const std::uint8_t* data() const { return raw_.data(); }
  static constexpr std::size_t size() { return N; }

  template <bytes::Scalar T, std::size_t Off>
  T Get() const {
    static_assert(Off + sizeof(T) <= N, "field beyond the record");
    return bytes::Load<T>(raw_.data() + Off);
  }
  template <bytes::Scalar T, std::size_t Off>
  void Set(T v) {
    static_assert(Off + sizeof(T) <= N, "field beyond the record");
    bytes::Store<T>(raw_.data() + Off, v);
  }
  // string[Cap] at Off: UTF-8 text.
  template <std::size_t Off, std::size_t Cap>
  std::string Str() const {
    static_assert(Off + 1 + Cap <= N, "short string beyond the record");
    return FromCp932(bytes::LoadShortRaw(raw_.data() + Off, Cap));
  }
  template <std::size_t Off, std::size_t Cap>
  void SetStr(std::string_view utf8) {
    static_assert(Off + 1 + Cap <= N, "short string beyond the record");
    bytes::StoreShortRaw(raw_.data() + Off, Cap, ToCp932(utf8));
  }

  template <bytes::Scalar T>
  T GetAt(std::size_t off) const {
    Check(off, sizeof(T));
    return bytes::Load<T>(raw_.data() + off);
  }
  template <bytes::Scalar T>
  void SetAt(std::size_t off, T v) {
    Check(off, sizeof(T));
    bytes::Store<T>(raw_.data() + off, v);
  }
  std::string StrAt(std::size_t off, std::size_t cap) const {
    Check(off, cap + 1);
    return FromCp932(bytes::LoadShortRaw(raw_.data() + off, cap));
  }
  void SetStrAt(std::size_t off, std::size_t cap, std::string_view utf8) {
    Check(off, cap + 1);
    bytes::StoreShortRaw(raw_.data() + off, cap, ToCp932(utf8));
  }
  // The CP932 bytes of a short string, unconverted.
  std::string RawStrAt(std::size_t off, std::size_t cap) const {
    Check(off, cap + 1);
    return bytes::LoadShortRaw(raw_.data() + off, cap);
  }

  bool operator==(const Record&) const = default;

 private:
  static void Check(std::size_t off, std::size_t len) {
    if (off + len > N) throw std::out_of_range("field beyond the record");
  }
  std::array<std::uint8_t, N> raw_;
};

// Sequential reader of a file's bytes. Reading past the end throws DamagedData
// unless the caller asked with Has() first.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> data, std::string name = {})
      : data_(data), name_(std::move(name)) {}

  std::size_t Position() const { return pos_; }
  std::size_t Remaining() const { return data_.size() - pos_; }
  bool Has(std::size_t n) const { return Remaining() >= n; }
  bool AtEnd() const { return pos_ == data_.size(); }
  void Skip(std::size_t n) { Need(n); pos_ += n; }

  template <bytes::Scalar T>
  T Read() {
    Need(sizeof(T));
    T v = bytes::Load<T>(data_.data() + pos_);
    pos_ += sizeof(T);
    return v;
  }
  template <typename R>
  R ReadRecord() {
    Need(R::kSize);
    R r(data_.subspan(pos_, R::kSize));
    pos_ += R::kSize;
    return r;
  }
  std::span<const std::uint8_t> ReadBytes(std::size_t n) {
    Need(n);
    auto s = data_.subspan(pos_, n);
    pos_ += n;
    return s;
  }
  std::string ReadShortString(std::size_t cap) {
    Need(cap + 1);
    std::string s = FromCp932(bytes::LoadShortRaw(data_.data() + pos_, cap));
    pos_ += cap + 1;
    return s;
  }

 private:
  void Need(std::size_t n) const {
    if (Remaining() < n) {
      throw DamagedData((name_.empty() ? std::string("file") : name_) + " ends early at byte " +
                        std::to_string(pos_));
    }
  }
  std::span<const std::uint8_t> data_;
  std::size_t pos_ = 0;
  std::string name_;
};

class ByteWriter {
 public:
  template <bytes::Scalar T>
  void Write(T v) {
    std::size_t at = buf_.size();
    buf_.resize(at + sizeof(T));
    bytes::Store<T>(buf_.data() + at, v);
  }
  template <std::size_t N>
  void WriteRecord(const Record<N>& r) {
    buf_.insert(buf_.end(), r.Raw().begin(), r.Raw().end());
  }
  void WriteBytes(std::span<const std::uint8_t> b) { buf_.insert(buf_.end(), b.begin(), b.end()); }
  void WriteZeros(std::size_t n) { buf_.resize(buf_.size() + n, 0); }
  void WriteShortString(std::size_t cap, std::string_view utf8) {
    std::size_t at = buf_.size();
    buf_.resize(at + cap + 1, 0);
    bytes::StoreShortRaw(buf_.data() + at, cap, ToCp932(utf8));
  }
  const Bytes& Data() const { return buf_; }
  Bytes Take() { return std::move(buf_); }

 private:
  Bytes buf_;
};

}  // namespace mirn
