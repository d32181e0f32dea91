// The mat-slab pass: the walk over the floor's mat-slab outlines and the
// record of each mat slab.
#include <algorithm>

#include "calc/calc_lines.h"
#include "calc/member_routines.h"
#include "members/mat_slab_geometry.h"
#include "members/mat_slab_pass.h"

namespace mirn::members {

using namespace calc;

namespace {

// The spans of a panel that cannot be closed or whose arcs take more than
// its area: reported, and taken as 0 where they are negative.
void CheckSpans(CalcRun& run, float& l, float& s, bool report) {
  if (l > 0 && s > 0) return;
  if (report) run.Warn(std::string(matslab_text::kArea) + "\r\n" + MatSlabLabel(run) + "\r\n");
  l = std::max(l, 0.0f);
  s = std::max(s, 0.0f);
}

void LowerLayers(CalcRun& run) {
  if (!run.Work.s.LowerRowValid) return;
  ForEachNamedLowerItem(run.In.LowerItems, run.Flags.MemberTypeCode, [&](int slot, std::int32_t code, float) {
    switch (code) {
      case 1: MatSlabBlinding(run); break;  // no blinding formwork under a mat slab
      case 2: MatSlabGravel(run); break;
      case 3:
        MatSlabRubble(run);
        MatSlabRubbleFormwork(run);
        break;
      default: MatSlabLowerItem(run, slot, code); break;
    }
  });
}

void ComputeMatSlab(CalcRun& run, std::int32_t index) {
  auto& w = run.Work.s;
  BeginMatSlabMember(run, index);
  w.MatSlabTextCut = 0;
  SelectMatSlabSpec(run);
  if (!LoadMatSlabSection(run)) return;

  // Structural run; the second build sees this mat slab's own slope.
  run.Flags.PassFlag = 0;
  BuildMatSlabOutline(run);
  BuildMatSlabOutline(run);
  ComputeMatSlabSpans(run);
  if (w.MatSlabSegmentsOver) return;
  run.ClearCalcOut();
  w.MemberCount = 1;
  const bool spansReported = !(w.SpanLong > 0 && w.SpanShort > 0);
  CheckSpans(run, w.SpanLong, w.SpanShort, true);

  MatSlabConcrete(run);
  w.FootingVolume = 0;
  w.FootingRowCount = 0;
  DeductFootingsFromMatSlab(run);
  const std::int32_t kind = MatSlabPlan(run).SlabKind();
  if (kind == 0) MatSlabFormwork(run);
  if (kind != 0 && kind != 16) LowerLayers(run);
  const float spanLong = w.SpanLong, spanShort = w.SpanShort;

  // Every edge taken as resting on its girder: the spans of the earthwork.
  const std::uint8_t onGirder = w.SpecEdgeOnGirder;
  w.SpecEdgeOnGirder = 1;
  run.Flags.PassFlag = 0;
  BuildMatSlabOutline(run);
  ComputeMatSlabSpans(run);
  w.SpecEdgeOnGirder = onGirder;
  w.ExcaSpanLong = w.SpanLong;
  w.ExcaSpanShort = w.SpanShort;
  CheckSpans(run, w.ExcaSpanLong, w.ExcaSpanShort, !spansReported);

  // The excavation outline: levels, slope and girders widened for digging.
  run.Flags.PassFlag = 1;
  BuildMatSlabOutline(run);
  ComputeMatSlabSpans(run);
  w.SpanLong = spanLong;
  w.SpanShort = spanShort;

  MatSlabEarthwork(run);
  BuildMatSlabDetail(run);
}

}  // namespace

void BuildMatSlabDetail(CalcRun& run) {
  const auto& w = run.Work.s;
  TCalcOutRec& out = run.CalcOut;
  out.SetName(w.MemberName);
  out.SetCaption(std::to_string(w.MemberIndex + 1));
  // Rows 0..9 (the footing deductions) take the section's added-row kinds;
  // the girder-side rows keep the member's own.
  for (int i = 0; i < TCalcOutRec::kAddedRows; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (!out.ConcRow(i).value.empty()) {
      out.SetConcRowKind(i, w.ExtraConcKinds[k] != 0 ? w.ExtraConcKinds[k] - 1 : w.ConcKindIndex);
    }
    if (!out.FormRow(i).value.empty()) {
      out.SetFormRowKind(i, w.ExtraFormKinds[k] != 0 ? w.ExtraFormKinds[k] - 1 : w.FormKindIndex);
    }
  }
  out.SetConcKind(w.ConcKindIndex);
  out.SetFormKind(w.FormKindIndex);
  run.CalcOutList.push_back(out);
}

void CalcMatSlabsOfFloor(CalcRun& run) {
  run.ResetMemberWork();
  const auto& plans = run.Store.Plan(run.Floor).MatSlabPlanList;
  const bool work = !run.Store.Sections.RPlateList.empty() && !plans.empty();
  run.FreeCalcOutLists();
  run.FreeCalcLineList();
  run.Flags.PassFlag = 0;
  if (work) {
    const auto count = std::min<std::size_t>(
        static_cast<std::size_t>(std::max(run.Store.Plan(run.Floor).MatSlabCount, 0)), plans.size());
    for (std::size_t i = 0; i < count; ++i) {
      if (plans[i].Name().empty()) continue;
      ComputeMatSlab(run, static_cast<std::int32_t>(i));
    }
  }
  BuildCalcLines(run);
  WriteCalcLinesFile(run);
}

}  // namespace mirn::members
