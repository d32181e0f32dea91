#pragma once
// What a calculation run is given: the project's values (explicit inputs)
// and the state of the totals window that starts it (the host).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/floor_table.h"
#include "core/program_state.h"
#include "core/project_header.h"
#include "core/project_settings.h"
#include "excavation/exca_element.h"
#include "specs/input_defaults.h"

namespace mirn::calc {

struct CalcInputs {
  std::string WorkPath;  // ends with "/"
  std::int32_t Floor = 1;  // the floor to compute (CurrentFloor)
  std::int32_t FloorCount = 0;
  FloorNameTable FloorNames;
  std::string ProjectName;
  TProjectHeaderRec ProjectHeader;
  LowerItemTables LowerItems;
  MiscKindNames MiscNames;
  TInputDefaultsRec InputDefaults;

  // The floor's entry of FloorNames (empty outside 1..100).
  std::string FloorName(int f) const;
  // The program's state for the floor.
  static CalcInputs FromProgram(const ProgramState& program, const TInputDefaultsRec& defaults, int floor);
};

// The misc-set settings ("ZatsuOption.mrn"): name prefixes and set numbers
// in the order slab 1, wall 1, slab 2, wall 2.
struct MiscPrefixSettings {
  std::array<std::string, 4> Prefixes;
  std::array<std::int32_t, 4> Sets{};
  enum Slot : int { kSlab1 = 0, kWall1, kSlab2, kWall2 };
};

// The totals window's state that a run reads.
struct CalcHost {
  std::vector<excavation::TExcaElementRec> ExcaList;
  std::int32_t ExcaCount = 0;  // the first ExcaCount elements are walked
  std::int32_t ZandoMode = 0;
  float TotalsRecValue = 0;
  std::uint8_t TotalsRecValueSet = 0;
  MiscPrefixSettings MiscPrefixes;
};

}  // namespace mirn::calc
