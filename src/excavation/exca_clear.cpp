/*
 * Empties, saves, restores and compacts the state held in one ExcavationGroup. Fixed arrays pair
 * with a count field, so clearing wipes the counted records first and zeroes the count afterwards.
 * The snapshot pair copies whole lists between the working fields and their rsv twins.
 */
#include "excavation/exca_clear.h"

#include <algorithm>
#include <utility>

#include "excavation/plan_view.h"

namespace mirn::excavation {

namespace {
// Keeps a count that is negative or beyond the array from driving a loop out of bounds.
int Used(std::int32_t count, int capacity) { return std::clamp<int>(count, 0, capacity); }
}  // namespace

void ClearExcaData(ExcavationGroup& g, int floor, plan::PlanView* view) {
  g.KutaiList.clear();
  g.excavation.clear();
  g.excaallpickup.clear();
  g.excavationrsv.clear();
  g.ExtraOutlines.clear();
  g.ExtraOutlinesRsv.clear();
  g.Steps.Clear();
  g.StepsRsv.Clear();
  g.StepsUndo.reset();
  g.ExcaCount = 0;

  for (int i = 0; i < Used(g.PickPointCount, kMaxPickPoints); ++i) g.PickPoints[i] = TPickPointRec{};
  g.PickPointCount = 0;
  for (int i = 0; i < 4; ++i) {
    g.PickFrameX[i] = 0;
    g.PickFrameY[i] = 0;
  }

  for (int b = 0; b < 2; ++b) {
    for (int i = 0; i < Used(g.BorderCount[b], kMaxBorderPoints); ++i) {
      g.BorderX[b][i] = 0;
      g.BorderY[b][i] = 0;
    }
    g.BorderCount[b] = 0;
  }

  g.MountPresent = 0;
  g.MountCount = 0;
  g.SiteArea = 0;
  g.MountHeight = 0;
  g.MakeMountFrames = 0;

  for (int i = 0; i < Used(g.MeasureLineCount, kMaxMeasureLines); ++i) g.MeasureLines[i] = TMeasureLineRec{};
  for (int i = 0; i < Used(g.DimLineCount, kMaxDimLines); ++i) g.DimLines[i] = TDimLineRec{};
  g.MeasureLineCount = 0;
  g.DimLineCount = 0;

  // A floor outside 1..kMaxBorderFloors leaves every BorderState entry as it is.
  if (floor >= 1 && floor <= kMaxBorderFloors) g.BorderState[floor - 1] = 0;

  for (int i = 0; i < Used(g.SectionLineCount, kMaxSectionLines); ++i) g.SectionLines[i] = 0;
  g.SectionLineCount = 0;

  if (view) {
    view->SetLbListCaptionText("");
    view->ClearLbxListName();
    view->SetBbItem2Enabled(true);
  }

  g.ExcaTotal = 0;
  g.FrameRequests.fill(0);
  g.PrintNoRuns = 0;
  g.ExcaComputed = 0;
}

void CompactDimLines(ExcavationGroup& g) {
  const int n = Used(g.DimLineCount, kMaxDimLines);
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    if (g.DimLines[i].status() == kDimCancelled) continue;
    // kept never passes i, so no unread record is overwritten: with the middle one of three
    // cancelled, record 2 moves to slot 1 and the count becomes 2.
    if (kept != i) g.DimLines[kept] = g.DimLines[i];
    ++kept;
  }
  g.DimLineCount = kept;
}

void SaveExcaSnapshot(ExcavationGroup& g) {
  g.excavationrsv = g.excavation;
  g.ExtraOutlinesRsv = g.ExtraOutlines;
  g.StepsRsv = g.Steps;
  g.StepsUndo.reset();
}

void RestoreExcaSnapshot(ExcavationGroup& g) {
  g.excavation = g.excavationrsv;
  g.ExtraOutlines = g.ExtraOutlinesRsv;
  g.Steps = g.StepsRsv;
  // Runs after the copies, on top of the restored state. The pointer is taken out of g first, so a
  // second restore does not apply it again.
  if (const auto undo = std::exchange(g.StepsUndo, nullptr)) undo->Into(g);
  g.ExcaCount = static_cast<std::int32_t>(g.excavation.size());
}

}  // namespace mirn::excavation
