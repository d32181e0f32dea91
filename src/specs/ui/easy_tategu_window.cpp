/*
 * Runs the dialog for entering a floor's wall openings in bulk, from pick lists, a keypad and
 * radio buttons above an editable grid. The data lives in grid_; the StringGrid shows it, and
 * TakeCell carries typed text back. Enter and nearly every pick change one cell of grid_ and then
 * go through EnterCell, which runs the model's own Enter and redraws with ShowGrid. Load and Save
 * choose their file by state_.CurrentFloor, so a floor change has to save before it sets the new
 * floor. Closing passes through done, which asks first and then saves.
 */
#include "specs/ui/easy_tategu_window.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <stdexcept>

#include "lists/section_records.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/ui/string_grid.h"
#include "specs/openings.h"

namespace mirn {

namespace {
QString U(const std::string& s) { return QString::fromStdString(s); }
// Index 0 is a filler so that the index equals the pad number: pad 10 shows A, pad 15 shows F.
// PadClick stores the same text in the grid.
constexpr const char* kPadCaptions[16] = {"", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F"};
// Grid column of each radio group. HandleGridKey goes the other way with column - 11, so the four
// must stay consecutive.
constexpr int kRadioColumn[4] = {11, 12, 13, 14};

// Wall names and their reference lines (name/K1.K2本V1.V2/... of the three
// opening bars) from the wall list.
void LoadWallBars(const std::string& workPath, const TInputDefaultsRec& names, std::vector<std::string>& walls,
                  std::vector<std::string>& lines) {
  // Without the count file or the wall list both vectors stay as they were passed in.
  auto counts = files::ReadFile(workPath + "SecNumLstNew.mrn");
  if (!counts) return;
  // A short file is padded with zeros to a full record, so counts it lacks read as 0.
  counts->resize(TSectionCountsRec::kSize, 0);
  const TSectionCountsRec c(*counts);
  auto list = files::ReadFile(workPath + "WallLstNew.mrn");
  if (!list) return;
  for (int i = 0; i < c.Count(TSectionCountsRec::kWalls); ++i) {
    const std::size_t at = TWallSecRec::kSize * static_cast<std::size_t>(i);
    // Stops at the first record the file does not hold whole, even when the count promises more.
    if (at + TWallSecRec::kSize > list->size()) break;
    const TWallSecRec w(std::span<const std::uint8_t>(list->data() + at, TWallSecRec::kSize));
    std::string line = w.Name() + "/";
    for (std::size_t e = 7; e <= 9; ++e) {
      const TRebarEntryRec r = w.Rebar(e);
      line += names.RebarName(r.Kind1()) + "." + names.RebarName(r.Kind2()) + "本" + std::to_string(r.Value1()) + "." +
              std::to_string(r.Value2()) + "/";
    }
    // Both vectors grow together, so one index means the same wall in each.
    walls.push_back(w.Name());
    lines.push_back(line);
  }
}
}  // namespace

// state and names are kept by reference and must outlive the dialog. The widgets belong to their
// Qt parents and need no delete here.
TEasyTategu::TEasyTategu(ProgramState& state, const TInputDefaultsRec& names, QWidget* owner)
    : QDialog(owner), state_(state), names_(names), grid_(names) {
  setObjectName("EasyTategu");
  setWindowTitle(U(kCaption));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  root->addLayout(top);
  cbTateguKai = new QComboBox(this);
  cbTateguKai->setObjectName("cbTateguKai");
  cbTateguCopy = new QComboBox(this);
  cbTateguCopy->setObjectName("cbTateguCopy");
  Button1 = new QPushButton(U("印刷"), this);
  Button1->setObjectName("Button1");
  top->addWidget(new QLabel(U("階"), this));
  top->addWidget(cbTateguKai);
  top->addWidget(new QLabel(U("階コピー"), this));
  top->addWidget(cbTateguCopy);
  top->addWidget(Button1);
  top->addStretch(1);

  auto* picks = new QHBoxLayout;
  root->addLayout(picks);
  auto list = [&](const char* name, int width) {
    auto* l = new QListWidget(this);
    l->setObjectName(name);
    l->setFixedWidth(width);
    l->setFixedHeight(150);
    picks->addWidget(l);
    return l;
  };
  lbTateguName = list("lbTateguName", 90);
  lbTateguWall = list("lbTateguWall", 90);
  auto* pad = new QWidget(this);
  auto* pg = new QGridLayout(pad);
  pg->setSpacing(2);
  for (int p = 1; p <= 15; ++p) {
    auto* l = new QLabel(kPadCaptions[p], pad);
    l->setObjectName(QString("pn%1").arg(p));
    l->setAlignment(Qt::AlignCenter);
    l->setFixedSize(24, 22);
    l->setAutoFillBackground(true);
    l->setStyleSheet("background: silver; border: 1px solid gray");
    // A QLabel has no click signal, so the mouse release is caught in eventFilter.
    l->installEventFilter(this);
    pads[static_cast<std::size_t>(p)] = l;
    // Laid out like a numeric keypad: pad 1 goes to row 2, column 0 and pad 7 to row 0, column 0.
    // D, E and F fill the bottom row.
    if (p <= 9) pg->addWidget(l, 2 - (p - 1) / 3, (p - 1) % 3);
    else if (p <= 12) pg->addWidget(l, 3 + (12 - p), 3);  // C, B, A top to bottom
    else pg->addWidget(l, 6, p - 13);
  }
  picks->addWidget(pad);
  lbNum = list("lbNum", 50);
  lbKei = list("lbKei", 220);
  lbHonsu = list("lbHonsu", 50);
  const char* groupTitles[4] = {"縦補強長", "コンクリート控除", "型枠控除", "鉄筋控除"};
  for (int g = 0; g < 4; ++g) {
    auto* box = new QGroupBox(U(groupTitles[g]), this);
    auto* bl = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    // An exclusive group would not let Load clear the checked button. RadioClick therefore keeps a
    // single button checked by hand, and checks it again when a second click has turned it off.
    group->setExclusive(false);
    const std::vector<const char*> items =
        g == 0 ? std::vector<const char*>{"１．開口縦サイズ＋定着", "２．階高＋継手１ヶ所", "３．階高"}
               : std::vector<const char*>{"０：しない", "１：する"};
    for (std::size_t i = 0; i < items.size(); ++i) {
      auto* rb = new QRadioButton(U(items[i]), box);
      group->addButton(rb, static_cast<int>(i));
      bl->addWidget(rb);
    }
    // idClicked comes from clicks and not from setChecked, so lighting buttons in Load or
    // HandleGridKey does not write to the grid.
    connect(group, &QButtonGroup::idClicked, this, [this, g](int id) { RadioClick(g, id); });
    radios[static_cast<std::size_t>(g)] = group;
    picks->addWidget(box);
  }
  picks->addStretch(1);

  auto* split = new QSplitter(Qt::Vertical, this);
  sgrEasyTategu = new StringGrid(split);
  sgrEasyTategu->setObjectName("sgrEasyTategu");
  sgrEasyTategu->SetColCount(kEasyColumns);
  sgrEasyTategu->SetFixedCols(1);
  sgrEasyTategu->SetFixedRows(1);
  sgrEasyTategu->SetEditing(true);
  sgrEasyTategu->SetRangeSelect(true);
  Memo1 = new QPlainTextEdit(split);
  Memo1->setObjectName("Memo1");
  root->addWidget(split, 1);

  // HandleGridKey sees each key reported here, but only Enter and Shift+Delete return true; other
  // keys return false even if they changed the radio buttons.
  sgrEasyTategu->onKeyDown = [this](int key, Qt::KeyboardModifiers m) {
    HandleGridKey(key, m & Qt::ShiftModifier);
    return key == Qt::Key_Return || key == Qt::Key_Enter || (key == Qt::Key_Delete && (m & Qt::ShiftModifier));
  };
  // Keeps the model's cursor on the cell the user moved to, since the pick handlers write to
  // grid_.row.
  sgrEasyTategu->onCellMoved = [this](int c, int r) {
    grid_.col = c;
    grid_.row = r;
  };
  connect(lbTateguName, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { PickTateguName(lbTateguName->row(i)); });
  connect(lbTateguWall, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { PickWall(lbTateguWall->row(i)); });
  connect(lbNum, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { PickNum(lbNum->row(i)); });
  connect(lbKei, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { PickKei(lbKei->row(i)); });
  connect(lbHonsu, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { PickHonsu(lbHonsu->row(i)); });
  // activated fires on a user's choice only, so setCurrentIndex in FormShow and cbTateguCopyClick
  // starts no save, load or copy.
  connect(cbTateguKai, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { cbTateguKaiChange(i); });
  connect(cbTateguCopy, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { cbTateguCopyClick(i); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  resize(1200, 720);
}

// The form is filled on the first show only; filling it again on a later show would reload the
// file over unsaved entries.
void TEasyTategu::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
}

bool TEasyTategu::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    for (int p = 1; p <= 15; ++p) {
      if (watched == pads[static_cast<std::size_t>(p)]) {
        PadClick(p);
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TEasyTategu::FormShow() {
  shown_ = true;
  sgrEasyTategu->SetColWidths(0, 40);
  for (int c = 1; c < kEasyColumns; ++c) sgrEasyTategu->SetColWidths(c, std::max(50, (sgrEasyTategu->width() - 40) / 14 - 3));
  cbTateguKai->clear();
  cbTateguCopy->clear();
  // Floors are listed from the top down, as FloorOfItem expects: with 3 floors, item 0 is floor 3
  // and item 2 is floor 1.
  for (int f = state_.FloorCount; f >= 1; --f) {
    cbTateguKai->addItem(U(state_.FloorNames[static_cast<std::size_t>(f)]));
    cbTateguCopy->addItem(U(state_.FloorNames[static_cast<std::size_t>(f)]));
  }
  // Must come before Load, which builds the file name from the floor.
  if (state_.CurrentFloor == 0) state_.CurrentFloor = 1;
  cbTateguKai->setCurrentIndex(state_.FloorCount - state_.CurrentFloor);
  cbTateguCopy->setCurrentIndex(-1);
  cbTateguCopy->setPlaceholderText(U("階コピー"));

  lbTateguName->clear();
  for (const TTateguRec& r : ReadOpeningFiles(state_.WorkPath).types) lbTateguName->addItem(U(r.Name()));
  lbKei->clear();
  // Items 0..19 are the bar names that can be picked. The heading and wall lines added below them
  // are for reference, and PickKei ignores them.
  for (int i = 1; i <= 20; ++i) lbKei->addItem(U(names_.RebarName(i)));
  lbTateguWall->clear();
  std::vector<std::string> walls;
  grid_.wallLines.clear();
  if (files::FileExists(state_.WorkPath + "SecNumLstNew.mrn")) lbKei->addItem(U("ﾘｽﾄ部補強筋(参考用)"));
  LoadWallBars(state_.WorkPath, names_, walls, grid_.wallLines);
  for (const std::string& w : walls) lbTateguWall->addItem(U(w));
  for (const std::string& l : grid_.wallLines) lbKei->addItem(U(l));
  lbNum->clear();
  // The heading takes item 0, so an item's index equals its number.
  lbNum->addItem(U("ｶｼｮ"));
  for (int i = 1; i <= 100; ++i) lbNum->addItem(QString::number(i));
  lbHonsu->clear();
  // Here the numbers start at 0 below the heading, so item 1 means 0 and PickHonsu subtracts 1.
  lbHonsu->addItem(U("本数"));
  for (int i = 0; i <= 10; ++i) lbHonsu->addItem(QString::number(i));

  Load();
  Memo1->setPlainText(U("各項目の入力は上の欄から選択しクリックすることにより入力することができます。\n"
                        "新しい行の入力（新規入力）の時は、箇所の入力がおわると、カーソルは次の行に移動します。\n"
                        "<SHIFT>+<DEL>で一行抹消ができます。"));
  sgrEasyTategu->setFocus();
}

// Replaces the grid with the current floor's file. Nothing is saved first; a caller that wants to
// keep the present entries must call Save before.
void TEasyTategu::Load() {
  for (QButtonGroup* g : radios) {
    for (QAbstractButton* b : g->buttons()) b->setChecked(false);
  }
  grid_.Load(ReadEasyTateguFile(state_.WorkPath + EasyTateguFileName(state_.CurrentFloor)));
  ShowGrid();
}

// TakeCell comes first so that a cell still being edited is written too. A failed write is
// reported in a dialog and the caller carries on.
void TEasyTategu::Save() {
  TakeCell();
  try {
    WriteEasyTateguFile(state_.WorkPath + EasyTateguFileName(state_.CurrentFloor), grid_.Save());
  } catch (const std::runtime_error& e) {
    Dialogs().Error(e.what(), false);
  }
}

void TEasyTategu::ShowGrid() {
  StringGrid* g = sgrEasyTategu;
  // Leaves room for the header, the used rows and one new row: RowsUsed 3 needs at least 5 rows,
  // with row 4 free for entry. Rows the model does not have are shown empty.
  g->SetRowCount(std::max(grid_.RowCount(), grid_.RowsUsed + 2));
  for (int r = 0; r < g->RowCount(); ++r) {
    for (int c = 0; c < kEasyColumns; ++c) {
      const std::string t = r < grid_.RowCount() ? grid_.Cell(c, r) : std::string();
      if (g->Cells(c, r) != t) g->SetCells(c, r, t);
    }
  }
  PlaceCursor();
}

void TEasyTategu::PlaceCursor() {
  // onCellMoved writes to grid_.col and grid_.row, so the target is held in locals and put back
  // after the move, whatever the widget reports.
  const int c = grid_.col, r = grid_.row;
  sgrEasyTategu->SetCurrent(c, r);
  grid_.col = c;
  grid_.row = r;
}

// Brings the text of the widget's current cell into the model and moves the model's cursor there.
// The edit is committed first, or Cells would still give the old text. On the header, the fixed
// column or a row outside the model, nothing changes.
void TEasyTategu::TakeCell() {
  sgrEasyTategu->CommitEdit();
  const int c = sgrEasyTategu->Col(), r = sgrEasyTategu->Row();
  if (c < 1 || r < 1 || r >= grid_.RowCount()) return;
  grid_.col = c;
  grid_.row = r;
  grid_.Cell(c, r) = sgrEasyTategu->Cells(c, r);
}

void TEasyTategu::ShowPad() {
  // When no pad matches the position in column 3, all of them turn silver.
  const int lit = PositionPad(grid_.Cell(3, grid_.row));
  for (int p = 1; p <= 15; ++p) {
    pads[static_cast<std::size_t>(p)]->setStyleSheet(p == lit ? "background: aqua; border: 1px solid gray"
                                                              : "background: silver; border: 1px solid gray");
  }
}

void TEasyTategu::EnterCell() {
  // The column is read before Enter, which can move the cursor on.
  const int c = grid_.col;
  grid_.Enter();
  if (c == 3) ShowPad();
  ShowGrid();
  sgrEasyTategu->setFocus();
}

void TEasyTategu::HandleGridKey(int key, bool shift) {
  const int c = sgrEasyTategu->Col(), r = sgrEasyTategu->Row();
  // Lights the radio button that matches the stored value of the current cell, on any key and
  // before the key takes effect.
  if (c >= 11 && c <= 14 && r >= 1 && r < grid_.RowCount()) {
    const std::string v = grid_.Cell(c, r);
    if (v == "0" || v == "1" || v == "2" || v == "3") {
      const int n = v[0] - '0';
      QButtonGroup* g = radios[static_cast<std::size_t>(c - 11)];
      // Column 11 holds 1..3 for items 0..2, so "0" gives -1 and clears the group. The other
      // columns hold 0 or 1, and a larger value counts as 1.
      const int item = c == 11 ? n - 1 : std::min(n, 1);
      for (QAbstractButton* b : g->buttons()) b->setChecked(g->id(b) == item);
    }
  }
  if (key == Qt::Key_Delete && shift) {
    // Only used rows can be deleted; the header and the empty entry row are left alone.
    if (r >= 1 && r <= grid_.RowsUsed) {
      grid_.row = r;
      grid_.DeleteRow();
      ShowGrid();
    }
    return;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    TakeCell();
    EnterCell();
  }
}

void TEasyTategu::PickTateguName(int index) {
  // Picks work on used rows and the first empty one: with RowsUsed 3, up to row 4. The other pick
  // handlers keep the same limit.
  if (grid_.row > grid_.RowsUsed + 1 || index < 0) return;
  grid_.col = 1;
  grid_.Cell(1, grid_.row) = lbTateguName->item(index)->text().toStdString();
  EnterCell();
}

void TEasyTategu::PickWall(int index) {
  if (grid_.row > grid_.RowsUsed + 1 || index < 0) return;
  grid_.col = 2;
  grid_.Cell(2, grid_.row) = lbTateguWall->item(index)->text().toStdString();
  EnterCell();
}

void TEasyTategu::PadClick(int pad) {
  if (grid_.row > grid_.RowsUsed + 1 || pad < 1 || pad > 15) return;
  grid_.col = 3;
  // The caption itself is the cell's text, so pad 11 stores "B".
  grid_.Cell(3, grid_.row) = kPadCaptions[pad];
  EnterCell();
}

void TEasyTategu::PickNum(int index) {
  if (grid_.row > grid_.RowsUsed + 1 || index < 1) return;
  grid_.col = 4;
  grid_.Cell(4, grid_.row) = std::to_string(index);
  EnterCell();
}

void TEasyTategu::PickKei(int index) {
  // The target is the current column, so the widget's cell is taken over first. Bar names go only
  // into columns 5, 7 and 9.
  TakeCell();
  const int c = grid_.col;
  if (grid_.row > grid_.RowsUsed + 1 || (c != 5 && c != 7 && c != 9) || index < 0 || index >= 20) return;
  grid_.Cell(c, grid_.row) = names_.RebarName(index + 1);
  EnterCell();
}

void TEasyTategu::PickHonsu(int index) {
  TakeCell();
  const int c = grid_.col;
  // Counts go only into columns 6, 8 and 10, next to the bar names. Item 4 stores "本3".
  if (grid_.row > grid_.RowsUsed + 1 || (c != 6 && c != 8 && c != 10) || index < 1) return;
  grid_.Cell(c, grid_.row) = "本" + std::to_string(index - 1);
  EnterCell();
}

void TEasyTategu::RadioClick(int group, int item) {
  if (grid_.row > grid_.RowsUsed + 1) return;
  QButtonGroup* g = radios[static_cast<std::size_t>(group)];
  for (QAbstractButton* b : g->buttons()) b->setChecked(g->id(b) == item);
  grid_.col = kRadioColumn[group];
  // Group 0 stores item + 1 and skips EnterCell, so the cursor stays on column 11 and the focus is
  // not moved to the grid.
  if (group == 0) {
    grid_.Cell(11, grid_.row) = std::to_string(item + 1);
    ShowGrid();
    return;
  }
  grid_.Cell(grid_.col, grid_.row) = item == 1 ? "1" : "0";
  EnterCell();
}

void TEasyTategu::cbTateguKaiChange(int index) {
  // Has to run while CurrentFloor is still the old floor, or the entries would go into the new
  // floor's file.
  Save();
  state_.CurrentFloor = FloorOfItem(index);
  Load();
}

void TEasyTategu::cbTateguCopyClick(int index) {
  const int s = FloorOfItem(index);
  // Shows the placeholder again, whether or not the copy goes ahead.
  cbTateguCopy->setCurrentIndex(-1);
  if (s == state_.CurrentFloor) {
    Dialogs().Message("同じ階のコピーは指定できません。");
    return;
  }
  const std::string q = state_.FloorNames[static_cast<std::size_t>(state_.CurrentFloor)] + "に" +
                        state_.FloorNames[static_cast<std::size_t>(s)] + "のデータをコピーしていいですか？";
  if (Dialogs().Ask(DialogKind::Warning, q, DialogButtons::OkCancel, false) != DialogResult::Ok) return;
  // Load reads the file of CurrentFloor, so the source floor is set for that one call and then put
  // back. The copied rows stay in memory until the next Save writes them to the current floor's
  // file.
  const int current = state_.CurrentFloor;
  state_.CurrentFloor = s;
  Load();
  state_.CurrentFloor = current;
}

void TEasyTategu::Button1Click() {
  if (Dialogs().Ask(DialogKind::Warning, "印刷を開始してよろしいですか？", DialogButtons::YesNo, false) !=
      DialogResult::Yes)
    return;
  // Also takes over the cell being edited, so the printout, made from grid_, includes it.
  Save();
  try {
    PrintEasyTategu(ThePrinter(), grid_, state_.ProjectHeader.ProjectTitle());
  } catch (const PrinterError& e) {
    Dialogs().Error(e.what(), false);
  }
}

bool TEasyTategu::FormCloseQuery() {
  TakeCell();
  Memo1->clear();
  // The check results replace the help text before the question appears, so the user can cancel
  // and correct them. They do not block closing.
  for (const std::string& line : grid_.CheckLines()) Memo1->appendPlainText(U(line));
  return Dialogs().Ask(DialogKind::Warning, "建具一括入力の作業を終了してもいいですか？", DialogButtons::OkCancel,
                       false) == DialogResult::Ok;
}

void TEasyTategu::done(int r) {
  // QDialog leads accept, reject, Esc and the close button here. Returning without the base call
  // keeps the window open; closed_ stops a repeated call from asking and saving again.
  if (!closed_) {
    if (!FormCloseQuery()) return;
    closed_ = true;
    Save();
  }
  QDialog::done(r);
}

QDialog* CreateEasyTateguWindow(ProgramState& state, QWidget* owner) {
  return new TEasyTategu(state, InputDefaults(), owner);
}

}  // namespace mirn
