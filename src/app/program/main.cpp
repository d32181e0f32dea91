/*
 * Starts the application, connects the shared services and window factories, runs the event loop
 * and takes the services down again. Other code asks for a working window by its WorkWindow value,
 * and the factory registered here builds it at that moment. The order of the locals matters: the
 * application object comes before every widget and is destroyed last, and the dialog service
 * exists before the main window that later becomes its parent.
 */
#include <QApplication>
#include <memory>

#include "app/ui/placeholder_windows.h"
#include "app/ui/project_commands_ui.h"
#include "app/ui/second_menu.h"
#include "app/ui/shell_windows.h"
#include "core/program_state.h"
#include "formulaitems/ui/opt_cal.h"
#include "grid/ui/grid_line_window.h"
#include "lists/ui/list_menu.h"
#include "plan/ui/fsz_window.h"
#include "platform/ui/guarded_application.h"
#include "platform/ui/msg_window.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/ui/system_printer.h"
#include "printall/ui/all_print_form.h"
#include "site/ui/tvt.h"
#include "specs/ui/easy_tategu_window.h"
#include "specs/ui/mx_range.h"
#include "specs/ui/shiyo_window.h"
#include "specs/ui/tategu_window.h"
#include "totals/ui/add_form.h"

int main(int argc, char** argv) {
  mirn::GuardedApplication app(argc, argv);
  QApplication::setApplicationName("MirnKT3XC");
  mirn::InstallQtTranslations();

  mirn::QtDialogs dialogs;
  mirn::SetDialogService(&dialogs);
  mirn::InstallSystemPrinter();
  mirn::SetWorkWindowFactory(mirn::WorkWindow::AllPrint, [](QWidget* owner) -> QDialog* {
    return mirn::CreateAllPrintForm(mirn::Program(), owner);
  });
  mirn::SetWorkWindowFactory(mirn::WorkWindow::OptCal, [](QWidget* owner) -> QDialog* {
    // The paths are read when the window is opened, not at registration, so they are those of the
    // project current at that time.
    const mirn::ProgramState& st = mirn::Program();
    return new mirn::TOptCal(st.WorkPath, st.SharedPath, owner);
  });
  mirn::SetWorkWindowFactory(mirn::WorkWindow::AddForm, [](QWidget* owner) -> QDialog* {
    // The cast gives null for an owner of another type or for no owner; the shared program state
    // is used then.
    auto* menu = qobject_cast<mirn::TSecondMenu*>(owner);
    return mirn::totals::CreateAddForm(menu ? menu->State() : mirn::Program(), owner);
  });
  mirn::SetWorkWindowFactory(mirn::WorkWindow::GridLine, [](QWidget* owner) -> QDialog* {
    auto* window = new mirn::grid::TGridLine(owner);
    window->setWindowState(Qt::WindowMaximized);
    return window;
  });
  mirn::SetWorkWindowFactory(mirn::WorkWindow::ListMenu,
                             [](QWidget* owner) { return mirn::CreateListMenu(mirn::Program(), owner); });
  mirn::SetWorkWindowFactory(mirn::WorkWindow::Shiyo,
                             [](QWidget* owner) { return mirn::CreateShiyoWindow(mirn::Program(), owner); });
  mirn::SetWorkWindowFactory(mirn::WorkWindow::MxRange,
                             [](QWidget* owner) { return mirn::CreateMxRangeWindow(mirn::Program(), owner); });
  mirn::SetWorkWindowFactory(mirn::WorkWindow::Tategu,
                             [](QWidget* owner) { return mirn::CreateTateguWindow(mirn::Program(), owner); });
  mirn::SetWorkWindowFactory(mirn::WorkWindow::EasyTategu,
                             [](QWidget* owner) { return mirn::CreateEasyTateguWindow(mirn::Program(), owner); });
  mirn::RegisterShellWindows();

  // The main window posts itself the New command; the site client window
  // is created after it and stays hidden.
  mirn::TSecondMenu secondMenu;
  mirn::InstallProjectCommands(secondMenu);
  // Registered only now because the factory captures the main window by reference and reads its
  // state on each call; it must not be called once that window is gone.
  mirn::SetWorkWindowFactory(mirn::WorkWindow::Fsz, [&secondMenu](QWidget* owner) -> QDialog* {
    return new mirn::plan::TFsz(secondMenu.State(), owner);
  });
  dialogs.SetParent(&secondMenu);
  mirn::QtProgressService progress(&secondMenu);
  mirn::SetProgressService(&progress);
  mirn::SetWorkWindowFactory(mirn::WorkWindow::VT, [](QWidget* owner) { return new mirn::site::TVT(owner); });
  // Created without a parent, so the unique_ptr is its sole owner and Qt does not delete it along
  // with the main window.
  std::unique_ptr<QDialog> vt(mirn::CreateWorkWindow(mirn::WorkWindow::VT, nullptr));
  secondMenu.show();
  int rc = app.exec();
  // The hidden window goes while the progress and dialog services are still installed.
  vt.reset();
  // Both service pointers refer to locals of main, so they are cleared before those objects are
  // destroyed on return.
  mirn::SetProgressService(nullptr);
  mirn::SetDialogService(nullptr);
  return rc;
}
