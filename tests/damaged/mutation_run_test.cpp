// The mutation run: every file of the computed multi-floor sample damaged in
// many ways, one at a time (deleted, emptied, cut, counts and bytes changed,
// floats made non-finite or absurd), each copy driven along the main road by
// a process of its own. A case fails when the process terminates, hangs, a
// sanitizer reports, an exception leaves a handler, a raw English text
// reaches the user, what is wrong is told without the damaged file or the
// project folder changes.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <fstream>
#include <iostream>
#include <limits>
#include <random>
#include <regex>
#include <sstream>
#include <thread>

#include "damaged/damaged_files.h"
#include "platform/files.h"
#include "platform/record.h"
#include "support/test_support.h"

// Takes the bytes of a computed project folder, builds a list of damaged variants for its files,
// and runs the road runner on a fresh copy of the folder for each one. The test body drives it
// all: MutationsOf makes the cases, start writes a folder and spawns a child, and a polling loop
// reaps finished children and passes their captured output to Judge. The unchanged bytes in base
// are shared by all cases, both to write each folder and to work out what it must still hold
// afterwards. Failures are collected and asserted once at the end, so one bad case does not hide
// the others.
extern char** environ;

namespace mirn::test {
namespace {

constexpr int kParallel = 4;
constexpr auto kCaseTimeout = std::chrono::seconds(300);

// One damaged copy of one file. An empty Bytes and nullopt differ: the first leaves a file of zero
// length, the second leaves no file.
struct Mutation {
  std::string file;
  std::string what;
  // Nullopt: the file is deleted.
  std::optional<Bytes> bytes;
};

// The caller must keep off + 4 within b.size(), as nothing is checked here. memcpy allows an
// offset that is not aligned for the type, and the bytes go in the machine's own order.
void PutI32(Bytes& b, std::size_t off, std::int32_t v) { std::memcpy(b.data() + off, &v, 4); }
void PutF32(Bytes& b, std::size_t off, float v) { std::memcpy(b.data() + off, &v, 4); }

// The damaged versions of one file.
std::vector<Mutation> MutationsOf(const std::string& name, const Bytes& orig) {
  // The number of cases depends on the size: an empty file gives 2, a file of one byte 5, a file
  // of 4 bytes 12, and a file of 8 bytes or more 19.
  std::vector<Mutation> out;
  auto add = [&](std::string what, std::optional<Bytes> b) { out.push_back({name, std::move(what), std::move(b)}); };
  const std::size_t n = orig.size();
  add("deleted", std::nullopt);
  add("emptied", Bytes{});
  // For an empty file n - 1 wraps to the largest size_t, and the test against n below drops it.
  // Small files can repeat a cut: 4 bytes give 3, 2 and 3.
  for (std::size_t cut : {std::size_t{3}, n / 2, n - 1}) {
    if (cut > 0 && cut < n) add("cut to " + std::to_string(cut), Bytes(orig.begin(), orig.begin() + cut));
  }
  if (n >= 4) {
    std::uint32_t first = 0;  // wrapping arithmetic
    std::memcpy(&first, orig.data(), 4);
    // If the file starts with a count, these make it negative, huge, one too many and plausibly
    // too large. A first value of 10 becomes -1, 2147483647, 11 and 167.
    for (std::int32_t v : {std::int32_t{-1}, std::numeric_limits<std::int32_t>::max(),
                           static_cast<std::int32_t>(first + 1), static_cast<std::int32_t>(first * 16 + 7)}) {
      Bytes b = orig;
      PutI32(b, 0, v);
      add("first int32 " + std::to_string(v), b);
    }
  }
  // Deterministic by file name and size.
  std::mt19937 rng(static_cast<std::uint32_t>(std::hash<std::string>{}(name) ^ n));
  if (n >= 8) {
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e30f,
                            -1e30f};
    for (int k = 0; k < 4; ++k) {
      // Offsets are multiples of 4 with the whole value inside the file: with n = 10, n / 4 is 2,
      // so the offset is 0 or 4 and the last two bytes are never reached. Each draw moves the
      // generator on, so adding or reordering draws changes the offsets of the later cases.
      std::size_t off = (rng() % (n / 4)) * 4;
      Bytes b = orig;
      PutF32(b, off, values[k]);
      add("float at " + std::to_string(off) + " " + std::to_string(values[k]), b);
    }
    for (int k = 0; k < 3; ++k) {
      std::size_t off = (rng() % (n / 4)) * 4;
      Bytes b = orig;
      PutI32(b, off, k == 0 ? -1 : k == 1 ? 100000 : std::numeric_limits<std::int32_t>::min());
      add("int32 at " + std::to_string(off), b);
    }
  }
  if (n >= 1) {
    for (int k = 0; k < 3; ++k) {
      std::size_t off = rng() % n;
      Bytes b = orig;
      // The second and third rounds flip the top bit, which always changes the byte: 0x41 becomes
      // 0xC1.
      b[off] = k == 0 ? std::uint8_t(0xFF) : std::uint8_t(b[off] ^ 0x80);
      add("byte at " + std::to_string(off), b);
    }
  }
  return out;
}

// A running case. The index points into the case list, and out and err are the paths of the
// capture files, not their text.
struct Child {
  pid_t pid = 0;
  std::size_t index = 0;
  std::chrono::steady_clock::time_point started;
  std::string out, err, folder;
};

// The children report a sanitizer finding and stop at the first (a sanitizer
// build); leaks are not looked for.
std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    // Inherited sanitizer settings are left out so that the ones appended below are the only ones
    // the child sees.
    if (v.rfind("ASAN_OPTIONS=", 0) != 0 && v.rfind("UBSAN_OPTIONS=", 0) != 0) env.push_back(v);
  }
  env.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
  env.push_back("UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1");
  env.push_back("QT_QPA_PLATFORM=offscreen");
  return env;
}

pid_t Spawn(const std::vector<std::string>& argv, const std::string& out, const std::string& err) {
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // posix_spawn wants arrays of char pointers ended by a null. The pointers refer to the strings
  // in argv and env, which must stay alive and unchanged until the call returns.
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // Built on the first call and kept, so later changes to this process's environment do not reach
  // the children.
  static std::vector<std::string> env = ChildEnvironment();
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, args[0], &fa, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  return rc == 0 ? pid : -1;
}

// A file that cannot be opened reads as an empty string, which Judge then takes as a run without
// its end line.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Why a finished case failed; empty when it passed.
std::string Judge(int status, const std::string& out, const std::string& err, bool timedOut,
                  const std::map<std::string, Bytes>& before, const std::string& folder, const std::string& file) {
  // The order of the checks decides the reason given. A timed-out child was killed, and a
  // sanitizer may abort the process, so both would read as "terminated" if the exit status were
  // looked at first.
  if (timedOut) return "hang";
  if (err.find("runtime error:") != std::string::npos) return "UBSan report";
  if (err.find("AddressSanitizer") != std::string::npos || err.find("LeakSanitizer") != std::string::npos)
    return "ASan report";
  // An exit code of 0 is not enough: the runner prints "end" as its last line, so a process that
  // exits early with 0 is caught too.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || out.find("\nend\n") == std::string::npos)
    return "terminated";
  if (out.find("escaped:") != std::string::npos) return "exception left a handler";
  // Three Latin words in a row, the last two in lower case, count as English: "File not found"
  // matches, a lone "PDF" does not. The dot does not cross a line break, so the match starts in a
  // dialog line.
  static const std::regex english("dialog: .*[A-Za-z]{3,} [a-z]{2,} [a-z]{2,}");
  if (std::regex_search(out, english)) return "English text shown";
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("dialog: ", 0) == 0 && SaysWhatIsDamaged(line) && line.find("「" + file + "」") == std::string::npos)
      return "damage told without its file";
  }
  // Compares names and contents, so a file added, removed or restored by the program fails the
  // case as well as one rewritten.
  if (FolderBytes(folder) != before) return "project folder changed";
  return {};
}

TEST(MutationRun, EveryDamagedFileOfTheComputedSampleKeepsTheProgramAlive) {
  TempDir root;
  const std::string runner = MIRN_ROAD_RUNNER;
  // The computed project: the sample after one road.
  RunFixtureWriter({"project-multi", root / "sample"});
  {
    std::string out;
    ASSERT_EQ(RunProcess({runner, root / "sample", root / "prog0"}, &out), 0) << out;
    // The undamaged sample must open first, otherwise the results of the damaged copies would say
    // nothing about the damage.
    ASSERT_NE(out.find("opened 1"), std::string::npos) << out;
  }
  const std::string computed = root / "sample/Tmp";
  const auto base = FolderBytes(computed);
  // Guards against an empty or partly written sample, with which the run would pass having tested
  // next to nothing.
  ASSERT_GT(base.size(), 100u);

  std::vector<Mutation> cases;
  for (const auto& [name, bytes] : base) {
    if (name == "物件名.Txt") continue;  // opening needs it; its own checks are the project dialog's
    for (auto& m : MutationsOf(name, bytes)) cases.push_back(std::move(m));
  }
  // MIRN_MUTATION_EVERY=k runs every k-th case only (a quick look).
  if (const char* every = std::getenv("MIRN_MUTATION_EVERY"); every && std::atoi(every) > 1) {
    std::vector<Mutation> some;
    // With k = 10 and 25 cases, cases 0, 10 and 20 remain. Text that is not a number gives 0 from
    // atoi, so the full run is kept.
    for (std::size_t i = 0; i < cases.size(); i += static_cast<std::size_t>(std::atoi(every))) some.push_back(cases[i]);
    cases = std::move(some);
  }
  std::cout << cases.size() << " cases over " << base.size() - 1 << " files\n";

  std::vector<std::string> failures;
  std::deque<std::size_t> todo;
  for (std::size_t i = 0; i < cases.size(); ++i) todo.push_back(i);
  std::vector<Child> running;
  std::map<std::string, Bytes> projectBefore;
  std::size_t done = 0;
  auto start = [&](std::size_t i) {
    const Mutation& m = cases[i];
    Child c;
    c.index = i;
    c.folder = root / ("case" + std::to_string(i));
    files::CreateFolder(c.folder);
    for (const auto& [name, bytes] : base) {
      // The damaged file is skipped here and written below only if it has bytes, so a deleted file
      // is simply never created.
      if (name == m.file) continue;
      files::WriteFileAtomic(files::Join(c.folder, name), bytes);
    }
    if (m.bytes) files::WriteFileAtomic(files::Join(c.folder, m.file), *m.bytes);
    // The capture files and the program folder lie beside the project folder, not in it, so they
    // do not count as changes to it. Their names carry the case number, which keeps parallel cases
    // apart.
    c.out = c.folder + ".out";
    c.err = c.folder + ".err";
    c.pid = Spawn({runner, c.folder, c.folder + "-prog"}, c.out, c.err);
    c.started = std::chrono::steady_clock::now();
    running.push_back(c);
  };
  while (!todo.empty() || !running.empty()) {
    // Tops the set up to kParallel children before each poll, and the outer loop goes on until the
    // queue is empty and the last child is reaped.
    while (running.size() < kParallel && !todo.empty()) {
      start(todo.front());
      todo.pop_front();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (auto it = running.begin(); it != running.end();) {
      int status = 0;
      bool timedOut = false;
      // WNOHANG returns 0 while the child still runs, so one slow case does not hold up the
      // others. The time limit counts from each child's own start.
      pid_t got = ::waitpid(it->pid, &status, WNOHANG);
      if (got == 0 && std::chrono::steady_clock::now() - it->started > kCaseTimeout) {
        ::kill(it->pid, SIGKILL);
        ::waitpid(it->pid, &status, 0);
        timedOut = true;
        got = it->pid;
      }
      if (got == 0) {
        ++it;
        continue;
      }
      const Mutation& m = cases[it->index];
      const std::string out = ReadText(it->out), err = ReadText(it->err);
      // The project folder as the case wrote it (without its working folder).
      std::map<std::string, Bytes> before = base;
      // Rebuilds what start wrote: the base with this one file missing or replaced. Comparing with
      // the plain base would fail every case whose bytes really differ.
      before.erase(m.file);
      if (m.bytes) before[m.file] = *m.bytes;
      std::string why = Judge(status, out, err, timedOut, before, it->folder, m.file);
      if (!why.empty()) {
        failures.push_back(m.file + " " + m.what + ": " + why);
        std::cout << "FAIL " << failures.back() << "\n" << out.substr(0, 2000) << err.substr(0, 3000) << "\n";
      } else {
        // Folders of passed cases are deleted at once, since each holds a full copy of the
        // project; those of failed cases are left in place by this loop.
        files::DeleteFolderTree(it->folder);
        files::DeleteFolderTree(it->folder + "-prog");
        files::DeleteFile(it->out);
        files::DeleteFile(it->err);
      }
      if (++done % 100 == 0) std::cout << done << " cases run, " << failures.size() << " failed\n" << std::flush;
      // erase returns the element after the removed one, so the iterator must not be advanced
      // again here.
      it = running.erase(it);
    }
  }
  std::cout << cases.size() << " cases run, " << failures.size() << " failed\n";
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << cases.size() << " cases failed";
}

}  // namespace
}  // namespace mirn::test
