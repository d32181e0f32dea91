#pragma once
// Shared by the print-all tests.
#include <array>
#include <string>

namespace mirn::test {

// The names of the three miscellaneous member classes.
inline const std::array<std::string, 3> kMisc = {"雑A", "雑B", "雑C"};

}  // namespace mirn::test
