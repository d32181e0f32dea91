#pragma once
// TMxRange: the input-default window (入力初期値設定). It edits the
// program-wide input-default record in five tabs (formwork names, rebar
// kinds and masses, lower-layer thicknesses, girder web bars and tie bar,
// joint flags of added list rebar); closing writes the project's
// "RangeMaxNew.mrn" and, when the user agrees, the shared copy.
#include <QDialog>
#include <array>

#include "core/program_state.h"
#include "specs/input_defaults_editing.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace mirn {

class StringGrid;

class TMxRange : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kCaption = "入力初期値設定";

  TMxRange(ProgramState& state, TInputDefaultsRec& rec, QWidget* owner = nullptr);

  QTabWidget* pcMxRange;
  StringGrid* sgrKataName;
  StringGrid* sgrIronKind;
  QLineEdit* edKei;
  QLineEdit* edWeight;
  StringGrid* sgrSuteA;
  StringGrid* sgrChiA;
  StringGrid* sgrRaA;
  std::array<QLineEdit*, kWebEditCount> webEdits{};  // by WebEdit
  std::array<QCheckBox*, TInputDefaultsRec::kJointFlagCount> jointBoxes{};  // flags 1..14
  QPushButton* btEnd;

  QLineEdit* WebEditor(WebEdit e) const { return webEdits[static_cast<std::size_t>(e)]; }

  // Window state: the active tab 1..5 and the rebar cell being edited (the
  // column carries 100 while the keyboard moves the grid's row).
  int RangeTab = 2;
  int RangeCol = 1;
  int RangeRow = 10;

  // Handlers.
  void FormShow();
  void pcMxRangeChange();
  void FillRangeTab();
  void sgrKataNameKeyDown(int key);
  void ThicknessKeyDown(StringGrid* grid, int key);
  void SyncRebarEditor();
  void ShowRebarEditor(int col, int row);
  void edKeiKeyDown(int key);
  void edWeightKeyDown(int key);
  void WebEditKeyDown(WebEdit e, int key);
  // Stores the flags and writes the file(s); runs once per show.
  void FormCloseQuery();

  // The control last given the focus by a handler.
  QWidget* FocusedControl() const { return focused_; }

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 public:
  void done(int r) override;

 private:
  void FocusTo(QWidget* w);
  void RebarEditorKey(int key);
  void PlaceRebarEditor(int col, int row);

  ProgramState& state_;
  TInputDefaultsRec& rec_;
  bool closed_ = false;
  bool shown_ = false;
  QWidget* focused_ = nullptr;
};

// The window for the main window's command, owned by `owner`.
QDialog* CreateMxRangeWindow(ProgramState& state, QWidget* owner);

}  // namespace mirn
