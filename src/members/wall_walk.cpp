// The wall pass: the walk over the floor's wall chains, the plan data,
// openings, 仕様 row, section, end members, height and type of each wall.
#include <algorithm>
#include <cmath>

#include "calc/calc_lines.h"
#include "calc/line_geometry.h"
#include "calc/member_routines.h"
#include "core/number_format.h"
#include "core/short_text.h"
#include "members/wall_pass.h"
#include "platform/text.h"

namespace mirn::members {

using namespace calc;
using excavation::TPlanLineRec;
using excavation::TPlanPointRec;

namespace {

// A leading F or f marks a foundation name; an empty name is not one. The test selects girder list
// 1, footings over columns, and the foundation branch of the wall height.
bool IsFoundationName(const std::string& n) { return !n.empty() && (n[0] == 'F' || n[0] == 'f'); }
// Levels above 9000 are placeholders for "no value entered", so they must be replaced or skipped
// before they enter a mean.
bool NotGiven(float v) { return v > 9000.0f; }

// The checked at() throws on a segment index outside the floor's line list instead of reading past
// its end.
const TPlanLineRec& Segment(const CalcRun& run, int i) {
  return run.Store.Plan(run.Floor).PlanLineList.at(static_cast<std::size_t>(i));
}

// FixAll record fields.
constexpr std::size_t kFixName = 8, kFixNameCap = 12, kFixCode = 24, kFixLine = 48, kFixPosition = 52;

bool HasFx(const std::string& name) { return AsciiUpper(name).find("FX") != std::string::npos; }

// Returns a pointer into the store, not a copy, or null when the floor is below 1 or past the
// lists. Callers must test for null; floor 1 asking for the girders below it lands here with 0.
const std::vector<TGirderSecRec>* GirderList(const CalcRun& run, int floor) {
  const auto& lists = run.Store.Sections.GirderLists;
  if (floor < 1 || static_cast<std::size_t>(floor) >= lists.size()) return nullptr;
  return &lists[static_cast<std::size_t>(floor)];
}

// Uses the row number LoadWallSection left in MemberTypeCode, so it must run after it. A row
// outside the table means the wall has no lower items. The slot filter matches the one in
// LoadWallSection, so the thicknesses and the items calculated stay in step.
void LowerItems(CalcRun& run) {
  const int row = run.Flags.MemberTypeCode;
  if (row < 1 || row > LowerItemTables::kRowCount) return;
  const auto& lower = run.In.LowerItems;
  const auto& r = lower.LowerItemTable[static_cast<std::size_t>(row)];
  for (int slot = 1; slot <= TLowerItemRow::kSlots; ++slot) {
    const std::int32_t item = r.Code(slot);
    // Codes above 10 have no name: ignored.
    if (item < 1 || item > LowerItemTables::kItems || lower.LowerItemNames[static_cast<std::size_t>(item)].empty()) {
      continue;
    }
    switch (item) {
      case 1:
        CalcWallBlinding(run);
        break;
      case 2:
        CalcWallGravel(run);
        break;
      case 3:
        CalcWallRubble(run);
        CalcWallRubbleFormwork(run);
        break;
      default:
        CalcWallOtherLowerItem(run, slot, item);
        break;
    }
  }
}

// The caller passes the dimension that is not at fault, which helps to find the wall: a bad height
// is reported with the length, a bad length with the height.
void WallMessage(CalcRun& run, const std::string& head, const std::string& other, float value) {
  auto& w = run.Work.s;
  run.Warn(head + "\r\n" + run.In.FloorName(run.Floor) + "   " + w.WallName + "     " + other + FormatFixed2(value) +
           "m" + "\r\n" + BuildWallCaption(run));
}

// Works through the shared record run.Work.s, where each step reads what earlier ones stored: the
// plan data gives the name, the name finds the 仕様 row and section, and these feed the height.
// Reordering the calls makes a step read the previous wall's values.
void ComputeWall(CalcRun& run) {
  auto& w = run.Work.s;
  // The work record is reused for every chain, so end members and extra pours of the wall before
  // must be wiped first.
  w.StartMemName.clear();
  w.EndMemName.clear();
  w.StartUpName.clear();
  w.EndUpName.clear();
  w.StartMemLevel = w.EndMemLevel = 0;
  w.ExtraPourCount = w.ExtraPourLowerCount = 0;
  w.ExtraPourOverflow = 0;
  w.ExtraPourLength.fill(0);
  w.ExtraPourHeight.fill(0);
  run.Flags.PassFlag = 0;
  w.MemberCount = 1;
  LoadWallPlanData(run);
  BuildWallOpeningList(run);
  LoadWallSpecItems(run);
  // Without a section there is no thickness or flag to calculate with. The wall is reported and
  // left before WallCount is raised.
  if (!LoadWallSection(run)) {
    run.Warn("壁「" + w.WallName + "」の断面がありません（" + run.In.FloorName(run.Floor) + "）。この壁は計算しません。");
    return;
  }
  FindWallEndMembers(run);
  LoadWallEndMemberSections(run);
  CalcWallHeight(run);
  BuildLineMemberOutline(run);
  MemberLengthFormulas(run);
  // Reads both WallHeight and LenL and may rewrite them, so it follows the height calculation and
  // comes before the zero checks.
  AdjustInclinedWall(run);
  ClassifyWallType(run);
  run.ClearCalcOut();
  run.ClearCalcSubText();
  // Both messages come before the clamping below, so they print the dimensions as calculated,
  // including a negative one.
  if (w.WallHeight <= 0) WallMessage(run, "高さがゼロか、マイナス値になっている壁があります", "壁長", w.LenL);
  if (w.LenL <= 0) WallMessage(run, "壁長がゼロか、マイナス値になっている壁があります", "壁高", w.WallHeight);
  // A negative height or length enters the formulas as 0.
  if (w.WallHeight < 0) w.WallHeight = 0;
  if (w.LenL < 0) w.LenL = 0;
  CollectWallExtraConcrete(run);
  // A top height entered at either end cancels the extra pour lengths and heights just collected,
  // so this has to stay between the collecting and the concrete.
  if (w.TopHeightGiven1 == 1 || w.TopHeightGiven2 == 1) {
    w.ExtraPourLength.fill(0);
    w.ExtraPourHeight.fill(0);
  }
  BuildWallConcrete(run);
  BuildWallFormwork(run);
  LowerItems(run);
  CalcWallEarthwork(run);
  // Second round: with PassFlag at 1 the outline and the length formulas are built again, and the
  // earthwork is calculated from them. The detail is written after this round.
  run.Flags.PassFlag = 1;
  BuildLineMemberOutline(run);
  MemberLengthFormulas(run);
  CalcWallEarthwork(run);
  if (MiscSetOfName(run, w.WallName) != 0) {
    BuildWallDetailPrefixed(run);
  } else {
    BuildWallDetail(run);
  }
  ++w.WallCount;
}

}  // namespace

// The first segment of the chain supplies the name, the upper girder and the start height, the
// last one the end height. The two coincide for a wall of one segment.
void LoadWallPlanData(CalcRun& run) {
  auto& w = run.Work.s;
  const TPlanLineRec& s = Segment(run, w.WallFirstSeg);
  const TPlanLineRec& e = Segment(run, w.WallLastSeg);
  if (s.Kind() == -1 || s.WallName().empty()) return;
  w.WallName = s.WallName();
  w.MemberName = w.WallName;
  w.UpperGirderName = s.GirderName();
  w.TopHeight1 = s.WallLevel1();
  w.TopHeight2 = e.WallLevel2();
  w.LastSegLevel1 = e.BottomLevel1();
  w.LastSegLevel2 = e.BottomLevel2();
  // The condition groups as (F name or floor 1) ? 1 : 0, so every wall on floor 1 is treated as a
  // foundation wall whatever its girder is called.
  w.FoundationWallFlag = IsFoundationName(w.UpperGirderName) || run.Floor == 1 ? 1 : 0;
  // An ordinary wall with an entered height does not reach up to a girder, so the name is dropped
  // and CalcWallHeight finds no girder for it.
  if (w.FoundationWallFlag == 0 && (w.TopHeight1 < 9999.0f || w.TopHeight2 < 9999.0f)) w.UpperGirderName.clear();
  // The flag has to be taken before the height is overwritten by the segment's level, because
  // afterwards the two can't be told apart.
  w.TopHeightGiven1 = w.TopHeight1 <= 9000.0f ? 1 : 0;
  if (!w.TopHeightGiven1) w.TopHeight1 = s.BottomLevel1();
  w.TopHeightGiven2 = w.TopHeight2 <= 9000.0f ? 1 : 0;
  if (!w.TopHeightGiven2) w.TopHeight2 = e.BottomLevel2();
  // A height given at one end counts for the whole wall. With 2.5 at the start and 9999 at the
  // end, the end first takes its segment level and then 2.5; its own flag stays 0.
  if (w.TopHeightGiven1 && !w.TopHeightGiven2) w.TopHeight2 = w.TopHeight1;
  if (w.TopHeightGiven2 && !w.TopHeightGiven1) w.TopHeight1 = w.TopHeight2;
  w.LowerLevel1 = w.LowerLevel2 = 0;
  FindWallLowerGirder(run);
}

// Finds the first point of the target floor within 0.01 of the source point in both X and Y,
// ignoring the DX and DY offsets. An index past the list is tried again less 10000: with 50
// points, 10003 becomes 3. The result 8888 means no match, so callers must check it against the
// list size.
std::int32_t MatchPointOnFloor(const CalcRun& run, int source, int target, int index) {
  const auto& src = run.Store.Plan(source).PlanPointList;
  const auto& dst = run.Store.Plan(target).PlanPointList;
  if (index >= static_cast<int>(src.size())) index -= 10000;
  if (index < 0 || static_cast<std::size_t>(index) >= src.size() || dst.empty()) return 8888;
  const TPlanPointRec& p = src[static_cast<std::size_t>(index)];
  for (std::size_t i = 0; i < dst.size(); ++i) {
    if (std::fabs(dst[i].X() - p.X()) < 0.01f && std::fabs(dst[i].Y() - p.Y()) < 0.01f) {
      return static_cast<std::int32_t>(i);
    }
  }
  return 8888;
}

// Shortens a size for display: "2.000" gives "2" and "1.500" gives "1.5". A text containing 8888
// has no fixed size and becomes the letter W or H.
std::string TidyFittingSize(const std::string& text, bool width) {
  if (text.find("8888") != std::string::npos) return width ? "W" : "H";
  std::string t = text;
  if (t.find(".000") != std::string::npos) return t.substr(0, t.find('.'));
  // Zeros are cut only behind a decimal point, so "100" stays whole.
  if (t.find('.') != std::string::npos) {
    for (int k = 0; k < 2 && !t.empty() && t.back() == '0'; ++k) t.pop_back();
  }
  return t;
}

void BuildWallOpeningList(CalcRun& run) {
  auto& w = run.Work.s;
  w.OpeningList.clear();
  const auto& fixAll = run.Store.Plan(run.Floor).FixAllList;
  // Every segment of the chain, not only the first.
  for (std::int32_t seg = w.WallFirstSeg; seg <= w.WallLastSeg; ++seg) {
    // Fitting records are keyed by line and position within the line, not by the running segment
    // index, so the index is converted first.
    const std::int32_t line = LineOfSegment(run, seg, run.Floor);
    const std::int32_t pos = SegmentInLine(run, seg, run.Floor);
    for (const auto& r : fixAll) {
      if (r.GetAt<std::int32_t>(kFixLine) != line || r.GetAt<std::int32_t>(kFixPosition) != pos) continue;
      WallOpening o;
      o.name = r.StrAt(kFixName, kFixNameCap);
      o.code = r.GetAt<std::int32_t>(kFixCode);
      // An FX name refers to a fitting in the fixed list and is replaced by its size: "1.500" and
      // "2.000" give "1.5*2". The first fitting of that name is used, and the text is cut to the
      // record's 12 byte name length.
      if (HasFx(o.name)) {
        for (const auto& f : run.Store.FixedFittingList) {
          if (f.Name() != o.name) continue;
          o.name = CutToCp932Length(TidyFittingSize(f.Dim(0), true) + "*" + TidyFittingSize(f.Dim(1), false), 12);
          break;
        }
      }
      // FX still in the name normally means no fitting matched. The opening is warned about but
      // kept, since its code still counts in ClassifyWallType.
      if (HasFx(o.name)) run.Warn("FX異常");
      w.OpeningList.push_back(o);
    }
  }
}

// Picks the column whose prefix is the longest one the wall name starts with. For wall "W15" and
// prefixes "W" and "W1", the second wins with 2 over 1. Equal lengths keep the earlier column, and
// no match leaves column 0. A type outside 0 to 4 is read as 0.
void LoadWallSpecItems(CalcRun& run) {
  auto& w = run.Work.s;
  std::int32_t type = 0;
  if (run.Floor >= 1 && run.Floor <= TSpecTypeRec::kFloors) type = run.Store.SpecType.SpecType(TSpecTypeRec::kWall, run.Floor);
  if (type < 0 || type > 4) type = 0;
  const std::string wall = ToCp932(Trim(w.WallName));
  std::size_t best = 0;
  w.SpecRow = 0;
  for (int c = 0; c < TSpecTables::kColumns; ++c) {
    const std::string name = ToCp932(Trim(run.Store.SpecTables.Prefix(SpecPart::Wall, type, c)));
    // An empty prefix would match every wall, so it is skipped.
    if (name.empty() || wall.compare(0, name.size(), name) != 0) continue;
    if (name.size() > best) {
      best = name.size();
      w.SpecRow = c;
    }
  }
  for (int a = 0; a < 10; ++a) {
    w.WallBlindingMargin[static_cast<std::size_t>(a)] = run.Store.SpecTables.SingleAt(SpecPart::Wall, a, type, w.SpecRow, 60);
    w.WallGravelMargin[static_cast<std::size_t>(a)] = run.Store.SpecTables.SingleAt(SpecPart::Wall, a, type, w.SpecRow, 64);
  }
}

// Clears the section fields before testing the search result, so a wall without a section can't
// inherit thicknesses or flags from the one before. Returns false in that case.
bool LoadWallSection(CalcRun& run) {
  auto& w = run.Work.s;
  const TWallSecRec* found = nullptr;
  for (const auto& s : run.Store.Sections.WallList) {
    if (s.Name() == w.WallName) found = &s;  // the last of equal names wins
  }
  w.WallThickness = w.WallBaseThickness = 0;
  w.WallHeightFormula.clear();
  w.ConcreteFlag = w.FormworkFlag = w.EarthworkFlag = 0;
  w.FormKind = w.ConcreteKind = 0;
  w.BlindingThickness = w.GravelThickness = w.RubbleThickness = 0;
  w.AddedConcKinds.fill(0);
  w.AddedFormKinds.fill(0);
  run.Flags.PassWork1 = 0;
  w.WallSectionFound = found ? 1 : 0;
  if (!found) return false;
  const TWallSecRec& sec = *found;
  w.WallThickness = sec.ThickTop();
  w.WallBaseThickness = sec.ThickBottom();
  // Kept as text here because the formula may depend on the wall height, which CalcWallHeight
  // works out later before evaluating it.
  w.WallHeightFormula = LenientShortText(sec.data() + TWallSecRec::kTaperHeight, TWallSecRec::kTaperCap);
  w.ConcreteFlag = sec.CalcConcrete();
  w.FormworkFlag = sec.CalcFormwork();
  w.EarthworkFlag = sec.CalcSoil();
  w.FormKind = sec.FormworkKind();
  // This float field is used as a row number into the lower item table, not as a thickness: 2.0
  // selects row 2. LowerItems reads the same row again later.
  run.Flags.MemberTypeCode = static_cast<std::int32_t>(std::lround(sec.GetAt<float>(TWallSecRec::kBlindingThick)));
  const auto& lower = run.In.LowerItems;
  const int row = run.Flags.MemberTypeCode;
  if (row >= 1 && row <= LowerItemTables::kRowCount) {
    const auto& r = lower.LowerItemTable[static_cast<std::size_t>(row)];
    for (int slot = 1; slot <= TLowerItemRow::kSlots; ++slot) {
      const std::int32_t item = r.Code(slot);
      if (item < 1 || item > LowerItemTables::kItems || lower.LowerItemNames[static_cast<std::size_t>(item)].empty()) {
        continue;
      }
      // PassWork1 totals the factors of all accepted slots. Item 1 with 0.05 and item 2 with 0.10
      // give 0.15, plus the two separate thicknesses. If an item occurs twice, the total has both
      // but its thickness keeps the later one.
      run.Flags.PassWork1 += r.Factor(slot);
      if (item == 1) w.BlindingThickness = r.Factor(slot);
      if (item == 2) w.GravelThickness = r.Factor(slot);
      if (item == 3) w.RubbleThickness = r.Factor(slot);
    }
  }
  // The section stores the kind counted from 1, with 0 for "use the floor's setting". A stored 3
  // therefore becomes 2, while 0 takes the floor's concrete type, or 0 for a floor outside the
  // table.
  const std::int32_t kind = sec.ConcreteKind();
  w.ConcreteKind = kind != 0 ? kind - 1
                             : (run.Floor >= 1 && run.Floor <= TSpecTypeRec::kFloors
                                    ? run.Store.SpecType.ConcreteType(TSpecTypeRec::kWall, run.Floor)
                                    : 0);
  // Two adjacent arrays of ten 4-byte integers: the first starts at 1592 and ends where the second
  // begins, 1592 + 40 = 1632.
  for (std::size_t k = 0; k < 10; ++k) {
    w.AddedConcKinds[k] = sec.GetAt<std::int32_t>(1592 + 4 * k);
    w.AddedFormKinds[k] = sec.GetAt<std::int32_t>(1632 + 4 * k);
  }
  return true;
}

// Runs the same lookup for both ends: the member standing at the point, its level, and the name at
// the matching point one floor up. A point outside the list leaves both names empty, which makes
// LoadWallEndMemberSections skip that end.
void FindWallEndMembers(CalcRun& run) {
  auto& w = run.Work.s;
  const auto& pts = run.Store.Plan(run.Floor).PlanPointList;
  // With one basement this holds for floors 1 and 2. On these floors the reference level is set
  // even where no member stands at the wall end.
  const bool low = run.Floor <= run.In.ProjectHeader.Basements() + 1;
  auto end = [&](int point, float& ref, std::string& name, std::int32_t& type, float& level, std::string& up) {
    name.clear();
    up.clear();
    if (point < 0 || static_cast<std::size_t>(point) >= pts.size()) return;
    const TPlanPointRec& p = pts[static_cast<std::size_t>(point)];
    const std::string n = p.Name();
    auto refLevel = [&] {
      ref = p.GroundLevel();
      if (ref > 9000.0f) ref = run.In.ProjectHeader.SlabLevel(run.Floor);
    };
    if (p.Status() != -1 && !n.empty()) {
      name = n;
      // The type decides where the section is searched next: 1 in the footings, 2 in the columns
      // of this floor.
      type = IsFoundationName(n) ? 1 : 2;
      refLevel();
      level = p.BottomLevel();
      if (level == -5555.0f) level = 0;
    } else if (low) {
      refLevel();
    }
    // The top floor has no plan above it, so the upper name stays empty there.
    if (run.Floor < run.In.FloorCount) {
      const std::int32_t q = FindSamePointOnFloor(run, run.Floor, point, run.Floor + 1);
      const auto& above = run.Store.Plan(run.Floor + 1).PlanPointList;
      if (q < 9001 && q >= 0 && static_cast<std::size_t>(q) < above.size()) {
        const TPlanPointRec& a = above[static_cast<std::size_t>(q)];
        if (a.Status() != -1 && !a.Name().empty()) up = a.Name();
      }
    }
  };
  end(w.WallStartPoint, w.RefLevelStart, w.StartMemName, w.StartMemType, w.StartMemLevel, w.StartUpName);
  end(w.WallEndPoint, w.RefLevelEnd, w.EndMemName, w.EndMemType, w.EndMemLevel, w.EndUpName);
}

void LoadWallEndMemberSections(CalcRun& run) {
  auto& w = run.Work.s;
  // There is no break in either loop, so the last section of equal names sets the result. A level
  // above 9000 is replaced first, because the top is derived from it: a footing at -1.5 with kH1
  // of 0.6 has its top at -0.9.
  auto end = [&](const std::string& name, std::int32_t type, float& level, float& top, float& slope, float& bottom) {
    if (name.empty()) return;
    if (type == 1) {
      for (const auto& s : run.Store.Sections.FootingList) {
        if (s.Name() != name) continue;
        if (level > 9000.0f) level = s.GetAt<float>(TFootingSecRec::kH3);
        top = level + s.GetAt<float>(TFootingSecRec::kH1);
        slope = s.GetAt<float>(TFootingSecRec::kH2);
        bottom = level;
      }
    } else if (type == 2) {
      const auto& lists = run.Store.Sections.ColumnLists;
      if (run.Floor < 0 || static_cast<std::size_t>(run.Floor) >= lists.size()) return;
      for (const auto& s : lists[static_cast<std::size_t>(run.Floor)]) {
        if (s.Name() != name) continue;
        if (level > 9000.0f) level = run.In.ProjectHeader.FloorLevel(run.Floor);
        top = level;
        slope = 0;
      }
    }
  };
  end(w.StartMemName, w.StartMemType, w.StartMemLevel, w.StartFootingTop, w.StartFootingSlope, w.StartFootingBottom);
  end(w.EndMemName, w.EndMemType, w.EndMemLevel, w.EndFootingTop, w.EndFootingSlope, w.EndFootingBottom);
}

// Turns girder levels and entered heights into WallHeight. Girders with a foundation name come
// from list 1; otherwise the upper one comes from this floor's list and the lower one from the
// floor below.
void CalcWallHeight(CalcRun& run) {
  auto& w = run.Work.s;
  const float floorHeight = run.In.ProjectHeader.FloorLevel(run.Floor);
  w.UpperGirderDepth = w.UpperGirderLevel = 0;
  const auto* upper = GirderList(run, IsFoundationName(w.UpperGirderName) ? 1 : run.Floor);
  const TGirderSecRec* up = nullptr;
  if (upper && !w.UpperGirderName.empty()) {
    for (const auto& s : *upper) {
      if (s.Name() == w.UpperGirderName) {
        up = &s;
        break;
      }
    }
  }
  // The lower girder's mean level (also for foundation walls above floor 1,
  // from the levels LoadWallPlanData set).
  w.LowerGirderLevel = 0;
  {
    const auto* lower = GirderList(run, IsFoundationName(w.LowerGirderName) ? 1 : run.Floor - 1);
    const bool listed = lower && !lower->empty();
    if (listed && !w.LowerGirderName.empty()) {
      for (const auto& s : *lower) {
        if (s.Name() != w.LowerGirderName) continue;
        if (NotGiven(w.LowerLevel1)) w.LowerLevel1 = s.TopLevel();
        if (NotGiven(w.LowerLevel2)) w.LowerLevel2 = s.TopLevel();
      }
    }
    // The mean needs both ends. If one level is still missing, or the list is absent or empty, the
    // lower level stays 0.
    if (listed && !NotGiven(w.LowerLevel1) && !NotGiven(w.LowerLevel2)) w.LowerGirderLevel = (w.LowerLevel1 + w.LowerLevel2) / 2;
  }
  if (w.FoundationWallFlag == 0) {
    if (up) {
      w.UpperGirderDepth = up->DepthB();
      if (NotGiven(w.TopHeight1)) w.TopHeight1 = up->TopLevel();
      if (NotGiven(w.TopHeight2)) w.TopHeight2 = up->TopLevel();
    }
    if (!NotGiven(w.TopHeight1) && !NotGiven(w.TopHeight2)) w.UpperGirderLevel = (w.TopHeight1 + w.TopHeight2) / 2;
    // Between girders the height is what remains under the upper one: floor height 4.0, upper
    // level 0, lower level 0 and depth 0.7 give 3.3. An entered height replaces this calculation
    // by the mean of the two ends.
    if (!w.TopHeightGiven1 && !w.TopHeightGiven2) {
      w.WallHeight = floorHeight + w.UpperGirderLevel - w.LowerGirderLevel - w.UpperGirderDepth;
    } else {
      w.WallHeight = (w.TopHeight1 + w.TopHeight2) / 2;
    }
    // Not a foundation wall: its own girder level stands for the last one.
    w.LastGirderLevel = w.UpperGirderLevel;
  } else {
    if (up) {
      w.UpperGirderDepth = up->DepthB();
      w.UpperGirderLevel = up->TopLevel();
    }
    w.LastGirderLevel = w.UpperGirderLevel;
    // One given end is enough; the other takes the girder level. With -0.2 given, the other end
    // missing and the girder at -0.4, the mean is -0.3. With neither given, the girder level set
    // above stands.
    if (!NotGiven(w.LastSegLevel1) || !NotGiven(w.LastSegLevel2)) {
      if (NotGiven(w.LastSegLevel1)) w.LastSegLevel1 = w.UpperGirderLevel;
      if (NotGiven(w.LastSegLevel2)) w.LastSegLevel2 = w.UpperGirderLevel;
      w.LastGirderLevel = (w.LastSegLevel1 + w.LastSegLevel2) / 2;
    }
    w.WallHeight = (w.TopHeight1 + w.TopHeight2) / 2;
    // A placeholder height would make the mean meaningless. Floor 1 then gets 0, which ComputeWall
    // reports, while higher floors fall back to the girder calculation.
    if (NotGiven(w.TopHeight1) || NotGiven(w.TopHeight2)) {
      w.WallHeight = 0;
      if (run.Floor > 1) w.WallHeight = floorHeight + w.UpperGirderLevel - w.LowerGirderLevel - w.UpperGirderDepth;
    }
  }
  // The height is offered under both spellings, and must be set before the formula is evaluated.
  // The result is based on the height before AdjustInclinedWall changes it.
  run.Formula1.SetVariable("H", w.WallHeight);
  run.Formula1.SetVariable("h", w.WallHeight);
  w.WallHaunchHeight = run.Evaluate(w.WallHeightFormula);
}

// The last two digits of the opening code choose the type, so 210 counts as 10 and gives 2. Later
// openings overwrite earlier ones, codes outside 10 to 15 change nothing, and a name starting with
// PW overrides them all.
void ClassifyWallType(CalcRun& run) {
  auto& w = run.Work.s;
  w.WallPartType = 0;
  for (const auto& o : w.OpeningList) {
    switch (o.code % 100) {
      case 10: w.WallPartType = 2; break;
      case 11: w.WallPartType = 10; break;
      case 12: w.WallPartType = 1; break;
      case 13: w.WallPartType = 4; break;
      case 14: w.WallPartType = 11; break;
      case 15: w.WallPartType = 3; break;
      default: break;
    }
  }
  if (w.WallName.size() >= 2 && (w.WallName[0] == 'P' || w.WallName[0] == 'p') &&
      (w.WallName[1] == 'W' || w.WallName[1] == 'w')) {
    w.WallPartType = 1;
  }
}

// Compares the wall line with the matching points on the floor below, then replaces the height by
// the sloping height and the length by a mean length. Walls with an entered height, floor 1 and
// walls under foundation girders are left as they are.
void AdjustInclinedWall(CalcRun& run) {
  auto& w = run.Work.s;
  if (w.TopHeightGiven1 || w.TopHeightGiven2 || run.Floor == 1 || IsFoundationName(w.UpperGirderName)) return;
  const int below = run.Floor - 1;
  const auto& own = run.Store.Plan(run.Floor).PlanPointList;
  const auto& low = run.Store.Plan(below).PlanPointList;
  auto at = [](const std::vector<TPlanPointRec>& list, int i) -> const TPlanPointRec* {
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? &list[static_cast<std::size_t>(i)] : nullptr;
  };
  const TPlanPointRec* us = at(own, w.WallStartPoint);
  const TPlanPointRec* ue = at(own, w.WallEndPoint);
  if (!us || !ue) return;
  const TFloatPoint u1{us->X() + us->DX(), us->Y() + us->DY()}, u2{ue->X() + ue->DX(), ue->Y() + ue->DY()};
  // Without a matching point below, the wall's own point is used without its offset, so the wall
  // is taken to stand straight down from there.
  auto lower = [&](int point, const TPlanPointRec& up) -> TFloatPoint {
    const TPlanPointRec* q = at(low, MatchPointOnFloor(run, run.Floor, below, point));
    if (!q) return {up.X(), up.Y()};
    return {q->X() + q->DX(), q->Y() + q->DY()};
  };
  const TFloatPoint l1 = lower(w.WallStartPoint, *us), l2 = lower(w.WallEndPoint, *ue);
  const float height1 = us->GetAt<float>(24), height2 = ue->GetAt<float>(24);
  // The part of the height that stays vertical. The end point's value comes first, then the start
  // point's, and 0 means the slope covers the full height.
  const float h0 = height2 > 0 ? height2 : (height1 > 0 ? height1 : 0.0f);
  auto same = [](TFloatPoint a, TFloatPoint b) { return std::fabs(a.X - b.X) < 0.01f && std::fabs(a.Y - b.Y) < 0.01f; };
  auto on = [](TFloatPoint a, TFloatPoint b, TFloatPoint p) {
    TFloatPoint hit;
    // The intersection mode is shared state, so it is set before every call. The point is passed
    // as a segment of zero length.
    SharedGeometry().IntersectMode = kIntersectPointOnSegment;
    return SegmentIntersection(TFloatSegment{a.X, a.Y, b.X, b.Y}, TFloatSegment{p.X, p.Y, p.X, p.Y}, hit);
  };
  // One end meeting the other line, at an end or along it, is enough to treat the wall as not
  // inclined.
  const bool upright = same(u1, l1) || same(u1, l2) || same(u2, l1) || same(u2, l2) || on(l1, l2, u1) ||
                       on(l1, l2, u2) || on(u1, u2, l1) || on(u1, u2, l2);
  if (!upright) {
    float d = 0;
    if (std::fabs(u1.X - u2.X) < 0.01f) {
      d = ((u1.X - l1.X) + (u2.X - l2.X)) / 2;
    } else if (std::fabs(u1.Y - u2.Y) < 0.01f) {
      d = ((u1.Y - l1.Y) + (u2.Y - l2.Y)) / 2;
    } else {
      // For a skew line the offset is the distance between parallels, the intercept difference
      // times the cosine of the slope angle. The equal X case is handled above, so the division is
      // not by zero.
      const float m = (u2.Y - u1.Y) / (u2.X - u1.X);
      d = std::fabs((u1.Y - m * u1.X) - (l1.Y - m * l1.X)) * std::cos(std::atan(m));
    }
    // The slope is the hypotenuse over the offset and the inclined part of the height. With d 3,
    // height 5 and h0 1: sqrt(9 + 16) + 1 = 6.
    w.WallHeight = std::sqrt(d * d + (w.WallHeight - h0) * (w.WallHeight - h0)) + h0;
  }
  const float lup = std::hypot(u2.X - u1.X, u2.Y - u1.Y), llow = std::hypot(l2.X - l1.X, l2.Y - l1.Y);
  // The lower line gets the same deduction as the upper one. Lengths of 6 above and 8 below with
  // LenL 5.4 give 8 - 0.6 = 7.4.
  const float lowerLength = std::fabs(lup - llow) >= 0.01f ? llow - (lup - w.LenL) : w.LenL;
  if (w.WallHeight > 0) {
    // Mean length is area over height: a rectangle of h0 plus a trapezoid above it. With 7.4
    // below, 5.4 above, h0 1 and height 5: (7.4 + 6.4 * 4) / 5 = 6.6. The guard keeps a zero
    // height out of the division.
    w.LenL = (lowerLength * h0 + (lowerLength + w.LenL) / 2 * (w.WallHeight - h0)) / w.WallHeight;
  }
}

// Clears the results of the previous floor, joins the plan segments into chains and computes each
// named chain as one wall. The output steps at the end run even when the floor has no lines or
// wall sections.
void CalcWallsOfFloor(CalcRun& run) {
  auto& w = run.Work.s;
  run.ResetMemberWork();
  w.FoundationWallFlag = 0;
  auto& lines = run.Store.Plan(run.Floor).PlanLineList;
  const bool work = !lines.empty() && !run.Store.Sections.WallList.empty();
  run.ClearMemberSum();
  run.FreeMemberSumLists();
  run.FreeCalcOutLists();
  run.FreeCalcSubTextLists();
  run.FreeCalcLineList();
  run.Flags.PassFlag = 0;
  run.Flags.PassMarker = 0;
  w.WallCount = 0;
  if (work) {
    for (auto& s : lines) s.SetState(9999);
    w.LineMemberMode = 2;
    w.WallSegIndex = 0;
    const auto last = static_cast<std::int32_t>(lines.size()) - 1;
    for (int chains = 0; chains < 30001 && w.WallSegIndex <= last; ++chains) {
      const TPlanLineRec& seg = lines[static_cast<std::size_t>(w.WallSegIndex)];
      if (seg.Kind() == 2) {
        w.WallStartPoint = seg.WallArcFrom();
        w.WallEndPoint = seg.WallArcTo();
      } else {
        w.WallStartPoint = seg.WallFrom();
        w.WallEndPoint = seg.WallTo();
      }
      w.WallFirstSeg = w.WallLastSeg = w.WallSegIndex;
      // A negative end point means the wall runs on into the next segment. If segments 4 and 5
      // have no end and 6 ends at point 12, the chain is 4 to 6 with end point 12. If no end is
      // found, the point stays negative and the wall is reported below.
      if (w.WallEndPoint < 0) {
        for (std::int32_t k = w.WallSegIndex; k <= last; ++k) {
          const std::int32_t to = lines[static_cast<std::size_t>(k)].WallTo();
          if (to > -1) {
            w.WallEndPoint = to;
            w.WallLastSeg = w.WallSegIndex = k;
            break;
          }
        }
      }
      // Point numbers above 10000 carry an added 10000; 10012 is point 12.
      if (w.WallStartPoint > 10000) w.WallStartPoint -= 10000;
      if (w.WallEndPoint > 10000) w.WallEndPoint -= 10000;
      const TPlanLineRec& first = lines[static_cast<std::size_t>(w.WallFirstSeg)];
      if (!first.WallName().empty() && first.Kind() != -1) {
        if (w.WallStartPoint < 0 || w.WallEndPoint < 0) {
          run.Warn("壁「" + first.WallName() + "」の配置が途中で切れています（" + run.In.FloorName(run.Floor) +
                   "）。この壁は計算しません。");
        } else {
          ComputeWall(run);
        }
      }
      // Continues behind the last segment of the chain, so no segment is computed twice. A broken
      // chain moves on by one segment.
      w.WallSegIndex = w.WallLastSeg + 1;
    }
  }
  BuildCalcLines(run);
  WriteCalcLinesFile(run);
  WriteMiscSetFiles(run);
}

}  // namespace mirn::members
