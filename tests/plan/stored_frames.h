#pragma once
// The frames a floor stores from its outlines (for the floor above, body
// frames, 枠長's), against the ground the polygon library makes of the
// floor's elements: what each covers, what the snap may move, and which
// outlines the frames leave unstored; a floor whose ground needs more
// frames than a table holds taken through 枠長, the floor change and the
// floor above.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "excavation/contour_tracing.h"
#include "excavation/excavation_files.h"
#include "excavation/excavation_store.h"
#include "excavation/frame_pieces.h"
#include "excavation/polygon_oracle.h"
#include "ground_floor_steps.h"
#include "long_member_floors.h"
#include "outline_floors.h"
#include "platform/files.h"
#include "support/test_support.h"

namespace mirn::frame_pieces_floors {

namespace oracle = excavation::oracle;
namespace bg = excavation::oracle::bg;
using excavation::TExcaElementRec;
using outline_shape_floors::FrameLengthsLeaveTheFloor;
using outline_shape_floors::Held;
using outline_shape_floors::Opened;

// The tracer's snap: what lies within it of one line is one side.
inline constexpr double kSnap = 0.01;

// The message of a pass that found the frame table full, naming how many
// outlines it could not store.
inline std::string TableFull(int outlines) {
  return "枠の数が41を超えるため、根切の外形を保存できません（" + std::to_string(outlines) + " 個）。";
}

// The live elements of the floor of at least three points; of one part
// code when `part` is given.
inline std::vector<TExcaElementRec> Live(const excavation::ExcavationGroup& g, int part = -1) {
  std::vector<TExcaElementRec> out;
  for (const auto& e : g.excavation)
    if (e.atri() != -1 && e.ptnum() >= 3 && (part < 0 || e.CPart() == part)) out.push_back(e);
  return out;
}

// The first `count` records of a frame table.
inline std::vector<TExcaElementRec> TableOf(const std::array<TExcaElementRec, excavation::kMaxFrames>& table,
                                            int count) {
  return {table.begin(), table.begin() + std::clamp(count, 0, excavation::kMaxFrames)};
}

// The ground a stored frame stands for: its sides but the slits' (which
// run there and back) joined end to end into rings, the widest bounding it,
// the others the courts the slits join to it.
inline oracle::BArea GroundOf(const std::vector<TExcaElementRec>& frames) {
  std::vector<oracle::BPolygon> ground, courts;
  for (const auto& f : frames) {
    const int n = f.ptnum();
    std::vector<bool> used(static_cast<std::size_t>(n), false);
    std::vector<oracle::BPolygon> rings;
    for (int s = 0; s < n; ++s) {
      if (used[static_cast<std::size_t>(s)] || excavation::SlitSide(f, s)) continue;
      oracle::BPolygon p;
      int v = s;
      while (v >= 0 && !used[static_cast<std::size_t>(v)]) {
        used[static_cast<std::size_t>(v)] = true;
        p.outer().push_back({f.x(v), f.y(v)});
        // The side that leaves where this one ends.
        const int end = (v + 1) % n;
        v = -1;
        for (int k = 0; k < n; ++k)
          if (f.x(k) == f.x(end) && f.y(k) == f.y(end) && !excavation::SlitSide(f, k)) v = k;
      }
      bg::correct(p);
      rings.push_back(p);
    }
    if (rings.empty()) continue;
    const auto widest = std::max_element(rings.begin(), rings.end(), [](const auto& a, const auto& b) {
      return bg::area(a) < bg::area(b);
    });
    for (auto r = rings.begin(); r != rings.end(); ++r) (r == widest ? ground : courts).push_back(*r);
  }
  oracle::BArea out;
  bg::difference(oracle::Union(ground), oracle::Union(courts), out);
  return out;
}

// `a` grown (or shrunk, d < 0) by d, corners mitred.
inline oracle::BArea Grown(const oracle::BArea& a, double d) {
  namespace sb = bg::strategy::buffer;
  oracle::BArea out;
  bg::buffer(a, out, sb::distance_symmetric<double>(d), sb::side_straight(), sb::join_miter(), sb::end_flat(),
             sb::point_square());
  return out;
}

// What the floor's counted elements dig, united: their courts are its
// holes. Turned, the elements the overlap pass cut meet a float's step
// apart: each is taken 1 mm wider, so that the union closes over such gaps
// as the snap does.
inline oracle::BArea Dug(const excavation::ExcavationGroup& g) {
  std::vector<oracle::BPolygon> parts;
  for (const auto& e : Live(g))
    for (const auto& p : Grown(oracle::BArea{oracle::ToBoost(e)}, 0.001)) parts.push_back(p);
  return oracle::Union(parts);
}

// The area of `a` outside `b`.
inline double Beyond(const oracle::BArea& a, const oracle::BArea& b) {
  oracle::BArea more;
  bg::difference(a, b, more);
  return bg::area(more);
}

// The stored ground takes in nothing farther than the snap (and the float's
// step `held`) outside what was dug, courts included.
inline void ExpectWithinDug(const oracle::BArea& stored, const oracle::BArea& dug, double held) {
  EXPECT_LE(Beyond(stored, Grown(dug, kSnap + held)), 1e-4) << "m2 stored beyond the dug ground";
}

// The regions of `dug` (each an outline with its courts) that the stored
// ground leaves out farther inside than the snap: the outlines not stored,
// or not wholly.
inline int Unstored(const oracle::BArea& stored, const oracle::BArea& dug, double held) {
  int out = 0;
  for (const auto& region : dug) out += Beyond(Grown(oracle::BArea{region}, -(kSnap + held)), stored) > 1e-4;
  return out;
}

// The stored ground is the dug ground within the snap: nothing taken in
// beyond it, nothing left out.
inline void ExpectDugGround(const oracle::BArea& stored, const oracle::BArea& dug, double held) {
  ExpectWithinDug(stored, dug, held);
  EXPECT_EQ(Unstored(stored, dug, held), 0) << "outlines left out of the frames";
}

// No vertex of a stored frame stands within the snap of the side between
// its neighbours. Slits aside: where a run of sides begins and ends on a
// slit, its end may stand on a side of the court or the outline.
inline void ExpectNoVertexInLine(const std::vector<TExcaElementRec>& frames) {
  for (const auto& f : frames) {
    const auto runs = excavation::SideRuns(f);
    for (const auto& run : runs) {
      // A run closes on its first vertex.
      const std::size_t n = run.size() - 1;
      if (n < 3) continue;
      for (std::size_t k = runs.size() > 1 ? 1 : 0; k < n; ++k) {
        const int a = run[(k + n - 1) % n], v = run[k], b = run[(k + 1) % n];
        const oracle::BLine side{{f.x(a), f.y(a)}, {f.x(b), f.y(b)}};
        EXPECT_GT(bg::distance(oracle::BPoint{f.x(v), f.y(v)}, side), kSnap)
            << f.name() << " vertex " << v << " at (" << f.x(v) << ", " << f.y(v) << ")";
      }
    }
  }
}

// Frames without slits tile their ground (each of at most 222 points,
// simple, none overlapping another); a frame with slits is one of its own.
inline void ExpectTilesOrOne(const std::vector<TExcaElementRec>& frames) {
  const bool slits = std::any_of(frames.begin(), frames.end(), [](const TExcaElementRec& f) {
    for (int v = 0; v < f.ptnum(); ++v)
      if (excavation::SlitSide(f, v)) return true;
    return false;
  });
  if (slits) {
    EXPECT_EQ(frames.size(), 1u) << "a frame joining its courts by slits beside others";
    for (const auto& f : frames) EXPECT_LE(f.ptnum(), 222);
  } else {
    excavation::frame_pieces::ExpectTiling(frames);
  }
}

// The same frames, point for point.
inline void ExpectSamePoints(const std::vector<TExcaElementRec>& a, const std::vector<TExcaElementRec>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i].ptnum(), b[i].ptnum()) << "frame " << i + 1;
    for (int v = 0; v < a[i].ptnum(); ++v) {
      EXPECT_EQ(a[i].x(v), b[i].x(v)) << "frame " << i + 1 << " vertex " << v;
      EXPECT_EQ(a[i].y(v), b[i].y(v)) << "frame " << i + 1 << " vertex " << v;
    }
  }
}

// A square frame of side `side` about (x, y), turned by `turn` of a full
// turn.
inline oracle::BPolygon SquareAbout(double x, double y, double side, double turn) {
  const double t = turn * 2 * 3.141592653589793, c = std::cos(t), s = std::sin(t), h = side / 2;
  oracle::BPolygon p;
  for (const auto& [u, v] : {std::pair{-h, -h}, {h, -h}, {h, h}, {-h, h}, {-h, -h}})
    p.outer().push_back({x + u * c - v * s, y + u * s + v * c});
  bg::correct(p);
  return p;
}

// The frames handed up to floor 2, as stored in the work folder.
inline std::vector<TExcaElementRec> HandedUp(const std::string& work) {
  const auto data = files::ReadFile(work + "/EFrameBelow2.mrn");
  EXPECT_TRUE(data);
  if (!data) return {};
  return excavation::DecodeElementFile(*data, excavation::kMaxFrames);
}

// --- Floors whose ground needs more frames than a table holds -----------------

// B1F/1G's footings F5: their frames' side and depth.
struct Above {
  double side, depth;
};
// F5 2.0 m square at 1.5 m below SL: 3.48 m frames at 1.6 m (12.110 x 1.6 =
// 19.376 m3 whole); the strips' F5 1.0 m square at 1.0 m: frames widened as
// the strips' own footings (2.0 m to 3.0 m), 2.0 m square at 1.1 m (4.0 x
// 1.1 = 4.4 m3 whole).
inline constexpr Above kTiedAbove{3.48, 1.6}, kStripsAbove{2.0, 1.1};

struct Large {
  const char* project;
  double degrees;
  std::pair<double, double> at;  // where the plan's (0, 0) lies
  Above above;
};

// The volume B1F/1G counts of a footing frame of which `a` m2 lies off the
// frames from below: its area held to 0.001 m2, the volume to 0.001 m3.
inline double Counted(double a, double depth) {
  const double held = std::round(a * 1000) / 1000;
  return std::round(held * depth * 1000) / 1000;
}

// The floor computed; 枠長 three times, then the floor change, each storing
// frames that take in no ground beyond what was dug and telling once how
// many outlines they leave out (or nothing, all stored); then B1F/1G,
// whose footings count what lies off the frames stored.
inline void ExpectStoredAsTold(const std::string& fixtures, const Large& c) {
  SCOPED_TRACE(c.project);
  test::TempDir dir;
  test::CopyFiles(fixtures + "/" + c.project, dir.path());
  const double held = Held(std::max(std::fabs(c.at.first), std::fabs(c.at.second)) + 400);
  Opened o(dir.path());
  o.Calculate();
  auto& g = o.s.store->exca;
  const oracle::BArea dug = Dug(g);
  {
    SCOPED_TRACE("枠長");
    FrameLengthsLeaveTheFloor(o.s);
    // 枠長 goes round the outside alone: the courts are its ground.
    oracle::BArea outlines = dug;
    for (auto& region : outlines) region.inners().clear();
    const auto measured = TableOf(g.excaFrame, g.ExcaFrameCount);
    ExpectTilesOrOne(measured);
    const oracle::BArea ground = GroundOf(measured);
    ExpectWithinDug(ground, outlines, held);
    const int left = Unstored(ground, outlines, held);
    EXPECT_EQ(o.told.Texts(), std::vector<std::string>(left > 0 ? 3 : 0, TableFull(left)));
  }
  const std::size_t toldBefore = o.told.Texts().size();
  ASSERT_TRUE(o.s.ChangeFloor(kGroundFloor));
  const auto handed = HandedUp(dir.path());
  ASSERT_FALSE(handed.empty());
  ExpectTilesOrOne(handed);
  ExpectNoVertexInLine(handed);
  const oracle::BArea stored = GroundOf(handed);
  ExpectWithinDug(stored, dug, held);
  const int left = Unstored(stored, dug, held);
  const auto texts = o.told.Texts();
  EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(toldBefore), texts.end()),
            std::vector<std::string>(left > 0 ? 1 : 0, TableFull(left)))
      << left << " outlines not stored";

  // B1F/1G: each footing counts its frame's ground off the frames stored.
  g.YoboriTargets.fill(1);
  o.s.AfterConditions();
  ASSERT_TRUE(o.s.Calculate(false).done);
  double want = 0, slack = 0.0005;
  int footings = 0, off = 0;
  for (const auto& p : o.s.store->plan.PlanPoints) {
    if (p.Name() != "F5") continue;
    ++footings;
    oracle::BArea frame{SquareAbout(p.X(), p.Y(), c.above.side, p.BodyTurn())}, outside;
    bg::difference(frame, stored, outside);
    const double a = bg::area(outside);
    off += a > 0.01;
    want += Counted(a, c.above.depth);
    // Its area held to 0.001 and its sides a float's step off.
    slack += c.above.depth * (0.001 + 4 * c.above.side * held) + 0.001;
  }
  EXPECT_GT(footings, 0);
  EXPECT_NEAR(g.ExcaTotal, want, slack) << off << " of " << footings << " footings off the frames stored";
}

}  // namespace mirn::frame_pieces_floors
