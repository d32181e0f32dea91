#pragma once
// The distinct value the fixture writer puts at each byte offset
// (tests/fixtures/mrnfix/sections.py): a field read at the wrong offset
// shows another value.
#include <cstdint>
#include <string>

#include "platform/text.h"

namespace mirn::test {

inline std::int32_t VI(std::size_t off) { return static_cast<std::int32_t>(off * 7 + 3); }
inline float VF(std::size_t off) { return static_cast<float>(off) + 0.25f; }
inline std::uint8_t VB(std::size_t off) { return static_cast<std::uint8_t>(off % 200 + 1); }
inline std::string VT(std::size_t off, std::size_t cap) {
  return CutToCp932Length("あ" + std::to_string(off), cap);
}

// A scalar or text field at a byte offset.
struct Field {
  std::size_t off;
  char type;  // 'i' int32, 'f' single, 'b' byte, 's' short string
  std::size_t cap = 0;
};

}  // namespace mirn::test
