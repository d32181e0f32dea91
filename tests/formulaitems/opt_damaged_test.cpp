// The formula sheet after a damaged read: the section files it writes before
// every kind change, print and close are written over only after the user's
// Yes, asked once before the first write; after a No the damaged file stays
// as it was while the sheet is open.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>

#include "formulaitems/opt_sheet.h"
#include "formulaitems/ui/opt_cal.h"
#include "opt_fixture.h"
#include "support/scoped_dialogs.h"

namespace mirn {
namespace {

using test::ReadBytes;
using test::TempDir;

class OptDamaged : public ::testing::Test {
 protected:
  void SetUp() override {
    test::SetUpOptProgram();
    test::CopyOptFixture("entries", work_.path());
  }
  // The file of the fixture with its record count (int32 at 0) made -3; the
  // records stay behind it.
  Bytes DamageCount(const std::string& name) {
    Bytes b = ReadBytes(work_ / name);
    const std::int32_t minus3 = -3;
    std::memcpy(b.data(), &minus3, 4);
    test::WriteBytes(work_ / name, b);
    return b;
  }
  TempDir work_, shared_;
  test::ScopedDialogs dialogs_;
};

TEST_F(OptDamaged, TheWindowsCloseAsksAndOnNoLeavesTheFileAsItWas) {
  for (const char* file : {"StepKind.mrn", "ParaKind.mrn", "BalconyKind.mrn"}) {
    SCOPED_TRACE(file);
    test::CopyOptFixture("entries", work_.path());
    const Bytes damaged = DamageCount(file);
    Program().CurrentKind = 0;
    auto w = std::make_unique<TOptCal>(work_.path(), shared_.path());
    dialogs_->Expect(test::ErrorDialog("「" + std::string(file) + "」の記録数が負です（-3）。"));
    w->show();
    QApplication::processEvents();
    dialogs_->Expect(test::DamagedQuestion(DialogResult::No, file));
    w->close();
    w.reset();
    EXPECT_EQ(dialogs_->Pending(), 0u);
    EXPECT_EQ(ReadBytes(work_ / file), damaged);
  }
}

TEST_F(OptDamaged, AfterNoTheFileIsNeverWrittenAfterYesItIs) {
  const Bytes damaged = DamageCount("StepKind.mrn");
  const Bytes parapets = ReadBytes(work_ / "ParaKind.mrn");
  OptSheet s(work_.path());
  s.Kind = 1;
  const auto issues = s.ReadOptFiles();
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0], "「StepKind.mrn」の記録数が負です（-3）。");
  // Asked once, at the first write; the other kinds and the close ask no more.
  // Each kind change reads the damaged file again and names it again.
  const auto readError = test::ErrorDialog("「StepKind.mrn」の記録数が負です（-3）。");
  dialogs_->Expect(test::DamagedQuestion(DialogResult::No, "StepKind.mrn")).Expect(readError);
  ASSERT_TRUE(s.ChangeKind(3));
  dialogs_->Expect(readError);
  ASSERT_TRUE(s.ChangeKind(1));
  ASSERT_TRUE(s.StoreAndWrite());
  EXPECT_EQ(dialogs_->Pending(), 0u);
  EXPECT_EQ(ReadBytes(work_ / "StepKind.mrn"), damaged);
  // The sound files are written as before.
  EXPECT_EQ(ReadBytes(work_ / "ParaKind.mrn"), parapets);
  EXPECT_TRUE(files::FileExists(work_ / "ColumnOptNew.mrn"));

  // A new sheet on the damaged file: Yes writes what was read (no stairs).
  OptSheet again(work_.path());
  again.Kind = 1;
  again.ReadOptFiles();
  dialogs_->Expect(test::DamagedQuestion(DialogResult::Yes, "StepKind.mrn"));
  ASSERT_TRUE(again.StoreAndWrite());
  EXPECT_EQ(ReadBytes(work_ / "StepKind.mrn"), Bytes(4, 0));
  // Sound now: the next write asks nothing.
  ASSERT_TRUE(again.StoreAndWrite());
  EXPECT_EQ(dialogs_->Pending(), 0u);
}

TEST_F(OptDamaged, AnEntryFileKeptAsItWasKeepsItsCount) {
  // Footing entries: the fixture's counts file announces 2; the file is cut
  // inside the second entry.
  Bytes footing = ReadBytes(work_ / "FootingOptNew.mrn");
  footing.resize(footing.size() - 10);
  test::WriteBytes(work_ / "FootingOptNew.mrn", footing);
  const Bytes counts = ReadBytes(work_ / "OptSecNumNew.mrn");
  OptSheet s(work_.path());
  s.Kind = 1;
  ASSERT_EQ(s.ReadOptFiles().size(), 1u);
  EXPECT_EQ(s.Entries.size(), 1u);
  dialogs_->Expect(test::DamagedQuestion(DialogResult::No, "FootingOptNew.mrn"));
  ASSERT_TRUE(s.StoreAndWrite());
  EXPECT_EQ(ReadBytes(work_ / "FootingOptNew.mrn"), footing);
  EXPECT_EQ(ReadBytes(work_ / "OptSecNumNew.mrn"), counts);
}

}  // namespace
}  // namespace mirn
