/*
 * Connects the project commands to the main window's dialogs and its recent-projects menu. A
 * history pick goes to the commands, which call back through the view methods to show a form.
 */
#include "app/ui/project_commands_ui.h"

#include "app/ui/copy_dialog.h"
#include "app/ui/history_menu.h"
#include "app/ui/project_dialog.h"
#include "platform/settings.h"

namespace mirn {

MainWindowProjectCommands::MainWindowProjectCommands(TSecondMenu& window)
    : window_(window), commands_(window.State(), *this), history_(std::make_unique<THistoryMenu>()) {
  history_->KeyName = "MirnMenu";
  history_->SectionName = "HistoryFile";
  history_->SetTargetMenuItem(window.HistoryAnchor());
  history_->OnHistorySelected = [this](THistoryMenu*, const std::string& fileName) {
    commands_.HistoryMenu1HistorySelected(fileName);
  };
  history_->SetActive(true);
}

// Defined here because the unique_ptr needs the complete THistoryMenu to delete it.
MainWindowProjectCommands::~MainWindowProjectCommands() = default;

int MainWindowProjectCommands::ShowFileForm(FileFormPage page, const std::string& caption) {
  TFileForm form(window_.State(), history_.get(), &window_);
  form.setWindowTitle(QString::fromStdString(caption));
  form.ShowPage(page);
  return form.ShowModal();
}

void MainWindowProjectCommands::ShowCopyForm(const std::string& caption) {
  TDataCopy_Form form(window_.State(), &window_);
  form.setWindowTitle(QString::fromStdString(caption));
  form.ShowModal();
}

void MainWindowProjectCommands::ResetHistory() {
  // The menu is inactive while its stored key is deleted, then activated again on the emptied
  // store.
  history_->SetActive(false);
  settings::DeleteKey("MirnMenu");
  history_->SetActive(true);
}

MainWindowProjectCommands& InstallProjectCommands(TSecondMenu& window) {
  auto commands = std::make_unique<MainWindowProjectCommands>(window);
  // Taken before the move; it stays valid because ownership moves, not the object.
  MainWindowProjectCommands& ref = *commands;
  window.SetProjectCommands(std::move(commands));
  return ref;
}

}  // namespace mirn
