#pragma once
// Polygon services of the excavation engine: the area of an element with a
// point inside it, ear-clipping triangulation, triangle area and centroid,
// and the inside test against the work polygon. Their segment crossings run
// under the shared IntersectMode (geometry/geometry.h): the inside test and
// the centroid use the mode a caller set (7777 as a rule), the triangulation
// sets 7777 for the inside test of each diagonal.
#include <array>
#include <cstdint>
#include <vector>

#include "excavation/exca_element.h"

namespace mirn::excavation {

struct ExcavationGroup;

constexpr int kWorkPolygonCapacity = 667;
constexpr int kMaxTriangles = exca_layout::kMaxPoints;

// The shared state of the polygon routines: the work polygon callers fill,
// the triangles of the last triangulation, the inside-test mode and the
// centroid result.
struct PolygonWork {
  std::array<float, kWorkPolygonCapacity> PointBufX{};
  std::array<float, kWorkPolygonCapacity> PointBufY{};
  std::int32_t PointBufCount = 0;
  std::array<std::array<float, 3>, kMaxTriangles> TriX{};
  std::array<std::array<float, 3>, kMaxTriangles> TriY{};
  // Below 9000: a point on a vertex of the work polygon is inside. Above
  // 9000: a point on the border is outside. Reset to 0 by every inside test.
  std::int32_t PointTestMode = 0;
  float CentroidX = 0;
  float CentroidY = 0;

  // Copies the first n vertices of an element into the work polygon.
  void LoadWorkPolygon(const TExcaElementRec& rec);
};

// Area of one triangle, m2.
float TriangleArea(float x1, float y1, float x2, float y2, float x3, float y3);

// Centroid of triangle A, B, C as the crossing of the medians A-M(BC) and
// C-M(BA); false (and CentroidX/Y unchanged) when they do not cross.
bool TriangleCentroid(PolygonWork& w, float ax, float ay, float bx, float by, float cx, float cy);

// Inside test of (x, y) against the work polygon with rays of length r: a
// point no ray leaves (one in a court the outline closes round) is inside.
bool PointInWorkPolygon(PolygonWork& w, float x, float y, float r);
// The ray length for testing (x, y) against the work polygon whose rays
// reach past it: 300 m while every vertex lies within 299 m of the point,
// else twice the farthest vertex's distance and 1 m more.
float RayPastWorkPolygon(const PolygonWork& w, float x, float y);

// Whether (x, y) lies in the ground the outline of n points encloses, by the
// crossing rule: a court that the outline closes round (a ring drawn down a
// slit) is outside. A point within 0.005 of a vertex in both coordinates, or
// within 0.001 of a side, lies on the border and counts as inside.
bool PointInRegion(const float* xs, const float* ys, int n, float x, float y);
// PointInRegion against one outline asked many times: its sides filed in
// bands of y, so that a point meets only those near its line.
class RegionBands {
 public:
  RegionBands(std::vector<float> xs, std::vector<float> ys);
  bool Holds(float x, float y) const;

 private:
  static constexpr double kReach = 0.01;  // past the border's width, against rounding
  int Band(double y) const;
  std::vector<float> xs_, ys_;
  double y0_ = 0, height_ = 1;
  int count_ = 0;
  std::vector<std::vector<int>> bands_;
};
// The same against the work polygon.
bool PointInWorkRegion(const PolygonWork& w, float x, float y);

// Ear clipping of rec into TriX/TriY; returns the number of triangles (0 for
// an element not counted, atri -1, or one of fewer than three vertices).
int TriangulateExca(PolygonWork& w, const TExcaElementRec& rec);

// Area of rec, m2, unrounded; the fill point (a point inside) is returned in
// fillX/fillY. An axis-parallel rectangle is measured by its sides, each
// rounded to 0.001, its fill point the crossing of its diagonals; any other
// outline by its vertices, the fill point being the centroid of its largest
// triangle.
float ExcaAreaOf(PolygonWork& w, const TExcaElementRec& rec, float& fillX, float& fillY);

// The store's form: the source is ExcaWork2 while a contour flag is set (the
// fill point then goes to ContourFillX/Y), else element `index` of
// excavation for an index below 9001, else ExcaWork; the fill point is
// written to the source record.
float ExcaArea(ExcavationGroup& g, int index);
int TriangulateExca(ExcavationGroup& g, int index);

}  // namespace mirn::excavation
