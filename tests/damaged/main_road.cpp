/*
 * Drives the application's own windows by clicking their buttons and triggering their menu items,
 * and records what happened in a RoadResult. RunMainRoad first installs process-wide hooks: the
 * dialog service, the settings file, two test drivers and two window factories. The main window's
 * modal runner then passes a plan or totals window to its Drive function. Each user action goes
 * through Act, so an exception ends that action alone and the road goes on. The hooks point at
 * locals of RunMainRoad, so they are taken down before it returns, and two runs must not overlap.
 */
#include "damaged/main_road.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <exception>
#include <functional>
#include <memory>

#include "app/project_folder_ops.h"
#include "app/ui/placeholder_windows.h"
#include "app/ui/project_commands_ui.h"
#include "app/ui/project_dialog.h"
#include "app/ui/second_menu.h"
#include "calc/ui/calc_menu.h"
#include "core/folder_helpers.h"
#include "excavation/ui/loss_rate_form.h"
#include "plan/ui/fsz_window.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "platform/ui/folder_tree.h"
#include "totals/totals_gathering.h"
#include "totals/ui/add_form.h"

namespace mirn::test {

namespace {

// Compares the whole text with the question of each listed mode; a mode left out of the list would
// get the dialog's escape answer instead of OK.
bool IsReloadQuestion(const std::string& text) {
  for (auto mode : {totals::ReloadMode::Replace, totals::ReloadMode::Append, totals::ReloadMode::KeepAdded})
    if (text == totals::ReloadQuestion(mode)) return true;
  return false;
}

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// A user action; an exception leaving it is what the event loop would have
// met.
void Act(RoadResult& r, const char* what, const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    r.escaped.push_back(std::string(what) + ": " + e.what());
  } catch (...) {
    r.escaped.push_back(std::string(what) + ": unknown exception");
  }
}

// Delivers queued events inside Act, so an exception from a late handler is recorded under
// "events" rather than under the action that queued it.
void Settle(RoadResult& r) {
  Act(r, "events", [] { QCoreApplication::processEvents(); });
}

// A calculation window left open after a failed run is closed with its OK
// button, as the user would.
class CalcWindowCloser {
 public:
  // The timer also fires inside a nested event loop, so a window that blocks its caller can still
  // be closed. HasRun holds the click back until a calculation has run.
  CalcWindowCloser() {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* menu = dynamic_cast<calc::TCalcMenu*>(w);
        if (menu && menu->isVisible() && menu->HasRun()) menu->Button1->click();
      }
    });
    timer_.start();
  }

 private:
  QTimer timer_;
};

void DrivePlanWindow(plan::TFsz& fsz, RoadResult& r) {
  Act(r, "plan show", [&] { fsz.show(); });
  Settle(r);
  // A window that closed itself during its show leaves planShown false and no floor visited.
  if (!fsz.isVisible()) return;
  r.planShown = true;
  const int floors = fsz.cbFloor->count();
  // The floors from 基礎 (the last item) upward.
  for (int index = floors - 1; index >= 0 && fsz.isVisible(); --index) {
    // setCurrentIndex does not emit activated, which Qt sends for a user's choice only, so it is
    // emitted by hand. The item already current needs neither.
    if (fsz.cbFloor->currentIndex() != index) {
      Act(r, "floor change", [&] {
        fsz.cbFloor->setCurrentIndex(index);
        emit fsz.cbFloor->activated(index);
      });
      Settle(r);
    }
    ++r.floorsVisited;
    // Counts from the last item: with 4 items, index 3 is floor 1 and index 0 is floor 4. The
    // index is read back from the box, so the number follows the floor really selected.
    const int floor = floors - fsz.cbFloor->currentIndex();
    // With one basement, floors 1 and 2 qualify.
    if (floor <= fsz.Session().Basements() + 1 && !fsz.Session().Computed()) {
      if (fsz.bbItem2->isEnabled()) Act(r, "conditions", [&] { fsz.bbItem2->click(); });
      // Tested after the conditions click, so a button which that click enabled or disabled is
      // seen in its new state.
      if (fsz.bbItem6->isEnabled()) Act(r, "calculation", [&] { fsz.bbItem6->click(); });
    }
    // grab renders the widget to a pixmap, which runs the paint code without a screen.
    Act(r, "paint", [&] { fsz.grab(); });
    Settle(r);
  }
  Act(r, "plan close", [&] { fsz.close(); });
  Settle(r);
}

void DriveTotalsWindow(totals::TAddForm& form, RoadResult& r) {
  // Lives until the function returns, so it covers the reload click below.
  CalcWindowCloser closer;
  Act(r, "totals show", [&] { form.show(); });
  Settle(r);
  if (!form.isVisible()) return;
  r.totalsShown = true;
  Act(r, "paint", [&] { form.grab(); });
  Act(r, "reload", [&] { form.Button3->click(); });
  Settle(r);
  Act(r, "paint", [&] { form.grab(); });
  Act(r, "totals close", [&] { form.close(); });
  Settle(r);
}

}  // namespace

DialogResult RoadDialogs::Show(const DialogRequest& request) {
  // Recorded before it is answered, so the order in shown is the order of asking.
  shown.push_back(request);
  const std::string& t = request.text;
  if (IsReloadQuestion(t)) return DialogResult::Ok;
  if (Contains(t, "保存せずに閉じますか")) return DialogResult::Yes;
  return DialogEscapeAnswer(request.buttons);
}

std::string RoadResult::Texts() const {
  std::string all;
  for (const auto& d : dialogs) all += d.text + "\n";
  return all;
}

RoadResult RunMainRoad(const std::string& project, const std::string& prog, bool save) {
  RoadResult r;
  RoadDialogs dialogs;
  SetDialogService(&dialogs);
  files::CreateFolder(prog);
  settings::SetSettingsFile(files::Join(prog, "registry.ini"));
  // Decided before the open, from the project as it came; the save page's button depends on it.
  const bool compressed = files::FileExists(files::Join(project, kArchiveFileName));
  TFileForm::TestDriver() = [&](TFileForm& f) {
    // The same driver serves both the open and the save dialog, told apart by the active page.
    if (f.ActivePage() == FileFormPage::Save) {
      f.Press(compressed ? f.bt_File23 : f.bt_File21);
      return;
    }
    QModelIndex at = f.ftvp_file11->IndexOfFolder(QString::fromStdString(project));
    if (!at.isValid()) {
      r.escaped.push_back("project folder not found in the tree: " + project);
      f.reject();
      return;
    }
    f.ftvp_file11->setCurrentIndex(at);
    f.bt_File11->click();
  };
  plan::TFsz::TestDriver() = [](QDialog& d) {
    if (auto* form = dynamic_cast<excavation::TLossRateForm*>(&d)) {
      form->show();
      QCoreApplication::processEvents();
      form->Button2Click();  // 決定
    }
  };
  {
    auto window = std::make_unique<TSecondMenu>(prog, /*postNewProject=*/false);
    InstallProjectCommands(*window);
    SetWorkWindowFactory(WorkWindow::Fsz, [&window](QWidget* owner) -> QDialog* {
      return new plan::TFsz(window->State(), owner);
    });
    SetWorkWindowFactory(WorkWindow::AddForm, [&window](QWidget* owner) -> QDialog* {
      return totals::CreateAddForm(window->State(), owner);
    });
    window->SetModalRunner([&](QDialog& d) {
      if (auto* fsz = dynamic_cast<plan::TFsz*>(&d)) DrivePlanWindow(*fsz, r);
      else if (auto* form = dynamic_cast<totals::TAddForm*>(&d)) DriveTotalsWindow(*form, r);
    });
    Act(r, "new", [&] { window->WMNewProject(); });
    Act(r, "open", [&] { window->MenuItem("mn_Smn_102")->trigger(); });
    Settle(r);
    // Both must hold: for project "p" the working folder has to be "p/Tmp", so a panel showing
    // another project does not count as opened.
    r.opened = window->MainPanelShown() && window->State().WorkDir == files::Join(project, "Tmp");
    if (r.opened) {
      Act(r, "Earth Work", [&] { window->findChild<QPushButton*>("Button2")->click(); });
      Settle(r);
      Act(r, "totals", [&] { window->findChild<QPushButton*>("Button1")->click(); });
      Settle(r);
      if (save) {
        // Cleared so that a value left by an earlier command cannot pass for the save's result.
        window->State().FileResult = 0;
        Act(r, "save", [&] { window->MenuItem("mn_Smn_121")->trigger(); });
        Settle(r);
        r.saveResult = window->State().FileResult;
      }
    }
    window.reset();
  }
  // The factories captured the window by reference, and it is gone by now.
  SetWorkWindowFactory(WorkWindow::Fsz, nullptr);
  SetWorkWindowFactory(WorkWindow::AddForm, nullptr);
  plan::TFsz::TestDriver() = [](QDialog& d) { d.exec(); };
  TFileForm::TestDriver() = nullptr;
  ResetFolderOps();
  settings::SetSettingsFile("");
  SetDialogService(nullptr);
  // Taken last, so dialogs raised while the window was being destroyed are included.
  r.dialogs = std::move(dialogs.shown);
  return r;
}

}  // namespace mirn::test
