#pragma once
// The recent-projects list kept in the settings store: newest first, at most
// MaxCount entries, values "Count" and "H0".."Hn-1" under KeyName\SectionName.
#include <string>
#include <vector>

namespace mirn {

class THistoryList {
 public:
  static constexpr int MaxCount = 32;

  // Moves an entry that is already listed (ASCII letters compared without
  // case) to the top with its stored text; else inserts s at the top and
  // drops what lies beyond MaxCount. Returns the index of the top, 0.
  int Add(const std::string& s);
  void Clear() { items_.clear(); }
  int Count() const { return static_cast<int>(items_.size()); }
  const std::string& operator[](int i) const { return items_[static_cast<std::size_t>(i)]; }
  const std::vector<std::string>& Items() const { return items_; }

  // Reads "Count" and the "H" values; a missing "H" value gives "BUG".
  void Load(const std::string& keyName, const std::string& sectionName);
  // Writes "Count" and the "H" values and removes "H" values beyond Count.
  void Save(const std::string& keyName, const std::string& sectionName) const;

 private:
  std::vector<std::string> items_;
};

// The settings key of a history: KeyName + "\" + SectionName.
std::string HistoryKey(const std::string& keyName, const std::string& sectionName);

}  // namespace mirn
