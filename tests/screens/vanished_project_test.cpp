// A recent project whose folder is gone: the history entry reports it
// before anything is closed, and the project open stays open with its
// unsaved work.
#include <gtest/gtest.h>

#include "app/ui/history_menu.h"
#include "platform/files.h"
#include "project/project_rig.h"

namespace mirn {
namespace {

TEST(RecentProjects, AVanishedProjectLeavesTheOpenProjectOpen) {
  test::ProjectRig rig;
  rig.window->WMNewProject();
  const std::string kept = rig.MakeProject("kept");
  const std::string gone = rig.projects + "/gone";
  auto& history = rig.commands->HistoryMenu1();
  history.AddHistory(kept);
  history.ChooseEntry(0);  // opened; nothing to save yet
  const std::string caption = rig.Caption();
  ASSERT_EQ(caption, "土工事積算（MirnKT3X）・メインメニュー  （ 独立基礎1箇所 ）");
  // Unsaved work: a save question would come first if anything were closed.
  const std::string changed = kept + "/Tmp/Grid.mrn";
  ASSERT_TRUE(files::WriteFileAtomic(changed, std::string_view("changed")));
  history.AddHistory(gone);
  history.AddHistory(kept);

  DialogExpectation notFound;  // the only dialog
  notFound.answer = DialogResult::Ok;
  notFound.text = "物件が、見つかりません。\r\r";
  notFound.kind = DialogKind::Error;
  notFound.buttons = DialogButtons::Ok;
  notFound.beep = true;
  rig.dialogs->Expect(notFound);
  history.ChooseEntry(1);
  rig.RunPosted();  // no New follows

  EXPECT_EQ(rig.Caption(), caption);
  EXPECT_TRUE(rig.PanelShown());
  EXPECT_TRUE(rig.SaveEnabled());
  EXPECT_TRUE(rig.SaveAsEnabled());
  EXPECT_EQ(rig.St().WorkDir, kept + "/Tmp");
  EXPECT_EQ(rig.St().LastProjectDir, kept);
  EXPECT_EQ(*files::ReadFile(changed), Bytes({'c', 'h', 'a', 'n', 'g', 'e', 'd'}));
  // The entry moves to the top all the same.
  EXPECT_EQ(history.Items()[0], gone);
  EXPECT_EQ(history.Items()[1], kept);
}

}  // namespace
}  // namespace mirn
