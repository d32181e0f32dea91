// The slab pass: the walk over the floor's slab plan list, the section of
// each slab, its three outlines, its caption and its per-name totals.
#include <cmath>

#include "calc/calc_lines.h"
#include "calc/member_routines.h"
#include "core/number_format.h"
#include "members/girder_pass.h"
#include "members/slab_pass.h"
#include "platform/text.h"

namespace mirn::members {

using namespace calc;

namespace {

// Computes the slabs of one floor and files their results. CalcSlabsOfFloor walks the plan list
// twice, first only resolving edges, then running ComputeSlab, which loads the section and takes
// the structural, lower-item and earthwork outlines in turn. The slab's values travel in
// run.Work.s and one SlabWork shared by the whole floor, while PassFlag and NoExtraDigFlag tell
// the outline steps which round is running. Finished rows go either to the ordinary lists or to
// one of three misc sets, and the files are written last.
constexpr std::size_t kRowConcKinds = 1692, kRowFormKinds = 1732;

// The row comes from MemberTypeCode, which LoadSlabSection sets for the slab in hand; a code
// outside the table means no lower items.
void LowerItems(CalcRun& run, SlabWork& sw) {
  const int row = run.Flags.MemberTypeCode;
  if (row < 1 || row > LowerItemTables::kRowCount) return;
  const auto& lower = run.In.LowerItems;
  const auto& r = lower.LowerItemTable[static_cast<std::size_t>(row)];
  for (int slot = 1; slot <= TLowerItemRow::kSlots; ++slot) {
    const std::int32_t item = r.Code(slot);
    // Codes above 10 name no entry: ignored.
    if (item < 1 || item > LowerItemTables::kItems || lower.LowerItemNames[static_cast<std::size_t>(item)].empty()) {
      continue;
    }
    switch (item) {
      case 1: CalcSlabBlinding(run, sw); break;
      case 2: CalcSlabGravel(run, sw); break;
      case 3:
        CalcSlabRubble(run, sw);
        CalcSlabRubbleFormwork(run, sw);
        break;
      // LoadSlabSection keeps the factors of items 1 to 3 in SlabWork; for other items the slot is
      // passed along so that the row's entry can be found.
      default: CalcSlabOtherLowerItem(run, sw, slot, item); break;
    }
  }
}

std::string LineNameOf(const CalcRun& run, int line) {
  const auto& names = run.Store.Plan(run.Floor).LineName;
  if (line < 0 || static_cast<std::size_t>(line) >= names.size()) return {};
  return names[static_cast<std::size_t>(line)];
}

// The per-name totals of the slab in sums: rows from 10 on keep the kind
// CalcOut holds for them; nothing goes to the rubble-formwork and the other
// lower-item totals.
void AddSlabToSum(CalcRun& run, std::vector<TMemberSumRec>& sums) {
  const auto& w = run.Work.s;
  MemberSumRule rule;
  rule.storedRowKinds = true;
  rule.lowerItemsOnly = true;
  AddToMemberSum(run, sums, w.MemberName, w.MemberCount, w.ConcreteKind, w.FormKind, w.AddedConcKinds,
                 w.AddedFormKinds, rule);
}

// The order matters: each outline round overwrites the corners and spans of the one before, so a
// quantity must be computed before the next round starts.
void ComputeSlab(CalcRun& run, SlabWork& sw) {
  auto& w = run.Work.s;
  // A slab without a section stops here, before anything is added to the lists or totals.
  if (!LoadSlabSection(run, sw)) return;
  run.Flags.PassFlag = 0;
  BuildSlabCorners(run, sw);
  BuildSlabCorners(run, sw);
  ComputeSlabOutline(run, sw);
  // The columns are filled from here on, so the previous slab's row has to be emptied first.
  run.ClearCalcOut();
  run.ClearCalcSubText();
  w.MemberCount = 1;
  // Written as a negated comparison so that a span that is not a number is reported too.
  if (!(w.SlabL > 0) || !(w.SlabS > 0)) {
    run.Warn(std::string(slab_text::kZeroSpan) + "\r\n" + run.In.FloorName(run.Floor) + "       (#" +
             std::to_string(w.MemberIndex + 1) + ")    " + w.MemberName + "\r\n");
    // A negative span (an arc correction beyond the area) enters as 0.
    w.SlabL = std::max(w.SlabL, 0.0f);
    w.SlabS = std::max(w.SlabS, 0.0f);
  }
  // Concrete and formwork use the spans as they read with two decimals, so 4.567 enters as 4.57.
  // The later rounds overwrite these and are not rounded here.
  w.SlabL = static_cast<float>(NumberOfText(FormatFixed2(w.SlabL)));
  w.SlabS = static_cast<float>(NumberOfText(FormatFixed2(w.SlabS)));
  for (std::size_t v = 0; v < 5; ++v) {
    for (float* x : {&sw.VoidA[v], &sw.VoidB[v]}) {
      // A void size of 5555 stands for the full span L and 6666 for S. They are replaced after
      // rounding and before the concrete, so the void matches the spans used there.
      if (*x == 5555.0f) {
        *x = w.SlabL;
      } else if (*x == 6666.0f) {
        *x = w.SlabS;
      }
    }
  }
  CalcSlabConcrete(run, sw);
  CalcSlabFormwork(run, sw);

  float keptL = w.SlabL, keptS = w.SlabS;
  run.Flags.PassFlag = 1;
  // This second round, with NoExtraDigFlag at 1, serves the lower items.
  run.Flags.NoExtraDigFlag = 1;
  BuildSlabCorners(run, sw);
  ComputeSlabOutline(run, sw);
  const std::int32_t kind = sw.Plan->SlabKind();
  // Kinds 0 and 16 have no lower items; LoadSlabSection excludes the same two when it reads the
  // factors.
  if (kind != 0 && kind != 16) LowerItems(run, sw);

  // The third round is needed for its corners and edges, but earthwork takes the spans of the
  // second. They are saved here and put back after ComputeSlabOutline has overwritten them.
  keptL = w.SlabL;
  keptS = w.SlabS;
  run.Flags.PassFlag = 1;
  run.Flags.NoExtraDigFlag = 0;
  BuildSlabCorners(run, sw);
  ComputeSlabOutline(run, sw);
  w.SlabL = keptL;
  w.SlabS = keptS;
  CalcSlabEarthwork(run, sw);

  // A name in no misc set returns 0 and goes to the ordinary lists; a slab is never filed in both.
  if (MiscSetOfName(run, w.MemberName) != 0) {
    BuildSlabDetailPrefixed(run, sw);
  } else {
    BuildSlabDetail(run, sw);
  }
}

}  // namespace

// Must run before the other steps of a slab, since it sets the thickness, kinds, flags and voids
// they read. The first walk passes report as false, so a missing section is announced only once,
// by ComputeSlab.
bool LoadSlabSection(CalcRun& run, SlabWork& sw, bool report) {
  auto& w = run.Work.s;
  const auto& list = run.Store.Sections.SlabList;
  const auto& voids = run.Store.Sections.SlabVoidList;
  int k = -1;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // The loop does not stop at a match, so among sections of the same name the last one counts.
    if (list[i].Str<TSlabSecRec::kName, TSlabSecRec::kNameCap>() == w.MemberName) k = static_cast<int>(i);
  }
  sw.SectionFound = k >= 0;
  if (k < 0) {
    if (report)
      run.Warn("スラブ「" + w.MemberName + "」(#" + std::to_string(w.MemberIndex + 1) + ") の断面がありません（" +
             run.In.FloorName(run.Floor) + "）。このスラブは計算しません。");
    return false;
  }
  const TSlabSecRec& sec = list[static_cast<std::size_t>(k)];
  const std::int32_t kind = sw.Plan->SlabKind();
  w.Thickness = sec.Thickness();
  // Kind 17 takes its lower-item row from the section; other kinds are themselves the row number.
  run.Flags.MemberTypeCode = kind == 17 ? MemberTypeRowOf(sec) : kind;
  sw.Blinding = 0;
  sw.Rubble = 0;
  run.Flags.PassWork1 = 0;
  const int row = run.Flags.MemberTypeCode;
  if (kind != 16 && kind != 0 && row >= 1 && row <= LowerItemTables::kRowCount) {
    const auto& lower = run.In.LowerItems;
    const auto& r = lower.LowerItemTable[static_cast<std::size_t>(row)];
    for (int slot = 1; slot <= TLowerItemRow::kSlots; ++slot) {
      std::int32_t c = r.Code(slot);
      // An item with an empty name is dropped, as in LowerItems, so it adds nothing to the total.
      if (c >= 1 && c <= LowerItemTables::kItems && lower.LowerItemNames[static_cast<std::size_t>(c)].empty()) c = 0;
      if (c <= 0) continue;
      const float v = r.Factor(slot);
      // Adds up the factors of the layers in use: 0.05 and 0.10 give 0.15.
      run.Flags.PassWork1 += v;
      if (c == 1) sw.Blinding = v;
      if (c == 2) sw.Gravel = v;
      if (c == 3) sw.Rubble = v;
    }
  }
  w.ConcreteFlag = sec.CalcConcrete();
  w.FormworkFlag = sec.SlabCalcFormwork();
  w.EarthworkFlag = sec.SlabCalcSoil();
  w.FormKind = sec.FormworkKind();
  // The section stores the kind plus one, so 3 means kind 2. A stored 0 leaves the choice to the
  // floor's specification, where names starting with D or d use the slab-on-grade entry.
  const std::int32_t ck = sec.ConcreteKind();
  if (ck != 0) {
    w.ConcreteKind = ck - 1;
  } else {
    const bool d = !w.MemberName.empty() && (w.MemberName[0] == 'D' || w.MemberName[0] == 'd');
    w.ConcreteKind = run.Floor >= 1 && run.Floor <= TSpecTypeRec::kFloors
                         ? run.Store.SpecType.ConcreteType(d ? TSpecTypeRec::kSlabOnGrade : TSpecTypeRec::kSlab,
                                                           run.Floor)
                         : 0;
  }
  for (std::size_t i = 0; i < 10; ++i) {
    // Ten 4-byte values in a row: entry 3 lies at 1692+12 = 1704, and its formwork kind at 1744.
    w.AddedConcKinds[i] = sec.GetAt<std::int32_t>(kRowConcKinds + 4 * i);
    w.AddedFormKinds[i] = sec.GetAt<std::int32_t>(kRowFormKinds + 4 * i);
  }
  // The SlabWork is shared between slabs, so without this the voids of the previous slab would
  // remain.
  sw.VoidA.fill(0);
  sw.VoidB.fill(0);
  sw.VoidConc.fill(0);
  sw.VoidForm.fill(0);
  // Voids belong to a section by position in the list; a shorter void list simply leaves none.
  if (static_cast<std::size_t>(k) < voids.size()) {
    const TSlabVoidRec& v = voids[static_cast<std::size_t>(k)];
    for (std::size_t i = 0; i < TSlabVoidRec::kOpenings; ++i) {
      if (!(v.OpenX(i) > 0)) continue;
      sw.VoidA[i] = v.OpenX(i);
      sw.VoidB[i] = v.OpenY(i);
      sw.VoidConc[i] = v.DeductConc(i);
      sw.VoidForm[i] = v.DeductForm(i);
    }
  }
  return true;
}

void BuildSlabDetail(CalcRun& run, SlabWork&) {
  auto& w = run.Work.s;
  run.CalcOut.SetName(w.MemberName);
  run.CalcOut.SetCaption(CutToCp932Length(std::to_string(w.MemberIndex + 1), 100));
  AddSlabToSum(run, run.MemberSumList);
  // The row and its sub-text are pushed together, so equal indices in the two lists belong to the
  // same slab.
  run.CalcOutList.push_back(run.CalcOut);
  run.CalcSubTextList.push_back(run.CalcSubText);
}

// Instead of the bare number, the caption lists the girder and line name of each edge, followed by
// the level of the top or the word for a slope.
void BuildSlabDetailPrefixed(CalcRun& run, SlabWork& sw) {
  auto& w = run.Work.s;
  run.CalcOut.SetName(w.MemberName);
  const std::int32_t k = MiscSetOfName(run, w.MemberName);
  std::string t = "(#" + std::to_string(w.MemberIndex + 1) + ")..   ";
  const auto& lines = run.Store.Plan(run.Floor).PlanLineList;
  for (int e = 0; e < SlabWork::kEdges; ++e) {
    const std::int32_t entry = sw.EdgeEntry[static_cast<std::size_t>(e)];
    // 9999 ends the outline. Entries below 5555 index the plan lines; anything else is shown as a
    // placeholder.
    if (entry == 9999) break;
    if (entry < 5555 && entry >= 0 && static_cast<std::size_t>(entry) < lines.size()) {
      std::string n = LineNameOf(run, LineOfSegment(run, entry, run.Floor));
      if (!n.empty()) n = " (" + n + ") ";
      t += lines[static_cast<std::size_t>(entry)].GirderName() + n + "...";
    } else {
      t += "(***)___";
    }
  }
  t += "..";
  // A slope of 0.001 or more in either direction counts as inclined, where a single top level
  // would say too little.
  t += std::fabs(sw.Slope) >= 0.001f ? std::string("傾斜") : "SL天 " + FormatFixed2(sw.Top) + "m";
  run.CalcOut.SetCaption(CutToCp932Length(t, 100));
  // Set numbers 1 to 3 become indices 0 to 2; a number beyond that range is held at the nearest
  // set.
  const auto set = static_cast<std::size_t>(std::clamp(k, 1, 3) - 1);
  AddSlabToSum(run, run.MiscSumLists[set]);
  run.MiscCalcOutLists[set].push_back(run.CalcOut);
  run.MiscSubTextLists[set].push_back(run.CalcSubText);
}

void CalcSlabsOfFloor(CalcRun& run) {
  auto& w = run.Work.s;
  run.ResetMemberWork();
  run.ClearMemberSum();
  run.FreeMemberSumLists();
  run.FreeCalcOutLists();
  run.FreeCalcSubTextLists();
  run.FreeCalcLineList();
  // The first walk resolves edges under the structural setting; ComputeSlab sets the flag again
  // itself.
  run.Flags.PassFlag = 0;
  auto& plans = run.Store.Plan(run.Floor).SlabPlanList;
  if (!plans.empty() && !run.Store.Sections.SlabList.empty()) {
    SlabWork sw;
    // Every outline is resolved before any slab is computed: a plan fault
    // ends the floor before results are made.
    for (std::size_t i = 0; i < plans.size(); ++i) {
      if (plans[i].Name().empty()) continue;
      // The index is the place in the plan list, unnamed entries included, so the fourth entry is
      // reported as #4 even when the third is skipped.
      w.MemberIndex = static_cast<std::int32_t>(i);
      w.MemberName = plans[i].Name();
      sw.Plan = &plans[i];
      if (!LoadSlabSection(run, sw, false)) continue;
      ResolveSlabEdges(run, sw);
    }
    for (std::size_t i = 0; i < plans.size(); ++i) {
      if (plans[i].Name().empty()) continue;
      w.MemberIndex = static_cast<std::int32_t>(i);
      w.MemberName = plans[i].Name();
      sw.Plan = &plans[i];
      ComputeSlab(run, sw);
    }
  }
  // Runs for a floor without slabs too, after the lists were emptied above. The lines must be
  // built before they are written.
  BuildCalcLines(run);
  WriteCalcLinesFile(run);
  WriteMiscSetFiles(run);
}

}  // namespace mirn::members
