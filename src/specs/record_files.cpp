#include "specs/record_files.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

#include "platform/files.h"

namespace mirn {

void FileSet::Commit() {
  struct Staged {
    std::string tmp, target, backup;
    bool hadOld = false;
  };
  std::vector<Staged> staged;
  const std::string suffix = std::to_string(::getpid());
  auto discard = [&] {
    for (auto& s : staged) files::DeleteFile(s.tmp);
  };
  for (auto& [name, data] : files_) {
    Staged s;
    s.target = files::Resolve(files::Join(folder_, name));
    s.tmp = s.target + ".~set" + suffix;
    s.backup = s.target + ".~old" + suffix;
    if (!files::WriteFileAtomic(s.tmp, data)) {
      discard();
      throw std::runtime_error("「" + name + "」を書き込めません。");
    }
    staged.push_back(s);
  }
  // Swap the files in; on a failure put the old ones back.
  for (std::size_t i = 0; i < staged.size(); ++i) {
    Staged& s = staged[i];
    s.hadOld = files::FileExists(s.target);
    bool ok = !s.hadOld || files::RenameFile(s.target, s.backup);
    if (ok) {
      ok = files::RenameFile(s.tmp, s.target);
      if (!ok && s.hadOld) files::RenameFile(s.backup, s.target);
      if (!ok) s.hadOld = false;
    }
    if (!ok) {
      for (std::size_t j = 0; j < i; ++j) {
        Staged& done = staged[j];
        files::DeleteFile(done.target);
        if (done.hadOld) files::RenameFile(done.backup, done.target);
      }
      discard();
      throw std::runtime_error("「" + files::FileName(s.target) + "」を書き込めません。");
    }
  }
  for (auto& s : staged) {
    if (s.hadOld) files::DeleteFile(s.backup);
  }
  files_.clear();
}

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
  return std::make_unique<RecordStream>(name, std::move(*data), &issues_);
}

void ListFileReader::ReportShort(const std::string& name, std::size_t expected, std::size_t actual) {
  issues_.push_back("「" + name + "」が途中で終わっています（" + std::to_string(expected) + " バイトのうち " +
                    std::to_string(actual) + " バイト）。");
}

bool ReadFixedFile(const std::string& path, std::uint8_t* dst, std::size_t size, bool* shortFile) {
  if (!files::FileExists(path)) return false;
  auto data = files::ReadFile(path);
  if (!data) throw std::runtime_error("「" + files::FileName(path) + "」を読み込めません。");
  std::size_t n = std::min(size, data->size());
  std::copy_n(data->begin(), n, dst);
  if (shortFile) *shortFile = n < size;
  return true;
}

}  // namespace mirn
