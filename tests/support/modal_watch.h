#pragma once
// A guard for a modal window that should close by itself once its work is
// done: when `done` holds for the active modal window and it is still open
// `turns` turns of the event loop later, it is closed here and Closed()
// says so. It counts turns of the loop, not time, so a busy machine
// measures it as an idle one does.
//
//   mirn::test::ModalWatch watch([](QWidget* w) { return Finished(w); });
//   dialog.exec();
//   EXPECT_FALSE(watch.Closed());
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace mirn::test {

class ModalWatch {
 public:
  explicit ModalWatch(std::function<bool(QWidget*)> done, int turns = 100) : done_(std::move(done)), turns_(turns) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w || !done_(w)) {
        seen_ = 0;
        return;
      }
      if (++seen_ < turns_) return;
      closed_ = true;
      seen_ = 0;
      w->close();
    });
    timer_.start();
  }
  ModalWatch(const ModalWatch&) = delete;
  ModalWatch& operator=(const ModalWatch&) = delete;

  bool Closed() const { return closed_; }

 private:
  std::function<bool(QWidget*)> done_;
  int turns_;
  int seen_ = 0;
  bool closed_ = false;
  QTimer timer_;
};

}  // namespace mirn::test
