/*
 * Joins the two sides of the project commands in one object: as handler it receives the main
 * window's menu requests and passes them to ProjectCommands, and as view it carries out what those
 * commands ask of the window. The window owns the object once it is installed, while the object
 * keeps a plain reference back to the window.
 */
#pragma once
// The project commands installed in the main window: the File menu's
// handlers, the recent-projects menu HistoryMenu1 and the project dialogs.
#include <memory>

#include "app/project_commands.h"
#include "app/ui/second_menu.h"

namespace mirn {

// A forward declaration is enough for the pointer member, but the destructor must then be defined
// where the type is complete.
class THistoryMenu;

class MainWindowProjectCommands : public ProjectCommandHandler, public ProjectCommandView {
 public:
  explicit MainWindowProjectCommands(TSecondMenu& window);
  ~MainWindowProjectCommands() override;

  ProjectCommands& Commands() { return commands_; }
  THistoryMenu& HistoryMenu1() { return *history_; }

  // ProjectCommandHandler
  void NewProject() override { commands_.mn_Smn_101Click(); }
  void OpenProject() override { commands_.mn_Smn_102Click(); }
  void ClearHistory() override { commands_.mn_Smn_111Click(); }
  void SaveProject() override { commands_.mn_Smn_121Click(); }
  void SaveProjectAs() override { commands_.mn_Smn_122Click(); }
  void CopyProject() override { commands_.mn_Smn_181Click(); }
  void DeleteProject() override { commands_.mn_Smn_182Click(); }
  // Returning false makes the main window ignore the close and stay open.
  bool CloseRequested() override { return commands_.FormClose(); }

  // ProjectCommandView
  int ShowFileForm(FileFormPage page, const std::string& caption) override;
  void ShowCopyForm(const std::string& caption) override;
  void SetLoadedCaption() override { window_.SetLoadedCaption(); }
  void SetNoProjectCaption() override { window_.SetNoProjectCaption(); }
  void ShowMainPanel(bool shown) override { window_.ShowMainPanel(shown); }
  bool MainPanelShown() const override { return window_.MainPanelShown(); }
  void SetSaveEnabled(bool enabled) override { window_.SetSaveEnabled(enabled); }
  void SetSaveAsEnabled(bool enabled) override { window_.SetSaveAsEnabled(enabled); }
  void ResetHistory() override;

 private:
  TSecondMenu& window_;
  ProjectCommands commands_;
  // Declared last, so it is destroyed before the commands that its selection callback uses.
  std::unique_ptr<THistoryMenu> history_;
};

// Installs the project commands in the main window and returns them.
MainWindowProjectCommands& InstallProjectCommands(TSecondMenu& window);

}  // namespace mirn
