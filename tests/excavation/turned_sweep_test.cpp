// The larger sweeps of random turned floors; RANDOM_TURNED_SEED picks
// another seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ring_outlines.h"
#include "support/scoped_dialogs.h"
#include "turned_floors.h"

namespace {

using namespace mirn::excavation;

unsigned Seed(unsigned fallback) {
  const char* seed = std::getenv("RANDOM_TURNED_SEED");
  return seed ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : fallback;
}

std::string Exactly(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

TEST(RandomTurnedFloors, LargeSweep) { turned::RandomFloors(800, 300, Seed(6969)); }

// Footings sharing a corner under a mat, whose cuts leave holes that touch
// their outlines at a point now and then.
TEST(RandomTurnedFloors, CornerFloorsSweep) { turned::RandomCornerFloors(20000, Seed(7677)); }

// Mats round a courtyard drawn as one outline down a slit of no width, the
// slit on any side and slanting, drawn either way round from any vertex, on
// turned grids up to 4.8 km out, at depths the default condition widens by
// 0.5 (below 1.5 m) or 0.3 d / 2 + 0.5: each frame is the ring buffered by
// the width; and up to 1.5 km out (beyond, the footings' crossings with a
// ring of 40 m, each held to the float's step, pass the 0.005 m2 that the
// union's check allows) the floor of its pieces and a few footings is the
// union by depth after the overlap pass.
TEST(RandomTurnedFloors, RingsDrawnDownASlitSweep) {
  turned::Rng r(Seed(8484));
  const std::vector<double> places{0, 0, 350, 1500, 4800};
  auto mm = [](double v) { return std::round(v * 1000) / 1000; };
  for (int k = 0; k < 20000; ++k) {
    ring::Ring g;
    g.a = mm(r.U(8, 40));
    g.b = mm(r.U(8, 40));
    g.x0 = mm(r.U(0.3, g.a / 2));
    g.x1 = mm(r.U(g.x0 + 0.3, g.a - 0.3));
    g.y0 = mm(r.U(0.3, g.b / 2));
    g.y1 = mm(r.U(g.y0 + 0.3, g.b - 0.3));
    g.foot = mm(r.U(g.x0 + 0.1, g.x1 - 0.1));
    const double rise = g.b - g.y1;
    g.s = mm(r.U(std::max(0.2, g.foot - 2 * rise), std::min(g.a - 0.2, g.foot + 2 * rise)));
    g.quarter = r.I(0, 3);
    g.clockwise = r.I(0, 1) == 1;
    g.start = r.I(0, 11);
    g.deg = r.I(0, 2) ? r.U(0, 90) : 0;
    g.dx = g.dy = r.Pick(places);
    const float depth = r.Pick(turned::kDepths);
    const double d = -depth, w = d < 1.5 ? 0.5 : 0.3 * d / 2 + 0.5;
    SCOPED_TRACE("ring " + std::to_string(k) + " " + std::to_string(g.a) + " x " + std::to_string(g.b) +
                 " round " + std::to_string(g.x0) + ".." + std::to_string(g.x1) + " x " + std::to_string(g.y0) +
                 ".." + std::to_string(g.y1) + ", slit " + std::to_string(g.s) + " to " + std::to_string(g.foot) +
                 ", quarter " + std::to_string(g.quarter) + (g.clockwise ? " clockwise" : "") + ", from " +
                 std::to_string(g.start) + ", turned " + Exactly(g.deg) + " at " + std::to_string(g.dx) +
                 ", W " + std::to_string(w));
    rig::Widening f;
    {
      mirn::test::ScopedDialogs dialogs;  // no message
      f.Widen(rig::Element("MS1", ring::Outline(g), depth, kPartMatSlab));
    }
    ring::ExpectRingFrame(f.g, g, w, g.dx);
    if (g.dx > 1500) {
      if (testing::Test::HasFailure()) return;
      continue;
    }
    std::vector<TExcaElementRec> frames = f.g.excavation;
    for (int i = r.I(0, 4); i > 0; --i) {
      const rig::Pt c = ring::Place(g, {r.U(0, g.a), r.U(0, g.b)});
      frames.push_back(rig::Element("F" + std::to_string(i),
                                    turned::TurnedRect(c.x, c.y, r.U(1.5, 4.5), r.U(1.2, 4), g.deg),
                                    r.Pick(turned::kDepths)));
    }
    turned::ExpectUnionByDepth(frames, g.dx);
    if (testing::Test::HasFailure()) return;
  }
}

}  // namespace
