/*
 * Turns the added concrete and formwork items of the member in hand into output rows, and answers
 * look-ups for reinforcement kinds, plan segments and name prefixes. For a row, letters are
 * replaced by the member's sizes, brackets are evaluated from the inside out, and texts and
 * results go to run.CalcOut. MemberKind, the sizes and MemberCount must therefore be set before
 * rows are filled. SegmentInLine and RegisterDiameterName also change the run.
 */
#include "calc/member_routines.h"

#include <cmath>

#include "core/number_format.h"
#include "geometry/geometry.h"
#include "platform/text.h"

namespace mirn::calc {

// Each limit belongs to the band below it: a depth of 2 gives 0.7, anything above 2 up to 5 gives
// 0, and 6 gives 2.4.
float ExtraDigWidth(float depth) {
  if (depth <= 2.0f) return 0.3f * depth / 2 + 0.4f;
  if (depth <= 5.0f) return 0;
  return 0.6f * depth / 2 + 0.6f;
}

namespace {

// The joined digits of the kind's name; -1 when the name is empty or holds none.
std::int32_t NameDigits(const TInputDefaultsRec& defaults, std::int32_t kind) {
  if (kind < 0 || kind >= TInputDefaultsRec::kEntries) return -1;
  return BarNameDigits(defaults.RebarName(kind));
}

}  // namespace

std::int32_t RebarKindDiameter(const TInputDefaultsRec& defaults, std::int32_t kind) {
  const std::int32_t d = NameDigits(defaults, kind);
  return d < 0 ? 0 : d;
}

std::int32_t RebarKindDiameterOr100(const TInputDefaultsRec& defaults, std::int32_t kind) {
  const std::int32_t d = NameDigits(defaults, kind);
  return d < 0 ? 100 : d;
}

std::int32_t LapJointCount(const CalcRun& run, std::int32_t kindA, std::int32_t kindB, std::uint8_t& flag,
                           float length) {
  // A kindA without digits in its name counts as 0 and such a kindB as 100, so the two kinds
  // cannot be swapped.
  return mirn::LapJointCount(RebarKindDiameter(run.In.InputDefaults, kindA),
                             RebarKindDiameterOr100(run.In.InputDefaults, kindB), flag, length,
                             {run.LapThresholdText, run.LapLargeLengthText, run.LapSmallLengthText});
}

std::int32_t LineOfSegment(const CalcRun& run, std::int32_t index, std::int32_t floor) {
  const FloorPlanData& plan = run.Store.Plan(floor);
  std::int64_t rest = index;
  for (std::int32_t i = 0; i < plan.LineCount; ++i) {
    rest -= plan.SegmentCount[static_cast<std::size_t>(i)];
    if (rest < 0) return i;
  }
  return 0;
}

std::int32_t SegmentInLine(CalcRun& run, std::int32_t index, std::int32_t floor) {
  const std::int32_t line = LineOfSegment(run, index, floor);
  run.CurrentLine = line;
  return index - FirstSegmentOfLine(run, line, floor);
}

std::int32_t FirstSegmentOfLine(const CalcRun& run, std::int32_t line, std::int32_t floor) {
  const FloorPlanData& plan = run.Store.Plan(floor);
  std::int32_t sum = 0;
  for (std::int32_t j = 0; j < line && j < plan.LineCount; ++j) sum += plan.SegmentCount[static_cast<std::size_t>(j)];
  return sum;
}

std::string ReplaceFormulaLetter(const std::string& text, char letter, const std::string& valueText) {
  return mirn::ReplaceFormulaLetter(text, std::string_view(&letter, 1), valueText);
}

std::string SubstituteMemberLetters(const CalcRun& run, const std::string& text) {
  const MemberScalars& w = run.Work.s;
  std::vector<std::pair<char, float>> letters;
  // The same letter differs by kind. In kind 2, C equals L and G adds both footing heights to the
  // column height; in kind 3, G is ColumnG and C is the rest, so height 3.5 with ColumnG 0.8 gives
  // C 2.7.
  switch (run.MemberKind) {
    case 1:
      letters = {{'A', w.FootingA}, {'B', w.FootingB}, {'C', w.FootingE}};
      break;
    case 2:
      letters = {{'A', w.ColumnSizeX},
                 {'B', w.ColumnSizeY},
                 {'L', w.ColumnHeight},
                 {'C', w.ColumnHeight},
                 {'G', w.ColumnHeight + w.FootingH1 + w.FootingH2}};
      break;
    case 3:
      letters = {{'A', w.ColumnSizeX},
                 {'B', w.ColumnSizeY},
                 {'L', w.ColumnHeight},
                 {'C', w.ColumnHeight - w.ColumnG},
                 {'G', w.ColumnG}};
      break;
    case 4:
      letters = {{'A', w.WidthMid}, {'B', w.DepthMid}, {'L', w.LenL}};
      break;
    case 5:
    case 6:
      letters = {{'A', w.Thickness}, {'S', w.SlabS}, {'L', w.SlabL}};
      break;
    case 7:
      letters = {{'A', w.Thickness}, {'W', w.WallLength}, {'H', w.WallHeight}};
      break;
    default:
      return text;
  }
  std::string s = text;
  for (const auto& [letter, value] : letters) {
    const std::string v = FormatFixed2(value);
    s = ReplaceFormulaLetter(s, letter, v);
    s = ReplaceFormulaLetter(s, static_cast<char>(letter - 'A' + 'a'), v);
  }
  return s;
}

// The first closing bracket and the last opening one before it enclose an innermost part, which is
// replaced by its value until none is left. A closing bracket without a partner warns with the
// full text and returns 0.
float EvalNestedFormula(CalcRun& run, const std::string& text) {
  std::string s = text;
  for (int k = 0; k < 101; ++k) {
    const auto close = s.find(')');
    if (close == std::string::npos) break;
    const auto open = s.rfind('(', close);
    if (open == std::string::npos) {
      run.WarnFormula(text, "括弧が対応していません");
      return 0;
    }
    const float v = run.Evaluate(s.substr(open + 1, close - open - 1));
    s.replace(open, close - open + 1, FormatFixed5(v));
    // A negative value after a minus leaves two signs: "5-(1-3)" becomes "5--2.00000", then
    // "5+2.00000". At the start of the text the pair is simply dropped.
    const auto dd = s.find("--");
    if (dd == 0) {
      s.erase(0, 2);
    } else if (dd != std::string::npos) {
      s.replace(dd, 2, "+");
    }
  }
  return run.Evaluate(s);
}

namespace {

void FillItemRows(CalcRun& run, const std::array<AddedItemRow, 10>& items, bool concrete) {
  TCalcOutRec& out = run.CalcOut;
  for (int i = 0; i < 10; ++i) {
    const AddedItemRow& item = items[static_cast<std::size_t>(i)];
    if (item.Formula.empty()) continue;
    const std::string f = SubstituteMemberLetters(run, item.Formula);
    const std::string g = SubstituteMemberLetters(run, item.Multiplier);
    const float v = run.Evaluate(g);
    const std::string vt = FormatFixed3(v);
    // The brackets make the multiplier apply to the whole item formula. A whole multiplier is
    // written without decimals, so 2 gives "*2" and 1.5 gives "*1.500".
    const std::string formula = CutToCp932Length(
        "(" + f + ")*" + (vt.find(".000") != std::string::npos ? FormatFixed0(v) : vt), TCalcOutRec::kFormulaCap);
    // The value is computed from this rounded text so that it agrees with the printed quantity:
    // 3.456 for 4 members gives 3.46*4 = 13.84, not 13.82.
    const std::string quantity =
        FormatFixed2(EvalNestedFormula(run, formula)) + "*" + std::to_string(run.Work.s.MemberCount);
    QuantityTexts t;
    t.formula = formula;
    t.value = FormatFixed2(run.Evaluate(quantity));
    t.quantity = "=" + quantity;
    if (concrete) {
      out.SetConcRow(i, t);
      out.SetConcRowKind(i, item.Kind);
      out.SetConcRowName(i, item.Name);
    } else {
      out.SetFormRow(i, t);
      out.SetFormRowKind(i, item.Kind);
      out.SetFormRowName(i, item.Name);
    }
  }
}

}  // namespace

void FillConcreteItemRows(CalcRun& run) { FillItemRows(run, run.Work.AddedConcrete, true); }
void FillFormworkItemRows(CalcRun& run) { FillItemRows(run, run.Work.AddedFormwork, false); }

RebarNameTable RebarNames(const TInputDefaultsRec& defaults) {
  RebarNameTable names;
  for (int k = 0; k < TInputDefaultsRec::kEntries; ++k) names[static_cast<std::size_t>(k)] = defaults.RebarName(k);
  return names;
}

// The last match wins, so a name at 3 and 7 gives 7. Entry 0 is not searched, which leaves 0 free
// to mean not found.
std::int32_t RebarKindIndex(const RebarNameTable& names, const std::string& name) {
  std::int32_t found = 0;
  for (int k = 1; k <= 100; ++k) {
    if (names[static_cast<std::size_t>(k)] == name) found = k;
  }
  return found;
}

std::int32_t RegisterDiameterName(CalcRun& run, const std::string& name) {
  for (int k = 1; k <= 57; ++k) {
    auto& slot = run.DiameterNames[static_cast<std::size_t>(k)];
    if (slot.Name == name) {
      slot.Used = 1.0f;
      return k;
    }
  }
  // New names fill the table from slot 57 downwards, after the search above found no slot with the
  // name. A full table gives 0.
  for (int k = 57; k >= 1; --k) {
    auto& slot = run.DiameterNames[static_cast<std::size_t>(k)];
    if (slot.Used == 0.0f) {
      slot.Name = CutToCp932Length(name, 10);
      slot.Used = 1.0f;
      return k;
    }
  }
  return 0;
}

std::int32_t MiscSetOfName(const CalcRun& run, const std::string& name) {
  return MiscSetOfPrefixes(run.Host.MiscPrefixes, run.MemberKind, name);
}

std::int32_t MiscSetOfPrefixes(const MiscPrefixSettings& m, std::int32_t kind, const std::string& name) {
  using S = MiscPrefixSettings;
  int first = 0, second = 0;
  if (kind == 6) {
    first = S::kSlab1;
    second = S::kSlab2;
  } else if (kind == 7) {
    first = S::kWall1;
    second = S::kWall2;
  } else {
    return 0;
  }
  const std::string upper = AsciiUpper(ToCp932(name));
  auto begins = [&](int slot) {
    const std::string p = AsciiUpper(ToCp932(m.Prefixes[static_cast<std::size_t>(slot)]));
    return upper.compare(0, p.size(), p) == 0;
  };
  // The first prefix also gates the second: if it is empty or its set is 0, the second is not
  // tried. The empty checks matter because an empty prefix would match every name.
  if (m.Prefixes[first].empty() || m.Sets[first] == 0) return 0;
  if (begins(first)) return m.Sets[first];
  if (!m.Prefixes[second].empty() && m.Sets[second] != 0 && begins(second)) return m.Sets[second];
  return 0;
}

}  // namespace mirn::calc
