#pragma once
// Tied floors of footings and long footing beams computed through the
// plan's session: what every element and 根切 must be, by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "excavation/excavation_store.h"
#include "excavation/frame_widening.h"
#include "outline_floors.h"

namespace mirn::outline_shape_floors {

// Messages shown that refuse to widen a frame.
inline int Refusals(const Opened& o) {
  const std::vector<std::string> texts = o.told.Texts();
  return static_cast<int>(std::count(texts.begin(), texts.end(), std::string(excavation::kResizeFailedMessage)));
}

// The float's step at a coordinate of the given size.
inline double Held(double at) {
  const float x = static_cast<float>(std::fabs(at) + 64);
  return std::nextafter(x, 1e9f) - x;
}

// A tied floor's elements: footing frames and the pieces of beam the
// overlap pass leaves between them.
struct Tied {
  int footings;
  int pieces;
};

// Every frame at 1.5 + 0.1 = 1.6 m, widened by 0.3 x 1.6 / 2 + 0.5 = 0.74: a
// footing's frame 2.4 + 2 x 0.74 = 3.88 m square, 15.0544 m2 (sides 15.52
// m), held as 15.054, x 1.6 = 24.0864 held as 24.086 m3; a piece of beam 0.5
// + 2 x 0.74 = 1.98 wide between frames 6 - 3.88 = 2.12 apart, 4.1976 m2
// (sides 8.2 m), held as 4.198, x 1.6 = 6.7168 held as 6.717 m3.
inline constexpr double kFootingArea = 15.0544, kFootingSides = 15.52, kFootingVolume = 24.086;
inline constexpr double kPieceArea = 4.1976, kPieceSides = 8.2, kPieceVolume = 6.717;

// How far an element's area may stand off: its sides moved by the 0.1 mm
// the overlap pass holds its corners to and the float's step where the
// plan lies.
inline double AreaSlack(double sides, double farOut) { return sides * (1e-4 + Held(farOut)); }

// How far 根切 may stand off: each element's area held to 0.001 may round
// the other way when it stands off (4.1976 is 0.0001 above the 4.1975 that
// rounds down), moving its volume by 1.6 x (the slack + 0.001) and that
// volume's own rounding by 0.001.
inline double TiedSlack(Tied t, double farOut) {
  return t.footings * (1.6 * (AreaSlack(kFootingSides, farOut) + 0.001) + 0.001) +
         t.pieces * (1.6 * (AreaSlack(kPieceSides, farOut) + 0.001) + 0.001);
}

// The floor's elements are the footing frames and the pieces of beam, each
// of its area by hand within its slack, and 根切 is theirs.
inline void ExpectTied(const excavation::ExcavationGroup& g, Tied want, double farOut) {
  Tied got{0, 0};
  int other = 0, offFooting = 0, offPiece = 0;
  for (const auto& e : g.excavation) {
    if (e.atri() == -1) continue;
    EXPECT_FLOAT_EQ(e.Cdepth(), -1.6f);
    const double a = e.areattl();
    if (e.name() == "F1") {
      ++got.footings;
      offFooting += !(std::fabs(a - kFootingArea) <= AreaSlack(kFootingSides, farOut));
    } else if (e.name().rfind("FG1", 0) == 0) {
      ++got.pieces;
      offPiece += !(std::fabs(a - kPieceArea) <= AreaSlack(kPieceSides, farOut));
    } else {
      ++other;
    }
  }
  EXPECT_EQ(got.footings, want.footings);
  EXPECT_EQ(got.pieces, want.pieces);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(offFooting, 0) << "footing frames not " << kFootingArea << " m2";
  EXPECT_EQ(offPiece, 0) << "pieces of beam not " << kPieceArea << " m2";
  EXPECT_NEAR(g.ExcaTotal, want.footings * kFootingVolume + want.pieces * kPieceVolume, TiedSlack(want, farOut));
}

}  // namespace mirn::outline_shape_floors
