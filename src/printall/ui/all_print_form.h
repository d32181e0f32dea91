#pragma once
// The print-all window: a folder tree to pick project folders from, a list
// of up to twenty picked projects, and the printer set-up and print run.
#include <QDialog>
#include <functional>

#include "core/program_state.h"
#include "printall/page_frame.h"
#include "printall/print_run.h"
#include "printall/project_picking.h"

class QLabel;
class QPushButton;

namespace mirn {

class FolderTreeView;
class StringGrid;

class Tfm_All_Print_Form : public QDialog {
  Q_OBJECT
 public:
  explicit Tfm_All_Print_Form(ProgramState& state, QWidget* owner = nullptr);
  ~Tfm_All_Print_Form() override;

  // The print sequence 印刷実行 hands the print data to (set by the
  // report's printer).
  void SetPrintSequence(PrintSequence sequence) { printSequence_ = std::move(sequence); }
  // The report printed on ThePrinter() with this window's margin and the
  // current misc-kind names; the heading's clock may be given.
  PrintSequence ReportOnThePrinter(PageClock clock = {}) const;
  // The grid rows 0..20 as the run reads them.
  std::vector<ProjectRow> ProjectRows() const;

  // Event handlers.
  void ftvp_file11Click(const std::string& folder);
  void ftvp_File11Change();
  void bt_File31Click();
  void bt_File32Click();
  void bt_File33Click();
  void bt_File34Click();
  void bt_File35Click();
  void FormResize();

  const std::string& SelectedFolder() const { return selectedFolder_; }
  int PrintLeftMargin() const { return printLeftMargin_; }

  FolderTreeView* ftvp_file11 = nullptr;
  QLabel* lbl_File11 = nullptr;
  QLabel* pn_File11 = nullptr;
  QLabel* pn_File12 = nullptr;
  QPushButton* bt_File31 = nullptr;
  QPushButton* bt_File32 = nullptr;
  QPushButton* bt_File33 = nullptr;
  QPushButton* bt_File34 = nullptr;
  QPushButton* bt_File35 = nullptr;
  StringGrid* sgr_Prt_21 = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  class GridAdapter;
  void FormCreate();

  ProgramState& state_;
  std::string selectedFolder_;
  int printLeftMargin_ = 200;
  PrintSequence printSequence_;
  std::unique_ptr<GridAdapter> adapter_;
};

// The window as the main window opens it, printing on ThePrinter().
Tfm_All_Print_Form* CreateAllPrintForm(ProgramState& state, QWidget* owner);

}  // namespace mirn
