// Arc girders as wide as their columns, or a little narrower or wider, on
// arcs from a quarter to nearly a half circle: near a half circle a face
// runs along a column square's side, dips out of it by less than a
// millimetre or into it by a few, and crosses that side twice. L is where
// the faces leave the column squares for good, the same whichever way the
// plan faces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/number_format.h"
#include "mat_slab_fixture.h"
#include "members/girder_pass.h"

using namespace mirn;
using namespace mirn::calc;
using namespace mirn::members;

namespace {

using test::kPiD;
constexpr double kDepth = 1.0;

// A girder of `width` on an arc turning `sweep` degrees over `chord`,
// between columns of side `column` centred on its ends.
struct ArcCase {
  double chord, sweep, width, column;
  double Radius() const { return chord / (2 * std::sin(sweep * kPiD / 360)); }
  // The arc's centre lies this far below the chord (above it past a half circle).
  double CentreDrop() const { return Radius() * std::cos(sweep * kPiD / 360); }
  std::string Trace() const {
    return "chord " + std::to_string(chord) + " sweep " + std::to_string(sweep) + " width " + std::to_string(width) +
           " column " + std::to_string(column);
  }
};

// The mean length of the two face arcs outside the column squares, stepped
// along each face circle: the chord from (-c/2, 0) to (c/2, 0), the centre
// (0, -drop), the squares |x -+ c/2| <= s/2, |y| <= s/2. From the arc's top
// both ways, in steps of 1e-4 rad, to the first point within a square, then
// halved down to the crossing. NaN when a face meets no square within a
// half turn either way.
double FaceArcMean(const ArcCase& k) {
  const double r = k.Radius(), cy = -k.CentreDrop(), half = k.chord / 2, s = k.column / 2;
  double sum = 0;
  for (const double ri : {r - k.width / 2, r + k.width / 2}) {
    auto inSquare = [&](double t) {
      const double x = ri * std::cos(t), y = cy + ri * std::sin(t);
      return (std::fabs(x - half) <= s || std::fabs(x + half) <= s) && std::fabs(y) <= s;
    };
    auto edge = [&](double way) {
      double lo = kPiD / 2, hi = lo;
      while (!inSquare(hi)) {
        lo = hi;
        hi += way * 1e-4;
        if (std::fabs(hi - kPiD / 2) > kPiD) return std::nan("");
      }
      for (int n = 0; n < 60; ++n) {
        const double mid = (lo + hi) / 2;
        (inSquare(mid) ? hi : lo) = mid;
      }
      return lo;
    };
    sum += ri * (edge(1) - edge(-1));
  }
  return sum / 2;
}

// The girder's L and the L of its concrete text in one orientation.
struct Measured {
  float len = 0;
  std::string text;
};

class ArcFlush : public test::MatSlabFixture {
 protected:
  static void SetUpTestSuite() { MakeProject("project-multi"); }

  // The case drawn mirrored (x -> -x) or not, then turned by `turn` (a
  // fraction of a full turn) about the origin and moved to (ox, oy): FG1
  // (width x 1.00) counterclockwise over the arc, C1 (column x
  // column) turned with the plan at both ends, on the run in hand.
  Measured Draw(const ArcCase& k, double turn, bool mirror, double ox = 0, double oy = 0) {
    // The sample's FG1, given the case's width and a depth of 1.00.
    std::vector<TGirderSecRec> girders = run_->Store.Sections.GirderLists[1];
    for (auto& g : girders) {
      if (g.Name() != "FG1") continue;
      for (const std::size_t at : {TGirderSecRec::kWidthA, TGirderSecRec::kWidthB, TGirderSecRec::kWidthC}) {
        g.SetAt<float>(at, static_cast<float>(k.width));
      }
      for (const std::size_t at : {TGirderSecRec::kDepthA, TGirderSecRec::kDepthB, TGirderSecRec::kDepthC}) {
        g.SetAt<float>(at, static_cast<float>(kDepth));
      }
    }
    NewPlan(girders);
    Plan().SlabPlanList.clear();
    Plan().SlabCount = 0;
    TColumnSecRec column;
    column.SetName("C1");
    column.Set<std::int32_t, TColumnSecRec::kShape>(1);
    column.Set<float, TColumnSecRec::kSizeX>(static_cast<float>(k.column));
    column.Set<float, TColumnSecRec::kSizeY>(static_cast<float>(k.column));
    run_->Store.Sections.ColumnLists[1] = {column};
    const double a = 2 * kPiD * turn, ca = std::cos(a), sa = std::sin(a);
    auto place = [&](double x, double y) {
      if (mirror) x = -x;
      return std::pair{static_cast<float>(ox + x * ca - y * sa), static_cast<float>(oy + x * sa + y * ca)};
    };
    auto column_at = [&](double x, double y) {
      const auto [px, py] = place(x, y);
      const int i = Footing("C1", px, py);
      Plan().PlanPointList[static_cast<std::size_t>(i)].SetPlaceTurn(static_cast<float>(turn));
      return i;
    };
    const int left = column_at(-k.chord / 2, 0), right = column_at(k.chord / 2, 0);
    const auto [cx, cy] = place(0, -k.CentreDrop());
    // Counterclockwise over the top: from the right end, or from the left
    // once mirrored.
    Arc(mirror ? left : right, mirror ? right : left, cx, cy, static_cast<float>(k.Radius()), "FG1");
    run_->StartPass(4);
    CalcGirdersOfFloor(*run_);
    EXPECT_EQ(run_->Messages(), std::vector<std::string>{});
    Measured m;
    m.len = run_->Work.s.LenL;
    if (run_->CalcOutList.size() != 1u) {
      ADD_FAILURE() << "lines: " << run_->CalcOutList.size();
      return m;
    }
    const std::string conc = run_->CalcOutList[0].Conc().formula;
    const std::string head = FormatFixed2(static_cast<float>(k.width)) + "*1.00*";
    EXPECT_EQ(conc.rfind(head, 0), 0u) << conc;
    m.text = conc.substr(head.size(), conc.find_first_of("-+", head.size()) - head.size());
    return m;
  }

  // Every turn by 15 degrees, plain and mirrored.
  std::vector<Measured> AllWays(const ArcCase& k, double ox = 0, double oy = 0) {
    Restart();
    std::vector<Measured> out;
    for (const bool mirror : {false, true}) {
      for (int step = 0; step < 24; ++step) {
        SCOPED_TRACE((mirror ? "mirrored, turned " : "turned ") + std::to_string(15 * step));
        out.push_back(Draw(k, step / 24.0, mirror, ox, oy));
      }
    }
    return out;
  }
};

// The same text in every orientation, unless L lies within the crossings'
// millimetre of a cent's boundary.
void ExpectOneText(const std::vector<Measured>& ways, double len) {
  const double cents = len * 100 - std::floor(len * 100);
  if (std::fabs(cents - 0.5) < 0.2) return;
  for (const auto& m : ways) EXPECT_EQ(m.text, ways.front().text);
}

// The two bays of the report: the inner face dips 0.5 mm (2.6 mm) past the
// column's inner side, crossing it twice 7 cm (19 cm) apart; L runs from
// its second crossing at each end and from where the outer face leaves the
// square's top.
//   3.17, rise 1.546: R = (3.17^2/4 + 1.546^2) / 3.092 = 1.585492, centre
//   0.039492 below the chord. Inner 1.285492 leaves x = 1.285 at acos(1.285 /
//   1.285492) = 0.027666 rad: 1.285492 (pi - 0.055331) = 3.96736. Outer
//   1.885492 leaves y = 0.3 at asin(0.339492 / 1.885492) = 0.181042:
//   1.885492 (pi - 0.362084) = 5.24074. Mean 4.60405.
//   4.0, rise 1.9: R = (4 + 3.61) / 3.8 = 2.002632, centre 0.102632 below.
//   Inner 1.702632: acos(1.7 / 1.702632) = 0.055606, 1.702632 (pi -
//   0.111211) = 5.15962. Outer 2.302632: asin(0.402632 / 2.302632) =
//   0.175761, 2.302632 (pi - 0.351521) = 6.42451. Mean 5.79206.
TEST_F(ArcFlush, TheReportedBaysHaveOneLengthEveryWay) {
  const struct {
    double chord, rise, mean;
    const char* text;
  } rows[] = {
      {3.17, 1.546, 4.60405, "4.60"},
      {4.0, 1.9, 5.79206, "5.79"},
  };
  for (const auto& row : rows) {
    const double r = (row.chord * row.chord / 4 + row.rise * row.rise) / (2 * row.rise);
    const ArcCase k{row.chord, 360 / kPiD * std::asin(row.chord / (2 * r)), 0.6, 0.6};
    SCOPED_TRACE(k.Trace());
    EXPECT_NEAR(FaceArcMean(k), row.mean, 1e-5);  // the stepping agrees with the hand arithmetic
    // Every 15 degrees and 33.3 degrees, at the origin and 300 m out. The
    // first bay's L lies a millimetre short of a cent's boundary, within the
    // crossings' millimetres: its text is checked at the origin alone.
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, std::pair{300.0, -210.0}}) {
      std::vector<Measured> ways = AllWays(k, x, y);
      for (const bool mirror : {false, true}) ways.push_back(Draw(k, 33.3 / 360, mirror, x, y));
      for (const auto& m : ways) {
        EXPECT_NEAR(m.len, row.mean, 0.003);
        if (x == 0) {
          EXPECT_EQ(m.text, row.text);
        }
      }
    }
  }
}

// Flush faces and columns 1-10 cm wider than the girder, on arcs of 90 to
// 179.8 degrees over two chords: L within the crossings' millimetres of the
// stepped face arcs in every orientation (their text within a cent), the
// same text every way. The 0.50 girder between 0.60 columns is a case of
// its own.
TEST_F(ArcFlush, FlushAndWiderColumnsGiveTheFaceArcsEveryWay) {
  const double sweeps[] = {90, 135, 160, 170, 174.12, 177.15, 178.5, 179.5, 179.8};
  const struct {
    double chord, width, wider;
  } bays[] = {
      {3.17, 0.60, 0.00}, {3.17, 0.60, 0.01}, {3.17, 0.60, 0.04}, {3.17, 0.50, 0.10},
      {4.00, 0.60, 0.00}, {4.00, 0.45, 0.02}, {4.00, 0.60, 0.10},
  };
  for (const auto& bay : bays) {
    for (const double sweep : sweeps) {
      const ArcCase k{bay.chord, sweep, bay.width, bay.width + bay.wider};
      SCOPED_TRACE(k.Trace());
      const double mean = FaceArcMean(k);
      ASSERT_FALSE(std::isnan(mean));
      const auto ways = AllWays(k);
      for (const auto& m : ways) {
        EXPECT_NEAR(m.len, mean, 0.003);
        EXPECT_NEAR(std::stod(m.text), mean, 0.005 + 0.003) << m.text;
      }
      ExpectOneText(ways, mean);
    }
  }
}

// Columns 2-5 cm narrower than the girder: near a half circle the inner
// face never reaches the square and keeps its plan-point end; L is still
// the same every way.
TEST_F(ArcFlush, NarrowerColumnsGiveOneLengthEveryWay) {
  const double sweeps[] = {150, 174.12, 177.15, 179.5, 179.8};
  const struct {
    double chord, width, narrower;
  } bays[] = {{3.17, 0.60, 0.02}, {4.00, 0.60, 0.05}};
  for (const auto& bay : bays) {
    for (const double sweep : sweeps) {
      const ArcCase k{bay.chord, sweep, bay.width, bay.width - bay.narrower};
      SCOPED_TRACE(k.Trace());
      const auto ways = AllWays(k);
      const auto [lo, hi] = std::minmax_element(ways.begin(), ways.end(),
                                                [](const Measured& a, const Measured& b) { return a.len < b.len; });
      EXPECT_LE(hi->len - lo->len, 0.003f) << lo->len << " " << hi->len;
      ExpectOneText(ways, ways.front().len);
    }
  }
}

}  // namespace
