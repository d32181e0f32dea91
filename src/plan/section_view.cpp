/*
 * Cuts a straight vertical section along one plan line and paints it. BuildSection intersects the
 * prolonged line with the excavation elements, the footing and girder outlines and the columns,
 * and keeps the cuts, the ground profile and the lowest level in store.section. DrawVSection turns
 * those metres into pixels and must run after a build of the same data, since it stores the scale,
 * the origin and the column tops but computes no cuts. Both work through shared state: the
 * geometry object's mode and result fields, the outline buffers and the lookup results, each
 * overwritten by the next call, so values are read straight after the call that made them.
 */
#include "plan/section_view.h"

#include <algorithm>
#include <cmath>

#include "core/number_format.h"
#include "platform/text.h"
#include "geometry/geometry.h"

namespace mirn::plan {

using excavation::IsNoneValue;
using excavation::TExcaElementRec;
using excavation::TPlanLineRec;
using excavation::TPlanPointRec;

namespace {

// Upper bound for the girder run loop, which moves on by the run end that RunBounds gives; a run
// end that does not advance would otherwise keep it going forever.
constexpr int kMaxRunRounds = 100000;

int Round(double v) { return RoundToDevice(v); }

// Point numbers can be stored shifted down by 10000; -9997 stands for point 3. Numbers from 0 up
// pass unchanged.
std::int32_t PointOf(std::int32_t v) { return v < 0 ? v + 10000 : v; }

// Null for an index outside either the point count or the vector, so callers must test the result
// before reading a point.
const TPlanPointRec* PointAt(const TFszStore& store, int i) {
  if (i < 0 || i >= store.plan.PlanPointCount || static_cast<std::size_t>(i) >= store.plan.PlanPoints.size())
    return nullptr;
  return &store.plan.PlanPoints[static_cast<std::size_t>(i)];
}

// The drawn position is the base coordinate plus the point's own shift. A missing point gives a
// default point, not an error.
TFloatPoint PosOf(const TFszStore& store, int i) {
  const TPlanPointRec* p = PointAt(store, i);
  if (!p) return {};
  return {p->X() + p->DX(), p->Y() + p->DY()};
}

// The differences are taken in double so that squaring large plan coordinates loses no precision;
// the result goes back to float.
float Dist(float ax, float ay, float bx, float by) {
  const double dx = static_cast<double>(bx) - ax, dy = static_cast<double>(by) - ay;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

// The first two crossings of ab with the closed polygon, in edge order.
std::vector<TFloatPoint> FirstTwo(const TFloatSegment& ab, const std::vector<TFloatPoint>& poly,
                                  std::int32_t mode = 0) {
  std::vector<TFloatPoint> hits;
  const std::size_t n = poly.size();
  // The modulo closes the polygon: with 4 points the last edge runs from 3 to 0. The loop ends as
  // soon as two crossings are held.
  for (std::size_t i = 0; i < n && hits.size() < 2; ++i) {
    const TFloatPoint& p = poly[i];
    const TFloatPoint& q = poly[(i + 1) % n];
    TFloatSegment edge{p.X, p.Y, q.X, q.Y};
    TFloatPoint x;
    // The mode belongs to the shared geometry object, so it is set for this one call and put back
    // to 0 for whoever uses it next.
    SharedGeometry().IntersectMode = mode;
    if (SegmentIntersection(ab, edge, x)) hits.push_back(x);
    SharedGeometry().IntersectMode = 0;
  }
  return hits;
}

// A cut from two crossings, its start the one nearer to A.
SectionCut CutOf(const TFloatSegment& ab, TFloatPoint p, TFloatPoint q) {
  if (Dist(ab.X1, ab.Y1, q.X, q.Y) < Dist(ab.X1, ab.Y1, p.X, p.Y)) std::swap(p, q);
  SectionCut c;
  c.startX = p.X;
  c.startY = p.Y;
  c.endX = q.X;
  c.endY = q.Y;
  return c;
}

// Sorts by the distance of each start from A. The sort is stable, so cuts with equal starts keep
// the order in which they were found.
void OrderByStart(std::vector<SectionCut>& cuts, const TFloatSegment& ab) {
  std::stable_sort(cuts.begin(), cuts.end(), [&](const SectionCut& a, const SectionCut& b) {
    return Dist(ab.X1, ab.Y1, a.startX, a.startY) < Dist(ab.X1, ab.Y1, b.startX, b.startY);
  });
}

// Plan coordinates to signed distances from the reference point: negative
// for a point nearer to A than the reference.
void ToSignedDistances(std::vector<SectionCut>& cuts, const TFloatSegment& ab, float refX, float refY) {
  // Works because the crossings lie on ab. With the reference 50 m from A, a start 48 m from A
  // becomes -2 and an end 53 m from A becomes 3.
  const float refA = Dist(ab.X1, ab.Y1, refX, refY);
  auto signedDist = [&](float x, float y) {
    const float d = Dist(refX, refY, x, y);
    return Dist(ab.X1, ab.Y1, x, y) < refA ? -d : d;
  };
  for (auto& c : cuts) {
    const float s = signedDist(c.startX, c.startY), e = signedDist(c.endX, c.endY);
    c.startX = s;
    c.endX = e;
    c.startY = c.endY = 0;
  }
}

// The stored point count is capped at kMaxPoints, so a larger count in a record cannot lead to
// reads past its coordinates.
std::vector<TFloatPoint> ElementPolygon(const TExcaElementRec& e) {
  std::vector<TFloatPoint> poly;
  const int n = std::min(e.ptnum(), excavation::exca_layout::kMaxPoints);
  for (int i = 0; i < n; ++i) poly.push_back({e.x(i), e.y(i)});
  return poly;
}

// Takes the first n buffer points; the caller picks n to suit the outline built last, as the
// buffers do not tell how many are in use.
std::vector<TFloatPoint> Buffer(const std::array<float, excavation::kFootingBufferPoints>& xs,
                                const std::array<float, excavation::kFootingBufferPoints>& ys, int n) {
  std::vector<TFloatPoint> poly;
  for (int i = 0; i < n; ++i) poly.push_back({xs[static_cast<std::size_t>(i)], ys[static_cast<std::size_t>(i)]});
  return poly;
}

// Crossings of ab with the column outline in the footing buffers.
std::vector<TFloatPoint> ColumnCrossings(const excavation::MemberOutlineState& ob, int shape,
                                         const TFloatSegment& ab) {
  std::vector<TFloatPoint> hits;
  // Tests the straight side between buffer points i and j, and does nothing once two crossings are
  // held.
  auto side = [&](int i, int j) {
    if (hits.size() >= 2) return;
    TFloatSegment s{ob.FootingPtsX[static_cast<std::size_t>(i)], ob.FootingPtsY[static_cast<std::size_t>(i)],
                    ob.FootingPtsX[static_cast<std::size_t>(j)], ob.FootingPtsY[static_cast<std::size_t>(j)]};
    TFloatPoint x;
    SharedGeometry().IntersectMode = kIntersectEnds;
    if (SegmentIntersection(ab, s, x)) hits.push_back(x);
    SharedGeometry().IntersectMode = 0;
  };
  // Arc by centre, radius, start and end. It can give two crossings at once, so each is added only
  // while fewer than two are held.
  auto arc = [&](float cx, float cy, float r, float sx, float sy, float ex, float ey) {
    TArcRec a;
    a.CX = cx;
    a.CY = cy;
    a.R = r;
    a.StartX = sx;
    a.StartY = sy;
    a.EndX = ex;
    a.EndY = ey;
    bool f1 = false, f2 = false;
    TFloatPoint p1, p2;
    SharedGeometry().IntersectMode = kIntersectEnds;
    SegmentArcIntersection(a, ab, f1, f2, p1, p2);
    SharedGeometry().IntersectMode = 0;
    if (f1 && hits.size() < 2) hits.push_back(p1);
    if (f2 && hits.size() < 2) hits.push_back(p2);
  };
  // For shape 2 the buffers hold no corner points: entry 0 is the centre and the X of entry 1 is
  // the radius. The whole circle is passed as an arc whose start and end coincide.
  if (shape == 2) {
    const float cx = ob.FootingPtsX[0], cy = ob.FootingPtsY[0], r = ob.FootingPtsX[1];
    arc(cx, cy, r, cx + r, cy, cx + r, cy);
  } else if (shape == 3) {
    // Shape 3 has three straight sides, closed by an arc from point 3 back to point 0. Entry 4 is
    // the arc's centre and the X of entry 7 its radius.
    side(0, 1);
    side(1, 2);
    side(2, 3);
    arc(ob.FootingPtsX[4], ob.FootingPtsY[4], ob.FootingPtsX[7], ob.FootingPtsX[3], ob.FootingPtsY[3],
        ob.FootingPtsX[0], ob.FootingPtsY[0]);
  } else {
    side(0, 1);
    side(1, 2);
    side(2, 3);
    side(3, 0);
  }
  return hits;
}

}  // namespace

// The ground level an element's depth is counted from: the point's for a footing, the mean of both
// segment ends for a girder, the general level for part 99. An unknown element or other part gives
// 0.
float CutGroundLevel(const TFszStore& store, int element) {
  const auto& sec = store.section;
  if (element < 0 || static_cast<std::size_t>(element) >= store.exca.excavation.size()) return 0;
  const TExcaElementRec& e = store.exca.excavation[static_cast<std::size_t>(element)];
  auto ground = [&](int point) {
    const TPlanPointRec* p = PointAt(store, point);
    // Levels from 9000 up mean that none was entered, and the general level steps in. A girder
    // between a point at 1.0 and one without a level, with SectionGL 0.2, gets (1.0 + 0.2) / 2 =
    // 0.6.
    if (!p || p->GroundLevel() >= 9000.0f) return sec.SectionGL;
    return p->GroundLevel();
  };
  switch (e.CPart()) {
    case excavation::kPartFooting: return ground(e.ci());
    case excavation::kPartGirder: {
      const int line = e.ci(), seg = e.cj();
      // Line and segment come from the element record and may no longer fit the plan, so both are
      // checked before the segment is read.
      if (line < 0 || line >= store.plan.PlanLineCount || seg < 0 ||
          seg >= store.plan.PlanLineSegCounts[static_cast<std::size_t>(line)])
        return sec.SectionGL;
      const TPlanLineRec& s = store.plan.Line(line, seg);
      const bool arc = s.Kind() == 2;
      const int a = PointOf(arc ? s.ArcFrom() : s.FromPoint());
      const int b = PointOf(arc ? s.ArcTo() : s.ToPoint());
      return (ground(a) + ground(b)) / 2;
    }
    case 99: return sec.SectionGL;
    default: return 0;
  }
}

// Interpolates between the first pair of neighbouring entries that spans s. Between (0, 0.0) and
// (4, -1.0), s = 1 gives -0.25. A distance that no pair spans takes the last entry's level.
float ProfileLevelAt(const SectionState& sec, float s) {
  const auto& p = sec.GroundProfile;
  for (std::size_t k = 0; k + 1 < p.size(); ++k) {
    const float a = p[k].distance, b = p[k + 1].distance;
    // Neighbours may run backwards in distance, hence the min and max.
    if (s < std::min(a, b) || s > std::max(a, b)) continue;
    // Two entries at the same distance would divide by zero below.
    if (b == a) return p[k].level;
    return p[k].level + (p[k + 1].level - p[k].level) * (s - a) / (b - a);
  }
  return p.empty() ? 0 : p.back().level;
}

// The name of the first other line that has a live segment starting or ending at the point; empty
// when no line meets it there or the grid has no name for that line.
std::string CrossingLineName(const TFszStore& store, int line, int point) {
  const auto& plan = store.plan;
  for (int l = 0; l < plan.PlanLineCount; ++l) {
    if (l == line) continue;
    for (int j = 0; j < plan.PlanLineSegCounts[static_cast<std::size_t>(l)]; ++j) {
      const TPlanLineRec& s = plan.Line(l, j);
      if (s.Kind() == -1) continue;
      const bool arc = s.Kind() == 2;
      if (PointOf(arc ? s.ArcFrom() : s.FromPoint()) == point || PointOf(arc ? s.ArcTo() : s.ToPoint()) == point) {
        if (static_cast<std::size_t>(l) >= store.grid.GridLineNames.size()) return {};
        return Trim(store.grid.GridLineNames[static_cast<std::size_t>(l)].Text());
      }
    }
  }
  return {};
}

// Rebuilds the whole section state for one line. A line out of range, or one without live
// segments, leaves empty lists and an extent of 0, which DrawVSection takes as nothing to draw.
// The outline buffers and lookup results are overwritten on the way.
void BuildSection(TFszStore& store, MemberWalk& walk, int line, float slabGL) {
  auto& sec = store.section;
  auto& g = store.exca;
  auto& plan = store.plan;
  sec.SectionGL = g.CurrentGL;
  sec.SectionSlabGL = slabGL;
  sec.SectionSegs.clear();
  sec.LinePoints.clear();
  sec.ExcaCuts.clear();
  sec.MemberCuts.clear();
  sec.ColumnCuts.clear();
  sec.GroundProfile.clear();
  sec.SectionLineLength = 0;
  sec.SectionExtent = 0;
  sec.SectionLowest = 9999;
  sec.SectionLine = line;
  if (line < 0 || line >= plan.PlanLineCount) return;

  // The line's kept segments.
  std::vector<int> segIndex;
  double L = 0;
  const int nseg = plan.PlanLineSegCounts[static_cast<std::size_t>(line)];
  for (int j = 0; j < nseg; ++j) {
    const TPlanLineRec& s = plan.Line(line, j);
    if (s.Kind() == -1) continue;
    const bool arc = s.Kind() == 2;
    const int a = PointOf(arc ? s.ArcFrom() : s.FromPoint());
    const int b = PointOf(arc ? s.ArcTo() : s.ToPoint());
    const TFloatPoint pa = PosOf(store, a), pb = PosOf(store, b);
    if (segIndex.empty()) {
      sec.SectionStartX = pa.X;
      sec.SectionStartY = pa.Y;
      sec.LinePoints.push_back(a);
    }
    // ArcLength is given the end point, the centre and the start point, each with Y before X.
    const float len = arc ? ArcLength(s.ArcR(), pb.Y, pb.X, s.ArcCY(), s.ArcCX(), pa.Y, pa.X)
                          : Dist(pa.X, pa.Y, pb.X, pb.Y);
    L += len;
    sec.SectionSegs.push_back({a, b, len});
    sec.LinePoints.push_back(b);
    segIndex.push_back(j);
  }
  sec.SectionLineLength = static_cast<float>(L);
  if (segIndex.empty()) return;

  // The elements on the line: one footing element per point.
  std::vector<std::int32_t> work = sec.LinePoints;
  std::vector<bool> marked(g.excavation.size(), false);
  for (std::size_t i = 0; i < g.excavation.size(); ++i) {
    TExcaElementRec& e = g.excavation[i];
    if (e.atri() == -1 || e.ptnum() <= 0) continue;
    // The lowest-level search further down takes only elements whose con is 0, so it is cleared
    // here on the live ones, whether or not they lie on the line.
    e.set_con(0);
    if (e.CPart() == excavation::kPartFooting) {
      auto it = std::find(work.begin(), work.end(), e.ci());
      if (it != work.end()) {
        work.erase(it);
        marked[i] = true;
      }
    } else if ((e.CPart() == excavation::kPartGirder && e.ci() == line) || e.CPart() == 99) {
      marked[i] = true;
    }
  }

  // The line prolonged by 50 m at both ends.
  const TFloatPoint end = PosOf(store, sec.LinePoints.back());
  SharedGeometry().ExtendLength = 50;
  ExtendSegment(sec.SectionStartX, sec.SectionStartY, end.X, end.Y, 50);
  // ExtendSegment leaves its result in the shared geometry object; it is copied at once, before
  // another call can replace it.
  const TFloatSegment ab{SharedGeometry().ExtPointAX, SharedGeometry().ExtPointAY, SharedGeometry().ExtPointBX,
                         SharedGeometry().ExtPointBY};

  for (std::size_t i = 0; i < g.excavation.size(); ++i) {
    if (!marked[i]) continue;
    const auto hits = FirstTwo(ab, ElementPolygon(g.excavation[i]));
    // Fewer than two crossings means there is no width to show.
    if (hits.size() < 2) continue;
    SectionCut c = CutOf(ab, hits[0], hits[1]);
    c.index = static_cast<std::int32_t>(i);
    c.colour = static_cast<Colour>(g.excavation[i].ccolor());
    sec.ExcaCuts.push_back(c);
  }
  OrderByStart(sec.ExcaCuts, ab);
  // Distance 0 is the start of the first excavation cut, or the start of the line when nothing is
  // excavated.
  if (!sec.ExcaCuts.empty()) {
    sec.SectionRefX = sec.ExcaCuts[0].startX;
    sec.SectionRefY = sec.ExcaCuts[0].startY;
  } else {
    sec.SectionRefX = sec.SectionStartX;
    sec.SectionRefY = sec.SectionStartY;
  }
  // No sign is needed here: the cuts are sorted and the first start is the reference, so no start
  // or end lies before it. Cuts of 0 to 3 and 5 to 9 give an extent of 9.
  for (auto& c : sec.ExcaCuts) {
    c.startX = Dist(sec.SectionRefX, sec.SectionRefY, c.startX, c.startY);
    c.endX = Dist(sec.SectionRefX, sec.SectionRefY, c.endX, c.endY);
    c.startY = c.endY = 0;
    sec.SectionExtent = std::max(sec.SectionExtent, c.endX);
  }

  // Member cuts: footings of the line's points, then the girder runs, which
  // are found without being drawn.
  auto& outlines = walk.outlines;
  auto& lk = walk.lookups;
  // The item kind and the strip-footing switch are shared with the other users of the outlines.
  // They are saved here and must be restored on every way out after this line.
  const std::int32_t keepKind = store.PlanItemKind;
  const std::uint8_t keepNuno = lk.NunoPass;
  lk.NunoPass = 0;
  store.PlanItemKind = kItemFooting;
  for (int p : sec.LinePoints) {
    const TPlanPointRec* pt = PointAt(store, p);
    if (!pt || pt->Name().empty()) continue;
    const std::string name = outlines.BuildFootingOutline(p);
    if (name.empty()) continue;
    // A footing outline is read as 12 buffer points and a four-sided column as 4. ColumnShape says
    // something about this outline only if LastWasColumn holds, as a lookup keeps older results.
    const int n = outlines.LastWasColumn() && lk.ColumnShape != 3 && lk.ColumnShape != 2 ? 4 : 12;
    // Shapes 2 and 3 store a centre and radius among the buffer points, so they cannot be walked
    // as a polygon.
    if (outlines.LastWasColumn() && (lk.ColumnShape == 2 || lk.ColumnShape == 3)) {
      const auto hits = ColumnCrossings(store.outline, lk.ColumnShape, ab);
      if (hits.size() < 2) continue;
      SectionCut c = CutOf(ab, hits[0], hits[1]);
      c.kind = 1;
      c.index = p;
      sec.MemberCuts.push_back(c);
      continue;
    }
    const auto hits = FirstTwo(ab, Buffer(store.outline.FootingPtsX, store.outline.FootingPtsY, n));
    if (hits.size() < 2) continue;
    SectionCut c = CutOf(ab, hits[0], hits[1]);
    c.kind = 1;
    c.index = p;
    sec.MemberCuts.push_back(c);
  }
  store.PlanItemKind = kItemGirder;
  int s = 0;
  for (int round = 0; s < nseg && round < kMaxRunRounds; ++round) {
    int first = s, last = s;
    const TPlanLineRec& seg = plan.Line(line, s);
    // A skipped segment forms a run of its own, so the loop passes over it in one step. A run of
    // segments 0 to 2 makes the next round start at 3.
    if (seg.Kind() != -1) RunBounds(plan, line, s, false, first, last);
    const TPlanLineRec& head = plan.Line(line, first);
    if (head.Kind() != -1 && !head.GirderName().empty() && outlines.BuildGirderOutline(line, first, last)) {
      std::vector<TFloatPoint> poly;
      for (int i = 0; i < 8; ++i)
        poly.push_back({store.outline.GirderPtsX[static_cast<std::size_t>(i)],
                        store.outline.GirderPtsY[static_cast<std::size_t>(i)]});
      const auto hits = FirstTwo(ab, poly);
      if (hits.size() >= 2) {
        SectionCut c = CutOf(ab, hits[0], hits[1]);
        c.kind = 2;
        c.first = first;
        c.last = last;
        sec.MemberCuts.push_back(c);
      }
    }
    s = last + 1;
  }
  OrderByStart(sec.MemberCuts, ab);
  // Members can start before the first excavation cut, so these distances carry a sign, unlike
  // those of the excavation cuts.
  ToSignedDistances(sec.MemberCuts, ab, sec.SectionRefX, sec.SectionRefY);
  // Widens the length used for scaling when the members reach further. With an extent of 10.2 and
  // a line of 10, members from -0.5 to 10.5 make it 11. From here on the field may exceed the true
  // line length.
  if (!sec.MemberCuts.empty()) {
    const float span = std::fabs(sec.MemberCuts.back().endX - sec.MemberCuts.front().startX);
    if (span > sec.SectionExtent && span > sec.SectionLineLength) sec.SectionLineLength = span;
  }

  // Column cuts: the column standing on each point (this floor's, or the
  // floor above's on a footing).
  lk.NunoPass = 1;
  store.PlanItemKind = kItemFooting;
  for (int p : sec.LinePoints) {
    const TPlanPointRec* pt = PointAt(store, p);
    if (!pt || pt->Name().empty()) continue;
    std::string name = outlines.BuildFootingOutline(p);
    // When the point carries no column on this floor, the outline is built again with UpperPass
    // set. The flag is cleared at once so that later outlines work on this floor.
    if (!outlines.LastWasColumn()) {
      plan.UpperPass = 1;
      name = outlines.BuildFootingOutline(p);
      plan.UpperPass = 0;
    }
    if (name.empty() || !outlines.LastWasColumn()) continue;
    const auto hits = ColumnCrossings(store.outline, lk.ColumnShape, ab);
    if (hits.size() < 2) continue;
    SectionCut c = CutOf(ab, hits[0], hits[1]);
    c.kind = 1;
    c.index = p;
    sec.ColumnCuts.push_back(c);
  }
  // The lookups read this same flag; left set, it would make the column lookups in DrawVSection
  // search the floor above.
  plan.UpperMatched = 0;
  lk.NunoPass = keepNuno;
  store.PlanItemKind = keepKind;
  if (!sec.ColumnCuts.empty()) {
    OrderByStart(sec.ColumnCuts, ab);
    ToSignedDistances(sec.ColumnCuts, ab, sec.SectionRefX, sec.SectionRefY);
    const float span = std::fabs(sec.ColumnCuts.back().endX - sec.ColumnCuts.front().startX);
    if (span > sec.SectionLineLength) sec.SectionLineLength = span;
  }

  // Ground profile and the lowest level.
  const float refA = Dist(ab.X1, ab.Y1, sec.SectionRefX, sec.SectionRefY);
  std::vector<float> levels;
  // A point without a level takes the slab's ground level in the profile, whereas the depths of
  // footing elements below fall back on SectionGL.
  for (int p : sec.LinePoints) {
    const TPlanPointRec* pt = PointAt(store, p);
    const float gl = pt ? pt->GroundLevel() : 9999.0f;
    levels.push_back(IsNoneValue(gl) ? sec.SectionSlabGL : gl);
  }
  // The end levels are carried out to -100 and 100 m so that the ground line runs past the figure.
  // This extra first entry puts line point k at profile entry k + 1, which the code below and
  // DrawVSection rely on.
  sec.GroundProfile.push_back({-100, levels.front()});
  for (std::size_t k = 0; k < sec.LinePoints.size(); ++k) {
    const TFloatPoint q = PosOf(store, sec.LinePoints[k]);
    float d = Dist(sec.SectionRefX, sec.SectionRefY, q.X, q.Y);
    if (Dist(ab.X1, ab.Y1, q.X, q.Y) < refA) d = -d;
    sec.GroundProfile.push_back({d, levels[k]});
  }
  sec.GroundProfile.push_back({100, levels.back()});

  auto consider = [&](float v) { sec.SectionLowest = std::min(sec.SectionLowest, v); };
  for (int p : sec.LinePoints) {
    for (const TExcaElementRec& e : g.excavation) {
      // Only the first live footing element of a point counts. Its depth is added to the ground
      // level, so -1.5 at a ground of 0.2 reaches -1.3.
      if (e.con() != 0 || e.CPart() != excavation::kPartFooting || e.ci() != p) continue;
      const TPlanPointRec* pt = PointAt(store, p);
      const float gl = pt && !IsNoneValue(pt->GroundLevel()) ? pt->GroundLevel() : sec.SectionGL;
      consider(e.Cdepth() + gl);
      break;
    }
  }
  // Segment k lies between profile entries k + 1 and k + 2. With levels 0.4 and 0.0 there and a
  // depth of -1.5, the bottom is -1.5 + 0.2 = -1.3.
  for (std::size_t k = 0; k < segIndex.size(); ++k) {
    for (const TExcaElementRec& e : g.excavation) {
      if (e.con() != 0 || e.CPart() != excavation::kPartGirder || e.ci() != line || e.cj() != segIndex[k]) continue;
      consider(e.Cdepth() + (sec.GroundProfile[k + 1].level + sec.GroundProfile[k + 2].level) / 2);
      break;
    }
  }
  sec.SectionRange = sec.SectionLowest;
}

// Paints the section built last into a W by H area. The order of the steps matters, as later
// figures cover earlier ones and the fills depend on outlines already drawn.
void DrawVSection(TFszStore& store, SectionLookups& lk, Canvas& canvas, int W, int H, float upperFloorLevel) {
  auto& sec = store.section;
  // Besides avoiding a division by zero, this ensures that SectionSegs is not empty further down,
  // because an extent above 0 needs an excavation cut and so a kept segment.
  if (sec.SectionExtent < 0.001f) return;
  // The smaller of the width and height scales wins, with 40 pixels left as margin. W 640 and an
  // extent of 12 give 50 pixels per metre; H 340 and a range of -10 give 30, so 30 is used.
  double scale = (W - 40) / static_cast<double>(sec.SectionExtent);
  if (sec.SectionExtent < sec.SectionLineLength) scale = (W - 40) / static_cast<double>(sec.SectionLineLength);
  if (std::fabs(sec.SectionRange) > 0) {
    const double v = (H - 40) / std::fabs(static_cast<double>(sec.SectionRange));
    if (v < scale) scale = v;
  }
  sec.SectionScale = static_cast<float>(scale);
  // Centres the extent: at 30 pixels per metre, 12 m in a width of 640 start at 320 - 180 = 140.
  sec.SectionOriginX = W / 2 - Round(sec.SectionExtent / 2 * scale);
  sec.SectionBaseY = H - 20;
  // Device y grows downwards, so the lowest level sits on the base line and higher levels get
  // smaller values. With base 320, lowest -10 and scale 30, level 0 lands at y 20.
  auto Y = [&](double v) { return sec.SectionBaseY + Round((sec.SectionLowest - v) * scale); };
  auto X = [&](double s) { return sec.SectionOriginX + Round(s * scale); };

  Font font;
  font.face = "ＭＳゴシック";
  font.height = 11;
  font.weight = 0;
  canvas.SetFont(font);

  // Ground line and sky.
  canvas.SetPen({colours::Gray, 1, PenStyle::Solid, PenMode::Copy});
  std::vector<Point> ground;
  for (const auto& e : sec.GroundProfile) ground.push_back({X(e.distance), Y(e.level)});
  canvas.Polyline(ground);
  canvas.SetBrush({kSectionSkyColour, BrushStyle::Solid});
  // The sky is filled from the top left corner and stops at the gray ground line, which therefore
  // has to be drawn first and cross the whole view.
  canvas.FloodFill(2, 2, colours::Gray);

  // Excavation bands.
  canvas.SetBrush({colours::Gray, BrushStyle::Solid});
  for (const auto& c : sec.ExcaCuts) {
    const float gl = CutGroundLevel(store, c.index);
    // The bottom is flat, counted from the element's own ground level, while the top edge follows
    // the profile at both ends.
    const float bottom = gl + store.exca.excavation[static_cast<std::size_t>(c.index)].Cdepth();
    const Point p0{X(c.startX), Y(bottom)}, p1{X(c.endX), Y(bottom)};
    const Point p2{X(c.endX), Y(ProfileLevelAt(sec, c.endX))}, p3{X(c.startX), Y(ProfileLevelAt(sec, c.startX))};
    canvas.SetBrush({colours::Gray, BrushStyle::Clear});
    canvas.Polygon({p0, p1, p2, p3});
    canvas.SetBrush({colours::Gray, BrushStyle::Solid});
    // The fill starts at the middle of a diagonal, inside the gray outline just drawn.
    canvas.FloodFill((p0.x + p2.x) / 2, (p0.y + p2.y) / 2, colours::Gray);
  }

  auto filledRect = [&](int x1, int y1, int x2, int y2, Colour edge, Colour fill) {
    canvas.SetPen({edge, 1, PenStyle::Solid, PenMode::Copy});
    canvas.SetBrush({fill, BrushStyle::Solid});
    canvas.Polygon({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
  };

  // Girders first, then footings.
  const int line = sec.SectionSegs.empty() ? -1 : sec.SectionLine;
  // The runs come first so that the footing figures cover their ends.
  for (const auto& c : sec.MemberCuts) {
    if (c.kind != 2) continue;
    if (line >= 0 && line < store.plan.PlanLineCount) {
      const std::string name = store.plan.Line(line, c.first).GirderName();
      if (!name.empty()) lk.FindGirderSection(name);
    }
    const int x1 = X(c.startX), x2 = X(c.endX);
    // For a girder SecLevel is the top and SecDepth the height below it. The footing code further
    // down uses SecDepth differently.
    const float top = lk.SecLevel, bottom = lk.SecLevel - lk.SecDepth;
    filledRect(x1, Y(bottom), x2, Y(top), colours::Black, colours::Silver);
    // The lower layers stack downwards from the underside. A bottom at -1.0 with layers of 0.05
    // and 0.10 gives edges at -1.05 and -1.15; a layer of no thickness is left out.
    if (std::fabs(lk.LowerThick1) > 0.001f)
      filledRect(x1, Y(bottom - lk.LowerThick1), x2, Y(bottom), colours::Black, colours::Silver);
    if (std::fabs(lk.LowerThick2) > 0.001f)
      filledRect(x1, Y(bottom - lk.LowerThick1 - lk.LowerThick2), x2, Y(bottom - lk.LowerThick1), colours::Maroon,
                 colours::Maroon);
  }
  for (const auto& c : sec.MemberCuts) {
    if (c.kind != 1) continue;
    const TPlanPointRec* pt = PointAt(store, c.index);
    if (!pt) continue;
    const std::string name = pt->Name();
    // The lookup takes the kind by reference, so each cut passes its own fresh variable.
    std::uint8_t kind = pt->IsColumn() ? 1 : 0;
    lk.FindFootingSection(kind, name);
    // For a footing SecDepth is the level of the underside itself, and FootingVal1 is the height
    // of the body above it.
    const float base = lk.SecDepth, body = base + lk.FootingVal1;
    const int x1 = X(c.startX), x2 = X(c.endX);
    // The outline runs along the underside and up the right side, then around the column stub if
    // there is one, and closes down the left side.
    std::vector<Point> fig{{x1, Y(base)}, {x2, Y(base)}, {x2, Y(body)}};
    SectionCut* col = nullptr;
    for (auto& k : sec.ColumnCuts)
      if (k.index == c.index) col = &k;
    if (col) {
      const int top = Y(body + lk.FootingVal2);
      fig.push_back({X(col->endX), Y(body)});
      fig.push_back({X(col->endX), top});
      fig.push_back({X(col->startX), top});
      fig.push_back({X(col->startX), Y(body)});
      // Kept in the cut so that the column loop below starts exactly where this stub ends; the
      // footings must therefore be drawn before the columns.
      col->topY = top;
    }
    fig.push_back({x1, Y(body)});
    // The outline is drawn in white first because the fill stops at white only and so covers the
    // black girder edges underneath. It is then redrawn in black.
    canvas.SetPen({colours::White, 1, PenStyle::Solid, PenMode::Copy});
    canvas.SetBrush({colours::Silver, BrushStyle::Clear});
    canvas.Polygon(fig);
    canvas.SetBrush({colours::Silver, BrushStyle::Solid});
    canvas.FloodFill((x1 + x2) / 2, (Y(base) + Y(body)) / 2, colours::White);
    canvas.SetPen({colours::Black, 1, PenStyle::Solid, PenMode::Copy});
    canvas.SetBrush({colours::Silver, BrushStyle::Clear});
    canvas.Polygon(fig);
    // The layers under a footing stick out 0.1 m beyond it on both sides.
    const int wx1 = X(c.startX - 0.1), wx2 = X(c.endX + 0.1);
    if (std::fabs(lk.LowerThick1) > 0.001f)
      filledRect(wx1, Y(base - lk.LowerThick1), wx2, Y(base), colours::Black, colours::Silver);
    if (std::fabs(lk.LowerThick2) > 0.001f)
      filledRect(wx1, Y(base - lk.LowerThick1 - lk.LowerThick2), wx2, Y(base - lk.LowerThick1), colours::Maroon,
                 colours::Maroon);
  }
  for (const auto& c : sec.ColumnCuts) {
    const TPlanPointRec* pt = PointAt(store, c.index);
    if (!pt) continue;
    // The column ends at the point's own bottom level if it has one, otherwise at the level of the
    // floor above.
    const float topLevel = IsNoneValue(pt->BottomLevel()) ? upperFloorLevel : pt->BottomLevel();
    const int x1 = X(c.startX), x2 = X(c.endX), yb = c.topY, yt = Y(topLevel);
    // Yellow serves as the fill border here, as white did for the footings, before the black
    // outline replaces it.
    canvas.SetPen({colours::Yellow, 1, PenStyle::Solid, PenMode::Copy});
    canvas.SetBrush({colours::Silver, BrushStyle::Clear});
    canvas.Polygon({{x1, yb}, {x2, yb}, {x2, yt}, {x1, yt}});
    canvas.SetBrush({colours::Silver, BrushStyle::Solid});
    canvas.FloodFill((x1 + x2) / 2, (yb + yt) / 2, colours::Yellow);
    canvas.SetPen({colours::Black, 1, PenStyle::Solid, PenMode::Copy});
    canvas.SetBrush({colours::Silver, BrushStyle::Clear});
    canvas.Polygon({{x1, yb}, {x2, yb}, {x2, yt}, {x1, yt}});
  }

  // Level lines and the depth.
  canvas.SetPen({kSectionLevelColour, 1, PenStyle::Solid, PenMode::Copy});
  for (int y : {sec.SectionBaseY, Y(0), Y(sec.SectionGL)}) {
    canvas.MoveTo(0, y);
    canvas.LineTo(W, y);
  }
  const int yl = sec.SectionBaseY, yg = Y(sec.SectionGL);
  canvas.MoveTo(10, yl);
  canvas.LineTo(10, yg);
  // Turns the arrowheads outwards whichever level is higher. With the ground above the lowest
  // level, the strokes run 4 pixels up from the lower tip and 4 down from the upper one.
  const int dir = yg < yl ? 1 : -1;
  for (int y : {yl, yg}) {
    const int d = y == yl ? -dir : dir;
    canvas.MoveTo(7, y + 4 * d);
    canvas.LineTo(10, y);
    canvas.LineTo(14, y + 4 * d);
  }
  canvas.SetBrush({colours::White, BrushStyle::Clear});
  Font turned = font;
  turned.escapement = 900;
  turned.colour = colours::Blue;
  canvas.SetFont(turned);
  // In millimetres with its sign: a lowest level of -1.5 and a ground of 0.2 print as -1700.
  const std::string depth = std::to_string(Round((sec.SectionLowest - sec.SectionGL) * 1000.0));
  const int tw = canvas.TextWidth(depth);
  // The turned text runs upwards from its start, so half its width is added to centre it between
  // the two levels.
  canvas.TextOut(5, (yl + yg) / 2 + tw / 2, depth);
  Font labels = font;
  labels.colour = colours::Blue;
  canvas.SetFont(labels);
  canvas.TextOut(W - 35, yg + 2, "Current");
  canvas.TextOut(W - 35, sec.SectionBaseY - 12, "Lowest");
  canvas.TextOut(W - 35, Y(0) - 12, "Slab");

  // Grid marks with the crossing lines' names and the spans.
  int G = Round(Dist(sec.SectionStartX, sec.SectionStartY, sec.SectionRefX, sec.SectionRefY) * scale);
  if (!sec.GroundProfile.empty() && sec.GroundProfile.size() > 1 && sec.GroundProfile[1].distance < 0) G = -G;
  canvas.SetFont(font);
  std::vector<int> marks;
  double along = 0;
  // One mark more than there are segments: the last one takes the end point of the final segment.
  for (std::size_t k = 0; k <= sec.SectionSegs.size(); ++k) {
    // The running length is rounded afresh for each mark, so rounding errors do not add up along
    // the line.
    const int x = sec.SectionOriginX + G + Round(along * scale);
    marks.push_back(x);
    canvas.SetPen({kSectionLevelColour, 1, PenStyle::Solid, PenMode::Copy});
    canvas.MoveTo(x, 0);
    canvas.LineTo(x, H);
    const int point = k < sec.SectionSegs.size() ? sec.SectionSegs[k].from : sec.SectionSegs.back().to;
    const std::string name = CrossingLineName(store, line, point);
    // Moves the name left by half its estimated width, 4 pixels for each unit of length.
    canvas.TextOut(x - 4 * static_cast<int>(Cp932Length(name)), 2, name);
    if (k < sec.SectionSegs.size()) along += sec.SectionSegs[k].length;
  }
  for (std::size_t k = 0; k + 1 < marks.size(); ++k) {
    const int a = marks[k], b = marks[k + 1];
    canvas.SetPen({kSectionLevelColour, 1, PenStyle::Solid, PenMode::Copy});
    canvas.MoveTo(a, H - 5);
    canvas.LineTo(b, H - 5);
    canvas.MoveTo(a + 4, H - 8);
    canvas.LineTo(a, H - 5);
    canvas.LineTo(a + 4, H - 2);
    canvas.MoveTo(b - 4, H - 8);
    canvas.LineTo(b, H - 5);
    canvas.LineTo(b - 4, H - 2);
    // Spans are printed in millimetres: 6.0 m gives 6000, which starts 12 pixels left of the
    // middle at 3 pixels a digit.
    const std::string span = std::to_string(Round(sec.SectionSegs[k].length * 1000.0));
    canvas.TextOut((a + b) / 2 - 3 * static_cast<int>(span.size()), H - 10 - 11, span);
  }
}

}  // namespace mirn::plan
