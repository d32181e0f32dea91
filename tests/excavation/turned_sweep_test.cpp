// The larger sweep of random turned floors; RANDOM_TURNED_SEED picks
// another seed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "turned_floors.h"

namespace {

TEST(RandomTurnedFloors, LargeSweep) {
  const char* seed = std::getenv("RANDOM_TURNED_SEED");
  mirn::excavation::turned::RandomFloors(800, 300, seed ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : 6969);
}

}  // namespace
