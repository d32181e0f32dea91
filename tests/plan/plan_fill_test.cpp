// The plan window fills the inside of every frame it fills, at every zoom;
// places each dimension text on its line as the same plan at the origin
// does, on screen and on paper; and keeps 寸法's mode, panel and button in
// step after 削除.
//
// The multi-floor sample's floor 1 (frames, m): F1 -3.38..3.38 square, F2
// 3.38..8.62 x -3.05..3.05, F1 8.62..15.38 x -3.38..3.38; above them F1
// and F2 at y 3.38..9.38 (the F2 3.05..9.05). Frame lines x -3.38, 3.38,
// 8.62, 15.38 and y -3.38, 3.38, 9.38 (3.05 along the F2s).
// The plan turned 30 degrees: F1 frames 3.48 m square round A = (3, 2), B =
// A + 6 u and C = A + 6 v, u = (cos 30, sin 30), v = (-sin 30, cos 30):
// frame lines at -1.74, 1.74, 4.26 and 7.74 along u and along v.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "excavation/polygon_oracle.h"
#include "plan/plan_modes.h"
#include "plan/plan_repaint.h"
#include "plan/ui/print_options_window.h"
#include "plan_user.h"
#include "plan_window_rig.h"
#include "platform/painter_canvas.h"
#include "platform/recording_canvas.h"
#include "platform/ui/paint_box.h"
#include "support/scoped_printer.h"
#include "support/test_support.h"
#include "tool_bench.h"

namespace mirn {
namespace {

using plan::TFsz;
using XY = std::pair<double, double>;
namespace bg = excavation::oracle::bg;
using excavation::oracle::BPoint;
using excavation::oracle::BPolygon;

// A frame in the plan's own axes, its corners counterclockwise.
struct Shape {
  const char* name;
  std::vector<XY> corners;
};

// The rectangle x0..x1 x y0..y1 less the block from its corner k (0 lower
// left, 1 lower right, 2 upper right, 3 upper left) to (nx, ny): an L.
Shape L(const char* name, double x0, double y0, double x1, double y1, int k, double nx, double ny) {
  switch (k) {
    case 0: return {name, {{nx, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, ny}, {nx, ny}}};
    case 1: return {name, {{x0, y0}, {nx, y0}, {nx, ny}, {x1, ny}, {x1, y1}, {x0, y1}}};
    case 2: return {name, {{x0, y0}, {x1, y0}, {x1, ny}, {nx, ny}, {nx, y1}, {x0, y1}}};
    default: return {name, {{x0, y0}, {x1, y0}, {x1, y1}, {nx, y1}, {nx, ny}, {x0, ny}}};
  }
}

// The sample's frames: the eight Ls of its 3 x 2 bays (a corner bay or two
// bays left out), Us open up and down, Ts and Cs open right and left.
std::vector<Shape> SampleShapes() {
  const double X0 = -3.38, X1 = 3.38, X2 = 8.62, X3 = 15.38, Y0 = -3.38, Y1 = 3.38, Y2 = 9.38;
  const double F = 3.05;
  return {
      L("L lower left bay out", X0, Y0, X3, Y2, 0, X1, Y1),
      L("L lower left two bays out (upper arm on the left)", X0, Y0, X3, Y2, 0, X2, Y1),
      L("L lower right bay out", X0, Y0, X3, Y2, 1, X2, Y1),
      L("L lower right two bays out", X0, Y0, X3, Y2, 1, X1, Y1),
      L("L upper right bay out", X0, Y0, X3, Y2, 2, X2, Y1),
      L("L upper right two bays out", X0, Y0, X3, Y2, 2, X1, Y1),
      L("L upper left bay out", X0, Y0, X3, Y2, 3, X1, Y1),
      L("L upper left two bays out", X0, Y0, X3, Y2, 3, X2, Y1),
      {"U open up", {{X0, Y0}, {X3, Y0}, {X3, Y2}, {X2, Y2}, {X2, F}, {X1, F}, {X1, Y2}, {X0, Y2}}},
      {"U open down", {{X0, Y0}, {X1, Y0}, {X1, F}, {X2, F}, {X2, Y0}, {X3, Y0}, {X3, Y2}, {X0, Y2}}},
      {"T", {{X1, Y0}, {X2, Y0}, {X2, Y1}, {X3, Y1}, {X3, Y2}, {X0, Y2}, {X0, Y1}, {X1, Y1}}},
      {"T upside down", {{X0, Y0}, {X3, Y0}, {X3, Y1}, {X2, Y1}, {X2, Y2}, {X1, Y2}, {X1, Y1}, {X0, Y1}}},
      {"C open right", {{X0, Y0}, {X3, Y0}, {X3, -F}, {X1, -F}, {X1, F}, {X3, F}, {X3, Y2}, {X0, Y2}}},
      {"C open left", {{X0, Y0}, {X3, Y0}, {X3, Y2}, {X0, Y2}, {X0, F}, {X2, F}, {X2, -F}, {X0, -F}}},
  };
}

// The turned plan's frames in its own axes: an L in each of its eight
// orientations (its 3 x 3 bays less two at a corner, side by side or one
// over the other), a U, a C and a T.
std::vector<Shape> TurnedShapes() {
  const double U0 = -1.74, U1 = 1.74, U2 = 4.26, U3 = 7.74;
  return {
      L("L lower left wide out", U0, U0, U3, U3, 0, U2, U1),
      L("L lower left tall out", U0, U0, U3, U3, 0, U1, U2),
      L("L lower right wide out", U0, U0, U3, U3, 1, U1, U1),
      L("L lower right tall out", U0, U0, U3, U3, 1, U2, U2),
      L("L upper right wide out", U0, U0, U3, U3, 2, U1, U2),
      L("L upper right tall out", U0, U0, U3, U3, 2, U2, U1),
      L("L upper left wide out", U0, U0, U3, U3, 3, U2, U2),
      L("L upper left tall out", U0, U0, U3, U3, 3, U1, U1),
      {"U", {{U0, U0}, {U3, U0}, {U3, U3}, {U2, U3}, {U2, U1}, {U1, U1}, {U1, U3}, {U0, U3}}},
      {"C", {{U0, U0}, {U3, U0}, {U3, U1}, {U1, U1}, {U1, U2}, {U3, U2}, {U3, U3}, {U0, U3}}},
      {"T", {{U1, U0}, {U2, U0}, {U2, U2}, {U3, U2}, {U3, U3}, {U0, U3}, {U0, U2}, {U1, U2}}},
  };
}

// Where a plan's own axes lie.
struct Placement {
  double degrees, ax, ay;
  XY OnPlan(XY p) const {
    const double t = degrees * 3.141592653589793 / 180;
    return {ax + p.first * std::cos(t) - p.second * std::sin(t), ay + p.first * std::sin(t) + p.second * std::cos(t)};
  }
};

// The sides of `shape` as a user picks them: each chosen on an element's
// edge along it and cut 0.2 m past its corners (short of the C's thin arm).
// A side along which no edge lies is chosen on an edge further along its
// line; such sides are picked first, then the others, shortest edge along
// them first (a thin arm's before the sides beside it).
std::vector<Side> SidesOf(TFsz& f, const Placement& at, const Shape& shape) {
  const auto& g = f.Session().store->exca;
  std::vector<std::pair<double, Side>> sides;
  const std::size_t n = shape.corners.size();
  for (std::size_t k = 0; k < n; ++k) {
    const XY a = at.OnPlan(shape.corners[k]), b = at.OnPlan(shape.corners[(k + 1) % n]);
    const double len = std::hypot(b.first - a.first, b.second - a.second);
    const double ux = (b.first - a.first) / len, uy = (b.second - a.second) / len;
    XY on{};
    double best = -1e9;
    for (const auto& e : g.excavation) {
      if (e.atri() == -1) continue;
      for (int v = 0; v < e.ptnum(); ++v) {
        const int w = (v + 1) % e.ptnum();
        const double px = e.x(v) - a.first, py = e.y(v) - a.second, qx = e.x(w) - a.first, qy = e.y(w) - a.second;
        if (std::fabs(px * uy - py * ux) > 0.002 || std::fabs(qx * uy - qy * ux) > 0.002) continue;
        const double s = px * ux + py * uy, t = qx * ux + qy * uy;
        const double lo = std::max(std::min(s, t), 0.0), hi = std::min(std::max(s, t), len);
        // The most of it along the side, else the longest edge on its line.
        const double score = hi - lo > 0.3 ? hi - lo : -1e3 + std::fabs(t - s);
        const double mid = hi - lo > 0.3 ? (lo + hi) / 2 : (s + t) / 2;
        if (score > best) best = score, on = {a.first + mid * ux, a.second + mid * uy};
      }
    }
    EXPECT_GT(best, -1e9) << shape.name << ": no edge along side " << k;
    sides.push_back({best, {float(on.first), float(on.second), float(a.first - 0.2 * ux), float(a.second - 0.2 * uy),
                            float(b.first + 0.2 * ux), float(b.second + 0.2 * uy)}});
  }
  std::stable_sort(sides.begin(), sides.end(), [](const auto& p, const auto& q) { return p.first < q.first; });
  std::vector<Side> out;
  for (const auto& p : sides) out.push_back(p.second);
  return out;
}

// The whole box painted at once, as DifferFromWholeBox paints it.
std::unique_ptr<QImageCanvas> WholeBox(TFsz& f) {
  PaintBox& box = *f.pbFszH;
  auto whole = std::make_unique<QImageCanvas>(box.width(), box.height(), box.GetColour());
  whole->SetFont(box.BoxFont());
  whole->SetBrushColour(box.GetColour());
  box.onPaint(*whole);
  return whole;
}

// A polygon of plan points in the box's pixels as the last paint mapped them.
BPolygon InPixels(TFsz& f, const std::vector<XY>& corners) {
  const plan::PlanMapping m = plan::MappingOf(f.Session().store->view);
  BPolygon p;
  for (const XY& c : corners) {
    const Point q = m.Map(float(c.first), float(c.second));
    p.outer().push_back({double(q.x), double(q.y)});
  }
  bg::correct(p);
  return p;
}

// Pixels of the whole box (every second one each way) whose fill is wrong
// for the inside of `frames` (pixels): one inside more than 3 pixels from
// their sides left in the box's colour (silver), except under the grid's
// dotted lines; one outside in `fill`, except where `lines` (pixels) pass
// within 2 pixels when given. Counted up to 100.
int WrongFill(TFsz& f, const QImageCanvas& whole, const std::vector<BPolygon>& frames, Colour fill,
              const std::vector<BPolygon>& lines = {}) {
  const auto& grid = f.Session().store->grid;
  std::vector<int> gx, gy;
  for (int i = 0; i < grid.GridNX; ++i) gx.push_back(grid.GridCrosses[std::size_t(i)].PixX());
  for (int j = 0; j < grid.GridNY; ++j) gy.push_back(grid.GridCrosses[std::size_t(grid.GridNX * j)].PixY());
  auto onGrid = [&](int x, int y) {
    for (int v : gx)
      if (std::abs(v - x) <= 1) return true;
    for (int v : gy)
      if (std::abs(v - y) <= 1) return true;
    return false;
  };
  auto nearLine = [&](const BPoint& p) {
    for (const BPolygon& l : lines)
      if (bg::distance(p, l.outer()) <= 2.0) return true;
    return false;
  };
  const Size size = whole.DeviceSize();
  int wrong = 0;
  for (int y = 0; y < size.cy && wrong < 100; y += 2)
    for (int x = 0; x < size.cx && wrong < 100; x += 2) {
      const BPoint p(x, y);
      const Colour c = whole.PixelAt(x, y);
      if (c != fill && c != colours::Silver) continue;
      bool near = false, inside = false;
      for (const BPolygon& frame : frames) {
        near = near || bg::distance(p, frame.outer()) <= 3.0;
        inside = inside || bg::within(p, frame);
      }
      if (near) continue;
      if (inside && c == colours::Silver && !onGrid(x, y)) ++wrong;
      if (!inside && c == fill && (lines.empty() || !nearLine(p))) ++wrong;
    }
  return wrong;
}

// Zoom steps 0 to 5 on the middle of the window: at each the window shows
// what the whole box shows (of fill against silver) and the whole box fills
// the inside of `corners` alone.
void ExpectFilledAtEachZoom(TFsz& f, const User& u, const std::vector<XY>& corners) {
  for (int step = 0; step <= 5; ++step) {
    SCOPED_TRACE("zoom step " + std::to_string(step));
    EXPECT_EQ(DifferFromWholeBox(f, std::pair{colours::InfoBk, colours::Silver}), 0);
    const auto whole = WholeBox(f);
    EXPECT_EQ(WrongFill(f, *whole, {InPixels(f, corners)}, colours::InfoBk), 0);
    if (step < 5) {
      ASSERT_TRUE(u.ZoomIn());
    }
  }
}

// Each frame picked for 総掘 and for 追加 three zoom steps in (the C's arm
// is 0.33 m thick) and closed: after 全図, at zoom steps 0 to 5, its inside
// is filled, nothing outside it.
void PickEachAndCheck(TFsz& f, const Placement& at, const std::vector<Shape>& shapes) {
  User u{f};
  auto& g = f.Session().store->exca;
  for (const Shape& s : shapes) {
    std::vector<XY> corners;
    for (const XY& c : s.corners) corners.push_back(at.OnPlan(c));
    for (int button : {3, 2}) {  // 総掘, 追加
      SCOPED_TRACE(std::string(s.name) + (button == 3 ? " 総掘" : " 追加"));
      f.ToolButtons[11]->click();  // 全図
      f.ToolButtons[button]->click();
      for (int step = 0; step < 3; ++step) {
        ASSERT_TRUE(u.ZoomIn());
      }
      PickSides(f, u, SidesOf(f, at, s));
      f.ToolButtons[11]->click();  // 全図
      ASSERT_EQ(Mode(f), button == 3 ? plan::kModeMassPicked : plan::kModeFrameAdd);
      // The closed frame's corners are the shape's.
      const auto points = plan::bench::FramePoints(g);
      ASSERT_EQ(points.size(), corners.size());
      for (const XY& c : corners) {
        bool found = false;
        for (const auto& p : points) found = found || std::hypot(p.first - c.first, p.second - c.second) < 2e-3;
        EXPECT_TRUE(found) << c.first << ", " << c.second;
      }
      ExpectFilledAtEachZoom(f, u, corners);
      f.bbEnd->click();
    }
  }
}

TEST(PlanFill, FramesPickedOnTheSampleAreFilledInsideAtEveryZoom) {
  WindowRig w;
  WithComputedFloorOne(w, [&](TFsz& f) {
    f.resize(900, 700);
    QCoreApplication::processEvents();
    PickEachAndCheck(f, {0, 0, 0}, SampleShapes());
  });
}

TEST(PlanFill, FramesPickedOnAPlanTurned30DegreesAreFilledInsideAtEveryZoom) {
  WindowRig w(WrittenProject{test::WrittenFixtures("turned-plans") + "/turn-30"});
  WithComputedFloorOne(w, [&](TFsz& f) {
    f.resize(900, 700);
    QCoreApplication::processEvents();
    PickEachAndCheck(f, {30, 3, 2}, TurnedShapes());
  });
}

// Each of the sample's frames dug as a 総掘 2.0 m deep, then D調整 clicked
// 0.5 m inside the middle of each of its sides (on the 総掘 itself, the
// member pieces under it being narrower, or on the mat slab's and the slab's
// pieces): each element listed is filled white inside, and nothing outside
// it but the elements' own white outlines, at zoom steps 0 and 3.
TEST(PlanFill, DepthToolFillsTheInsideOfTheElementsItLists) {
  for (const Shape& s : SampleShapes()) {
    SCOPED_TRACE(s.name);
    WindowRig w;
    WithComputedFloorOne(w, [&](TFsz& f) {
      f.resize(900, 700);
      QCoreApplication::processEvents();
      User u{f};
      auto& g = f.Session().store->exca;
      f.ToolButtons[3]->click();  // 総掘
      for (int step = 0; step < 3; ++step) {
        ASSERT_TRUE(u.ZoomIn());
      }
      PickSides(f, u, SidesOf(f, {0, 0, 0}, s));
      ASSERT_EQ(Mode(f), plan::kModeMassPicked);
      u.Type(f.Edit3, "-2000");
      f.bbItem6->click();
      ASSERT_EQ(Mode(f), plan::kModeMass);
      f.bbEnd->click();
      f.ToolButtons[0]->click();  // D調整
      std::set<std::string> checked;
      const std::size_t n = s.corners.size();
      for (std::size_t k = 0; k < n; ++k) {
        const XY a = s.corners[k], b = s.corners[(k + 1) % n];
        const double len = std::hypot(b.first - a.first, b.second - a.second);
        // Inward: a quarter turn left of a counterclockwise side.
        const XY at{(a.first + b.first) / 2 - 0.5 * (b.second - a.second) / len,
                    (a.second + b.second) / 2 + 0.5 * (b.first - a.first) / len};
        f.bbItem1->click();          // 再指定
        f.ToolButtons[11]->click();  // 全図
        u.Click(u.At(float(at.first), float(at.second)));
        ASSERT_EQ(Mode(f), plan::kModeDepth);
        const int rows = f.lbxListName->count();
        if (rows == 0) continue;  // on no element (between the pit's pieces)
        const int i = std::stoi(f.lbxListName->item(rows - 1)->text().toStdString().substr(1, 3)) - 1;
        const auto& e = g.excavation[std::size_t(i)];
        if (checked.insert(e.name() + std::to_string(i)).second) {
          SCOPED_TRACE(e.name() + " clicked at " + std::to_string(at.first) + ", " + std::to_string(at.second));
          for (int step = 0; step <= 3; ++step) {
            if (step == 0 || step == 3) {
              SCOPED_TRACE("zoom step " + std::to_string(step));
              const auto whole = WholeBox(f);
              std::vector<BPolygon> outlines;
              for (const auto& o : g.excavation) {
                if (o.atri() == -1) continue;
                std::vector<XY> c;
                for (int v = 0; v < o.ptnum(); ++v) c.push_back({o.x(v), o.y(v)});
                outlines.push_back(InPixels(f, c));
              }
              std::vector<BPolygon> listed;
              for (int row = 0; row < rows; ++row) {
                const auto& l = g.excavation[std::size_t(
                    std::stoi(f.lbxListName->item(row)->text().toStdString().substr(1, 3)) - 1)];
                std::vector<XY> c;
                for (int v = 0; v < l.ptnum(); ++v) c.push_back({l.x(v), l.y(v)});
                listed.push_back(InPixels(f, c));
              }
              EXPECT_EQ(WrongFill(f, *whole, listed, colours::White, outlines), 0);
            }
            if (step < 3) {
              ASSERT_TRUE(u.ZoomIn());
            }
          }
        }
      }
      f.bbEnd->click();
    });
  }
}

// The plan x0..x1 x y0..y1 zoomed in on as a user does it, Shift and a
// drag round it, until it fills half the window.
void ZoomOnto(TFsz& f, const User& u, double x0, double y0, double x1, double y1) {
  for (int step = 0; step < 12; ++step) {
    const QPoint a = u.At(float(x0), float(y1)), b = u.At(float(x1), float(y0));
    const QSize client = f.sbFszH->viewport()->size();
    if (b.x() - a.x() >= client.width() / 2 || b.y() - a.y() >= client.height() / 2) return;
    const int cx = (a.x() + b.x()) / 2, cy = (a.y() + b.y()) / 2;
    const int hw = std::max(12, (b.x() - a.x()) / 2 + 4), hh = std::max(12, (b.y() - a.y()) / 2 + 4);
    f.sbFszH->ensureVisible(cx, cy, hw + 10, hh + 10);
    f.pbFszH->onMouseDown(MouseButton::Left, Qt::ShiftModifier, cx - hw, cy - hh);
    f.pbFszH->onMouseMove(Qt::ShiftModifier, cx + hw, cy + hh);
    f.pbFszH->onMouseUp(MouseButton::Left, Qt::ShiftModifier, cx + hw, cy + hh);
    QCoreApplication::processEvents();
  }
  FAIL() << "the plan could not be zoomed in on";
}

// A text's top-left corner against the middle of its line (pixels, y
// down), for a line along x or along y: a horizontal text starts back
// along its line by a quarter of its height per character and stands half
// its height above it; a vertical one reads upward, left of its line.
Point TextOffset(bool alongX, int characters, double height) {
  const int back = int(std::lround(characters * height / 4)), lift = int(std::lround(height / 2));
  return alongX ? Point{-back, -lift} : Point{-lift, back};
}

// The sample placed with its first grid crossing at the origin, north-east
// and south-west of it, 150 m and 5 km out: dimension lines measured from
// F1's left side (to x 3.38, 8.62 and 15.38) and from its lower side (to y
// 3.38 and 9.38). On screen (text height 10 px) and on the printed 根切図
// (height 60 device units) each text starts where it does at the origin:
// "5240" along x back 4 x 10 / 4 = 10 px and 5 px above its line's middle
// on screen; on paper back 4 x 60 / 4 = 60 and 30 above.
TEST(PlanFill, DimensionTextsSitOnTheirLinesWhereverThePlanLies) {
  struct Where {
    const char* folder;
    double x, y;
  };
  const Where places[] = {{"origin", 0, 0},       {"ne-150", 150, 150},     {"ne-5km", 4327, 2498},
                          {"sw-150", -150, -150}, {"sw-5km", -4327, -2498}};
  const std::string& root = test::WrittenFixtures("placed-samples");
  std::vector<Point> printedAtOrigin;
  for (const Where& p : places) {
    SCOPED_TRACE(p.folder);
    WindowRig w(WrittenProject{root + "/" + p.folder});
    WithComputedFloorOne(w, [&](TFsz& f) {
      User u{f};
      auto& g = f.Session().store->exca;
      auto at = [&](double x, double y) { return u.At(float(p.x + x), float(p.y + y)); };
      ZoomOnto(f, u, p.x - 4, p.y - 4, p.x + 16, p.y + 10);
      f.ToolButtons[6]->click();  // 寸法
      u.Click(at(-3.38, 0), Qt::RightButton);
      for (double x : {3.38, 8.62, 15.38}) u.Click(at(x, 0));
      f.bbItem6->click();
      u.Click(at(0, -3.38), Qt::RightButton);
      for (double y : {3.38, 9.38}) u.Click(at(0, y));
      f.bbItem6->click();
      f.bbEnd->click();
      ASSERT_EQ(g.DimLineCount, 5);
      // On screen.
      PaintBox& box = *f.pbFszH;
      RecordingCanvas screen(Size{box.width(), box.height()});
      box.onPaint(screen);
      const plan::PlanMapping m = plan::MappingOf(f.Session().store->view);
      std::vector<CanvasCall> texts;
      for (const CanvasCall& c : screen.CallsOf("TextOut"))
        if (c.font.height == 10) texts.push_back(c);
      ASSERT_EQ(texts.size(), 5u);
      for (int i = 0; i < 5; ++i) {
        const auto& d = g.DimLines[std::size_t(i)];
        const bool alongX = std::fabs(d.y1() - d.y0()) < 1e-3;
        ASSERT_TRUE(alongX || std::fabs(d.x1() - d.x0()) < 1e-3);
        const Point a = m.Map(d.x0(), d.y0()), b = m.Map(d.x1(), d.y1());
        const Point want = TextOffset(alongX, int(texts[std::size_t(i)].text.size()), 10);
        SCOPED_TRACE("screen, line " + std::to_string(i) + " " + texts[std::size_t(i)].text);
        EXPECT_NEAR(texts[std::size_t(i)].args[0] - (a.x + b.x) / 2.0, want.x, 1.5);
        EXPECT_NEAR(texts[std::size_t(i)].args[1] - (a.y + b.y) / 2.0, want.y, 1.5);
      }
      // On paper: 根切図 with 寸法線表示. The dimension lines print first of
      // the texts of that height, each line drawn just before its text.
      test::ScopedPrinter printer;
      const auto before = TFsz::TestDriver();
      TFsz::TestDriver() = [&](QDialog& dlg) {
        auto* prt = dynamic_cast<plan::TFsz_Prt*>(&dlg);
        if (!prt) return before(dlg);
        prt->show();
        for (int k : {0, 5}) prt->CheckBox[k]->setChecked(true);
        EXPECT_EQ(prt->bbtb972Click(), plan::PrintCommandResult::Printed);
        prt->close();
      };
      f.ToolButtons[8]->click();  // 根切図
      TFsz::TestDriver() = before;
      f.bbEnd->click();
      std::vector<Point> printed;
      Point from{}, to{};
      for (const CanvasCall& c : printer->Recorder().Calls()) {
        if (c.op == "MoveTo") from = {c.args[0], c.args[1]};
        if (c.op == "LineTo") to = {c.args[0], c.args[1]};
        if (c.op != "TextOut" || c.font.height != 60 || printed.size() == 5) continue;
        const std::size_t i = printed.size();
        SCOPED_TRACE("paper, line " + std::to_string(i) + " " + c.text);
        EXPECT_EQ(c.text, texts[i].text);
        const bool alongX = from.y == to.y;
        ASSERT_TRUE(alongX || from.x == to.x);
        const Point want = TextOffset(alongX, int(c.text.size()), 60);
        EXPECT_NEAR(c.args[0] - (from.x + to.x) / 2.0, want.x, 1.5);
        EXPECT_NEAR(c.args[1] - (from.y + to.y) / 2.0, want.y, 1.5);
        printed.push_back({c.args[0], c.args[1]});
      }
      ASSERT_EQ(printed.size(), 5u);
      // The page the same as at the origin's.
      if (printedAtOrigin.empty()) printedAtOrigin = printed;
      for (std::size_t i = 0; i < printed.size(); ++i) {
        EXPECT_NEAR(printed[i].x, printedAtOrigin[i].x, 1) << i;
        EXPECT_NEAR(printed[i].y, printedAtOrigin[i].y, 1) << i;
      }
    });
  }
}

// 寸法 → 寸法線編集 → 削除, then each way on: the mode, the panel and the
// calculation button agree; in 寸法線編集 a click on a line and the button
// (when offered) delete a line only under 削除.
TEST(PlanFill, DimensionEditingAfterDeleteKeepsModePanelAndButtonInStep) {
  WindowRig w;
  WithComputedFloorOne(w, [&](TFsz& f) {
    User u{f};
    auto& g = f.Session().store->exca;
    f.ToolButtons[6]->click();  // 寸法
    u.Click(u.At(0, -3.38f), Qt::RightButton);
    for (float x : {3.38f, 8.62f, 15.38f}) u.Click(u.At(x, 0));
    f.bbItem6->click();
    f.bbEnd->click();
    ASSERT_EQ(g.DimLineCount, 3);
    const auto lines = g.DimLines;
    const std::string write = "基準線上に指定線の寸法記入", erase = "指定寸法線の削除実行";
    auto sub = [&](int item) { return [&f, item] { f.RadioGroup3->clickItem(item); }; };
    auto edit = [&](int item) { return [&f, item] { f.RadioGroup4->clickItem(item); }; };
    // A line marked in 削除 first.
    auto marked = [&] {
      const auto& d = g.DimLines[0];
      u.Click(u.At((d.x0() + d.x1()) / 2, (d.y0() + d.y1()) / 2));
      ASSERT_EQ(g.DimLines[0].status(), excavation::kDimCancelled);
    };
    struct Case {
      const char* what;
      std::vector<std::function<void()>> clicks;
      std::int32_t mode;
      const char* group3;
      const char* group4;
      bool offered;        // the button enabled before any click
      const std::string* caption;
      int linesAfter;      // after, in 個別 and 削除, a click on line 0 and the button when offered
    };
    const Case cases[] = {
        {"個別", {edit(0)}, plan::kModeDimMove, "寸法線編集", "個別", false, &write, 3},
        {"列毎", {edit(1)}, plan::kModeDimMove, "寸法線編集", "列毎", false, &write, 3},
        {"a line marked, 個別", {marked, edit(0)}, plan::kModeDimMove, "寸法線編集", "個別", false, &write, 3},
        {"a line marked, 列毎", {marked, edit(1)}, plan::kModeDimMove, "寸法線編集", "列毎", false, &write, 3},
        {"個別, 削除", {edit(0), edit(2)}, plan::kModeDimDelete, "寸法線編集", "削除", true, &erase, 2},
        {"計測線指定", {sub(0)}, plan::kModeDimMeasure, "計測線指定", "削除", false, &write, 3},
        {"a line marked, 計測線指定", {marked, sub(0)}, plan::kModeDimMeasure, "計測線指定", "削除", false, &write, 3},
        {"寸法直記入", {sub(1)}, plan::kModeDimDirect, "寸法直記入", "削除", false, &write, 3},
        {"基準線設定", {sub(2)}, plan::kModeDimRef, "基準線設定", "削除", false, &write, 3},
        {"計測線指定, 寸法線編集", {sub(0), sub(3)}, plan::kModeDimDelete, "寸法線編集", "削除", false, &erase, 2},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      g.DimLines = lines;
      g.DimLineCount = 3;
      f.ToolButtons[6]->click();  // 寸法
      f.RadioGroup3->clickItem(3);
      f.RadioGroup4->clickItem(2);
      ASSERT_EQ(Mode(f), plan::kModeDimDelete);
      for (const auto& click : c.clicks) click();
      EXPECT_EQ(Mode(f), c.mode);
      EXPECT_EQ(Chosen(f.RadioGroup3), c.group3);
      EXPECT_EQ(Chosen(f.RadioGroup4), c.group4);
      EXPECT_EQ(f.bbItem6->isEnabled(), c.offered);
      EXPECT_EQ(f.bbItem6->text().toStdString(), *c.caption);
      if (c.mode == plan::kModeDimMove) {
        for (int i = 0; i < 3; ++i) EXPECT_EQ(g.DimLines[std::size_t(i)].status(), 0) << i;
      }
      if (c.mode == plan::kModeDimMove || c.mode == plan::kModeDimDelete) {
        const auto& d = g.DimLines[0];
        u.Click(u.At((d.x0() + d.x1()) / 2, (d.y0() + d.y1()) / 2));
        if (f.bbItem6->isEnabled()) {
          EXPECT_EQ(f.bbItem6->text().toStdString(), *c.caption);
          f.bbItem6->click();
        }
      }
      EXPECT_EQ(g.DimLineCount, c.linesAfter);
      f.bbEnd->click();
      EXPECT_EQ(Mode(f), plan::kModeStandard);
    }
  });
}

}  // namespace
}  // namespace mirn
