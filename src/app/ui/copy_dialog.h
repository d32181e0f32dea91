#pragma once
// TDataCopy_Form: copies a project folder to a new folder. Stays open after
// a copy; ends by its cancel button or close box.
#include <QDialog>
#include <functional>

#include "app/project_copy_logic.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace mirn {

class FolderTreeView;

class TDataCopy_Form : public QDialog {
  Q_OBJECT
 public:
  explicit TDataCopy_Form(ProgramState& state, QWidget* owner = nullptr);

  // FormShow, then the modal loop (or the test driver when one is installed).
  void ShowModal();

  DataCopyLogic& Logic() { return logic_; }

  // What a user does, for tests and the driver.
  void ChooseSource(const std::string& folder);
  void ChoosePlace(const std::string& folder);
  void TypeFolderName(const std::string& text);

  using Driver = std::function<void(TDataCopy_Form&)>;
  static Driver& TestDriver();

  FolderTreeView* ftvp_file11 = nullptr;
  FolderTreeView* ftvp_file21 = nullptr;
  QLabel* pn_File11 = nullptr;
  QLabel* pn_File12 = nullptr;
  QLabel* pn_File21 = nullptr;
  QLineEdit* ed_File22 = nullptr;
  QPushButton* bt_File11 = nullptr;
  QPushButton* bt_File12 = nullptr;

 private:
  void Render();

  DataCopyLogic logic_;
  bool rendering_ = false;
};

}  // namespace mirn
