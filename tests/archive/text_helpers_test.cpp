// Code conversions, half/full-width text, number texts, searches, settings
// paths, the program launcher and the font fitter.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "core/text_helpers.h"
#include "platform/files.h"
#include "platform/recording_canvas.h"
#include "platform/settings.h"
#include "support/test_support.h"

namespace mirn {
namespace {

TEST(JisCodes, StandardMappingBothWays) {
  struct Row {
    std::uint16_t jis, sjis;
  } rows[] = {
      {0x2121, 0x8140},  // 　
      {0x2422, 0x82A0},  // あ
      {0x2521, 0x8340},  // ァ
      {0x255F, 0x837E},  // ミ (last cell before the gap at 0x7F)
      {0x2560, 0x8380},  // ム
      {0x3021, 0x889F},  // 亜
      {0x5E7E, 0x9FFC},  // last cell of the first lead range
      {0x5F21, 0xE040},  // first of the second
      {0x6021, 0xE09F},
      {0x7426, 0xEAA4},  // 熙
  };
  for (const auto& r : rows) {
    EXPECT_EQ(JisToSjis(r.jis), r.sjis) << std::hex << r.jis;
    EXPECT_EQ(SjisToJis(r.sjis), r.jis) << std::hex << r.sjis;
  }
  EXPECT_EQ(CodeToChars(0x82A0), "あ");
  EXPECT_EQ(CharsToCode("表"), 0x955C);
}

TEST(WidthConversion, HalfToFullAndBack) {
  struct Row {
    const char* half;
    const char* full;
  } rows[] = {
      {"ｶﾞｷﾞ1a", "ガギ１ａ"},
      {"ﾊﾟﾋﾟﾌﾞ", "パピブ"},
      {"ｳﾞ", "ウ゛"},      // not a row that takes the mark: written as the full-width mark
      {"ｶﾟ", "カ゜"},
      {"ｦｧｯｬﾝ", "ヲァッャン"},
      {"ﾞ", "ﾞ"},          // a lone mark stays
      {"A-Z (x)", "Ａ－Ｚ　（ｘ）"},
      {"｢､｡･ｰ｣", "｢、。・ー｣"},  // the half-width brackets have no full-width pair here
      {"[\\]~@", "「￥」￣＠"},
      {"漢字", "漢字"},
  };
  for (const auto& r : rows) EXPECT_EQ(HanToZen(r.half), r.full) << r.half;
  EXPECT_EQ(ZenToHan("ガギ１ａ"), "ｶﾞｷﾞ1a");
  EXPECT_EQ(ZenToHan("ぱぴヴヵヶヮヰヱ"), "ﾊﾟﾋﾟｳﾞｶｹﾜｲｴ");
  EXPECT_EQ(ZenToHan("根切ｶﾞ地業"), "ｶﾞ");          // kanji are dropped, single bytes kept
  EXPECT_EQ(ZenToHan("「￥」　ー、"), "[\\] ｰ､");
  EXPECT_EQ(SymbolToZen('!'), 0x8149);
  EXPECT_EQ(SymbolToZen('A'), 'A');
}

TEST(WidthConversion, KanaRowCodesBeyondTheKanaLoseOnlyTheirLeadByte) {
  // Their second byte is a lead-byte value; it is copied as a byte of its
  // own and does not swallow the character after it.
  struct Row {
    std::string in, out;
  } rows[] = {
      {"\x83\x97" "A", "\x97" "A"},          // katakana row, cell 0x77
      {"\x83\x9E" "1", "\x9E" "1"},          // katakana row, cell 0x7E
      {"\x82\xF5" "B\x83\x41", "\xF5" "B\xB1"},  // hiragana row, cell 0x77; then ア
  };
  for (const auto& r : rows) EXPECT_EQ(ZenToHanCp932(r.in), r.out);
}

std::string Utf8(char32_t cp) {
  std::string out;
  out += static_cast<char>(0xE0 | (cp >> 12));
  out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (cp & 0x3F));
  return out;
}

TEST(WidthConversion, EveryKanaHasAHalfWidthFormThatComesBack) {
  const std::u32string folded = U"ヮヰヱヴヵヶ";  // no half-width form of their own
  for (char32_t kata = U'ァ'; kata <= U'ヶ'; ++kata) {
    std::string k = Utf8(kata);
    std::string half = ZenToHan(k);
    ASSERT_FALSE(half.empty()) << k;
    if (kata <= U'ン') {  // CP932 has no hiragana beyond ん
      EXPECT_EQ(ZenToHan(Utf8(kata - 0x60)), half) << "hiragana of " << k;
    }
    if (folded.find(kata) == std::u32string::npos) {
      EXPECT_EQ(HanToZen(half), k) << half;
    }
  }
}

TEST(NumberTexts, DigitsPaddingAndAmounts) {
  EXPECT_EQ(NumericChars("a-1-2.5"), "-12.5");
  EXPECT_EQ(NumericChars("abc"), "0");
  EXPECT_EQ(NumericChars(""), "0");
  EXPECT_EQ(NumericChars("1.2.3"), "1.2.3");
  EXPECT_EQ(NumericChars("x１2"), "2");  // full-width digits are not digits
  EXPECT_EQ(ZeroPad(2, 1), "01");
  EXPECT_EQ(ZeroPad(3, 12), "012");
  EXPECT_EQ(ZeroPad(2, 123), "23");
  EXPECT_EQ(ZeroPad(4, 1.5), "01.5");
  EXPECT_EQ(RightJustify("ab", 4), "  ab");
  EXPECT_EQ(RightJustify("abcdef", 4), "cdef");
  EXPECT_EQ(RightJustify("根切", 6), "  根切");  // widths count CP932 bytes
  EXPECT_EQ(RightStr("abcdef", 2), "ef");
  EXPECT_EQ(RightStr("ab", 5), "ab");
  EXPECT_EQ(FormatAmount(1, 0, 8.2), "");
  EXPECT_EQ(FormatAmount(0, 0, 8.2), "      0.00");  // right-justified to 8 + 2
  EXPECT_EQ(FormatAmount(1, 1234567.125, 8.2), " 1,234,567.13");  // longer: as it is
  EXPECT_EQ(FormatAmount(1, -1500, 5.0), "- 1,500");
  EXPECT_EQ(FormatAmount(1, 12.5, 10.1), "       12.5");
  EXPECT_EQ(ShortestText(0.1), "0.1");
  EXPECT_EQ(ShortestText(1e20), "1E20");
}

TEST(Searches, PositionsAndTrailBytes) {
  EXPECT_EQ(PosOf("lo", "hello"), 4);
  EXPECT_EQ(PosOf("x", "hello"), 0);
  EXPECT_EQ(LastCharPos("/", "/a/b/c"), 5);
  EXPECT_EQ(LastCharPos("\\", "abc"), 0);
  // "表" and "ソ" end in the byte 0x5C in CP932: those bytes are not backslashes.
  EXPECT_EQ(LastCharPosCp932("\\", ToCp932("C:\\物件\\表")), 8);
  EXPECT_EQ(LastCharPosCp932("\\", ToCp932("表ソ")), 0);
  EXPECT_EQ(LastCharPosCp932("\\", ToCp932("表\\")), 3);
}

class Registry : public ::testing::Test {
 protected:
  void SetUp() override { settings::SetSettingsFile(dir / "registry.ini"); }
  void TearDown() override { settings::SetSettingsFile(""); }
  test::TempDir dir;
};

TEST_F(Registry, FullPathsReadWriteAndDelete) {
  std::string key;
  std::string name;
  SplitRegistryPath("\\MirnMenu\\HistoryFile\\Count", key, name);
  EXPECT_EQ(key, "MirnMenu\\HistoryFile");
  EXPECT_EQ(name, "Count");
  SplitRegistryPath("HKEY_LOCAL_MACHINE\\Software\\Mirn\\Path", key, name);
  EXPECT_EQ(key, "HKEY_LOCAL_MACHINE\\Software\\Mirn");
  EXPECT_EQ(name, "Path");

  EXPECT_EQ(RegReadStr("\\MirnMenu\\HistoryFile\\Count"), "");
  EXPECT_TRUE(RegWriteStr("\\MirnMenu\\HistoryFile\\Count", "3"));
  EXPECT_TRUE(RegWriteStr("\\MirnMenu\\HistoryFile\\H0", "/work/物件A"));
  EXPECT_TRUE(RegWriteStr("\\MirnMenu\\Other\\X", "x"));
  EXPECT_EQ(RegReadStr("\\MirnMenu\\HistoryFile\\Count"), "3");
  EXPECT_EQ(settings::Read("MirnMenu\\HistoryFile", "H0"), "/work/物件A");
  EXPECT_EQ(RegReadStr("HKEY_CURRENT_USER\\MirnMenu\\HistoryFile\\H0"), "/work/物件A");
  EXPECT_EQ(RegReadStr("HKEY_LOCAL_MACHINE\\MirnMenu\\HistoryFile\\H0"), "");

  EXPECT_TRUE(RegDeleteEntry("MirnMenu\\Other"));
  EXPECT_EQ(RegReadStr("\\MirnMenu\\Other\\X"), "");
  EXPECT_EQ(RegReadStr("\\MirnMenu\\HistoryFile\\Count"), "3");
  EXPECT_FALSE(RegDeleteEntry("MirnMenu\\Other"));
  EXPECT_TRUE(RegDeleteEntry("MirnMenu\\"));
  EXPECT_EQ(RegReadStr("\\MirnMenu\\HistoryFile\\Count"), "");
}

TEST(Launcher, StartsTheProgramWithoutAShell) {
  test::TempDir dir;
  // A script that records its arguments and working folder, the record
  // given its name only when it is whole.
  std::string script = dir / "受信.sh";
  test::WriteBytes(script, [] {
    std::string s = "#!/bin/sh\npwd > out.tmp\nfor a in \"$@\"; do echo \"[$a]\" >> out.tmp; done\nmv out.tmp out.txt\n";
    return Bytes(s.begin(), s.end());
  }());
  ::chmod(script.c_str(), 0755);
  ASSERT_TRUE(RunProgram(script + " -c \"a b\";touch${IFS}pwned $(id)"));
  // Waits for the record, or gives up after a minute: a program that never ran.
  for (int i = 0; i < 3000 && !files::FileExists(dir / "out.txt"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  auto lines = files::ReadTextLines(dir / "out.txt");
  ASSERT_TRUE(lines.has_value());
  EXPECT_EQ(*lines, (std::vector<std::string>{FromCp932(ToCp932(dir.path())), "[-c]", "[a b;touch${IFS}pwned]",
                                               "[$(id)]"}));
  EXPECT_FALSE(files::Exists(dir / "pwned"));
  EXPECT_FALSE(RunProgram(dir / std::string(300, 'x')));
}

TEST(FontFitting, GrowsOrShrinksToOneBelowTheLargestFit) {
  const Rect rect{0, 0, 120, 40};
  const std::string text = "１２３４５６７８９０";
  auto fits = [&](int size) {
    RecordingCanvas c;
    c.SetFontSize(size);
    int h = rect.Height();
    return c.TextWidth(text) <= rect.Width() && c.TextHeight(text) <= h - h / 2;
  };
  for (int start : {2, 30}) {
    RecordingCanvas canvas;
    canvas.SetFontSize(start);
    int size = FitFontToRect(canvas, rect, "line one\r" + text);
    EXPECT_EQ(canvas.FontSize(), size);
    EXPECT_TRUE(fits(size + 1)) << start;
    EXPECT_FALSE(fits(size + 2)) << start;
  }
  RecordingCanvas canvas;
  canvas.SetFontSize(11);
  EXPECT_EQ(FitFontToRect(canvas, rect, ""), 11);
  EXPECT_EQ(FitFontToRect(canvas, rect, "abc\r"), 11);
}

}  // namespace
}  // namespace mirn
