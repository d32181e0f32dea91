#pragma once
// The working windows opened on a copy of the sample project as the main
// window opens them: the plan window, its conditions dialog, the totals
// window, the section-list window and the 仕様 window. Shared by the
// screen tests and the screenshot program; no test framework here.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/project_data.h"
#include "lists/section_records.h"
#include "excavation/ui/loss_rate_form.h"
#include "core/program_state.h"
#include "lists/ui/list_menu.h"
#include "plan/plan_session.h"
#include "plan/ui/fsz_window.h"
#include "specs/input_defaults.h"
#include "specs/ui/shiyo_window.h"
#include "totals/ui/add_form.h"

namespace mirn::test {

// A copy of the sample project loaded into the program-wide state, with an
// empty program folder of its own.
class SampleCopy {
 public:
  SampleCopy() {
    const std::filesystem::path root = dir_.path().toStdString();
    const std::string work = (root / "work").string();
    std::filesystem::copy(std::string(MIRN_SOURCE_DIR) + "/examples/サンプル物件", work,
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directory(root / "prog");
    ProgramState& st = Program();
    st = ProgramState();
    st.WorkDir = work;
    st.WorkPath = work + "/";
    st.ProgDir = (root / "prog").string();
    st.SharedPath = st.ProgDir + "/";
    ok_ = Data_Read(st, InputDefaults()) == DataReadResult::Loaded;
  }
  bool Loaded() const { return ok_; }
  ProgramState& State() { return Program(); }

  // Computes the excavation of both earthwork floors, as the plan window's
  // calculation button does, so the totals have something to gather.
  bool ComputeExcavation() {
    plan::PlanSession s(State(), nullptr);
    if (!s.Open({}) || !s.Calculate(false).done) return false;
    s.ChangeFloor(2);
    s.store->exca.YoboriTargets.fill(1);
    const bool done = s.Calculate(false).done;
    s.Close();
    return done;
  }

 private:
  QTemporaryDir dir_;
  bool ok_ = false;
};

// Each window is opened with `owner` standing for the main window.
inline std::unique_ptr<plan::TFsz> OpenPlanWindow(ProgramState& st, QWidget* owner) {
  return std::make_unique<plan::TFsz>(st, owner);
}

// The conditions dialog as the plan window's bbItem2 opens it: `look` runs
// while it is shown, then 決定 closes it.
inline void WithConditionsDialog(plan::TFsz& plan, const std::function<void(QDialog&)>& look) {
  plan::TFsz::TestDriver() = [look](QDialog& d) {
    d.show();
    QApplication::processEvents();
    look(d);
    dynamic_cast<excavation::TLossRateForm&>(d).Button2Click();
  };
  plan.bbItem2->click();
  plan::TFsz::TestDriver() = [](QDialog& d) { d.exec(); };
}

inline std::unique_ptr<QDialog> OpenTotalsWindow(ProgramState& st, QWidget* owner) {
  return std::unique_ptr<QDialog>(totals::CreateAddForm(st, owner));
}

inline std::unique_ptr<QDialog> OpenListWindow(ProgramState& st, QWidget* owner, int kind = kKindGirder) {
  st.CurrentKind = kind;
  return std::unique_ptr<QDialog>(CreateListMenu(st, owner));
}

inline std::unique_ptr<QDialog> OpenSpecWindow(ProgramState& st, QWidget* owner) {
  return std::unique_ptr<QDialog>(CreateShiyoWindow(st, owner));
}

// A small window at the centre of the screen standing for the main window.
class StandInMainWindow : public QWidget {
 public:
  StandInMainWindow() {
    resize(665, 172);
    show();
    QApplication::processEvents();
  }
};

}  // namespace mirn::test
