// Shows the calculation window on a project whose run fails (so that it
// stays open) and writes its picture: calc_screenshots <project> <floor> <png>.
// Run it under a display (xvfb-run) or with QT_QPA_PLATFORM=offscreen.
#include <QApplication>
#include <cstdio>

#include "calc/ui/calc_menu.h"
#include "calc_test_support.h"
#include "members/standard_passes.h"
#include "platform/scripted_dialogs.h"
#include "support/screenshot.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: calc_screenshots <project> <floor> <png>\n");
    return 2;
  }
  mirn::ScriptedDialogs dialogs([](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); });
  dialogs.Expect(mirn::DialogResult::Ok);
  mirn::SetDialogService(&dialogs);
  mirn::calc::CalcHost host;
  mirn::calc::TCalcMenu menu(mirn::test::InputsOf(argv[1], std::atoi(argv[2])), host,
                             mirn::members::StandardPasses());
  menu.show();
  const bool ok = mirn::test::SaveWindow(menu, QString::fromLocal8Bit(argv[3]), 20);
  mirn::SetDialogService(nullptr);
  return ok ? 0 : 1;
}
