#pragma once
// Small routines the member passes share: extra-digging widths, bar counts,
// rebar kinds and joints, plan-line segment look-ups, formula texts with
// member letters, the ten added items of a member and the misc set of a slab
// or wall name. Arc lengths and rises are geometry/geometry.h's.
#include <array>
#include <cstdint>
#include <string>

#include "calc/calc_run.h"
#include "core/bar_counts.h"

namespace mirn::calc {

// Extra digging beside a member at excavation depth d (m).
float ExtraDigWidth(float depth);
// Bars at a pitch (mm) over a length (m), both ends included; pitch 0 gives 0.
using mirn::PieceCountAtPitch;
// The digits of a rebar kind's name as a number ("D13" 13); 0 (or 100) when
// the name is empty or has no digit.
std::int32_t RebarKindDiameter(const TInputDefaultsRec& defaults, std::int32_t kind);
std::int32_t RebarKindDiameterOr100(const TInputDefaultsRec& defaults, std::int32_t kind);
// Lap joints over a length with the run's settings (core/bar_counts.h);
// flag := 1 when kind A's diameter is at least kind B's.
std::int32_t LapJointCount(const CalcRun& run, std::int32_t kindA, std::int32_t kindB, std::uint8_t& flag,
                           float length);

// The plan line of a flat segment index (0 when none holds it).
std::int32_t LineOfSegment(const CalcRun& run, std::int32_t index, std::int32_t floor);
// The position of a flat segment within its line; sets CurrentLine.
std::int32_t SegmentInLine(CalcRun& run, std::int32_t index, std::int32_t floor);
// The flat index of the first segment of a line.
std::int32_t FirstSegmentOfLine(const CalcRun& run, std::int32_t line, std::int32_t floor);

// The shared letter replacement of core/bar_counts.h for a one-character letter.
std::string ReplaceFormulaLetter(const std::string& text, char letter, const std::string& valueText);
// The letters of the running member kind replaced by the member's dimensions.
std::string SubstituteMemberLetters(const CalcRun& run, const std::string& text);
// Brackets evaluated innermost first and replaced by their values, then the
// whole. An unbalanced ")" gives 0 and a warning.
float EvalNestedFormula(CalcRun& run, const std::string& text);
// Rows 0..9 of the concrete and formwork blocks of CalcOut from the member's added items.
void FillConcreteItemRows(CalcRun& run);
void FillFormworkItemRows(CalcRun& run);

// fn(slot, code, value) for each slot 1..10 of lower-item row `row` whose
// code names an item that has a name; nothing for a row outside 1..15.
template <typename Fn>
void ForEachNamedLowerItem(const LowerItemTables& t, int row, Fn fn) {
  if (row < 1 || row > LowerItemTables::kRowCount) return;
  const TLowerItemRow& r = t.LowerItemTable[static_cast<std::size_t>(row)];
  for (int slot = 1; slot <= TLowerItemRow::kSlots; ++slot) {
    const std::int32_t code = r.Code(slot);
    if (code < 1 || code > LowerItemTables::kItems || t.LowerItemNames[static_cast<std::size_t>(code)].empty()) {
      continue;
    }
    fn(slot, code, r.Factor(slot));
  }
}

// The names of the rebar kinds of the input defaults, decoded once for many look-ups.
using RebarNameTable = std::array<std::string, TInputDefaultsRec::kEntries>;
RebarNameTable RebarNames(const TInputDefaultsRec& defaults);
// The highest rebar kind 1..100 named exactly so; 0 when none.
std::int32_t RebarKindIndex(const RebarNameTable& names, const std::string& name);
// The diameter slot of a name (filled from 57 down); 0 when all are used.
std::int32_t RegisterDiameterName(CalcRun& run, const std::string& name);

// The misc set (1..3) a slab (kind 6) or wall (kind 7) of this name is filed
// in; 0 for none.
std::int32_t MiscSetOfName(const CalcRun& run, const std::string& name);
// The same for member kind `kind` (6 slab, 7 wall; any other gives 0) under
// the given prefixes.
std::int32_t MiscSetOfPrefixes(const MiscPrefixSettings& prefixes, std::int32_t kind, const std::string& name);

}  // namespace mirn::calc
