// The girder pass: the walk over the floor's girder chains.
#include "calc/calc_lines.h"
#include "calc/line_geometry.h"
#include "calc/member_routines.h"
#include "core/number_format.h"
#include "members/girder_pass.h"

namespace mirn::members {

using namespace calc;
using excavation::TPlanLineRec;

namespace {

// Gathers the extra concrete pieces whose line and first segment equal those of the girder's first
// segment. Positions in the plan's list are stored, not copies, and 9999 marks the unused places.
void CollectExtraConcrete(CalcRun& run) {
  auto& w = run.Work.s;
  const std::int32_t line = LineOfSegment(run, w.FirstSeg, run.Floor);
  const std::int32_t pos = SegmentInLine(run, w.FirstSeg, run.Floor);
  w.ExtraConcreteIndex.fill(9999);
  std::size_t n = 0;
  bool overflow = false;
  const auto& list = run.Store.Plan(run.Floor).ExtraConcreteList;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].Line() != line || list[i].FirstSegment() != pos) continue;
    // Once the array is full the scan only notes the overflow, so that one warning is given for
    // the girder however many pieces are left over.
    if (n >= w.ExtraConcreteIndex.size()) {
      overflow = true;
      continue;
    }
    w.ExtraConcreteIndex[n++] = static_cast<std::int32_t>(i);
  }
  if (overflow) {
    run.Warn("梁「" + w.GirderName + "」の増しコンが100を超えています（" + run.In.FloorName(run.Floor) +
             "）。最初の100だけを使います。");
  }
}

// Runs the calculations for the items in the girder's lower-item row, in slot order. The row
// number comes from MemberTypeCode, set by LookUpGirderSection; a row outside the table means no
// lower items.
void LowerItems(CalcRun& run) {
  const int row = run.Flags.MemberTypeCode;
  if (row < 1 || row > LowerItemTables::kRowCount) return;
  const auto& lower = run.In.LowerItems;
  const auto& r = lower.LowerItemTable[static_cast<std::size_t>(row)];
  for (int slot = 1; slot <= TLowerItemRow::kSlots; ++slot) {
    std::int32_t item = r.Code(slot);
    // Codes above 10 have no name: ignored.
    if (item < 1 || item > LowerItemTables::kItems || lower.LowerItemNames[static_cast<std::size_t>(item)].empty()) {
      continue;
    }
    switch (item) {
      case 1:
        CalcGirderBlinding(run);
        CalcGirderBlindingFormwork(run);
        break;
      case 2:
        CalcGirderGravel(run);
        break;
      case 3:
        CalcGirderRubble(run);
        CalcGirderRubbleFormwork(run);
        break;
      default:
        // The slot goes along because the factor is stored by slot, while the item number only
        // says what is laid there.
        CalcGirderOtherLowerItem(run, slot, item);
        break;
    }
  }
}

// Takes one girder from its plan data to its detail. Each look-up feeds the next: the line gives
// the name, the name the section, the section the kind for the specification, and the end points
// the names of the footings. Outline and length formulas are then rebuilt whenever the pass flags
// change.
void ComputeGirder(CalcRun& run) {
  auto& w = run.Work.s;
  w.EndGirderStart.clear();
  w.EndGirderEnd.clear();
  LoadGirderLineInfo(run);
  run.Flags.RecheckFlag = run.Flags.PassFlag = run.Flags.StripFootingFlag = 0;
  if (!LookUpGirderSection(run)) {
    // Numbers count downwards from 0, so if the first girder has no section the second one is
    // still number -1.
    --w.GirderNumber;  // its number still counts
    return;
  }
  LookUpGirderSpec(run);
  FindGirderEndMembers(run);
  ResolveEndMemberLevels(run);
  BuildLineMemberOutline(run);
  MemberLengthFormulas(run);
  run.ClearCalcOut();
  run.ClearCalcSubText();
  CollectExtraConcrete(run);
  // The length goes into text and back, so the concrete and formwork steps below work with the
  // value as written out and not with the full float.
  w.LenL = static_cast<float>(NumberOfText(FormatFixed2(w.LenL)));
  BuildGirderConcrete(run);
  BuildGirderFormwork(run);
  LowerItems(run);

  const bool strip = !w.StripName.empty();
  if (strip) {
    // StripName is a shared work field, so the name is kept here and put back after each outline
    // and length step; the earthwork must find it unchanged.
    const std::string kept = w.StripName;
    run.Flags.PassFlag = 0;
    run.Flags.RecheckFlag = 0;
    // With a strip footing the outline is built twice more: first with PassFlag 0 for the base
    // data, then with PassFlag 1 for the earthwork. Without one, only the second build is needed.
    run.Flags.StripFootingFlag = 1;
    BuildLineMemberOutline(run);
    w.StripName = kept;
    MemberLengthFormulas(run);
    w.StripName = kept;
    AddGirderBaseData(run);
    run.Flags.PassFlag = 1;
    run.Flags.RecheckFlag = 0;
    w.StripName = kept;
    BuildLineMemberOutline(run);
    w.StripName = kept;
    MemberLengthFormulas(run);
    w.StripName = kept;
    CalcGirderEarthwork(run);
    // back() needs a list that is not empty, so the base data row must have been added by now.
    run.BaseDataList.back().SetReserved32(0);
  } else {
    run.Flags.PassFlag = 1;
    run.Flags.RecheckFlag = 0;
    run.Flags.StripFootingFlag = 0;
    BuildLineMemberOutline(run);
    MemberLengthFormulas(run);
    CalcGirderEarthwork(run);
  }
  BuildGirderDetail(run);
  --w.GirderNumber;
  // The position text is copied only after BuildGirderDetail has run, and only for a girder with a
  // strip footing.
  if (strip) run.BaseDataList.back().SetPositionText(w.PositionText);
}

}  // namespace

// Clears the results of the pass, walks the plan segments girder by girder, rechecks the whole
// floor and then writes the output. The shared work fields hold one girder at a time, so the
// girders cannot be calculated side by side.
void CalcGirdersOfFloor(CalcRun& run) {
  auto& w = run.Work.s;
  run.ResetMemberWork();
  run.Flags.RecheckFlag = 0;
  run.Store.FootingFormworkDeduction.fill(0);
  run.ClearMemberSum();
  run.FreeMemberSumLists();
  run.FreeCalcOutLists();
  run.FreeCalcSubTextLists();
  run.FreeCalcLineList();
  run.FreeBaseDataList();
  w.GirderNumber = 0;
  auto& lines = run.Store.Plan(run.Floor).PlanLineList;
  if (!lines.empty()) {
    for (auto& s : lines) s.SetState(9999);
    w.LineMemberMode = 1;
    w.SegIndex = 0;
    const auto last = static_cast<std::int32_t>(lines.size()) - 1;
    while (w.SegIndex <= last) {
      const TPlanLineRec& seg = lines[static_cast<std::size_t>(w.SegIndex)];
      bool usable = true;
      if (seg.Kind() == 0) {
        w.StartPoint = seg.FromPoint();
        w.EndPoint = seg.ToPoint();
      } else if (seg.Kind() == 2) {
        w.StartPoint = seg.ArcFrom();
        w.EndPoint = seg.ArcTo();
      } else {
        // Segments of other kinds have no end points to read; a named one leads to the warning
        // below.
        usable = false;
      }
      w.FirstSeg = w.LastSeg = w.SegIndex;
      // A negative end point means that the girder runs on into the following segments. If
      // segments 4, 5 and 6 end at -1, -1 and 12, the girder covers 4 to 6, ends at point 12 and
      // the walk resumes at 7. If no later segment has an end, EndPoint stays negative and the
      // girder is reported as broken off.
      if (usable && w.EndPoint < 0) {
        for (std::int32_t k = w.SegIndex; k <= last; ++k) {
          const std::int32_t to = lines[static_cast<std::size_t>(k)].ToPoint();
          if (to > -1) {
            w.EndPoint = to;
            w.LastSeg = k;
            break;
          }
        }
      }
      const TPlanLineRec& first = lines[static_cast<std::size_t>(w.FirstSeg)];
      // Segments without a girder name and those of kind -1 are passed over without a warning.
      if (!first.GirderName().empty() && first.Kind() != -1) {
        if (!usable || w.StartPoint < 0 || w.EndPoint < 0) {
          run.Warn("梁「" + first.GirderName() + "」の配置が途中で切れています（" + run.In.FloorName(run.Floor) +
                   "）。この梁は計算しません。");
        } else {
          ComputeGirder(run);
        }
      }
      // LastSeg is never less than SegIndex, so each turn moves forward and the walk ends.
      w.SegIndex = w.LastSeg + 1;
    }
    // The recheck needs all girders of the floor, so it comes after the walk, and the flag is up
    // only while it runs.
    run.Flags.RecheckFlag = 1;
    RecheckGirders(run);
    run.Flags.RecheckFlag = 0;
  }
  // These steps also run for a floor without lines, with the lists as they were emptied above.
  BuildCalcLines(run);
  WriteCalcLinesFile(run);
  WriteBaseDataFile(run);
}

}  // namespace mirn::members
