#pragma once
// The main window with a sample project open (the compressed multi-floor
// one unless told) and the plan window registered for "Earth Work"; the
// conditions dialog is confirmed (決定) whenever the plan window opens it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>
#include <QLineEdit>
#include <string>

#include "app/ui/placeholder_windows.h"
#include "excavation/ui/loss_rate_form.h"
#include "plan/ui/fsz_window.h"
#include "project/project_rig.h"

namespace mirn {

using plan::TFsz;

// A project folder written beforehand (several by one fixture-writer call),
// copied in as the project to open.
struct WrittenProject {
  std::string folder;
};

struct WindowRig {
  explicit WindowRig(const std::string& fixture = "project-multi-lzh") {
    rig.window->WMNewProject();
    Open(rig.MakeProject("sample", fixture));
  }
  explicit WindowRig(const WrittenProject& written) {
    rig.window->WMNewProject();
    const std::string folder = rig.projects + "/sample";
    files::CreateFolder(folder);
    test::CopyFiles(written.folder, folder);
    Open(folder);
  }
  ~WindowRig() {
    SetWorkWindowFactory(WorkWindow::Fsz, nullptr);
    TFsz::TestDriver() = [](QDialog& d) { d.exec(); };
  }
  std::string Work() const { return project + "/Tmp"; }

  test::ProjectRig rig;
  std::string project;
  int conditionDialogs = 0;
  std::string groundLevel;  // typed into the conditions dialog when set (mm)

 private:
  void Open(const std::string& folder) {
    project = folder;
    rig.ScriptOpen(project);
    rig.window->mn_Smn_102Click();
    SetWorkWindowFactory(WorkWindow::Fsz, [this](QWidget* owner) -> QDialog* {
      return new TFsz(rig.window->State(), owner);
    });
    TFsz::TestDriver() = [this](QDialog& d) {
      auto* form = dynamic_cast<excavation::TLossRateForm*>(&d);
      ASSERT_NE(form, nullptr);
      ++conditionDialogs;
      form->show();
      if (!groundLevel.empty()) form->edGLatSite->setText(QString::fromStdString(groundLevel));
      QCoreApplication::processEvents();
      form->Button2Click();  // 決定
    };
  }
};

// Opens the plan window by "Earth Work", runs `body` on it and closes it.
inline void WithPlanWindow(WindowRig& w, const std::function<void(TFsz&)>& body) {
  bool ran = false;
  w.rig.window->SetModalRunner([&](QDialog& window) {
    auto* fsz = dynamic_cast<TFsz*>(&window);
    ASSERT_NE(fsz, nullptr);
    fsz->show();
    QCoreApplication::processEvents();
    ran = true;
    body(*fsz);
    fsz->close();
  });
  w.rig.window->Button2Click();
  EXPECT_TRUE(ran);
}

// The project as saved (its files alone) opened afresh from a copy.
inline void OpenSavedCopy(WindowRig& w, const std::string& name) {
  const std::string copy = w.rig.projects + "/" + name;
  ASSERT_TRUE(files::CreateFolder(copy));
  for (const auto& file : test::FileNames(w.project)) {
    if (files::FolderExists(w.project + "/" + file)) continue;
    ASSERT_TRUE(files::CopyFile(w.project + "/" + file, copy + "/" + file)) << file;
  }
  w.project = copy;
  w.rig.ScriptOpen(copy);
  w.rig.window->mn_Smn_102Click();
}

// Runs `body` on the plan window with floor 1 computed.
inline void WithComputedFloorOne(WindowRig& w, const std::function<void(TFsz&)>& body) {
  WithPlanWindow(w, [&](TFsz& fsz) {
    fsz.bbItem2->click();
    fsz.bbItem6->click();
    ASSERT_TRUE(fsz.Session().Computed());
    body(fsz);
  });
}

}  // namespace mirn
