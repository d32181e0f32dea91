#include "excavation/frame_widening.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "excavation/exca_frames.h"
#include "excavation/outline_cuts.h"
#include "formula/formula.h"
#include "geometry/geometry.h"
#include "platform/dialogs.h"
#include "platform/text.h"

namespace mirn::excavation {

const char* const kResizeFailedMessage = "Impossible to enlarge or shrinken the obj frame!";

namespace {

using Ext = long double;

struct P {
  float x = 0, y = 0;
};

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
  const bool r = PointInWorkPolygon(w, p.x, p.y, RayPastWorkPolygon(w, p.x, p.y));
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

// How far the moved edges are lengthened at both ends to meet.
constexpr Ext kReach = 30;

// A corner of the widened outline, from its most exact form down: where
// the two moved edges meet, cut at the width, the outline's own vertex.
struct Corner {
  P at[3];
  int level = 0;
  P Point() const { return at[level]; }
};

// Whether q lies on the edge a-b lengthened by the reach at both ends,
// measured along the edge.
bool WithinReach(P a, P b, Ext qx, Ext qy) {
  const Ext dx = Ext(b.x) - a.x, dy = Ext(b.y) - a.y, len = std::hypot(dx, dy);
  if (!(len > 0)) return false;
  const Ext t = ((qx - a.x) * dx + (qy - a.y) * dy) / len;
  return t >= -kReach && t <= len + kReach;
}

// The corner at v of edges prev-v and v-next, each moved along its outward
// normal by its width. Exact where the moved lines meet within the reach.
// Edges in one line move v with the first, an edge of no length with the
// other; so, cut at the width, do edges of two widths nearly in line whose
// lines meet beyond the reach. A sharper corner whose edges meet beyond
// the reach, or turn straight back, keeps v.
Corner MovedCorner(P prev, P v, P next, Normal n1, float w1, Normal n2, float w2) {
  Corner c;
  const bool firstNone = n1.x == 0 && n1.y == 0;
  const Ext ux = firstNone ? n2.x : n1.x + n2.x, uy = firstNone ? n2.y : n1.y + n2.y;
  const Ext ulen = std::hypot(ux, uy), cw = firstNone ? w2 : w1;
  c.at[2] = v;
  c.at[1] = ulen > 1e-9L ? P{static_cast<float>(v.x + ux / ulen * cw), static_cast<float>(v.y + uy / ulen * cw)} : v;
  c.at[0] = c.at[1];
  const bool inLine = n1.x * n2.x + n1.y * n2.y > 0;
  const Ext det = n1.x * n2.y - n1.y * n2.x;
  if (firstNone || (n2.x == 0 && n2.y == 0)) return c;
  if (std::fabs(det) > 1e-9L) {
    const Ext mx = v.x + (Ext(w1) * n2.y - n1.y * Ext(w2)) / det;
    const Ext my = v.y + (n1.x * Ext(w2) - Ext(w1) * n2.x) / det;
    if (WithinReach(prev, v, mx, my) && WithinReach(v, next, mx, my)) {
      c.at[0] = {static_cast<float>(mx), static_cast<float>(my)};
      return c;
    }
  }
  c.level = inLine ? 1 : 2;
  return c;
}

// Orientation of c against the line a-b: 1 left, -1 right, 0 on it.
int Side(P a, P b, P c) {
  const Ext v = (Ext(b.x) - a.x) * (Ext(c.y) - a.y) - (Ext(b.y) - a.y) * (Ext(c.x) - a.x);
  return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// Whether c, on the line a-b, lies on the segment.
bool OnSegment(P a, P b, P c) {
  return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
         c.y <= std::max(a.y, b.y);
}

bool SegmentsMeet(P a, P b, P c, P d) {
  const int s1 = Side(a, b, c), s2 = Side(a, b, d), s3 = Side(c, d, a), s4 = Side(c, d, b);
  if (s1 * s2 < 0 && s3 * s4 < 0) return true;
  return (s1 == 0 && OnSegment(a, b, c)) || (s2 == 0 && OnSegment(a, b, d)) || (s3 == 0 && OnSegment(c, d, a)) ||
         (s4 == 0 && OnSegment(c, d, b));
}

// A pair of sides of the closed outline that meet other than at the corner
// they share (i, j), or false when it is simple.
bool Crossing(const std::vector<P>& pts, int& i, int& j) {
  const int n = static_cast<int>(pts.size());
  auto at = [&](int k) { return pts[static_cast<std::size_t>(k % n)]; };
  for (i = 0; i < n; ++i) {
    for (j = i + 1; j < n; ++j) {
      if (j == i + 1 || (i == 0 && j == n - 1)) {
        // Neighbours meet beyond their corner b only when one turns back along the other.
        const int s = j == i + 1 ? j : 0;
        const P a = at(s + n - 1), b = at(s), c = at(s + 1);
        if (Side(a, b, c) == 0 && (Ext(a.x) - b.x) * (Ext(c.x) - b.x) + (Ext(a.y) - b.y) * (Ext(c.y) - b.y) > 0)
          return true;
        continue;
      }
      if (SegmentsMeet(at(i), at(i + 1), at(j), at(j + 1))) return true;
    }
  }
  return false;
}

// Whether two sides of the closed outline cross each other inside both.
bool CrossesInside(const std::vector<P>& pts) {
  const int n = static_cast<int>(pts.size());
  auto at = [&](int k) { return pts[static_cast<std::size_t>(k % n)]; };
  for (int i = 0; i < n; ++i)
    for (int j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;
      const P a = at(i), b = at(i + 1), c = at(j), d = at(j + 1);
      if (Side(a, b, c) * Side(a, b, d) < 0 && Side(c, d, a) * Side(c, d, b) < 0) return true;
    }
  return false;
}

// Whether an outline that meets itself only touches: its sides run along
// each other or meet at points, but it crosses itself nowhere, so it draws
// a ring (a courtyard reached down a slit of no width) or areas that meet.
bool TouchesOnly(const std::vector<P>& pts) {
  if (CrossesInside(pts)) return false;
  std::vector<clip::P> path;
  for (const P q : pts) path.push_back({q.x, q.y});
  return clip::WindsOnce(path);
}

using Pieces = std::vector<std::vector<P>>;

// Twice the signed area (positive counterclockwise, y upward).
Ext Area2(const std::vector<P>& pts) {
  Ext twice = 0;
  for (std::size_t k = 0; k < pts.size(); ++k) {
    const P a = pts[k], b = pts[(k + 1) % pts.size()];
    twice += Ext(a.x) * b.y - Ext(b.x) * a.y;
  }
  return twice;
}

P Moved(P v, Normal n, float w) {
  return {static_cast<float>(v.x + n.x * Ext(w)), static_cast<float>(v.y + n.y * Ext(w))};
}

// How the sides of a corner at v, moved out, join (side in from a, side out
// to b, c the corner found for them): at the point where they meet, when
// that is an outer corner and lies past the end of the one and before the
// start of the other (sides of two widths nearly in line meet far along
// both); else from the end of the one through the corner cut at the width,
// or through v at a reflex corner, to the start of the other.
struct Joint {
  bool meet = false;
  P at;
};
Joint Join(P a, P v, P b, Normal nIn, float wIn, Normal nOut, float wOut, const Corner& c) {
  const Ext along = (Ext(b.x) - v.x) * nIn.x + (Ext(b.y) - v.y) * nIn.y;
  const bool reflex = along > 0;  // the next side turns towards the outside of this one
  const P end = Moved(v, nIn, wIn), start = Moved(v, nOut, wOut);
  const P x = c.at[0];
  const bool inOrder = (Ext(x.x) - end.x) * (Ext(v.x) - a.x) + (Ext(x.y) - end.y) * (Ext(v.y) - a.y) >= 0 &&
                       (Ext(start.x) - x.x) * (Ext(b.x) - v.x) + (Ext(start.y) - x.y) * (Ext(b.y) - v.y) >= 0;
  if (!reflex && c.level == 0 && inOrder) return {true, x};
  return {false, reflex || c.level == 2 ? v : c.at[1]};
}

bool Same(P a, P b) { return a.x == b.x && a.y == b.y; }

// Of an outline that only touches itself, the side leaving vertex k once
// past the slits of no width there, each a side leaving k that another
// arrives back along: the walk goes on with the side that follows that
// one. -1 at the end of a slot, where the walk comes round to k.
int SideOutPastSlits(const std::vector<P>& pts, int k) {
  const int n = static_cast<int>(pts.size());
  auto at = [&](int i) { return pts[static_cast<std::size_t>(i % n)]; };
  const P v = at(k);
  int s = k;
  for (int step = 0; step < n; ++step) {
    const P b = at(s + 1);
    int back = -1;
    for (int a = 0; a < n && back < 0; ++a)
      if (Same(at(a + 1), v) && Side(v, b, at(a)) == 0 &&
          (Ext(at(a).x) - v.x) * (Ext(b.x) - v.x) + (Ext(at(a).y) - v.y) * (Ext(b.y) - v.y) > 0)
        back = a;
    if (back < 0) return s;
    s = (back + 1) % n;
    if (s == k) return -1;
  }
  return -1;
}

// Likewise the side arriving at vertex k once past the slits there, each a
// side arriving at k that another leaves along.
int SideInPastSlits(const std::vector<P>& pts, int k) {
  const int n = static_cast<int>(pts.size());
  auto at = [&](int i) { return pts[static_cast<std::size_t>(i % n)]; };
  const P v = at(k);
  const int first = (k + n - 1) % n;
  int t = first;
  for (int step = 0; step < n; ++step) {
    const P a = at(t);
    int along = -1;
    for (int b = 0; b < n && along < 0; ++b)
      if (Same(at(b), v) && Side(v, a, at(b + 1)) == 0 &&
          (Ext(at(b + 1).x) - v.x) * (Ext(a.x) - v.x) + (Ext(at(b + 1).y) - v.y) * (Ext(a.y) - v.y) > 0)
        along = b;
    if (along < 0) return t;
    t = (along + n - 1) % n;
    if (t == first) return -1;
  }
  return -1;
}

// The frame of a simple outline whose corners would make it cross itself,
// or of one that only touches itself (`touching`): the area that its moved
// sides wind round, each side joined to the next at an outer corner by the
// corner found for it (through the edges' ends where that is not where the
// moved sides meet) and at a reflex corner through the outline's vertex.
// Where a slit of no width meets a vertex, the moved sides there join
// through the corner of the sides on either side of the slits, the one the
// drawn area has there; at the end of a slot, through the vertex. So a
// notch or slot narrower than twice the width is filled, a side keeps its
// width wherever it does not run into another, and a courtyard closed off
// or reached down a slit is left out, its frame split through it into
// pieces. The vertices keep the corners where the moved sides meet. False
// for a width below 0, or when the library fails.
bool WoundFrame(const std::vector<P>& pts, const std::vector<Normal>& normals, const std::vector<float>& widths,
                const std::vector<Corner>& corners, Pieces& pieces, bool touching = false) {
  const std::size_t n = pts.size();
  if (std::any_of(widths.begin(), widths.end(), [](float w) { return !(w >= 0); })) return false;
  std::vector<clip::P> path;
  std::vector<P> exact;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t k0 = (k + n - 1) % n, k1 = (k + 1) % n;
    const P v = pts[k];
    const P end = Moved(v, normals[k0], widths[k0]), start = Moved(v, normals[k], widths[k]);
    const int in = touching ? SideInPastSlits(pts, static_cast<int>(k)) : static_cast<int>(k0);
    const int out = touching ? SideOutPastSlits(pts, static_cast<int>(k)) : static_cast<int>(k);
    if (in == static_cast<int>(k0) && out == static_cast<int>(k)) {
      const Corner& c = corners[k];
      if (c.level == 0) exact.push_back(c.at[0]);
      const Joint j = Join(pts[k0], v, pts[k1], normals[k0], widths[k0], normals[k], widths[k], c);
      if (j.meet) {
        path.push_back({j.at.x, j.at.y});
        continue;
      }
      for (const P q : {end, j.at, start}) path.push_back({q.x, q.y});
      continue;
    }
    P through = v;
    if (in >= 0 && out >= 0) {
      const auto i = static_cast<std::size_t>(in), o = static_cast<std::size_t>(out);
      const P a = pts[i], b = pts[(o + 1) % n];
      const Corner c = MovedCorner(a, v, b, normals[i], widths[i], normals[o], widths[o]);
      const Joint j = Join(a, v, b, normals[i], widths[i], normals[o], widths[o], c);
      if (j.meet) exact.push_back(j.at);
      through = j.at;
    }
    for (const P q : {end, through, start}) path.push_back({q.x, q.y});
  }
  if (Area2(pts) < 0) std::reverse(path.begin(), path.end());
  clip::Pieces wound;
  if (!clip::WoundArea(path, wound)) return false;
  // A corner the library found again within 0.15 mm is the exact one.
  for (auto& piece : wound) {
    for (clip::P& q : piece) {
      for (const P c : exact) {
        if (std::fabs(Ext(q.x) - c.x) <= 1.5e-4L && std::fabs(Ext(q.y) - c.y) <= 1.5e-4L) {
          q = {c.x, c.y};
          break;
        }
      }
    }
  }
  constexpr Ext kMinArea2 = 2 * 0.01L;
  pieces.clear();
  for (const auto& piece : wound) {
    std::vector<P> out;
    for (const clip::P& q : piece) out.push_back({q.x, q.y});
    if (Area2(out) > kMinArea2) pieces.push_back(std::move(out));
  }
  if (pieces.empty()) return false;
  // The first piece starts where the frame's corner 0 would be.
  std::vector<P>& first = pieces.front();
  const P c0 = corners[0].Point();
  std::size_t nearest = 0;
  for (std::size_t k = 1; k < first.size(); ++k)
    if (std::hypot(Ext(first[k].x) - c0.x, Ext(first[k].y) - c0.y) <
        std::hypot(Ext(first[nearest].x) - c0.x, Ext(first[nearest].y) - c0.y))
      nearest = k;
  std::rotate(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(nearest), first.end());
  if (std::any_of(pieces.begin(), pieces.end(),
                  [](const std::vector<P>& p) { return p.size() > static_cast<std::size_t>(exca_layout::kMaxPoints); })) {
    clip::Pieces split;
    for (const auto& piece : pieces) {
      split.emplace_back();
      for (const P q : piece) split.back().push_back({q.x, q.y});
    }
    if (!clip::SplitToFit(split, static_cast<std::size_t>(exca_layout::kMaxPoints))) {
      pieces.clear();
      return false;
    }
    pieces.clear();
    for (const auto& piece : split) {
      pieces.emplace_back();
      for (const clip::P q : piece) pieces.back().push_back({q.x, q.y});
    }
  }
  return true;
}

// Vertex k of the result from moved edges k - 1 and k. A frame the corners
// make cross itself, of an outline that does not, becomes the area its
// moved sides wind round when `wound` is given (the first piece returned,
// all of them in `wound`); otherwise it gives up, one by one, the corner
// that reaches farthest from its vertex among those of the sides that meet,
// for its cut and then for its vertex. The frame of an outline that only
// touches itself (`touching`) is always the area its moved sides wind
// round, or keeps these corners when that cannot be made.
std::vector<P> OffsetCorners(const std::vector<P>& pts, const std::vector<Normal>& normals,
                             const std::vector<float>& widths, Pieces* wound = nullptr, bool touching = false) {
  const std::size_t n = pts.size();
  std::vector<Corner> corners;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t k0 = (k + n - 1) % n, k1 = (k + 1) % n;
    corners.push_back(MovedCorner(pts[k0], pts[k], pts[k1], normals[k0], widths[k0], normals[k], widths[k]));
  }
  std::vector<P> out(n);
  for (std::size_t k = 0; k < n; ++k) out[k] = corners[k].Point();
  int i = 0, j = 0;
  if (touching) return wound && WoundFrame(pts, normals, widths, corners, *wound, true) ? wound->front() : out;
  if (Crossing(pts, i, j) || !Crossing(out, i, j)) return out;
  if (wound && WoundFrame(pts, normals, widths, corners, *wound)) return wound->front();
  do {
    std::size_t worst = n;
    Ext reach = -1;
    for (const int e : {i, i + 1, j, j + 1}) {
      const auto k = static_cast<std::size_t>(e) % n;
      if (corners[k].level == 2) continue;
      const Ext r = std::hypot(Ext(out[k].x) - pts[k].x, Ext(out[k].y) - pts[k].y);
      if (r > reach) {
        reach = r;
        worst = k;
      }
    }
    if (worst == n) break;
    ++corners[worst].level;
    out[worst] = corners[worst].Point();
  } while (Crossing(out, i, j));
  return out;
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

// Drops the repeated points of element index; the edges listed for it as
// sides of a mass excavation keep their sides under the new numbers.
// Returns the number of points left.
int DropRepeatedFramePoints(ExcavationGroup& g, int index) {
  TExcaElementRec& rec = g.excavation[static_cast<std::size_t>(index)];
  const int n = rec.PointCountValid() ? rec.ptnum() : 0;
  std::vector<int> keptAs;
  const int kept = DropRepeatedPoints(rec, &keptAs);
  if (kept == n || static_cast<std::size_t>(index) >= g.MassEdgeLists.size()) return kept;
  std::string& list = g.MassEdgeLists[static_cast<std::size_t>(index)];
  const std::vector<int> edges = MassEdges(g, index, static_cast<int>(list.size() / 2));
  std::string renumbered;
  int listed = 0;
  for (std::size_t k = 0; k < edges.size(); ++k) {
    int e = edges[k];
    if (e < n) {
      const int a = keptAs[static_cast<std::size_t>(e)], b = keptAs[static_cast<std::size_t>((e + 1) % n)];
      if (a == b) continue;  // a side of no length
      e = a;
    }
    renumbered += static_cast<char>('0' + e / 10);
    renumbered += static_cast<char>('0' + e % 10);
    listed += static_cast<int>(k) < rec.con();
  }
  list = renumbered + list.substr(2 * edges.size());
  if (rec.con() > 0) rec.set_con(listed);
  return kept;
}

void WidenTriangle(PolygonWork& w, TExcaElementRec& rec, float width) {
  const std::vector<P> pts = Outline(rec);
  if (!TriangleCentroid(w, pts[0].x, pts[0].y, pts[1].x, pts[1].y, pts[2].x, pts[2].y)) return;
  const P c{w.CentroidX, w.CentroidY};
  std::vector<Normal> n;
  for (std::size_t k = 0; k < 3; ++k) n.push_back(OutwardNormal(pts[k], pts[(k + 1) % 3], c));
  const std::vector<P> out = OffsetCorners(pts, n, std::vector<float>(3, width));
  // The corner numbering turns by one place: vertex k from edges k and k + 1.
  for (std::size_t k = 0; k < 3; ++k) rec.set_point(static_cast<int>(k), out[(k + 1) % 3].x, out[(k + 1) % 3].y);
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
// of the outline on that edge; new vertex k+1 lies on moved edges k and k+1
// (OffsetCorners; with `more`, a frame that would cross itself may come in
// pieces, the first in pts, the others in more, and an outline that only
// touches itself is widened as what it draws). False when an edge has no
// inner point.
bool OffsetOutline(PolygonWork& w, std::vector<P>& pts, const std::vector<float>& widths, Pieces* more = nullptr) {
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
  // The inside test takes a point whose every ray is blocked for inside: in
  // a pocket hidden behind the outline's own spike; and a courtyard reached
  // down a slit for inside. A simple outline, and one that only touches
  // itself, has its outside on one hand of every side.
  int i = 0, j = 0;
  const bool simple = !Crossing(pts, i, j);
  const bool touching = !simple && more != nullptr && TouchesOnly(pts);
  if (simple || touching) {
    const Ext hand = Area2(pts) > 0 ? 1 : -1;  // counterclockwise: outside on the right
    for (int k = 0; k < n; ++k) {
      const P a = pts[static_cast<std::size_t>(k)], b = pts[static_cast<std::size_t>((k + 1) % n)];
      const Ext dx = Ext(b.x) - a.x, dy = Ext(b.y) - a.y, len = std::hypot(dx, dy);
      if (len > 0) normals[static_cast<std::size_t>(k)] = {hand * dy / len, -hand * dx / len};
    }
  }
  if (!more) {
    pts = OffsetCorners(pts, normals, widths);
    return true;
  }
  Pieces pieces;
  pts = OffsetCorners(pts, normals, widths, &pieces, touching);
  more->clear();
  if (pieces.size() > 1) more->assign(pieces.begin() + 1, pieces.end());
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
  // Each side along an axis within 1 mm over its length: the box of two
  // corners keeps the width on every side of no other outline.
  for (int i = 0; i < 4; ++i) {
    const P a = p[i], b = p[(i + 1) % 4];
    if (std::min(std::fabs(Ext(a.x) - b.x), std::fabs(Ext(a.y) - b.y)) > 0.001L) return false;
  }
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
  if (rec.atri() != 0 || DropRepeatedFramePoints(g, index) < 3) return;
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
  if (DropRepeatedFramePoints(g, index) < 3) return false;
  TExcaElementRec& rec = g.excavation[static_cast<std::size_t>(index)];
  std::vector<P> pts = Outline(rec);
  std::vector<float> widths(pts.size(), width);
  if (RecomputingMass(g)) {
    for (int e : MassEdges(g, index, rec.con())) {
      if (e < static_cast<int>(widths.size())) widths[static_cast<std::size_t>(e)] = stdWidth;
    }
  }
  Pieces more;
  if (!OffsetOutline(g.poly, pts, widths, &more)) {
    Dialogs().Message(kResizeFailedMessage);
    return false;
  }
  for (std::size_t i = 0; i < pts.size(); ++i) rec.set_point(static_cast<int>(i), pts[i].x, pts[i].y);
  rec.set_ptnum(static_cast<int>(pts.size()));
  // The other pieces of a frame split round a courtyard, each an element
  // of its own.
  const TExcaElementRec whole = rec;
  for (const auto& piece : more) {
    TExcaElementRec extra = whole;
    for (std::size_t i = 0; i < piece.size(); ++i) extra.set_point(static_cast<int>(i), piece[i].x, piece[i].y);
    extra.set_ptnum(static_cast<int>(piece.size()));
    extra.set_name(CutToCp932Length(whole.name() + "*", exca_layout::kNameCap));
    if (g.MassEdgeLists.size() == g.excavation.size()) g.MassEdgeLists.emplace_back();
    g.excavation.push_back(extra);
    g.ExcaCount = static_cast<std::int32_t>(g.excavation.size());
  }
  return true;
}

void WidenMassFrame(ExcavationGroup& g) { WidenMassFrame(g, g.excavation); }

void WidenMassFrame(ExcavationGroup& g, const std::vector<TExcaElementRec>& pickedOn) {
  const int n = std::min<int>(g.PickPointCount, kMaxPickPoints);
  if (n < 3) return;
  // The outline without its repeated points; each edge keeps the width of
  // the picked point it starts from.
  TExcaElementRec outline;
  outline.set_ptnum(n);
  std::vector<float> pickWidths;
  for (int i = 0; i < n; ++i) {
    const TPickPointRec& pp = g.PickPoints[static_cast<std::size_t>(i)];
    outline.set_point(i, pp.GetAt<float>(16), pp.GetAt<float>(20));
    const std::int32_t e = pp.GetAt<std::int32_t>(8);
    float w = 0;
    if (e >= 0 && static_cast<std::size_t>(e) < pickedOn.size()) {
      const Ext d = -Ext(pickedOn[static_cast<std::size_t>(e)].Cdepth());
      if (d >= 5.0L) w = static_cast<float>(0.6L * d / 2);
      else if (d >= 1.5L) w = static_cast<float>(0.3L * d / 2);
    }
    pickWidths.push_back(w);
  }
  std::vector<int> keptAs;
  if (DropRepeatedPoints(outline, &keptAs) < 3) return;
  std::vector<P> pts = Outline(outline);
  std::vector<float> widths(pts.size(), 0.0f);
  for (int i = 0; i < n; ++i) {
    const int a = keptAs[static_cast<std::size_t>(i)], b = keptAs[static_cast<std::size_t>((i + 1) % n)];
    if (a != b) widths[static_cast<std::size_t>(a)] = pickWidths[static_cast<std::size_t>(i)];
  }
  if (!OffsetOutline(g.poly, pts, widths)) {
    Dialogs().Message(kResizeFailedMessage);
    return;
  }
  for (int i = 0; i < n; ++i) {
    TPickPointRec& pp = g.PickPoints[static_cast<std::size_t>(i)];
    const P& a = pts[static_cast<std::size_t>(keptAs[static_cast<std::size_t>(i)])];
    const P& b = pts[static_cast<std::size_t>(keptAs[static_cast<std::size_t>((i + 1) % n)])];
    pp.SetAt<float>(16, a.x);
    pp.SetAt<float>(20, a.y);
    pp.SetAt<float>(24, b.x);
    pp.SetAt<float>(28, b.y);
  }
}

}  // namespace mirn::excavation
