#pragma once
// Stand-ins for the window side in tests that drive the project commands
// without windows: a dialog service whose choosers are cancelled, and a
// project view that does nothing.
#include <cstdint>
#include <optional>
#include <string>

#include "app/project_commands.h"
#include "platform/dialogs.h"

namespace mirn::test {

// Every chooser cancelled, no beep; Show is the test's own.
class ChoosersCancelled : public DialogService {
 public:
  std::optional<std::string> ChooseOpenFile(const FileChooserRequest&) override { return std::nullopt; }
  std::optional<std::string> ChooseSaveFile(const FileChooserRequest&) override { return std::nullopt; }
  std::optional<std::string> ChooseFolder(const FileChooserRequest&) override { return std::nullopt; }
  std::optional<std::int32_t> ChooseColor(std::int32_t) override { return std::nullopt; }
  void Beep() override {}
};

// The project dialog closed with Cancel (2); captions, menus and history
// left alone; only whether the main panel is shown is kept.
class QuietProjectView : public ProjectCommandView {
 public:
  int ShowFileForm(FileFormPage, const std::string&) override { return 2; }
  void ShowCopyForm(const std::string&) override {}
  void SetLoadedCaption() override {}
  void SetNoProjectCaption() override {}
  void ShowMainPanel(bool shown) override { shown_ = shown; }
  bool MainPanelShown() const override { return shown_; }
  void SetSaveEnabled(bool) override {}
  void SetSaveAsEnabled(bool) override {}
  void ResetHistory() override {}

 private:
  bool shown_ = false;
};

}  // namespace mirn::test
