#pragma once
// TFileForm: the project dialog with its four pages (open, save, save as,
// delete). The caller shows one page and reads FileResult afterwards; the
// work is done by FileFormLogic.
#include <QDialog>
#include <functional>

#include "app/project_dialog_logic.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace mirn {

class FolderTreeView;
class THistoryMenu;

class TFileForm : public QDialog {
  Q_OBJECT
 public:
  TFileForm(ProgramState& state, THistoryMenu* history, QWidget* owner = nullptr);

  // Shows the page's sheet: makes it the active page.
  void ShowPage(FileFormPage page);
  // Prepares the page, shows the dialog modally and returns FileResult. With
  // a test driver installed the driver works the dialog instead of the user.
  int ShowModal();

  FileFormLogic& Logic() { return logic_; }
  FileFormPage ActivePage() const { return page_; }

  // What a user does, for tests and the driver.
  void ChooseFolder(const std::string& folder);  // in the active page's tree
  void TypeFolderName(const std::string& text);  // into ed_File31
  void Press(QPushButton* button);

  // Shown with the active page's widgets.
  std::string NameText() const;
  std::string FolderText() const;
  bool NameWarning() const;
  std::string StatusText() const;
  bool StatusWarning() const;
  std::string TreeFolder() const;

  // Called instead of the modal loop when set (tests).
  using Driver = std::function<void(TFileForm&)>;
  static Driver& TestDriver();

  // Components by their names.
  QStackedWidget* PageControl = nullptr;
  QWidget* tbs_Page10 = nullptr;
  QWidget* tbs_Page20 = nullptr;
  QWidget* tbs_Page30 = nullptr;
  QWidget* tbs_Page40 = nullptr;
  FolderTreeView* ftvp_file11 = nullptr;
  FolderTreeView* ftvp_file21 = nullptr;
  FolderTreeView* ftvp_file31 = nullptr;
  FolderTreeView* ftvp_file41 = nullptr;
  QLabel* pn_File11 = nullptr;
  QLabel* pn_File12 = nullptr;
  QLabel* pn_File21 = nullptr;
  QLabel* pn_File22 = nullptr;
  QLabel* pn_File31 = nullptr;
  QLabel* pn_File41 = nullptr;
  QLabel* pn_File42 = nullptr;
  QLabel* lbl_File31 = nullptr;
  QLineEdit* ed_File31 = nullptr;
  QPushButton* bt_File11 = nullptr;
  QPushButton* bt_File12 = nullptr;
  QPushButton* bt_File21 = nullptr;
  QPushButton* bt_File22 = nullptr;
  QPushButton* bt_File23 = nullptr;
  QPushButton* bt_File31 = nullptr;
  QPushButton* bt_File32 = nullptr;
  QPushButton* bt_File33 = nullptr;
  QPushButton* bt_File41 = nullptr;
  QPushButton* bt_File42 = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildPages();
  void Render();
  void Run(bool (FileFormLogic::*handler)());
  FolderTreeView* Tree() const;
  QLabel* NamePanel() const;
  QLabel* FolderPanel() const;

  ProgramState& st_;
  FileFormLogic logic_;
  FileFormPage page_ = FileFormPage::Open;
  bool rendering_ = false;
};

// A sunken status panel in the normal look.
QLabel* MakePanel(QWidget* parent);
// The warning and normal looks of the status panels.
void SetPanelLook(QLabel* panel, bool warning, bool buttonFace = false);

}  // namespace mirn
