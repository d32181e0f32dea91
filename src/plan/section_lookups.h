#pragma once
// Member-section lookups by name for the member outlines, the frame builders
// and the print, with their defaults when a name is not found, and the two
// placement routines that turn an alignment code and offset into a shift.
// Every lookup overwrites the results of its kind; the outlines read them
// right after the call.
#include <array>
#include <cstdint>
#include <string>

#include "core/project_settings.h"
#include "excavation/member_outline_state.h"
#include "excavation/plan_files.h"
#include "excavation/plan_section_loading.h"
#include "lists/section_records.h"

namespace mirn::plan {

// Indices of FootingDims.
enum FootingDim : int {
  kDimW = 0, kDimD, kDimT, kCxA, kCyA, kCxB, kCyB, kCxC, kCyC, kCxD, kCyD,
};

// Thick, Lower1, Lower2, Lower3, LowerRest.
using SlabValues = std::array<float, 5>;

class SectionLookups {
 public:
  // The floor-above match and the member kind are those of the plan store
  // (plan.UpperMatched, plan.UpperMatchIndex, the store's PlanItemKind): the
  // outlines set them and the lookups read the same copy.
  // WallThick and SegmentPos are those of the outline buffers.
  SectionLookups(const excavation::PlanSectionLists& lists, const LowerItemTables& lowerItems,
                 excavation::PlanFloorData& plan, std::int32_t& planItemKind, excavation::MemberOutlineState& outline)
      : UpperMatched(plan.UpperMatched), UpperMatchIndex(plan.UpperMatchIndex), PlanItemKind(planItemKind),
        WallThick(outline.WallThick), SegmentPos(outline.SegmentPos), lists_(lists), lower_(lowerItems) {}
  // Without a store: the three are the lookups' own.
  SectionLookups(const excavation::PlanSectionLists& lists, const LowerItemTables& lowerItems)
      : UpperMatched(ownMatched_), UpperMatchIndex(ownMatchIndex_), PlanItemKind(ownKind_),
        WallThick(ownWallThick_), SegmentPos(ownSegmentPos_), lists_(lists), lower_(lowerItems) {}
  SectionLookups(const SectionLookups&) = delete;
  SectionLookups& operator=(const SectionLookups&) = delete;

  // Inputs set by the plan window.
  int CurrentFloor = 1;
  std::uint8_t NunoPass = 0;       // girder runs drawn as their strip footings
  std::uint8_t& UpperMatched;      // the footing outline found the column of the floor above
  std::int32_t& UpperMatchIndex;
  std::int32_t& PlanItemKind;      // 5: the wall fields of a plan line

  // Results.
  std::int32_t FootingShape = 1;
  std::array<float, 11> FootingDims{};
  std::int32_t ColumnShape = 1;
  std::array<float, 3> ColumnDims{};
  float GirderWidthA = 0;
  float& WallThick;
  float GirderWidthC = 0;
  float GirderHeightA = 0, GirderHeightB = 0, GirderHeightC = 0;
  std::uint8_t GirderNotFound = 0;
  float& SegmentPos;
  float FootingShiftX = 0;
  std::uint8_t FootingSecFlag = 0, GirderSecFlag = 0, WallSecFlag = 0, SlabSecFlag = 0, RPlateSecFlag = 0;
  float SecLevel = 0, FootingVal1 = 0, FootingVal2 = 0, SecDepth = 0;
  float LowerThick1 = 0, LowerThick2 = 0, LowerThick3 = 0, LowerThickRest = 0;
  float WallLowerThick1 = 0, WallLowerThick2 = 0, WallLowerThick3 = 0, WallLowerThickRest = 0;
  SlabValues SlabSecVals{};
  SlabValues RPlateSecVals{};
  // The last match of each kind; a failed search keeps them.
  TFootingSecRec FootingSec;
  TColumnSecRec ColumnSec;
  TGirderSecRec GirderSec;
  TWallSecRec WallSec;

  // Kind 0: footing list; 1: column list of this floor, or of the floor
  // above while UpperMatched is set.
  void FindFootingSection(std::uint8_t& Kind, const std::string& Name);
  void FindGirderSection(const std::string& Name);
  // The strip-footing name of a girder of the foundation floor, empty when it has none.
  std::string GetGirderNuno(const std::string& Name);
  void FindWallSection(const std::string& Name);
  // Kind: the plan record's SlabKind; 17 takes the section's own member type.
  void FindSlabSection(const std::string& Name, std::int32_t Kind);
  void FindRPlateSection(const std::string& Name, std::int32_t Kind);

  // The ranking value of a girder (its height B) in the girder list of this
  // floor (of floor 1 for an "F" name); 0 when not found. Changes no result.
  float GirderHeight(const std::string& Name) const;

  // SegmentPos of segment Seg of plan line Line for member width W.
  void GirderOffset(const excavation::PlanFloorData& plan, int Line, int Seg, float W);
  // FootingShiftX and SegmentPos of plan point Point.
  void FootingOffset(const excavation::PlanFloorData& plan, int Point, float XSize, float YSize);

 private:
  // The girder list searched for Name and whether it is the foundation floor's.
  const std::vector<TGirderSecRec>* GirderListFor(const std::string& Name, int& floor) const;
  void FindSlabIn(const std::vector<TSlabSecRec>& list, std::size_t flagAt, const std::string& Name,
                  std::int32_t Kind, std::uint8_t& flag, SlabValues& vals);

  std::uint8_t ownMatched_ = 0;
  std::int32_t ownMatchIndex_ = 9999;
  std::int32_t ownKind_ = 1;
  float ownWallThick_ = 0;
  float ownSegmentPos_ = 0;
  const excavation::PlanSectionLists& lists_;
  const LowerItemTables& lower_;
};

}  // namespace mirn::plan
