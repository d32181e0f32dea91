// Shows the main window with a project open and the project dialogs, and
// writes pictures of them: project_screenshots <out-folder>. Run it under a
// display (xvfb-run) or with QT_QPA_PLATFORM=offscreen.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>

#include "app/ui/copy_dialog.h"
#include "app/ui/history_menu.h"
#include "app/ui/project_commands_ui.h"
#include "app/ui/project_dialog.h"
#include "app/ui/second_menu.h"
#include "platform/scripted_dialogs.h"
#include "support/screenshot.h"
#include "platform/settings.h"

// Dialog pictures are taken from inside the TestDriver callbacks, so each driver is set before the
// menu click that brings up its dialog. The order matters: the project opened by the first click
// is the one the later steps show.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("MirnKT3XC");
  // QApplication has already taken Qt's own options out of argc and argv, so argv[1] is the output
  // folder even after "-platform offscreen".
  if (argc < 2) {
    std::fprintf(stderr, "usage: project_screenshots <out-folder>\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);

  // Declared before the window, so the folder is deleted only after the window is gone.
  QTemporaryDir tmp;
  const std::string root = tmp.path().toStdString();
  const std::string prog = root + "/prog", projects = root + "/projects";
  std::filesystem::create_directories(prog);
  std::filesystem::create_directories(projects);
  // Working on a copy keeps the example in the source tree unchanged.
  std::filesystem::copy(std::string(MIRN_SOURCE_DIR) + "/examples/サンプル物件", projects + "/サンプル物件",
                        std::filesystem::copy_options::recursive);
  mirn::settings::SetSettingsFile(root + "/registry.ini");
  mirn::ScriptedDialogs dialogs([](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); });
  mirn::SetDialogService(&dialogs);

  mirn::TSecondMenu window(prog, false);
  auto& commands = mirn::InstallProjectCommands(window);
  window.show();
  window.WMNewProject();

  mirn::TFileForm::TestDriver() = [&](mirn::TFileForm& f) {
    f.ChooseFolder(projects + "/サンプル物件");
    mirn::test::SaveWindow(f, out + "/project_dialog_open.png");
    f.Press(f.bt_File11);
  };
  window.mn_Smn_102Click();
  // No "old" folder is created; the entry only gives the recent projects list something to show.
  commands.HistoryMenu1().AddHistory(projects + "/old");
  mirn::test::SaveWindow(window, out + "/main_window.png");

  mirn::TFileForm::TestDriver() = [&](mirn::TFileForm& f) {
    f.ChooseFolder(projects);
    f.TypeFolderName("サンプル物件");
    mirn::test::SaveWindow(f, out + "/project_dialog_save_as.png");
    f.Press(f.bt_File32);
  };
  window.mn_Smn_122Click();

  // No button is pressed here, unlike in the drivers above; the filled-in form is only pictured.
  mirn::TDataCopy_Form::TestDriver() = [&](mirn::TDataCopy_Form& f) {
    f.ChooseSource(projects + "/サンプル物件");
    f.TypeFolderName("写し");
    mirn::test::SaveWindow(f, out + "/copy_dialog.png");
  };
  window.mn_Smn_181Click();

  // The File menu with the recent projects.
  window.FileMenu()->popup(window.mapToGlobal(QPoint(0, 0)));
  // popup() returns at once, where exec() would block until the menu closed.
  mirn::test::SaveWindow(*window.FileMenu(), out + "/file_menu.png");
  window.FileMenu()->hide();

  // The drivers capture locals of main by reference, and the dialog service points to one, so all
  // three are cleared before those locals go.
  mirn::TFileForm::TestDriver() = nullptr;
  mirn::TDataCopy_Form::TestDriver() = nullptr;
  mirn::SetDialogService(nullptr);
  return 0;
}
