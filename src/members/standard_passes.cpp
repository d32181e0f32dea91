#include "members/standard_passes.h"

#include "calc/calc_lines.h"
#include "members/girder_pass.h"
#include "members/slab_pass.h"

namespace mirn::members {

calc::PassTable StandardPasses() {
  return {
      {4, CalcGirdersOfFloor},
      {1, nullptr},  // footings
      {2, nullptr},  // footing columns
      {5, nullptr},  // mat slabs
      {6, CalcSlabsOfFloor},
      {7, nullptr},  // walls
      {9, calc::LoadMiscSetZ1},
      {10, calc::LoadMiscSetZ2},
      {11, calc::LoadMiscSetZ3},
  };
}

}  // namespace mirn::members
