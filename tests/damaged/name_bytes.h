#pragma once
// A stored name's bytes as the damaged-name tests show them.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace mirn::test {

// Each byte in two hex digits and a space.
inline std::string Hex(const std::vector<std::uint8_t>& bytes) {
  std::string s;
  char b[4];
  for (std::uint8_t c : bytes) {
    std::snprintf(b, sizeof b, "%02X ", c);
    s += b;
  }
  return s;
}

}  // namespace mirn::test
