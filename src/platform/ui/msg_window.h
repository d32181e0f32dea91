#pragma once
// The progress window of long file operations: caption "躯体積算（ＭＩＲＮ）",
// no border icons, centred on the screen, a centred read-only text above a
// red gauge. QtProgressService opens it for platform/progress_window.h.
#include <QPointer>
#include <QWidget>
#include <memory>

#include "platform/progress_window.h"

class QProgressBar;
class QTextEdit;

namespace mirn {

class TMsgWindow : public QWidget {
  Q_OBJECT
 public:
  explicit TMsgWindow(QWidget* owner = nullptr);

  // Empty line, first text, empty line, second text.
  void SetTexts(const std::string& first, const std::string& second);
  void SetMaximum(std::int64_t total);
  // Moves the gauge and repaints at once.
  void SetProgress(std::int64_t value);

  QProgressBar* Mater() const { return mater_; }
  QTextEdit* MsgBox() const { return msgBox_; }
  // The gauge's range is an int: large totals are scaled down.
  int GaugeValue(std::int64_t value) const;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // Losing activation leaves the window alone: the helper that opened it
  // hides and frees it.
  void FormDeactivate() {}

  QProgressBar* mater_;
  QTextEdit* msgBox_;
  int shift_ = 0;
};

// Opens TMsgWindow as a top-level window owned by the returned view.
class QtProgressService : public ProgressService {
 public:
  // mainWindow: repainted around the operations; may be null.
  explicit QtProgressService(QWidget* mainWindow = nullptr) : main_(mainWindow) {}
  void SetMainWindow(QWidget* mainWindow) { main_ = mainWindow; }

  std::unique_ptr<ProgressView> Open(const ProgressRequest& request) override;
  void RepaintMainWindow() override;

 private:
  QPointer<QWidget> main_;
};

}  // namespace mirn
