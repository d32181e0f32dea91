#pragma once
// TSecondMenu: the main window. It owns the program-wide state for the run
// (Program()), offers the project commands in its File menu and opens the
// working windows from its two buttons. Every run starts with a new project:
// the window posts itself the New command while it is created.
#include <QAction>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <functional>
#include <memory>
#include <string>

#include "app/project_data.h"
#include "app/ui/placeholder_windows.h"
#include "core/program_state.h"

namespace mirn {

class TSecondMenu;

// The File menu's project commands. The main window runs a plain New (set up
// "Tmp" in the program folder and Data_Init) until a handler is installed.
class ProjectCommandHandler {
 public:
  virtual ~ProjectCommandHandler() = default;
  virtual void NewProject() = 0;     // mn_Smn_101Click, also the posted start-up call
  virtual void OpenProject() = 0;    // mn_Smn_102Click
  virtual void ClearHistory() = 0;   // mn_Smn_111Click
  virtual void SaveProject() = 0;    // mn_Smn_121Click
  virtual void SaveProjectAs() = 0;  // mn_Smn_122Click
  virtual void CopyProject() = 0;    // mn_Smn_181Click
  virtual void DeleteProject() = 0;  // mn_Smn_182Click
  // FormClose: true lets the main window close.
  virtual bool CloseRequested() = 0;
};

class TSecondMenu : public QMainWindow {
  Q_OBJECT
 public:
  // programDir: the program folder (the current folder when empty).
  // postNewProject: post the start-up New (tests may run it themselves).
  explicit TSecondMenu(const std::string& programDir = {}, bool postNewProject = true,
                       QWidget* parent = nullptr);
  ~TSecondMenu() override;

  ProgramState& State() { return state_; }

  void SetProjectCommands(std::unique_ptr<ProjectCommandHandler> handler);
  ProjectCommandHandler* ProjectCommands() const { return commands_.get(); }

  // Shows modal windows; tests replace it to see what would open.
  using ModalRunner = std::function<void(QDialog& window)>;
  void SetModalRunner(ModalRunner runner) { modalRunner_ = std::move(runner); }

  // Captions.
  static QString StartCaption();        // "[MirnKT3土工事]・メインメニュー"
  static QString NoProjectCaption();    // "土工事積算（MirnKT3X）・メインメニュー"
  void SetLoadedCaption();              // NoProjectCaption + "  （ " + ProjectName + " ）"
  void SetNoProjectCaption();

  // Panel and File-menu states that the project commands change.
  void ShowMainPanel(bool shown);
  bool MainPanelShown() const;
  void SetSaveEnabled(bool enabled);
  void SetSaveAsEnabled(bool enabled);

  // Posts the New command (the start-up call; also after a missing history project).
  void PostNewProject();

  // The loaders on the window's state.
  void Data_Init();
  DataReadResult Data_Read();

  // The New command without a project open before it: "Tmp" of the program
  // folder becomes the working folder, its header (if any) names the project.
  void StartNewProject();

  // Menu items by their names ("mn_Smn_101", "Button13" ...) in every menu,
  // the File menu, the separator after which the recent projects are listed.
  QAction* MenuItem(const QString& name) const;
  QMenu* FileMenu() const { return mn_Smn_100; }
  QAction* HistoryAnchor() const { return mn_Smn_L10; }

 public slots:
  void WMNewProject();
  void mn_Smn_101Click();
  void mn_Smn_102Click();
  void mn_Smn_111Click();
  void mn_Smn_121Click();
  void mn_Smn_122Click();
  void mn_Smn_181Click();
  void mn_Smn_182Click();
  void mn_Smn_191Click();
  void Button1Click();
  void Button2Click();
  // The working windows and dialogs of the menus.
  void Button13Click();      // grid-line editor
  void Button3Click();       // section lists
  void Button9Click();       // 仕様
  void Button4Click();       // formula sheet
  void Button10Click();      // input defaults
  void Button7Click();       // openings table
  void btEasyTateguClick();  // bulk wall openings
  void Button5Click();       // calculation
  void Button8Click();       // input conditions
  void Button6Click() {}     // empty
  void mn_Smn_123Click() {}  // empty
  void mn_Smn_211Click();    // project merge
  void mn_Smn_311Click();    // print-all
  void mn_Smn_411Click();    // colours
  void mn_Smn_511Click();    // site client
  void mn_Smn_512Click();    // run the received program
  void mn_Smn_611Click();    // help
  void mn_Smn_612Click();    // about box

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate();
  void BuildMenu();
  void BuildPanel();
  QAction* AddItem(const char* name, const char* text, const QKeySequence& shortcut,
                   void (TSecondMenu::*slot)());
  QAction* AddSeparator(const char* name);
  QMenu* AddMenu(const char* name, const char* title);
  QAction* AddMenuItem(QMenu* menu, const char* name, const QString& text, void (TSecondMenu::*slot)());
  void RunModal(QDialog& window);
  // Creates the window of kind (captioned when caption is given), shows it
  // modally and frees it.
  void OpenWorkWindow(WorkWindow kind, const QString& caption = {});

  ProgramState& state_;
  std::unique_ptr<ProjectCommandHandler> commands_;
  ModalRunner modalRunner_;

  QMenu* mn_Smn_100 = nullptr;
  QMenu* mn_Work = nullptr;  // the working windows the panel has no button for
  QAction* mn_Smn_101 = nullptr;
  QAction* mn_Smn_102 = nullptr;
  QAction* mn_Smn_L10 = nullptr;
  QAction* mn_Smn_111 = nullptr;
  QAction* mn_Smn_L20 = nullptr;
  QAction* mn_Smn_121 = nullptr;
  QAction* mn_Smn_122 = nullptr;
  QAction* mn_Smn_L70 = nullptr;
  QAction* mn_Smn_181 = nullptr;
  QAction* mn_Smn_182 = nullptr;
  QAction* mn_Smn_L90 = nullptr;
  QAction* mn_Smn_191 = nullptr;
  QMenu* mn_Smn_200 = nullptr;
  QMenu* mn_Smn_300 = nullptr;
  QAction* mn_Smn_311 = nullptr;
  QMenu* mn_Smn_400 = nullptr;
  QMenu* mn_Smn_500 = nullptr;
  QMenu* mn_Smn_600 = nullptr;

  QWidget* pn_MainPanel = nullptr;
  QFrame* pnlFirst = nullptr;
  QWidget* pbFirst = nullptr;
  QLabel* imgLogo = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button1 = nullptr;
  QLabel* Label2 = nullptr;
};

// The main window of the run (set while one exists).
TSecondMenu* SecondMenu();

// Pictures drawn at run time: the tile behind the panel and the logo.
QPixmap MenuBackgroundTile();
QPixmap LogoPicture();

}  // namespace mirn
