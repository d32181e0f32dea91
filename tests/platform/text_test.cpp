/*
 * Checks the conversion between UTF-8 and CP932 with byte-exact tables, and small text helpers.
 * Lengths and cuts are counted in CP932 bytes, the unit of fixed-width fields, although the
 * strings passed in are UTF-8.
 */
#include <gtest/gtest.h>

#include "platform/text.h"

namespace mirn {
namespace {

struct Cp932Case {
  const char* utf8;
  std::string cp932;
};

TEST(Cp932, RoundTripsTable) {
  const Cp932Case cases[] = {
      {"ABC", "ABC"},
      {"基礎", "\x8A\xEE\x91\x62"},
      {"ｺﾝ", "\xBA\xDD"},                                   // half-width katakana
      {"～①㈱", "\x81\x60\x87\x40\x87\x8A"},                 // CP932-only mappings
      {"根切地業均しｺﾝ.csv", std::string("\x8D\xAA\x90\xD8\x92\x6E\x8B\xC6\x8B\xCF\x82\xB5\xBA\xDD.csv")},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToCp932(c.utf8), c.cp932) << c.utf8;
    EXPECT_EQ(FromCp932(c.cp932), c.utf8) << c.utf8;
    // The length is that of the converted text: "基礎" is 4 bytes in CP932 but 6 in UTF-8.
    EXPECT_EQ(Cp932Length(c.utf8), c.cp932.size()) << c.utf8;
  }
}

TEST(Cp932, CutsAtCharacterBoundary) {
  struct Case {
    const char* text;
    size_t n;
    const char* expected;
  } cases[] = {
      {"基礎梁", 3, "基"}, {"基礎梁", 4, "基礎"}, {"A基礎", 2, "A"}, {"Aｺﾝ", 2, "Aｺ"}, {"ABC", 10, "ABC"},
      {"基", 1, ""},
  };
  // A character that does not fit whole is left out. With 3 bytes "基礎梁" gives "基", since the
  // second character would need byte 4.
  for (const auto& c : cases) EXPECT_EQ(CutToCp932Length(c.text, c.n), c.expected) << c.text << " " << c.n;
}

TEST(Cp932, UndecodableBytesDoNotThrow) {
  // 0x82 starts a two-byte character that never comes; it decodes to U+FFFD, written here as its
  // three UTF-8 bytes.
  EXPECT_EQ(FromCp932("A\x82"), "A\xEF\xBF\xBD");
  EXPECT_EQ(ToCp932("\xF0\x9F\x98\x80"), "?");  // emoji has no CP932 form
}

TEST(Text, AsciiUpperLeavesOtherBytes) {
  EXPECT_EQ(AsciiUpper("abc基ｚ"), "ABC基ｚ");
  EXPECT_EQ(Trim("  a b \r\n"), "a b");
}

}  // namespace
}  // namespace mirn
