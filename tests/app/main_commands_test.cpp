/*
 * Tests the checks made before the earth-work, totals and formula-sheet windows open, calling the
 * Prepare functions directly without a window. The fixture points the program state at a temporary
 * folder with two floors; each test then places files there, queues the expected message boxes and
 * looks at the returned flag and at the files left behind. Expectations have to be queued before
 * the call that raises the box.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/main_commands.h"
#include "platform/files.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn {
namespace {

class MainCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    ProgramState& st = Program();
    st.WorkDir = dir.path();
    st.WorkPath = dir.path() + "/";
    st.SharedPath = dir.path() + "/";
    st.FloorCount = 2;
  }
  void Touch(const std::string& name) { test::WriteBytes(dir / name, Bytes{1, 2, 3}); }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : files::ListFiles(dir.path())) out.push_back(e.name);
    return out;
  }
  test::TempDir dir;
};

const DialogExpectation kNoHeader{DialogResult::Ok, std::string(kNoHeaderMessage), DialogKind::Plain,
                                  DialogButtons::Ok, std::nullopt, false};

TEST_F(MainCommandsTest, BothButtonsNeedTheProjectHeader) {
  test::ScopedDialogs dialogs;
  dialogs->Expect(kNoHeader);
  // Starts at 1 so that the 0 below shows the flag is cleared even when the header is missing and
  // the command is refused.
  Program().CalcDirect = 1;
  EXPECT_FALSE(PrepareEarthWork(Program()));
  EXPECT_EQ(Program().CalcDirect, 0);
  dialogs->Expect(kNoHeader);
  EXPECT_FALSE(PrepareTotals(Program()));
  EXPECT_EQ(dialogs->BeepCount(), 0);

  Touch("BUKKEN.MRN");  // found whatever its case
  EXPECT_TRUE(PrepareEarthWork(Program()));
  EXPECT_TRUE(PrepareTotals(Program()));
}

TEST_F(MainCommandsTest, FormulaSheetNeedsTheHeaderAndConvertsOnlyTheFormulaFiles) {
  test::ScopedDialogs dialogs;
  dialogs->Expect(kNoHeader);
  EXPECT_FALSE(PrepareFormulaSheet(Program()));
  Touch("Bukken.mrn");
  test::WriteBytes(dir / "OptSecNum.mrn", Bytes(44, 0));
  test::WriteBytes(dir / "SecNumLst.mrn", Bytes(824, 0));
  EXPECT_TRUE(PrepareFormulaSheet(Program()));
  EXPECT_TRUE(files::FileExists(dir / "OptSecNumNew.mrn"));
  EXPECT_TRUE(files::FileExists(dir / "Zatu3OptNew.mrn"));
  // SecNumLst.mrn lies there in its old layout too, so its missing counterpart shows that this
  // command leaves the section files to others.
  EXPECT_FALSE(files::FileExists(dir / "SecNumLstNew.mrn"));
}

// Files of the old excavation layout for two floors, and files that must stay.
const std::vector<std::string> kOldFiles = {
    "EExca1.mrn",   "EAddData1.mrn", "EKutai1.mrn",  "EFrameBelow1.mrn", "EMount1.mrn",  "EBorder1.mrn",
    "EBDState.mrn", "ERefill1.mrn",  "EPrt1.mrn",    "EExca2.mrn",       "EAddData2.mrn", "EKutai2.mrn",
    "EFrameBelow2.mrn", "EMount2.mrn", "EBorder2.mrn", "ERefill2.mrn",   "EPrt2.mrn"};
// The floor 3 files lie beyond FloorCount = 2 and so have to survive the deletion, like the files
// outside the excavation set.
const std::vector<std::string> kKeptFiles = {"Bukken.mrn", "EExca3.mrn", "EPrt3.mrn", "Grid.mrn", "Fsz1.mrn"};

TEST_F(MainCommandsTest, OldExcavationQuestion) {
  const std::string question = kOldExcavationQuestion;
  struct Case {
    DialogResult answer;
    bool opens;
    bool deleted;
  };
  const std::vector<Case> cases = {
      {DialogResult::No, false, false}, {DialogResult::Yes, true, true}};
  // Both answers share one folder, so each pass writes all files again. After No, 17 old and 5
  // kept names remain; after Yes, only the 5.
  for (const auto& c : cases) {
    SCOPED_TRACE(DialogResultName(c.answer));
    for (const auto& n : kOldFiles) Touch(n);
    for (const auto& n : kKeptFiles) Touch(n);
    test::ScopedDialogs dialogs;
    dialogs->Expect({c.answer, question, DialogKind::Confirmation, DialogButtons::YesNo, std::nullopt, false});
    EXPECT_EQ(PrepareEarthWork(Program()), c.opens);
    std::vector<std::string> expected = kKeptFiles;
    if (!c.deleted) expected.insert(expected.end(), kOldFiles.begin(), kOldFiles.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(), expected);
  }
}

TEST_F(MainCommandsTest, NewLayoutBesideTheOldOneAsksNothing) {
  for (const auto& n : kOldFiles) Touch(n);
  Touch("Bukken.mrn");
  Touch("EEExca1.mrn");
  test::ScopedDialogs dialogs;
  EXPECT_TRUE(PrepareEarthWork(Program()));
  // The two extra files are the header and EEExca1.mrn, whose presence is enough to skip the
  // question and leave the 17 old files in place: 19 names.
  EXPECT_EQ(Names().size(), kOldFiles.size() + 2);
}

}  // namespace
}  // namespace mirn
