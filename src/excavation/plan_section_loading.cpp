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

  lists.SectionCounts = TSectionCountsRec();
  if (auto data = in.Open(names.counts)) {
    std::size_t n = std::min(data->size(), TSectionCountsRec::kSize);
    std::memcpy(lists.SectionCounts.Raw().data(), data->data(), n);
    if (n < TSectionCountsRec::kSize) in.ReportShort(names.counts, TSectionCountsRec::kSize, data->size());
  }
  auto count = [&](int index) { return lists.SectionCounts.Count(index); };

  std::vector<std::string> issues;
  switch (kind) {
    case kLoadFootings:
      lists.FootingSecList.clear();
      if (auto f = in.Stream(names.footing)) f->Read(count(TSectionCountsRec::kFootings), lists.FootingSecList);
      break;
    case kLoadColumns:
      for (int fl = 2; fl <= floors; ++fl) lists.ColumnSecList[fl].clear();
      if (auto f = in.Stream(names.column)) {
        for (int fl = 2; fl <= floors; ++fl) f->Read(count(TSectionCountsRec::Columns(fl)), lists.ColumnSecList[fl]);
      }
      break;
    case kLoadGirders:
      for (int fl = 1; fl <= floors; ++fl) {
        lists.GirderSecList[fl].clear();
        lists.NunoNameList[fl].clear();
      }
      if (auto f = in.Stream(names.girder)) {
        for (int fl = 1; fl <= floors; ++fl) f->Read(count(TSectionCountsRec::Girders(fl)), lists.GirderSecList[fl]);
      }
      if (auto f = in.Stream(names.nuno)) {
        for (int fl = 1; fl <= floors; ++fl) f->Read(count(TSectionCountsRec::Girders(fl)), lists.NunoNameList[fl]);
      } else {
        // One "なし" per girder read, so that the names run parallel to them.
        for (int fl = 1; fl <= floors; ++fl) {
          lists.NunoNameList[fl].assign(lists.GirderSecList[fl].size(), TNunoNameRec::Of(kNoStripFooting));
        }
      }
      break;
    case kLoadMatSlabs:
      lists.RPlateSecList.clear();
      if (auto f = in.Stream(names.matSlab)) f->Read(count(TSectionCountsRec::kMatSlabs), lists.RPlateSecList);
      break;
    case kLoadSlabs:
      lists.SlabSecList.clear();
      if (auto f = in.Stream(names.slab)) f->Read(count(TSectionCountsRec::kSlabs), lists.SlabSecList);
      break;
    case kLoadWalls:
      lists.WallSecList.clear();
      if (auto f = in.Stream(names.wall)) f->Read(count(TSectionCountsRec::kWalls), lists.WallSecList);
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
