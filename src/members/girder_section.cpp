// Head, section, end members and 仕様 row of the girder in hand.
#include <algorithm>

#include "calc/line_geometry.h"
#include "calc/member_routines.h"
#include "core/short_text.h"
#include "members/girder_pass.h"
#include "platform/text.h"

namespace mirn::members {

using namespace calc;
using excavation::TPlanLineRec;
using excavation::TPlanPointRec;

namespace {

// Only the first character counts, so "FG1" and "f2" pass while "G1" and an empty name do not. The
// answer decides which floor's section list is searched and how the members at the girder's ends
// are typed.
bool IsFoundationName(const std::string& n) { return !n.empty() && (n[0] == 'F' || n[0] == 'f'); }

// The checked at() throws on an index past the list, and a negative index turns into a huge one
// and throws as well.
const TPlanLineRec& Segment(const CalcRun& run, int i) {
  return run.Store.Plan(run.Floor).PlanLineList.at(static_cast<std::size_t>(i));
}

std::string SectionText(const TGirderSecRec& s, std::size_t off, std::size_t cap) {
  return LenientShortText(s.data() + off, cap);
}

}  // namespace

// A girder can span several plan segments: the name, start mark and start level come from the
// first one, the end mark and end level from the last one. With a single segment both are the same
// record. FirstSeg and LastSeg must be set before the call.
void LoadGirderLineInfo(CalcRun& run) {
  auto& w = run.Work.s;
  const TPlanLineRec& first = Segment(run, w.FirstSeg);
  w.GirderName = first.GirderName();
  w.MemberName = w.GirderName;
  w.MemberCount = 1;
  w.StartMark = first.StartMark();
  w.PlanLevelStart = first.BottomLevel1();
  run.CurrentLine = LineOfSegment(run, w.FirstSeg, run.Floor);
  const TPlanLineRec& last = Segment(run, w.LastSeg);
  w.EndMark = last.EndMark();
  w.PlanLevelEnd = last.BottomLevel2();
}

// Fills the work fields from the section row whose name equals GirderName, so LoadGirderLineInfo
// has to run first. The result is false for an empty name, a floor without a list and a name that
// is not found; only the last of these warns. GirderSecIndex is 0 after a miss too, so the caller
// must go by the result.
bool LookUpGirderSection(CalcRun& run) {
  auto& w = run.Work.s;
  // Cleared ahead of every early return, so that a girder without a section cannot keep the strip
  // footing values of the girder before it.
  w.StripWidth = w.StripHeight = w.StripHeight2 = w.StripBlinding = w.StripGravel = w.StripRubble = 0;
  w.StripName.clear();
  if (w.GirderName.empty()) return false;
  w.GirderKind = IsFoundationName(w.GirderName) ? 1 : 2;
  // Foundation girders are kept in list 1 whatever floor is being calculated; other girders use
  // the list of their own floor.
  const std::size_t floor = static_cast<std::size_t>(w.GirderKind == 1 ? 1 : run.Floor);
  auto& lists = run.Store.Sections.GirderLists;
  w.GirderSecIndex = 0;
  if (floor >= lists.size()) return false;
  auto& list = lists[floor];
  bool found = false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    TGirderSecRec& sec = list[i];
    // The scan goes on after a match, so when a name occurs twice the later row is the one that
    // stays in the work fields.
    if (sec.Str<TGirderSecRec::kName, TGirderSecRec::kNameCap>() != w.GirderName) continue;
    found = true;
    w.GirderSecIndex = static_cast<std::int32_t>(i);
    run.Flags.MemberTypeCode = MemberTypeRowOf(sec);
    w.BlindingThickness = w.RubbleThickness = 0;
    w.GravelThickness = 0;  // each girder starts from 0
    // The row is held by reference, so this changes the stored section itself and not only the
    // work fields.
    sec.Set<float, TGirderSecRec::kGravelThick>(0.0f);
    // The lower items of the row; PassWork1 sums every named item.
    run.Flags.PassWork1 = 0;
    const auto& lower = run.In.LowerItems;
    const int row = run.Flags.MemberTypeCode;
    if (row >= 1 && row <= LowerItemTables::kRowCount) {
      const auto& r = lower.LowerItemTable[static_cast<std::size_t>(row)];
      for (int slot = 1; slot <= TLowerItemRow::kSlots; ++slot) {
        std::int32_t item = r.Code(slot);
        // A code outside the item range or one whose name is blank is treated as no item and adds
        // nothing to the sum. With item 1 at 50 and item 2 at 100, PassWork1 ends at 150, the
        // blinding at 50 and the gravel at 100.
        if (item < 1 || item > LowerItemTables::kItems || lower.LowerItemNames[static_cast<std::size_t>(item)].empty()) {
          item = 0;
        }
        if (item == 0) continue;
        run.Flags.PassWork1 += r.Factor(slot);
        if (item == 1) w.BlindingThickness = r.Factor(slot);
        if (item == 2) w.GravelThickness = r.Factor(slot);
        if (item == 3) w.RubbleThickness = r.Factor(slot);
      }
    }
    // The strip names run parallel to the girder sections: same floor, same index. A shorter list
    // simply means that this girder has no strip footing.
    const auto& nunos = run.Store.Sections.NunoLists;
    std::string strip;
    if (floor < nunos.size() && i < nunos[floor].size()) strip = nunos[floor][i].Str<0, 6>();
    w.StripName = strip;
    // StripHeight was zeroed above and is subtracted from each depth below, so this look-up has to
    // come before the depths are read.
    FindStripFooting(run, strip);

    // The texts lie in the record as arrays of ten fixed-size cells, each one byte longer than the
    // length read. The formwork cells follow the concrete cells directly: for k = 2 the concrete
    // formula starts at 556 + 52 = 608 and the formwork formula 260 bytes later, at 868.
    for (int k = 0; k < 10; ++k) {
      const auto uk = static_cast<std::size_t>(k);
      AddedItemRow& c = run.Work.AddedConcrete[uk];
      c.Formula = SectionText(sec, 556 + 26 * uk, 25);
      c.Multiplier = SectionText(sec, 1336 + 16 * uk, 15);
      c.Name = SectionText(sec, 1896 + 13 * uk, 12);
      c.Kind = sec.GetAt<std::int32_t>(1816 + 4 * uk);
      AddedItemRow& f = run.Work.AddedFormwork[uk];
      f.Formula = SectionText(sec, 556 + 260 + 26 * uk, 25);
      f.Multiplier = SectionText(sec, 1336 + 160 + 16 * uk, 15);
      f.Name = SectionText(sec, 1896 + 130 + 13 * uk, 12);
      f.Kind = sec.GetAt<std::int32_t>(1856 + 4 * uk);
      w.AddedConcKinds[uk] = c.Kind;
      w.AddedFormKinds[uk] = f.Kind;
    }
    w.ConcreteFlag = sec.Get<std::uint8_t, TGirderSecRec::kCalcConcrete>();
    w.FormworkFlag = sec.Get<std::uint8_t, TGirderSecRec::kCalcFormwork>();
    w.EarthworkFlag = sec.Get<std::uint8_t, TGirderSecRec::kCalcSoil>();
    w.FormKind = sec.Get<std::int32_t, TGirderSecRec::kFormworkKind>();
    const std::int32_t kind = sec.Get<std::int32_t, TGirderSecRec::kConcreteKind>();
    const int part = w.GirderKind == 1 ? TSpecTypeRec::kGroundBeam : TSpecTypeRec::kGirder;
    // The section stores its concrete kind counted from 1, with 0 for "use the default of this
    // part and floor". A stored 3 becomes 2; a stored 0 takes the specification's value, or 0 when
    // the floor is outside the specification table.
    w.ConcreteKind = kind != 0 ? kind - 1
                               : (run.Floor >= 1 && run.Floor <= TSpecTypeRec::kFloors
                                      ? run.Store.SpecType.ConcreteType(part, run.Floor)
                                      : 0);

    w.WidthMid = sec.Get<float, TGirderSecRec::kWidthB>();
    // Depths in the work fields are net of the strip footing: a section depth of 900 over a strip
    // height of 300 gives 600.
    w.DepthMid = sec.Get<float, TGirderSecRec::kDepthB>() - w.StripHeight;
    const float secTop = sec.Get<float, TGirderSecRec::kTopLevel>();
    // Fills one end of the girder. The midspan width and depth must already be set, because the
    // end sizes are compared with them.
    auto end = [&](const std::string& mark, float planLevel, float& width, float& depth, std::string& zone,
                   float& top, float& bottom) {
      // Any mark other than A, an empty one included, selects the C set.
      const bool setA = mark == "A" || mark == "a";
      width = sec.GetAt<float>(setA ? TGirderSecRec::kWidthA : TGirderSecRec::kWidthC);
      depth = sec.GetAt<float>(setA ? TGirderSecRec::kDepthA : TGirderSecRec::kDepthC) - w.StripHeight;
      zone = SectionText(sec, setA ? TGirderSecRec::kHaunchA : TGirderSecRec::kHaunchC, 11);
      // An end that differs in size from midspan needs a zone length even if the section names
      // none; an end of equal size keeps the empty text.
      if (zone.empty() && (width != w.WidthMid || depth != w.DepthMid)) zone = "L/4";
      // A plan level above 9000 means that none was given, and the section's own top applies. With
      // a section top of 100 and a net depth of 600 the bottom is then at -500.
      top = planLevel > 9000.0f ? secTop : planLevel;
      bottom = top - depth;
    };
    end(w.StartMark, w.PlanLevelStart, w.WidthStart, w.DepthStart, w.EndZoneStartText, w.TopLevelStart,
        w.BottomStart);
    end(w.EndMark, w.PlanLevelEnd, w.WidthEnd, w.DepthEnd, w.EndZoneEndText, w.TopLevelEnd, w.BottomEnd);
  }
  if (!found) {
    run.Warn("梁「" + w.GirderName + "」の断面がありません（" + run.In.FloorName(run.Floor) + "）。この梁は計算しません。");
  }
  return found;
}

// Reads the plan points at both ends for the member there, its level and the member standing on
// the next floor. ResolveEndMemberLevels works on the names, types and levels set here, so it must
// follow.
void FindGirderEndMembers(CalcRun& run) {
  auto& w = run.Work.s;
  const auto& pts = run.Store.Plan(run.Floor).PlanPointList;
  // With one basement this holds for floors up to 2. Only on these floors is a ground reference
  // level looked up; elsewhere it stays 0.
  const bool lower = run.Floor < run.In.ProjectHeader.Basements() + 2;
  auto end = [&](int point, float& ref, std::string& name, std::int32_t& type, float& level, std::string& up) {
    ref = 0;
    if (point < 0 || static_cast<std::size_t>(point) >= pts.size()) {
      name.clear();
      up.clear();
      return;
    }
    const TPlanPointRec& p = pts[static_cast<std::size_t>(point)];
    if (lower) {
      ref = p.GroundLevel();
      // A point without its own ground level falls back to the slab level of the floor.
      if (ref > 9000.0f) ref = run.In.ProjectHeader.SlabLevel(run.Floor);
    }
    const std::string n = p.Name();
    if (p.Status() == -1 || n.empty()) {
      name.clear();
    } else {
      name = n;
      // The name "DummyN" is typed like a foundation although it does not begin with F.
      type = IsFoundationName(n) || n == "DummyN" ? 1 : 2;
      level = p.BottomLevel();
    }
    up.clear();
    // The top floor has nothing above it. Below it, the matching point is sought one floor up, and
    // a result of 9000 or more means there is none. Foundation names and "DummyN" up there do not
    // count as a member above.
    if (run.Floor < run.In.FloorCount) {
      const std::int32_t q = FindSamePointOnFloor(run, run.Floor, point, run.Floor + 1);
      if (q < 9000) {
        const TPlanPointRec& a = run.Store.Plan(run.Floor + 1).PlanPointList[static_cast<std::size_t>(q)];
        const std::string an = a.Name();
        if (a.Status() != -1 && !an.empty() && !IsFoundationName(an) && an != "DummyN") up = an;
      }
    }
  };
  end(w.StartPoint, w.RefLevelStart, w.StartMemName, w.StartMemType, w.StartMemLevel, w.StartUpName);
  end(w.EndPoint, w.RefLevelEnd, w.EndMemName, w.EndMemType, w.EndMemLevel, w.EndUpName);
}

// Looks up the footing under each end and takes its top, slope and formwork kind. Ends that are
// not of type 1, or whose name is in no footing row, are left with the known flag at 0.
void ResolveEndMemberLevels(CalcRun& run) {
  auto& w = run.Work.s;
  auto end = [&](std::int32_t type, const std::string& name, float& level, float& top, float& slope,
                 std::int32_t& formKind, std::uint8_t& known) {
    known = 0;
    if (type != 1) return;
    for (const auto& f : run.Store.Sections.FootingList) {
      if (f.Str<0, 6>() != name) continue;
      known = 1;
      // The level has to be settled before the top is derived from it. If it is not given, H3 is
      // 200 and H1 is 400, the level becomes 200 and the top 600.
      if (level > 9000.0f) level = f.Get<float, TFootingSecRec::kH3>();
      top = level + f.Get<float, TFootingSecRec::kH1>();
      slope = f.Get<float, TFootingSecRec::kH2>();
      // A footing whose formwork is switched off gets the marker 100 in place of a formwork kind.
      formKind = f.Get<std::uint8_t, TFootingSecRec::kCalcFormwork>() == 0
                     ? 100
                     : f.Get<std::int32_t, TFootingSecRec::kFormworkKind>();
    }
  };
  end(w.StartMemType, w.StartMemName, w.StartMemLevel, w.StartFootingTop, w.StartFootingSlope,
      w.StartFootingFormKind, w.StartFootingKnown);
  end(w.EndMemType, w.EndMemName, w.EndMemLevel, w.EndFootingTop, w.EndFootingSlope, w.EndFootingFormKind,
      w.EndFootingKnown);
}

// Chooses the specification column whose name prefix fits the girder best. It needs GirderKind, so
// LookUpGirderSection must have succeeded before.
void LookUpGirderSpec(CalcRun& run) {
  auto& w = run.Work.s;
  const bool foundation = w.GirderKind == 1;
  const int part = foundation ? TSpecTypeRec::kGroundBeam : TSpecTypeRec::kGirder;
  std::int32_t type = 0;
  if (run.Floor >= 1 && run.Floor <= TSpecTypeRec::kFloors) type = run.Store.SpecType.SpecType(part, run.Floor);
  // Unknown types fall back to 0, which keeps the table look-ups within types 0 to 4.
  if (type < 0 || type > 4) type = 0;
  const SpecPart sp = foundation ? SpecPart::GroundBeam : SpecPart::Girder;
  const std::string girder = ToCp932(Trim(w.GirderName));
  std::size_t best = 0;
  w.SpecRow = 0;
  for (int c = 0; c < TSpecTables::kColumns; ++c) {
    const std::string name = ToCp932(Trim(run.Store.SpecTables.Prefix(sp, type, c)));
    if (name.empty() || girder.compare(0, name.size(), name) != 0) continue;
    // The longest prefix wins, measured in CP932 bytes: for "GB1" the prefix "GB" beats "G" in
    // whatever order they stand. Prefixes of equal length keep the earlier column, and no match at
    // all leaves column 0.
    if (name.size() > best) {
      best = name.size();
      w.SpecRow = c;
    }
  }
  if (foundation) {
    // Both margins depend on the column found by the loop above and are read for ground beams
    // only.
    w.BlindingMargin = run.Store.SpecTables.SingleAt(SpecPart::GroundBeam, 0, type, w.SpecRow, 52);
    w.GravelMargin = run.Store.SpecTables.SingleAt(SpecPart::GroundBeam, 0, type, w.SpecRow, 56);
  }
}

// Picks the type as LookUpGirderSpec does for a ground beam, with the same fallback to 0, so the
// index stays between 0 and 4.
float GirderFillLimit(const CalcRun& run) {
  std::int32_t type = 0;
  if (run.Floor >= 1 && run.Floor <= TSpecTypeRec::kFloors) {
    type = run.Store.SpecType.SpecType(TSpecTypeRec::kGroundBeam, run.Floor);
  }
  if (type < 0 || type > 4) type = 0;
  return run.Store.FgHokyoSpecs[static_cast<std::size_t>(type)].DepthBound(2);
}

}  // namespace mirn::members
