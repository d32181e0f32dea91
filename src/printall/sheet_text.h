#pragma once
// Number texts of the print-all sheets: every number through FormatAmount
// mode 1, so that zero prints as an empty cell.
#include <string>

#include "printall/currency.h"

namespace mirn {

std::string AmountText(Currency c);  // 8.2
std::string ShareText(Currency c);   // 4.1
// Weld counts: no decimal for a whole number, else one (widths 5 or 10).
std::string CountText(Currency c, int width);
// part / total x 100; 0 when total is 0.
Currency Share(Currency part, Currency total);
inline constexpr const char* kElevenStars = "***********";
inline constexpr const char* kSevenStars = "*******";

}  // namespace mirn
