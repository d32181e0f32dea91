// Every number of a section record that the plan or the calculation takes
// (sizes, cuts, heights, levels, hoop and stirrup sizes, the lower-item
// thicknesses whose first is also the member-type row, opening sizes) and
// the results of the added quantities, set to NaN, ±infinity or beyond what
// the field can hold in the first record of each input list of the
// multi-floor sample: named with the file by the lists' reader, the plan's
// reader and the calculation. 0, 0.05 and -1 in the member-type row stay
// accepted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "calc/calc_loaders.h"
#include "calc/calc_test_support.h"
#include "excavation/plan_section_loading.h"
#include "lists/section_lists.h"
#include "support/test_support.h"

namespace mirn::test {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// The numbers of each record, by offset within the record (the section
// records' tables); `added` is the start of the added-quantity block, whose
// 30 results lie from 1732 on.
struct ListFile {
  const char* file;
  bool plan;  // read by the plan window
  std::vector<std::size_t> sizes;
  std::size_t added;  // 0: none
};

std::vector<std::size_t> Run(std::size_t from, int count) {
  std::vector<std::size_t> out;
  for (int i = 0; i < count; ++i) out.push_back(from + 4 * static_cast<std::size_t>(i));
  return out;
}

std::vector<ListFile> Lists() {
  std::vector<std::size_t> footing = {12, 16, 20};  // ｻｲｽﾞ x, y, z
  for (std::size_t at : Run(24, 8)) footing.push_back(at);  // cuts a-d, 横 and 縦
  for (std::size_t at : {56, 60, 64, 236, 240, 244}) footing.push_back(at);  // h1-h3, 捨コン (type row), 地業, ラップル
  const std::vector<std::size_t> column = {12, 16, 20, 24, 28};  // sizes x, y, z, hoop x, y
  std::vector<std::size_t> baseColumn = column;
  baseColumn.push_back(332);  // base top level
  baseColumn.push_back(336);  // main bar rise
  // Widths, depths, stirrup widths and heights of A, B, C; top level; the two
  // lower-item thicknesses (the first the type row).
  const std::vector<std::size_t> girder = {8, 12, 16, 20, 24, 40, 44, 48, 52, 56, 60, 64, 68, 536, 540};
  const std::vector<std::size_t> slab = {8, 412, 416};   // thickness, the two lower-item thicknesses
  const std::vector<std::size_t> wall = {8, 12, 312, 316};  // thickness top, bottom, lower items
  const std::vector<std::size_t> openings = Run(524, 10);   // opening sizes x (5), y (5)
  return {
      {"FootingLstNew2.mrn", true, footing, 260},    {"ColumnLstNew2.mrn", true, column, 332},
      {"BColumnLstNew2.mrn", false, baseColumn, 340}, {"GirderLstNew2.mrn", true, girder, 556},
      {"RPlateLstNew2.mrn", true, slab, 432},        {"SlabLstNew2.mrn", true, slab, 432},
      {"WallLstNew2.mrn", true, wall, 332},          {"RPlateVoidLstNew2.mrn", false, openings, 0},
      {"SlabVoidLstNew2.mrn", false, openings, 0},
  };
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class SectionNonFinite : public ::testing::Test {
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

  void PutF32(const std::string& file, std::size_t at, float v) {
    Bytes b = ReadBytes(work_ / file);
    ASSERT_LE(at + 4, b.size());
    std::memcpy(b.data() + at, &v, 4);
    WriteBytes(work_ / file, b);
  }
  void Restore(const std::string& file) { WriteBytes(work_ / file, ReadBytes(*src_ / file)); }

  std::vector<std::string> ListIssues() {
    SectionListsContext ctx;
    ctx.workPath = work_.path();
    ctx.floorCount = 4;
    SectionLists lists;
    return ReadAllSectionLists(lists, ctx, ListFamily::Input);
  }
  std::vector<std::string> PlanIssues(excavation::PlanSectionLists& lists) {
    return excavation::LoadAllSectionLists(lists, work_.path());
  }
  // The text the calculation stops with; "" when it loads.
  std::string CalcFailure() { return LoadFailure(work_.path(), false); }

  // What every reader says of record 1 of `file` with `value` at `at`.
  void ExpectNamed(const ListFile& l, std::size_t at, float value, const std::string& what) {
    SCOPED_TRACE(std::string(l.file) + " at " + std::to_string(at) + " " + std::to_string(value));
    PutF32(l.file, at, value);
    const std::string named = std::string("「") + l.file + "」の 1 件目の" + what;
    EXPECT_TRUE(Has(ListIssues(), named + "が壊れています。")) << ::testing::PrintToString(ListIssues());
    EXPECT_EQ(CalcFailure(), DamagedData::Message(l.file, "1 件目の" + what + "が壊れています。"));
    if (l.plan) {
      excavation::PlanSectionLists plan(4);
      const auto issues = PlanIssues(plan);
      EXPECT_TRUE(Has(issues, named + "が壊れているため、この一覧を読み込みませんでした。"))
          << ::testing::PrintToString(issues);
    }
    Restore(l.file);
  }

  static TempDir* src_;
  TempDir work_;
};
TempDir* SectionNonFinite::src_ = nullptr;

TEST_F(SectionNonFinite, EverySizeThatIsNoNumberIsNamedWithItsFile) {
  ASSERT_TRUE(ListIssues().empty()) << ::testing::PrintToString(ListIssues());
  ASSERT_EQ(CalcFailure(), "");
  int cases = 0;
  for (const ListFile& l : Lists()) {
    for (std::size_t at : l.sizes) {
      for (float v : {std::nanf(""), kInf, -kInf}) {
        ExpectNamed(l, at, v, "寸法");
        ++cases;
      }
    }
  }
  EXPECT_EQ(cases, 3 * (17 + 5 + 7 + 15 + 3 + 3 + 4 + 10 + 10));
}

// Beyond ±10 km (the readers' limit of lengths): 1e30, -1e30 and 10,000.5
// in the footing's thicknesses; the limit itself and the type rows' usual
// values pass and the footing list is read.
TEST_F(SectionNonFinite, FootingThicknessesBeyondTheLimitAreNamedAndUsualValuesPass) {
  const ListFile footing = Lists()[0];
  for (std::size_t at : {236u, 240u, 244u}) {
    for (float v : {1e30f, -1e30f, 10000.5f, -10000.5f}) ExpectNamed(footing, at, v, "寸法");
    for (float v : {0.0f, 0.05f, -1.0f, 10000.0f, -10000.0f}) {
      SCOPED_TRACE(std::to_string(at) + " " + std::to_string(v));
      PutF32(footing.file, at, v);
      EXPECT_TRUE(ListIssues().empty()) << ::testing::PrintToString(ListIssues());
      EXPECT_EQ(CalcFailure(), "");
      excavation::PlanSectionLists plan(4);
      EXPECT_TRUE(PlanIssues(plan).empty());
      EXPECT_FALSE(plan.FootingSecList.empty());
      Restore(footing.file);
    }
  }
  // The type rows of the girder, slab and wall records likewise.
  const auto lists = Lists();
  for (const auto& [index, at] : {std::pair<std::size_t, std::size_t>{3, 536}, {5, 412}, {6, 312}}) {
    ExpectNamed(lists[index], at, 1e30f, "寸法");
    for (float v : {0.0f, 0.05f, -1.0f}) {
      PutF32(lists[index].file, at, v);
      EXPECT_EQ(CalcFailure(), "") << lists[index].file << " " << v;
      Restore(lists[index].file);
    }
  }
}

// The results of the added quantities (concrete row 1, formwork row 10,
// rebar row 10): no number, or beyond the volume limit of 1e12.
TEST_F(SectionNonFinite, AddedQuantityResultsThatAreNoNumbersAreNamed) {
  for (const ListFile& l : Lists()) {
    if (!l.added) continue;
    for (std::size_t row : {0u, 19u, 29u}) {
      for (float v : {std::nanf(""), kInf, -kInf, 2e12f}) ExpectNamed(l, l.added + 1732 + 4 * row, v, "追加数量");
      SCOPED_TRACE(l.file);
      PutF32(l.file, l.added + 1732 + 4 * row, 9999999.0f);  // the window's largest result
      EXPECT_TRUE(ListIssues().empty());
      EXPECT_EQ(CalcFailure(), "");
      Restore(l.file);
    }
  }
}

}  // namespace
}  // namespace mirn::test
