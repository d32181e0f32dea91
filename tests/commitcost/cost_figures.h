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
#include <string>
#include <utility>
#include <vector>

#include "app/project_commands.h"
#include "app/project_dialog_logic.h"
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
class OpenView : public ProjectCommandView {
 public:
  OpenView(ProgramState& st, std::string project) : st_(st), project_(std::move(project)) {}
  int ShowFileForm(FileFormPage page, const std::string&) override {
    FileFormLogic form(st_, {});
    form.FormShow(page);
    form.TreeChanged(project_);
    form.bt_File11Click();
    return st_.FileResult;
  }
  void ShowCopyForm(const std::string&) override {}
  void SetLoadedCaption() override {}
  void SetNoProjectCaption() override {}
  void ShowMainPanel(bool shown) override { shown_ = shown; }
  bool MainPanelShown() const override { return shown_; }
  void SetSaveEnabled(bool) override {}
  void SetSaveAsEnabled(bool) override {}
  void ResetHistory() override {}

 private:
  ProgramState& st_;
  std::string project_;
  bool shown_ = false;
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
  options.env = env;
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

}  // namespace mirn::cost
