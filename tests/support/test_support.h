#pragma once
// Shared helpers of the test suite.
#include <string>
#include <vector>

#include "platform/text.h"

namespace mirn::test {

// A fresh folder under the system's temporary folder, removed when the
// object goes out of scope.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Runs tests/fixtures/fixture_writer.py with the arguments (no shell) and
// fails the current test when it does not exit 0.
void RunFixtureWriter(const std::vector<std::string>& args);

// The folder the fixture writer's `command` fills: written on the first call
// in the test process, removed at its end.
const std::string& WrittenFixtures(const std::string& command);

// Copies the files of folder `from` into folder `to`.
void CopyFiles(const std::string& from, const std::string& to);

// Where and how RunProcess runs a program.
struct ProcessOptions {
  std::string cwd;          // folder to run in; empty: the test's own
  // Variables in place of those of the same name: "NAME=value" sets one,
  // "NAME" alone leaves it out.
  std::vector<std::string> env;
  bool withStderr = false;  // standard error goes to *out as well
};

// Runs a program with arguments (no shell); returns its exit code and puts
// its standard output in *out when given.
int RunProcess(const std::vector<std::string>& argv, std::string* out = nullptr,
               const ProcessOptions& options = {});

// The source tree's root (for committed fixtures under tests/fixtures).
std::string SourceDir();

Bytes ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const Bytes& data);

}  // namespace mirn::test
