// The project merge: the group tests, the header comparison, the questions
// at each step (driven through the dialog's controls) and the files a merge
// leaves in the working folder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <map>
#include <string>
#include <vector>

#include "app/project_merge.h"
#include "app/ui/merge_dialog.h"
#include "platform/files.h"
#include "platform/progress_window.h"
#include "platform/settings.h"
#include "platform/ui/folder_tree.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn {
namespace {

using Snapshot = std::map<std::string, Bytes>;

// The map is keyed by file name and holds the full bytes, so comparing two snapshots with == finds
// added, removed and changed files at once. Its keys are sorted, which fixes the order of any list
// of names built from it.
Snapshot Snap(const std::string& folder) {
  Snapshot s;
  for (const auto& e : files::ListFiles(folder)) s[e.name] = test::ReadBytes(folder + "/" + e.name);
  return s;
}

// Each level creates its target folder before copying into it, then calls itself for the
// subfolders. This is how "Open/Tmp", the working folder of the tests, comes along with "Open".
void CopyTree(const std::string& from, const std::string& to) {
  files::CreateFolder(to);
  for (const auto& e : files::ListFiles(from)) files::CopyFile(from + "/" + e.name, to + "/" + e.name);
  for (const auto& d : files::ListFolders(from)) CopyTree(from + "/" + d.name, to + "/" + d.name);
}

// The string[40] tag at the start of a fixture data file: "<project>:<name>".
std::string Tag(const std::string& path) {
  // Byte 0 is the text length and the CP932 text starts at byte 1. With a length of 6, bytes 1 to
  // 6 are converted and any padding up to the 40 is left out. The length is used as it stands, so
  // the file must hold at least b[0] + 1 bytes.
  Bytes b = test::ReadBytes(path);
  if (b.empty()) return "";
  return FromCp932(std::string(reinterpret_cast<const char*>(b.data()) + 1, b[0]));
}

// The fixture writer runs once for the whole suite, and each test then works on its own copy of
// the four projects under root_. A test may therefore delete or replace files there without
// touching what the next one starts from. The "checks" folders are read in place from fixtures_,
// so no test may write to them.
class ProjectMerge : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fixtures_ = new test::TempDir;
    test::RunFixtureWriter({"merge-projects", fixtures_->path()});
    test::RunFixtureWriter({"merge-checks", fixtures_->path() + "/checks"});
  }
  static void TearDownTestSuite() {
    delete fixtures_;
    fixtures_ = nullptr;
  }
  // The reset has to come before the assignments, because st_ refers to the one program state that
  // all tests share and would otherwise carry values over from an earlier test.
  void SetUp() override {
    for (const char* p : {"Open", "Source", "Same", "Empty"}) CopyTree(fixtures_->path() + "/" + p, root_ / p);
    ResetProgramState();
    st_.ProgDir = root_.path();
    // SharedPath and WorkPath end with a slash, while ProgDir and WorkDir do not. WorkPath is only
    // a string built from WorkDir at this moment, so a test that moves WorkDir must set WorkPath
    // again.
    st_.SharedPath = root_.path() + "/";
    st_.ProjectDir = root_ / "Open";
    st_.WorkDir = root_ / "Open/Tmp";
    st_.WorkPath = st_.WorkDir + "/";
    st_.LastProjectDir = root_ / "Source";
  }
  std::string Work() const { return st_.WorkDir; }
  static test::TempDir* fixtures_;
  test::TempDir root_;
  // A reference, not a copy: the dialogs under test and the helper Work() see every change a test
  // makes here.
  ProgramState& st_ = Program();
};

test::TempDir* ProjectMerge::fixtures_ = nullptr;

// Each folder holds data for one group, and GroupCheck must answer 1 when that data counts as
// present and 0 when it does not.
TEST_F(ProjectMerge, GroupTests) {
  struct Case {
    const char* folder;
    MergeGroup group;
    int expected;
  };
  // Several rows sit on either side of a limit: "lists-204" counts as data and "lists-205" no
  // longer does, and a count of one opening is enough while zero or a negative count is not.
  // Moving a limit in the check should break exactly one row of such a pair.
  const std::vector<Case> cases = {
      {"idef-new", MergeGroup::InputDefaults, 1},     {"idef-old", MergeGroup::InputDefaults, 0},
      {"lists-zero", MergeGroup::SectionLists, 0},    {"lists-first", MergeGroup::SectionLists, 1},
      {"lists-204", MergeGroup::SectionLists, 1},     {"lists-205", MergeGroup::SectionLists, 0},
      {"lists-short", MergeGroup::SectionLists, 1},   {"lists-old", MergeGroup::SectionLists, 0},
      {"openings-zero", MergeGroup::Openings, 0},     {"openings-negative", MergeGroup::Openings, 0},
      {"openings-one", MergeGroup::Openings, 1},      {"formula-zero", MergeGroup::FormulaItems, 0},
      {"formula-last", MergeGroup::FormulaItems, 1},
      // This edition's counts count as well: kind 1 holds 5 entries.
      {"formula-newonly", MergeGroup::FormulaItems, 1},
      {"formula-newzero", MergeGroup::FormulaItems, 0},
      {"formula-newlast", MergeGroup::FormulaItems, 1},  // kind 11 holds 1
      {"formula-new12th", MergeGroup::FormulaItems, 0},  // only the first 11 counts are read
      {"formula-oldzero-newone", MergeGroup::FormulaItems, 1},
      {"formula-oldone-newzero", MergeGroup::FormulaItems, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    const std::string folder = fixtures_->path() + "/checks/" + c.folder;
    EXPECT_EQ(GroupCheck(c.group, folder), c.expected);
    // Callers hold folders both with and without the final slash, so both spellings must give the
    // same answer.
    EXPECT_EQ(GroupCheck(c.group, folder + "/"), c.expected);
  }
  // The four single-group functions are tried on one folder each that GroupCheck also answers with
  // 1, so the two ways of asking cannot drift apart there.
  EXPECT_EQ(Nyuryku_Check(fixtures_->path() + "/checks/idef-new"), 1);
  EXPECT_EQ(Lst_Check(fixtures_->path() + "/checks/lists-204"), 1);
  EXPECT_EQ(Tategu_Check(fixtures_->path() + "/checks/openings-one"), 1);
  EXPECT_EQ(Keisan_Check(fixtures_->path() + "/checks/formula-last"), 1);
}

// One byte is changed at a time to map which parts of the header count. The 301 levels fill bytes
// 144 to 1347 (144 + 301 * 4 = 1348) and the 21 Singles fill 1348 to 1431. Both ends of the levels
// and the last byte of the Singles must matter, while 1432 and 1435, just behind them, must not.
TEST_F(ProjectMerge, HeaderComparison) {
  TProjectHeaderRec base;
  ASSERT_TRUE(ReadProjectHeaderFile(root_ / "Source/Bukken.mrn", base));
  struct Case {
    const char* what;
    std::size_t offset;
    std::uint8_t value;
    int expected;
  };
  // The name "物件Ｂ" is 6 CP932 bytes: bytes 7..40 lie past its length.
  const std::vector<Case> cases = {
      {"unchanged", 0, 0, 1},
      {"byte 1432", 1432, 0x55, 1},
      {"byte 1435", 1435, 0x55, 1},
      {"name past its length", 9, 0x41, 1},
      {"second string past its length", 50, 0x41, 1},
      {"third string past its length", 130, 0x41, 1},
      {"name character", 3, 0x41, 0},
      {"name length", 0, 5, 0},
      {"second string length", 41, 1, 0},
      {"area", 86, 0x11, 0},
      {"Single at 92", 95, 0x40, 0},
      {"floors", 100, 7, 0},
      {"last int32", 116, 1, 0},
      {"third string length", 120, 2, 0},
      {"first floor level", 144, 1, 0},
      {"last level of the 301", 1347, 0x40, 0},
      {"last of the 21 Singles", 1431, 0x40, 0},
  };
  // For strings only the length byte and the characters within that length count. The name has
  // length 6 and uses bytes 1 to 6, so changing byte 3 makes a difference and changing byte 9 does
  // not.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TProjectHeaderRec b = base;
    // The "unchanged" row carries offset 0 and value 0 as fillers. Writing them would set the name
    // length to 0 and turn the row into a difference, so it is recognised by its text.
    if (std::string(c.what) != "unchanged") b.Raw()[c.offset] = c.value;
    EXPECT_EQ(Bukken_Check(base, b), c.expected);
    // The comparison must not depend on which of the two headers comes first.
    EXPECT_EQ(Bukken_Check(b, base), c.expected);
  }
  // Singles compare as numbers: 0 and -0 agree.
  TProjectHeaderRec negZero = base;
  // This sets only the sign bit, so the bytes differ although the numbers are equal. A comparison
  // of raw memory would fail here. The "first floor level" row covers the opposite: a 1 in byte
  // 144 makes a tiny non-zero number, which must count as a difference.
  negZero.SetAt<float>(144, -0.0f);
  // Makes sure the level really was zero before. With any other value the change above would be a
  // true difference and the next check would prove nothing.
  EXPECT_EQ(base.GetAt<float>(144), 0.0f);
  EXPECT_EQ(Bukken_Check(base, negZero), 1);
}

// The texts are compared byte for byte, including the "\r\r" breaks and the full-width opening
// bracket paired with a half-width closing one. A change in spacing counts as a failure.
TEST_F(ProjectMerge, QuestionTexts) {
  EXPECT_EQ(MergeHeaderQuestion("Ａ"),
            "［ Ａ ]\r\r上記の物件と、選択した物件の物件概要の内容が\r\r同一ではありません。\r\r"
            "データ統合を実行してよろしいですか。\r\r");
  EXPECT_EQ(MergeExistingDataQuestion("Ａ", MergeGroup::SectionLists),
            "［ Ａ ]\r\r上記の物件には、すでにリストデータが、存在します。\r\r"
            "データ統合すると、上記物件のリストデータは削除されます。\r\rデータ統合を実行してよろしいですか。\r\r");
  // The flags stand in the order input defaults, section lists, openings, formula items. With two
  // groups, "データ統合します" follows on the same line after a comma.
  EXPECT_EQ(MergeFinalQuestion("Ａ", "Ｂ", {true, false, false, true}),
            "［ Ａ ]に、\r\r［ Ｂ ]の\r\r［ 入力初期値データ ］［ 計算式データ ］を、データ統合します\r\r"
            "データ統合を実行してよろしいですか。\r\r");
  // With three groups the comma gives way to a line break before "データ統合します". The merge of all four
  // groups further down expects the same form.
  EXPECT_EQ(MergeFinalQuestion("Ａ", "Ｂ", {true, true, true, false}),
            "［ Ａ ]に、\r\r［ Ｂ ]の\r\r［ 入力初期値データ ］［ リストデータ ］［ 建具データ ］を\r\r"
            "データ統合します\r\rデータ統合を実行してよろしいですか。\r\r");
}

DialogExpectation Err(const std::string& text) {
  return {DialogResult::Ok, text, DialogKind::Error, DialogButtons::Ok, std::nullopt, true};
}
// The answer is a parameter because these questions decide whether the merge goes on. Errors offer
// only Ok, so Err has nothing to choose.
DialogExpectation Warn(DialogResult answer, const std::string& text) {
  return {answer, text, DialogKind::Warning, DialogButtons::OkCancel, std::nullopt, false};
}

TEST_F(ProjectMerge, DialogStartsOnTheLastProjectAndFollowsTheTree) {
  test::ScopedDialogs dialogs;
  Tfm_Tougou dlg(st_);
  dlg.show();
  EXPECT_EQ(dlg.windowTitle().toStdString(), "データ統合");
  EXPECT_EQ(dlg.Logic().MergeSrcDir(), root_ / "Source");
  EXPECT_EQ(dlg.ftvp_file11->CurrentFolder().toStdString(), root_ / "Source");
  EXPECT_EQ(dlg.pn_File11->text().toStdString(), "物件Ｂ");
  EXPECT_EQ(dlg.pn_File12->text().toStdString(), "Source");
  // The open project holds every group: nothing starts checked.
  for (QCheckBox* b : {dlg.chb_File21, dlg.chb_File22, dlg.chb_File23, dlg.chb_File24}) EXPECT_FALSE(b->isChecked());

  // The test emits FolderChanged itself, so the check covers the dialog's reaction to the signal
  // whether or not SelectFolder sends one of its own.
  dlg.ftvp_file11->SelectFolder(QString::fromStdString(root_ / "Empty"));
  emit dlg.ftvp_file11->FolderChanged(QString::fromStdString(root_ / "Empty"));
  EXPECT_EQ(dlg.Logic().MergeSrcDir(), root_ / "Empty");
  EXPECT_EQ(dlg.pn_File11->text().toStdString(), "物件Ｃ");
  EXPECT_EQ(dlg.pn_File12->text().toStdString(), "Empty");

  dlg.ChooseFolder(root_.path());  // no project here
  EXPECT_EQ(dlg.pn_File11->text().toStdString(), "");
  EXPECT_EQ(dlg.pn_File12->text().toStdString(), "");

  dlg.ChooseFolder(root_ / "Open");  // the open project itself
  EXPECT_EQ(dlg.pn_File11->text().toStdString(), "同一物件です。他の物件を選択して下さい");
  // "warning" is a dynamic property. If it were never set, the empty value would read as false, so
  // this check fails when the mark is missing.
  EXPECT_TRUE(dlg.pn_File11->property("warning").toBool());
}

TEST_F(ProjectMerge, WithoutALastProjectTheDialogStartsOnTheHistoryFolder) {
  // Points the settings at a file inside this test's folder before any logic is created, so the
  // history comes only from what the test writes.
  settings::SetSettingsFile(root_ / "registry.ini");
  st_.LastProjectDir.clear();
  test::ScopedDialogs dialogs;
  {
    MergeLogic logic(st_);
    logic.FormShow();  // no history: the program folder
    EXPECT_EQ(logic.MergeSrcDir(), root_.path());
    EXPECT_EQ(logic.NamePanel().text, "");
  }
  // H0 names a folder that does not exist and must be passed over, so H1 becomes the start folder.
  // H2 exists too but stands later in the list and must not win.
  settings::Write("MirnMenu\\HistoryFile", "Count", "2");
  settings::Write("MirnMenu\\HistoryFile", "H0", root_ / "vanished");
  settings::Write("MirnMenu\\HistoryFile", "H1", root_ / "Same");
  settings::Write("MirnMenu\\HistoryFile", "H2", root_ / "Empty");
  // The start folder is worked out in FormShow, so a fresh object is used to see the history that
  // was just written.
  MergeLogic logic(st_);
  logic.FormShow();
  EXPECT_EQ(logic.MergeSrcDir(), root_ / "Same");
  EXPECT_EQ(logic.NamePanel().text, "物件Ａ");
  EXPECT_EQ(logic.FolderPanel().text, "Same");
  settings::SetSettingsFile("");
}

TEST_F(ProjectMerge, AProjectWithoutDataStartsWithEveryGroupChecked) {
  // The empty project plays the working folder here. It has to be set before the dialog is built,
  // as the initial check marks depend on which groups the working folder already holds: a group
  // with data starts unchecked, a group without data starts checked.
  st_.WorkDir = root_ / "Empty";
  st_.WorkPath = st_.WorkDir + "/";
  test::ScopedDialogs dialogs;
  Tfm_Tougou dlg(st_);
  dlg.show();
  for (QCheckBox* b : {dlg.chb_File21, dlg.chb_File22, dlg.chb_File23, dlg.chb_File24}) EXPECT_TRUE(b->isChecked());
}

// One dialog goes through five clicks on the same button, and its check marks and folder carry
// over from step to step. The order of the steps therefore matters.
TEST_F(ProjectMerge, RefusalsStopBeforeAnyFileChanges) {
  const Snapshot before = Snap(Work());
  test::ScopedDialogs dialogs;
  Tfm_Tougou dlg(st_);
  dlg.show();

  // The expected message has to be queued before the click, because the click runs the whole
  // sequence, including the answer to the message, before it returns.
  dialogs->Expect(Err("統合する内容が、指定されていません。\r\r"));
  dlg.bt_File11->click();

  // Only the section lists: the input defaults are checked too, and Cancel stops.
  dlg.chb_File22->setChecked(true);
  dialogs->Expect(Warn(DialogResult::Cancel, "リスト部を統合指定では、入力初期値も同時に統合されます。\r\r"));
  dlg.bt_File11->click();
  // The added check mark stays after Cancel, both in the box and in the logic behind it.
  EXPECT_TRUE(dlg.chb_File21->isChecked());
  EXPECT_TRUE(dlg.Logic().Checked(MergeGroup::InputDefaults));

  // The input defaults and section lists are still checked from the step before, so this click
  // cannot end at the "nothing specified" error again.
  dlg.ChooseFolder(root_.path());
  dialogs->Expect(Err("選択した場所には物件が、存在しません。\r\r"));
  dlg.bt_File11->click();

  dlg.ChooseFolder(root_ / "Open");
  dialogs->Expect(Err("同一物件には、統合できません。\r\r"));
  dlg.bt_File11->click();

  // The chosen folder is still the open project, yet the message expected now is the one about no
  // open project. That test must therefore take precedence over the one for identical projects.
  files::DeleteFile(Work() + "/Bukken.mrn");
  dialogs->Expect(Err("まだ物件が、開かれていません。\r\r物件を開いてから実行して下さい。\r\r"));
  dlg.bt_File11->click();
  EXPECT_EQ(dialogs->BeepCount(), 5);  // four errors and the beep before the input-default notice
  EXPECT_TRUE(dlg.isVisible());

  // The test deleted "Bukken.mrn" itself, so it is taken out of the expected state. Everything
  // else must be as it was before the first click.
  Snapshot after = Snap(Work());
  Snapshot expected = before;
  expected.erase("Bukken.mrn");
  EXPECT_EQ(after, expected);
}

// Records the progress windows opened.
struct ProgressRecorder : ProgressService {
  struct View : ProgressView {
    void SetMaximum(std::int64_t) override {}
    void SetProgress(std::int64_t) override {}
  };
  std::vector<ProgressRequest> opened;
  // The request is copied into the list before the view is handed over. The caller owns the view
  // and may destroy it at once, while the list keeps the request for the checks afterwards.
  std::unique_ptr<ProgressView> Open(const ProgressRequest& request) override {
    opened.push_back(request);
    return std::make_unique<View>();
  }
  void RepaintMainWindow() override {}
};

TEST_F(ProjectMerge, MergingAllFourGroupsAsksEveryQuestionAndReplacesTheGroupFiles) {
  const Snapshot before = Snap(Work());
  ProgressRecorder progress;
  // Only a pointer to the local recorder is registered, so it has to be taken back before the
  // recorder goes out of scope.
  SetProgressService(&progress);
  test::ScopedDialogs dialogs;
  Tfm_Tougou dlg(st_);
  dlg.show();
  // With the input defaults checked as well, the notice that the section lists bring them along
  // does not appear, and so none is queued.
  for (QCheckBox* b : {dlg.chb_File21, dlg.chb_File22, dlg.chb_File23, dlg.chb_File24}) b->setChecked(true);

  dialogs->Expect(Warn(DialogResult::Ok, MergeHeaderQuestion("物件Ａ")));
  // One question is expected for each group, in this order, because the open project already holds
  // data for all four.
  for (MergeGroup g : {MergeGroup::InputDefaults, MergeGroup::SectionLists, MergeGroup::Openings,
                       MergeGroup::FormulaItems})
    dialogs->Expect(Warn(DialogResult::Ok, MergeExistingDataQuestion("物件Ａ", g)));
  dialogs->Expect(Warn(DialogResult::Ok,
                       "［ 物件Ａ ]に、\r\r［ 物件Ｂ ]の\r\r［ 入力初期値データ ］［ リストデータ ］［ 建具データ ］"
                       "［ 計算式データ ］を\r\rデータ統合します\r\rデータ統合を実行してよろしいですか。\r\r"));
  dialogs->Expect({DialogResult::Ok, "データ統合は、終了しました", DialogKind::Plain, DialogButtons::Ok,
                   std::nullopt, false});
  dlg.bt_File11->click();
  SetProgressService(nullptr);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // One window serves the whole merge, not one for each file. The assertion stops the test here if
  // the list is empty, since the lines below read its first entry.
  ASSERT_EQ(progress.opened.size(), 1u);
  EXPECT_EQ(progress.opened[0].firstText, "デ ー タ を 統 合 中 で す");
  EXPECT_EQ(progress.opened[0].secondText, "し ば ら く お 待 ち 下 さ い");
  EXPECT_EQ(progress.opened[0].height, 90);
  EXPECT_EQ(progress.opened[0].width, 300);
  EXPECT_EQ(progress.opened[0].gaugeHeight, 0);

  const Snapshot after = Snap(Work());
  // The complete list is compared, so a leftover file of a replaced group fails the test just as a
  // missing one does. It has 20 names: 15 copied from the source and 5 that stay.
  std::vector<std::string> names;
  for (const auto& [name, data] : after) names.push_back(name);
  // "RPlateVoidLstNew.mrn" and "BalconyKind.mrn" of the open project are
  // gone; the source lacks them.
  EXPECT_EQ(names, (std::vector<std::string>{
                       "Bukken.mrn", "FootingLst.mrn", "FootingLstNew.mrn", "FootingLstNew2.mrn", "FootingOpt.mrn",
                       "FootingOptNew.mrn", "GirderLstNew.mrn", "Grid.mrn", "NunoLst.mrn", "OptSecNum.mrn",
                       "OptSecNumNew.mrn", "OptSecNumNew2.mrn", "RangeMax.mrn", "RangeMaxNew.mrn", "SecNumLst.mrn",
                       "SecNumLstNew.mrn", "SecNumLstNew2.mrn", "SlabVoidLstNew.mrn", "StepKind.mrn", "Tateg.mrn"}));
  const std::string src = root_ / "Source";
  for (const char* copied :
       {"RangeMaxNew.mrn", "RangeMax.mrn", "FootingLstNew.mrn", "FootingLst.mrn", "GirderLstNew.mrn",
        "SlabVoidLstNew.mrn", "FootingOpt.mrn", "FootingOptNew.mrn", "StepKind.mrn"}) {
    SCOPED_TRACE(copied);
    EXPECT_EQ(after.at(copied), test::ReadBytes(src + "/" + copied));
    // "物件Ｂ" is three characters of three UTF-8 bytes, so the first 9 bytes are the project part of
    // the tag. It shows that the data belongs to the source project.
    EXPECT_EQ(Tag(Work() + "/" + copied).substr(0, 9), "物件Ｂ");
  }
  for (const char* copied : {"NunoLst.mrn", "SecNumLstNew.mrn", "SecNumLst.mrn", "Tateg.mrn", "OptSecNum.mrn",
                             "OptSecNumNew.mrn"})
    EXPECT_EQ(after.at(copied), test::ReadBytes(src + "/" + copied)) << copied;
  // What no group copies stays the open project's own.
  for (const char* kept : {"Bukken.mrn", "Grid.mrn", "FootingLstNew2.mrn", "SecNumLstNew2.mrn", "OptSecNumNew2.mrn"})
    EXPECT_EQ(after.at(kept), before.at(kept)) << kept;
  // Reads the tag as well, to show that the file really carries the open project's data.
  EXPECT_EQ(Tag(Work() + "/FootingLstNew2.mrn"), "物件Ａ:FootingLstNew2");
}

TEST_F(ProjectMerge, AProjectWithTheSameHeaderIsNotAskedAboutIt) {
  const Snapshot before = Snap(Work());
  test::ScopedDialogs dialogs;
  Tfm_Tougou dlg(st_);
  dlg.show();
  // The header of this project matches the open one, so the header question is not queued. The
  // first question expected is the one about existing data.
  dlg.ChooseFolder(root_ / "Same");
  dlg.chb_File21->setChecked(true);
  dlg.chb_File23->setChecked(true);
  dialogs->Expect(Warn(DialogResult::Ok, MergeExistingDataQuestion("物件Ａ", MergeGroup::InputDefaults)));
  dialogs->Expect(Warn(DialogResult::Ok, MergeExistingDataQuestion("物件Ａ", MergeGroup::Openings)));
  // Both names read "物件Ａ" because the two projects share it. Cancel at this last question must
  // leave every file alone, although all earlier ones were answered with Ok.
  dialogs->Expect(Warn(DialogResult::Cancel,
                       "［ 物件Ａ ]に、\r\r［ 物件Ａ ]の\r\r［ 入力初期値データ ］［ 建具データ ］を、"
                       "データ統合します\r\rデータ統合を実行してよろしいですか。\r\r"));
  dlg.bt_File11->click();
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(Snap(Work()), before);
}

TEST_F(ProjectMerge, ACopyThatFailsLeavesTheWorkingFolderAsItWas) {
  const Snapshot before = Snap(Work());
  std::vector<std::string> tried;
  // The copier is handed to the dialog in place of the normal file copy. It notes each name first,
  // then reports failure for one file without touching the disk and really copies the others.
  MergeFileCopier copier = [&](const std::string& from, const std::string& to) {
    tried.push_back(files::FileName(from));
    if (files::FileName(from) == "FootingLstNew.mrn") return false;
    return files::CopyFile(from, to);
  };
  test::ScopedDialogs dialogs;
  Tfm_Tougou dlg(st_, nullptr, copier);
  dlg.show();
  dlg.chb_File21->setChecked(true);
  dlg.chb_File22->setChecked(true);
  dlg.chb_File24->setChecked(true);
  dialogs->Expect(Warn(DialogResult::Ok, MergeHeaderQuestion("物件Ａ")));
  for (MergeGroup g : {MergeGroup::InputDefaults, MergeGroup::SectionLists, MergeGroup::FormulaItems})
    dialogs->Expect(Warn(DialogResult::Ok, MergeExistingDataQuestion("物件Ａ", g)));
  // Only an answer is given, so the text of this question is not checked here. The full merge
  // above compares it.
  dialogs->Expect(DialogResult::Ok);  // the final question
  dialogs->Expect(Err("次のファイルをコピーできませんでした。\r\rFootingLstNew.mrn\r\r"
                      "現在の物件のデータは変更されていません。\r\r"));
  dlg.bt_File11->click();
  EXPECT_TRUE(dlg.isVisible());
  // The three groups select 2 + 7 + 5 = 14 files from the source. Stopping at the first failure
  // could leave fewer than that in the list.
  EXPECT_GT(tried.size(), 10u);  // every file was tried before giving up
  // The other copies succeeded, so this also shows that no file of an incomplete merge reaches the
  // working folder.
  EXPECT_EQ(Snap(Work()), before);
}

// Each group is selected alone, which shows that no file belongs to two groups. The lists have 2,
// 7, 1 and 5 names, together the 15 files that the full merge copies. They are expected in sorted
// order.
TEST_F(ProjectMerge, MergeFileSelection) {
  auto names = [&](MergeGroups g) { return MergeFileNames(root_ / "Source", g); };
  EXPECT_EQ(names({true, false, false, false}), (std::vector<std::string>{"RangeMax.mrn", "RangeMaxNew.mrn"}));
  EXPECT_EQ(names({false, true, false, false}),
            (std::vector<std::string>{"FootingLst.mrn", "FootingLstNew.mrn", "GirderLstNew.mrn", "NunoLst.mrn",
                                      "SecNumLst.mrn", "SecNumLstNew.mrn", "SlabVoidLstNew.mrn"}));
  EXPECT_EQ(names({false, false, true, false}), (std::vector<std::string>{"Tateg.mrn"}));
  EXPECT_EQ(names({false, false, false, true}),
            (std::vector<std::string>{"FootingOpt.mrn", "FootingOptNew.mrn", "OptSecNum.mrn", "OptSecNumNew.mrn",
                                      "StepKind.mrn"}));
}

}  // namespace
}  // namespace mirn
