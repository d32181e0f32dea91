#pragma once
// The folders written once per test process by the fixture writer's
// "totals-fixtures" command, and copies of them to change.
#include <memory>
#include <string>

#include "platform/files.h"
#include "support/test_support.h"

namespace mirn::test {

inline const std::string& TotalsFixtures() {
  static std::unique_ptr<TempDir> dir;
  if (!dir) {
    dir = std::make_unique<TempDir>();
    RunFixtureWriter({"totals-fixtures", dir->path()});
  }
  return dir->path();
}

inline std::string TotalsFixture(const std::string& sub) { return TotalsFixtures() + "/" + sub; }

// Copies the plain files of fixture folder `sub` into `to`.
inline void CopyTotalsFixture(const std::string& sub, const std::string& to) {
  std::string from = TotalsFixture(sub);
  for (const auto& e : files::ListFiles(from)) files::CopyFile(from + "/" + e.name, to + "/" + e.name);
}

}  // namespace mirn::test

namespace mirn::test {

inline const std::string& TotalsOutputFixtures() {
  static std::unique_ptr<TempDir> dir;
  if (!dir) {
    dir = std::make_unique<TempDir>();
    RunFixtureWriter({"totals-output-fixtures", dir->path()});
  }
  return dir->path();
}

}  // namespace mirn::test
