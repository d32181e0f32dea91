/*
 * Converts text between half and full width, formats numbers and amounts, splits settings paths,
 * starts programs and fits font sizes. HanToZen and ZenToHan turn UTF-8 into CP932, run the byte
 * loops of the *Cp932 forms and convert back; the loops find kana, letters and digits by JIS row
 * and cell through JisToSjis and SjisToJis, and share kSymbols for the rest. RightStr and
 * RightJustify count CP932 bytes through Cut, and FormatAmount pads with RightJustify. The tables
 * are constant and no function keeps state of its own between calls.
 */
#include "core/text_helpers.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "core/number_format.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "platform/text.h"

namespace mirn {
namespace {

// Half-width symbol -> CP932 code of its full-width form.
constexpr std::array<std::pair<std::uint8_t, std::uint16_t>, 37> kSymbols = {{
    {0x20, 0x8140}, {0x21, 0x8149}, {0x22, 0x8168}, {0x23, 0x8194}, {0x24, 0x8190}, {0x25, 0x8193},
    {0x26, 0x8195}, {0x27, 0x8166}, {0x28, 0x8169}, {0x29, 0x816A}, {0x3D, 0x8181}, {0x60, 0x8165},
    {0x7C, 0x8162}, {0x2D, 0x817C}, {0x5E, 0x814F}, {0x5C, 0x818F}, {0x7E, 0x8150}, {0x7B, 0x816F},
    {0x40, 0x8197}, {0x5B, 0x8175}, {0x2B, 0x817B}, {0x2A, 0x8196}, {0x7D, 0x8170}, {0x3B, 0x8147},
    {0x3A, 0x8146}, {0x5D, 0x8176}, {0x3C, 0x8183}, {0x3E, 0x8184}, {0x3F, 0x8148}, {0x5F, 0x8151},
    {0xA4, 0x8141}, {0xA1, 0x8142}, {0xA5, 0x8145}, {0x2C, 0x8143}, {0x2E, 0x8144}, {0x2F, 0x815E},
    {0xB0, 0x815B},
}};

// In half width a sound mark is a byte of its own after the kana, so two bytes may become one
// full-width character.
constexpr std::uint8_t kVoiced = 0xDE;      // ﾞ
constexpr std::uint8_t kSemiVoiced = 0xDF;  // ﾟ
constexpr std::uint16_t kFullVoiced = 0x814A;      // ゛
constexpr std::uint16_t kFullSemiVoiced = 0x814B;  // ゜

// JIS row-5 cell of the half-width kana 0xA6..0xDD (0 = none).
constexpr std::array<std::uint8_t, 0xDE - 0xA6> kKanaCell = {
    0x72, 0x21, 0x23, 0x25, 0x27, 0x29, 0x63, 0x65, 0x67, 0x43,  // ｦｧｨｩｪｫｬｭｮｯ
    0x00,                                                        // ｰ (a symbol)
    0x22, 0x24, 0x26, 0x28, 0x2A,                                // ｱｲｳｴｵ
    0x2B, 0x2D, 0x2F, 0x31, 0x33,                                // ｶｷｸｹｺ
    0x35, 0x37, 0x39, 0x3B, 0x3D,                                // ｻｼｽｾｿ
    0x3F, 0x41, 0x44, 0x46, 0x48,                                // ﾀﾁﾂﾃﾄ
    0x4A, 0x4B, 0x4C, 0x4D, 0x4E,                                // ﾅﾆﾇﾈﾉ
    0x4F, 0x52, 0x55, 0x58, 0x5B,                                // ﾊﾋﾌﾍﾎ
    0x5E, 0x5F, 0x60, 0x61, 0x62,                                // ﾏﾐﾑﾒﾓ
    0x64, 0x66, 0x68,                                            // ﾔﾕﾖ
    0x69, 0x6A, 0x6B, 0x6C, 0x6D,                                // ﾗﾘﾙﾚﾛ
    0x6F, 0x73,                                                  // ﾜﾝ
};

// Half-width forms of the kana of row 5, cells 0x21..0x76.
constexpr std::array<const char*, 0x77 - 0x21> kHalfKana = {
    "\xA7", "\xB1", "\xA8", "\xB2", "\xA9", "\xB3", "\xAA", "\xB4", "\xAB", "\xB5",  // ァアィイゥウェエォオ
    "\xB6", "\xB6\xDE", "\xB7", "\xB7\xDE", "\xB8", "\xB8\xDE", "\xB9", "\xB9\xDE", "\xBA", "\xBA\xDE",
    "\xBB", "\xBB\xDE", "\xBC", "\xBC\xDE", "\xBD", "\xBD\xDE", "\xBE", "\xBE\xDE", "\xBF", "\xBF\xDE",
    "\xC0", "\xC0\xDE", "\xC1", "\xC1\xDE", "\xAF", "\xC2", "\xC2\xDE", "\xC3", "\xC3\xDE", "\xC4", "\xC4\xDE",
    "\xC5", "\xC6", "\xC7", "\xC8", "\xC9",
    "\xCA", "\xCA\xDE", "\xCA\xDF", "\xCB", "\xCB\xDE", "\xCB\xDF", "\xCC", "\xCC\xDE", "\xCC\xDF",
    "\xCD", "\xCD\xDE", "\xCD\xDF", "\xCE", "\xCE\xDE", "\xCE\xDF",
    "\xCF", "\xD0", "\xD1", "\xD2", "\xD3",
    "\xAC", "\xD4", "\xAD", "\xD5", "\xAE", "\xD6",
    "\xD7", "\xD8", "\xD9", "\xDA", "\xDB",
    "\xDC", "\xDC", "\xB2", "\xB4", "\xA6", "\xDD", "\xB3\xDE", "\xB6", "\xB9",  // ヮワヰヱヲンヴヵヶ
};

// The gap between the two ranges, 0xA0 to 0xDF, holds the half-width kana, which are single bytes.
bool IsLead(std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

void PutCode(std::string& out, std::uint16_t code) {
  out.push_back(static_cast<char>(code >> 8));
  out.push_back(static_cast<char>(code & 0xFF));
}

// n counts bytes, so a full-width character takes two. An n at or beyond the length returns the
// whole text, which also keeps the subtraction below from wrapping.
std::string Cut(std::string_view cp932, int n) {
  if (n <= 0) return "";
  if (static_cast<std::size_t>(n) >= cp932.size()) return std::string(cp932);
  return std::string(cp932.substr(cp932.size() - static_cast<std::size_t>(n)));
}


}  // namespace

// Two JIS rows share one Shift_JIS lead byte: the odd row takes the lower trail bytes, the even
// row those from 0x9F. So 0x2522 (ア) gives 0x8341 and 0x2422 (あ) gives 0x82A0.
std::uint16_t JisToSjis(std::uint16_t code) {
  unsigned j1 = code >> 8;
  unsigned j2 = code & 0xFF;
  // Row 0x5E ends at lead byte 0x9F and row 0x5F goes on at 0xE0, stepping over the half-width
  // kana.
  unsigned s1 = ((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0);
  // Trail byte 0x7F is not used, hence the two offsets: cell 0x5F gives 0x7E, cell 0x60 gives
  // 0x80.
  unsigned s2 = (j1 & 1) ? j2 + (j2 <= 0x5F ? 0x1F : 0x20) : j2 + 0x7E;
  return static_cast<std::uint16_t>((s1 << 8) | (s2 & 0xFF));
}

// Inverse of JisToSjis, with no check of its input: the code must be a valid double-byte one.
std::uint16_t SjisToJis(std::uint16_t code) {
  unsigned s1 = code >> 8;
  unsigned s2 = code & 0xFF;
  unsigned j1 = (s1 - (s1 <= 0x9F ? 0x70 : 0xB0)) << 1;
  unsigned j2;
  // A trail byte below 0x9F means the odd row of the pair: 0x8341 first gives row 0x26, then 0x25,
  // and cell 0x41 - 0x1F = 0x22.
  if (s2 < 0x9F) {
    j1 -= 1;
    j2 = s2 - (s2 >= 0x80 ? 0x20 : 0x1F);
  } else {
    j2 = s2 - 0x7E;
  }
  return static_cast<std::uint16_t>(((j1 & 0xFF) << 8) | (j2 & 0xFF));
}

std::string CodeToChars(std::uint16_t code) {
  std::string raw;
  PutCode(raw, code);
  return FromCp932(raw);
}

// Only the first two bytes count, and a lone byte goes into the high half: "A" gives 0x4100, "AB"
// gives 0x4142, an empty text 0.
std::uint16_t CharsToCode(std::string_view s) {
  std::string raw = ToCp932(s);
  if (raw.size() < 2) return raw.empty() ? 0 : static_cast<std::uint16_t>(static_cast<std::uint8_t>(raw[0]) << 8);
  return static_cast<std::uint16_t>((static_cast<std::uint8_t>(raw[0]) << 8) | static_cast<std::uint8_t>(raw[1]));
}

std::uint16_t SymbolToZen(std::uint8_t ch) {
  for (const auto& [half, full] : kSymbols)
    if (half == ch) return full;
  return ch;
}

std::string HanToZenCp932(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    auto b = static_cast<std::uint8_t>(s[i]);
    // Pairs are copied before the other tests because a trail byte can look like a letter: ア is
    // 0x83 0x41, and 0x41 is "A". A lead byte at the very end has no partner and is copied alone.
    if (IsLead(b) && i + 1 < s.size()) {
      out += s.substr(i, 2);
      ++i;
      continue;
    }
    // 0xB0, the long vowel mark, has cell 0 here and falls through to the symbol table.
    if (b >= 0xA6 && b <= 0xDD && kKanaCell[b - 0xA6] != 0) {
      std::uint16_t code = JisToSjis(static_cast<std::uint16_t>(0x2500 | kKanaCell[b - 0xA6]));
      std::uint8_t next = i + 1 < s.size() ? static_cast<std::uint8_t>(s[i + 1]) : 0;
      // Only the kana from ｶ to ﾄ and from ﾊ to ﾎ combine with the voiced mark, and only the
      // latter with the semi-voiced one.
      bool kaToTa = b >= 0xB6 && b <= 0xC4;
      bool ha = b >= 0xCA && b <= 0xCE;
      if (next == kVoiced && (kaToTa || ha)) {
        // The voiced form is the next code and the semi-voiced one the code after: ｶ is 0x834A and
        // ガ 0x834B. Adding to the Shift_JIS code works because these kana end at cell 0x5D, before
        // the jump over trail byte 0x7F.
        PutCode(out, static_cast<std::uint16_t>(code + 1));
        ++i;
      } else if (next == kSemiVoiced && ha) {
        PutCode(out, static_cast<std::uint16_t>(code + 2));
        ++i;
      } else {
        PutCode(out, code);
        // A kana that cannot combine keeps its mark as a separate full-width character: ｱﾞ becomes
        // ア゛.
        if (next == kVoiced || next == kSemiVoiced) {
          PutCode(out, next == kVoiced ? kFullVoiced : kFullSemiVoiced);
          ++i;
        }
      }
      continue;
    }
    if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) {
      // Row 0x23 places letters and digits at their ASCII codes: "A" is 0x2341, which gives
      // 0x8260.
      PutCode(out, JisToSjis(static_cast<std::uint16_t>(0x2300 + b)));
      continue;
    }
    std::uint16_t z = SymbolToZen(b);
    // Getting the same byte back means the table has no entry, since its full-width codes are all
    // above 0xFF.
    if (z != b) PutCode(out, z);
    else out.push_back(static_cast<char>(b));
  }
  return out;
}

std::string ZenToHanCp932(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    auto b = static_cast<std::uint8_t>(s[i]);
    // Single bytes, including a lead byte without a partner at the end, pass through unchanged.
    if (!IsLead(b) || i + 1 >= s.size()) {
      out.push_back(static_cast<char>(b));
      continue;
    }
    auto code = static_cast<std::uint16_t>((b << 8) | static_cast<std::uint8_t>(s[i + 1]));
    std::uint16_t jis = SjisToJis(code);
    unsigned row = jis >> 8;
    unsigned cell = jis & 0xFF;
    // Hiragana (0x24) and katakana (0x25) have the same cell order, so one table serves both and
    // hiragana also becomes half-width katakana: あ has cell 0x22 and gives 0xB1.
    if (row == 0x24 || row == 0x25) {
      if (cell > 0x76) {
        // Only the lead byte goes; the second byte is copied as a single byte.
        out.push_back(s[++i]);
        continue;
      }
      // A trail byte below 0x40 yields a cell under 0x21, where the unsigned index would wrap;
      // such a pair adds nothing.
      if (cell >= 0x21) out += kHalfKana[cell - 0x21];
      ++i;
      continue;
    }
    ++i;
    bool found = false;
    for (const auto& [half, full] : kSymbols) {
      if (full == code) {
        out.push_back(static_cast<char>(half));
        found = true;
        break;
      }
    }
    // Row 0x23 cells equal the ASCII codes, so 0x8260 gives "A". A pair with neither a table entry
    // nor such a cell, a kanji for example, adds nothing to the result.
    if (!found && row == 0x23 && cell >= 0x21 && cell <= 0x7E) out.push_back(static_cast<char>(cell));
  }
  return out;
}

std::string HanToZen(std::string_view s) { return FromCp932(HanToZenCp932(ToCp932(s))); }
std::string ZenToHan(std::string_view s) { return FromCp932(ZenToHanCp932(ToCp932(s))); }

// The result need not be a number: each "." is kept and a "-" may stand alone. "ab-12.5-3" gives
// "-12.53".
std::string NumericChars(std::string_view s) {
  std::string out;
  for (char c : s) {
    if ((c >= '0' && c <= '9') || c == '.') out.push_back(c);
    else if (c == '-' && out.empty()) out.push_back(c);
  }
  return out.empty() ? "0" : out;
}

std::string ShortestText(double value) {
  // Handled first so that a negative zero does not print as "-0".
  if (value == 0) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", value);
  std::string t = buf;
  auto e = t.find('e');
  if (e == std::string::npos) return t;
  std::string mant = t.substr(0, e);
  // stoi drops the plus sign and leading zeros of the exponent: "1e+20" becomes "1E20" and "1e-07"
  // becomes "1E-7".
  int exp = std::stoi(t.substr(e + 1));
  return mant + "E" + std::to_string(exp);
}

std::string ZeroPad(int width, double value) {
  if (width <= 0) return "";
  std::string t = std::string(static_cast<std::size_t>(width), '0') + ShortestText(value);
  // The cut comes from the right, so a longer value loses its leading digits: width 5 turns 12
  // into "00012", width 2 turns 123 into "23".
  return t.substr(t.size() - static_cast<std::size_t>(width));
}

std::string FormatAmount(int mode, double value, double widthDec) {
  if (mode == 1 && value == 0) return "";
  int w = static_cast<int>(std::trunc(widthDec));
  int d = 0;
  std::string wt = ShortestText(widthDec);
  // The decimals are read from the text because 8.2 - 8 is not exactly 0.2 in binary. All digits
  // after the point form the number, so 8.12 means 12 decimals.
  if (auto dot = wt.find('.'); dot != std::string::npos) d = std::stoi(wt.substr(dot + 1));
  d = std::min(d, 18);
  // The amount is rounded once as a whole number of its smallest unit, halves away from zero, and
  // then split as text. 1234.5 with 2 decimals becomes "123450", split into "1234" and "50".
  long double scaled = std::round(std::fabs(static_cast<long double>(value)) * std::pow(10.0L, d));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0Lf", scaled);
  std::string digits = buf;
  // Zeros in front leave at least one digit before the point: 0.05 with 2 decimals is "5", padded
  // to "005" and split into "0" and "05".
  if (static_cast<int>(digits.size()) <= d) digits.insert(0, static_cast<std::size_t>(d + 1 - static_cast<int>(digits.size())), '0');
  std::string intPart = digits.substr(0, digits.size() - static_cast<std::size_t>(d));
  std::string text = GroupThousands(intPart);
  if (d > 0) text += "." + digits.substr(digits.size() - static_cast<std::size_t>(d));
  // The Japanese locale: yen sign before the amount, minus before the sign;
  // the yen sign becomes a blank.
  bool negative = value < 0 && scaled != 0;
  // The sign depends on the rounded amount, so -0.001 with 2 decimals shows no minus.
  text = std::string(negative ? "-" : "") + " " + text;
  // The field is w + d wide, 10 for 8.2. Longer text is returned whole because RightJustify would
  // cut off its front.
  if (static_cast<int>(text.size()) <= w + d) return RightJustify(text, w + d);
  return text;
}

std::string RightJustify(std::string_view s, int width) {
  if (width <= 0) return "";
  // With width blanks in front, the cut always has enough bytes: "abc" in width 5 gets two blanks,
  // in width 2 it becomes "bc".
  std::string raw = std::string(static_cast<std::size_t>(width), ' ') + ToCp932(s);
  return FromCp932(Cut(raw, width));
}

std::string RightStr(std::string_view s, int n) { return FromCp932(Cut(ToCp932(s), n)); }

// Positions start at 1 so that 0 can mean not found. An empty sub gives 1, unlike the two searches
// below, which give 0.
int PosOf(std::string_view sub, std::string_view s) {
  auto p = s.find(sub);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

int LastCharPos(std::string_view ch, std::string_view s) {
  // rfind with an empty text would return the length of s, which would read as a position past its
  // end.
  if (ch.empty()) return 0;
  auto p = s.rfind(ch);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

// Scans from the front, since going backwards a trail byte cannot be told from a single byte. The
// backslash 0x5C, for instance, is also the trail byte of ソ (0x835C).
int LastCharPosCp932(std::string_view ch, std::string_view s) {
  if (ch.empty()) return 0;
  int found = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (IsLead(static_cast<std::uint8_t>(s[i])) && i + 1 < s.size()) {
      ++i;
      continue;
    }
    if (s[i] == ch[0]) found = static_cast<int>(i) + 1;
  }
  return found;
}

// "HKEY_LOCAL_MACHINE\Soft\App\Size" gives key "HKEY_LOCAL_MACHINE\Soft\App" and name "Size";
// under HKEY_CURRENT_USER, or with no root named, the key is just "Soft\App".
void SplitRegistryPath(const std::string& fullPath, std::string& key, std::string& name) {
  static const char* kRoots[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                                 "HKEY_USERS",        "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA"};
  std::string root = "HKEY_CURRENT_USER";
  std::string path = fullPath;
  for (const char* r : kRoots) {
    if (fullPath.find(r) != std::string::npos) {
      root = r;
      auto slash = fullPath.find('\\');
      path = slash == std::string::npos ? std::string() : fullPath.substr(slash + 1);
    }
  }
  // The 1-based position serves both cuts: the key ends before the backslash and the name starts
  // after it. Without a backslash it is 0, leaving an empty key and the whole path as the name.
  int last = LastCharPos("\\", path);
  key = last > 0 ? path.substr(0, static_cast<std::size_t>(last - 1)) : std::string();
  name = path.substr(static_cast<std::size_t>(last));
  while (!key.empty() && key.front() == '\\') key.erase(key.begin());
  // HKEY_CURRENT_USER is the default root and stays out of the key; other roots are put back in
  // front.
  if (root != "HKEY_CURRENT_USER") key = key.empty() ? root : root + "\\" + key;
}

std::string RegReadStr(const std::string& fullPath) {
  std::string key;
  std::string name;
  SplitRegistryPath(fullPath, key, name);
  return settings::Read(key, name).value_or("");
}

bool RegWriteStr(const std::string& fullPath, const std::string& value) {
  std::string key;
  std::string name;
  SplitRegistryPath(fullPath, key, name);
  settings::Write(key, name, value);
  return true;
}

bool RegDeleteEntry(const std::string& fullPath) {
  std::string path = fullPath;
  while (!path.empty() && path.front() == '\\') path.erase(path.begin());
  // With a trailing backslash the answer is true whatever DeleteKey returns; without one its
  // result is passed on.
  if (!path.empty() && path.back() == '\\') {
    path.pop_back();
    settings::DeleteKey(path);
    return true;
  }
  return settings::DeleteKey(path);
}

bool RunProgram(const std::string& cmdLine) {
  auto blank = cmdLine.find(' ');
  std::string program = blank == std::string::npos ? cmdLine : cmdLine.substr(0, blank);
  std::string params = blank == std::string::npos ? std::string() : cmdLine.substr(blank + 1);
  std::string folder = files::ParentFolder(files::NormalizePath(program));
  // The limit applies to program, arguments and folder separately, measured in CP932 bytes, not
  // UTF-8 bytes.
  for (const std::string* part : {&program, &params, &folder})
    if (Cp932Length(*part) > 255) return false;
  QStringList args;
  QString cur;
  bool quoted = false;
  // Marks that an argument has begun, even an empty one: a "b c" "" gives three arguments, the
  // last empty, while a run of blanks adds none.
  bool have = false;
  for (QChar c : QString::fromStdString(params)) {
    if (c == '"') {
      quoted = !quoted;
      have = true;
    } else if (c == ' ' && !quoted) {
      if (have) args << cur;
      cur.clear();
      have = false;
    } else {
      cur += c;
      have = true;
    }
  }
  if (have) args << cur;
  std::string exe = files::Resolve(program);
  // The program runs detached, so the result tells only whether it started, not how it ended.
  return QProcess::startDetached(QString::fromStdString(exe), args, QString::fromStdString(files::Resolve(folder)));
}

int FitFontToRect(Canvas& canvas, const Rect& rect, const std::string& text) {
  std::string t = text;
  if (auto cr = t.rfind('\r'); cr != std::string::npos) t = t.substr(cr + 1);
  int size = canvas.FontSize();
  if (t.empty()) return size;
  const int h = rect.Height();
  // Measures at the font size the canvas has now, so each trial must set the size before asking. h
  // - h / 2 rounds up: a height of 15 allows 8.
  auto fits = [&] { return canvas.TextWidth(t) <= rect.Width() && canvas.TextHeight(t) <= h - h / 2; };
  if (fits()) {
    while (fits() && size < 2000) canvas.SetFontSize(++size);
    // The loop stops one step past the last fitting size, and one more is taken off as a margin:
    // if 14 is the largest that fits, it stops at 15 and the result is 13.
    size -= 2;
  } else {
    while (!fits() && size > 0) canvas.SetFontSize(--size);
    // Here the loop stops on the first size that fits, so one step gives the same margin: 16
    // becomes 15.
    size -= 1;
  }
  // The loops leave the canvas at the last size tried, so the final one has to be set again.
  canvas.SetFontSize(size);
  return size;
}

}  // namespace mirn
