// Basements closed round a court on plans turned off the axes and placed
// far out, through the plan window: the floor above gets the ring alone as
// its frame from below, so that its footings standing in the court count
// there (total, 集計's 埋戻 and the backfill note), over a floor visit and a
// reopening; the slit joining the court to the ring is neither drawn nor
// picked as a side.
//
// The projects are those of the court floors turned about the basement's
// corner footing (0, 0) and placed there: every footing F1, 2.0 m square
// and turned with the plan, its frame 1.6 m below SL widened by 0.3 x 1.6 /
// 2 + 0.5 = 0.74: 3.48 x 3.48 = 12.1104 m2, counted 12.110 x 1.6 = 19.376
// m3.
#include <gtest/gtest.h>

#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "excavation/contour_tracing.h"
#include "excavation/polygon_oracle.h"
#include "gathered_rows.h"
#include "drawn_steps.h"
#include "ground_floor_steps.h"
#include "mass_picks.h"
#include "plan/editing_tools.h"
#include "plan_user.h"
#include "plan_window_rig.h"
#include "platform/recording_canvas.h"
#include "support/test_support.h"

namespace mirn::courts_turned_floors {
namespace {

using excavation::TExcaElementRec;

std::string Project(const char* folder, const char* name) { return test::WrittenFixtures(folder) + "/" + name; }

struct Basement {
  const char* folder;
  const char* project;
  double degrees;
  std::pair<double, double> at;  // where the basement's (0, 0) lies
  bool pitOverTheTop;            // the U closed by a 総掘 over its upper row on 基礎
  double below;                  // the frame from below, m2
  double total;                  // of the ground floor
  double gathered;               // 集計's 根切 of the ground floor
  double surplus;                // 集計's 残土 of the ground floor
  const char* backfill;
  const char* note;
};

// As on the axes: the ロの字 hands up 18.48 x 18.48 - 11.52 x 11.52 = 341.5104
// - 132.7104 = 208.8 m2, its court footings at (4.5, 4.5) and (10.5, 10.5)
// count 2 x 19.376 = 38.752, 残土 3 x 2.48 = 7.44; the note (208.8 - 4.0) x
// -4.0 = -819.2. 集計's row of a footing on the axes is 3.480 x 3.480 x
// 1.600 = 19.377 (38.754, 埋戻 38.754 - 7.44 = 31.314), of a turned one its
// area 12.110 x 1.600 = 19.376 (38.752, 埋戻 31.312). The U closed by a 総掘
// 2.0 m deep over its upper row hands up 341.5104 - 11.52 x 12.0 = 203.2704
// m2; its court footing at (7.5, 7.5) counts 19.376, 集計 19.377 on the axes
// and 19.376 turned, 埋戻 less 2 x 2.48 = 4.96; the note (203.2704 - 4.0) x
// -4.0 = -797.0816.
const char* const kRingNote = " (208.80m2 x -4.00m) - (4.00m2 x -4.00m) = -819.20m3 ";
const char* const kUNote = " (203.27m2 x -4.00m) - (4.00m2 x -4.00m) = -797.08m3 ";
const Basement kBasements[] = {
    {"court-projects", "ro-basement", 0, {0, 0}, false, 208.8, 38.752, 38.754, 7.44, "(38.75)-(7.44)", kRingNote},
    {"turned-court-projects", "ro-30", 30, {0, 0}, false, 208.8, 38.752, 38.752, 7.44, "(38.75)-(7.44)", kRingNote},
    {"turned-court-projects", "ro-359.3", 359.3, {0, 0}, false, 208.8, 38.752, 38.752, 7.44, "(38.75)-(7.44)",
     kRingNote},
    {"turned-court-projects", "ro-117-far", 117, {1000, 300}, false, 208.8, 38.752, 38.752, 7.44, "(38.75)-(7.44)",
     kRingNote},
    {"turned-court-projects", "ro-210-5km", 210, {-4500, 2200}, false, 208.8, 38.752, 38.752, 7.44,
     "(38.75)-(7.44)", kRingNote},
    {"turned-court-projects", "u-30", 30, {0, 0}, true, 203.2704, 19.376, 19.376, 4.96, "(19.38)-(4.96)", kUNote},
    {"turned-court-projects", "u-0.7", 0.7, {0, 0}, true, 203.2704, 19.376, 19.376, 4.96, "(19.38)-(4.96)", kUNote},
    {"turned-court-projects", "u-117", 117, {20, 10}, true, 203.2704, 19.376, 19.376, 4.96, "(19.38)-(4.96)",
     kUNote},
    {"turned-court-projects", "ro-1", 1, {3, 2}, false, 208.8, 38.752, 38.752, 7.44, "(38.75)-(7.44)", kRingNote},
    {"turned-court-projects", "u-60", 60, {0, 0}, true, 203.2704, 19.376, 19.376, 4.96, "(19.38)-(4.96)", kUNote},
    {"turned-court-projects", "u-210-far", 210, {1000, 300}, true, 203.2704, 19.376, 19.376, 4.96,
     "(19.38)-(4.96)", kUNote},
};

// Far out the footings' corners stand in float up to 0.25 mm off: each
// area by as much times its outline.
bool Far(const Basement& b) { return std::fabs(b.at.first) > 100 || std::fabs(b.at.second) > 100; }

// The 総掘 over the U's upper row, -1.74 .. 16.74 by 13.74 .. 16.74 in the
// basement's axes, each side clicked on a frame line: the lower one at x 0
// on the upper frame of the footing at (0, 12), the right one at y 15 on
// the footing at (15, 15), the upper one at x 0, the left one at y 15.
std::vector<Side> PitOverTheTop(const Basement& b) {
  return SidesRound(b.degrees, b.at.first, b.at.second, -1.74, 13.74, 16.74, 16.74,
                    {1.74 / 18.48, 1.26 / 3.0, 16.74 / 18.48, 1.74 / 3.0});
}

// The frame from below covers the ground the counted elements of 基礎 dig:
// on a grid of points 0.25 m apart, those clear of every side by 0.02 m lie
// in the frame (a ring drawn down a slit taken as it runs) exactly where
// they lie in an element, by the polygon library.
void ExpectSameGround(const TExcaElementRec& frame, const std::vector<TExcaElementRec>& dug) {
  namespace oracle = excavation::oracle;
  std::vector<oracle::BPolygon> parts;
  double x0 = 1e12, y0 = 1e12, x1 = -1e12, y1 = -1e12;
  for (const auto& e : dug) {
    parts.push_back(oracle::ToBoost(e));
    for (const auto& q : parts.back().outer())
      x0 = std::min(x0, q.x()), y0 = std::min(y0, q.y()), x1 = std::max(x1, q.x()), y1 = std::max(y1, q.y());
  }
  const oracle::BPolygon drawn = oracle::ToBoost(frame);
  parts.push_back(drawn);
  int tested = 0;
  for (double x = x0; x <= x1; x += 0.25)
    for (double y = y0; y <= y1; y += 0.25) {
      const oracle::BPoint p{x, y};
      bool clear = true;
      for (const auto& q : parts) clear = clear && oracle::SideDistance(p, q.outer()) > 0.02;
      if (!clear) continue;
      ++tested;
      bool dugThere = false;
      for (std::size_t k = 0; k + 1 < parts.size(); ++k) dugThere = dugThere || oracle::bg::within(p, parts[k]);
      ASSERT_EQ(oracle::bg::within(p, drawn), dugThere) << "at (" << x << ", " << y << ")";
    }
  EXPECT_GT(tested, 2000);
}

// From 基礎 as computed to the ground floor: one frame from below, of
// `below` m2, covering what 基礎 digs.
void GoUpFromTheBasement(TFsz& f, double below, double areaSlack) {
  std::vector<TExcaElementRec> dug;
  for (const auto& e : f.Session().store->exca.excavation)
    if (e.atri() != -1 && e.ptnum() >= 3) dug.push_back(e);
  ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
  const auto& g = f.Session().store->exca;
  ASSERT_EQ(g.FrameBelowCount, 1);
  EXPECT_NEAR(g.excavation[0].areattl(), below, areaSlack);
  ASSERT_NO_FATAL_FAILURE(ExpectSameGround(g.excavation[0], dug));
}

TEST(TurnedCourtOfABasement, CountsOnTheFloorAbove) {
  for (const Basement& b : kBasements) {
    SCOPED_TRACE(b.project);
    // Far out a counted footing's area may be off by 0.25 mm x 13.92 m =
    // 0.0035 m2 before its rounding to 0.001: x 1.6, 0.006 a footing.
    const double areaSlack = Far(b) ? 0.02 : 0.002, slack = Far(b) ? 0.012 : 0.0005;
    WindowRig w(WrittenProject{Project(b.folder, b.project)});
    WithPlanWindow(w, [&](TFsz& f) {
      User u{f};
      ASSERT_NO_FATAL_FAILURE(Compute(f));
      if (b.pitOverTheTop) {
        // Far out the full view holds the origin too: the user zooms onto
        // the basement before picking the sides.
        if (Far(b)) {
          std::vector<std::pair<float, float>> corners;
          for (const Corner& c :
               {Corner{-1.74, -1.74}, Corner{16.74, -1.74}, Corner{16.74, 16.74}, Corner{-1.74, 16.74}}) {
            const auto [x, y] = OnPlan(Placement{b.project, b.degrees, b.at.first, b.at.second}, c);
            corners.emplace_back(float(x), float(y));
          }
          ASSERT_TRUE(ZoomOnto(f, u, corners, [] { return false; }));
        }
        Mass(f, u, "垂直掘", PitOverTheTop(b), "-2000");
      }
      ASSERT_NO_FATAL_FAILURE(GoUpFromTheBasement(f, b.below, areaSlack));
      ASSERT_NO_FATAL_FAILURE(Compute(f));
      EXPECT_NEAR(Total(f), b.total, slack);
      if (!Far(b)) {
        EXPECT_EQ(Note(f), std::vector<std::string>{b.note});
      }
      // Over a floor visit: the frames and the backfill file as stored.
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, 1));
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
      EXPECT_NEAR(Total(f), b.total, slack);
      EXPECT_NEAR(BelowArea(f), b.below, areaSlack);
      if (!Far(b)) {
        EXPECT_EQ(Note(f), std::vector<std::string>{b.note});
      }
    });
    WithPlanWindow(w, [&](TFsz& f) {
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
      EXPECT_NEAR(Total(f), b.total, slack);
      EXPECT_NEAR(BelowArea(f), b.below, areaSlack);
    });
    // 集計: the ground floor's 根切 is the court's, and its 埋戻 positive.
    ExpectGatheredBackfill(w, kGroundFloor, b.gathered, b.surplus, b.backfill, slack);
  }
}

// The 総掘 closing a turned U, made deeper with D調整 and then deleted with
// 削除 on 基礎, each followed by a visit to the ground floor: deeper it
// still closes the court (203.2704 m2 handed up); deleted, the U hands up
// its own outline, 341.5104 - 11.52 x 15.0 = 168.7104 m2, its footing in
// the U's opening still counted 19.376, the note (168.7104 - 4.0) x -4.0 =
// -658.8416.
TEST(TurnedCourtOfABasement, ClosingPitDeepenedThenDeleted) {
  for (const Basement* b : {&kBasements[5], &kBasements[7]}) {
    SCOPED_TRACE(b->project);
    ASSERT_TRUE(b->pitOverTheTop);
    WindowRig w(WrittenProject{Project(b->folder, b->project)});
    WithPlanWindow(w, [&](TFsz& f) {
      User u{f};
      ASSERT_NO_FATAL_FAILURE(Compute(f));
      Mass(f, u, "垂直掘", PitOverTheTop(*b), "-2000");
      // Inside the 総掘 over the U's opening, clear of every footing frame.
      const auto [x, y] = OnPlan(Placement{b->project, b->degrees, b->at.first, b->at.second}, {7.5, 15.25});
      auto edit = [&](const char* choice, const char* depth) {
        f.ToolButtons[0]->click();  // D調整
        u.Click(u.At(static_cast<float>(x), static_cast<float>(y)));
        const int listed = drawn_steps::ListedIndex(f);
        ASSERT_GE(listed, 0);
        ASSERT_EQ(f.Session().store->exca.excavation[static_cast<std::size_t>(listed)].CPart(),
                  excavation::kPartMass);
        ClickChoice(f, choice);
        if (depth) u.Type(f.Edit3, depth);
        f.bbItem6->click();
        f.bbEnd->click();
      };
      // The ground floor, not computed, takes the frames from below afresh
      // at each visit.
      ASSERT_NO_FATAL_FAILURE(edit("余掘現状維持", "-3000"));
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
      EXPECT_NEAR(BelowArea(f), 203.2704, 0.002);
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, 1));
      ASSERT_NO_FATAL_FAILURE(edit("削除", nullptr));
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
      EXPECT_NEAR(BelowArea(f), 168.7104, 0.002);
      ASSERT_NO_FATAL_FAILURE(Compute(f));
      EXPECT_NEAR(Total(f), 19.376, 0.0005);
      EXPECT_EQ(Note(f), std::vector<std::string>{" (168.71m2 x -4.00m) - (4.00m2 x -4.00m) = -658.84m3 "});
    });
  }
}

// Basements of broad footings (frames 6.76 m square at 5.6 m on a 6 m grid,
// each overlapping its neighbour by 0.76) a hair off the axes and far out:
// the frame from below is their union with every arm, so that of the floor
// above's footings (F5, 2.0 m square, frames 3.48 m at 1.6 m) the one on
// each of them counts nothing and only the one off them at (18, 0) counts,
// 12.110 x 1.6 = 19.376, over a floor visit and a reopening.
TEST(TurnedBasementShapes, HandUpEveryArm) {
  struct Shape {
    const char* project;
    std::pair<double, double> at;
    double below;
    // The overlap pass holds each crossing it makes to 0.1 mm: 0.05 mm off
    // across sides of up to 6.76 m each way, up to 0.5 x 0.00005 x 13.52 =
    // 0.00034 m2, two a frame: 0.0007 m2 a frame of the long bars.
    double cuts = 0;
  };
  // T and L of five: 5 x 6.76 x 6.76 - 4 x 0.76 x 6.76 = 228.488 - 20.5504 =
  // 207.9376 m2; the U of seven: 319.8832 - 30.8256 = 289.0576 m2. The T
  // whose bar is 13 frames: 78.76 x 6.76 + 6.76 x 12 = 532.4176 + 81.12 =
  // 613.5376 m2; the U with that bar, 532.4176 + 2 x 81.12 = 694.6576 m2.
  const Shape shapes[] = {
      {"t-359.3", {0, 0}, 207.9376},         {"t-89.3", {0, 0}, 207.9376},
      {"t-0.7-far", {2000, 0}, 207.9376},    {"l-117-far", {2000, -1000}, 207.9376},
      {"u7-117-far", {2000, -1000}, 289.0576},
      {"t13-0.25", {0, 0}, 613.5376, 15 * 0.0007},
      {"t13-1", {0, 0}, 613.5376, 15 * 0.0007},
      {"t13-90.7", {0, 0}, 613.5376, 15 * 0.0007},
      {"t13-105-far", {2000, 0}, 613.5376, 15 * 0.0007},
      {"u13-180.7", {0, 0}, 694.6576, 17 * 0.0007},
  };
  for (const Shape& sh : shapes) {
    SCOPED_TRACE(sh.project);
    const bool far = std::fabs(sh.at.first) > 100 || std::fabs(sh.at.second) > 100;
    const double areaSlack = (far ? 0.02 : 0.002) + sh.cuts, slack = far ? 0.0015 : 0.0005;
    WindowRig w(WrittenProject{Project("turned-court-projects", sh.project)});
    WithPlanWindow(w, [&](TFsz& f) {
      ASSERT_NO_FATAL_FAILURE(Compute(f));
      ASSERT_NO_FATAL_FAILURE(GoUpFromTheBasement(f, sh.below, areaSlack));
      ASSERT_NO_FATAL_FAILURE(Compute(f));
      EXPECT_NEAR(Total(f), 19.376, slack);
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, 1));
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
      EXPECT_NEAR(Total(f), 19.376, slack);
      EXPECT_NEAR(BelowArea(f), sh.below, areaSlack);
    });
    WithPlanWindow(w, [&](TFsz& f) {
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
      EXPECT_NEAR(Total(f), 19.376, slack);
      EXPECT_NEAR(BelowArea(f), sh.below, areaSlack);
    });
  }
}

// The slit of the frame from below: its two sides, the one from the ring to
// the court first.
struct Slit {
  excavation::clip::P ring, court;
};
bool SlitOf(const TExcaElementRec& frame, Slit& out) {
  const int n = frame.ptnum();
  for (int v = 0; v < n; ++v) {
    if (!excavation::SlitSide(frame, v)) continue;
    out = {{frame.x(v), frame.y(v)}, {frame.x((v + 1) % n), frame.y((v + 1) % n)}};
    return true;
  }
  return false;
}

// On the floor above a ロの字, at 0 and turned: the frame from below is drawn
// round the ring and round the court, with no line along the slit; a
// 総掘's or 追加's side click on the slit picks nothing and says so, a click
// on a side of the court picks it, and a 総掘 picked round the court closes.
TEST(SlitOfACourt, NeitherDrawnNorPicked) {
  const Basement* rings[] = {&kBasements[0], &kBasements[1], &kBasements[2]};
  for (const Basement* b : rings) {
    SCOPED_TRACE(b->project);
    WindowRig w(WrittenProject{Project(b->folder, b->project)});
    WithPlanWindow(w, [&](TFsz& f) {
      User u{f};
      ASSERT_NO_FATAL_FAILURE(Compute(f));
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
      ASSERT_NO_FATAL_FAILURE(Compute(f));
      auto& g = f.Session().store->exca;
      ASSERT_EQ(g.FrameBelowCount, 1);
      const auto below = std::find_if(g.excavation.begin(), g.excavation.end(), [](const TExcaElementRec& e) {
        return e.atri() != -1 && e.CPart() == excavation::kPartBelow;
      });
      ASSERT_NE(below, g.excavation.end());
      const TExcaElementRec frame = *below;
      Slit slit;
      ASSERT_TRUE(SlitOf(frame, slit));
      // Exactly two sides run along it, the one back of the other.
      int slitSides = 0;
      for (int v = 0; v < frame.ptnum(); ++v) slitSides += excavation::SlitSide(frame, v);
      EXPECT_EQ(slitSides, 2);

      // Drawn: every side but the slit's, once or more; the slit never.
      const plan::PlanMapping m = plan::MappingOf(f.Session().store->view);
      const Point a = m.Map(slit.ring.x, slit.ring.y), c = m.Map(slit.court.x, slit.court.y);
      RecordingCanvas canvas({4000, 4000});
      auto o = f.Options();
      o.CheckBox3 = true;
      plan::DrawExcaFrames(*f.Session().store, canvas, o);
      int slitLines = 0, frameSides = 0;
      for (const auto& call : canvas.CallsOf("Polyline"))
        for (std::size_t k = 0; k + 3 < call.args.size(); k += 2) {
          const Point p{call.args[k], call.args[k + 1]}, q{call.args[k + 2], call.args[k + 3]};
          const bool alongSlit = (p == a && q == c) || (p == c && q == a);
          slitLines += alongSlit;
          for (int v = 0; v < frame.ptnum(); ++v) {
            const Point s = m.Map(frame.x(v), frame.y(v));
            const Point t = m.Map(frame.x((v + 1) % frame.ptnum()), frame.y((v + 1) % frame.ptnum()));
            frameSides += !alongSlit && p == s && q == t;
          }
        }
      EXPECT_EQ(slitLines, 0);
      EXPECT_GE(frameSides, frame.ptnum() - 2);

      // Picked: a click a quarter of the way along the slit from the ring.
      const std::pair<int, const char*> tools[] = {{3, "垂直掘"}, {2, nullptr}};  // 総掘, 追加
      for (const auto& [tool, choice] : tools) {
        SCOPED_TRACE(tool);
        f.ToolButtons[tool]->click();
        if (choice) ClickChoice(f, choice);
        const std::int32_t entry = Mode(f);
        const float x = slit.ring.x + (slit.court.x - slit.ring.x) / 4;
        const float y = slit.ring.y + (slit.court.y - slit.ring.y) / 4;
        w.rig.dialogs->Expect(DialogResult::Ok, plan::kNoSideMessage);
        u.Click(u.At(x, y));
        EXPECT_EQ(g.PickPointCount, 0);
        EXPECT_EQ(Mode(f), entry);
        // A side of the court, clicked a quarter along from its corner.
        const int n = frame.ptnum();
        int courtSide = -1;
        for (int v = 0; v < n && courtSide < 0; ++v)
          if (frame.x(v) == slit.court.x && frame.y(v) == slit.court.y && !excavation::SlitSide(frame, v))
            courtSide = v;
        ASSERT_GE(courtSide, 0);
        const int next = (courtSide + 1) % n;
        u.Click(u.At(frame.x(courtSide) + (frame.x(next) - frame.x(courtSide)) / 4,
                     frame.y(courtSide) + (frame.y(next) - frame.y(courtSide)) / 4));
        EXPECT_EQ(Mode(f), plan::kModeRunPicked);
        EXPECT_EQ(g.PickPointCount, 1);
        f.bbEnd->click();  // 入力終了
      }

      // A 総掘 picked round the court's four sides closes as ever: 11.52 x
      // 11.52 = 132.7104 m2.
      Mass(f, u, "垂直掘", SidesRound(b->degrees, b->at.first, b->at.second, 1.74, 1.74, 13.26, 13.26), "-2000");
      int masses = 0;
      for (const auto& e : g.excavation) {
        if (e.atri() == -1 || e.CPart() != excavation::kPartMass) continue;
        ++masses;
        EXPECT_NEAR(OutlineArea(e), 132.7104, 0.002);
      }
      EXPECT_EQ(masses, 1);
    });
  }
}

}  // namespace
}  // namespace mirn::courts_turned_floors
