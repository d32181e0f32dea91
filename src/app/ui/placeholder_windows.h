#pragma once
// Working windows that the main window opens. Until a window is built, a
// small stand-in with its caption opens in its place; a built window is
// plugged in with SetWorkWindowFactory.
#include <QDialog>
#include <functional>

namespace mirn {

enum class WorkWindow {
  Fsz,             // earthwork plan window
  AddForm,         // totals, correction and print window
  VT,              // site client window
  AllPrint,        // print-all window
  OptCal,          // formula sheet
  GridLine,        // grid-line editor
  ListMenu,        // section-list window
  Shiyo,           // 仕様 window
  MxRange,         // input-default window
  Tategu,          // openings table
  EasyTategu,      // bulk wall openings
  CalcMenu,        // calculation window
  Tougou,          // project merge dialog
  ColorForm,       // colour dialog
  InputCondition,  // input-condition dialog
  VersionForm,     // about box
};

using WorkWindowFactory = std::function<QDialog*(QWidget* owner)>;

// Replaces the window created for `kind` (an empty factory restores the stand-in).
void SetWorkWindowFactory(WorkWindow kind, WorkWindowFactory factory);
// A new window of `kind` owned by `owner`.
QDialog* CreateWorkWindow(WorkWindow kind, QWidget* owner);
// The window's own caption (the stand-in's caption).
QString WorkWindowCaption(WorkWindow kind);

// The stand-in: a small modal window with a caption and a close button.
class PlaceholderWindow : public QDialog {
  Q_OBJECT
 public:
  PlaceholderWindow(WorkWindow kind, QWidget* owner);
  WorkWindow Kind() const { return kind_; }

 private:
  WorkWindow kind_;
};

}  // namespace mirn
