#include <gtest/gtest.h>

#include <cstring>

#include "excavation/plan_files.h"
#include "platform/files.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn::excavation {
namespace {

// One plan group and grid group for all cases: they are large.
struct Loaded {
  PlanFloorData plan;
  grid::GridData grid{grid::kPlanGridCapacity};
};

Loaded& Store() {
  static Loaded* s = new Loaded;
  return *s;
}

PlanLoadContext Ctx(const test::TempDir& dir, int floor = 1, int floors = 4) {
  PlanLoadContext c;
  c.workPath = dir.path();
  c.currentFloor = floor;
  c.floorCount = floors;
  return c;
}

std::vector<float> ReadFloats(const std::string& path) {
  Bytes b = test::ReadBytes(path);
  std::vector<float> v((b.size() - 4) / 4);
  std::memcpy(v.data(), b.data() + 4, v.size() * 4);
  return v;
}

TEST(PlanFiles, LoadsPointsWithLevelsAndAlignment) {
  test::TempDir dir;
  test::RunFixtureWriter({"plan-sample", dir.path(), "ra"});
  auto& s = Store();
  LoadFszData(s.plan, s.grid, Ctx(dir));
  const auto& p = s.plan;
  ASSERT_EQ(p.PlanPointCount, 7);
  const auto& f = p.PlanPoints[0];
  EXPECT_EQ(f.Name(), "F1");
  EXPECT_FALSE(f.IsColumn());
  EXPECT_EQ(f.AlignX(), 1);
  EXPECT_EQ(f.AlignY(), 2);
  EXPECT_EQ(f.OffsetX(), 0.25f);
  EXPECT_EQ(f.OffsetY(), -0.5f);
  EXPECT_EQ(f.PlaceTurn(), 0.125f);
  EXPECT_EQ(f.BodyTurn(), 0.25f);
  EXPECT_EQ(f.BottomLevel(), -1.8f);
  EXPECT_EQ(f.GroundLevel(), -0.1f);
  EXPECT_TRUE(p.PlanPoints[2].IsColumn());
  // Seeded points: shift folded into the position, centred, no levels.
  const auto& q = p.PlanPoints[4];
  EXPECT_EQ(q.X(), 6.5f);
  EXPECT_EQ(q.DX(), 0.0f);
  EXPECT_EQ(q.AlignX(), kAlignCentred);
  EXPECT_TRUE(IsNoneValue(q.BottomLevel()));
  EXPECT_TRUE(IsNoneValue(q.GroundLevel()));
  EXPECT_EQ(p.PlanPoints[5].Status(), -1);
  // Companions: iron marks, rubble per point.
  EXPECT_EQ(p.PointIron[1].Mark(), 7);
  EXPECT_EQ(p.PointIron[0].Mark(), 0);
  EXPECT_EQ(p.PointRubble[0], 0.3f);
  EXPECT_EQ(p.PointRubble[6], 0.1f);
  // The floor above: its first section only.
  ASSERT_EQ(p.UpperPointCount, 3);
  EXPECT_EQ(p.UpperPoints[2].X(), 102.0f);
}

TEST(PlanFiles, LoadsLinesSlabsAndGridSections) {
  test::TempDir dir;
  test::RunFixtureWriter({"plan-sample", dir.path()});
  auto& s = Store();
  LoadFszData(s.plan, s.grid, Ctx(dir));
  const auto& p = s.plan;
  ASSERT_EQ(p.PlanLineCount, 6);
  EXPECT_EQ(p.PlanLineSegCounts[5], 4);
  // Girder FG1 over both segments of Y1: the middle point continues.
  const auto& a = p.Line(0, 0);
  const auto& b = p.Line(0, 1);
  EXPECT_EQ(a.GirderName(), "FG1");
  EXPECT_EQ(a.FromPoint(), 0);
  EXPECT_TRUE(EndContinues(a.ToPoint()));
  EXPECT_EQ(EndPointIndex(a.ToPoint()), 1);
  EXPECT_EQ(EndPointIndex(b.FromPoint()), 1);
  EXPECT_EQ(b.ToPoint(), 2);
  EXPECT_EQ(a.BottomLevel1(), -1.2f);
  EXPECT_EQ(a.BottomLevel2(), -1.3f);
  EXPECT_EQ(a.GirderAlign(), 2);
  EXPECT_EQ(a.GirderOfs(), 0.1f);
  EXPECT_EQ(a.StartMark(), "A");
  EXPECT_EQ(a.EndMark(), "C");
  EXPECT_EQ(b.StartMark(), "C");
  EXPECT_EQ(b.EndMark(), "A");
  // Wall W1 on X1, the other segments seeded empty.
  const auto& w = p.Line(2, 0);
  EXPECT_EQ(w.WallName(), "W1");
  EXPECT_EQ(w.WallLevel1(), -0.5f);
  EXPECT_TRUE(IsNoneValue(w.WallLevel2()));
  EXPECT_EQ(w.WallAlign(), 1);
  EXPECT_EQ(w.WallOfs(), 0.05f);
  EXPECT_EQ(w.WallFrom(), 0);
  EXPECT_EQ(w.WallTo(), 3);
  EXPECT_EQ((w.Get<std::int32_t, TPlanLineRec::kCalcInts + 16>()), 1);
  // R1: arc then a gap: the marks break at the gap.
  const auto& arc = p.Line(5, 1);
  EXPECT_EQ(arc.Kind(), grid::kSegArc);
  EXPECT_EQ(arc.ArcCX(), 7.0f);
  EXPECT_EQ(arc.ArcTo(), 6);
  EXPECT_EQ(arc.EndMark(), "A");
  EXPECT_EQ(p.Line(5, 2).Kind(), grid::kSegDeleted);
  EXPECT_EQ(p.Line(5, 3).StartMark(), "A");
  // Companion blocks follow the segment order.
  std::int32_t k = 0;
  std::memcpy(&k, p.LineSR1[101 * 5 + 3].data(), 4);
  EXPECT_EQ(k, 2 + 2 + 1 + 1 + 1 + 3);
  std::memcpy(&k, p.LineSR2[101 * 5 + 3].data() + 4, 4);
  EXPECT_EQ(k, 200 + 10);
  // Mat slabs and slabs.
  ASSERT_EQ(p.RPlateCount, 1);
  EXPECT_EQ(p.RPlates[0].Name(), "MS1");
  EXPECT_EQ(p.RPlates[0].Vertex(3), 3);
  EXPECT_EQ(p.RPlates[0].Vertex(4), 9999);
  EXPECT_EQ(p.RPlates[0].LevelOffset(), -0.2f);
  EXPECT_EQ(p.RPlates[0].SlabKind(), 3);
  ASSERT_EQ(p.SlabCount, 2);
  EXPECT_EQ(p.Slabs[1].Name(), "S2");
  EXPECT_EQ(p.Slabs[1].Vertex(0), 9999);
  // The grid sections go to the grid group.
  EXPECT_EQ(s.grid.GridPointCount, 7);
  EXPECT_EQ(s.grid.GridLineCount, 6);
  EXPECT_EQ(s.grid.GridLineNames[5].Text(), "R1");
  // Without FszRa every point takes its section's rubble thickness.
  for (int i = 0; i < p.PlanPointCount; ++i) EXPECT_EQ(p.PointRubble[i], kNoLevel);
}

TEST(PlanFiles, EncodesTheFileItDecodedByteForByte) {
  test::TempDir dir;
  test::RunFixtureWriter({"plan-sample", dir.path()});
  auto& s = Store();
  LoadFszData(s.plan, s.grid, Ctx(dir));
  Bytes file = test::ReadBytes(dir / "Fsz1.mrn");
  EXPECT_EQ(EncodeFszFile(s.plan, s.grid), file);
  // "Fsz.mrn" holds the points and lines: the head of the floor's file.
  Bytes snap = EncodeFszSnapshot(s.plan);
  ASSERT_LT(snap.size(), file.size());
  EXPECT_TRUE(std::equal(snap.begin(), snap.end(), file.begin()));
}

struct CornerCase {
  const char* flag;
  float slab0Corner0X;  // S1's first corner: point 1 (x 6)
  float slab0Corner5X;  // beyond S1's three vertices
};

TEST(PlanFiles, SlabCornerFileIsTakenWhenCountsMatchElseRebuiltAndAlwaysRewritten) {
  const CornerCase cases[] = {
      {"none", 6.0f, 0.0f},             // no file: built from the vertices
      {"slabloc-same", 77.0f, 77.0f},   // count equals SlabCount: taken unchanged
      {"slabloc-other", 6.0f, 55.0f},   // other count: rebuilt, the rest kept
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag);
    test::TempDir dir;
    test::RunFixtureWriter({"plan-sample", dir.path(), c.flag});
    auto& s = Store();
    // The corner tables keep what they held: start from zero.
    std::fill(s.plan.SlabCornerX.begin(), s.plan.SlabCornerX.end(), 0.0f);
    std::fill(s.plan.SlabCornerY.begin(), s.plan.SlabCornerY.end(), 0.0f);
    s.plan.SlabCorner(s.plan.SlabCornerX, 1, 0) = 42.0f;  // S2 has no vertex
    LoadFszData(s.plan, s.grid, Ctx(dir));
    EXPECT_EQ(s.plan.SlabCorner(s.plan.SlabCornerX, 1, 0),
              c.flag == std::string("slabloc-same") ? 77.0f : 42.0f);
    EXPECT_EQ(s.plan.SlabCorner(s.plan.SlabCornerX, 0, 0), c.slab0Corner0X);
    EXPECT_EQ(s.plan.SlabCorner(s.plan.SlabCornerX, 0, 5), c.slab0Corner5X);
    // Rewritten: SlabCount groups of 20 x, then 20 y.
    Bytes b = test::ReadBytes(dir / "FszSlabLoc1.mrn");
    ASSERT_EQ(b.size(), 4u + 2 * 2 * 80);
    EXPECT_EQ(b[0], 2);
    std::vector<float> v = ReadFloats(dir / "FszSlabLoc1.mrn");
    EXPECT_EQ(v[0], c.slab0Corner0X);
    EXPECT_EQ(v[40 + 1], c.flag == std::string("slabloc-same") ? 77.0f : 0.0f);  // y of S1's point 2
  }
  // The mat slab file: corners without the shifts (point 4 lies at 6.5).
  test::TempDir dir;
  test::RunFixtureWriter({"plan-sample", dir.path()});
  LoadFszData(Store().plan, Store().grid, Ctx(dir));
  std::vector<float> m = ReadFloats(dir / "FszRPlateLoc1.mrn");
  ASSERT_EQ(m.size(), 40u);
  EXPECT_EQ(m[1], 6.0f);
  EXPECT_EQ(m[2], 6.5f);
  EXPECT_EQ(m[20 + 2], 5.0f);
}

TEST(PlanFiles, MissingFilesGiveAnEmptyFloorNeverThePreviousOne) {
  test::TempDir dir;
  test::RunFixtureWriter({"plan-sample", dir.path()});
  auto& s = Store();
  LoadFszData(s.plan, s.grid, Ctx(dir, 1, 3));
  ASSERT_EQ(s.plan.PlanPointCount, 7);
  ASSERT_EQ(s.plan.UpperPointCount, 3);

  // Floor 2 exists, floor 3 does not: no floor-above points.
  LoadFszData(s.plan, s.grid, Ctx(dir, 2, 3));
  EXPECT_EQ(s.plan.PlanPointCount, 3);
  EXPECT_EQ(s.plan.UpperPointCount, 0);
  EXPECT_EQ(s.plan.UpperPoints[0].X(), 0.0f);

  // Floor 3 has no plan file: an empty plan, not floor 2's.
  LoadFszData(s.plan, s.grid, Ctx(dir, 3, 3));
  EXPECT_EQ(s.plan.PlanPointCount, 0);
  EXPECT_EQ(s.plan.PlanLineCount, 0);
  EXPECT_EQ(s.plan.SlabCount + s.plan.RPlateCount, 0);
  EXPECT_EQ(s.plan.PlanPoints[0].X(), 0.0f);
  EXPECT_EQ(test::ReadBytes(dir / "FszSlabLoc3.mrn"), (Bytes{0, 0, 0, 0}));

  // The top floor reads no floor-above points even when a file is there.
  LoadFszData(s.plan, s.grid, Ctx(dir, 1, 1));
  EXPECT_EQ(s.plan.PlanPointCount, 7);
  EXPECT_EQ(s.plan.UpperPointCount, 0);
}

TEST(PlanFiles, ShortCompanionFileIsReadAsFarAsItGoes) {
  test::TempDir dir;
  test::RunFixtureWriter({"plan-sample", dir.path(), "short-iron"});
  auto& s = Store();
  LoadFszData(s.plan, s.grid, Ctx(dir));
  EXPECT_EQ(s.plan.PointIron[0].Mark(), 3);
  EXPECT_EQ(s.plan.PointIron[1].Mark(), 4);
  EXPECT_EQ(s.plan.PointIron[2].Mark(), 0);
}

TEST(PlanFiles, RereadsLowerItemsWhenTheFileExists) {
  test::TempDir dir;
  test::RunFixtureWriter({"plan-sample", dir.path()});
  auto ctx = Ctx(dir);
  std::vector<std::string> calls;
  ctx.reloadLowerItems = [&](const std::string& path) { calls.push_back(path); };
  LoadFszData(Store().plan, Store().grid, ctx);
  EXPECT_TRUE(calls.empty());
  test::WriteBytes(dir / "RANGEBELOWITEM.MRN", Bytes(1350, 0));
  LoadFszData(Store().plan, Store().grid, ctx);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(files::FileName(calls[0]), "RANGEBELOWITEM.MRN");
}

TEST(PlanFiles, DamagedFilesAreRefusedWithTheirNameAndLeaveAnEmptyFloor) {
  const std::pair<const char*, const char*> cases[] = {
      {"over-points", "Fsz1.mrn"},   {"over-lines", "Fsz1.mrn"},
      {"over-slabs", "Fsz1.mrn"},    {"over-upper", "Fsz2.mrn"},
      {"over-slabloc", "FszSlabLoc1.mrn"}, {"bad-vertex", "Fsz1.mrn"},
  };
  for (const auto& [flag, file] : cases) {
    SCOPED_TRACE(flag);
    test::TempDir dir;
    test::RunFixtureWriter({"plan-sample", dir.path(), flag});
    auto& s = Store();
    test::ScopedDialogs dialogs;
    DialogExpectation error;
    error.kind = DialogKind::Error;
    dialogs->Expect(error);
    EXPECT_FALSE(LoadFszDataReporting(s.plan, s.grid, Ctx(dir)));
    ASSERT_EQ(dialogs->Shown().size(), 1u);
    EXPECT_NE(dialogs->Shown()[0].request.text.find(std::string("「") + file + "」が壊れている"),
              std::string::npos)
        << dialogs->Shown()[0].request.text;
    EXPECT_EQ(s.plan.PlanPointCount, 0);
    EXPECT_EQ(s.plan.PlanLineCount, 0);
    EXPECT_EQ(s.plan.UpperPointCount, 0);
  }
}

}  // namespace
}  // namespace mirn::excavation
