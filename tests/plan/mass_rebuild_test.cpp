// A 総掘 made on a floor that already holds more than its member frames:
// pieces "*" of members split by deeper ones, free frames of 追加 and
// earlier 総掘. The floor made again for it changes only what lies under
// the new frame; each side of every pit is widened by the slope of the
// member it was picked on. Driven through the plan window: sides clicked,
// the choice clicked, the depth typed.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "excavation/element_rig.h"
#include "mass_picks.h"
#include "plan/plan_modes.h"
#include "plan_user.h"
#include "plan_window_rig.h"
#include "support/scoped_dialogs.h"
#include "gathered_rows.h"

namespace mirn {
namespace {

using excavation::TExcaElementRec;

// The floor emptied (初期化) and computed again.
void Afresh(WindowRig& w, TFsz& f) {
  w.rig.dialogs->Expect(DialogResult::Yes, TFsz::kInitialiseQuestion);
  f.ToolButtons[9]->click();
  f.bbItem2->click();
  f.bbItem6->click();
  ASSERT_TRUE(f.Session().Computed());
}

// Each case on the floor emptied and computed again, its total first
// checked.
template <class Cases, class Body>
void EachOnAFreshFloor(WindowRig& w, const Cases& cases, float total, const Body& body) {
  WithComputedFloorOne(w, [&](TFsz& f) {
    User u{f};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      Afresh(w, f);
      ASSERT_NEAR(Total(f), total, 0.0015);
      body(f, u, c);
    }
  });
}

std::vector<TExcaElementRec> Named(TFsz& f, const std::string& prefix) {
  std::vector<TExcaElementRec> out;
  for (const auto& e : f.Session().store->exca.excavation)
    if (e.atri() != -1 && e.ptnum() > 0 && e.name().rfind(prefix, 0) == 0) out.push_back(e);
  return out;
}

// The elements named so that lie outside every 総掘.
std::vector<TExcaElementRec> Outside(TFsz& f, const std::string& prefix) {
  std::vector<TExcaElementRec> out;
  for (const auto& e : Named(f, prefix))
    if (e.name().find("<#") == std::string::npos) out.push_back(e);
  return out;
}

float AreaOf(const std::vector<TExcaElementRec>& list) {
  float a = 0;
  for (const auto& e : list) a += e.areattl();
  return a;
}

int Extras(TFsz& f) {
  int n = 0;
  for (const auto& e : f.Session().store->exca.excavation) n += e.CPart() >= 90 && e.ptnum() > 0 ? 1 : 0;
  return n;
}

// The split-footing project (default condition; frames at bottom + 0.1):
//   F8 (0, 0) at -2.0: W 0.3 x 2.0 / 2 + 0.5 = 0.8, -4.8 .. 4.8 square;
//   F1 (1, 1) at -3.0: W 0.95, -0.95 .. 2.95 square, 15.21 m2 x 3.0 =
//     45.63, a hole in F8's frame, which falls through the hole's middle
//     (x 1.0) into "F8": 5.8 x 9.6 - 1.95 x 3.9 = 48.075 x 2.0 = 96.15 and
//     "F8*": 3.8 x 9.6 - 1.95 x 3.9 = 28.875 x 2.0 = 57.75; 76.95 m2;
//   F1 (12, 0) at -2.0: W 0.8, 10.2 .. 13.8 x -1.8 .. 1.8, 12.96 x 2.0 =
//     25.92;
// in all 96.15 + 57.75 + 45.63 + 25.92 = 225.45.
constexpr float kSplitTotal = 225.45f;
constexpr float kF8Area = 76.95f;

// A 総掘 made on a floor with a member split by deeper ones: its frame,
// the area left of the member's pieces outside every 総掘 and the total.
struct SplitCase {
  const char* what;
  const char* choice;
  std::vector<Side> sides;
  const char* depth;
  Box mass;
  float memberArea;
  float total;
  float halves = 0;  // pieces whose volumes end in 0.0005 m3, rounded either way
};

// Each case on the fixture's floor made afresh; `member` names the split
// member, `area` the area of all its pieces before.
void PitsBesideASplitMember(const char* fixture, float total, const std::string& member, float area,
                            const std::vector<SplitCase>& cases,
                            const std::function<void(TFsz&, const SplitCase&)>& more = {}) {
  WindowRig w(fixture);
  EachOnAFreshFloor(w, cases, total, [&](TFsz& f, const User& u, const SplitCase& c) {
    ASSERT_NEAR(AreaOf(Outside(f, member)), area, 0.0005);
    Mass(f, u, c.choice, c.sides, c.depth);
    const auto& g = f.Session().store->exca;
    ASSERT_EQ(g.excavation[0].name(), "総掘#1");
    ExpectBox(g.excavation[0], c.mass);
    EXPECT_NEAR(AreaOf(Outside(f, member)), c.memberArea, 0.0005);
    EXPECT_NEAR(Total(f), c.total, 0.0015 + 0.0005 * c.halves);
    if (more) more(f, c);
  });
}

// Every 総掘 keeps the pieces of F8 that lie outside it, whichever
// choice, and counts only what lies under its frame; a side picked on
// "F8*" takes F8's slope.
TEST(MassRebuild, PiecesOfASplitMemberOutsideThePitStay) {
  const Box far{10.2f, -1.8f, 13.8f, 1.8f}, middle{-0.95f, -0.95f, 2.95f, 2.95f};
  const std::vector<SplitCase> cases = {
      // 12.96 x 2.5 = 32.4 for the 25.92 of the F1 (2.0 m, above the
      // bottom): 225.45 - 25.92 + 32.4 = 231.93
      {"垂直掘 2.5 m round the far F1", "垂直掘", Round(far), "-2500", far, kF8Area, 231.93f},
      // Sides out by 0.3 x 2.0 / 2 = 0.3: 9.9 .. 14.1 x -2.1 .. 2.1, 4.2 x
      // 4.2 = 17.64 x 2.5 = 44.1: 225.45 - 25.92 + 44.1 = 243.63
      {"法面掘 2.5 m round the far F1", "法面掘", Round(far), "-2500", {9.9f, -2.1f, 14.1f, 2.1f}, kF8Area, 243.63f},
      // Over F8's hole: 15.21 x 2.0 = 30.42; the F1 below it by 1.0 (W 0.5):
      // -0.5 .. 2.5, 9.0 x 1.0 = 9.0; F8 as before:
      // 96.15 + 57.75 + 30.42 + 9.0 + 25.92 = 219.24
      // Each side clicked away from where F8 falls apart (x 1.0).
      {"垂直掘 2.0 m round the F1 in F8", "垂直掘", Round(-0.95f, -0.95f, 2.95f, 2.95f, 0, 0, 0, 0), "-2000", middle,
       kF8Area, 219.24f},
      // Round F8's frame, its lower and left sides clicked on "F8", its
      // right and upper sides on "F8*": all out by F8's 0.3 x 2.0 / 2 = 0.3,
      // -5.1 .. 5.1, 10.2 x 10.2 = 104.04 x 2.5 = 260.1; F8 above the
      // bottom; the F1 in it below by 0.5 (W 0.5): 9.0 x 0.5 = 4.5;
      // 260.1 + 4.5 + 25.92 = 290.52
      {"法面掘 2.5 m round F8, sides on both its pieces", "法面掘", Round(-4.8f, -4.8f, 4.8f, 4.8f, -2, 0, 3, 0),
       "-2500", {-5.1f, -5.1f, 5.1f, 5.1f}, 0, 290.52f},
  };
  PitsBesideASplitMember("project-split-footing", kSplitTotal, "F8", kF8Area, cases,
                         [&](TFsz& f, const SplitCase& c) {
                           EXPECT_EQ(Outside(f, "F8*").size(), c.memberArea > 0 ? 1u : 0u);
                         });
}

// The split-mat projects (default condition; frames at bottom + 0.1, W
// 0.5 below 1.5 m): MS1 20 x 20 m at -0.9 (0.8 + 0.05 + 0.05), -0.5 ..
// 20.5, 21 x 21 = 441; F1 at (10, 10) at -3.0: W 0.3 x 3.0 / 2 + 0.5 =
// 0.95, 8.05 .. 11.95, 15.21 x 3.0 = 45.63, a hole in MS1's frame, which
// falls through the hole's middle (x 10) into "MS1" and "MS1*", 10.5 x 21
// - 1.95 x 3.9 = 212.895 each; the far F1 (30, 10) at -2.0: W 0.8, 28.2
// .. 31.8 x 8.2 .. 11.8, 12.96 x 2.0 = 25.92;
// in all (441 - 15.21) x 0.9 + 45.63 + 25.92 = 383.211 + 71.55 = 454.761.
// With a second F1 at (5, 5) (3.05 .. 6.95, 45.63 more), MS1 falls into
// -0.5 .. 5: 5.5 x 21 - 7.605 = 107.895, 5 .. 10: 105 - 2 x 7.605 =
// 89.79, and 10 .. 20.5: 212.895; in all (441 - 2 x 15.21) x 0.9 + 2 x
// 45.63 + 25.92 = 369.522 + 117.18 = 486.702.
const Box kFarF1{28.2f, 8.2f, 31.8f, 11.8f};

// Pits at 2.5 m round a far F1 at -2.0 (its frame `far`), 垂直掘 and
// 法面掘, the split member's pieces left with `area`: 垂直掘 counts 12.96
// x 2.5 = 32.4 for the F1's 25.92 (`plumb`); 法面掘 sides out by the F1's
// 0.3 x 2.0 / 2 = 0.3, 4.2 x 4.2 = 17.64 x 2.5 = 44.1 for it (`slope`).
std::vector<SplitCase> AroundTheFarF1(const Box& far, float area, float plumb, float slope) {
  const Box out{far.x0 - 0.3f, far.y0 - 0.3f, far.x1 + 0.3f, far.y1 + 0.3f};
  return {{"垂直掘 2.5 m round the far F1", "垂直掘", Round(far), "-2500", far, area, plumb},
          {"法面掘 2.5 m round the far F1", "法面掘", Round(far), "-2500", out, area, slope}};
}

// 垂直掘 at 2.0 m over the strip x0 .. x1 of the mat's frame (y -0.5 ..
// 20.5), its lower and upper sides clicked at x `along`, its right and
// left sides at y `rightAt` and `leftAt`.
SplitCase Strip(const char* what, float x0, float x1, float along, float rightAt, float leftAt, float area,
                float total, float halves = 0) {
  return {what, "垂直掘", Round(x0, -0.5f, x1, 20.5f, along, rightAt, along, leftAt), "-2000", {x0, -0.5f, x1, 20.5f},
          area, total, halves};
}

// The pieces of a mat pierced by a deeper footing stay outside every 総掘,
// made elsewhere or over part of one piece, whichever choice.
TEST(MassRebuild, PiecesOfAMatPiercedByAFootingStay) {
  // 454.761 - 25.92 + 32.4 = 461.241; 454.761 - 25.92 + 44.1 = 472.941
  std::vector<SplitCase> cases = AroundTheFarF1(kFarF1, 425.79f, 461.241f, 472.941f);
  cases.insert(cases.end(), {
      // Over "MS1" up to the F1's frame, -0.5 .. 8.05 x -0.5 .. 20.5: 8.55
      // x 21 = 179.55 x 2.0 = 359.1; MS1 left 425.79 - 179.55 = 246.24 x
      // 0.9 = 221.616: 359.1 + 221.616 + 45.63 + 25.92 = 652.266
      Strip("垂直掘 2.0 m over part of MS1", -0.5f, 8.05f, 4, 10, 10, 246.24f, 652.266f),
      // Over "MS1*" from the F1's frame, 11.95 .. 20.5: the same by
      // symmetry, 652.266
      Strip("垂直掘 2.0 m over part of MS1*", 11.95f, 20.5f, 16, 10, 10, 246.24f, 652.266f),
  });
  PitsBesideASplitMember("project-split-mat", 454.761f, "MS1", 425.79f, cases);
}

// The same with two footings through it: three pieces, "MS1", "MS1*" and
// "MS1**", a pit over part of the one or the other.
TEST(MassRebuild, PiecesOfAMatPiercedByTwoFootingsStay) {
  // 486.702 - 25.92 + 32.4 = 493.182; 486.702 - 25.92 + 44.1 = 504.882
  std::vector<SplitCase> cases = AroundTheFarF1(kFarF1, 410.58f, 493.182f, 504.882f);
  cases.insert(cases.end(), {
      // Over "MS1" up to the F1 at (5, 5), -0.5 .. 3.05: 3.55 x 21 = 74.55
      // x 2.0 = 149.1; MS1 left 410.58 - 74.55 = 336.03 x 0.9 = 302.427:
      // 149.1 + 302.427 + 91.26 + 25.92 = 568.707
      Strip("垂直掘 2.0 m over part of MS1", -0.5f, 3.05f, 1.5f, 5, 10, 336.03f, 568.707f),
      // Over "MS1*" between the two F1, 6.95 .. 8.05: 1.1 x 21 = 23.1 x
      // 2.0 = 46.2; MS1 left 410.58 - 23.1 = 387.48 x 0.9 = 348.732:
      // 46.2 + 348.732 + 91.26 + 25.92 = 512.112. "MS1*" falls into two
      // pieces of 1.95 x 21 - 7.605 = 33.345 x 0.9 = 30.0105; with "MS1"
      // 97.1055 and "MS1**" 191.6055 four volumes end in 0.0005 m3.
      Strip("垂直掘 2.0 m over part of MS1*", 6.95f, 8.05f, 7.5f, 10, 5, 387.48f, 512.112f, 4),
  });
  PitsBesideASplitMember("project-split-mat-twice", 486.702f, "MS1", 410.58f, cases);
}

// The split-girder project: FG1 (0.5 wide, 1.1 deep) at -1.2, W 0.5: 1.5
// wide, -0.5 .. 20.5 x -0.75 .. 0.75; the F1 under it at (10, 0) at -6.0:
// W 0.6 x 6.0 / 2 + 0.5 = 2.3, 6.7 .. 13.3, 43.56 x 6.0 = 261.36, cuts it
// into "FG1" -0.5 .. 6.7 and "FG1*" 13.3 .. 20.5, 7.2 x 1.5 = 10.8 each;
// the far F1 (30, 0) at -2.0, 28.2 .. 31.8, 25.92;
// in all 21.6 x 1.2 + 261.36 + 25.92 = 25.92 + 287.28 = 313.2.
TEST(MassRebuild, PiecesOfAGirderCutMidRunStay) {
  const Box piece{13.3f, -0.75f, 20.5f, 0.75f};
  // 313.2 - 25.92 + 32.4 = 319.68; 313.2 - 25.92 + 44.1 = 331.38
  std::vector<SplitCase> cases = AroundTheFarF1({28.2f, -1.8f, 31.8f, 1.8f}, 21.6f, 319.68f, 331.38f);
  // Round "FG1*": 10.8 x 2.0 = 21.6 for its 12.96:
  // 313.2 - 12.96 + 21.6 = 321.84
  cases.push_back({"垂直掘 2.0 m round FG1*", "垂直掘", Round(13.3f, -0.75f, 20.5f, 0.75f, 17, 0, 17, 0.5f), "-2000",
                   piece, 10.8f, 321.84f});
  PitsBesideASplitMember("project-split-girder", 313.2f, "FG1", 21.6f, cases);
}

// The pits project (default condition, frames at bottom + 0.1, F1 2.0 m
// square): P0 (0, 0) at -3.0: W 0.95, -1.95 .. 1.95, 15.21 x 3.0 = 45.63;
// P1 (20, 0) at -6.0: W 2.3, 16.7 .. 23.3, 43.56 x 6.0 = 261.36; P2 (40,
// 0) at -2.0: W 0.8, 38.2 .. 41.8, 12.96 x 2.0 = 25.92;
// in all 45.63 + 261.36 + 25.92 = 332.91.
constexpr float kPitsTotal = 332.91f;
const Box kP0{-1.95f, -1.95f, 1.95f, 1.95f}, kP1{16.7f, -3.3f, 23.3f, 3.3f}, kP2{38.2f, -1.8f, 41.8f, 1.8f};

struct Pit {
  const char* choice;
  Box frame;
  const char* depth;
  Box mass;
  float added;
};
// P0 法面掘 2.0: out by 0.3 x 3.0 / 2 = 0.45, 4.8 x 4.8 = 23.04 x 2.0 =
// 46.08; P0 below by 1.0, every side on the frame at S = 0.3 x 1.0 / 2 +
// 0.5 = 0.65: 3.3 x 3.3 = 10.89 x 1.0: 46.08 + 10.89 - 45.63 = 11.34
const Pit kP0Slope{"法面掘", kP0, "-2000", {-2.4f, -2.4f, 2.4f, 2.4f}, 11.34f};
// P0 垂直掘 2.0: 15.21 x 2.0 = 30.42; P0 (W 0.5) 3.0 x 3.0 x 1.0 = 9.0:
// 30.42 + 9.0 - 45.63 = -6.21
const Pit kP0Plumb{"垂直掘", kP0, "-2000", kP0, -6.21f};
// P1 法面掘 2.0: out by 0.6 x 6.0 / 2 = 1.8, 10.2 x 10.2 = 104.04 x 2.0 =
// 208.08; P1 below by 4.0 at S = 0.6 x 4.0 / 2 + 0.5 = 1.7: 5.4 x 5.4 =
// 29.16 x 4.0 = 116.64: 208.08 + 116.64 - 261.36 = 63.36
const Pit kP1Slope{"法面掘", kP1, "-2000", {14.9f, -5.1f, 25.1f, 5.1f}, 63.36f};
// P1 垂直掘 2.0: 43.56 x 2.0 = 87.12; P1 (W 4.0 x 0.3 / 2 + 0.5 = 1.1)
// 4.2 x 4.2 = 17.64 x 4.0 = 70.56: 87.12 + 70.56 - 261.36 = -103.68
const Pit kP1Plumb{"垂直掘", kP1, "-2000", kP1, -103.68f};
// P2 法面掘 2.5: out by 0.3 x 2.0 / 2 = 0.3, 4.2 x 4.2 = 17.64 x 2.5 =
// 44.1; P2 above the bottom: 44.1 - 25.92 = 18.18
const Pit kP2Slope{"法面掘", kP2, "-2500", {37.9f, -2.1f, 42.1f, 2.1f}, 18.18f};

// Each pit adds its own volume, made first or after others; each side
// widened by the slope of the footing it was picked on.
TEST(MassRebuild, LaterPitsWidenedByTheirOwnMembers) {
  struct Case {
    const char* what;
    std::vector<Pit> pits;
  };
  const Case cases[] = {
      {"法面掘 after 法面掘, three pits", {kP0Slope, kP1Slope, kP2Slope}},
      {"法面掘 after 垂直掘", {kP0Plumb, kP1Slope}},
      {"垂直掘 after 法面掘", {kP2Slope, kP1Plumb}},
  };
  WindowRig w("project-pits");
  EachOnAFreshFloor(w, cases, kPitsTotal, [&](TFsz& f, const User& u, const Case& c) {
    for (std::size_t k = 0; k < c.pits.size(); ++k) {
      const Pit& p = c.pits[k];
      SCOPED_TRACE("pit " + std::to_string(k + 1) + " " + p.choice);
      const float before = Total(f);
      Mass(f, u, p.choice, Round(p.frame), p.depth);
      const auto pit = Named(f, "総掘#" + std::to_string(k + 1));
      ASSERT_EQ(pit.size(), 1u);
      ExpectBox(pit[0], p.mass);
      EXPECT_NEAR(Total(f) - before, p.added, 0.0015);
      EXPECT_EQ(f.Session().store->exca.MassExcaCount, static_cast<std::int32_t>(k + 1));
    }
  });
}

// 追加 4.0 m on P0's frame swallows P0: 15.21 x (4.0 - 3.0) = 15.21 more.
// The free frame, its depth and what it swallowed stay through every 総掘
// after it and through closing and reopening the floor.
TEST(MassRebuild, FreeFramesStayThroughLaterPits) {
  struct Step {
    bool extra;  // 追加 on P0, else the pit
    Pit pit;
    float total;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  // P2 垂直掘 2.5: 12.96 x 2.5 = 32.4 - 25.92 = 6.48.
  const Pit p2Plumb{"垂直掘", kP2, "-2500", kP2, 6.48f};
  const Case cases[] = {
      // 332.91 + 15.21 = 348.12; + 6.48 = 354.6
      {"追加 before 総掘", {{true, {}, 348.12f}, {false, p2Plumb, 354.6f}}},
      // 348.12 + 63.36 = 411.48
      {"追加 before 法面掘", {{true, {}, 348.12f}, {false, kP1Slope, 411.48f}}},
      // 332.91 + 6.48 = 339.39; + 15.21 = 354.6; - 103.68 = 250.92
      {"追加 between two 総掘", {{false, p2Plumb, 339.39f}, {true, {}, 354.6f}, {false, kP1Plumb, 250.92f}}},
  };
  WindowRig w("project-pits");
  EachOnAFreshFloor(w, cases, kPitsTotal, [&](TFsz& f, const User& u, const Case& c) {
    int extras = 0;
    for (const Step& s : c.steps) {
      if (s.extra) Extra(f, u, Round(kP0), "-4000"), ++extras;
      else Mass(f, u, s.pit.choice, Round(s.pit.frame), s.pit.depth);
      EXPECT_NEAR(Total(f), s.total, 0.0015);
      ASSERT_EQ(Extras(f), extras);
    }
  });
  // The last case closed with the floor saved and opened again.
  WithPlanWindow(w, [&](TFsz& f) {
    ASSERT_TRUE(f.Session().Computed());
    EXPECT_NEAR(Total(f), 250.92f, 0.0015);
    EXPECT_EQ(Extras(f), 1);
  });
}

// Four F4 footings 2.4 m square at -5.6 on a 6 m square: W 0.6 x 5.6 / 2 +
// 0.5 = 2.18, frames 6.76 m square overlapping into one 12.76 m square,
// -3.38 .. 9.38. 法面掘 3.0 m round them, each side clicked on the one or
// the other footing's frame along it: out by 0.6 x 5.6 / 2 = 1.68, -5.06 ..
// 11.06, 16.12 x 16.12 = 259.854 x 3.0 = 779.562; each footing below by 2.6
// at W 0.3 x 2.6 / 2 + 0.5 = 0.89 on its inner sides and S = 0.6 x 2.6 / 2
// + 0.5 = 1.28 on its two sides on the frame: 2.4 + 0.89 + 1.28 = 4.57,
// 20.885 x 2.6 = 54.301 each: 779.562 + 4 x 54.301 = 996.766 (areas to
// the 0.001 m2). 垂直掘: 12.76 x 12.76 = 162.818 x 3.0 = 488.454; 2.4 + 2 x
// 0.89 = 4.18, 17.472 x 2.6 = 45.427 each: 488.454 + 4 x 45.427 = 670.162.
TEST(MassRebuild, SidesOfOverlappingFramesWhicheverEdgeWasClicked) {
  struct Case {
    const char* what;
    const char* choice;
    float lowerAt, rightAt, upperAt, leftAt;
    Box mass;
    float grow, total;  // the footings' outward sides beyond the body
  };
  const Box picked{-3.38f, -3.38f, 9.38f, 9.38f}, slope{-5.06f, -5.06f, 11.06f, 11.06f};
  const Case cases[] = {
      {"法面掘, sides on (0, 0), (6, 0), (6, 6), (0, 6)", "法面掘", -1, -1, 7, 7, slope, 1.28f, 996.766f},
      {"法面掘, sides on (6, 0), (6, 6), (0, 6), (0, 0)", "法面掘", 7, 7, -1, -1, slope, 1.28f, 996.766f},
      {"垂直掘, sides on (0, 0), (6, 0), (6, 6), (0, 6)", "垂直掘", -1, -1, 7, 7, picked, 0.89f, 670.162f},
      {"垂直掘, sides on (6, 0), (6, 6), (0, 6), (0, 0)", "垂直掘", 7, 7, -1, -1, picked, 0.89f, 670.162f},
  };
  WindowRig w("project-four-deep");
  // Before: one frame whole, two cut to 6.0 x 6.76, one to 6.0 x 6.0:
  // 45.698 + 2 x 40.56 + 36.0 = 162.818 x 5.6 = 911.781.
  EachOnAFreshFloor(w, cases, 911.781f, [&](TFsz& f, const User& u, const Case& c) {
    Mass(f, u, c.choice, Round(-3.38f, -3.38f, 9.38f, 9.38f, c.lowerAt, c.rightAt, c.upperAt, c.leftAt), "-3000");
    const auto& g = f.Session().store->exca;
    ExpectBox(g.excavation[0], c.mass);
    const auto footings = Named(f, "F4");
    ASSERT_EQ(footings.size(), 4u);
    for (const auto& e : footings) {
      // Body 2.4 m square round its grid point; the inner sides at 0.89.
      const float cx = (Bounds(e).x0 + Bounds(e).x1) > 6 ? 6.0f : 0.0f;
      const float cy = (Bounds(e).y0 + Bounds(e).y1) > 6 ? 6.0f : 0.0f;
      const float in = 1.2f + 0.89f, out = 1.2f + c.grow;
      ExpectBox(e, {cx == 0 ? cx - out : cx - in, cy == 0 ? cy - out : cy - in, cx == 0 ? cx + in : cx + out,
                    cy == 0 ? cy + in : cy + out});
    }
    EXPECT_NEAR(Total(f), c.total, 0.0015);
  });
}

// The shipped sample (floor 1 first computed 1,314.812 m3): 追加 7.0 m on
// the F1 frame at the origin (-3.38 .. 3.38 square at 5.6 m, 45.698 m2),
// then 総掘 6.5 m (垂直掘) on the F1 frame at (12, 0): 1,314.812 + 45.698
// x (7.0 - 5.6) + 45.698 x (6.5 - 5.6) = 1,314.812 + 63.977 + 41.128 =
// 1,419.917.
TEST(MassRebuild, SampleFreeFrameBeforeAPit) {
  WindowRig w;
  WithComputedFloorOne(w, [&](TFsz& f) {
    User u{f};
    ASSERT_NEAR(Total(f), 1314.812f, 0.0005);
    // Each side clicked 0.88 m from a corner, away from the girders' frames.
    Extra(f, u, Round(-3.38f, -3.38f, 3.38f, 3.38f, -2.5f, -2.5f, -2.5f, -2.5f), "-7000");
    EXPECT_NEAR(Total(f), 1378.789f, 0.0015);  // 1,314.812 + 63.977
    Mass(f, u, "垂直掘", Round({8.62f, -3.38f, 15.38f, 3.38f}), "-6500");
    EXPECT_NEAR(Total(f), 1419.917f, 0.0015);
    EXPECT_EQ(Extras(f), 1);
  });
}


// On the sample's floor 1 the F1 frame at the origin is -3.38 .. 3.38
// square at 5.6 m (45.698 m2), the F2 frame beside it 3.38 .. 8.62 x -3.05
// .. 3.05 at 5.5 m (31.964 m2); every other member there lies above 5.6 m.
// 追加 on that square, each side clicked 0.88 m from a corner.
const std::vector<Side> kOriginSquare = Round(-3.38f, -3.38f, 3.38f, 3.38f, -2.5f, -2.5f, -2.5f, -2.5f);
// A 総掘 over the middle of the square and over F2: -3.38 .. 8.62 x -3.05
// .. 3.05 (12.0 x 6.1 = 73.2 m2), its lower and upper sides on F2's edges,
// its left on the 追加's; it leaves two strips 6.76 x 0.33 = 2.231 m2 of the
// square outside, and 6.76 x 6.1 = 41.236 m2 of it under.
const std::vector<Side> kOverPart = {{6, -3.05f, -3.38f, -3.05f, 8.62f, -3.05f},
                                     {8.62f, 0, 8.62f, -3.05f, 8.62f, 3.05f},
                                     {6, 3.05f, 8.62f, 3.05f, -3.38f, 3.05f},
                                     {-3.38f, -2.5f, -3.38f, 3.05f, -3.38f, -3.05f}};

// The free frames of 根切 named so, their part under the 総掘 tagged.
std::vector<TExcaElementRec> UnderPit(TFsz& f) {
  std::vector<TExcaElementRec> out;
  for (const auto& e : Named(f, "根切"))
    if (e.name().find("<#") != std::string::npos) out.push_back(e);
  return out;
}

// `extras` free-frame elements, `under` m2 of them kept under 総掘#1 (6.5
// m), each a 7.0 m 追加 of 根切 counted below the 総掘's bottom.
void ExpectKeptUnderPit(TFsz& f, int extras, float under) {
  EXPECT_EQ(Extras(f), extras);
  const auto kept = UnderPit(f);
  EXPECT_NEAR(AreaOf(kept), under, 0.0015);
  for (const auto& e : kept) {
    EXPECT_EQ(e.name(), "根切<#1");
    EXPECT_EQ(e.CPart(), 90);
    EXPECT_FLOAT_EQ(e.Cdepth(), -7.0f);
    EXPECT_FLOAT_EQ(e.belowexca(), -6.5f);
  }
}

// 追加 on the origin square at the depth given (mm), then a 総掘 6.5 m
// (垂直掘) with the sides given.
void ExtraThenPit(TFsz& f, const User& u, const char* extra, const std::vector<Side>& pit) {
  Extra(f, u, kOriginSquare, extra);
  Mass(f, u, "垂直掘", pit, "-6500");
}

// A 追加 deeper than a later 総掘 over it keeps its ground under the 総掘,
// counted below the 総掘's bottom; a shallower one is taken in.
TEST(MassRebuild, FreeFrameUnderALaterPit) {
  struct Case {
    const char* what;
    const char* extra;
    std::vector<Side> pit;
    float withExtra, total;
    int extras;
    float under;  // m2 of the 追加 kept under the 総掘
  };
  const Case cases[] = {
      // 1,314.812 + 45.698 x (7.0 - 5.6) = 1,378.789; the 総掘 45.698 x 6.5
      // = 297.037 and the 追加 under it 45.698 x (7.0 - 6.5) = 22.849
      // count what the 追加 did: 297.037 + 22.849 = 319.886 = 45.698 x 7.0.
      {"追加 7.0, 総掘 6.5 over it", "-7000", kOriginSquare, 1378.789f, 1378.789f, 1, 45.698f},
      // Under the 総掘 the 追加 still counts 6.5 + 0.5 = 7.0; only F2 goes
      // down from 5.5 to 6.5: 1,378.789 + 31.964 x 1.0 = 1,410.753.
      {"追加 7.0, 総掘 6.5 over part of it", "-7000", kOverPart, 1378.789f, 1410.753f, 3, 41.236f},
      // 1,314.812 + 45.698 x (6.0 - 5.6) = 1,333.091; its middle taken in,
      // 41.236 x (6.5 - 6.0) = 20.618, F2 31.964 x 1.0: 1,333.091 + 20.618
      // + 31.964 = 1,385.673; the two strips stay at 6.0.
      {"追加 6.0, 総掘 6.5 over part of it", "-6000", kOverPart, 1333.091f, 1385.673f, 2, 0},
      // A 5.0 m 追加 lies wholly in the 5.6 m F1 frame: 1,314.812; the
      // 総掘 45.698 x (6.5 - 5.6) = 41.128 more: 1,355.940.
      {"追加 5.0, 総掘 6.5 over it", "-5000", kOriginSquare, 1314.812f, 1355.94f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowRig w;
    WithComputedFloorOne(w, [&](TFsz& f) {
      User u{f};
      Extra(f, u, kOriginSquare, c.extra);
      EXPECT_NEAR(Total(f), c.withExtra, 0.0015);
      Mass(f, u, "垂直掘", c.pit, "-6500");
      EXPECT_NEAR(Total(f), c.total, 0.0015);
      ExpectKeptUnderPit(f, c.extras, c.under);
    });
  }
}

// A 追加 made after a 総掘 (6.5 m on the origin square, 1,314.812 + 45.698 x
// 0.9 = 1,355.940): deeper, its ground under the 総掘 counts once, below the
// 総掘's bottom; shallower, it is taken in.
TEST(MassRebuild, FreeFrameMadeAfterAPit) {
  struct Case {
    const char* what;
    const char* extra;
    std::vector<Side> sides;
    float total;
    int extras;
    float under;  // m2 of the 追加 kept under the 総掘
  };
  const Case cases[] = {
      // 1,355.940 + 45.698 x (7.0 - 6.5) = 1,355.940 + 22.849 = 1,378.789
      // (= 1,314.812 + 45.698 x 1.4)
      {"追加 7.0 inside", "-7000", kOriginSquare, 1378.789f, 1, 45.698f},
      // Wholly above the 総掘's bottom: 1,355.940
      {"追加 6.0 inside", "-6000", kOriginSquare, 1355.94f, 0, 0},
      // 6.76 x 6.1 = 41.236 under the 総掘, 41.236 x 0.5 = 20.618; F2's
      // 31.964 outside from 5.5 to 7.0, 31.964 x 1.5 = 47.946:
      // 1,355.940 + 20.618 + 47.946 = 1,424.504
      {"追加 7.0 over part of it", "-7000", kOverPart, 1424.504f, 2, 41.236f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowRig w;
    WithComputedFloorOne(w, [&](TFsz& f) {
      User u{f};
      Mass(f, u, "垂直掘", kOriginSquare, "-6500");
      ASSERT_NEAR(Total(f), 1355.94f, 0.0015);
      Extra(f, u, c.sides, c.extra);
      EXPECT_NEAR(Total(f), c.total, 0.0015);
      ExpectKeptUnderPit(f, c.extras, c.under);
    });
    // Closed with the floor saved and opened again.
    WithPlanWindow(w, [&](TFsz& f) {
      ASSERT_TRUE(f.Session().Computed());
      EXPECT_NEAR(Total(f), c.total, 0.0015);
      EXPECT_NEAR(AreaOf(UnderPit(f)), c.under, 0.0015);
    });
  }
}

// The 追加 kept under 総掘#1 (7.0 under 6.5 on the origin square, 1,378.789),
// made before or after it, through a second 総掘 on the same square: deeper
// than the 追加, it takes the 追加 in; between, the 追加 counts below it;
// shallower, the 追加 stays below 総掘#1.
TEST(MassRebuild, FreeFrameUnderTwoPits) {
  struct Case {
    const char* depth;
    float total;
    float below;  // the 追加's, 0 when taken in
  };
  const Case cases[] = {
      // #2 under #1: 45.698 x (8.0 - 6.5) = 68.547 for the 追加's 22.849:
      // 1,378.789 - 22.849 + 68.547 = 1,424.487 (= 1,314.812 + 45.698 x 2.4).
      {"-8000", 1424.487f, 0},
      // #2 under #1 45.698 x 0.3 = 13.709, the 追加 under #2 45.698 x 0.2 =
      // 9.140: 6.5 + 0.3 + 0.2 = 7.0, 1,378.789 - 22.849 + 13.709 + 9.140.
      {"-6800", 1378.789f, -6.8f},
      // #1 under #2 counts 45.698 x 1.5 and #2 45.698 x 5.0: 6.5 in all.
      {"-5000", 1378.789f, -6.5f},
  };
  for (const bool extraFirst : {true, false})
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.depth) + (extraFirst ? ", 追加 first" : ", 総掘#1 first"));
    WindowRig w;
    WithComputedFloorOne(w, [&](TFsz& f) {
      User u{f};
      if (extraFirst) {
        ExtraThenPit(f, u, "-7000", kOriginSquare);
      } else {
        Mass(f, u, "垂直掘", kOriginSquare, "-6500");
        Extra(f, u, kOriginSquare, "-7000");
      }
      ASSERT_NEAR(Total(f), 1378.789f, 0.0015);
      Mass(f, u, "垂直掘", kOriginSquare, c.depth);
      EXPECT_NEAR(Total(f), c.total, 0.0015);
      const auto under = UnderPit(f);
      if (c.below == 0) {
        EXPECT_TRUE(under.empty());
        EXPECT_EQ(Extras(f), 0);
      } else {
        ASSERT_EQ(under.size(), 1u);
        EXPECT_NEAR(under[0].areattl(), 45.698f, 0.0015);
        EXPECT_FLOAT_EQ(under[0].belowexca(), c.below);
      }
    });
  }
}

// The 総掘 over part of the 7.0 m 追加 (1,410.753), the floor closed, opened
// again and gathered: the 追加's parts as saved, 集計 rows adding to the total.
TEST(MassRebuild, FreeFrameUnderAPitReopenedAndGathered) {
  WindowRig w;
  WithComputedFloorOne(w, [&](TFsz& f) {
    User u{f};
    ExtraThenPit(f, u, "-7000", kOverPart);
    ASSERT_NEAR(Total(f), 1410.753f, 0.0015);
  });
  WithPlanWindow(w, [&](TFsz& f) {
    ASSERT_TRUE(f.Session().Computed());
    EXPECT_NEAR(Total(f), 1410.753f, 0.0015);
    EXPECT_EQ(Extras(f), 3);
    const auto under = UnderPit(f);
    ASSERT_EQ(under.size(), 1u);
    EXPECT_FLOAT_EQ(under[0].belowexca(), -6.5f);
  });

  const auto rows = GatheredExcavationRows(w, 1);
  // Each row rounds its own product: the F1 frame at (12, 0) 6.76 x 6.76 x
  // 5.6 = 255.90656 -> 255.907 (the total: 45.698 x 5.6 = 255.909), each
  // strip 15.6156 -> 15.616 (2.231 x 7.0 = 15.617): 1,410.753 - 0.002 -
  // 2 x 0.001 = 1,410.749.
  EXPECT_NEAR(RowsSum(rows), 1410.749, 0.0005);
  struct Row {
    std::string name, formula, result;
  };
  const Row expected[] = {
      {"総掘#1", "12.000*6.100*6.500", "475.800"},  // -3.38 .. 8.62 x -3.05 .. 3.05
      {"根切<#1", "6.760*6.100*0.500", "20.618"},   // under it: 7.0 - 6.5
  };
  for (const Row& e : expected) {
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.Name() == e.name; });
    ASSERT_NE(it, rows.end()) << e.name;
    EXPECT_EQ(it->Formula(), e.formula) << e.name;
    EXPECT_EQ(it->Result(), e.result) << e.name;
  }
  // The two strips outside, 6.76 x 0.33 x 7.0 = 15.6156 each.
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                          [](const auto& r) { return r.Name().rfind("根切", 0) == 0 && r.Formula() == "6.760*0.330*7.000"; }),
            2);
}

}  // namespace
}  // namespace mirn
