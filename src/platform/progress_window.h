#pragma once
// The modeless progress window of long file operations. Engine routines open
// it through Progress(); the program installs the Qt window
// (platform/ui/msg_window.h), tests install a recorder, and without either
// the operations run headless.
#include <cstdint>
#include <memory>
#include <string>

namespace mirn {

struct ProgressRequest {
  std::string firstText;   // lines: empty, first text, empty, second text
  std::string secondText;
  int height = 105;
  int width = 300;
  int gaugeHeight = 15;
  bool gaugeVisible = true;
};

// One shown progress window; destroying it hides and frees the window.
class ProgressView {
 public:
  virtual ~ProgressView() = default;
  virtual void SetMaximum(std::int64_t total) = 0;
  // Moves the gauge and repaints the window at once.
  virtual void SetProgress(std::int64_t value) = 0;
  // Replaces the two texts (a run that moves from phase to phase).
  virtual void SetTexts(const std::string& /*first*/, const std::string& /*second*/) {}
};

class ProgressService {
 public:
  virtual ~ProgressService() = default;
  // Creates and shows the window (the main window repaints once it shows).
  virtual std::unique_ptr<ProgressView> Open(const ProgressRequest& request) = 0;
  virtual void RepaintMainWindow() = 0;
};

// The service in use; installing nullptr restores the headless default.
ProgressService& Progress();
void SetProgressService(ProgressService* service);

// The progress window of one helper call: shown when constructed, hidden and
// freed when destroyed. The helper owns it; nothing else frees it.
class MsgWindow {
 public:
  explicit MsgWindow(const ProgressRequest& request);
  ~MsgWindow();
  MsgWindow(const MsgWindow&) = delete;
  MsgWindow& operator=(const MsgWindow&) = delete;

  void SetMaximum(std::int64_t total);
  void SetProgress(std::int64_t value);
  void SetTexts(const std::string& first, const std::string& second);
  // Adds bytes to the running total and moves the gauge to it.
  void Advance(std::int64_t bytes);

 private:
  std::unique_ptr<ProgressView> view_;
  std::int64_t done_ = 0;
};

}  // namespace mirn
