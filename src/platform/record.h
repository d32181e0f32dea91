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
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/text.h"

namespace mirn {

// Thrown when file contents contradict their layout (a short string longer
// than its capacity, a count beyond a table, a record cut short, a number no
// project holds). what() is the message for the user; it names the file once
// the reader that knows it has added it (ReadingFile).
class DamagedData : public std::runtime_error {
 public:
  explicit DamagedData(const std::string& detail, const std::string& file = {})
      : std::runtime_error(file.empty() ? detail : Message(file, detail)), file_(file), detail_(detail) {}

  const std::string& File() const { return file_; }
  const std::string& Detail() const { return detail_; }

  // "ファイル「name」が壊れているため読み込めません。" and what is wrong.
  static std::string Message(const std::string& file, const std::string& detail) {
    return "ファイル「" + file + "」が壊れているため読み込めません。\r\n" + detail;
  }

 private:
  std::string file_;
  std::string detail_;
};

// Runs `read` over the contents of file `name`: damage reported without a
// file becomes damage of `name`.
template <typename F>
decltype(auto) ReadingFile(const std::string& name, F&& read) {
  try {
    return read();
  } catch (const DamagedData& e) {
    if (!e.File().empty()) throw;
    throw DamagedData(e.Detail(), name);
  }
}

// Limits of the numbers a file may hold: plan coordinates, lengths, levels
// and depths in m, areas in m2, volumes in m3.
inline constexpr double kMaxMetres = 10000.0;
inline constexpr double kMaxArea = 1.0e8;
inline constexpr double kMaxVolume = 1.0e12;

// `v` read from a file must be finite and within ±limit; `what` names the
// field in the message.
template <typename T>
T CheckedValue(T v, double limit, std::string_view what) {
  static_assert(std::is_floating_point_v<T>);
  if (!std::isfinite(v)) throw DamagedData(std::string(what) + "が数値ではありません。");
  if (std::fabs(static_cast<double>(v)) > limit) {
    char shown[32];
    std::snprintf(shown, sizeof shown, "%g", static_cast<double>(v));
    throw DamagedData(std::string(what) + "が " + shown + " で、扱える範囲を超えています。");
  }
  return v;
}

// A count read from a file must lie in 0..capacity.
inline std::int64_t CheckedCount(std::int64_t n, std::int64_t capacity, const std::string& what) {
  if (n < 0 || n > capacity) {
    throw DamagedData(what + "が " + std::to_string(n) + " で、扱える範囲 (0〜" + std::to_string(capacity) +
                      ") を超えています。");
  }
  return n;
}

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
    throw DamagedData("文字列の長さ " + std::to_string(len) + " が容量 " + std::to_string(cap) +
                      " を超えています。");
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
    if (raw.size() < N) throw DamagedData(std::to_string(N) + " バイトのレコードが途中で終わっています。");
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
  // True when the short string at off lies within its field (StrAt does not throw).
  bool TextWithin(std::size_t off, std::size_t cap) const {
    Check(off, cap + 1);
    return raw_[off] <= cap;
  }

  bool operator==(const Record&) const = default;

 private:
  static void Check(std::size_t off, std::size_t len) {
    if (off + len > N) throw std::out_of_range("field beyond the record");
  }
  std::array<std::uint8_t, N> raw_;
};

// Sequential reader of a file's bytes. Reading past the end throws DamagedData
// (naming the file when a name is given) unless the caller asked with Has()
// first.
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
      throw DamagedData("ファイルが " + std::to_string(pos_) + " バイト目で終わっています。", name_);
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
  // n zero bytes written, to be filled in.
  std::span<std::uint8_t> WriteSpace(std::size_t n) {
    const std::size_t at = buf_.size();
    buf_.resize(at + n, 0);
    return {buf_.data() + at, n};
  }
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
