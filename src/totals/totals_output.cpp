/*
 * Turns the detail rows of a TotalsModel into the figures and short texts that the printouts draw.
 * The row tests and number readers feed two summing passes, SumItem for one item and SumSideBySide
 * for three, and both use IsDomaName to split the rows of 地業. The model is only read;
 * BuildingAreaValue alone writes, and that into the settings.
 */
#include "totals/totals_output.h"

#include "core/number_format.h"
#include "platform/text.h"

namespace mirn::totals {

// Tests one raw byte and parses nothing, so a true answer does not mean that the number differs
// from 0.
bool HasResult(const TAddDetailRec& row) { return row.Raw()[TAddDetailRec::kResult] != 0; }

double RowValue(const TAddDetailRec& row) { return static_cast<double>(NumberOfText(row.Result())); }

float RowSingle(const TAddDetailRec& row) { return static_cast<float>(NumberOfText(row.Result())); }

bool IsMarked(const TAddDetailRec& row) { return row.Memo().find(kOriginMark) != std::string::npos; }

// The text may stand anywhere in the name, not only at its start.
bool IsDomaName(const std::string& name) { return name.find(kDomaPrefix) != std::string::npos; }

std::string ReplaceStarsWithX(const std::string& text) {
  std::string out = text;
  for (char& ch : out) {
    if (ch == '*') ch = 'x';
  }
  return out;
}

std::string MemoWithoutMark(const std::string& memo) {
  std::string out = memo;
  auto at = out.find(kOriginMark);
  if (at != std::string::npos) out.erase(at, std::string(kOriginMark).size());
  return out;
}

std::string CutAtCharacter(const std::string& text, std::size_t n) {
  std::string raw = ToCp932(text);
  if (raw.size() <= n) return text;
  // Steps over whole characters until n bytes are reached: with n = 3 and two double-byte
  // characters pos goes 0, 2, 4 and both are kept. The min below covers a lead byte at the very
  // end, where pos would pass the size.
  std::size_t pos = 0;
  while (pos < n) pos += IsCp932LeadByte(static_cast<std::uint8_t>(raw[pos])) ? 2 : 1;
  return FromCp932(raw.substr(0, std::min(pos, raw.size())));
}

ItemSums SumItem(const TotalsModel& m, int item) {
  ItemSums s;
  int floors = static_cast<int>(m.FloorChoices.size());
  // Slot 0 stays unused so that floor numbers index directly. The vectors get their size before
  // the ItemExists test, so a missing item still gives sums that can be indexed.
  s.FloorSum.assign(static_cast<std::size_t>(floors) + 1, 0.0);
  s.DomaFloorSum = s.FloorSum;
  std::vector<bool> listed(static_cast<std::size_t>(floors) + 1, false);
  if (!m.ItemExists(item)) return s;
  for (const auto& row : m.DetailLists[static_cast<std::size_t>(item)]) {
    if (!HasResult(row)) continue;
    float v = RowSingle(row);
    int f = row.Floor();
    // A row with a floor outside 1..floors still counts in Total or Doma, but in no floor sum.
    bool inRange = f >= 1 && f <= floors;
    if (inRange) listed[static_cast<std::size_t>(f)] = true;
    if (item == kGravelItem && IsDomaName(row.Name())) {
      s.Doma += v;
      if (inRange) s.DomaFloorSum[static_cast<std::size_t>(f)] += v;
    } else {
      s.Total += v;
      if (inRange) s.FloorSum[static_cast<std::size_t>(f)] += v;
    }
  }
  for (int f = 1; f <= floors; ++f) {
    if (listed[static_cast<std::size_t>(f)]) s.ListedFloors.push_back(f);
  }
  return s;
}

Factors SplitFormula(const std::string& formula) {
  Factors f;
  std::vector<std::size_t> stars;
  for (std::size_t i = 0; i < formula.size(); ++i) {
    if (formula[i] == '*') stars.push_back(i);
  }
  f.stars = static_cast<int>(stars.size());
  if (stars.size() >= 2) {
    f.a = formula.substr(0, stars[0]);
    f.b = formula.substr(stars[0] + 1, stars[1] - stars[0] - 1);
    f.c = formula.substr(stars[1] + 1);
  } else if (stars.size() == 1) {
    f.b = formula.substr(0, stars[0]);
    f.c = formula.substr(stars[0] + 1);
  }
  return f;
}

// The pointers lead into DetailLists, so they hold only until that list is changed.
std::vector<const TAddDetailRec*> MarkedRows(const TotalsModel& m, int item) {
  std::vector<const TAddDetailRec*> out;
  if (!m.ItemExists(item)) return out;
  for (const auto& row : m.DetailLists[static_cast<std::size_t>(item)]) {
    if (IsMarked(row)) out.push_back(&row);
  }
  return out;
}

SideBySideSums SumSideBySide(const TotalsModel& m) {
  SideBySideSums s;
  for (int item : {kExcavationItem, kGravelItem, kBlindingItem}) {
    if (!m.ItemExists(item)) continue;
    for (const auto& row : m.DetailLists[static_cast<std::size_t>(item)]) {
      if (!HasResult(row)) continue;
      double v = RowValue(row);
      if (item == kExcavationItem) s.ex += v;
      if (item == kGravelItem) (IsDomaName(row.Name()) ? s.doma : s.kiso) += v;
      if (item == kBlindingItem) s.bl += v;
      // Marked rows count in the header totals above but not in the u sums, which feed the その他
      // line.
      if (IsMarked(row)) continue;
      float single = RowSingle(row);
      (item == kExcavationItem ? s.uEx : item == kGravelItem ? s.uGr : s.uBl) += single;
    }
  }
  s.count = static_cast<int>(MarkedRows(m, kExcavationItem).size());
  return s;
}

std::vector<int> ListedItems(const TotalsModel& m) {
  std::vector<int> out;
  for (int k = 0; k < kItemOrderCount; ++k) {
    int item = m.Orders.ItemOrder[static_cast<std::size_t>(k)];
    if (m.ItemExists(item)) out.push_back(item);
  }
  return out;
}

std::vector<int> ListedParts(const TotalsModel& m) {
  std::vector<int> out;
  // PartOrder is read from index 1, while ItemOrder above is read from 0.
  for (int i = 1; i <= kPartCount; ++i) {
    int part = m.Orders.PartOrder[static_cast<std::size_t>(i)];
    if (part < 1) break;
    out.push_back(part);
  }
  return out;
}

float BuildingAreaValue(OutputSettings& settings) {
  if (settings.BuildingArea.empty()) settings.BuildingArea = "0";
  return static_cast<float>(NumberOfText(settings.BuildingArea));
}

}  // namespace mirn::totals
