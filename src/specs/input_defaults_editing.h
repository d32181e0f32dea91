#pragma once
// The editing rules of the input-default window: the texts it shows, the
// checked entries of numbers, the keyboard moves of the rebar table and the
// table of the girder web-bar edits. Messages go through Dialogs().
#include <optional>
#include <string>

#include "specs/input_defaults.h"

namespace mirn {

// A number typed into the window, tested in two stages (parse, then the
// inclusive bounds) with their messages; nullopt when refused.
std::optional<float> CheckedReal(const std::string& text, float lo, float hi);
std::optional<int> CheckedInteger(const std::string& text, int lo, int hi);

// Cell texts: a thickness right-aligned to 10, a mass to 8 characters.
std::string ThicknessText(float m);
std::string MassText(float kgPerM);
// A bar kind of the web-bar and tie-bar fields: "D" for 0 and for an index
// outside the rebar table.
std::string BarKindText(const TInputDefaultsRec& rec, int kind);

// Rebar table: column 1 name, 2 mass; rows 1..20.
constexpr int kRebarTableRows = 20;
constexpr int kFirstFreeRebarRow = 10;  // rows 1..9 keep the standard names
enum class RebarMove { Enter = 1, Up = 2, Down = 3, Left = 4, Right = 5 };
// Moves (col, row) by the rule of the table; false (unchanged) when the key
// makes no move there.
bool MoveRebarCell(int& col, int& row, RebarMove move);
// Enter on a name cell: rows from 10 on take the text cut to 4 bytes.
// Returns whether it stored.
bool StoreRebarName(TInputDefaultsRec& rec, int row, const std::string& text);

// The girder tab's edits in the order of the window.
enum class WebEdit {
  Mm1, Mx1, Mm2, Mx2, Mm3,
  KeiH1, KeiH2, KeiH3, KeiH4, HabaD,
  HonH1, HonH2, HonH3, HonH4, HabaH,
};
constexpr int kWebEditCount = 15;
const char* WebEditName(WebEdit e);
// The text an edit shows for the record.
std::string WebEditText(const TInputDefaultsRec& rec, WebEdit e);

struct WebEnterResult {
  bool stored = false;
  std::string text;                   // the edit's new text
  std::optional<WebEdit> partner;     // another edit to show `partnerText`
  std::string partnerText;
  std::optional<WebEdit> next;        // where the focus goes (none: it stays)
};
// Enter in an edit of the girder tab.
WebEnterResult EnterWebEdit(TInputDefaultsRec& rec, WebEdit e, const std::string& text);

// Closing: writes the working folder's "RangeMaxNew.mrn", then asks about
// the shared copy. A file that cannot be written is reported. Returns the
// number of files written.
inline constexpr const char* kSaveSharedDefaultsQuestion = "この入力初期値データを共有データとして保存しますか？";
int SaveInputDefaultsOnClose(const TInputDefaultsRec& rec, const std::string& workPath,
                             const std::string& sharedPath);

}  // namespace mirn
