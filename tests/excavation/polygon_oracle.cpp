// The oracle and the library's measures and tests of polygons (its
// overlays and buffer are compiled apart, in parallel).
#include <gtest/gtest.h>

#include <utility>

#include "excavation/polygon_library.h"

namespace mirn::excavation::oracle {

namespace bg {

namespace lib = boost::geometry;

// Closes each ring and turns it to the polygon type's winding; area and overlay calls rely on
// both.
void correct(BPolygon& p) { lib::correct(p); }

double area(const BPolygon& p) { return lib::area(p); }
double area(const BArea& a) { return lib::area(a); }
double perimeter(const BPolygon& p) { return lib::perimeter(p); }
double perimeter(const BArea& a) { return lib::perimeter(a); }
double distance(const BPoint& p, const BLine& l) { return lib::distance(p, l); }
double distance(const BPoint& p, const BPolygon::ring_type& r) { return lib::distance(p, r); }

bool is_valid(const BPolygon& p, std::string& why) { return lib::is_valid(p, why); }
bool is_simple(const BPolygon& p) { return lib::is_simple(p); }

// A point on the border is not within the polygon, whereas covered_by below counts it as in.
bool within(const BPoint& p, const BPolygon& q) { return lib::within(p, q); }
bool covered_by(const BPoint& p, const BPolygon& q) { return lib::covered_by(p, q); }
bool covered_by(const BPoint& p, const BArea& q) { return lib::covered_by(p, q); }
bool covered_by(const BPolygon& p, const BPolygon& q) { return lib::covered_by(p, q); }
bool covered_by(const BPolygon& p, const BArea& q) { return lib::covered_by(p, q); }
bool covered_by(const BArea& p, const BArea& q) { return lib::covered_by(p, q); }

}  // namespace bg

BPolygon ToBoost(const TExcaElementRec& e) {
  BPolygon p;
  for (const auto& q : clip::PointsOf(e)) p.outer().push_back({q.x, q.y});
  // Outlines come in either winding and without a repeated last point; uncorrected, a clockwise
  // one would measure as negative area.
  bg::correct(p);
  return p;
}

double AreaOf(const BArea& a) { return bg::area(a); }

double SideDistance(const BPoint& p, const BPolygon::ring_type& r) {
  BLine sides(r.begin(), r.end());
  // A line string does not close itself: without the first point repeated, the side from last to
  // first would be missing from the distance.
  if (!sides.empty() && !boost::geometry::equals(sides.front(), sides.back())) sides.push_back(sides.front());
  return bg::distance(p, sides);
}

BArea Union(const std::vector<BPolygon>& parts) {
  // Pairwise, so that the work stays near n log n.
  std::vector<BArea> level;
  for (const auto& p : parts) level.push_back(BArea{p});
  // No parts give an empty area; this also keeps the final level[0] valid.
  if (level.empty()) return {};
  while (level.size() > 1) {
    std::vector<BArea> next;
    for (std::size_t i = 0; i + 1 < level.size(); i += 2) {
      BArea u;
      bg::union_(level[i], level[i + 1], u);
      next.push_back(std::move(u));
    }
    // An odd part out moves up unmerged: 5 parts become 3, then 2, then 1.
    if (level.size() % 2) next.push_back(level.back());
    level = std::move(next);
  }
  return level[0];
}

double Rank(const TExcaElementRec& e) {
  // Depths are negative downwards, so -1.5 ranks as 1.5 and a deeper frame ranks higher.
  return e.CPart() == kPartMass || e.CPart() == kPartBelow ? 1e6 : -static_cast<double>(e.Cdepth());
}

std::map<double, double> AreasByRank(const std::vector<TExcaElementRec>& frames) {
  std::vector<BPolygon> polys;
  std::vector<double> ranks;
  for (const auto& f : frames) {
    polys.push_back(ToBoost(f));
    ranks.push_back(Rank(f));
  }
  std::map<double, double> atOrAbove;
  // Only creates the key with area 0; frames of equal rank share one entry.
  for (const double r : ranks) atOrAbove[r];
  for (auto& [rank, area] : atOrAbove) {
    std::vector<BPolygon> set;
    for (std::size_t i = 0; i < polys.size(); ++i)
      if (ranks[i] >= rank) set.push_back(polys[i]);
    area = AreaOf(Union(set));
  }
  std::map<double, double> own;
  // Keys ascend, so the next entry is the next higher rank, whose union lies inside this one. For
  // 2 x 2 frames at -1.5 and -2.0 sharing 1 x 2, the unions are 6 and 4, so rank 1.5 keeps 2 and
  // rank 2.0 keeps 4.
  for (auto it = atOrAbove.begin(); it != atOrAbove.end(); ++it) {
    const auto above = std::next(it);
    own[it->first] = it->second - (above == atOrAbove.end() ? 0 : above->second);
  }
  return own;
}

double Volume(const std::vector<TExcaElementRec>& frames) {
  double v = 0;
  // The same two frames give 1.5 x 2 + 2.0 x 4 = 11. A mass excavation would enter with its rank
  // of 1e6 as depth, hence the limit on what may be passed.
  for (const auto& [rank, area] : AreasByRank(frames)) v += rank * area;
  return v;
}

double UnionByDepth(const std::vector<TExcaElementRec>& frames) {
  std::map<double, double> reach;
  // Collects the distinct depths in ascending order; the mapped values are not used. Depth is read
  // directly here, not through Rank, so mass excavations count at their real bottom.
  for (const auto& e : frames) reach[-static_cast<double>(e.Cdepth())];
  double v = 0, above = 0;
  for (const auto& [d, unused] : reach) {
    std::vector<BPolygon> set;
    for (const auto& e : frames)
      if (-static_cast<double>(e.Cdepth()) >= d) set.push_back(ToBoost(e));
    // Adds one horizontal layer at a time, from ground level down. The two frames above give 1.5 x
    // 6 + 0.5 x 4 = 11, agreeing with Volume.
    v += (d - above) * AreaOf(Union(set));
    above = d;
  }
  return v;
}

ExcavationGroup Resolved(const std::vector<TExcaElementRec>& frames) {
  ExcavationGroup g;
  g.excavation = frames;
  g.ExcaCount = static_cast<int>(frames.size());
  // A failed pass is recorded but the floor is still returned; an ASSERT could not be used in a
  // function that returns a value.
  EXPECT_TRUE(RecalcExcaOverlaps(g, nullptr));
  return g;
}

// `snapped` is the extra area, in m2, allowed for overlaps and for each rank's share; the
// comparison of the two unions gets no such allowance.
void ExpectExact(const std::vector<TExcaElementRec>& frames, const ExcavationGroup& g, double snapped) {
  std::vector<BPolygon> framePolys, elementPolys;
  std::vector<double> elementRanks;
  std::vector<std::string> names;
  for (const auto& f : frames) framePolys.push_back(ToBoost(f));
  for (const auto& e : g.excavation) {
    // Elements cut away whole have no points, and taking the first vertex for the box below needs
    // at least one.
    if (e.atri() == -1) continue;
    EXPECT_LE(e.ptnum(), exca_layout::kMaxPoints) << e.name();
    elementPolys.push_back(ToBoost(e));
    elementRanks.push_back(Rank(e));
    names.push_back(e.name());
  }
  // No two elements overlap.
  using BBox = boost::geometry::model::box<BPoint>;
  std::vector<BBox> boxes;
  for (const auto& p : elementPolys) {
    BBox box{p.outer().front(), p.outer().front()};
    for (const auto& q : p.outer()) boost::geometry::expand(box, q);
    boxes.push_back(box);
  }
  double overlap = 0;
  for (std::size_t i = 0; i < elementPolys.size(); ++i) {
    for (std::size_t j = i + 1; j < elementPolys.size(); ++j) {
      // Each pair is visited, so the cheap box test spares the overlay for frames that stand
      // apart.
      if (!boost::geometry::intersects(boxes[i], boxes[j])) continue;
      BArea common;
      bg::intersection(elementPolys[i], elementPolys[j], common);
      const double a = AreaOf(common);
      EXPECT_LT(a, snapped + 0.001) << names[i] << " / " << names[j];
      overlap += a;
    }
  }
  // The sum is limited as well, so that many small overlaps cannot each pass unnoticed.
  EXPECT_LT(overlap, snapped + 0.01);
  // The union of the elements is that of the frames.
  const BArea frameUnion = Union(framePolys), elementUnion = Union(elementPolys);
  // Taken in both directions, because equal areas alone would not show ground lost in one place
  // and gained in another.
  BArea lost, added;
  bg::difference(frameUnion, elementUnion, lost);
  bg::difference(elementUnion, frameUnion, added);
  EXPECT_LT(AreaOf(lost), 0.01) << "area of the frames in no element";
  EXPECT_LT(AreaOf(added), 0.01) << "area of elements outside the frames";
  // Each rank keeps the area where it ranks first.
  for (const auto& [rank, want] : AreasByRank(frames)) {
    // Ranks are compared exactly, which holds only if the pass leaves each element the depth of
    // its frame.
    double got = 0;
    for (std::size_t i = 0; i < elementPolys.size(); ++i)
      if (elementRanks[i] == rank) got += bg::area(elementPolys[i]);
    EXPECT_NEAR(got, want, snapped + 0.01) << "rank " << rank;
  }
}

}  // namespace mirn::excavation::oracle
