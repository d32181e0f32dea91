// Shows the formula sheet with a filled entry and writes its picture:
// opt_cal_screenshot <out.png>. Run it under a display (xvfb-run).
#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdio>

#include "core/program_state.h"
#include "formulaitems/ui/opt_cal.h"
#include "platform/files.h"
#include "platform/scripted_dialogs.h"
#include "support/screenshot.h"
#include "specs/input_defaults.h"

// Sets up dialogs, program state, defaults and the concrete names before it builds the window,
// since the window starts from them. Returns 2 without an output path, 1 when the picture can't be
// saved.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("MirnKT3XC");
  if (argc < 2) {
    std::fprintf(stderr, "usage: opt_cal_screenshot <out.png>\n");
    return 2;
  }
  // Serves as both folders of the window; declared first, so it is removed only after the window
  // is gone.
  QTemporaryDir work;
  mirn::ScriptedDialogs dialogs([](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); });
  mirn::SetDialogService(&dialogs);
  mirn::ProgramState& st = mirn::Program();
  mirn::BuildFloorNames(st.FloorNames, st.FloorCount, 1, 3, 1);
  st.ProjectHeader.SetStrAt(mirn::TProjectHeaderRec::kProjectTitle, mirn::TProjectHeaderRec::kProjectTitleCap,
                            "見本邸新築工事");
  // The sheet turns 8 into its own kind 9, whose button carries ZatsuName1.
  st.CurrentKind = 8;  // misc 1
  st.MiscNames.ZatsuName1 = "庇";
  mirn::TInputDefaultsRec& d = mirn::InputDefaults();
  mirn::SetBuiltInInputDefaults(d);

  mirn::TSpecTypeRec types;
  const char* concrete[5] = {"Fc21", "Fc24", "Fc27", "Fc30", "捨コン"};
  for (int k = 0; k < 5; ++k) types.SetConcreteTypeName(k, concrete[k]);
  // Must exist before the window is built, which takes its concrete headings from it, such as
  // "(1)Fc21".
  mirn::files::WriteFileAtomic(work.path().toStdString() + "/ShiyoType.mrn",
                               mirn::Bytes(types.Raw().begin(), types.Raw().end()));

  mirn::TOptCal window(work.path().toStdString(), work.path().toStdString());
  window.show();
  mirn::test::Settle();
  mirn::OptSheet& s = window.Sheet();
  // Named first, because an unnamed entry is not counted and its fields fall back to defaults.
  s.CommitOptName("庇1");
  mirn::TOptEntry& e = s.CurrentEntry;
  e.SetMemberCount(4);
  e.SetFromFloor(3);
  e.SetToFloor(5);
  // Numerals 0 to 2 are A, B and C in the formulas below.
  e.SetNumeral(0, 1.2f);
  e.SetNumeral(1, 0.9f);
  e.SetNumeral(2, 0.15f);
  e.SetAnchorLength(40);
  e.SetJointLength(35);
  e.SetExtraLength(10);
  e.SetGasWeldKind(5);
  e.SetMemo("玄関庇 4箇所");
  using namespace mirn;
  e.SetRowKind(kGridConcrete, 0, 1);
  // 1.2*0.9*0.15 = 0.162. Rows count from 0 here, but from 1 in the grid, where row 0 holds the
  // headings.
  e.SetFormula(kGridConcrete, 0, "A*B*C");
  e.SetMultiplier(kGridConcrete, 0, "1");
  e.SetRowMemo(kGridConcrete, 0, "スラブ");
  e.SetRowKind(kGridConcrete, 1, 2);
  e.SetFormula(kGridConcrete, 1, "(A+B*2)*0.15*0.3");
  e.SetMultiplier(kGridConcrete, 1, "1");
  e.SetRowKind(kGridFormwork, 0, 1);
  e.SetFormula(kGridFormwork, 0, "A*B+(A+B*2)*C");
  e.SetMultiplier(kGridFormwork, 0, "1");
  e.SetBarKind(0, 2);
  e.SetFormula(kGridRebar, 0, "A");
  e.SetAnchorCount(0, 2);
  // 0.9/0.2+1 = 5.5, used unrounded as text here.
  e.SetMultiplier(kGridRebar, 0, "B/0.2+1");
  e.SetBarKind(1, 2);
  e.SetFormula(kGridRebar, 1, "B");
  e.SetAnchorCount(1, 1);
  e.SetMultiplier(kGridRebar, 1, "A/0.2+1");
  e.SetFormula(kGridBlinding, 0, "A*B");
  e.SetMultiplier(kGridBlinding, 0, "1");
  // The setters above bypass the edit fields, so the window has to be refreshed by hand.
  window.ShowOptHeader();
  window.ShowOptEntry();
  window.ShowOptCounts();
  window.FormActivate();
  // Shows the row memos in place of the result column.
  window.MemoToggle(kGridConcrete);
  window.GridClick(kGridRebar, 1, 1);
  if (!mirn::test::SaveWindow(window, QString::fromLocal8Bit(argv[1]))) return 1;
  // The service points at a local of main, so it is detached before that local dies.
  mirn::SetDialogService(nullptr);
  return 0;
}
