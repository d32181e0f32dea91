#pragma once
// Work outlines of the excavation elements: vertices with a mark per edge
// and the crossings found on each edge, the crossing search with its
// snapping and the merge of the crossings into the outline (the contour
// tracing walks them), the inside test on an outline and piece areas. A
// crossing keeps the index of its edge beside its point, so any plan
// coordinate works.
#include <cstdint>
#include <vector>

#include "excavation/exca_element.h"
#include "excavation/polygon.h"

namespace mirn::excavation::clip {

struct P {
  float x = 0, y = 0;
};

struct Crossing {
  P p;
  int edge = 0;
};

constexpr std::int32_t kUsable = 0;
constexpr std::int32_t kUsed = 9999;

struct Outline {
  std::vector<P> v;
  std::vector<std::int32_t> mark;  // per edge i (vertex i to i + 1)
  std::vector<Crossing> cross;
  int size() const { return static_cast<int>(v.size()); }
  P& at(int i) { return v[static_cast<std::size_t>(((i % size()) + size()) % size())]; }
  const P& at(int i) const { return v[static_cast<std::size_t>(((i % size()) + size()) % size())]; }
};

constexpr float kSnap = 0.01f;
constexpr float kEnd = 0.005f;
constexpr float kMinArea = 0.01f;
constexpr int kMaxPasses = 3334;

// The axis-parallel extent of an outline; empty (x0 > x1) without points.
struct Extent {
  float x0 = 1, y0 = 1, x1 = 0, y1 = 0;
};
Extent ExtentOf(const std::vector<P>& pts);
// Two outlines whose extents lie more than 0.05 m apart, in x or in y, share
// no crossing, snap nothing of each other and have no edge inside the other:
// cutting one by the other leaves it as it is. Not apart when a coordinate
// is not a number.
bool Apart(const Extent& a, const Extent& b);

std::vector<P> PointsOf(const TExcaElementRec& rec);
void SetPoints(TExcaElementRec& rec, const std::vector<P>& pts);
// Both coordinates within tol.
bool Near(P a, P b, float tol);
float Dist(P a, P b);
// Twice the signed area (positive counterclockwise, y upward).
long double SignedArea2(const std::vector<P>& pts);
// Reverses a clockwise outline, keeping vertex 0 first. True when reversed.
bool MakeCounterclockwise(std::vector<P>& pts);

// Snapping and crossings of the two outlines (outline a first), the crossings
// recorded on the outline of the edge they lie on.
void FindCrossings(Outline& a, Outline& b);
// Vertices and crossings merged by their distance along the outline from
// vertex 0 (a vertex before a crossing at the same distance); marks reset.
void InsertCrossings(Outline& o);

// Whether p lies inside the outline, a point on its border counting as outside.
bool InsideStrict(PolygonWork& w, const Outline& poly, P p);
// Area of a piece by the element area routine (axis rectangles by their sides).
float PieceArea(PolygonWork& w, const std::vector<P>& pts);
// The area of a piece where it only decides against kMinArea: the plain
// shoelace area when well above it, else PieceArea.
float PieceAreaNearMin(PolygonWork& w, const std::vector<P>& pts);

}  // namespace mirn::excavation::clip
