// CPU time of the overlap pass on 18 x 28 footings at 3.5 m with and
// without a mat slab over them; the ratio is printed, and beside it the
// time of a floor of 500 footings that their neighbours cut. Nothing is
// timed against a limit.
#include <gtest/gtest.h>

#include <ctime>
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

std::vector<rig::Pt> Square(float cx, float cy, float s) { return Rect(cx - s / 2, cy - s / 2, cx + s / 2, cy + s / 2); }

// Footings 1.9 m square at 1.7 (frames 3.41 m); the mat slab on the corner
// points at 0.9 (frame 0.5 m beyond them).
std::vector<TExcaElementRec> Footings(int kx, int ky, bool mat) {
  std::vector<TExcaElementRec> list;
  for (int j = 0; j < ky; ++j)
    for (int i = 0; i < kx; ++i)
      list.push_back(Element("F" + std::to_string(list.size() + 1),
                             Square(3.5f * static_cast<float>(i), 3.5f * static_cast<float>(j), 3.41f), -1.7f));
  if (mat) {
    const float X = 3.5f * static_cast<float>(kx - 1), Y = 3.5f * static_cast<float>(ky - 1);
    list.push_back(Element("MS1", Rect(-0.5f, -0.5f, X + 0.5f, Y + 0.5f), -0.9f, kPartMatSlab));
  }
  return list;
}

// 500 footings 2 m square on a 2.8 m grid, at 1.2 (frames 3.0 m) and 1.7
// (3.51 m) in turn: every frame is cut by its neighbours.
std::vector<TExcaElementRec> CutFootings() {
  std::vector<TExcaElementRec> list;
  for (int j = 0; j < 25; ++j)
    for (int i = 0; i < 20; ++i) {
      const bool deep = (i + j) % 2 != 0;
      list.push_back(Element("F" + std::to_string(list.size() + 1),
                             Square(2.8f * static_cast<float>(i), 2.8f * static_cast<float>(j), deep ? 3.51f : 3.0f),
                             deep ? -1.7f : -1.2f));
    }
  return list;
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The least of three runs.
double Seconds(const std::vector<TExcaElementRec>& list, float& total) {
  double best = 1e9;
  for (int run = 0; run < 3; ++run) {
    ExcavationGroup g;
    g.excavation = list;
    g.ExcaCount = static_cast<int>(list.size());
    const double t0 = CpuSeconds();
    EXPECT_TRUE(RecalcExcaOverlaps(g, nullptr));
    best = std::min(best, CpuSeconds() - t0);
    total = g.ExcaTotal;
  }
  return best;
}

TEST(OverlapBenchmark, MatOverFootings) {
  float plain = 0, under = 0, cut = 0;
  const double without = Seconds(Footings(18, 28, false), plain);
  const double with = Seconds(Footings(18, 28, true), under);
  const double neighbours = Seconds(CutFootings(), cut);
  std::printf("18 x 28 footings: %.4f s CPU; under a mat slab: %.4f s; ratio %.1f\n", without, with, with / without);
  std::printf("500 footings cut by their neighbours: %.4f s; the mat floor takes %.2f times that\n", neighbours,
              with / neighbours);
  RecordProperty("footings_s", std::to_string(without));
  RecordProperty("mat_s", std::to_string(with));
  RecordProperty("cut_footings_s", std::to_string(neighbours));
  // 504 x 11.6281 x 1.7 = 9962.95608. The mat 60.5 x 95.5 = 5777.75 less
  // the footings' parts in it (4 corners 2.205^2, 84 on a side 3.41 x
  // 2.205, 416 inside 11.6281): 19.4481 + 631.6002 + 4837.2896 =
  // 5488.3379; 289.4121 x 0.9 = 260.47089. 10223.42697. Each element's
  // volume is rounded to 0.001 (a footing's 19.76777 to 19.768).
  EXPECT_NEAR(plain, 9962.956, 0.26);
  EXPECT_NEAR(under, 10223.427, 0.4);
}

}  // namespace
