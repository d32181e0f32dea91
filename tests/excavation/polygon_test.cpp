#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "excavation/excavation_store.h"
#include "excavation/polygon.h"

using namespace mirn::excavation;

namespace {

using Outline = std::vector<std::pair<float, float>>;

TExcaElementRec Element(const Outline& pts) {
  TExcaElementRec e;
  e.set_CPart(kPartFooting);
  e.set_ptnum(static_cast<int>(pts.size()));
  for (std::size_t i = 0; i < pts.size(); ++i) e.set_point(static_cast<int>(i), pts[i].first, pts[i].second);
  return e;
}

Outline Rotated(const Outline& pts, double degrees) {
  const double a = degrees * 3.141592653589793 / 180;
  Outline out;
  for (auto [x, y] : pts) {
    out.emplace_back(static_cast<float>(x * std::cos(a) - y * std::sin(a)),
                     static_cast<float>(x * std::sin(a) + y * std::cos(a)));
  }
  return out;
}

Outline Reversed(Outline pts) { return Outline(pts.rbegin(), pts.rend()); }

const Outline kLShape = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}};
// A square with a notch cut into its top side: 16 - 4 x 2 / 2.
const Outline kNotched = {{0, 0}, {4, 0}, {4, 4}, {2, 2}, {0, 4}};

struct AreaCase {
  const char* what;
  Outline pts;
  float area;      // by hand
  int triangles;   // -1: measured as a rectangle
};

TEST(ExcaArea, OutlinesAgainstHandValues) {
  const AreaCase cases[] = {
      {"square 4 x 4", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 16.0f, -1},
      {"rectangle 10 x 5 clockwise", {{0, 0}, {0, 5}, {10, 5}, {10, 0}}, 50.0f, -1},
      {"sides rounded first: 2.0004 x 3.0004", {{0, 0}, {2.0004f, 0}, {2.0004f, 3.0004f}, {0, 3.0004f}}, 6.0f, -1},
      {"L-shape 4x1 + 1x2", kLShape, 6.0f, 4},
      {"L-shape clockwise", Reversed(kLShape), 6.0f, 4},
      {"notched square", kNotched, 12.0f, 3},
      {"notched square clockwise", Reversed(kNotched), 12.0f, 3},
      {"triangle 3-4-5", {{0, 0}, {3, 0}, {0, 4}}, 6.0f, 1},
      {"rectangle 10 x 5 turned 30 degrees", Rotated({{0, 0}, {10, 0}, {10, 5}, {0, 5}}, 30), 50.0f, 2},
      // 1.8..6.3 x 1.9..6.5 = 20.7 less 3.4..6.3 x 3.9..5.0 = 3.19, the
      // pocket 3.4..4.5 x 5.0..6.2 = 1.32 that no ray leaves, 5.3..6.3 x
      // 5.6..6.5 = 0.9 and 1.8..4.2 x 1.9..2.0 = 0.24: 15.05.
      {"pocket behind a bend",
       {{4.2f, 1.9f}, {6.3f, 1.9f}, {6.3f, 3.9f}, {3.4f, 3.9f}, {3.4f, 5.0f}, {3.4f, 6.2f}, {4.5f, 6.2f}, {4.5f, 5.0f},
        {6.3f, 5.0f}, {6.3f, 5.6f}, {5.3f, 5.6f}, {5.3f, 6.5f}, {1.8f, 6.5f}, {1.8f, 2.0f}, {4.2f, 2.0f}},
       15.05f, 13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = std::make_unique<PolygonWork>();
    TExcaElementRec e = Element(c.pts);
    float fx = 0, fy = 0;
    EXPECT_NEAR(ExcaAreaOf(*w, e, fx, fy), c.area, 1e-4);
    if (c.triangles >= 0) {
      ASSERT_EQ(TriangulateExca(*w, e), c.triangles);
      double sum = 0;
      for (int t = 0; t < c.triangles; ++t) {
        float a = TriangleArea(w->TriX[t][0], w->TriY[t][0], w->TriX[t][1], w->TriY[t][1], w->TriX[t][2],
                               w->TriY[t][2]);
        EXPECT_GE(a, 0.0f);  // a diagonal through a vertex may clip a flat ear
        sum += a;
      }
      EXPECT_NEAR(sum, c.area, 1e-4);
    }
    // The fill point lies inside the outline.
    w->LoadWorkPolygon(e);
    w->PointTestMode = 9999;
    EXPECT_TRUE(PointInWorkPolygon(*w, fx, fy, 300)) << fx << "," << fy;
  }
}

TEST(ExcaArea, FillPointOfRectangleAndTurnedRectangle) {
  auto w = std::make_unique<PolygonWork>();
  float fx, fy;
  ExcaAreaOf(*w, Element({{0, 0}, {10, 0}, {10, 5}, {0, 5}}), fx, fy);
  EXPECT_FLOAT_EQ(fx, 5.0f);
  EXPECT_FLOAT_EQ(fy, 2.5f);

  // Turned: two halves of equal area; the fill point is the centroid of the
  // first triangle (0, 1, 2) unless the second computes larger.
  Outline turned = Rotated({{0, 0}, {10, 0}, {10, 5}, {0, 5}}, 30);
  TExcaElementRec e = Element(turned);
  ExcaAreaOf(*w, e, fx, fy);
  ASSERT_EQ(TriangulateExca(*w, e), 2);
  float a0 = TriangleArea(w->TriX[0][0], w->TriY[0][0], w->TriX[0][1], w->TriY[0][1], w->TriX[0][2], w->TriY[0][2]);
  float a1 = TriangleArea(w->TriX[1][0], w->TriY[1][0], w->TriX[1][1], w->TriY[1][1], w->TriX[1][2], w->TriY[1][2]);
  int t = a1 > a0 ? 1 : 0;
  EXPECT_NEAR(fx, (w->TriX[t][0] + w->TriX[t][1] + w->TriX[t][2]) / 3, 2e-3);
  EXPECT_NEAR(fy, (w->TriY[t][0] + w->TriY[t][1] + w->TriY[t][2]) / 3, 2e-3);
}

TEST(ExcaArea, DegenerateAndUncountedElements) {
  auto w = std::make_unique<PolygonWork>();
  float fx = 7, fy = 7;
  EXPECT_EQ(ExcaAreaOf(*w, Element({{0, 0}, {3, 3}}), fx, fy), 0.0f);
  EXPECT_EQ(fx, 0.0f);
  EXPECT_EQ(fy, 0.0f);
  TExcaElementRec off = Element(kLShape);
  off.set_atri(-1);
  EXPECT_EQ(TriangulateExca(*w, off), 0);
}

TEST(ExcaArea, StoreFormPicksTheSourceAndWritesItsFillPoint) {
  auto g = std::make_unique<ExcavationGroup>();
  g->excavation.push_back(Element({{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
  g->ExcaWork = Element({{0, 0}, {6, 0}, {6, 2}, {0, 2}});
  g->ExcaWork2 = Element({{0, 0}, {8, 0}, {8, 8}, {0, 8}});
  EXPECT_FLOAT_EQ(ExcaArea(*g, 0), 4.0f);
  EXPECT_FLOAT_EQ(g->excavation[0].FillX(), 1.0f);
  EXPECT_FLOAT_EQ(ExcaArea(*g, 9999), 12.0f);
  EXPECT_FLOAT_EQ(g->ExcaWork.FillX(), 3.0f);
  g->MakeExcaFrames = 1;
  EXPECT_FLOAT_EQ(ExcaArea(*g, 0), 64.0f);
  EXPECT_FLOAT_EQ(g->ContourFillX, 4.0f);
  EXPECT_FLOAT_EQ(g->ExcaWork2.FillX(), 0.0f);
}

TEST(TriangleServices, AreaAndCentroid) {
  EXPECT_NEAR(TriangleArea(0, 0, 4, 0, 0, 3), 6.0f, 1e-5);
  EXPECT_NEAR(TriangleArea(0, 0, 0, 3, 4, 0), 6.0f, 1e-5);  // either orientation
  EXPECT_EQ(TriangleArea(1, 1, 1, 1, 2, 2), 0.0f);
  PolygonWork w;
  ASSERT_TRUE(TriangleCentroid(w, 0, 0, 3, 0, 0, 3));
  EXPECT_FLOAT_EQ(w.CentroidX, 1.0f);
  EXPECT_FLOAT_EQ(w.CentroidY, 1.0f);
  // Collinear points: the medians do not cross; the result stays.
  EXPECT_FALSE(TriangleCentroid(w, 0, 0, 1, 0, 2, 0));
  EXPECT_FLOAT_EQ(w.CentroidX, 1.0f);
}

TEST(PointInWorkPolygon, ModesAndRays) {
  auto w = std::make_unique<PolygonWork>();
  w->LoadWorkPolygon(Element({{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
  struct Case {
    float x, y;
    int mode;
    bool inside;
  };
  const Case cases[] = {
      {2, 2, 0, true},        // middle
      {5, 2, 0, false},       // beside
      {4, 4, 0, true},        // on a vertex counts inside
      {4.004f, 4, 0, true},   // within 0.005 of a vertex
      {4, 4, 9999, false},    // on the border with the border test
      {4, 2, 9999, false},    // on an edge
      {3.9f, 2, 9999, true},  // just inside
      // 0.005 as a float lies just below 0.005: within the tolerance.
      {-0.005f, -0.005f, 0, true},  // outside, but that close to a vertex
      {0.005f, 2, 9999, false},     // inside, but that close to an edge
      {0.0051f, 2, 9999, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " mode " << c.mode);
    w->PointTestMode = c.mode;
    EXPECT_EQ(PointInWorkPolygon(*w, c.x, c.y, 300), c.inside);
    EXPECT_EQ(w->PointTestMode, 0);
  }
  // A point that a ray of length r leaves unblocked is outside, even inside a
  // far larger polygon.
  w->LoadWorkPolygon(Element({{-500, -500}, {500, -500}, {500, 500}, {-500, 500}}));
  EXPECT_FALSE(PointInWorkPolygon(*w, 0, 0, 300));
  EXPECT_TRUE(PointInWorkPolygon(*w, 0, 0, 800));
}

TEST(PointInWorkPolygon, ConcaveNotchIsOutside) {
  auto w = std::make_unique<PolygonWork>();
  w->LoadWorkPolygon(Element(kNotched));
  EXPECT_FALSE(PointInWorkPolygon(*w, 2, 3.5f, 300));
  EXPECT_TRUE(PointInWorkPolygon(*w, 2, 1, 300));
  EXPECT_TRUE(PointInWorkPolygon(*w, 0.5f, 3.5f, 300));
}

}  // namespace
