// Floors whose ground needs more frames than a table holds, too large for
// the default run: a tied basement of 25 x 25 points (about 2,000 elements,
// 576 courts) and floors of strip footings of 2,000 frames in 59 rows, at 0
// and turned. 枠長 and the floor change each store exact ground and tell
// once how many outlines they leave out; the floor above counts its
// footings on the ground left out and nothing on the ground stored.
#include <gtest/gtest.h>

#include <string>

#include "stored_frames.h"
#include "support/test_support.h"

namespace mirn::frame_pieces_floors {
namespace {

// The tied basement as the narrow one, F5 on B1F/1G up its fourth column
// (25) and beside; the strips floors with F5 1.0 m square on every eighth
// footing point of each row of B1F/1G.
TEST(FramePiecesFloorsSlow, LargeFloorsStoreExactGroundAndTellTheRestOnce) {
  const std::string root = test::WrittenFixtures("frame-pieces-large");
  const Large floors[] = {
      {"tied25-0", 0, {0, 0}, kTiedAbove},
      {"strips2000-0", 0, {0, 0}, kStripsAbove},
      {"strips2000-30", 30, {2000, 0}, kStripsAbove},
  };
  for (const Large& c : floors) ExpectStoredAsTold(root, c);
}

}  // namespace
}  // namespace mirn::frame_pieces_floors
