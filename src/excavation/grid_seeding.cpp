/*
 * Turns one grid into a floor plan and stores that same plan for every floor. The plan is built
 * once in memory, and the user is asked before anything is encoded or written. It is then encoded
 * into three byte blocks that are queued under each floor's file names and committed together.
 * Points and segments keep their grid indices, so the point numbers in the segments stay valid in
 * the plan.
 */
#include "excavation/grid_seeding.h"

#include <memory>
#include <stdexcept>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "specs/record_files.h"

namespace mirn::excavation {

namespace {

// An index before the first or past the last segment is no gap, so callers test the line's ends
// themselves.
bool IsGap(const grid::GridData& g, int line, int j) {
  return j >= 0 && j < g.GridSegCounts[line] && g.Segment(line, j).Kind() == grid::kSegDeleted;
}

}  // namespace

void BuildSeededPlan(const grid::GridData& g, PlanFloorData& plan) {
  plan.ClearFloorPlan();
  for (int i = 0; i < g.GridPointCount; ++i) {
    const grid::TGridPointRec& gp = g.GridPoints[i];
    TPlanPointRec p;
    p.SetStatus(gp.Status());
    p.SetX(gp.X() + gp.DX());
    p.SetY(gp.Y() + gp.DY());
    p.SetAlignX(kAlignCentred);
    p.SetAlignY(kAlignCentred);
    p.SetBottomLevel(kNoLevel);
    p.SetGroundLevel(kNoLevel);
    plan.PlanPoints[i] = p;
    plan.PointIron[i] = TPointIronRec{};
  }
  plan.PlanPointCount = g.GridPointCount;
  for (int l = 0; l < g.GridLineCount; ++l) {
    const int n = g.GridSegCounts[l];
    for (int j = 0; j < n; ++j) {
      const grid::TGridSegmentRec& s = g.Segment(l, j);
      TPlanLineRec r;
      r.SetKind(s.Kind());
      r.SetFromPoint(s.FromPoint());
      r.SetToPoint(s.ToPoint());
      r.SetArcRise(s.ArcRise());
      r.SetArcMidX(s.ArcMidX());
      r.SetArcMidY(s.ArcMidY());
      r.SetArcR(s.ArcR());
      r.SetArcCX(s.ArcCX());
      r.SetArcCY(s.ArcCY());
      r.SetArcFrom(s.ArcFrom());
      r.SetArcTo(s.ArcTo());
      r.SetBottomLevel1(kNoLevel);
      r.SetBottomLevel2(kNoLevel);
      // "A" marks an end where the line starts, stops or borders a deleted segment, "C" one where
      // it runs on. With four segments and segment 1 deleted, segment 0 gets A/A, 1 gets C/C, 2
      // gets A/C and 3 gets C/A.
      r.SetStartMark(j == 0 || IsGap(g, l, j - 1) ? "A" : "C");
      r.SetEndMark(j == n - 1 || IsGap(g, l, j + 1) ? "A" : "C");
      r.SetGirderAlign(kAlignCentred);
      r.SetWallFrom(s.FromPoint());
      r.SetWallTo(s.ToPoint());
      r.SetWallLevel1(kNoLevel);
      r.SetWallLevel2(kNoLevel);
      r.SetWallAlign(kAlignCentred);
      r.SetWallArcFrom(s.ArcFrom());
      r.SetWallArcTo(s.ArcTo());
      // Five consecutive 4-byte integers, hence the stride of 4.
      for (std::size_t k = 0; k < 5; ++k) r.SetAt<std::int32_t>(TPlanLineRec::kCalcInts + 4 * k, 1);
      plan.Line(l, j) = r;
      plan.SR1(l, j) = TLineSRItem{};
      plan.SR2(l, j) = TLineSRItem{};
    }
    plan.PlanLineSegCounts[l] = n;
  }
  plan.PlanLineCount = g.GridLineCount;
  plan.RPlateCount = 0;
  plan.SlabCount = 0;
}

SeedResult SeedPlanFiles(const std::string& workPath, int floorCount, const grid::GridData& grid) {
  auto plan = std::make_unique<PlanFloorData>();
  BuildSeededPlan(grid, *plan);
  // The first existing file settles it: one Yes covers all floors, and later ones are not looked
  // at.
  for (int n = 1; n <= floorCount; ++n) {
    if (!files::FileExists(files::Join(workPath, FszFileName(n)))) continue;
    if (Dialogs().Ask(DialogKind::Confirmation, kReseedQuestion, DialogButtons::YesNoDefaultNo, false, "確認") !=
        DialogResult::Yes) {
      return SeedResult::Declined;
    }
    break;
  }
  const Bytes fsz = EncodeFszFile(*plan, grid);
  const Bytes iron = EncodeFszIronFile(*plan);
  const Bytes sr = EncodeFszSRFile(*plan);
  FileSet set(workPath);
  for (int n = 1; n <= floorCount; ++n) {
    set.Add(FszFileName(n), fsz);
    set.Add(FszIronFileName(n), iron);
    set.Add(FszSRFileName(n), sr);
  }
  // Only a failure of the commit is reported here; an exception from encoding or queuing reaches
  // the caller.
  try {
    set.Commit();
  } catch (const std::exception& e) {
    Dialogs().Error(std::string(kSeedFailedMessage) + "\r\n" + e.what());
    return SeedResult::Failed;
  }
  return SeedResult::Written;
}

}  // namespace mirn::excavation
