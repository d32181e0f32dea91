#include "specs/rebar_designation.h"

#include <algorithm>
#include <string>

namespace mirn {

namespace {

// Byte length of the first UTF-8 character of s.
std::size_t FirstCharLength(std::string_view s) {
  if (s.empty()) return 0;
  const auto c = static_cast<unsigned char>(s[0]);
  std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  return std::min(n, s.size());
}

}  // namespace

RebarKinds ParseRebarDesignation(const TInputDefaultsRec& rec, std::string_view text, int first, int last) {
  first = std::max(first, 1);
  last = std::min(last, TInputDefaultsRec::kEntries - 1);
  RebarKinds out;

  // 1. A name equal to the whole text; the highest index wins.
  int exact = 0;
  for (int k = first; k <= last; ++k) {
    const std::string name = rec.RebarName(k);
    if (!name.empty() && name == text) exact = k;
  }
  if (exact > 0) {
    out.kind1 = exact;
    return out;
  }

  // 2. Names found inside the text: the lowest index A, the highest other B.
  int a = 0, b = 0;
  std::size_t pa = 0, pb = 0;
  for (int k = first; k <= last; ++k) {
    const std::string name = rec.RebarName(k);
    if (name.empty()) continue;
    const std::size_t p = text.find(name);
    if (p == std::string_view::npos) continue;
    if (a == 0) {
      a = k;
      pa = p;
    } else {
      b = k;
      pb = p;
    }
  }
  if (a == 0) return out;
  if (b != 0) {
    out = pb > pa ? RebarKinds{a, b} : RebarKinds{b, a};
    return out;
  }

  // 3. One name: look for a second one written without its first letter.
  const std::string nameA = rec.RebarName(a);
  const std::string_view leadA(nameA.data(), FirstCharLength(nameA));
  int shortB = 0, sameLead = 0;
  for (int k = first; k <= last; ++k) {
    const std::string name = rec.RebarName(k);
    if (name.empty()) continue;
    const std::size_t lead = FirstCharLength(name);
    const std::string tail = "." + name.substr(lead);
    if (text.find(tail) == std::string_view::npos) continue;
    shortB = k;
    if (std::string_view(name.data(), lead) == leadA) sameLead = k;
  }
  out.kind1 = a;
  out.kind2 = sameLead != 0 ? sameLead : shortB;
  return out;
}

RebarKinds ParseRebarDesignation(std::string_view text, int first, int last) {
  return ParseRebarDesignation(InputDefaults(), text, first, last);
}

}  // namespace mirn
