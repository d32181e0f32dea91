#include "excavation/frame_widening.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "formula/formula.h"
#include "geometry/geometry.h"
#include "platform/dialogs.h"

namespace mirn::excavation {

const char* const kResizeFailedMessage = "Impossible to enlarge or shrinken the obj frame!";

namespace {

using Ext = long double;

struct P {
  float x = 0, y = 0;
};

constexpr float kRay = 300.0f;
constexpr int kMaxInnerTries = 10000;
constexpr std::int32_t kMassEditMode = 70;

float Dist(P a, P b) { return static_cast<float>(std::hypot(Ext(a.x) - b.x, Ext(a.y) - b.y)); }

bool Cross(P a1, P a2, P b1, P b2, P& out, std::int32_t mode = kIntersectDefault) {
  SharedGeometry().IntersectMode = mode;
  TFloatPoint p;
  const bool r = SegmentIntersection({a1.x, a1.y, a2.x, a2.y}, {b1.x, b1.y, b2.x, b2.y}, p);
  SharedGeometry().IntersectMode = kIntersectDefault;
  if (r) out = {p.X, p.Y};
  return r;
}

bool Inside(PolygonWork& w, P p) {
  SharedGeometry().IntersectMode = kIntersectEnds;
  const bool r = PointInWorkPolygon(w, p.x, p.y, kRay);
  SharedGeometry().IntersectMode = kIntersectDefault;
  return r;
}

// Whether segment a-b crosses an edge of the outline other than edge skip.
bool CrossesOutline(const std::vector<P>& pts, int skip, P a, P b) {
  const int n = static_cast<int>(pts.size());
  for (int e = 0; e < n; ++e) {
    if (e == skip) continue;
    P c;
    if (Cross(a, b, pts[static_cast<std::size_t>(e)], pts[static_cast<std::size_t>((e + 1) % n)], c)) return true;
  }
  return false;
}

// The centroid of an inner triangle on edge k of the outline in the work
// polygon; false when none is found.
bool InnerPoint(PolygonWork& w, const std::vector<P>& pts, int k, P& c) {
  const int n = static_cast<int>(pts.size());
  const P pk = pts[static_cast<std::size_t>(k)];
  const P pk1 = pts[static_cast<std::size_t>((k + 1) % n)];
  int j = k + 2;
  if (j > n - 1) j -= n;
  for (int tries = 0; tries < kMaxInnerTries; ++tries) {
    if (j != k && j != (k + 1) % n) {
      const P pj = pts[static_cast<std::size_t>(j)];
      if (!CrossesOutline(pts, k, pk, pj) && !CrossesOutline(pts, k, pk1, pj) &&
          TriangleCentroid(w, pk.x, pk.y, pk1.x, pk1.y, pj.x, pj.y)) {
        const P cand{w.CentroidX, w.CentroidY};
        if (Inside(w, cand)) {
          c = cand;
          return true;
        }
      }
    }
    ++j;
    if (j == k) return false;
    if (j == n) j = 0;
  }
  return false;
}

// The unit normal of edge a-b that points away from the inner point c.
struct Normal {
  Ext x = 0, y = 0;
};
Normal OutwardNormal(P a, P b, P c) {
  const Ext dx = Ext(b.x) - a.x, dy = Ext(b.y) - a.y, len = std::hypot(dx, dy);
  if (!(len > 0)) return {};
  Normal n{dy / len, -dx / len};
  if ((Ext(c.x) - a.x) * n.x + (Ext(c.y) - a.y) * n.y > 0) n = {-n.x, -n.y};
  return n;
}

// The corner v of two edges, each moved along its outward normal by its
// width: the crossing of the two moved lines, taken relative to v. Edges in
// one line (or turning straight back) move v with the first, an edge of no
// length with the other; so do edges of two widths that nearly line up,
// whose lines would cross far away.
P MovedCorner(P v, Normal n1, float w1, Normal n2, float w2) {
  constexpr Ext kMitreLimit = 100;  // times the larger width
  const bool firstNone = n1.x == 0 && n1.y == 0;
  Ext dx = firstNone ? n2.x * w2 : n1.x * w1, dy = firstNone ? n2.y * w2 : n1.y * w1;
  const Ext det = n1.x * n2.y - n1.y * n2.x;
  if (std::fabs(det) > 1e-9L) {
    const Ext mx = (Ext(w1) * n2.y - n1.y * Ext(w2)) / det;
    const Ext my = (n1.x * Ext(w2) - Ext(w1) * n2.x) / det;
    if (w1 == w2 || std::hypot(mx, my) <= kMitreLimit * std::max(std::fabs(Ext(w1)), std::fabs(Ext(w2)))) {
      dx = mx;
      dy = my;
    }
  }
  return {static_cast<float>(v.x + dx), static_cast<float>(v.y + dy)};
}

std::vector<P> Outline(const TExcaElementRec& rec) {
  std::vector<P> pts;
  const int n = rec.PointCountValid() ? rec.ptnum() : 0;
  for (int i = 0; i < n; ++i) pts.push_back({rec.x(i), rec.y(i)});
  return pts;
}

// The first `count` two-digit edge numbers of a mass-edge list.
std::vector<int> MassEdges(const ExcavationGroup& g, int index, int count) {
  std::vector<int> edges;
  if (index < 0 || static_cast<std::size_t>(index) >= g.MassEdgeLists.size()) return edges;
  const std::string& s = g.MassEdgeLists[static_cast<std::size_t>(index)];
  for (int k = 0; k < count && 2 * k + 1 < static_cast<int>(s.size()); ++k) {
    const char a = s[static_cast<std::size_t>(2 * k)], b = s[static_cast<std::size_t>(2 * k + 1)];
    if (a < '0' || a > '9' || b < '0' || b > '9') break;
    edges.push_back((a - '0') * 10 + (b - '0'));
  }
  return edges;
}

bool RecomputingMass(const ExcavationGroup& g) {
  return g.PlanMode == kMassEditMode && g.YoboriRedoChoice == kYoboriRedo;
}

void WidenTriangle(PolygonWork& w, TExcaElementRec& rec, float width) {
  const std::vector<P> pts = Outline(rec);
  if (!TriangleCentroid(w, pts[0].x, pts[0].y, pts[1].x, pts[1].y, pts[2].x, pts[2].y)) return;
  const P c{w.CentroidX, w.CentroidY};
  Normal n[3];
  for (int k = 0; k < 3; ++k) n[k] = OutwardNormal(pts[static_cast<std::size_t>(k)], pts[(k + 1) % 3u], c);
  // The corner numbering turns by one place: vertex k from edges k and k + 1.
  for (int k = 0; k < 3; ++k) {
    const int k1 = (k + 1) % 3;
    const P v = MovedCorner(pts[static_cast<std::size_t>(k1)], n[k], width, n[k1], width);
    rec.set_point(k, v.x, v.y);
  }
}

void WidenRectangle(const ExcavationGroup& g, int index, TExcaElementRec& rec, float W, float S) {
  const P p0{rec.x(0), rec.y(0)}, p2{rec.x(2), rec.y(2)};
  const float x0 = p0.x < p2.x ? p0.x - W : p0.x + W;
  const float x2 = p0.x < p2.x ? p2.x + W : p2.x - W;
  const float y0 = p0.y < p2.y ? p0.y - W : p0.y + W;
  const float y2 = p0.y < p2.y ? p2.y + W : p2.y - W;
  P q1{x2, y0}, q3{x0, y2};
  // p0, p1, p2 counterclockwise.
  const Ext turn = (Ext(q1.x) - x0) * (Ext(y2) - q1.y) - (Ext(q1.y) - y0) * (Ext(x2) - q1.x);
  if (turn < 0) std::swap(q1, q3);
  rec.set_point(0, x0, y0);
  rec.set_point(1, q1.x, q1.y);
  rec.set_point(2, x2, y2);
  rec.set_point(3, q3.x, q3.y);
  if (!RecomputingMass(g)) return;
  const int n = rec.ptnum();
  const float back = W - S;
  for (int e : MassEdges(g, index, rec.con())) {
    if (e >= n) continue;
    const int m = e + 1 == n ? 0 : e + 1;
    const int q = (e + 2) % n;
    if (std::fabs(Ext(rec.x(e)) - rec.x(m)) < 0.005L) {
      const float dx = rec.x(e) < rec.x(q) ? back : -back;
      rec.set_x(e, rec.x(e) + dx);
      rec.set_x(m, rec.x(m) + dx);
    } else if (std::fabs(Ext(rec.y(e)) - rec.y(m)) < 0.005L) {
      const float dy = rec.y(e) < rec.y(q) ? back : -back;
      rec.set_y(e, rec.y(e) + dy);
      rec.set_y(m, rec.y(m) + dy);
    }
  }
}

// Moves each edge k of pts outward by widths[k], away from an inner point
// of the outline on that edge; new vertex k+1 lies on moved edges k and k+1.
// False when an edge has no inner point.
bool OffsetOutline(PolygonWork& w, std::vector<P>& pts, const std::vector<float>& widths) {
  const int n = static_cast<int>(pts.size());
  w.PointBufCount = n;
  for (int i = 0; i < n; ++i) {
    w.PointBufX[static_cast<std::size_t>(i)] = pts[static_cast<std::size_t>(i)].x;
    w.PointBufY[static_cast<std::size_t>(i)] = pts[static_cast<std::size_t>(i)].y;
  }
  std::vector<Normal> normals;
  for (int k = 0; k < n; ++k) {
    P c;
    if (!InnerPoint(w, pts, k, c)) return false;
    normals.push_back(OutwardNormal(pts[static_cast<std::size_t>(k)], pts[static_cast<std::size_t>((k + 1) % n)], c));
  }
  std::vector<P> out(pts.size());
  for (int k = 0; k < n; ++k) {
    const auto k0 = static_cast<std::size_t>(k), k1 = static_cast<std::size_t>((k + 1) % n);
    out[k1] = MovedCorner(pts[k1], normals[k0], widths[k0], normals[k1], widths[k1]);
  }
  pts = out;
  return true;
}

}  // namespace

std::string FormulaFailureMessage(const std::string& condition, const std::string& formula,
                                  const std::string& member) {
  return "余掘計算条件「" + condition + "」の式 " + formula + " を計算できません。\r\n" + member +
         " ほかの余掘幅を0とします。";
}

float StandardYoboriWidth(float cdepth, double d) {
  const Ext e = -Ext(cdepth);
  if (e < 1.5L) return 0.5f;
  if (e < 5.0L) return static_cast<float>(0.3L * d / 2 + 0.5L);
  return static_cast<float>(0.6L * d / 2 + 0.5L);
}

bool IsAxisRectangle(const TExcaElementRec& rec) {
  if (rec.ptnum() != 4) return false;
  const P p[4] = {{rec.x(0), rec.y(0)}, {rec.x(1), rec.y(1)}, {rec.x(2), rec.y(2)}, {rec.x(3), rec.y(3)}};
  P m;
  if (!Cross(p[0], p[2], p[1], p[3], m)) return false;
  const float r0 = Dist(m, p[0]);
  const Ext h0 = std::fabs(Ext(m.y) - p[0].y) * std::sqrt(2.0L);
  for (int i = 1; i < 4; ++i) {
    if (std::fabs(Ext(Dist(m, p[i])) - r0) >= 0.01L) return false;
    if (std::fabs(std::fabs(Ext(m.y) - p[i].y) * std::sqrt(2.0L) - h0) >= 0.01L) return false;
  }
  return true;
}

void CalcYoboriWidth(ExcavationGroup& g, RegisterGroup& reg, TFormula& formula, int index, float level,
                     WideningReport& report) {
  if (index < 0 || static_cast<std::size_t>(index) >= g.excavation.size()) return;
  TExcaElementRec& rec = g.excavation[static_cast<std::size_t>(index)];
  const double d = -static_cast<double>(level);
  float W = 0;
  if (d > 0) {
    const int count = static_cast<int>(reg.YoboriList.size());
    if (g.YoboriIndex > count - 1 || g.YoboriIndex < 0) {
      Dialogs().Message(kRegisterIndexMessage);
    } else {
      reg.YoboriCur = g.YoboriIndex;
      const TYoboriRec& cond = reg.YoboriList[static_cast<std::size_t>(g.YoboriIndex)];
      const int row = SelectYoboriRow(cond, d);
      if (row >= 0) {
        formula.SetVariable("d", d);
        formula.SetText(cond.formula(row));
        const double v = formula.Value();
        if (formula.HasError() || formula.EvaluationFailed() || !std::isfinite(v)) {
          if (!report.formulaReported) {
            report.formulaReported = true;
            Dialogs().Message(FormulaFailureMessage(cond.name(), cond.formula(row), rec.name()));
          }
          ++report.formulaFailures;
        } else {
          W = static_cast<float>(v);
        }
      }
    }
  }
  rec.set_YoboriWidth(W);
  if (rec.atri() != 0) return;
  const float S = StandardYoboriWidth(rec.Cdepth(), d);
  if (rec.ptnum() == 3) {
    WidenTriangle(g.poly, rec, W);
  } else if (IsAxisRectangle(rec)) {
    WidenRectangle(g, index, rec, W, S);
  } else {
    ResizeFrame(g, index, W, S);
  }
}

bool ResizeFrame(ExcavationGroup& g, int index, float width, float stdWidth) {
  if (index < 0 || static_cast<std::size_t>(index) >= g.excavation.size()) return false;
  TExcaElementRec& rec = g.excavation[static_cast<std::size_t>(index)];
  std::vector<P> pts = Outline(rec);
  if (pts.size() < 3) return false;
  std::vector<float> widths(pts.size(), width);
  if (RecomputingMass(g)) {
    for (int e : MassEdges(g, index, rec.con())) {
      if (e < static_cast<int>(widths.size())) widths[static_cast<std::size_t>(e)] = stdWidth;
    }
  }
  if (!OffsetOutline(g.poly, pts, widths)) {
    Dialogs().Message(kResizeFailedMessage);
    return false;
  }
  for (std::size_t i = 0; i < pts.size(); ++i) rec.set_point(static_cast<int>(i), pts[i].x, pts[i].y);
  return true;
}

void WidenMassFrame(ExcavationGroup& g) {
  const int n = std::min<int>(g.PickPointCount, kMaxPickPoints);
  if (n < 3) return;
  std::vector<P> pts;
  std::vector<float> widths;
  for (int i = 0; i < n; ++i) {
    const TPickPointRec& pp = g.PickPoints[static_cast<std::size_t>(i)];
    pts.push_back({pp.GetAt<float>(16), pp.GetAt<float>(20)});
    const std::int32_t e = pp.GetAt<std::int32_t>(8);
    float w = 0;
    if (e >= 0 && static_cast<std::size_t>(e) < g.excavation.size()) {
      const Ext d = -Ext(g.excavation[static_cast<std::size_t>(e)].Cdepth());
      if (d >= 5.0L) w = static_cast<float>(0.6L * d / 2);
      else if (d >= 1.5L) w = static_cast<float>(0.3L * d / 2);
    }
    widths.push_back(w);
  }
  if (!OffsetOutline(g.poly, pts, widths)) {
    Dialogs().Message(kResizeFailedMessage);
    return;
  }
  for (int i = 0; i < n; ++i) {
    TPickPointRec& pp = g.PickPoints[static_cast<std::size_t>(i)];
    const P& a = pts[static_cast<std::size_t>(i)];
    const P& b = pts[static_cast<std::size_t>((i + 1) % n)];
    pp.SetAt<float>(16, a.x);
    pp.SetAt<float>(20, a.y);
    pp.SetAt<float>(24, b.x);
    pp.SetAt<float>(28, b.y);
  }
}

}  // namespace mirn::excavation
