/*
 * Checks how section lists are read from and saved to a project folder, and how footing columns
 * are made from columns. Tests work in temporary folders, either empty or filled by the
 * sections-project fixture, and hand the folder to the list functions through a Context. The list
 * files are plain runs of fixed-size records, floor after floor, and SecNumLstNew.mrn tells how
 * many belong to which floor, so a list can only be split up with the counts saved beside it.
 * Expected file sizes are therefore record count times record size. Lists built in memory are
 * saved first wherever the function under test reads the folder.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "lists/section_lists.h"
#include "platform/files.h"
#include "record_names.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn {
namespace {

// Floors count from 1, so entry 0 of floorNames is a filler and floor 2 is "1F", the name expected
// in the footing-column message below. The names reach floor 6, so a larger floorCount needs more
// of them. The basement count sets which floors have editable footing columns: 2 to basements + 2.
SectionListsContext Context(const std::string& dir, int floors = 4, int basements = 0) {
  SectionListsContext ctx;
  ctx.workPath = dir;
  ctx.floorCount = floors;
  ctx.floorNames = {"", "基礎", "1F", "2F", "3F", "4F", "5F"};
  ctx.basementCount = basements;
  return ctx;
}

using test::Names;

// The message puts the list's name and the section's position, counted from 1, before this tail:
// "独立基礎の2" is the second footing.
const std::string kEmptyNameTail =
    "番目に空文字の名称が登録されています。\r\n正しい名称を入力するか、データを抹消するかしてください。";

TEST(SectionLists, ReadsProjectFloorByFloorAndSavesItBackByteForByte) {
  test::TempDir src, dst;
  test::RunFixtureWriter({"sections-project", src.path()});
  SectionLists lists;
  auto issues = ReadAllSectionLists(lists, Context(src.path()), ListFamily::Edit);
  // GoogleTest evaluates the streamed text only when the check fails, so front() is not called on
  // an empty vector.
  EXPECT_TRUE(issues.empty()) << issues.front();

  using V = std::vector<std::string>;
  // The girders stand 2, 0, 3, 0 on floors 1 to 4. The empty floors matter: a reader that ignored
  // a zero count would hand G1 to floor 2.
  EXPECT_EQ(Names(lists.GirderLists[1]), (V{"FG1", "FG2"}));
  EXPECT_TRUE(lists.GirderLists[2].empty());
  EXPECT_EQ(Names(lists.GirderLists[3]), (V{"G1", "G2", "G3"}));
  EXPECT_TRUE(lists.GirderLists[4].empty());
  EXPECT_FLOAT_EQ(lists.GirderLists[3][2].WidthA(), 0.7f);
  EXPECT_EQ(Names(lists.NunoLists[1]), (V{"F1", "なし"}));
  EXPECT_EQ(Names(lists.ColumnLists[2]), (V{"C1", "C2"}));
  EXPECT_EQ(Names(lists.ColumnLists[3]), (V{"C3"}));
  EXPECT_EQ(Names(lists.FootingList), (V{"F1", "F2"}));
  EXPECT_EQ(Names(lists.SlabList), (V{"S1", "VS1"}));
  ASSERT_EQ(lists.SlabVoidList.size(), 2u);
  EXPECT_EQ(lists.SlabVoidList[1].SlabIsVoid(), 1);
  EXPECT_EQ(Names(lists.WallList), (V{"W1"}));
  EXPECT_TRUE(lists.FootColCreated);

  // Write every kind into another folder: the same bytes come out.
  auto ctx = Context(dst.path());
  // The target folder starts empty and these saves share one count file, so a save that disturbed
  // the counts of an earlier kind would show up in the comparison of SecNumLstNew.mrn.
  for (int kind : {1, 2, 3, 5, 6}) SaveSectionLists(kind, lists, ctx);
  for (const char* name : {"GirderLstNew.mrn", "NunoLst.mrn", "ColumnLstNew.mrn", "FootingLstNew.mrn",
                           "SlabLstNew.mrn", "SlabVoidLstNew.mrn", "WallLstNew.mrn", "SecNumLstNew.mrn"}) {
    EXPECT_EQ(test::ReadBytes(dst / name), test::ReadBytes(src / name)) << name;
  }
  // Five girders of 2,448 bytes make 12,240, their five strip footing names of 7 bytes make 35,
  // and 206 counts of 4 bytes make 824.
  EXPECT_EQ(test::ReadBytes(dst / "GirderLstNew.mrn").size(), 12240u);
  EXPECT_EQ(test::ReadBytes(dst / "NunoLst.mrn").size(), 35u);
  EXPECT_EQ(test::ReadBytes(dst / "SecNumLstNew.mrn").size(), 824u);
}

// SlabVoidList is left empty on purpose. Saving has to supply one supplement per slab, because the
// two files are matched by position: 3 x 2,324 = 6,972 bytes of slabs and 3 x 580 = 1,740 bytes of
// supplements.
TEST(SectionLists, SlabListSizesAndCount) {
  test::TempDir dir;
  SectionLists lists;
  for (const char* n : {"S1", "S2", "VS3"}) {
    TSlabSecRec s;
    s.SetName(n);
    lists.SlabList.push_back(s);
  }
  SaveSectionLists(kKindSlab, lists, Context(dir.path()));
  EXPECT_EQ(test::ReadBytes(dir / "SlabLstNew.mrn").size(), 6972u);
  EXPECT_EQ(test::ReadBytes(dir / "SlabVoidLstNew.mrn").size(), 1740u);
  SectionLists back;
  ReadSectionLists(kKindSlab, back, Context(dir.path()));
  EXPECT_EQ(back.SectionCounts.Count(TSectionCountsRec::kSlabs), 3);
  EXPECT_EQ(Names(back.SlabList), (std::vector<std::string>{"S1", "S2", "VS3"}));
  // The supplied supplement is a new one with quarter-span ends, not a zeroed record.
  EXPECT_EQ(back.SlabVoidList[2].EndText(0), "S/4");
}

TEST(SectionLists, NoFilesGiveEmptyListsAndSavingOneKindWritesZeroCountsForTheRest) {
  test::TempDir dir;
  SectionLists lists;
  auto ctx = Context(dir.path());
  // A project without list files is a valid, empty one, so no kind reports an issue.
  for (int kind = 1; kind <= 7; ++kind) EXPECT_TRUE(ReadSectionLists(kind, lists, ctx).empty());
  EXPECT_TRUE(lists.FootingList.empty());
  EXPECT_TRUE(lists.GirderLists[1].empty());
  EXPECT_TRUE(lists.FootColCreated);
  TFootingSecRec f;
  f.SetName("F1");
  lists.FootingList.push_back(f);
  SaveSectionLists(kKindFooting, lists, ctx);
  TSectionCountsRec counts(test::ReadBytes(dir / "SecNumLstNew.mrn"));
  EXPECT_EQ(counts.Count(0), 1);
  // Index 0 holds the footings. The other 205 entries must be written as zeros, since the file has
  // a fixed size whatever was saved.
  for (int i = 1; i < 206; ++i) EXPECT_EQ(counts.Count(i), 0) << i;
}

// Only the footings are read here, so the girder and slab lists in memory are empty. Counts taken
// from those lists would wipe the 3 girders of floor 3 and the 2 slabs, leaving their records
// unreachable.
TEST(SectionLists, SavingOneKindKeepsTheOtherCounts) {
  test::TempDir dir;
  test::RunFixtureWriter({"sections-project", dir.path()});
  SectionLists lists;
  auto ctx = Context(dir.path());
  ReadSectionLists(kKindFooting, lists, ctx);
  lists.FootingList.pop_back();
  SaveSectionLists(kKindFooting, lists, ctx);
  TSectionCountsRec counts(test::ReadBytes(dir / "SecNumLstNew.mrn"));
  EXPECT_EQ(counts.Count(0), 1);
  EXPECT_EQ(counts.Count(TSectionCountsRec::Girders(3)), 3);
  EXPECT_EQ(counts.Count(TSectionCountsRec::kSlabs), 2);
}

// The girders still fix how many names there are: 2 on floor 1 and 3 on floor 3, all "なし", so a
// girder and its name keep the same index.
TEST(SectionLists, MissingStripFootingNamesReadAsNone) {
  test::TempDir dir;
  test::RunFixtureWriter({"sections-project", dir.path()});
  files::DeleteFile(dir / "NunoLst.mrn");
  SectionLists lists;
  ReadSectionLists(kKindGirder, lists, Context(dir.path()));
  ASSERT_EQ(lists.NunoLists[3].size(), 3u);
  for (int f : {1, 3})
    for (const auto& n : lists.NunoLists[f]) EXPECT_EQ(n.Name(), "なし");
}

// The message is only a warning. Leaving the unnamed record out would shift the positions of the
// records behind it.
TEST(SectionLists, UnnamedSectionsAreReportedAndWrittenAllTheSame) {
  test::TempDir dir;
  auto ctx = Context(dir.path(), 4, 0);
  SectionLists lists;
  TFootingSecRec named;
  named.SetName("F1");
  lists.FootingList = {named, TFootingSecRec()};
  {
    test::ScopedDialogs dialogs;
    dialogs->Expect(DialogResult::Ok, "独立基礎の2" + kEmptyNameTail);
    SaveSectionLists(kKindFooting, lists, ctx);
  }
  EXPECT_EQ(test::ReadBytes(dir / "FootingLstNew.mrn").size(), 2 * 2152u);

  // Footing columns: reported on the floors the window edits (2..basements + 2) only.
  lists.EnsureFloors(4);
  lists.BaseColumnLists[2] = {TBaseColumnSecRec()};
  lists.BaseColumnLists[3] = {TBaseColumnSecRec()};
  {
    test::ScopedDialogs dialogs;
    dialogs->Expect(DialogResult::Ok, "1F基礎柱の1" + kEmptyNameTail);
    SaveSectionLists(kKindBaseColumn, lists, ctx);
  }
  // Floor 3 is outside the edited range and is not reported, yet its record is written too, which
  // makes two records of 2,232 bytes.
  EXPECT_EQ(test::ReadBytes(dir / "BColumnLstNew.mrn").size(), 2 * 2232u);
}

// Row 15 has values 5 and 3 but no kind chosen for either. Saving sets both values to 0 and keeps
// the multiplier 2, so what is read back differs from what was put in.
TEST(SectionLists, SaveNormalisesRebarRows) {
  test::TempDir dir;
  SectionLists lists;
  TGirderSecRec g;
  g.SetName("G1");
  TRebarEntryRec e;
  e.SetValue1(5);
  e.SetKind2(0);
  e.SetValue2(3);
  e.SetMultiplier(2);
  g.SetRebar(15, e);
  lists.EnsureFloors(4);
  lists.GirderLists[2] = {g};
  SaveSectionLists(kKindGirder, lists, Context(dir.path()));
  SectionLists back;
  ReadSectionLists(kKindGirder, back, Context(dir.path()));
  ASSERT_EQ(back.GirderLists[2].size(), 1u);
  TRebarEntryRec r = back.GirderLists[2][0].Rebar(15);
  EXPECT_EQ(r.Value1(), 0);
  EXPECT_EQ(r.Value2(), 0);
  EXPECT_EQ(r.Multiplier(), 2);
  // No strip footing name was given for this girder, so the save added "なし" for it.
  EXPECT_EQ(back.NunoLists[2][0].Name(), "なし");
}

TEST(SectionLists, ShortFilesAreNamedAndNothingIsMadeUp) {
  test::TempDir dir;
  test::RunFixtureWriter({"sections-project", dir.path()});
  Bytes girders = test::ReadBytes(dir / "GirderLstNew.mrn");
  // 7,444 bytes hold three whole records. Floor 1 takes two and floor 3 the third; the 100 bytes
  // left over must not become a girder.
  girders.resize(3 * 2448 + 100);  // floor 3 loses its last two girders, one cut
  test::WriteBytes(dir / "GirderLstNew.mrn", girders);
  SectionLists lists;
  auto issues = ReadSectionLists(kKindGirder, lists, Context(dir.path()));
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_NE(issues[0].find("GirderLstNew.mrn"), std::string::npos);
  EXPECT_EQ(lists.GirderLists[1].size(), 2u);
  EXPECT_EQ(lists.GirderLists[3].size(), 1u);

  // Without basements the window saves floor 2's footing columns only: a
  // file ending after them (2 records; floor 3 counts 1) is not reported,
  // one ending inside them is.
  Bytes base(2 * 2232, 0);
  test::WriteBytes(dir / "BColumnLstNew.mrn", base);
  EXPECT_TRUE(ReadSectionLists(kKindBaseColumn, lists, Context(dir.path())).empty());
  EXPECT_EQ(lists.BaseColumnLists[2].size(), 2u);
  EXPECT_TRUE(lists.BaseColumnLists[3].empty());
  // The flag was true after reading a folder without files; with a footing-column file present it
  // is false.
  EXPECT_FALSE(lists.FootColCreated);
  // One record is left although floor 2 counts two, so the file now ends inside the range that is
  // checked.
  base.resize(2232);
  test::WriteBytes(dir / "BColumnLstNew.mrn", base);
  issues = ReadSectionLists(kKindBaseColumn, lists, Context(dir.path()));
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_NE(issues[0].find("BColumnLstNew.mrn"), std::string::npos);
  EXPECT_EQ(lists.BaseColumnLists[2].size(), 1u);
}

TEST(SectionLists, ShortStripFootingNamesLeaveEveryGirderANameOfItsOwn) {
  test::TempDir dir;
  test::RunFixtureWriter({"sections-project", dir.path()});
  Bytes nuno = test::ReadBytes(dir / "NunoLst.mrn");
  // 17 bytes are two whole names and 3 bytes of a third. The partial name is dropped and the three
  // girders of floor 3 get "なし", so NunoLists stays as long as GirderLists.
  nuno.resize(2 * 7 + 3);  // the names of floor 1 only, and part of the next
  test::WriteBytes(dir / "NunoLst.mrn", nuno);
  SectionLists lists;
  auto issues = ReadSectionLists(kKindGirder, lists, Context(dir.path()));
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_NE(issues[0].find("NunoLst.mrn"), std::string::npos);
  using V = std::vector<std::string>;
  EXPECT_EQ(Names(lists.NunoLists[1]), (V{"F1", "なし"}));
  EXPECT_EQ(Names(lists.NunoLists[3]), (V{"なし", "なし", "なし"}));
}

TEST(SectionLists, DamagedNamesAreReportedAndDoNotStopASave) {
  test::TempDir dir;
  test::RunFixtureWriter({"sections-project", dir.path()});
  Bytes girders = test::ReadBytes(dir / "GirderLstNew.mrn");
  // A record starts with the length byte of its name, and the name field holds 6 bytes, so 40
  // would run into the fields behind it. Floor 1 has two girders and floor 2 none, which makes the
  // fourth record the second girder of floor 3.
  girders[3 * 2448] = 40;  // the name of the fourth girder claims 40 bytes
  test::WriteBytes(dir / "GirderLstNew.mrn", girders);
  SectionLists lists;
  auto ctx = Context(dir.path());
  auto issues = ReadSectionLists(kKindGirder, lists, ctx);
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_NE(issues[0].find("GirderLstNew.mrn」の 4 件目"), std::string::npos) << issues[0];
  EXPECT_EQ(lists.GirderLists[3][1].RawName().size(), 6u);  // G2, read within its field
  EXPECT_NO_THROW(SaveSectionLists(kKindGirder, lists, ctx));
}

// A missing supplement file is not an issue, unlike one that is cut short: the two slabs simply
// get new supplements.
TEST(SectionLists, MissingSupplementsAreNewOnesAndTheSectionFileIsStillOptional) {
  test::TempDir dir;
  test::RunFixtureWriter({"sections-project", dir.path()});
  files::DeleteFile(dir / "SlabVoidLstNew.mrn");
  SectionLists lists;
  EXPECT_TRUE(ReadSectionLists(kKindSlab, lists, Context(dir.path())).empty());
  ASSERT_EQ(lists.SlabVoidList.size(), 2u);
  EXPECT_EQ(lists.SlabVoidList[0].EndText(3), "S/4");
}

TEST(SectionLists, AFailedSaveLeavesTheOldFilesWhole) {
  test::TempDir dir;
  test::RunFixtureWriter({"sections-project", dir.path()});
  Bytes before = test::ReadBytes(dir / "GirderLstNew.mrn");
  SectionLists lists;
  auto ctx = Context(dir.path());
  ReadSectionLists(kKindGirder, lists, ctx);
  // The list has to differ from the file, or a save that did go through would leave the same bytes
  // and the comparison below would prove nothing.
  lists.GirderLists[1].clear();
  // The temporary file of the names cannot be made.
  files::CreateFolder(dir / (".NunoLst.mrn.~set" + std::to_string(::getpid())));
  EXPECT_THROW(SaveSectionLists(kKindGirder, lists, ctx), std::runtime_error);
  EXPECT_EQ(test::ReadBytes(dir / "GirderLstNew.mrn"), before);
  TSectionCountsRec counts(test::ReadBytes(dir / "SecNumLstNew.mrn"));
  // The counts must stay old together with the girders. A new count of 0 for floor 1 beside the
  // old file would move its two girders to floor 3.
  EXPECT_EQ(counts.Count(TSectionCountsRec::Girders(1)), 2);
}

// Here the temporary files can be made, and the failure comes only when they take the place of the
// old ones. A file already replaced by then has to be restored.
TEST(SectionLists, AFailureWhileReplacingPutsTheOldFilesBack) {
  test::TempDir dir;
  test::RunFixtureWriter({"sections-project", dir.path()});
  Bytes before = test::ReadBytes(dir / "GirderLstNew.mrn");
  files::DeleteFile(dir / "NunoLst.mrn");
  files::CreateFolder(dir / "NunoLst.mrn/keep");  // cannot be replaced by a file
  SectionLists lists;
  auto ctx = Context(dir.path());
  ReadSectionLists(kKindGirder, lists, ctx);
  lists.GirderLists[3].pop_back();
  EXPECT_THROW(SaveSectionLists(kKindGirder, lists, ctx), std::runtime_error);
  EXPECT_EQ(test::ReadBytes(dir / "GirderLstNew.mrn"), before);
  // Temporary names carry ".~", as in the folder name of the test before.
  for (const auto& e : files::ListFiles(dir.path())) {
    EXPECT_EQ(e.name.find(".~"), std::string::npos) << e.name;  // no leftovers
  }
}

TEST(SectionLists, InputFamilyReadsTheNew2Files) {
  test::TempDir dir;
  test::RunFixtureWriter({"sections-project", dir.path()});
  for (const char* n : {"GirderLstNew.mrn", "SecNumLstNew.mrn"}) {
    // Cutting the 4 characters of ".mrn" and adding "2.mrn" turns GirderLstNew.mrn into
    // GirderLstNew2.mrn.
    std::string s = n;
    files::RenameFile(dir / n, dir / (s.substr(0, s.size() - 4) + "2.mrn"));
  }
  SectionLists lists;
  ReadSectionLists(kKindGirder, lists, Context(dir.path()), ListFamily::Input);
  EXPECT_EQ(Names(lists.GirderLists[3]), (std::vector<std::string>{"G1", "G2", "G3"}));
  // NunoLst.mrn was not renamed, so the Input family reads the strip footing names from the same
  // file as the Edit family.
  EXPECT_EQ(lists.NunoLists[1][0].Name(), "F1");
}

// The loader gets only the context, so the girders must be saved first. G1 stands on floors 1 and
// 3 but is listed once, and a folder without files gives an empty list.
TEST(SectionLists, WallGirderNamesOfAllFloorsOnce) {
  test::TempDir dir;
  SectionLists lists;
  lists.EnsureFloors(3);
  for (auto [floor, name] : {std::pair{1, "FG1"}, {1, "G1"}, {3, "G1"}, {3, "WG1"}}) {
    TGirderSecRec g;
    g.SetName(name);
    lists.GirderLists[floor].push_back(g);
  }
  auto ctx = Context(dir.path(), 3);
  SaveSectionLists(kKindGirder, lists, ctx);
  EXPECT_EQ(LoadWallGirderNames(ctx), (std::vector<std::string>{"FG1", "G1", "WG1"}));
  test::TempDir empty;
  EXPECT_TRUE(LoadWallGirderNames(Context(empty.path(), 3)).empty());
}

// Footing columns ---------------------------------------------------------

TColumnSecRec Column(const std::string& name, int noBaseTies) {
  TColumnSecRec c;
  c.SetName(name);
  c.Set<std::int32_t, TColumnSecRec::kShape>(2);
  c.Set<float, TColumnSecRec::kHoopY>(0.45f);
  for (std::size_t i = 0; i < 10; ++i) {
    TRebarEntryRec e;
    e.SetKind1(static_cast<std::int32_t>(i + 1));
    e.SetValue1(static_cast<std::int32_t>(10 * (i + 1)));
    c.SetRebar(i, e);
  }
  c.Set<std::int32_t, TColumnSecRec::kNoBaseTies>(noBaseTies);
  c.Set<std::int32_t, TColumnSecRec::kHoopShapes>(102);
  c.Set<std::uint8_t, TColumnSecRec::kCalcFormwork>(1);
  c.Set<std::int32_t, TColumnSecRec::kConcreteKind>(3);
  AddedQtyRow row;
  row.formula = "1+1";
  c.SetAdded(added_qty::Group::Concrete, 0, row);
  return c;
}

// The target starts with an added rebar row and a kNoBaseTies of 7, so that what deriving clears
// can be told from what it leaves alone.
TEST(BaseColumns, DeriveTakesTheColumnsRowsAndClearsTheRest) {
  for (int noTies : {0, 1}) {
    TBaseColumnSecRec b;
    b.Set<std::int32_t, TBaseColumnSecRec::kNoBaseTies>(7);  // not derived: kept
    AddedQtyRow row;
    row.formula = "9";
    b.SetAdded(added_qty::Group::Rebar, 3, row);
    TColumnSecRec c = Column("C1", noTies);
    DeriveBaseColumn(c, b);
    EXPECT_EQ(b.Name(), "C1");
    EXPECT_EQ(b.Shape(), 2);
    EXPECT_EQ(b.GetAt<float>(TBaseColumnSecRec::kHoopY), 0.45f);
    EXPECT_EQ(b.Rebar(0), c.Rebar(0));
    EXPECT_EQ(b.Rebar(1), c.Rebar(1));
    for (std::size_t i : {2, 3, 4, 6, 9}) EXPECT_EQ(b.Rebar(i), TRebarEntryRec()) << i;
    EXPECT_EQ(b.Rebar(5), c.Rebar(9));  // ｷｿ柱ﾌｰﾌﾟ
    // Rows 7 and 8 follow the column's own kNoBaseTies: 0 copies them, 1 leaves them empty.
    EXPECT_EQ(b.Rebar(7), noTies == 0 ? c.Rebar(7) : TRebarEntryRec());
    EXPECT_EQ(b.Rebar(8), noTies == 0 ? c.Rebar(8) : TRebarEntryRec());
    EXPECT_EQ(b.HoopShapes(), 102);
    EXPECT_EQ(b.CalcFormwork(), 1);
    EXPECT_EQ(b.ConcreteKind(), 3);
    EXPECT_EQ(b.BaseTopLevel(), 9999.0f);
    EXPECT_EQ(b.MainBarRise(), 9999.0f);
    EXPECT_EQ(b.Added(added_qty::Group::Concrete, 0), AddedQtyRow());
    EXPECT_EQ(b.Added(added_qty::Group::Rebar, 3), AddedQtyRow());
    EXPECT_EQ(b.NoBaseTies(), 7);
  }
}

// Columns and footing columns are matched by name, and the result takes the order of the columns.
// On floor 2, C1 has no partner and is derived, C2 keeps its own record and C9 has no column and
// goes.
TEST(BaseColumns, SyncKeepsMatchingOnesDerivesNewOnesAndDropsTheRest) {
  test::TempDir dir;
  auto ctx = Context(dir.path(), 5, 1);  // floors 2 and 3 are synchronised
  SectionLists lists;
  lists.EnsureFloors(5);
  lists.ColumnLists[2] = {Column("C1", 0), Column("C2", 0)};
  lists.ColumnLists[3] = {Column("C5", 0)};
  lists.ColumnLists[4] = {Column("C7", 0)};
  SaveSectionLists(kKindColumn, lists, ctx);
  TBaseColumnSecRec own;
  own.SetName("C2");
  own.SetBaseTopLevel(1.5f);
  TBaseColumnSecRec gone;
  gone.SetName("C9");
  lists.BaseColumnLists[2] = {own, gone};
  SaveSectionLists(kKindBaseColumn, lists, ctx);

  SectionLists fresh;
  // The lists passed in are empty, so the columns and the old footing columns both come from the
  // files saved above.
  SyncBaseColumnLists(fresh, ctx);
  ASSERT_EQ(Names(fresh.BaseColumnLists[2]), (std::vector<std::string>{"C1", "C2"}));
  // 9999 is the top level that deriving sets, while 1.5 can only come from the stored record, so
  // the two values show which path was taken.
  EXPECT_EQ(fresh.BaseColumnLists[2][0].BaseTopLevel(), 9999.0f);
  EXPECT_EQ(fresh.BaseColumnLists[2][1].BaseTopLevel(), 1.5f);
  EXPECT_EQ(Names(fresh.BaseColumnLists[3]), (std::vector<std::string>{"C5"}));
  // Floor 4 has column C7 but lies above basements + 2 = 3, so no footing column is made for it.
  EXPECT_TRUE(fresh.BaseColumnLists[4].empty());
}

// The function changes only the record handed to it. It writes no file, and with a name that is
// not on the floor it leaves the record as it was.
TEST(BaseColumns, CopyColumnDerivesFromTheNamedColumnOnly) {
  test::TempDir dir;
  auto ctx = Context(dir.path(), 3, 0);
  SectionLists lists;
  lists.EnsureFloors(3);
  lists.ColumnLists[2] = {Column("C1", 1)};
  SaveSectionLists(kKindColumn, lists, ctx);
  TBaseColumnSecRec edit;
  edit.SetName("C1");
  CopyColumnToBaseColumn("C1", 2, lists, ctx, edit);
  EXPECT_EQ(edit.Rebar(0), lists.ColumnLists[2][0].Rebar(0));
  EXPECT_FALSE(files::FileExists(dir / "BColumnLstNew.mrn"));  // the window saves first
  TBaseColumnSecRec other;
  other.SetName("C8");
  TBaseColumnSecRec before = other;
  CopyColumnToBaseColumn("C8", 2, lists, ctx, other);
  EXPECT_TRUE(other == before);
}

}  // namespace
}  // namespace mirn
