/*
 * Works on the sheet's current entry and the stair or parapet record image beside it: table cells
 * are parsed into the image, and the image is turned into concrete, formwork and rebar rows. Open
 * must come first, since it links the entry to a record and takes the copy that Cancel puts back.
 * The cell methods then read a bar by value, change it and store it whole. Generate clears the old
 * rows, computes formula texts from the sizes and sends them through PutOptRowText, which applies
 * the checks and limits of typed cells. Bar rows go through ResolveBarCounts first, which turns a
 * pitch or a stored count into pieces per diameter.
 */
#include "formulaitems/opt_sections.h"

#include <cmath>

#include "core/bar_counts.h"
#include "core/input_checks.h"
#include "core/number_format.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "specs/input_defaults.h"

namespace mirn {

namespace {

// Name lookups run over 1..20, which leaves kind 0 free to mean that no diameter is set.
constexpr int kFirstBarName = 1, kLastBarName = 20;
// A section link counts only below this value.
constexpr std::int32_t kLinkLimit = 9000;

// Used for numbers inside formula texts, which have a byte limit; the size cells use FormatFixed3
// instead.
std::string F(float v) { return FormatFixed3Trim(v); }
std::string I(std::int32_t n) { return std::to_string(n); }

// Names come from the input defaults at each call, so a stored kind is an index into that table,
// not a fixed diameter.
std::string BarName(int i) { return InputDefaults().RebarName(i); }

// Position of a name in the text, npos for an empty name.
std::size_t Find(const std::string& text, const std::string& name) {
  // std::string::find reports an empty name at position 0 of any text, so without this test an
  // unused name slot would count as a match.
  return name.empty() ? std::string::npos : text.find(name);
}

// A count or pitch from a piece of the typed text: digits, points and blanks
// with at least one digit or point, checked as a whole number 0..30000; 0
// after a refusal and for any other piece.
std::int32_t ReadCount(const std::string& piece) {
  // A blank piece passes the character test but holds no number; this flag makes it return 0
  // before the checks run.
  bool any = false;
  for (char c : piece) {
    if ((c >= '0' && c <= '9') || c == '.') any = true;
    else if (c != ' ') return 0;
  }
  if (!any) return 0;
  // The range state is shared, not local: the limits must be set before the two checks, and
  // RangeError is read after each of them.
  RangeCheckState& st = RangeCheck();
  st.RangeIsInteger = 1;
  st.RangeMinInt = 0;
  st.RangeMaxInt = 30000;
  CheckNumberText(piece);
  if (st.RangeError) return 0;
  CheckInputRange(piece);
  if (st.RangeError) return 0;
  int n = 0;
  // A text that passes the checks but does not parse as a whole number still gives 0.
  return ParseIntText(piece, n) ? n : 0;
}

// The first occurrence of `what` replaced by blanks.
std::string BlankFirst(std::string text, const std::string& what) {
  const auto at = text.find(what);
  // Blanks are harmless to ReadCount, while a second sign left in the text makes it return 0. The
  // number of blanks is the sign's CP932 length, two for "本", not its length in the string.
  if (at != std::string::npos) text.replace(at, what.size(), std::string(Cp932Length(what), ' '));
  return text;
}

// The anchor as it goes into a formula: its first "m", then its first "M" deleted.
std::string AnchorTerm(std::string a) {
  // "0.5m" becomes "0.5", while a "d" stays: "35d" goes into the formula as it is.
  for (const char* c : {"m", "M"}) {
    if (auto at = a.find(c); at != std::string::npos) a.erase(at, 1);
  }
  return a;
}

// Size fields by column: float field c - 1 of the block that starts at 8.
std::size_t SizeOffset(int column) { return 8 + 4 * static_cast<std::size_t>(column - 1); }

}  // namespace

std::string FormulaTooLongMessage(const std::string& formula) {
  return "計算式が長すぎます（25バイトまで）\r\n" + formula;
}

// BarMode is the number of diameters in use: 0 gives an empty result, 1 fills the first pair only,
// and 2 fills both. `number` is a pitch when byPitch is 1 and a count when it is 0, and `length`
// matters only for the pitch form.
BarRowCounts ResolveBarCounts(std::int32_t kind1, std::int32_t kind2, std::int32_t number, std::int32_t count2,
                              std::uint8_t byPitch, std::int32_t barMode, float length) {
  BarRowCounts r;
  if (barMode == 0) return r;
  std::int32_t c1 = 0, c2 = 0;
  if (byPitch == 0) {
    c1 = number;
    c2 = count2;
  } else if (byPitch == 1) {
    const std::int32_t n = PieceCountAtPitch(length, number);
    if (barMode == 1) {
      c1 = n;
    } else if (barMode == 2) {
      // Integer division rounds the second share down and the first takes the rest: 21 pieces give
      // 10 of the second diameter and 11 of the first.
      c2 = n / 2;
      c1 = n - c2;
    }
  }
  r.Kind1 = kind1;
  r.Count1 = c1;
  // A count2 left over from an earlier two-diameter input is dropped here when the bar now has one
  // diameter.
  if (barMode == 2) {
    r.Kind2 = kind2;
    r.Count2 = c2;
  }
  return r;
}

// --- Opening, cancel, chooser -------------------------------------------------------

bool OptSections::Open() {
  // This test comes before anything is changed, so a refused opening leaves the entry and its link
  // as they were.
  if (!sheet_.IsCounted()) {
    Dialogs().Message(kSectionBeforeNameMessage);
    return false;
  }
  if (!HasPanels()) return false;
  TOptEntry& e = sheet_.CurrentEntry;
  const std::int32_t type = Stair() ? kSectionStair : kSectionParapet;
  // An entry without a record of the panel's type gets one at the list's end
  // (a balcony link is not edited here and would otherwise take the image of
  // another entry's parapet).
  if (e.SectionIndex() > kLinkLimit || e.SectionKind() != type) {
    // The new index is the list's present size, one past its last record. Only the blank image and
    // the link are set here; the list itself does not grow. An entry that already has a fitting
    // record is edited through the image the sheet holds, without loading it again.
    if (Stair()) {
      sheet_.StairIndex = static_cast<int>(sheet_.StairList.size());
      sheet_.CurrentStair = TStepKindRec();
      e.SetSectionIndex(sheet_.StairIndex);
    } else {
      sheet_.ParapetIndex = static_cast<int>(sheet_.ParapetList.size());
      sheet_.CurrentParapet = TParaKindRec();
      e.SetSectionIndex(sheet_.ParapetIndex);
    }
    e.SetSectionKind(type);
  }
  // The name is written at every opening, so an image follows an entry that was renamed in the
  // meantime.
  if (Stair()) sheet_.CurrentStair.SetName(e.Name());
  else sheet_.CurrentParapet.SetName(e.Name());
  // The tables are filled before the copy is kept: bars without a diameter
  // have their default form by then.
  for (int bar = 1; bar <= BarCount(); ++bar) FormatBarCount(bar);
  if (Stair()) savedStair_ = sheet_.CurrentStair;
  else savedParapet_ = sheet_.CurrentParapet;
  return true;
}

// Relies on Open having run for the same kind; before that the saved images are still
// default-constructed.
void OptSections::Cancel() {
  if (Stair()) sheet_.CurrentStair = savedStair_;
  else sheet_.CurrentParapet = savedParapet_;
}

// Numbers shown start at 1 and equal the item's position in the list, which is the value
// ChooseRecord expects.
std::vector<std::string> OptSections::ChooserItems() const {
  std::vector<std::string> items{kChooserClearItem};
  auto add = [&](const auto& list) {
    for (std::size_t i = 0; i < list.size(); ++i) items.push_back(std::to_string(i + 1) + " " + list[i].Name());
  };
  if (Stair()) add(sheet_.StairList);
  else add(sheet_.ParapetList);
  return items;
}

// One generic lambda serves both image types, taking the bar block's offset and bar count from the
// image's own class. A refused item leaves the image untouched.
bool OptSections::ChooseRecord(int item) {
  if (item < 0) return false;
  auto copyBars = [&](auto& image, const auto& list) {
    using R = std::decay_t<decltype(image)>;
    auto* dst = image.Raw().data() + R::kBars;
    // Each bar takes 36 elements, so a stair moves 36 * 15 = 540 and a parapet 36 * 6 = 216. The
    // bars are copied as one block, which needs the same layout in the image and the list record.
    const std::size_t n = 36 * static_cast<std::size_t>(R::kBarCount);
    if (item == 0) {
      std::fill_n(dst, n, 0);
      return true;
    }
    if (static_cast<std::size_t>(item - 1) >= list.size()) return false;
    std::copy_n(list[static_cast<std::size_t>(item - 1)].data() + R::kBars, n, dst);
    return true;
  };
  return Stair() ? copyBars(sheet_.CurrentStair, sheet_.StairList) : copyBars(sheet_.CurrentParapet, sheet_.ParapetList);
}

// --- Bar table ----------------------------------------------------------------------

int OptSections::BarOfRow(int row) const {
  // The stair's heading rows 7 and 12 shift the bars below them: row 8 is bar 7, and row 13 is bar
  // 11. A result of 0 must not be passed on as a bar number.
  if (!Stair()) return row >= 1 && row <= 6 ? row : 0;
  if (row >= 1 && row <= 6) return row;
  if (row >= 8 && row <= 11) return row - 1;
  if (row >= 13 && row <= 17) return row - 2;
  return 0;
}

// A title's index is its table row, so the blank first and last texts are needed to keep the
// others in step with BarOfRow.
std::vector<std::string> OptSections::BarRowTitles(bool stair) {
  if (stair) {
    return {"",        "1.上主筋", "1.下主筋", "2.稲妻筋", "3.段鼻筋", "4.段補強", "5.段受筋",
            "[踊り場]", "6.上主筋", "7.下主筋", "8.上配力", "9.下配力", "[手摺部]", "1.外縦筋",
            "2.内縦筋", "3.外横筋", "4.内横筋", "5.端止筋", ""};
  }
  return {"", "1.外縦筋", "2.内縦筋", "3.縦補強", "4.外横筋", "5.内横筋", "6.横補強", ""};
}

// For the stair, bars 4, 5, 6 and 15 start as counts; for the parapet, bars 3 to 6 do.
std::uint8_t OptSections::DefaultByPitch(bool stair, int bar) {
  if (stair) return (bar <= 3 || (bar >= 7 && bar <= 14)) ? 1 : 0;
  return bar <= 2 ? 1 : 0;
}

// Returns a copy, so a change has no effect until it is handed to SetBar.
TSectionBarRec OptSections::Bar(int bar) const {
  return Stair() ? sheet_.CurrentStair.Bar(bar) : sheet_.CurrentParapet.Bar(bar);
}

void OptSections::SetBar(int bar, const TSectionBarRec& rec) {
  if (Stair()) sheet_.CurrentStair.SetBar(bar, rec);
  else sheet_.CurrentParapet.SetBar(bar, rec);
}

std::string OptSections::DiameterText(int bar) const {
  const TSectionBarRec b = Bar(bar);
  return RebarText(b.Kind1(), b.Kind2());
}

// Not a pure read: for a bar without a diameter it stores the default form, replacing one chosen
// earlier, and shows just the sign. Two counts appear as "本4.3", which ParseBarCount splits again
// at the point; a pitch is one number even for two diameters.
std::string OptSections::FormatBarCount(int bar) {
  TSectionBarRec b = Bar(bar);
  std::string text;
  switch (b.BarMode()) {
    case 0:
      b.SetByPitch(DefaultByPitch(Stair(), bar));
      SetBar(bar, b);
      return b.ByPitch() ? "@" : "本";
    case 2:
      return b.ByPitch() ? "@" + I(b.Number()) : "本" + I(b.Number()) + "." + I(b.Count2());
    default:
      return (b.ByPitch() ? "@" : "本") + I(b.Number());
  }
}

std::string OptSections::AnchorText(int bar, int which) const {
  const TSectionBarRec b = Bar(bar);
  return which == 1 ? b.Anchor1() : b.Anchor2();
}

// Tries three readings in turn: the whole text as one name, two full names inside it, then one
// full name with a shortened second. If none fits, both kinds are stored as 0, which clears the
// diameter. The bar's number and second count are left alone.
std::string OptSections::ParseBarDiameter(const std::string& text, int bar) {
  std::int32_t kind1 = 0, kind2 = 0;
  for (int i = kFirstBarName; i <= kLastBarName; ++i) {
    const std::string name = BarName(i);
    if (!name.empty() && name == text) kind1 = i;
  }
  if (kind1 == 0) {
    int k1 = 0, k2 = 0;
    std::size_t p1 = 0, p2 = 0;
    for (int i = kFirstBarName; i <= kLastBarName; ++i) {
      const std::size_t at = Find(text, BarName(i));
      if (at == std::string::npos) continue;
      // k1 keeps the lowest matching index and k2 the highest, because later matches overwrite k2.
      // Their positions are kept because table order says nothing about the order in the text.
      if (k1 == 0) {
        k1 = i;
        p1 = at;
      } else {
        k2 = i;
        p2 = at;
      }
    }
    if (k1 > 0 && k2 > 0) {
      // The one that stands first is the first diameter.
      kind1 = p2 < p1 ? k2 : k1;
      kind2 = p2 < p1 ? k1 : k2;
    } else if (k1 > 0) {
      kind1 = k1;
      // "D10.13": the second name written without its first character.
      const std::string first = BarName(k1);
      int any = 0, same = 0;
      for (int i = kFirstBarName; i <= kLastBarName; ++i) {
        const std::string name = BarName(i);
        if (name.empty()) continue;
        // For "D10.13" the name "D13" is looked for as ".13". If several names share that ending,
        // one with the same first character as the first diameter is preferred.
        if (Find(text, "." + name.substr(1)) == std::string::npos) continue;
        any = i;
        if (name[0] == first[0]) same = i;
      }
      kind2 = same > 0 ? same : any;
    }
  }
  TSectionBarRec b = Bar(bar);
  b.SetKind1(kind1);
  b.SetKind2(kind2);
  // The mode is derived from the kinds and has to be set with them, since the count parsing, the
  // display and the generation all branch on it.
  b.SetBarMode(TSectionBarRec::BarModeOf(kind1, kind2));
  SetBar(bar, b);
  return RebarText(kind1, kind2);
}

// The stored form decides how the text is read, not the sign typed: the sign is only blanked out.
// Pieces that ReadCount refuses are stored as 0, so the old number does not survive a bad input.
std::string OptSections::ParseBarCount(const std::string& text, int bar) {
  TSectionBarRec b = Bar(bar);
  std::int32_t n1 = 0, n2 = 0;
  if (b.ByPitch() == 0) {
    const std::string t = BlankFirst(text, "本");
    // With a point, each side is its own count: "4.3" gives 4 and 3, whatever the bar mode.
    if (const auto dot = t.find('.'); dot != std::string::npos) {
      n1 = ReadCount(t.substr(0, dot));
      n2 = ReadCount(t.substr(dot + 1));
    } else if (b.BarMode() == 1) {
      n1 = ReadCount(t);
    } else if (b.BarMode() == 2) {
      const std::int32_t total = ReadCount(t);
      // One total for two diameters is split as in the pitch form, the odd bar going to the first:
      // 7 becomes 4 and 3.
      n2 = total / 2;
      n1 = total - n2;
    }
  } else {
    n1 = ReadCount(BlankFirst(text, "@"));
  }
  b.SetNumber(n1);
  b.SetCount2(n2);
  SetBar(bar, b);
  return FormatBarCount(bar);
}

std::string OptSections::ToggleBarForm(int bar) {
  TSectionBarRec b = Bar(bar);
  // These bars have no pitch form, so a toggle leaves them as counts but still clears their
  // numbers.
  const bool countOnly = Stair() ? bar == 15 : (bar == 3 || bar == 6);
  b.SetByPitch(countOnly ? 0 : static_cast<std::uint8_t>(1 - b.ByPitch()));
  // A pitch and a count share the Number field, so a value kept across the toggle would be read in
  // the wrong sense.
  b.SetNumber(0);
  b.SetCount2(0);
  SetBar(bar, b);
  return b.ByPitch() ? "@" : "本";
}

// The text is kept as typed, unit letter included; AnchorTerm removes the metre sign only when a
// formula is built.
std::optional<std::string> OptSections::ParseAnchor(const std::string& text, int bar, int which) {
  TSectionBarRec b = Bar(bar);
  std::string stored = text;
  // A bare number is taken as a multiple of the diameter: "35" is stored as "35d". The letter is
  // added before the length test and so counts towards the limit.
  if (!stored.empty() && stored.find_first_of("mMdD") == std::string::npos) stored += "d";
  if (Cp932Length(stored) > TSectionBarRec::kAnchorCap) {
    Dialogs().Message(kAnchorTooLongMessage);
    return std::nullopt;
  }
  if (which == 1) b.SetAnchor1(stored);
  else b.SetAnchor2(stored);
  SetBar(bar, b);
  return stored;
}

// --- Size tables ----------------------------------------------------------------------

std::vector<std::string> OptSections::SizeTitles(bool stair) {
  if (stair) return {"", "A段S厚", "B踏面", "C蹴上", "D踊S厚", "階段数", "階段巾", "踊長主", "踊長配", "サ型面"};
  return {"", "A", "B", "C", "D", "E", "全長"};
}

std::vector<std::string> OptSections::RailTitles() { return {"", "A.手摺厚", "B.手摺高", " 手摺長"}; }

// Columns 5 and 9 of the stair hold whole numbers and need their own accessors; the rest are
// floats found by SizeOffset. Table 2 continues the numbering at 10, while the parapet has one
// table and ignores the argument.
std::vector<std::string> OptSections::SizeTexts(int table) const {
  std::vector<std::string> texts;
  if (!Stair()) {
    for (int c = 1; c <= 6; ++c) texts.push_back(FormatFixed3(sheet_.CurrentParapet.Size(SizeOffset(c))));
    return texts;
  }
  const TStepKindRec& s = sheet_.CurrentStair;
  const int first = table == 1 ? 1 : 10, last = table == 1 ? 9 : 12;
  for (int c = first; c <= last; ++c) {
    if (c == 5) texts.push_back(I(s.StepCount()));
    else if (c == 9) texts.push_back(I(s.StringerFaces()));
    else texts.push_back(FormatFixed3(s.Size(SizeOffset(c))));
  }
  return texts;
}

std::optional<std::string> OptSections::StoreSectionSize(const std::string& text, int column) {
  const bool whole = Stair() && (column == 5 || column == 9);
  // Clearing a cell stores zero instead of being refused as no number.
  const std::string typed = text.empty() ? (whole ? "0" : "0.000") : text;
  if (whole) {
    int n = 0;
    if (!ParseIntText(typed, n)) {
      ShowNotInteger(typed);
      return std::nullopt;
    }
    if (column == 5) sheet_.CurrentStair.SetStepCount(n);
    else sheet_.CurrentStair.SetStringerFaces(n);
    // Whole numbers come back as typed, padded to the cell, while float sizes are formatted again
    // from the stored value.
    return PadLeft(typed, 5);
  }
  long double v = 0;
  if (!ParseFloatText(typed, v)) {
    ShowNotNumber(typed);
    return std::nullopt;
  }
  const auto value = static_cast<float>(v);
  if (Stair()) {
    // The column is checked after the text, so a bad number is reported even for a column that
    // stores nothing.
    if (column < 1 || column > 12) return std::nullopt;
    sheet_.CurrentStair.SetSize(SizeOffset(column), value);
  } else {
    if (column < 1 || column > 6) return std::nullopt;
    sheet_.CurrentParapet.SetSize(SizeOffset(column), value);
  }
  return FormatFixed3(value);
}

// --- Generation -------------------------------------------------------------------------

std::int32_t OptSections::SheetLapJointCount(std::int32_t kind, float length) {
  // The threshold diameter is set by nothing: every bar takes the small-bar length.
  std::uint8_t flag = 0;
  const std::int32_t a = BarNameDigits(BarName(kind));
  const std::int32_t b = BarNameDigits(BarName(0));
  return LapJointCount(a < 0 ? 0 : a, b < 0 ? 100 : b, flag, length, LapJointSettings{});
}

// A refused text leaves the cell as it was, and the caller is not told. Since Generate clears the
// rows first, such a cell ends up empty rather than showing an older value.
void OptSections::PutOptRowText(const std::string& text, int grid, int field, int row) {
  sheet_.CurrentGrid = grid;
  TOptEntry& e = sheet_.CurrentEntry;
  switch (field) {
    case 1:
      sheet_.SetRowKind(grid, text, row);
      return;
    case 2:
      sheet_.LookupRebarName(text, row, false);
      return;
    case 3:
    case 4: {
      const bool multiplier = field == 4;
      // An empty result from the check means that there is nothing to store; otherwise the text
      // itself is stored, not the checked result.
      if (sheet_.CheckOptFormula(text, multiplier).empty()) return;
      const std::size_t cap = multiplier ? kOptMultiplierCap : kOptFormulaCap;
      if (Cp932Length(text) > cap) {
        Dialogs().Message(multiplier ? "倍数が長すぎます（15バイトまで）\r\n" + text : FormulaTooLongMessage(text));
        return;
      }
      if (multiplier) e.SetMultiplier(grid, row, text);
      else e.SetFormula(grid, row, text);
      // The joint count follows from the formula's value and the row's bar kind, so the bar name
      // must be stored before the formula. The multiplier is passed as "1" because joints are
      // counted for one bar.
      if (grid == kGridRebar && !multiplier) {
        const std::string value = sheet_.EvaluateOptRow(text, "1", row);
        const std::string shown = RebarText(e.BarKind(row), 0);
        std::int32_t d = 0;
        for (int i = kFirstBarName; i <= kLastBarName; ++i) {
          // The row's kind is matched by its shown text to get back an index into the name table;
          // without a match the index stays 0.
          if (BarName(i) == shown) d = i;
        }
        e.SetJointCount(row, SheetLapJointCount(d, static_cast<float>(NumberOfText(value))));
      }
      return;
    }
    case 8:
      e.SetRowMemo(grid, row, text);
      return;
    default:
      return;
  }
}

void OptSections::Generate() {
  if (!HasPanels()) return;
  // Concrete, formwork and rebar rows are made anew; earthwork rows are never
  // generated and stay.
  TOptEntry& e = sheet_.CurrentEntry;
  // Clearing whole grids matters because a new run may fill fewer rows than the last one.
  for (int grid : {kGridConcrete, kGridFormwork, kGridRebar}) {
    for (int r = 0; r < TOptEntry::RowCount(grid); ++r) e.ClearRow(grid, r);
  }
  if (Stair()) {
    MakeStairFormulas();
    e.SetSectionKind(kSectionStair);
    e.SetSectionIndex(sheet_.StairIndex);
  } else {
    MakeParapetFormulas();
    e.SetSectionKind(kSectionParapet);
    e.SetSectionIndex(sheet_.ParapetIndex);
  }
}

// A spec's position is its bar number, so the lists must keep the order of the bar table. Output
// rows advance only when something is written: an unused bar leaves no gap, and a bar with two
// diameters takes two rows.
void OptSections::MakeBarRows(const std::vector<BarRowSpec>& rows, bool stair) {
  int r = 0;
  const std::int32_t steps = stair ? sheet_.CurrentStair.StepCount() : 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int barNo = static_cast<int>(i) + 1;
    const TSectionBarRec b = Bar(barNo);
    BarRowCounts c = ResolveBarCounts(b.Kind1(), b.Kind2(), b.Number(), b.Count2(), b.ByPitch(), b.BarMode(),
                                      rows[i].countLength);
    // Nosing bars and step reinforcement are counted per step.
    if (stair && (barNo == 4 || barNo == 5) && b.ByPitch() == 0) {
      // Two bars per step on a flight of 10 steps give 20. The pitch form is left out because its
      // count already covers the whole slope.
      c.Count1 *= steps;
      c.Count2 *= steps;
    }
    std::string formula = F(rows[i].barLength);
    if (!b.Anchor1().empty()) formula += "+" + AnchorTerm(b.Anchor1());
    if (!b.Anchor2().empty()) formula += "+" + AnchorTerm(b.Anchor2());
    for (auto [kind, count] : {std::pair{c.Kind1, c.Count1}, std::pair{c.Kind2, c.Count2}}) {
      // Once the rebar grid is full, further bars are dropped without a message.
      if (kind <= 0 || count <= 0 || r >= TOptEntry::kRebarRowCount) continue;
      // The order of these calls matters: the name sets the bar kind that the formula's joint
      // count is worked out with.
      PutOptRowText(BarName(kind), kGridRebar, 2, r);
      PutOptRowText(formula, kGridRebar, 3, r);
      PutOptRowText(I(count), kGridRebar, 4, r);
      PutOptRowText(rows[i].name, kGridRebar, 8, r);
      r = NextOptRow(r);
    }
  }
}

void OptSections::MakeStairFormulas() {
  const TStepKindRec& s = sheet_.CurrentStair;
  const float tread = s.Size(TStepKindRec::kTread), riser = s.Size(TStepKindRec::kRiser);
  const float slab = s.Size(TStepKindRec::kSlabThick), landing = s.Size(TStepKindRec::kLandingThick);
  const float width = s.Size(TStepKindRec::kStairWidth);
  const float mainLen = s.Size(TStepKindRec::kLandingMainLen), distLen = s.Size(TStepKindRec::kLandingDistLen);
  const float railThick = s.Size(TStepKindRec::kRailThick), railHeight = s.Size(TStepKindRec::kRailHeight);
  const float railLength = s.Size(TStepKindRec::kRailLength);
  const std::int32_t steps = s.StepCount(), faces = s.StringerFaces();
  // Slope length of the flight: a tread of 0.24 and a riser of 0.18 give 0.30 per step, or 3.0 for
  // 10 steps.
  const auto L = static_cast<float>(
      std::sqrt(static_cast<double>(tread) * tread + static_cast<double>(riser) * riser) * steps);
  // Side area of the flight, the step triangles plus the slab edge: with the sizes above and a
  // slab of 0.15 it is 0.216 + 0.45 = 0.666.
  const auto S = static_cast<float>(static_cast<double>(tread) * riser / 2 * steps + static_cast<double>(L) * slab);

  auto plainRow = [&](int grid, int row, const std::string& formula, const char* name) {
    PutOptRowText("1", grid, 1, row);
    PutOptRowText(formula, grid, 3, row);
    PutOptRowText("1", grid, 4, row);
    PutOptRowText(name, grid, 8, row);
  };
  plainRow(kGridConcrete, 0, F(tread) + "*" + F(riser) + "*" + I(steps) + "/2" + "*" + F(width), "段部");
  plainRow(kGridConcrete, 1, F(L) + "*" + F(slab) + "*" + F(width), "段下");
  plainRow(kGridConcrete, 2, F(mainLen) + "*" + F(distLen) + "*" + F(landing), "踊り場部");
  plainRow(kGridConcrete, 3, F(railThick) + "*" + F(railHeight) + "*" + F(railLength), "手摺");

  // Without side faces the two rows for them are left out, and the later rows move up by 2: the
  // landing goes to row 3 instead of 5, the side wall to 4 instead of 6.
  const int k = faces != 0 ? 0 : 2;
  plainRow(kGridFormwork, 0, F(tread) + "*" + I(steps) + "*" + F(width), "踏面");
  plainRow(kGridFormwork, 1, F(riser) + "*" + I(steps) + "*" + F(width), "蹴上");
  plainRow(kGridFormwork, 2, F(L) + "*" + F(width), "段裏");
  if (faces != 0) {
    // This row and the next are the two parts of S, each multiplied by the number of faces.
    plainRow(kGridFormwork, 3, F(tread) + "*" + F(riser) + "*" + I(steps) + "/2" + "*" + I(faces), "ササラ桁");
    plainRow(kGridFormwork, 4, F(L) + "*" + F(slab) + "*" + I(faces), "ササラ桁");
  }
  plainRow(kGridFormwork, 5 - k, F(mainLen) + "*" + F(distLen), "踊り場");
  PutOptRowText("1", kGridFormwork, 1, 6 - k);
  // With no side wall the formula would come to minus S, a negative area, so it is written only
  // when the wall has an area. The small limit stands in for a comparison of floats with zero.
  if (std::fabs(railHeight * railLength) > 0.0001f) {
    PutOptRowText(F(railHeight) + "*" + F(railLength) + "*2" + "-" + F(S), kGridFormwork, 3, 6 - k);
    PutOptRowText("1", kGridFormwork, 4, 6 - k);
    PutOptRowText("手摺", kGridFormwork, 8, 6 - k);
  }

  // Each spec gives the name, the length the bars are spread over, then the length of one bar. The
  // third bar follows every tread and riser: (0.24 + 0.18) * 10 = 4.2, against 3.0 along the
  // slope.
  MakeBarRows({{"上主筋", width, L},
               {"下主筋", width, L},
               {"稲妻筋", width, (tread + riser) * static_cast<float>(steps)},
               {"段鼻筋", L, width},
               {"段補強", L, width},
               {"段受筋", width, L},
               {"踊場上主筋", distLen, mainLen},
               {"踊場下主筋", distLen, mainLen},
               {"踊場上配力筋", mainLen, distLen},
               {"踊場下配力筋", mainLen, distLen},
               {"手摺外縦筋", railLength, railHeight},
               {"手摺内縦筋", railLength, railHeight},
               {"手摺外横筋", railHeight, railLength},
               {"手摺内横筋", railHeight, railLength},
               {"手摺端止筋", railHeight, railLength}},
              true);
}

void OptSections::MakeParapetFormulas() {
  const TParaKindRec& p = sheet_.CurrentParapet;
  const float A = p.Size(TParaKindRec::kDimA), B = p.Size(TParaKindRec::kDimB), C = p.Size(TParaKindRec::kDimC);
  const float D = p.Size(TParaKindRec::kDimD), E = p.Size(TParaKindRec::kDimE), T = p.Size(TParaKindRec::kTotalLength);
  auto plainRow = [&](int grid, int row, const std::string& formula, const char* name) {
    PutOptRowText("1", grid, 1, row);
    PutOptRowText(formula, grid, 3, row);
    PutOptRowText("1", grid, 4, row);
    PutOptRowText(name, grid, 8, row);
  };
  plainRow(kGridConcrete, 0, F(B) + "*" + F(A) + "*" + F(T), "壁部");
  // The lip is a trapezoid with parallel sides D + E and E and depth C: for D 0.1, E 0.15 and C
  // 0.2 its section is (0.25 + 0.15) * 0.2 / 2 = 0.04.
  plainRow(kGridConcrete, 1, "(" + F(D + E) + "+" + F(E) + ")" + "*" + F(C) + "/2*" + F(T), "アゴ");
  plainRow(kGridFormwork, 0, F(B) + "*" + F(T), "外側");
  // A zero B or C drops its term. For B this also keeps a negative B - E - D out of the formula.
  // With B 1.0 and the lip above, the sum is 0.75 + 0.2 + 0.15 = 1.1.
  const std::string p1 = B > 0 ? F(B - E - D) + "+" : "";
  const std::string p2 = C > 0 ? F(C) + "+" : "";
  plainRow(kGridFormwork, 1, "(" + p1 + p2 + F(E) + ")*" + F(T), "内側");
  // With a lip, the outer upright bar also runs over the top and down the slope: A 0.15, B 1.0, C
  // 0.2 and D 0.15 give 0.25 + 1.15 = 1.4. Without one it is as long as the wall is high.
  const float outer =
      C > 0 ? static_cast<float>(std::sqrt(static_cast<double>(D) * D + static_cast<double>(C) * C) + (B + A)) : B;
  // The order must match parapet bars 1 to 6. Upright bars are spread over the total length,
  // horizontal ones over the height B.
  MakeBarRows({{"外側縦筋", T, outer},
               {"内側縦筋", T, B},
               {"縦補強筋", T, B},
               {"外側横筋", B, T},
               {"内側横筋", B, T},
               {"横補強筋", T, T}},
              false);
}

}  // namespace mirn
