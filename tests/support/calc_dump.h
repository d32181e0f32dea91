#pragma once
// Prints a result file of the calculation, one line per quantity line:
// type, name, kind, formula, quantity and value, separated by " | ".
// Header-only: a test that includes it links mirn_calc.
#include <span>
#include <string>

#include "calc/calc_records.h"
#include "calc/result_files.h"

namespace mirn::test {

inline std::string DumpResultFile(std::span<const std::uint8_t> data) {
  std::string out;
  for (const auto& l : calc::DecodeCounted<calc::TCalcLineRec>(data, "result").records) {
    out += std::to_string(l.LineType()) + " | " + l.LineName() + " | " + l.KindText() + " | " + l.Formula() +
           " | " + l.Quantity() + " | " + l.Value() + "\n";
  }
  return out;
}

}  // namespace mirn::test
