#pragma once
// A polygon library as the independent measure of the excavation tests:
// element outlines as its polygons, unions by depth, and what must hold
// after an overlap pass over a floor of frames.
//
// Only the library's geometry types are seen here; its algorithms are
// compiled once, in polygon_oracle.cpp (the library mirn_polygon_oracle,
// linked into every test program). `bg` below offers the library's calls
// the tests make, under the library's own names; a test needing another
// one adds it there.
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <map>
#include <string>
#include <vector>

#include "excavation/clip_outline.h"
#include "excavation/excavation_store.h"
#include "excavation/overlap_resolution.h"

namespace mirn::excavation::oracle {

using BPoint = boost::geometry::model::d2::point_xy<double>;
using BPolygon = boost::geometry::model::polygon<BPoint, false>;  // counterclockwise
using BArea = boost::geometry::model::multi_polygon<BPolygon>;
using BLine = boost::geometry::model::linestring<BPoint>;

namespace bg {

namespace model = boost::geometry::model;

void correct(BPolygon& p);

double area(const BPolygon& p);
double area(const BArea& a);
double perimeter(const BPolygon& p);
double perimeter(const BArea& a);
double distance(const BPoint& p, const BLine& l);
double distance(const BPoint& p, const BPolygon::ring_type& r);

bool is_valid(const BPolygon& p, std::string& why);
bool is_simple(const BPolygon& p);

bool within(const BPoint& p, const BPolygon& q);
bool covered_by(const BPoint& p, const BPolygon& q);
bool covered_by(const BPoint& p, const BArea& q);
bool covered_by(const BPolygon& p, const BPolygon& q);
bool covered_by(const BPolygon& p, const BArea& q);
bool covered_by(const BArea& p, const BArea& q);

void union_(const BArea& a, const BArea& b, BArea& out);
void intersection(const BPolygon& a, const BPolygon& b, BArea& out);
void intersection(const BPolygon& a, const BArea& b, BArea& out);
void intersection(const BArea& a, const BArea& b, BArea& out);
void difference(const BPolygon& a, const BPolygon& b, BArea& out);
void difference(const BArea& a, const BArea& b, BArea& out);

// The buffer the tests ask for: sides offset straight, corners mitred.
namespace strategy::buffer {
template <typename T>
struct distance_symmetric {
  explicit distance_symmetric(T d) : d(d) {}
  T d;
};
struct side_straight {};
struct join_miter {
  explicit join_miter(double limit = 5) : limit(limit) {}
  double limit;
};
struct end_flat {};
struct point_square {};
}  // namespace strategy::buffer

void buffer(const BArea& in, BArea& out, strategy::buffer::distance_symmetric<double> d,
            strategy::buffer::side_straight, strategy::buffer::join_miter join, strategy::buffer::end_flat,
            strategy::buffer::point_square);

}  // namespace bg

BPolygon ToBoost(const TExcaElementRec& e);

double AreaOf(const BArea& a);

// The distance from p to the ring's sides (the library's distance to a ring
// is 0 anywhere inside it).
double SideDistance(const BPoint& p, const BPolygon::ring_type& r);

// The union of the parts.
BArea Union(const std::vector<BPolygon>& parts);

// Mass excavations and contours from below cut every other element: they
// rank above any depth.
double Rank(const TExcaElementRec& e);

// The area each rank keeps: the union of the frames at or above it less the
// union of those above it.
std::map<double, double> AreasByRank(const std::vector<TExcaElementRec>& frames);

// The volume of a floor of frames at their depths (no mass excavation, no
// contour from below): each depth times the area where it is the deepest.
double Volume(const std::vector<TExcaElementRec>& frames);

// The ground under outlines counted once at the deepest bottom over it:
// over the bottoms d1 < d2 < ..., (d_i - d_i-1) x the area of the union of
// the outlines that reach d_i (the depth of mass excavations).
double UnionByDepth(const std::vector<TExcaElementRec>& frames);

// The floor of the frames after the overlap pass, which must finish.
ExcavationGroup Resolved(const std::vector<TExcaElementRec>& frames);

// What must hold after the pass, against the polygon library.
void ExpectExact(const std::vector<TExcaElementRec>& frames, const ExcavationGroup& g, double snapped);

}  // namespace mirn::excavation::oracle
