/*
 * Lets several test programs share one executable by running only the cases of the program named
 * in argv[0]. Registered source lists are matched against the file GoogleTest records for each
 * case, and foreign cases are excluded through the filter. Registration has to come first, and
 * KeepProgramCases belongs between InitGoogleTest and RUN_ALL_TESTS, because it extends the filter
 * the user gave.
 */
#include "support/test_programs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace mirn::test {
namespace {

// A local static is built on first use, so registering during another file's static initialization
// works in any order.
std::vector<TestProgram>& Programs() {
  static std::vector<TestProgram> programs;
  return programs;
}

bool FromSource(std::string_view file, const TestProgram& program) {
  for (const char* source : program.sources)
    if (file.ends_with(std::string("/") + source)) return true;
  return false;
}

// Calls visit(name, info) for every case of the executable.
template <class Visit>
void ForEachCase(Visit visit) {
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  for (int i = 0; i < unit.total_test_suite_count(); ++i) {
    const testing::TestSuite& suite = *unit.GetTestSuite(i);
    for (int j = 0; j < suite.total_test_count(); ++j) {
      const testing::TestInfo& info = *suite.GetTestInfo(j);
      visit(std::string(suite.name()) + "." + info.name(), info);
    }
  }
}

// A case from a file that no program lists (a header a test's source
// includes) would run under none of the names: each is named, with its file.
bool AllCasesListed(const std::string& self) {
  bool listed = true;
  ForEachCase([&](const std::string& name, const testing::TestInfo& info) {
    for (const TestProgram& p : Programs())
      if (FromSource(info.file(), p)) return;
    std::fprintf(stderr, "%s: the case %s comes from %s, which no test of this program lists\n",
                 self.c_str(), name.c_str(), info.file());
    listed = false;
  });
  return listed;
}

}  // namespace

bool RegisterTestPrograms(std::initializer_list<TestProgram> programs) {
  Programs().insert(Programs().end(), programs.begin(), programs.end());
  return true;
}

bool KeepProgramCases(const char* argv0) {
  const std::string self = std::filesystem::path(argv0).filename().string();
  if (!Programs().empty() && !AllCasesListed(self)) return false;
  const TestProgram* program = nullptr;
  for (const TestProgram& p : Programs())
    if (self == p.name) program = &p;
  // Under an unregistered name everything runs.
  if (!program) return true;

  std::set<std::string> own, others;
  ForEachCase([&](const std::string& name, const testing::TestInfo& info) {
    (FromSource(info.file(), *program) ? own : others).insert(name);
  });
  if (own.empty()) {
    std::fprintf(stderr, "%s: no case comes from this program's sources\n", self.c_str());
    return false;
  }
  // The filter knows cases only by name, so excluding a foreign case would also drop an own case
  // of the same name.
  for (const std::string& name : own) {
    if (others.count(name)) {
      std::fprintf(stderr, "%s: the case %s is also defined outside this program's sources\n",
                   self.c_str(), name.c_str());
      return false;
    }
  }
  if (others.empty()) return true;

  // The others go to the negative part of the filter the user gave.
  std::string filter = GTEST_FLAG_GET(filter);
  // A filter has one '-', after which all patterns are negative. "A.*" becomes "A.*-B.x:B.y",
  // while "A.*-A.z" becomes "A.*-A.z:B.x:B.y".
  char separator = filter.find('-') == std::string::npos ? '-' : ':';
  for (const std::string& name : others) {
    filter += separator + name;
    separator = ':';
  }
  GTEST_FLAG_SET(filter, filter);
  return true;
}

}  // namespace mirn::test
