// The footing pass: placements of the floor's footing sections, the strip
// footings of the girder base data, section and 仕様 look-ups, captions and
// per-name totals.
#include <cmath>

#include "calc/calc_lines.h"
#include "calc/result_files.h"
#include "core/number_format.h"
#include "members/footing_pass.h"
#include "members/girder_pass.h"
#include "platform/text.h"

namespace mirn::members {

using namespace calc;
using excavation::TPlanPointRec;

namespace {

// Runs the footing pass of one floor. CalcFootingsOfFloor first takes the placements of each
// section one by one, then the strip footings of the base data, and sends both through the same
// quantity routines. The look-ups here fill run.Work.s and run.Flags, the quantity routines turn
// those into run.CalcOut, and FinishFootingMember adds the result to the per-name totals and the
// output lists. Order matters: name and point rubble must be set before the section is loaded, and
// all members must be finished before the lines are built.
bool InSpecFloors(int f) { return f >= 1 && f <= TSpecTypeRec::kFloors; }

// The 仕様 type of a part for the floor (0..4).
int SpecTypeOf(const CalcRun& run, int part) {
  // A floor outside the table or a stored type outside 0..4 falls back to type 0.
  int type = InSpecFloors(run.Floor) ? run.Store.SpecType.SpecType(part, run.Floor) : 0;
  return type < 0 || type > 4 ? 0 : type;
}

// The longest of the eleven prefixes of a part with which the trimmed name
// begins (the first on a tie); 0 when none.
int PrefixColumn(const CalcRun& run, SpecPart part, int type, const std::string& name) {
  const std::string n = ToCp932(Trim(name));
  std::size_t best = 0;
  int column = 0;
  for (int c = 0; c < TSpecTables::kColumns; ++c) {
    const std::string p = ToCp932(Trim(run.Store.SpecTables.Prefix(part, type, c)));
    // An empty prefix would match any name, so it is passed over. With prefixes "F" and "F1" the
    // name "F12" gets the column of "F1", because lengths are compared rather than order.
    if (p.empty() || n.compare(0, p.size(), p) != 0) continue;
    if (p.size() > best) {
      best = p.size();
      column = c;
    }
  }
  return column;
}

// Per-item work of the lower-item loop of a row: calls `each(slot, code)`
// for the named codes 1..10 of the member's row.
template <typename F>
void ForEachLowerItem(const CalcRun& run, F&& each) {
  // Reads the row that LoadFootingValues stored, so a section must have been loaded before.
  const int row = run.Flags.MemberTypeCode;
  if (row < 1 || row > LowerItemTables::kRowCount) return;
  const auto& lower = run.In.LowerItems;
  const auto& r = lower.LowerItemTable[static_cast<std::size_t>(row)];
  for (int slot = 1; slot <= TLowerItemRow::kSlots; ++slot) {
    const std::int32_t code = r.Code(slot);
    // Codes above 10 have no name: ignored.
    if (code < 1 || code > LowerItemTables::kItems || lower.LowerItemNames[static_cast<std::size_t>(code)].empty()) {
      continue;
    }
    each(slot, code, r.Factor(slot));
  }
}

// The lower items of the footing in hand, slot by slot; with the rubble
// rule a per-point rubble runs after the loop when no slot names rubble.
void LowerItems(CalcRun& run, bool rubbleRule) {
  bool rubbleSeen = false;
  ForEachLowerItem(run, [&](int slot, int code, float) {
    switch (code) {
      case 1:
        CalcFootingBlinding(run);
        CalcFootingBlindingFormwork(run);
        break;
      case 2:
        CalcFootingGravel(run);
        break;
      case 3:
        CalcFootingRubble(run);
        CalcFootingRubbleFormwork(run);
        rubbleSeen = true;
        break;
      default:
        CalcFootingOtherLowerItem(run, slot, code);
        break;
    }
  });
  // A rubble thickness without a slot of code 3 can only come from the plan point; the loop would
  // not have calculated it.
  if (rubbleRule && !rubbleSeen && run.Work.s.RubbleThickness > 0) {
    CalcFootingRubble(run);
    CalcFootingRubbleFormwork(run);
  }
}

}  // namespace

QuantityTexts EvaluateItem(CalcRun& run, const std::string& formula) {
  QuantityTexts t;
  t.formula = CutToCp932Length(formula, TCalcOutRec::kFormulaCap);
  // The cut text is evaluated, not the full one, so value and stored formula agree.
  const float v = run.Evaluate(t.formula);
  // The single result is rounded before it is multiplied by the count: 1.234 with count 2 gives
  // "=1.23*2" and the value "2.46".
  const std::string quantity = FormatFixed2(v) + "*" + std::to_string(run.Work.s.MemberCount);
  t.value = CutToCp932Length(FormatFixed2(run.Evaluate(quantity)), TCalcOutRec::kValueCap);
  t.quantity = CutToCp932Length("=" + quantity, TCalcOutRec::kQuantityCap);
  return t;
}

std::size_t TakeNextPlacement(CalcRun& run, std::vector<TPlanPointRec>& points) {
  auto& w = run.Work.s;
  for (std::size_t i = 0; i < points.size(); ++i) {
    TPlanPointRec& p = points[i];
    if (p.Name() == w.MemberName && p.Status() != -1 && p.State() > 9000) {
      w.PlanPointIndex = static_cast<std::int32_t>(i);
      // Marks the point as taken, so repeated calls with the same name walk through its
      // placements. The pass sets the points back to 9999 when it starts.
      p.SetState(0);
      return i;
    }
  }
  return points.size();
}

bool FindNextFootingPlacement(CalcRun& run) {
  auto& w = run.Work.s;
  auto& pts = run.Store.Plan(run.Floor).PlanPointList;
  const std::size_t found = TakeNextPlacement(run, pts);
  if (found == pts.size()) return false;
  TPlanPointRec& p = pts[found];
  // Loaded here for the section's bottom level, the fallback used below. The pass loads the
  // section again afterwards, because only then does PassWork2 hold this point's rubble thickness.
  LoadFootingSection(run);
  const auto& ra = run.Store.Plan(run.Floor).PlanRaList;
  // The rubble list runs parallel to the plan points by index and may be shorter.
  run.Flags.PassWork2 = found < ra.size() ? ra[found] : excavation::kNoLevel;
  w.GroundLevel = p.GroundLevel();
  // A level above 9000 means that the point has none of its own, and the floor's slab level stands
  // in.
  if (w.GroundLevel > 9000.0f) w.GroundLevel = run.In.ProjectHeader.SlabLevel(run.Floor);
  w.BodyBottomLevel = p.BottomLevel();
  if (w.BodyBottomLevel > 9000.0f) w.BodyBottomLevel = w.FootingSectionBottom;
  w.ColumnAboveName.clear();
  if (run.Floor < run.In.FloorCount) {
    const float x0 = p.X(), y0 = p.Y();
    for (const TPlanPointRec& q : run.Store.Plan(run.Floor + 1).PlanPointList) {
      // Positions are compared with a tolerance of 0.01 because the floors hold separate points;
      // the first one that fits gives the name.
      if (std::fabs(q.X() - x0) < 0.01f && std::fabs(q.Y() - y0) < 0.01f) {
        w.ColumnAboveName = q.Name();
        break;
      }
    }
  }
  return true;
}

void SelectFootingSpec(CalcRun& run) {
  auto& w = run.Work.s;
  const int type = SpecTypeOf(run, TSpecTypeRec::kFooting);
  // The row found by name prefix supplies the three margins by which the lower items are widened,
  // so MemberName must be set before.
  w.SpecRow = PrefixColumn(run, SpecPart::Footing, type, w.MemberName);
  const auto& t = run.Store.SpecTables;
  w.BlindingMargin = t.SingleAt(SpecPart::Footing, 0, type, w.SpecRow, 40);
  w.GravelMargin = t.SingleAt(SpecPart::Footing, 0, type, w.SpecRow, 44);
  w.RubbleMargin = t.SingleAt(SpecPart::Footing, 0, type, w.SpecRow, 48);
}

namespace {

// The values of a footing section as both passes load them: sizes, levels,
// lower-item row and thicknesses.
void LoadFootingValues(CalcRun& run, const TFootingSecRec& sec) {
  auto& w = run.Work.s;
  w.FootingShape = sec.Shape();
  w.FootingA = sec.SizeX();
  w.FootingB = sec.SizeY();
  w.FootingE = sec.SizeZ();
  for (std::size_t k = 0; k < 4; ++k) {
    w.CornerX[k] = sec.Cut(k, 0);
    w.CornerY[k] = sec.Cut(k, 1);
  }
  w.FootingH1 = sec.H1();
  w.FootingH2 = sec.H2();
  w.FootingSectionBottom = sec.H3();
  // Must precede ForEachLowerItem, which reads the row from this flag.
  run.Flags.MemberTypeCode = MemberTypeRowOf(sec);
  // Cleared first, since an item missing from the row would otherwise keep the last footing's
  // thickness.
  w.BlindingThickness = w.GravelThickness = w.RubbleThickness = 0;
  run.Flags.PassWork1 = 0;
  const float pointRubble = run.Flags.PassWork2;
  ForEachLowerItem(run, [&](int, int code, float t) {
    float set = t;
    if (code == 1) w.BlindingThickness = t;
    if (code == 2) w.GravelThickness = t;
    if (code == 3) {
      // The point's own rubble thickness, when below 9999, replaces the one of the table.
      w.RubbleThickness = pointRubble < 9999.0f ? pointRubble : t;
      set = w.RubbleThickness;
    }
    // PassWork1 gathers the total thickness below the footing. Blinding 0.05, gravel 0.10 and
    // table rubble 0.30 with a point rubble of 0.50 give 0.65.
    run.Flags.PassWork1 += set;
  });
  // No slot supplied rubble, so the point's value is taken and counted here.
  if (w.RubbleThickness == 0.0f && pointRubble < 9999.0f) {
    w.RubbleThickness = pointRubble;
    run.Flags.PassWork1 += pointRubble;
  }
  w.EarthworkFlag = sec.CalcSoil();
}

}  // namespace

void LoadFootingSection(CalcRun& run) {
  auto& w = run.Work.s;
  const TFootingSecRec* found = nullptr;
  for (const auto& sec : run.Store.Sections.FootingList) {
    if (sec.Name() == w.MemberName) found = &sec;  // the last match wins
  }
  if (!found) return;
  const TFootingSecRec& sec = *found;
  LoadFootingValues(run, sec);
  w.ConcreteFlag = sec.CalcConcrete();
  w.FormworkFlag = sec.CalcFormwork();
  w.FormKind = sec.FormworkKind();
  const std::int32_t kind = sec.ConcreteKind();
  // Stored kinds start at 1 and 0 means the 仕様 default of the floor: a stored 3 becomes kind 2.
  w.ConcreteKind = kind != 0 ? kind - 1
                             : (InSpecFloors(run.Floor) ? run.Store.SpecType.ConcreteType(TSpecTypeRec::kFooting, run.Floor)
                                                        : 0);
  for (std::size_t k = 0; k < added_qty::kRows; ++k) {
    const AddedQtyRow c = sec.Added(added_qty::Group::Concrete, k);
    const AddedQtyRow f = sec.Added(added_qty::Group::Formwork, k);
    run.Work.AddedConcrete[k] = {c.formula, c.factor, c.kind, c.memo};
    run.Work.AddedFormwork[k] = {f.formula, f.factor, f.kind, f.memo};
    // The kinds are also kept apart from the rows, because AddToMemberSum takes them as arrays.
    w.AddedConcKinds[k] = c.kind;
    w.AddedFormKinds[k] = f.kind;
  }
}

void LoadColumnAboveFooting(CalcRun& run) {
  auto& w = run.Work.s;
  const int type = SpecTypeOf(run, TSpecTypeRec::kBaseColumn);
  const std::string name = ToCp932(Trim(w.ColumnAboveName));
  int column = 0;
  for (int j = 0; j < 4; ++j) {
    const std::string p = ToCp932(Trim(run.Store.SpecTables.Prefix(SpecPart::FootingColumn, type, j)));
    // The first of the four prefixes that fits wins here, not the longest as in PrefixColumn.
    if (name.compare(0, p.size(), p) == 0) {
      column = j;
      break;
    }
  }
  w.ColumnAllowance = run.Store.SpecTables.SingleAt(SpecPart::FootingColumn, 0, type, column, 40);
  // With no column above the sizes stay zero, and a sloped top is then calculated as running to a
  // point.
  w.ColumnSizeX = w.ColumnSizeY = w.ColumnSizeZ = 0;
  if (run.Floor >= run.In.FloorCount) return;
  const auto& lists = run.Store.Sections.BaseColumnLists;
  const auto above = static_cast<std::size_t>(run.Floor + 1);
  if (above >= lists.size()) return;
  for (const auto& sec : lists[above]) {
    if (sec.Name() != w.ColumnAboveName) continue;  // the last match wins
    w.ColumnShape = sec.Shape();
    // The allowance applies to both faces: 0.60 with 0.05 becomes 0.70.
    w.ColumnSizeX = sec.SizeX() + 2 * w.ColumnAllowance;
    w.ColumnSizeY = sec.SizeY() + 2 * w.ColumnAllowance;
    w.ColumnSizeZ = sec.SizeZ() + 2 * w.ColumnAllowance;
  }
}

void ReadBaseDataFile(CalcRun& run) {
  auto data = run.ReadInput(kBaseDataFile);
  // Without the file the list stays empty and the strip loop has nothing to do.
  if (!data) return;
  auto recs = DecodeCounted<TBaseDataRec>(*data, kBaseDataFile);
  // A file that ends early gives a warning, and the records decoded so far are still used.
  if (recs.cutShort) run.Warn(std::string("「") + kBaseDataFile + "」が途中で終わっています。");
  run.BaseDataList.insert(run.BaseDataList.end(), recs.records.begin(), recs.records.end());
}

void FinishFootingMember(CalcRun& run) {
  auto& w = run.Work.s;
  run.CalcOut.SetName(w.MemberName);
  const std::string caption = run.Flags.StripFootingFlag == 1 ? "\t(布基礎) " + w.PositionText
                                                               : std::to_string(w.PlanPointIndex);
  run.CalcOut.SetCaption(CutToCp932Length(caption, TCalcOutRec::kCaptionCap));
  // Must come before the push: it fills empty values with "0.00" and resolves the row kinds in
  // CalcOut, and the list should hold that finished record.
  AddToMemberSum(run, run.MemberSumList, w.MemberName, w.MemberCount, w.ConcreteKind, w.FormKind,
                 w.AddedConcKinds, w.AddedFormKinds);
  run.CalcOutList.push_back(run.CalcOut);
  run.CalcSubTextList.push_back(run.CalcSubText);
}

TMemberSumRec ConnectionSummary(const std::string& name, std::array<float, 100>& table) {
  TMemberSumRec sum;
  sum.StartTotals(name);
  sum.SetCount(99999);
  for (int k = 0; k < 100; ++k) {
    // A reference, so the clamp reaches the caller's table. An entry of 1.25 is shown as "-1.25",
    // a deduction from the formwork.
    float& v = table[static_cast<std::size_t>(k)];
    if (v < 0) v = 0;
    sum.SetFormTotal(k, FormatFixed2(-v));
  }
  return sum;
}

void CalcFootingsOfFloor(CalcRun& run) {
  auto& w = run.Work.s;
  run.ResetMemberWork();
  run.ClearMemberSum();
  run.FreeMemberSumLists();
  run.FreeCalcOutLists();
  run.FreeCalcSubTextLists();
  run.FreeCalcLineList();
  run.Flags.PassFlag = 0;
  run.Flags.StripFootingFlag = 0;

  auto& pts = run.Store.Plan(run.Floor).PlanPointList;
  const auto& secs = run.Store.Sections.FootingList;
  if (!pts.empty() && !secs.empty()) {
    // Makes every point of the floor available again to TakeNextPlacement.
    for (auto& p : pts) p.SetState(9999);
    std::size_t index = 0;
    // A round either takes one placement or moves on to the next section. Two sections with 3 and
    // 1 placements need 3 + 1 + 1 + 1 = 6 rounds. A second section of the same name finds no
    // points left, so nothing is counted twice.
    for (int round = 0; round < 30001; ++round) {
      w.MemberName = secs[index].Name();
      // Clears the rubble thickness of the previous point before the section is loaded inside the
      // search.
      run.Flags.PassWork2 = excavation::kNoLevel;
      if (!FindNextFootingPlacement(run)) {
        if (++index >= secs.size()) break;
        continue;
      }
      w.MemberCount = 1;
      SelectFootingSpec(run);
      LoadFootingSection(run);
      LoadColumnAboveFooting(run);
      run.ClearCalcOut();
      run.ClearCalcSubText();
      // Concrete runs before formwork, which rounds the footing and column sizes in place.
      CalcFootingConcrete(run);
      CalcFootingFormwork(run);
      for (int i = 0; i < TCalcOutRec::kLowerItemCount; ++i) {
        QuantityTexts t = run.CalcOut.Lower(i);
        // Items that no slot names are thus shown as "0.00"; the blinding formwork keeps this
        // value, as its routine changes nothing.
        t.value = "0.00";
        run.CalcOut.SetLower(i, t);
      }
      LowerItems(run, true);
      CalcFootingEarthwork(run);
      FinishFootingMember(run);
    }
  }

  run.FreeBaseDataList();
  ReadBaseDataFile(run);
  for (const TBaseDataRec& r : run.BaseDataList) {
    w.MemberCount = 1;
    // Switches the quantity routines to their strip branches and FinishFootingMember to the 布基礎
    // caption.
    run.Flags.StripFootingFlag = 1;
    w.MemberName = r.StripName();
    run.Flags.PassWork2 = excavation::kNoLevel;
    SelectFootingSpec(run);
    LoadFootingSection(run);
    // Overrides the shape of the section: a strip is treated as a plain rectangle.
    w.FootingShape = 1;
    // Nothing of the last isolated footing's column enters a strip footing.
    w.ColumnSizeX = w.ColumnSizeY = w.ColumnSizeZ = 0;
    w.StripRunLength = r.RunLength();
    w.StripGirderWidth = r.GirderWidth();
    w.StripGirderDepth = r.GirderDepth();
    w.StripGirderVolume = r.GirderVolume();
    w.StripLevelDifference = r.LevelDifference();
    w.PositionText = r.PositionText();
    w.StripMeanLevel = r.MeanLevel();
    run.ClearCalcOut();
    CalcFootingConcrete(run);
    CalcFootingFormwork(run);
    // A run of zero or less has no lower items; AddToMemberSum fills their empty values.
    if (w.StripRunLength > 0) LowerItems(run, false);
    CalcFootingEarthwork(run);
    FinishFootingMember(run);
  }

  // The two summaries follow the members, so they close the list of totals before the lines are
  // built from it.
  run.MemberSumList.push_back(ConnectionSummary("梁接続", run.Store.FootingFormworkDeduction));
  run.MemberSumList.push_back(ConnectionSummary("壁接続", run.Store.FootingWallConnection));
  BuildCalcLines(run);
  WriteCalcLinesFile(run);
}

}  // namespace mirn::members
