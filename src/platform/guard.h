#pragma once
// The one guard of the work a user's action starts (a click, a show, a floor
// change, a menu command). A damaged file, or any other failure that reaches
// it, is shown in one error message in the user's language (a damaged file's
// message names the file and what is wrong); the caller then leaves its
// window as the missing-file path of the action would.
#include <functional>
#include <string>

namespace mirn {

inline constexpr const char* kOutOfMemoryMessage = "メモリが足りないため、処理を中止しました。";
inline constexpr const char* kUnexpectedFailureMessage =
    "予期しない誤りのため、処理を中止しました。";

// The message a failure caught by the guard shows.
std::string FailureMessage(const std::exception& e);
// The message of an exception in flight (call inside a catch block).
std::string CurrentFailureMessage();

// Runs `work`; true when it ended normally. A failure is shown and false
// returned; the guard itself never throws.
bool RunGuarded(const std::function<void()>& work);

// Shows a failure's message as the guard does; never throws.
void ShowFailure(const std::string& text);
// Shows the message of an exception in flight (call inside a catch block).
void ShowCurrentFailure();

}  // namespace mirn
