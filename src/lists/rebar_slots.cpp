// Rebar rows of the edit copy addressed by slot, their texts in the rebar
// grid (diameter, count or pitch, multiplier) and the cursor step past a
// row left without a diameter.
#include <algorithm>

#include "core/input_checks.h"
#include "core/number_format.h"
#include "core/program_state.h"
#include "lists/list_menu_state.h"
#include "specs/input_defaults.h"
#include "specs/rebar_designation.h"

namespace mirn {

namespace {

bool IsSlabKind(int kind) { return kind == kKindMatSlab || kind == kKindSlab; }
// In the slab kinds these slots hold a pair of counts and no diameter of their own. Other kinds
// may use the same numbers for ordinary rows (a girder has 16 slots), so callers test the kind as
// well.
bool IsPairSlot(int slot) { return slot >= 19 && slot <= 34; }

// The diameter slot a count pair belongs to.
int PairDiameterSlot(int slot) {
  // Indexed by slot - 19, in groups of four: slots 19, 20 and 21 belong to diameter slots 1, 2 and
  // 3, slot 22 to 15, and so on up to slot 34, which belongs to 18.
  static const int kOf[16] = {1, 2, 3, 15, 4, 5, 6, 16, 7, 8, 9, 17, 10, 11, 12, 18};
  return IsPairSlot(slot) ? kOf[slot - 19] : 0;
}

// Highest valid slot of a kind. An unlisted kind gives 0, which makes HasRebarSlot refuse every
// slot.
int RowsOfKind(int kind) {
  switch (kind) {
    case kKindFooting: return 6;
    case kKindColumn:
    case kKindBaseColumn:
    case kKindWall: return 10;
    case kKindGirder: return 16;
    case kKindMatSlab:
    case kKindSlab: return 42;
    default: return 0;
  }
}

// Girder slot 13 lies between the two ranges and has no multiplier.
bool HasMultiplier(int kind, int slot) {
  if (kind == kKindColumn || kind == kKindBaseColumn) return slot == 8 || slot == 9;
  if (kind == kKindGirder) return (slot >= 10 && slot <= 12) || (slot >= 14 && slot <= 16);
  return false;
}

}  // namespace

bool ListMenuState::HasRebarSlot(int slot) const { return slot >= 1 && slot <= RowsOfKind(ListKind); }

// Returns a copy of the row, so a change takes effect only when it is passed back through
// SetRebarSlot. An invalid slot gives a default entry rather than an error.
TRebarEntryRec ListMenuState::RebarSlot(int slot) const {
  if (!HasRebarSlot(slot)) return TRebarEntryRec();
  const std::size_t i = static_cast<std::size_t>(slot - 1);
  switch (ListKind) {
    case kKindFooting: return EditFooting.Rebar(i);
    case kKindColumn: return EditColumn.Rebar(i);
    case kKindBaseColumn: return EditBaseColumn.Rebar(i);
    case kKindWall: return EditWall.Rebar(i);
    // The helper gives a byte offset into the record. Entries are 28 bytes long, so an offset of
    // kRebar + 56 becomes entry index 2.
    case kKindGirder: return EditGirder.Rebar((GirderRebarSlotOffset(slot) - TGirderSecRec::kRebar) / 28);
    case kKindMatSlab:
    case kKindSlab: {
      const SlabRebarSlot s = SlabRebarSlotOf(slot);
      const TSlabVoidRec& v = EditSlabVoidOf(ListKind);
      if (s.where == SlabRebarSlot::Section) return EditSlabOf(ListKind).Rebar((s.offset - TSlabSecRec::kRebar) / 28);
      TRebarEntryRec e;
      if (s.where == SlabRebarSlot::Supplement) {
        e = TRebarEntryRec(std::span<const std::uint8_t>(v.data() + s.offset, 28));
      } else if (s.where == SlabRebarSlot::SupplementPair) {
        // A pair is stored as two adjacent 32-bit numbers. The other fields of the returned entry
        // keep their defaults, so its diameter count says nothing about the row; RebarRowDiaCount
        // looks that up in the owning slot.
        e.SetValue1(v.GetAt<std::int32_t>(s.offset));
        e.SetValue2(v.GetAt<std::int32_t>(s.offset + 4));
      }
      return e;
    }
    default: return TRebarEntryRec();
  }
}

// Counterpart of RebarSlot and has to resolve slots in the same way. An invalid slot is ignored.
void ListMenuState::SetRebarSlot(int slot, const TRebarEntryRec& e) {
  if (!HasRebarSlot(slot)) return;
  const std::size_t i = static_cast<std::size_t>(slot - 1);
  switch (ListKind) {
    case kKindFooting: EditFooting.SetRebar(i, e); break;
    case kKindColumn: EditColumn.SetRebar(i, e); break;
    case kKindBaseColumn: EditBaseColumn.SetRebar(i, e); break;
    case kKindWall: EditWall.SetRebar(i, e); break;
    case kKindGirder: EditGirder.SetRebar((GirderRebarSlotOffset(slot) - TGirderSecRec::kRebar) / 28, e); break;
    case kKindMatSlab:
    case kKindSlab: {
      const SlabRebarSlot s = SlabRebarSlotOf(slot);
      TSlabVoidRec& v = EditSlabVoidOf(ListKind);
      if (s.where == SlabRebarSlot::Section) {
        EditSlabOf(ListKind).SetRebar((s.offset - TSlabSecRec::kRebar) / 28, e);
      } else if (s.where == SlabRebarSlot::Supplement) {
        std::memcpy(v.Raw().data() + s.offset, e.data(), 28);
      } else if (s.where == SlabRebarSlot::SupplementPair) {
        // Just the two values are kept for a pair; the diameters, pitch mark and multiplier in `e`
        // are dropped.
        v.SetAt<std::int32_t>(s.offset, e.Value1());
        v.SetAt<std::int32_t>(s.offset + 4, e.Value2());
      }
      break;
    }
    default: break;
  }
}

int ListMenuState::RebarRowDiaCount(int slot) const {
  if (!HasRebarSlot(slot)) return 0;
  // A count pair takes the diameter count of its owning row: slot 20 answers with that of slot 2.
  if (IsSlabKind(ListKind) && IsPairSlot(slot)) slot = PairDiameterSlot(slot);
  return RebarSlot(slot).DiaCount();
}

int ListMenuState::RebarRowTimes(int slot) const {
  return HasMultiplier(ListKind, slot) ? RebarSlot(slot).Multiplier() : 0;
}

void ListMenuState::SetRebarRowByPitch(int slot, std::uint8_t value) {
  // Pair slots have nowhere to store a pitch mark, so setting one does nothing and RebarRowByPitch
  // reports 0 for them.
  if (!HasRebarSlot(slot) || (IsSlabKind(ListKind) && IsPairSlot(slot))) return;
  TRebarEntryRec e = RebarSlot(slot);
  e.SetIsPitch(value);
  SetRebarSlot(slot, e);
}

std::uint8_t ListMenuState::RebarRowByPitch(int slot) const {
  if (!HasRebarSlot(slot) || (IsSlabKind(ListKind) && IsPairSlot(slot))) return 0;
  return RebarSlot(slot).IsPitch();
}

// The mark a row gets while it has no diameter: 1 for pitch (@), 0 for count (本). For columns,
// girders, slabs and walls these ranges equal the switchable ones in ToggleRebarPitch, so the two
// should be changed together; footing rows start as counts.
std::uint8_t ListMenuState::DefaultRebarMark(int slot) const {
  switch (ListKind) {
    case kKindColumn:
    case kKindBaseColumn: return slot >= 5 && slot <= 10;
    case kKindGirder: return (slot >= 7 && slot <= 12) || (slot >= 14 && slot <= 16);
    case kKindMatSlab:
    case kKindSlab: return (slot >= 1 && slot <= 12) || (slot >= 15 && slot <= 18) || (slot >= 35 && slot <= 42);
    case kKindWall: return slot >= 1 && slot <= 7;
    default: return 0;
  }
}

// ---- Texts ------------------------------------------------------------------

std::string ListMenuState::FormatRebarValues(std::int32_t value1, std::int32_t value2, int diaCount,
                                             std::uint8_t isPitch, int slot) {
  std::string text;
  // Formatting a row without a diameter also changes the edit copy: the row's mark is reset to its
  // default.
  if (diaCount == 0) {
    const std::uint8_t mark = DefaultRebarMark(slot);
    SetRebarRowByPitch(slot, mark);
    text = mark ? "@" : "本";
  } else if (diaCount == 1) {
    text = (isPitch == 1 ? "@" : "本") + std::to_string(value1);
  } else if (diaCount == 2) {
    // With two diameters a count shows both values, so 5 and 3 give 本5.3, while a pitch applies to
    // both and shows one, as in @200.
    text = isPitch == 1 ? "@" + std::to_string(value1)
                        : "本" + std::to_string(value1) + "." + std::to_string(value2);
  } else {
    text = "本";
  }
  // A pair of zero counts is shown as the bare mark, like an empty cell.
  if (IsSlabKind(ListKind) && IsPairSlot(slot) && (text == "本0" || text == "本0.0")) text = "本";
  return text;
}

std::string ListMenuState::FormatMultiplier(std::int32_t n) {
  return n == 0 ? std::string("×") : "×" + std::to_string(n);
}

void ListMenuState::StoreRebarDiameters(int kind1, int kind2, int slot) {
  if (!HasRebarSlot(slot) || (IsSlabKind(ListKind) && IsPairSlot(slot))) return;
  TRebarEntryRec e = RebarSlot(slot);
  e.SetKind1(kind1);
  e.SetKind2(kind2);
  // Diameter count from the two kinds: (0, 0) gives 0, (3, 0) or (0, 2) gives 1, and (3, 2) gives
  // 2. The parsing, the texts and the cursor step depend on this number.
  e.SetDiaCount(kind1 == 0 && kind2 == 0 ? 0 : (kind1 > 0 && kind2 >= 1 ? 2 : 1));
  SetRebarSlot(slot, e);
}

void ListMenuState::StoreRebarValues(std::int32_t value1, std::int32_t value2, int slot) {
  // Pair slots are accepted here, unlike in StoreRebarDiameters, because values are what they
  // hold.
  if (!HasRebarSlot(slot)) return;
  TRebarEntryRec e = RebarSlot(slot);
  e.SetValue1(value1);
  e.SetValue2(value2);
  SetRebarSlot(slot, e);
}

void ListMenuState::StoreRebarMultiplier(std::int32_t n, int slot) {
  if (!HasMultiplier(ListKind, slot)) return;
  TRebarEntryRec e = RebarSlot(slot);
  e.SetMultiplier(n);
  SetRebarSlot(slot, e);
}

std::string ListMenuState::ParseRebarDiameter(const std::string& text, int slot, bool store) {
  const RebarKinds k = ParseRebarDesignation(text);
  // With `store` set, the row of the edit copy takes both diameters; otherwise the first one goes
  // to the added rebar grid.
  if (store) {
    StoreRebarDiameters(k.kind1, k.kind2, slot);
    return RebarText(k.kind1, k.kind2);
  }
  // The added rebar grid keeps one diameter: show what is kept.
  SetAddRebarKind(k.kind1, slot);
  return RebarText(k.kind1, 0);
}

bool ListMenuState::IsBadNumberText(const std::string& text) {
  // Empty or blank text counts as bad. The second test looks at characters alone, so text such as
  // "1.2.3" passes here and is left to the later checks.
  if (text.find_first_not_of(' ') == std::string::npos) return true;
  return text.find_first_not_of("0123456789. ") != std::string::npos;
}

namespace {

// A part of a typed count: 0 without a message when it is no number at
// all, 0 after the check's message when it is out of 0..30000.
std::int32_t ConvertPart(const std::string& part) {
  if (ListMenuState::IsBadNumberText(part)) return 0;
  RangeCheckState& rc = RangeCheck();
  // The checks work through the shared RangeCheck state: they report in RangeError, which is read
  // after each one, and the limits must have been set by SetIntegerRange beforehand.
  rc.RangeText = part;
  CheckNumberText(part);
  if (rc.RangeError != 0) return 0;
  CheckInputRange(part);
  if (rc.RangeError != 0) return 0;
  int v = 0;
  return ParseIntText(part, v) ? v : 0;
}

void SetIntegerRange() {
  RangeCheckState& rc = RangeCheck();
  rc.RangeIsInteger = 1;
  rc.RangeMinInt = 0;
  rc.RangeMaxInt = 30000;
}

}  // namespace

// Turns typed text into the row's two values, stores them and returns the text to show. The row's
// diameter count and mark decide how the text is read, so the diameter has to be stored before
// this is called.
std::string ListMenuState::ParseRebarValues(const std::string& text, int slot) {
  const int diaCount = RebarRowDiaCount(slot);
  const std::uint8_t mark = (IsSlabKind(ListKind) && IsPairSlot(slot)) ? 0 : RebarRowByPitch(slot);
  SetIntegerRange();
  std::string t = text;
  std::int32_t v1 = 0, v2 = 0;
  if (mark == 0) {
    // The mark is blanked out because IsBadNumberText would reject it and turn the count into 0.
    if (std::size_t p = t.find("本"); p != std::string::npos) t.replace(p, std::string("本").size(), "  ");
    // A dot separates the counts of the two diameters: 本5.3 gives 5 and 3.
    if (std::size_t dot = t.find('.'); dot != std::string::npos) {
      v1 = ConvertPart(t.substr(0, dot));
      v2 = ConvertPart(t.substr(dot + 1));
    } else if (diaCount == 1) {
      v1 = ConvertPart(t);
    } else if (diaCount == 2) {
      const std::int32_t n = ConvertPart(t);
      // A single number for two diameters is taken as the total and split, the first diameter
      // getting the odd bar: 7 becomes 4 and 3.
      v2 = n / 2;
      v1 = n - v2;
    }
  } else {
    if (std::size_t p = t.find('@'); p != std::string::npos) t[p] = ' ';
    // A pitch row has one value; the second is stored as 0.
    v1 = ConvertPart(t);
  }
  // For a row without a diameter this call resets the stored mark. StoreRebarValues reads the row
  // afresh afterwards, so the new mark survives.
  const std::string shown = FormatRebarValues(v1, v2, diaCount, mark, slot);
  StoreRebarValues(v1, v2, slot);
  return shown;
}

std::string ListMenuState::ParseRebarMultiplier(const std::string& text, int slot) {
  SetIntegerRange();
  std::string t = text;
  // Works byte by byte, so the multi-byte × in "×3" turns into spaces and the 3 remains.
  for (char& c : t) {
    if (!(c >= '0' && c <= '9') && c != '.') c = ' ';
  }
  // A cleared cell is read as 0, which is stored and shown as a bare ×.
  if (t.find_first_not_of(' ') == std::string::npos) t = "0";
  RangeCheckState& rc = RangeCheck();
  rc.RangeText = t;
  std::int32_t n = 0;
  CheckNumberText(t);
  if (rc.RangeError == 0) {
    CheckInputRange(t);
    int v = 0;
    if (rc.RangeError == 0 && ParseIntText(t, v)) n = v;
  }
  // When a check fails, n is still 0 and replaces the former multiplier. On a row without a
  // multiplier nothing is stored, but the text is still returned.
  StoreRebarMultiplier(n, slot);
  return FormatMultiplier(n);
}

// Flips the mark on switchable rows and forces held rows back to count. The returned mark is read
// back from the row, so it shows what was really kept; for pair slots that is 本.
std::string ListMenuState::ToggleRebarPitch(int slot) {
  bool switchable = false, held = false;
  switch (ListKind) {
    case kKindFooting: switchable = slot >= 1 && slot <= 4; held = slot == 5 || slot == 6; break;
    case kKindColumn:
    case kKindBaseColumn: switchable = slot >= 5 && slot <= 10; held = slot >= 1 && slot <= 4; break;
    case kKindGirder:
      switchable = (slot >= 7 && slot <= 12) || (slot >= 14 && slot <= 16);
      held = (slot >= 1 && slot <= 6) || slot == 13;
      break;
    case kKindMatSlab:
    case kKindSlab:
      switchable = (slot >= 1 && slot <= 12) || (slot >= 15 && slot <= 18) || (slot >= 35 && slot <= 42);
      held = slot == 13 || slot == 14 || IsPairSlot(slot);
      break;
    case kKindWall: switchable = slot >= 1 && slot <= 7; held = slot >= 8 && slot <= 10; break;
    default: break;
  }
  if (switchable) {
    SetRebarRowByPitch(slot, RebarRowByPitch(slot) ? 0 : 1);
  } else if (held) {
    SetRebarRowByPitch(slot, 0);
  }
  return RebarRowByPitch(slot) == 1 ? "@" : "本";
}

bool ListMenuState::RebarHasValues(int slot) const {
  if (!HasRebarSlot(slot)) return false;
  // For the slab kinds, slots above 14 are reported as having no values, whatever they hold.
  if (IsSlabKind(ListKind) && slot > 14) return false;
  const TRebarEntryRec e = RebarSlot(slot);
  return e.Value1() != 0 || e.Value2() != 0;
}

// ---- Cursor -------------------------------------------------------------------

void ListMenuState::SkipBlankRebarRow(int col, int row, int slot) {
  // A row with a diameter keeps the cursor. For a slab pair slot it is the owning row's diameter
  // that counts.
  if (RebarRowDiaCount(slot) >= 1) return;
  (void)col;
  switch (ListKind) {
    case kKindFooting:
    case kKindColumn:
    case kKindBaseColumn:
    case kKindWall: {
      LstGridCol = 1;
      // One more than the number of slots, since grid rows count from 1: in a footing, row 6 is
      // the last, and 6 + 1 >= 7 leaves the grid for the extra grid.
      const int rows = ListKind == kKindFooting ? 7 : 11;
      if (row + 1 >= rows) {
        if (ListKind == kKindFooting) {
          SetFocus(ListControl::ExtraGrid);
          sgrExtra.Col = 1;
          sgrExtra.Row = 1;
          PlaceExtraEditor(1, 1, kMoveNext);
        } else {
          SetFocus(ListControl::NextButton);
        }
        return;
      }
      LstGridRow = row + 1;
      break;
    }
    case kKindGirder:
      switch (slot) {
        case 1: case 2: case 4: case 5: case 7: case 8: case 10: case 11: case 14: case 15:
          LstGridCol += 1;
          break;
        // These slots end a group of three, so the cursor returns to column 1 and skips a row; the
        // slots above just move one column right.
        case 3: case 6: case 9: LstGridCol = 1, LstGridRow += 2; break;
        case 12: LstGridCol = 1, LstGridRow += 3; break;
        case 13: LstGridRow += 1; break;
        case 16: SetFocus(ListControl::NextButton); return;
        default: break;
      }
      break;
    case kKindMatSlab:
    case kKindSlab: {
      const bool v = EditIsVoid();
      if (slot == 13) {
        LstGridCol = 1, LstGridRow = 12;
      } else if (slot == 14) {
        SetFocus(ListControl::NextButton);
        return;
      } else if (LstGridCol == 1 || LstGridCol == 3 || LstGridCol == 5) {
        // The cursor stops at columns 1, 3, 5 and 7, hence the step of 2.
        LstGridCol += 2;
      } else if (LstGridCol == 7) {
        LstGridCol = 1;
        switch (slot) {
          // Past column 7 the target row depends on the slot and, for slots 15 to 18, on whether
          // the slab is void: slot 15 leads to row 2 in a void slab and to row 3 otherwise.
          case 15: LstGridRow = v ? 2 : 3; break;
          case 16: LstGridRow = v ? 4 : 6; break;
          case 17: LstGridRow = v ? 7 : 8; break;
          case 18: LstGridRow = v ? 9 : 11; break;
          case 22: LstGridRow = 3; break;
          case 26: LstGridRow = 5; break;
          case 30: LstGridRow = 8; break;
          case 34: LstGridRow = 10; break;
          case 38: LstGridRow = 6; break;
          case 42: LstGridRow = 11; break;
          default: break;
        }
      }
      break;
    }
    default: return;
  }
  // Reached when the cursor stays in this grid. The branches that hand the focus to another
  // control return earlier, so the editor isn't opened over them.
  ShowIronEditor(LstGridCol, LstGridRow, kMoveNext);
}

// The two slab kinds keep the void mark in separate supplements with different accessors; other
// kinds are never void.
bool ListMenuState::EditIsVoid() const {
  if (ListKind == kKindMatSlab) return EditRPlateVoid.MatSlabIsVoid() != 0;
  if (ListKind == kKindSlab) return EditSlabVoid.SlabIsVoid() != 0;
  return false;
}

}  // namespace mirn
