#pragma once
// The section-list printouts: basic data (with the bars of mat slabs, slabs
// and walls), the bars of footings, columns and girders, and the added
// quantities. Each prints one kind (columns and girders one floor) on
// ThePrinter(), landscape, every page a print job of its own, reading the
// sections through the working store's loader (its ListKind, RecordIndex and
// edit copy change as the sections are printed).
#include <string>

#include "lists/list_menu_state.h"

namespace mirn {

// Kinds 1..6; 4 and 5 print the mat-slab and slab table with its bars.
void PrintSectionBasic(ListMenuState& state, int floor, int kind);
// Kinds 1..3.
void PrintSectionRebar(ListMenuState& state, int floor, int kind);
// Kinds 1..6: every added row that gives a result. A stored formula that
// cannot be evaluated counts as no result; such rows are named in one
// message after the printout.
void PrintSectionAdd(ListMenuState& state, int floor, int kind);

// The result text of an added row: "##.##" with a member letter, the
// product of formula and multiplier with three decimals, or empty when it
// is below 0.0001 in magnitude. itemType 1 concrete, 2 formwork, 3 rebar
// (whose "d" is the bar diameter of rebarKind). failed is set when a text
// could not be evaluated (the result is then empty).
std::string AddQuantityText(ListMenuState& state, int itemType, int rebarKind, const std::string& formula,
                            const std::string& multiplier, bool* failed = nullptr);

// The number cell of the tables: three decimals, "..." for a zero text,
// padded to 8 bytes.
std::string SectionNumberCell(float value);

}  // namespace mirn
