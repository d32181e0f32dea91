// Shows the section-list window on the girder tab of a copy of the sample
// project (or the tab of [kind], 1..7) and writes its picture:
// list_menu_screenshot <sample> <out.png> [kind].
// Run it under a display (xvfb-run).
#include <QApplication>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTabBar>
#include <cstdio>
#include <cstdlib>

#include "app/project_data.h"
#include "core/program_state.h"
#include "lists/ui/list_menu.h"
#include "platform/files.h"
#include "platform/scripted_dialogs.h"
#include "support/screenshot.h"
#include "specs/input_defaults.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("MirnKT3XC");
  if (argc < 3) {
    std::fprintf(stderr, "usage: list_menu_screenshot <sample folder> <out.png>\n");
    return 2;
  }
  QTemporaryDir work;
  const std::string dir = work.path().toStdString();
  for (const mirn::files::Entry& e : mirn::files::ListFiles(argv[1])) {
    mirn::files::CopyFile(mirn::files::Join(argv[1], e.name), mirn::files::Join(dir, e.name));
  }
  mirn::ScriptedDialogs dialogs([](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); });
  mirn::SetDialogService(&dialogs);
  mirn::ProgramState& st = mirn::Program();
  st.WorkDir = dir;
  st.WorkPath = dir + "/";
  st.ProgDir = dir;
  st.SharedPath = dir + "/";
  if (mirn::Data_Read(st, mirn::InputDefaults()) != mirn::DataReadResult::Loaded) return 1;
  st.CurrentKind = argc > 3 ? std::atoi(argv[3]) : mirn::kKindGirder;
  auto* w = static_cast<mirn::TListMenu*>(mirn::CreateListMenu(st, nullptr));
  w->setWindowState(Qt::WindowNoState);
  w->resize(1280, 860);
  w->show();
  mirn::test::Settle();
  w->bbBack->click();  // the last section of the first floor shown
  if (!mirn::test::SaveWindow(*w, QString::fromLocal8Bit(argv[2]))) return 1;
  delete w;
  mirn::SetDialogService(nullptr);
  return 0;
}
