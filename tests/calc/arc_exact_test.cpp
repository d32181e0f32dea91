// Arc members whose quantities hold wherever the plan lies: a bay closed by
// an arc just short of a half circle, whose straight girder faces graze the
// arc girder's face; an arc girder a little past a half circle between two
// columns; and a wall of height 0 with an opening.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "calc/result_files.h"
#include "core/number_format.h"
#include "mat_slab_fixture.h"
#include "members/girder_pass.h"
#include "members/mat_slab_pass.h"
#include "members/slab_pass.h"
#include "members/wall_pass.h"
#include "support/calc_dump.h"

using namespace mirn;
using namespace mirn::calc;
using namespace mirn::members;
using excavation::TSlabPlanRec;

namespace {

using test::kPiD;

// Where the plans are drawn: the origin and ten places up to 5 km from it.
const std::pair<float, float> kPlaces[] = {
    {0.0f, 0.0f},      {500.0f, 500.0f},     {1000.0f, -1000.0f}, {2050.8f, 1898.7f},
    {3000.0f, 3000.0f}, {-166.6f, 1243.8f},  {1000.0f, 1000.0f},  {2083.0f, 1042.0f},
    {-3500.4f, 2700.3f}, {4000.0f, -4500.0f}, {5000.0f, 5000.0f},
};

// The quantity lines the last pass left, as its result file holds them.
std::string Texts(const CalcRun& run) { return test::DumpResultFile(EncodeCounted(run.CalcLineList)); }

// The trace of one case: the rise and the place.
std::string Where(float rise, float x, float y) {
  return std::to_string(rise) + " at " + std::to_string(x) + ", " + std::to_string(y);
}

// The side S of a text "S*S*t" at the start of a formula.
float SideOf(const std::string& formula) { return std::stof(formula.substr(0, formula.find('*'))); }

class ArcExact : public test::MatSlabFixture {
 protected:
  static void SetUpTestSuite() { MakeProject("project-multi"); }

  // The bay: the chord (x, y)-(x + 4.53, y) and the sides up to y + 7.02,
  // closed at the top by an arc rising `rise` above y + 7.02, drawn
  // counterclockwise from the right side's top to the left's. FG1 (0.40 x
  // 0.80, top 0, centred) on all four lines; slab DS1 (0.15, level 0) and
  // mat slab MS1 (0.60, level 0) over the bay.
  void Bay(float x, float y, float rise) {
    NewPlan({test::Girder("FG1", 0.4f, 0.8f, 0.0f)});
    Plan().SlabPlanList.clear();
    Plan().SlabCount = 0;
    const double r = BayRadius(rise);
    const int p0 = Point(x, y), p1 = Point(x + 4.53f, y), p2 = Point(x + 4.53f, y + 7.02f), p3 = Point(x, y + 7.02f);
    const int e0 = Line(p0, p1, "FG1"), e1 = Line(p1, p2, "FG1");
    const int e2 = Arc(p2, p3, x + 2.265f, static_cast<float>(y + 7.02 + rise - r), static_cast<float>(r), "FG1");
    const int e3 = Line(p3, p0, "FG1");
    TSlabPlanRec& mat = Slab({p0, p1, p2, p3}, {{e0, 0}, {e1, 0}, {e2, 0}, {e3, 0}});
    mat.SetName("MS1");
    mat.SetSlabKind(3);
    TSlabPlanRec slab = mat;
    slab.SetName("DS1");
    slab.SetSlabKind(4);
    Plan().SlabPlanList.push_back(slab);
    Plan().SlabCount = 1;
  }
  static double BayRadius(double rise) { return (4.53 * 4.53 / 4 + rise * rise) / (2 * rise); }
  // The clear area of the bay between the girder faces: the strip |u| <= b
  // (u across the bay from its middle, b = 2.265 - 0.2) from the chord's
  // face up to the arc's centre, and above it the part of the inner face's
  // disc (radius ri = R - 0.2) within the strip: the integral of
  // sqrt(ri^2 - u^2) over -b..b.
  static double BayArea(double rise) {
    const double r = BayRadius(rise), ri = r - 0.2, b = 2.265 - 0.2;
    const double centre = 7.02 + rise - r;
    return 2 * b * (centre - 0.2) + b * std::sqrt(ri * ri - b * b) + ri * ri * std::asin(b / ri);
  }

  // The texts of the mat-slab and the slab pass on the plan as it stands.
  std::pair<std::string, std::string> SlabTexts() {
    run_->StartPass(5);
    CalcMatSlabsOfFloor(*run_);
    std::pair<std::string, std::string> out;
    out.first = Texts(*run_);
    run_->StartPass(6);
    CalcSlabsOfFloor(*run_);
    out.second = Texts(*run_);
    return out;
  }
};

// The arc girder: the sample's FG1 (0.50 x 1.80) on an arc over the chord
// (x, y)-(x + 4.71, y), rising `rise` above it, drawn counterclockwise from
// the chord's right end to its left, between columns C1 (B1F/1G's, 0.80 x
// 0.80, centred on the points).
class ArcGirder : public ArcExact {
 protected:
  static constexpr double kChord = 4.71, kWidth = 0.5, kColumn = 0.8;
  static double Radius(double rise) { return (kChord * kChord / 4 + rise * rise) / (2 * rise); }
  void Girder(float x, float y, float rise) {
    NewPlan(std::vector<TGirderSecRec>(run_->Store.Sections.GirderLists[1]));
    Plan().SlabPlanList.clear();
    Plan().SlabCount = 0;
    run_->Store.Sections.ColumnLists[1] = run_->Store.Sections.ColumnLists[2];
    const double r = Radius(rise);
    const int p0 = Footing("C1", x, y), p1 = Footing("C1", static_cast<float>(x + kChord), y);
    Arc(p1, p0, static_cast<float>(x + kChord / 2), static_cast<float>(y + rise - r), static_cast<float>(r), "FG1");
  }
  // The mean length of the girder's two face arcs outside the column squares.
  static double FaceArcLength(double rise) {
    const double r = Radius(rise), cy = rise - r, half = kChord / 2;
    double sum = 0;
    for (const double ri : {r - kWidth / 2, r + kWidth / 2}) {
      auto at = [&](double t) { return std::pair{half + ri * std::cos(t), cy + ri * std::sin(t)}; };
      auto inColumn = [&](double t) {
        const auto [px, py] = at(t);
        const double s = kColumn / 2;
        return (std::fabs(px) <= s || std::fabs(px - kChord) <= s) && std::fabs(py) <= s;
      };
      // From the arc's top (turn 1/4) both ways to where a column begins.
      auto edge = [&](double way) {
        double lo = kPiD / 2, hi = lo;
        while (!inColumn(hi)) hi += way * 1e-3;
        for (int k = 0; k < 60; ++k) {
          const double mid = (lo + hi) / 2;
          (inColumn(mid) ? hi : lo) = mid;
        }
        return lo;
      };
      sum += ri * (edge(1) - edge(-1));
    }
    return sum / 2;
  }
};

// The lengths of an arc girder on the chord of 4.71 from a rise of 0.5 m
// (47 degrees) to 5.0 m (256 degrees), at five places: L is the mean face
// arc outside the columns to the half millimetre of the crossings and the
// singles of the plan, its text the same wherever the girder lies. From a
// rise of 2.74 to 2.80 both clear arcs lie within a few degrees of a half
// circle, where a turn taken from the chord between the cut corners,
// rounded to the millimetre, was out by up to 0.09 m.
TEST_F(ArcGirder, LengthIsTheMeanFaceArcWhereverTheGirderLies) {
  const std::pair<float, float> places[] = {kPlaces[0], kPlaces[5], kPlaces[6], kPlaces[7], kPlaces[10]};
  for (int k = 0; k <= 225; ++k) {
    const float rise = 0.5f + 0.02f * static_cast<float>(k);
    const double expected = FaceArcLength(rise);
    std::string first;
    for (const auto& [x, y] : places) {
      SCOPED_TRACE(Where(rise, x, y));
      Restart();
      Girder(x, y, rise);
      run_->StartPass(4);
      CalcGirdersOfFloor(*run_);
      ASSERT_EQ(run_->Messages(), std::vector<std::string>{});
      ASSERT_EQ(run_->CalcOutList.size(), 1u);
      EXPECT_NEAR(run_->Work.s.LenL, expected, 0.002);
      // Concrete 0.50 x 1.80 x L: the text of L within the rounding.
      const std::string conc = run_->CalcOutList[0].Conc().formula;
      ASSERT_EQ(conc.rfind("0.50*1.80*", 0), 0u) << conc;
      EXPECT_NEAR(std::stod(conc.substr(10)), expected, 0.0051 + 0.002);
      const std::string texts = Texts(*run_);
      if (first.empty()) first = texts;
      // The same texts as at the first place, unless L lies within the
      // crossings' noise of a cent's boundary.
      const double cents = expected * 100 - std::floor(expected * 100);
      if (std::fabs(cents - 0.5) > 0.2) {
        EXPECT_EQ(texts, first);
      }
    }
  }
}

// The bay just short of a half circle: the straight faces of the sides lie
// less than a millimetre inside the arc face's circle (by R - 2.265 =
// (2.265 - h)^2 / 2h), so they cross it a few millimetres or centimetres
// either side of the tangent point, or miss it, as the singles of the place
// round. The clear area: 2 b (c - 0.2) for the strip up to the arc's
// centre c, b = 2.065, and b sqrt(ri^2 - b^2) + ri^2 asin(b / ri) above it
// (R = (2.265^2 + h^2) / 2h, c = 7.02 + h - R, ri = R - 0.2).
TEST_F(ArcExact, ABayJustShortOfAHalfCircleHasTheSameTextsEverywhere) {
  const struct {
    float rise;
    const char* side;
  } rows[] = {
      {2.200f, "5.88"},  // R 2.26596, c 6.9540, ri 2.06596: 27.8942 + 0.1301 + 6.5743 = 34.5986, side 5.8821
      {2.210f, "5.89"},  // R 2.26568, c 6.9643, ri 2.06568: 27.9366 + 0.1098 + 6.5928 = 34.6392, side 5.8855
      {2.220f, "5.89"},  // R 2.26546, c 6.9745, ri 2.06546: 27.9789 + 0.0896 + 6.6115 = 34.6800, side 5.8890
      {2.230f, "5.89"},  // R 2.26527, c 6.9847, ri 2.06527: 28.0209 + 0.0696 + 6.6304 = 34.7209, side 5.8924
      {2.240f, "5.90"},  // R 2.26514, c 6.9949, ri 2.06514: 28.0628 + 0.0496 + 6.6496 = 34.7619, side 5.8959
      {2.250f, "5.90"},  // R 2.26505, c 7.0049, ri 2.06505: 28.1044 + 0.0297 + 6.6689 = 34.8030, side 5.8994
      {2.260f, "5.90"},  // R 2.26501, c 7.0150, ri 2.06501: 28.1459 + 0.0099 + 6.6884 = 34.8442, side 5.9029
      {2.262f, "5.90"},  // R 2.26500, c 7.0170, ri 2.06500: 28.1542 + 0.0059 + 6.6923 = 34.8524, side 5.9036
      {2.264f, "5.90"},  // R 2.26500, c 7.0190, ri 2.06500: 28.1625 + 0.0020 + 6.6963 = 34.8607, side 5.9043
  };
  for (const auto& row : rows) {
    EXPECT_EQ(FormatFixed2(static_cast<float>(std::sqrt(BayArea(row.rise)))), row.side);  // the table's arithmetic
    const std::string s = row.side;
    std::pair<std::string, std::string> first;
    for (const auto& [x, y] : kPlaces) {
      SCOPED_TRACE(Where(row.rise, x, y));
      Restart();
      Bay(x, y, row.rise);
      const auto texts = SlabTexts();
      ASSERT_EQ(run_->Messages(), std::vector<std::string>{});
      EXPECT_NE(texts.first.find("\n101 | コンクリート | Fc21 | " + s + "*" + s + "*0.600 | "), std::string::npos)
          << texts.first;
      EXPECT_NE(texts.first.find("\n301 | 捨コン |  | (" + s + "*" + s + ")*0.050 | "), std::string::npos);
      EXPECT_NE(texts.first.find("\n1201 | 残土 |  | " + s + "*" + s + "*0.70-0.00 | "), std::string::npos);
      EXPECT_NE(texts.second.find("\n101 | コンクリート | Fc21 | " + s + "*" + s + "*0.150 | "), std::string::npos)
          << texts.second;
      EXPECT_NE(texts.second.find("\n1201 | 残土 |  | " + s + "*" + s + "*0.25 | "), std::string::npos);
      if (first.first.empty()) first = texts;
      EXPECT_EQ(texts, first);
    }
  }
}

// The bay's rise swept through the half circle (2.00 to 2.50 m) at four
// places: the slab's and the mat slab's side is the root of the clear area
// to the cent's rounding everywhere, with no jump where the faces stop
// crossing or start to graze.
TEST_F(ArcExact, TheBaySweptThroughTheHalfCircle) {
  const std::pair<float, float> places[] = {kPlaces[0], kPlaces[2], kPlaces[4], kPlaces[10]};
  for (int k = 0; k <= 100; ++k) {
    const float rise = 2.0f + 0.005f * static_cast<float>(k);
    const double side = std::sqrt(BayArea(rise));
    for (const auto& [x, y] : places) {
      SCOPED_TRACE(Where(rise, x, y));
      Restart();
      Bay(x, y, rise);
      run_->StartPass(5);
      CalcMatSlabsOfFloor(*run_);
      ASSERT_EQ(run_->CalcOutList.size(), 1u);
      EXPECT_NEAR(SideOf(run_->CalcOutList[0].Conc().formula), side, 0.0051 + 0.001);
      run_->StartPass(6);
      CalcSlabsOfFloor(*run_);
      ASSERT_EQ(run_->CalcOutList.size(), 1u);
      EXPECT_NEAR(SideOf(run_->CalcOutList[0].Conc().formula), side, 0.0051 + 0.001);
      EXPECT_EQ(run_->Messages(), std::vector<std::string>{});
    }
  }
}

// Walls with an opening larger than they are (W1 over both segments of Y1
// on B1F/1G, 11.20 long, 0.250 thick, its tops given): at height 0 the
// height message and nothing taken off; at 0.50 the opening "W*2.0" (11.20
// x 2.000 = 22.40 m2) takes off what the wall holds, 11.20 x 0.50 x 0.250 =
// 1.40 of concrete and 11.20 x 0.50 x 2 = 11.20 of formwork, not 5.60 and
// 44.80.
TEST_F(ArcExact, AnOpeningTakesOffNoMoreThanTheWallHolds) {
  const struct {
    float height;
    const char *opening, *concrete, *formwork;
    bool message;
  } rows[] = {
      {0.0f, "0.9*2.0", "11.20*0.00*0.250", "11.20*0.00*2-0.00+0.00", true},
      {0.0f, "W*2.0", "11.20*0.00*0.250", "11.20*0.00*2-0.00+0.00", true},
      {0.5f, "W*2.0", "11.20*0.50*0.250-1.40", "11.20*0.50*2-11.20+0.00", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.height) + " " + row.opening);
    inputs_ = test::InputsOf(*dir_ / "multi", 2);
    Restart();
    run_->StartPass(7);
    auto& plan = run_->Store.Plan(2);
    for (const std::size_t seg : {0u, 1u}) {
      plan.PlanLineList.at(seg).SetWallLevel1(row.height);
      plan.PlanLineList.at(seg).SetWallLevel2(row.height);
    }
    TFixAllRec r;
    r.SetStrAt(8, 12, row.opening);
    r.SetAt<std::int32_t>(24, 5);
    r.SetAt<std::int32_t>(48, 0);
    r.SetAt<std::int32_t>(52, 0);
    plan.FixAllList.push_back(r);
    CalcWallsOfFloor(*run_);
    const auto& messages = run_->Messages();
    EXPECT_EQ(!messages.empty() && messages[0].rfind("高さがゼロか、マイナス値になっている壁があります\r\nB1F/1G   W1     壁長11.20m\r\n", 0) == 0,
              row.message)
        << (messages.empty() ? "" : messages[0]);
    ASSERT_GE(run_->CalcOutList.size(), 1u);
    const TCalcOutRec& out = run_->CalcOutList[0];
    EXPECT_EQ(out.Conc().formula, row.concrete);
    EXPECT_EQ(out.Conc().value, "0.00");
    EXPECT_EQ(out.Form().formula, row.formwork);
    EXPECT_EQ(out.Form().value, "0.00");
  }
}

}  // namespace
