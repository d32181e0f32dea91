// Shows the formula sheet's stair section input with a filled record and
// writes its picture: opt_panels_screenshot <out.png> [hover label 1..20]
// [parapet] (the parapet panel of misc kind 1 instead).
// Run it under a display (xvfb-run).
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "formulaitems/ui/opt_cal.h"
#include "platform/scripted_dialogs.h"
#include "support/screenshot.h"
#include "specs/input_defaults.h"

// Drives the real window as a user would up to the section input, then fills the records directly
// and redraws. The dialog service is scripted and echoes its messages to stderr, so nothing waits
// for a click. The name has to be entered before the section button is clicked, and the records
// have to be filled before the tables and pictures are refreshed from them. The exit code is 2
// without an output path, 1 when the picture cannot be saved and 0 otherwise.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("MirnKT3XC");
  if (argc < 2) {
    std::fprintf(stderr, "usage: opt_panels_screenshot <out.png> [label]\n");
    return 2;
  }
  using namespace mirn;
  QTemporaryDir work;
  ScriptedDialogs dialogs([](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); });
  SetDialogService(&dialogs);
  ProgramState& st = Program();
  BuildFloorNames(st.FloorNames, st.FloorCount, 1, 3, 1);
  st.ProjectHeader.SetStrAt(TProjectHeaderRec::kProjectTitle, TProjectHeaderRec::kProjectTitleCap, "見本邸新築工事");
  const bool parapet = argc > 3 && std::string(argv[3]) == "parapet";
  st.CurrentKind = parapet ? 8 : 7;  // the stair kind or misc kind 1
  SetBuiltInInputDefaults(InputDefaults());

  TOptCal window(work.path().toStdString(), work.path().toStdString());
  window.show();
  test::Settle();
  window.edName->setText(QString::fromUtf8(parapet ? "パラ1" : "階段1"));
  // Setting the text alone does not commit the name; Return does, and the section input refuses to
  // open before that.
  window.HeaderKey(window.edName, Qt::Key_Return, Qt::NoModifier);
  window.bnToList->click();
  test::Settle();
  OptSections& p = window.Sections();
  const char* sizes[] = {"0.15", "0.26", "0.18", "0.2", "12", "1.2", "1.2", "2.4", "2", "0.15", "1.1", "3"};
  const char* parapetSizes[] = {"0.15", "1.1", "0.3", "0.05", "0.1", "10"};
  // Columns count from 1 and the arrays from 0. A stair's columns 10 to 12 are the three of the
  // side-wall table.
  for (int c = 1; c <= (parapet ? 6 : 12); ++c) p.StoreSectionSize(parapet ? parapetSizes[c - 1] : sizes[c - 1], c);
  struct Typed {
    int bar;
    const char *diameter, *count, *anchor;
  };
  const std::vector<Typed> parapetBars = {{1, "D13", "200", "40"}, {2, "D10", "200", ""}, {4, "D10", "本3", ""}};
  const std::vector<Typed> stairBars = {Typed{1, "D13", "200", "40"}, Typed{2, "D13.D10", "200", "40"}, Typed{3, "D10", "200", ""},
                         Typed{4, "D13", "", ""}, Typed{7, "D13", "200", "40"}, Typed{8, "D13", "200", "40"},
                         Typed{11, "D10", "250", ""}, Typed{13, "D10", "250", ""}};
  for (const Typed& t : parapet ? parapetBars : stairBars) {
    p.ParseBarDiameter(t.diameter, t.bar);
    p.ParseBarCount(t.count, t.bar);
    if (*t.anchor) p.ParseAnchor(t.anchor, t.bar, 1);
  }
  if (!parapet) p.ParseBarCount("本2", 4);
  // The values above went into the record without passing the cell editors, so both tables are
  // refilled from it here.
  window.FillSectionSizes();
  window.FillSectionBars();
  // Text that is no number gives 0, which fails the range test below and leaves every label
  // unmarked.
  const int hover = argc > 2 ? std::atoi(argv[2]) : 3;
  window.DrawMicePanels();
  if (hover >= 1 && hover <= 20) {
    window.Mice.HoverLabel = hover;
    window.DrawMicePanels();
  }
  // Opens the bar table's editor on the count of row 2, so that the picture shows it too.
  window.sgrListEditClick(2, 2);
  if (!test::SaveWindow(window, QString::fromLocal8Bit(argv[1]))) return 1;
  SetDialogService(nullptr);
  return 0;
}
