/*
 * Formats amounts, shares and weld counts as cell texts and computes percentages.
 */
#include "printall/sheet_text.h"

#include "core/text_helpers.h"

namespace mirn {

std::string AmountText(Currency c) { return FormatAmount(1, c.ToDouble(), 8.2); }
std::string ShareText(Currency c) { return FormatAmount(1, c.ToDouble(), 4.1); }

std::string CountText(Currency c, int width) {
  // Raw holds the amount times kScale, so no remainder means a whole number: 12 gets width 5, 12.5
  // gets 5.1.
  const bool whole = c.Raw() % Currency::kScale == 0;
  return FormatAmount(1, c.ToDouble(), whole ? width : width + 0.1);
}

Currency Share(Currency part, Currency total) {
  if (total.IsZero()) return {};
  return (part / total) * 100;
}

}  // namespace mirn
