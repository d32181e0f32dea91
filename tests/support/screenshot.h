#pragma once
// Helpers of the programs that write a picture of a window.
#include <QApplication>
#include <QString>
#include <QThread>
#include <QWidget>
#include <cstdio>

namespace mirn::test {

// Handles pending events for rounds × 30 ms so the window lays itself out
// and paints.
inline void Settle(int rounds = 10) {
  for (int i = 0; i < rounds; ++i) {
    QApplication::processEvents();
    QThread::msleep(30);
  }
}

// Settles, then writes the window's picture to file; false, with a message
// on standard error, when it cannot be written.
inline bool SaveWindow(QWidget& w, const QString& file, int rounds = 10) {
  Settle(rounds);
  if (w.grab().save(file)) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
  return false;
}

}  // namespace mirn::test
