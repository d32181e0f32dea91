// Pictures of the working windows on the sample project, each at 1280 x 1024
// and at its minimum size: window_screenshots <out-folder>. The plan window
// shows 基礎 computed, then B1F/1G; the totals window the gathered sample.
// Runs on Qt's offscreen platform (the test of the same name) or under a
// display.
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <cstdio>

#include "platform/scripted_dialogs.h"
#include "platform/ui/string_grid.h"
#include "screens/sample_windows.h"
#include "support/screenshot.h"

namespace {

QString out;
bool ok = true;

// The window at 1280 x 1024, then at its minimum size.
void TwoSizes(QWidget& w, const QString& name) {
  w.resize(1280, 1024);
  ok = mirn::test::SaveWindow(w, out + "/" + name + "_1280x1024.png") && ok;
  w.resize(w.minimumSize());
  ok = mirn::test::SaveWindow(w, out + "/" + name + "_min.png") && ok;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("MirnKT3XC");
  if (argc < 2) {
    std::fprintf(stderr, "usage: window_screenshots <out-folder>\n");
    return 2;
  }
  out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  mirn::ScriptedDialogs dialogs([](const std::string& m) {
    std::fprintf(stderr, "%s\n", m.c_str());
    ok = false;
  });
  mirn::SetDialogService(&dialogs);
  mirn::test::SampleCopy sample;
  if (!sample.Loaded()) return 1;
  mirn::ProgramState& st = sample.State();
  mirn::test::StandInMainWindow main;

  {
    auto plan = mirn::test::OpenPlanWindow(st, &main);
    plan->show();
    mirn::test::Settle();
    mirn::test::WithConditionsDialog(*plan, [](QDialog& d) { TwoSizes(d, "conditions_dialog"); });
    plan->bbItem6->click();  // 根伐計算 on 基礎
    plan->resize(1280, 1024);
    ok = mirn::test::SaveWindow(*plan, out + "/plan_window_1280x1024.png") && ok;
    plan->cbFloor->setCurrentIndex(plan->cbFloor->count() - 2);  // B1F/1G
    plan->cbFloorChange();
    plan->resize(plan->minimumSize());
    ok = mirn::test::SaveWindow(*plan, out + "/plan_window_min.png") && ok;
    plan->close();
  }
  {
    if (!sample.ComputeExcavation()) return 1;
    auto totals = mirn::test::OpenTotalsWindow(st, &main);
    totals->show();
    mirn::test::Settle();
    TwoSizes(*totals, "totals_window");
    dialogs.Expect(mirn::DialogResult::No);  // the items are not shared
    totals->close();
  }
  {
    auto lists = mirn::test::OpenListWindow(st, &main);
    lists->setWindowState(Qt::WindowNoState);
    lists->show();
    mirn::test::Settle();
    TwoSizes(*lists, "list_window");
    lists->close();
  }
  {
    dialogs.Expect(mirn::DialogResult::Yes);  // the project's own 仕様
    auto specs = mirn::test::OpenSpecWindow(st, &main);
    specs->show();
    mirn::test::Settle();
    TwoSizes(*specs, "spec_window");
    dialogs.Expect(mirn::DialogResult::No).Expect(mirn::DialogResult::No);  // saved nowhere
    specs->close();
  }
  mirn::SetDialogService(nullptr);
  return ok ? 0 : 1;
}
