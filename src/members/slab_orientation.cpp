// The sense of a slab or mat-slab outline and its counter-clockwise twin.
#include "members/slab_orientation.h"

#include <cmath>
#include <optional>

#include "calc/line_geometry.h"
#include "calc/member_routines.h"

namespace mirn::members {

using namespace calc;
using excavation::TPlanLineRec;
using excavation::TSlabPlanRec;

namespace {

constexpr int kSlots = TSlabPlanRec::kVertexCount;

// Flat plan-line index of segment reference k; -1 when it is not in use or
// names no segment of the floor.
std::int32_t FlatOf(const CalcRun& run, const TSlabPlanRec& rec, int k) {
  const std::int32_t line = rec.LineRow(k), position = rec.LinePos(k);
  const FloorPlanData& plan = run.Store.Plan(run.Floor);
  if (line < 0 || line > 9000 || position < 0 || position > 9000 || line >= plan.LineCount) return -1;
  const std::int32_t flat = FirstSegmentOfLine(run, line, run.Floor) + position;
  return static_cast<std::size_t>(flat) < plan.PlanLineList.size() ? flat : -1;
}

struct Ends {
  std::int32_t from, to;
};
Ends EndsOf(const TPlanLineRec& s) {
  if (s.Kind() == 0) return {StoredPointIndex(s.FromPoint()), StoredPointIndex(s.ToPoint())};
  return {StoredPointIndex(s.ArcFrom()), StoredPointIndex(s.ArcTo())};
}

// Twice the signed area between the chord from a to b and the arc of
// segment s that the edge follows: the arc runs counter-clockwise, so an
// edge along it bulges to the chord's right.
long double TwiceArcSegment(const CalcRun& run, const TPlanLineRec& s, std::int32_t a, std::int32_t b) {
  const Ends e = EndsOf(s);
  const bool along = e.from == a || e.to == b || !(e.from == b || e.to == a);
  const TFloatPoint p = PointPosition(run, run.Floor, along ? a : b);
  const TFloatPoint q = PointPosition(run, run.Floor, along ? b : a);
  const long double cx = s.ArcCX(), cy = s.ArcCY(), r = std::fabs(static_cast<long double>(s.ArcR()));
  long double turn = std::atan2(q.Y - cy, q.X - cx) - std::atan2(p.Y - cy, p.X - cx);
  if (turn < 0) turn += kTwoPi;
  const long double twice = r * r * (turn - std::sin(turn));
  return along ? twice : -twice;
}

// Twice the signed area enclosed by the outline of the record on the floor in
// hand (y upward, positive counter-clockwise), each arc edge's segment
// between its chord and its arc counted, with the number of edges and of
// segment references the walk used; nothing when the outline cannot be
// walked.
struct OutlineSense {
  long double TwiceArea = 0;
  int Edges = 0, References = 0;
};

std::optional<OutlineSense> SenseOfOutline(const CalcRun& run, const TSlabPlanRec& rec) {
  const FloorPlanData& plan = run.Store.Plan(run.Floor);
  const auto points = plan.PlanPointList.size();
  auto vertex = [&](int i) -> std::int32_t {
    if (i >= kSlots) return 9999;
    const std::int32_t v = rec.Vertex(i);
    return v == -1 ? -1 : StoredPointIndex(v);  // -1 names no point for the mat-slab walk
  };
  const std::int32_t v0 = vertex(0);
  OutlineSense sense;
  int k = 0;
  for (int i = 0; i < kSlots; ++i) {
    const std::int32_t a = vertex(i);
    std::int32_t b = vertex(i + 1);
    if (b > 9000) b = v0;
    if (a < 0 || static_cast<std::size_t>(a) >= points || b < 0 || static_cast<std::size_t>(b) >= points) {
      return std::nullopt;
    }
    // The edge starts on its first reference and ends on the one reaching b.
    std::int32_t flat = k < kSlots ? FlatOf(run, rec, k) : -1;
    if (flat < 0) return std::nullopt;
    const TPlanLineRec& first = plan.PlanLineList[static_cast<std::size_t>(flat)];
    const Ends e = EndsOf(first);
    if (e.from != a && e.to != a) return std::nullopt;
    const TFloatPoint pa = PointPosition(run, run.Floor, a), pb = PointPosition(run, run.Floor, b);
    sense.TwiceArea += static_cast<long double>(pa.X) * pb.Y - static_cast<long double>(pb.X) * pa.Y;
    if (first.Kind() == 2) sense.TwiceArea += TwiceArcSegment(run, first, a, b);
    for (;;) {
      const Ends ends = EndsOf(plan.PlanLineList[static_cast<std::size_t>(flat)]);
      if (ends.from == b || ends.to == b) break;
      if (++k >= kSlots || (flat = FlatOf(run, rec, k)) < 0) return std::nullopt;
    }
    ++k;
    if (b == v0) {
      sense.Edges = i + 1;
      sense.References = k;
      return sense;
    }
  }
  return std::nullopt;
}

}  // namespace

TSlabPlanRec CounterClockwiseOutline(const CalcRun& run, const TSlabPlanRec& rec) {
  const std::optional<OutlineSense> sense = SenseOfOutline(run, rec);
  if (!sense || !(sense->TwiceArea < 0)) return rec;
  TSlabPlanRec out = rec;
  const int n = sense->Edges, m = sense->References;
  for (int j = 1; j < n; ++j) out.SetVertex(j, rec.Vertex(n - j));
  for (int j = 0; j < m; ++j) {
    out.SetLineRow(j, rec.LineRow(m - 1 - j));
    out.SetLinePos(j, rec.LinePos(m - 1 - j));
  }
  return out;
}

}  // namespace mirn::members
