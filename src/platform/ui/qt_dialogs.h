#pragma once
// The dialog service of the program: message boxes with the button texts of
// the Windows edition, file and folder choosers.
#include <QString>
#include <QWidget>

#include "platform/dialogs.h"

namespace mirn {

class QtDialogs : public DialogService {
 public:
  // Dialogs are shown over `parent` (or the active window when null).
  explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  DialogResult Show(const DialogRequest& request) override;
  std::optional<std::string> ChooseOpenFile(const FileChooserRequest& request) override;
  std::optional<std::string> ChooseSaveFile(const FileChooserRequest& request) override;
  std::optional<std::string> ChooseFolder(const FileChooserRequest& request) override;
  std::optional<std::int32_t> ChooseColor(std::int32_t initial) override;
  void Beep() override;

 private:
  QWidget* Parent() const;
  QWidget* parent_;
};

// Loads Qt's own translations into Japanese, the program's language, so
// that the file choosers and the printer dialogs Qt draws speak it too;
// false when they are not installed (the dialogs then stay in English).
bool InstallQtTranslations();

// Message text as a label shows it: "\r\n" and a lone "\r" break the line.
QString DialogDisplayText(const std::string& text);
// "CSV (*.csv)|*.csv|すべて (*.*)|*.*" to Qt's "CSV (*.csv);;すべて (*.*)".
QString QtFileFilter(const std::string& filter);

}  // namespace mirn
