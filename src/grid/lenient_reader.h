#pragma once
// Reader of the project's count-and-records files as the Windows edition
// reads them: each count before the records it governs, a file that ends
// early read as far as it goes (a record cut short keeps the bytes it got
// over what its slot held). A count beyond the reader's table is a damaged
// file: it is reported with DamagedData before anything is put past a table.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "core/short_text.h"
#include "platform/record.h"

namespace mirn {

class LenientReader {
 public:
  LenientReader(std::span<const std::uint8_t> data, std::string fileName)
      : data_(data), file_(std::move(fileName)) {}

  const std::string& FileName() const { return file_; }
  bool AtEnd() const { return pos_ >= data_.size(); }
  std::size_t Remaining() const { return data_.size() - pos_; }
  std::size_t Position() const { return pos_; }

  // Copies up to n bytes into dst; false when the file had ended before.
  bool Bytes(std::uint8_t* dst, std::size_t n) {
    if (Remaining() < n) endedEarly_ = true;
    if (AtEnd()) return false;
    std::size_t k = std::min(n, Remaining());
    std::memcpy(dst, data_.data() + pos_, k);
    pos_ += k;
    return true;
  }
  template <bytes::Scalar T>
  bool Value(T& v) {
    return Bytes(reinterpret_cast<std::uint8_t*>(&v), sizeof v);
  }
  template <std::size_t N>
  bool Into(Record<N>& r) {
    return Bytes(r.Raw().data(), N);
  }
  void Skip(std::size_t n) {
    if (Remaining() < n) endedEarly_ = true;
    pos_ = std::min(data_.size(), pos_ + n);
  }
  // True once a read or skip asked for more than the file still held.
  bool EndedEarly() const { return endedEarly_; }

  // A count read from the file must lie in 0..capacity.
  void CheckCount(std::int64_t n, std::int64_t capacity, const std::string& what) const {
    ReadingFile(file_, [&] { return CheckedCount(n, capacity, what); });
  }
  [[noreturn]] void Damaged(const std::string& detail) const { throw DamagedData(detail, file_); }
  // A stored name through the one check of names (SectionNameDamaged);
  // what() says which name the message speaks of.
  template <typename What>
  void CheckName(const std::uint8_t* name, std::size_t cap, What what) const {
    if (SectionNameDamaged(name, cap)) ReadingFile(file_, [&] { CheckSectionName(name, cap, what()); });
  }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t pos_ = 0;
  std::string file_;
  bool endedEarly_ = false;
};

}  // namespace mirn
