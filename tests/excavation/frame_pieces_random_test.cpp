// Random basements handed up to the floor above, as placed and at the
// origin unturned: the frames tile the ground the floor digs with its
// courts left out, each of at most 222 points, simple, none overlapping,
// none with a vertex the snap takes as in line (the cuts keep clear of the
// vertices, far out too, where the float's step is coarser than their
// 0.1 mm grid); as many outlines and as much ground at every place.
#include <gtest/gtest.h>

#include "random_frame_pieces.h"

namespace mirn::excavation::random_pieces {
namespace {

TEST(FramePiecesRandom, BasementsTileTheirGroundAtAnyPlace) { RandomBasements(250, 20261217); }

}  // namespace
}  // namespace mirn::excavation::random_pieces
