/*
 * Lets the user pick project folders from a tree into a grid and starts the print run on them. A
 * change in the tree sets selectedFolder_ and refreshes the information panels; the pick button
 * hands that folder to PickProject, which writes to the grid through GridAdapter. The window keeps
 * no second copy of the picked projects: ProjectRows reads them back from the grid when printing
 * starts. The constructor leaves printSequence_ empty, and CreateAllPrintForm fills it with the
 * report.
 */
#include "printall/ui/all_print_form.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "core/text_helpers.h"
#include "platform/printer.h"
#include "printall/report_print.h"
#include "platform/ui/fit_to_content.h"
#include "platform/ui/folder_tree.h"
#include "platform/ui/string_grid.h"
#include "platform/ui/system_printer.h"

namespace mirn {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QLabel* MakePanel(QWidget* parent) {
  auto* p = new QLabel(parent);
  p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // Without this the label would not paint the white background set below.
  p->setAutoFillBackground(true);
  QPalette pal = p->palette();
  pal.setColor(QPalette::Window, Qt::white);
  p->setPalette(pal);
  p->setFixedSize(264, 20);
  return p;
}

}  // namespace

// Puts the name in column 1 and the folder in column 2. Column 0 holds the row numbers and is not
// reachable through this interface, so picking and clearing cannot change them. The grid pointer
// is not owned; the window's widget tree owns the grid.
class Tfm_All_Print_Form::GridAdapter : public ProjectGrid {
 public:
  explicit GridAdapter(StringGrid* grid) : grid_(grid) {}
  std::string Name(int row) const override { return grid_->Cells(1, row); }
  std::string Folder(int row) const override { return grid_->Cells(2, row); }
  void SetRow(int row, const std::string& name, const std::string& folder) override {
    grid_->SetCells(1, row, name);
    grid_->SetCells(2, row, folder);
  }
  int CurrentRow() const override { return grid_->Row(); }
  // Keeps the current column but moves off column 0, which is a fixed column.
  void SetCurrentRow(int row) override { grid_->SetCurrent(grid_->Col() < 1 ? 1 : grid_->Col(), row); }

 private:
  StringGrid* grid_;
};

Tfm_All_Print_Form::Tfm_All_Print_Form(ProgramState& state, QWidget* owner) : QDialog(owner), state_(state) {
  setObjectName("fm_All_Print_Form");
  setWindowTitle("fm_All_Print_Form");
  setFont(QFont("ＭＳ Ｐゴシック", 9));
  ResizeWithinScreen(*this, {630, 414});

  auto* outer = new QHBoxLayout(this);
  auto* pn_Prt_10 = new QWidget(this);
  pn_Prt_10->setObjectName("pn_Prt_10");
  pn_Prt_10->setFixedWidth(289);
  auto* left = new QVBoxLayout(pn_Prt_10);
  left->setContentsMargins(0, 0, 0, 0);
  auto* lbl_File30 = new QLabel("物件の存在する場所を指定して下さい。", pn_Prt_10);
  lbl_File30->setFixedHeight(18);
  left->addWidget(lbl_File30);
  left->addWidget(ftvp_file11 = new FolderTreeView(pn_Prt_10), 1);
  auto* grp = new QGroupBox(pn_Prt_10);
  grp->setObjectName("grp_File30");
  grp->setFixedHeight(186);
  auto* g = new QVBoxLayout(grp);
  g->addWidget(lbl_File11 = new QLabel(grp));
  lbl_File11->setAlignment(Qt::AlignCenter);
  lbl_File11->setAutoFillBackground(true);
  g->addWidget(new QLabel("物件名", grp));
  g->addWidget(pn_File11 = MakePanel(grp));
  g->addWidget(new QLabel("ﾌｫﾙﾀﾞｰ名　（指定したﾌｫﾙﾀﾞｰの中に作成します。）", grp));
  g->addWidget(pn_File12 = MakePanel(grp));
  auto* row1 = new QHBoxLayout;
  row1->addWidget(bt_File31 = new QPushButton("物件決定", grp));
  row1->addWidget(bt_File32 = new QPushButton("物件取消", grp));
  row1->addWidget(bt_File33 = new QPushButton("ｷｬﾝｾﾙ", grp));
  g->addLayout(row1);
  auto* row2 = new QHBoxLayout;
  row2->addWidget(bt_File34 = new QPushButton("ﾌﾟﾘﾝﾀｰ設定", grp));
  row2->addWidget(bt_File35 = new QPushButton("印刷実行", grp));
  g->addLayout(row2);
  left->addWidget(grp);
  // The design sizes, or what the texts need in the window's font.
  grp->setFixedHeight(std::max(186, grp->minimumSizeHint().height()));
  pn_Prt_10->setFixedWidth(std::max(289, pn_Prt_10->minimumSizeHint().width()));
  outer->addWidget(pn_Prt_10);
  outer->addWidget(sgr_Prt_21 = new StringGrid(this), 1);
  // Buttons in a QDialog are auto-default, so without this Enter pressed in the tree or the grid
  // could trigger one of them.
  for (QPushButton* b : {bt_File31, bt_File32, bt_File33, bt_File34, bt_File35}) b->setAutoDefault(false);
  bt_File31->setObjectName("bt_File31");
  bt_File32->setObjectName("bt_File32");
  bt_File33->setObjectName("bt_File33");
  bt_File34->setObjectName("bt_File34");
  bt_File35->setObjectName("bt_File35");

  adapter_ = std::make_unique<GridAdapter>(sgr_Prt_21);
  connect(ftvp_file11, &FolderTreeView::FolderChanged, this,
          [this](const QString& path) { ftvp_file11Click(path.toStdString()); });
  connect(bt_File31, &QPushButton::clicked, this, [this] { bt_File31Click(); });
  connect(bt_File32, &QPushButton::clicked, this, [this] { bt_File32Click(); });
  connect(bt_File33, &QPushButton::clicked, this, [this] { bt_File33Click(); });
  connect(bt_File34, &QPushButton::clicked, this, [this] { bt_File34Click(); });
  connect(bt_File35, &QPushButton::clicked, this, [this] { bt_File35Click(); });
  // A double-click on a folder picks it.
  connect(ftvp_file11, &QTreeView::doubleClicked, this, [this] { bt_File31Click(); });
  sgr_Prt_21->onDrawCell = [this](Canvas& canvas, int col, int row, const Rect& cell) {
    const std::string text = sgr_Prt_21->Cells(col, row);
    if (row == 0 || col == 0) {
      canvas.SetBrushColour(colours::BtnFace);
      canvas.SetBrushStyle(BrushStyle::Solid);
      canvas.FillRect(cell);
      canvas.SetFontSize(std::max(1, FitFontToRect(canvas, cell, text) + 1));
      canvas.DrawText(cell, text, text_format::Center | text_format::VCenter | text_format::SingleLine);
      return true;
    }
    // An empty cell is left undrawn here and reported with false. Filled cells are painted white
    // whether or not their row is selected.
    if (text.empty()) return false;
    canvas.SetBrushColour(colours::White);
    canvas.SetBrushStyle(BrushStyle::Solid);
    canvas.FillRect(cell);
    Rect r = cell;
    r.left += 2;
    canvas.DrawText(r, text, text_format::Left | text_format::VCenter | text_format::SingleLine);
    return true;
  };
  FormCreate();
}

// Defined here because the unique_ptr needs the full GridAdapter, which the header only declares.
Tfm_All_Print_Form::~Tfm_All_Print_Form() = default;

void Tfm_All_Print_Form::FormCreate() {
  sgr_Prt_21->SetColCount(3);
  sgr_Prt_21->SetRowCount(kProjectGridRows);
  sgr_Prt_21->SetFixedCols(1);
  sgr_Prt_21->SetFixedRows(1);
  sgr_Prt_21->SetRowSelect(true);
  sgr_Prt_21->SetRangeSelect(true);
  sgr_Prt_21->SetCells(1, 0, "物件名");
  sgr_Prt_21->SetCells(2, 0, "フォルダー名");
  for (int row = 1; row < kProjectGridRows; ++row) sgr_Prt_21->SetCells(0, row, ZeroPad(3, row));
  sgr_Prt_21->SetCurrent(1, 1);
  printLeftMargin_ = 200;
  selectedFolder_ = PrintAllStartFolder(state_);
  if (!selectedFolder_.empty()) ftvp_file11->SelectFolder(Q(selectedFolder_));
  // Called directly so that the panels are set even when there is no start folder and the tree is
  // not touched.
  ftvp_File11Change();
  FormResize();
}

void Tfm_All_Print_Form::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

void Tfm_All_Print_Form::FormResize() {
  // A resize can arrive while the constructor is still running and the grid does not exist yet.
  if (!sgr_Prt_21) return;
  // The columns share ten of eleven parts as 1 : 4 : 5. A grid 330 wide gives w = 30 and widths
  // 30, 120 and 150, with 30 left over.
  const int w = sgr_Prt_21->width() / 11;
  sgr_Prt_21->SetColWidths(0, w);
  sgr_Prt_21->SetColWidths(1, 4 * w);
  sgr_Prt_21->SetColWidths(2, 5 * w);
  // A name or folder longer than its share widens its column.
  sgr_Prt_21->WidenColToTexts(1);
  sgr_Prt_21->WidenColToTexts(2);
}

std::vector<ProjectRow> Tfm_All_Print_Form::ProjectRows() const {
  // Entry 0 stays empty so that an index into the result equals the grid row.
  std::vector<ProjectRow> rows(kProjectGridRows);
  for (int r = 1; r < kProjectGridRows; ++r) rows[static_cast<std::size_t>(r)] = {adapter_->Name(r), adapter_->Folder(r)};
  return rows;
}

void Tfm_All_Print_Form::ftvp_file11Click(const std::string& folder) {
  selectedFolder_ = folder;
  // The comparison keeps the tree from being asked to select the folder it has just reported. The
  // call matters when the handler is run directly with another folder.
  if (ftvp_file11->CurrentFolder() != Q(folder)) ftvp_file11->SelectFolder(Q(folder));
  ftvp_File11Change();
}

void Tfm_All_Print_Form::ftvp_File11Change() {
  const FolderInfo info = ReadFolderInfo(selectedFolder_);
  QPalette pal = lbl_File11->palette();
  // No selection is treated as neutral, not as a missing project, so the red warning appears only
  // for a chosen folder without one. The neutral colours are set again each time because the
  // palette may still hold red and white.
  if (info.hasProject || selectedFolder_.empty()) {
    pn_File11->setText(Q(info.name));
    lbl_File11->clear();
    pal.setColor(QPalette::Window, palette().color(QPalette::Button));
    pal.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
  } else {
    pn_File11->clear();
    lbl_File11->setText(kNoProjectStatus);
    pal.setColor(QPalette::Window, Qt::red);
    pal.setColor(QPalette::WindowText, Qt::white);
  }
  lbl_File11->setPalette(pal);
  pn_File12->setText(Q(selectedFolder_.empty() ? "" : info.lastPart));
}

void Tfm_All_Print_Form::bt_File31Click() {
  if (PickProject(*adapter_, selectedFolder_)) {
    FormResize();
    sgr_Prt_21->viewport()->update();
  }
}

void Tfm_All_Print_Form::bt_File32Click() {
  const GridRect sel = sgr_Prt_21->Selection();
  if (sel.top < 0) return;
  ClearProjectRows(*adapter_, sel.top, sel.bottom);
  // Starts from the base widths again, so a column widened for a cleared long text can shrink.
  FormResize();
  sgr_Prt_21->viewport()->update();
}

void Tfm_All_Print_Form::bt_File33Click() { reject(); }

void Tfm_All_Print_Form::bt_File34Click() { RunPrinterSetupDialog(this); }

void Tfm_All_Print_Form::bt_File35Click() {
  RunPrintAll({ProjectRows(), {state_.MiscNames.ZatsuName1, state_.MiscNames.ZatsuName2, state_.MiscNames.ZatsuName3}},
              printSequence_);
}

Tfm_All_Print_Form* CreateAllPrintForm(ProgramState& state, QWidget* owner) {
  auto* form = new Tfm_All_Print_Form(state, owner);
  form->SetPrintSequence(form->ReportOnThePrinter());
  return form;
}

PrintSequence Tfm_All_Print_Form::ReportOnThePrinter(PageClock clock) const {
  PageContext context;
  context.leftMargin = printLeftMargin_;
  context.clock = std::move(clock);
  context.miscNames = {state_.MiscNames.ZatsuName1, state_.MiscNames.ZatsuName2, state_.MiscNames.ZatsuName3};
  // The context is captured by value, so the sequence keeps the margin and names from the time of
  // this call and does not refer to the window. The page count from Lvl_All_Print is not passed
  // on.
  return [context](const TProjectListRec& list, const TPrintDataRec& data) {
    Lvl_All_Print(ThePrinter(), list, data, context);
  };
}

}  // namespace mirn
