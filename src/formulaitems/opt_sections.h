#pragma once
// The section input of the formula sheet without its window: a stair entry
// (kind 8) or a misc-kind entry (9..11) edits the sizes and bars of its stair
// or parapet record image in tables, then has its concrete, formwork and
// rebar rows generated from it. Everything acts on the sheet's current
// entry and record images; messages go through Dialogs().
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formulaitems/opt_sheet.h"

namespace mirn {

inline constexpr const char* kSectionBeforeNameMessage =
    "名称.倍数.階指定の入力が終わってから\r\n断面リスト入力に入ってください";
inline constexpr const char* kAnchorTooLongMessage = "定着は5バイト（半角5文字）までで入力してください";
inline constexpr const char* kChooserClearItem = "初期化";

// "計算式が長すぎます（25バイトまで）" with the text that was refused.
std::string FormulaTooLongMessage(const std::string& formula);

// Bar counts of one bar row, as the generation reads them.
struct BarRowCounts {
  std::int32_t Kind1 = 0, Count1 = 0, Kind2 = 0, Count2 = 0;  // BarRowKind1 .. BarRowCount2
};

// Bars of a count length: pitch form through PieceCountAtPitch (an odd bar
// to the first diameter), count form as stored; nothing for BarMode 0.
BarRowCounts ResolveBarCounts(std::int32_t kind1, std::int32_t kind2, std::int32_t number, std::int32_t count2,
                              std::uint8_t byPitch, std::int32_t barMode, float length);

class OptSections {
 public:
  explicit OptSections(OptSheet& sheet) : sheet_(sheet) {}

  // Stair panels for kind 8, the parapet panel for kinds 9..11.
  bool Stair() const { return sheet_.Kind == 8; }
  bool HasPanels() const { return sheet_.Kind >= 8 && sheet_.Kind <= kOptKindCount; }
  int BarCount() const { return Stair() ? 15 : 6; }

  // --- Opening, cancel, chooser -------------------------------------------------
  // Opens the input for the current entry: false when the entry is not
  // counted yet (reported) or its kind has no panels. Attaches a zeroed
  // record at the end of the list when the entry has none of the panel's
  // type, names the image after the entry and keeps a copy for Cancel.
  bool Open();
  // The image as it was when the input opened; the link stays.
  void Cancel();
  // "初期化" and one item per record of the kind's list.
  std::vector<std::string> ChooserItems() const;
  // Item 0 zeroes the bars; item i copies the bars of record i - 1 (sizes
  // and name stay). False when i names no record.
  bool ChooseRecord(int item);

  // --- Bar table ------------------------------------------------------------------
  // Rows of the bar table: stair 19 (1..17 bars and the headings 7 and 12,
  // 18 hidden), parapet 8 (1..6, 7 hidden).
  int BarTableRows() const { return Stair() ? 19 : 8; }
  int LastBarRow() const { return BarTableRows() - 2; }
  // The bar a row edits; 0 for the heading rows and outside the bars.
  int BarOfRow(int row) const;
  static bool IsHeadingRow(bool stair, int row) { return stair && (row == 7 || row == 12); }
  static std::vector<std::string> BarRowTitles(bool stair);
  // Default form of a bar: 1 pitch ("@"), 0 count ("本").
  static std::uint8_t DefaultByPitch(bool stair, int bar);

  TSectionBarRec Bar(int bar) const;
  void SetBar(int bar, const TSectionBarRec& rec);
  // Cell texts of a bar: diameter, count (sets the default form of an empty
  // bar), anchors.
  std::string DiameterText(int bar) const;
  std::string FormatBarCount(int bar);
  std::string AnchorText(int bar, int which) const;

  // Typed cells; each stores into the bar and returns the cell's text.
  std::string ParseBarDiameter(const std::string& text, int bar);
  std::string ParseBarCount(const std::string& text, int bar);
  std::string ToggleBarForm(int bar);
  // nullopt when refused (longer than 5 bytes, reported): nothing stored.
  // An empty text clears the anchor.
  std::optional<std::string> ParseAnchor(const std::string& text, int bar, int which);

  // --- Size tables ------------------------------------------------------------------
  // Columns of the first size table (stair 9, parapet 6) and of the side-wall table (3).
  int SizeColumns() const { return Stair() ? 9 : 6; }
  static constexpr int kRailColumns = 3;
  static std::vector<std::string> SizeTitles(bool stair);
  static std::vector<std::string> RailTitles();
  // Row 1 of a size table: table 1 the first, 2 the side wall (column 1 first).
  std::vector<std::string> SizeTexts(int table) const;
  // Column 1..9 of the stair table, 10..12 for the side wall; 1..6 for the
  // parapet. nullopt when the text is no number (reported, nothing stored).
  std::optional<std::string> StoreSectionSize(const std::string& text, int column);

  // --- Generation -------------------------------------------------------------------
  // Replaces the concrete, formwork and rebar rows of the current entry by
  // rows made from the record image and links the entry to it. Earthwork
  // rows stay.
  void Generate();
  void MakeStairFormulas();
  void MakeParapetFormulas();
  // Stores one generated value as a typed cell would be stored. Field 1 row
  // kind, 2 bar name, 3 formula, 4 multiplier, 8 row name.
  void PutOptRowText(const std::string& text, int grid, int field, int row);
  static int NextOptRow(int row) { return row + 1; }
  // Lap joints of a bar kind over a length: no bar counts as large.
  static std::int32_t SheetLapJointCount(std::int32_t kind, float length);

 private:
  struct BarRowSpec {
    const char* name;
    float countLength;
    float barLength;
  };
  void MakeBarRows(const std::vector<BarRowSpec>& rows, bool stair);

  OptSheet& sheet_;
  TStepKindRec savedStair_;
  TParaKindRec savedParapet_;
};

}  // namespace mirn
