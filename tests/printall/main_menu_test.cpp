// The main window's print menu opens the print-all window with its caption.
#include <gtest/gtest.h>

#include "app/ui/placeholder_windows.h"
#include "app/ui/second_menu.h"
#include "platform/ui/string_grid.h"
#include "printall/ui/all_print_form.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn {
namespace {

TEST(PrintAllMenu, OpensThePrintAllWindowWithItsCaption) {
  test::TempDir prog;
  test::ScopedDialogs dialogs;
  SetWorkWindowFactory(WorkWindow::AllPrint,
                       [](QWidget* owner) -> QDialog* { return CreateAllPrintForm(Program(), owner); });
  TSecondMenu w(prog.path(), /*postNewProject=*/false);
  std::string caption;
  int rows = 0;
  w.SetModalRunner([&](QDialog& window) {
    caption = window.windowTitle().toStdString();
    if (auto* form = dynamic_cast<Tfm_All_Print_Form*>(&window)) rows = form->sgr_Prt_21->RowCount();
  });
  ASSERT_NE(w.MenuItem("mn_Smn_311"), nullptr);
  w.MenuItem("mn_Smn_311")->trigger();
  EXPECT_EQ(caption, "土工事積算（MirnKT3X）");
  EXPECT_EQ(rows, 21);
  SetWorkWindowFactory(WorkWindow::AllPrint, {});
  // Without the window plugged in, the stand-in opens under the same caption.
  caption.clear();
  w.MenuItem("mn_Smn_311")->trigger();
  EXPECT_EQ(caption, "土工事積算（MirnKT3X）");
}

}  // namespace
}  // namespace mirn
