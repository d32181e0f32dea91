#pragma once
// Text at the file boundary: files hold CP932 (Windows Shift-JIS), the
// program holds UTF-8. Lengths "in characters" of the stored texts are CP932
// byte counts.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mirn {

using Bytes = std::vector<std::uint8_t>;

// CP932 bytes to UTF-8. Bytes that do not decode become U+FFFD.
std::string FromCp932(std::string_view cp932);
// True when FromCp932 takes every byte: no byte or pair that it refuses
// (and shows as U+FFFD). Control bytes are CP932 text.
bool DecodesAsCp932(std::string_view cp932);
// UTF-8 to CP932. Characters CP932 cannot hold become '?'.
std::string ToCp932(std::string_view utf8);

// True when the bytes are well-formed UTF-8.
bool IsUtf8(std::string_view s);

// True when b is a CP932 lead byte of a double-byte character.
bool IsCp932LeadByte(std::uint8_t b);

// Length of a UTF-8 text once converted to CP932.
std::size_t Cp932Length(std::string_view utf8);

// Cuts CP932 bytes to at most n bytes without splitting a double-byte character.
std::string CutCp932Bytes(std::string_view cp932, std::size_t n);
// Cuts a UTF-8 text so that its CP932 form has at most n bytes.
std::string CutToCp932Length(std::string_view utf8, std::size_t n);

// Upper-cases ASCII letters only (as the Windows RTL's UpperCase).
std::string AsciiUpper(std::string_view s);
std::string AsciiLower(std::string_view s);

// Trims ASCII blanks and control characters at both ends (Delphi Trim).
std::string Trim(std::string_view s);

}  // namespace mirn
