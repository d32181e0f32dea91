/*
 * Turns an exception into one user message and shows it: RunGuarded catches what the work throws,
 * CurrentFailureMessage recovers its type, FailureMessage picks the text and ShowFailure hands it
 * to the dialogs.
 */
#include "platform/guard.h"

#include <exception>
#include <new>

#include "platform/dialogs.h"
#include "platform/record.h"

namespace mirn {

std::string FailureMessage(const std::exception& e) {
  if (dynamic_cast<const DamagedData*>(&e)) return e.what();
  if (dynamic_cast<const std::bad_alloc*>(&e)) return kOutOfMemoryMessage;
  return kUnexpectedFailureMessage;
}

std::string CurrentFailureMessage() {
  try {
    // Rethrows the exception being handled so its type can be examined; with none in flight this
    // would end the program.
    throw;
  } catch (const std::exception& e) {
    return FailureMessage(e);
  } catch (...) {
    return kUnexpectedFailureMessage;
  }
}

void ShowFailure(const std::string& text) {
  try {
    Dialogs().Error(text, false);
  } catch (...) {
    // No dialog service to show it: the work is stopped all the same.
  }
}

void ShowCurrentFailure() { ShowFailure(CurrentFailureMessage()); }

bool RunGuarded(const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (...) {
    ShowCurrentFailure();
    return false;
  }
}

}  // namespace mirn
