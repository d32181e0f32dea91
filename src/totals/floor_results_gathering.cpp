// Embankment, basement surplus soil, the calculation run of a floor with its
// earthwork lines, the formula items and the rubble and lower items.
#include <cmath>

#include "calc/member_routines.h"
#include "calc/result_files.h"
#include "core/number_format.h"
#include "excavation/excavation_files.h"
#include "excavation/excavation_store.h"
#include "formulaitems/opt_input_copies.h"
#include "platform/files.h"
#include "totals/totals_gathering.h"

namespace mirn::totals {

namespace {

using calc::TCalcLineRec;
namespace lt = calc::line_type;

// The plan window writes at most this many embankment and body frames.
constexpr std::size_t kPlanFrameCapacity = excavation::kMaxFrames;

// Every row starts with multiplier 1, which LoadFormulaItems replaces afterwards. Name and result
// are cut to 20 bytes and formula and memo to 100, counted in CP932 and not in the encoding the
// text is held in.
TAddDetailRec GatheredRow(const std::string& name, int part, int floor, const std::string& formula,
                          const std::string& result, const std::string& memo) {
  TAddDetailRec r;
  r.SetName(CutToCp932Length(name, 20));
  r.SetPart(part);
  r.SetFloor(floor);
  r.SetMultiplier("1");
  r.SetFormula(CutToCp932Length(formula, 100));
  r.SetResult(CutToCp932Length(result, 20));
  r.SetMemo(CutToCp932Length(memo, 100));
  return r;
}

// Result files of the run read by the gathering: kind and part of its rows.
struct KindPart {
  int kind;
  int part;
};
// The order of the pairs is the order in which LoadRefillResults reads the files and appends their
// rows. Kind and part are different numbers: kind 4 gives rows of part 2, kind 2 rows of part 6.
// Kinds 3 and 8 have no entry, so no result file of theirs is read here.
constexpr KindPart kRunKinds[] = {{1, 1}, {2, 6}, {4, 2}, {5, 3}, {6, 4}, {7, 5}, {9, 9}, {10, 10}, {11, 11}};

// Formula-item kinds 1..11: the part of their rows and the excavation part
// that gates their blinding and gravel formulas (0: always used).
constexpr int kOptParts[] = {0, 1, 6, 7, 2, 3, 4, 5, 8, 9, 10, 11};
// Indexed by the kind itself, so place 0 is a filler. Kinds 1 and 4 to 7 are gated by parts 1 to
// 5. A gate above 5 would run past the end of the present array in LoadFormulaItems.
constexpr int kOptGateParts[] = {0, 1, 0, 0, 2, 3, 4, 5, 0, 0, 0, 0};
// Items of group type codes 1..7 and whether they take two decimals.
constexpr int kCodeItems[] = {-1, kExcavationItem, kBackfillItem, kSurplusItem, kEmbankmentItem,
                              kStrippingItem, kBlindingItem, kGravelItem};
// Must keep the length and order of kCodeItems, since one code indexes both. Codes 3, 6 and 7
// (surplus, blinding, gravel) get two decimals, the other codes three.
constexpr bool kCodeTwoDecimals[] = {false, false, false, true, false, false, true, true};

// The memo of a lower-item row from its member's head formula.
std::string MemberTag(const std::string& headFormula) {
  // A head formula "F1..F3" gives "F1", while "F1" without dots gives "#F1". LoadRefillResults
  // does not use this helper, because its tags have another form.
  auto dots = headFormula.find("..");
  return dots == std::string::npos ? "#" + headFormula : headFormula.substr(0, dots);
}

}  // namespace

// --- Embankment -----------------------------------------------------------------

void TotalsGathering::LoadEmbankmentResults() {
  // Appends the fill over the whole site as one positive row and each building frame as a negative
  // row, so that the rows add up to the fill outside the buildings. A site of 200.00, a height of
  // 0.50 and one frame of 80.00 give 100.000 and -40.000, together 60. Without the work file no
  // row is appended.
  const int n = program_.CurrentFloor;
  const std::string name = excavation::FloorFileName("EMount", n);
  auto data = ReadWork(name);
  if (!data) return;
  excavation::MountFileContents mount;
  try {
    // Decoding is complete before the first row is appended, so a damaged file never leaves half a
    // set of embankment rows behind.
    mount = excavation::DecodeMountFile(*data, kPlanFrameCapacity);
  } catch (const DamagedData& e) {
    throw GatheringStopped(FileIssue(name, "が壊れています。") + "\r\n" + e.Detail());
  }
  const std::string height = FormatFixed2(mount.mountHeight);
  auto add = [&](const std::string& rowName, float area) {
    std::string formula = FormatFixed2(area) + "*" + height;
    bool failed = false;
    // The result is worked out from the rounded text and not from the raw area, so the formula in
    // the row gives the figure shown beside it. An area of 10.004 enters as "10.00".
    double v = Evaluate(formula, failed);
    AppendRow(kEmbankmentItem,
              GatheredRow(rowName, kOtherPart, n, formula, FormatFixed3(static_cast<float>(v)), "(MirnKT)"));
  };
  add("敷地全体", mount.siteArea);
  for (const auto& frame : mount.frames) add("建築面積", -frame.areattl());
}

// --- Basement surplus soil and the calculation run ----------------------------------

void TotalsGathering::LoadRefillResults() {
  const int n = program_.CurrentFloor;
  const std::string refill = excavation::FloorFileName("ERefill", n);
  // A missing refill file only skips the basement rows; the calculation run and its result files
  // below are still handled.
  if (auto data = ReadWork(refill)) {
    std::vector<excavation::RefillEntry> entries;
    try {
      entries = excavation::DecodeRefillFile(*data, kPlanFrameCapacity);
    } catch (const DamagedData& e) {
      throw GatheringStopped(FileIssue(refill, "が壊れています。") + "\r\n" + e.Detail());
    }
    // A floor number outside the name table gives an empty name instead of an access out of range.
    // The name is then shortened for the 20-byte row name: "2F/3F" becomes "2", and the row reads
    // "2階残土1".
    std::string floorName = n >= 1 && n <= kMaxFloors ? program_.FloorNames[static_cast<std::size_t>(n)] : "";
    if (floorName == "基礎") floorName = "ｷｿ";
    if (auto at = floorName.find("F/"); at != std::string::npos) floorName = floorName.substr(0, at);
    int k = 1;
    for (const auto& e : entries) {
      float v = e.bodyAreaBelow * e.depthBelow;
      // The negated comparison also skips a product that is not a number, along with zero and
      // negative volumes. The counter k moves on only for rows that are kept, so the numbers in
      // the row names have no gaps.
      if (!(v > 0)) continue;
      AppendRow(kSurplusItem, GatheredRow(floorName + "階残土" + std::to_string(k++), kOtherPart, n,
                                          FormatFixed2(e.bodyAreaBelow) + "*" + FormatFixed2(e.depthBelow),
                                          FormatFixed2(v), ""));
    }
  }

  LoadGroundAndElements(n);

  calc::CalcHost host;
  // The host is filled after LoadGroundAndElements, so the run gets the excavation list as that
  // call leaves it. Keep this order when moving code.
  host.ExcaList = t_.ExcaList;
  host.ExcaCount = t_.ExcaCount;
  host.ZandoMode = ZandoMode;
  host.TotalsRecValue = TotalsRecValue;
  host.TotalsRecValueSet = TotalsRecValueSet;
  host.MiscPrefixes = MiscPrefixes;
  calc::CalcInputs inputs = calc::CalcInputs::FromProgram(program_, defaults_, n);
  // Without a calculation function no run is made, and the loop below reads whatever result files
  // the floor already has.
  if (calculate_) {
    calc::RunResult result = calculate_(inputs, host);
    if (result.status == calc::RunStatus::Failed) {
      // The floor's result files are not current: none of them is read.
      ReportDamage(inputs.FloorName(n) + " の計算ができなかったため、この階の残土・埋戻・盛土は集計していません。");
      // Rows from the refill file have been appended by this point and stay in the totals; what is
      // left out are the rows of the result files.
      return;
    }
  }

  for (const auto& kp : kRunKinds) {
    Lines lines = ReadLines(calc::ResultFileName(kp.kind, n));
    for (std::size_t h = 0; h < lines.size(); ++h) {
      const auto& head = lines[h];
      if (head.LineType() != lt::kHead) continue;
      const std::string s = head.Formula();
      std::string tag = "#" + s;
      // For kind 4 a head formula "F1..F3" gives the tag "(F1)"; for the other kinds it gives
      // "#F1..F3".
      if (kp.kind == 4) {
        if (auto dots = s.find(".."); dots != std::string::npos) tag = "(" + s.substr(0, dots) + ")";
      }
      const TCalcLineRec* surplus = nullptr;
      const TCalcLineRec* mass = nullptr;
      const TCalcLineRec* embankment = nullptr;
      const TCalcLineRec* backfill = nullptr;
      // Looks at the lines up to the next head and keeps the first of each type. A second surplus
      // line under the same head therefore gives no row, and a type that does not occur is passed
      // over.
      for (std::size_t i = h + 1; i < lines.size() && lines[i].LineType() != lt::kHead; ++i) {
        const auto* l = &lines[i];
        if (l->LineType() == lt::kSurplusSoil && !surplus) surplus = l;
        if (l->LineType() == lt::kExcavation && !mass) mass = l;
        if (l->LineType() == lt::kEmbankment && !embankment) embankment = l;
        if (l->LineType() == lt::kBackfill && !backfill) backfill = l;
      }
      const std::string member = head.LineName();
      if (surplus) {
        AppendRow(kSurplusItem, GatheredRow(member, kp.part, n, surplus->Formula(), surplus->Value(), tag));
      }
      // The excavation line is booked under the surplus item, not under the excavation item, so
      // one member can give two surplus rows. The name prefix and the bare head formula as memo
      // tell them apart.
      if (mass) AppendRow(kSurplusItem, GatheredRow("総掘部" + member, kp.part, n, mass->Formula(), mass->Value(), s));
      if (embankment) {
        AppendRow(kEmbankmentItem,
                  GatheredRow(member, kp.part, n, embankment->Formula(), embankment->Value(), "(Mirn)" + tag));
      }
      if (backfill) {
        AppendRow(kBackfillItem, GatheredRow("総掘部" + member + "下", kp.part, n, backfill->Formula(),
                                             backfill->Value(), "(Mirn)総掘内"));
      }
    }
  }
}

// --- Formula items ----------------------------------------------------------------

NestedValue TotalsGathering::EvaluateNested(const std::string& text) {
  // Resolves brackets from the inside outwards: the first ")" and the nearest "(" before it
  // enclose a text without further brackets, and its value replaces the pair. "2*(3+(1+4))"
  // becomes "2*(3+5.00000)", then "2*8.00000", and the value is 16.
  NestedValue out;
  std::string s = text;
  // At most 101 pairs are resolved; text that still has brackets after that goes to the final
  // Evaluate as it stands.
  for (int round = 0; round < 101; ++round) {
    auto close = s.find(')');
    if (close == std::string::npos) break;
    auto open = s.rfind('(', close);
    // A ")" without its "(": the rest is taken as it stands.
    if (open == std::string::npos) break;
    double v = Evaluate(s.substr(open + 1, close - open - 1), out.failed);
    s.replace(open, close - open + 1, FormatFixed5(static_cast<float>(v)));
    // A negative bracket value behind a minus sign leaves two signs: "5-(1-3)" becomes
    // "5--2.00000" and then "5+2.00000", which is 7. At the start of the text both signs are
    // dropped, since a plus would have nothing to its left.
    if (auto dd = s.find("--"); dd != std::string::npos) {
      if (dd == 0) {
        s.erase(0, 2);
      } else {
        s.replace(dd, 2, "+");
      }
    }
  }
  out.text = s;
  out.value = static_cast<float>(Evaluate(s, out.failed));
  return out;
}

// Turns the stored formula entries that cover the current floor into detail rows. The excavation
// list must be filled before, because it decides which blinding and gravel formulas count. Reading
// needs the entry count of each kind, so the method ends when the counts cannot be had.
void TotalsGathering::LoadFormulaItems() {
  const int floor = program_.CurrentFloor;
  bool present[6] = {};
  for (const auto& e : t_.ExcaList) {
    if (e.CPart() >= 1 && e.CPart() <= 5) present[e.CPart()] = true;
  }
  std::vector<std::string> countIssues;
  auto counts = ReadOptCounts2(program_.WorkPath, &countIssues);
  for (const auto& i : countIssues) ReportDamage(i);
  if (!counts) return;

  for (int kind = 1; kind <= kOptKindCount; ++kind) {
    const std::string file = OptEntry2FileName(kind);
    if (!files::FileExists(files::Join(program_.WorkPath, file))) continue;
    std::vector<std::string> issues;
    auto entries = ReadOptEntries2(program_.WorkPath, kind, (*counts)[static_cast<std::size_t>(kind)], &issues);
    for (const auto& i : issues) ReportDamage(i);
    const int gate = kOptGateParts[kind];
    // Kind 5, for example, has gate 3, so its blinding and gravel formulas count only when the
    // excavation list holds an entry of part 3.
    const bool lowerLayers = gate == 0 || present[gate];
    const int part = kOptParts[kind];

    for (const auto& entry : entries) {
      // Both ends of the floor range belong to it: an entry from 2 to 4 is used on floors 2, 3 and
      // 4.
      if (floor < entry.FromFloor() || floor > entry.ToFloor()) continue;
      const std::string a = FormatFixed2(entry.Numeral(0)), b = FormatFixed2(entry.Numeral(1)),
                        c = FormatFixed2(entry.Numeral(2));
      auto substitute = [&](const std::string& text) {
        // Capitals come first so that small variable letters are found too. With 2.5 and 3 as the
        // first two numerals, both "a*b" and "A*B" become "2.50*3.00".
        std::string s = AsciiUpper(text);
        s = calc::ReplaceFormulaLetter(s, 'A', a);
        s = calc::ReplaceFormulaLetter(s, 'B', b);
        return calc::ReplaceFormulaLetter(s, 'C', c);
      };
      const std::int32_t count = entry.MemberCount();
      // Looping over the codes outside and the groups inside puts the rows of an entry in code
      // order, whatever order its groups have. Groups that share a code each add their own rows.
      for (int code = 1; code <= 7; ++code) {
        if ((code == 6 || code == 7) && !lowerLayers) continue;
        for (int g = 1; g <= TOptEntry2::kBlocks; ++g) {
          if (entry.GroupType(g) != code) continue;
          const int block = TOptEntry2::kGroupBlocks[static_cast<std::size_t>(g - 1)];
          for (int r = 0; r < OptHeaderLayout::kEarthRowCount; ++r) {
            const std::string x = substitute(entry.Formula(block, r));
            const std::string y = substitute(entry.Multiplier(block, r));
            NestedValue p = EvaluateNested(x);
            bool failed = p.failed;
            const float nValue = static_cast<float>(Evaluate(y, failed));
            if (failed) {
              // Only this row is dropped; the other rows of the entry are still evaluated.
              Report("計算式「" + entry.Name() + "」の式が計算できないため（０での除算）、その行は集計していません。");
              continue;
            }
            const float v = p.value * nValue * static_cast<float>(count);
            if (v == 0) continue;
            // Three members and a multiplier of 2 give "6.00", stored as "6". Removing ".00"
            // matters for the merge commands, which fold only rows whose multiplier reads as an
            // integer; "1.50" keeps its decimals.
            std::string multiplier = FormatFixed2(static_cast<float>(count) * nValue);
            if (auto at = multiplier.find(".00"); at != std::string::npos) multiplier.erase(at);
            std::string name = entry.Name();
            if (code == 7 && IsDomaRow(name, part, Doma)) name = CutToCp932Length(kDomaPrefix + name, 20);
            TAddDetailRec row = GatheredRow(name, part, floor, x,
                                            kCodeTwoDecimals[code] ? FormatFixed2(v) : FormatFixed3(v),
                                            "(Mirn計算式)" + entry.Memo());
            row.SetMultiplier(multiplier);
            AppendRow(kCodeItems[code], row);
          }
        }
      }
    }
  }
}

// --- Rubble and lower items -------------------------------------------------------

int TotalsGathering::FindOrAddItem(const std::string& name, int lowerItemNo) {
  // Searches behind the fixed items only, so a lower item that shares its name with a fixed item
  // gets a place of its own. A return of -1 means that the list is full and this has been
  // reported; the caller must then append nothing.
  auto& items = t_.ItemList;
  int index = -1;
  for (std::size_t i = kFixedItemCount; i < items.size(); ++i) {
    if (items[i].Name() == name) {
      index = static_cast<int>(i);
      break;
    }
  }
  if (index < 0) {
    // The next free place never takes an item that has a name.
    int next = std::max(t_.NextFreeItem, static_cast<int>(kFixedItemCount));
    while (next < static_cast<int>(items.size()) && !items[static_cast<std::size_t>(next)].Name().empty()) ++next;
    if (next >= kAddItemCapacity) {
      Report("集計項目は " + std::to_string(kAddItemCapacity) + " 項目までのため、「" + name +
             "」の行は集計していません。");
      return -1;
    }
    index = next;
    t_.NextFreeItem = next + 1;
  }
  const auto& kinds = program_.LowerItems.LowerItemKinds;
  // Number 0, which the rubble formwork passes, and lower items of kind 2 are measured in m2.
  // Everything else, including a number outside the kinds table, is m3. The unit is set again even
  // when the item was found.
  const bool area = lowerItemNo == 0 ||
                    (lowerItemNo >= 1 && lowerItemNo < static_cast<int>(kinds.size()) &&
                     kinds[static_cast<std::size_t>(lowerItemNo)] == 2);
  const std::string unit = area ? "m2" : "m3";
  if (index < static_cast<int>(items.size())) {
    items[static_cast<std::size_t>(index)].SetName(CutToCp932Length(name, 20));
    items[static_cast<std::size_t>(index)].SetUnit(unit);
  } else {
    TAddItemRec item;
    item.SetName(CutToCp932Length(name, 20));
    item.SetUnit(unit);
    items.push_back(item);
  }
  return index;
}

// Reads the input line files, not the result files of the run. Within a kind the rubble rows of
// all heads come before the other lower items. As FindOrAddItem creates an item at its first row,
// this order also settles the order of new items.
void TotalsGathering::LoadLowerItemResults() {
  const int floor = program_.CurrentFloor;
  const auto& names = program_.LowerItems.LowerItemNames;
  auto addRows = [&](const Lines& lines, std::size_t head, std::int32_t type, const std::string& itemName,
                     int lowerNo, int part) {
    // An item without a name is switched off.
    if (itemName.empty()) return;
    // -2 means that the item has not been looked up yet. The lookup waits for the first matching
    // line, so a member without such lines creates no empty item.
    int item = -2;
    for (std::size_t i = head + 1; i < lines.size() && lines[i].LineType() != lt::kHead; ++i) {
      if (lines[i].LineType() != type) continue;
      if (item == -2) item = FindOrAddItem(itemName, lowerNo);
      if (item < 0) return;
      AppendRow(item, GatheredRow(lines[head].LineName(), part, floor, lines[i].Formula(), lines[i].Value(),
                                  MemberTag(lines[head].Formula())));
    }
  };
  static constexpr KindPart kLowerKinds[] = {{1, 1}, {2, 6}, {4, 2}, {5, 3}, {6, 4}, {7, 5}, {9, 9}, {10, 10}, {11, 11}};
  for (const auto& kp : kLowerKinds) {
    Lines lines = ReadLines(InputLineFileName(kp.kind, floor));
    for (std::size_t h = 0; h < lines.size(); ++h) {
      if (lines[h].LineType() != lt::kHead) continue;
      addRows(lines, h, lt::kRubbleConc, names[3], 3, kp.part);
      addRows(lines, h, lt::kRubbleForm, "ﾗｯﾌﾟﾙ型枠", 0, kp.part);
    }
    for (std::size_t h = 0; h < lines.size(); ++h) {
      if (lines[h].LineType() != lt::kHead) continue;
      // The offset ties the line type to the item number: item 4 has type 502 and item 10 has type
      // 508.
      for (int k = 4; k <= 10; ++k) addRows(lines, h, 498 + k, names[static_cast<std::size_t>(k)], k, kp.part);
    }
  }
}

}  // namespace mirn::totals
