// Where a dimension line's text goes, on screen and on the printed 根切図:
// back from the line's middle along its reading direction by a quarter of
// its height per character, and half its height above the line, whichever
// way the line was measured and wherever the plan lies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "plan/exca_print.h"
#include "plan/plan_repaint.h"
#include "plan_rig.h"
#include "platform/recording_canvas.h"
#include "section_rig.h"

namespace mirn::plan {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A text's top-left corner against the middle of its line, in device units
// along the text's reading direction (degrees counterclockwise) and across
// it (positive above the text's baseline side, device y running down).
struct Offset {
  double along, across;
};

Offset OffsetOf(const CanvasCall& text, double midX, double midY, double readingDeg) {
  const double c = std::cos(readingDeg * kPi / 180), s = std::sin(readingDeg * kPi / 180);
  const double dx = text.args[0] - midX, dy = text.args[1] - midY;
  return {dx * c - dy * s, -dx * s - dy * c};
}

// The middle of E0-E1 on the device, unrounded.
std::pair<double, double> Middle(const PlanViewState& v, const excavation::TDimLineRec& d) {
  const double mx = (double(d.x0()) + d.x1()) / 2, my = (double(d.y0()) + d.y1()) / 2;
  return {v.PlanOriginX + mx * 1000 * v.PlanScale, v.PlanOriginY - my * 1000 * v.PlanScale};
}

// A frame 2 m square round P turned by `deg`, its first grid crossing at P
// (so the start-end reference is P - (100, 100)), and the dimension line of
// its side from corner 0 to corner 1, 1 m outside: E0 -> E1 runs at `deg`,
// 2 m long ("2000").
struct DimRig : rigs::PlanRig {
  DimRig(double deg, double px, double py) : printer({4760, 6826}, 600) {
    printer.SetOrientation(Orientation::Landscape);
    options.CalibLength = 3413;
    context.floorName = "基礎";
    controls.CheckBox[0] = true;
    controls.CheckBox[5] = true;  // ☆寸法線表示
    const double c = std::cos(deg * kPi / 180), s = std::sin(deg * kPi / 180);
    auto at = [&](double u, double v) { return std::pair{float(px + u * c - v * s), float(py + u * s + v * c)}; };
    store->exca.excavation.push_back(
        rigs::Element(99, 0, 0, -1.0f, {at(-1, -1), at(1, -1), at(1, 1), at(-1, 1)}));
    auto& d = store->exca.DimLines[0];
    d.set_element(0);
    d.set_vertex(0);
    const auto e0 = at(-1, -2), e1 = at(1, -2);
    d.set_ends(e0.first, e0.second, e1.first, e1.second);
    store->exca.DimLineCount = 1;
    store->grid.GridCrosses.resize(1);
    store->grid.GridCrosses[0].SetX(float(px));
    store->grid.GridCrosses[0].SetY(float(py));
    // The screen at 50 px per metre with P in the middle of an 800 x 600 box.
    store->view.PlanScale = 0.05f;
    store->view.PlanOriginX = int(std::lround(400 - px * 50));
    store->view.PlanOriginY = int(std::lround(300 + py * 50));
  }
  // The dimension text drawn on screen and the view it was drawn in.
  std::pair<CanvasCall, PlanViewState> Screen() {
    RecordingCanvas canvas(Size{800, 600});
    DrawDimLine(*store, canvas, 0, colours::Blue);
    const auto texts = canvas.CallsOf("TextOut");
    EXPECT_EQ(texts.size(), 1u);
    return {texts.empty() ? CanvasCall{} : texts[0], store->view};
  }
  // The dimension text printed and the page's mapping.
  std::pair<CanvasCall, PlanViewState> Paper() {
    ExcaDrawingPrint job(*store, *walk, options, controls, context, printer);
    EXPECT_TRUE(printer.BeginDoc());
    job.PrintPageSetup();
    printer.Recorder().Clear();
    job.PrintDimLines();
    printer.EndDoc();
    const auto texts = printer.Recorder().CallsOf("TextOut");
    EXPECT_EQ(texts.size(), 1u);
    return {texts.empty() ? CanvasCall{} : texts[0], store->view};
  }
  RecordingPrinter printer;
  PrintOptions options;
  PrintControls controls;
  PrintContext context;
};

// The line's turn t = SegmentTurn (reading direction t x 360 degrees, in
// -90..90) and which end starts the text: the end nearer to the reference
// when t, taken into 0..1, is in 0..0.735 or 0.875..1, the farther one
// otherwise. Seen from the line's middle the reference lies 45 degrees
// south-west (100 m against a 2 m line), so the nearer end is the one whose
// direction from the middle has a negative dot with (1, 1):
//   0:   t 0       nearer = west end: u = (1, 0), reading 0
//   30:  t 1/12    nearer = lower-left end: u along 30, reading 30
//   90:  t 0.25    nearer = lower end: u up, reading 90
//   120: t -1/6 -> 0.833, farther = upper-left end: u along -60, reading -60
//   150: t -1/12 -> 0.917, nearer = E1 (direction 150 from the middle is
//        (-0.87, 0.5), dot -0.37): u along -30, reading -30
//   210: t 1/12    nearer = E1 (direction 210: dot -1.37): u along 30
//   300: t -1/6 -> 0.833, farther = E0 (direction 120: dot 0.37): u along -60
//   330: t -1/12 -> 0.917, nearer = E0 (direction 150): u along -30
//   345: t -1/24 -> 0.958, nearer = E0 (direction 165: dot -0.71): u along -15
// In each case u runs along the reading direction, so the text's corner is
// M - half u + lift (-u.y, u.x): "half" back along its reading and "lift"
// above. The screen's text is 10 px high: half = 4 x 10 / 4 = 10, lift =
// 10 / 2 = 5 (px); the paper's is seFixLetter = 60 high: half = 4 x 60 / 4
// = 60, lift = 60 / 2 = 30 (device units). Before the paper took t into
// 0..1, 150, 330 and 345 printed at +60 along and -30 across.
TEST(DimensionText, StartsBackFromTheMiddleAndAboveOnScreenAndOnPaper) {
  struct Row {
    double deg;      // E0 -> E1
    double reading;  // the text's direction
  };
  const Row rows[] = {{0, 0},     {30, 30},   {90, 90},   {120, -60}, {150, -30},
                      {210, 30},  {300, -60}, {330, -30}, {345, -15}};
  struct Where {
    const char* name;
    double x, y;
  };
  // 5 km out: 4330^2 + 2500^2 = 4999.9^2.
  const Where places[] = {{"origin", 0, 0}, {"5 km out", 4330, 2500}};
  for (const Where& w : places) {
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(w.name) + ", line at " + std::to_string(int(r.deg)));
      DimRig rig(r.deg, w.x, w.y);
      const auto [shown, view] = rig.Screen();
      const auto [printed, page] = rig.Paper();
      EXPECT_EQ(printed.text, shown.text);
      EXPECT_EQ(shown.text.size(), 4u);
      if (w.x == 0) {
        EXPECT_EQ(shown.text, "2000");
      }
      // Escapements: the reading direction in tenths of a degree, either
      // way round the circle.
      const int want = int(std::lround(r.reading * 10 + 3600)) % 3600;
      EXPECT_EQ((shown.font.escapement + 3600) % 3600, want);
      EXPECT_EQ((printed.font.escapement + 3600) % 3600, want);
      const auto& d = rig.store->exca.DimLines[0];
      const auto [sx, sy] = Middle(view, d);
      const Offset s = OffsetOf(shown, sx, sy, r.reading);
      EXPECT_NEAR(s.along, -10, 1.0);
      EXPECT_NEAR(s.across, 5, 1.0);
      const auto [px, py] = Middle(page, d);
      const Offset p = OffsetOf(printed, px, py, r.reading);
      EXPECT_NEAR(p.along, -60, 1.0);
      EXPECT_NEAR(p.across, 30, 1.0);
    }
  }
}

}  // namespace
}  // namespace mirn::plan
