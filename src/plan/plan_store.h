#pragma once
// The earthwork plan store: every datum of the floor being edited in the
// earthwork plan window, one struct per group. The window owns one instance
// per opening, reached through Fsz while it is open.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "excavation/excavation_store.h"
#include "excavation/extra_digging_register.h"
#include "excavation/member_outline_state.h"
#include "excavation/plan_files.h"
#include "excavation/plan_section_loading.h"
#include "grid/grid_file.h"
#include "plan/pick_state.h"
#include "totals/add_items.h"
// After the groups above: the section and print state.
#include "plan/section_state.h"

namespace mirn::plan {

// Member kinds the drawing and frame routines work on (PlanItemKind).
enum PlanItemKinds : std::int32_t {
  kItemFooting = 1,
  kItemGirder = 2,
  kItemMatSlab = 3,
  kItemSlab = 4,
  kItemWall = 5,
  kItemExcavation = 6,
  kItemNone = 9999,
};

// Total items of "AddKT1.mrn" and the free frame tool's chosen item.
struct AddItemGroup {
  std::vector<totals::TAddItemRec> AddItems;
  std::int32_t PendingPart = 0;  // 0 根切, 6 すき取
  std::string PendingName;       // chosen item's name, cut to 6 bytes
};

// Extents, scale and origin of the plan drawing, recomputed by every repaint.
struct PlanViewState {
  float PlanMinX = 0, PlanMaxX = 0, PlanMinY = 0, PlanMaxY = 0;
  float PlanSizeX = 0, PlanSizeY = 0;
  float PlanScale = 0;  // device units per millimetre
  float PrintScale = 0;
  std::int32_t PlanOriginX = 0, PlanOriginY = 0;
  std::int32_t ViewCentreX = 0, ViewCentreY = 0;
  float PendingPointX = 0, PendingPointY = 0;
  // Where the drawing itself lies: the extents of the last calculation
  // without the origin they start from (all 0 for an empty drawing).
  float ReachMinX = 0, ReachMaxX = 0, ReachMinY = 0, ReachMaxY = 0;
  // Scroll positions of the plan last applied to the two street rulers.
  std::int32_t RulerScrollX = 0, RulerScrollY = 0;
};

// The window's interaction state: what the tools, the hover test and the
// mouse handling share. 9999 in an index means none. The reference line of
// the tools is SharedGeometry()'s ExtPointAX..ExtPointBY.
struct InteractionState {
  std::int32_t PickKind = 9999;  // mode to return to after a calculation
  std::int32_t ToolArmed = 0;
  std::uint8_t Dragging = 0;
  std::array<std::int32_t, 4> DragRect{};
  std::int32_t ClickX = 0, ClickY = 0;
  std::int32_t MouseX = 0, MouseY = 0;
  std::int32_t RightButton = 0;
  std::int32_t HitIndex = 9999, HitIndex2 = 9999, HitVertex = 9999;
  std::int32_t HitPixelX = 9999, HitPixelY = 9999;
  std::uint8_t HitFound = 0, HitFound2 = 0;
  std::int32_t PrevHit = 9999, PrevHitGroup = 9999;
  std::int32_t PickedPoint = 9999, PickedLine = 9999;
  std::int32_t HoverElement = -1;  // the element under the cursor, -1 for none
  std::uint8_t SidesCut = 0;  // the last side of a picked frame cut to length
  // Ends of the side being cut (mode 77) and how many are given.
  float CutPointX1 = 0, CutPointY1 = 0, CutPointX2 = 0, CutPointY2 = 0;
  std::int32_t CutPointCount = 0;
  std::int32_t PickedElemCount = 0;  // elements picked by the listing tool
  // Where each element listed by D調整 was clicked (plan m), by element.
  std::map<std::int32_t, std::array<float, 2>> ListedAt;
  std::uint8_t SelActive = 0;
  std::uint8_t UndoEmpty = 1;  // 1: no snapshot to restore
  std::uint8_t MassAdded = 0;
  std::uint8_t DeleteMembers = 0;
  std::uint8_t SectionViewOn = 0;
  std::int32_t SectionPickLine = 9999;
  float RefFootX = 0, RefFootY = 0;
  float RefOffsetX = 100, RefOffsetY = 100;
  std::uint8_t PrintingPlan = 0;
};

class TFszStore {
 public:
  // floorCount of the open project (1..100): the per-floor section lists.
  explicit TFszStore(int floorCount);
  TFszStore(const TFszStore&) = delete;
  TFszStore& operator=(const TFszStore&) = delete;

  int FloorCount() const { return sections.floorCount; }

  grid::GridData grid{grid::kPlanGridCapacity};
  excavation::PlanFloorData plan;
  excavation::PlanSectionLists sections;
  AddItemGroup items;
  excavation::ExcavationGroup exca;
  excavation::RegisterGroup yobori;
  std::int32_t PlanItemKind = kItemFooting;
  PlanViewState view;
  InteractionState ui;
  PickWork pick;
  // The outline buffers of the member routines.
  excavation::MemberOutlineState outline;
  // The vertical section view and the drawing print.
  SectionState section;
  DrawingPrintState print;

  // Sets the state word (first int32) of every grid point, grid segment,
  // plan point, plan-line segment, slab and mat slab to 0.
  void ResetStateWords();
};

// The store of the open plan window; null while it is closed.
extern TFszStore* Fsz;

// Reads "VEGrid.mrn" when it exists, else "Grid.mrn", into the grid group.
// False when neither exists (the grid stays empty). Throws DamagedData.
bool LoadStoreGrid(TFszStore& store, const std::string& workPath);

// Takes the total items (totals::LoadPlanAddItems) and selects item 0.
void SetStoreAddItems(TFszStore& store, std::vector<totals::TAddItemRec> items);

}  // namespace mirn::plan
