// The two spans of the mat slab in hand from its clear outline.
#include <cmath>

#include "members/mat_slab_geometry.h"

namespace mirn::members {

using namespace calc;

namespace {

struct Pt {
  float X = 0, Y = 0;
};

long double Dist(Pt p, Pt q) { return std::hypot(static_cast<long double>(q.X) - p.X, static_cast<long double>(q.Y) - p.Y); }

// Direction of q seen from p as a fraction of a full turn from +X.
long double Theta(Pt p, Pt q) {
  const float r = static_cast<float>(Dist(p, q));
  // Coincident points have no direction; 0 is returned before ArcTurn is given a zero radius.
  if (r <= 0) return 0;
  return ArcTurn(p.X + r, p.Y, p.X, p.Y, q.X, q.Y, r);
}

// Dropping the sign makes unwrapped differences harmless: 0.25 and -0.75 of a turn both give 1.
long double AbsSinTurn(long double turns) { return std::fabs(std::sin(kTwoPi * turns)); }

}  // namespace

float ArcEdgeSegmentArea(const CalcRun& run, int edge) {
  const auto& w = run.Work.s;
  const auto k = static_cast<std::size_t>(edge);
  const TFloatPoint a{w.MatCornerX[k], w.MatCornerY[k]}, b{w.MatCornerX[k + 1], w.MatCornerY[k + 1]};
  const TArcRec& arc = w.EdgeFaceArc[k];
  const TFloatPoint c{arc.CX, arc.CY};
  const float r = std::fabs(arc.R);
  // The end points are swapped when the edge runs against its line, so the arc is measured in the
  // line's own direction. The area carries no sign for that; ComputeMatSlabSpans adds or subtracts
  // it.
  return w.EdgeDir[k] == 1 ? ArcSegmentAreaBetween(c, r, a, b) : ArcSegmentAreaBetween(c, r, b, a);
}

// Needs the corners and lengths from BuildMatSlabOutline. The spans are chosen so that, on a level
// slab, their product is the panel's area.
void ComputeMatSlabSpans(CalcRun& run) {
  PrepareMatSlabEdges(run);
  auto& w = run.Work.s;
  const int n = MatSlabEdgeCount(run);
  // Zeroed before the early return, so an unresolved slab does not keep the spans of the one
  // before.
  w.SpanLong = 0;
  w.SpanShort = 0;
  if (w.MatSlabUnresolved || w.MatSlabSegmentsOver) return;  // no outline to measure
  auto P = [&](int k) { return Pt{w.MatCornerX[static_cast<std::size_t>(k)], w.MatCornerY[static_cast<std::size_t>(k)]}; };
  auto E = [&](int k) { return static_cast<long double>(w.EdgeLength[static_cast<std::size_t>(k)]); };
  auto A = [&](int k) { return static_cast<long double>(w.EdgeLevelA[static_cast<std::size_t>(k)]); };
  auto B = [&](int k) { return static_cast<long double>(w.EdgeLevelB[static_cast<std::size_t>(k)]); };
  auto order = [&](long double x, long double y) {  // the larger is the long span
    if (x < y) {
      w.SpanLong = static_cast<float>(y);
      w.SpanShort = static_cast<float>(x);
    } else {
      w.SpanLong = static_cast<float>(x);
      w.SpanShort = static_cast<float>(y);
    }
  };
  // A triangle gives half its base and its height. Base 6 and height 4 on one level give spans 4
  // and 3, whose product 12 is the area.
  if (n == 3) {
    const Pt p0 = P(0), p1 = P(1), p2 = P(2);
    const long double base = Dist(p0, p1);
    const long double height = AbsSinTurn(Theta(p0, p2) - Theta(p0, p1)) * Dist(p0, p2);
    const long double b2 = std::sqrt(base * base + (A(0) - B(0)) * (A(0) - B(0)));
    // Height difference between the middle of the base and the apex; B(1) is the level where edge
    // 1 ends, at corner 2.
    const long double rise = (A(0) + B(0)) / 2 - B(1);
    const long double h2 = std::sqrt(height * height + rise * rise);
    if (b2 / 2 < h2) {
      w.SpanLong = static_cast<float>(h2);
      w.SpanShort = static_cast<float>(b2 / 2);
    } else {
      w.SpanLong = static_cast<float>(b2 / 2);
      w.SpanShort = static_cast<float>(h2);
    }
  } else if (n == 4) {
    Pt p[4];
    for (int k = 0; k < 4; ++k) p[k] = P(k);
    long double alpha[4];
    // Corner angle in turns, from the direction of the next corner to that of the previous one. It
    // is not wrapped, so a right angle can come out as -0.75.
    for (int k = 0; k < 4; ++k) alpha[k] = Theta(p[k], p[(k + 3) % 4]) - Theta(p[k], p[(k + 1) % 4]);
    const float tol = 0.001f;
    bool right = false;
    // One right corner is enough: with both pairs of opposite sides equal, the other three are
    // right as well. This also covers corners whose value came out unwrapped.
    for (long double a : alpha) right = right || std::fabs(static_cast<float>(a) - 0.25f) < tol;
    const bool rectangle = std::fabs(static_cast<float>(E(0) - E(2))) < tol &&
                           std::fabs(static_cast<float>(E(1) - E(3))) < tol && right;
    const bool par02 = std::fabs(static_cast<float>(Theta(p[0], p[1]) - Theta(p[3], p[2]))) < tol;
    const bool par13 = std::fabs(static_cast<float>(Theta(p[1], p[2]) - Theta(p[0], p[3]))) < tol;
    if (rectangle) {
      if (E(0) < E(1)) {
        w.SpanLong = static_cast<float>(E(1));
        w.SpanShort = static_cast<float>(E(2));
      } else {
        w.SpanLong = static_cast<float>(E(0));
        w.SpanShort = static_cast<float>(E(1));
      }
    } else if (par02 || par13) {
      long double m = 0, h = 0, d = 0;
      if (par02) {
        // Mean of the parallel sides by the distance between them. Sides 6 and 4 at distance 3
        // give 5 and 3, product 15. A level difference d between the two sides lengthens the
        // distance along the slope, so 3 with d = 4 becomes 5.
        m = (E(0) + E(2)) / 2;
        h = AbsSinTurn(alpha[0]) * Dist(p[0], p[3]);
        d = std::fabs((A(0) + B(0)) / 2 - (A(2) + B(2)) / 2);
      } else {
        m = (E(1) + E(3)) / 2;
        h = AbsSinTurn(alpha[1]) * Dist(p[0], p[1]);
        d = std::fabs((A(1) + B(1)) / 2 - (A(3) + B(3)) / 2);
      }
      order(m, std::sqrt(h * h + d * d));
    } else {
      // Two triangles along the diagonal inside the panel: the one from a
      // re-entrant corner, where the corner value wrapped into 0..1 and
      // taken on the panel's side exceeds a half turn.
      long double twiceArea = 0;
      // Twice the signed area, taken from corner 0. It is negative for a clockwise panel, where
      // the wrapped corner value measures the outside and has to be turned into 1 - turn.
      for (int k = 0; k < 4; ++k) {
        const Pt a = p[k], b = p[(k + 1) % 4];
        twiceArea += (static_cast<long double>(a.X) - p[0].X) * (static_cast<long double>(b.Y) - p[0].Y) -
                     (static_cast<long double>(b.X) - p[0].X) * (static_cast<long double>(a.Y) - p[0].Y);
      }
      auto inside = [&](int k) {
        const long double turn = WrapTurn(alpha[k]);
        return twiceArea < 0 ? 1 - turn : turn;
      };
      long double t1 = 0, t2 = 0;
      // A re-entrant corner at 1 or 3 needs the diagonal between those two; otherwise the one from
      // 0 to 2 lies inside.
      if (inside(1) > 0.5L || inside(3) > 0.5L) {
        const long double diag = Dist(p[1], p[3]);
        t1 = E(1) / 2 * AbsSinTurn(Theta(p[1], p[3]) - Theta(p[1], p[2])) * diag;
        t2 = E(3) / 2 * AbsSinTurn(Theta(p[3], p[1]) - Theta(p[3], p[0])) * diag;
      } else {
        const long double diag = Dist(p[0], p[2]);
        t1 = E(0) / 2 * AbsSinTurn(Theta(p[0], p[2]) - Theta(p[0], p[1])) * diag;
        t2 = E(2) / 2 * AbsSinTurn(Theta(p[2], p[0]) - Theta(p[2], p[3])) * diag;
      }
      // Both spans become the side of a square of equal area: triangles of 20 and 16 give 6 and 6.
      w.SpanLong = w.SpanShort = static_cast<float>(std::sqrt(t1 + t2));
    }
  } else if (n >= 5 && run.Flags.PassFlag == 0) {
    WarnMatSlab(run, matslab_text::kSpans);
  }
  bool arcs = false;
  long double sum = 0;
  for (int k = 0; k < n; ++k) {
    const auto i = static_cast<std::size_t>(k);
    if (w.EdgeKind[i] != 2) continue;
    arcs = true;
    const long double area = ArcEdgeSegmentArea(run, k);
    // A segment is added when the edge follows its line and subtracted when it runs against it.
    sum += w.EdgeDir[i] == 1 ? area : -area;
  }
  if (arcs) {
    // The curved edges correct the straight-sided area, and both spans become the side of the
    // equal square: 6 by 4 with segments of +1 gives 25, so 5 and 5. The root is taken of the
    // absolute value, and a negative total puts its sign on the spans.
    const long double x = static_cast<long double>(w.SpanLong) * w.SpanShort + sum;
    const float side = static_cast<float>(std::sqrt(std::fabs(x)));
    w.SpanLong = x < 0 ? -side : side;
    w.SpanShort = w.SpanLong;
  }
}

}  // namespace mirn::members
