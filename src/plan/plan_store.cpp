/*
 * Creates the plan store for a given number of floors and fills its grid and total items; the
 * excavation data is loaded elsewhere.
 */
#include "plan/plan_store.h"

#include "platform/files.h"

namespace mirn::plan {

TFszStore* Fsz = nullptr;

TFszStore::TFszStore(int floorCount) : sections(floorCount) {}

void TFszStore::ResetStateWords() {
  for (auto& p : grid.GridPoints) p.SetState(0);
  for (auto& s : grid.GridSegments) s.SetState(0);
  for (auto& p : plan.PlanPoints) p.SetState(0);
  for (auto& l : plan.PlanLines) l.SetState(0);
  for (auto& s : plan.Slabs) s.Set<std::int32_t, 0>(0);
  for (auto& s : plan.RPlates) s.Set<std::int32_t, 0>(0);
}

bool LoadStoreGrid(TFszStore& store, const std::string& workPath) {
  // The first name that exists decides: a damaged VEGrid.mrn throws and does not fall back to the
  // second.
  for (const char* name : {"VEGrid.mrn", grid::kGridFileName}) {
    std::string path = files::Join(workPath, name);
    if (files::FileExists(path)) {
      grid::ClearGridData(store.grid);
      return grid::ReadGridFile(path, store.grid);
    }
  }
  return false;
}

void SetStoreAddItems(TFszStore& store, std::vector<totals::TAddItemRec> items) {
  store.items.AddItems = std::move(items);
  store.items.PendingPart = 0;
  // The cut counts CP932 bytes, so three double-byte characters fit.
  store.items.PendingName =
      store.items.AddItems.empty() ? std::string() : CutToCp932Length(store.items.AddItems[0].Name(), 6);
}

}  // namespace mirn::plan
