#pragma once
// Test programs that share one executable: the name it is started under
// picks the cases of that program's own sources.
#include <initializer_list>
#include <vector>

namespace mirn::test {

struct TestProgram {
  const char* name;
  std::vector<const char*> sources;  // relative to the source tree
};

bool RegisterTestPrograms(std::initializer_list<TestProgram> programs);

// Narrows GoogleTest's filter to the cases of the program the executable was
// started as (argv[0]'s file name), when it is one of those registered. False,
// with the reason on stderr, when none of the cases comes from the program's
// sources or one has the same name as a case of another source; and, under
// any name, when a case of an executable with registered programs comes from
// a file none of them lists (a case written in a header).
bool KeepProgramCases(const char* argv0);

}  // namespace mirn::test
