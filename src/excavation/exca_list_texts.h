#pragma once
// The calculation basis of a floor's excavation as the element list shows
// it: one line per depth group ("部材別") or one line per element ("個   別").
// Each line keeps beside its text what it names, so that its readers get the
// same values as reading the text.
#include <string>
#include <vector>

#include "excavation/excavation_store.h"
#include "excavation/plan_view.h"

namespace mirn::excavation {

struct ExcaListOptions {
  int RadioGroup1 = 0;     // 0 部材別, 1 個   別
  bool CheckBox6 = false;  // 深さ・総掘毎
};

struct ExcaListLine {
  std::string text;
  int element = -1;  // the element named (a group's first element); -1 for none
  float depth = 0;   // the depth of the group, or h = Cdepth - belowexca of the element
  float volume = 0;  // h x area of the element
};

constexpr int kBasisTailBlanks = 151;

// The kind label of a part code ("基礎", "梁", ...), empty for none.
std::string KindLabel(int part);
// The last three digits of "000" + (index + 1).
std::string ElementNumberText(int index);
// The element of `count` a line names by the number it shows: `kept` (the
// element the line was made from, -1 when not known) when it shows kept's
// number; else the one element the number can name, -1 for none and, for
// three digits on a list of more than 999 elements, when more than one.
int NumberedElement(const std::string& digits, int kept, std::size_t count);
// The element a basis line names by its number after "$" (NumberedElement);
// -1 without one.
int BasisLineElement(const std::string& line, int kept, std::size_t count);

// Rebuilds the list; every con is 0 afterwards; the view (when given) gets
// the lines, each with the element it names, the first selected.
std::vector<ExcaListLine> FillExcaList(ExcavationGroup& g, const ExcaListOptions& options, plan::PlanView* view);

// The line of element index with its name padded to width bytes, the element
// number after 151 blanks and "$".
ExcaListLine AddBasisLine(const ExcavationGroup& g, int index, int width);

}  // namespace mirn::excavation
