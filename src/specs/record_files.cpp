/*
 * Reads record files whole into memory, either wrapped in a stream that takes records one by one
 * or copied straight into a fixed-size buffer; a missing file is an ordinary result, while one
 * that exists but cannot be read throws.
 */
#include "specs/record_files.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/files.h"

namespace mirn {

std::optional<Bytes> ListFileReader::Open(const std::string& name) const {
  std::string path = files::Join(folder_, name);
  if (!files::FileExists(path)) return std::nullopt;
  auto data = files::ReadFile(path);
  if (!data) throw std::runtime_error("「" + name + "」を読み込めません。");
  return data;
}

std::unique_ptr<RecordStream> ListFileReader::Stream(const std::string& name) {
  auto data = Open(name);
  if (!data) return nullptr;
  // The stream keeps a pointer to issues_, so this reader must stay alive and unmoved as long as
  // the stream is read.
  return std::make_unique<RecordStream>(name, std::move(*data), &issues_, countsFile_);
}

void ListFileReader::ReportShort(const std::string& name, std::size_t expected, std::size_t actual) {
  issues_.push_back("「" + name + "」が途中で終わっています（" + std::to_string(expected) + " バイトのうち " +
                    std::to_string(actual) + " バイト）。");
}

bool ReadFixedFile(const std::string& path, std::uint8_t* dst, std::size_t size, bool* shortFile) {
  if (!files::FileExists(path)) return false;
  auto data = files::ReadFile(path);
  if (!data) throw std::runtime_error("「" + files::FileName(path) + "」を読み込めません。");
  // Extra bytes of a longer file are ignored.
  std::size_t n = std::min(size, data->size());
  std::copy_n(data->begin(), n, dst);
  if (shortFile) *shortFile = n < size;
  return true;
}

}  // namespace mirn
