// Shows the print-all window with three picked projects and writes its
// picture: all_print_form_screenshot <projects> <out.png>, where <projects>
// is a folder made by the fixture writer's "printall-projects". Run it under
// a display (xvfb-run).
#include <QApplication>
#include <QPushButton>
#include <cstdio>
#include <string>

#include "core/program_state.h"
#include "platform/scripted_dialogs.h"
#include "printall/ui/all_print_form.h"
#include "support/screenshot.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("MirnKT3XC");
  if (argc < 3) {
    std::fprintf(stderr, "usage: all_print_form_screenshot <projects> <out.png>\n");
    return 2;
  }
  mirn::ScriptedDialogs dialogs([](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); });
  mirn::SetDialogService(&dialogs);
  mirn::Tfm_All_Print_Form window(mirn::Program());
  window.resize(900, 640);
  window.show();
  mirn::test::Settle();
  for (const char* folder : {"Loose", "Arc", "High"}) {
    window.ftvp_file11Click(std::string(argv[1]) + "/" + folder);
    window.bt_File31->click();
  }
  bool ok = mirn::test::SaveWindow(window, QString::fromLocal8Bit(argv[2]));
  window.close();
  mirn::SetDialogService(nullptr);
  return ok ? 0 : 1;
}
