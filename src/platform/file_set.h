#pragma once
// Files of one folder replaced as one set: every new file is written under a
// hidden temporary name first; only when all of them are written are the old
// files moved aside under hidden names and the new ones renamed into place.
// Any failure puts the old files back, so the folder holds either the whole
// new set or exactly what it held before.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/text.h"

namespace mirn {

class FileSet {
 public:
  explicit FileSet(std::string folder) : folder_(std::move(folder)) {}
  void Add(std::string name, Bytes data) { entries_.push_back({std::move(name), std::move(data), {}, false}); }
  // The bytes and modification time of the file at source.
  void AddCopy(std::string name, std::string source) {
    entries_.push_back({std::move(name), std::nullopt, std::move(source), false});
  }
  // Deletes the file as part of the set (nothing when it does not exist).
  void Remove(std::string name) { entries_.push_back({std::move(name), std::nullopt, {}, true}); }
  bool Empty() const { return entries_.empty(); }
  // Throws std::runtime_error naming the file that could not be read or written.
  void Commit();

 private:
  struct Entry {
    std::string name;
    std::optional<Bytes> data;
    std::string source;
    bool remove = false;
  };
  std::string folder_;
  std::vector<Entry> entries_;
};

}  // namespace mirn
