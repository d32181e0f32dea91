// Four-corner mat slabs with one re-entrant corner take their own area
// however they are listed, turned, mirrored or moved; convex four-corner
// panels keep theirs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "mat_slab_fixture.h"
#include "members/mat_slab_pass.h"
#include "support/calc_dump.h"

using namespace mirn;
using namespace mirn::calc;
using namespace mirn::members;
using namespace mirn::test;

namespace {

using Corners = std::vector<std::pair<double, double>>;

class MatSlabReentrant : public MatSlabFixture {
 protected:
  static void SetUpTestSuite() { MakeProject("matslab-sample"); }

  // The sample's MS1 (lower row 3: blinding and gravel 0.05 each) made
  // 0.5 thick; the plan holds nothing but the panel's free edges.
  void SetUp() override {
    MatSlabFixture::SetUp();
    for (auto& s : run_->Store.Sections.RPlateList) {
      if (s.Name() == "MS1") s.Set<float, TSlabSecRec::kThickness>(0.5f);
    }
  }

  // The mat slab MS1 over the corners through the whole pass: its result
  // file as text.
  std::string Quantities(const Corners& corners) {
    std::vector<std::pair<float, float>> pts;
    for (auto [x, y] : corners) pts.push_back({static_cast<float>(x), static_cast<float>(y)});
    Polygon(pts);
    Plan().MatSlabPlanList.back().SetName("MS1");
    CalcMatSlabsOfFloor(*run_);
    const Bytes* b = run_->Staged("R-Level1KT_1.mrn");
    return b ? DumpResultFile(*b) : "(not staged)";
  }
};

// The corners listed from `start`, the other way round when `reversed`,
// mirrored across the Y axis when `mirrored`, turned by `degrees` about
// the origin and moved by (dx, dy).
Corners Placed(const Corners& c, int start, bool reversed, bool mirrored, int degrees, double dx, double dy) {
  const double t = degrees * M_PI / 180;
  const std::size_t n = c.size();
  Corners out;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t k = reversed ? (static_cast<std::size_t>(start) + n - i) % n : (static_cast<std::size_t>(start) + i) % n;
    const double x = mirrored ? -c[k].first : c[k].first, y = c[k].second;
    out.push_back({x * std::cos(t) - y * std::sin(t) + dx, x * std::sin(t) + y * std::cos(t) + dy});
  }
  return out;
}

// Twice the signed area of the corners (shoelace), independent of the
// program's spans.
double TwiceArea(const Corners& c) {
  double s = 0;
  for (std::size_t i = 0; i < c.size(); ++i) {
    const auto [x1, y1] = c[i];
    const auto [x2, y2] = c[(i + 1) % c.size()];
    s += x1 * y2 - x2 * y1;
  }
  return s;
}

// Each panel listed counter-clockwise and clockwise from each corner,
// mirrored or not, turned by 15 degree steps, at the origin and 3 km out
// (1800, 2400): every listing gives the result file of the panel as drawn,
// whose spans are the side of the square of its own area (shoelace):
//   issue dart   (0,0) (8,0) (4,3) (0,8): 0 + 8*3 + 4*8 + 0 = 56 -> 28.00,
//                sqrt 28 = 5.2915 -> 5.29; 5.29*5.29*0.5 = 13.992 -> 13.99;
//                (5.29*5.29)*0.05 = 1.399 -> 1.40
//   issue dart   (0,0) (6.48,0) (3.65,2.48) (0,8.22): 6.48*2.48 + 3.65*8.22
//                = 16.0704 + 30.003 = 46.0734 -> 23.0367, sqrt 4.7997 -> 4.80;
//                4.80*4.80*0.5 = 11.52
//   arrowhead    (0,0) (6,3) (0,6) (2,3): 6*6 - 2*6 = 24 -> 12, sqrt 3.4641
//                -> 3.46; 3.46*3.46*0.5 = 5.9858 -> 5.99
//   shallow dart (0,0) (10,0) (5,1) (0,4): 10*1 + 5*4 = 30 -> 15, sqrt
//                3.8730 -> 3.87; 3.87*3.87*0.5 = 7.4885 -> 7.49
//   skew arrow   (0,0) (7,1) (3,2) (1,6): 7*2 - 3*1 + 3*6 - 1*2 = 27 -> 13.5,
//                sqrt 3.6742 -> 3.67; 3.67*3.67*0.5 = 6.7344 -> 6.73
//   deep dart    (0,0) (9,1) (2,2) (1,7): 9*2 - 2*1 + 2*7 - 1*2 = 28 -> 14,
//                sqrt 3.7417 -> 3.74; 3.74*3.74*0.5 = 6.9938 -> 6.99
// and two convex panels with no parallel sides, as before:
//   (0,0) (4,0) (5,3) (0,2): 4*3 + 5*2 = 22 -> 11, sqrt 3.3166 -> 3.32
//   (0,0) (6,1) (5,5) (1,4): 6*5 - 5*1 + 5*4 - 1*5 = 40 -> 20, sqrt 4.4721
//   -> 4.47
// The re-entrant corner of each dart is its third (index 2) or fourth.
TEST_F(MatSlabReentrant, EveryListingTurnMirrorAndPlaceGivesThePanelsOwnArea) {
  struct Case {
    const char* what;
    Corners corners;
    const char* span;
    const char* concrete;
    const char* lower;
  };
  const Case cases[] = {
      {"issue dart", {{0, 0}, {8, 0}, {4, 3}, {0, 8}}, "5.29", "5.29*5.29*0.500 | =13.99*1 | 13.99",
       "(5.29*5.29)*0.050 | =1.40*1 | 1.40"},
      {"issue dart 23.04", {{0, 0}, {6.48, 0}, {3.65, 2.48}, {0, 8.22}}, "4.80", "4.80*4.80*0.500 | =11.52*1 | 11.52",
       "(4.80*4.80)*0.050 | =1.15*1 | 1.15"},
      {"arrowhead", {{0, 0}, {6, 3}, {0, 6}, {2, 3}}, "3.46", "3.46*3.46*0.500 | =5.99*1 | 5.99",
       "(3.46*3.46)*0.050 | =0.60*1 | 0.60"},
      {"shallow dart", {{0, 0}, {10, 0}, {5, 1}, {0, 4}}, "3.87", "3.87*3.87*0.500 | =7.49*1 | 7.49",
       "(3.87*3.87)*0.050 | =0.75*1 | 0.75"},
      {"skew arrow", {{0, 0}, {7, 1}, {3, 2}, {1, 6}}, "3.67", "3.67*3.67*0.500 | =6.73*1 | 6.73",
       "(3.67*3.67)*0.050 | =0.67*1 | 0.67"},
      {"deep dart", {{0, 0}, {9, 1}, {2, 2}, {1, 7}}, "3.74", "3.74*3.74*0.500 | =6.99*1 | 6.99",
       "(3.74*3.74)*0.050 | =0.70*1 | 0.70"},
      {"convex 11", {{0, 0}, {4, 0}, {5, 3}, {0, 2}}, "3.32", "3.32*3.32*0.500 | =5.51*1 | 5.51",
       "(3.32*3.32)*0.050 | =0.55*1 | 0.55"},
      {"convex 20", {{0, 0}, {6, 1}, {5, 5}, {1, 4}}, "4.47", "4.47*4.47*0.500 | =9.99*1 | 9.99",
       "(4.47*4.47)*0.050 | =1.00*1 | 1.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The table's span is the side of the square of the shoelace area.
    char side[16];
    std::snprintf(side, sizeof side, "%.2f", std::sqrt(TwiceArea(c.corners) / 2));
    ASSERT_STREQ(side, c.span);

    const std::string drawn = Quantities(c.corners);
    EXPECT_NE(drawn.find("101 | コンクリート | Fc21 | " + std::string(c.concrete) + "\n"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("301 | 捨コン |  | " + std::string(c.lower) + "\n"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("501 | 地業 |  | " + std::string(c.lower) + "\n"), std::string::npos) << drawn;

    int differing = 0;
    for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, std::pair{1800.0, 2400.0}}) {
      for (bool mirrored : {false, true}) {
        for (int degrees = 0; degrees < 360; degrees += 15) {
          for (bool reversed : {false, true}) {
            for (int start = 0; start < 4; ++start) {
              const std::string got = Quantities(Placed(c.corners, start, reversed, mirrored, degrees, dx, dy));
              if (got != drawn && ++differing <= 3) {
                ADD_FAILURE() << "from corner " << start << (reversed ? " clockwise" : "")
                              << (mirrored ? " mirrored" : "") << " turned " << degrees << " at (" << dx << ", "
                              << dy << "):\n"
                              << got << "instead of\n"
                              << drawn;
              }
            }
          }
        }
      }
    }
    EXPECT_EQ(differing, 0);
  }
  EXPECT_TRUE(run_->Messages().empty()) << testing::PrintToString(run_->Messages());
}

}  // namespace
