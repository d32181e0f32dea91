#pragma once
// Shared by the archive tests: folders of sample files and the outside tools.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/text.h"
#include "support/test_support.h"

namespace mirn::test {

// Bytes that look like a project's .mrn files: fixed records, mostly zeros,
// a few numbers and CP932 names.
Bytes MrnLikeData(std::size_t size, std::uint32_t seed);
Bytes RandomData(std::size_t size, std::uint32_t seed);

// Writes name -> contents into folder with the given modification time.
void WriteFolder(const std::string& folder, const std::map<std::string, Bytes>& contents, std::int64_t mtime);
// Plain files of folder, name -> contents.
std::map<std::string, Bytes> ReadFolder(const std::string& folder);

// True when the program is on PATH.
bool HaveTool(const std::string& program);
// How the outside tools are run: in folder cwd, with one more environment
// variable when env is given, their messages along with their output.
ProcessOptions ToolIn(const std::string& cwd, const std::string& env = "");

}  // namespace mirn::test
