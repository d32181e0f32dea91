#pragma once
// The openings table (建具): door and window types with their shape number,
// lengths a to e and, in wall mode 5555, the wall girder they belong to.
// "Tateg.mrn" holds the types, "TategWallG.mrn" the wall girder of each, in
// the same order and with the same count.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/record.h"

namespace mirn {

// One opening type, 45 bytes. Lengths are texts of three decimals,
// right-aligned with blanks to six characters (" 1.500").
class TTateguRec : public Record<45> {
 public:
  using Record::Record;
  static constexpr std::size_t kName = 0, kNameCap = 6, kShapeNo = 7, kShapeCap = 2;
  static constexpr std::size_t kDim[5] = {10, 17, 24, 31, 38};
  static constexpr std::size_t kDimCap = 6;
  // Texts as UTF-8; a length byte beyond the field is taken as the field's
  // width. Damaged(): a text longer than its field, or a name that is no
  // name (SectionNameDamaged).
  std::string Name() const { return Text(kName, kNameCap); }
  std::string ShapeNo() const { return Text(kShapeNo, kShapeCap); }
  std::string Dim(int i) const { return Text(kDim[i], kDimCap); }
  bool Damaged() const;

 private:
  std::string Text(std::size_t off, std::size_t cap) const;
};

// A wall-girder entry of "TategWallG.mrn", string[6].
class TTateguWallGirderRec : public Record<7> {
 public:
  using Record::Record;
  std::string Name() const;
  void SetName(std::string_view utf8) { SetStr<0, 6>(utf8); }
  // The name is no name (SectionNameDamaged).
  bool Damaged() const;
};

inline constexpr const char* kTateguFile = "Tateg.mrn";
inline constexpr const char* kTateguWallFile = "TategWallG.mrn";
inline constexpr const char* kTateguCsvFile = "建具形状.csv";
constexpr int kOpeningRows = 500;
constexpr int kWallModeGirders = 5555;

// One row of the table's grid: column 1 shape, 2 name, 3 wall girder, 4..8
// lengths a..e, all texts.
struct OpeningRow {
  std::string shape;
  std::string name;
  std::string wallGirder;
  std::array<std::string, 5> dims;

  void Clear() { *this = OpeningRow(); }
  // Cell by grid column 1..8.
  std::string& Cell(int col);
  bool operator==(const OpeningRow&) const = default;
};

// The table: rows 1..500 (index 0 unused).
struct OpeningTable {
  std::vector<OpeningRow> rows = std::vector<OpeningRow>(kOpeningRows + 1);
};

// The leading run of ASCII letters of the trimmed text; empty when it does
// not start with one.
std::string Ank_Cut(const std::string& s);
// The last grid column a shape uses (3 for none).
int Cell_XMax(int shape);
// The shape number of a shape cell: its digits, "." and a leading "-" as a
// whole number; 0 when none. nullopt when they form no whole number.
std::optional<int> ShapeNumberOf(const std::string& text);
// A length as stored: three decimals right-aligned to six characters.
std::string FormatOpeningLength(double v);
// Name not blank and at least one length not blank.
bool IsCompleteOpeningRow(const OpeningRow& row);

// Empties incomplete rows, then writes both files from the rows whose shape
// cell is not empty. Wall girders are written only in wall mode 5555. True
// when at least one record was written.
bool Tategu_Write(OpeningTable& table, const std::string& workPath, int wallMode);

struct OpeningReadResult {
  bool filled = false;    // rows came from the CSV or from "Tateg.mrn"
  bool imported = false;  // from the CSV
  std::vector<std::string> issues;  // rows not kept or not readable by the calculation
};

// Offers the import of "建具形状.csv" (asked through Dialogs(); the file is
// renamed afterwards whatever the answer), else reads "Tateg.mrn"; then the
// wall girders of "TategWallG.mrn". Problems found are shown once as a
// warning and returned.
OpeningReadResult Tategu_Read(OpeningTable& table, const std::string& workPath);

// Fills rows from the CSV lines (the first is a heading) as the import does:
// at most seven comma-separated fields per line, unchanged, into columns 1,
// 2 and 4..8. Returns the lines that do not fit the table and the rows whose
// shape or lengths the calculation could not read as numbers.
std::vector<std::string> ImportOpeningCsv(const std::vector<std::string>& lines, OpeningTable& table);

// An opening type as the calculation reads it.
struct OpeningType {
  TTateguRec raw;
  std::string name;
  std::string wallGirder;  // empty when none
  int shapeNo = 1;         // empty text counts as 1
  std::array<double, 5> dims{};  // empty texts count as 0
  bool readable = true;    // false when a text is no number (then read as 1 or 0)
};

struct OpeningFiles {
  std::vector<TTateguRec> types;                   // "Tateg.mrn" records, unchanged
  std::vector<TTateguWallGirderRec> wallGirders;   // "TategWallG.mrn" entries, unchanged
  std::vector<std::string> issues;                 // short or damaged files
};

// Both files whole, as they stand (missing files give empty lists).
OpeningFiles ReadOpeningFiles(const std::string& workPath);
// The types with the wall girder of the same index (a missing entry is empty).
std::vector<OpeningType> ReadOpeningTypes(const std::string& workPath, std::vector<std::string>* issues = nullptr);

}  // namespace mirn
