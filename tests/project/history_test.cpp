#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <memory>
#include <stdexcept>

#include "app/history_list.h"
#include "app/ui/history_menu.h"
#include "platform/settings.h"
#include "support/test_support.h"

namespace mirn {
namespace {

// Redirects the settings store to a file of a fresh folder.
class SettingsScope {
 public:
  SettingsScope() { settings::SetSettingsFile(dir_ / "registry.ini"); }
  ~SettingsScope() { settings::SetSettingsFile(""); }

 private:
  test::TempDir dir_;
};

const std::string kKey = "MirnMenu\\HistoryFile";

TEST(HistoryList, AddMovesKnownEntriesAndKeepsAtMost32) {
  THistoryList list;
  list.Add("/p/Alpha");
  list.Add("/p/beta");
  EXPECT_EQ(list.Add("/P/ALPHA"), 0);
  // Moved to the top without a duplicate, in the letter case first stored.
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], "/p/Alpha");
  EXPECT_EQ(list[1], "/p/beta");

  THistoryList full;
  for (int i = 0; i < 33; ++i) full.Add("/f" + std::to_string(i));
  ASSERT_EQ(full.Count(), THistoryList::MaxCount);
  EXPECT_EQ(full[0], "/f32");
  EXPECT_EQ(full[31], "/f1");  // the oldest, /f0, is gone
}

TEST(HistoryList, LoadReadsCountAndValues) {
  SettingsScope scope;
  struct Case {
    const char* count;  // nullptr: no Count value
    std::vector<std::string> expected;
  } cases[] = {
      {"3", {"/h0", "BUG", "/h2"}},  // H1 missing
      {nullptr, {}},
      {"x", {}},
      {"-2", {}},
      {"1", {"/h0"}},
  };
  for (const auto& c : cases) {
    settings::DeleteKey("MirnMenu");
    settings::Write(kKey, "H0", "/h0");
    settings::Write(kKey, "H2", "/h2");
    if (c.count) settings::Write(kKey, "Count", c.count);
    THistoryList list;
    list.Add("/left-over");
    list.Load("MirnMenu", "HistoryFile");
    EXPECT_EQ(list.Items(), c.expected) << (c.count ? c.count : "(none)");
  }
}

TEST(HistoryList, SaveWritesCountValuesAndDropsStaleOnes) {
  SettingsScope scope;
  settings::Write(kKey, "Count", "4");
  for (int i = 0; i < 4; ++i) settings::Write(kKey, "H" + std::to_string(i), "/old" + std::to_string(i));
  THistoryList list;
  list.Add("/b");
  list.Add("/a");
  list.Save("MirnMenu", "HistoryFile");
  EXPECT_EQ(settings::Read(kKey, "Count"), "2");
  EXPECT_EQ(settings::Read(kKey, "H0"), "/a");
  EXPECT_EQ(settings::Read(kKey, "H1"), "/b");
  EXPECT_FALSE(settings::Read(kKey, "H2"));
  EXPECT_FALSE(settings::Read(kKey, "H3"));

  THistoryList back;
  back.Load("MirnMenu", "HistoryFile");
  EXPECT_EQ(back.Items(), list.Items());
}

// A File menu shaped like the main window's: the entries go after the
// separator that follows 開く, with a separator of their own after them.
struct FileMenu {
  QMenu menu;
  QAction* newItem = menu.addAction("新規作成(&N)");
  QAction* openItem = menu.addAction("開く(&O)");
  QAction* target = menu.addSeparator();
  QAction* clearItem = menu.addAction("履歴クリア");

  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (QAction* a : menu.actions()) out.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    return out;
  }
};

std::unique_ptr<THistoryMenu> MakeMenu(FileMenu& m) {
  auto h = std::make_unique<THistoryMenu>();
  h->KeyName = "MirnMenu";
  h->SectionName = "HistoryFile";
  h->SetTargetMenuItem(m.target);
  return h;
}

void StoreHistory(int n) {
  settings::Write(kKey, "Count", std::to_string(n));
  for (int i = 0; i < n; ++i) settings::Write(kKey, "H" + std::to_string(i), "/proj/p" + std::to_string(i));
}

TEST(HistoryMenu, ShowsNumberedEntriesAfterTheSeparator) {
  SettingsScope scope;
  StoreHistory(10);
  FileMenu m;
  auto h = MakeMenu(m);
  EXPECT_EQ(h->TargetMode(), 2);
  h->SetActive(true);
  EXPECT_EQ(h->Items().Count(), 10);
  EXPECT_EQ(h->ItemCount(), 8);  // eight entries and the separator, minus one
  EXPECT_EQ(h->PrefixWidth(), 3);
  std::vector<std::string> expected{"新規作成(&N)", "開く(&O)", "-"};
  for (int i = 0; i < 8; ++i) expected.push_back("&" + std::to_string(i) + " /proj/p" + std::to_string(i));
  expected.push_back("-");
  expected.push_back("履歴クリア");
  EXPECT_EQ(m.Texts(), expected);

  // Twelve shown: the prefix is four wide, the first ten get a blank in front.
  StoreHistory(12);
  h->SetActive(false);
  StoreHistory(12);
  h->SetHistoryNum(12);
  h->SetActive(true);
  EXPECT_EQ(h->PrefixWidth(), 4);
  auto texts = m.Texts();
  ASSERT_EQ(texts.size(), 3u + 12u + 2u);
  EXPECT_EQ(texts[3], " &0 /proj/p0");
  EXPECT_EQ(texts[12], " &9 /proj/p9");
  EXPECT_EQ(texts[13], "&10 /proj/p10");
  EXPECT_EQ(texts[15], "-");
}

TEST(HistoryMenu, ChoosingAnEntryReportsItAndMovesItToTheTop) {
  SettingsScope scope;
  StoreHistory(3);
  FileMenu m;
  auto h = MakeMenu(m);
  std::vector<std::string> reported;
  h->OnHistorySelected = [&](THistoryMenu* sender, const std::string& f) {
    EXPECT_EQ(sender, h.get());
    reported.push_back(f);
  };
  h->SetActive(true);
  h->ChooseEntry(2);
  EXPECT_EQ(reported, std::vector<std::string>{"/proj/p2"});
  EXPECT_EQ(h->Items().Items(), (std::vector<std::string>{"/proj/p2", "/proj/p0", "/proj/p1"}));
  EXPECT_EQ(m.Texts()[3], "&0 /proj/p2");

  // A folder with "&" in its name is reported as stored.
  h->AddHistory("/proj/A&B");
  h->ChooseEntry(0);
  EXPECT_EQ(reported.back(), "/proj/A&B");
}

TEST(HistoryMenu, DeactivateSavesActivateReloadsAndDestroySaves) {
  SettingsScope scope;
  FileMenu m;
  {
    auto h = MakeMenu(m);
    h->SetActive(true);
    EXPECT_EQ(h->ItemCount(), -1);
    EXPECT_EQ(m.Texts().size(), 4u);  // nothing added for an empty history
    h->AddHistory("/x");
    h->AddHistory("");
    h->AddHistory("/y");
    // Clearing: deactivate (saves), delete the key, activate (loads nothing).
    h->SetActive(false);
    EXPECT_EQ(settings::Read(kKey, "Count"), "2");
    EXPECT_EQ(m.Texts().size(), 4u);
    settings::DeleteKey("MirnMenu");
    h->SetActive(true);
    EXPECT_EQ(h->Items().Count(), 0);
    h->AddHistory("/z");
  }
  EXPECT_EQ(settings::Read(kKey, "Count"), "1");
  EXPECT_EQ(settings::Read(kKey, "H0"), "/z");
}

TEST(HistoryMenu, ActivatingWithoutTargetFails) {
  SettingsScope scope;
  THistoryMenu h;
  try {
    h.SetActive(true);
    FAIL() << "no exception";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "ターゲットが指定されていません");
  }
  EXPECT_FALSE(h.Active());
}

TEST(HistoryMenu, TopLevelTargetGetsSubItems) {
  SettingsScope scope;
  StoreHistory(2);
  QMenu sub;
  sub.addAction("既存");
  QAction* item = sub.menuAction();
  THistoryMenu h;
  h.KeyName = "MirnMenu";
  h.SectionName = "HistoryFile";
  h.SetTargetMenuItem(item);
  EXPECT_EQ(h.TargetMode(), 0);
  h.SetActive(true);
  // Without a menu bar the item is an ordinary one: entries appended, no separator.
  ASSERT_EQ(sub.actions().size(), 3);
  EXPECT_EQ(sub.actions()[1]->text().toStdString(), "&0 /proj/p0");
}

}  // namespace
}  // namespace mirn
