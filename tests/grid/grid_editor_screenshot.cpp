// Drives the grid editor as a user would (spans typed into the span grid, a
// diagonal drawn with "線追加", an arc with "Ｒ追加", X1 named "A") and writes
// its picture: grid_editor_screenshot <empty folder> <out.png>. Run it under
// a display (xvfb-run) or with QT_QPA_PLATFORM=offscreen.
#include <QApplication>
#include <QKeyEvent>
#include <cstdio>

#include "core/program_state.h"
#include "grid/ui/grid_line_window.h"
#include "platform/scripted_dialogs.h"
#include "support/screenshot.h"

namespace {


void Enter(QWidget* w) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace mirn;
  using namespace mirn::grid;
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: grid_editor_screenshot <folder> <out.png>\n");
    return 2;
  }
  ScriptedDialogs dialogs([](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); });
  SetDialogService(&dialogs);
  Program().WorkDir = argv[1];
  Program().WorkPath = std::string(argv[1]) + "/";
  Program().FloorCount = 0;
  TGridLine window(nullptr);
  window.resize(1000, 640);
  window.show();
  test::Settle();

  // Spans X 6, 6 and Y 5, 5, confirmed.
  window.ToolButton(1)->click();
  StringGrid* spans = window.SpanGrid();
  for (const char* text : {"6", "6", "", "5", "5"}) {
    spans->SetCells(spans->Col(), spans->Row(), text);
    Enter(spans);
  }
  dialogs.Expect(DialogResult::Ok);
  Enter(spans);
  auto at = [&](int p) { return PointPixel(window.State().grid, p); };
  auto drag = [&](int a, int b) {
    window.pbGridMouseMove(at(a).x, at(a).y);
    window.pbGridMouseDown(MouseButton::Left, at(a).x, at(a).y);
    window.pbGridMouseMove(at(b).x, at(b).y);
    window.pbGridMouseUp(MouseButton::Left, at(b).x, at(b).y);
  };
  // A diagonal from point 0 to point 5, crossing X2.
  window.ToolButton(5)->click();
  drag(0, 5);
  // An arc from point 0 to point 2 with a rise of 2 m, below Y1.
  window.ToolButton(6)->click();
  drag(0, 2);
  window.Field(GridField::LocalR)->setText("2");
  Enter(window.Field(GridField::LocalR));
  window.pbGridMouseDown(MouseButton::Left, 5, 5);  // the other side
  window.pbGridMouseUp(MouseButton::Left, 5, 5);
  window.pbGridMouseDown(MouseButton::Right, 5, 5);
  window.pbGridMouseUp(MouseButton::Right, 5, 5);
  test::Settle();
  // Hover a point in the move tool: its panel shows.
  window.ToolButton(2)->click();
  window.pbGridMouseMove(at(4).x + 3, at(4).y - 2);
  const bool ok = test::SaveWindow(window, QString::fromLocal8Bit(argv[2]));
  SetDialogService(nullptr);
  return ok ? 0 : 1;
}
