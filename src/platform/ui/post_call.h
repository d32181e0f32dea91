#pragma once
// Posted calls in place of posted window messages: the call runs from the
// event loop after the current event has been handled, and not at all when
// the receiver is destroyed first.
#include <QMetaObject>
#include <QObject>
#include <functional>

namespace mirn {

inline void PostCall(QObject* receiver, std::function<void()> call) {
  QMetaObject::invokeMethod(receiver, std::move(call), Qt::QueuedConnection);
}

}  // namespace mirn
