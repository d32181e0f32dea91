#pragma once
// TListMenu: the section-list window ("リスト部"). One tab per member kind and
// one set of working grids and editors that every tab uses. The rules are
// the working store's (lists/list_menu_state.h); this window mirrors the
// store into its widgets after every event and passes the user's keys,
// clicks and choices in.
#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "lists/list_menu_state.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QToolButton;
class QWidget;

namespace mirn {

struct ProgramState;
class PaintBox;
class StringGrid;

// A captioned group of radio buttons with an item index.
struct RadioGroup {
  QGroupBox* box = nullptr;
  QButtonGroup* group = nullptr;
  int ItemIndex() const;
  void SetItemIndex(int i);
  QWidget* Item(int i) const;
};

class TListMenu : public QDialog {
  Q_OBJECT
 public:
  explicit TListMenu(QWidget* owner = nullptr);
  ~TListMenu() override;

  ListMenuState& State() { return *state_; }
  // Copies the store into every widget.
  void Sync();

  // What btSecLst opens (the member name list by default).
  std::function<void(TListMenu&)> OpenMemberList;

  // ---- Frame -----------------------------------------------------------
  QTabBar* pcListControl = nullptr;
  QComboBox* cbLstName = nullptr;
  QLineEdit* edSection = nullptr;
  QLabel* edNumber = nullptr;
  QLabel* lblMax = nullptr;
  QComboBox* cbLstFloor = nullptr;
  QToolButton* bbDown = nullptr;
  QToolButton* bbUp = nullptr;
  QToolButton* bbBack = nullptr;
  QToolButton* bbFore = nullptr;
  QComboBox* cbCopy = nullptr;
  QComboBox* cbCopyFl = nullptr;
  QComboBox* cbKatawaku = nullptr;
  QComboBox* cbConcrete = nullptr;
  QCheckBox* ckbCalCon = nullptr;
  QCheckBox* ckbCalKata = nullptr;
  QCheckBox* ckbCalDo = nullptr;
  QPushButton* btNext = nullptr;
  QPushButton* btUp = nullptr;
  QPushButton* btSecLst = nullptr;
  QPushButton* bnReInput = nullptr;
  QPushButton* bnErase = nullptr;
  QPushButton* btnBColumn = nullptr;

  // ---- Working grids -----------------------------------------------------
  StringGrid* sgrSize = nullptr;
  StringGrid* sgrSizeE = nullptr;
  StringGrid* sgrIron = nullptr;
  StringGrid* sgrExtra = nullptr;
  std::array<StringGrid*, 4> sgrAdd{};  // 1 sgrAddC, 2 sgrAddK, 3 sgrAddT
  QLineEdit* edInp = nullptr;
  QLineEdit* edIron1 = nullptr;
  QLineEdit* edSizeE = nullptr;
  QLineEdit* edExtra = nullptr;
  std::array<QLineEdit*, 4> edAdd{};
  std::array<QPushButton*, 4> btAddMemo{};
  QPushButton* btAddCKind = nullptr;
  QPushButton* btAddKKind = nullptr;
  PaintBox* pbPic1 = nullptr;
  PaintBox* pbPic2 = nullptr;
  PaintBox* pbPic3 = nullptr;
  // pnJoint, pnJointL, pnJointS, pnJointW, pnJointH on the added-rebar heading.
  std::array<QLabel*, 5> JointMarkers{};

  // ---- Kind panels ---------------------------------------------------------
  QWidget* pnFooting = nullptr;
  QWidget* pnColumn = nullptr;
  QWidget* pnGirder = nullptr;
  QWidget* pnSlab = nullptr;
  QWidget* pnWall = nullptr;
  QWidget* pnBaseColumn = nullptr;
  QWidget* pnPictures = nullptr;
  QWidget* pnSlabHeader = nullptr;  // edShow2..6, edShow13
  QLabel* lblKataS = nullptr;
  QLabel* lblVoid = nullptr;
  std::array<QToolButton*, 6> FootingShapes{};  // BitBtn5..9 at [1..5]
  std::array<QToolButton*, 5> ColumnShapes{};   // BitBtn1..4 / SpeedButton1..4 at [1..4]
  RadioGroup rgCHoop, rgGHoop, rgHabaRange, rgBCHaba, rgStr, rgWall, RadioGroup1, rgMainBarH;
  QWidget* pnNbase = nullptr;
  QComboBox* cbNbase = nullptr;
  QCheckBox* chkMochi = nullptr;
  std::array<QCheckBox*, 4> chkBend{};
  std::array<QLineEdit*, 4> edEnd{};  // XU, YU, XD, YD
  QPushButton* btOpen = nullptr;      // "開口"
  QWidget* pnOpen = nullptr;
  StringGrid* sgrOpen = nullptr;      // sgrSlabOpen / sgrRPlateOpen
  std::array<QPushButton*, 4> btPosition{};
  QPushButton* btDeduct = nullptr;
  QPushButton* btNoDeduct = nullptr;
  QLineEdit* Edit2 = nullptr;
  QLineEdit* edMainBarH = nullptr;
  QPushButton* Panel49 = nullptr;
  QPushButton* Panel51 = nullptr;

  // Closing, however the dialog ends (close box, Escape, done()).
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  void BuildFrame(QWidget* top, QWidget* bottom);
  void BuildKindPanels(QWidget* parent);
  void Wire();
  void Act(const std::function<void()>& handler);
  void FillCombos();
  void SyncGrid(StringGrid* w, const CellGrid& g);
  void SyncLayout();
  void SyncEditor(QLineEdit* ed, const CellEditor& e, StringGrid* grid);
  void PaintFigure(int box, class Canvas& canvas);
  bool EditorKey(QObject* watched, int key, Qt::KeyboardModifiers mods);
  void ApplyFocus();

  std::unique_ptr<ListMenuState> state_;
  bool syncing_ = false;
  bool shown_ = false;
  bool closed_ = false;
  int seenFocusMoves_ = 0;
  QHBoxLayout* ironRowLay_ = nullptr;
  QVBoxLayout* leftLay_ = nullptr;
  bool openShown_ = false;
};

// The section-list window on the program's state, owned by `owner`.
QDialog* CreateListMenu(ProgramState& program, QWidget* owner);

}  // namespace mirn
