// Benchmark of the steps that trace contours (labels slow, tracecost): on
// floors of footings apart, overlapping, with courts and tied by footing
// beams, of 500 to about 10,000 footings, and of rows of footings on strip
// footings, some rows joined by mat slabs, of as many frames, at 0 and 30
// degrees about the origin and 2 km out, in process CPU seconds:
//   1 the floor change from 基礎, computed (the frames handed up),
//   2 枠長 on 基礎, computed,
//   3 the calculation of B1F/1G (its body frames traced),
//   4 盛土's frames on B1F/1G,
//   5 境界 躯体ﾌﾚｰﾑから on B1F/1G (the calculation click of the tool).
// Each step's results (count/figure/messages: 1 the frames handed up and
// their area, 2 the frames traced and the 枠長 figure, 3 and 4 the frames
// and their area, 5 the boundary's points and the floor's total) are
// printed beside its time; "refused" marks a step not done. Every dialog is
// answered and counted. Nothing is timed against a limit.
//
// Every run is a child process on a fresh copy of the floor's project, so
// that other builds of this file run the same steps in the same run:
//   MIRN_TRACE_BASELINES=/a/test_trace_cost_benchmark:/b/...  other builds,
//       each run before this one on every floor;
//   MIRN_TRACE_KINDS=apart,overlapping,courts,tied   (strips only when asked)
//   MIRN_TRACE_SIZES=500,2000          (10000 only when asked)
//   MIRN_TRACE_PLACEMENTS=0:0:0,30:0:0,30:2000:0   degrees:x:y of the
//       grid's origin
//   MIRN_TRACE_REPEATS=1               the median of as many runs per cell
//   MIRN_TRACE_TIMEOUT=600             seconds a child may run
//   MIRN_TRACE_VERBOSE=1               the children's messages printed
// The file stands alone (with tests/fixtures/mrnfix/trace_floors.py), so
// that it can be copied into older trees.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "excavation/excavation_files.h"
#include "plan/calculation_command.h"
#include "plan/plan_modes.h"
#include "plan/plan_session.h"
#include "plan/recording_tool_controls.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/scripted_dialogs.h"
#include "support/opened_project.h"
#include "support/test_support.h"

extern char** environ;

namespace mirn {
namespace {

constexpr int kSteps = 5;
const char* const kStepNames[kSteps] = {"floor change", "frame length", "body calc", "mound frames", "border body"};

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One step's time and results: a count (frames, points), a figure (area sum,
// 枠長), the dialog messages shown and whether the step was done.
struct Step {
  bool measured = false;
  double cpu = 0;
  int count = 0;
  double value = 0;
  int messages = 0;
  int ok = 0;
};

constexpr char kStepLine[] = "trace step %d: %lf s cpu, %d count, %lf value, %d messages, %d ok";

void PrintStep(int step, const Step& s) {
  std::printf(kStepLine, step, s.cpu, s.count, s.value, s.messages, s.ok);
  std::printf("\n");
  std::fflush(stdout);
}

// Times `run` (which fills the step's results) and prints its line.
template <typename F>
void TimeStep(int step, ScriptedDialogs& told, F&& run) {
  Step s;
  const std::size_t shown = told.Shown().size();
  const double t0 = CpuSeconds();
  s.ok = run(s) ? 1 : 0;
  s.cpu = CpuSeconds() - t0;
  s.messages = static_cast<int>(told.Shown().size() - shown);
  PrintStep(step, s);
  // What was told, for a reader of the child's output.
  for (std::size_t i = shown; i < told.Shown().size(); ++i)
    std::printf("trace message %d: %s\n", step, EscapeLineBreaks(told.Shown()[i].request.text).c_str());
  std::fflush(stdout);
}

// 基礎 of the project in `folder` opened and computed, every dialog answered.
void OpenComputed(plan::PlanSession& s) {
  EXPECT_TRUE(s.Open({}));
  for (const auto& f : s.DamagedFiles()) std::printf("trace damaged: %s\n", f.c_str());
  auto& g = s.store->exca;
  g.YoboriTargets.fill(1);
  g.CurrentGL = 0;
  EXPECT_TRUE(s.Calculate(false).done);
}

// Steps 1, 3, 4 and 5 in one opening: the floor change from 基礎, then on
// B1F/1G the calculation, 盛土's frames and 境界 躯体ﾌﾚｰﾑから.
void FloorSteps(const std::string& folder) {
  ScriptedDialogs told([](const std::string&) {});
  SetDialogService(&told);
  {
    ProgramState state = test::OpenedProject(folder);
    plan::PlanSession s(state, nullptr);
    OpenComputed(s);
    auto& g = s.store->exca;
    TimeStep(1, told, [&](Step& r) {
      const bool changed = s.ChangeFloor(2);
      if (const auto data = files::ReadFile(folder + "/EFrameBelow2.mrn"))
        for (const auto& f : excavation::DecodeElementFile(*data, excavation::kMaxFrames)) {
          ++r.count;
          r.value += f.areattl();
        }
      return changed;
    });
    g.YoboriTargets.fill(1);
    s.AfterConditions();
    TimeStep(3, told, [&](Step& r) {
      const bool done = s.Calculate(false).done;
      r.count = g.BodyFrameCount;
      for (int i = 0; i < g.BodyFrameCount; ++i) r.value += g.bodyframe[static_cast<std::size_t>(i)].areattl();
      return done;
    });
    TimeStep(4, told, [&](Step& r) {
      s.BuildMountFrames();
      r.count = g.MountCount;
      for (int i = 0; i < g.MountCount && i < excavation::kMaxFrames; ++i)
        r.value += g.MountFrames[static_cast<std::size_t>(i)].areattl();
      return true;
    });
    // 境界, 躯体ﾌﾚｰﾑから checked, no offset, and the calculation click.
    plan::RecordingToolControls ui;
    plan::PlanTools tools(s, ui);
    plan::StartToolInStore(*s.store, plan::ToolButton::bbItem4, 0, 0);
    plan::ApplyModeToStore(*s.store);
    ui.SetChecked(plan::Ctl::CheckBox7, true);
    g.PlanMode = plan::kModeBorderDone;
    ui.SetText(plan::Ctl::Edit4, "");
    TimeStep(5, told, [&](Step& r) {
      plan::CalculationResult result;
      const bool done = plan::RunCalculationCommand(tools, result);
      r.count = g.BorderCount[g.CurBorder == 1 ? 1 : 0];
      r.value = g.ExcaTotal;
      return done;
    });
  }
  SetDialogService(nullptr);
}

// Step 2 in an opening of its own: 枠長 on 基礎, computed.
void FrameLengthStep(const std::string& folder) {
  ScriptedDialogs told([](const std::string&) {});
  SetDialogService(&told);
  {
    ProgramState state = test::OpenedProject(folder);
    plan::PlanSession s(state, nullptr);
    OpenComputed(s);
    TimeStep(2, told, [&](Step& r) {
      r.value = s.TraceFrameLengths(nullptr);
      r.count = s.store->exca.ExcaFrameCount;
      return true;
    });
  }
  SetDialogService(nullptr);
}

std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> out;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, by);)
    if (!item.empty()) out.push_back(item);
  return out;
}

std::string Env(const char* name, const std::string& otherwise) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : otherwise;
}

// What a child run left: its steps' lines, or that it ran out of time or
// failed before printing them.
struct ChildRun {
  std::string out;
  bool timedOut = false;
  int status = 0;
  double wall = 0;
};

// Runs `program` on the project in `folder` (session "A": steps 1, 3-5;
// "B": step 2) as a child process, killed after `timeout` seconds.
ChildRun RunChild(const std::string& program, const std::string& folder, const std::string& session,
                  int timeout) {
  ChildRun run;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    run.status = -1;
    return run;
  }
  const std::string project = "MIRN_TRACE_PROJECT=" + folder, which = "MIRN_TRACE_SESSION=" + session;
  std::vector<std::string> env{project, which, "QT_QPA_PLATFORM=offscreen"};
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    if (v.rfind("MIRN_TRACE_", 0) != 0 && v.rfind("QT_QPA_PLATFORM=", 0) != 0) env.push_back(v);
  }
  const std::string filter = "--gtest_filter=TraceCostBenchmark.Floors";
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], 1);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 2);
    close(pipeFds[0]);
    close(pipeFds[1]);
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(filter.c_str()), nullptr};
    std::vector<char*> envp;
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  close(pipeFds[1]);
  const auto deadline = start + std::chrono::seconds(timeout);
  char buf[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      run.timedOut = true;
      kill(pid, SIGKILL);
      break;
    }
    pollfd p{pipeFds[0], POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (ready <= 0) continue;
    const ssize_t got = read(pipeFds[0], buf, sizeof buf);
    if (got <= 0) break;
    run.out.append(buf, static_cast<std::size_t>(got));
  }
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  run.status = run.timedOut ? -1 : (WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return run;
}

// The steps a child's output reports.
void ReadSteps(const std::string& out, Step (&into)[kSteps]) {
  const std::string head = std::string(kStepLine).substr(0, std::string(kStepLine).find('%'));
  for (std::size_t at = out.find(head); at != std::string::npos; at = out.find(head, at + 1)) {
    int step = 0;
    Step s;
    if (std::sscanf(out.c_str() + at, kStepLine, &step, &s.cpu, &s.count, &s.value, &s.messages, &s.ok) == 6 &&
        step >= 1 && step <= kSteps) {
      s.measured = true;
      into[step - 1] = s;
    }
  }
}

struct Placement {
  std::string degrees, x, y;
  std::string Name() const { return degrees + "@" + x + "," + y; }
};

// One cell: a build's runs of one step on one floor.
struct Cell {
  std::vector<Step> runs;      // measured runs
  std::string missing;         // "timeout" or "failed" when a run gave no line
  double Median() const {
    std::vector<double> t;
    for (const auto& r : runs) t.push_back(r.cpu);
    std::sort(t.begin(), t.end());
    if (t.empty()) return -1;
    return t.size() % 2 ? t[t.size() / 2] : (t[t.size() / 2 - 1] + t[t.size() / 2]) / 2;
  }
};

bool SameResults(const Step& a, const Step& b) {
  return a.count == b.count && a.messages == b.messages && a.ok == b.ok &&
         std::fabs(a.value - b.value) <= 0.001 + 1e-6 * std::fabs(a.value);
}

std::string Time(const Cell& c) {
  char text[64];
  if (c.runs.empty()) return c.missing.empty() ? "-" : c.missing;
  std::snprintf(text, sizeof text, "%.3f%s", c.Median(), c.missing.empty() ? "" : "*");
  return text;
}

std::string Results(const Cell& c) {
  if (c.runs.empty()) return c.missing.empty() ? "-" : c.missing;
  const Step& s = c.runs.front();
  char text[96];
  std::snprintf(text, sizeof text, "%d/%.3f/%dm%s", s.count, s.value, s.messages, s.ok ? "" : "/refused");
  return text;
}

// The footings a floor of n holds, as trace_floors.py places them: at most
// 9,996 (a plan's points less the base grid's 4); a tied floor a full
// lattice, the square nearest n; a strips floor n frames in all.
int Footings(const std::string& kind, int n) {
  n = std::min(n, 9996);
  if (kind != "tied") return n;
  long k = std::max(2L, std::lround(std::sqrt(static_cast<double>(n))));
  while (k * k > 9996) --k;
  return static_cast<int>(k * k);
}

TEST(TraceCostBenchmark, Floors) {
  if (const char* one = std::getenv("MIRN_TRACE_PROJECT")) {
    if (Env("MIRN_TRACE_SESSION", "A") == "B") FrameLengthStep(one);
    else FloorSteps(one);
    return;
  }
  std::vector<std::string> builds = Split(Env("MIRN_TRACE_BASELINES", ""), ':');
  char self[4096] = {};
  const ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(len, 0);
  builds.push_back(std::string(self, static_cast<std::size_t>(len)));
  const std::size_t nb = builds.size(), ours = nb - 1;
  const std::vector<std::string> kinds = Split(Env("MIRN_TRACE_KINDS", "apart,overlapping,courts,tied"), ',');
  std::vector<int> sizes;
  for (const auto& s : Split(Env("MIRN_TRACE_SIZES", "500,2000"), ',')) sizes.push_back(std::atoi(s.c_str()));
  std::vector<Placement> placements;
  for (const auto& p : Split(Env("MIRN_TRACE_PLACEMENTS", "0:0:0,30:0:0,30:2000:0"), ',')) {
    const auto parts = Split(p, ':');
    ASSERT_EQ(parts.size(), 3u) << p;
    placements.push_back({parts[0], parts[1], parts[2]});
  }
  const int repeats = std::max(1, std::atoi(Env("MIRN_TRACE_REPEATS", "1").c_str()));
  const int timeout = std::max(1, std::atoi(Env("MIRN_TRACE_TIMEOUT", "600").c_str()));

  for (std::size_t b = 0; b < nb; ++b)
    std::printf("build %s: %s\n", b == ours ? "this" : ("b" + std::to_string(b + 1)).c_str(), builds[b].c_str());
  std::printf("steps in process CPU s, median of %d; results count/figure/messages; base/this the ratio\n",
              repeats);
  // (kind, placement, step) -> size -> build -> cell
  std::map<std::string, std::map<int, std::vector<Cell>>> cells;
  std::vector<std::string> rows;
  auto key = [](const std::string& kind, const Placement& p, int step) {
    return kind + " " + p.Name() + " " + std::to_string(step);
  };
  // Every floor written by one call of the fixture writer.
  auto joined = [](const std::vector<std::string>& items) {
    std::string out;
    for (const auto& i : items) out += (out.empty() ? "" : ",") + i;
    return out;
  };
  std::vector<std::string> sizeNames, placementNames;
  for (int n : sizes) sizeNames.push_back(std::to_string(n));
  for (const auto& p : placements) placementNames.push_back(p.degrees + ":" + p.x + ":" + p.y);
  test::TempDir dir;
  test::RunFixtureWriter({"trace-floor-set", dir.path(), joined(kinds), joined(sizeNames), joined(placementNames)});
  for (const auto& kind : kinds)
    for (int n : sizes)
      for (const auto& p : placements) {
        const std::string fixture = dir / (kind + "-" + std::to_string(n) + "-" + p.Name());
        std::vector<std::vector<Cell>> floor(kSteps, std::vector<Cell>(nb));
        for (int r = 0; r < repeats; ++r)
          for (const char* session : {"A", "B"})
            for (std::size_t b = 0; b < nb; ++b) {
              test::TempDir copy;
              test::CopyFiles(fixture, copy.path());
              const ChildRun run = RunChild(builds[b], copy.path(), session, timeout);
              Step steps[kSteps];
              ReadSteps(run.out, steps);
              if (run.out.find("trace damaged") != std::string::npos)
                std::printf("  (%s %d %s: the project was read as damaged)\n", kind.c_str(), n, p.Name().c_str());
              if (std::getenv("MIRN_TRACE_VERBOSE")) {
                std::istringstream lines(run.out);
                for (std::string line; std::getline(lines, line);)
                  if (line.rfind("trace message", 0) == 0) std::printf("  %s\n", line.c_str());
              }
              for (int k = 0; k < kSteps; ++k) {
                const bool ofSession = (k == 1) == (std::string(session) == "B");
                if (!ofSession) continue;
                if (steps[k].measured) floor[static_cast<std::size_t>(k)][b].runs.push_back(steps[k]);
                else floor[static_cast<std::size_t>(k)][b].missing = run.timedOut ? "timeout" : "failed";
              }
              if (run.timedOut)
                std::printf("  (%s %d %s session %s: %s timed out after %.0f s)\n", kind.c_str(), n,
                            p.Name().c_str(), session, b == ours ? "this" : ("b" + std::to_string(b + 1)).c_str(),
                            run.wall);
              else if (run.status != 0)
                std::printf("  (%s %d %s session %s: %s ended with %d)\n", kind.c_str(), n, p.Name().c_str(),
                            session, b == ours ? "this" : ("b" + std::to_string(b + 1)).c_str(), run.status);
            }
        for (int k = 0; k < kSteps; ++k) {
          const auto& c = floor[static_cast<std::size_t>(k)];
          std::ostringstream row;
          char head[128];
          std::snprintf(head, sizeof head, "%-11s %6d %-12s %-12s %10s", kind.c_str(), Footings(kind, n),
                        p.Name().c_str(), kStepNames[k], Time(c[ours]).c_str());
          row << head;
          for (std::size_t b = 0; b < ours; ++b) {
            char cell[64];
            const double t = c[b].Median(), mine = c[ours].Median();
            if (t >= 0 && mine > 0) std::snprintf(cell, sizeof cell, " %10s %7.2fx", Time(c[b]).c_str(), t / mine);
            else std::snprintf(cell, sizeof cell, " %10s %8s", Time(c[b]).c_str(), "-");
            row << cell;
          }
          row << "  " << Results(c[ours]);
          bool differs = false;
          for (std::size_t b = 0; b < ours; ++b) {
            row << " | " << Results(c[b]);
            if (!c[b].runs.empty() && !c[ours].runs.empty() && !SameResults(c[b].runs.front(), c[ours].runs.front()))
              differs = true;
          }
          if (differs) row << "  DIFFERS";
          rows.push_back(row.str());
          std::printf("%s\n", rows.back().c_str());
          std::fflush(stdout);
          cells[key(kind, p, k + 1)][n] = c;
        }
      }

  std::ostringstream header;
  char head[160];
  std::snprintf(head, sizeof head, "%-11s %6s %-12s %-12s %10s", "floor", "n", "placement", "step", "this s");
  header << head;
  for (std::size_t b = 0; b < ours; ++b) {
    char cell[64];
    std::snprintf(cell, sizeof cell, " %10s %8s", ("b" + std::to_string(b + 1) + " s").c_str(), "b/this");
    header << cell;
  }
  header << "  results this";
  for (std::size_t b = 0; b < ours; ++b) header << " | b" << b + 1;
  std::printf("\n%s\n", header.str().c_str());
  for (const auto& r : rows) std::printf("%s\n", r.c_str());

  // Growth from one size to the next: t ~ n^k.
  std::printf("\ngrowth exponent log(t2/t1)/log(n2/n1), this");
  for (std::size_t b = 0; b < ours; ++b) std::printf(" | b%zu", b + 1);
  std::printf("\n");
  std::vector<int> sorted = sizes;
  std::sort(sorted.begin(), sorted.end());
  for (const auto& kind : kinds)
    for (const auto& p : placements)
      for (int k = 1; k <= kSteps; ++k) {
        const auto& bySize = cells[key(kind, p, k)];
        for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
          const auto a = bySize.find(sorted[i]), z = bySize.find(sorted[i + 1]);
          if (a == bySize.end() || z == bySize.end()) continue;
          std::printf("%-11s %-12s %-12s %5d -> %5d:", kind.c_str(), p.Name().c_str(), kStepNames[k - 1], sorted[i],
                      sorted[i + 1]);
          for (std::size_t b : [&] {
                 std::vector<std::size_t> order{ours};
                 for (std::size_t x = 0; x < ours; ++x) order.push_back(x);
                 return order;
               }()) {
            const double t1 = a->second[b].Median(), t2 = z->second[b].Median();
            const double n1 = Footings(kind, sorted[i]), n2 = Footings(kind, sorted[i + 1]);
            if (t1 > 0 && t2 > 0) std::printf(" %7.2f", std::log(t2 / t1) / std::log(n2 / n1));
            else std::printf(" %7s", t2 < 0 ? z->second[b].missing.c_str() : "-");
          }
          std::printf("\n");
        }
      }
}

}  // namespace
}  // namespace mirn
