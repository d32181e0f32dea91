#pragma once
// TMemberLst: the member name list ("一覧表") opened from the section-list
// window: the names of one kind in a grid, copying and deleting ranges of
// sections, and the printouts. The rules are MemberListState's.
#include <QDialog>
#include <array>

#include "lists/member_list.h"

class QLineEdit;
class QMenuBar;
class QAction;
class QTabBar;
class QToolButton;

namespace mirn {

class StringGrid;

class TMemberLst : public QDialog {
  Q_OBJECT
 public:
  TMemberLst(ListMenuState& menu, QWidget* owner = nullptr);
  ~TMemberLst() override;

  MemberListState& State() { return state_; }
  void Sync();

  QTabBar* pcMember = nullptr;
  StringGrid* sgrMember = nullptr;
  QLineEdit* edRegNum = nullptr;
  QLineEdit* edfloorM = nullptr;
  QLineEdit* edChoufuku = nullptr;
  QToolButton* bbUpM = nullptr;
  QToolButton* bbDownM = nullptr;
  QMenuBar* MainMenu1 = nullptr;
  QAction* N3 = nullptr;
  QAction* N4 = nullptr;
  QAction* N5 = nullptr;
  QAction* N6 = nullptr;
  // N7, N8, N9, N11, N12, N13, N15, N16, N17, N18 by their number.
  std::array<QAction*, 19> PrintItems{};

  // Closing, however the dialog ends (close box, Escape, done()).
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  MemberRange Selected() const;
  void LayOut();

  MemberListState state_;
  int ResizeLock = 0;
  bool shown_ = false;
  bool closed_ = false;
  bool syncing_ = false;
};

}  // namespace mirn
