/*
 * Builds the main window, sets the shared program state to its start values and turns menu and
 * button clicks into commands or modal working windows. Project commands go to an installed
 * handler; without one, only a plain new project is available. Most working windows open after a
 * preparation step on the state has succeeded, and commands run inside RunGuarded so that a
 * failure is caught there. The menu and panel must exist before FormCreate, which hides and
 * disables parts of them. Closing by any route passes through closeEvent, where the handler can
 * refuse.
 */
#include "app/ui/second_menu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <cstdlib>
#include <ctime>

#include "app/main_commands.h"
#include "app/ui/placeholder_windows.h"
#include "core/input_checks.h"
#include "platform/files.h"
#include "platform/guard.h"
#include "specs/input_defaults.h"

namespace mirn {

namespace {

// Set by the constructor and cleared by the destructor, so SecondMenu returns null outside the
// window's lifetime.
TSecondMenu* g_secondMenu = nullptr;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

QFont PixelFont(const char* family, int pixels, bool bold = false) {
  QFont f(U(family));
  // Sized in pixels because the panel is laid out at fixed pixel positions; a point size would
  // vary with the screen resolution and could outgrow the buttons.
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

// The paint box behind the panel: the background tile repeated from the
// top-left corner, rows downward, each row rightward.
class TilePaintBox : public QWidget {
 public:
  explicit TilePaintBox(QWidget* parent) : QWidget(parent) { setObjectName("pbFirst"); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QPixmap tile = MenuBackgroundTile();
    // Tiles that overrun the right and bottom edges are clipped. The 659 by 166 box takes 14
    // columns and 4 rows of the 48-pixel tile.
    for (int y = 0; y < height(); y += tile.height()) {
      for (int x = 0; x < width(); x += tile.width()) p.drawPixmap(x, y, tile);
    }
  }
};

QIcon EarthWorkGlyph() {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(150, 110, 60));
  p.drawRect(0, 16, 32, 16);  // ground
  p.setBrush(QColor(235, 225, 200));
  QPolygon pit;
  // The sides slope inward, from 20 pixels wide at ground level to 12 at the bottom.
  pit << QPoint(6, 16) << QPoint(26, 16) << QPoint(22, 28) << QPoint(10, 28);
  p.drawPolygon(pit);  // excavation
  p.setBrush(QColor(90, 90, 90));
  p.drawRect(12, 6, 8, 20);  // footing and column
  return QIcon(pm);
}

}  // namespace

TSecondMenu* SecondMenu() { return g_secondMenu; }

QPixmap MenuBackgroundTile() {
  QPixmap pm(48, 48);
  pm.fill(QColor(200, 200, 196));
  QPainter p(&pm);
  p.setPen(QColor(214, 214, 210));
  // The spacing of 8 divides the tile size of 48, so the diagonals join up across neighbouring
  // tiles. The line for d = 40 leaves the right edge at y = 40, and the line for d = -8 enters the
  // left edge of the next tile at the same height.
  for (int d = -48; d < 48; d += 8) p.drawLine(d, 48, d + 48, 0);
  p.setPen(QColor(188, 188, 184));
  p.drawLine(0, 47, 47, 47);
  return pm;
}

QPixmap LogoPicture() {
  QPixmap pm(70, 100);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 100);
  sky.setColorAt(0, QColor(70, 110, 170));
  sky.setColorAt(1, QColor(200, 220, 240));
  p.fillRect(pm.rect(), sky);
  // Building above ground.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(235, 235, 235));
  p.drawRect(18, 18, 34, 44);
  p.setBrush(QColor(90, 120, 160));
  for (int row = 0; row < 4; ++row) {
    // Windows of 6 pixels at a pitch of 10: columns start at 22, 32 and 42 and the last ends at
    // 48, inside the wall that ends at 52.
    for (int col = 0; col < 3; ++col) p.drawRect(22 + 10 * col, 22 + 10 * row, 6, 6);
  }
  // Ground and the excavation below it.
  p.setBrush(QColor(150, 110, 60));
  p.drawRect(0, 62, 70, 38);
  QPainterPath pit;
  pit.moveTo(10, 62);
  pit.lineTo(60, 62);
  pit.lineTo(54, 88);
  pit.lineTo(16, 88);
  pit.closeSubpath();
  p.setBrush(QColor(225, 205, 160));
  p.drawPath(pit);
  p.setBrush(QColor(120, 120, 120));
  // Its lower edge, 80 + 8 = 88, rests on the floor of the pit.
  p.drawRect(18, 80, 34, 8);  // footing
  p.setPen(QPen(QColor(60, 40, 20), 1, Qt::DashLine));
  p.drawLine(0, 62, 70, 62);
  return pm;
}

TSecondMenu::TSecondMenu(const std::string& programDir, bool postNewProject, QWidget* parent)
    : QMainWindow(parent), state_(Program()) {
  g_secondMenu = this;
  setObjectName("SecondMenu");
  // Records are zero at start-up.
  ResetProgramState();
  InputDefaults() = TInputDefaultsRec();

  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(192, 192, 192));
  setPalette(pal);
  setAutoFillBackground(true);
  setFont(PixelFont("ＭＳ Ｐゴシック", 12));

  // Both builders must run before FormCreate, which uses the panel and the two save actions
  // through their pointers.
  BuildMenu();
  BuildPanel();

  // An empty argument means the current directory. The trailing slash is dropped because the paths
  // derived from ProgDir add their own.
  std::string dir = programDir.empty() ? QDir::currentPath().toStdString() : programDir;
  state_.ProgDir = files::WithoutSlash(files::NormalizePath(dir));
  FormCreate();

  adjustSize();
  // The size is fixed after the menu and panel have determined it, and before the centring below,
  // which depends on it.
  setFixedSize(size());
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    // rect().center() is half the window's size, so subtracting it puts the window's middle, not
    // its corner, at the centre of the screen.
    move(screen->availableGeometry().center() - rect().center());
  }
  if (postNewProject) PostNewProject();
}

TSecondMenu::~TSecondMenu() {
  // A window created later may have taken over the pointer; destroying the older one must not
  // clear it.
  if (g_secondMenu == this) g_secondMenu = nullptr;
}

void TSecondMenu::FormCreate() {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  state_.CloseConfirmed = false;
  // Set here just to derive WorkPath and cleared again below. With ProgDir "C:/K", WorkPath stays
  // "C:/K/Tmp/" while WorkDir ends up empty until a project starts.
  state_.WorkDir = state_.ProgDir + "/Tmp";
  state_.WorkPath = state_.WorkDir + "/";
  state_.SharedPath = state_.ProgDir + "/";
  state_.NameFileName = kProjectNameFile;
  setWindowTitle(StartCaption());
  state_.ProjectDir.clear();
  state_.SaveDir.clear();
  state_.WorkDir.clear();
  // No project is loaded yet, so the panel is hidden and both save commands are off.
  ShowMainPanel(false);
  SetSaveEnabled(false);
  SetSaveAsEnabled(false);
  // A colour file that cannot be read leaves the defaults.
  DisplayColors colors;
  if (auto read = ReadColorFile(state_.SharedFile(kColorFile))) colors = *read;
  state_.PlanColor = colors.PlanColor;
  state_.MsgBoxColor = colors.MsgBoxColor;
  state_.GreyColor = kGreyColor;
}

// Appends to the File menu, so BuildMenu must have created that menu first, and the order of the
// calls is the order on screen. The object name is what MenuItem searches for.
QAction* TSecondMenu::AddItem(const char* name, const char* text, const QKeySequence& shortcut,
                              void (TSecondMenu::*slot)()) {
  QAction* a = mn_Smn_100->addAction(U(text));
  a->setObjectName(name);
  if (!shortcut.isEmpty()) a->setShortcut(shortcut);
  connect(a, &QAction::triggered, this, slot);
  return a;
}

QAction* TSecondMenu::AddSeparator(const char* name) {
  QAction* a = mn_Smn_100->addSeparator();
  a->setObjectName(name);
  return a;
}

// Item texts taken from WorkWindowCaption follow the caption table of the working windows, so a
// caption changed there changes the menu too.
void TSecondMenu::BuildMenu() {
  mn_Smn_100 = menuBar()->addMenu(U("ﾌｧｲﾙ(&F)"));
  mn_Smn_100->setObjectName("mn_Smn_100");
  mn_Smn_101 = AddItem("mn_Smn_101", "新規作成(&N)", QKeySequence(Qt::CTRL | Qt::Key_N), &TSecondMenu::mn_Smn_101Click);
  mn_Smn_102 = AddItem("mn_Smn_102", "開く(&O)", QKeySequence(Qt::CTRL | Qt::Key_O), &TSecondMenu::mn_Smn_102Click);
  mn_Smn_L10 = AddSeparator("mn_Smn_L10");
  mn_Smn_111 = AddItem("mn_Smn_111", "履歴クリア", {}, &TSecondMenu::mn_Smn_111Click);
  mn_Smn_L20 = AddSeparator("mn_Smn_L20");
  mn_Smn_121 = AddItem("mn_Smn_121", "上書保存(&S)", QKeySequence(Qt::CTRL | Qt::Key_S), &TSecondMenu::mn_Smn_121Click);
  mn_Smn_122 = AddItem("mn_Smn_122", "名前を付けて保存(&A)", QKeySequence(Qt::CTRL | Qt::Key_A),
                       &TSecondMenu::mn_Smn_122Click);
  mn_Smn_L70 = AddSeparator("mn_Smn_L70");
  mn_Smn_181 = AddItem("mn_Smn_181", "物件複写", {}, &TSecondMenu::mn_Smn_181Click);
  mn_Smn_182 = AddItem("mn_Smn_182", "物件削除", {}, &TSecondMenu::mn_Smn_182Click);
  mn_Smn_L90 = AddSeparator("mn_Smn_L90");
  mn_Smn_191 = AddItem("mn_Smn_191", "終了(&X)", QKeySequence(Qt::ALT | Qt::Key_F4), &TSecondMenu::mn_Smn_191Click);
  // The working windows, each under its window's caption.
  mn_Work = AddMenu("mn_Work", "作業(&W)");
  AddMenuItem(mn_Work, "Button13", WorkWindowCaption(WorkWindow::GridLine), &TSecondMenu::Button13Click);
  AddMenuItem(mn_Work, "Button3", WorkWindowCaption(WorkWindow::ListMenu), &TSecondMenu::Button3Click);
  AddMenuItem(mn_Work, "Button9", WorkWindowCaption(WorkWindow::Shiyo), &TSecondMenu::Button9Click);
  AddMenuItem(mn_Work, "Button4", WorkWindowCaption(WorkWindow::OptCal), &TSecondMenu::Button4Click);
  AddMenuItem(mn_Work, "Button10", WorkWindowCaption(WorkWindow::MxRange), &TSecondMenu::Button10Click);
  AddMenuItem(mn_Work, "Button7", WorkWindowCaption(WorkWindow::Tategu), &TSecondMenu::Button7Click);
  AddMenuItem(mn_Work, "btEasyTategu", WorkWindowCaption(WorkWindow::EasyTategu), &TSecondMenu::btEasyTateguClick);
  AddMenuItem(mn_Work, "Button5", WorkWindowCaption(WorkWindow::CalcMenu), &TSecondMenu::Button5Click);
  AddMenuItem(mn_Work, "Button8", WorkWindowCaption(WorkWindow::InputCondition), &TSecondMenu::Button8Click);
  mn_Smn_200 = AddMenu("mn_Smn_200", "統合(&M)");
  AddMenuItem(mn_Smn_200, "mn_Smn_211", WorkWindowCaption(WorkWindow::Tougou), &TSecondMenu::mn_Smn_211Click);
  mn_Smn_300 = AddMenu("mn_Smn_300", "印刷(&P)");
  mn_Smn_311 = AddMenuItem(mn_Smn_300, "mn_Smn_311", U("複数物件の総集計印刷"), &TSecondMenu::mn_Smn_311Click);
  mn_Smn_400 = AddMenu("mn_Smn_400", "設定(&S)");
  AddMenuItem(mn_Smn_400, "mn_Smn_411", U("表示色の設定"), &TSecondMenu::mn_Smn_411Click);
  mn_Smn_500 = AddMenu("mn_Smn_500", "通信(&C)");
  AddMenuItem(mn_Smn_500, "mn_Smn_511", U("通信処理"), &TSecondMenu::mn_Smn_511Click);
  AddMenuItem(mn_Smn_500, "mn_Smn_512", U("受信プログラムの実行"), &TSecondMenu::mn_Smn_512Click);
  mn_Smn_600 = AddMenu("mn_Smn_600", "ヘルプ(&H)");
  AddMenuItem(mn_Smn_600, "mn_Smn_611", U("目次"), &TSecondMenu::mn_Smn_611Click);
  AddMenuItem(mn_Smn_600, "mn_Smn_612", WorkWindowCaption(WorkWindow::VersionForm), &TSecondMenu::mn_Smn_612Click);
}

QMenu* TSecondMenu::AddMenu(const char* name, const char* title) {
  QMenu* menu = menuBar()->addMenu(U(title));
  menu->setObjectName(name);
  return menu;
}

// Works on whichever menu is passed and sets no shortcut, unlike AddItem, which is tied to the
// File menu.
QAction* TSecondMenu::AddMenuItem(QMenu* menu, const char* name, const QString& text,
                                  void (TSecondMenu::*slot)()) {
  QAction* a = menu->addAction(text);
  a->setObjectName(name);
  connect(a, &QAction::triggered, this, slot);
  return a;
}

void TSecondMenu::BuildPanel() {
  auto* client = new QWidget(this);
  client->setFixedSize(665, 172);
  // The central widget stays visible at its fixed size while pn_MainPanel inside it is hidden, so
  // the window keeps its size when no project is loaded.
  setCentralWidget(client);

  pn_MainPanel = new QWidget(client);
  pn_MainPanel->setObjectName("pn_MainPanel");
  pn_MainPanel->setGeometry(0, 0, 665, 172);

  pnlFirst = new QFrame(pn_MainPanel);
  pnlFirst->setObjectName("pnlFirst");
  pnlFirst->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  pnlFirst->setLineWidth(2);
  // Inset by one pixel on each side: 665 - 2 = 663 and 172 - 2 = 170. The tile box inside then
  // leaves out the two-pixel frame: 663 - 4 = 659 and 170 - 4 = 166.
  pnlFirst->setGeometry(1, 1, 663, 170);

  // Created before its siblings, so it lies beneath the logo, the buttons and the label. Creating
  // it later would cover them.
  pbFirst = new TilePaintBox(pnlFirst);
  pbFirst->setGeometry(2, 2, 659, 166);

  imgLogo = new QLabel(pnlFirst);
  imgLogo->setObjectName("imgLogo");
  imgLogo->setGeometry(32, 27, 70, 100);
  imgLogo->setPixmap(LogoPicture());

  Button2 = new QPushButton(U("Earth Work"), pnlFirst);
  Button2->setObjectName("Button2");
  Button2->setGeometry(176, 40, 169, 73);
  Button2->setFont(PixelFont("ＭＳ 明朝", 19));
  Button2->setIcon(EarthWorkGlyph());
  Button2->setIconSize(QSize(32, 32));
  connect(Button2, &QPushButton::clicked, this, &TSecondMenu::Button2Click);

  Button1 = new QPushButton(U("集計／補正／印刷"), pnlFirst);
  Button1->setObjectName("Button1");
  // Button2 ends at 176 + 169 = 345, so the two buttons overlap by one pixel and their borders
  // meet without a gap.
  Button1->setGeometry(344, 40, 169, 73);
  Button1->setFont(PixelFont("ＭＳ Ｐゴシック", 16));
  connect(Button1, &QPushButton::clicked, this, &TSecondMenu::Button1Click);

  // Created after the logo, whose area reaches down to y = 127, so that the label at y = 96 is
  // drawn over the picture.
  Label2 = new QLabel(U("ＫＴ３XC"), pnlFirst);
  Label2->setObjectName("Label2");
  Label2->move(34, 96);
  Label2->setFont(PixelFont("ＭＳ Ｐゴシック", 16, true));
  QPalette lp = Label2->palette();
  lp.setColor(QPalette::WindowText, QColor(0, 128, 128));
  Label2->setPalette(lp);
  Label2->adjustSize();
}

QString TSecondMenu::StartCaption() { return U("[MirnKT3土工事]・メインメニュー"); }
QString TSecondMenu::NoProjectCaption() { return U("土工事積算（MirnKT3X）・メインメニュー"); }

// Reads ProjectName at the moment of the call; a later change of name needs another call to reach
// the title.
void TSecondMenu::SetLoadedCaption() {
  setWindowTitle(NoProjectCaption() + U("  （ ") + QString::fromStdString(state_.ProjectName) + U(" ）"));
}

void TSecondMenu::SetNoProjectCaption() { setWindowTitle(NoProjectCaption()); }

void TSecondMenu::ShowMainPanel(bool shown) { pn_MainPanel->setVisible(shown); }
// isHidden looks at the panel's own flag. isVisible would also be false while the main window
// itself is not yet shown.
bool TSecondMenu::MainPanelShown() const { return !pn_MainPanel->isHidden(); }
void TSecondMenu::SetSaveEnabled(bool enabled) { mn_Smn_121->setEnabled(enabled); }
void TSecondMenu::SetSaveAsEnabled(bool enabled) { mn_Smn_122->setEnabled(enabled); }

void TSecondMenu::PostNewProject() {
  // Queued, so it runs once the event loop does. A handler installed after the constructor returns
  // is therefore in place when the new project starts.
  QMetaObject::invokeMethod(this, &TSecondMenu::WMNewProject, Qt::QueuedConnection);
}

// The qualifier reaches the free function; inside the class the bare name finds this method and
// hides it.
void TSecondMenu::Data_Init() { mirn::Data_Init(state_, InputDefaults()); }
DataReadResult TSecondMenu::Data_Read() { return mirn::Data_Read(state_, InputDefaults()); }

void TSecondMenu::SetProjectCommands(std::unique_ptr<ProjectCommandHandler> handler) {
  // Destroys the previous handler. A null handler brings back the window's own new-project path
  // and leaves the other project commands without effect.
  commands_ = std::move(handler);
}

// Searches the direct entries of each top-level menu, not submenus, and returns null when no
// object name matches.
QAction* TSecondMenu::MenuItem(const QString& name) const {
  for (QAction* top : menuBar()->actions()) {
    if (!top->menu()) continue;
    for (QAction* a : top->menu()->actions())
      if (a->objectName() == name) return a;
  }
  return nullptr;
}

// The new-project path used when no handler is installed. The program folder stands in as project
// and save folder, and its Tmp folder is the working folder.
void TSecondMenu::StartNewProject() {
  ProgramState& st = state_;
  st.ProjectDir = st.ProgDir;
  st.SaveDir = st.ProgDir;
  st.WorkDir = st.ProgDir + "/Tmp";
  st.WorkPath = st.WorkDir + "/";
  st.ProjectName.clear();
  // Cleared before the read, so that nothing of the previous project remains if the file supplies
  // nothing.
  st.ProjectHeader.Clear();
  if (!files::FolderExists(st.WorkDir)) files::CreateFolder(st.WorkDir);
  ReadProjectHeaderFile(st.ProjectFile(TProjectHeaderRec::kFileName), st.ProjectHeader);
  // Must follow the header read and precede SetLoadedCaption, which puts this name in the title.
  st.ProjectName = st.ProjectHeader.ProjectTitle();
  SetLoadedCaption();
  ShowMainPanel(true);
  // ProjectDir and SaveDir still name the program folder at this point, and only saving under a
  // new name is offered.
  SetSaveEnabled(false);
  SetSaveAsEnabled(true);
  Data_Init();
}

void TSecondMenu::WMNewProject() { mn_Smn_101Click(); }

void TSecondMenu::mn_Smn_101Click() {
  RunGuarded([this] {
    if (commands_) commands_->NewProject();
    else StartNewProject();
  });
}
void TSecondMenu::mn_Smn_102Click() {
  // Without a handler this command does nothing, and the same holds for the project commands below
  // it.
  if (commands_) RunGuarded([this] { commands_->OpenProject(); });
}
void TSecondMenu::mn_Smn_111Click() {
  if (commands_) RunGuarded([this] { commands_->ClearHistory(); });
}
void TSecondMenu::mn_Smn_121Click() {
  if (commands_) RunGuarded([this] { commands_->SaveProject(); });
}
void TSecondMenu::mn_Smn_122Click() {
  if (commands_) RunGuarded([this] { commands_->SaveProjectAs(); });
}
void TSecondMenu::mn_Smn_181Click() {
  if (commands_) RunGuarded([this] { commands_->CopyProject(); });
}
void TSecondMenu::mn_Smn_182Click() {
  if (commands_) RunGuarded([this] { commands_->DeleteProject(); });
}
// Goes through closeEvent, so leaving by the menu is subject to the same refusal as the title
// bar's close button.
void TSecondMenu::mn_Smn_191Click() { close(); }

void TSecondMenu::closeEvent(QCloseEvent* event) {
  // A failure on the way keeps the program open with the work as it is.
  bool close = true;
  // The close is dropped in two cases: the handler answers false, or the guard reports a failure,
  // in which case no answer may have been stored and close would still be true.
  if (commands_ && !RunGuarded([&] { close = commands_->CloseRequested(); })) close = false;
  if (!close) {
    event->ignore();
    return;
  }
  // With a handler installed the window leaves this flag to it; without one, nothing can object
  // and the window confirms by itself.
  if (!commands_) state_.CloseConfirmed = true;
  event->accept();
}

void TSecondMenu::RunModal(QDialog& window) {
  // An installed runner takes the place of the modal loop and is handed the finished window, with
  // its caption already set.
  if (modalRunner_) modalRunner_(window);
  else window.exec();
}

void TSecondMenu::Button2Click() {
  RunGuarded([this] {
    if (!PrepareEarthWork(state_)) return;
    state_.PlanWindowOpen = 1;
    // The window has this one as parent, but the unique_ptr deletes it when the modal run ends.
    // Otherwise a closed window would remain with each opening until the program ends.
    std::unique_ptr<QDialog> fsz(CreateWorkWindow(WorkWindow::Fsz, this));
    RunModal(*fsz);
  });
  // Outside the guarded part, so the flag is cleared after a normal close, a refused preparation
  // and a caught failure alike.
  state_.PlanWindowOpen = 0;
}

// Has its own guard, so callers such as Button8Click can use it directly. An empty caption keeps
// the one the window gave itself.
void TSecondMenu::OpenWorkWindow(WorkWindow kind, const QString& caption) {
  RunGuarded([&] {
    std::unique_ptr<QDialog> window(CreateWorkWindow(kind, this));
    if (!caption.isEmpty()) window->setWindowTitle(caption);
    RunModal(*window);
  });
}

void TSecondMenu::Button13Click() {
  RunGuarded([this] {
    // The check comes first because the window works on the loaded project; when it answers false,
    // no window is created.
    if (ProjectHeaderTest(state_)) OpenWorkWindow(WorkWindow::GridLine);
  });
}

void TSecondMenu::Button3Click() {
  RunGuarded([this] {
    if (PrepareSectionWindow(state_)) OpenWorkWindow(WorkWindow::ListMenu);
  });
}

void TSecondMenu::Button9Click() {
  RunGuarded([this] {
    if (ProjectHeaderTest(state_)) OpenWorkWindow(WorkWindow::Shiyo);
  });
}

void TSecondMenu::Button4Click() {
  RunGuarded([this] {
    if (PrepareFormulaSheet(state_)) OpenWorkWindow(WorkWindow::OptCal);
  });
}

void TSecondMenu::Button10Click() {
  RunGuarded([this] {
    if (PrepareSectionWindow(state_)) OpenWorkWindow(WorkWindow::MxRange);
  });
}

void TSecondMenu::Button7Click() {
  RunGuarded([this] {
    if (!PrepareSectionWindow(state_)) return;
    // The caption is composed on each click so that it carries the current project name.
    OpenWorkWindow(WorkWindow::Tategu,
                   U("土工事積算（MirnKT3X）・建具開口 （ ") + QString::fromStdString(state_.ProjectName) + U(" ）"));
  });
}

void TSecondMenu::btEasyTateguClick() {
  RunGuarded([this] {
    if (PrepareSectionWindow(state_)) OpenWorkWindow(WorkWindow::EasyTategu);
  });
}

void TSecondMenu::Button5Click() {
  RunGuarded([this] {
    if (PrepareCalculation(state_)) OpenWorkWindow(WorkWindow::CalcMenu);
  });
}

// Opens without a preparation step, unlike the buttons above.
void TSecondMenu::Button8Click() { OpenWorkWindow(WorkWindow::InputCondition); }

void TSecondMenu::mn_Smn_211Click() {
  RunGuarded([this] {
    if (PrepareMerge(state_)) OpenWorkWindow(WorkWindow::Tougou);
  });
}

void TSecondMenu::mn_Smn_311Click() {
  OpenWorkWindow(WorkWindow::AllPrint, U("土工事積算（MirnKT3X）"));
}

void TSecondMenu::mn_Smn_411Click() {
  OpenWorkWindow(WorkWindow::ColorForm, U("土工事積算（MirnKT3X）"));
}

void TSecondMenu::mn_Smn_511Click() {
  OpenWorkWindow(WorkWindow::VT, U("土工事積算（MirnKT3X）・通信処理"));
}

void TSecondMenu::mn_Smn_512Click() {
  RunGuarded([this] {
    if (!AskToRunReceivedProgram(state_)) return;
    // Cleared before closing so that a confirmation left from an earlier attempt is not taken for
    // this one.
    state_.CloseConfirmed = false;
    close();
    // Runs whether or not the close went through. It works on the shared state, which does not
    // belong to the window.
    FinishReceivedProgram(state_);
  });
}

void TSecondMenu::mn_Smn_611Click() {
  RunGuarded([this] { OpenHelpFile(state_); });
}

void TSecondMenu::mn_Smn_612Click() { OpenWorkWindow(WorkWindow::VersionForm); }

void TSecondMenu::Button1Click() {
  RunGuarded([this] {
    if (!PrepareTotals(state_)) return;
    // Created only after the totals have been prepared, so a refusal leaves no window behind.
    std::unique_ptr<QDialog> addForm(CreateWorkWindow(WorkWindow::AddForm, this));
    RunModal(*addForm);
  });
}

}  // namespace mirn
