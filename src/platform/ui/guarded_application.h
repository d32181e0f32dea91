#pragma once
// The program's application object: the last guard of every event handler.
// A failure that a handler let through is shown after the event (never
// inside a paint) and the event counts as handled; the program goes on.
#include <QApplication>

namespace mirn {

class GuardedApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace mirn
