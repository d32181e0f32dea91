#include "excavation/plan_section_loading.h"

#include <algorithm>
#include <cstring>

#include "lists/section_lists.h"
#include "specs/record_files.h"

namespace mirn::excavation {

PlanSectionLists::PlanSectionLists(int floors)
    : floorCount(std::clamp(floors, 1, kMaxPlanFloors)),
      ColumnSecList(static_cast<std::size_t>(floorCount) + 1),
      GirderSecList(static_cast<std::size_t>(floorCount) + 1),
      NunoNameList(static_cast<std::size_t>(floorCount) + 1) {}

namespace {

// An int32 count, then that many records; only whole records are taken.
template <typename R>
void ReadCounted(const ListFileReader& in, const std::string& name, std::vector<R>& out,
                 std::vector<std::string>& issues) {
  auto data = in.Open(name);
  if (!data || data->size() < 4) return;
  std::int32_t n;
  std::memcpy(&n, data->data(), 4);
  RecordStream s(name, Bytes(data->begin() + 4, data->end()), &issues);
  s.Read(n, out);
}

}  // namespace

std::vector<std::string> LoadSectionLists(int kind, PlanSectionLists& lists, const std::string& workPath) {
  const SectionFileNames& names = SectionFilesOf(ListFamily::Input);
  ListFileReader in(workPath);
  const int floors = lists.floorCount;

  ReadSectionCounts(in, names.counts, lists.SectionCounts);
  auto count = [&](int index) { return lists.SectionCounts.Count(index); };

  std::vector<std::string> issues;
  switch (kind) {
    case kLoadFootings:
      ReadSectionList(in, names.footing, count(TSectionCountsRec::kFootings), lists.FootingSecList);
      break;
    case kLoadColumns:
      ReadColumnLists(in, names.column, lists.SectionCounts, floors, lists.ColumnSecList);
      break;
    case kLoadGirders:
      ReadGirderLists(in, names, lists.SectionCounts, floors, lists.GirderSecList, lists.NunoNameList);
      break;
    case kLoadMatSlabs:
      ReadSectionList(in, names.matSlab, count(TSectionCountsRec::kMatSlabs), lists.RPlateSecList);
      break;
    case kLoadSlabs:
      ReadSectionList(in, names.slab, count(TSectionCountsRec::kSlabs), lists.SlabSecList);
      break;
    case kLoadWalls:
      ReadSectionList(in, names.wall, count(TSectionCountsRec::kWalls), lists.WallSecList);
      break;
    case kLoadOpenings:
      lists.TategList.clear();
      lists.TategWallList.clear();
      lists.TategCount = 0;
      ReadCounted(in, "Tateg.mrn", lists.TategList, issues);
      lists.TategCount = static_cast<std::int32_t>(lists.TategList.size());
      ReadCounted(in, "TategWallG.mrn", lists.TategWallList, issues);
      break;
    default:
      break;
  }
  issues.insert(issues.begin(), in.Issues().begin(), in.Issues().end());
  return issues;
}

std::vector<std::string> LoadAllSectionLists(PlanSectionLists& lists, const std::string& workPath) {
  std::vector<std::string> issues;
  for (int kind = kLoadFootings; kind <= kLoadOpenings; ++kind) {
    auto more = LoadSectionLists(kind, lists, workPath);
    issues.insert(issues.end(), more.begin(), more.end());
  }
  return issues;
}

}  // namespace mirn::excavation
