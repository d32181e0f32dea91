// Shows the earthwork plan window on the sample project with floor 1
// computed and the section strip open along Y1, and writes its picture:
// section_strip_screenshot <out-folder>. Run it under a display (xvfb-run)
// or with QT_QPA_PLATFORM=offscreen.
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>

#include "app/project_data.h"
#include "excavation/ui/loss_rate_form.h"
#include "plan/ui/fsz_window.h"
#include "platform/scripted_dialogs.h"
#include "platform/ui/paint_box.h"
#include "support/screenshot.h"

// Loads a temporary copy of the sample into a program state, drives a real plan window through its
// buttons, then saves the whole window and the strip panel as two pictures. The dialog service and
// the form driver are set up before the clicks that may need them. The exit code is 2 without an
// output folder, 1 when loading or saving fails, otherwise 0.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: section_strip_screenshot <out-folder>\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  QTemporaryDir tmp;
  const std::string work = tmp.path().toStdString() + "/work";
  // Working on a copy keeps whatever the run writes out of the source tree; QTemporaryDir removes
  // it at the end.
  std::filesystem::copy(std::string(MIRN_SOURCE_DIR) + "/examples/サンプル物件", work,
                        std::filesystem::copy_options::recursive);
  mirn::ScriptedDialogs dialogs([](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); });
  mirn::SetDialogService(&dialogs);
  mirn::ProgramState state;
  state.WorkDir = work;
  state.WorkPath = work + "/";
  state.ProgDir = work;
  state.SharedPath = work + "/";
  state.PlanColor = 0xFFFFFF;
  mirn::TInputDefaultsRec defaults;
  if (mirn::Data_Read(state, defaults) != mirn::DataReadResult::Loaded) return 1;
  mirn::plan::TFsz::TestDriver() = [](QDialog& d) {
    // The reference cast throws std::bad_cast if any other dialog arrives here.
    auto& form = dynamic_cast<mirn::excavation::TLossRateForm&>(d);
    form.show();
    mirn::test::Settle();
    form.Button2Click();
  };
  mirn::plan::TFsz window(state);
  window.resize(1280, 900);
  window.show();
  mirn::test::Settle();
  window.bbItem2->click();
  window.bbItem6->click();
  window.ToolButtons[5]->click();  // 断面
  // The line is picked by writing the store directly, not by a click on the plan, so the strip is
  // told to repaint below.
  window.Session().store->ui.SectionPickLine = 0;
  window.pbFszVBottomL->Invalidate();
  window.pbFszVBottomL->update();
  if (!mirn::test::SaveWindow(window, out + "/plan_window_section.png")) return 1;
  if (!mirn::test::SaveWindow(*window.pnFszVBottom, out + "/section_strip.png")) return 1;
  window.close();
  // The service points at a local object, so it is unset before that object is destroyed.
  mirn::SetDialogService(nullptr);
  return 0;
}
