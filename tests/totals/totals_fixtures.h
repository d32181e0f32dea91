#pragma once
// The folders written once per test process by the fixture writer's
// "totals-fixtures" command, and copies of them to change.
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/test_support.h"
#include "totals/add_files.h"

namespace mirn::test {

inline const std::string& TotalsFixtures() { return WrittenFixtures("totals-fixtures"); }

inline std::string TotalsFixture(const std::string& sub) { return TotalsFixtures() + "/" + sub; }

// Copies the plain files of fixture folder `sub` into `to`.
inline void CopyTotalsFixture(const std::string& sub, const std::string& to) { CopyFiles(TotalsFixture(sub), to); }

inline const std::string& TotalsOutputFixtures() { return WrittenFixtures("totals-output-fixtures"); }

// The rows' names, in order.
inline std::vector<std::string> Names(const totals::DetailRows& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r.Name());
  return out;
}

}  // namespace mirn::test
