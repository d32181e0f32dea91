// The random basements of frame_pieces_random_test.cpp, more of them
// (MIRN_PIECES_BASEMENTS, 1,000 unless told) of another seed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "random_frame_pieces.h"

namespace mirn::excavation::random_pieces {
namespace {

TEST(FramePiecesRandomSlow, ManyBasementsTileTheirGroundAtAnyPlace) {
  const char* n = std::getenv("MIRN_PIECES_BASEMENTS");
  RandomBasements(n ? std::atoi(n) : 1000, 1217);
}

}  // namespace
}  // namespace mirn::excavation::random_pieces
