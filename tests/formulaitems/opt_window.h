#pragma once
// Driving the formula sheet's window in the tests.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <memory>
#include <string>

#include "core/program_state.h"
#include "formulaitems/ui/opt_cal.h"

namespace mirn::test {

// The sheet shown and active on the kind that program kind `currentKind`
// stands for, on a new entry.
inline std::unique_ptr<TOptCal> ShowOptCal(int currentKind, const std::string& work, const std::string& shared) {
  Program().CurrentKind = currentKind;
  auto w = std::make_unique<TOptCal>(work, shared);
  w->show();
  w->activateWindow();
  QApplication::processEvents();
  return w;
}

// A widget's text, as the tests compare it.
inline std::string T(const QString& s) { return s.toStdString(); }

// A key pressed in a widget.
inline void PressKey(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent e(QEvent::KeyPress, key, mods);
  QApplication::sendEvent(target, &e);
}

// A text typed into an edit that takes the focus, then Enter.
inline void TypeEnter(QLineEdit* e, const std::string& text) {
  e->setFocus();
  e->setText(QString::fromStdString(text));
  PressKey(e, Qt::Key_Return);
}

}  // namespace mirn::test
