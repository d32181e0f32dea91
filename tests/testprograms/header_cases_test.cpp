// The one source of its program: its own case passes; the cases of the
// header it includes are no test's own.
#include <gtest/gtest.h>

#include "header_cases.h"

TEST(SourceCases, Passes) { SUCCEED(); }
