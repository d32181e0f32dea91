/*
 * Adds one project's total rows and rebar weights into the merged tables. Projects may list the
 * same materials in different slots, so Lvl2_DataSyukei first maps each project slot to a merged
 * slot by name, then adds the amounts class by class, and last turns the rebar amounts into
 * weights. The merged names must be settled before the call, because the maps are built from them.
 */
#include "printall/merge.h"

#include <algorithm>
#include <cstdlib>

#include "core/text_helpers.h"
#include "platform/record.h"
#include "platform/text.h"
#include "printall/page_frame.h"

namespace mirn {

namespace {

// Project slot i -> the first merged slot of the same, non-empty name, else
// the family's last slot.
std::vector<int> SlotMap(const WorkRecord& merged, const WorkRecord& project, const char* stem, int count) {
  // Starting at count sends unmatched names to the last slot. With 5 slots, a name found in merged
  // slot 2 maps to 2 and an unknown one to 5; several project slots may share a target, where
  // their amounts add up.
  std::vector<int> map(static_cast<std::size_t>(count) + 1, count);
  for (int i = 1; i <= count; ++i) {
    const std::string name = project.Text(FieldName(stem, i));
    for (int j = 1; j <= count; ++j) {
      const std::string have = merged.Text(FieldName(stem, j));
      if (!Trim(have).empty() && SameKind(have, name)) {
        map[static_cast<std::size_t>(i)] = j;
        break;
      }
    }
  }
  return map;
}

std::vector<int> LoadFlags(const std::string& text, int count) {
  std::vector<int> flags(static_cast<std::size_t>(count) + 1, 0);
  // Positions past the end of the text count as 0, so "101" with a count of 5 gives 1, 0, 1, 0, 0.
  // FlagText then writes the full length back.
  for (int i = 1; i <= count; ++i)
    flags[static_cast<std::size_t>(i)] = i <= static_cast<int>(text.size()) && text[static_cast<std::size_t>(i - 1)] != '0';
  return flags;
}

std::string FlagText(const std::vector<int>& flags) {
  std::string s;
  for (std::size_t i = 1; i < flags.size(); ++i) s += flags[i] ? '1' : '0';
  return s;
}

// merged[field] += value, where value is the project's field `from` of
// `table`: a sum beyond the volume limit is damage of that table.
void AddChecked(WorkRecord& merged, const std::string& field, double value, const std::string& from,
                const char* table) {
  // The sum is stored first and checked afterwards, since the limit applies to the merged total
  // and not to the single value.
  merged.Add(field, value);
  ReadingFile(table, [&] { return CheckedValue(merged.Num(field), kMaxVolume, "項目 " + from + " の合計"); });
}

}  // namespace

std::string MemberClassName(int memberClass, const std::array<std::string, 3>& miscNames) {
  return MemberSlotCaption(memberClass, miscNames);
}

bool UnitIsKg(const std::string& unitKind) { return std::strtoll(NumericChars(unitKind).c_str(), nullptr, 10) == 1; }

void Lvl2_DataSyukei(MergedTables& merged, const WorkRecord& projectName, const std::vector<WorkRecord>& projectLevels,
                     const std::array<std::string, 3>& miscNames) {
  WorkRecord& mname = merged.name;
  int nextNo = 0;
  // New rows are numbered on from the highest number in use, or from 1 in an empty table.
  for (const WorkRecord& r : merged.levels) nextNo = std::max(nextNo, r.Int(wf::RecordNo));
  const bool kg = UnitIsKg(mname.Text(wf::UnitKind));
  std::vector<int> rebarFlags = LoadFlags(mname.Text(wf::RebarFlags), kRebarSlots);
  std::vector<int> weldFlags = LoadFlags(mname.Text(wf::WeldFlags), kWeldSlots);
  const auto cmap = SlotMap(mname, projectName, wf::ConcreteName, kConcreteSlots);
  const auto fmap = SlotMap(mname, projectName, wf::FormworkName, kFormworkSlots);
  const auto rmap = SlotMap(mname, projectName, wf::RebarName, kRebarSlots);
  const auto wmap = SlotMap(mname, projectName, wf::WeldName, kWeldSlots);
  std::vector<double> rebarAmount(kRebarSlots + 1, 0.0);

  std::vector<int> classes;
  for (int k = 1; k <= 15; ++k) classes.push_back(k);
  classes.push_back(kAllKey);
  for (int k : classes) {
    const WorkRecord* src = FindLevelRow(projectLevels, kTotalLevel, kAllKey, k);
    if (!src) continue;
    // dst points into merged.levels, and emplace_back may move the rows, so it is looked up afresh
    // for each class and not kept.
    WorkRecord* dst = FindLevelRow(merged.levels, kTotalLevel, kAllKey, k);
    if (!dst) {
      merged.levels.emplace_back();
      dst = &merged.levels.back();
      dst->SetNum(wf::RecordNo, ++nextNo);
    }
    dst->SetNum(wf::Level, kTotalLevel);
    dst->SetNum(wf::MemberClass, k);
    dst->SetText(wf::MemberName, MemberClassName(k, miscNames));
    dst->SetNum(wf::FloorClass, kAllKey);
    dst->SetText(wf::FloorName, "");
    dst->SetNum(wf::ItemNo, kAllKey);
    dst->SetText(wf::ItemName, "");
    auto add = [&](const std::string& field, const std::string& from) {
      AddChecked(*dst, field, src->Num(from), from, kLevelTableFile);
    };
    add(wf::Places, wf::Places);
    for (int i = 1; i <= kConcreteSlots; ++i)
      add(FieldName(wf::Concrete, cmap[static_cast<std::size_t>(i)]), FieldName(wf::Concrete, i));
    for (int i = 1; i <= kFormworkSlots; ++i)
      add(FieldName(wf::Formwork, fmap[static_cast<std::size_t>(i)]), FieldName(wf::Formwork, i));
    for (int i = 1; i <= kEarthworkItems; ++i) add(FieldName(wf::Earthwork, i), FieldName(wf::Earthwork, i));
    for (int i = 1; i <= kRebarSlots; ++i) {
      const int m = rmap[static_cast<std::size_t>(i)];
      add(FieldName(wf::Rebar, m), FieldName(wf::Rebar, i));
      // Kilograms are added for the single member classes and not for the row over all classes.
      if (k != kAllKey) add(FieldName(wf::RebarKg, m), FieldName(wf::RebarKg, i));
    }
    for (int i = 1; i <= kWeldSlots; ++i)
      add(FieldName(wf::Weld, wmap[static_cast<std::size_t>(i)]), FieldName(wf::Weld, i));
    if (k == kAllKey) {
      for (int i = 1; i <= kRebarSlots; ++i) {
        // Kept under the project's own slot number, because the weight step below needs that
        // slot's unit weight and loss rate. Without a row over all classes these stay 0 and no
        // weight is added.
        rebarAmount[static_cast<std::size_t>(i)] = src->Num(FieldName(wf::Rebar, i));
        const int m = rmap[static_cast<std::size_t>(i)];
        // Flags are only ever switched on here, so what earlier projects set remains.
        if (dst->Num(FieldName(wf::Rebar, m)) != 0) rebarFlags[static_cast<std::size_t>(m)] = 1;
      }
      for (int i = 1; i <= kWeldSlots; ++i) {
        const int m = wmap[static_cast<std::size_t>(i)];
        if (dst->Num(FieldName(wf::Weld, m)) != 0) weldFlags[static_cast<std::size_t>(m)] = 1;
      }
    }
  }

  for (int i = 1; i <= kRebarSlots; ++i) {
    const double amount = rebarAmount[static_cast<std::size_t>(i)];
    // The project's fields are rates, but the merged fields of the same names collect weights. An
    // amount of 200 at a unit weight of 0.56 adds 112 to UnitWeight, and with a loss rate of 3
    // adds 112 * 1.03 = 115.36 to LossRate. In kilogram mode the amount already is the weight.
    const double w = kg ? amount : amount * projectName.Num(FieldName(wf::UnitWeight, i));
    if (w == 0) continue;
    const int m = rmap[static_cast<std::size_t>(i)];
    AddChecked(mname, FieldName(wf::UnitWeight, m), w, FieldName(wf::UnitWeight, i), kNameTableFile);
    AddChecked(mname, FieldName(wf::LossRate, m), w * (1 + projectName.Num(FieldName(wf::LossRate, i)) / 100),
               FieldName(wf::LossRate, i), kNameTableFile);
  }
  mname.SetText(wf::RebarFlags, FlagText(rebarFlags));
  mname.SetText(wf::WeldFlags, FlagText(weldFlags));
}

}  // namespace mirn
