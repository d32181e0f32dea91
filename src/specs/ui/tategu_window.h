#pragma once
// Tfm_Tategu: the openings table (建具開口). The grid holds the table while
// the window is open; showing it offers the import of "建具形状.csv" and
// reads "Tateg.mrn" and "TategWallG.mrn"; closing writes both.
#include <QDialog>
#include <memory>

#include "core/program_state.h"
#include "specs/openings_grid.h"

class QListWidget;
class QPushButton;
class QWidget;
class QAction;

namespace mirn {

class StringGrid;

class Tfm_Tategu : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kCaption = "建具開口";
  static constexpr const char* kAdvice =
      "通常、壁構造で壁梁がある場合\n\r建具とセットにして登録します。\n\r\n\r"
      "マウスをグリッド内でダブルクリックすると\n\r梁名称が表示されますので、選択してください。";

  Tfm_Tategu(ProgramState& state, QWidget* owner = nullptr);

  StringGrid* sgr_Inp_11;
  QWidget* ScrollBox1;
  QWidget* Panel1;
  QListWidget* lbxWallG;
  QPushButton* Button1;
  QPushButton* btAdvice;
  QAction* Print1;

  OpeningTable& Table() { return table_; }
  OpeningGrid& Grid() { return grid_; }

  // Handlers.
  void FormShow();
  // The check of shapeless rows, then the save; false when the user returns.
  bool FormClose();
  void KeyDown(int key);
  void KeyPress(std::string& character);
  void KeyUp(int key);
  void MouseUp();
  void DblClick();
  void Button1Click();
  void lbxWallGClick(int index);
  void btAdviceEnter();
  void Print1Click();

  // The grid shows the table (all rows) / takes row r's cells into it.
  void ShowTable();
  void ShowRow(int r);
  void TakeRow(int r);

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 public:
  void done(int r) override;

 private:
  void SyncCursorFromGrid();
  void PlaceCursor();
  bool Save();

  ProgramState& state_;
  OpeningTable table_;
  OpeningGrid grid_;
  bool shown_ = false;
  bool closed_ = false;
};

QDialog* CreateTateguWindow(ProgramState& state, QWidget* owner);

}  // namespace mirn
