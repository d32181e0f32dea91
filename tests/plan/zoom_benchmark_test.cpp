// Benchmark of the zoomed plan (label slow): the sample's floor 1 in a
// 1280 x 1024 window, the four sides of a 総掘 picked unzoomed and again at
// the deepest zoom step; the picture's memory, the process's resident
// memory and the CPU time per click and per zoom step, with the ratios
// deepest / unzoomed. Figures are printed and recorded as test properties;
// nothing is timed against a limit.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QPushButton>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

#include "plan/plan_modes.h"
#include "plan_user.h"
#include "plan_window_rig.h"
#include "platform/ui/paint_box.h"

namespace mirn {
namespace {

using plan::TFsz;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double PeakMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

struct Figures {
  double pictureMb = 0, residentMb = 0, cpuPerClick = 0;
};

// The sides of the F1 frame at the origin picked (12 clicks, each point
// scrolled into the window first), then 入力終了.
Figures PickMassFrame(TFsz& f, const User& u) {
  const FrameAt fr{-3.38f, -3.38f, 3.38f, 3.38f, {{0, -3.38f}, {3.38f, 0}, {0, 3.38f}, {-3.38f, 0}}};
  const float corners[4][2] = {{-3.38f, -3.38f}, {3.38f, -3.38f}, {3.38f, 3.38f}, {-3.38f, 3.38f}};
  f.ToolButtons[3]->click();  // 総掘
  const double start = CpuSeconds();
  for (int s = 0; s < 4; ++s) {
    u.ClickShown(fr.onSide[s][0], fr.onSide[s][1]);
    u.ClickShown(corners[s][0], corners[s][1]);
    u.ClickShown(corners[(s + 1) % 4][0], corners[(s + 1) % 4][1]);
  }
  Figures out;
  out.cpuPerClick = (CpuSeconds() - start) / 12;
  EXPECT_EQ(f.Session().store->exca.PlanMode, plan::kModeMassPicked);
  out.pictureMb = static_cast<double>(f.pbFszH->ImageCanvas().image().sizeInBytes()) / (1024.0 * 1024.0);
  out.residentMb = ResidentMb();
  f.bbEnd->click();
  return out;
}

TEST(ZoomBenchmark, DeepestStepCostsWhatTheWindowShows) {
  WindowRig w;
  WithComputedFloorOne(w, [&](TFsz& f) {
    User u{f};
    f.resize(1280, 1024);
    QCoreApplication::processEvents();
    const Figures flat = PickMassFrame(f, u);
    int steps = 0;
    const double zoomStart = CpuSeconds();
    while (u.ZoomIn() && steps < 40) {
      f.pbFszH->grab();
      ++steps;
    }
    const double perStep = (CpuSeconds() - zoomStart) / std::max(1, steps);
    const Figures deep = PickMassFrame(f, u);
    std::printf("zoom benchmark: 1280 x 1024 window, box %d x %d after %d steps, zoom step %.3f s CPU\n",
                f.pbFszH->width(), f.pbFszH->height(), steps, perStep);
    std::printf("%-22s %12s %12s %8s\n", "", "unzoomed", "deepest", "ratio");
    std::printf("%-22s %12.1f %12.1f %8.2f\n", "picture, MB", flat.pictureMb, deep.pictureMb,
                deep.pictureMb / flat.pictureMb);
    std::printf("%-22s %12.1f %12.1f %8.2f\n", "resident, MB", flat.residentMb, deep.residentMb,
                deep.residentMb / flat.residentMb);
    std::printf("%-22s %12.4f %12.4f %8.2f\n", "CPU per click, s", flat.cpuPerClick, deep.cpuPerClick,
                deep.cpuPerClick / flat.cpuPerClick);
    std::printf("peak resident %.1f MB\n", PeakMb());
    RecordProperty("zoom_steps", std::to_string(steps));
    RecordProperty("picture_ratio", std::to_string(deep.pictureMb / flat.pictureMb));
    RecordProperty("resident_ratio", std::to_string(deep.residentMb / flat.residentMb));
    RecordProperty("click_cpu_ratio", std::to_string(deep.cpuPerClick / flat.cpuPerClick));
    EXPECT_GE(steps, 17);
  });
}

}  // namespace
}  // namespace mirn
