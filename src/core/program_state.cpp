/*
 * Builds the shared state on first use; a reset overwrites it in place, so references stay valid.
 */
#include "core/program_state.h"

namespace mirn {

ProgramState& Program() {
  static ProgramState state;
  return state;
}

void ResetProgramState() { Program() = ProgramState(); }

}  // namespace mirn
