/*
 * Makes the inputs of the archive tests and reads back their results. Two generators turn a size
 * and a seed into repeatable bytes, one sparse and easy to compress, the other random. WriteFolder
 * puts such bytes on disk under one fixed time, and ReadFolder returns a folder in the same map
 * form, so a round trip is checked by comparing two maps. The remaining helpers look for outside
 * programs and set how they are run.
 */
#include "archive/archive_test_support.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "platform/files.h"
#include "support/test_support.h"

namespace mirn::test {

Bytes MrnLikeData(std::size_t size, std::uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes out(size, 0);
  const std::string name = ToCp932("基礎梁ＦＧ１");
  // Only whole records are filled: a size of 600 has them at 0 and 256, and bytes 512 to 599 stay
  // zero.
  for (std::size_t rec = 0; rec + 256 <= size; rec += 256) {
    if (rng() % 3 == 0) continue;  // empty record
    out[rec] = static_cast<std::uint8_t>(name.size());
    std::memcpy(&out[rec + 1], name.data(), name.size());
    for (int k = 0; k < 6; ++k) {
      float v = static_cast<float>(rng() % 10000) / 100.0f;
      std::memcpy(&out[rec + 32 + 4 * static_cast<std::size_t>(k)], &v, 4);
    }
    std::int32_t n = static_cast<std::int32_t>(rng() % 50);
    std::memcpy(&out[rec + 64], &n, 4);
  }
  return out;
}

Bytes RandomData(std::size_t size, std::uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes out(size);
  for (auto& b : out) b = static_cast<std::uint8_t>(rng());
  return out;
}

void WriteFolder(const std::string& folder, const std::map<std::string, Bytes>& contents, std::int64_t mtime) {
  files::CreateFolder(folder);
  for (const auto& [name, data] : contents) {
    WriteBytes(files::Join(folder, name), data);
    // Set after the write, which would otherwise leave the current time.
    files::SetModificationTime(files::Join(folder, name), mtime);
  }
}

std::map<std::string, Bytes> ReadFolder(const std::string& folder) {
  std::map<std::string, Bytes> out;
  for (const auto& e : files::ListFiles(folder)) out[e.name] = ReadBytes(files::Join(folder, e.name));
  return out;
}

bool HaveTool(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= p.size()) {
    std::size_t end = p.find(':', start);
    if (end == std::string::npos) end = p.size();
    std::string dir = p.substr(start, end - start);
    // An empty PATH entry is skipped, not taken as the current folder.
    if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

ProcessOptions ToolIn(const std::string& cwd, const std::string& env) {
  ProcessOptions options;
  options.cwd = cwd;
  options.withStderr = true;
  if (!env.empty()) options.env = {env};
  return options;
}

}  // namespace mirn::test
