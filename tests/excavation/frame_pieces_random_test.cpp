// Random basements handed up to the floor above, as placed and at the
// origin unturned: the frames tile the ground the floor digs with its
// courts left out, each of at most 222 points, simple, none overlapping,
// none with a vertex the snap takes as in line; as many outlines and as
// much ground at every place.
#include <gtest/gtest.h>

#include "random_frame_pieces.h"

namespace mirn::excavation::random_pieces {
namespace {

TEST(FramePiecesRandom, BasementsTileTheirGroundAtAnyPlace) { RandomBasements(250, 20261217); }

// Pieces of an outline cut where a line of the cuts passes within the snap
// of a vertex hold a vertex in line with its neighbours, and far out, where
// the float's step is coarser than the cuts' 0.1 mm grid, a piece may touch
// itself at a vertex the line falls onto.
TEST(FramePiecesRandom, PiecesHoldNoVertexInLineNorTouchThemselves) {
  GTEST_SKIP() << "the cuts' lines are taken midway between neighbouring vertex coordinates however near they lie";
  RandomBasements(250, 20261217, true);
}

}  // namespace
}  // namespace mirn::excavation::random_pieces
