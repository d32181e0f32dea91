#pragma once
// The distinct value the fixture writer puts at each byte offset
// (tests/fixtures/mrnfix/sections.py): a field read at the wrong offset
// shows another value.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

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

// Writes each field's distinct value into the record.
template <typename R>
void SetFields(R& r, const std::vector<Field>& fields) {
  for (const Field& f : fields) {
    switch (f.type) {
      case 'i': r.template SetAt<std::int32_t>(f.off, VI(f.off)); break;
      case 'f': r.template SetAt<float>(f.off, VF(f.off)); break;
      case 'b': r.template SetAt<std::uint8_t>(f.off, VB(f.off)); break;
      case 's': r.SetStrAt(f.off, f.cap, VT(f.off, f.cap)); break;
    }
  }
}

// Expects each field to hold its distinct value.
template <typename R>
void ExpectFields(const R& r, const std::vector<Field>& fields, const std::string& what = "") {
  for (const Field& f : fields) {
    SCOPED_TRACE(what + (what.empty() ? "" : " ") + "offset " + std::to_string(f.off));
    switch (f.type) {
      case 'i': EXPECT_EQ(r.template GetAt<std::int32_t>(f.off), VI(f.off)); break;
      case 'f': EXPECT_EQ(r.template GetAt<float>(f.off), VF(f.off)); break;
      case 'b': EXPECT_EQ(r.template GetAt<std::uint8_t>(f.off), VB(f.off)); break;
      case 's': EXPECT_EQ(r.StrAt(f.off, f.cap), VT(f.off, f.cap)); break;
    }
  }
}

}  // namespace mirn::test
