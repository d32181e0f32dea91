#include "archive/archive_test_support.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "platform/files.h"
#include "support/test_support.h"

extern char** environ;

namespace mirn::test {

Bytes MrnLikeData(std::size_t size, std::uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes out(size, 0);
  const std::string name = ToCp932("基礎梁ＦＧ１");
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
    if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

int RunIn(const std::string& cwd, const std::vector<std::string>& argv, const std::string& env,
          std::string* out) {
  std::vector<std::string> envs;
  for (char** e = environ; *e; ++e) envs.emplace_back(*e);
  if (!env.empty()) envs.push_back(env);
  std::vector<char*> envp;
  for (auto& e : envs) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int pipefd[2];
  if (::pipe(pipefd) != 0) return -1;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, pipefd[1], 1);
  posix_spawn_file_actions_adddup2(&fa, pipefd[1], 2);
  posix_spawn_file_actions_addclose(&fa, pipefd[0]);
  posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());
  pid_t pid;
  int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  ::close(pipefd[1]);
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(pipefd[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  ::close(pipefd[0]);
  if (rc != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (out) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace mirn::test
