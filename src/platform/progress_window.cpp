/*
 * Passes progress calls from a MsgWindow to the view it got from the installed service, or from a
 * built-in service whose views ignore them. The service is asked once, in the MsgWindow
 * constructor, so installing another one affects just the windows made afterwards.
 */
#include "platform/progress_window.h"

namespace mirn {
namespace {

class HeadlessView : public ProgressView {
 public:
  void SetMaximum(std::int64_t) override {}
  void SetProgress(std::int64_t) override {}
};

class HeadlessProgress : public ProgressService {
 public:
  std::unique_ptr<ProgressView> Open(const ProgressRequest&) override {
    return std::make_unique<HeadlessView>();
  }
  void RepaintMainWindow() override {}
};

HeadlessProgress g_headless;
// Not owned: an installed service must stay alive while it can still be reached through
// Progress().
ProgressService* g_service = nullptr;

}  // namespace

ProgressService& Progress() { return g_service ? *g_service : g_headless; }
void SetProgressService(ProgressService* service) { g_service = service; }

MsgWindow::MsgWindow(const ProgressRequest& request) : view_(Progress().Open(request)) {}
MsgWindow::~MsgWindow() = default;

void MsgWindow::SetMaximum(std::int64_t total) {
  if (view_) view_->SetMaximum(total);
}

void MsgWindow::SetProgress(std::int64_t value) {
  if (view_) view_->SetProgress(value);
}

void MsgWindow::SetTexts(const std::string& first, const std::string& second) {
  if (view_) view_->SetTexts(first, second);
}

void MsgWindow::Advance(std::int64_t bytes) {
  // done_ counts Advance calls alone: after Advance(10) and SetProgress(50), Advance(5) moves the
  // gauge to 15.
  done_ += bytes;
  SetProgress(done_);
}

}  // namespace mirn
