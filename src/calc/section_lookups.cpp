/*
 * Answers questions about a section by scanning a section list from its start until the name
 * matches. Column, footing-column and girder lists are first picked by floor, while footings have
 * a single list. The girder value getters share one search and only read the record it finds.
 */
#include "calc/section_lookups.h"

namespace mirn::calc {

namespace {

// Returns 0 for an unknown name but 100 for a section whose switch byte is 0, so callers can tell
// the two apart. The first match decides, even if a later duplicate has its switch set.
template <class List>
std::int32_t EndValue(const List& list, const std::string& name, std::size_t sw, std::size_t value) {
  if (name.empty()) return 0;
  for (const auto& s : list) {
    if (s.Name() != name) continue;
    if (s.template GetAt<std::uint8_t>(sw) == 0) return 100;
    return s.template GetAt<std::int32_t>(value);
  }
  return 0;
}

// The floor number is itself the index, with no shift; a floor beyond the lists gives nullptr,
// which callers turn into their default.
template <class Lists>
const typename Lists::value_type* FloorList(const Lists& lists, int floor) {
  if (floor < 0 || static_cast<std::size_t>(floor) >= lists.size()) return nullptr;
  return &lists[static_cast<std::size_t>(floor)];
}

}  // namespace

std::int32_t ColumnEndValue(const CalcRun& run, const std::string& name) {
  const auto* list = FloorList(run.Store.Sections.ColumnLists, run.Floor);
  return list ? EndValue(*list, name, 321, 324) : 0;
}

std::int32_t BaseColumnEndValue(const CalcRun& run, const std::string& name) {
  const auto* list = FloorList(run.Store.Sections.BaseColumnLists, run.Floor);
  return list ? EndValue(*list, name, 321, 324) : 0;
}

std::int32_t FootingEndValue(const CalcRun& run, const std::string& name) {
  return EndValue(run.Store.Sections.FootingList, name, 249, 252);
}

// The result points into the store's list, so it must not be kept after that list changes.
const TGirderSecRec* GirderSectionOf(const CalcStore& store, const std::string& name, int floor) {
  if (name.empty()) return nullptr;
  // "FG1" asked for on floor 3 is searched in list 1 only; there is no second try on floor 3.
  const auto* list = FloorList(store.Sections.GirderLists, name[0] == 'F' || name[0] == 'f' ? 1 : floor);
  if (!list) return nullptr;
  for (const auto& s : *list) {
    if (s.Name() == name) return &s;
  }
  return nullptr;
}

float GirderSectionWidth(const CalcRun& run, const std::string& name) {
  const TGirderSecRec* g = GirderSectionOf(run.Store, name, run.Floor);
  return g ? g->WidthB() : 0.0f;
}

float GirderSectionDepth(const CalcRun& run, const std::string& name) {
  const TGirderSecRec* g = GirderSectionOf(run.Store, name, run.Floor);
  return g ? g->DepthB() : 0.0f;
}

float GirderSectionLevel(const CalcRun& run, const std::string& name) {
  const TGirderSecRec* g = GirderSectionOf(run.Store, name, run.Floor);
  return g ? g->TopLevel() : 0.0f;
}

}  // namespace mirn::calc
