// The larger sweeps of random turned floors; RANDOM_TURNED_SEED picks
// another seed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "turned_floors.h"

namespace {

TEST(RandomTurnedFloors, LargeSweep) {
  const char* seed = std::getenv("RANDOM_TURNED_SEED");
  mirn::excavation::turned::RandomFloors(800, 300, seed ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : 6969);
}

// Footings sharing a corner under a mat, whose cuts leave holes that touch
// their outlines at a point now and then.
TEST(RandomTurnedFloors, CornerFloorsSweep) {
  const char* seed = std::getenv("RANDOM_TURNED_SEED");
  mirn::excavation::turned::RandomCornerFloors(20000, seed ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : 7677);
}

}  // namespace
