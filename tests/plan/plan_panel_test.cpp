// The plan window does what its side panel shows, on the multi-floor
// sample's floor 1 as first computed: 寸法 starts in 計測線指定 whatever
// the shared groups were left on; a closed frame the window shows in pieces
// is filled in each of them; an element above the ground is drawn in the
// platform's tool-tip background, on screen and on paper.
//
// Floor 1's frames (Cdepth, m): F1 -3.38..3.38 square, -5.6; F2 3.38..8.62
// x -3.05..3.05, -5.5; F1 8.62..15.38 x -3.38..3.38; F1 and F2 above them
// (y 3.38..9.38 and 3.05..9.05). Grid crossings at x 0, 6, 12 and y 0, 6.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "excavation/exca_frames.h"
#include "excavation/excavation_store.h"
#include "plan/plan_modes.h"
#include "plan/plan_repaint.h"
#include "plan_user.h"
#include "plan_window_rig.h"
#include "platform/painter_canvas.h"
#include "platform/printer.h"
#include "platform/ui/paint_box.h"
#include "support/test_support.h"
#include "tool_bench.h"

namespace mirn {
namespace {

using plan::TFsz;

// The plan point (x, y) put in the middle of what the window shows.
void ShowAt(TFsz& f, float x, float y) {
  f.pbFszH->Repaint();
  const Point p = plan::MappingOf(f.Session().store->view).Map(x, y);
  f.sbFszH->horizontalScrollBar()->setValue(p.x - f.sbFszH->viewport()->width() / 2);
  f.sbFszH->verticalScrollBar()->setValue(p.y - f.sbFszH->viewport()->height() / 2);
  QCoreApplication::processEvents();
}

// 寸法 after each of its own sub-modes and after 追加 and 総掘 with each
// 移動制約 item: it starts in 計測線指定 (mode 55), the panel on item 0 of
// both groups and the button for the lines along the reference line; a
// click on a dimension line and the button then neither write nor delete
// one.
TEST(PlanPanel, DimensionsStartInMeasureLinesWhateverTheGroupsWereLeftOn) {
  WindowRig w;
  WithComputedFloorOne(w, [&](TFsz& f) {
    User u{f};
    auto& g = f.Session().store->exca;
    // Two lines written as a user writes them: the reference line on the
    // lower side of the F1 at the origin, its right side and the F2's
    // right side measured.
    f.ToolButtons[6]->click();  // 寸法
    ASSERT_EQ(Mode(f), plan::kModeDimMeasure);
    u.Click(u.At(0, -3.38f), Qt::RightButton);
    u.Click(u.At(3.38f, 0));
    u.Click(u.At(8.62f, 0));
    ASSERT_EQ(g.SelCount, 2);
    f.bbItem6->click();
    ASSERT_EQ(g.DimLineCount, 2);
    f.bbEnd->click();
    const auto lines = g.DimLines;

    auto dimensions = [&](int item, int edit) {
      f.ToolButtons[6]->click();
      f.RadioGroup3->clickItem(item);
      if (edit >= 0) f.RadioGroup4->clickItem(edit);
      f.bbEnd->click();
    };
    // 寸法線編集 left chosen, then a frame tool with a constraint chosen.
    auto frameTool = [&](int button, int constraint) {
      dimensions(3, -1);
      f.ToolButtons[button]->click();
      f.RadioGroup4->clickItem(constraint);
      f.bbEnd->click();
    };
    struct Case {
      const char* what;
      std::function<void()> before;
    };
    const Case cases[] = {
        {"寸法 as first used", [] {}},
        {"after 寸法直記入", [&] { dimensions(1, -1); }},
        {"after 基準線設定", [&] { dimensions(2, -1); }},
        {"after 寸法線編集", [&] { dimensions(3, -1); }},
        {"after 寸法線編集 個別", [&] { dimensions(3, 0); }},
        {"after 寸法線編集 列毎", [&] { dimensions(3, 1); }},
        {"after 寸法線編集 削除", [&] { dimensions(3, 2); }},
        {"after 追加 Ｆｒｅｅ", [&] { frameTool(2, 0); }},
        {"after 追加 Ｘ固定", [&] { frameTool(2, 1); }},
        {"after 追加 Ｙ固定", [&] { frameTool(2, 2); }},
        {"after 総掘 Ｆｒｅｅ", [&] { frameTool(3, 0); }},
        {"after 総掘 Ｘ固定", [&] { frameTool(3, 1); }},
        {"after 総掘 Ｙ固定", [&] { frameTool(3, 2); }},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      c.before();
      f.ToolButtons[6]->click();  // 寸法
      EXPECT_EQ(Mode(f), plan::kModeDimMeasure);
      EXPECT_EQ(Chosen(f.RadioGroup3), "計測線指定");
      EXPECT_EQ(Chosen(f.RadioGroup4), "個別");
      EXPECT_EQ(f.bbItem6->text().toStdString(), "基準線上に指定線の寸法記入");
      EXPECT_FALSE(f.RadioGroup4->isEnabled());
      // A click on the first line, then the button when it is offered.
      const auto& d = g.DimLines[0];
      u.Click(u.At((d.x0() + d.x1()) / 2, (d.y0() + d.y1()) / 2));
      if (f.bbItem6->isEnabled()) f.bbItem6->click();
      EXPECT_EQ(Mode(f), plan::kModeDimMeasure);
      EXPECT_EQ(g.DimLineCount, 2);
      EXPECT_TRUE(g.DimLines == lines);
      f.bbEnd->click();
      EXPECT_EQ(Mode(f), plan::kModeStandard);
    }
    // A sub-mode chosen inside 寸法 works as before.
    f.ToolButtons[6]->click();
    f.RadioGroup3->clickItem(1);
    EXPECT_EQ(Mode(f), plan::kModeDimDirect);
    f.RadioGroup3->clickItem(3);
    EXPECT_EQ(Mode(f), plan::kModeDimMove);
    f.RadioGroup4->clickItem(2);
    EXPECT_EQ(Mode(f), plan::kModeDimDelete);
    EXPECT_EQ(f.bbItem6->text().toStdString(), "指定寸法線の削除実行");
    f.bbEnd->click();
  });
}

// The zoom steps at which the whole box is still small enough to paint for
// comparison (16 windows), each with the window moved over (x, y): the
// window shows the same pixels as the whole box (of the pairs `only` when
// given). Returns the steps checked.
int ZoomOverAndCompare(TFsz& f, const User& u, float x, float y,
                       std::optional<std::pair<Colour, Colour>> only = std::nullopt) {
  const QSize shown = f.sbFszH->viewport()->size();
  int steps = 0;
  for (;;) {
    ShowAt(f, x, y);
    SCOPED_TRACE("zoom step " + std::to_string(steps));
    EXPECT_EQ(DifferFromWholeBox(f, only), 0);
    // The next step grows the box by 1.2 each way.
    const QSize box = f.pbFszH->size();
    if (1.44 * box.width() * box.height() > 16.0 * shown.width() * shown.height() || !u.ZoomIn()) break;
    ++steps;
  }
  return steps;
}

// An 8-sided U round the sample's footings, the F2 at (6, 6) left out (the
// notch x 3.38..8.62, y 3.05..9.38):
// corners (-3.38, -3.38), (15.38, -3.38), (15.38, 9.38), (8.62, 9.38),
// (8.62, 3.05), (3.38, 3.05), (3.38, 9.38), (-3.38, 9.38); each side
// chosen on a footing's frame line and cut 0.5 m past its corners.
const std::vector<Side> kUSides = {
    {0, -3.38f, -3.88f, -3.38f, 15.88f, -3.38f},   {15.38f, 0, 15.38f, -3.88f, 15.38f, 9.88f},
    {12, 9.38f, 15.88f, 9.38f, 8.12f, 9.38f},      {8.62f, 6, 8.62f, 9.88f, 8.62f, 2.55f},
    {6, 3.05f, 9.12f, 3.05f, 2.88f, 3.05f},        {3.38f, 6, 3.38f, 2.55f, 3.38f, 9.88f},
    {0, 9.38f, 3.88f, 9.38f, -3.88f, 9.38f},       {-3.38f, 0, -3.38f, 9.88f, -3.38f, -3.88f},
};

// The U picked for 総掘 and for 追加 and closed, then zoomed with the window
// over the notch: at each step both arms shown are filled as in the whole
// box. Picked again at the deepest compared step, scrolled to each side.
TEST(PlanPanel, AUFrameShownInPiecesIsFilledInEach) {
  WindowRig w;
  WithComputedFloorOne(w, [&](TFsz& f) {
    User u{f};
    auto& g = f.Session().store->exca;
    f.resize(1280, 1024);
    QCoreApplication::processEvents();
    for (int button : {3, 2}) {  // 総掘, 追加
      SCOPED_TRACE(button == 3 ? "総掘" : "追加");
      f.ToolButtons[11]->click();  // 全図
      f.ToolButtons[button]->click();
      PickSides(f, u, kUSides);
      ASSERT_EQ(Mode(f), button == 3 ? plan::kModeMassPicked : plan::kModeFrameAdd);
      const std::vector<std::pair<float, float>> corners = {{-3.38f, -3.38f}, {15.38f, -3.38f}, {15.38f, 9.38f},
                                                            {8.62f, 9.38f},   {8.62f, 3.05f},   {3.38f, 3.05f},
                                                            {3.38f, 9.38f},   {-3.38f, 9.38f}};
      const auto points = plan::bench::FramePoints(g);
      ASSERT_EQ(points.size(), corners.size());
      for (std::size_t i = 0; i < corners.size(); ++i) {
        EXPECT_NEAR(points[i].first, corners[i].first, 1e-4) << i;
        EXPECT_NEAR(points[i].second, corners[i].second, 1e-4) << i;
      }
      // Over the notch: from step 5 on the window shows the two arms and
      // not the bottom that joins them.
      EXPECT_GE(ZoomOverAndCompare(f, u, 6, 6.5f), 7);
      // Picked again on the zoomed plan.
      f.bbEnd->click();
      f.ToolButtons[button]->click();
      PickSides(f, u, kUSides);
      ASSERT_EQ(Mode(f), button == 3 ? plan::kModeMassPicked : plan::kModeFrameAdd);
      for (const auto& [x, y] : std::vector<std::pair<float, float>>{{6, 6.5f}, {6, 3.05f}, {3.38f, 6}, {8.62f, 6}}) {
        SCOPED_TRACE("over " + std::to_string(x) + ", " + std::to_string(y));
        ShowAt(f, x, y);
        EXPECT_EQ(DifferFromWholeBox(f), 0);
      }
      f.bbEnd->click();
    }
  });
}

// An L round three footings of a plan turned 0.7 degrees (F1 frames 3.48 m
// square at A = (0, 0), B = A + 6 u and C = A + 6 v): corners (-1.74,
// -1.74), (7.74, -1.74), (7.74, 1.74), (1.74, 1.74), (1.74, 7.74), (-1.74,
// 7.74) in the plan's own axes u, v; each side chosen on a footing's frame
// line and cut 0.5 m past its corners. Picked for 追加 and closed, then
// zoomed with the window over the inner corner.
TEST(PlanPanel, AnLFrameOnATurnedPlanShownInPiecesIsFilledInEach) {
  const double t = 0.7 * 3.141592653589793 / 180;
  auto onPlan = [&](double u, double v) {
    return std::pair<float, float>{static_cast<float>(u * std::cos(t) - v * std::sin(t)),
                                   static_cast<float>(u * std::sin(t) + v * std::cos(t))};
  };
  const double corners[6][2] = {{-1.74, -1.74}, {7.74, -1.74}, {7.74, 1.74}, {1.74, 1.74}, {1.74, 7.74}, {-1.74, 7.74}};
  const double onSide[6][2] = {{0, -1.74}, {7.74, 0}, {6, 1.74}, {1.74, 6}, {0, 7.74}, {-1.74, 0}};
  // Picked out of order, every other side cut from its far end first.
  std::vector<Side> sides;
  for (int k : {4, 2, 0, 5, 3, 1}) {
    const auto& a = corners[k];
    const auto& b = corners[(k + 1) % 6];
    const double len = std::hypot(b[0] - a[0], b[1] - a[1]), dx = (b[0] - a[0]) / len, dy = (b[1] - a[1]) / len;
    const auto on = onPlan(onSide[k][0], onSide[k][1]);
    auto from = onPlan(a[0] - 0.5 * dx, a[1] - 0.5 * dy), to = onPlan(b[0] + 0.5 * dx, b[1] + 0.5 * dy);
    if (k % 2 == 1) std::swap(from, to);
    sides.push_back({on.first, on.second, from.first, from.second, to.first, to.second});
  }
  const std::string& root = test::WrittenFixtures("turned-plans");
  WindowRig w(WrittenProject{root + "/turn-0.7"});
  WithComputedFloorOne(w, [&](TFsz& f) {
    User u{f};
    f.resize(1280, 1024);
    QCoreApplication::processEvents();
    f.ToolButtons[2]->click();  // 追加
    PickSides(f, u, sides);
    ASSERT_EQ(Mode(f), plan::kModeFrameAdd);
    ASSERT_EQ(plan::bench::FramePoints(f.Session().store->exca).size(), 6u);
    // Inside the inner corner, off the frame. The turned lines the window
    // cuts may fall a pixel beside the whole box's; no pixel is filled in
    // one picture and left silver in the other.
    const auto notch = onPlan(2.5, 2.5);
    EXPECT_GE(ZoomOverAndCompare(f, u, notch.first, notch.second, std::pair{colours::InfoBk, colours::Silver}), 7);
    f.bbEnd->click();
  });
}

// A page of a printer that keeps its picture: where each text and each
// rectangle went (device pixels) and the fill of each polygon.
class PicturePage : public QImageCanvas {
 public:
  using QImageCanvas::QImageCanvas;
  struct Text {
    std::string text;
    Rect box;
  };
  struct Shape {
    Colour brush;
    std::vector<Point> points;
  };
  std::vector<Text> texts;
  std::vector<Rect> rectangles;
  std::vector<Shape> polygons;

  void TextOut(int x, int y, const std::string& text) override {
    const Point a = LogicalToDevice({x, y});
    const int w = std::lround(TextWidth(text) * ScaleX()), h = std::lround(TextHeight(text) * ScaleY());
    texts.push_back({text, {a.x, a.y, a.x + w, a.y + h}});
    QImageCanvas::TextOut(x, y, text);
  }
  void Rectangle(int left, int top, int right, int bottom) override {
    const Point a = LogicalToDevice({left, top}), b = LogicalToDevice({right, bottom});
    rectangles.push_back({a.x, a.y, b.x, b.y});
    QImageCanvas::Rectangle(left, top, right, bottom);
  }
  void Polygon(const std::vector<Point>& points) override {
    Shape s{brush_.colour, {}};
    for (const Point& p : points) s.points.push_back(LogicalToDevice(p));
    polygons.push_back(std::move(s));
    QImageCanvas::Polygon(points);
  }
};

// A4 at 150 dpi; every job one page kept.
class PicturePrinter : public Printer {
 public:
  PicturePrinter() { SetPrinter(this); }
  ~PicturePrinter() override { SetPrinter(nullptr); }
  std::vector<std::unique_ptr<PicturePage>> jobs;

  std::string Name() const override { return "Picture"; }
  void SetOrientation(Orientation o) override { orientation_ = o; }
  Orientation GetOrientation() const override { return orientation_; }
  int PageWidth() const override { return orientation_ == Orientation::Portrait ? 1240 : 1754; }
  int PageHeight() const override { return orientation_ == Orientation::Portrait ? 1754 : 1240; }
  int Resolution() const override { return 150; }
  bool BeginDoc() override {
    jobs.push_back(std::make_unique<PicturePage>(PageWidth(), PageHeight(), colours::White, 150));
    jobs.back()->CopyDrawingState(idle_);
    printing_ = true;
    return true;
  }
  void NewPage() override {}
  void EndDoc() override { printing_ = false; }
  void Abort() override { printing_ = false; }
  bool Printing() const override { return printing_; }
  int PageNumber() const override { return 1; }
  Canvas& GetCanvas() override {
    if (printing_) return *jobs.back();
    idle_.SetPixelsPerInch(150);
    idle_.SetDeviceSize({PageWidth(), PageHeight()});
    return idle_;
  }

 private:
  Orientation orientation_ = Orientation::Portrait;
  StateOnlyCanvas idle_;
  bool printing_ = false;
};

// The colour found most often in a box of a picture.
Colour MostOften(const PicturePage& page, const Rect& box) {
  std::map<Colour, int> count;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) ++count[page.PixelAt(x, y)];
  Colour best = 0;
  int most = -1;
  for (const auto& [c, n] : count)
    if (n > most) std::tie(best, most) = std::tie(c, n);
  return best;
}

// A 総掘 2.0 m deep over the whole plan leaves the slab on ground DS1 of
// the bay x 6..12, y 0..6 0.05 m above the ground (less the frames of the
// girders and the strip footing round it), in the colour of tool-tip
// backgrounds ($80000018). On screen with 根切部 it is filled in the
// platform's tool-tip background at the bay's middle (9, 3); in the coloured
// drawing its triangles, its label "#<n>(50)" (0.05 m = 50 mm; black on that
// background) and the swatch of 0.050 m in the legend of both sheets are too.
TEST(PlanPanel, AnElementAboveTheGroundIsPaleOnScreenAndOnPaper) {
  const Colour tip = ColourOf(QGuiApplication::palette().color(QPalette::ToolTipBase).rgb());
  // Pale: every channel above 200 (the tool-tip background of every
  // platform palette the program meets).
  ASSERT_GT(std::min({RedOf(tip), GreenOf(tip), BlueOf(tip)}), 200) << ColourText(tip);
  const FrameAt all{-3.38f, -3.38f, 15.38f, 9.38f, {{0, -3.38f}, {15.38f, 0}, {0, 9.38f}, {-3.38f, 0}}};
  WindowRig w;
  WithComputedFloorOne(w, [&](TFsz& f) {
    User u{f};
    auto& g = f.Session().store->exca;
    f.ToolButtons[3]->click();  // 総掘
    u.PickAtCorners(all);
    u.Type(f.Edit3, "-2000");
    f.bbItem6->click();
    f.bbEnd->click();
    std::size_t n = 0;
    while (n < g.excavation.size() && g.excavation[n].name().rfind("DS1", 0) != 0) ++n;
    ASSERT_LT(n, g.excavation.size());
    const auto& slab = g.excavation[n];
    ASSERT_NE(slab.atri(), -1);
    ASSERT_FLOAT_EQ(slab.Cdepth(), 0.05f);
    ASSERT_EQ(static_cast<Colour>(slab.ccolor()), static_cast<Colour>(excavation::kFrameColorAbove));
    {
      SCOPED_TRACE("screen, 根切部, excavation lines only");
      f.RadioGroup2->clickItem(2);
      f.rgDisplayCond->clickItem(1);
      const QPoint middle = u.At(9, 3);
      f.pbFszH->grab();
      EXPECT_EQ(ColourText(f.pbFszH->ImageCanvas().PixelAt(middle.x(), middle.y())), ColourText(tip));
      f.rgDisplayCond->clickItem(0);
      f.RadioGroup2->clickItem(0);
    }
    PicturePrinter printer;
    PrintColouredDrawing(f);
    ASSERT_EQ(printer.jobs.size(), 2u);  // 総掘部, 壷掘部
    for (std::size_t sheet = 0; sheet < 2; ++sheet) {
      SCOPED_TRACE(sheet == 0 ? "総掘部" : "壷掘部");
      const PicturePage& page = *printer.jobs[sheet];
      // The swatch: the rectangle drawn last before the depth's text.
      const Rect* swatch = nullptr;
      for (const auto& t : page.texts)
        if (t.text == "0.050m")
          for (const Rect& r : page.rectangles)
            if (r.right <= t.box.left && r.top <= t.box.top + 2 && r.bottom > t.box.top) swatch = &r;
      ASSERT_NE(swatch, nullptr);
      EXPECT_EQ(ColourText(page.PixelAt((swatch->left + swatch->right) / 2, (swatch->top + swatch->bottom) / 2)),
                ColourText(tip));
    }
    const PicturePage& pits = *printer.jobs[1];
    const PicturePage::Text* label = nullptr;
    for (const auto& t : pits.texts)
      if (t.text == "#" + std::to_string(n + 1) + "(50)") label = &t;
    ASSERT_NE(label, nullptr);
    // Black text on the pale background.
    EXPECT_EQ(ColourText(MostOften(pits, label->box)), ColourText(tip));
    int dark = 0;
    for (int y = label->box.top; y < label->box.bottom; ++y)
      for (int x = label->box.left; x < label->box.right; ++x) {
        const Colour c = pits.PixelAt(x, y);
        dark += RedOf(c) + GreenOf(c) + BlueOf(c) < 150;
      }
    EXPECT_GT(dark, 10);
    // Its triangles, away from the label.
    int triangles = 0;
    for (const auto& s : pits.polygons) {
      if (s.brush != static_cast<Colour>(excavation::kFrameColorAbove) || s.points.size() != 3) continue;
      ++triangles;
      const Point c{(s.points[0].x + s.points[1].x + s.points[2].x) / 3, (s.points[0].y + s.points[1].y + s.points[2].y) / 3};
      const Rect& b = label->box;
      if (c.x >= b.left - 2 && c.x < b.right + 2 && c.y >= b.top - 2 && c.y < b.bottom + 2) continue;
      EXPECT_EQ(ColourText(pits.PixelAt(c.x, c.y)), ColourText(tip));
    }
    EXPECT_GE(triangles, 2);
  });
}

}  // namespace
}  // namespace mirn
