#pragma once
// Shift_JIS code conversions, half-width/full-width text, digit filtering,
// padded number texts, money amounts, searches that respect double-byte
// characters, settings access by a full key path, the program launcher and
// the font fitter.
//
// Texts are UTF-8 as everywhere in the program; the rules that are stated on
// CP932 bytes (half/full width, character counts) convert at the edges. The
// *Cp932 forms work on CP932 bytes directly. Positions are 1-based byte
// positions in the text as given.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/canvas.h"

namespace mirn {

std::uint16_t JisToSjis(std::uint16_t code);
std::uint16_t SjisToJis(std::uint16_t code);
// The character of a two-byte CP932 code, and back.
std::string CodeToChars(std::uint16_t code);
std::uint16_t CharsToCode(std::string_view s);

std::string HanToZen(std::string_view s);
std::string ZenToHan(std::string_view s);
std::string HanToZenCp932(std::string_view cp932);
std::string ZenToHanCp932(std::string_view cp932);
// The CP932 code of the full-width form of a half-width symbol; ch itself
// when it has none.
std::uint16_t SymbolToZen(std::uint8_t ch);

// Digits and "." of s, with a "-" kept only before anything else is kept; "0"
// when nothing is kept.
std::string NumericChars(std::string_view s);
// The last width characters of width zeros followed by the value's shortest text.
std::string ZeroPad(int width, double value);
// The shortest decimal text of a value (up to 15 significant digits).
std::string ShortestText(double value);
// A money amount: mode 1 and 0 give ""; widthDec 8.2 means width 8, 2 decimals.
std::string FormatAmount(int mode, double value, double widthDec);
// The last width characters (CP932 bytes) of width blanks followed by s.
std::string RightJustify(std::string_view s, int width);
// The last n characters (CP932 bytes) of s.
std::string RightStr(std::string_view s, int n);
int PosOf(std::string_view sub, std::string_view s);
// Last position of the one-character text ch in s (0 when none).
int LastCharPos(std::string_view ch, std::string_view s);
// The same on CP932 bytes: a trail byte equal to ch does not count.
int LastCharPosCp932(std::string_view ch, std::string_view cp932);

// Settings by full path: "[HKEY_...\]key\...\value". The key is opened (and
// created); a missing value reads as "".
std::string RegReadStr(const std::string& fullPath);
bool RegWriteStr(const std::string& fullPath, const std::string& value);
// "Key\" erases the key with everything below it (True); "Key\Sub" deletes
// the sub-key Sub of Key (True when it existed).
bool RegDeleteEntry(const std::string& fullPath);
// The settings key and value name a full path names.
void SplitRegistryPath(const std::string& fullPath, std::string& key, std::string& name);

// Starts a program without a shell: the text before the first blank is the
// program, the rest its arguments (blanks separate, double quotes group);
// the program's folder is the working folder. Returns whether it started;
// a part longer than 255 bytes is not started.
bool RunProgram(const std::string& cmdLine);

// Sets the canvas font size so that text (its part after the last carriage
// return) fits the width of rect and its height less half of it; returns the size.
int FitFontToRect(Canvas& canvas, const Rect& rect, const std::string& text);

}  // namespace mirn
