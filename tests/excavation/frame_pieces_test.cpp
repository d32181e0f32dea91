// An outline handed up in pieces on the floor above: a member frame is
// asked whether it lies in the union of the pieces (of the body frames
// alike), the contour from below cuts a member across the line two pieces
// meet on with nothing left along it; and the messages of a pass that
// cannot store everything, told once with the count of outlines left.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "element_rig.h"
#include "excavation/contour_tracing.h"
#include "excavation/exca_frames.h"
#include "excavation/overlap_resolution.h"
#include "frame_pieces.h"
#include "handed_up.h"
#include "platform/dialogs.h"
#include "platform/scripted_dialogs.h"
#include "ring_outlines.h"
#include "support/scoped_dialogs.h"

namespace mirn::excavation::pieces_above {
namespace {

using handed_up::Local;
using handed_up::Placement;
namespace bg = oracle::bg;

// The floor below, in the plan's own axes, 2.0 m deep: a ring 60 x 40
// round a court 20 .. 40 x 12 .. 28 (four bars), 70 teeth 0.4 x 1.5 m
// under its lower side (0.8k + 0.1 .. 0.8k + 0.5, -1 .. 0.5), and a square
// 70 .. 80 x 0 .. 10 apart from it. The ring's outline holds 4 + 70 x 4 =
// 284 points and its court 4: no frame holds them, and its ground is
// handed up in pieces; the square in one frame.
// Ground: 2,400 - 320 + 70 x 0.4 x 1.0 = 2,108 m2, and the square 100 m2.
std::vector<TExcaElementRec> FloorBelow(const Placement& at) {
  const Local bars[] = {{{0, 0}, {60, 0}, {60, 12}, {0, 12}},
                        {{0, 28}, {60, 28}, {60, 40}, {0, 40}},
                        {{0, 12}, {20, 12}, {20, 28}, {0, 28}},
                        {{40, 12}, {60, 12}, {60, 28}, {40, 28}}};
  std::vector<TExcaElementRec> out;
  for (const Local& bar : bars) out.push_back(handed_up::Placed("F1", bar, at, -2.0f));
  for (int k = 0; k < 70; ++k) {
    const double x = 0.8 * k;
    out.push_back(handed_up::Placed("F2", {{x + 0.1, -1}, {x + 0.5, -1}, {x + 0.5, 0.5}, {x + 0.1, 0.5}}, at, -2.0f));
  }
  out.push_back(handed_up::Placed("F3", {{70, 0}, {80, 0}, {80, 10}, {70, 10}}, at, -2.0f));
  return out;
}

// The frames handed up from it, as the floor above reads them.
std::vector<TExcaElementRec> FramesFromBelow(const Placement& at) {
  test::ScopedDialogs dialogs;
  const ExcavationGroup g = handed_up::HandedUp(FloorBelow(at));
  return {g.excaFrame.begin(), g.excaFrame.begin() + g.ExcaFrameCount};
}

oracle::BArea UnionOf(const std::vector<TExcaElementRec>& list) {
  std::vector<oracle::BPolygon> parts;
  for (const auto& e : list) parts.push_back(oracle::ToBoost(e));
  return oracle::Union(parts);
}

// A member frame w x h about a point of the plan's own axes, placed.
TExcaElementRec Member(double u, double v, double w, double h, const Placement& at) {
  return handed_up::Placed("F5", {{u - w / 2, v - h / 2}, {u + w / 2, v - h / 2}, {u + w / 2, v + h / 2}, {u - w / 2, v + h / 2}},
                           at, -1.6f);
}

// A square 2 m across each way (on the placed axes) about a point of a
// length of side two frames share, whose ground lies wholly in the frames:
// a member across the line the pieces meet on (whichever way it runs).
TExcaElementRec AcrossTheLine(const std::vector<TExcaElementRec>& frames, const oracle::BArea& ground) {
  for (std::size_t i = 0; i < frames.size(); ++i)
    for (std::size_t j = i + 1; j < frames.size(); ++j) {
      const auto pa = clip::PointsOf(frames[i]), pb = clip::PointsOf(frames[j]);
      for (std::size_t s = 0; s < pa.size(); ++s)
        for (std::size_t t = 0; t < pb.size(); ++t) {
          const clip::P a0 = pa[s], a1 = pa[(s + 1) % pa.size()], b0 = pb[t], b1 = pb[(t + 1) % pb.size()];
          const double dx = double(a1.x) - a0.x, dy = double(a1.y) - a0.y, len = std::hypot(dx, dy);
          if (!(len > 3)) continue;
          // b's ends on a's line, a millimetre either way: the same line.
          auto off = [&](clip::P q) { return std::fabs((double(q.x) - a0.x) * dy - (double(q.y) - a0.y) * dx) / len; };
          if (off(b0) > 0.001 || off(b1) > 0.001) continue;
          auto along = [&](clip::P q) { return ((double(q.x) - a0.x) * dx + (double(q.y) - a0.y) * dy) / len; };
          const double lo = std::max(0.0, std::min(along(b0), along(b1)));
          const double hi = std::min(len, std::max(along(b0), along(b1)));
          for (double c = lo + 1.5; c <= hi - 1.5; c += 0.5) {
            const double x = a0.x + c * dx / len, y = a0.y + c * dy / len;
            TExcaElementRec m = rig::Element("F5", {rig::At(x - 1, y - 1), rig::At(x + 1, y - 1), rig::At(x + 1, y + 1),
                                                    rig::At(x - 1, y + 1)},
                                             -1.6f);
            const oracle::BPolygon p = oracle::ToBoost(m);
            oracle::BArea inA, inB;
            bg::intersection(p, oracle::ToBoost(frames[i]), inA);
            bg::intersection(p, oracle::ToBoost(frames[j]), inB);
            if (bg::covered_by(p, ground) && bg::area(inA) > 0.5 && bg::area(inB) > 0.5) return m;
          }
        }
    }
  ADD_FAILURE() << "no two frames meet along a side";
  return {};
}

// A square 2 m across about the end of a length of side two frames share
// that lies on the ground's border: a member on two pieces and undug ground.
TExcaElementRec OverTheLineEnd(const std::vector<TExcaElementRec>& frames, const oracle::BArea& ground) {
  for (std::size_t i = 0; i < frames.size(); ++i)
    for (std::size_t j = i + 1; j < frames.size(); ++j) {
      const auto pa = clip::PointsOf(frames[i]), pb = clip::PointsOf(frames[j]);
      for (const clip::P a : pa)
        for (const clip::P b : pb) {
          if (a.x != b.x || a.y != b.y) continue;
          TExcaElementRec m = rig::Element("F5", {rig::At(a.x - 1, a.y - 1), rig::At(a.x + 1, a.y - 1),
                                                  rig::At(a.x + 1, a.y + 1), rig::At(a.x - 1, a.y + 1)},
                                           -1.6f);
          const oracle::BPolygon p = oracle::ToBoost(m);
          oracle::BArea inA, inB, out;
          bg::intersection(p, oracle::ToBoost(frames[i]), inA);
          bg::intersection(p, oracle::ToBoost(frames[j]), inB);
          bg::difference(oracle::BArea{p}, ground, out);
          if (bg::area(inA) > 0.3 && bg::area(inB) > 0.3 && bg::area(out) > 0.3) return m;
        }
    }
  ADD_FAILURE() << "no corner two frames share on the border";
  return {};
}

// AddExcaFrame with the member's four corners as the footing buffer.
bool Added(ExcavationGroup& g, const TExcaElementRec& m) {
  MemberOutlineState ob;
  for (int i = 0; i < 4; ++i) {
    ob.FootingPtsX[static_cast<std::size_t>(i)] = m.x(i);
    ob.FootingPtsY[static_cast<std::size_t>(i)] = m.y(i);
  }
  std::int32_t cj = -1;
  return AddExcaFrame(g, ob, kFrameFourPoints, 0, kPartFooting, 1, cj, 0, -1.6f, "F5");
}

const Placement kPlaces[] = {{0, 0, 0, 0, 0}, {33, 0, 0, 1500, -800}, {90.4, 0, 0, -4200, 2500}};

// The frames handed up: the ring in pieces that tile its ground, court
// left out, and the square in one frame after them.
TEST(PiecesFromBelow, TheRingIsHandedUpInPiecesAndTheSquareWhole) {
  for (const Placement& at : kPlaces) {
    SCOPED_TRACE(handed_up::Name(at));
    const std::vector<TExcaElementRec> frames = FramesFromBelow(at);
    ASSERT_GE(frames.size(), 3u);
    const oracle::BArea united = frame_pieces::ExpectTiling(frames);
    // The library's union of the floor's elements: the ring less its court
    // and the square, 2,108 + 100 m2.
    const oracle::BArea dug = UnionOf(FloorBelow(at));
    EXPECT_NEAR(bg::area(dug), 2208.0, 0.05);
    // Far out each vertex stands within the float's step there: 452 m of
    // sides (the ring 200, its court 72, 70 teeth 2 m each, the square 40)
    // times the step.
    const double held = ring::Held(std::max(std::fabs(at.px), std::fabs(at.py)));
    EXPECT_LT(frame_pieces::Apart(united, dug), 0.002 + 452 * held);
    // The square last, 4 points.
    EXPECT_EQ(frames.back().ptnum(), 4);
    EXPECT_NEAR(frames.back().areattl(), 100.0, 0.01);
  }
}

// A member frame of the floor above against the frames from below (the
// first FrameBelowCount of the list), and against the same as body frames,
// where it is kept only on their ground.
TEST(PiecesFromBelow, AMemberIsAskedAboutTheUnionOfThePieces) {
  enum Where { kAcross, kInOne, kCourt, kCourtSide, kBetween, kOutside };
  struct Case {
    const char* what;
    Where where;
    bool onGround;  // wholly on the ground dug below
  };
  const Case cases[] = {
      {"across the line two pieces meet on", kAcross, true},
      // 2 .. 4 x 34 .. 36, in the ring's upper bar.
      {"in the ring's upper bar", kInOne, true},
      // 29 .. 31 x 19 .. 21, in the court (20 .. 40 x 12 .. 28).
      {"in the court", kCourt, false},
      // 19 .. 21 x 19 .. 21, over the court's left side.
      {"over the court's side", kCourtSide, false},
      // 58 .. 72 x 4 .. 6: on the ring (58 .. 60), over the undug 60 .. 70
      // and on the square (70 .. 72).
      {"from the ring to the square", kBetween, false},
      // 59 .. 61 x 34 .. 36, over the ring's right side.
      {"over the ring's outer side", kOutside, false},
  };
  for (const Placement& at : kPlaces) {
    const std::vector<TExcaElementRec> frames = FramesFromBelow(at);
    ASSERT_GE(frames.size(), 3u);
    const oracle::BArea ground = frame_pieces::ExpectTiling(frames);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", " + handed_up::Name(at));
      TExcaElementRec m;
      switch (c.where) {
        case kAcross: m = AcrossTheLine(frames, ground); break;
        case kInOne: m = Member(3, 35, 2, 2, at); break;
        case kCourt: m = Member(30, 20, 2, 2, at); break;
        case kCourtSide: m = Member(20, 20, 2, 2, at); break;
        case kBetween: m = Member(65, 5, 14, 2, at); break;
        case kOutside: m = Member(60, 35, 2, 2, at); break;
      }
      ASSERT_EQ(m.ptnum(), 4);
      ASSERT_EQ(bg::covered_by(oracle::ToBoost(m), ground), c.onGround);
      int holding = 0;
      for (const auto& f : frames) holding += bg::covered_by(oracle::ToBoost(m), oracle::ToBoost(f));
      if (c.where == kAcross) {
        EXPECT_EQ(holding, 0) << "no one piece holds it";
      }
      {
        // Frames from below: dropped on their ground, kept elsewhere.
        ExcavationGroup g;
        g.excavation = frames;
        g.ExcaCount = g.FrameBelowCount = static_cast<int>(frames.size());
        EXPECT_EQ(Added(g, m), !c.onGround) << "from below";
      }
      {
        // Body frames: kept on their ground only.
        ExcavationGroup g;
        g.MakeBodyFrames = 1;
        for (std::size_t i = 0; i < frames.size(); ++i) g.bodyframe[i] = frames[i];
        g.BodyFrameCount = static_cast<int>(frames.size());
        EXPECT_EQ(Added(g, m), c.onGround) << "body frames";
      }
    }
  }
}

// The overlap pass: the pieces from below (4.0 m above the floor, as on a
// ground floor) cut a member frame 1.0 m deep on two of them to its part
// off their union, by the library, with nothing left along the line they
// meet on; a member wholly on them keeps nothing.
TEST(PiecesFromBelow, TheOverlapPassLeavesAMemberItsGroundOffTheUnion) {
  for (const Placement& at : kPlaces) {
    const std::vector<TExcaElementRec> below = FramesFromBelow(at);
    ASSERT_GE(below.size(), 3u);
    const oracle::BArea ground = frame_pieces::ExpectTiling(below);
    for (const bool wholly : {true, false}) {
      SCOPED_TRACE(std::string(wholly ? "across the line" : "over the line's end on the border") + ", " +
                   handed_up::Name(at));
      TExcaElementRec m = wholly ? AcrossTheLine(below, ground) : OverTheLineEnd(below, ground);
      ASSERT_EQ(m.ptnum(), 4);
      m.set_Cdepth(-1.0f);
      ExcavationGroup g;
      for (TExcaElementRec e : below) {
        e.set_Cdepth(4.0f);
        g.excavation.push_back(e);
      }
      g.excavation.push_back(m);
      g.ExcaCount = static_cast<int>(g.excavation.size());
      // The member off the pieces' union, by the library.
      oracle::BArea want;
      bg::difference(oracle::BArea{oracle::ToBoost(m)}, ground, want);
      if (wholly) {
        EXPECT_LT(bg::area(want), 1e-6);
      } else {
        EXPECT_GT(bg::area(want), 0.3);
      }
      // Volume: what the member keeps x 1.0 m.
      EXPECT_NEAR(rig::Volume(g), bg::area(want) * 1.0, 0.001);
      std::vector<oracle::BPolygon> kept;
      for (const auto& e : g.excavation) {
        if (e.atri() == -1 || e.CPart() == kPartBelow || e.ptnum() < 3) continue;
        kept.push_back(oracle::ToBoost(e));
        oracle::BArea on;
        bg::intersection(kept.back(), ground, on);
        EXPECT_LT(bg::area(on), 1e-4) << e.name() << " keeps ground of the pieces";
      }
      const oracle::BArea left = oracle::Union(kept);
      EXPECT_LT(frame_pieces::Apart(left, want), 1e-3);
      // The pieces from below keep their own ground.
      for (const auto& e : g.excavation) {
        if (e.CPart() == kPartBelow) {
          EXPECT_EQ(e.atri(), 0) << e.name();
        }
      }
    }
  }
}

// --- Messages ---------------------------------------------------------------

// Squares 4 m across, 10 m apart along a row from (100, 100): each its
// own outline of one frame, traced after the ring (the tracer starts from
// the lowest vertex left).
std::vector<TExcaElementRec> Squares(int n) {
  std::vector<TExcaElementRec> out;
  for (int i = 0; i < n; ++i) {
    const float x = 100.0f + 10.0f * static_cast<float>(i);
    out.push_back(rig::Element("F4", rig::Rect(x, 100, x + 4, 104), -1.0f));
  }
  return out;
}

// A comb of `teeth` 1 m teeth on a 1 m high base (contour_test.cpp):
// 4 x teeth + 4 points; four of 54 teeth in a row, their bases
// overlapping, unite past the work polygon's 667 points.
std::vector<rig::Pt> Comb(float x0, float y0, int teeth) {
  const float length = 2.0f * static_cast<float>(teeth) + 3;
  std::vector<rig::Pt> pts{{x0, y0}, {x0 + length, y0}, {x0 + length, y0 + 1}};
  for (int i = teeth - 1; i >= 0; --i) {
    const float x = x0 + 2.0f * static_cast<float>(i) + 0.5f;
    pts.insert(pts.end(), {{x + 1, y0 + 1}, {x + 1, y0 + 3}, {x, y0 + 3}, {x, y0 + 1}});
  }
  pts.push_back({x0, y0 + 1});
  return pts;
}

std::vector<TExcaElementRec> FourCombs(float y0) {
  std::vector<TExcaElementRec> out;
  const float xs[] = {0, 105.25f, 210.5f, 315.75f}, ys[] = {0, 0.5f, 0, 0.5f};
  for (int i = 0; i < 4; ++i) out.push_back(rig::Element("F6", Comb(300 + xs[i], y0 + ys[i], 54), -1.0f));
  return out;
}

// A pass over a floor, the frame table holding `before` frames already.
// The table holding `before` frames of elsewhere.
frame_pieces::Traced Traced(const std::vector<TExcaElementRec>& elements, int before) {
  return frame_pieces::Trace(elements, std::vector<TExcaElementRec>(
                                           static_cast<std::size_t>(before),
                                           rig::Element("下階", rig::Rect(-50, -50, -49, -49), 0, kPartBelow)));
}

std::vector<TExcaElementRec> Joined(std::vector<std::vector<TExcaElementRec>> parts) {
  std::vector<TExcaElementRec> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The ring of the floor below first (its ground in k pieces), then squares;
// the table holding some frames already. The pass stores while there is
// room, and tells once how many outlines it could not store, the ring
// among them where only some of its pieces were stored.
TEST(NotStored, APassTellsOnceHowManyOutlinesItCouldNotStore) {
  auto full = [](int n) { return "枠の数が41を超えるため、根切の外形を保存できません（" + std::to_string(n) + " 個）。"; };
  auto large = [](int n) { return "根切の外形が667点を超えるため、外形を求められません（" + std::to_string(n) + " 個）。"; };
  std::vector<TExcaElementRec> ring = FloorBelow({0, 0, 0, 0, 0});
  ring.pop_back();  // the ring alone
  const frame_pieces::Traced alone = Traced(ring, 0);
  const int k = alone.g.ExcaFrameCount;
  ASSERT_GE(k, 2);
  ASSERT_LE(k, 10);
  struct Case {
    const char* what;
    std::vector<TExcaElementRec> elements;
    int before;
    int outlines;      // traced
    int stored;        // frames after the pass
    std::string told;  // "" for none
  };
  const Case cases[] = {
      // The ring whole in pieces, nothing left: no message.
      {"the ring alone", ring, 0, 1, k, ""},
      // 45 squares: 41 stored, 45 - 41 = 4 not.
      {"45 outlines", Squares(45), 0, 45, 41, full(4)},
      // Room for the k pieces and five squares: no message.
      {"the ring and five squares, room for all", Joined({ring, Squares(5)}), 36 - k, 6, 41, ""},
      // Room for the pieces and three squares: two squares told.
      {"the ring and five squares, room for three", Joined({ring, Squares(5)}), 38 - k, 6, 41, full(2)},
      // Room for one piece: one stored; the ring and the five squares told.
      {"the ring and five squares, room for one piece", Joined({ring, Squares(5)}), 40, 6, 41, full(6)},
      // Past the work polygon: told once, the square beside still stored.
      {"combs past the work polygon", Joined({FourCombs(0), Squares(1)}), 0, 2, 1, large(1)},
      {"two rows of combs", Joined({FourCombs(0), FourCombs(20), Squares(1)}), 0, 3, 1, large(2)},
      // Both at once: one message of two lines.
      {"combs and a full table", Joined({FourCombs(0), Squares(2)}), 40, 3, 41, large(1) + "\r\n" + full(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", the ring in " + std::to_string(k) + " pieces");
    const frame_pieces::Traced p = Traced(c.elements, c.before);
    EXPECT_EQ(p.outlines, c.outlines);
    EXPECT_EQ(p.g.ExcaFrameCount, c.stored);
    if (c.told.empty()) {
      EXPECT_TRUE(p.told.empty()) << p.told[0];
    } else {
      ASSERT_EQ(p.told.size(), 1u);
      EXPECT_EQ(p.told[0], c.told);
    }
    // What was stored: frames named in order, of at most 222 points, none
    // overlapping, none beyond the floor's ground.
    const std::vector<TExcaElementRec> frames(p.g.excaFrame.begin() + c.before,
                                              p.g.excaFrame.begin() + p.g.ExcaFrameCount);
    for (std::size_t i = 0; i < frames.size(); ++i)
      EXPECT_EQ(frames[i].name(), "下階" + std::to_string(c.before + static_cast<int>(i) + 1));
    if (frames.empty()) continue;
    const oracle::BArea stored = frame_pieces::ExpectTiling(frames);
    oracle::BArea beyond;
    bg::difference(stored, UnionOf(c.elements), beyond);
    EXPECT_LT(bg::area(beyond), 0.01);
  }
}

}  // namespace
}  // namespace mirn::excavation::pieces_above
