#pragma once
// Posted calls and keys in place of posted window messages: they are handled
// from the event loop after the current event, and not at all when the
// receiver is destroyed first.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QObject>
#include <functional>

namespace mirn {

inline void PostCall(QObject* receiver, std::function<void()> call) {
  QMetaObject::invokeMethod(receiver, std::move(call), Qt::QueuedConnection);
}

// A key press (and its release) posted to a widget, as if typed.
inline void PostKey(QObject* receiver, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QCoreApplication::postEvent(receiver, new QKeyEvent(QEvent::KeyPress, key, modifiers));
  QCoreApplication::postEvent(receiver, new QKeyEvent(QEvent::KeyRelease, key, modifiers));
}

}  // namespace mirn
