// Pictures of the merge and colour dialogs: shellmore_screenshots <out-folder>.
// Run it under a display (xvfb-run) or with QT_QPA_PLATFORM=offscreen.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "app/ui/color_dialog.h"
#include "app/ui/merge_dialog.h"
#include "platform/scripted_dialogs.h"
#include "support/screenshot.h"
#include "platform/ui/string_grid.h"

int main(int argc, char** argv) {
  // Qt needs the application object before any widget is created, so it comes ahead of both
  // dialogs.
  QApplication app(argc, argv);
  QApplication::setApplicationName("MirnKT3XC");
  if (argc < 2) {
    std::fprintf(stderr, "usage: shellmore_screenshots <out-folder>\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  // The folder is deleted when this object is destroyed at the end of main, so the projects in it
  // outlast both dialogs.
  QTemporaryDir tmp;
  const std::string root = tmp.path().toStdString();
  // The merge dialog needs real projects to show. If the writer does not finish with 0, the
  // program ends with 1 and draws nothing.
  if (QProcess::execute("python3", {QString(MIRN_SOURCE_DIR) + "/tests/fixtures/fixture_writer.py", "merge-projects",
                                    tmp.path()}) != 0)
    return 1;
  // Takes the place of real message windows and prints its reports to stderr, so no one has to
  // click.
  mirn::ScriptedDialogs dialogs([](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); });
  mirn::SetDialogService(&dialogs);

  mirn::ProgramState& st = mirn::Program();
  st.ProgDir = root;
  st.SharedPath = root + "/";
  st.WorkDir = root + "/Open/Tmp";
  st.WorkPath = st.WorkDir + "/";
  st.LastProjectDir = root + "/Source";
  st.PlanColor = 0x00E9DBB8;
  st.MsgBoxColor = 0x00E2FBFE;
  {
    mirn::Tfm_Tougou merge(st);
    merge.show();
    merge.chb_File22->setChecked(true);
    mirn::test::SaveWindow(merge, out + "/merge_dialog.png");
    merge.ChooseFolder(root + "/Open");
    mirn::test::SaveWindow(merge, out + "/merge_dialog_same_project.png");
  }
  {
    mirn::Tfm_Color_Form colours(st);
    colours.show();
    colours.StringGrid1->SetCells(3, 2, "255");
    colours.StringGrid1->SetCurrent(1, 2);
    // SetCurrent moves only the current cell. This call puts the "*" in row 2, as a click would.
    colours.StringGrid1MouseDown(2);
    mirn::test::SaveWindow(colours, out + "/color_dialog.png");
  }
  // Only a pointer was registered, so it is cleared before the local object is destroyed.
  mirn::SetDialogService(nullptr);
  return 0;
}
