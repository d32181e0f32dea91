/*
 * Shows the progress of an operation as text above a gauge. QtProgressService::Open builds and
 * shows the window, then hands it to a view that forwards calls and deletes it at the end.
 * SetMaximum chooses the scale that GaugeValue applies to later values, so it has to run before
 * SetProgress. Drawing uses repaint, which does not wait for the event loop, so changes show while
 * the caller is busy.
 */
#include "platform/ui/msg_window.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QProgressBar>
#include <QScreen>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace mirn {

TMsgWindow::TMsgWindow(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      mater_(new QProgressBar(this)),
      msgBox_(new QTextEdit(this)) {
  setWindowTitle(QStringLiteral("躯体積算（ＭＩＲＮ）"));
  QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
  f.setPixelSize(12);
  setFont(f);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  msgBox_->setReadOnly(true);
  msgBox_->setEnabled(false);
  msgBox_->setFrameStyle(0);
  msgBox_->setAlignment(Qt::AlignCenter);
  QPalette p = msgBox_->palette();
  // Gives the text area the window's button colour and, since the edit is disabled, keeps its text
  // from being greyed.
  p.setColor(QPalette::Base, palette().color(QPalette::Button));
  p.setColor(QPalette::Disabled, QPalette::Text, palette().color(QPalette::WindowText));
  msgBox_->setPalette(p);
  mater_->setTextVisible(false);
  QPalette gp = mater_->palette();
  gp.setColor(QPalette::Highlight, Qt::red);
  mater_->setPalette(gp);
  mater_->setValue(0);
  layout->addWidget(msgBox_, 1);
  layout->addWidget(mater_);
}

void TMsgWindow::SetTexts(const std::string& first, const std::string& second) {
  msgBox_->clear();
  msgBox_->setPlainText(QString::fromStdString("\n" + first + "\n\n" + second));
  QTextCursor c(msgBox_->document());
  // Alignment belongs to each paragraph, so it is merged over the whole document after the text
  // has been replaced.
  c.select(QTextCursor::Document);
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignCenter);
  c.mergeBlockFormat(centred);
}

void TMsgWindow::SetMaximum(std::int64_t total) {
  // Starts from zero so that an earlier large total does not scale this one. A total of
  // 5,000,000,000 needs a shift of 2, giving a range up to 1,250,000,000.
  shift_ = 0;
  while ((total >> shift_) > std::numeric_limits<int>::max()) ++shift_;
  mater_->setRange(0, static_cast<int>(total >> shift_));
}

int TMsgWindow::GaugeValue(std::int64_t value) const {
  // Negative values become 0 and values past the total become the maximum; QProgressBar would
  // ignore a value outside its range.
  std::int64_t v = std::max<std::int64_t>(0, value >> shift_);
  return static_cast<int>(std::min<std::int64_t>(v, mater_->maximum()));
}

void TMsgWindow::SetProgress(std::int64_t value) {
  mater_->setValue(GaugeValue(value));
  repaint();
}

void TMsgWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) FormDeactivate();
  QWidget::changeEvent(event);
}

namespace {

class QtProgressView : public ProgressView {
 public:
  explicit QtProgressView(TMsgWindow* w) : window_(w) {}
  ~QtProgressView() override {
    // The QPointer is null if the window was destroyed elsewhere, which avoids a second delete.
    if (window_) {
      window_->hide();
      delete window_.data();
    }
  }
  void SetMaximum(std::int64_t total) override {
    if (window_) window_->SetMaximum(total);
  }
  void SetTexts(const std::string& first, const std::string& second) override {
    if (window_) window_->SetTexts(first, second);
  }
  void SetProgress(std::int64_t value) override {
    if (window_) window_->SetProgress(value);
  }

 private:
  QPointer<TMsgWindow> window_;
};

}  // namespace

std::unique_ptr<ProgressView> QtProgressService::Open(const ProgressRequest& r) {
  // Owned by the view, not by a parent window: nothing else frees it.
  auto* w = new TMsgWindow(nullptr);
  w->resize(r.width, r.height);
  w->Mater()->setFixedHeight(r.gaugeHeight);
  // Uses the size set above, so the resize has to come first.
  if (QScreen* s = w->screen()) w->move(s->geometry().center() - w->rect().center());
  w->show();
  RepaintMainWindow();
  w->Mater()->setVisible(r.gaugeVisible);
  w->MsgBox()->show();
  w->SetTexts(r.firstText, r.secondText);
  w->repaint();
  return std::make_unique<QtProgressView>(w);
}

void QtProgressService::RepaintMainWindow() {
  if (main_) main_->repaint();
}

}  // namespace mirn
