// Outlines too long for one frame, through the plan: a row of 80 frames
// whose points stand up to 3 mm off its line hands up its ground as one
// side a side, so that only the floor above's footing beside it counts
// (total and 集計) over a floor visit and a reopening; a tied basement
// hands up the polygon library's union of its elements, courts left out,
// in frames that tile it, and the footings of the floor above on it count
// nothing; a floor whose ground needs more frames than a table holds
// stores exact ground and tells the rest once, and the floor above counts
// what was not stored; rings of mixed frames and a ロの字 whose points
// jog keep their courts. No stored frame keeps a vertex the snap takes as
// in line, and 枠長 leaves the floor as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "excavation/excavation_files.h"
#include "gathered_rows.h"
#include "ground_floor_steps.h"
#include "long_member_floors.h"
#include "outline_floors.h"
#include "plan_user.h"
#include "plan_window_rig.h"
#include "platform/files.h"
#include "stored_frames.h"
#include "support/test_support.h"

namespace mirn::frame_pieces_floors {
namespace {

using outline_shape_floors::FrameLengthsLeaveTheFloor;
using outline_shape_floors::Held;

// A point of the plan turned by `degrees` about the origin and placed at
// `at`.
oracle::BPoint Placed(double degrees, std::pair<double, double> at, double x, double y) {
  const double t = degrees * 3.141592653589793 / 180, c = std::cos(t), s = std::sin(t);
  return {at.first + x * c - y * s, at.second + x * s + y * c};
}

// The body term of the backfill as written for 集計: the body frames'
// areas times their depth, ERefill2.mrn's entries added up.
void ExpectBodyTerm(const std::string& work, double want, double slack) {
  const auto data = files::ReadFile(work + "/ERefill2.mrn");
  ASSERT_TRUE(data);
  double term = 0;
  for (const auto& e : excavation::DecodeRefillFile(*data, excavation::kMaxFrames))
    term += double(e.bodyAreaBelow) * e.depthBelow;
  EXPECT_NEAR(term, want, slack);
}

// --- The row of 80 --------------------------------------------------------------

// 基礎: F1 frames 6.76 m square on a 6 m pitch, 80 of them 79 x 6 + 6.76 =
// 480.76 m long, their points 0, 3, -2, 1, -3, 2, -1 mm off the line in
// turn. Each of the 79 overlaps, 0.76 m wide, stands the jog between its
// frames taller, 3 + 5 + 3 + 4 + 5 + 3 + 1 = 24 mm over seven, 11 x 24 + 3
// + 5 = 272 mm over 79: the union is 480.76 x 6.76 = 3,249.9376 m2 and 0.76
// x 0.272 = 0.20672 more, 3,250.14432 m2. Every jog within 3 mm of the line
// from corner to corner, the snap takes each long side as one: one frame of
// 4 points, between the box and the union.
// B1F/1G: F5 2.0 m square (frames 3.48 m at 1.6 m) on frames 0, 11 .. 77 (8)
// count nothing; the one off the row at (-12, -12) counts 3.48 x 3.48 =
// 12.1104 m2, held as 12.110, x 1.6 = 19.376 m3; 集計's row of it 3.480 x
// 3.480 x 1.600 = 19.377 on the axes, turned its area 12.110 x 1.600 =
// 19.376; 残土 9 x 2.48 = 22.32, the balancing 埋戻 (19.38)-(22.32). The
// eight on the row are B1F/1G's body, 8 x 2.0 x 2.0 = 32.0 m2, at -4.0 m
// (B1F/1G at -4.0, the frames from below at GL 0): B x D = -128.0 m3.
TEST(FramePiecesFloors, RowOfEightyHandsUpItsGroundOverAVisitAndAReopening) {
  struct Row {
    const char* project;
    double at;        // the larger coordinate of where it lies
    double gathered;  // 集計's 根切 of B1F/1G
  };
  const std::string root = test::WrittenFixtures("outline-shape-projects");
  for (const Row& r : {Row{"row80-0", 0, 19.377}, Row{"row80-30.3", 4800, 19.376}}) {
    SCOPED_TRACE(r.project);
    // The frame's 2 x (480.76 + 6.76) = 975.04 m of sides a float's step off.
    const double areaSlack = 975.04 * Held(r.at) + 0.001;
    // Far out the counted footing 0.25 mm x 13.92 m = 0.0035 m2 off, x 1.6.
    const double slack = r.at > 100 ? 0.006 : 0.0005;
    WindowRig w(WrittenProject{root + "/" + r.project});
    WithPlanWindow(w, [&](TFsz& f) {
      ASSERT_NO_FATAL_FAILURE(Compute(f));
      const oracle::BArea dug = Dug(f.Session().store->exca);
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));  // no message
      const auto below = Live(f.Session().store->exca, excavation::kPartBelow);
      ASSERT_EQ(below.size(), 1u);
      EXPECT_EQ(below[0].ptnum(), 4);
      EXPECT_GE(BelowArea(f), 3249.9376 - areaSlack);
      EXPECT_LE(BelowArea(f), 3250.14432 + areaSlack);
      ExpectDugGround(GroundOf(below), dug, Held(r.at));
      ExpectNoVertexInLine(below);
      ASSERT_NO_FATAL_FAILURE(Compute(f));
      EXPECT_NEAR(Total(f), 19.376, slack);
      const auto& g = f.Session().store->exca;
      double body = 0;
      for (const auto& b : TableOf(g.bodyframe, g.BodyFrameCount)) body += b.areattl();
      EXPECT_EQ(g.BodyFrameCount, 8);
      EXPECT_NEAR(body, 32.0, 0.001 + 64 * Held(r.at));
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, 1));
      ExpectBodyTerm(w.Work(), -128.0, 0.001 + 256 * Held(r.at));
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
      EXPECT_NEAR(Total(f), 19.376, slack);
      EXPECT_GE(BelowArea(f), 3249.9376 - areaSlack);
      EXPECT_LE(BelowArea(f), 3250.14432 + areaSlack);
    });
    WithPlanWindow(w, [&](TFsz& f) {
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
      EXPECT_NEAR(Total(f), 19.376, slack);
      EXPECT_EQ(Live(f.Session().store->exca, excavation::kPartBelow).size(), 1u);
    });
    ExpectGatheredBackfill(w, kGroundFloor, r.gathered, 22.32, "(19.38)-(22.32)", slack);
  }
}

// --- A tied basement of about 1,000 elements ------------------------------------

// 18 x 18 points at 5.5 m: on 基礎 324 footing frames, 2 x 18 x 17 = 612
// pieces of beam and the walls' pieces along the four outer lines; each of
// the 17 x 17 = 289 bays holds a court that no element digs. Handed up in
// frames that tile the union with every court left out, and nothing said.
// B1F/1G: F5 (frames 3.48 m square at 1.6 m, inside the footings' frames
// 2.2 + 2 x 0.74 = 3.68 m) at the four corners and at (9, 9) count nothing;
// the one beside at (-11, -11) counts 12.110 x 1.6 = 19.376 m3; columns and
// girders dig nothing.
// `farOut`: the largest coordinate of the plan.
void ExpectTiedHandedUp(const std::string& project, double farOut) {
  SCOPED_TRACE(project);
  const double held = Held(farOut);
  // Far out the counted footing 0.25 mm x 13.92 m = 0.0035 m2 off, x 1.6.
  const double slack = farOut > 500 ? 0.006 : 0.0005;
  WindowRig w(WrittenProject{project});
  WithPlanWindow(w, [&](TFsz& f) {
    ASSERT_NO_FATAL_FAILURE(Compute(f));
    const auto& g = f.Session().store->exca;
    int footings = 0, beams = 0, walls = 0;
    for (const auto& e : Live(g)) {
      footings += e.name() == "F1";
      beams += e.name().rfind("FG1", 0) == 0;
      walls += e.name().rfind("W1", 0) == 0;
    }
    EXPECT_EQ(footings, 324);
    EXPECT_EQ(beams, 612);
    EXPECT_GE(walls, 4 * 17);
    const oracle::BArea dug = Dug(g);
    std::size_t courts = 0;
    for (const auto& region : dug) courts += region.inners().size();
    ASSERT_EQ(courts, 289u);
    ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));  // no message
    const auto below = Live(g, excavation::kPartBelow);
    EXPECT_EQ(g.FrameBelowCount, static_cast<int>(below.size()));
    ExpectSamePoints(below, HandedUp(w.Work()));
    ExpectTilesOrOne(below);
    ExpectNoVertexInLine(below);
    const oracle::BArea stored = GroundOf(below);
    ExpectDugGround(stored, dug, held);
    std::size_t left = 0;
    for (const auto& region : stored) left += region.inners().size();
    EXPECT_EQ(left, 289u) << "courts left out of the frames handed up";
    ASSERT_NO_FATAL_FAILURE(Compute(f));
    EXPECT_NEAR(Total(f), 19.376, slack);
    ASSERT_NO_FATAL_FAILURE(GoToFloor(f, 1));
    ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
    EXPECT_NEAR(Total(f), 19.376, slack);
  });
}

TEST(FramePiecesFloors, TiedBasementHandsUpItsUnionAndCountsNothingOnIt) {
  ExpectTiedHandedUp(test::WrittenFixtures("frame-pieces-tied") + "/tied18-0", 100);
}

// --- Floors whose ground needs more frames than a table holds -----------------

// Two points a row at 5.5 m, 44 rows tied as the large basement, a court
// in each of 43 rows; F5 on B1F/1G at every point of the first column and
// beside. At 0 and turned 30 degrees at (2000, 0).
TEST(FramePiecesFloors, NarrowTiedBasementStoresExactGroundAndTellsTheRestOnce) {
  const std::string root = test::WrittenFixtures("frame-pieces-tied");
  for (const Large& c : {Large{"tied2x44-0", 0, {0, 0}, kTiedAbove}, Large{"tied2x44-30", 30, {2000, 0}, kTiedAbove}})
    ExpectStoredAsTold(root, c);
}

// --- Courts of rings ----------------------------------------------------------

// Rings of n points a side at 6 m round a court, F5 of B1F/1G (frames 3.48
// m square at 1.6 m) on the ring at (0, 0) and at the middle of its lower
// side, in the court at its middle and off the ring at (-12, -12): the two
// on the ring count nothing, the two others 2 x 19.376 = 38.752 m3.
//
// The mixed ring of 30 (116 frames): F1 frames 6.76 m square where i + j is
// even, F2 6.36 m where odd. 58 x 6.76² + 58 x 6.36² = 2,650.4608 +
// 2,346.0768 = 4,996.5376 m2, less 116 overlaps of neighbours, (3.38 +
// 3.18 - 6) x 6.36 = 0.56 x 6.36 = 3.5616 each, 413.1456; at the corners
// (29, 0) and (0, 29) (F2) their two F1 neighbours overlap 0.76 x 0.76 =
// 0.5776, of it 0.56 x 0.56 = 0.3136 in the corner frame, so 0.264 less
// each; at the F1 corners the F2 neighbours' 0.36 x 0.36 lies in the corner
// frame: 4,996.5376 - 413.1456 - 0.528 = 4,582.864 m2. Its outside 180.76 m
// a side (-3.38 .. 177.38) and 14 notches of 0.2 a side where an F2 stands
// between F1s: 枠長 4 x 180.76 + 56 x 2 x 0.2 = 723.04 + 22.4 = 745.44 m.
//
// The ロの字 of 22 (84 frames 6.76 m square), its points standing 0, 3, -2,
// 1, -3, 2, -1 mm off their lines in turn: the snap takes each side as one
// line, so that it fits one frame with its court joined by a slit. Between
// the ring on the lines, 13.52 x 252 = 3,407.04 m2, and the union of the
// jogging frames (its 84 overlaps 0.76 m wide standing the jog between
// their frames taller, 0.76 x 4 x 3 x 24 mm = 0.2189 m2, less what the
// corner frames' neighbours cover of it), 3,407.2528 m2 as the union of
// the 84 squares works out; 枠長 round its outside 4 x (21 x 6 + 6.76) =
// 531.04 m.
TEST(FramePiecesFloors, RingsOfMixedFramesAndJoggingPointsKeepTheirCourts) {
  struct Ring {
    const char* project;
    double degrees;
    std::pair<double, double> at;
    int n;
    double least, most;  // the frames handed up, m2
    double length;       // 枠長
  };
  const Ring rings[] = {
      {"mixed30-0", 0, {0, 0}, 30, 4582.864, 4582.864, 745.44},
      {"mixed30-30.3", 30.3, {4800, -3000}, 30, 4582.864, 4582.864, 745.44},
      {"ro22-0", 0, {0, 0}, 22, 3407.04, 3407.2528, 531.04},
      {"ro22-30.3", 30.3, {4800, -3000}, 22, 3407.04, 3407.2528, 531.04},
  };
  const std::string root = test::WrittenFixtures("frame-pieces-rings");
  for (const Ring& r : rings) {
    SCOPED_TRACE(r.project);
    const double held = Held(std::max(std::fabs(r.at.first), std::fabs(r.at.second)) + 200);
    // The sides a float's step off; the overlap pass's crossings, 0.0007 m2
    // a frame.
    const double areaSlack = 2 * r.length * held + 0.0007 * 4 * (r.n - 1) + 0.001;
    const double slack = r.at.first > 100 ? 0.012 : 0.0005;
    WindowRig w(WrittenProject{root + "/" + r.project});
    WithPlanWindow(w, [&](TFsz& f) {
      ASSERT_NO_FATAL_FAILURE(Compute(f));
      const oracle::BArea dug = Dug(f.Session().store->exca);
      EXPECT_NEAR(FrameLengthsLeaveTheFloor(f.Session()), r.length, 0.005 + 2 * r.length * held);
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));  // no message
      const auto below = Live(f.Session().store->exca, excavation::kPartBelow);
      ExpectTilesOrOne(below);
      ExpectNoVertexInLine(below);
      const oracle::BArea stored = GroundOf(below);
      ExpectDugGround(stored, dug, held);
      EXPECT_GE(BelowArea(f), r.least - areaSlack);
      EXPECT_LE(BelowArea(f), r.most + areaSlack);
      // The court: its middle off the frames, a point of the ring on them.
      const double middle = 3.0 * (r.n - 1);
      EXPECT_FALSE(bg::covered_by(Placed(r.degrees, r.at, middle, middle), stored));
      EXPECT_TRUE(bg::covered_by(Placed(r.degrees, r.at, 6.0 * (r.n / 2), 0), stored));
      ASSERT_NO_FATAL_FAILURE(Compute(f));
      EXPECT_NEAR(Total(f), 38.752, slack);
    });
  }
}

// The same basement turned 30 degrees at (2000, 0).
TEST(FramePiecesFloors, TurnedTiedBasementHandsUpItsUnionAndCountsNothingOnIt) {
  ExpectTiedHandedUp(test::WrittenFixtures("frame-pieces-tied") + "/tied18-30", 2100);
}

// B1F/1G's body frames: columns C1 0.8 m square, F5 2.0 m square where they
// stand in place of a column, girders G1 0.4 m wide between them, 5.5 - 0.8
// = 4.7 m between columns, 5.5 - 0.4 - 1.0 = 4.1 m between a column and an
// F5; every bay holds a court 基礎 left undug, left out of the body:
//   4 x 4:   16 x 0.64 + 24 x 4.7 x 0.4 = 10.24 + 45.12 = 55.36 m2
//            (基礎's outline and its 9 courts one frame)
//   5 x 5:   25 x 0.64 + 40 x 1.88 = 16.0 + 75.2 = 91.2 m2
//   18 x 18, F5 at the corners and (9, 9): 319 x 0.64 + 5 x 4.0 + 600 x
//            1.88 + 12 x 4.1 x 0.4 = 204.16 + 20.0 + 1,128.0 + 19.68 =
//            1,371.84 m2 (of the 612 spans 2 at each corner and 4 at the
//            middle meet an F5)
// D = -4.0 m (B1F/1G at -4.0, the frames from below at GL 0): the backfill
// note's body terms and ERefill2's body areas add up to B, B x D =
// -221.44, -364.8 and -5,487.36 m3. The F5 beside is no body: it stands
// off the frames from below.
TEST(FramePiecesFloors, BodyFramesLeaveOutTheCourtsBelowAndEnterTheBackfill) {
  struct Case {
    const char* project;
    double farOut, body;
    double sides;  // of the body's columns and girders, m
  };
  // 3.2 m round a column, 2 x 4.7 along a span: 4 x 4: 16 x 3.2 + 24 x 9.4
  // = 276.8; 5 x 5: 80 + 376 = 456; 18 x 18: 1,036.8 + 5,752.8 = 6,789.6.
  const std::string root = test::WrittenFixtures("frame-pieces-tied");
  for (const Case& c : {Case{"tied4-0", 30, 55.36, 276.8}, Case{"tied5-0", 30, 91.2, 456},
                        Case{"tied18-0", 100, 1371.84, 6789.6}, Case{"tied18-30", 2100, 1371.84, 6789.6}}) {
    SCOPED_TRACE(c.project);
    const double held = Held(c.farOut);
    // The body's sides a float's step off.
    const double slack = 0.002 + c.sides * held;
    WindowRig w(WrittenProject{root + "/" + c.project});
    WithPlanWindow(w, [&](TFsz& f) {
      ASSERT_NO_FATAL_FAILURE(Compute(f));
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
      ASSERT_NO_FATAL_FAILURE(Compute(f));
      const auto& g = f.Session().store->exca;
      const auto body = TableOf(g.bodyframe, g.BodyFrameCount);
      ASSERT_FALSE(body.empty());
      double area = 0;
      for (const auto& b : body) area += b.areattl();
      EXPECT_NEAR(area, c.body, slack);
      ExpectTilesOrOne(body);
      ExpectNoVertexInLine(body);
      ExpectWithinDug(GroundOf(body), GroundOf(Live(g, excavation::kPartBelow)), held);
      // The note, " (A m2 x D m) - (B m2 x D m) = V m3 ": each line holds a
      // body frame or a frame from below, every body frame in one line.
      const auto note = Note(f);
      EXPECT_LE(note.size(), body.size() + Live(g, excavation::kPartBelow).size());
      double terms = 0;
      for (const auto& line : note) {
        double a = 0, d1 = 0, b = 0, d2 = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), " (%lfm2 x %lfm) - (%lfm2 x %lfm)", &a, &d1, &b, &d2), 4) << line;
        EXPECT_EQ(d2, -4.0) << line;
        terms += b;
      }
      EXPECT_NEAR(terms, c.body, slack + 0.005 * note.size());
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, 1));
      ExpectBodyTerm(w.Work(), -4.0 * c.body, 4 * slack);
    });
  }
}

}  // namespace
}  // namespace mirn::frame_pieces_floors
