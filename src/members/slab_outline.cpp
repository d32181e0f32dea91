// The net outline of the slab in hand: spans from its corners.
#include <cmath>

#include "calc/line_geometry.h"
#include "core/number_format.h"
#include "members/slab_pass.h"

namespace mirn::members {

using namespace calc;

namespace {

// Reduces the outline in SlabWork to two spans, L and S, whose product stands for the slab's area.
// ComputeSlabOutline has ResolveSlabEdges fill the edges first, then SpansOfOutline picks a rule
// by the number of corners, and the result goes to SlabL and SlabS. Differences in level lengthen
// the spans of triangles and trapezoids, and arc edges finally replace both spans by the side of
// an equal square. Directions are fractions of a turn, so 0.25 is a right angle.
struct Pt {
  long double x, y;
};

Pt Corner(const SlabWork& sw, int i) { return {sw.CornerX[static_cast<std::size_t>(i)], sw.CornerY[static_cast<std::size_t>(i)]}; }

long double Dist(Pt a, Pt b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Direction of a to b as a fraction of a turn counter-clockwise from the x axis, 0..1.
long double Az(Pt a, Pt b) {
  long double t = std::atan2(b.y - a.y, b.x - a.x) / kTwoPi;
  if (t < 0) t += 1;
  return t;
}

// A difference of two directions brought into 0..1.
long double Turn(long double d) {
  // fmod keeps the sign of its argument, so a negative rest needs one more turn: -0.25 becomes
  // 0.75.
  d = std::fmod(d, 1.0L);
  if (d < 0) d += 1;
  return d;
}

long double SinTurn(long double f) { return std::sin(kTwoPi * f); }

bool Equal(long double a, long double b) { return std::fabs(a - b) < 0.001L; }
bool SameDirection(long double a, long double b) {
  const long double d = Turn(a - b);
  // The second test catches directions on either side of the zero axis: 0.9998 and 0.0001 differ
  // by 0.9997, yet are the same direction.
  return d < 0.001L || d > 1 - 0.001L;
}

}  // namespace

int SlabWork::EdgeCount() const {
  for (int i = 0; i < kEdges; ++i) {
    if (EdgeEntry[static_cast<std::size_t>(i)] > 9000) return i;
  }
  return 19;
}

// With first indices 0, 9999, 3 and then only 9999, and five segments, edge 0 gets [0, 3), edge 1
// the empty {0, 0} and edge 2 [3, 5).
std::pair<int, int> SlabWork::SegmentsOfEdge(int e) const {
  const std::int32_t first = FirstSegmentIndex[static_cast<std::size_t>(e)];
  if (first >= 9999) return {0, 0};
  // The edge's segments end where the next edge with segments begins.
  int last = static_cast<int>(Segments.size());
  for (int n = e + 1; n < kEdges; ++n) {
    const std::int32_t next = FirstSegmentIndex[static_cast<std::size_t>(n)];
    if (next < 9999) {
      last = next;
      break;
    }
  }
  return {first, std::min(last, static_cast<int>(Segments.size()))};
}

float ArcEdgeSegmentArea(const SlabWork& sw, int i) {
  const TArcRec& arc = sw.Arcs[static_cast<std::size_t>(i)];
  const auto k = static_cast<std::size_t>(i);
  const TFloatPoint a{sw.CornerX[k], sw.CornerY[k]}, b{sw.CornerX[k + 1], sw.CornerY[k + 1]};
  const TFloatPoint c{arc.CX, arc.CY};
  const float r = std::fabs(arc.R);
  // The flag tells which way the edge follows its arc; the end points are swapped when it runs
  // against it, so both cases describe the same arc.
  return sw.EdgeFlag[k] == 1 ? ArcSegmentAreaBetween(c, r, a, b) : ArcSegmentAreaBetween(c, r, b, a);
}

SlabSpans SpansOfOutline(const SlabWork& sw) {
  SlabSpans out;
  const int n = sw.EdgeCount();
  auto L = [&](int i) -> long double { return sw.EdgeLength[static_cast<std::size_t>(i)]; };
  auto zs = [&](int i) -> long double { return sw.EdgeStart[static_cast<std::size_t>(i)]; };
  auto ze = [&](int i) -> long double { return sw.EdgeEnd[static_cast<std::size_t>(i)]; };
  long double sl = 0, ss = 0;
  const Pt p0 = Corner(sw, 0), p1 = Corner(sw, 1), p2 = Corner(sw, 2), p3 = Corner(sw, 3);
  if (n == 3) {
    const long double b = Dist(p0, p1);
    const long double h = std::fabs(SinTurn(Az(p0, p2) - Az(p0, p1))) * Dist(p0, p2);
    const long double bs = std::sqrt(b * b + (zs(0) - ze(0)) * (zs(0) - ze(0)));
    const long double dh = (zs(0) + ze(0)) / 2 - ze(1);
    const long double hs = std::sqrt(h * h + dh * dh);
    // Half the base times the height is the area. A flat triangle with base 6 and height 4 gives
    // L=4 and S=3, product 12; the larger value goes to L.
    if (bs / 2 < hs) {
      sl = hs;
      ss = bs / 2;
    } else {
      sl = bs / 2;
      ss = hs;
    }
  } else if (n == 4) {
    // Only a quarter turn counter-clockwise passes; the same corner walked clockwise would give
    // 0.75. Once opposite sides are equal, one right corner is enough to prove a rectangle.
    auto right = [](long double d) { return std::fabs(Turn(d) - 0.25L) < 0.001L; };
    const bool rect = Equal(L(0), L(2)) && Equal(L(1), L(3)) &&
                      (right(Az(p0, p3) - Az(p0, p1)) || right(Az(p1, p0) - Az(p1, p2)) ||
                       right(Az(p2, p1) - Az(p2, p3)) || right(Az(p3, p2) - Az(p3, p0)));
    auto larger = [&](long double w, long double h) {
      if (w < h) {
        sl = h;
        ss = w;
      } else {
        sl = w;
        ss = h;
      }
    };
    if (rect) {
      if (L(0) < L(1)) {
        sl = L(1);
        ss = L(2);
      } else {
        sl = L(0);
        ss = L(1);
      }
    } else if (SameDirection(Az(p0, p1), Az(p3, p2))) {
      // Trapezoid with edges 0 and 2 parallel: mean width by sloped distance. Sides 8 and 4 give
      // 6; a distance of 3 with a level difference of 4 gives 5, so L=6 and S=5.
      const long double w = (L(0) + L(2)) / 2;
      const long double d = std::fabs(SinTurn(Az(p0, p3) - Az(p0, p1))) * Dist(p0, p3);
      const long double dz = (zs(0) + ze(0)) / 2 - (zs(2) + ze(2)) / 2;
      larger(w, std::sqrt(d * d + dz * dz));
    } else if (SameDirection(Az(p1, p2), Az(p0, p3))) {
      const long double w = (L(1) + L(3)) / 2;
      const long double d = std::fabs(SinTurn(Az(p1, p0) - Az(p1, p2))) * Dist(p1, p0);
      const long double dz = (zs(1) + ze(1)) / 2 - (zs(3) + ze(3)) / 2;
      larger(w, std::sqrt(d * d + dz * dz));
    } else {
      long double a = 0;
      // An interior angle above half a turn at corner 1 or 3 means the diagonal between corners 0
      // and 2 would leave the outline, so the area is split along the other one. Levels play no
      // part in this branch.
      if (Turn(Az(p1, p0) - Az(p1, p2)) > 0.5L || Turn(Az(p3, p2) - Az(p3, p0)) > 0.5L) {
        a = L(1) / 2 * std::fabs(SinTurn(Az(p1, p3) - Az(p1, p2))) * Dist(p1, p3) +
            L(3) / 2 * std::fabs(SinTurn(Az(p3, p1) - Az(p3, p0))) * Dist(p3, p1);
      } else {
        a = L(0) / 2 * std::fabs(SinTurn(Az(p0, p2) - Az(p0, p1))) * Dist(p0, p2) +
            L(2) / 2 * std::fabs(SinTurn(Az(p2, p0) - Az(p2, p3))) * Dist(p2, p0);
      }
      // No natural pair of sides exists here, so both spans become the side of a square with the
      // same area.
      sl = ss = std::sqrt(a);
    }
  } else if (n > 4) {
    out.tooManyCorners = true;
  }
  out.L = static_cast<float>(sl);
  out.S = static_cast<float>(ss);
  bool arcs = false;
  long double c = 0;
  for (int i = 0; i < n; ++i) {
    if (sw.EdgeKinds[static_cast<std::size_t>(i)] != 2) continue;
    arcs = true;
    const long double a = ArcEdgeSegmentArea(sw, i);
    // An arc followed with flag 1 bulges outward and adds its segment; otherwise the segment is
    // cut out of the slab.
    c += sw.EdgeFlag[static_cast<std::size_t>(i)] == 1 ? a : -a;
  }
  if (arcs) {
    const long double area = static_cast<long double>(out.L) * out.S + c;
    long double side = std::sqrt(std::fabs(area));
    // The sign is kept so that ComputeSlab can see and report a cut larger than the slab. Spans 4
    // and 3 with a correction of +4 give 16, so both become 4.
    if (area < 0) side = -side;
    out.L = out.S = static_cast<float>(side);
  }
  return out;
}

void ComputeSlabOutline(CalcRun& run, SlabWork& sw) {
  ResolveSlabEdges(run, sw);
  auto& w = run.Work.s;
  const SlabSpans s = SpansOfOutline(sw);
  w.SlabL = s.L;
  w.SlabS = s.S;
  // ComputeSlab calls this three times per slab, with PassFlag 0 only on the first, so the message
  // appears once.
  if (s.tooManyCorners && run.Flags.PassFlag == 0) {
    run.Warn(std::string(slab_text::kCannotCompute) + "\r\n" + run.In.FloorName(run.Floor) + "       (#" +
             std::to_string(w.MemberIndex + 1) + ")    " + w.MemberName);
  }
}

}  // namespace mirn::members
