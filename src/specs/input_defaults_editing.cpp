/*
 * Turns what is typed into the input-default window into record changes, and record values into
 * the texts shown. Numbers pass through the shared range-check state before they are stored. The
 * girder tab is driven by one table that gives each edit its kind, its partner and the next focus,
 * and EnterWebEdit follows that table to store a value and tell the window what to show. Changes
 * stay in the record until SaveInputDefaultsOnClose writes it to disk.
 */
#include "specs/input_defaults_editing.h"

#include "core/input_checks.h"
#include "core/number_format.h"
#include "platform/dialogs.h"

namespace mirn {

// The limits and the text go into the shared RangeCheck state first, because the checks take no
// limits as arguments and report through its RangeError. The bounds are tested only once the text
// has passed as a number, and the value is parsed only after both stages.
std::optional<float> CheckedReal(const std::string& text, float lo, float hi) {
  RangeCheckState& rc = RangeCheck();
  rc.RangeIsInteger = 0;
  rc.RangeMinFloat = lo;
  rc.RangeMaxFloat = hi;
  rc.RangeText = text;
  CheckNumberText(text);
  if (rc.RangeError != 0) return std::nullopt;
  CheckInputRange(text);
  if (rc.RangeError != 0) return std::nullopt;
  long double v = 0;
  ParseFloatText(text, v);
  return static_cast<float>(v);
}

std::optional<int> CheckedInteger(const std::string& text, int lo, int hi) {
  RangeCheckState& rc = RangeCheck();
  // Marks the limits as integers; the float limits of an earlier CheckedReal stay in the shared
  // state.
  rc.RangeIsInteger = 1;
  rc.RangeMinInt = lo;
  rc.RangeMaxInt = hi;
  rc.RangeText = text;
  CheckNumberText(text);
  if (rc.RangeError != 0) return std::nullopt;
  CheckInputRange(text);
  if (rc.RangeError != 0) return std::nullopt;
  int n = 0;
  ParseIntText(text, n);
  return n;
}

std::string ThicknessText(float m) { return PadLeft(FormatFixed3(m), 10); }
std::string MassText(float kgPerM) { return PadLeft(FormatFixed3(kgPerM), 8); }

std::string BarKindText(const TInputDefaultsRec& rec, int kind) {
  // RebarText would give an empty text for an index such as 101, so the range is tested here. Kind
  // 0 gets its "D" from RebarText, where both kinds are then 0.
  if (kind < 0 || kind >= TInputDefaultsRec::kEntries) return "D";
  return RebarText(rec, kind, 0);
}

// Works on copies, so a refused key leaves the caller's cell as it was. Enter runs down the masses
// of rows 1 to 9, then alternates name and mass: (2,8), (2,9), (1,10), (2,10), (1,11), and so on
// to (2,20), where it is refused.
bool MoveRebarCell(int& col, int& row, RebarMove move) {
  const bool name = col == 1;
  int c = col, r = row;
  switch (move) {
    case RebarMove::Enter:
      if (name) {
        c = 2;
      } else if (r <= 8) {
        ++r;
      } else if (r <= 19) {
        c = 1;
        ++r;
      } else {
        return false;
      }
      break;
    case RebarMove::Up:
      // In the name column the cursor stops at row 10, since the names above it are fixed; in the
      // mass column it can go up to row 1.
      if (r <= 1 || (name && r == kFirstFreeRebarRow)) return false;
      --r;
      break;
    case RebarMove::Down:
      if (r >= kRebarTableRows) return false;
      ++r;
      break;
    case RebarMove::Left:
    // With two columns, left and right both mean the other column, but the name column can be
    // entered only from row 10 on.
    case RebarMove::Right:
      if (name) {
        c = 2;
      } else if (r >= kFirstFreeRebarRow) {
        c = 1;
      } else {
        return false;
      }
      break;
  }
  col = c;
  row = r;
  return true;
}

bool StoreRebarName(TInputDefaultsRec& rec, int row, const std::string& text) {
  if (row < kFirstFreeRebarRow || row > kRebarTableRows) return false;
  rec.SetRebarName(row, text);
  return true;
}

namespace {

enum class EditKind { Depth, Bar, Count };

struct WebEditRow {
  WebEdit edit;
  const char* name;
  EditKind kind;
  std::optional<WebEdit> partner;
  WebEdit next;
};

// RowOf indexes this table by the enum value, so the rows must keep the order of WebEdit. The last
// column forms one ring through all 15 edits: Mm1, Mx1, KeiH1, HonH1, Mm2, Mx2, KeiH2, HonH2, Mm3,
// KeiH3, HonH3, KeiH4, HonH4, HabaD, HabaH and back to Mm1.
constexpr WebEditRow kWebEdits[kWebEditCount] = {
    {WebEdit::Mm1, "edMm1", EditKind::Depth, std::nullopt, WebEdit::Mx1},
    {WebEdit::Mx1, "edMx1", EditKind::Depth, WebEdit::Mm2, WebEdit::KeiH1},
    {WebEdit::Mm2, "edMm2", EditKind::Depth, WebEdit::Mx1, WebEdit::Mx2},
    {WebEdit::Mx2, "edMx2", EditKind::Depth, WebEdit::Mm3, WebEdit::KeiH2},
    {WebEdit::Mm3, "edMm3", EditKind::Depth, WebEdit::Mx2, WebEdit::KeiH3},
    {WebEdit::KeiH1, "edKeiH1", EditKind::Bar, std::nullopt, WebEdit::HonH1},
    {WebEdit::KeiH2, "edKeiH2", EditKind::Bar, std::nullopt, WebEdit::HonH2},
    {WebEdit::KeiH3, "edKeiH3", EditKind::Bar, std::nullopt, WebEdit::HonH3},
    {WebEdit::KeiH4, "edKeiH4", EditKind::Bar, std::nullopt, WebEdit::HonH4},
    {WebEdit::HabaD, "edHabaD", EditKind::Bar, std::nullopt, WebEdit::HabaH},
    {WebEdit::HonH1, "edHonH1", EditKind::Count, std::nullopt, WebEdit::Mm2},
    {WebEdit::HonH2, "edHonH2", EditKind::Count, std::nullopt, WebEdit::Mm3},
    {WebEdit::HonH3, "edHonH3", EditKind::Count, std::nullopt, WebEdit::KeiH4},
    {WebEdit::HonH4, "edHonH4", EditKind::Count, std::nullopt, WebEdit::HabaD},
    {WebEdit::HabaH, "edHabaH", EditKind::Count, std::nullopt, WebEdit::Mm1},
};

const WebEditRow& RowOf(WebEdit e) { return kWebEdits[static_cast<int>(e)]; }

// The stored value behind a depth edit.
float Depth(const TInputDefaultsRec& rec, WebEdit e) {
  switch (e) {
    case WebEdit::Mm1: return rec.WebDepthFrom1();
    case WebEdit::Mx1: return rec.WebDepthTo1();
    case WebEdit::Mm2: return rec.WebDepthFrom2();
    case WebEdit::Mx2: return rec.WebDepthTo2();
    default: return rec.WebDepthFrom3();
  }
}

// Depth edits store their own field and the one of their partner.
void StoreDepth(TInputDefaultsRec& rec, WebEdit e, float v) {
  // The end of one depth range is the start of the next, so both fields are written together: 0.8
  // entered in Mx1 sets To1 and From2 to 0.8.
  switch (e) {
    case WebEdit::Mm1: rec.SetWebDepthFrom1(v); break;
    case WebEdit::Mx1: rec.SetWebDepthTo1(v); rec.SetWebDepthFrom2(v); break;
    case WebEdit::Mm2: rec.SetWebDepthFrom2(v); rec.SetWebDepthTo1(v); break;
    case WebEdit::Mx2: rec.SetWebDepthTo2(v); rec.SetWebDepthFrom3(v); break;
    default: rec.SetWebDepthFrom3(v); rec.SetWebDepthTo2(v); break;
  }
}

int BarOf(const TInputDefaultsRec& rec, WebEdit e) {
  if (e == WebEdit::HabaD) return rec.TieBarKind();
  // The enum distance gives the 1-based number, so KeiH3 becomes 3; this needs KeiH1 to KeiH4 to
  // stay adjacent in WebEdit, as HonH1 to HonH4 must for the counts.
  return rec.WebBarKind(static_cast<int>(e) - static_cast<int>(WebEdit::KeiH1) + 1);
}
void SetBar(TInputDefaultsRec& rec, WebEdit e, int v) {
  if (e == WebEdit::HabaD) return rec.SetTieBarKind(v);
  rec.SetWebBarKind(static_cast<int>(e) - static_cast<int>(WebEdit::KeiH1) + 1, v);
}
int CountOf(const TInputDefaultsRec& rec, WebEdit e) {
  if (e == WebEdit::HabaH) return rec.TieBarPitch();
  return rec.WebBarCount(static_cast<int>(e) - static_cast<int>(WebEdit::HonH1) + 1);
}
void SetCount(TInputDefaultsRec& rec, WebEdit e, int v) {
  if (e == WebEdit::HabaH) return rec.SetTieBarPitch(v);
  rec.SetWebBarCount(static_cast<int>(e) - static_cast<int>(WebEdit::HonH1) + 1, v);
}

// The bars the girder tab offers: entries 1..20, the last equal one.
int FindBarName(const TInputDefaultsRec& rec, const std::string& text) {
  // The search starts at entry 1, which leaves 0 free to mean that no name matched.
  int found = 0;
  for (int i = 1; i <= kRebarTableRows; ++i) {
    if (rec.RebarName(i) == text) found = i;
  }
  return found;
}

}  // namespace

const char* WebEditName(WebEdit e) { return RowOf(e).name; }

std::string WebEditText(const TInputDefaultsRec& rec, WebEdit e) {
  switch (RowOf(e).kind) {
    case EditKind::Depth: return FormatFixed2(Depth(rec, e));
    case EditKind::Bar: return BarKindText(rec, BarOf(rec, e));
    case EditKind::Count: return std::to_string(CountOf(rec, e));
  }
  return {};
}

// A refused entry is handled by kind. A bad depth puts "0" in the edit and a bad count keeps the
// typed text, both with the focus staying; an unknown bar name keeps its text but the focus still
// moves on. In each case the record is unchanged.
WebEnterResult EnterWebEdit(TInputDefaultsRec& rec, WebEdit e, const std::string& text) {
  const WebEditRow& row = RowOf(e);
  WebEnterResult res;
  res.text = text;
  switch (row.kind) {
    case EditKind::Depth: {
      auto v = CheckedReal(text, 0.0f, 99.99f);
      if (!v) {
        res.text.assign(1, '0');
        return res;
      }
      StoreDepth(rec, e, *v);
      res.stored = true;
      // The edit shows the formatted text while the record keeps the value as parsed.
      res.text = FormatFixed2(*v);
      res.partner = row.partner;
      if (row.partner) res.partnerText = res.text;
      res.next = row.next;
      return res;
    }
    case EditKind::Bar: {
      const int kind = FindBarName(rec, text);
      if (kind > 0) {
        SetBar(rec, e, kind);
        res.stored = true;
        res.text = RebarText(rec, kind, 0);
      }
      res.next = row.next;
      return res;
    }
    case EditKind::Count: {
      auto v = CheckedInteger(text, 0, 9999);
      if (!v) return res;
      SetCount(rec, e, *v);
      res.stored = true;
      res.next = row.next;
      return res;
    }
  }
  return res;
}

int SaveInputDefaultsOnClose(const TInputDefaultsRec& rec, const std::string& workPath,
                             const std::string& sharedPath) {
  const std::string name = TInputDefaultsRec::kFileName;
  int written = 0;
  if (WriteInputDefaultsFile(workPath + name, rec)) {
    ++written;
  } else {
    Dialogs().Error("「" + workPath + name + "」を書き込めません。", false);
  }
  // The question comes even when the first write failed, so the shared copy can still be saved and
  // the result runs from 0 to 2. Both paths are joined to the file name as they are, so they must
  // end with a separator.
  if (Dialogs().Ask(DialogKind::Confirmation, kSaveSharedDefaultsQuestion, DialogButtons::YesNo, false) ==
      DialogResult::Yes) {
    if (WriteInputDefaultsFile(sharedPath + name, rec)) {
      ++written;
    } else {
      Dialogs().Error("「" + sharedPath + name + "」を書き込めません。", false);
    }
  }
  return written;
}

}  // namespace mirn
