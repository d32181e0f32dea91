/*
 * Keeps a newest-first list in memory and copies it to and from the settings store. Entries from
 * callers and from Load alike come in through Add, so order, uniqueness and the length limit hold
 * either way. Load and Save build their key with HistoryKey, so the same two names lead both to
 * the same values.
 */
#include "app/history_list.h"

#include <algorithm>
#include <charconv>

#include "platform/settings.h"
#include "platform/text.h"

namespace mirn {

namespace {

// Whole decimal number, or nothing.
bool ParseInt(const std::string& text, int& out) {
  std::string t = Trim(text);
  if (t.empty()) return false;
  const char* b = t.data();
  const char* e = t.data() + t.size();
  if (*b == '+') ++b;
  auto r = std::from_chars(b, e, out);
  return r.ec == std::errc() && r.ptr == e;
}

}  // namespace

std::string HistoryKey(const std::string& keyName, const std::string& sectionName) {
  return keyName + "\\" + sectionName;
}

int THistoryList::Add(const std::string& s) {
  const std::string up = AsciiUpper(s);
  auto it = std::find_if(items_.begin(), items_.end(),
                         [&](const std::string& e) { return AsciiUpper(e) == up; });
  if (it != items_.end()) {
    // The text is copied out first because erase destroys the element. The old spelling wins:
    // adding "ABC" when "abc" is listed puts "abc" on top.
    std::string kept = *it;
    items_.erase(it);
    items_.insert(items_.begin(), std::move(kept));
    return 0;
  }
  items_.insert(items_.begin(), s);
  while (static_cast<int>(items_.size()) > MaxCount) items_.pop_back();
  return 0;
}

void THistoryList::Load(const std::string& keyName, const std::string& sectionName) {
  Clear();
  const std::string key = HistoryKey(keyName, sectionName);
  int count = 0;
  if (auto c = settings::Read(key, "Count"); !c || !ParseInt(*c, count)) count = 0;
  // Runs from oldest to newest because Add puts each entry on top: with Count 3 it reads H2, H1,
  // H0, and H0 ends up first.
  for (int i = count - 1; i >= 0; --i) {
    auto v = settings::Read(key, "H" + std::to_string(i));
    Add(v ? *v : std::string("BUG"));
  }
}

void THistoryList::Save(const std::string& keyName, const std::string& sectionName) const {
  const std::string key = HistoryKey(keyName, sectionName);
  settings::Write(key, "Count", std::to_string(items_.size()));
  for (std::size_t i = 0; i < items_.size(); ++i) settings::Write(key, "H" + std::to_string(i), items_[i]);
  // Stale values of a longer list would be read back by a reader that looks
  // one past Count; they go.
  for (const std::string& name : settings::ValueNames(key)) {
    int index = 0;
    // With two entries, H2 and up go while H0 and H1 stay; "Count" fails the test for the letter
    // H.
    if (name.size() > 1 && name[0] == 'H' && ParseInt(name.substr(1), index) &&
        index >= static_cast<int>(items_.size()))
      settings::DeleteValue(key, name);
  }
}

}  // namespace mirn
