#pragma once
// The bulk wall openings of one floor ("EasyTategu<n>.mrn"): the record and
// its codec, and the grid of the window with its rules (bar texts, the
// position pad and its factors, Enter by column, deleting rows, the closing
// check and the printout). Messages go through Dialogs().
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/record.h"
#include "specs/input_defaults.h"

namespace mirn {

class Printer;

class TEasyTateguRec : public Record<76> {
 public:
  using Record::Record;
  static constexpr std::size_t kTateguName = 0, kWallName = 7, kNameCap = 6, kPosition = 14, kPlaces = 16;
  static constexpr std::size_t kGroups = 20;  // 3 groups of kind1, kind2, count1, count2
  static constexpr std::size_t kVertLengthType = 68, kDeduct = 70;  // 3 flag bytes
  std::int32_t Kind(int group, int n) const { return GetAt<std::int32_t>(kGroups + 16 * group + 4 * (n - 1)); }
  std::int32_t Count(int group, int n) const { return GetAt<std::int32_t>(kGroups + 16 * group + 8 + 4 * (n - 1)); }
  void SetKind(int group, int n, std::int32_t v) { SetAt<std::int32_t>(kGroups + 16 * group + 4 * (n - 1), v); }
  void SetCount(int group, int n, std::int32_t v) { SetAt<std::int32_t>(kGroups + 16 * group + 8 + 4 * (n - 1), v); }
};

std::string EasyTateguFileName(int floor);
// Records of a floor's file (empty when missing; a short file gives the
// whole records it holds).
std::vector<TEasyTateguRec> ReadEasyTateguFile(const std::string& path);
// Throws std::runtime_error naming the file when it cannot be written.
void WriteEasyTateguFile(const std::string& path, const std::vector<TEasyTateguRec>& recs);

// Bar texts of the three groups (vertical, horizontal, diagonal): kinds
// among rebar names 1..20, counts "本" + n ("." + m).
struct BarKinds {
  int kind1 = 0, kind2 = 0;
};
BarKinds ParseBarKinds(const TInputDefaultsRec& names, const std::string& text);
// Counts of a count text for the kinds; a text that is no count is reported
// and counts 0.
std::array<int, 2> ParseBarCounts(const std::string& text, const BarKinds& kinds);
std::string FormatBarCounts(int c1, int c2);

// Factors of a position code (vertical, horizontal, diagonal); nullopt for
// a text that is no code.
std::optional<std::array<int, 3>> PositionFactors(const std::string& text);
// The pad lit by a position text: 1..9, 10..15 for A..F, 0 for none.
int PositionPad(const std::string& text);

constexpr int kEasyColumns = 15;
// Column 3 group kind cells: 5, 7, 9; count cells 6, 8, 10.

// The window's grid: row 0 headings, rows 1..RowsUsed records, the entry
// row RowsUsed + 1.
class EasyTateguGrid {
 public:
  explicit EasyTateguGrid(const TInputDefaultsRec& names) : names_(names) { Clear(); }

  using Row = std::array<std::string, kEasyColumns>;
  int RowsUsed = 0;
  int col = 1, row = 1;
  // Wall reference lines: name + "/" + three groups "K1.K2本V1.V2/".
  std::vector<std::string> wallLines;

  std::string& Cell(int c, int r) { return Rows(r)[static_cast<std::size_t>(c)]; }
  const std::string& Cell(int c, int r) const;
  int RowCount() const { return static_cast<int>(rows_.size()); }

  void Clear();
  void InitEntryRow(int r);
  void Load(const std::vector<TEasyTateguRec>& recs);
  std::vector<TEasyTateguRec> Save() const;
  // Enter in the cursor's cell; false when refused (the cursor stays).
  bool Enter();
  // Shift+Delete on a record row.
  void DeleteRow();
  // The closing check: one line per problem.
  std::vector<std::string> CheckLines() const;
  // The factors the counts of row r carry (none: as the wall gave them).
  std::optional<std::array<int, 3>>& Carried(int r) { return carried_.at(static_cast<std::size_t>(r)); }

 private:
  Row& Rows(int r);
  void FillFromWall();
  void ApplyPosition();
  void TakeTypedCounts();

  const TInputDefaultsRec& names_;
  std::vector<Row> rows_;
  std::vector<std::optional<std::array<int, 3>>> carried_;
};

// Prints the records, 30 rows a page, a job per page; returns the jobs.
int PrintEasyTategu(Printer& printer, const EasyTateguGrid& grid, const std::string& projectName);

}  // namespace mirn
