#pragma once
// A dialog service for tests: records every dialog, file chooser and beep,
// and answers from queues of expected answers. A dialog that nobody expected
// (or one that does not match its expectation) is reported to the failure
// callback; without a callback it throws std::logic_error.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace mirn {

// `text` on one line: CR and LF written as \r and \n.
std::string EscapeLineBreaks(const std::string& text);

const char* DialogKindName(DialogKind kind);
const char* DialogButtonsName(DialogButtons buttons);
const char* DialogResultName(DialogResult result);
// "Warning[YesNo,beep] caption: text" (text as given, control characters
// shown as \r and \n).
std::string DescribeDialog(const DialogRequest& request);

// One expected dialog: its answer and, when given, what it must show.
struct DialogExpectation {
  DialogResult answer = DialogResult::Ok;
  std::optional<std::string> text;  // exact text
  std::optional<DialogKind> kind;
  std::optional<DialogButtons> buttons;
  std::optional<std::string> caption;
  std::optional<bool> beep;
};

// One recorded dialog with the answer it was given.
struct ShownDialog {
  DialogRequest request;
  DialogResult answer = DialogResult::Ok;
};

enum class ChooserKind { OpenFile, SaveFile, Folder };

struct ShownChooser {
  ChooserKind kind = ChooserKind::OpenFile;
  FileChooserRequest request;
  std::optional<std::string> answer;
};

class ScriptedDialogs : public DialogService {
 public:
  using FailureHandler = std::function<void(const std::string& message)>;

  explicit ScriptedDialogs(FailureHandler onFailure = {});

  void SetFailureHandler(FailureHandler onFailure) { onFailure_ = std::move(onFailure); }

  // Queue the answer to the next dialog.
  ScriptedDialogs& Expect(DialogResult answer);
  // Queue the answer to the next dialog, which must show exactly `text`.
  ScriptedDialogs& Expect(DialogResult answer, const std::string& text);
  ScriptedDialogs& Expect(const DialogExpectation& expectation);

  // Queue answers of the choosers (nullopt: the user cancelled).
  ScriptedDialogs& ExpectOpenFile(std::optional<std::string> path);
  ScriptedDialogs& ExpectSaveFile(std::optional<std::string> path);
  ScriptedDialogs& ExpectFolder(std::optional<std::string> path);
  // Queue the answer of the next colour chooser (nullopt: cancelled).
  ScriptedDialogs& ExpectColor(std::optional<std::int32_t> color);

  // What was shown, in order.
  const std::vector<ShownDialog>& Shown() const { return shown_; }
  std::vector<std::string> Texts() const;
  const std::vector<ShownChooser>& Choosers() const { return choosers_; }
  // The starting colour of every colour chooser shown, in order.
  const std::vector<std::int32_t>& ColorChoosers() const { return colorChoosers_; }
  // Beep() calls plus dialogs shown with a beep.
  int BeepCount() const { return beeps_; }

  // Expectations not yet used (dialogs and choosers).
  size_t Pending() const;
  // Reports every unused expectation to the failure handler and drops it.
  void VerifyAllUsed();
  void Clear();

  DialogResult Show(const DialogRequest& request) override;
  std::optional<std::string> ChooseOpenFile(const FileChooserRequest& request) override;
  std::optional<std::string> ChooseSaveFile(const FileChooserRequest& request) override;
  std::optional<std::string> ChooseFolder(const FileChooserRequest& request) override;
  std::optional<std::int32_t> ChooseColor(std::int32_t initial) override;
  void Beep() override { ++beeps_; }

 private:
  void Fail(const std::string& message);
  std::optional<std::string> Choose(ChooserKind kind, const FileChooserRequest& request);

  FailureHandler onFailure_;
  std::deque<DialogExpectation> expected_;
  std::deque<std::optional<std::string>> choices_[3];
  std::vector<ShownDialog> shown_;
  std::vector<ShownChooser> choosers_;
  std::deque<std::optional<std::int32_t>> colors_;
  std::vector<std::int32_t> colorChoosers_;
  int beeps_ = 0;
};

}  // namespace mirn
