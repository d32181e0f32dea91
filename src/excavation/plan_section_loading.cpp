/*
 * Loads the plan's section lists and opening tables from the work folder into one
 * PlanSectionLists, one kind per call or all kinds in turn. Each call rereads the counts first,
 * because the list readers take their record numbers from them. A list is then read and its
 * records are checked. One damaged record empties the whole list, so later code sees either a
 * complete list or none. Findings are gathered as texts and returned, and loading carries on past
 * them.
 */
#include "excavation/plan_section_loading.h"

#include <algorithm>
#include <cstring>

#include "lists/section_lists.h"
#include "specs/record_files.h"

namespace mirn::excavation {

// The per-floor lists have floorCount + 1 entries, so a floor number is the index itself and entry
// 0 stays empty. The sizes use the clamped member, which is declared first and so is initialised
// before them: 250 floors become 100, giving 101 entries.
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
  // Nothing is written to out here, so the caller must have cleared it beforehand.
  if (!data || data->size() < 4) return;
  std::int32_t n;
  // Copied bytewise because the buffer need not be aligned for an int32.
  std::memcpy(&n, data->data(), 4);
  RecordStream s(name, Bytes(data->begin() + 4, data->end()), &issues);
  s.Read(n, out);
}

// The counts the plan reads; a negative one makes the counts file damaged,
// read as a missing file's (every count 0).
void CheckCounts(PlanSectionLists& lists, const char* file, std::vector<std::string>& issues) {
  const auto& c = lists.SectionCounts;
  for (int i = 0; i <= TSectionCountsRec::kWalls; ++i) {
    if (i == 1 || c.Count(i) >= 0) continue;  // entry 1 is not read
    issues.push_back(std::string("「") + file + "」の " + std::to_string(i + 1) + " 番目の数が負（" +
                     std::to_string(c.Count(i)) + "）のため、断面リストを読み込みませんでした。");
    // c refers to this same record, so the message has to be built before the reset.
    lists.SectionCounts = TSectionCountsRec();
    return;
  }
}

// A damaged section (SectionDamage) makes the file damaged: the list is
// read as a missing file's (empty), with a message naming the file.
template <typename R>
bool NamesWhole(const std::vector<R>& list, const char* file, std::size_t& index, std::vector<std::string>& issues) {
  for (const R& r : list) {
    // Raised before the test, so messages count from 1. The caller owns the index and can run it
    // on over several lists: after a floor of 3 records, the second of the next floor is number 5.
    ++index;
    if (const char* what = SectionDamage(r)) {
      issues.push_back(std::string("「") + file + "」の " + std::to_string(index) + " 件目の" + what +
                       "が壊れているため、この一覧を読み込みませんでした。");
      return false;
    }
  }
  return true;
}

template <typename R>
void DropDamaged(std::vector<R>& list, const char* file, std::vector<std::string>& issues) {
  std::size_t index = 0;
  if (!NamesWhole(list, file, index, issues)) list.clear();
}

template <typename R>
void DropDamagedFloors(std::vector<std::vector<R>>& lists, int first, int floors, const char* file,
                       std::vector<std::string>& issues) {
  std::size_t index = 0;
  for (int f = first; f <= floors; ++f) {
    if (NamesWhole(lists[f], file, index, issues)) continue;
    // All floors come from one file, so floors that already passed the check are emptied as well.
    for (int g = first; g <= floors; ++g) lists[g].clear();
    return;
  }
}

// A damaged strip-footing name: every girder gets "なし", as without the
// names file.
void CheckStripNames(PlanSectionLists& lists, const char* file, std::vector<std::string>& issues) {
  std::size_t index = 0;
  for (int f = 1; f <= lists.floorCount; ++f) {
    for (const auto& n : lists.NunoNameList[f]) {
      ++index;
      if (!SectionDamage(n)) continue;
      issues.push_back(std::string("「") + file + "」の " + std::to_string(index) +
                       " 件目の名称が壊れているため、布基礎の名称を読み込みませんでした。");
      // Sized by the girder lists, so each girder keeps a name at its own index.
      for (int g = 1; g <= lists.floorCount; ++g)
        lists.NunoNameList[g].assign(lists.GirderSecList[g].size(), TNunoNameRec::Of(kNoStripFooting));
      return;
    }
  }
}

}  // namespace

std::vector<std::string> LoadSectionLists(int kind, PlanSectionLists& lists, const std::string& workPath) {
  const SectionFileNames names = InputSectionFiles(workPath);
  ListFileReader in(workPath);
  in.SetCountsFile(names.counts);
  const int floors = lists.floorCount;

  std::vector<std::string> issues;
  ReadSectionCounts(in, names.counts, lists.SectionCounts);
  CheckCounts(lists, names.counts, issues);
  auto count = [&](int index) { return lists.SectionCounts.Count(index); };

  switch (kind) {
    case kLoadFootings:
      ReadSectionList(in, names.footing, count(TSectionCountsRec::kFootings), lists.FootingSecList);
      DropDamaged(lists.FootingSecList, names.footing, issues);
      break;
    case kLoadColumns:
      ReadColumnLists(in, names.column, lists.SectionCounts, floors, lists.ColumnSecList);
      // Column lists start at floor 2; entry 1 is not checked.
      DropDamagedFloors(lists.ColumnSecList, 2, floors, names.column, issues);
      break;
    case kLoadGirders:
      ReadGirderLists(in, names, lists.SectionCounts, floors, lists.GirderSecList, lists.NunoNameList);
      DropDamagedFloors(lists.GirderSecList, 1, floors, names.girder, issues);
      // Has to follow the girder check: if that emptied the girders, their names go too, keeping
      // both lists parallel and leaving no names to report below.
      for (int f = 1; f <= floors; ++f) lists.NunoNameList[f].resize(lists.GirderSecList[f].size());
      CheckStripNames(lists, names.nuno, issues);
      break;
    case kLoadMatSlabs:
      ReadSectionList(in, names.matSlab, count(TSectionCountsRec::kMatSlabs), lists.RPlateSecList);
      DropDamaged(lists.RPlateSecList, names.matSlab, issues);
      break;
    case kLoadSlabs:
      ReadSectionList(in, names.slab, count(TSectionCountsRec::kSlabs), lists.SlabSecList);
      DropDamaged(lists.SlabSecList, names.slab, issues);
      break;
    case kLoadWalls:
      ReadSectionList(in, names.wall, count(TSectionCountsRec::kWalls), lists.WallSecList);
      DropDamaged(lists.WallSecList, names.wall, issues);
      break;
    case kLoadOpenings:
      lists.TategList.clear();
      lists.TategWallList.clear();
      lists.TategCount = 0;
      ReadCounted(in, "Tateg.mrn", lists.TategList, issues);
      // Taken from the records actually read, not from the number stored in the file.
      lists.TategCount = static_cast<std::int32_t>(lists.TategList.size());
      ReadCounted(in, "TategWallG.mrn", lists.TategWallList, issues);
      break;
    // An unknown kind changes no list, though the counts have been reread by then.
    default:
      break;
  }
  // The reader's own findings go ahead of the damage found in the records.
  issues.insert(issues.begin(), in.Issues().begin(), in.Issues().end());
  return issues;
}

std::vector<std::string> LoadAllSectionLists(PlanSectionLists& lists, const std::string& workPath) {
  std::vector<std::string> issues;
  // Relies on the kinds being consecutive values. A bad counts file would otherwise be reported
  // seven times, so equal texts are kept once, in order of first appearance.
  for (int kind = kLoadFootings; kind <= kLoadOpenings; ++kind) {
    // The counts file is read for every kind: each finding once.
    for (auto& issue : LoadSectionLists(kind, lists, workPath))
      if (std::find(issues.begin(), issues.end(), issue) == issues.end()) issues.push_back(std::move(issue));
  }
  return issues;
}

}  // namespace mirn::excavation
