#pragma once
// Reading a typed bar designation ("D13", "D13.D16", the short "D13.16")
// back into indices of the rebar names of the input defaults. The section
// lists search names 1..100, the joint dialog 1..100 and the bulk wall
// openings 1..20; the range is the caller's.
#include <string_view>

#include "specs/input_defaults.h"

namespace mirn {

struct RebarKinds {
  int kind1 = 0;
  int kind2 = 0;
  bool operator==(const RebarKinds&) const = default;
};

// An exactly equal name (the highest index of equal ones); else up to two
// names found inside the text, the one standing first as kind1; else one
// name and a second given short (".16" after "D13"), preferring a second
// name with the first one's leading letter. Nothing found gives (0, 0).
// Comparisons are exact (case and blanks count); empty names never match.
RebarKinds ParseRebarDesignation(const TInputDefaultsRec& rec, std::string_view text, int first = 1,
                                 int last = 100);
RebarKinds ParseRebarDesignation(std::string_view text, int first = 1, int last = 100);  // InputDefaults()

}  // namespace mirn
