#pragma once
// Closed paths whose sides cross and whose ground comes in many pieces,
// with that ground worked by hand: zig-zags of three and four lobes, and a
// star whose ground needs more points than a frame holds.
#include <cmath>
#include <utility>
#include <vector>

namespace mirn::excavation::crossing_shapes {

using Local = std::vector<std::pair<double, double>>;

inline constexpr double kPi = 3.141592653589793;

// The zig-zag of three lobes: its forward run (-10, -10) .. (-6, -10) and
// its run back cross at (-8.5, -10) and (-7.5, -10). The lobes, each a
// rhombus of diagonals d1 x d2 / 2: 1.5 x 2 / 2 + 1 x 2 / 2 + 1.5 x 2 / 2
// = 1.5 + 1 + 1.5 = 4 m2.
inline const Local kZig3{{-10, -10}, {-9, -9}, {-8, -11}, {-7, -9}, {-6, -10}, {-7, -11}, {-8, -9}, {-9, -11}};
inline const std::vector<Local> kZig3Lobes{{{-10, -10}, {-9, -11}, {-8.5, -10}, {-9, -9}},
                                           {{-8.5, -10}, {-8, -11}, {-7.5, -10}, {-8, -9}},
                                           {{-7.5, -10}, {-7, -11}, {-6, -10}, {-7, -9}}};
// Four lobes, crossing at x -8.5, -7.5 and -6.5: 1.5 + 1 + 1 + 1.5 = 5 m2.
inline const Local kZig4{{-10, -10}, {-9, -9}, {-8, -11}, {-7, -9}, {-6, -11},
                         {-5, -10},  {-6, -9}, {-7, -11}, {-8, -9}, {-9, -11}};
inline const std::vector<Local> kZig4Lobes{{{-10, -10}, {-9, -11}, {-8.5, -10}, {-9, -9}},
                                           {{-8.5, -10}, {-8, -11}, {-7.5, -10}, {-8, -9}},
                                           {{-7.5, -10}, {-7, -11}, {-6.5, -10}, {-7, -9}},
                                           {{-6.5, -10}, {-6, -11}, {-5, -10}, {-6, -9}}};

// The star {223/80} of radius 10 about (-25, 25): 223 points, each joined
// to the 80th after it. Its ground is the star of 2 x 223 = 446 points, the
// outer ones at R and the inner ones, where the sides from neighbouring
// points cross on the bisector between them, at r = R cos(80 pi / 223) /
// cos(79 pi / 223); its area 446 triangles of R r sin(pi / 223) / 2, that
// is 223 R r sin(pi / 223) = 305.1 m2. No frame of 222 points holds it.
inline constexpr int kStarPoints = 223, kStarStep = 80;
inline constexpr double kStarR = 10, kStarX = -25, kStarY = 25;
inline double StarInner() {
  return kStarR * std::cos(kStarStep * kPi / kStarPoints) / std::cos((kStarStep - 1) * kPi / kStarPoints);
}
inline double StarArea() { return kStarPoints * kStarR * StarInner() * std::sin(kPi / kStarPoints); }
inline Local Star() {
  Local pts;
  for (int k = 0; k < kStarPoints; ++k) {
    const double t = 2 * kPi * ((k * kStarStep) % kStarPoints) / kStarPoints;
    pts.push_back({kStarX + kStarR * std::cos(t), kStarY + kStarR * std::sin(t)});
  }
  return pts;
}
// That ground as 223 kites from the middle, each an outer point between
// the inner points either side of it: R r sin(pi / 223) m2 each.
inline std::vector<Local> StarKites() {
  std::vector<Local> out;
  auto at = [](int k) {
    const double t = kPi * k / kStarPoints, rad = k % 2 ? StarInner() : kStarR;
    return std::pair<double, double>{kStarX + rad * std::cos(t), kStarY + rad * std::sin(t)};
  };
  for (int j = 0; j < kStarPoints; ++j) out.push_back({{kStarX, kStarY}, at(2 * j - 1), at(2 * j), at(2 * j + 1)});
  return out;
}

struct Crossing {
  const char* what;
  Local path;
  std::vector<Local> ground;  // simple outlines meeting at most along their sides
  double area;                // m2, by hand
  int pieces;                 // the fewest the pass stands in for it
};
inline const Crossing kCrossings[] = {
    {"three lobes", kZig3, kZig3Lobes, 4, 3},
    {"four lobes", kZig4, kZig4Lobes, 5, 4},
    {"a star of 446 points of ground", Star(), StarKites(), StarArea(), 3},
};

}  // namespace mirn::excavation::crossing_shapes
