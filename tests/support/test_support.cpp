/*
 * Gives tests scratch folders, child processes with captured output, generated fixtures and
 * whole-file byte access. RunFixtureWriter goes through RunProcess, and WrittenFixtures keeps its
 * results in TempDir folders for the rest of the run.
 */
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "platform/files.h"

extern char** environ;

namespace mirn::test {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "mirn-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs the string's own buffer.
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

// An options.env entry "NAME=value" replaces the inherited variable, and a bare "NAME" removes it.
// Returns the exit code, or -1 when the pipe or the start fails or a signal ends the child.
int RunProcess(const std::vector<std::string>& argv, std::string* out, const ProcessOptions& options) {
  auto nameOf = [](const std::string& e) { return e.substr(0, e.find('=')); };
  std::vector<std::string> envs;
  for (char** e = environ; *e; ++e) {
    const std::string name = nameOf(*e);
    if (std::none_of(options.env.begin(), options.env.end(), [&](const std::string& o) { return nameOf(o) == name; }))
      envs.emplace_back(*e);
  }
  for (const std::string& o : options.env)
    if (o.find('=') != std::string::npos) envs.push_back(o);
  // Pointers are taken only once envs is complete, since growing it could move the strings.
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
  if (options.withStderr) posix_spawn_file_actions_adddup2(&fa, pipefd[1], 2);
  posix_spawn_file_actions_addclose(&fa, pipefd[0]);
  if (!options.cwd.empty()) posix_spawn_file_actions_addchdir_np(&fa, options.cwd.c_str());
  pid_t pid;
  int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  ::close(pipefd[1]);
  // Reading ends only when all write ends are closed, the parent's included. It comes before
  // waitpid because a child facing a full pipe would never exit.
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

void RunFixtureWriter(const std::vector<std::string>& args) {
  std::vector<std::string> argv{MIRN_PYTHON, MIRN_FIXTURE_WRITER};
  argv.insert(argv.end(), args.begin(), args.end());
  std::string out;
  int rc = RunProcess(argv, &out);
  // ASSERT_EQ only leaves this function; the caller carries on.
  ASSERT_EQ(rc, 0) << "fixture writer failed: " << out;
}

const std::string& WrittenFixtures(const std::string& command) {
  static std::map<std::string, std::unique_ptr<TempDir>> written;
  // The first request for a command runs the writer; later ones get the same folder, so tests
  // should copy from it before changing files.
  std::unique_ptr<TempDir>& dir = written[command];
  if (!dir) {
    dir = std::make_unique<TempDir>();
    RunFixtureWriter({command, dir->path()});
  }
  return dir->path();
}

void CopyFiles(const std::string& from, const std::string& to) {
  for (const auto& e : files::ListFiles(from)) files::CopyFile(files::Join(from, e.name), files::Join(to, e.name));
}

std::string SourceDir() { return MIRN_SOURCE_DIR; }

// A file that cannot be opened reads as empty.
Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const Bytes& data) {
  // Existing contents are replaced, but a missing folder is not created.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

}  // namespace mirn::test
