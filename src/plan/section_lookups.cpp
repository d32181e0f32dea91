/*
 * Looks up sections by name and leaves their sizes, flags and lower layer thicknesses in member
 * fields for the caller to read. The offset methods then turn a plan line's or point's alignment
 * code into a shift of the member. The lookups depend on state set beforehand, mainly
 * CurrentFloor, UpperMatched and NunoPass. Some result fields are shared: WallThick is written by
 * both girder and wall lookups, and SegmentPos by both offset methods, so a result must be read
 * before the next call.
 */
#include "plan/section_lookups.h"

namespace mirn::plan {

namespace {
// The member-type row of each kind lies in the field the section lists name
// by their blinding thickness.
constexpr std::size_t kFootingType = TFootingSecRec::kBlindingThick;
constexpr std::size_t kGirderType = TGirderSecRec::kBlindingThick;
constexpr std::size_t kWallType = TWallSecRec::kBlindingThick;
constexpr std::size_t kSlabType = TSlabSecRec::kBlindingThick;
// Flag bytes: whether the member's earthwork counts.
constexpr std::size_t kFootingFlag = TFootingSecRec::kCalcSoil;
constexpr std::size_t kGirderFlag = TGirderSecRec::kCalcSoil;
constexpr std::size_t kWallFlag = TWallSecRec::kCalcSoil;
constexpr std::size_t kSlabFlag = TSlabSecRec::kFlag422;
// Both slab lists use the same record type but take their flag from different bytes, so FindSlabIn
// is told which one to read.
constexpr std::size_t kRPlateFlag = TSlabSecRec::kFlag421;

// Index of the last record named Name, -1 when none.
template <typename Rec>
int FindLast(const std::vector<Rec>& list, const std::string& Name) {
  // The scan runs to the end on purpose of the rule above: among records with the same name the
  // later one wins.
  int found = -1;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].Name() == Name) found = static_cast<int>(i);
  }
  return found;
}

bool IsNoStrip(const std::string& nuno) { return nuno.empty() || nuno == kNoStripFooting; }
}  // namespace

// Kind 0 looks for a footing, any other value for a column. Both sets of dimensions are cleared
// first, so the set that was not asked for reads as zero.
void SectionLookups::FindFootingSection(std::uint8_t& Kind, const std::string& Name) {
  FootingDims.fill(0);
  ColumnDims.fill(0);
  FootingShape = 1;
  if (Kind == 0) {
    int i = FindLast(lists_.FootingSecList, Name);
    if (i < 0) {
      // An unknown footing counts as 1.0 by 1.0 with no thickness. The flag, the depths and the
      // lower thicknesses keep their earlier values.
      FootingDims[kDimW] = 1.0f;
      FootingDims[kDimD] = 1.0f;
      return;
    }
    FootingSec = lists_.FootingSecList[static_cast<std::size_t>(i)];
    const TFootingSecRec& s = FootingSec;
    FootingDims[kDimW] = s.SizeX();
    FootingDims[kDimD] = s.SizeY();
    FootingDims[kDimT] = s.SizeZ();
    for (std::size_t corner = 0; corner < 4; ++corner) {
      // Relies on the corner entries lying as x, y pairs one after another from kCxA; corner 2
      // goes to kCxA + 4 and kCyA + 4.
      FootingDims[kCxA + 2 * corner] = s.Cut(corner, 0);
      FootingDims[kCyA + 2 * corner] = s.Cut(corner, 1);
    }
    FootingShape = s.Shape();
    // Shape 5 has two widths, W and T, and is expressed as a rectangle of the larger one with a
    // cut. W = 3 and T = 2 give a cut of 1 at corner B over the full depth; W = 2 and T = 3 give a
    // cut of 1 in x at corner D and widen the rectangle to 3.
    if (FootingShape == 5) {
      const float W = FootingDims[kDimW], T = FootingDims[kDimT];
      if (W >= T) {
        FootingDims[kCxB] = W - T;
        FootingDims[kCyB] = FootingDims[kDimD];
      } else {
        FootingDims[kCxD] = T - W;
        FootingDims[kDimW] = T;
      }
    }
    FootingSecFlag = s.GetAt<std::uint8_t>(kFootingFlag);
    FootingVal1 = s.H1();
    FootingVal2 = s.H2();
    SecDepth = s.H3();
    auto lt = LowerItemThicknesses(lower_, MemberTypeRow(s.GetAt<float>(kFootingType)));
    LowerThick1 = lt.Thick1;
    LowerThick2 = lt.Thick2;
    LowerThick3 = lt.Thick3;
    LowerThickRest = lt.ThickRest;
    return;
  }
  // Columns.
  const std::vector<TColumnSecRec>* list = nullptr;
  // The highest usable index. The conversion to int makes it -1 for an empty list, so the range
  // tests below fail instead of wrapping around.
  const int floors = static_cast<int>(lists_.ColumnSecList.size()) - 1;
  if (!UpperMatched) {
    if (CurrentFloor >= 2 && CurrentFloor <= floors) list = &lists_.ColumnSecList[CurrentFloor];
  } else if (CurrentFloor > 0 && CurrentFloor + 1 <= lists_.floorCount && CurrentFloor + 1 <= floors) {
    // With UpperMatched the columns come from the list one above the current floor: floor 1 reads
    // list 2, provided that floorCount and the list both reach it.
    list = &lists_.ColumnSecList[CurrentFloor + 1];
  }
  int i = list ? FindLast(*list, Name) : -1;
  if (i < 0) {
    ColumnDims = {0.5f, 0.5f, 0.0f};
    ColumnShape = 1;
    return;
  }
  ColumnSec = (*list)[static_cast<std::size_t>(i)];
  ColumnDims = {ColumnSec.Get<float, TColumnSecRec::kSizeX>(), ColumnSec.Get<float, TColumnSecRec::kSizeY>(),
                ColumnSec.Get<float, TColumnSecRec::kSizeZ>()};
  ColumnShape = ColumnSec.Get<std::int32_t, TColumnSecRec::kShape>();
}

const std::vector<TGirderSecRec>* SectionLookups::GirderListFor(const std::string& Name, int& floor) const {
  // A name beginning with F or f is searched on floor 1 whatever the current floor is; "FG1" on
  // floor 3 gives floor 1. Callers use the returned floor to index NunoNameList too.
  floor = (!Name.empty() && (Name[0] == 'F' || Name[0] == 'f')) ? 1 : CurrentFloor;
  if (floor < 1 || floor >= static_cast<int>(lists_.GirderSecList.size())) return nullptr;
  return &lists_.GirderSecList[floor];
}

float SectionLookups::GirderHeight(const std::string& Name) const {
  int floor = 0;
  const auto* list = GirderListFor(Name, floor);
  int i = list ? FindLast(*list, Name) : -1;
  // Reads the list directly and changes no result fields, so it can be called between a lookup and
  // the use of its results.
  return i < 0 ? 0.0f : (*list)[static_cast<std::size_t>(i)].Get<float, TGirderSecRec::kDepthB>();
}

void SectionLookups::FindGirderSection(const std::string& Name) {
  GirderNotFound = 1;
  int floor = 0;
  const auto* list = GirderListFor(Name, floor);
  int i = list ? FindLast(*list, Name) : -1;
  if (i < 0) {
    // An unknown girder gets 0.3 wide and 0.6 high sections, and GirderNotFound stays 1 to tell
    // these from real values.
    GirderWidthA = WallThick = GirderWidthC = 0.3f;
    GirderHeightA = GirderHeightB = GirderHeightC = 0.6f;
    return;
  }
  GirderSec = (*list)[static_cast<std::size_t>(i)];
  GirderNotFound = 0;
  const TGirderSecRec& g = GirderSec;
  float stripW = 0;
  LowerThicknesses stripLower;
  // In this pass the widths come from the strip footing instead of the girder. Its name has the
  // same index in NunoNameList as the girder has in its own list, so the two lists must keep the
  // same order.
  if (NunoPass) {
    std::string nuno;
    const auto& names = lists_.NunoNameList[floor];
    if (static_cast<std::size_t>(i) < names.size()) nuno = names[static_cast<std::size_t>(i)].Name();
    bool present = !IsNoStrip(nuno);
    if (present) {
      present = false;
      for (const auto& f : lists_.FootingSecList) {
        if (f.Name() == nuno) {
          present = true;
          stripW = f.SizeX();
          stripLower = LowerItemThicknesses(lower_, MemberTypeRow(f.GetAt<float>(kFootingType)));
          break;
        }
      }
    }
    // Without a strip footing the girder is reported as not found and its widths are 0, yet the
    // heights, flag and levels below are still taken from the girder record.
    if (!present) GirderNotFound = 1;
    GirderWidthA = WallThick = GirderWidthC = stripW;
  } else {
    GirderWidthA = g.Get<float, TGirderSecRec::kWidthA>();
    WallThick = g.Get<float, TGirderSecRec::kWidthB>();
    GirderWidthC = g.Get<float, TGirderSecRec::kWidthC>();
  }
  GirderHeightA = g.Get<float, TGirderSecRec::kDepthA>();
  GirderHeightB = g.Get<float, TGirderSecRec::kDepthB>();
  GirderHeightC = g.Get<float, TGirderSecRec::kDepthC>();
  GirderSecFlag = g.GetAt<std::uint8_t>(kGirderFlag);
  SecLevel = g.Get<float, TGirderSecRec::kTopLevel>();
  SecDepth = GirderHeightB;
  LowerThicknesses lt =
      NunoPass ? stripLower : LowerItemThicknesses(lower_, MemberTypeRow(g.GetAt<float>(kGirderType)));
  LowerThick1 = lt.Thick1;
  LowerThick2 = lt.Thick2;
  LowerThick3 = lt.Thick3;
  LowerThickRest = lt.ThickRest;
}

std::string SectionLookups::GetGirderNuno(const std::string& Name) {
  int floor = 0;
  const auto* list = GirderListFor(Name, floor);
  int i = list ? FindLast(*list, Name) : -1;
  if (i < 0) return {};
  // GirderSec is replaced even when the result is empty because the girder is not on floor 1.
  GirderSec = (*list)[static_cast<std::size_t>(i)];
  if (floor != 1) return {};
  const auto& names = lists_.NunoNameList[1];
  std::string nuno = static_cast<std::size_t>(i) < names.size() ? names[static_cast<std::size_t>(i)].Name() : "";
  return IsNoStrip(nuno) ? std::string() : nuno;
}

void SectionLookups::FindWallSection(const std::string& Name) {
  int i = FindLast(lists_.WallSecList, Name);
  if (i < 0) {
    // An unknown wall gets a thickness of 0.15; its flag and lower thicknesses are not touched.
    WallThick = 0.15f;
    return;
  }
  WallSec = lists_.WallSecList[static_cast<std::size_t>(i)];
  WallThick = WallSec.Get<float, TWallSecRec::kThickTop>();
  WallSecFlag = WallSec.GetAt<std::uint8_t>(kWallFlag);
  auto lt = LowerItemThicknesses(lower_, MemberTypeRow(WallSec.GetAt<float>(kWallType)));
  WallLowerThick1 = lt.Thick1;
  WallLowerThick2 = lt.Thick2;
  WallLowerThick3 = lt.Thick3;
  WallLowerThickRest = lt.ThickRest;
}

void SectionLookups::FindSlabIn(const std::vector<TSlabSecRec>& list, std::size_t flagAt, const std::string& Name,
                                std::int32_t Kind, std::uint8_t& flag, SlabValues& vals) {
  vals[0] = vals[1] = vals[2] = 0;
  // There is no early exit, so a later record of the same name overwrites an earlier one. With no
  // match the thickness is 0 and flag keeps its value.
  for (const auto& s : list) {
    if (s.Name() != Name) continue;
    flag = s.GetAt<std::uint8_t>(flagAt);
    vals[0] = s.Get<float, TSlabSecRec::kThickness>();
    // Kind 17 means the member type row stored in the record; any other Kind is used as the row
    // itself. Rows 0 and 16 have no lower layers, so their thicknesses stay 0.
    const int t = Kind == 17 ? MemberTypeRow(s.GetAt<float>(kSlabType)) : Kind;
    vals[1] = vals[2] = vals[3] = vals[4] = 0;
    if (t != 0 && t != 16) {
      auto lt = LowerItemThicknesses(lower_, t);
      vals[1] = lt.Thick1;
      vals[2] = lt.Thick2;
      vals[3] = lt.Thick3;
      vals[4] = lt.ThickRest;
    }
  }
}

void SectionLookups::FindSlabSection(const std::string& Name, std::int32_t Kind) {
  FindSlabIn(lists_.SlabSecList, kSlabFlag, Name, Kind, SlabSecFlag, SlabSecVals);
}

void SectionLookups::FindRPlateSection(const std::string& Name, std::int32_t Kind) {
  FindSlabIn(lists_.RPlateSecList, kRPlateFlag, Name, Kind, RPlateSecFlag, RPlateSecVals);
}

void SectionLookups::GirderOffset(const excavation::PlanFloorData& plan, int Line, int Seg, float W) {
  const excavation::TPlanLineRec& seg = plan.Line(Line, Seg);
  const bool wall = PlanItemKind == 5;
  const std::int32_t code = wall ? seg.WallAlign() : seg.GirderAlign();
  const float ofs = wall ? seg.WallOfs() : seg.GirderOfs();
  // The alignment needs the girder's own middle width, but in a NunoPass WallThick holds the
  // strip's. The pass is switched off for one lookup to get W, then the lookup is repeated with it
  // on so that the fields hold the strip again.
  if (NunoPass) {
    NunoPass = 0;
    FindGirderSection(seg.GirderName());
    W = WallThick;
    NunoPass = 1;
    FindGirderSection(seg.GirderName());
  }
  // With ofs = 0.1 and W = 0.4, code 1 gives -0.1, code 2 gives 0.1 and code 3 gives ofs itself.
  // Other codes leave SegmentPos unchanged.
  switch (code) {
    case 1: SegmentPos = ofs - W / 2; break;
    case 2: SegmentPos = W / 2 - ofs; break;
    case 3: SegmentPos = ofs; break;
    default: break;
  }
}

void SectionLookups::FootingOffset(const excavation::PlanFloorData& plan, int Point, float XSize, float YSize) {
  const excavation::TPlanPointRec* p = nullptr;
  // When UpperMatched is set the point comes from UpperMatchIndex and the Point argument is
  // ignored. An index out of range leaves both shifts as they were.
  if (UpperMatched) {
    if (UpperMatchIndex >= 0 && static_cast<std::size_t>(UpperMatchIndex) < plan.UpperPoints.size())
      p = &plan.UpperPoints[static_cast<std::size_t>(UpperMatchIndex)];
  } else if (Point >= 0 && static_cast<std::size_t>(Point) < plan.PlanPoints.size()) {
    p = &plan.PlanPoints[static_cast<std::size_t>(Point)];
  }
  if (!p) return;
  // Codes 1 and 2 have opposite signs in x and y. For a size of 2 and an offset of 0.5, code 1
  // gives 0.5 in x but -0.5 in y. The y shift goes to SegmentPos, the field GirderOffset also
  // writes.
  switch (p->AlignX()) {
    case 1: FootingShiftX = XSize / 2 - p->OffsetX(); break;
    case 2: FootingShiftX = p->OffsetX() - XSize / 2; break;
    case 3: FootingShiftX = p->OffsetX(); break;
    default: break;
  }
  switch (p->AlignY()) {
    case 1: SegmentPos = p->OffsetY() - YSize / 2; break;
    case 2: SegmentPos = YSize / 2 - p->OffsetY(); break;
    case 3: SegmentPos = p->OffsetY(); break;
    default: break;
  }
}

}  // namespace mirn::plan
