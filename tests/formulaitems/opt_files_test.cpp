// Formula entries, section records and their files.
#include <gtest/gtest.h>

#include "formulaitems/opt_input_copies.h"
#include "formulaitems/opt_sheet.h"
#include "opt_fixture.h"
#include "support/scoped_dialogs.h"

namespace mirn {
namespace {

using test::CopyOptFixture;
using test::ReadBytes;
using test::TempDir;

// Checks that formula entries, their section records and the count file survive reading and
// writing unchanged, and that short, missing or unwritable files are named. Open copies a fixture
// folder into the test's own dir_, so the tests can damage files there without touching the shared
// fixtures, which then serve as the expected bytes. It sets Kind before ReadOptFiles, because the
// kind decides which entry file is read. Tests then work on the sheet in memory, write it and
// compare the files. The totals copy is read by free functions, without a sheet.
class OptFiles : public ::testing::Test {
 protected:
  void SetUp() override { test::SetUpOptProgram(); }
  // A sheet on a copy of a fixture folder, reading kind.
  std::unique_ptr<OptSheet> Open(const std::string& sub, int kind, std::vector<std::string>* issues = nullptr) {
    CopyOptFixture(sub, dir_.path());
    auto s = std::make_unique<OptSheet>(dir_.path());
    s->Kind = kind;
    auto found = s->ReadOptFiles();
    // A caller that passes no issues vector declares the fixture sound, so a reported issue fails
    // that test.
    if (issues) *issues = found;
    else EXPECT_TRUE(found.empty()) << found.front();
    return s;
  }
  TempDir dir_;
  test::ScopedDialogs dialogs_;
};

TEST_F(OptFiles, EntriesAndSectionRecordsReadFieldByFieldAndWriteBackByteForByte) {
  auto s = Open("entries", 9);
  // The counts are indexed by kind from 1, so slot 0 is skipped: kind 1 has 2 entries, kinds 8 and
  // 9 have 3, kinds 10 and 11 have 1.
  EXPECT_EQ((std::vector<int>(s->EntryCounts.begin() + 1, s->EntryCounts.end())),
            (std::vector<int>{2, 0, 0, 0, 0, 0, 0, 3, 3, 1, 1}));
  ASSERT_EQ(s->Entries.size(), 3u);
  const TOptEntry& e = s->Entries[1];  // entry 2 of the fixture
  EXPECT_EQ(e.SectionKind(), 2);
  EXPECT_EQ(e.SectionIndex(), 1);
  EXPECT_EQ(e.Name(), "E2");
  EXPECT_EQ(e.MemberCount(), 4);
  EXPECT_EQ(e.FromFloor(), 3);
  EXPECT_EQ(e.ToFloor(), 5);
  EXPECT_FLOAT_EQ(e.Numeral(0), 3.25f);
  EXPECT_FLOAT_EQ(e.Numeral(1), 4.5f);
  EXPECT_FLOAT_EQ(e.Numeral(2), -2.75f);
  EXPECT_EQ(e.AnchorLength(), 42);
  EXPECT_EQ(e.JointLength(), 32);
  EXPECT_EQ(e.ExtraLength(), 12);
  EXPECT_EQ(e.GasWeldKind(), 6);
  EXPECT_EQ(e.Memo(), "メモ2");
  EXPECT_EQ(e.RowKind(kGridConcrete, 7), 3);
  // The texts carry their position: in "12*A+7" the 7 is the row, just as "22*A+19" below ends in
  // row 19. A row offset that is off by one therefore gives a different text instead of passing by
  // chance.
  EXPECT_EQ(e.Formula(kGridConcrete, 7), "12*A+7");
  EXPECT_EQ(e.Multiplier(kGridConcrete, 7), "9");
  EXPECT_EQ(e.RowMemo(kGridConcrete, 7), "m17");
  EXPECT_EQ(e.Formula(kGridFormwork, 19), "22*A+19");
  EXPECT_EQ(e.RowMemo(kGridFormwork, 19), "m219");
  EXPECT_EQ(e.BarKind(29), 10);
  EXPECT_EQ(e.Formula(kGridRebar, 29), "2.29");
  EXPECT_EQ(e.AnchorCount(29), 2);
  EXPECT_EQ(e.JointCount(29), 0);
  EXPECT_EQ(e.ExtraCount(29), 1);
  EXPECT_EQ(e.Multiplier(kGridRebar, 29), "30");
  EXPECT_EQ(e.RowMemo(kGridRebar, 29), "r29");
  EXPECT_EQ(e.Formula(kGridStripping, 9), "7.9+2");  // block 7
  EXPECT_EQ(e.Multiplier(kGridStripping, 9), "10");
  EXPECT_EQ(e.Formula(kGridEmbankment, 0), "1.0+2");  // block 1
  // The same through the row records, which keep the unused bytes.
  const auto rebar = e.RowRecord<TOptRebarRow>(kGridRebar, 29);
  EXPECT_EQ(rebar.BarKind(), 10);
  EXPECT_EQ(rebar.AnchorCount(), 2);
  EXPECT_EQ(rebar.Multiplier(), "30");
  EXPECT_EQ(rebar.Raw()[30], 0x33);
  EXPECT_EQ(e.RowRecord<TOptRow>(kGridFormwork, 19).RowMemo(), "m219");
  EXPECT_EQ(e.RowRecord<TOptRow>(kGridConcrete, 7).Raw()[59], 0x59);
  EXPECT_EQ(e.RowRecord<TOptEarthRow>(kGridStripping, 9).Formula(), "7.9+2");
  // Rebar rows have their own record type, so asking for one as a plain row throws instead of
  // reading its bytes in the wrong layout.
  EXPECT_THROW(e.RowRecord<TOptRow>(kGridRebar, 0), std::invalid_argument);
  TOptEntry copy;
  // Storing the record in an empty entry shows that it carries the row's text by itself and lands
  // at the row it is given.
  copy.SetRowRecord(kGridRebar, 29, rebar);
  EXPECT_EQ(copy.Formula(kGridRebar, 29), "2.29");

  ASSERT_EQ(s->StairList.size(), 3u);
  const TStepKindRec& st = s->StairList[1];
  EXPECT_EQ(st.Name(), "S2");
  EXPECT_FLOAT_EQ(st.Size(TStepKindRec::kSlabThick), 2.05f);
  EXPECT_FLOAT_EQ(st.Size(TStepKindRec::kRailLength), 2.6f);
  EXPECT_EQ(st.StepCount(), 7);
  EXPECT_EQ(st.StringerFaces(), 2);
  const TSectionBarRec b = st.Bar(15);
  EXPECT_EQ(b.Kind1(), 16);
  EXPECT_EQ(b.Kind2(), 2);
  EXPECT_EQ(b.Number(), 252);
  EXPECT_EQ(b.Count2(), 17);
  EXPECT_EQ(b.ByPitch(), 1);
  EXPECT_EQ(b.BarMode(), 1);
  EXPECT_EQ(b.Anchor1(), "45d");
  EXPECT_EQ(b.Anchor2(), "0.15m");
  ASSERT_EQ(s->ParapetList.size(), 3u);
  EXPECT_EQ(s->ParapetList[2].Name(), "P3");
  EXPECT_FLOAT_EQ(s->ParapetList[2].Size(TParaKindRec::kTotalLength), 3.3f);
  EXPECT_EQ(s->ParapetList[2].Bar(6).Anchor1(), "36d");
  ASSERT_EQ(s->BalconyList.size(), 1u);
  EXPECT_FLOAT_EQ(s->BalconyList[0].Size(TBalconyKindRec::kWallOpening), 1.45f);

  // Written back: the same bytes, stale text and unused bytes included.
  TempDir out;
  const Bytes before = ReadBytes(dir_ / "Zatu1OptNew.mrn");
  s->WriteOptFiles();
  // A write for kind 9 covers its entry file, the counts and all three section files, so every one
  // is compared with the untouched fixture.
  for (const char* name : {"Zatu1OptNew.mrn", "OptSecNumNew.mrn", "StepKind.mrn", "ParaKind.mrn", "BalconyKind.mrn"}) {
    EXPECT_EQ(ReadBytes(dir_ / name), ReadBytes(files::Join(files::Join(test::OptFixtureRoot(), "entries"), name)))
        << name;
  }
  EXPECT_EQ(ReadBytes(dir_ / "Zatu1OptNew.mrn"), before);
}

TEST_F(OptFiles, AKindWithALinkedEntryRoundTripsThroughStoreAndLoad) {
  auto s = Open("entries", 9);
  // Walk the three entries as the window does, storing each back.
  for (s->EntryIndex = 0; s->EntryIndex < 3;) {
    s->LoadOptEntry();
    s->StoreAndAdvance();
  }
  s->WriteOptFiles();
  const std::string fixture = files::Join(test::OptFixtureRoot(), "entries");
  for (const char* name : {"Zatu1OptNew.mrn", "ParaKind.mrn", "BalconyKind.mrn"}) {
    EXPECT_EQ(ReadBytes(dir_ / name), ReadBytes(files::Join(fixture, name))) << name;
  }
}

TEST_F(OptFiles, ChangingKindWritesTheKindInUseOnlyAndReadsTheOther) {
  auto s = Open("entries", 3);
  EXPECT_TRUE(s->Entries.empty());
  const Bytes footing = ReadBytes(dir_ / "FootingOptNew.mrn");
  // With kind 5's file gone, its absence after the change to kind 5 proves that the change wrote
  // the kind being left, not the one being entered.
  files::DeleteFile(dir_ / "RPlateOptNew.mrn");
  s->ChangeKind(5);
  EXPECT_TRUE(files::FileExists(dir_ / "ColumnOptNew.mrn"));
  // An entry file has no header, as its count is kept in OptSecNumNew.mrn; a kind without entries
  // is therefore a file of 0 bytes.
  EXPECT_EQ(ReadBytes(dir_ / "ColumnOptNew.mrn").size(), 0u);
  EXPECT_FALSE(files::FileExists(dir_ / "RPlateOptNew.mrn"));
  EXPECT_EQ(ReadBytes(dir_ / "FootingOptNew.mrn"), footing);
  EXPECT_EQ(s->Kind, 5);
  s->ChangeKind(1);
  EXPECT_EQ(s->Entries.size(), 2u);
  EXPECT_EQ(s->EntryIndex, 2);  // a new entry after the stored ones
  // Leaving kind 5 has now created the file deleted above.
  EXPECT_EQ(ReadBytes(dir_ / "RPlateOptNew.mrn").size(), 0u);
}

TEST_F(OptFiles, ShortAndMissingFilesAreNamedAndTheCountFollowsTheWholeRecords) {
  std::vector<std::string> issues;
  auto s = Open("short", 1, &issues);
  EXPECT_EQ(s->Entries.size(), 2u);
  // The count drops to the records read whole: the third entry is cut, so 2 remain.
  EXPECT_EQ(s->OptEntryCount(), 2);
  EXPECT_EQ(s->ParapetList.size(), 2u);
  EXPECT_TRUE(s->StairList.empty());
  ASSERT_EQ(issues.size(), 3u);
  EXPECT_EQ(issues[0], "「FootingOptNew.mrn」が途中で終わっています（3 件目から読めません）。");
  EXPECT_NE(issues[1].find("StepKind.mrn"), std::string::npos);
  EXPECT_EQ(issues[2], "「ParaKind.mrn」が途中で終わっています（3 件目から読めません）。");

  // The same sheet is read again for a kind whose file is missing although 2 entries are
  // announced; its count must fall to 0, not stay at 2.
  s->Kind = 3;
  issues = s->ReadOptFiles();
  EXPECT_EQ(s->OptEntryCount(), 0);
  ASSERT_FALSE(issues.empty());
  EXPECT_EQ(issues[0], "「ColumnOptNew.mrn」がありません（2 件の登録を読めません）。");

  // The window shows them as one error message.
  dialogs_->Expect(test::ErrorDialog());
  s->ReadOptFilesReporting();
  EXPECT_NE(dialogs_->Shown().back().request.text.find("ColumnOptNew.mrn"), std::string::npos);
}

TEST_F(OptFiles, AFailedWriteNamesTheFileAndLeavesThePreviousSetWhole) {
  auto s = Open("entries", 9);
  const std::string fixture = files::Join(test::OptFixtureRoot(), "entries");
  s->EntryIndex = 0;
  s->LoadOptEntry();
  // The changed name makes the entry file in memory differ from the fixture; without it, a partly
  // written set could not be told from an untouched one.
  s->CurrentEntry.SetName("CHG");
  s->StoreOptEntry();
  files::DeleteFile(dir_ / "ParaKind.mrn");
  files::CreateFolder(dir_ / "ParaKind.mrn");  // cannot be replaced by a file
  dialogs_->Expect(DialogResult::Ok, "「ParaKind.mrn」を書き込めません。");
  EXPECT_FALSE(s->WriteOptFilesReporting());
  // ParaKind.mrn is left out because a folder now stands in its place. The other four must equal
  // the fixture, whichever of them would have been written before the failure.
  for (const char* name : {"Zatu1OptNew.mrn", "OptSecNumNew.mrn", "StepKind.mrn", "BalconyKind.mrn"}) {
    EXPECT_EQ(ReadBytes(dir_ / name), ReadBytes(files::Join(fixture, name))) << name;
  }
  // A kind change that cannot write keeps the kind and its entries.
  dialogs_->Expect(DialogResult::Ok, "「ParaKind.mrn」を書き込めません。");
  s->ChangeKind(1);
  EXPECT_EQ(s->Kind, 9);
  // The edit exists only in memory, so finding "CHG" here shows that the failed change did not
  // reread the entries.
  EXPECT_EQ(s->Entries[0].Name(), "CHG");
}

TEST_F(OptFiles, TotalsCopyOfAnEntryReadsFieldByField) {
  CopyOptFixture("new2", dir_.path());
  auto counts = ReadOptCounts2(dir_.path());
  ASSERT_TRUE(counts);
  EXPECT_EQ((*counts)[1], 1);
  EXPECT_EQ((*counts)[2], 0);
  std::vector<std::string> issues;
  auto list = ReadOptEntries2(dir_.path(), 1, (*counts)[1], &issues);
  EXPECT_TRUE(issues.empty());
  ASSERT_EQ(list.size(), 1u);
  const TOptEntry2& e = list[0];
  EXPECT_EQ(e.Name(), "E7");
  EXPECT_EQ(e.MemberCount(), 9);
  EXPECT_EQ(e.FromFloor(), 8);
  EXPECT_EQ(e.ToFloor(), 10);
  EXPECT_FLOAT_EQ(e.Numeral(0), 8.25f);
  EXPECT_EQ(e.Memo(), "メモ7");
  EXPECT_EQ(e.Formula(9, 9), "9*A+9");
  EXPECT_EQ(e.Multiplier(9, 9), "10");
  // Formula takes a block and a row, and the text starts with the block: "9*A+9" is block 9, row
  // 9, so "3*A+0" places this group at block 3, row 0.
  EXPECT_EQ(e.Formula(TOptEntry2::kGroupBlocks[1], 0), "3*A+0");
  // The expected types run 1 to 7, then 0, 1, 2 for groups 8 to 10, so neighbouring groups differ
  // and a shifted read shows.
  for (int g = 1; g <= 10; ++g) EXPECT_EQ(e.GroupType(g), g % 8) << g;
  EXPECT_EQ(Bytes(e.Raw().begin(), e.Raw().end()), ReadBytes(dir_ / "FootingOptNew2.mrn"));
  // More announced than held, and a missing kind file.
  EXPECT_EQ(ReadOptEntries2(dir_.path(), 1, 2, &issues).size(), 1u);
  EXPECT_EQ(ReadOptEntries2(dir_.path(), 2, 1, &issues).size(), 0u);
  EXPECT_EQ(issues.size(), 2u);
  // The root holds the fixture folders but no counts file itself, so the result is empty rather
  // than a set of zero counts.
  EXPECT_FALSE(ReadOptCounts2(test::OptFixtureRoot()));
}

}  // namespace
}  // namespace mirn
