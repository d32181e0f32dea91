/*
 * Checks how the footings, girders, walls and slabs of a floor plan become excavation frames, in
 * what order, with which indices and at what depth. The tests on small plans put points, segments
 * and section records into a rig, set the frame requests, call the member walk and read the
 * resulting list from the excavation group. Calls to a single pass also set the plan item kind
 * first where that pass depends on it, while a full walk goes through the kinds itself. The last
 * tests load a written sample project instead and compare walks with and without a canvas, since
 * painting and frame building share one walk.
 */
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "core/project_settings.h"
#include "excavation/exca_frames.h"
#include "excavation/plan_section_loading.h"
#include "plan/member_walk.h"
#include "plan_rig.h"
#include "platform/recording_canvas.h"
#include "support/test_support.h"

using namespace mirn;
using namespace mirn::plan;
using namespace mirn::plan::rigs;
using excavation::TExcaElementRec;

namespace {

// Sets the request flag of each target. A full walk leaves these flags at zero, so a test that
// walks twice has to set them again in between.
void RequestAll(excavation::ExcavationGroup& g) { g.FrameRequests.fill(1); }

// name, part, ci, cj, ck, atri
using FrameKey = std::tuple<std::string, int, int, int, int, int>;

// Reduces each frame to its exactly comparable fields, in list order, so an equality check also
// fixes the walk order. Depths and corners are floats and are compared apart, within kTol. For
// girders and strip footings ci is the line, cj the first segment and ck the last; footings and
// slabs carry their own index in ci and -1 in cj.
std::vector<FrameKey> Keys(const excavation::ExcavationGroup& g) {
  std::vector<FrameKey> out;
  for (const auto& e : g.excavation) out.emplace_back(e.name(), e.CPart(), e.ci(), e.cj(), e.ck(), e.atri());
  return out;
}

struct SeenRuns : MemberVisitor {
  std::vector<std::string> runs;
  void Footing(MemberWalk&, int, int, const std::string&, Colour) override {}
  void Run(MemberWalk&, int line, int first, int last, Colour) override {
    runs.push_back(std::to_string(line) + ":" + std::to_string(first) + "-" + std::to_string(last));
  }
};

TEST(MemberRuns, RunsFollowTheEndValues) {
  PlanRig rig;
  rig.Sections().GirderSecList[1] = {GirderSec("FG1", 0.4f, 1.0f)};
  for (int i = 0; i < 4; ++i) rig.Point(i, 3.0f * static_cast<float>(i), 0);
  // Line 0: three segments, every end value 0 or more; line 1: one girder through point 1.
  rig.Seg(0, 0, 0, 1, "FG1");
  rig.Seg(0, 1, 1, 2, "FG1");
  rig.Seg(0, 2, 2, 3, "FG1");
  rig.Point(4, 0, 5);
  rig.Point(5, 3, 5);
  rig.Point(6, 6, 5);
  rig.Seg(1, 0, 4, 5 - 10000, "FG1");
  rig.Seg(1, 1, 5 - 10000, 6, "FG1");
  RequestAll(rig.Exca());
  SeenRuns seen;
  // WalkRuns is called directly here, so the kind of member has to be in the store beforehand.
  rig.store->PlanItemKind = kItemGirder;
  rig.walk->WalkRuns(0, &seen);
  rig.walk->WalkRuns(1, &seen);
  EXPECT_EQ(seen.runs, (std::vector<std::string>{"0:0-0", "0:1-1", "0:2-2", "1:0-1"}));
  EXPECT_EQ(Keys(rig.Exca()), (std::vector<FrameKey>{{"FG1", 2, 0, 0, 0, 0},
                                                     {"FG1", 2, 0, 1, 1, 0},
                                                     {"FG1", 2, 0, 2, 2, 0},
                                                     {"FG1", 2, 1, 0, 1, 0}}));
  EXPECT_EQ(rig.walk->DrawMemberRun(1, 1, nullptr), 1);  // first 0, last 1
}

// A run without a start (end) value takes the line's first (last) segment.
TEST(MemberRuns, OpenEndedRunTakesTheLineEnds) {
  PlanRig rig;
  for (int i = 0; i < 3; ++i) rig.Point(i, 3.0f * static_cast<float>(i), 0);
  // All four end values are negative (0 - 10000 = -10000 up to 2 - 10000 = -9998), so no segment
  // marks where the run starts or stops.
  rig.Seg(0, 0, 0 - 10000, 1 - 10000, "G1");
  rig.Seg(0, 1, 1 - 10000, 2 - 10000, "G1");
  rig.store->PlanItemKind = kItemGirder;
  EXPECT_EQ(rig.walk->DrawMemberRun(0, 1, nullptr), 1);
}

TEST(MemberRuns, StripFootingsAndFoundationGirders) {
  PlanRig rig;
  auto& girders = rig.Sections().GirderSecList[1];
  girders = {GirderSec("FG1", 0.5f, 1.8f, -3.2f), GirderSec("FG2", 0.45f, 1.5f, -3.2f),
             GirderSec("FG3", 0.4f, 1.0f, -1.0f, 0)};
  // Runs parallel to the girder list: entry 1 belongs to FG2, which therefore stands on strip
  // footing F3, while FG1 and FG3 have none.
  rig.Sections().NunoNameList[1] = {TNunoNameRec::Of(kNoStripFooting), TNunoNameRec::Of("F3"),
                                    TNunoNameRec::Of(kNoStripFooting)};
  rig.Sections().FootingSecList = {FootingSec("F3", 1.2f, 0.0f)};
  // Integer division puts two points on each row: 0 and 1 at y = 0, 2 and 3 at y = 6, 4 and 5 at y
  // = 12. Each girder below spans one row.
  for (int i = 0; i < 6; ++i) rig.Point(i, 6.0f * static_cast<float>(i % 2), 6.0f * static_cast<float>(i / 2));
  rig.Seg(0, 0, 0, 1, "FG1");
  rig.Seg(1, 0, 2, 3, "FG2");
  rig.Seg(2, 0, 4, 5, "FG3");
  RequestAll(rig.Exca());
  // FG2 gets no girder frame of its own, as the strip footing's frame takes its place. That frame
  // comes first in the list although FG1 lies on an earlier line.
  rig.walk->WalkMembers(nullptr);
  // The strip footing once, in the strip pass; FG3's earthwork not counted.
  EXPECT_EQ(Keys(rig.Exca()), (std::vector<FrameKey>{{"F3布", 1, 1, 0, 0, 0},
                                                     {"FG1", 2, 0, 0, 0, 0},
                                                     {"FG3", 2, 2, 0, 0, -1}}));
  const auto& strip = rig.Exca().excavation[0];
  ASSERT_EQ(strip.ptnum(), 4);
  EXPECT_NEAR(strip.y(0), 6 - 0.6f, kTol);  // 1.2 m wide
  EXPECT_NEAR(strip.y(3), 6 + 0.6f, kTol);
  // Bottom: top -3.2 less height 1.5 less the strip footing's lower items 0.1.
  EXPECT_NEAR(strip.Cdepth(), -4.8f, kTol);
  EXPECT_NEAR(rig.Exca().excavation[1].Cdepth(), -3.2f - 1.8f - 0.1f, kTol);
  // The full walk uses up the requests and leaves the item kind at the slab, the last kind it
  // handles.
  EXPECT_EQ(rig.Exca().FrameRequests, (std::array<std::uint8_t, 5>{}));
  EXPECT_EQ(rig.store->PlanItemKind, kItemSlab);
}

TEST(MemberRuns, WallFramesWithTheirBottom) {
  PlanRig rig(3, 2);
  rig.floorLevel = -4.0f;
  // The walk receives the floor level through its constructor, so it is built again once the level
  // is set.
  rig.walk = std::make_unique<MemberWalk>(*rig.store, *rig.lookups, rig.floorLevel);
  rig.Sections().GirderSecList[1] = {GirderSec("FG1", 0.5f, 1.8f, -3.2f)};
  rig.Sections().WallSecList = {WallSec("W1", 0.25f)};
  rig.Point(0, 0, 0);
  rig.Point(1, 6, 0);
  auto& s = rig.Seg(0, 0, 0, 1, "FG1");
  s.SetWallName("W1");
  // With the wall as the sole request, the girder carrying it adds no frame, hence the size of 1
  // below.
  rig.Exca().FrameRequests[excavation::kTargetWall] = 1;
  rig.store->PlanItemKind = kItemWall;
  rig.walk->WalkRuns(0, nullptr);
  ASSERT_EQ(rig.Exca().excavation.size(), 1u);
  const auto& w = rig.Exca().excavation[0];
  EXPECT_EQ(w.name(), "W1");
  EXPECT_EQ(w.CPart(), excavation::kPartWall);
  // Girder bottom -3.2 - 1.8 = -5.0; top = the floor level -4.0; wall lower items 0.1.
  EXPECT_NEAR(w.Cdepth(), -5.0f + 4.0f - 0.1f, kTol);
  // Half the wall's 0.25 m thickness to one side of the line y = 0.
  EXPECT_NEAR(w.y(0), -0.125f, kTol);
}

// One slab on a 4 x 3 m rectangle, with its inputs and the level and count mark expected. A ground
// value of 9999 stands for no ground level.
struct SlabCase {
  const char* what;
  std::vector<std::int32_t> vertices;
  float ground;  // of every corner point
  float gl, offset;
  std::int32_t kind;
  std::uint8_t mount;
  float level;
  std::int32_t atri;
};

// The level is the negated ground level (or GL) plus the offset, less thickness and lower items.
// In the first case -(-0.2) - 0.15 - 0.1 = -0.05; kind 16 leaves out the 0.1, so 0.1 - 0.15 =
// -0.05 as well. Embankment replaces the result with 10.0.
TEST(SlabFrames, LevelsFromCornersOffsetsAndSections) {
  // S1: 0.15 thick, lower items 0.1 (member type of the plan record's kind).
  const SlabCase cases[] = {
      {"corner ground levels", {0, 1, 2, 3}, -0.2f, 0, 0, 4, 0, 0.2f - 0.25f, 0},
      {"no ground levels: -GL at every corner", {0, 1, 2, 3}, 9999, -0.3f, 0, 4, 0, 0.3f - 0.25f, 0},
      {"offset 7000 taken as 0", {0, 1, 2, 3}, 9999, 0, 7000, 4, 0, -0.25f, 0},
      {"kind 16: not counted, no lower items", {0, 1, 2, 3}, 9999, 0, 0.1f, 16, 0, 0.1f - 0.15f, -1},
      {"embankment", {0, 1, 2, 3}, 9999, 0, 0, 4, 1, 10.0f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlanRig rig;
    rig.Sections().SlabSecList = {SlabSec("S1", 0.15f)};
    const float xs[] = {0, 4, 4, 0}, ys[] = {0, 0, 3, 3};
    for (int i = 0; i < 4; ++i) rig.Point(i, xs[i], ys[i]).SetGroundLevel(c.ground);
    auto& slab = rig.store->plan.Slabs[0];
    // Fills all 20 vertex slots, with 9999 in those past the last corner to mark them empty.
    for (int j = 0; j < 20; ++j)
      slab.SetVertex(j, j < static_cast<int>(c.vertices.size()) ? c.vertices[static_cast<std::size_t>(j)] : 9999);
    slab.SetName("S1");
    slab.SetLevelOffset(c.offset);
    slab.SetSlabKind(c.kind);
    rig.store->plan.SlabCount = 1;
    rig.Exca().CurrentGL = c.gl;
    rig.Exca().MakeMountFrames = c.mount;
    rig.Exca().FrameRequests[excavation::kTargetSlab] = 1;
    rig.store->PlanItemKind = kItemSlab;
    rig.walk->MakeSlabFrames();
    ASSERT_EQ(rig.Exca().excavation.size(), 1u);
    const auto& e = rig.Exca().excavation[0];
    EXPECT_NEAR(e.Cdepth(), c.level, kTol);
    EXPECT_EQ(e.atri(), c.atri);
    EXPECT_EQ(e.CPart(), excavation::kPartSlab);
    EXPECT_EQ(e.cj(), -1);
    EXPECT_EQ(e.ck(), 0);
    EXPECT_EQ(e.ptnum(), 4);
    // The 7000 offset is also replaced in the plan record itself, not just left out of the sum.
    EXPECT_LE(slab.LevelOffset(), 6000.0f);
  }
}

TEST(SlabFrames, NoCornerIndexTakesLevelZero) {
  PlanRig rig;
  rig.Sections().RPlateSecList = {SlabSec("M1", 0.6f)};
  // The points lie on a parabola, so no three are in line; the missing frame is due to the empty
  // vertex slots and not to a flat outline.
  for (int i = 0; i < 5; ++i) rig.Point(i, static_cast<float>(i), static_cast<float>(i * i) / 4);
  auto& slab = rig.store->plan.RPlates[0];
  // No vertex among the first four: the outline comes from none either.
  for (int j = 0; j < 20; ++j) slab.SetVertex(j, 9999);
  slab.SetName("M1");
  slab.SetSlabKind(3);
  rig.store->plan.RPlateCount = 1;
  rig.Exca().FrameRequests[excavation::kTargetMatSlab] = 1;
  rig.walk->MakeRPlateFrames();
  EXPECT_TRUE(rig.Exca().excavation.empty());  // fewer than three vertices: no frame
}

// F1 and F9 differ in the last section argument, whose 0 gives F9 an atri of -1: it still gets a
// frame but is not counted. The column at point 2 gets none until embankment is switched on, and
// then it is the footings that drop out.
TEST(FootingFrames, CountedUncountedAndEmbankment) {
  PlanRig rig(3, 2);
  rig.Sections().FootingSecList = {FootingSec("F1", 2.0f, 2.0f, -1.5f), FootingSec("F9", 1.0f, 1.0f, -1.0f, 1, 0)};
  rig.Sections().ColumnSecList[2] = {ColumnSec("C1", 1, 0.6f, 0.6f)};
  rig.Point(0, 0, 0, "F1");
  rig.Point(1, 5, 0, "F9");
  rig.Point(2, 10, 0, "C1");
  rig.Exca().FrameRequests[excavation::kTargetFooting] = 1;
  rig.walk->WalkMembers(nullptr);
  EXPECT_EQ(Keys(rig.Exca()), (std::vector<FrameKey>{{"F1", 1, 0, -1, 0, 0}, {"F9", 1, 1, -1, 0, -1}}));
  EXPECT_EQ(rig.Exca().excavation[0].ptnum(), 4);
  EXPECT_EQ(rig.Exca().excavation[0].ccolor(), excavation::kFrameColorBelow);

  // Embankment: columns only, at -10.
  rig.Exca().excavation.clear();
  // The count is held apart from the list, so clearing the list does not reset it.
  rig.Exca().ExcaCount = 0;
  rig.Exca().MakeMountFrames = 1;
  rig.Exca().FrameRequests[excavation::kTargetFooting] = 1;
  rig.walk->WalkMembers(nullptr);
  ASSERT_EQ(Keys(rig.Exca()), (std::vector<FrameKey>{{"C1", 1, 2, -1, 0, 0}}));
  EXPECT_NEAR(rig.Exca().excavation[0].Cdepth(), -10.0f, kTol);
}

// The multi-floor sample -------------------------------------------------------

class SampleFloorOne : public ::testing::Test {
 protected:
  // The sample project is written once and shared by the tests of this class, which read it into a
  // rig of their own. The directory lives until TearDownTestSuite deletes it.
  static void SetUpTestSuite() {
    dir_ = new mirn::test::TempDir;
    mirn::test::RunFixtureWriter({"project-multi", dir_->path()});
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }

  std::unique_ptr<PlanRig> Load() {
    auto rig = std::make_unique<PlanRig>(4, 1);
    excavation::PlanLoadContext ctx;
    // File names are appended directly to this path, so it has to end in a slash.
    ctx.workPath = dir_->path() + "/";
    ctx.currentFloor = 1;
    ctx.floorCount = 4;
    excavation::LoadFszData(rig->store->plan, rig->store->grid, ctx);
    excavation::LoadAllSectionLists(rig->store->sections, ctx.workPath);
    // EXPECT rather than ASSERT, because a gtest ASSERT cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(ReadLowerItemFile(ctx.workPath + "RangeBelowItem.mrn", rig->lower));
    rig->Exca().CurrentGL = 0;
    RequestAll(rig->Exca());
    return rig;
  }

  static mirn::test::TempDir* dir_;
};
mirn::test::TempDir* SampleFloorOne::dir_ = nullptr;

TEST_F(SampleFloorOne, FramesInWalkOrderWithAndWithoutACanvas) {
  // Lower items 0.05 + 0.05 on every member type; GL = SL.
  const float f1 = -5.8f - 0.1f, f2 = -5.7f - 0.1f;
  const float strip = -3.2f - 1.5f - 0.1f;  // FG2's top and height, F3's lower items
  const float fg1 = -3.2f - 1.8f - 0.1f;
  const float ms1 = -3.2f - 0.6f - 0.1f, ds1 = 0 - 0.15f - 0.1f;  // MS1 topped at -3.2
  struct Want {
    FrameKey key;
    float depth;
  };
  const Want want[] = {
      {{"F1", 1, 0, -1, 0, 0}, f1},  {{"F2", 1, 1, -1, 0, 0}, f2},  {{"F1", 1, 2, -1, 0, 0}, f1},
      {{"F1", 1, 3, -1, 0, 0}, f1},  {{"F2", 1, 4, -1, 0, 0}, f2},  {{"F1", 1, 5, -1, 0, 0}, f1},
      {{"F3布", 1, 3, 0, 0, 0}, strip},
      {{"FG1", 2, 0, 0, 1, 0}, fg1}, {{"FG1", 2, 1, 0, 1, 0}, fg1}, {{"FG1", 2, 2, 0, 0, 0}, fg1},
      {{"FG1", 2, 4, 0, 0, 0}, fg1},
      {{"MS1", 3, 0, -1, 0, 0}, ms1}, {{"DS1", 4, 0, -1, 0, 0}, ds1},
  };
  auto bare = Load();
  bare->walk->WalkMembers(nullptr);
  const auto& g = bare->Exca();
  // Has to stop the test on a mismatch, as the loop below indexes both lists by the same i.
  ASSERT_EQ(g.excavation.size(), std::size(want));
  EXPECT_EQ(g.ExcaCount, static_cast<int>(std::size(want)));
  for (std::size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Keys(g)[i], want[i].key);
    EXPECT_NEAR(g.excavation[i].Cdepth(), want[i].depth, kTol);
  }
  // FG1 on Y1 cut at the 0.8 m columns of B1F standing on its ends.
  const auto& y1 = g.excavation[7];
  ASSERT_EQ(y1.ptnum(), 4);
  // Half a column, 0.4 m, is taken off each end, and the 0.5 m width lies evenly about the line.
  const float xy[4][2] = {{0.4f, -0.25f}, {11.6f, -0.25f}, {11.6f, 0.25f}, {0.4f, 0.25f}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(y1.x(k), xy[k][0], kTol);
    EXPECT_NEAR(y1.y(k), xy[k][1], kTol);
  }

  auto drawn = Load();
  RecordingCanvas canvas;
  PlanMapping map{50, 950, 0.05f};
  CanvasMemberVisitor visitor(canvas, map);
  drawn->walk->WalkMembers(&visitor);
  ASSERT_EQ(drawn->Exca().excavation.size(), g.excavation.size());
  // A visitor must not change what is built, so the raw records have to be equal and not merely
  // close.
  for (std::size_t i = 0; i < g.excavation.size(); ++i) {
    EXPECT_TRUE(drawn->Exca().excavation[i].Raw() == g.excavation[i].Raw()) << i;
  }
  // Six footings, six columns of B1F in the second pass, one strip footing, five girders.
  EXPECT_EQ(canvas.Lines("Polygon").size(), 6u + 6u + 1u + 5u);
}

TEST_F(SampleFloorOne, RepaintWithoutRequestsBuildsNothing) {
  auto rig = Load();
  // Load requests all targets, so the flags are cleared to stand for a plain repaint: the members
  // are still drawn, but the list stays empty.
  rig->Exca().FrameRequests.fill(0);
  RecordingCanvas canvas;
  CanvasMemberVisitor visitor(canvas, PlanMapping{0, 500, 0.05f});
  rig->walk->WalkMembers(&visitor);
  EXPECT_TRUE(rig->Exca().excavation.empty());
  EXPECT_FALSE(canvas.Lines("Polygon").empty());
}

}  // namespace
