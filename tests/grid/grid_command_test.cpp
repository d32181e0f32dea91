#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/ui/placeholder_windows.h"
#include "app/ui/second_menu.h"
#include "grid/ui/grid_line_window.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn {
namespace {

TEST(GridCommand, TheUnwiredGridCommandOpensTheEditorAfterTheHeaderTest) {
  test::TempDir prog;
  test::ScopedDialogs dialogs;
  TSecondMenu w(prog.path());
  QCoreApplication::processEvents();
  std::vector<std::string> opened;
  w.SetModalRunner([&](QDialog& window) {
    opened.push_back(window.objectName().toStdString() + "/" + window.windowTitle().toStdString() + "/" +
                     (dynamic_cast<grid::TGridLine*>(&window) ? "editor" : "stand-in"));
    EXPECT_EQ(window.parent(), &w);
  });
  dialogs->Expect(DialogResult::Ok, "物件概要から入力してください");
  w.Button13Click();
  EXPECT_TRUE(opened.empty());

  test::RunFixtureWriter({"shell-bukken", prog / "Tmp", "A", "0", "1", "0"});
  w.Button13Click();
  SetWorkWindowFactory(WorkWindow::GridLine, [](QWidget* owner) -> QDialog* { return new grid::TGridLine(owner); });
  w.Button13Click();
  SetWorkWindowFactory(WorkWindow::GridLine, {});
  EXPECT_EQ(opened, (std::vector<std::string>{"GridLine/通り芯（基準線）/stand-in", "GridLine/通り芯（基準線）/editor"}));
}

}  // namespace
}  // namespace mirn
