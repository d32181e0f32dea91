#pragma once
// Short strings as the files store them (a length byte, then CP932 bytes):
// program-wide records read leniently, where a length byte beyond the
// capacity (a damaged file) is taken as the capacity, and the one check of
// the names a project file stores.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/record.h"
#include "platform/text.h"

namespace mirn {

inline std::string LenientShortText(const std::uint8_t* p, std::size_t cap) {
  std::size_t len = std::min<std::size_t>(p[0], cap);
  return FromCp932(std::string(reinterpret_cast<const char*>(p + 1), len));
}

// A stored name (a string[cap] at p) that no name can be: longer than its
// field, holding a byte or pair that the CP932 decoder refuses, or a control
// byte (below 0x20, or DEL, which the decoder lets through). Names are cut by
// bytes, so a lone lead byte ends a name that fills its field; a shorter one
// it damages. Bytes after the name are not read. Every name a project file
// stores goes through it.
inline bool SectionNameDamaged(const std::uint8_t* p, std::size_t cap) {
  const std::size_t len = p[0];
  if (len > cap) return true;
  const std::uint8_t* text = p + 1;
  std::size_t end = len;
  for (std::size_t i = 0; i < len; i += IsCp932LeadByte(text[i]) ? 2 : 1) {
    if (i + 1 == len && IsCp932LeadByte(text[i])) {
      if (len < cap) return true;
      end = i;
    }
  }
  for (std::size_t i = 0; i < len; ++i)
    if (text[i] < 0x20 || text[i] == 0x7F) return true;
  return !DecodesAsCp932(std::string_view(reinterpret_cast<const char*>(text), end));
}

// For a reader that goes on past damage: empties the name at p (its length
// byte := 0) when it is damaged; true when it was.
inline bool EmptyDamagedName(std::uint8_t* p, std::size_t cap) {
  if (!SectionNameDamaged(p, cap)) return false;
  p[0] = 0;
  return true;
}

// The same for a reader: DamagedData naming no file, with the string-length
// message when the name is longer than its field, else "<what>が壊れています。".
inline void CheckSectionName(const std::uint8_t* p, std::size_t cap, std::string_view what) {
  bytes::LoadShortRaw(p, cap);
  if (SectionNameDamaged(p, cap)) throw DamagedData(std::string(what) + "が壊れています。");
}

}  // namespace mirn
