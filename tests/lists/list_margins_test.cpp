// Labels of the section figures and titles of the section-list printouts
// end inside their box or frame, however wide the font draws them.
#include <gtest/gtest.h>

#include "lists/section_figures.h"
#include "lists/section_printouts.h"
#include "platform/recording_canvas.h"
#include "section_model_support.h"
#include "support/scoped_printer.h"

namespace mirn {
namespace {

using Margins = test::SectionModelTest;

// The footing elevation's depth label stands 25 pixels from the box's right
// edge unless it is wider than that; then it ends 1 pixel short of the edge.
// The recording canvas draws 12 pixel labels 6 pixels a character.
TEST_F(Margins, FootingDepthLabelEndsInsideTheFigure) {
  struct Case {
    float h3;
    const char* label;
    int x;
  };
  const Case cases[] = {
      {-1.5f, "1500", 275},    // 300 - 25; 4 x 6 = 24 fits
      {-12.5f, "12500", 269},  // 5 x 6 = 30 > 25: 300 - 1 - 30
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ListMenuState& s = On(kKindFooting);
    s.EditFooting.SetAt<float>(TFootingSecRec::kSizeX, 2.0f);
    s.EditFooting.SetAt<float>(TFootingSecRec::kH1, 0.5f);
    s.EditFooting.SetAt<float>(TFootingSecRec::kH3, c.h3);
    RecordingCanvas canvas({300, 200});
    DrawFootingElevation(canvas, PrepareFootingFigure(s));
    bool found = false;
    for (const CanvasCall& call : canvas.CallsOf("TextOut")) {
      if (call.text != c.label) continue;
      found = true;
      EXPECT_EQ(call.args[0], c.x);
    }
    EXPECT_TRUE(found);
  }
}

// The basic-data table of the footings has 25 columns; its last title
// "ｺﾝｸﾘ種類" is wider than its column and ends inside the frame's right line.
TEST_F(Margins, LastPrintedTitleEndsInsideTheFrame) {
  test::ScopedPrinter printer;
  store->Lists.FootingList = {Named<TFootingSecRec>("F1")};
  PrintSectionBasic(*store, 1, kKindFooting);
  // The title's width as the printer's canvas measures it: 8 point at 600
  // dpi is 67 pixels high, 8 bytes of text at half that each: 268.
  RecordingCanvas measure({6826, 4760}, 600);
  measure.SetFontSize(8);
  const int width = measure.TextWidth("ｺﾝｸﾘ種類");
  ASSERT_EQ(width, 268);
  // Landscape page of the recording printer: 6826 pixels wide, print unit
  // 6826 x 89 / 1000 = 607, columns 6826 / 25 = 273 wide.
  const int W = 6826, PU = 607, column24 = PU / 60 + 24 * 273;
  ASSERT_GT(column24 + width, W - 1) << "the title fits its column: nothing to show";
  bool found = false;
  for (const CanvasCall& call : printer->Recorder().CallsOf("TextOut")) {
    if (call.text != "ｺﾝｸﾘ種類") continue;
    found = true;
    EXPECT_EQ(call.args[0], W - 1 - PU / 60 - width);  // 6825 - 10 - 268 = 6547, not 6562
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace mirn
