#pragma once
// Short strings of program-wide records read leniently: a length byte beyond
// the capacity (a damaged file) is taken as the capacity.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/text.h"

namespace mirn {

inline std::string LenientShortText(const std::uint8_t* p, std::size_t cap) {
  std::size_t len = std::min<std::size_t>(p[0], cap);
  return FromCp932(std::string(reinterpret_cast<const char*>(p + 1), len));
}

}  // namespace mirn
