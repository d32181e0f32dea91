// The library's buffer.
#include "excavation/polygon_library.h"

namespace mirn::excavation::oracle::bg {

namespace lib = boost::geometry;

void buffer(const BArea& in, BArea& out, strategy::buffer::distance_symmetric<double> d,
            strategy::buffer::side_straight, strategy::buffer::join_miter join, strategy::buffer::end_flat,
            strategy::buffer::point_square) {
  namespace bs = lib::strategy::buffer;
  // The local tag types only mirror the library's names, so they are translated here; the distance
  // and the mitre limit are the only values carried over, the other tags being empty.
  lib::buffer(in, out, bs::distance_symmetric<double>(d.d), bs::side_straight(), bs::join_miter(join.limit),
              bs::end_flat(), bs::point_square());
}

}  // namespace mirn::excavation::oracle::bg
