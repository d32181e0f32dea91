/*
 * Catches what event delivery throws and reads the message inside the catch block, before a zero
 * timer shows it.
 */
#include "platform/ui/guarded_application.h"

#include <QTimer>

#include "platform/guard.h"

namespace mirn {

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    QTimer::singleShot(0, [text = CurrentFailureMessage()] { ShowFailure(text); });
    return true;
  }
}

}  // namespace mirn
