/*
 * Readies the element list for contour tracing and puts it back afterwards. The constructor tests
 * each candidate with HoldsGround and SidesCross, saves a failing one in kept_, and then puts the
 * pieces from GroundWoundRound in its place or marks it -1. Further pieces go behind the first
 * size_ elements, so Restore can drop them by cutting the list to that length. The object holds a
 * reference to the group, which must outlive it.
 */
#include "excavation/traced_floor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mirn::excavation {

using namespace clip;

namespace {

using Ext = long double;

// Twice the signed area of triangle a, b, c, positive when it runs counterclockwise: (0,0), (2,0),
// (0,1) gives 2.
Ext Turn(P a, P b, P c) { return (Ext(b.x) - a.x) * (Ext(c.y) - a.y) - (Ext(c.x) - a.x) * (Ext(b.y) - a.y); }

// The least width of the points: over the sides of their convex hull, the
// least of the greatest distances of the hull from the side's line; 0 for
// points that make no hull (fewer than three, or all on one line).
Ext Width(std::vector<P> pts) {
  std::sort(pts.begin(), pts.end(), [](P a, P b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Equal points must go, or a hull side could have length 0 and the division by len below would
  // fail.
  pts.erase(std::unique(pts.begin(), pts.end(), [](P a, P b) { return a.x == b.x && a.y == b.y; }), pts.end());
  if (pts.size() < 3) return 0;
  std::vector<P> hull(2 * pts.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && Turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // The upper chain goes back from the last point; t keeps it from popping the finished lower
  // chain.
  for (std::size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && Turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  hull.resize(k - 1);
  if (hull.size() < 3) return 0;
  Ext width = std::numeric_limits<Ext>::infinity();
  for (std::size_t i = 0; i < hull.size(); ++i) {
    const P a = hull[i], b = hull[(i + 1) % hull.size()];
    const Ext len = std::hypot(Ext(b.x) - a.x, Ext(b.y) - a.y);
    Ext most = 0;
    // Turn over the side's length is the distance of q from its line; a 4 by 1 rectangle ends with
    // width 1.
    for (const P q : hull) most = std::max(most, std::fabs(Turn(a, b, q)) / len);
    width = std::min(width, most);
  }
  return width;
}

}  // namespace

bool Candidate(const TExcaElementRec& e) { return e.atri() != -1 && e.PointCountValid() && e.ptnum() > 0; }

bool HoldsGround(const std::vector<P>& pts) {
  // Tested before Width, whose sort needs coordinates that compare in a consistent order, which
  // NaN breaks.
  const bool finite = std::all_of(pts.begin(), pts.end(), [](P p) { return std::isfinite(p.x) && std::isfinite(p.y); });
  return !finite || Width(pts) >= kSnap;
}

bool SidesCross(const std::vector<P>& pts) {
  const std::size_t n = pts.size();
  if (n < 4) return false;
  auto sign = [](Ext t) { return (t > 0) - (t < 0); };
  for (std::size_t i = 0; i < n; ++i) {
    const P a = pts[i], b = pts[(i + 1) % n];
    for (std::size_t j = i + 2; j < n; ++j) {
      // The first and the last side share vertex 0, so they are neighbours like i and i + 1.
      if (i == 0 && j == n - 1) continue;
      const P c = pts[j], d = pts[(j + 1) % n];
      if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
          std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y))
        continue;
      // The ends of each side must lie strictly on opposite sides of the other's line; an end on
      // the line gives sign 0 and no crossing.
      if (sign(Turn(a, b, c)) * sign(Turn(a, b, d)) < 0 && sign(Turn(c, d, a)) * sign(Turn(c, d, b)) < 0) return true;
    }
  }
  return false;
}

bool GroundWoundRound(const std::vector<P>& path, Pieces& pieces) {
  pieces.clear();
  const std::vector<P> back(path.rbegin(), path.rend());
  for (const std::vector<P>* p : {&path, &back}) {
    Pieces wound;
    if (!WoundArea(*p, wound)) return false;
    for (auto& w : wound)
      if (HoldsGround(w)) pieces.push_back(std::move(w));
  }
  return !pieces.empty() && SplitToFit(pieces, exca_layout::kMaxPoints);
}

TracedFloor::TracedFloor(ExcavationGroup& g) : g_(g), size_(g.excavation.size()) {
  // Elements are taken by index: the list grows by the pieces of crossing
  // elements, and moves as it grows.
  for (std::size_t i = 0; i < size_; ++i) {
    if (!Candidate(g.excavation[i])) continue;
    const std::vector<P> pts = PointsOf(g.excavation[i]);
    const bool ground = HoldsGround(pts);
    const bool crossing = ground && SidesCross(pts) && !WindsOnce(pts);
    if (ground && !crossing) continue;
    kept_.push_back({i, g.excavation[i]});
    Pieces pieces;
    if (crossing && GroundWoundRound(pts, pieces)) {
      for (std::size_t k = 0; k < pieces.size(); ++k) {
        // The element as drawn, kept apart from the list, with the piece's points.
        TExcaElementRec piece = kept_.back().second;
        SetPoints(piece, pieces[k]);
        if (k == 0) g.excavation[i] = piece;
        else g.excavation.push_back(piece);
      }
      continue;
    }
    g.excavation[i].set_atri(-1);
    if (crossing) leftOut_.push_back(g.excavation[i].name());
  }
}

bool TracedFloor::Replaced(std::size_t ei) const {
  return ei >= size_ || std::any_of(kept_.begin(), kept_.end(), [&](const auto& k) { return k.first == ei; });
}

void TracedFloor::Restore() {
  if (restored_) return;
  restored_ = true;
  for (auto& [i, e] : kept_) {
    // The mark is read from the element now in the list, the first piece where pieces were made,
    // before the saved copy overwrites it.
    e.set_con(g_.excavation[i].con());
    g_.excavation[i] = e;
  }
  g_.excavation.resize(size_);
}

}  // namespace mirn::excavation
