/*
 * Builds the grid editor's window and passes its input to the current tool. The first show loads
 * the grid file; closing writes it and seeds the plan files from it. In between, mouse events on
 * pbGrid and keys from the edits and the span table go to tool_, which works on the shared
 * GridEditorState and calls back into the window for panels, fields and repainting. BaseGridFixed
 * decides whether the editing tools are enabled, and the street rulers follow the drawing's scroll
 * position and zoom.
 */
#include "grid/ui/grid_line_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "excavation/grid_seeding.h"
#include "grid/grid_file.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/record.h"
#include "platform/ui/post_call.h"

namespace mirn::grid {

namespace {

QString U(const std::string& s) { return QString::fromStdString(s); }

QColor QtColour(Colour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

QFont FormFont() {
  QFont f(QStringLiteral("IPAPGothic"));
  // A size in pixels does not grow with the screen's resolution setting, so the text keeps fitting
  // the fixed button and panel heights.
  f.setPixelSize(12);
  return f;
}

// Tool modes of the buttons BitBtn1..BitBtn13 (0: no mode).
constexpr int kButtonModes[14] = {0, kModeBaseLines, kModeMovePoint, 0, kModeAddPoint, kModeAddLine, kModeAddArc,
                                  kModeDeletePointLines, kModeDeletePoint, kModeDeleteLine, kModeStreet, 0,
                                  kModeZoom, 0};
// Indexed by button number like kButtonModes, so entry 0 is a filler and both tables must keep the
// same order.
constexpr const char* kButtonCaptions[14] = {"", "基準線", "点移動", "線上点", "線外点", "線追加", "Ｒ追加",
                                             "点線削", "点削除", "線削除", "通り名", "", "Zoom", "全図"};

}  // namespace

TGridLine::TGridLine(QWidget* owner, ProgramState& state)
    : QDialog(owner), program_(state), st_(std::make_unique<GridEditorState>()) {
  FormCreate();
}

TGridLine::~TGridLine() = default;

void TGridLine::FormCreate() {
  setObjectName("GridLine");
  setWindowTitle(U(kGridWindowCaption));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFont(FormFont());
  // A PlanColor of 0 counts as not set and gives the standard colour.
  const Colour plan = program_.PlanColor != 0 ? static_cast<Colour>(program_.PlanColor)
                                              : static_cast<Colour>(kStandardPlanColor);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);

  Panel2 = new QWidget(this);
  Panel2->setObjectName("Panel2");
  auto* bar = new QHBoxLayout(Panel2);
  bar->setContentsMargins(4, 3, 4, 3);
  bar->setSpacing(1);
  for (int i = 1; i <= 13; ++i) {
    auto* b = new QPushButton(U(kButtonCaptions[i]), Panel2);
    b->setObjectName(QString("BitBtn%1").arg(i));
    b->setFixedSize(49, 22);
    b->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(b);
    buttons_[static_cast<std::size_t>(i)] = b;
    if (i == 3 || i == 11) b->hide();  // no action
  }
  connect(buttons_[1], &QPushButton::clicked, this, &TGridLine::BitBtn1Click);
  for (int i = 2; i <= 12; ++i) {
    const int mode = kButtonModes[i];
    // Buttons without a mode, such as 3 and 11, stay unconnected; 1 and 13 have handlers of their
    // own.
    if (mode) connect(buttons_[static_cast<std::size_t>(i)], &QPushButton::clicked, this, [this, mode] { ChooseTool(mode); });
  }
  connect(buttons_[13], &QPushButton::clicked, this, &TGridLine::BitBtn13Click);
  bar->addSpacing(12);
  lblXspn = new QLabel(U("X=0.000m"), Panel2);
  lblXspn->setObjectName("lblXspn");
  lblYspn = new QLabel(U("Y=0.000m"), Panel2);
  lblYspn->setObjectName("lblYspn");
  bar->addWidget(lblXspn);
  bar->addSpacing(8);
  bar->addWidget(lblYspn);
  bar->addStretch(1);
  btcheckg = new QPushButton(Panel2);
  btcheckg->setObjectName("btcheckg");
  // With no size and no focus the button is out of reach of mouse and keyboard, but a click made
  // from code still runs btcheckgClick.
  btcheckg->setFixedSize(0, 0);
  btcheckg->setFocusPolicy(Qt::NoFocus);
  connect(btcheckg, &QPushButton::clicked, this, &TGridLine::btcheckgClick);
  bar->addWidget(btcheckg);
  root->addWidget(Panel2);

  Panel4 = new QWidget(this);
  Panel4->setObjectName("Panel4");
  auto* area = new QGridLayout(Panel4);
  area->setContentsMargins(0, 0, 0, 0);
  area->setSpacing(0);
  QPalette pal;
  pal.setColor(QPalette::Window, QtColour(plan));
  lblCorner = new QLabel(U("XY"), Panel4);
  lblCorner->setFixedSize(20, 20);
  lblCorner->setAlignment(Qt::AlignCenter);
  lblCorner->setAutoFillBackground(true);
  lblCorner->setPalette(pal);
  auto makeBox = [&](const char* name) {
    auto* box = new QScrollArea(Panel4);
    box->setObjectName(name);
    box->setFrameShape(QFrame::NoFrame);
    box->setWidgetResizable(true);
    box->setPalette(pal);
    box->setBackgroundRole(QPalette::Window);
    return box;
  };
  sbxStreetX = makeBox("sbxStreetX");
  sbxStreetX->setFixedHeight(20);
  // The rulers' scroll bars are hidden but still work: SyncScroll moves them along with the
  // drawing.
  sbxStreetX->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sbxStreetX->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sbxStreetY = makeBox("sbxStreetY");
  sbxStreetY->setFixedWidth(20);
  sbxStreetY->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sbxStreetY->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sbxPBbase = makeBox("sbxPBbase");
  sbxPBbase->horizontalScrollBar()->setSingleStep(kAutoScrollStep);
  sbxPBbase->verticalScrollBar()->setSingleStep(kAutoScrollStep);
  // Shown at all times, so the viewport keeps its size when a zoom enlarges the drawing;
  // ZoomGridToRect measures the viewport before it resizes anything.
  sbxPBbase->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  sbxPBbase->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  pbStreetX = new PaintBox;
  pbStreetX->setObjectName("pbStreetX");
  pbStreetX->SetColour(plan);
  pbStreetY = new PaintBox;
  pbStreetY->setObjectName("pbStreetY");
  pbStreetY->SetColour(plan);
  pbGrid = new PaintBox;
  pbGrid->setObjectName("pbGrid");
  pbGrid->SetColour(plan);
  sbxStreetX->setWidget(pbStreetX);
  sbxStreetY->setWidget(pbStreetY);
  sbxPBbase->setWidget(pbGrid);
  area->addWidget(lblCorner, 0, 0);
  area->addWidget(sbxStreetX, 0, 1);
  area->addWidget(sbxStreetY, 1, 0);
  area->addWidget(sbxPBbase, 1, 1);
  // The rulers leave room for the drawing's scroll bars.
  area->setColumnMinimumWidth(2, sbxPBbase->verticalScrollBar()->sizeHint().width());
  area->setRowMinimumHeight(2, 0);
  root->addWidget(Panel4, 1);

  sgrSpan = new StringGrid(this);
  sgrSpan->setObjectName("sgrSpan");
  sgrSpan->SetColCount(kSpanColumns);
  sgrSpan->SetRowCount(2);
  sgrSpan->SetFixedRows(0);
  sgrSpan->SetFixedCols(1);
  sgrSpan->SetDefaultColWidth(50);
  sgrSpan->SetDefaultRowHeight(18);
  sgrSpan->SetEditing(true);
  sgrSpan->setFixedHeight(0);
  sgrSpan->hide();
  // Enter takes the same way as the other keys, through the current tool, so it has an effect only
  // while that tool handles SpanGrid.
  sgrSpan->onKeyDown = [this](int key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      GridKeyInput(GridKey::Enter, GridField::SpanGrid);
      return true;
    }
    return false;
  };
  root->addWidget(sgrSpan);

  // The floating information panel over the drawing.
  pnInfo = new QFrame(sbxPBbase->viewport());
  pnInfo->setObjectName("pnInfo");
  pnInfo->setFrameShape(QFrame::Box);
  pnInfo->setAutoFillBackground(true);
  auto* info = new QVBoxLayout(pnInfo);
  info->setContentsMargins(1, 1, 1, 1);
  info->setSpacing(0);
  lbInfo = new QLabel(pnInfo);
  lbInfo->setObjectName("lbInfo");
  lbInfo->setAlignment(Qt::AlignCenter);
  lbInfo->setFixedHeight(18);
  info->addWidget(lbInfo);
  auto makeEdit = [&](QWidget* parent, const char* name) {
    auto* e = new QLineEdit(U("0"), parent);
    e->setObjectName(name);
    // The filter sends the edit's Enter, Escape, Up, Down and Delete keys to the current tool.
    e->installEventFilter(this);
    return e;
  };
  auto twoEdits = [&](const char* name, const char* nx, const char* ny, QLineEdit*& ex, QLineEdit*& ey) {
    auto* w = new QWidget(pnInfo);
    w->setObjectName(name);
    auto* g = new QGridLayout(w);
    g->setContentsMargins(2, 0, 2, 2);
    g->setSpacing(1);
    g->addWidget(new QLabel(U("←X→"), w), 0, 0);
    ex = makeEdit(w, nx);
    g->addWidget(ex, 0, 1);
    g->addWidget(new QLabel(U("↑Y↓"), w), 1, 0);
    ey = makeEdit(w, ny);
    g->addWidget(ey, 1, 1);
    w->setFixedHeight(46);
    info->addWidget(w);
    return w;
  };
  pnInfoXingMove = twoEdits("pnInfoXingMove", "edXingMoveX", "edXingMoveY", edXingMoveX, edXingMoveY);
  pnInfoXY = twoEdits("pnInfoXY", "edLocalX", "edLocalY", edLocalX, edLocalY);
  auto oneEdit = [&](const char* name, const char* label, const char* en, QLineEdit*& e) {
    auto* w = new QWidget(pnInfo);
    w->setObjectName(name);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(2, 0, 2, 2);
    h->setSpacing(1);
    h->addWidget(new QLabel(U(label), w));
    e = makeEdit(w, en);
    h->addWidget(e);
    w->setFixedHeight(24);
    info->addWidget(w);
    return w;
  };
  pnInfoR = oneEdit("pnInfoR", "R出面長", "edLocalR", edLocalR);
  pnInfoStreetName = oneEdit("pnInfoStreetName", "通り名", "edStreetName", edStreetName);
  pnInfoMsg = new QWidget(pnInfo);
  pnInfoMsg->setObjectName("pnInfoMsg");
  auto* msg = new QVBoxLayout(pnInfoMsg);
  msg->setContentsMargins(2, 0, 2, 2);
  msg->setSpacing(0);
  pnInfoMsg1 = new QLabel(pnInfoMsg);
  pnInfoMsg2 = new QLabel(pnInfoMsg);
  msg->addWidget(pnInfoMsg1);
  msg->addWidget(pnInfoMsg2);
  pnInfoMsg->setFixedHeight(36);
  info->addWidget(pnInfoMsg);
  edDummy = new QLineEdit(this);
  edDummy->setObjectName("edDummy");
  edDummy->setFixedSize(0, 0);
  HideInfoPanel();

  timer_ = new QTimer(this);
  // The timer runs only while the left button is held: pbGridMouseDown starts it and pbGridMouseUp
  // stops it.
  timer_->setInterval(60);
  connect(timer_, &QTimer::timeout, this, &TGridLine::AutoScrollTick);

  pbGrid->onPaint = [this](Canvas& c) {
    PaintGrid(c, st_->grid, st_->view, pbGrid->width(), pbGrid->height(),
              st_->ArcPreview ? &*st_->ArcPreview : nullptr);
    // The paint has covered the band and the rubber line. Both are drawn by inversion, so a flag
    // left true would make the next erase draw a stray line.
    bandShown_ = false;
    st_->RubberShown = false;
    pbStreetX->Invalidate();
    pbStreetY->Invalidate();
  };
  pbStreetX->onPaint = [this](Canvas& c) { PaintStreetX(c, st_->grid, pbStreetX->width()); };
  pbStreetY->onPaint = [this](Canvas& c) { PaintStreetY(c, st_->grid, pbStreetY->height()); };
  pbGrid->onMouseDown = [this](MouseButton b, Qt::KeyboardModifiers, int x, int y) { pbGridMouseDown(b, x, y); };
  pbGrid->onMouseMove = [this](Qt::KeyboardModifiers, int x, int y) { pbGridMouseMove(x, y); };
  pbGrid->onMouseUp = [this](MouseButton b, Qt::KeyboardModifiers, int x, int y) { pbGridMouseUp(b, x, y); };
  connect(sbxPBbase->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { SyncScroll(); });
  connect(sbxPBbase->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { SyncScroll(); });

  // No tool exists until the first ChangeMode, which is why the mouse and key handlers test tool_
  // before using it.
  st_->GridMode = 0;
  UpdateToolsEnabled();
  resize(1024, 700);
}

// Maps a field to its edit. Fields without one, such as SpanGrid, give nullptr; FocusField and
// SetFieldText then do nothing and FieldText returns an empty string.
QLineEdit* TGridLine::Field(GridField f) const {
  switch (f) {
    case GridField::XingMoveX: return edXingMoveX;
    case GridField::XingMoveY: return edXingMoveY;
    case GridField::LocalX: return edLocalX;
    case GridField::LocalY: return edLocalY;
    case GridField::LocalR: return edLocalR;
    case GridField::StreetName: return edStreetName;
    default: return nullptr;
  }
}

// --- life cycle ----------------------------------------------------------

void TGridLine::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Qt can send further show events, for example when a minimised window is restored. Running
  // FormShow again would clear the grid and lose the edits made since loading.
  if (shown_) return;
  shown_ = true;
  if (!FormShow()) {
    loadFailed_ = true;
    // Closing is posted so that the show event can finish first. It calls QDialog's reject
    // directly, which passes over the close query and the saving.
    PostCall(this, [this] { QDialog::reject(); });
  }
}

// Resets the grid, spans and base state, then loads the grid file. A successful read marks the
// base grid as fixed, which enables the tools; when ReadGridFile returns false, the window opens
// in the reset state for new input. Damaged data is reported and gives false, on which showEvent
// closes the window.
bool TGridLine::FormShow() {
  GridEditorState& s = *st_;
  s.Gap = GapRef{};
  s.ArcReady = false;
  ClearGridData(s.grid);
  s.spans = SpanCells{};
  s.base = BaseGridState{};
  SyncSpanGridFromCells();
  try {
    if (ReadGridFile(files::Join(program_.WorkPath, kGridFileName), s.grid)) {
      s.base.BaseGridFixed = true;
      buttons_[1]->setText(U("再入力"));
    }
  } catch (const DamagedData& e) {
    Dialogs().Error(e.what(), false);
    return false;
  }
  UpdateSpanLabels();
  UpdateToolsEnabled();
  RepaintGrid();
  return true;
}

void TGridLine::reject() {
  // After a failed load nothing may be saved: FormClose would write over the file that could not
  // be read.
  if (loadFailed_) {
    QDialog::reject();
    return;
  }
  if (!FormCloseQuery()) return;
  FormClose();
  QDialog::reject();
}

// True lets the window close. If there are duplicate points the user is asked: OK keeps the window
// open, and any other answer closes it with the points as they are.
bool TGridLine::FormCloseQuery() {
  if (!ReportDuplicatePoints(st_->grid, true)) return true;
  return Dialogs().Ask(DialogKind::Error, kDuplicatePointsMessage, DialogButtons::OkCancel, false) !=
         DialogResult::Ok;
}

// Saves the grid and winds the editor down. The plan files are seeded only after the grid file has
// been written, so a failed write leaves them untouched. The grid is cleared last, since both
// steps read it.
void TGridLine::FormClose() {
  GridData& g = st_->grid;
  // No file depends on the window's size.
  for (int i = 0; i < g.GridNX * g.GridNY && i < g.capacity.crosses; ++i) {
    g.GridCrosses[i].SetPixX(0);
    g.GridCrosses[i].SetPixY(0);
  }
  for (int i = 0; i < g.GridPointCount; ++i) {
    g.GridPoints[i].SetPixX(0);
    g.GridPoints[i].SetPixY(0);
  }
  if (!WriteGridFile(files::Join(program_.WorkPath, kGridFileName), g)) {
    Dialogs().Error("「Grid.mrn」を書き込めませんでした。各階の伏図データは作成しません。");
  } else {
    excavation::SeedPlanFiles(program_.WorkPath, program_.FloorCount, g);
  }
  ClearGridData(g);
  ClearTool();
  ChangeMode(kModeBaseLines);
  ShowSpanGrid();
}

// --- tools -----------------------------------------------------------------

void TGridLine::ChangeMode(int mode) {
  st_->GridMode = mode;
  // A tool may change the mode from inside its own handler: the old tool is
  // kept until the next change.
  retired_ = std::move(tool_);
  // retired_ holds a single tool, so a handler that changed the mode twice would destroy the tool
  // it is still running in.
  tool_ = MakeGridTool(mode, *this);
}

void TGridLine::ChooseTool(int mode) {
  if (mode == kModeZoom) {
    ResetTool();
    ChangeMode(mode);
    // Set after ResetTool, so that the reset of the tool state comes before the new mode's flag.
    // DrawRubberBand draws nothing without it.
    st_->ZoomMode = true;
  } else {
    ClearTool();
    ChangeMode(mode);
  }
  HighlightModeButton();
}

// Abandons the step in hand but leaves tool_ in place, so the same tool can start again; ClearTool
// goes on to mode 0. The span table is hidden too, so callers that need it must call ShowSpanGrid
// afterwards.
void TGridLine::ResetTool() {
  HideSpanGrid();
  HideInfoPanel();
  st_->ResetToolState();
  lbInfo->clear();
  RepaintGrid();
}

void TGridLine::ClearTool() {
  ResetTool();
  ChangeMode(0);
}

void TGridLine::HighlightModeButton() {
  for (int i = 2; i <= 12; ++i) {
    // kModeStreetName has no button of its own, so the kModeStreet button stays red during that
    // mode too.
    const bool active = kButtonModes[i] != 0 && (kButtonModes[i] == st_->GridMode ||
                                                 (kButtonModes[i] == kModeStreet && st_->GridMode == kModeStreetName));
    buttons_[static_cast<std::size_t>(i)]->setStyleSheet(active ? "color: #FF0000;" : "");
  }
}

void TGridLine::UpdateToolsEnabled() {
  const bool on = st_->base.BaseGridFixed;
  // Zoom (12) and whole view (13) are left out, as they are usable before the base grid is fixed.
  for (int i = 2; i <= 10; ++i) buttons_[static_cast<std::size_t>(i)]->setEnabled(on);
}

// Opens the span table to enter the base lines. If the grid file exists and the grid has two lines
// or more, the user is asked first, with No as the default: Yes clears the spans and the grid, No
// marks the base grid as fixed again and hides the table. Where no question is asked,
// BaseGridFixed stays false and the tools stay disabled until SpanEnterKey fixes the grid.
void TGridLine::BitBtn1Click() {
  ResetTool();
  ChangeMode(kModeBaseLines);
  HighlightModeButton();
  ShowSpanGrid();
  st_->base.BaseGridFixed = false;
  if (files::FileExists(files::Join(program_.WorkPath, kGridFileName)) && st_->grid.GridLineCount >= 2) {
    if (Dialogs().Ask(DialogKind::Confirmation, kReenterQuestion, DialogButtons::YesNoDefaultNo, false,
                      kConfirmCaption) == DialogResult::Yes) {
      st_->spans.ClearSpans();
      ClearGridData(st_->grid);
      st_->base = BaseGridState{};
      SyncSpanGridFromCells();
      ResetTool();
      ChangeMode(kModeBaseLines);
      // ResetTool has just hidden the table, so it has to be shown again.
      ShowSpanGrid();
    } else {
      st_->base.BaseGridFixed = true;
      HideSpanGrid();
    }
  }
  UpdateSpanLabels();
  UpdateToolsEnabled();
  RepaintGrid();
}

void TGridLine::BitBtn13Click() {
  ResetTool();
  WholeView();
}

void TGridLine::btcheckgClick() { ReportDuplicatePoints(st_->grid, false); }

void TGridLine::ShowSpanGrid() {
  sgrSpan->setFixedHeight(55);
  sgrSpan->show();
  // Column 0 is the fixed one, so input starts in column 1. The position is set in both the table
  // and st_->spans, which must agree.
  sgrSpan->SetCurrent(1, 0);
  st_->spans.col = 1;
  st_->spans.row = 0;
  sgrSpan->setFocus();
}

void TGridLine::HideSpanGrid() {
  // The point deletion tools act only on a hot point, so after this they wait until the cursor
  // finds one again.
  st_->PointHot = false;
  sgrSpan->setFixedHeight(0);
  sgrSpan->hide();
}

void TGridLine::SyncSpanGridFromCells() {
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < kSpanColumns; ++c) {
      if (sgrSpan->Cells(c, r) != st_->spans.At(c, r)) sgrSpan->SetCells(c, r, st_->spans.At(c, r));
    }
  }
}

void TGridLine::UpdateSpanLabels() {
  lblXspn->setText(U(SpanLabelX(st_->grid)));
  lblYspn->setText(U(SpanLabelY(st_->grid)));
}

// Copies the table into st_->spans, lets SpanEnter work on it, and writes the texts and the
// current cell back, as SpanEnter may change both. The cell still being edited is taken from its
// editor and replaces the text copied from the table.
void TGridLine::SpanEnterKey() {
  GridEditorState& s = *st_;
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < kSpanColumns; ++c) s.spans.At(c, r) = sgrSpan->Cells(c, r);
  }
  // The limits keep the position on an input cell even if the table reports no current one: column
  // 1 or higher, row 0 or higher.
  s.spans.col = std::max(1, sgrSpan->Col());
  s.spans.row = std::max(0, sgrSpan->Row());
  // The text of a cell being edited is not in the grid yet.
  if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget()); editor && sgrSpan->isAncestorOf(editor)) {
    s.spans.At(s.spans.col, s.spans.row) = editor->text().toStdString();
  }
  const bool wasFixed = s.base.BaseGridFixed;
  SpanEnter(s.grid, s.spans, s.base);
  sgrSpan->SetCurrent(s.spans.col, s.spans.row);
  SyncSpanGridFromCells();
  // Only the change from open to fixed closes the table and enables the tools; until then each
  // Enter leaves it open for more input.
  if (!wasFixed && s.base.BaseGridFixed) {
    HideSpanGrid();
    buttons_[1]->setText(U("再入力"));
    UpdateToolsEnabled();
  }
  UpdateSpanLabels();
  RepaintGrid();
}

// Keys from the span table, the panel's edits and the window itself meet here; without a tool they
// are dropped.
void TGridLine::GridKeyInput(GridKey key, GridField field) {
  if (tool_) tool_->Key(key, field);
}

// --- drawing and panel -------------------------------------------------------

void TGridLine::RepaintGrid() {
  pbGrid->Repaint();
  pbStreetX->Invalidate();
  pbStreetY->Invalidate();
}

// Modes that take no input and show no message lines give nullptr, and the panel then consists of
// the caption alone.
QWidget* TGridLine::FieldPanel(int mode) const {
  switch (mode) {
    case kModeMovePoint: return pnInfoXingMove;
    case kModeAddPoint: return pnInfoXY;
    case kModeAddArc: return pnInfoR;
    case kModeStreet: return pnInfoMsg;
    case kModeStreetName: return pnInfoStreetName;
    default: return nullptr;
  }
}

// Shows the panel beside a point given in the drawing's coordinates; the current mode, not the
// caller, decides which input part appears. Subtracting the scroll values gives viewport
// coordinates. The panel goes 18 pixels right of and below the point, or to the opposite side if
// it would pass the 4 pixel margin. In a viewport 400 wide with vx 300, x would be 318 and the
// right edge 416, beyond 396, so x becomes 300 - 18 - 98 = 184.
void TGridLine::ShowInfoPanel(Point at, const std::string& text) {
  for (QWidget* w : {pnInfoXingMove, pnInfoXY, pnInfoR, pnInfoMsg, pnInfoStreetName}) w->hide();
  QWidget* sub = FieldPanel(st_->GridMode);
  // The 2 covers the layout's margins of one pixel above and below. With the 18 pixel caption and
  // a two-edit part of 46, the height is 66.
  int height = lbInfo->height() + 2;
  if (sub) {
    sub->show();
    height += sub->height();
  }
  lbInfo->setText(U(text));
  const int w = 98;
  const QSize view = sbxPBbase->viewport()->size();
  const int vx = at.x - sbxPBbase->horizontalScrollBar()->value();
  const int vy = at.y - sbxPBbase->verticalScrollBar()->value();
  int x = vx + 18, y = vy + 18;
  if (x + w > view.width() - 4) x = vx - 18 - w;
  if (y + height > view.height() - 4) y = vy - 18 - height;
  pnInfo->setGeometry(x, y, w, height);
  pnInfo->show();
  pnInfo->raise();
}

void TGridLine::HideInfoPanel() {
  pnInfo->setGeometry(0, 0, 0, 0);
  pnInfo->hide();
  // Moves the focus out of the panel, so that a hidden edit does not go on receiving keys.
  if (edDummy) edDummy->setFocus();
  st_->InfoShown = false;
}

void TGridLine::FocusField(GridField f) {
  if (QLineEdit* e = Field(f)) {
    e->setFocus();
    e->selectAll();
  }
}

std::string TGridLine::FieldText(GridField f) {
  QLineEdit* e = Field(f);
  return e ? e->text().toStdString() : std::string();
}

void TGridLine::SetFieldText(GridField f, const std::string& text) {
  if (QLineEdit* e = Field(f)) e->setText(U(text));
}

void TGridLine::SetMessageLines(const std::string& first, const std::string& second) {
  pnInfoMsg1->setText(U(first));
  pnInfoMsg2->setText(U(second));
}

// --- mouse, keys, zoom and scrolling ---------------------------------------

void TGridLine::DrawRubberBand() {
  if (!st_->ZoomMode) return;
  Canvas& c = pbGrid->GetCanvas();
  // Drawing the same rectangle twice with an XOR pen restores the picture, so one call shows the
  // band and the next removes it. DragRect must stay unchanged between the two; bandShown_ records
  // which state holds.
  c.SetPen({colours::White, 1, PenStyle::Dot, PenMode::Xor});
  c.SetBrushStyle(BrushStyle::Clear);
  const Rect& r = st_->DragRect;
  // A drag may run left or up. DragRect keeps its start and end corners as they came, so they are
  // ordered here for drawing.
  c.Rectangle(std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right) + 1,
              std::max(r.top, r.bottom) + 1);
  bandShown_ = !bandShown_;
}

void TGridLine::pbGridMouseDown(MouseButton button, int x, int y) {
  GridEditorState& s = *st_;
  // Kept for the whole press: pbGridMouseUp takes the button from here, and ZoomGridToRect uses it
  // to choose between enlarging and reducing.
  s.RightButton = button == MouseButton::Right;
  // A left press starts a drag in every mode, because the timer's automatic scrolling serves the
  // other tools too; the band itself appears only in zoom mode.
  if (button == MouseButton::Left && !s.Dragging) {
    s.DragRect = {x, y, x, y};
    s.Dragging = true;
    timer_->start();
  }
  if (tool_) tool_->MouseDown(button, x, y);
}

void TGridLine::pbGridMouseMove(int x, int y) {
  GridEditorState& s = *st_;
  if (s.Dragging) {
    // The old band must be erased before DragRect changes, or its outline would stay on the
    // drawing.
    if (bandShown_) DrawRubberBand();
    s.DragRect.right = x;
    s.DragRect.bottom = y;
    DrawRubberBand();
  }
  s.MouseX = x;
  s.MouseY = y;
  if (tool_) tool_->MouseMove(x, y);
}

void TGridLine::pbGridMouseUp(MouseButton, int x, int y) {
  GridEditorState& s = *st_;
  if (s.Dragging) {
    timer_->stop();
    if (bandShown_) DrawRubberBand();
    s.Dragging = false;
  }
  // Updated before the tool runs, because a zoom by a mere click is centred on this position.
  s.MouseX = x;
  s.MouseY = y;
  if (tool_) tool_->MouseUp(s.RightButton ? MouseButton::Right : MouseButton::Left, x, y);
}

// Scrolls by one step per tick while the cursor is held outside the viewport. MouseX and MouseY
// are in the drawing's coordinates, so they are compared with the scroll values and not with 0.
void TGridLine::AutoScrollTick() {
  GridEditorState& s = *st_;
  QScrollBar* h = sbxPBbase->horizontalScrollBar();
  QScrollBar* v = sbxPBbase->verticalScrollBar();
  const QSize view = sbxPBbase->viewport()->size();
  const int left = h->value(), top = v->value();
  int dx = 0, dy = 0;
  if (s.MouseX < left) dx = -kAutoScrollStep;
  if (s.MouseX > left + view.width()) dx = kAutoScrollStep;
  if (s.MouseY < top) dy = -kAutoScrollStep;
  if (s.MouseY > top + view.height()) dy = kAutoScrollStep;
  if (dx == 0 && dy == 0) return;
  const int oldH = h->value(), oldV = v->value();
  // A scroll bar stops at its ends, so the cursor is moved by the change that really took place.
  // At the end of the bar that is 0, and the drag does not run on.
  h->setValue(oldH + dx);
  v->setValue(oldV + dy);
  // The cursor stays where it is on screen: over the drawing it moved.
  pbGridMouseMove(s.MouseX + (h->value() - oldH), s.MouseY + (v->value() - oldV));
}

// Runs whenever one of the drawing's scroll bars changes, whether by the user, a zoom or automatic
// scrolling, so the rulers stay level with the drawing.
void TGridLine::SyncScroll() {
  st_->ScrollX = sbxPBbase->horizontalScrollBar()->value();
  st_->ScrollY = sbxPBbase->verticalScrollBar()->value();
  sbxStreetX->horizontalScrollBar()->setValue(st_->ScrollX);
  sbxStreetY->verticalScrollBar()->setValue(st_->ScrollY);
}

void TGridLine::WholeView() {
  // Resizable areas stretch their widgets to the viewport again, which undoes the fixed sizes set
  // by ZoomGridToRect.
  for (QScrollArea* box : {sbxPBbase, sbxStreetX, sbxStreetY}) box->setWidgetResizable(true);
  st_->ScrollX = st_->ScrollY = 0;
  sbxPBbase->horizontalScrollBar()->setValue(0);
  sbxPBbase->verticalScrollBar()->setValue(0);
  RepaintGrid();
}

// Zooms by resizing the paint boxes inside their scroll areas. A rectangle of at least 21 pixels
// both ways is fitted to the viewport. A smaller one counts as a click and scales about the
// cursor, by 1.2, or by 0.8 for the right button.
void TGridLine::ZoomGridToRect() {
  GridEditorState& s = *st_;
  Rect r = s.DragRect;
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  const QSize view = sbxPBbase->viewport()->size();
  double factor;
  double cx, cy;
  if (r.Width() < 21 || r.Height() < 21) {
    factor = s.RightButton ? 0.8 : 1.2;
    cx = s.MouseX;
    cy = s.MouseY;
  } else {
    // The smaller ratio keeps the whole rectangle visible: 200 by 100 in a viewport of 800 by 600
    // gives 4 and 6, so the factor is 4.
    factor = std::min(static_cast<double>(view.width()) / r.Width(), static_cast<double>(view.height()) / r.Height());
    cx = (r.left + r.right) / 2.0;
    cy = (r.top + r.bottom) / 2.0;
  }
  const int w = static_cast<int>(std::lround(pbGrid->width() * factor));
  const int h = static_cast<int>(std::lround(pbGrid->height() * factor));
  // The drawing stays between one and ten times the viewport; a step outside returns to the whole
  // view. At eight times, a click gives 9.6 and is accepted, and the next would give 11.52 and
  // goes back. Reducing from the whole view also ends here.
  if (w > 10 * view.width() || h > 10 * view.height() || w < view.width() || h < view.height()) {
    WholeView();
    return;
  }
  // Must come before the resizing, as a resizable area would stretch its widget back to the
  // viewport.
  for (QScrollArea* box : {sbxPBbase, sbxStreetX, sbxStreetY}) box->setWidgetResizable(false);
  pbGrid->resize(w, h);
  pbStreetX->resize(w, 20);
  pbStreetY->resize(20, h);
  // After the resize the centre lies at cx * factor, and taking off half the viewport brings it to
  // the middle: cx 300, factor 4 and width 800 give 1200 - 400 = 800. The order matters, because
  // the bars' ranges grow only with the resized widget.
  sbxPBbase->horizontalScrollBar()->setValue(static_cast<int>(std::lround(cx * factor - view.width() / 2.0)));
  sbxPBbase->verticalScrollBar()->setValue(static_cast<int>(std::lround(cy * factor - view.height() / 2.0)));
  RepaintGrid();
}

void TGridLine::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Esc abandons the step; it does not close the window.
    GridKeyInput(GridKey::Escape, GridField::None);
    // In base line mode the reset is left out, since it would hide the span table during input.
    if (st_->GridMode != kModeBaseLines) ResetTool();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Catches key presses in the panel's edits and hands them to the tool together with the field they
// came from. Returning true keeps Enter, Escape, Up and Down from the edit and from the dialog's
// own handling of them.
bool TGridLine::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  GridField field = GridField::None;
  for (GridField f : {GridField::XingMoveX, GridField::XingMoveY, GridField::LocalX, GridField::LocalY,
                      GridField::LocalR, GridField::StreetName}) {
    if (watched == Field(f)) field = f;
  }
  if (field == GridField::None) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: GridKeyInput(GridKey::Enter, field); return true;
    case Qt::Key_Escape: GridKeyInput(GridKey::Escape, field); return true;
    case Qt::Key_Up: GridKeyInput(GridKey::Up, field); return true;
    case Qt::Key_Down: GridKeyInput(GridKey::Down, field); return true;
    // False lets the edit delete its text as usual after the tool has been told.
    case Qt::Key_Delete: GridKeyInput(GridKey::Delete, field); return false;
    default: return false;
  }
}

}  // namespace mirn::grid
