// Whether the bars of a slab or mat slab in one direction describe bent
// bars (more at the top at the ends, more at the bottom in the middle),
// reverse bent bars, or neither. The bars are counted on a notional slab of
// 8 m by 10 m.
#include <algorithm>
#include <array>

#include "core/bar_counts.h"
#include "core/number_format.h"
#include "lists/list_menu_state.h"
#include "platform/text.h"

namespace mirn {

namespace {

constexpr float kShortSide = 8.0f, kLongSide = 10.0f;

// The bars of one cell as two parallel halves, index 0 and 1. The counts stay 0 until CountBars
// runs, which DetectBendBars does for zones 1 and 2.
struct BarCell {
  std::int32_t dia[2] = {0, 0};
  std::int32_t value[2] = {0, 0};
  std::int32_t mult[2] = {0, 0};
  std::int32_t count[2] = {0, 0};
  std::uint8_t isPitch = 0;
  std::int32_t diaCount = 0;

  // Exchanges the entered halves but leaves count alone, so it has to run before CountBars.
  void Swap() {
    std::swap(dia[0], dia[1]);
    std::swap(value[0], value[1]);
    std::swap(mult[0], mult[1]);
  }
  bool SameBars(const BarCell& o) const {
    return dia[0] == o.dia[0] && dia[1] == o.dia[1] && value[0] == o.value[0] && value[1] == o.value[1] &&
           mult[0] == o.mult[0] && mult[1] == o.mult[1];
  }
};

struct Extra {
  std::int32_t dia = 0;
  std::int32_t count = 0;
};

// Turns an entry into pieces. A count entry is multiplied by its multiplier when that is at least
// 1; a pitch entry first becomes the number of pieces that fit the central width.
void CountBars(BarCell& c, float central) {
  c.count[0] = c.count[1] = 0;
  if (c.diaCount < 1) return;
  if (c.isPitch == 0) {
    c.count[0] = c.mult[0] >= 1 ? c.value[0] * c.mult[0] : c.value[0];
    c.count[1] = c.mult[1] >= 1 ? c.value[1] * c.mult[1] : c.value[1];
  } else if (c.isPitch == 1) {
    const std::int32_t pitch = c.value[0] > 0 ? c.value[0] : c.value[1];
    const std::int32_t n = PieceCountAtPitch(central, pitch);
    if (c.diaCount == 1) {
      c.count[0] = c.mult[0] >= 1 ? n * c.mult[0] : n;
    } else if (c.diaCount == 2) {
      // The second half is worked out first because the first takes the remainder: 21 pieces
      // without multipliers split into 10 and 11.
      c.count[1] = c.mult[1] >= 1 ? n * c.mult[1] : n / 2;
      c.count[0] = c.mult[0] >= 1 ? n * c.mult[0] : n - c.count[1];
    }
  }
}

// End extras (at the zone-1 end) and middle extras (zone 2) of one row.
void Extras(const BarCell& end, const BarCell& mid, Extra endExtra[2], Extra midExtra[2]) {
  for (int h = 0; h < 2; ++h) {
    endExtra[h] = midExtra[h] = Extra();
    // With equal diameters just the surplus counts as extra, and a surplus of one piece is
    // dropped. End 12 and middle 20 give 8 middle extras; end 12 and middle 13 give none.
    if (end.dia[h] == mid.dia[h]) {
      const std::int32_t d = mid.count[h] - end.count[h];
      if (d > 0) midExtra[h] = {mid.dia[h], d < 2 ? 0 : d};
      if (d < 0) endExtra[h] = {end.dia[h], -d < 2 ? 0 : -d};
    } else {
      // Different diameters share nothing, so both sides count in full.
      endExtra[h] = {end.dia[h], end.count[h]};
      midExtra[h] = {mid.dia[h], mid.count[h]};
    }
  }
}

// True when some half of a and some half of b have the same diameter and at least one bar each.
// The two counts need not agree.
bool Matches(const Extra a[2], const Extra b[2]) {
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) {
      if (a[i].dia == b[j].dia && a[i].count >= 1 && b[j].count >= 1) return true;
    }
  }
  return false;
}

}  // namespace

// The text is upper-cased first so that small s and l are replaced too. "s/4" becomes 8 divided by
// 4, an edge of 2 m.
float ListMenuState::EvalEdgeFormula(const std::string& text) {
  std::string t = AsciiUpper(text);
  t = ReplaceFormulaLetter(t, "S", FormatFixed2(kShortSide));
  t = ReplaceFormulaLetter(t, "L", FormatFixed2(kLongSide));
  return static_cast<float>(EvalOrZero(t));
}

// Returns 1 when end extras at the top match middle extras at the bottom, 2 for the reverse, and 0
// for neither or for other list kinds.
int ListMenuState::DetectBendBars(int direction) {
  if (ListKind != kKindMatSlab && ListKind != kKindSlab) return 0;
  const TSlabVoidRec& v = EditSlabVoidOf(ListKind);
  // Slots of the top and the bottom row, zones 1..4, and their pair slots.
  static const int kShortSlots[2][4] = {{1, 2, 3, 15}, {4, 5, 6, 16}};
  static const int kLongSlots[2][4] = {{7, 8, 9, 17}, {10, 11, 12, 18}};
  const auto& slots = direction == 1 ? kShortSlots : kLongSlots;
  // The pair slots run on from here, four to a row: 19 to 26 for direction 1, 27 to 34 otherwise.
  const int firstPair = direction == 1 ? 19 : 27;

  BarCell cells[2][4];
  for (int row = 0; row < 2; ++row) {
    for (int z = 0; z < 4; ++z) {
      const TRebarEntryRec e = RebarSlot(slots[row][z]);
      const TRebarEntryRec pair = RebarSlot(firstPair + 4 * row + z);
      BarCell& c = cells[row][z];
      c.dia[0] = e.Kind1();
      c.dia[1] = e.Kind2();
      c.value[0] = e.Value1();
      // One pitch serves both diameters, so it is loaded into both halves and Swap cannot lose it.
      c.value[1] = e.IsPitch() != 0 ? e.Value1() : e.Value2();
      c.mult[0] = pair.Value1();
      c.mult[1] = pair.Value2();
      c.isPitch = e.IsPitch();
      c.diaCount = e.DiaCount();
    }
  }

  // Bars of one direction are spread along the other side. With edges of 2 m, direction 1 leaves
  // 10 - 2 * 2 = 6 m.
  const float base = direction == 1 ? kLongSide : kShortSide;
  const std::size_t topEnd = direction == 1 ? 1 : 0;     // EndTopB or EndTopA
  const std::size_t bottomEnd = direction == 1 ? 3 : 2;  // EndBottomB or EndBottomA
  const float central[2] = {base - 2 * EvalEdgeFormula(v.EndText(topEnd)),
                            base - 2 * EvalEdgeFormula(v.EndText(bottomEnd))};

  for (auto& row : cells) {
    for (BarCell& c : row) {
      // A diameter given twice is reduced to one before the halves are lined up.
      if (c.dia[1] == c.dia[0]) c.dia[1] = 0;
    }
    for (int z = 1; z < 4; ++z) {
      // Lines the halves up with zone 1, since Extras compares index by index: zone 1 with
      // diameters 3, 4 and zone 2 with 4, 3 would otherwise look entirely different.
      if (row[z].dia[1] == row[0].dia[0]) row[z].Swap();
    }
  }
  // Zones 3 and 4 matter just for this test; the extras are taken from zones 1 and 2.
  bool uniform = true;
  for (const auto& row : cells) {
    for (int z = 1; z < 4; ++z) uniform = uniform && row[z].SameBars(row[0]);
  }
  if (uniform) return 0;

  Extra endExtra[2][2], midExtra[2][2];
  for (int row = 0; row < 2; ++row) {
    CountBars(cells[row][0], central[row]);
    CountBars(cells[row][1], central[row]);
    Extras(cells[row][0], cells[row][1], endExtra[row], midExtra[row]);
  }
  int verdict = 0;
  if (Matches(endExtra[0], midExtra[1])) verdict = 1;
  // Tested last, so reverse bending wins when both patterns match.
  if (Matches(endExtra[1], midExtra[0])) verdict = 2;
  return verdict;
}

void ListMenuState::UpdateBendChecks(int direction) {
  if (ListKind != kKindMatSlab && ListKind != kKindSlab) return;
  const bool mat = ListKind == kKindMatSlab;
  const ListCheck bend = direction == 1 ? (mat ? ListCheck::BendS1R : ListCheck::BendS1)
                                        : (mat ? ListCheck::BendL1R : ListCheck::BendL1);
  const ListCheck reverse = direction == 1 ? (mat ? ListCheck::BendS2R : ListCheck::BendS2)
                                           : (mat ? ListCheck::BendL2R : ListCheck::BendL2);
  const std::size_t bendFlag = direction == 1 ? TSlabSecRec::kBendShort : TSlabSecRec::kBendLong;
  const std::size_t reverseFlag = direction == 1 ? TSlabSecRec::kRevBendShort : TSlabSecRec::kRevBendLong;
  TSlabSecRec& s = EditSlabOf(ListKind);
  // Both check boxes and both record flags are cleared first, so at most one of the pair is set
  // afterwards and a former verdict does not linger.
  SetChecked(bend, false);
  SetChecked(reverse, false);
  s.SetAt<std::uint8_t>(bendFlag, 0);
  s.SetAt<std::uint8_t>(reverseFlag, 0);
  const int r = DetectBendBars(direction);
  if (r == 1) {
    s.SetAt<std::uint8_t>(bendFlag, 1);
    SetChecked(bend, true);
  } else if (r == 2) {
    s.SetAt<std::uint8_t>(reverseFlag, 1);
    SetChecked(reverse, true);
  }
}

}  // namespace mirn
