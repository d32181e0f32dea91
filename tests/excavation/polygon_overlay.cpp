// The library's unions, intersections and differences.
#include "excavation/polygon_library.h"

namespace mirn::excavation::oracle::bg {

namespace lib = boost::geometry;

// Results come back through `out`; the oracle hands in a newly declared area for each call, so
// nothing from an earlier overlay mixes in.
void union_(const BArea& a, const BArea& b, BArea& out) { lib::union_(a, b, out); }
void intersection(const BPolygon& a, const BPolygon& b, BArea& out) { lib::intersection(a, b, out); }
void intersection(const BPolygon& a, const BArea& b, BArea& out) { lib::intersection(a, b, out); }
void intersection(const BArea& a, const BArea& b, BArea& out) { lib::intersection(a, b, out); }
// Order matters: this is `a` less `b`, so swapping the arguments answers a different question.
void difference(const BPolygon& a, const BPolygon& b, BArea& out) { lib::difference(a, b, out); }
void difference(const BArea& a, const BArea& b, BArea& out) { lib::difference(a, b, out); }

}  // namespace mirn::excavation::oracle::bg
