/*
 * Exercises the floor-name table and the small per-project record files: header, lower items,
 * input conditions, misc names, wall mode and colours. The table tests fill a table from storey
 * counts, then lay a name file over it. The file tests have the fixture writer put a file into a
 * temporary folder, read it through the reader under test and compare fields or raw bytes. Tables
 * are often seeded with a marker value first, so that an entry left alone can be told from one
 * that was cleared. Readers report a missing file by their result, while damaged header contents
 * raise DamagedData.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/floor_table.h"
#include "core/project_header.h"
#include "core/project_settings.h"
#include "platform/files.h"
#include "support/test_support.h"

namespace mirn {
namespace {

// One row of storey counts with the names expected from it. The names vector starts at 0 but the
// table at 1, so table entry i is compared with names[i - 1].
struct FloorCase {
  int b, f, p;
  std::vector<std::string> names;
};

// The count is 1 + b + f + p, the extra one being the foundation row. Each later row pairs a
// storey with the girder level above it: for 0/2/1 that gives 1F/2G, 2F/PH1G and PH1F/PRG. The
// last row ends in RG without penthouses and in PRG with them.
TEST(FloorTable, BuildsNamesFromStoreyCounts) {
  const std::vector<FloorCase> cases = {
      {0, 0, 0, {"基礎"}},
      {1, 3, 0, {"基礎", "B1F/1G", "1F/2G", "2F/3G", "3F/RG"}},
      {0, 2, 1, {"基礎", "1F/2G", "2F/PH1G", "PH1F/PRG"}},
      {0, 1, 0, {"基礎", "1F/RG"}},
      {2, 0, 0, {"基礎", "B2F/B1G", "B1F/RG"}},
      {0, 0, 2, {"基礎", "PH1F/PH2G", "PH2F/PRG"}},
      {11, 1, 0, {"基礎", "B11F/B10G", "B10F/B9G", "B9F/B8G", "B8F/B7G", "B7F/B6G", "B6F/B5G", "B5F/B4G",
                  "B4F/B3G", "B3F/B2G", "B2F/B1G", "B1F/1G", "1F/RG"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.b) + "/" + std::to_string(c.f) + "/" + std::to_string(c.p));
    FloorNameTable names;
    // The old text and the count of -1 must both be replaced, which shows that entries past the
    // new count are blanked and not left from an earlier build.
    names.fill("old");
    std::int32_t count = -1;
    ASSERT_TRUE(BuildFloorNames(names, count, c.b, c.f, c.p));
    // Fatal on purpose: the loop below indexes c.names by count, so a larger count would read past
    // the vector.
    ASSERT_EQ(count, static_cast<int>(c.names.size()));
    for (int i = 1; i <= count; ++i) EXPECT_EQ(names[i], c.names[i - 1]) << i;
    for (int i = count + 1; i <= kMaxFloors; ++i) EXPECT_EQ(names[i], "") << i;
  }
}

TEST(FloorTable, LongNamesAreCutAtTenBytesAndTheTableIsFull) {
  FloorNameTable names;
  std::int32_t count = 0;
  // 1 + 10 + 89 = 100 rows, exactly the table's capacity. Penthouse 88 lands at 1 + 10 + 88 = 99.
  ASSERT_TRUE(BuildFloorNames(names, count, 0, 10, 89));
  EXPECT_EQ(count, 100);
  EXPECT_EQ(names[10], "9F/10G");
  EXPECT_EQ(names[11], "10F/PH1G");
  EXPECT_EQ(names[99], "PH88F/PH89");  // "PH88F/PH89G" cut to 10 bytes
  EXPECT_EQ(names[100], "PH89F/PRG");
}

TEST(FloorTable, CountsThatDoNotFitAreRefused) {
  struct Case {
    int b, f, p;
    bool usable;
  };
  // The foundation row takes one entry, so the storeys may add up to 99 at most: 33 + 33 + 33
  // fits, 50 + 50 does not. A negative count is refused even when the sum would fit.
  const std::vector<Case> cases = {
      {0, 99, 0, true},  {33, 33, 33, true}, {0, 100, 0, false}, {50, 50, 0, false},
      {-1, 3, 0, false}, {0, 10000, 0, false}, {9999, 0, 0, false}, {0, 0, -1, false},
  };
  for (const auto& c : cases) {
    FloorNameTable names;
    names[1] = "keep";
    std::int32_t count = 7;
    EXPECT_EQ(BuildFloorNames(names, count, c.b, c.f, c.p), c.usable) << c.b << " " << c.f << " " << c.p;
    // A refusal must leave both outputs as they were, so a caller can keep using its previous
    // table.
    if (!c.usable) {
      EXPECT_EQ(count, 7);
      EXPECT_EQ(names[1], "keep");
    }
  }
}

TEST(FloorTable, NameFileOverlaysLeadingEntries) {
  test::TempDir dir;
  test::RunFixtureWriter({"shell-floor-names", dir.path(), "ピット", "地下", "一階"});
  FloorNameTable names;
  std::int32_t count = 0;
  // Builds five names, 1 + 1 + 3; the file then replaces the first three and leaves entries 4 and
  // 5 as generated.
  BuildFloorNames(names, count, 1, 3, 0);
  ASSERT_TRUE(LoadFloorNames(names, dir / "floorname.MRN"));
  EXPECT_EQ(count, 5);
  EXPECT_EQ(names[1], "ピット");
  EXPECT_EQ(names[2], "地下");
  EXPECT_EQ(names[3], "一階");
  EXPECT_EQ(names[4], "2F/3G");
  EXPECT_EQ(names[5], "3F/RG");
  EXPECT_FALSE(LoadFloorNames(names, dir / "missing.mrn"));
}

TEST(FloorTable, NameFileCountsBeyondTheTableOrTheFile) {
  test::TempDir dir;
  // The file claims 150 names and holds 120, both more than the table takes. Reading has to stop
  // at entry 100 and leave entry 0 unused.
  std::vector<std::string> args = {"shell-floor-names-counted", dir.path(), "150"};
  for (int i = 1; i <= 120; ++i) args.push_back("N" + std::to_string(i));
  test::RunFixtureWriter(args);
  FloorNameTable names;
  ASSERT_TRUE(LoadFloorNames(names, dir / "FloorName.mrn"));
  EXPECT_EQ(names[100], "N100");
  EXPECT_EQ(names[0], "");

  // A count larger than the entries the file holds reads what is there.
  test::RunFixtureWriter({"shell-floor-names-counted", dir.path(), "5", "A", "B"});
  FloorNameTable few;
  few.fill("x");
  ASSERT_TRUE(LoadFloorNames(few, dir / "FloorName.mrn"));
  EXPECT_EQ(few[1], "A");
  EXPECT_EQ(few[2], "B");
  EXPECT_EQ(few[3], "x");

  // N <= 0 reads nothing.
  test::RunFixtureWriter({"shell-floor-names-counted", dir.path(), "-3", "A"});
  FloorNameTable none;
  none.fill("x");
  // A count of zero or less still counts as a successful read; only the table stays unchanged.
  ASSERT_TRUE(LoadFloorNames(none, dir / "FloorName.mrn"));
  EXPECT_EQ(none[1], "x");
}

TEST(ProjectHeader, FieldsAtTheirOffsets) {
  test::TempDir dir;
  test::RunFixtureWriter({"shell-bukken", dir.path(), "北棟新築工事", "1", "3", "2"});
  TProjectHeaderRec h;
  ASSERT_TRUE(ReadProjectHeaderFile(dir / "BUKKEN.MRN", h));
  EXPECT_EQ(h.ProjectTitle(), "北棟新築工事");
  EXPECT_EQ(h.BuildingArea(), 123.25f);
  EXPECT_EQ(h.Basements(), 1);
  EXPECT_EQ(h.Floors(), 3);
  EXPECT_EQ(h.Penthouses(), 2);
  EXPECT_EQ(h.FloorLevel(1), -1.5f);
  EXPECT_EQ(h.FloorLevel(3), 3.5f);
  EXPECT_EQ(h.SlabLevel(0), 0.1f);
  EXPECT_EQ(h.SlabLevel(1), -0.2f);
  EXPECT_EQ(h.SlabLevel(23), 0.0f);   // beyond the table
  // An index outside the table reads as 0 instead of touching neighbouring bytes of the record.
  EXPECT_EQ(h.FloorLevel(-1), 0.0f);
  EXPECT_FALSE(ReadProjectHeaderFile(dir / "none.mrn", h));
}

TEST(ProjectHeader, LevelsOfTheFloorsInUseMustBeNumbersWithinTenKilometres) {
  test::TempDir dir;
  // 1 basement, 3 floors, 2 penthouses: floors 0..8 (1 + 3 + 2 + 2) in use.
  test::RunFixtureWriter({"shell-bukken", dir.path(), "北棟新築工事", "1", "3", "2"});
  TProjectHeaderRec sample;
  std::size_t size = 0;
  ASSERT_TRUE(ReadProjectHeaderFile(dir / "BUKKEN.MRN", sample, &size));
  // The untouched sample has to pass first, otherwise the refusals below could come from something
  // other than the patched value.
  ASSERT_NO_THROW(CheckProjectHeader(sample, size));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::size_t off;
    float v;
    bool damaged;
  };
  // Levels are 4-byte floats, so floor n sits at the table's offset + 4 * n. Floor 8 is the last
  // one in use and is checked; the same absurd 1e30 at floor 9 is accepted because that floor is
  // not in use.
  const Case cases[] = {
      {TProjectHeaderRec::kFloorLevels + 4 * 1, 1e30f, true},    // floor 1 at 1e30 m
      {TProjectHeaderRec::kFloorLevels + 4 * 8, -10001.0f, true},  // the top floor in use
      {TProjectHeaderRec::kFloorLevels + 4 * 9, 1e30f, false},   // a floor not in use
      {TProjectHeaderRec::kSlabLevels + 4 * 2, nan, true},
      {TProjectHeaderRec::kBuildingArea, std::numeric_limits<float>::infinity(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.off) + " " + std::to_string(c.v));
    // A fresh copy for each case keeps one patched value from carrying over into the next.
    TProjectHeaderRec h = sample;
    h.SetAt<float>(c.off, c.v);
    if (c.damaged) {
      // Caught by hand because the exception's file name is checked as well as its type.
      try {
        CheckProjectHeader(h, size);
        ADD_FAILURE() << "accepted";
      } catch (const DamagedData& e) {
        EXPECT_EQ(e.File(), "Bukken.mrn");
      }
    } else {
      EXPECT_NO_THROW(CheckProjectHeader(h, size));
    }
  }
  EXPECT_THROW(CheckProjectHeader(sample, size - 1), DamagedData);  // cut short
}

TEST(ProjectSettings, LowerItemTables) {
  test::TempDir dir;
  test::RunFixtureWriter({"shell-range-below-item", dir.path()});
  LowerItemTables t;
  // The reader must overwrite this entry, so names from a previously read project do not linger.
  t.LowerItemNames[6] = "stale";
  ASSERT_TRUE(ReadLowerItemFile(dir / "RangeBelowItem.mrn", t));
  EXPECT_EQ(t.LowerItemNames[1], "捨コン");
  EXPECT_EQ(t.LowerItemNames[3], "ラップル");
  EXPECT_EQ(t.LowerItemNames[4], "");
  EXPECT_EQ(t.LowerItemNames[5], "防湿シート");
  EXPECT_EQ(t.LowerItemNames[6], "");
  EXPECT_EQ(t.LowerItemKinds[1], 3);
  EXPECT_EQ(t.LowerItemKinds[2], 2);
  EXPECT_EQ(t.LowerItemKinds[5], 2);
  EXPECT_EQ(t.LowerItemTable[1].Code(1), 1);
  EXPECT_EQ(t.LowerItemTable[1].Code(3), 4);
  EXPECT_EQ(t.LowerItemTable[1].Factor(2), 0.06f);
  EXPECT_EQ(t.LowerItemTable[1].Factor(3), 0.3f);
  EXPECT_EQ(t.LowerItemTable[2].Code(1), 0);
  EXPECT_EQ(t.LowerItemTable[15].Code(1), 3);
  EXPECT_EQ(t.LowerItemTable[15].Factor(1), 0.1f);
  EXPECT_FALSE(ReadLowerItemFile(dir / "none.mrn", t));
}

TEST(ProjectSettings, InputConditionsOverDefaults) {
  test::TempDir dir;
  TInpCondRec rec;
  rec.SetDefaults();
  // The defaults are ten bytes of 1 followed by 42 of 0, checked on the raw record before the file
  // is read over it.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(rec.Raw()[i], 1) << i;
  for (int i = 10; i < 52; ++i) EXPECT_EQ(rec.Raw()[i], 0) << i;
  test::RunFixtureWriter({"shell-inp-cond", dir.path(), "0", "1"});
  ASSERT_TRUE(ReadInpCondFile(dir / "InpCond.mrn", rec));
  EXPECT_EQ(rec.ChangeGirderTops(), 0);
  EXPECT_EQ(rec.RedrawEveryInput(), 1);
  EXPECT_EQ(rec.CalcValue(), 2.5f);
  // Written back byte for byte.
  ASSERT_TRUE(WriteInpCondFile(dir / "copy.mrn", rec));
  // Comparing whole files also covers bytes that the three accessors above do not show.
  EXPECT_EQ(test::ReadBytes(dir / "copy.mrn"), test::ReadBytes(dir / "InpCond.mrn"));
}

TEST(ProjectSettings, MiscKindNames) {
  test::TempDir dir;
  MiscKindNames names;
  EXPECT_EQ(names[1], "雑１");
  EXPECT_EQ(names[3], "雑３");
  test::RunFixtureWriter({"shell-zatsu-name", dir.path(), "手摺", "庇"});  // only two entries
  ASSERT_TRUE(ReadMiscKindNames(dir / "ZatsuName.mrn", names));
  EXPECT_EQ(names.ZatsuName1, "手摺");
  EXPECT_EQ(names.ZatsuName2, "庇");
  // The file ends after two names, so the third keeps its built-in default.
  EXPECT_EQ(names.ZatsuName3, "雑３");
  names.ZatsuName3 = "その他";
  ASSERT_TRUE(WriteMiscKindNames(dir / "out.mrn", names));
  // Rewrites the fixture with all three names to give the expected bytes for the written file.
  test::RunFixtureWriter({"shell-zatsu-name", dir.path(), "手摺", "庇", "その他"});
  EXPECT_EQ(test::ReadBytes(dir / "out.mrn"), test::ReadBytes(dir / "ZatsuName.mrn"));
}

TEST(ProjectSettings, WallMode) {
  test::TempDir dir;
  EXPECT_FALSE(ReadWallModeFile(dir / "Kabe5555.mrn").has_value());
  test::RunFixtureWriter({"shell-kabe5555", dir.path(), "5555"});
  // An empty optional never equals a number, so this checks presence and value together.
  EXPECT_EQ(ReadWallModeFile(dir / "kabe5555.mrn"), 5555);
}

TEST(ProjectSettings, ColorFileLines) {
  struct Case {
    std::vector<std::string> lines;
    bool valid;
    int plan, msg;
  };
  // Two whole numbers are required, decimal or hexadecimal after a dollar sign; further lines are
  // ignored. One bad, empty or missing line rejects the whole file, even if the other is good.
  const std::vector<Case> cases = {
      {{"15326136", "14875646"}, true, 15326136, 14875646},
      {{"0", "255", "ignored"}, true, 0, 255},
      {{"$00E9DBB8", "$00E2FBFE"}, true, 0x00E9DBB8, 0x00E2FBFE},
      {{"blue", "14875646"}, false, 0, 0},
      {{"123", ""}, false, 0, 0},
      {{"123"}, false, 0, 0},
      {{"1.5", "2"}, false, 0, 0},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    std::vector<std::string> args = {"shell-color", dir.path()};
    args.insert(args.end(), c.lines.begin(), c.lines.end());
    test::RunFixtureWriter(args);
    auto colors = ReadColorFile(dir / "color.mrn");
    // Fatal because the checks below dereference the optional.
    ASSERT_EQ(colors.has_value(), c.valid) << c.lines[0];
    if (c.valid) {
      EXPECT_EQ(colors->PlanColor, c.plan);
      EXPECT_EQ(colors->MsgBoxColor, c.msg);
    }
  }
}

TEST(ProjectSettings, ColorFileRoundTrip) {
  test::TempDir dir;
  ASSERT_TRUE(WriteColorFile(dir / "Color.Mrn", {0x00E9DBB8, 0x00E2FBFE}));
  // Colours are written in decimal whatever form they were read in, 0x00E9DBB8 becoming 15326136,
  // and both lines end in CR LF, the last included.
  EXPECT_EQ(test::ReadBytes(dir / "Color.Mrn"), (Bytes{'1', '5', '3', '2', '6', '1', '3', '6', '\r', '\n',
                                                       '1', '4', '8', '7', '5', '6', '4', '6', '\r', '\n'}));
}

}  // namespace
}  // namespace mirn
