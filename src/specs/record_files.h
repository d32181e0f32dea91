#pragma once
// Helpers for files that are plain sequences of fixed-size records: a set of
// files written together (platform/file_set.h), and a reader that takes
// records by count and names the files that end early.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_set.h"
#include "platform/record.h"

namespace mirn {

// Sequential records of one file.
class RecordStream {
 public:
  RecordStream(std::string name, Bytes data, std::vector<std::string>* issues, std::string countsFile = {})
      : name_(std::move(name)), data_(std::move(data)), issues_(issues), countsFile_(std::move(countsFile)) {}

  // Appends up to count records; records the file does not hold whole are not
  // made up, and the first of them is reported once.
  template <typename R>
  void Read(long count, std::vector<R>& out) {
    if (count < 0) {
      // A count kept in a file of counts is that file's damage.
      if (!countsFile_.empty()) {
        ReportText("「" + countsFile_ + "」の「" + name_ + "」の数が負です（" + std::to_string(count) + "）。");
      } else {
        Report("の記録数が負です（" + std::to_string(count) + "）。");
      }
      return;
    }
    for (long i = 0; i < count; ++i) {
      if (pos_ + R::kSize > data_.size()) {
        ranOut_ = true;
        if (!shortIsNormal_) {
          Report("が途中で終わっています（" + std::to_string(read_ + 1) + " 件目から読めません）。");
        }
        return;
      }
      out.push_back(R(std::span<const std::uint8_t>(data_.data() + pos_, R::kSize)));
      pos_ += R::kSize;
      ++read_;
    }
  }
  // After the counted reads: false, the file named once, when it held every
  // record asked for yet ends in part of an R record, so that it holds the
  // bytes of another layout; the caller then reads it as a missing file's.
  // A file cut short is named by Read.
  template <typename R>
  bool WholeRecords() {
    if (ranOut_ || data_.size() % R::kSize == 0) return true;
    Report("の大きさ " + std::to_string(data_.size()) + " バイトが 1 件の大きさ " + std::to_string(R::kSize) +
           " バイトの倍数ではないため、読み込みませんでした。");
    return false;
  }
  void SetShortIsNormal() { shortIsNormal_ = true; }
  std::size_t Position() const { return pos_; }
  const Bytes& Data() const { return data_; }

 private:
  void Report(const std::string& text) { ReportText("「" + name_ + "」" + text); }
  void ReportText(const std::string& text) {
    if (reported_ || !issues_) return;
    reported_ = true;
    issues_->push_back(text);
  }
  std::string name_;
  Bytes data_;
  std::vector<std::string>* issues_;
  std::string countsFile_;
  std::size_t pos_ = 0;
  long read_ = 0;
  bool shortIsNormal_ = false;
  bool ranOut_ = false;
  bool reported_ = false;
};

// Opens record files of one folder and gathers what was found damaged.
class ListFileReader {
 public:
  explicit ListFileReader(std::string folder) : folder_(std::move(folder)) {}
  // The file the counts of the streams come from, named when one is negative.
  void SetCountsFile(std::string name) { countsFile_ = std::move(name); }
  // The whole file, or nullopt when it does not exist.
  std::optional<Bytes> Open(const std::string& name) const;
  // A stream over the file, or null when it does not exist.
  std::unique_ptr<RecordStream> Stream(const std::string& name);
  void ReportShort(const std::string& name, std::size_t expected, std::size_t actual);
  const std::vector<std::string>& Issues() const { return issues_; }

 private:
  std::string folder_;
  std::string countsFile_;
  std::vector<std::string> issues_;
};

// Reads a file of a fixed size into a record: at most R::kSize bytes are
// taken; a shorter file fills what it holds and leaves the rest as it was.
// Returns false when the file does not exist; sets *shortFile when it held
// fewer bytes than the record.
bool ReadFixedFile(const std::string& path, std::uint8_t* dst, std::size_t size, bool* shortFile = nullptr);

}  // namespace mirn
