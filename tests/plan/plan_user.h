#pragma once
// The plan window driven as a user drives it: mouse events on the plan box
// at plan coordinates, clicks into the side panel's fields and keys typed
// there; the sides of a frame picked and cut, a choice of the side panel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "excavation/ui/loss_rate_form.h"
#include "plan/plan_modes.h"
#include "plan/plan_repaint.h"
#include "plan/plan_tool.h"
#include "plan/ui/fsz_window.h"
#include "plan/ui/print_options_window.h"
#include "platform/painter_canvas.h"
#include "platform/ui/paint_box.h"

namespace mirn {

// The one-footing project's floor 1 as first computed (frame -1.74 .. 1.74
// square at -1.6 m: 3.48 x 3.48 = 12.1104 -> 12.110 m2, x 1.6).
constexpr float kFootingTotal = 19.376f;

inline std::int32_t Mode(plan::TFsz& f) { return f.Session().store->exca.PlanMode; }
inline float Total(plan::TFsz& f) { return f.Session().store->exca.ExcaTotal; }

// The plan box at 20 px/m with plan point (x, y) at pixel (200, 400).
inline void ViewAround(plan::PlanViewState& view, float x, float y) {
  view.PlanScale = 0.02f;
  view.PlanOriginX = 200 - static_cast<int>(std::lround(x * 20));
  view.PlanOriginY = 400 + static_cast<int>(std::lround(y * 20));
}

// The box's pixels per plan metre.
inline double PixelsPerMetre(plan::TFsz& f) { return f.Session().store->view.PlanScale * 1000.0; }

// A click of the current tool at plan point (x, y) as `view` maps it.
inline void ClickOnPlan(plan::PlanTools& tools, const plan::PlanViewState& view, float x, float y) {
  const Point px = plan::MappingOf(view).Map(x, y);
  plan::PlanMouseEvent e;
  e.x = px.x;
  e.y = px.y;
  tools.Current().Move(e);
  tools.Current().Press(e);
  tools.Current().Release(e);
}

// A rectangular frame x0..x1 x y0..y1 with a point on a frame line of each
// side (lower, right, upper, left).
struct FrameAt {
  float x0, y0, x1, y1;
  float onSide[4][2];
};

struct User {
  plan::TFsz& f;

  // Plan metres to the plan box's pixels, as the box shows them now.
  QPoint At(float x, float y) const {
    f.pbFszH->Repaint();
    const Point p = plan::MappingOf(f.Session().store->view).Map(x, y);
    return {p.x, p.y};
  }
  void MoveTo(QPoint p) const {
    QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(f.pbFszH->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(f.pbFszH, &e);
  }
  void Click(QPoint p, Qt::MouseButton b = Qt::LeftButton) const {
    MoveTo(p);
    QTest::mousePress(f.pbFszH, b, Qt::NoModifier, p);
    QTest::mouseRelease(f.pbFszH, b, Qt::NoModifier, p);
  }
  // The plan point scrolled into the window first, as the user scrolls
  // to it, then clicked.
  void ClickShown(float x, float y) const {
    const QPoint p = At(x, y);
    f.sbFszH->ensureVisible(p.x(), p.y(), 50, 50);
    Click(At(x, y));
  }
  // One zoom step (Shift and a click) on the middle of what the window
  // shows; false when the box is as large as it may grow.
  bool ZoomIn() const {
    const QSize before = f.pbFszH->size();
    const QPoint c = QPoint(f.sbFszH->horizontalScrollBar()->value(), f.sbFszH->verticalScrollBar()->value()) +
                     QPoint(f.sbFszH->viewport()->width() / 2, f.sbFszH->viewport()->height() / 2);
    f.pbFszH->onMouseDown(MouseButton::Left, Qt::ShiftModifier, c.x(), c.y());
    f.pbFszH->onMouseUp(MouseButton::Left, Qt::ShiftModifier, c.x(), c.y());
    return f.pbFszH->size() != before;
  }
  // Clicks into a field and types; Enter when asked.
  void Type(QLineEdit* edit, const char* text, bool enter = false) const {
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClicks(edit, text);
    if (enter) QTest::keyClick(edit, Qt::Key_Return);
  }
  // A key where the keyboard focus is (the window itself when nothing in
  // it has the focus).
  void Key(Qt::Key key) const {
    QWidget* w = f.focusWidget();
    QTest::keyClick(w ? w : &f, key);
  }

  // The frame of element `i` picked side by side: each side chosen on the
  // middle of its edge and cut by two clicks beyond its corners.
  void PickFrameAround(std::size_t i) const {
    const auto e = f.Session().store->exca.excavation[i];
    const int n = e.ptnum();
    for (int v = 0; v < n; ++v) {
      const float ax = e.x(v), ay = e.y(v), bx = e.x((v + 1) % n), by = e.y((v + 1) % n);
      const float len = std::hypot(bx - ax, by - ay), ux = (bx - ax) / len, uy = (by - ay) / len;
      Click(At((ax + bx) / 2, (ay + by) / 2));
      Click(At(ax - 0.3f * ux, ay - 0.3f * uy));
      Click(At(bx + 0.3f * ux, by + 0.3f * uy));
    }
  }

  // The frame picked side by side: the side clicked on its line, then cut
  // by clicks on its two corners, each moved `inside` pixels diagonally into
  // the frame (outside when negative).
  void PickAtCorners(const FrameAt& fr, int inside = 0) const {
    const float cx = (fr.x0 + fr.x1) / 2, cy = (fr.y0 + fr.y1) / 2;
    const float corners[4][2] = {{fr.x0, fr.y0}, {fr.x1, fr.y0}, {fr.x1, fr.y1}, {fr.x0, fr.y1}};
    auto corner = [&](int k) {
      const float x = corners[k % 4][0], y = corners[k % 4][1];
      const int sx = x < cx ? 1 : -1, sy = y < cy ? 1 : -1;
      return At(x, y) + QPoint(inside * sx, -inside * sy);  // pixel y runs down
    };
    for (int s = 0; s < 4; ++s) {
      Click(At(fr.onSide[s][0], fr.onSide[s][1]));
      Click(corner(s));
      Click(corner(s + 1));
    }
  }
};

// The plan points zoomed in on as a user does it: Shift and a drag round
// them (at least 21 pixels across), again until they fill half the window
// or `enough` holds; false when twelve drags did not get there.
template <class Enough>
bool ZoomOnto(plan::TFsz& f, const User& u, const std::vector<std::pair<float, float>>& points, Enough enough) {
  for (int step = 0; step < 12; ++step) {
    if (enough()) return true;
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const auto& [x, y] : points) {
      const QPoint q = u.At(x, y);
      x0 = std::min(x0, double(q.x())), x1 = std::max(x1, double(q.x()));
      y0 = std::min(y0, double(q.y())), y1 = std::max(y1, double(q.y()));
    }
    const QSize client = f.sbFszH->viewport()->size();
    if (x1 - x0 >= client.width() / 2 || y1 - y0 >= client.height() / 2) return true;
    const int cx = int((x0 + x1) / 2), cy = int((y0 + y1) / 2);
    const int hw = std::max(12, int((x1 - x0) / 2) + 4), hh = std::max(12, int((y1 - y0) / 2) + 4);
    f.sbFszH->ensureVisible(cx, cy, hw + 10, hh + 10);
    f.pbFszH->onMouseDown(MouseButton::Left, Qt::ShiftModifier, cx - hw, cy - hh);
    f.pbFszH->onMouseMove(Qt::ShiftModifier, cx + hw, cy + hh);
    f.pbFszH->onMouseUp(MouseButton::Left, Qt::ShiftModifier, cx + hw, cy + hh);
    QApplication::processEvents();
  }
  return enough();
}

// A point of the plan, or of a floor in its own axes (m).
using Corner = std::pair<double, double>;

// A floor of a fixture turned by `degrees` about footing A at (ax, ay).
struct Placement {
  const char* project;
  double degrees, ax, ay;
};

// A point given in the floor's own axes (A at the origin), on the plan.
inline std::pair<double, double> OnPlan(const Placement& p, std::pair<double, double> local) {
  const double t = p.degrees * 3.141592653589793 / 180;
  return {p.ax + local.first * std::cos(t) - local.second * std::sin(t),
          p.ay + local.first * std::sin(t) + local.second * std::cos(t)};
}

// A side of a frame: a click on its frame line, then the two cuts.
struct Side {
  float onX, onY, ax, ay, bx, by;
};

// The sides of the rectangle u0 .. u1 by v0 .. v1 about (ax, ay) on a plan
// turned `degrees` (u along the turned x axis), each clicked at the point
// `at` of its length (0 its start, 1 its end, counterclockwise) and cut 0.4
// m past its corners.
inline std::vector<Side> SidesRound(double degrees, double ax, double ay, double u0, double v0, double u1,
                                    double v1, const double (&at)[4] = {0.5, 0.5, 0.5, 0.5}) {
  const double t = degrees * 3.141592653589793 / 180;
  auto on = [&](double u, double v) {
    return std::pair<float, float>{float(ax + u * std::cos(t) - v * std::sin(t)),
                                   float(ay + u * std::sin(t) + v * std::cos(t))};
  };
  std::vector<Side> sides;
  const double corners[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  for (int k = 0; k < 4; ++k) {
    const double* a = corners[k];
    const double* b = corners[(k + 1) % 4];
    const double len = std::hypot(b[0] - a[0], b[1] - a[1]);
    const double ux = (b[0] - a[0]) / len, uy = (b[1] - a[1]) / len;
    const auto mid = on(a[0] + at[k] * (b[0] - a[0]), a[1] + at[k] * (b[1] - a[1]));
    const auto from = on(a[0] - 0.4 * ux, a[1] - 0.4 * uy), to = on(b[0] + 0.4 * ux, b[1] + 0.4 * uy);
    sides.push_back({mid.first, mid.second, from.first, from.second, to.first, to.second});
  }
  return sides;
}

// The sides of the 3.48 m square frame round footing A at (ax, ay) of a
// plan turned `degrees`, each clicked at its middle and cut 0.4 m past its
// corners.
inline std::vector<Side> SidesRoundFooting(double degrees, double ax, double ay) {
  return SidesRound(degrees, ax, ay, -1.74, -1.74, 1.74, 1.74);
}

// Each side picked and cut; with `zoomBetween` the user presses 全図
// after picking each side, before cutting it.
inline void PickSides(plan::TFsz& f, const User& u, const std::vector<Side>& sides, bool zoomBetween = false) {
  for (const Side& s : sides) {
    u.Click(u.At(s.onX, s.onY));
    ASSERT_EQ(Mode(f), plan::kModeRunPicked);
    if (zoomBetween) f.ToolButtons[11]->click();  // 全図
    u.Click(u.At(s.ax, s.ay));
    u.Click(u.At(s.bx, s.by));
  }
}

// The part of the box the window shows, painted afresh (as a paint event
// would) and compared with the same pixels of the whole box painted at once
// on an image of its own; the number of pixels that differ (only those
// where the two colours are `a` and `b`, either way round, when given).
inline int DifferFromWholeBox(plan::TFsz& f, std::optional<std::pair<Colour, Colour>> only = std::nullopt) {
  PaintBox& box = *f.pbFszH;
  box.grab();  // the paint the window would get
  const Rect part = box.ImageCanvas().Part();
  QImageCanvas whole(box.width(), box.height(), box.GetColour());
  whole.SetFont(box.BoxFont());
  whole.SetBrushColour(box.GetColour());
  box.onPaint(whole);
  int differ = 0;
  for (int y = part.top; y < part.bottom; ++y)
    for (int x = part.left; x < part.right; ++x) {
      const Colour shown = box.ImageCanvas().PixelAt(x, y), drawn = whole.PixelAt(x, y);
      if (shown == drawn) continue;
      differ += !only || (shown == only->first && drawn == only->second) ||
                (shown == only->second && drawn == only->first);
    }
  return differ;
}

// 根切図 printed as the coloured drawing with depths and numbers (根切図,
// 色分, 根切深, 詳細番号 checked), then 入力終了; other dialogs go to the
// driver in place before.
inline void PrintColouredDrawing(plan::TFsz& f) {
  const auto before = plan::TFsz::TestDriver();
  plan::TFsz::TestDriver() = [&](QDialog& d) {
    auto* prt = dynamic_cast<plan::TFsz_Prt*>(&d);
    if (!prt) return before(d);
    prt->show();
    for (int k : {0, 1, 2, 6}) prt->CheckBox[k]->setChecked(true);
    EXPECT_EQ(prt->bbtb972Click(), plan::PrintCommandResult::Printed);
    prt->close();
  };
  f.ToolButtons[8]->click();  // 根切図
  plan::TFsz::TestDriver() = before;
  f.bbEnd->click();
}

// The side panel's item with this caption, clicked.
inline void ClickChoice(plan::TFsz& f, const char* caption) {
  const auto items = f.RadioGroup7->findChildren<QRadioButton*>();
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    if (items[i]->text() == QString::fromUtf8(caption)) {
      f.RadioGroup7->clickItem(i);
      ASSERT_TRUE(items[i]->isChecked());
      return;
    }
  }
  FAIL() << "no item " << caption;
}

// D調整 clicked at plan point (x, y), the one element listed checked to be
// the one whose name holds `name`.
inline void ListOneAt(plan::TFsz& f, float x, float y, const char* name) {
  f.ToolButtons[0]->click();  // D調整
  User{f}.ClickShown(x, y);
  ASSERT_EQ(f.lbxListName->count(), 1);
  const std::string line = f.lbxListName->item(0)->text().toStdString();
  ASSERT_NE(line.find(std::string(" ") + name), std::string::npos) << line;
}

// D調整 → 削除 of it; the tool stays on.
inline void DeleteAt(plan::TFsz& f, float x, float y, const char* name) {
  ASSERT_NO_FATAL_FAILURE(ListOneAt(f, x, y, name));
  ClickChoice(f, "削除");
  f.bbItem6->click();
}

// The text of the chosen item of a group ("" when none is chosen).
inline std::string Chosen(excavation::RadioGroup* group) {
  for (QRadioButton* b : group->findChildren<QRadioButton*>())
    if (b->isChecked()) return b->text().toStdString();
  return {};
}

}  // namespace mirn
