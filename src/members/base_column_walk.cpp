// The footing-column pass: the footing columns placed on the floor above,
// the footing under each, the girders that meet it there, its height and
// its earthwork depths.
#include <algorithm>
#include <cmath>

#include "calc/calc_lines.h"
#include "calc/line_geometry.h"
#include "calc/member_routines.h"
#include "core/number_format.h"
#include "members/footing_pass.h"
#include "platform/text.h"

namespace mirn::members {

using namespace calc;
using excavation::TPlanLineRec;
using excavation::TPlanPointRec;

namespace {

constexpr const char* kDummyBase = "DummyN";

bool IsFoundationName(const std::string& n) { return !n.empty() && (n[0] == 'F' || n[0] == 'f'); }

// A floor outside the table or a type outside 0..4 falls back to type 0, so the result can index
// the spec tables.
int SpecTypeOf(const CalcRun& run, int part) {
  int type = run.Floor >= 1 && run.Floor <= TSpecTypeRec::kFloors ? run.Store.SpecType.SpecType(part, run.Floor) : 0;
  return type < 0 || type > 4 ? 0 : type;
}

// Footing columns are listed under the floor above the one being calculated, hence Floor + 1. A
// negative index turns into a huge unsigned one and fails the bound check, giving null.
const TBaseColumnSecRec* CurrentSection(const CalcRun& run) {
  const auto& lists = run.Store.Sections.BaseColumnLists;
  const auto above = static_cast<std::size_t>(run.Floor + 1);
  const auto i = static_cast<std::size_t>(run.Work.s.BaseColumnSecIndex);
  if (above >= lists.size() || i >= lists[above].size()) return nullptr;
  return &lists[above][i];
}

// Depths D1 and D2 of the footing column's earthwork.
void SetEarthDepths(CalcRun& run, std::int32_t fp) {
  auto& w = run.Work.s;
  const float top = w.FootingBottomLevel + w.FootingH1 + w.FootingH2;
  // ExcaCount may differ from the list's size; the smaller of the two, and never less than zero,
  // bounds the search.
  const auto count = std::min<std::size_t>(static_cast<std::size_t>(std::max(run.Host.ExcaCount, 0)),
                                           run.Host.ExcaList.size());
  const excavation::TExcaElementRec* element = nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    const auto& e = run.Host.ExcaList[i];
    if (e.CPart() == 1 && e.ci() == fp) {
      element = &e;
      break;
    }
  }
  float d1 = 0, d2 = 0;
  if (element) {
    // Height of the footing's top relative to the level Cdepth is measured from, found by stacking
    // the lower layers and the body on the excavation bottom. Zero or more means the column stands
    // in no soil.
    const float t = element->Cdepth() + run.Flags.PassWork1 + w.FootingH1 + w.FootingH2;
    const float below = element->belowexca();
    if (t >= 0) {
      d1 = d2 = 0;
    } else if (below != 0 && run.Host.ZandoMode == 0) {
      // Splits the depth at the level below. With t = -2.00 and below = -1.50 the top lies 0.50
      // under the split, so D1 = 1.50 and D2 = 0.50. With below = -2.50 the top is above the split
      // and D1 takes the whole 2.00.
      if (t - below >= 0) {
        d2 = 0;
        d1 = -t;
      } else {
        d2 = below - t;
        d1 = -below;
      }
    } else {
      d1 = -t;
      d2 = 0;
    }
  } else {
    d1 = w.GroundLevel - top;
    d2 = 0;
  }
  // A footing top above the ground displaces no soil, with or without element.
  w.EarthDepth1 = std::max(d1, 0.0f);
  w.EarthDepth2 = std::max(d2, 0.0f);
}

}  // namespace

// Carries a point from one floor's plan to another by position, since indexes differ between
// floors. The first point within 0.01 in both X and Y wins; 8888 means no such point or a bad
// index.
std::int32_t PlanPointAt(const CalcRun& run, int from, int to, std::int32_t index) {
  const auto& a = run.Store.Plan(from).PlanPointList;
  if (index < 0 || static_cast<std::size_t>(index) >= a.size()) return 8888;
  const TPlanPointRec& p = a[static_cast<std::size_t>(index)];
  const auto& b = run.Store.Plan(to).PlanPointList;
  for (std::size_t j = 0; j < b.size(); ++j) {
    if (std::fabs(b[j].X() - p.X()) < 0.01f && std::fabs(b[j].Y() - p.Y()) < 0.01f) {
      return static_cast<std::int32_t>(j);
    }
  }
  return 8888;
}

// Looks up the section by name, with foundation girders always in list 1 whatever the floor. The
// strip name comes from NunoLists at the same floor and index, so the two lists must stay
// parallel. The mark picks the width and depth of end A, middle B or end C; an unrecognised mark
// leaves them at their defaults and still returns true.
bool FindGirderAtEnd(const CalcRun& run, const std::string& name, const std::string& mark, int floor,
                     GirderAtEnd& out) {
  out = GirderAtEnd();
  const auto f = static_cast<std::size_t>(IsFoundationName(name) ? 1 : floor);
  const auto& lists = run.Store.Sections.GirderLists;
  if (f >= lists.size()) return false;
  const auto& list = lists[f];
  const auto& nunos = run.Store.Sections.NunoLists;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const TGirderSecRec& sec = list[i];
    if (sec.Name() != name) continue;
    out.stripName = f < nunos.size() && i < nunos[f].size() ? nunos[f][i].Str<0, 6>() : std::string();
    out.level = sec.TopLevel();
    if (mark == "A" || mark == "a") {
      out.width = sec.WidthA();
      out.depth = sec.DepthA();
    } else if (mark == "B") {
      out.width = sec.WidthB();
      out.depth = sec.DepthB();
    } else if (mark == "C" || mark == "c") {
      out.width = sec.WidthC();
      out.depth = sec.DepthC();
    }
    return true;
  }
  return false;
}

// Picks the spec column whose prefix is the longest one that starts the member's name: for "FC1",
// the prefix "FC" beats "F". Empty prefixes are skipped, a tie keeps the earlier column, and no
// match leaves column 0. Both texts are trimmed and compared as CP932 bytes.
void SelectBaseColumnSpec(CalcRun& run) {
  auto& w = run.Work.s;
  const int type = SpecTypeOf(run, TSpecTypeRec::kBaseColumn);
  const std::string n = ToCp932(Trim(w.MemberName));
  std::size_t best = 0;
  int column = 0;
  for (int c = 0; c < TSpecTables::kColumns; ++c) {
    const std::string p = ToCp932(Trim(run.Store.SpecTables.Prefix(SpecPart::FootingColumn, type, c)));
    if (p.empty() || n.compare(0, p.size(), p) != 0) continue;
    if (p.size() > best) {
      best = p.size();
      column = c;
    }
  }
  w.SpecRow = column;
  w.ColumnAllowance = run.Store.SpecTables.SingleAt(SpecPart::FootingColumn, 0, type, column, 40);
}

// Fills the footing sizes, soil flag and lower layer thicknesses from the section named
// BaseFootingName. The sizes are zeroed first so that nothing remains from the previous column.
void LoadFootingUnderColumn(CalcRun& run) {
  auto& w = run.Work.s;
  w.FootingA = w.FootingB = w.FootingE = w.FootingH1 = w.FootingH2 = 0;
  w.FootingSectionBottom = 0;
  if (w.BaseFootingName.empty()) return;
  // A dummy base has only a height, kept in H1 so that the sums of bottom, H1 and H2 also give its
  // top. A section found under that name would replace it.
  if (w.BaseFootingName == kDummyBase) w.FootingH1 = w.DummyHeight;
  const TFootingSecRec* found = nullptr;
  for (const auto& sec : run.Store.Sections.FootingList) {
    if (sec.Name() == w.BaseFootingName) found = &sec;  // the last match wins
  }
  if (!found) {
    // A base without section ("DummyN"): earthwork on, no lower items.
    w.EarthworkFlag = 1;
    run.Flags.MemberTypeCode = 0;
    w.BlindingThickness = w.GravelThickness = w.RubbleThickness = 0;
    run.Flags.PassWork1 = 0;
    return;
  }
  const TFootingSecRec& sec = *found;
  w.FootingShape = sec.Shape();
  w.FootingA = sec.SizeX();
  w.FootingB = sec.SizeY();
  w.FootingE = sec.SizeZ();
  w.FootingH1 = sec.H1();
  w.FootingH2 = sec.H2();
  w.FootingSectionBottom = sec.H3();
  w.EarthworkFlag = sec.CalcSoil();
  run.Flags.MemberTypeCode = MemberTypeRowOf(sec);
  w.BlindingThickness = w.GravelThickness = w.RubbleThickness = 0;
  run.Flags.PassWork1 = 0;
  const auto& lower = run.In.LowerItems;
  const int row = run.Flags.MemberTypeCode;
  if (row >= 1 && row <= LowerItemTables::kRowCount) {
    const auto& r = lower.LowerItemTable[static_cast<std::size_t>(row)];
    for (int slot = 1; slot <= TLowerItemRow::kSlots; ++slot) {
      const std::int32_t code = r.Code(slot);
      if (code < 1 || code > LowerItemTables::kItems || lower.LowerItemNames[static_cast<std::size_t>(code)].empty()) {
        continue;
      }
      const float t = r.Factor(slot);
      if (code == 1) w.BlindingThickness = t;
      if (code == 2) w.GravelThickness = t;
      if (code == 3) w.RubbleThickness = t;
      // PassWork1 collects the thickness of every valid item, including codes without a field of
      // their own above. Blinding 0.05 and gravel 0.10 give 0.15, the depth from the footing's
      // underside to the excavation bottom.
      run.Flags.PassWork1 += t;
    }
  }
}

void LoadBaseColumnSection(CalcRun& run) {
  auto& w = run.Work.s;
  const TBaseColumnSecRec* sec = CurrentSection(run);
  if (!sec) return;
  w.ColumnShape = sec->Shape();
  w.ColumnSizeX = sec->SizeX();
  w.ColumnSizeY = sec->SizeY();
  w.ColumnSizeZ = sec->SizeZ();
  w.ConcreteFlag = sec->CalcConcrete();
  w.FormworkFlag = sec->CalcFormwork();
  w.FormKind = sec->FormworkKind();
  const std::int32_t kind = sec->ConcreteKind();
  // The section stores its concrete kind from 1 up, with 0 for the floor's default: a stored 3
  // becomes 2, and 0 takes the type set for this part and floor.
  w.ConcreteKind = kind != 0 ? kind - 1
                             : (run.Floor >= 1 && run.Floor <= TSpecTypeRec::kFloors
                                    ? run.Store.SpecType.ConcreteType(TSpecTypeRec::kBaseColumn, run.Floor)
                                    : 0);
  w.FixedColumnLevel = sec->BaseTopLevel();
  for (std::size_t k = 0; k < added_qty::kRows; ++k) {
    const AddedQtyRow c = sec->Added(added_qty::Group::Concrete, k);
    const AddedQtyRow f = sec->Added(added_qty::Group::Formwork, k);
    run.Work.AddedConcrete[k] = {c.formula, c.factor, c.kind, c.memo};
    run.Work.AddedFormwork[k] = {f.formula, f.factor, f.kind, f.memo};
    w.AddedConcKinds[k] = c.kind;
    w.AddedFormKinds[k] = f.kind;
  }
}

// The column name it would look up is always empty here: nothing to load.
void LoadColumnOnBaseColumn(CalcRun&) {}

// Takes the next placement of the column on the floor above, then finds the footing below it and
// the girders that meet there, and derives height, joint area and earth depths. False means no
// placement is left. True can still come with an empty BaseFootingName, which the caller must
// check.
bool FindFootingUnderBaseColumn(CalcRun& run) {
  auto& w = run.Work.s;
  const int f = run.Floor;
  w.FootingH1 = w.FootingH2 = w.FootingSectionBottom = 0;
  w.FootingBottomLevel = 0;
  auto& above = run.Store.Plan(f + 1).PlanPointList;
  const std::size_t found = TakeNextPlacement(run, above);
  if (found == above.size()) return false;
  TPlanPointRec& col = above[found];
  SelectBaseColumnSpec(run);
  float s = col.BottomLevel();
  // Levels above 9000 stand for "not given" throughout this pass; here the floor's own level takes
  // over.
  if (s > 9000.0f) s = run.In.ProjectHeader.FloorLevel(f + 1);
  const float cx = col.X(), cy = col.Y();
  LoadBaseColumnSection(run);

  w.BaseFootingName.clear();
  // The first foundation or dummy base at the column's position wins; other members placed there
  // are passed over.
  for (const TPlanPointRec& p : run.Store.Plan(f).PlanPointList) {
    if (std::fabs(p.X() - cx) >= 0.01f || std::fabs(p.Y() - cy) >= 0.01f) continue;
    const std::string name = p.Name();
    if (name.empty() || !(IsFoundationName(name) || name == kDummyBase)) continue;
    w.BaseFootingName = name;
    w.FootingBottomLevel = p.BottomLevel();
    w.GroundLevel = p.GroundLevel();
    if (w.GroundLevel > 9000.0f) w.GroundLevel = run.In.ProjectHeader.SlabLevel(f);
    // Must precede LoadFootingUnderColumn, which turns DummyHeight into H1.
    if (name == kDummyBase) w.DummyHeight = p.PlaceTurn();
    LoadFootingUnderColumn(run);
    // Uses the section's bottom, so it has to follow the load. A dummy base has no section and
    // gets its level from the girders further down.
    if (w.FootingBottomLevel > 9000.0f && name != kDummyBase) w.FootingBottomLevel = w.FootingSectionBottom;
    break;
  }

  float joint = 0, top = -9999.0f;
  bool girderFound = false;
  const std::int32_t fp = PlanPointAt(run, f + 1, f, w.PlanPointIndex);
  if (fp == 8888) {
    top = 0;
  } else {
    struct End {
      float level;
      GirderAtEnd g;
    };
    std::vector<End> ends;
    for (const TPlanLineRec& seg : run.Store.Plan(f).PlanLineList) {
      const std::string girder = seg.GirderName();
      if (girder.empty()) continue;
      const std::int32_t from = StoredPointIndex(seg.FromPoint());
      const std::int32_t to = StoredPointIndex(seg.ToPoint());
      auto take = [&](std::int32_t raw, float level, const std::string& mark) {
        // A negative stored point index marks an end treated with the girder's middle section B
        // instead of the end's own mark.
        End e{level, {}};
        // A girder end without section is left out.
        if (FindGirderAtEnd(run, girder, raw < 0 ? std::string("B") : mark, f, e.g)) ends.push_back(e);
      };
      if (from == fp) take(seg.FromPoint(), seg.BottomLevel1(), seg.StartMark());
      if (to == fp) take(seg.ToPoint(), seg.BottomLevel2(), seg.EndMark());
    }
    if (w.BaseFootingName == kDummyBase) {
      for (End& e : ends) {
        if (e.g.stripName.empty() || e.g.stripName == "なし") continue;
        if (e.level > 9000.0f) e.level = e.g.level;
        // For a dummy base a level just under 9999 holds an offset: 9998.50 with a girder level of
        // -0.50 gives -0.50 - 0.50 = -1.00. Once resolved the level is no longer above 9000, so
        // later girders leave it alone.
        if (w.FootingBottomLevel > 9000.0f) w.FootingBottomLevel = e.level - (9999.0f - w.FootingBottomLevel);
      }
    }
    for (End& e : ends) {
      if (e.level > 9000.0f) e.level = e.g.level;
      girderFound = true;
      top = std::max(top, e.level);
      const float gb = e.level - e.g.depth;
      const float ft = w.FootingBottomLevel + w.FootingH1 + w.FootingH2;
      // Only the part of the girder above the footing's top touches the column. A girder 1.50 deep
      // at level 0 over a footing top at -1.20 counts 1.20; at width 1.20 that is 1.44. Areas of
      // 1.00 or less are not deducted.
      const float part = gb < ft ? e.g.depth - (ft - gb) : e.g.depth;
      if (e.g.width * part > 1.0f) joint += e.g.width * part;
    }
  }
  w.GirderJointArea = joint;
  float cap = 0;
  // The column's upper limit is the section's fixed level if given, else the highest girder top,
  // else 0.
  if (w.FixedColumnLevel < 9999.0f) {
    cap = w.FixedColumnLevel;
  } else if (girderFound) {
    cap = top;
  }
  // The lower of the placement level and the limit ends the column, except that -5555 takes the
  // limit directly. With s = 0.50, a limit of -0.10 and a footing top at -1.40, the height is
  // 1.30.
  const float level = s == -5555.0f ? cap : std::min(s, cap);
  w.ColumnHeight = level - (w.FootingBottomLevel + w.FootingH1 + w.FootingH2);
  SetEarthDepths(run, fp);
  return true;
}

// Runs the whole pass for one floor. The result lists are emptied even when there is nothing to
// calculate, so the lines and the file written at the end never carry an earlier floor's columns.
void CalcBaseColumnsOfFloor(CalcRun& run) {
  auto& w = run.Work.s;
  run.ResetMemberWork();
  const int f = run.Floor;
  const auto& lists = run.Store.Sections.BaseColumnLists;
  const auto above = static_cast<std::size_t>(f + 1);
  // The floor count is tested first because the next test reads the plan of the floor above.
  const bool loop = f < run.In.FloorCount && !run.Store.Plan(f + 1).PlanPointList.empty() && above < lists.size() &&
                    !lists[above].empty();
  run.ClearMemberSum();
  run.FreeMemberSumLists();
  run.FreeCalcOutLists();
  run.FreeCalcSubTextLists();
  run.FreeCalcLineList();
  run.Flags.PassFlag = 0;
  if (loop) {
    // Resets each placement's state before TakeNextPlacement starts handing them out.
    for (auto& p : run.Store.Plan(f + 1).PlanPointList) p.SetState(9999);
    const auto& secs = lists[above];
    std::size_t index = 0;
    // The section index moves on only when its placements are used up, so a round handles one
    // placement or closes one section. The fixed limit ends the loop even if placements never ran
    // out.
    for (int round = 0; round < 30001; ++round) {
      w.BaseColumnSecIndex = static_cast<std::int32_t>(index);
      w.MemberName = secs[index].Name();
      if (!FindFootingUnderBaseColumn(run)) {
        if (++index >= secs.size()) break;
        continue;
      }
      // Taken, but nothing under it, or a base whose bottom no level gives:
      // no result (never a height measured from the 9999 of "none").
      if (w.BaseFootingName.empty() || w.FootingBottomLevel > 9000.0f) continue;
      // Each placement gives its own result with a count of 1; columns of one name come together
      // only in the member sums.
      w.MemberCount = 1;
      SelectBaseColumnSpec(run);
      LoadFootingUnderColumn(run);
      LoadBaseColumnSection(run);
      LoadColumnOnBaseColumn(run);
      run.ClearCalcOut();
      run.ClearCalcSubText();
      // Concrete comes before earthwork because it leaves the plan area prefix that earthwork
      // multiplies by the depths.
      CalcBaseColumnConcrete(run);
      CalcBaseColumnFormwork(run);
      CalcBaseColumnEarthwork(run);
      FinishBaseColumnMember(run);
    }
  }
  run.MemberSumList.push_back(ConnectionSummary("壁接続", run.Store.BaseColumnWallConnection));
  BuildCalcLines(run);
  WriteCalcLinesFile(run);
}

}  // namespace mirn::members
