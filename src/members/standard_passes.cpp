/*
 * Pairs each member kind's number with the routine that works out one floor of it; the three
 * misc-set loaders close the list, and position, not number, gives the order.
 */
#include "members/standard_passes.h"

#include "calc/calc_lines.h"
#include "members/footing_pass.h"
#include "members/girder_pass.h"
#include "members/mat_slab_pass.h"
#include "members/wall_pass.h"
#include "members/slab_pass.h"

namespace mirn::members {

calc::PassTable StandardPasses() {
  return {
      {4, CalcGirdersOfFloor},
      {1, CalcFootingsOfFloor},
      {2, CalcBaseColumnsOfFloor},
      {5, CalcMatSlabsOfFloor},
      {6, CalcSlabsOfFloor},
      {7, CalcWallsOfFloor},
      {9, calc::LoadMiscSetZ1},
      {10, calc::LoadMiscSetZ2},
      {11, calc::LoadMiscSetZ3},
  };
}

}  // namespace mirn::members
