#pragma once
// A main window with the project commands installed, a program folder and a
// projects folder under a fresh temporary folder, the settings store and the
// dialogs redirected, and scripts for the project dialogs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/project_folder_ops.h"
#include "app/ui/copy_dialog.h"
#include "app/ui/project_commands_ui.h"
#include "app/ui/project_dialog.h"
#include "app/ui/second_menu.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "platform/ui/folder_tree.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn::test {

struct ShownForm {
  std::string caption;
  int page = -1;  // -1: the copy dialog
};

class ProjectRig {
 public:
  ProjectRig() {
    files::CreateFolder(prog);
    files::CreateFolder(projects);
    settings::SetSettingsFile(root / "registry.ini");
    TFileForm::TestDriver() = [this](TFileForm& f) {
      shown.push_back({f.windowTitle().toStdString(), static_cast<int>(f.ActivePage())});
      if (fileScript.empty()) {
        ADD_FAILURE() << "project dialog not expected: " << shown.back().caption;
        return;
      }
      auto step = std::move(fileScript.front());
      fileScript.pop_front();
      step(f);
    };
    TDataCopy_Form::TestDriver() = [this](TDataCopy_Form& f) {
      shown.push_back({f.windowTitle().toStdString(), -1});
      if (copyScript.empty()) {
        ADD_FAILURE() << "copy dialog not expected";
        return;
      }
      auto step = std::move(copyScript.front());
      copyScript.pop_front();
      step(f);
    };
    window = std::make_unique<TSecondMenu>(prog, /*postNewProject=*/false);
    commands = &InstallProjectCommands(*window);
  }

  ~ProjectRig() {
    window.reset();
    TFileForm::TestDriver() = nullptr;
    TDataCopy_Form::TestDriver() = nullptr;
    ResetFolderOps();
    settings::SetSettingsFile("");
    EXPECT_TRUE(fileScript.empty()) << "project dialog scripts left unused";
    EXPECT_TRUE(copyScript.empty()) << "copy dialog scripts left unused";
  }

  ProgramState& St() { return window->State(); }
  std::string Caption() const { return window->windowTitle().toStdString(); }
  bool SaveEnabled() const { return window->MenuItem("mn_Smn_121")->isEnabled(); }
  bool SaveAsEnabled() const { return window->MenuItem("mn_Smn_122")->isEnabled(); }
  bool PanelShown() const { return window->MainPanelShown(); }
  // Runs calls posted to the window (the New after a missing project).
  void RunPosted() { QCoreApplication::processEvents(); }

  // A project folder written by the fixture writer.
  std::string MakeProject(const std::string& name, const std::string& command = "project-footing") {
    std::string folder = projects + "/" + name;
    RunFixtureWriter({command, folder});
    return folder;
  }

  // Script of the next open page: pick the folder in the tree, click 開く.
  void ScriptOpen(const std::string& folder) {
    fileScript.push_back([folder](TFileForm& f) {
      QModelIndex at = f.ftvp_file11->IndexOfFolder(QString::fromStdString(folder));
      ASSERT_TRUE(at.isValid()) << folder;
      f.ftvp_file11->setCurrentIndex(at);
      EXPECT_EQ(f.Logic().SelectedFolder(), folder);
      f.bt_File11->click();
    });
  }

  TempDir root;
  std::string prog = root / "prog";
  std::string projects = root / "projects";
  ScopedDialogs dialogs;
  std::deque<std::function<void(TFileForm&)>> fileScript;
  std::deque<std::function<void(TDataCopy_Form&)>> copyScript;
  std::vector<ShownForm> shown;
  std::unique_ptr<TSecondMenu> window;
  MainWindowProjectCommands* commands = nullptr;
};

// A warning question of the project commands (with a beep).
inline DialogExpectation Warn(DialogResult answer, const std::string& text, DialogButtons buttons) {
  DialogExpectation e;
  e.answer = answer;
  e.text = text;
  e.kind = DialogKind::Warning;
  e.buttons = buttons;
  e.beep = true;
  return e;
}

// Plain files of a folder with their bytes and modification times.
struct FileState {
  std::string name;
  Bytes data;
  std::int64_t mtime = 0;
  bool operator==(const FileState&) const = default;
};

inline void PrintTo(const FileState& f, std::ostream* os) {
  *os << f.name << " (" << f.data.size() << " bytes, mtime " << f.mtime << ")";
}

// Without the archive a compressed save leaves in the working folder.
inline std::vector<FileState> FolderState(const std::string& folder) {
  std::vector<FileState> out;
  for (const auto& e : files::ListFiles(folder)) {
    if (e.hidden || e.name == "MirnData.Lzh") continue;
    out.push_back({e.name, *files::ReadFile(files::Join(folder, e.name)), e.mtime});
  }
  return out;
}

inline std::vector<std::string> FileNames(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& e : files::ListFiles(folder))
    if (!e.hidden) out.push_back(e.name);
  return out;
}

}  // namespace mirn::test
