// Shows the totals window on a project folder and writes its picture:
// add_form_screenshot <project-folder> <out.png>. Run it under a display
// (xvfb-run) on a folder made by the fixture writer's "totals-window".
#include <QApplication>
#include <QPixmap>
#include <cstdio>

#include "core/floor_table.h"
#include "core/program_state.h"
#include "core/project_header.h"
#include "platform/scripted_dialogs.h"
#include "support/screenshot.h"
#include "platform/ui/string_grid.h"
#include "totals/ui/add_form.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("MirnKT3XC");
  if (argc < 3) {
    std::fprintf(stderr, "usage: add_form_screenshot <project-folder> <out.png>\n");
    return 2;
  }
  mirn::ScriptedDialogs dialogs([](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); });
  mirn::SetDialogService(&dialogs);
  mirn::ProgramState& st = mirn::Program();
  st.WorkPath = std::string(argv[1]) + "/";
  st.SharedPath = "";
  if (!mirn::ReadProjectHeaderFile(st.WorkPath + "Bukken.mrn", st.ProjectHeader)) return 1;
  const auto& h = st.ProjectHeader;
  mirn::BuildFloorNames(st.FloorNames, st.FloorCount, h.Basements(), h.Floors(), h.Penthouses());

  mirn::totals::TAddForm window(st);
  window.show();
  mirn::test::Settle();
  window.Button2Click();  // the gathering settings unfolded
  window.sgrAddDetail->SetCurrent(4, 3);
  bool ok = mirn::test::SaveWindow(window, QString::fromLocal8Bit(argv[2]));
  dialogs.Expect(mirn::DialogResult::No);
  window.close();
  return ok ? 0 : 1;
}
