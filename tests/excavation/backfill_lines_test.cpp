// The backfill note's lines: every frame from below and every body frame in
// exactly one line, each line pairing dug ground with the body standing on
// it, wherever the plan lies and however it is turned.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "excavation/backfill_lines.h"
#include "excavation/excavation_store.h"
#include "element_rig.h"
#include "excavation/outline_cuts.h"
#include "excavation/polygon_oracle.h"

namespace mirn::excavation::backfill_lines {
namespace {

namespace bg = oracle::bg;
using rig::Pt;
using rig::Rect;

struct Frame {
  std::vector<Pt> pts;  // in the plan's own axes
  float area;           // its areattl, worked by hand
  float depth = -4.0f;
};

struct Line {
  std::vector<int> below, bodies;
  double area, bodyArea, depth;
};

struct Case {
  const char* name;
  std::vector<Frame> below, bodies;
  std::vector<Line> lines;
  double volume;  // the lines' (A - B) x D added up
};

// Three pieces of dug ground tiling [0, 30] x [0, 6], 60 m2 each.
const std::vector<Frame> kPieces = {{Rect(0, 0, 10, 6), 60}, {Rect(10, 0, 20, 6), 60}, {Rect(20, 0, 30, 6), 60}};

// A ring round a court drawn down a slit: outside [1, 29] x [1, 5], court
// [2, 28] x [2, 4]: 28 x 4 - 26 x 2 = 112 - 52 = 60 m2. On each piece it
// stands 9 x 4 - 8 x 2 = 20, 10 x 4 - 10 x 2 = 20 and 20 m2.
const std::vector<Pt> kRing = {{1, 3}, {1, 1}, {29, 1}, {29, 5}, {1, 5}, {1, 3},
                               {2, 3}, {2, 4}, {28, 4}, {28, 2}, {2, 2}, {2, 3}};

std::vector<Case> Cases() {
  return {
      // One frame holding one body frame: their figures as they are.
      {"one frame, one body", {{Rect(0, 0, 10, 6), 60}}, {{Rect(2, 1, 8, 5), 24}}, {{{0}, {0}, 60, 24, -4}},
       (60 - 24) * -4.0},
      // A ring standing on all three pieces: (180 - 60) x -4 = -480.
      {"ring on every piece", kPieces, {{kRing, 60}}, {{{0, 1, 2}, {0}, 180, 60, -4}}, -480},
      // Body pieces cut along the ground's lines 0.4 mm off them: each
      // stands on its own piece, the hair 0.0004 x 2 m on the next is no
      // standing. 9.0004 x 2 = 18.0008, 9.9992 x 2 = 19.9984; (180 - 56) x
      // -4 = -496.
      {"pieces on pieces",
       kPieces,
       {{Rect(1, 2, 10.0004f, 4), 18.0008f}, {Rect(10.0004f, 2, 19.9996f, 4), 19.9984f},
        {Rect(19.9996f, 2, 29, 4), 18.0008f}},
       {{{0}, {0}, 60, 18.0008, -4}, {{1}, {1}, 60, 19.9984, -4}, {{2}, {2}, 60, 18.0008, -4}},
       -496},
      // A body on the middle piece (6 x 4 = 24) and one off the ground (4 x
      // 3 = 12): the first and third pieces with no body, B = 0 at body 0's
      // depth; (180 - 36) x -4 = -576.
      {"ground with no body, body on no ground",
       kPieces,
       {{Rect(12, 1, 18, 5), 24}, {Rect(40, 0, 44, 3), 12}},
       {{{1}, {0}, 60, 24, -4}, {{}, {1}, 0, 12, -4}, {{0}, {}, 60, 0, -4}, {{2}, {}, 60, 0, -4}},
       -576},
      // Two depths on one piece: [1, 3] x [1, 3] = 4 m2 at -4.0, [5, 9] x [1,
      // 5] = 16 m2 at -3.0; the second with the 16 m2 under it, the first
      // with the other 44: (44 - 4) x -4 + (16 - 16) x -3 = -160.
      {"two depths on one piece",
       {{Rect(0, 0, 10, 6), 60}},
       {{Rect(1, 1, 3, 3), 4, -4.0f}, {Rect(5, 1, 9, 5), 16, -3.0f}},
       {{{0}, {0}, 44, 4, -4}, {{}, {1}, 16, 16, -3}},
       -160},
      // No body frame: nothing to pair.
      {"no body", kPieces, {}, {}, 0},
  };
}

// The plan turned by `degrees` about the origin and placed at (ox, oy).
std::vector<Pt> Placed(const std::vector<Pt>& pts, double degrees, double ox, double oy) {
  const double t = degrees * rig::kPi / 180, c = std::cos(t), s = std::sin(t);
  std::vector<Pt> out;
  for (const Pt& p : pts) out.push_back(rig::At(ox + p.x * c - p.y * s, oy + p.x * s + p.y * c));
  return out;
}

std::vector<TExcaElementRec> Records(const std::vector<Frame>& frames, int part, double degrees, double ox, double oy) {
  std::vector<TExcaElementRec> out;
  for (const Frame& f : frames) {
    out.push_back(rig::Element(part == kPartBelow ? "下階" : "躯体", Placed(f.pts, degrees, ox, oy), f.depth, part));
    out.back().set_areattl(f.area);
  }
  return out;
}

std::vector<const TExcaElementRec*> Pointers(const std::vector<TExcaElementRec>& recs) {
  std::vector<const TExcaElementRec*> out;
  for (const auto& r : recs) out.push_back(&r);
  return out;
}

TEST(BackfillLines, EveryFrameOnceEachLineItsGroundWithTheBodyOnItTurnedAndFarOut) {
  std::vector<double> angles;
  for (int a = 0; a < 360; a += 15) angles.push_back(a);
  angles.insert(angles.end(), {0.7, 89.3, 180.4});
  for (const Case& c : Cases()) {
    for (const double degrees : angles) {
      for (const auto& [ox, oy] : {std::pair{0.0, 0.0}, std::pair{5000.0, -3000.0}}) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(degrees) + " degrees, " + std::to_string(ox));
        const auto below = Records(c.below, kPartBelow, degrees, ox, oy);
        const auto bodies = Records(c.bodies, kPartBody, degrees, ox, oy);
        const auto lines = BackfillLines(Pointers(below), Pointers(bodies));
        // The ground under a frame is measured on its placed points, each
        // a float's step off, taken onto a grid of 0.1 mm: 20 m of sides at
        // most.
        const float far = static_cast<float>(std::fabs(ox) + std::fabs(oy) + 64);
        const double slack = 1e-4 + 20.0 * (std::nextafter(far, 1e9f) - far + 1e-4);
        ASSERT_EQ(lines.size(), c.lines.size());
        double volume = 0;
        for (std::size_t k = 0; k < lines.size(); ++k) {
          const Line& want = c.lines[k];
          EXPECT_EQ(lines[k].below, want.below) << "line " << k;
          EXPECT_EQ(lines[k].bodies, want.bodies) << "line " << k;
          EXPECT_NEAR(lines[k].area, want.area, slack) << "line " << k;
          EXPECT_NEAR(lines[k].bodyArea, want.bodyArea, 1e-4) << "line " << k;
          EXPECT_EQ(lines[k].depth, static_cast<float>(want.depth)) << "line " << k;
          volume += (double(lines[k].area) - lines[k].bodyArea) * lines[k].depth;
        }
        EXPECT_NEAR(volume, c.volume, 1e-3 + 4 * slack);
      }
    }
  }
}

// Random grounds of rectangular pieces (bands cut across a rectangle, some
// cut again) under random body frames: within the ground, across its
// seams, on a band cut a hair off the ground's lines, off the ground; some
// at a second depth; turned and placed up to 5 km out. Against the polygon
// library: every frame in one line; a frame from below in a line with a
// body shares more than the seam's hair with one of its body frames, and
// no body frame shares more than that with a frame of another line.
TEST(BackfillLines, RandomGroundsAndBodiesPairAsThePolygonLibraryMeasures) {
  std::mt19937 rng(138);
  auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
  auto pick = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
  int linked = 0, apart = 0;
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const double degrees = round % 4 == 0 ? 15.0 * pick(0, 23) : uniform(0, 360);
    const double ox = round % 3 == 0 ? 0 : uniform(-5000, 5000), oy = round % 3 == 0 ? 0 : uniform(-5000, 5000);
    const double W = uniform(20, 60), H = uniform(6, 30);
    // Bands at whole centimetres, some cut again across.
    std::vector<double> cuts{0, W};
    for (int k = pick(0, 5); k > 0; --k) cuts.push_back(std::round(uniform(1, W - 1) * 100) / 100);
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end(), [](double a, double b) { return b - a < 0.5; }), cuts.end());
    std::vector<Frame> ground;
    auto rect = [](double x0, double y0, double x1, double y1, float depth = -4.0f) {
      return Frame{Rect(float(x0), float(y0), float(x1), float(y1)), float((x1 - x0) * (y1 - y0)), depth};
    };
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
      if (pick(0, 2) == 0) {
        const double y = std::round(uniform(2, H - 2) * 100) / 100;
        ground.push_back(rect(cuts[k], 0, cuts[k + 1], y));
        ground.push_back(rect(cuts[k], y, cuts[k + 1], H));
      } else {
        ground.push_back(rect(cuts[k], 0, cuts[k + 1], H));
      }
    }
    std::vector<Frame> bodies;
    for (int n = pick(1, 8); n > 0; --n) {
      const float depth = pick(0, 4) == 0 ? -3.0f : -4.0f;
      const int kind = pick(0, 9);
      if (kind == 0) {  // off the ground
        const double x = uniform(W + 1, W + 20), y = uniform(0, H);
        bodies.push_back(rect(x, y, x + uniform(0.5, 5), y + uniform(0.5, 5), depth));
      } else if (kind <= 2) {  // a band, cut up to 0.4 mm off its lines either way
        const std::size_t k = static_cast<std::size_t>(pick(0, static_cast<int>(cuts.size()) - 2));
        bodies.push_back(rect(cuts[k] + uniform(-4e-4, 4e-4), 1, cuts[k + 1] + uniform(-4e-4, 4e-4), H - 1, depth));
      } else {
        const double w = uniform(0.5, W / 2), h = uniform(0.5, H - 1);
        const double x = uniform(0, W - w), y = uniform(0, H - h);
        bodies.push_back(rect(x, y, x + w, y + h, depth));
      }
    }
    const auto below = Records(ground, kPartBelow, degrees, ox, oy);
    const auto body = Records(bodies, kPartBody, degrees, ox, oy);
    const auto lines = BackfillLines(Pointers(below), Pointers(body));
    std::vector<int> lineOfBelow(below.size(), -1), lineOfBody(body.size(), -1);
    double a = 0, b = 0;
    for (std::size_t l = 0; l < lines.size(); ++l) {
      for (const int i : lines[l].below) {
        EXPECT_EQ(lineOfBelow.at(static_cast<std::size_t>(i)), -1) << "frame from below " << i << " twice";
        lineOfBelow[static_cast<std::size_t>(i)] = static_cast<int>(l);
      }
      for (const int j : lines[l].bodies) {
        EXPECT_EQ(lineOfBody.at(static_cast<std::size_t>(j)), -1) << "body frame " << j << " twice";
        lineOfBody[static_cast<std::size_t>(j)] = static_cast<int>(l);
      }
      a += lines[l].area;
      b += lines[l].bodyArea;
    }
    EXPECT_EQ(std::count(lineOfBelow.begin(), lineOfBelow.end(), -1), 0);
    EXPECT_EQ(std::count(lineOfBody.begin(), lineOfBody.end(), -1), 0);
    double groundArea = 0, bodyArea = 0;
    for (const Frame& f : ground) groundArea += f.area;
    for (const Frame& f : bodies) bodyArea += f.area;
    // Each line's figure a float.
    EXPECT_NEAR(a, groundArea, 1e-3);
    EXPECT_NEAR(b, bodyArea, 1e-3);
    // What each body frame shares with each frame from below, by the library;
    // near the hair either answer stands (the float's step and the 0.1 mm
    // grid along its sides).
    const float far = static_cast<float>(std::fabs(ox) + std::fabs(oy) + W + H);
    const double step = std::nextafter(far, 1e9f) - far + 1e-4;
    std::vector<bool> held(below.size(), false);
    for (std::size_t j = 0; j < body.size(); ++j) {
      const auto bp = oracle::ToBoost(body[j]);
      const double perimeter = bg::perimeter(bp);
      const double hair = clip::kMinArea + clip::kPieceSeam * perimeter / 2;
      for (std::size_t i = 0; i < below.size(); ++i) {
        oracle::BArea common;
        bg::intersection(bp, oracle::ToBoost(below[i]), common);
        const double shared = bg::area(common);
        // A body frame of a later depth on the same ground stands in a line
        // of its own, with the ground under it and no frame from below.
        const auto& line = lines[static_cast<std::size_t>(lineOfBody[j])];
        const bool later = line.below.empty() && line.area > 0 &&
                           line.depth != lines[static_cast<std::size_t>(lineOfBelow[i])].depth;
        const bool same = lineOfBody[j] == lineOfBelow[i] || later;
        if (shared > hair + 2 * perimeter * step) {
          EXPECT_TRUE(same) << "body " << j << " shares " << shared << " m2 with frame " << i;
          held[i] = true;
          ++linked;
        } else if (shared < hair - 2 * perimeter * step) {
          ++apart;
        } else if (same) {
          held[i] = true;
        }
      }
    }
    for (std::size_t i = 0; i < below.size(); ++i) {
      const bool bodied = !lines[static_cast<std::size_t>(lineOfBelow[i])].bodies.empty();
      EXPECT_TRUE(held[i] || !bodied) << "frame " << i << " in a line with no body on it";
    }
  }
  // The run met both answers many times.
  EXPECT_GT(linked, 500);
  EXPECT_GT(apart, 500);
}

// A line of one frame and one body frame carries their stored figures to
// the bit, as the note always showed them.
TEST(BackfillLines, OneFrameAndOneBodyKeepTheirStoredFigures) {
  auto below = Records({{Rect(0, 0, 10, 6), 60}}, kPartBelow, 30, 5000, 0);
  auto bodies = Records({{Rect(2, 1, 8, 5), 24}}, kPartBody, 30, 5000, 0);
  below[0].set_areattl(60.0123f);
  bodies[0].set_areattl(23.9987f);
  bodies[0].set_Cdepth(-4.125f);
  const auto lines = BackfillLines(Pointers(below), Pointers(bodies));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].area, 60.0123f);
  EXPECT_EQ(lines[0].bodyArea, 23.9987f);
  EXPECT_EQ(lines[0].depth, -4.125f);
}

// A frame from below no longer counted (削除) is no dug ground; the floor's
// lines follow its frames when they change.
TEST(BackfillLines, FloorLinesFollowItsFrames) {
  ExcavationGroup g;
  for (const auto& e : Records(kPieces, kPartBelow, 0, 0, 0)) g.excavation.push_back(e);
  g.excavation.push_back(rig::Element("F1", Rect(3, 3, 5, 5), -1.6f));
  g.ExcaCount = static_cast<int>(g.excavation.size());
  g.bodyframe[0] = Records({{kRing, 60}}, kPartBody, 0, 0, 0)[0];
  g.BodyFrameCount = 1;
  ASSERT_EQ(BackfillLinesOf(g).size(), 1u);
  EXPECT_NEAR(BackfillLinesOf(g)[0].area, 180, 1e-4);
  g.excavation[1].set_atri(-1);
  ASSERT_EQ(BackfillLinesOf(g).size(), 1u);
  EXPECT_EQ(BackfillLinesOf(g)[0].below, (std::vector<int>{0, 2}));
  EXPECT_NEAR(BackfillLinesOf(g)[0].area, 120, 1e-4);
  g.bodyframe[0] = Records({{Rect(40, 0, 44, 3), 12}}, kPartBody, 0, 0, 0)[0];
  const auto& lines = BackfillLinesOf(g);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].area, 0);
  EXPECT_EQ(lines[0].bodyArea, 12);
  EXPECT_EQ(lines[1].below, std::vector<int>{0});
  EXPECT_EQ(lines[2].below, std::vector<int>{2});
}

}  // namespace
}  // namespace mirn::excavation::backfill_lines
