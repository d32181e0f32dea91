#pragma once
// Message dialogs, questions and file or folder choosers. Every window and
// routine asks through Dialogs(); the program installs the Qt implementation
// (platform/ui/qt_dialogs.h), tests install ScriptedDialogs
// (platform/scripted_dialogs.h), which records what was shown and answers
// from a queue.
#include <cstdint>
#include <optional>
#include <string>

namespace mirn {

enum class DialogKind {
  Plain,         // ShowMessage: plain box with the application title
  Information,
  Warning,
  Error,
  Confirmation,
};

// YesNoDefaultNo: Yes and No, with No chosen by Enter.
enum class DialogButtons { Ok, OkCancel, YesNo, YesNoCancel, YesOnly, YesNoDefaultNo };

enum class DialogResult { Ok, Cancel, Yes, No };

struct DialogRequest {
  DialogKind kind = DialogKind::Plain;
  std::string text;
  std::string caption;  // empty: the kind's own caption ("警告", ...; Plain: the application title)
  DialogButtons buttons = DialogButtons::Ok;
  bool beep = false;    // a beep before the dialog
};

struct FileChooserRequest {
  std::string caption;
  std::string folder;    // initial folder
  std::string fileName;  // initial name
  std::string filter;    // "CSV (*.csv)|*.csv" style pairs
};

class DialogService {
 public:
  virtual ~DialogService() = default;
  virtual DialogResult Show(const DialogRequest& request) = 0;
  virtual std::optional<std::string> ChooseOpenFile(const FileChooserRequest& request) = 0;
  virtual std::optional<std::string> ChooseSaveFile(const FileChooserRequest& request) = 0;
  virtual std::optional<std::string> ChooseFolder(const FileChooserRequest& request) = 0;
  // A colour chooser offering every colour, starting on `initial`
  // (0x00BBGGRR); nullopt when the user cancelled.
  virtual std::optional<std::int32_t> ChooseColor(std::int32_t initial) = 0;
  virtual void Beep() = 0;

  // Shorthands for the common forms.
  void Message(const std::string& text) { Show({DialogKind::Plain, text, "", DialogButtons::Ok, false}); }
  void Error(const std::string& text, bool beep = true) {
    Show({DialogKind::Error, text, "", DialogButtons::Ok, beep});
  }
  void Information(const std::string& text, bool beep = false) {
    Show({DialogKind::Information, text, "", DialogButtons::Ok, beep});
  }
  DialogResult Ask(DialogKind kind, const std::string& text, DialogButtons buttons, bool beep,
                   const std::string& caption = "") {
    return Show({kind, text, caption, buttons, beep});
  }
};

// True when `answer` is one of the buttons.
bool DialogOffers(DialogButtons buttons, DialogResult answer);
// The answer of a dialog closed without a choice (Escape, the close box):
// Cancel when offered, else No, else the only button.
DialogResult DialogEscapeAnswer(DialogButtons buttons);

// The service in use. Installing nullptr restores the default, which refuses
// every dialog (throws), so an unexpected dialog in a test is never silent.
DialogService& Dialogs();
void SetDialogService(DialogService* service);

}  // namespace mirn
