#pragma once
// The input defaults a new installation starts from, as the spec tests use them.
#include "specs/input_defaults.h"

namespace mirn::test {

inline TInputDefaultsRec BuiltInInputDefaults() {
  TInputDefaultsRec r;
  SetBuiltInInputDefaults(r);
  return r;
}

}  // namespace mirn::test
