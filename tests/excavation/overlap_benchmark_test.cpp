// Time of the overlap pass on 18 x 28 footings at 3.5 m with and without a
// mat slab over them; the ratio is printed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "element_rig.h"
#include "excavation/overlap_resolution.h"

using namespace mirn;
using namespace mirn::excavation;

namespace {

using rig::Element;
using rig::Rect;

// Footings 1.9 m square at 1.7 (frames 3.41 m); the mat slab on the corner
// points at 0.9 (frame 0.5 m beyond them).
std::vector<TExcaElementRec> Footings(int kx, int ky, bool mat) {
  std::vector<TExcaElementRec> list;
  for (int j = 0; j < ky; ++j) {
    for (int i = 0; i < kx; ++i) {
      const float cx = 3.5f * static_cast<float>(i), cy = 3.5f * static_cast<float>(j);
      list.push_back(Element("F" + std::to_string(list.size() + 1), Rect(cx - 1.705f, cy - 1.705f, cx + 1.705f, cy + 1.705f),
                             -1.7f));
    }
  }
  if (mat) {
    const float X = 3.5f * static_cast<float>(kx - 1), Y = 3.5f * static_cast<float>(ky - 1);
    list.push_back(Element("MS1", Rect(-0.5f, -0.5f, X + 0.5f, Y + 0.5f), -0.9f, kPartMatSlab));
  }
  return list;
}

double Seconds(const std::vector<TExcaElementRec>& list, float& total) {
  ExcavationGroup g;
  g.excavation = list;
  g.ExcaCount = static_cast<int>(list.size());
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_TRUE(RecalcExcaOverlaps(g, nullptr));
  const auto t1 = std::chrono::steady_clock::now();
  total = g.ExcaTotal;
  return std::chrono::duration<double>(t1 - t0).count();
}

TEST(OverlapBenchmark, MatOverFootingsWithinFourTimes) {
  float plain = 0, under = 0;
  const double without = Seconds(Footings(18, 28, false), plain);
  const double with = Seconds(Footings(18, 28, true), under);
  const double ratio = with / without;
  std::printf("18 x 28 footings: %.3f s; under a mat slab: %.3f s; ratio %.2f\n", without, with, ratio);
  // 504 x 11.6281 x 1.7 = 9962.95608. The mat 60.5 x 95.5 = 5777.75 less
  // the footings' parts in it (4 corners 2.205^2, 84 on a side 3.41 x
  // 2.205, 416 inside 11.6281): 19.4481 + 631.6002 + 4837.2896 =
  // 5488.3379; 289.4121 x 0.9 = 260.47089. 10223.42697. Each element's
  // volume is rounded to 0.001.
  EXPECT_NEAR(plain, 9962.956, 0.26);
  EXPECT_NEAR(under, 10223.427, 0.26);
  EXPECT_LE(ratio, 4.0);
}

}  // namespace
