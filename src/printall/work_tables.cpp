/*
 * Describes two work tables as lists of fields, reads such a table into records and finds rows in
 * them. ReadWorkTable takes one of the lists, checks the file's columns against it and then copies
 * the values, so later code works on WorkRecord alone and no longer needs the open table. A field
 * that was not read is absent from its record and comes back as 0 or an empty text.
 */
#include "printall/work_tables.h"

#include <algorithm>
#include <cmath>

#include "core/text_helpers.h"
#include "platform/paradox_table.h"
#include "platform/record.h"
#include "platform/text.h"

namespace mirn {

namespace {

// Number of digits the index takes in a field name. With width 3, index 7 becomes 007; with width
// 1 it stays 7. A wrong width here gives a name the table does not have, and reading fails.
int WidthOf(std::string_view stem) {
  if (stem == wf::ConcreteName || stem == wf::FormworkName || stem == wf::Concrete || stem == wf::Formwork) return 1;
  if (stem == wf::FloorName) return 3;
  return 2;
}

// The last value of each entry says whether ReadWorkTable reads the field. Entries with false are
// skipped there, so a table without them is still accepted.
std::vector<FieldSpec> BuildNameFields() {
  std::vector<FieldSpec> f;
  f.push_back({wf::RecordNo, FieldKind::Integer, 0, true});
  f.push_back({wf::UnitKind, FieldKind::Text, 1, true});
  for (int i = 1; i <= kConcreteSlots; ++i) f.push_back({FieldName(wf::ConcreteName, i), FieldKind::Text, 6, true});
  for (int i = 1; i <= kFormworkSlots; ++i) f.push_back({FieldName(wf::FormworkName, i), FieldKind::Text, 8, true});
  f.push_back({wf::BuildingArea, FieldKind::Numeric, 0, true});
  f.push_back({wf::TotalFloorArea, FieldKind::Numeric, 0, true});
  f.push_back({wf::ConstructionArea, FieldKind::Numeric, 0, true});
  for (int i = 1; i <= kRebarSlots; ++i) {
    f.push_back({FieldName(wf::RebarName, i), FieldKind::Text, 10, true});
    f.push_back({FieldName(wf::UnitWeight, i), FieldKind::Numeric, 0, true});
    f.push_back({FieldName(wf::LossRate, i), FieldKind::Numeric, 0, true});
  }
  for (int i = 1; i <= kWeldSlots; ++i) f.push_back({FieldName(wf::WeldName, i), FieldKind::Text, 10, true});
  f.push_back({wf::RebarFlags, FieldKind::Text, kRebarSlots, false});
  f.push_back({wf::WeldFlags, FieldKind::Text, kWeldSlots, false});
  for (int i = 1; i <= kFloorNameSlots; ++i) f.push_back({FieldName(wf::FloorName, i), FieldKind::Text, 10, false});
  f.push_back({wf::FloorCountField, FieldKind::Integer, 0, false});
  return f;
}

std::vector<FieldSpec> BuildLevelFields() {
  std::vector<FieldSpec> f;
  f.push_back({wf::RecordNo, FieldKind::Integer, 0, true});
  f.push_back({wf::Level, FieldKind::Integer, 0, true});
  f.push_back({wf::MemberClass, FieldKind::Integer, 0, true});
  f.push_back({wf::MemberName, FieldKind::Text, 40, false});
  f.push_back({wf::FloorClass, FieldKind::Integer, 0, true});
  f.push_back({wf::FloorName, FieldKind::Text, 40, false});
  f.push_back({wf::ItemNo, FieldKind::Integer, 0, false});
  f.push_back({wf::ItemName, FieldKind::Text, 40, false});
  f.push_back({wf::Places, FieldKind::Integer, 0, true});
  for (int i = 1; i <= kConcreteSlots; ++i) f.push_back({FieldName(wf::Concrete, i), FieldKind::Numeric, 0, true});
  for (int i = 1; i <= kFormworkSlots; ++i) f.push_back({FieldName(wf::Formwork, i), FieldKind::Numeric, 0, true});
  for (int i = 1; i <= kEarthworkItems; ++i) f.push_back({FieldName(wf::Earthwork, i), FieldKind::Numeric, 0, true});
  for (int i = 1; i <= kRebarSlots; ++i) {
    f.push_back({FieldName(wf::Rebar, i), FieldKind::Numeric, 0, true});
    f.push_back({FieldName(wf::RebarKg, i), FieldKind::Numeric, 0, true});
  }
  // Not read from the table, so Num returns 0 for it until something sets it.
  f.push_back({wf::RebarKgTotal, FieldKind::Numeric, 0, false});
  for (int i = 1; i <= kWeldSlots; ++i) f.push_back({FieldName(wf::Weld, i), FieldKind::Numeric, 0, true});
  return f;
}

}  // namespace

std::string FieldName(std::string_view stem, int index) { return std::string(stem) + ZeroPad(WidthOf(stem), index); }

// Among the Numeric fields only the three areas have a bound of their own; unit weights, loss
// rates and amounts all share kMaxVolume. ReadWorkTable does not ask for text fields.
double CellLimit(const FieldSpec& spec) {
  if (spec.kind == FieldKind::Integer) return kIntegerCellLimit;
  if (spec.name == wf::BuildingArea || spec.name == wf::TotalFloorArea || spec.name == wf::ConstructionArea)
    return kMaxArea;
  return kMaxVolume;
}

const std::vector<FieldSpec>& NameTableFields() {
  // Built on first use and kept for the whole run, so references and pointers to the entries stay
  // valid.
  static const std::vector<FieldSpec> fields = BuildNameFields();
  return fields;
}

const std::vector<FieldSpec>& LevelTableFields() {
  static const std::vector<FieldSpec> fields = BuildLevelFields();
  return fields;
}

double WorkRecord::Num(const std::string& field) const {
  auto it = numbers_.find(field);
  return it == numbers_.end() ? 0.0 : it->second;
}

// Rounds to the nearest integer with halves away from zero, so 2.5 gives 3 and a missing field
// gives 0.
int WorkRecord::Int(const std::string& field) const { return static_cast<int>(std::llround(Num(field))); }

std::string WorkRecord::Text(const std::string& field) const {
  auto it = texts_.find(field);
  return it == texts_.end() ? std::string() : it->second;
}

// All or nothing: a failed open, a missing or wrongly typed column or one value out of range gives
// nullopt, with the reason in error if the caller passed one. A table with no records is a success
// and gives an empty vector.
std::optional<std::vector<WorkRecord>> ReadWorkTable(const std::string& path, const std::vector<FieldSpec>& fields,
                                                     std::string* error) {
  std::string why;
  auto table = ParadoxTable::Open(path, &why);
  if (!table) {
    if (error) *error = why;
    return std::nullopt;
  }
  struct Column {
    const FieldSpec* spec;
    int index;
  };
  std::vector<Column> columns;
  for (const FieldSpec& spec : fields) {
    if (!spec.read) continue;
    int index = table->FieldIndex(spec.name);
    if (index < 0) {
      if (error) *error = "項目 " + spec.name + " がありません";
      return std::nullopt;
    }
    const ParadoxField& f = table->Fields()[static_cast<std::size_t>(index)];
    const ParadoxFieldKind want = spec.kind == FieldKind::Text ? ParadoxFieldKind::Text : ParadoxFieldKind::Number;
    if (f.kind != want) {
      if (error)
        *error = "項目 " + spec.name + " の型 " + ParadoxTypeName(f.type) + " は" +
                 (want == ParadoxFieldKind::Text ? "文字" : "数値") + "ではありません";
      return std::nullopt;
    }
    columns.push_back({&spec, index});
  }
  std::vector<WorkRecord> records;
  records.reserve(static_cast<std::size_t>(table->RecordCount()));
  for (int r = 0; r < table->RecordCount(); ++r) {
    WorkRecord rec;
    for (const Column& c : columns) {
      if (c.spec->kind == FieldKind::Text) {
        rec.SetText(c.spec->name, table->Text(r, c.index));
        continue;
      }
      // A number that is none or lies beyond what any project holds would
      // overflow the amounts and their sums: the table is damaged.
      const double v = table->Number(r, c.index);
      try {
        // The message counts records from 1, so r = 0 is reported as record 1. The exception is
        // turned into the same nullopt result as the checks above.
        CheckedValue(v, CellLimit(*c.spec), "項目 " + c.spec->name + " の " + std::to_string(r + 1) + " 件目の値");
      } catch (const DamagedData& e) {
        if (error) *error = e.Detail();
        return std::nullopt;
      }
      rec.SetNum(c.spec->name, v);
    }
    records.push_back(std::move(rec));
  }
  return records;
}

// Returns a copy of the first match. Without one, the empty record reads as 0 and empty text for
// each field.
WorkRecord NameRecord1(const std::vector<WorkRecord>& records) {
  for (const WorkRecord& r : records)
    if (r.Int(wf::RecordNo) == 1) return r;
  return {};
}

namespace {

// One body serves the const and the non-const lookup. When several rows match, the lowest record
// number wins: of 7 and 3 it returns 3, and equal numbers keep the earlier row. The result points
// into the vector and is invalid once that reallocates; null means no match.
template <class Rows, class Row>
Row* FindRow(Rows& rows, int level, int floorClass, int memberClass) {
  Row* best = nullptr;
  for (auto& r : rows) {
    if (r.Int(wf::Level) != level || r.Int(wf::FloorClass) != floorClass || r.Int(wf::MemberClass) != memberClass)
      continue;
    if (!best || r.Int(wf::RecordNo) < best->Int(wf::RecordNo)) best = &r;
  }
  return best;
}

}  // namespace

const WorkRecord* FindLevelRow(const std::vector<WorkRecord>& rows, int level, int floorClass, int memberClass) {
  return FindRow<const std::vector<WorkRecord>, const WorkRecord>(rows, level, floorClass, memberClass);
}

WorkRecord* FindLevelRow(std::vector<WorkRecord>& rows, int level, int floorClass, int memberClass) {
  return FindRow<std::vector<WorkRecord>, WorkRecord>(rows, level, floorClass, memberClass);
}

// Both texts are trimmed and passed through HanToZen first, so spellings it maps to the same text
// count as one kind.
bool SameKind(std::string_view a, std::string_view b) { return HanToZen(Trim(a)) == HanToZen(Trim(b)); }

}  // namespace mirn
