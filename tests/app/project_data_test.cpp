/*
 * Checks how project data gets from the files of a working folder and a program folder into the
 * global program state. Data_Init serves a new project: it shows no message and falls back to
 * defaults where files are missing or unusable. Data_Read serves an opened project: it returns a
 * result and reports old or damaged files in a dialog. The state is shared by all tests and
 * outlives each of them, so the fixture resets it and the tests plant marker values to see what a
 * loader replaces and what it leaves. Expected dialogs must be queued before the call that shows
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_commands.h"
#include "app/project_data.h"
#include "platform/files.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn {
namespace {

// A program folder with its working folder "Tmp".
class ProjectDataTest : public ::testing::Test {
 protected:
  // The input defaults are held apart from the program state, so they are cleared by their own
  // assignment. SharedPath and WorkPath end in a slash while ProgDir and WorkDir don't; both forms
  // have to point to the same folders.
  void SetUp() override {
    ResetProgramState();
    InputDefaults() = TInputDefaultsRec();
    work = dir / "Tmp";
    files::CreateFolder(work);
    ProgramState& st = Program();
    st.ProgDir = dir.path();
    st.SharedPath = dir.path() + "/";
    st.WorkDir = work;
    st.WorkPath = work + "/";
  }
  // Puts the folder right after the command name: "shell-inp-cond", "0", "0" becomes
  // "shell-inp-cond", folder, "0", "0". The list must hold at least the command, since begin() + 1
  // is invalid for an empty vector. It is taken by value, so the caller's list doesn't change.
  void Fixture(std::vector<std::string> args, const std::string& folder) {
    args.insert(args.begin() + 1, folder);
    test::RunFixtureWriter(args);
  }
  test::TempDir dir;
  std::string work;
};

TEST_F(ProjectDataTest, DataInitLoadsEveryRecordInItsOrder) {
  Fixture({"shell-inp-cond", "0", "0"}, dir.path());
  Fixture({"shell-zatsu-name", "共有１", "共有２", "共有３"}, dir.path());
  Fixture({"shell-range-max-new", "SD10"}, dir.path());
  // One basement floor, three floors above ground and no penthouse. The floor count is their sum
  // plus one for the lowest level, so 1 + 3 + 0 + 1 = 5.
  Fixture({"shell-bukken", "本社ビル", "1", "3", "0"}, work);
  Fixture({"shell-range-below-item"}, work);
  Fixture({"shell-zatsu-name", "手摺", "庇", "その他"}, work);
  Fixture({"shell-floor-names", "ピット"}, work);
  ProgramState& st = Program();
  // A marker value: Data_Init must leave it alone, unlike Data_Read, which sets the wall mode.
  st.WallMode = 77;

  test::ScopedDialogs dialogs;  // Data_Init shows nothing
  Data_Init();

  EXPECT_EQ(st.ProjectHeader.ProjectTitle(), "本社ビル");
  EXPECT_EQ(st.FloorCount, 5);
  EXPECT_EQ(st.FloorNames[1], "ピット");
  EXPECT_EQ(st.FloorNames[2], "B1F/1G");
  EXPECT_EQ(st.FloorNames[5], "3F/RG");
  EXPECT_EQ(st.LowerItems.LowerItemNames[1], "捨コン");
  EXPECT_EQ(st.LowerItems.LowerItemTable[15].Code(1), 3);
  EXPECT_EQ(st.InpCondData.ChangeGirderTops(), 0);  // the program folder's settings
  EXPECT_EQ(st.InpCondData.RedrawEveryInput(), 0);
  EXPECT_EQ(st.MiscNames.ZatsuName1, "手摺");  // the working folder's names win
  EXPECT_EQ(st.MiscNames.ZatsuName3, "その他");
  EXPECT_EQ(InputDefaults().RebarName(1), "SD10");  // the program folder's copy
  EXPECT_EQ(st.WallMode, 77);  // not touched by Data_Init
}

// Both loaders take the input settings from the program folder only (a copy
// in the working folder is not read) and the misc names from the program
// folder when the working folder has none.
TEST_F(ProjectDataTest, BothLoadersTakeSharedSettingsFromTheProgramFolder) {
  // Both loaders run through the same checks. The state and its paths are set up again for each
  // pass, so that values loaded by Data_Init can't satisfy the checks meant for Data_Read.
  for (bool opened : {false, true}) {
    SCOPED_TRACE(opened ? "Data_Read" : "Data_Init");
    ResetProgramState();
    ProgramState& st = Program();
    st.ProgDir = dir.path();
    st.SharedPath = dir.path() + "/";
    st.WorkDir = work;
    st.WorkPath = work + "/";
    Fixture({"shell-inp-cond", "0", "0"}, dir.path());
    // The two copies differ in both flags, so reading the working folder's copy by mistake would
    // give 1 where 0 is expected.
    Fixture({"shell-inp-cond", "1", "1"}, work);
    Fixture({"shell-zatsu-name", "共有１", "共有２", "共有３"}, dir.path());
    Fixture({"shell-project", "物件", "0", "1", "0"}, work);
    // The project fixture brings its own misc names, which would win over the shared ones. Without
    // this deletion the fallback to the program folder would not be tested.
    files::DeleteFile(work + "/ZatsuName.mrn");

    test::ScopedDialogs dialogs;
    if (opened) ASSERT_EQ(Data_Read(), DataReadResult::Loaded);
    else Data_Init();
    EXPECT_EQ(st.InpCondData.ChangeGirderTops(), 0);
    EXPECT_EQ(st.InpCondData.RedrawEveryInput(), 0);
    EXPECT_EQ(st.InpCondData.CalcValue(), 2.5f);
    EXPECT_EQ(st.MiscNames.ZatsuName1, "共有１");
    EXPECT_EQ(st.MiscNames.ZatsuName3, "共有３");
    EXPECT_EQ(st.FloorNames[2], "1F/RG");
  }
}

TEST_F(ProjectDataTest, DataInitDefaultsWithoutFiles) {
  ProgramState& st = Program();
  // Values that differ from the defaults are planted first, so the checks show that Data_Init
  // writes the defaults and doesn't just leave the fields as they were.
  st.MiscNames.ZatsuName2 = "old";
  st.InpCondData.SetChangeGirderTops(0);
  test::ScopedDialogs dialogs;
  Data_Init();
  EXPECT_EQ(st.FloorCount, 1);
  EXPECT_EQ(st.FloorNames[1], "基礎");
  EXPECT_EQ(st.MiscNames.ZatsuName2, "雑２");
  EXPECT_EQ(st.InpCondData.ChangeGirderTops(), 1);
  EXPECT_EQ(InputDefaults().RebarName(9), "D35");
  EXPECT_EQ(InputDefaults().RebarName(10), "");
  EXPECT_EQ(InputDefaults().BlindingThick(4), 0.05f);
}

// One case: which of the two folders holds a new defaults file, and the first rebar name expected
// from the source that wins.
struct DefaultsSource {
  bool inWork;
  bool inShared;
  const char* rebar1;
};

TEST_F(ProjectDataTest, InputDefaultsComeFromWorkThenSharedThenBuiltIn) {
  const std::vector<DefaultsSource> cases = {
      {true, true, "WK10"}, {false, true, "SH10"}, {true, false, "WK10"}, {false, false, "D10"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rebar1);
    // All cases share the same two folders, so the files of the case before must go first.
    files::DeleteFile(work + "/RangeMaxNew.mrn");
    files::DeleteFile(dir / "RangeMaxNew.mrn");
    if (c.inWork) Fixture({"shell-range-max-new", "WK10"}, work);
    if (c.inShared) Fixture({"shell-range-max-new", "SH10"}, dir.path());
    // A field the built-in defaults do not touch, left by an earlier project.
    InputDefaults().SetRebarName(15, "OLD");
    // 999 is a leftover that no source supplies. A defaults file gives 300 and the built-in
    // defaults give 0, so the record has to be cleared before either is applied.
    InputDefaults().SetTieBarPitch(999);
    PrepareInputDefaults(Program(), InputDefaults());
    EXPECT_EQ(InputDefaults().RebarName(1), c.rebar1);
    EXPECT_EQ(InputDefaults().RebarName(15), "");
    EXPECT_EQ(InputDefaults().TieBarPitch(), (c.inWork || c.inShared) ? 300 : 0);
  }
}

TEST_F(ProjectDataTest, OldInputDefaultFilesAreConvertedFirst) {
  // The first three flags say which files exist before loading, the last two which new files must
  // exist afterwards. The name between them tells the sources apart: "R1" comes from a converted
  // old file, "SH10" from the program folder's new file and "D10" from the built-in defaults.
  struct Case {
    bool oldInWork, oldInShared, newInShared;
    const char* rebar1;
    bool newInWorkAfter, newInSharedAfter;
  };
  const std::vector<Case> cases = {
      {true, false, true, "R1", true, true},     // the working folder's converted copy wins
      {false, true, false, "R1", false, true},   // the program folder's old file
      {false, true, true, "SH10", false, true},  // its new file is not converted over
      {false, false, false, "D10", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rebar1);
    // Old and new files are both removed: a new file left over from an earlier case would keep the
    // next old one from being converted.
    for (const std::string& folder : {work, dir.path()}) {
      files::DeleteFile(folder + "/RangeMax.mrn");
      files::DeleteFile(folder + "/RangeMaxNew.mrn");
    }
    if (c.oldInWork) Fixture({"specs-old-range"}, work);
    if (c.oldInShared) Fixture({"specs-old-range"}, dir.path());
    if (c.newInShared) Fixture({"shell-range-max-new", "SH10"}, dir.path());
    test::ScopedDialogs dialogs;
    Data_Init();
    EXPECT_EQ(InputDefaults().RebarName(1), c.rebar1);
    // A missing file counts as size 0, so this one check covers both outcomes: no file, or a
    // complete record of 1944 bytes.
    EXPECT_EQ(files::FileSize(work + "/RangeMaxNew.mrn").value_or(0), c.newInWorkAfter ? 1944 : 0);
    EXPECT_EQ(files::Exists(dir / "RangeMaxNew.mrn"), c.newInSharedAfter);
  }
}

TEST_F(ProjectDataTest, DataReadWithoutLowerItemsIsTheOldVersion) {
  Fixture({"shell-bukken", "旧物件", "0", "2", "0"}, work);
  Fixture({"shell-range-max-new", "WK10"}, work);
  // The wall mode and misc names files are there on purpose. Since the load stops at the missing
  // lower items, their contents must not reach the state.
  Fixture({"shell-kabe5555", "5555"}, work);
  Fixture({"shell-zatsu-name", "手摺", "庇", "その他"}, work);
  ProgramState& st = Program();
  // The state holds floors 1/1/0 while the header on disk says 0/2/0. Both come to three floors,
  // so it is the name "B1F/1G" at index 2 that proves the old table was kept.
  BuildFloorNames(st, 1, 1, 0);
  st.WallMode = 12;
  st.MiscNames.ZatsuName1 = "before";

  test::ScopedDialogs dialogs;
  dialogs->Expect({DialogResult::Ok, std::string(kOldVersionMessage), DialogKind::Plain, DialogButtons::Ok,
                   std::nullopt, false});
  EXPECT_EQ(Data_Read(), DataReadResult::OldVersion);
  EXPECT_EQ(InputDefaults().RebarName(1), "WK10");  // the input defaults were loaded
  EXPECT_EQ(st.WallMode, 12);                       // nothing after them
  EXPECT_EQ(st.MiscNames.ZatsuName1, "before");
  EXPECT_EQ(st.FloorCount, 3);
  EXPECT_EQ(st.FloorNames[2], "B1F/1G");
  EXPECT_EQ(st.ProjectHeader.ProjectTitle(), "");  // no header of an earlier project
}

// The counts are kept as text because they go to the fixture writer as arguments and appear
// unchanged in the expected message.
struct BadCounts {
  const char* b;
  const char* f;
  const char* p;
};

TEST_F(ProjectDataTest, DataReadRefusesADamagedHeader) {
  // The last two cases lie just past the limit: 50 + 50 + 0 + 1 and 0 + 99 + 1 + 1 both come to
  // 101 floors, while 100 still load. The others have a negative count or one far too large.
  const std::vector<BadCounts> cases = {
      {"0", "10000", "0"}, {"-1", "3", "0"}, {"0", "3", "-5"}, {"50", "50", "0"}, {"0", "99", "1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.b) + "/" + c.f + "/" + c.p);
    Fixture({"shell-bukken", "壊れた物件", c.b, c.f, c.p}, work);
    Fixture({"shell-range-below-item"}, work);
    Fixture({"shell-kabe5555", "5555"}, work);
    ProgramState& st = Program();
    // Sets up a valid table of three floors, so the test can tell that a refused header leaves the
    // floors as they were.
    BuildFloorNames(st, 0, 2, 0);
    st.WallMode = 0;

    const Bytes header = test::ReadBytes(work + "/Bukken.mrn");
    test::ScopedDialogs dialogs;
    const std::string named = DamagedData::Message(
        "Bukken.mrn", std::string("階数（地下 ") + c.b + "、地上 " + c.f + "、塔屋 " + c.p + "）が扱える範囲を超えています。");
    dialogs->Expect({DialogResult::Ok, named + "\r\r" + kDamagedHeaderMessage, DialogKind::Error, DialogButtons::Ok,
                     std::nullopt, true});
    EXPECT_EQ(Data_Read(), DataReadResult::DamagedHeader);
    // The file stays as it came; the working windows take it as none.
    EXPECT_EQ(test::ReadBytes(work + "/Bukken.mrn"), header);
    EXPECT_TRUE(st.HeaderReadDamaged);
    // This second message belongs to ProjectHeaderTest below, which treats a damaged header like a
    // missing one.
    dialogs->Expect({DialogResult::Ok, std::string(kNoHeaderMessage), DialogKind::Plain, DialogButtons::Ok,
                     std::nullopt, false});
    EXPECT_FALSE(ProjectHeaderTest(st));
    EXPECT_EQ(st.ProjectHeader, TProjectHeaderRec());
    EXPECT_EQ(st.FloorCount, 3);  // kept
    EXPECT_EQ(st.FloorNames[3], "2F/RG");
    EXPECT_EQ(st.WallMode, 5555);  // the last step still runs
  }
}

TEST_F(ProjectDataTest, DataReadReportsAHeaderOrLowerItemsCutShortNamingTheFile) {
  // One case: the file to shorten, the bytes to keep, the sentence the message must contain and
  // the result of Data_Read. The lower items are cut at 675 of 1350 bytes, exactly half, and must
  // still be refused.
  struct Cut {
    const char* file;
    std::size_t keep;  // bytes kept
    const char* message;
    DataReadResult result;
  };
  const std::string head = "ファイル「Bukken.mrn」が壊れているため読み込めません。\r\n";
  const Cut cases[] = {
      {"Bukken.mrn", 10, "ファイルが 10 バイトしかありません（1436 バイト必要です）。", DataReadResult::DamagedHeader},
      {"Bukken.mrn", 0, "ファイルが 0 バイトしかありません（1436 バイト必要です）。", DataReadResult::DamagedHeader},
      {"RangeBelowItem.mrn", 675, "ファイルが 675 バイトしかありません（1350 バイト必要です）。",
       DataReadResult::OldVersion},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.keep));
    Fixture({"shell-project", "切れた物件", "1", "2", "0"}, work);
    const std::string path = work + "/" + c.file;
    Bytes data = test::ReadBytes(path);
    data.resize(c.keep);
    test::WriteBytes(path, data);
    // Decides which outcome to expect. A damaged header adds a second message to the one naming
    // the file; damaged lower items show only the first and give the old-version result.
    const bool header = std::string(c.file) == "Bukken.mrn";

    test::ScopedDialogs dialogs;
    const std::string named = "ファイル「" + std::string(c.file) + "」が壊れているため読み込めません。\r\n" + c.message;
    dialogs->Expect({DialogResult::Ok, header ? named + "\r\r" + kDamagedHeaderMessage : named, DialogKind::Error,
                     DialogButtons::Ok, std::nullopt, true});
    EXPECT_EQ(Data_Read(), c.result);
    // The working copy stays as it came; a damaged header is cleared.
    EXPECT_EQ(test::ReadBytes(path), data);
    // The state isn't reset between cases, so the flag is still set from the header cases when the
    // lower items are cut. Data_Read has to clear it itself once the header reads well.
    EXPECT_EQ(Program().HeaderReadDamaged, header);
    if (header) {
      EXPECT_EQ(Program().ProjectHeader, TProjectHeaderRec());
    }
  }
}

TEST_F(ProjectDataTest, DataReadLoadsAnOpenedProject) {
  // 99 floors plus the lowest level make 100, the largest table that loads.
  Fixture({"shell-project", "テスト物件", "0", "99", "0"}, work);
  ProgramState& st = Program();
  // Set beforehand to show that a missing wall mode file resets the value to 0 and doesn't keep
  // the earlier project's.
  st.WallMode = 5555;
  test::ScopedDialogs dialogs;
  EXPECT_EQ(Data_Read(), DataReadResult::Loaded);
  EXPECT_EQ(st.FloorCount, 100);
  EXPECT_EQ(st.FloorNames[100], "99F/RG");
  EXPECT_EQ(st.WallMode, 0);  // no "Kabe5555.mrn"
  EXPECT_EQ(st.MiscNames.ZatsuName2, "庇");
  EXPECT_TRUE(files::Exists(work + "/Bukken.mrn"));
}

TEST_F(ProjectDataTest, DataInitBuildsNoTableBeyondItsEnd) {
  // 60 + 60 + 0 + 1 would need 121 floors. Data_Init then builds the one-floor default without a
  // message and leaves the header file in place.
  Fixture({"shell-bukken", "大きすぎる", "60", "60", "0"}, work);
  test::ScopedDialogs dialogs;  // no message at New
  Data_Init();
  ProgramState& st = Program();
  EXPECT_EQ(st.FloorCount, 1);
  EXPECT_EQ(st.FloorNames[1], "基礎");
  EXPECT_TRUE(files::Exists(work + "/Bukken.mrn"));
}

TEST_F(ProjectDataTest, NoProjectInheritsTheRecordsOfTheOneBefore) {
  Fixture({"shell-project", "前の物件", "1", "3", "0"}, work);
  ASSERT_EQ(Data_Read(), DataReadResult::Loaded);
  ProgramState& st = Program();
  ASSERT_EQ(st.LowerItems.LowerItemNames[1], "捨コン");
  // Rebar 12 is changed in memory only. It must be empty after the next load, although no file of
  // the new project overwrites it.
  InputDefaults().SetRebarName(12, "D41");

  // The next project's folder holds no header, lower items or defaults.
  files::DeleteFolderTree(work);
  // The folder is made again under the same name, so the paths in the program state stay valid and
  // only the files are gone.
  files::CreateFolder(work);
  test::ScopedDialogs dialogs;
  Data_Init();
  EXPECT_EQ(st.ProjectHeader, TProjectHeaderRec());
  EXPECT_EQ(st.LowerItems.LowerItemNames[1], "");
  EXPECT_EQ(st.LowerItems.LowerItemTable[1].Code(1), 0);
  EXPECT_EQ(InputDefaults().RebarName(12), "");
  EXPECT_EQ(st.FloorCount, 1);
}

}  // namespace
}  // namespace mirn
