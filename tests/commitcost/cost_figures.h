#pragma once
// What the cost benchmarks share: CPU and wall figures of a timed piece of
// work, their series, the settling of a prepared folder, the main window's
// side of opening a project, and the running of one figure in a process of
// a build. Built into other revisions' benchmarks too, so it uses only what
// they have.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/project_commands.h"
#include "app/project_dialog_logic.h"
#include "support/quiet_views.h"
#include "support/test_support.h"

namespace mirn::cost {

// CPU and wall seconds of what a Timer saw.
struct Figures {
  double cpu = 0, wall = 0;
};

inline double CpuNow() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Adds up the time of the work it times.
struct Timer {
  Figures total;
  template <typename Work>
  void Time(Work work) {
    const double c0 = CpuNow();
    const auto w0 = std::chrono::steady_clock::now();
    work();
    total.cpu += CpuNow() - c0;
    total.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
  }
};

// What the copying of a folder wrote goes to the disk before the timing:
// the operation starts as after a while of work, with nothing of its own
// waiting to be written.
inline void Settled(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::syncfs(fd);
    ::close(fd);
  }
}

// The main window's side of opening: the project dialog's open button on
// the project folder, then the loading of the working folder.
class OpenView : public test::QuietProjectView {
 public:
  OpenView(ProgramState& st, std::string project) : st_(st), project_(std::move(project)) {}
  int ShowFileForm(FileFormPage page, const std::string&) override {
    FileFormLogic form(st_, {});
    form.FormShow(page);
    form.TreeChanged(project_);
    form.bt_File11Click();
    return st_.FileResult;
  }

 private:
  ProgramState& st_;
  std::string project_;
};

struct Series {
  std::vector<double> cpu, wall;
  void Add(const Figures& f) {
    cpu.push_back(f.cpu);
    wall.push_back(f.wall);
  }
};

inline double Min(std::vector<double> v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  in >> a >> b >> c;
  return a + " " + b + " " + c;
}

inline std::string SelfProgram() {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

// One figure in a process of a program: its tests matching filter run with
// `env` set and print "<tag> figures cpu=<s> wall=<s>"; false when it failed.
inline bool Measure(const std::string& program, const std::string& filter, const std::string& env,
                    const std::string& tag, Figures& out) {
  std::string text;
  test::ProcessOptions options;
  if (!env.empty()) options.env = {env};
  const int rc = test::RunProcess({program, "--gtest_filter=" + filter}, &text, options);
  const std::string head = tag + " figures ";
  const auto at = text.find(head);
  if (rc != 0 || at == std::string::npos ||
      std::sscanf(text.c_str() + at + head.size(), "cpu=%lf wall=%lf", &out.cpu, &out.wall) != 2) {
    ADD_FAILURE() << program << " " << env << ":\n" << text;
    return false;
  }
  return true;
}

// Operations by key, with their labels.
using Labels = std::vector<std::pair<std::string, std::string>>;

// The figures of each operation, taken round for round in this program and,
// when baseline names one, in the baseline's, the two taking turns to go
// first; measure(program, key, figures) takes one.
template <typename MeasureOne>
void TakeRounds(int rounds, const Labels& ops, const std::string& baseline, MeasureOne measure,
                std::map<std::string, Series>& base, std::map<std::string, Series>& mine) {
  const std::string self = SelfProgram();
  for (int round = 0; round < rounds; ++round) {
    for (const auto& [key, label] : ops) {
      Figures b, m;
      const bool baseFirst = round % 2 == 0;
      if (!baseline.empty() && baseFirst && measure(baseline, key, b)) base[key].Add(b);
      if (measure(self, key, m)) mine[key].Add(m);
      if (!baseline.empty() && !baseFirst && measure(baseline, key, b)) base[key].Add(b);
    }
  }
}

// The least and median figures of each operation (key, label), CPU and
// wall, with the baseline's and the ratios when there is one.
inline void PrintTable(int rounds, const std::string& loadBefore, const Labels& ops,
                       std::map<std::string, Series>& base, std::map<std::string, Series>& mine, bool withBase,
                       int width) {
  std::printf("\n%d rounds, one process per figure; load average before %s, after %s (%ld cores)\n", rounds,
              loadBefore.c_str(), LoadAverage().c_str(), ::sysconf(_SC_NPROCESSORS_ONLN));
  if (withBase)
    std::printf("%-*s %19s   %19s   %13s\n", width, "seconds, min / median", "baseline", "this build", "this / base");
  auto row = [&](const std::string& label, const std::vector<double>& b, const std::vector<double>& m) {
    if (withBase)
      std::printf("%-*s %7.3f / %7.3f   %7.3f / %7.3f   %5.2f / %5.2f\n", width, label.c_str(), Min(b), Median(b),
                  Min(m), Median(m), Min(m) / Min(b), Median(m) / Median(b));
    else
      std::printf("%-*s %7.3f / %7.3f\n", width, label.c_str(), Min(m), Median(m));
  };
  for (const auto& [key, label] : ops) {
    row(label + ", CPU", base[key].cpu, mine[key].cpu);
    row(label + ", wall", base[key].wall, mine[key].wall);
  }
}

}  // namespace mirn::cost
