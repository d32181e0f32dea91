// The Qt progress window: its texts, form and gauge, and that losing
// activation never frees it under the helper that opened it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>
#include <QTextEdit>
#include <QWidget>

#include "platform/ui/msg_window.h"

namespace mirn {
namespace {

TMsgWindow* OpenWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<TMsgWindow*>(w); m && m->isVisible()) return m;
  return nullptr;
}

TEST(MsgWindow, ShowsTheTextsAndMovesTheGauge) {
  QWidget main;
  QtProgressService service(&main);
  SetProgressService(&service);
  {
    MsgWindow window({"フ ァ イ ル を コ ピ ー 中 で す", "し ば ら く お 待 ち 下 さ い"});
    TMsgWindow* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle().toStdString(), "躯体積算（ＭＩＲＮ）");
    EXPECT_EQ(w->width(), 300);
    EXPECT_EQ(w->height(), 105);
    EXPECT_EQ(w->MsgBox()->toPlainText().toStdString(),
              "\nフ ァ イ ル を コ ピ ー 中 で す\n\nし ば ら く お 待 ち 下 さ い");
    EXPECT_FALSE(w->MsgBox()->isEnabled());
    EXPECT_TRUE(w->Mater()->isVisible());
    window.SetMaximum(5'000'000'000LL);  // beyond an int: scaled
    window.Advance(2'500'000'000LL);
    EXPECT_GT(w->Mater()->maximum(), 0);
    EXPECT_EQ(w->Mater()->value(), w->Mater()->maximum() / 2);
    // Another window takes the focus: the progress window stays ours.
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(OpenWindow(), w);
    window.Advance(2'500'000'000LL);
    EXPECT_EQ(w->Mater()->value(), w->Mater()->maximum());
  }
  EXPECT_EQ(OpenWindow(), nullptr);
  SetProgressService(nullptr);
}

TEST(MsgWindow, ArchiveFormHasNoGauge) {
  QtProgressService service;
  SetProgressService(&service);
  {
    ProgressRequest r{"デ ー タ を 圧 縮 保 存 中 で す", "し ば ら く お 待 ち 下 さ い"};
    r.height = 90;
    r.gaugeHeight = 0;
    r.gaugeVisible = false;
    MsgWindow window(r);
    TMsgWindow* w = OpenWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->height(), 90);
    EXPECT_FALSE(w->Mater()->isVisible());
  }
  SetProgressService(nullptr);
}

}  // namespace
}  // namespace mirn
