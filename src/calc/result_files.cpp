/*
 * Builds the names of result files from a member kind, a floor and, for misc sets, a set number,
 * without opening any file.
 */
#include "calc/result_files.h"

#include <array>

namespace mirn::calc {

std::string ResultFilePrefix(int kind) {
  // Slot 0 is a filler, so a kind indexes the table directly.
  static constexpr std::array<const char*, 12> kPrefixes = {"",  "F",   "BC", "C",  "G",  "R",
                                                            "S", "W", "STR", "Z1", "Z2", "Z3"};
  if (kind < 1 || kind > 11) return {};
  return kPrefixes[static_cast<std::size_t>(kind)];
}

std::string ResultFileName(int kind, int floor) {
  const std::string k = ResultFilePrefix(kind);
  if (k.empty()) return {};
  return k + "-Level1KT_" + std::to_string(floor) + ".mrn";
}

std::vector<std::string> RunResultFileNames(int floor) {
  std::vector<std::string> out;
  // The order is G, F, BC, R, S, W, Z1, Z2, Z3; kinds 3 (C) and 8 (STR) are left out.
  for (int kind : {4, 1, 2, 5, 6, 7, 9, 10, 11}) out.push_back(ResultFileName(kind, floor));
  return out;
}

namespace {
// Every kind but 6 gives "W-", so callers must pass 6 or 7.
std::string MiscPrefix(int kind) { return kind == 6 ? "S-" : "W-"; }
}  // namespace

std::string MiscSetFileName(int kind, int level, int set, int floor) {
  return MiscPrefix(kind) + "Level" + std::to_string(level) + "Z" + std::to_string(set) + "_" +
         std::to_string(floor) + ".mrn";
}

std::string MiscSubTextFileName(int kind, int set, int floor) {
  return MiscPrefix(kind) + "Sub_Z" + std::to_string(set) + "_" + std::to_string(floor) + ".mrn";
}

}  // namespace mirn::calc
