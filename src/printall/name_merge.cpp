/*
 * Folds the kind names of one project after another into a shared merged record, then puts the
 * rebar and weld names in printing order. Name_DataSyukei runs once per project and gives a name a
 * slot only when no slot holds the same kind yet. Name_Data_Sort runs after the last project,
 * because a later merge would fill free slots without regard to the order. Both sort keys go
 * through one comparison in CP932 bytes.
 */
#include "printall/merge.h"

#include "core/text_helpers.h"
#include "platform/text.h"

namespace mirn {

namespace {

constexpr const char* kOther = "その他";

struct Family {
  const char* stem;
  int count;
  bool rebar;
};

constexpr Family kFamilies[] = {
    {wf::ConcreteName, kConcreteSlots, false},
    {wf::FormworkName, kFormworkSlots, false},
    {wf::RebarName, kRebarSlots, true},
    {wf::WeldName, kWeldSlots, false},
};

void ClearRebarNumbers(WorkRecord& r, int i) {
  r.SetNum(FieldName(wf::UnitWeight, i), 0);
  r.SetNum(FieldName(wf::LossRate, i), 0);
}

// The sort order: HanToZen of the keys, compared as CP932 bytes.
bool KeyGreater(const std::string& a, const std::string& b) {
  // std::string compares its chars as unsigned bytes, so CP932 lead bytes rank above ASCII.
  return HanToZenCp932(ToCp932(a)) > HanToZenCp932(ToCp932(b));
}

}  // namespace

void Name_DataSyukei(WorkRecord& merged, const WorkRecord& project) {
  merged.SetNum(wf::RecordNo, 1);
  // Each call zeroes the merged unit weights and loss rates, so they can be filled only after the
  // last project's names are in.
  for (int i = 1; i <= kRebarSlots; ++i) ClearRebarNumbers(merged, i);
  for (const Family& fam : kFamilies) {
    for (int i = 1; i <= fam.count; ++i) {
      const std::string name = project.Text(FieldName(fam.stem, i));
      // A slot the project leaves empty is no kind of its own.
      if (Trim(name).empty()) continue;
      bool found = false;
      int firstEmpty = 0;
      // The search goes on past an empty slot, since the same kind may sit behind a gap; only
      // without a match is the first gap used.
      for (int j = 1; j <= fam.count; ++j) {
        const std::string have = merged.Text(FieldName(fam.stem, j));
        if (Trim(have).empty()) {
          if (!firstEmpty) firstEmpty = j;
          continue;
        }
        if (SameKind(have, name)) {
          found = true;
          break;
        }
      }
      if (found) continue;
      // With every slot taken, the last one is renamed その他 and becomes the catch-all; further new
      // names write the same text there again.
      const int slot = firstEmpty ? firstEmpty : fam.count;
      merged.SetText(FieldName(fam.stem, slot), firstEmpty ? name : kOther);
      if (fam.rebar) ClearRebarNumbers(merged, slot);
    }
  }
  // The areas add up over the projects, so a project must be merged once only; the unit kind below
  // is simply that of the latest project.
  for (const char* area : {wf::BuildingArea, wf::TotalFloorArea, wf::ConstructionArea})
    merged.Add(area, project.Num(area));
  merged.SetText(wf::UnitKind, project.Text(wf::UnitKind));
  merged.SetText(wf::RebarFlags, std::string(kRebarSlots, '0'));
  merged.SetText(wf::WeldFlags, std::string(kWeldSlots, '0'));
}

std::string RebarSortKey(const std::string& name) { return name == kOther ? std::string("ﾒ") + name : name; }

// A name with a slash gets one ﾈ in front and the bare "/" gets two: "a/b" gives "ﾈa/b", "/" gives
// "ﾈﾈ/".
std::string WeldSortKey(const std::string& name) {
  std::string key = RebarSortKey(name);
  if (name == "/") key = "ﾈ" + key;
  if (name.find('/') != std::string::npos) key = "ﾈ" + key;
  return key;
}

void Name_Data_Sort(WorkRecord& merged) {
  for (int i = 1; i <= kRebarSlots; ++i) {
    for (int j = i; j <= kRebarSlots; ++j) {
      const std::string a = Trim(merged.Text(FieldName(wf::RebarName, i)));
      const std::string b = Trim(merged.Text(FieldName(wf::RebarName, j)));
      // An empty slot i swaps with whatever j holds, and an empty j never moves forward, so blanks
      // end up last. For example "", "B", "A" becomes "B", "", "A", then "A", "", "B", and with i
      // = 2 "A", "B", "".
      if ((KeyGreater(RebarSortKey(a), RebarSortKey(b)) && !b.empty()) || a.empty()) {
        // Weight and loss rate travel with their name; all four numbers are read before the first
        // write overwrites them.
        const double wa = merged.Num(FieldName(wf::UnitWeight, i)), la = merged.Num(FieldName(wf::LossRate, i));
        const double wb = merged.Num(FieldName(wf::UnitWeight, j)), lb = merged.Num(FieldName(wf::LossRate, j));
        merged.SetText(FieldName(wf::RebarName, i), b);
        merged.SetNum(FieldName(wf::UnitWeight, i), wb);
        merged.SetNum(FieldName(wf::LossRate, i), lb);
        merged.SetText(FieldName(wf::RebarName, j), a);
        merged.SetNum(FieldName(wf::UnitWeight, j), wa);
        merged.SetNum(FieldName(wf::LossRate, j), la);
      }
    }
  }
  for (int i = 1; i <= kWeldSlots; ++i) {
    for (int j = i; j <= kWeldSlots; ++j) {
      const std::string a = Trim(merged.Text(FieldName(wf::WeldName, i)));
      const std::string b = Trim(merged.Text(FieldName(wf::WeldName, j)));
      if ((KeyGreater(WeldSortKey(a), WeldSortKey(b)) && !b.empty()) || a.empty()) {
        merged.SetText(FieldName(wf::WeldName, i), b);
        merged.SetText(FieldName(wf::WeldName, j), a);
      }
    }
  }
}

}  // namespace mirn
