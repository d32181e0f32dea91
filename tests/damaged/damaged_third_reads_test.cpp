// The checks of the third pass one by one on the multi-floor sample: the one
// check of stored names over every byte and pair that cannot be Shift-JIS
// text, through the plan's and the calculation's readers of a section list
// and of a plan file; footing-column sizes that are no numbers; a name or a
// text longer than its field in each section list; and list files holding
// another layout's bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>

#include "calc/calc_loaders.h"
#include "calc/calc_test_support.h"
#include "core/short_text.h"
#include "damaged/name_bytes.h"
#include "excavation/plan_files.h"
#include "excavation/plan_section_loading.h"
#include "lists/section_lists.h"
#include "support/test_support.h"

namespace mirn::test {
namespace {

using Name = std::vector<std::uint8_t>;

// A string[6] of the bytes.
Bytes ShortString(const Name& bytes) {
  Bytes out(7, 0);
  out[0] = static_cast<std::uint8_t>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), out.begin() + 1);
  return out;
}

// CP932 as its code table defines it: single bytes 0x20-0x7E and the
// half-width katakana 0xA1-0xDF; 0x81-0x9F and 0xE0-0xFC lead a pair; 0x80,
// 0xA0 and 0xFD-0xFF are no character. Below 0x20 and 0x7F are controls.
bool SingleCharacter(int b) { return (b >= 0x20 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF); }
bool Lead(int b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Pairs, each whole or not by the code table.
const struct {
  Name bytes;
  bool whole;
  const char* why;
} kPairs[] = {
    {{0x83, 0x40}, true, "ァ"},
    {{0x83, 0x96}, true, "ヶ, the last of row 5"},
    {{0x87, 0x40}, true, "①, NEC special characters"},
    {{0x88, 0x9F}, true, "亜, the first kanji"},
    {{0xED, 0x40}, true, "纊, NEC-selected IBM extensions"},
    {{0xF0, 0x40}, true, "user-defined, first"},
    {{0xF9, 0xFC}, true, "user-defined, last"},
    {{0xFA, 0x40}, true, "ⅰ, IBM extensions"},
    {{0xFC, 0x4B}, true, "the last character of the table"},
    {{0x83, 0x0A}, false, "lead byte and a line feed"},
    {{0x83, 0x1F}, false, "lead byte and a control"},
    {{0x83, 0x31}, false, "lead byte and '1'"},
    {{0x83, 0x7F}, false, "lead byte and DEL"},
    {{0x83, 0xFD}, false, "lead byte and 0xFD"},
    {{0x83, 0xFF}, false, "lead byte and 0xFF"},
    {{0x83, 0x97}, false, "past the end of row 5"},
    {{0x82, 0x40}, false, "row 3 before '０'"},
    {{0x85, 0x40}, false, "row 85, not in the table"},
    {{0x88, 0x9E}, false, "before the first kanji"},
    {{0xEB, 0x40}, false, "row EB, not in the table"},
    {{0xFC, 0x4C}, false, "past the last character"},
    {{'F', 0x83}, false, "a lone lead byte ending a shorter name"},
};

TEST(StoredNames, BytesTheDecoderRefusesAndControlBytesDamageAName) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const auto c = static_cast<std::uint8_t>(b);
    // "F" and the byte: a lead byte has no trail byte in a name of 2.
    EXPECT_EQ(SectionNameDamaged(ShortString({'F', c}).data(), 6), !SingleCharacter(b));
    // The byte ending a name that fills its field: a lead byte is a cut.
    EXPECT_EQ(SectionNameDamaged(ShortString({'A', 'B', 'C', 'D', 'E', c}).data(), 6),
              !SingleCharacter(b) && !Lead(b));
  }
  for (const auto& p : kPairs) EXPECT_EQ(SectionNameDamaged(ShortString(p.bytes).data(), 6), !p.whole) << p.why;
  // Bytes after the name are not read; a length beyond the field is damage.
  Bytes cut = ShortString({'F', '1'});
  cut[3] = 0x0A;
  EXPECT_FALSE(SectionNameDamaged(cut.data(), 6));
  cut[0] = 7;
  EXPECT_TRUE(SectionNameDamaged(cut.data(), 6));
}

// The sample project with one file changed at a time; what the readers say.
class DamagedThirdReads : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    src_ = new TempDir;
    RunFixtureWriter({"project-multi", src_->path()});
  }
  static void TearDownTestSuite() {
    delete src_;
    src_ = nullptr;
  }
  void SetUp() override { CopyFiles(src_->path(), work_.path()); }

  void Put(const std::string& file, std::size_t at, const Bytes& bytes) {
    Bytes b = ReadBytes(work_ / file);
    std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
    WriteBytes(work_ / file, b);
  }
  void PutF32(const std::string& file, std::size_t at, float v) {
    Bytes b(4);
    std::memcpy(b.data(), &v, 4);
    Put(file, at, b);
  }
  void Restore(const std::string& file) { WriteBytes(work_ / file, ReadBytes(*src_ / file)); }

  // The plan window's reading of the section lists.
  std::vector<std::string> PlanIssues() {
    excavation::PlanSectionLists lists(4);
    return excavation::LoadAllSectionLists(lists, work_.path());
  }
  // The calculation's loading of the section lists and the plans: the text
  // it stops with, "" when it loads.
  std::string CalcFailure() { return LoadFailure(work_.path(), true); }
  // The plan window's reading of the plan of floor 1: what it throws.
  std::string PlanFileFailure() {
    excavation::PlanLoadContext ctx;
    ctx.workPath = work_.path();
    ctx.currentFloor = 1;
    ctx.floorCount = 4;
    static auto* plan = new excavation::PlanFloorData;
    static auto* grid = new grid::GridData(grid::kPlanGridCapacity);
    try {
      excavation::LoadFszData(*plan, *grid, ctx);
    } catch (const DamagedData& e) {
      return e.what();
    }
    return "";
  }
  std::map<std::string, Bytes> Folder() {
    std::map<std::string, Bytes> out;
    for (const auto& e : files::ListFiles(work_.path())) out[e.name] = ReadBytes(work_ / e.name);
    return out;
  }

  static TempDir* src_;
  TempDir work_;
};
TempDir* DamagedThirdReads::src_ = nullptr;

bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Every byte that is no character and every pair that is none, in the name
// of the first footing ("F1") and in the name of the first plan point of
// floor 1: each reader names the file and the project folder stays as it was.
TEST_F(DamagedThirdReads, EveryInvalidByteAndPairInANameIsNamedWithItsFile) {
  std::vector<std::pair<Name, std::string>> cases;
  for (int b = 0; b < 256; ++b) {
    if (!SingleCharacter(b) && !Lead(b)) cases.push_back({{'F', static_cast<std::uint8_t>(b)}, "F and a byte"});
  }
  ASSERT_EQ(cases.size(), 38u);  // 32 controls, DEL, 0x80, 0xA0, 0xFD-0xFF
  for (const auto& p : kPairs)
    if (!p.whole) cases.push_back({p.bytes, p.why});

  const auto footing = DamagedData::Message("FootingLstNew2.mrn", "1 件目の名称が壊れています。");
  const auto point = DamagedData::Message("Fsz1.mrn", "伏図の点 1 の名称が壊れています。");
  for (const auto& [bytes, why] : cases) {
    SCOPED_TRACE(Hex(bytes) + why);
    Put("FootingLstNew2.mrn", 0, ShortString(bytes));
    auto before = Folder();
    EXPECT_TRUE(Has(PlanIssues(), "「FootingLstNew2.mrn」の 1 件目の名称が壊れているため、この一覧を読み込みませんでした。"));
    EXPECT_EQ(CalcFailure(), footing);
    EXPECT_EQ(Folder(), before);
    Restore("FootingLstNew2.mrn");

    Put("Fsz1.mrn", 4 + 44, ShortString(bytes));
    before = Folder();
    EXPECT_EQ(PlanFileFailure(), point);
    EXPECT_EQ(CalcFailure(), point);
    EXPECT_EQ(Folder(), before);
    Restore("Fsz1.mrn");
  }
  // A whole name stays whole in both.
  for (const auto& p : kPairs) {
    if (!p.whole) continue;
    SCOPED_TRACE(p.why);
    Put("Fsz1.mrn", 4 + 44, ShortString(p.bytes));
    EXPECT_EQ(PlanFileFailure(), "");
    Restore("Fsz1.mrn");
  }
}

// The girder (first segment of floor 1), wall (floor 2) and slab names of
// the plan files and the names of grid lines go through the same check.
TEST_F(DamagedThirdReads, EveryMemberNameOfAPlanFileIsChecked) {
  // Fsz1.mrn: 6 points of 84 bytes, 5 lines with their 7 segment counts...
  const std::size_t points = 4 + 6 * 84, segments = points + 4 + 5 * 4;
  const struct {
    std::size_t at;
    const char* detail;
  } cases[] = {
      {segments + 48, "伏図の線 1 の線分 1 の梁の名称が壊れています。"},
      {segments + 88, "伏図の線 1 の線分 1 の壁の名称が壊れています。"},
      {segments + 292 * 2 + 48, "伏図の線 2 の線分 1 の梁の名称が壊れています。"},  // line 1 holds 2 segments
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.detail);
    Put("Fsz1.mrn", c.at, ShortString({'G', 0x7F}));
    EXPECT_EQ(PlanFileFailure(), DamagedData::Message("Fsz1.mrn", c.detail));
    EXPECT_EQ(CalcFailure(), DamagedData::Message("Fsz1.mrn", c.detail));
    Restore("Fsz1.mrn");
  }
}

// The second footing column of floor 2 ("C2", 2,232 bytes a record) with its
// sizes x and y (at 12 and 16) or its base level (at 332) changed: a size
// beyond ±10 km or no number fails the calculation naming the file, as in
// the other lists; 9999 is the level's "none".
TEST_F(DamagedThirdReads, FootingColumnSizesThatAreNoNumbersAreRefusedNamingTheFile) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    std::size_t at;  // within the record
    float value;
    bool refused;
  } cases[] = {
      {12, std::nanf(""), true}, {12, inf, true},      {12, -inf, true},   {12, 3e38f, true},
      {12, -3e38f, true},        {12, 10000.5f, true}, {12, 10000.f, false}, {12, -10000.f, false},
      {12, 0.75f, false},        {332, std::nanf(""), true}, {332, 9999.f, false},
  };
  const std::string refused = DamagedData::Message("BColumnLstNew2.mrn", "2 件目の寸法が壊れています。");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.at) + " " + std::to_string(c.value));
    PutF32("BColumnLstNew2.mrn", 2232 + c.at, c.value);
    if (c.at == 12) PutF32("BColumnLstNew2.mrn", 2232 + 16, c.value);
    EXPECT_EQ(CalcFailure(), c.refused ? refused : "");
    Restore("BColumnLstNew2.mrn");
  }
}

// A name of length 255 and a text of the first record longer than its field
// (the first memo of the added quantities, a girder's haunch, a wall's taper
// height, a slab supplement's end width): named with the file by the lists'
// reader and by the calculation.
TEST_F(DamagedThirdReads, ANameOrTextLongerThanItsFieldIsNamedWithItsFile) {
  const struct {
    const char* file;
    std::size_t at;
    const char* what;
  } cases[] = {
      {"FootingLstNew2.mrn", 0, "名称"},        {"FootingLstNew2.mrn", 260 + 1340, "文字列"},
      {"ColumnLstNew2.mrn", 0, "名称"},         {"ColumnLstNew2.mrn", 332 + 1340, "文字列"},
      {"GirderLstNew2.mrn", 0, "名称"},         {"GirderLstNew2.mrn", 556 + 1340, "文字列"},
      {"GirderLstNew2.mrn", 28, "文字列"},      {"GirderLstNew2.mrn", 72, "文字列"},
      {"NunoLst.mrn", 0, "名称"},               {"RPlateLstNew2.mrn", 0, "名称"},
      {"RPlateLstNew2.mrn", 432 + 1340, "文字列"}, {"SlabLstNew2.mrn", 0, "名称"},
      {"SlabLstNew2.mrn", 432 + 1340, "文字列"}, {"SlabVoidLstNew2.mrn", 468, "文字列"},
      {"WallLstNew2.mrn", 0, "名称"},           {"WallLstNew2.mrn", 332 + 1340, "文字列"},
      {"WallLstNew2.mrn", 16, "文字列"},        {"BColumnLstNew2.mrn", 0, "名称"},
      {"BColumnLstNew2.mrn", 340 + 1340, "文字列"},
  };
  SectionListsContext ctx;
  ctx.workPath = work_.path();
  ctx.floorCount = 4;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.at));
    Put(c.file, c.at, Bytes{255});
    SectionLists lists;
    const auto issues = ReadAllSectionLists(lists, ctx, ListFamily::Input);
    EXPECT_TRUE(Has(issues, std::string("「") + c.file + "」の 1 件目の" + c.what + "が壊れています。"))
        << ::testing::PrintToString(issues);
    EXPECT_EQ(CalcFailure(), DamagedData::Message(c.file, std::string("1 件目の") + c.what + "が壊れています。"));
    Restore(c.file);
  }
}

// The girder list's 12,240 bytes (5 girders of 2,448) in the wall, slab and
// mat-slab lists: no whole number of their records, so the list is read as
// missing and named. Whole records past the counts stay allowed.
TEST_F(DamagedThirdReads, AListHoldingAnotherLayoutsBytesIsNamedAndReadAsMissing) {
  const struct {
    const char* file;
    std::size_t record;
  } cases[] = {{"WallLstNew2.mrn", 2224}, {"SlabLstNew2.mrn", 2324}, {"RPlateLstNew2.mrn", 2324}};
  SectionListsContext ctx;
  ctx.workPath = work_.path();
  ctx.floorCount = 4;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    WriteBytes(work_ / c.file, ReadBytes(work_ / "GirderLstNew2.mrn"));
    const std::string issue = std::string("「") + c.file + "」の大きさ 12240 バイトが 1 件の大きさ " +
                              std::to_string(c.record) + " バイトの倍数ではないため、読み込みませんでした。";
    excavation::PlanSectionLists plan(4);
    EXPECT_TRUE(Has(excavation::LoadAllSectionLists(plan, work_.path()), issue));
    EXPECT_TRUE(plan.WallSecList.empty() || std::string(c.file) != "WallLstNew2.mrn");
    EXPECT_TRUE(plan.SlabSecList.empty() || std::string(c.file) != "SlabLstNew2.mrn");
    EXPECT_TRUE(plan.RPlateSecList.empty() || std::string(c.file) != "RPlateLstNew2.mrn");
    SectionLists lists;
    EXPECT_TRUE(Has(ReadAllSectionLists(lists, ctx, ListFamily::Input), issue));
    EXPECT_EQ(lists.WallList.size(), std::string(c.file) == "WallLstNew2.mrn" ? 0u : 1u);
    Restore(c.file);
  }
  // The one wall and a second whole record the counts do not take.
  Bytes walls = ReadBytes(work_ / "WallLstNew2.mrn");
  walls.insert(walls.end(), walls.begin(), walls.end());
  WriteBytes(work_ / "WallLstNew2.mrn", walls);
  SectionLists lists;
  EXPECT_TRUE(ReadAllSectionLists(lists, ctx, ListFamily::Input).empty());
  EXPECT_EQ(lists.WallList.size(), 1u);
  // One byte more is part of a record.
  walls.resize(2224 + 1);
  WriteBytes(work_ / "WallLstNew2.mrn", walls);
  EXPECT_TRUE(Has(ReadAllSectionLists(lists, ctx, ListFamily::Input),
                  "「WallLstNew2.mrn」の大きさ 2225 バイトが 1 件の大きさ 2224 バイトの倍数ではないため、読み込みませんでした。"));
  EXPECT_TRUE(lists.WallList.empty());
}

}  // namespace
}  // namespace mirn::test
