/*
 * Plays the user's part in a test: the test queues answers with the Expect methods, then the code
 * under test calls Show and the Choose methods, which take them. Dialogs, each kind of file
 * chooser and the colour chooser have separate queues, so order counts within a queue but not
 * between them. A call records what was asked even when it fails. Failures go through Fail, which
 * throws or returns depending on the handler, so the state must be consistent before it is called.
 * VerifyAllUsed comes last, turning leftover answers into failures.
 */
#include "platform/scripted_dialogs.h"

#include <stdexcept>

namespace mirn {

// Replaces the two characters one by one, so CR LF becomes four characters. Backslashes already in
// the text pass unchanged.
std::string EscapeLineBreaks(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

namespace {

const char* ChooserName(ChooserKind kind) {
  switch (kind) {
    case ChooserKind::OpenFile: return "ChooseOpenFile";
    case ChooserKind::SaveFile: return "ChooseSaveFile";
    case ChooserKind::Folder: return "ChooseFolder";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

}  // namespace

const char* DialogKindName(DialogKind kind) {
  switch (kind) {
    case DialogKind::Plain: return "Plain";
    case DialogKind::Information: return "Information";
    case DialogKind::Warning: return "Warning";
    case DialogKind::Error: return "Error";
    case DialogKind::Confirmation: return "Confirmation";
  }
  return "?";
}

const char* DialogButtonsName(DialogButtons buttons) {
  switch (buttons) {
    case DialogButtons::Ok: return "Ok";
    case DialogButtons::OkCancel: return "OkCancel";
    case DialogButtons::YesNo: return "YesNo";
    case DialogButtons::YesNoCancel: return "YesNoCancel";
    case DialogButtons::YesOnly: return "YesOnly";
    case DialogButtons::YesNoDefaultNo: return "YesNoDefaultNo";
  }
  return "?";
}

const char* DialogResultName(DialogResult result) {
  switch (result) {
    case DialogResult::Ok: return "Ok";
    case DialogResult::Cancel: return "Cancel";
    case DialogResult::Yes: return "Yes";
    case DialogResult::No: return "No";
  }
  return "?";
}

// The caption and its colon are left out when empty: a Warning with OkCancel, no beep, no caption
// and text Stop gives Warning[OkCancel] "Stop".
std::string DescribeDialog(const DialogRequest& r) {
  std::string s = DialogKindName(r.kind);
  s += "[";
  s += DialogButtonsName(r.buttons);
  if (r.beep) s += ",beep";
  s += "] ";
  if (!r.caption.empty()) s += EscapeLineBreaks(r.caption) + ": ";
  s += "\"" + EscapeLineBreaks(r.text) + "\"";
  return s;
}

ScriptedDialogs::ScriptedDialogs(FailureHandler onFailure) : onFailure_(std::move(onFailure)) {}

// Sets no condition on the dialog: the optional fields stay empty, and Show compares only those
// that are filled.
ScriptedDialogs& ScriptedDialogs::Expect(DialogResult answer) {
  DialogExpectation e;
  e.answer = answer;
  return Expect(e);
}

ScriptedDialogs& ScriptedDialogs::Expect(DialogResult answer, const std::string& text) {
  DialogExpectation e;
  e.answer = answer;
  e.text = text;
  return Expect(e);
}

ScriptedDialogs& ScriptedDialogs::Expect(const DialogExpectation& expectation) {
  expected_.push_back(expectation);
  return *this;
}

ScriptedDialogs& ScriptedDialogs::ExpectOpenFile(std::optional<std::string> path) {
  // The enumerator's value is the index into choices_, so ChooserKind must stay numbered 0 to 2 in
  // step with the array and the loop in VerifyAllUsed.
  choices_[static_cast<int>(ChooserKind::OpenFile)].push_back(std::move(path));
  return *this;
}

ScriptedDialogs& ScriptedDialogs::ExpectSaveFile(std::optional<std::string> path) {
  choices_[static_cast<int>(ChooserKind::SaveFile)].push_back(std::move(path));
  return *this;
}

ScriptedDialogs& ScriptedDialogs::ExpectFolder(std::optional<std::string> path) {
  choices_[static_cast<int>(ChooserKind::Folder)].push_back(std::move(path));
  return *this;
}

ScriptedDialogs& ScriptedDialogs::ExpectColor(std::optional<std::int32_t> color) {
  colors_.push_back(color);
  return *this;
}

std::vector<std::string> ScriptedDialogs::Texts() const {
  std::vector<std::string> out;
  for (const auto& s : shown_) out.push_back(s.request.text);
  return out;
}

size_t ScriptedDialogs::Pending() const {
  size_t n = expected_.size();
  for (const auto& q : choices_) n += q.size();
  return n + colors_.size();
}

void ScriptedDialogs::VerifyAllUsed() {
  std::deque<DialogExpectation> left;
  // Each queue is emptied before its entries are reported, so nothing is reported twice. When Fail
  // throws, the rest of that queue is lost with the local copy, while queues not yet reached keep
  // their entries.
  left.swap(expected_);
  for (const auto& e : left) {
    std::string m = "expected dialog was never shown (answer " + std::string(DialogResultName(e.answer));
    if (e.text) m += ", text \"" + EscapeLineBreaks(*e.text) + "\"";
    Fail(m + ")");
  }
  for (int k = 0; k < 3; ++k) {
    std::deque<std::optional<std::string>> q;
    q.swap(choices_[k]);
    for (size_t i = 0; i < q.size(); ++i)
      Fail(std::string("expected ") + ChooserName(static_cast<ChooserKind>(k)) + " was never shown");
  }
  std::deque<std::optional<std::int32_t>> colors;
  colors.swap(colors_);
  for (size_t i = 0; i < colors.size(); ++i) Fail("expected ChooseColor was never shown");
}

// Drops unused expectations without reporting them and keeps the failure handler.
void ScriptedDialogs::Clear() {
  expected_.clear();
  for (auto& q : choices_) q.clear();
  shown_.clear();
  choosers_.clear();
  colors_.clear();
  colorChoosers_.clear();
  beeps_ = 0;
}

// With a handler that returns, the caller carries on, so each caller must still have an answer to
// give.
void ScriptedDialogs::Fail(const std::string& message) {
  if (onFailure_)
    onFailure_(message);
  else
    throw std::logic_error(message);
}

DialogResult ScriptedDialogs::Show(const DialogRequest& request) {
  if (request.beep) ++beeps_;
  // The fallback answer, kept when no dialog was expected or the queued answer has no matching
  // button.
  DialogResult answer = DialogEscapeAnswer(request.buttons);
  if (expected_.empty()) {
    // Recorded before Fail, which may throw; the dialog then still appears in Shown.
    shown_.push_back({request, answer});
    Fail("unexpected dialog: " + DescribeDialog(request));
    return answer;
  }
  DialogExpectation e = expected_.front();
  // Used up even if the dialog turns out to differ, so the next dialog meets the next expectation.
  expected_.pop_front();
  // Gathers every difference, so that one failure message names them all.
  std::string mismatch;
  if (e.text && *e.text != request.text) mismatch += " text \"" + EscapeLineBreaks(*e.text) + "\"";
  if (e.kind && *e.kind != request.kind) mismatch += std::string(" kind ") + DialogKindName(*e.kind);
  if (e.buttons && *e.buttons != request.buttons)
    mismatch += std::string(" buttons ") + DialogButtonsName(*e.buttons);
  if (e.caption && *e.caption != request.caption) mismatch += " caption \"" + EscapeLineBreaks(*e.caption) + "\"";
  if (e.beep && *e.beep != request.beep) mismatch += *e.beep ? " with beep" : " without beep";
  // An answer the dialog has no button for is never returned. Other differences, such as the text,
  // still return the queued answer once the handler has returned.
  if (!DialogOffers(request.buttons, e.answer))
    mismatch += std::string(" a button ") + DialogResultName(e.answer);
  else
    answer = e.answer;
  shown_.push_back({request, answer});
  if (!mismatch.empty()) Fail("dialog " + DescribeDialog(request) + " differs from the expected:" + mismatch);
  return answer;
}

// An empty result means either a queued cancel or an unexpected chooser; only the second calls
// Fail. The request itself is not compared with anything.
std::optional<std::string> ScriptedDialogs::Choose(ChooserKind kind, const FileChooserRequest& request) {
  auto& q = choices_[static_cast<int>(kind)];
  std::optional<std::string> answer;
  if (q.empty()) {
    choosers_.push_back({kind, request, answer});
    Fail(std::string("unexpected ") + ChooserName(kind) + ": \"" + EscapeLineBreaks(request.caption) + "\"");
    return answer;
  }
  answer = q.front();
  q.pop_front();
  choosers_.push_back({kind, request, answer});
  return answer;
}

std::optional<std::string> ScriptedDialogs::ChooseOpenFile(const FileChooserRequest& request) {
  return Choose(ChooserKind::OpenFile, request);
}
std::optional<std::string> ScriptedDialogs::ChooseSaveFile(const FileChooserRequest& request) {
  return Choose(ChooserKind::SaveFile, request);
}
std::optional<std::string> ScriptedDialogs::ChooseFolder(const FileChooserRequest& request) {
  return Choose(ChooserKind::Folder, request);
}

std::optional<std::int32_t> ScriptedDialogs::ChooseColor(std::int32_t initial) {
  // Records the starting colour alone, before the queue is looked at, so an unexpected chooser is
  // listed too.
  colorChoosers_.push_back(initial);
  if (colors_.empty()) {
    Fail("unexpected ChooseColor");
    return std::nullopt;
  }
  auto answer = colors_.front();
  colors_.pop_front();
  return answer;
}

}  // namespace mirn
