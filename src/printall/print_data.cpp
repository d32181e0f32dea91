/*
 * Copies the project grid and the merged tables into the flat records that the page printers read.
 * Both entry points clear their target first, so nothing from an earlier run remains.
 * Print_DataMove keeps the slot order it finds, so merging and sorting must be finished before it
 * is called. Amounts change from double to Currency on the way.
 */
#include "printall/print_data.h"

#include <algorithm>

#include "core/text_helpers.h"
#include "platform/text.h"

namespace mirn {

namespace {

Currency Cur(const WorkRecord& r, const std::string& field) { return Currency::FromDouble(r.Num(field)); }

// The level-4 all-floors rows of member classes in 部材区分 order.
std::vector<const WorkRecord*> AllFloorRows(const std::vector<WorkRecord>& rows) {
  // The pointers refer into the caller's rows, which must stay unchanged while the result is in
  // use.
  std::vector<const WorkRecord*> out;
  for (const WorkRecord& r : rows)
    if (r.Int(wf::Level) == kTotalLevel && r.Int(wf::FloorClass) == kAllKey && r.Int(wf::MemberClass) >= 0 &&
        r.Int(wf::MemberClass) <= 9999)
      out.push_back(&r);
  // Rows of the same member class follow item number and then record number, so the order does not
  // depend on how the projects were merged.
  std::stable_sort(out.begin(), out.end(), [](const WorkRecord* a, const WorkRecord* b) {
    if (a->Int(wf::MemberClass) != b->Int(wf::MemberClass)) return a->Int(wf::MemberClass) < b->Int(wf::MemberClass);
    if (a->Int(wf::ItemNo) != b->Int(wf::ItemNo)) return a->Int(wf::ItemNo) < b->Int(wf::ItemNo);
    return a->Int(wf::RecordNo) < b->Int(wf::RecordNo);
  });
  return out;
}

}  // namespace

void Print_NameMove(const std::vector<ProjectRow>& rows, TProjectListRec& list) {
  list = TProjectListRec{};
  list.Title = "選択物件一覧表";
  int n = 0;
  // Row 0 is skipped, and the bound keeps the entry index inside the 20 entries of the list.
  // Unnamed rows leave no gap: names in rows 2 and 5 become entries "01" and "02".
  for (std::size_t r = 1; r < rows.size() && r <= kProjectRows; ++r) {
    if (rows[r].name.empty()) continue;
    TProjectListEntry& e = list.Entries[static_cast<std::size_t>(n)];
    ++n;
    e.ProjectNo = ZeroPad(2, n);
    e.ProjectName = CutToCp932Length(rows[r].name, 80);
    e.ProjectFolder = CutToCp932Length(rows[r].folder, 80);
  }
}

void Print_DataMove(const MergedTables& merged, TPrintDataRec& data) {
  data = TPrintDataRec{};
  const WorkRecord& n = merged.name;
  // Stays 1 until a row with a member class in 1..15 is copied, so amounts of zero still count as
  // data.
  data.Empty = 1;
  data.UnitKind = CutToCp932Length(n.Text(wf::UnitKind), 1);
  data.Title = "総集計表";
  data.BuildingArea = Cur(n, wf::BuildingArea);
  data.TotalFloorArea = Cur(n, wf::TotalFloorArea);
  data.ConstructionArea = Cur(n, wf::ConstructionArea);
  for (int i = 1; i <= kConcreteSlots; ++i) data.ConcreteNames[i] = n.Text(FieldName(wf::ConcreteName, i));
  for (int i = 1; i <= kFormworkSlots; ++i) data.FormworkNames[i] = n.Text(FieldName(wf::FormworkName, i));
  for (int i = 1; i <= kRebarSlots; ++i) {
    data.RebarNames[i] = n.Text(FieldName(wf::RebarName, i));
    data.UnitWeights[i] = Cur(n, FieldName(wf::UnitWeight, i));
    data.LossRates[i] = Cur(n, FieldName(wf::LossRate, i));
  }
  for (int i = 1; i <= kWeldSlots; ++i) data.WeldNames[i] = n.Text(FieldName(wf::WeldName, i));

  int moved = 0;
  for (const WorkRecord* row : AllFloorRows(merged.levels)) {
    if (moved >= kMemberSlots) break;
    const int s = row->Int(wf::MemberClass);
    ++moved;
    if (s < 1 || s > kMemberSlots) continue;
    data.Empty = 0;
    // The member class itself is the second index, so each column belongs to a fixed slot and
    // classes without a row keep zeros. Values are assigned, not added.
    for (int i = 1; i <= kConcreteSlots; ++i) data.Concrete[i][s] = Cur(*row, FieldName(wf::Concrete, i));
    for (int i = 1; i <= kFormworkSlots; ++i) data.Formwork[i][s] = Cur(*row, FieldName(wf::Formwork, i));
    for (int i = 1; i <= kEarthworkItems; ++i) data.Earthwork[i][s] = Cur(*row, FieldName(wf::Earthwork, i));
    // Starts at zero for each member class and sums the weights of its rebar kinds after their
    // conversion, so the total agrees with the converted parts.
    Currency kg;
    for (int i = 1; i <= kRebarSlots; ++i) {
      data.Rebar[i][s] = Cur(*row, FieldName(wf::Rebar, i));
      kg += Cur(*row, FieldName(wf::RebarKg, i));
    }
    data.RebarKgTotal[s] = kg;
    for (int i = 1; i <= kWeldSlots; ++i) data.Weld[i][s] = Cur(*row, FieldName(wf::Weld, i));
  }
  const std::string rf = n.Text(wf::RebarFlags), wfl = n.Text(wf::WeldFlags);
  // Slots count from 1 and characters from 0. A missing character or one that is no digit gives 0:
  // "01" sets slot 2 to 1 and leaves the rest at 0.
  for (int i = 1; i <= kRebarSlots; ++i)
    data.RebarFlags[i] = i <= static_cast<int>(rf.size()) && rf[i - 1] >= '0' && rf[i - 1] <= '9' ? rf[i - 1] - '0' : 0;
  for (int i = 1; i <= kWeldSlots; ++i)
    data.WeldFlags[i] = i <= static_cast<int>(wfl.size()) && wfl[i - 1] >= '0' && wfl[i - 1] <= '9' ? wfl[i - 1] - '0' : 0;
}

}  // namespace mirn
