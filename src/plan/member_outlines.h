#pragma once
// Member outlines of the plan: the footing or column standing on a plan
// point, and the band of a girder or wall run cut back at its ends to the
// column standing there or to the member crossing there, with the bottom
// level of the member's excavation. Results go to the outline buffers
// (excavation::MemberOutlineState); the section lookups hold WallThick and
// SegmentPos.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "excavation/member_outline_state.h"
#include "geometry/geometry.h"
#include "plan/plan_store.h"
#include "plan/section_lookups.h"

namespace mirn::plan {

// The member end fields of a segment (girder or wall, straight or arc).
struct MemberEnds {
  std::int32_t from = 0;
  std::int32_t to = 0;
};
MemberEnds EndsOf(const excavation::TPlanLineRec& seg, bool wall);
MemberEnds EndsOf(const excavation::TPlanLineRec& seg, bool wall, std::int32_t kind);

// The first and last segment of the member run containing seg: back to a
// start value of 0 or more, on to an end value of 0 or more, the fields
// chosen by the kind of seg. Without such a segment the line's first (last).
void RunBounds(const excavation::PlanFloorData& plan, int line, int seg, bool wall, int& first, int& last);

// A name containing "G" or "g".
bool IsGName(const std::string& name);
// A name beginning with "F" or "f".
bool IsFName(const std::string& name);

class MemberOutlines {
 public:
  // floorLevel: the current floor's level from the project header (wall tops).
  MemberOutlines(TFszStore& store, SectionLookups& lookups, excavation::MemberOutlineState& state, float floorLevel)
      : store_(store), lk_(lookups), ob_(state), floorLevel_(floorLevel) {}

  // Fills the footing buffers with the member of plan point `point` (or,
  // while plan.UpperPass is set, with the column of the floor above standing
  // there). Returns the member's name, empty when nothing was built.
  std::string BuildFootingOutline(int point);
  // Whether the last footing outline was a column.
  bool LastWasColumn() const { return lastColumn_; }
  // For a walk over the plan (the floor above unchanged meanwhile): the
  // points of the floor above by x, so that the column standing on a plan
  // point is found without reading them all.
  void IndexUpperPoints();
  void ForgetUpperPoints() { upperByX_.reset(); }

  // Fills the girder buffers with the run first..last of plan line `line`
  // (girder, or wall while PlanItemKind is 5). False when nothing was built.
  bool BuildGirderOutline(int line, int first, int last);

  void FindCrossingMembers(int line, int first, int last, const std::string& name, int point);
  // 1 / 2 (straight / arc band of an entry of code 1), 10001 / 10002 (code
  // 3), 9999 for an entry not to be used. The straight band goes to the
  // footing buffers (8 points), an arc band to CrossArcs.
  int CrossMemberOutline(int entry);
  void ArcLineCut(int line, int first, int last);

  std::array<TArcRec, 2> CrossArcs{};

 private:
  struct Band;
  bool MakeBand(int line, int first, int last, float extend, Band& band);
  void CutEnds(int line, int first, int last, const std::string& name);

  TFszStore& store_;
  SectionLookups& lk_;
  excavation::MemberOutlineState& ob_;
  float floorLevel_;
  bool lastColumn_ = false;
  // The point of the floor above within 0.001 of p, the first of them; -1
  // when none.
  int UpperPointAt(long double x, long double y) const;
  std::optional<std::vector<std::pair<float, int>>> upperByX_;
  // The band of the run in hand lengthened by 10 m at both ends.
  std::array<float, 8> farX_{}, farY_{};
};

}  // namespace mirn::plan
