/*
 * Converts between CP932 and UTF-8 through iconv and offers byte-level tests, cuts and case
 * changes for both. Pure ASCII text is the same in both encodings and skips iconv. Other text goes
 * through a Converter held per thread, whose Run replaces what cannot be converted instead of
 * failing. The length and cut functions for UTF-8 go through CP932 because the limits count its
 * bytes.
 */
#include "platform/text.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace mirn {
namespace {

// Owns one iconv descriptor; copying is disabled so that it is closed once.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts; on an invalid or unconvertible sequence skips `skip(in)` input
  // bytes and appends `replacement`.
  template <typename Skip>
  std::string Run(std::string_view in, std::string_view replacement, Skip skip) {
    std::string out;
    out.reserve(in.size() * 2 + 4);
    // Returns the descriptor to its initial state, since it is reused from call to call.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    char buf[1024];
    while (left > 0) {
      char* dst = buf;
      size_t room = sizeof buf;
      size_t r = iconv(cd_, &src, &left, &dst, &room);
      // Appended before the error check: iconv may have converted part of the input before it
      // stopped.
      out.append(buf, static_cast<size_t>(dst - buf));
      if (r == static_cast<size_t>(-1)) {
        // The buffer was full; src and left have already moved on, so the next round continues
        // from there.
        if (errno == E2BIG) continue;
        // skip must return from 1 to left: 0 would loop forever, and more would wrap left round.
        size_t n = skip(std::string_view(src, left));
        src += n;
        left -= n;
        out.append(replacement);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      }
    }
    return out;
  }

 private:
  iconv_t cd_;
};

size_t Utf8SequenceLength(std::string_view s) {
  auto c = static_cast<unsigned char>(s[0]);
  // Reads the length from the lead byte's high bits: 0xE3 >> 4 is 14, so 3 bytes. A stray
  // continuation byte counts as 1. Needs a non-empty s.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  return n <= s.size() ? n : s.size();
}

// CP932 and UTF-8 agree on bytes below 0x80.
bool IsAscii(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

bool IsUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // 0 marks bytes that cannot start a character: continuation bytes, 0xC0 and 0xC1, and 0xF5
    // upwards.
    const std::size_t n = c < 0x80 ? 1 : c < 0xC2 ? 0 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF5 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

bool IsCp932LeadByte(std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

namespace {

// Decodes CP932; *whole turns false at the first byte or pair that does not decode.
std::string DecodeCp932(std::string_view cp932, bool* whole) {
  // One per thread, as a descriptor must not be used by two threads at once.
  thread_local Converter conv("UTF-8", "CP932");
  return conv.Run(cp932, "\xEF\xBF\xBD", [whole](std::string_view rest) -> size_t {
    if (whole) *whole = false;
    // A refused pair becomes one replacement character; a lead byte at the very end is skipped
    // alone.
    return (rest.size() >= 2 && IsCp932LeadByte(static_cast<uint8_t>(rest[0]))) ? 2 : 1;
  });
}

}  // namespace

std::string FromCp932(std::string_view cp932) {
  if (IsAscii(cp932)) return std::string(cp932);
  return DecodeCp932(cp932, nullptr);
}

bool DecodesAsCp932(std::string_view cp932) {
  if (IsAscii(cp932)) return true;
  bool whole = true;
  DecodeCp932(cp932, &whole);
  return whole;
}

std::string ToCp932(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  thread_local Converter conv("CP932", "UTF-8");
  return conv.Run(utf8, "?", [](std::string_view rest) { return Utf8SequenceLength(rest); });
}

std::size_t Cp932Length(std::string_view utf8) { return ToCp932(utf8).size(); }

std::string CutCp932Bytes(std::string_view cp932, std::size_t n) {
  size_t i = 0;
  while (i < cp932.size()) {
    // With the bytes 41 82 A0 and n = 2, the pair would end at 3, so only 41 is kept.
    size_t w = IsCp932LeadByte(static_cast<uint8_t>(cp932[i])) && i + 1 < cp932.size() ? 2 : 1;
    if (i + w > n) break;
    i += w;
  }
  return std::string(cp932.substr(0, i));
}

// The round trip also turns characters CP932 lacks into '?', even when nothing is cut.
std::string CutToCp932Length(std::string_view utf8, std::size_t n) {
  return FromCp932(CutCp932Bytes(ToCp932(utf8), n));
}

// Bytes from 0x80 up are untouched, so multi-byte UTF-8 characters stay intact.
std::string AsciiUpper(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string AsciiLower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

std::string Trim(std::string_view s) {
  // The casts below keep bytes from 0x80 up from comparing as negative and being trimmed. Text of
  // blanks alone gives an empty string.
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(b, e - b));
}

}  // namespace mirn
