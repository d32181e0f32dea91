#pragma once
// The print-all work tables: the name table "Name.DB" and the level table
// "ﾚﾍﾞﾙ2.DB". A project brings its pair as Paradox tables; the run merges
// them into one pair held in memory. Records are addressed by the tables'
// own field names, so the merge reads like the layouts.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirn {

inline constexpr const char* kNameTableFile = "Name.DB";
inline constexpr const char* kLevelTableFile = "ﾚﾍﾞﾙ2.DB";

// Field names.
namespace wf {
inline constexpr const char* RecordNo = "ﾚｺｰﾄﾞ序数";
inline constexpr const char* UnitKind = "単位区分";
inline constexpr const char* ConcreteName = "ｺﾝｸﾘｰﾄ名称";
inline constexpr const char* FormworkName = "型枠名称";
inline constexpr const char* BuildingArea = "建築面積";
inline constexpr const char* TotalFloorArea = "延床面積";
inline constexpr const char* ConstructionArea = "施工面積";
inline constexpr const char* RebarName = "鉄筋名称";
inline constexpr const char* UnitWeight = "単位重量";
inline constexpr const char* LossRate = "ロス比率";
inline constexpr const char* WeldName = "圧接名称";
inline constexpr const char* RebarFlags = "鉄筋FLG";
inline constexpr const char* WeldFlags = "圧接FLG";
inline constexpr const char* FloorName = "階名称";
inline constexpr const char* FloorCountField = "階数";
inline constexpr const char* Level = "集計ﾚﾍﾞﾙ";
inline constexpr const char* MemberClass = "部材区分";
inline constexpr const char* MemberName = "部材名称";
inline constexpr const char* FloorClass = "階区分";
inline constexpr const char* ItemNo = "Ｎｏ";
inline constexpr const char* ItemName = "名称";
inline constexpr const char* Places = "ヵ所数";
inline constexpr const char* Concrete = "ｺﾝｸﾘｰﾄ";
inline constexpr const char* Formwork = "型枠";
inline constexpr const char* Earthwork = "土工事";
inline constexpr const char* Rebar = "鉄筋";
inline constexpr const char* RebarKg = "鉄筋Kg";
inline constexpr const char* RebarKgTotal = "鉄筋Kg計";
inline constexpr const char* Weld = "圧接";
}  // namespace wf

inline constexpr int kConcreteSlots = 5;
inline constexpr int kFormworkSlots = 5;
inline constexpr int kEarthworkItems = 10;
inline constexpr int kRebarSlots = 20;
inline constexpr int kWeldSlots = 57;
inline constexpr int kFloorNameSlots = 100;
inline constexpr int kAllKey = 99999;  // all floors / all members
inline constexpr int kTotalLevel = 4;

// A numbered family's field: the stem and the index with leading zeros to
// the family's width (ｺﾝｸﾘｰﾄ名称1, 鉄筋名称01, 階名称001, 土工事10, 圧接57).
std::string FieldName(std::string_view stem, int index);

enum class FieldKind { Text, Integer, Numeric };

struct FieldSpec {
  std::string name;
  FieldKind kind = FieldKind::Numeric;
  int length = 0;       // characters of a Text field
  bool read = false;    // read from a project's table by the merge
};

// The largest magnitude a number cell of the field may hold: the 32-bit
// range for Integer fields, the area limit for the three building areas,
// the volume limit for every amount, weight and rate. Merged sums keep to
// the volume limit too, so that no amount, sum or total of the report
// leaves the range of Currency.
inline constexpr double kIntegerCellLimit = 2147483647.0;
double CellLimit(const FieldSpec& spec);

// The field lists of the two tables, in order.
const std::vector<FieldSpec>& NameTableFields();
const std::vector<FieldSpec>& LevelTableFields();

// One record addressed by field name; a field never set reads as 0 / "".
class WorkRecord {
 public:
  double Num(const std::string& field) const;
  int Int(const std::string& field) const;
  std::string Text(const std::string& field) const;
  void SetNum(const std::string& field, double value) { numbers_[field] = value; }
  void SetText(const std::string& field, std::string value) { texts_[field] = std::move(value); }
  void Add(const std::string& field, double value) { numbers_[field] += value; }

 private:
  std::map<std::string, double> numbers_;
  std::map<std::string, std::string> texts_;
};

// A project's table read into records: nullopt with *error naming the
// table, the field and its type when the table cannot be read or lacks a
// field the merge reads (or holds it in another type), or naming the field
// and the record when a number it reads is not finite or beyond CellLimit.
std::optional<std::vector<WorkRecord>> ReadWorkTable(const std::string& path, const std::vector<FieldSpec>& fields,
                                                     std::string* error);

// Record 1 of a name table: the record whose ﾚｺｰﾄﾞ序数 is 1; an empty record
// when there is none.
WorkRecord NameRecord1(const std::vector<WorkRecord>& records);

// The "Index9" look-up: the first row in ﾚｺｰﾄﾞ序数 order with the key.
const WorkRecord* FindLevelRow(const std::vector<WorkRecord>& rows, int level, int floorClass, int memberClass);
WorkRecord* FindLevelRow(std::vector<WorkRecord>& rows, int level, int floorClass, int memberClass);

// The merged pair of a run.
struct MergedTables {
  WorkRecord name;  // record 1
  std::vector<WorkRecord> levels;
};

// Same kind: HanToZen(Trim(..)) equal.
bool SameKind(std::string_view a, std::string_view b);

}  // namespace mirn
