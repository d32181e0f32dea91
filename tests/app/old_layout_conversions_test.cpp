/*
 * Runs the converters that turn project files in an old record layout into their "...New.mrn"
 * counterparts, and checks the results byte by byte. Each test lets the fixture writer fill a
 * temporary folder with old files, calls a converter on that folder, then reads the new files back
 * as fixed-size records. Order matters: the void lists are made from the output of
 * ConvertSectionLists, so they can't be split before it has run. A converter returns true when it
 * has written its new files, and false when there is nothing to convert, the new files already
 * exist or writing fails.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "app/old_layout_conversions.h"
#include "lists/distinct_values.h"
#include "lists/section_lists.h"
#include "platform/files.h"
#include "specs/input_defaults.h"
#include "support/test_support.h"

namespace mirn {
namespace {

using G = added_qty::Group;

using test::VB;
using test::VI;

// Cuts the file into slices of R::kSize bytes and builds one record from each. A size that is not
// a whole multiple fails the expectation but doesn't stop the test; the loop then leaves out the
// incomplete tail. An empty file gives an empty vector, so callers check the size before indexing.
template <typename R>
std::vector<R> ReadRecords(const std::string& path) {
  Bytes b = test::ReadBytes(path);
  EXPECT_EQ(b.size() % R::kSize, 0u) << path;
  std::vector<R> out;
  for (std::size_t at = 0; at + R::kSize <= b.size(); at += R::kSize) {
    out.emplace_back(std::span<const std::uint8_t>(b.data() + at, R::kSize));
  }
  return out;
}

// Stops at the first byte that isn't zero, and is true for n = 0. There is no bounds check: the
// caller must keep p + n inside the record.
bool AllZero(const std::uint8_t* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (p[i] != 0) return false;
  return true;
}

// GoogleTest builds a new fixture object for each test, so every test starts from its own freshly
// converted folder and may change files in it. If the assertion in SetUp fails, the test body is
// not run, so the tests may take the new files as present.
class SectionConversion : public ::testing::Test {
 protected:
  void SetUp() override {
    test::RunFixtureWriter({"sections-old-project", dir.path()});
    ASSERT_TRUE(ConvertSectionLists(dir.path(), 3));
  }
  test::TempDir dir;
};

TEST_F(SectionConversion, FootingMovesItsFieldsAndKeepsTheFactorTextsFirst) {
  auto f = ReadRecords<TFootingSecRec>(dir / "FootingLstNew.mrn");
  ASSERT_EQ(f.size(), 1u);
  const TFootingSecRec& r = f[0];
  EXPECT_EQ(r.Name(), "F1");
  // Fifteen 4-byte integers fill bytes 8 to 67; from 68 on the comparison goes byte by byte. The
  // offset is printed on a mismatch, which shows where a field went wrong.
  for (std::size_t o = 8; o < 68; o += 4) EXPECT_EQ(r.GetAt<std::int32_t>(o), VI(o)) << o;
  for (std::size_t o = 68; o < 236; ++o) EXPECT_EQ(r.data()[o], VB(o)) << o;
  EXPECT_EQ(r.GetAt<std::int32_t>(236), VI(236));
  EXPECT_EQ(r.CalcConcrete(), 1);
  EXPECT_EQ(r.CalcFormwork(), 0);
  EXPECT_EQ(r.CalcSoil(), 1);
  EXPECT_EQ(r.FormworkKind(), 2);
  EXPECT_EQ(r.ConcreteKind(), 0);
  // All three groups have ten rows with the row number in their texts, so swapped rows or groups
  // show up. Row 3, for example, must give "式3+1.25" with "x3" for concrete, "型3" with "y3" for
  // formwork, and "鉄3" with "z3" and kind 103 for rebar.
  for (std::size_t i = 0; i < 10; ++i) {
    AddedQtyRow c = r.Added(G::Concrete, i), k = r.Added(G::Formwork, i), t = r.Added(G::Rebar, i);
    EXPECT_EQ(c.formula, "式" + std::to_string(i) + "+1.25");
    EXPECT_EQ(c.factor, "x" + std::to_string(i));
    EXPECT_EQ(k.formula, "型" + std::to_string(i));
    EXPECT_EQ(k.factor, "y" + std::to_string(i));
    EXPECT_EQ(t.formula, "鉄" + std::to_string(i));
    EXPECT_EQ(t.factor, "z" + std::to_string(i));
    EXPECT_EQ(t.kind, 100 + static_cast<int>(i));
    EXPECT_EQ(c.kind, 0);
    EXPECT_EQ(c.memo, "");
  }
  // Bytes 1520 to 1599 must come out as zeros, not as leftovers of the old record.
  EXPECT_TRUE(AllZero(r.data() + 1520, 80));
}

TEST_F(SectionConversion, ColumnGetsItsSixthRowAgainAsTheTenth) {
  auto cols = ReadRecords<TColumnSecRec>(dir / "ColumnLstNew.mrn");
  ASSERT_EQ(cols.size(), 2u);  // floor 2, then floor 3
  EXPECT_EQ(cols[0].Name(), "C1");
  EXPECT_EQ(cols[1].Name(), "C2");
  const TColumnSecRec& c = cols[0];
  for (std::size_t o = 8; o < 284; ++o) EXPECT_EQ(c.data()[o], VB(o)) << o;
  // Rows count from 0, so index 9 is the tenth row and index 5 the sixth.
  EXPECT_EQ(c.Rebar(9), c.Rebar(5));
  EXPECT_EQ(c.NoBaseTies(), 0);
  EXPECT_EQ(c.HoopShapes(), 204);
  EXPECT_EQ(c.CalcConcrete(), 1);
  EXPECT_EQ(c.CalcFormwork(), 1);
  EXPECT_EQ(c.FormworkKind(), 3);
  EXPECT_EQ(c.ConcreteKind(), 0);
  EXPECT_EQ(c.Added(G::Concrete, 4).formula, "C1c4");
  EXPECT_EQ(c.Added(G::Rebar, 7).factor, "m7");
  EXPECT_EQ(c.Added(G::Rebar, 7).kind, 14);
}

TEST_F(SectionConversion, GirdersKeepTheirFloorsAndTexts) {
  auto g = ReadRecords<TGirderSecRec>(dir / "GirderLstNew.mrn");
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[0].Name(), "G1");
  EXPECT_EQ(g[1].Name(), "G2");
  EXPECT_FLOAT_EQ(g[0].WidthA(), 0.35f);
  EXPECT_EQ(g[0].HaunchA(), "L/4");
  EXPECT_EQ(g[0].HaunchC(), "L/5");
  EXPECT_FLOAT_EQ(g[0].WidthB(), 0.4f);
  for (std::size_t o = 84; o < 532; ++o) EXPECT_EQ(g[0].data()[o], VB(o)) << o;
  EXPECT_EQ(g[0].StrShape(), 2);
  EXPECT_FLOAT_EQ(g[0].BlindingThick(), 3.0f);
  EXPECT_EQ(g[0].CalcSoil(), 0);
  EXPECT_EQ(g[0].FormworkKind(), 4);
  EXPECT_EQ(g[0].Added(G::Concrete, 0).formula, "梁追加");
  EXPECT_EQ(g[0].Added(G::Rebar, 9).factor, "本数9");
  EXPECT_EQ(g[0].Added(G::Rebar, 9).kind, 99);
  // Read back as lists: floor 1 and floor 3.
  SectionLists lists;
  // The list reader is given the floor count used for the conversion. It has to split the flat
  // girder file by floor again: G1 is the only girder on floor 1, and G2 comes first on floor 3.
  SectionListsContext ctx;
  ctx.workPath = dir.path();
  ctx.floorCount = 3;
  // A size is unsigned, so this holds only when the returned collection is empty.
  EXPECT_TRUE(ReadAllSectionLists(lists, ctx, ListFamily::Edit).size() <= 0u);
  EXPECT_EQ(lists.GirderLists[1].size(), 1u);
  EXPECT_EQ(lists.GirderLists[3][0].Name(), "G2");
  EXPECT_EQ(lists.ColumnLists[3][0].Name(), "C2");
}

TEST_F(SectionConversion, SlabsMatSlabsAndWalls) {
  auto s = ReadRecords<TSlabSecRec>(dir / "SlabLstNew.mrn");
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[2].Name(), "S3");
  EXPECT_FLOAT_EQ(s[0].Thickness(), 0.18f);
  // The second slab's bytes follow their own pattern: the character '2' counts as 50, so offset 12
  // holds 62 and offset 200 wraps round to 0.
  for (std::size_t o = 12; o < 404; ++o) EXPECT_EQ(s[1].data()[o], (o + '2') % 250) << o;
  // The extra parentheses are needed: without them the preprocessor would take the comma between
  // the template arguments as a separator of macro arguments.
  EXPECT_EQ((s[0].Get<std::uint8_t, TSlabSecRec::kMeshBars>()), 1);
  EXPECT_EQ((s[0].Get<std::uint8_t, TSlabSecRec::kRevBendLong>()), 1);
  EXPECT_FLOAT_EQ(s[0].BlindingThick(), 2.0f);
  EXPECT_EQ(s[0].SlabCalcSoil(), 1);
  EXPECT_EQ(s[0].Added(G::Concrete, 0).formula, "S1式");
  EXPECT_EQ(s[0].Added(G::Rebar, 0).kind, 5);

  // Mat slabs share the slab record type but have their own accessor for the soil flag.
  auto m = ReadRecords<TSlabSecRec>(dir / "RPlateLstNew.mrn");
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].MatSlabCalcSoil(), 1);
  EXPECT_EQ((m[0].Get<std::uint8_t, 422>()), 0);  // not a mat-slab field

  auto w = ReadRecords<TWallSecRec>(dir / "WallLstNew.mrn");
  ASSERT_EQ(w.size(), 1u);
  EXPECT_FLOAT_EQ(w[0].ThickBottom(), 0.25f);
  EXPECT_EQ(w[0].TaperHeight(), "H/2");
  for (std::size_t o = 28; o < 308; ++o) EXPECT_EQ(w[0].data()[o], VB(o)) << o;
  EXPECT_EQ(w[0].Layers(), 2);
  EXPECT_EQ(w[0].CalcSoil(), 1);
  EXPECT_EQ(w[0].Added(G::Concrete, 0).factor, "壁倍");
}

TEST_F(SectionConversion, CountsAreCopiedAndASecondRunChangesNothing) {
  EXPECT_EQ(test::ReadBytes(dir / "SecNumLstNew.mrn"), test::ReadBytes(dir / "SecNumLst.mrn"));
  Bytes footings = test::ReadBytes(dir / "FootingLstNew.mrn");
  // The old footing file is overwritten with zeros, so a second run that converted again would
  // produce different footings and fail the comparison below.
  test::WriteBytes(dir / "FootingLst.mrn", Bytes(1228, 0));
  EXPECT_FALSE(ConvertSectionLists(dir.path(), 3));
  EXPECT_EQ(test::ReadBytes(dir / "FootingLstNew.mrn"), footings);
  EXPECT_TRUE(files::FileExists(dir / "FootingLst.mrn"));  // old files stay
}

TEST_F(SectionConversion, VoidListsAreMadeFromTheNewSlabLists) {
  ASSERT_TRUE(SplitVoidSlabList(dir.path()));
  ASSERT_TRUE(SplitVoidRPlateList(dir.path()));
  auto slabs = ReadRecords<TSlabSecRec>(dir / "SlabLstNew.mrn");
  auto voids = ReadRecords<TSlabVoidRec>(dir / "SlabVoidLstNew.mrn");
  ASSERT_EQ(voids.size(), 3u);
  EXPECT_EQ(ReadRecords<TSlabVoidRec>(dir / "RPlateVoidLstNew.mrn").size(), 1u);
  for (std::size_t k = 0; k < 3; ++k) {
    const TSlabVoidRec& v = voids[k];
    EXPECT_EQ(v.SlabIsVoid(), 0);
    // The void list takes every third slab row, starting at index 2: void row i is slab row 3i +
    // 2, which gives 2, 5, 8 and 11.
    EXPECT_EQ(v.Rebar(0), slabs[k].Rebar(2));
    EXPECT_EQ(v.Rebar(1), slabs[k].Rebar(5));
    EXPECT_EQ(v.Rebar(2), slabs[k].Rebar(8));
    EXPECT_EQ(v.Rebar(3), slabs[k].Rebar(11));
    // The remaining eight rows have no source in the slab list. Each must equal an empty entry
    // with only the pitch flag set.
    for (std::size_t i = 4; i < 12; ++i) {
      TRebarEntryRec tie;
      tie.SetIsPitch(1);
      EXPECT_EQ(v.Rebar(i), tie) << i;
    }
    EXPECT_TRUE(AllZero(v.data() + 116, 64));
    EXPECT_TRUE(AllZero(v.data() + 292, 64));
    for (std::size_t e = 0; e < 4; ++e) EXPECT_EQ(v.EndText(e), "S/4");
    EXPECT_TRUE(AllZero(v.data() + 512, 68));
  }
  // Splitting again must return false and leave the existing void list as it is, byte for byte.
  Bytes before = test::ReadBytes(dir / "SlabVoidLstNew.mrn");
  EXPECT_FALSE(SplitVoidSlabList(dir.path()));
  EXPECT_EQ(test::ReadBytes(dir / "SlabVoidLstNew.mrn"), before);
}

TEST(OldLayoutConversions, AMissingKindGetsNoNewFileAndNoCountsStopsTheVoidLists) {
  test::TempDir dir;
  test::RunFixtureWriter({"sections-old-project", dir.path()});
  files::DeleteFile(dir / "RPlateLst.mrn");
  EXPECT_FALSE(SplitVoidRPlateList(dir.path()));  // no counts yet
  EXPECT_FALSE(files::FileExists(dir / "RPlateVoidLstNew.mrn"));
  ASSERT_TRUE(ConvertSectionLists(dir.path(), 3));
  // A missing old mat slab file doesn't make the whole conversion fail; that kind just gets no new
  // file. The split below then has no converted list to work from and returns false.
  EXPECT_FALSE(files::FileExists(dir / "RPlateLstNew.mrn"));
  EXPECT_FALSE(SplitVoidRPlateList(dir.path()));
  EXPECT_FALSE(files::FileExists(dir / "RPlateVoidLstNew.mrn"));
  test::TempDir empty;
  EXPECT_FALSE(ConvertSectionLists(empty.path(), 3));
  EXPECT_FALSE(files::FileExists(empty / "SecNumLstNew.mrn"));
}

TEST(OldLayoutConversions, ASetThatCannotBeWrittenIsLeftOutWholeAndTriedAgain) {
  test::TempDir dir;
  test::RunFixtureWriter({"sections-old-project", dir.path()});
  // A folder takes the name of the temporary file for the counts, so that file can't be created.
  // The name contains the process id, so this works only because the converter runs in the test's
  // own process.
  const std::string blocker = dir / (".SecNumLstNew.mrn.~set" + std::to_string(::getpid()));
  files::CreateFolder(blocker);
  EXPECT_FALSE(ConvertSectionLists(dir.path(), 3));
  // One file that can't be written holds back the whole set, so new footings never stand beside
  // missing counts. Once the folder is gone the same call succeeds, which shows that the failed
  // attempt doesn't count as done.
  EXPECT_FALSE(files::FileExists(dir / "FootingLstNew.mrn"));
  EXPECT_FALSE(files::FileExists(dir / "SecNumLstNew.mrn"));
  files::DeleteFolderTree(blocker);
  EXPECT_TRUE(ConvertSectionLists(dir.path(), 3));
  EXPECT_TRUE(files::FileExists(dir / "FootingLstNew.mrn"));
}

TEST(OldLayoutConversions, AShortOldFileKeepsTheSetConsistent) {
  test::TempDir dir;
  test::RunFixtureWriter({"sections-old-project", dir.path()});
  Bytes slabs = test::ReadBytes(dir / "SlabLst.mrn");
  // An old slab record takes 1400 bytes, so this leaves one whole record and 500 bytes of the
  // next. The partial record is kept and filled up with zeros.
  slabs.resize(1400 + 500);  // the second slab in part, the third missing
  test::WriteBytes(dir / "SlabLst.mrn", slabs);
  ASSERT_TRUE(ConvertSectionLists(dir.path(), 3));
  auto s = ReadRecords<TSlabSecRec>(dir / "SlabLstNew.mrn");
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[1].Name(), "S2");
  EXPECT_EQ(s[1].Added(G::Rebar, 0).kind, 0);  // beyond the end: zeros
  TSectionCountsRec counts(test::ReadBytes(dir / "SecNumLstNew.mrn"));
  // The old counts say three slabs, but the new counts file must say two to match the records
  // written. Here it is not a plain copy; the wall count stays at 1.
  EXPECT_EQ(counts.Count(TSectionCountsRec::kSlabs), 2);
  EXPECT_EQ(counts.Count(TSectionCountsRec::kWalls), 1);
}

TEST(OldLayoutConversions, FormulaItems) {
  test::TempDir dir;
  test::RunFixtureWriter({"sections-old-opt", dir.path()});
  ASSERT_TRUE(ConvertOptSecNum(dir.path()));
  EXPECT_EQ(test::ReadBytes(dir / "OptSecNumNew.mrn"), test::ReadBytes(dir / "OptSecNum.mrn"));
  // These kinds must get a new file even though it is empty, so the test checks first that it
  // exists and then that it has no bytes.
  for (const char* k : {"BaseColumn", "Column", "Girder", "RPlate", "Slab", "Wall", "Stair", "Zatu1", "Zatu2",
                        "Zatu3"}) {
    std::string name = std::string(k) + "OptNew.mrn";
    ASSERT_TRUE(files::FileExists(dir / name)) << name;
    EXPECT_TRUE(test::ReadBytes(dir / name).empty()) << name;
  }
  Bytes b = test::ReadBytes(dir / "FootingOptNew.mrn");
  ASSERT_EQ(b.size(), 2 * 8200u);
  // Looks at the second of the two 8200-byte records, so an error in the step from one record to
  // the next would show as well.
  Record<8200> r(std::span<const std::uint8_t>(b.data() + 8200, 8200));
  EXPECT_EQ(r.GetAt<std::int32_t>(0), 0);
  EXPECT_EQ(r.StrAt(8, 6), "OP2");
  // Ten integers move up by 8 bytes: the one expected for offset 8 is now at 16, the last goes
  // from 44 to 52.
  for (std::size_t o = 8; o < 48; o += 4) EXPECT_EQ(r.GetAt<std::int32_t>(o + 8), VI(o));
  EXPECT_EQ(r.StrAt(56, 100), "OP2の説明");
  // The first two groups have rows of 60 bytes, the third rows of 76. Row 3 therefore starts at
  // 340, 1540 and 2788.
  for (std::size_t i = 0; i < 10; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(r.GetAt<std::int32_t>(160 + 60 * i), static_cast<int>(i) + 1);
    EXPECT_EQ(r.StrAt(164 + 60 * i, 25), "a" + n + "*2");
    EXPECT_EQ(r.StrAt(190 + 60 * i, 15), "m" + n);
    EXPECT_EQ(r.GetAt<std::int32_t>(1360 + 60 * i), 20 + static_cast<int>(i));
    EXPECT_EQ(r.StrAt(1364 + 60 * i, 25), "b" + n);
    EXPECT_EQ(r.StrAt(1390 + 60 * i, 15), "n" + n);
    EXPECT_EQ(r.GetAt<std::int32_t>(2560 + 76 * i), 40 + static_cast<int>(i));
    EXPECT_EQ(r.StrAt(2564 + 76 * i, 25), "c" + n);
    EXPECT_EQ(r.GetAt<float>(2592 + 76 * i), 1.5f);
    EXPECT_EQ(r.GetAt<float>(2596 + 76 * i), 2.5f);
    EXPECT_EQ(r.GetAt<std::int32_t>(2600 + 76 * i), 9);
    EXPECT_EQ(r.StrAt(2604 + 76 * i, 15), "鉄" + n);
    EXPECT_EQ(r.data()[206 + 60 * i], 0);
  }
  for (std::size_t blk = 0; blk < 8; ++blk) {
    for (std::size_t i = 0; i < 10; ++i) {
      // Eight blocks of ten 42-byte rows close the record. The last row starts at 4840 + 2940 +
      // 378 = 8158 and ends at 8200, exactly the record size.
      const std::size_t row = 4840 + 420 * blk + 42 * i;
      EXPECT_EQ(r.StrAt(row, 25), "r" + std::to_string(blk) + "_" + std::to_string(i));
      EXPECT_EQ(r.StrAt(row + 26, 15), "q" + std::to_string(blk));
    }
  }
  // The first group has room for 20 rows, up to 1360 where the second begins, and the third for
  // 30, up to 4840 where the blocks begin. Rows beyond the ten filled ones must be zero.
  EXPECT_TRUE(AllZero(r.data() + 160 + 600, 600));    // rows 10..19
  EXPECT_TRUE(AllZero(r.data() + 2560 + 760, 1520));  // rows 10..29
  EXPECT_FALSE(ConvertOptSecNum(dir.path()));
}

TEST(OldLayoutConversions, InputDefaultsFromTheOldRecord) {
  test::TempDir work, shared;
  test::RunFixtureWriter({"specs-old-range", work.path()});
  test::RunFixtureWriter({"specs-old-range", shared.path()});
  TInputDefaultsRec rec;
  SetBuiltInInputDefaults(rec);
  // Rebar 30 and formwork 5 lie beyond what the old record supplies, so they must survive the
  // conversion. The joint flags are set to 1 so that the zeros expected later prove they were
  // cleared.
  rec.SetRebarName(30, "D51");
  rec.SetFormworkName(5, "型枠6");
  for (int n = 1; n <= 14; ++n) rec.SetJointFlag(n, 1);
  ASSERT_TRUE(MxRangeDataConvertForData(work.path(), rec));
  for (int j = 0; j <= 20; ++j) {
    EXPECT_EQ(rec.RebarName(j), "R" + std::to_string(j));
    EXPECT_FLOAT_EQ(rec.RebarMass(j), 0.5f + static_cast<float>(j));
  }
  EXPECT_EQ(rec.RebarName(30), "D51");
  EXPECT_EQ(rec.FormworkName(4), "型枠5");
  EXPECT_EQ(rec.FormworkName(5), "型枠6");
  EXPECT_FLOAT_EQ(rec.BlindingThick(4), 0.10f);
  EXPECT_FLOAT_EQ(rec.GravelThick(0), 0.11f);
  EXPECT_EQ(rec.GetAt<std::int32_t>(1864), 1000);
  EXPECT_EQ(rec.TieBarPitch(), 1015);
  EXPECT_EQ(rec.WebBarCount(4), 1013);
  for (int n = 1; n <= 14; ++n) EXPECT_EQ(rec.JointFlag(n), 0);
  // The new file must equal the whole record in memory, including the names the old file didn't
  // supply.
  Bytes written = test::ReadBytes(work / "RangeMaxNew.mrn");
  EXPECT_EQ(written, Bytes(rec.Raw().begin(), rec.Raw().end()));
  EXPECT_FALSE(MxRangeDataConvertForData(work.path(), rec));

  TInputDefaultsRec prog;
  ASSERT_TRUE(MxRangeDataConvertForProg(shared.path(), prog));
  EXPECT_EQ(test::ReadBytes(shared / "RangeMaxNew.mrn").size(), 1944u);
  // Without an old file in the folder there is nothing to convert, and the call returns false.
  test::TempDir none;
  EXPECT_FALSE(MxRangeDataConvertForProg(none.path(), prog));
}

}  // namespace
}  // namespace mirn
