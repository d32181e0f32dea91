#pragma once
// The input method per field, as the Windows edition opens or closes it:
// open for Japanese text, closed (Latin input preferred) for numbers and
// codes. The user can still switch it by hand.
#include <QWidget>

namespace mirn {

inline void SetInputMethodOpen(QWidget* widget, bool open) {
  widget->setAttribute(Qt::WA_InputMethodEnabled, true);
  widget->setInputMethodHints(open ? Qt::ImhNone : Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
}

inline bool InputMethodOpen(const QWidget* widget) {
  return !(widget->inputMethodHints() & Qt::ImhPreferLatin);
}

}  // namespace mirn
