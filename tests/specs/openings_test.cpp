/*
 * Follows the openings table between memory, its two files and the CSV import. Writing packs the
 * complete rows into Tateg.mrn and puts their wall girders into TategWallG.mrn in the same order,
 * and reading joins the two by position. Damaged input is reported in lists of issues and not
 * thrown. Tategu_Read first offers a CSV lying in the folder, and takes the types from Tateg.mrn
 * when that is declined or there is none.
 */
#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/record.h"
#include "specs/openings.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn {
namespace {

// The texts are taken over unformatted, so a row meant to equal a stored one needs the padded
// form, such as " 1.800".
OpeningRow Row(const std::string& shape, const std::string& name, std::array<std::string, 5> dims,
               const std::string& wall = "") {
  OpeningRow r;
  r.shape = shape;
  r.name = name;
  r.wallGirder = wall;
  r.dims = dims;
  return r;
}

std::int32_t CountOf(const std::string& path) {
  Bytes b = test::ReadBytes(path);
  // A file too short to hold a count gives -1, which cannot be mistaken for the 0 of an empty
  // table.
  return b.size() >= 4 ? bytes::Load<std::int32_t>(b.data()) : -1;
}

TEST(Openings, HelperRules) {
  // Lengths start at column 4, so the last column less 3 is their number: shape 15 has one, shape
  // 1 two, shape 6 five. Shape 0 has none, and numbers outside the known shapes get the full
  // width.
  const std::pair<int, int> lastColumn[] = {{0, 3}, {1, 5}, {16, 5}, {2, 7}, {5, 7}, {6, 8},
                                            {13, 8}, {14, 6}, {15, 4}, {17, 8}, {-1, 8}};
  for (auto [shape, col] : lastColumn) EXPECT_EQ(Cell_XMax(shape), col) << shape;
  // Leading blanks are skipped, then letters are taken up to the first other character. Full-width
  // letters do not count as letters.
  const std::pair<const char*, const char*> ank[] = {{"D12", "D"}, {"  ab3", "ab"}, {"1A", ""}, {"ＡＢ", ""}, {"", ""}};
  for (auto [in, out] : ank) EXPECT_EQ(Ank_Cut(in), out) << in;
  EXPECT_EQ(FormatOpeningLength(1.5), " 1.500");
  EXPECT_EQ(FormatOpeningLength(12.345), "12.345");
  EXPECT_EQ(FormatOpeningLength(99.999), "99.999");
  // Letters and the second minus drop out, which leaves -12. A text without digits is 0, but one
  // with two decimal points has no value, so callers must handle both results.
  EXPECT_EQ(ShapeNumberOf("a-1-2"), -12);
  EXPECT_EQ(ShapeNumberOf("abc"), 0);
  EXPECT_EQ(ShapeNumberOf("(15)"), 15);
  EXPECT_EQ(ShapeNumberOf("1.2.3"), std::nullopt);
}

TEST(Openings, EmptyTableWritesBothFilesWithCountZero) {
  test::TempDir dir;
  OpeningTable t;
  // False means that no type was written, yet both files exist afterwards with just their count.
  EXPECT_FALSE(Tategu_Write(t, dir.path(), 0));
  EXPECT_EQ(test::ReadBytes(dir / "Tateg.mrn"), Bytes(4, 0));
  EXPECT_EQ(test::ReadBytes(dir / "TategWallG.mrn"), Bytes(4, 0));
}

TEST(Openings, WriteKeepsCompleteRowsWithAShapeAndWallGirdersOnlyInWallMode) {
  // Writing also changes the table itself: row 2 is emptied for lack of a length, while row 3
  // without a shape stays for the user to complete.
  for (int mode : {0, kWallModeGirders}) {
    test::TempDir dir;
    OpeningTable t;
    t.rows[1] = Row("01", "W1", {" 1.800", " 2.100", "", "", ""}, "WG1");
    t.rows[2] = Row("02", "W2", {"", "", "", "", ""}, "WG1");   // no length: emptied
    t.rows[3] = Row("", "W3", {" 1.000", "", "", "", ""});      // no shape: kept, not written
    t.rows[4] = Row("15", "基礎窓ABC", {" 0.500", "", "", "", ""}, "WG2");
    EXPECT_TRUE(Tategu_Write(t, dir.path(), mode));
    EXPECT_EQ(t.rows[2], OpeningRow());
    EXPECT_EQ(t.rows[3].name, "W3");
    EXPECT_EQ(CountOf(dir / "Tateg.mrn"), 2);
    // A count of 4 bytes and two records of 45 make 94.
    EXPECT_EQ(test::ReadBytes(dir / "Tateg.mrn").size(), 4u + 2 * 45);
    // One entry per written type in either mode, because the files are matched by position.
    // Outside wall mode the entries are there with empty names.
    EXPECT_EQ(CountOf(dir / "TategWallG.mrn"), 2);
    OpeningFiles f = ReadOpeningFiles(dir.path());
    ASSERT_EQ(f.types.size(), 2u);
    EXPECT_EQ(f.types[0].Name(), "W1");
    EXPECT_EQ(f.types[0].Dim(1), " 2.100");
    EXPECT_EQ(f.types[1].Name(), "基礎窓");  // cut to 6 bytes at a character boundary
    ASSERT_EQ(f.wallGirders.size(), 2u);
    EXPECT_EQ(f.wallGirders[1].Name(), mode == kWallModeGirders ? "WG2" : "");
  }
}

TEST(Openings, CalculationReadingOfTheFiles) {
  test::TempDir dir;
  test::RunFixtureWriter({"specs-tateg", dir.path()});
  std::vector<std::string> issues;
  auto types = ReadOpeningTypes(dir.path(), &issues);
  EXPECT_TRUE(issues.empty());
  ASSERT_EQ(types.size(), 3u);
  EXPECT_EQ(types[0].name, "W1");
  EXPECT_EQ(types[0].wallGirder, "WG1");
  EXPECT_EQ(types[0].shapeNo, 1);
  EXPECT_DOUBLE_EQ(types[0].dims[0], 1.8);
  EXPECT_DOUBLE_EQ(types[0].dims[1], 2.1);
  EXPECT_TRUE(types[0].readable);
  EXPECT_EQ(types[1].shapeNo, 1);  // empty shape counts as 1
  EXPECT_DOUBLE_EQ(types[1].dims[1], 0.0);
  EXPECT_FALSE(types[1].readable);  // "x"
  EXPECT_EQ(types[2].shapeNo, 15);
  EXPECT_EQ(types[2].wallGirder, "");  // no entry for it
}

TEST(Openings, DamagedTextsAreReportedNotThrown) {
  test::TempDir dir;
  test::RunFixtureWriter({"specs-tateg", dir.path()});
  Bytes b = test::ReadBytes(dir / "Tateg.mrn");
  // The second record starts at 4 + 45 = 49, and the length byte lies 10 bytes into it.
  b[4 + 45 + 10] = 9;  // D2's length a claims 9 bytes in a 6-byte field
  test::WriteBytes(dir / "Tateg.mrn", b);
  std::vector<std::string> issues;
  auto types = ReadOpeningTypes(dir.path(), &issues);
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_NE(issues[0].find("Tateg.mrn」の 2 件目"), std::string::npos) << issues[0];
  // The damaged record is still returned, so the records after it keep their positions and their
  // wall girders.
  EXPECT_EQ(types.size(), 3u);
}

TEST(Openings, ShortFileIsReported) {
  test::TempDir dir;
  test::RunFixtureWriter({"specs-tateg", dir.path()});
  Bytes b = test::ReadBytes(dir / "Tateg.mrn");
  // Keeps the first record whole and 10 bytes of the second. The count at the front still promises
  // more, so the reader has to go by the size it finds; only the whole record is returned.
  b.resize(4 + 45 + 10);
  test::WriteBytes(dir / "Tateg.mrn", b);
  OpeningFiles f = ReadOpeningFiles(dir.path());
  EXPECT_EQ(f.types.size(), 1u);
  ASSERT_EQ(f.issues.size(), 1u);
  EXPECT_NE(f.issues[0].find("Tateg.mrn"), std::string::npos);
}

TEST(Openings, CsvImportFillsRowsUnchanged) {
  OpeningTable t;
  t.rows[2].wallGirder = "WG";
  // The first line is skipped as a heading. The fields are shape, name and lengths with no wall
  // girder among them, and an empty line still uses up a row, so D1 lands in row 3.
  auto issues = ImportOpeningCsv({"heading", "01,W1,1.8,2.1", "", "06,D1,1,2,3,4,5,6,7", "x"}, t);
  // The message is evaluated only if the check fails, so front() is not reached on an empty list.
  EXPECT_TRUE(issues.empty()) << issues.front();
  EXPECT_EQ(t.rows[1], Row("01", "W1", {"1.8", "2.1", "", "", ""}));
  EXPECT_EQ(t.rows[2], Row("", "", {"", "", "", "", ""}, "WG"));  // column 3 not touched
  EXPECT_EQ(t.rows[3], Row("06", "D1", {"1", "2", "3", "4", "5"}));  // text after the seventh comma dropped
  EXPECT_EQ(t.rows[4].shape, "x");
  OpeningTable empty;
  EXPECT_TRUE(ImportOpeningCsv({"heading"}, empty).empty());
  EXPECT_EQ(empty.rows[1], OpeningRow());
}

TEST(Openings, CsvImportReportsRowsTheCalculationCannotReadAndRowsBeyondTheTable) {
  OpeningTable t;
  auto issues = ImportOpeningCsv({"heading", "01,W1,1.8,2.1", "ab,W2,1.0", "01,W3,1.0,2..0", "01,W4"}, t);
  ASSERT_EQ(issues.size(), 2u);
  EXPECT_NE(issues[0].find("3 行目"), std::string::npos);
  EXPECT_NE(issues[0].find("ab"), std::string::npos);
  EXPECT_NE(issues[1].find("4 行目"), std::string::npos);
  EXPECT_NE(issues[1].find("2..0"), std::string::npos);
  EXPECT_EQ(t.rows[2].name, "W2");  // still imported as specified

  std::vector<std::string> lines = {"heading"};
  for (int i = 1; i <= 502; ++i) lines.push_back("01,W" + std::to_string(i) + ",1");
  OpeningTable full;
  issues = ImportOpeningCsv(lines, full);
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_NE(issues[0].find("502 行目"), std::string::npos);
  EXPECT_EQ(full.rows[500].name, "W500");
}

TEST(Openings, ReadOffersTheCsvAndRenamesItWhateverTheAnswer) {
  const std::string question = "建具形状.csvからデータを取り込みますか？";
  {
    test::TempDir dir;
    test::RunFixtureWriter({"specs-tateg", dir.path()});
    test::RunFixtureWriter({"specs-tateg-csv", dir.path(), "01,W9,1.8,2.1"});
    OpeningTable t;
    test::ScopedDialogs dialogs;
    dialogs->Expect(DialogResult::Yes, question);
    OpeningReadResult r = Tategu_Read(t, dir.path());
    EXPECT_TRUE(r.imported);
    // The types of Tateg.mrn are not mixed in: W9 replaces the first one but takes over WG1, which
    // belongs to position 1, and row 2 stays empty.
    EXPECT_EQ(t.rows[1].name, "W9");
    EXPECT_EQ(t.rows[1].wallGirder, "WG1");  // the wall girders are read after an import too
    EXPECT_EQ(t.rows[2], OpeningRow());
    EXPECT_FALSE(files::FileExists(dir / "建具形状.csv"));
    EXPECT_TRUE(files::FileExists(dir / "形状.csv"));
  }
  {
    test::TempDir dir;
    test::RunFixtureWriter({"specs-tateg", dir.path()});
    test::RunFixtureWriter({"specs-tateg-csv", dir.path(), "01,W9,1.8,2.1"});
    // Occupies the name the CSV would be renamed to, which forces the other name. The renaming
    // happens after a No as well, so the question is not asked again the next time.
    test::WriteBytes(dir / "形状.csv", Bytes{'x'});
    OpeningTable t;
    test::ScopedDialogs dialogs;
    dialogs->Expect(DialogResult::No, question);
    OpeningReadResult r = Tategu_Read(t, dir.path());
    EXPECT_FALSE(r.imported);
    EXPECT_TRUE(r.filled);
    EXPECT_EQ(t.rows[3].name, "A3");
    EXPECT_EQ(test::ReadBytes(dir / "形状.csv"), Bytes{'x'});  // not overwritten
    EXPECT_TRUE(files::FileExists(dir / "形状9999.csv"));
  }
}

TEST(Openings, ImportProblemsAreShownOnce) {
  test::TempDir dir;
  test::RunFixtureWriter({"specs-tateg-csv", dir.path(), "zz,W1,1"});
  OpeningTable t;
  test::ScopedDialogs dialogs;
  dialogs->Expect(DialogResult::Yes, "建具形状.csvからデータを取り込みますか？");
  // Queued without a text, so the wording is checked afterwards on the dialog that was shown.
  dialogs->Expect(DialogResult::Ok);
  OpeningReadResult r = Tategu_Read(t, dir.path());
  ASSERT_EQ(r.issues.size(), 1u);
  EXPECT_EQ(dialogs->Shown().back().request.kind, DialogKind::Warning);
  EXPECT_NE(dialogs->Shown().back().request.text.find("zz"), std::string::npos);
}

TEST(Openings, WrittenTableReadsBack) {
  test::TempDir dir;
  OpeningTable t;
  t.rows[5] = Row("01", "W1", {" 1.800", " 2.100", "", "", ""}, "WG1");
  t.rows[9] = Row("16", "T2", {" 1.000", " 0.500", "", "", ""}, "WG2");
  // Wall mode is needed here: in the other mode the girder names would be written empty and the
  // rows would not compare equal.
  Tategu_Write(t, dir.path(), kWallModeGirders);
  OpeningTable back;
  test::ScopedDialogs dialogs;
  // The folder holds no CSV, so no question is queued.
  Tategu_Read(back, dir.path());
  EXPECT_EQ(back.rows[1], t.rows[5]);  // packed into rows 1..N
  EXPECT_EQ(back.rows[2], t.rows[9]);
  EXPECT_EQ(back.rows[3], OpeningRow());
}

}  // namespace
}  // namespace mirn
