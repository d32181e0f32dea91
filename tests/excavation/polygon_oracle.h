#pragma once
// A polygon library as the independent measure of the excavation tests:
// element outlines as its polygons, unions by depth, and what must hold
// after an overlap pass over a floor of frames.
#include <gtest/gtest.h>

// The library's own code warns of values it sets before use, and of
// headers of its own it still includes.
#define BOOST_ALLOW_DEPRECATED_HEADERS
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#pragma GCC diagnostic pop

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "excavation/clip_outline.h"
#include "excavation/excavation_store.h"
#include "excavation/overlap_resolution.h"

namespace mirn::excavation::oracle {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false>;  // counterclockwise
using BArea = bg::model::multi_polygon<BPolygon>;
using BBox = bg::model::box<BPoint>;

inline BPolygon ToBoost(const TExcaElementRec& e) {
  BPolygon p;
  for (const auto& q : clip::PointsOf(e)) p.outer().push_back({q.x, q.y});
  bg::correct(p);
  return p;
}

inline double AreaOf(const BArea& a) { return bg::area(a); }

inline BArea Union(const std::vector<BPolygon>& parts) {
  // Pairwise, so that the work stays near n log n.
  std::vector<BArea> level;
  for (const auto& p : parts) level.push_back(BArea{p});
  if (level.empty()) return {};
  while (level.size() > 1) {
    std::vector<BArea> next;
    for (std::size_t i = 0; i + 1 < level.size(); i += 2) {
      BArea u;
      bg::union_(level[i], level[i + 1], u);
      next.push_back(std::move(u));
    }
    if (level.size() % 2) next.push_back(level.back());
    level = std::move(next);
  }
  return level[0];
}

// Mass excavations and contours from below cut every other element: they
// rank above any depth.
inline double Rank(const TExcaElementRec& e) {
  return e.CPart() == kPartMass || e.CPart() == kPartBelow ? 1e6 : -static_cast<double>(e.Cdepth());
}

// The area each rank keeps: the union of the frames at or above it less the
// union of those above it.
inline std::map<double, double> AreasByRank(const std::vector<TExcaElementRec>& frames) {
  std::vector<BPolygon> polys;
  std::vector<double> ranks;
  for (const auto& f : frames) {
    polys.push_back(ToBoost(f));
    ranks.push_back(Rank(f));
  }
  std::map<double, double> atOrAbove;
  for (const double r : ranks) atOrAbove[r];
  for (auto& [rank, area] : atOrAbove) {
    std::vector<BPolygon> set;
    for (std::size_t i = 0; i < polys.size(); ++i)
      if (ranks[i] >= rank) set.push_back(polys[i]);
    area = AreaOf(Union(set));
  }
  std::map<double, double> own;
  for (auto it = atOrAbove.begin(); it != atOrAbove.end(); ++it) {
    const auto above = std::next(it);
    own[it->first] = it->second - (above == atOrAbove.end() ? 0 : above->second);
  }
  return own;
}

// The volume of a floor of frames at their depths (no mass excavation, no
// contour from below): each depth times the area where it is the deepest.
inline double Volume(const std::vector<TExcaElementRec>& frames) {
  double v = 0;
  for (const auto& [rank, area] : AreasByRank(frames)) v += rank * area;
  return v;
}

// The ground under outlines counted once at the deepest bottom over it:
// over the bottoms d1 < d2 < ..., (d_i - d_i-1) x the area of the union of
// the outlines that reach d_i (the depth of mass excavations).
inline double UnionByDepth(const std::vector<TExcaElementRec>& frames) {
  std::map<double, double> reach;
  for (const auto& e : frames) reach[-static_cast<double>(e.Cdepth())];
  double v = 0, above = 0;
  for (const auto& [d, unused] : reach) {
    std::vector<BPolygon> set;
    for (const auto& e : frames)
      if (-static_cast<double>(e.Cdepth()) >= d) set.push_back(ToBoost(e));
    v += (d - above) * AreaOf(Union(set));
    above = d;
  }
  return v;
}

// The floor of the frames after the overlap pass, which must finish.
inline ExcavationGroup Resolved(const std::vector<TExcaElementRec>& frames) {
  ExcavationGroup g;
  g.excavation = frames;
  g.ExcaCount = static_cast<int>(frames.size());
  EXPECT_TRUE(RecalcExcaOverlaps(g, nullptr));
  return g;
}

// What must hold after the pass, against the polygon library.
inline void ExpectExact(const std::vector<TExcaElementRec>& frames, const ExcavationGroup& g, double snapped) {
  std::vector<BPolygon> framePolys, elementPolys;
  std::vector<double> elementRanks;
  std::vector<std::string> names;
  for (const auto& f : frames) framePolys.push_back(ToBoost(f));
  for (const auto& e : g.excavation) {
    if (e.atri() == -1) continue;
    EXPECT_LE(e.ptnum(), exca_layout::kMaxPoints) << e.name();
    elementPolys.push_back(ToBoost(e));
    elementRanks.push_back(Rank(e));
    names.push_back(e.name());
  }
  // No two elements overlap.
  std::vector<BBox> boxes;
  for (const auto& p : elementPolys) {
    BBox box{p.outer().front(), p.outer().front()};
    for (const auto& q : p.outer()) bg::expand(box, q);
    boxes.push_back(box);
  }
  double overlap = 0;
  for (std::size_t i = 0; i < elementPolys.size(); ++i) {
    for (std::size_t j = i + 1; j < elementPolys.size(); ++j) {
      if (!bg::intersects(boxes[i], boxes[j])) continue;
      BArea common;
      bg::intersection(elementPolys[i], elementPolys[j], common);
      const double a = AreaOf(common);
      EXPECT_LT(a, snapped + 0.001) << names[i] << " / " << names[j];
      overlap += a;
    }
  }
  EXPECT_LT(overlap, snapped + 0.01);
  // The union of the elements is that of the frames.
  const BArea frameUnion = Union(framePolys), elementUnion = Union(elementPolys);
  BArea lost, added;
  bg::difference(frameUnion, elementUnion, lost);
  bg::difference(elementUnion, frameUnion, added);
  EXPECT_LT(AreaOf(lost), 0.01) << "area of the frames in no element";
  EXPECT_LT(AreaOf(added), 0.01) << "area of elements outside the frames";
  // Each rank keeps the area where it ranks first.
  for (const auto& [rank, want] : AreasByRank(frames)) {
    double got = 0;
    for (std::size_t i = 0; i < elementPolys.size(); ++i)
      if (elementRanks[i] == rank) got += bg::area(elementPolys[i]);
    EXPECT_NEAR(got, want, snapped + 0.01) << "rank " << rank;
  }
}

}  // namespace mirn::excavation::oracle
