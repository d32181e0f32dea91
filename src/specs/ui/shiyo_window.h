#pragma once
// TShiyo: the 仕様 window (計算仕様). It reads the 仕様 files of the
// project or the shared copy when shown, edits the per-floor concrete and
// 仕様 types, the concrete type names, the 仕様 names and the rule tables
// by member kind, type and grade, prints the rule table shown and asks where
// to save when it closes.
#include <QDialog>
#include <array>

#include "core/program_state.h"
#include "specs/spec_window_state.h"

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QWidget;

namespace mirn {

class StringGrid;

class TShiyo : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kCaption = "計算仕様";

  TShiyo(ProgramState& state, TInputDefaultsRec& names, QWidget* owner = nullptr);

  SpecWindowState& State() { return state_; }
  SpecFiles& Data() { return data_; }

  QLabel* lblSection;
  QLabel* lblShiyo;
  QLabel* Label1;
  QComboBox* cbShiyoCopy;
  QPushButton* btKikaku;
  QPushButton* Button2;
  QPushButton* btnHokyoF;
  std::array<QPushButton*, 13> kindButtons{};  // by kind 1..12 (11 disabled)
  std::array<QPushButton*, 5> btPtn{};
  QPushButton* Button1;
  QWidget* pnNameChg;
  StringGrid* sgrNameChg;
  QPushButton* Panel16;
  StringGrid* sgrShiyoBase;
  StringGrid* sgrkikakuInput;
  StringGrid* sgrShiyoType;
  StringGrid* sgrConType;
  StringGrid* sgrConName;
  QPushButton* btRightCopy;
  QPushButton* btDownCopy;
  QPushButton* btRightCopyS;
  QPushButton* btDownCopyS;
  QPushButton* btDispMode;
  QMenu* popup;

  std::string Folder() const { return folder_; }

  // Handlers.
  void FormShow();
  void FormClose();
  void btFClick(int kind);
  void btPtnClick(int pattern);
  void btDispModeClick();
  void sgrConTypeKeyDown(int key);
  void sgrShiyoTypeKeyDown(int key);
  void sgrConNameKeyDown(int key);
  void sgrConNameExit();
  void sgrShiyoBaseKeyDown(int key);
  void btRightCopyClick();
  void btDownCopyClick();
  void Button1Click();
  void Panel16Click();
  void cbShiyoCopyClick(int index);
  void btKikakuClick();
  void Copy1Click(int col);
  void Paste1Click(int col);
  void Delete1Click(int col);
  void btnHokyoFClick();
  void Button2Click();

  // Shows the state's base grid and both type grids.
  void SetShiyoGridCaptions();
  void ShowConcreteTypes();
  void ShowSpecTypes();

 protected:
  void showEvent(QShowEvent* e) override;

 public:
  void done(int r) override;

 private:
  void ShowBaseGrid();
  void FitTypeGrids();
  void PutPatternCaptions();

  ProgramState& program_;
  TInputDefaultsRec& names_;
  SpecFiles data_;
  SpecWindowState state_;
  std::string folder_;
  bool shown_ = false;
  bool closed_ = false;
  int popupCol_ = 0;
};

QDialog* CreateShiyoWindow(ProgramState& state, QWidget* owner);

}  // namespace mirn
