/*
 * Prints excavation drawings, grid sections and calibration sheets to a RecordingPrinter, or to
 * PDF, and checks the result. PrintRig joins the section store with printer, options, controls and
 * context; Run goes through the whole command with its refusals and scale choice, while Job gives
 * the drawing object for single steps. SectionPrintRig adds footings, a girder and columns, and
 * its Print skips the command by setting the print flags itself. The recorded calls are split into
 * jobs and then searched by text, brush, pen or argument count, so many checks depend on the order
 * in which a page is drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <regex>

#include "plan/exca_print.h"
#include "plan/plan_modes.h"
#include "plan/section_view.h"
#include "platform/files.h"
#include "platform/recording_canvas.h"
#include "section_rig.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

using namespace mirn;
using namespace mirn::plan;
using plan::rigs::Element;
using plan::rigs::SectionRig;
using plan::rigs::Square;

namespace {

// The calls of each job of a recording printer.
std::vector<std::vector<CanvasCall>> Jobs(RecordingPrinter& p) {
  // BeginDoc opens a new entry and is not kept in it, whereas EndDoc stays as the last call. Calls
  // before the first BeginDoc are dropped, so after a Clear in the middle of a job this returns
  // nothing for that job.
  std::vector<std::vector<CanvasCall>> jobs;
  for (const auto& c : p.Recorder().Calls()) {
    if (c.op == "BeginDoc") jobs.emplace_back();
    else if (!jobs.empty()) jobs.back().push_back(c);
  }
  return jobs;
}

std::vector<std::string> Texts(const std::vector<CanvasCall>& calls) {
  // Keeps the drawing order, so texts can be compared as a sequence as well as searched.
  std::vector<std::string> out;
  for (const auto& c : calls)
    if (c.op == "TextOut") out.push_back(c.text);
  return out;
}

// Compares whole texts, which matters for absences: "F1" is not found in "F1(-1250)". HasPart is
// the one for titles made of several pieces.
bool Has(const std::vector<std::string>& texts, const std::string& t) {
  return std::find(texts.begin(), texts.end(), t) != texts.end();
}

bool HasPart(const std::vector<std::string>& texts, const std::string& t) {
  return std::any_of(texts.begin(), texts.end(), [&](const std::string& s) { return s.find(t) != std::string::npos; });
}

// A print set-up on a rig: options with a calibration, the boxes, a context.
struct PrintRig : SectionRig {
  // The page is given upright, 4760 x 6826 units at 600 dpi, and turned to landscape afterwards,
  // so the page width in these tests is 6826.
  PrintRig() : printer({4760, 6826}, 600) {
    printer.SetOrientation(Orientation::Landscape);
    options.CalibLength = 3413;  // 14.310 m measured: about true 1/100 at 600 dpi
    context.floorName = "基礎";
    context.projectName = "テスト邸";
    context.slabGL = -0.3f;
    context.upperFloorLevel = 3.0f;
    // The switch for printing the drawing at all; with it off, Run just stores the options.
    controls.CheckBox[0] = true;
  }
  // A new drawing object per call, while printer, options and store belong to the rig and keep
  // their state between jobs.
  ExcaDrawingPrint Job() { return ExcaDrawingPrint(*store, *walk, options, controls, context, printer); }
  PrintCommandResult Run() {
    return RunPrintCommand(*store, *walk, options, controls, context, printer);
  }
  RecordingPrinter printer;
  PrintOptions options;
  PrintControls controls;
  PrintContext context;
};

// Scales a length from a reference page of 6774 x 4720 to the real one, axis 1 across and axis 2
// down, swapping the sides with the orientation. Integer division rounds down: 333 x 4760 / 4720 =
// 335.8 gives 335, and 50 x 6826 / 6774 stays 50.
TEST(PageUnits, LandscapeAndPortrait) {
  RecordingPrinter p({4760, 6826}, 600);
  struct Row {
    Orientation o;
    int v, axis, expected;
  };
  const Row rows[] = {
      {Orientation::Landscape, 1000, 1, 6826 * 1000 / 6774}, {Orientation::Landscape, 1000, 2, 4760 * 1000 / 4720},
      {Orientation::Portrait, 1000, 1, 4760 * 1000 / 4720},  {Orientation::Portrait, 1000, 2, 6826 * 1000 / 6774},
      {Orientation::Landscape, 6774, 1, 6826},               {Orientation::Portrait, 4720, 1, 4760},
      {Orientation::Landscape, 50, 1, 50},                   {Orientation::Landscape, 333, 2, 335},
  };
  for (const auto& r : rows) {
    p.SetOrientation(r.o);
    EXPECT_EQ(PageUnits(p, r.v, r.axis), r.expected) << r.v << " axis " << r.axis;
  }
}

// When 1/100 is too large for the page the command moves on to a smaller scale by itself and
// records it in the options.
TEST(ExcaDrawingPrint, ScaleChosenSoThatTheDrawingFits) {
  PrintRig r;
  r.Elements().push_back(Element(99, 0, 0, -1.0f, {{0, -1}, {30, -1}, {30, 1}, {0, 1}}));
  auto job = r.Job();
  // The print area is known only after a page set-up, so a job is spent on measuring it. That job
  // remains in the recording, which is why the print is jobs[1] below.
  ASSERT_TRUE(r.printer.BeginDoc());
  job.PrintPageSetup();
  r.printer.EndDoc();
  const int W = r.store->print.PrintAreaRight - r.store->print.PrintAreaLeft;
  // A calibration whose 1/100 leaves room for 20 m of drawing.
  r.options.CalibLength = static_cast<int>(W * 14.31 / 20.0);
  ASSERT_EQ(r.Run(), PrintCommandResult::Printed);
  // At 1/100 the width W holds 20 m, too little for the 30 m element; at 1/200 it holds 40 m.
  EXPECT_EQ(r.options.ScaleDenominator, 200);
  const auto jobs = Jobs(r.printer);
  ASSERT_EQ(jobs.size(), 2u);  // the measuring job and the print
  const auto texts = Texts(jobs[1]);
  EXPECT_TRUE(Has(texts, "1/200"));
  EXPECT_TRUE(Has(texts, "基礎根切図 / 壷掘部"));
  EXPECT_TRUE(Has(texts, "テスト邸"));
  // The scale is halved: 30 m span 30000 x PrintScale device units.
  EXPECT_FLOAT_EQ(r.store->view.PrintScale, r.options.CalibLength / 14310.0f / 2);
}

TEST(ExcaDrawingPrint, WithoutCalibrationTheScaleIsTrueToTheResolution) {
  PrintRig r;
  // Zero means that no calibration sheet has been measured, and the scale then comes from the
  // printer's resolution.
  r.options.CalibLength = 0;
  r.Elements().push_back(Element(99, 0, 0, -1.0f, {{0, -1}, {10, -1}, {10, 1}, {0, 1}}));
  ASSERT_EQ(r.Run(), PrintCommandResult::Printed);
  EXPECT_EQ(r.options.ScaleDenominator, 100);
  // 10 m at 1/100 is 100 mm: 600 / 25.4 x 100 device units.
  const auto polys = r.printer.Recorder().CallsOf("Polygon");
  ASSERT_FALSE(polys.empty());
  const auto& a = polys[0].args;  // x0, y0, x1, y1, ...
  // 600 / 25.4 x 100 is about 2362 units. The difference of the first two x values is the
  // element's long side; one unit of tolerance covers rounding both ends to whole units.
  EXPECT_NEAR(a[2] - a[0], 600 / 25.4 * 100, 1.0);
}

// Elements of part 11 get a sheet of their own, printed before the rest. The list mixes both kinds
// on purpose, so numbering within a sheet can be told from numbering over the whole list.
TEST(ExcaDrawingPrint, MassSheetFirstThenPits) {
  PrintRig r;
  auto f1 = Element(1, 0, 0, -1.0f, Square(0, 0, 1));
  f1.set_name("F1");
  auto m1 = Element(11, 0, 0, -2.0f, Square(3, 0, 1));
  m1.set_name("総掘");
  auto g1 = Element(2, 0, 0, -1.0f, {{0, -0.2f}, {6, -0.2f}, {6, 0.2f}, {0, 0.2f}});
  g1.set_name("G1");
  g1.set_areattl(0.0004f);  // "0.000": no label
  auto m2 = Element(11, 0, 0, -2.5f, Square(9, 0, 1));
  m2.set_name("総掘");
  auto s1 = Element(4, 0, 0, -0.5f, Square(12, 0, 1));
  s1.set_name("S1");
  // The elements are copied in this order, which fixes their numbers: F1 is 1, G1 is 3 and S1 is
  // 5.
  for (auto* e : {&f1, &m1, &g1, &m2, &s1}) r.Elements().push_back(*e);
  // Names are switched on for columns, beams and the mass part, but not for slabs. S1 therefore
  // falls back on its number.
  r.controls.cbFszPrtCol = r.controls.cbFszPrtBeam = r.controls.cbFszPrtExcaAll = true;
  r.controls.CheckBox[6] = true;  // numbers
  ASSERT_EQ(r.Run(), PrintCommandResult::Printed);
  const auto jobs = Jobs(r.printer);
  ASSERT_EQ(jobs.size(), 2u);
  const auto mass = Texts(jobs[0]), pits = Texts(jobs[1]);
  EXPECT_TRUE(HasPart(mass, "総掘部"));
  // The two mass elements share one name and are told apart by a counter of their own, 1 and 2,
  // though they are second and fourth in the list.
  EXPECT_TRUE(Has(mass, "総掘1"));
  EXPECT_TRUE(Has(mass, "総掘2"));
  EXPECT_FALSE(Has(mass, "F1"));
  EXPECT_FALSE(Has(mass, "#5"));
  EXPECT_TRUE(HasPart(pits, "壷掘部"));
  EXPECT_TRUE(Has(pits, "F1"));
  // The tiny area suppresses the label as a whole, so neither the name nor the number may appear.
  EXPECT_FALSE(Has(pits, "G1"));
  EXPECT_FALSE(Has(pits, "#3"));
  EXPECT_TRUE(Has(pits, "#5"));  // the slab: no name switch, its position in the whole list
  EXPECT_FALSE(HasPart(pits, "総掘1"));
}

TEST(ExcaDrawingPrint, DepthsAppendedInMillimetres) {
  PrintRig r;
  auto e = Element(1, 0, 0, -1.25f, Square(0, 0, 1));
  e.set_name("F1");
  r.Elements().push_back(e);
  r.controls.cbFszPrtCol = true;
  // Switches the depth on; it joins the name in one text, -1.25 m becoming (-1250).
  r.controls.CheckBox[2] = true;
  ASSERT_EQ(r.Run(), PrintCommandResult::Printed);
  EXPECT_TRUE(Has(Texts(Jobs(r.printer)[0]), "F1(-1250)"));
}

TEST(ExcaDrawingPrint, LegendDepths) {
  struct Case {
    std::vector<float> depths;
    std::vector<float> legend;
  };
  // Depths 4.1 mm apart share one entry, while 10 mm apart keep two. Negative depths come first,
  // deepest at the head, and positive ones follow from the largest down: 1.5 before 0.5.
  const Case cases[] = {
      {{-1.2041f, -1.2f}, {-1.2041f}},
      {{-1.2f, -1.21f}, {-1.21f, -1.2f}},
      {{0.5f, -0.3f, 1.5f, -2.0f}, {-2.0f, -0.3f, 1.5f, 0.5f}},
  };
  for (const auto& c : cases) {
    PrintRig r;
    for (float d : c.depths) r.Elements().push_back(Element(99, 0, 0, d, Square(0, 0, 1)));
    auto job = r.Job();
    const auto legend = job.LegendDepths();
    // The sizes must agree before the loop, which indexes the expected list by the length of the
    // result.
    ASSERT_EQ(legend.size(), c.legend.size());
    for (std::size_t k = 0; k < legend.size(); ++k) EXPECT_FLOAT_EQ(legend[k].depth, c.legend[k]);
  }
}

TEST(ExcaDrawingPrint, TotalTakesTheLastRowsOfTheRemarks) {
  for (bool total : {false, true}) {
    SCOPED_TRACE(total);
    PrintRig r;
    // Forty different depths, -0.1 to -4.0 m, are more than the table has rows for, so the table
    // is full and the row counts show its capacity.
    for (int k = 0; k < 40; ++k) r.Elements().push_back(Element(99, 0, 0, -0.1f * (k + 1), Square(0, 0, 1)));
    r.store->exca.ExcaTotal = 123.456f;
    r.controls.CheckBox[1] = true;
    r.controls.CheckBox[7] = total;
    ASSERT_EQ(r.Run(), PrintCommandResult::Printed);
    const auto calls = Jobs(r.printer)[0];
    const int PW = r.printer.PageWidth();
    // The left edge of the remarks column, the one mark by which its boxes are recognised. PW /
    // 100 is an integer division and has to stay one: 6826 gives 68, so the edge is 50 + 92 x 68 =
    // 6306.
    const int x92 = PageUnits(r.printer, 50, 1) + static_cast<int>(std::nearbyint(92 * (PW / 100)));
    int rows = 0;
    for (const auto& c : calls)
      if (c.op == "Rectangle" && c.args[0] == x92) ++rows;
    // The total costs one box: 30 rows become 29.
    EXPECT_EQ(rows, total ? 29 : 30);
    const auto texts = Texts(calls);
    EXPECT_EQ(Has(texts, "根切総量"), total);
    EXPECT_EQ(Has(texts, "123.46m3"), total);
    // 29 legend rows, or 28 with the total (row 27 skipped).
    int legend = 0;
    // Legend entries are the texts with a decimal point that end in m. The total, 123.46m3, ends
    // in 3 and so is not counted.
    for (const auto& t : texts) legend += t.size() > 1 && t.back() == 'm' && t.find('.') != std::string::npos;
    EXPECT_EQ(legend, total ? 28 : 29);
  }
}

TEST(ExcaDrawingPrint, DimensionLinesAndTheirLeaders) {
  // A flagged dimension line stands alone and draws one line. One tied to element 0 and vertex 0
  // adds two leaders, making three.
  for (int element : {excavation::kDimFlagged, 0}) {
    SCOPED_TRACE(element);
    PrintRig r;
    r.Elements().push_back(Element(99, 0, 0, -1.0f, Square(0, 0, 1)));
    auto& d = r.store->exca.DimLines[0];
    d.set_element(element);
    d.set_vertex(0);
    d.set_ends(-1, -2, 1, -2);
    r.store->exca.DimLineCount = 1;
    r.controls.CheckBox[5] = true;
    auto job = r.Job();
    ASSERT_TRUE(r.printer.BeginDoc());
    job.PrintPageSetup();
    // Clears away the lines and texts of the page set-up so that the counts cover the dimension
    // line alone. BeginDoc goes with them, which is why the texts are read from the raw calls and
    // not through Jobs.
    r.printer.Recorder().Clear();
    job.PrintDimLines();
    r.printer.EndDoc();
    EXPECT_EQ(r.printer.Recorder().CallsOf("LineTo").size(), element == 0 ? 3u : 1u);
    EXPECT_EQ(Texts(r.printer.Recorder().Calls()), std::vector<std::string>{"2000"});
  }
}

// Guards against state left behind by a print. The command writes to the store, the options and
// the controls, and anything not reset would move or change a call on the second run.
TEST(ExcaDrawingPrint, ASecondPrintIsTheSame) {
  PrintRig r;
  r.Elements().push_back(Element(1, 0, 0, -1.0f, Square(0, 0, 1)));
  r.Elements().push_back(Element(2, 0, 0, -0.8f, {{0, -0.3f}, {6, -0.3f}, {6, 0.3f}, {0, 0.3f}}));
  r.store->exca.SectionLines[0] = 0;
  r.store->exca.SectionLineCount = 1;
  // Colours with legend, depths, sections and numbers are on together, so that as many parts of
  // the page as possible take part in the comparison.
  for (int k : {1, 2, 3, 6}) r.controls.CheckBox[k] = true;
  ASSERT_EQ(r.Run(), PrintCommandResult::Printed);
  ASSERT_EQ(r.Run(), PrintCommandResult::Printed);
  const auto jobs = Jobs(r.printer);
  ASSERT_EQ(jobs.size(), 2u);
  ASSERT_EQ(jobs[0].size(), jobs[1].size());
  // Compares the recorded line of each call, so an early extra call shows up as a run of
  // differences; the size check above catches a plain addition.
  for (std::size_t k = 0; k < jobs[0].size(); ++k) EXPECT_EQ(jobs[0][k].line, jobs[1][k].line);
}

// A frame from below round a court (the ring -2 .. 16 round 2 .. 12, joined
// to the court by a slit from (-2, -2) to (2, 2)) prints its ring and its
// court, never the slit; a frame without one prints as one closed outline.
TEST(ExcaDrawingPrint, TheSlitToACourtIsNotPrinted) {
  PrintRig r;
  // The ring returns to (-2, -2) before the slit leads to (2, 2), and the court likewise returns
  // to (2, 2). These repeated points are where the outline can be split.
  r.Elements().push_back(Element(77, 0, 0, 0.0f,
                                 {{-2, -2}, {16, -2}, {16, 16}, {-2, 16}, {-2, -2}, {2, 2}, {2, 12}, {12, 12}, {12, 2},
                                  {2, 2}}));
  r.Elements().push_back(Element(1, 0, 0, -1.0f, Square(20, 0, 1)));
  ASSERT_EQ(r.Run(), PrintCommandResult::Printed);
  const auto jobs = Jobs(r.printer);
  ASSERT_FALSE(jobs.empty());
  // The pen of the outlines: black, 4 wide.
  std::vector<CanvasCall> outlines;
  for (const auto& c : jobs.back())
    if ((c.op == "Polygon" || c.op == "Polyline") && c.pen.width == 4) outlines.push_back(c);
  // Two for the frame and one for the footing. A slit drawn as a line of its own would make it
  // four.
  ASSERT_EQ(outlines.size(), 3u);
  // The ring and the court, each closed round its four corners.
  EXPECT_EQ(outlines[0].op, "Polyline");
  EXPECT_EQ(outlines[1].op, "Polyline");
  // Ten numbers are five points: a polyline does not close itself, so the first corner is repeated
  // at the end. The footing below is a polygon and needs only its four corners.
  EXPECT_EQ(outlines[0].args.size(), 10u);
  EXPECT_EQ(outlines[1].args.size(), 10u);
  for (const auto& c : {outlines[0], outlines[1]}) {
    EXPECT_EQ(c.args[0], c.args[8]);
    EXPECT_EQ(c.args[1], c.args[9]);
  }
  // The footing as before.
  EXPECT_EQ(outlines[2].op, "Polygon");
  EXPECT_EQ(outlines[2].args.size(), 8u);
}

// Covers the ways a print command ends without a finished drawing. In the refusals no job may have
// been started, so the job count is checked as well as the result.
TEST(PrintCommand, RefusalsAndOptionsOnly) {
  {
    SCOPED_TRACE("slab names with slab numbers");
    mirn::test::ScopedDialogs dialogs;
    // The expected message must be registered before Run, which opens the dialog.
    dialogs->Expect(DialogResult::Ok, kSlabNameAndNumberMessage);
    PrintRig r;
    r.controls.cbFszPrtSlab = r.controls.cbFszPrtSNum = true;
    EXPECT_EQ(r.Run(), PrintCommandResult::SlabConflict);
    EXPECT_EQ(r.printer.Jobs(), 0);
  }
  {
    SCOPED_TRACE("☆根切図印刷 unchecked: the options only");
    PrintRig r;
    r.controls.CheckBox[0] = false;
    r.controls.CheckBox[3] = true;
    // An empty field is filled with 14.310 here, both in the control and in the options; the loop
    // at the end shows that a single blank is refused instead.
    r.controls.edScale = "";
    EXPECT_EQ(r.Run(), PrintCommandResult::OptionsOnly);
    EXPECT_EQ(r.printer.Jobs(), 0);
    // The option switches reach the store even though nothing is printed.
    EXPECT_EQ(r.store->print.PrtSectionX, 1);
    EXPECT_EQ(r.controls.edScale, "14.310");
    EXPECT_EQ(r.options.MeasuredText, "14.310");
  }
  {
    SCOPED_TRACE("a long measured text is cut to 10 characters");
    PrintRig r;
    r.controls.CheckBox[0] = false;
    r.controls.edScale = "14.3100000099";
    r.Run();
    // The 13 characters are cut after the tenth, not rounded.
    EXPECT_EQ(r.options.MeasuredText, "14.3100000");
  }
  {
    SCOPED_TRACE("a cancelled first job ends the command");
    PrintRig r;
    // A mass element makes this job the first of the command.
    r.Elements().push_back(Element(11, 0, 0, -1.0f, Square(0, 0, 1)));
    r.store->exca.PlanMode = kModePrint;
    r.printer.CancelNextJob();
    EXPECT_EQ(r.Run(), PrintCommandResult::Cancelled);
    EXPECT_EQ(r.printer.Recorder().CallsOf("Polygon").size(), 0u);
    // The printing flag and the mode must be put back on this early way out too; otherwise the
    // screen would go on being treated as a print.
    EXPECT_EQ(r.store->ui.PrintingPlan, 0);
    EXPECT_EQ(r.store->exca.PlanMode, kModePrint);
  }
  // These stand for text, zero, a negative number and a blank: the measured length is a divisor of
  // the scale and has to be positive.
  for (const char* text : {"abc", "0", "-1", " "}) {
    SCOPED_TRACE(text);
    mirn::test::ScopedDialogs dialogs;
    dialogs->Expect(DialogResult::Ok, kBadMeasuredMessage);
    PrintRig r;
    r.Elements().push_back(Element(99, 0, 0, -1.0f, Square(0, 0, 1)));
    r.controls.edScale = text;
    EXPECT_EQ(r.Run(), PrintCommandResult::BadMeasure);
    EXPECT_EQ(r.printer.Jobs(), 0);
  }
}

// Sections ---------------------------------------------------------------

// Footings F1 at points 0 and 2 with their elements, the girder FG1 on Y1
// and Y2 with its element, the columns C1 of the floor above.
struct SectionPrintRig : PrintRig {
  SectionPrintRig() {
    Sections().FootingSecList = {plan::rigs::FootingSec("F1", 2.0f, 2.0f, -2.0f)};
    Sections().GirderSecList[1] = {plan::rigs::GirderSec("FG1", 0.5f, 1.5f, -0.5f)};
    Sections().ColumnSecList[2] = {plan::rigs::ColumnSec("C1", 1, 0.8f, 0.8f)};
    for (int p : {0, 2, 4, 5}) store->plan.PlanPoints[static_cast<std::size_t>(p)].SetName("F1");
    Upper(0, 0, 0, "C1");
    Upper(1, 12, 0, "C1");
    for (int j : {0, 1}) {
      store->plan.Line(0, j).SetGirderName("FG1");
      store->plan.Line(2, j).SetGirderName("FG1");
    }
    store->exca.CurrentGL = -0.5f;
    Elements().push_back(Element(1, 0, 0, -2.7f, Square(0, 0, 1.2f), 0x0000FF));
    Elements().push_back(Element(1, 2, 0, -2.7f, Square(12, 0, 1.2f), 0x0000FF));
    Elements().push_back(Element(2, 0, 0, -2.2f, {{0, -0.4f}, {12, -0.4f}, {12, 0.4f}, {0, 0.4f}}, 0x00FF00));
    Elements().push_back(Element(1, 4, 0, -1.7f, Square(0, 5, 1.2f), 0xFF0000));
    Elements().push_back(Element(1, 5, 0, -1.7f, Square(12, 5, 1.2f), 0xFF0000));
    store->exca.SectionLines[0] = 0;
    store->exca.SectionLineCount = 1;
    controls.CheckBox[3] = true;
  }
  // One print job of the pit sheet; its sections are kept in `placed`.
  std::vector<CanvasCall> Print() {
    // RunPrintCommand is bypassed, so the flags it would derive from the controls are set by hand.
    // A test that needs another flag, such as PrtDepths, has to set it in the store before calling
    // this.
    auto& p = store->print;
    p.PrtExcaDrawing = 1;
    p.PrtSectionX = 1;
    p.PrtColoured = controls.CheckBox[1];
    auto job = Job();
    EXPECT_TRUE(job.PrintExcaDrawing());
    placed = job.sections;
    // The newest job, so Print may be called more than once on one rig.
    return Jobs(printer).back();
  }
  std::vector<PrintedSection> placed;
};

// The calls of the section figures: after the plan's elements, before the
// section's texts.
std::vector<CanvasCall> SectionFigures(const std::vector<CanvasCall>& calls) {
  // The grey ground line serves as the start mark and the "[ Y1 ]" text as the end mark. If either
  // moves in the drawing order, the result changes without a failure here, and counts that expect
  // zero would still pass.
  std::vector<CanvasCall> out;
  bool grey = false;
  for (const auto& c : calls) {
    if (c.op == "TextOut" && c.text.rfind("[ ", 0) == 0) break;
    if (c.op == "LineTo" && c.pen.colour == colours::Gray) grey = true;  // the ground profile comes first
    if (grey) out.push_back(c);
  }
  return out;
}

// Polygons in the fill colour with a pen of the same colour.
int Fills(const std::vector<CanvasCall>& calls, Colour colour) {
  // Pen and brush must have the same colour, which tells a borderless fill from an outlined figure
  // of that colour. Triangles and whole polygons count alike.
  int n = 0;
  for (const auto& c : calls)
    n += c.op == "Polygon" && c.brush.style == BrushStyle::Solid && c.brush.colour == colour && c.pen.colour == colour;
  return n;
}

// Checks one section on Y1 without colours. Levels are taken from the ground level: the deepest
// element at -2.7 m below a ground at -0.5 m gives -3200.
TEST(GridSectionPrint, LevelsTitleAndFigures) {
  SectionPrintRig r;
  const auto calls = r.Print();
  const auto texts = Texts(calls);
  // SectionGL -0.5, lowest -2.7 - 0.5.
  for (const char* t : {"-500", "-3200", "[ Y1 ]", "S.L.", "G.L.", "B.L."}) EXPECT_TRUE(Has(texts, t)) << t;
  EXPECT_TRUE(HasPart(texts, " / Y1通断面"));
  ASSERT_EQ(r.placed.size(), 1u);
  EXPECT_EQ(r.placed[0].line, 0);
  // The base is the page position of the lowest level, 33 units above the bottom of the print
  // area; heights in the section are measured up from it.
  EXPECT_EQ(r.placed[0].base, r.store->print.PrintAreaBottom - 33);
  // Without colours the bands are black outlines only.
  int outlined = 0;
  for (const auto& c : calls)
    outlined += c.op == "Polygon" && c.pen.colour == colours::Black && c.brush.style == BrushStyle::Clear &&
                c.args.size() == 8 && c.pen.width == 1;
  // Two footing bands and the girder band on Y1 are the least that must appear; other black
  // four-sided outlines may be counted too.
  EXPECT_GE(outlined, 3);
  EXPECT_EQ(Fills(calls, 0x0000FF), 0);
  // Layers below girder and footings: maroon fills.
  EXPECT_GT(Fills(calls, colours::Maroon), 0);
  // A column on each footing of Y1, up to 0.18 m: silver blocks whose top
  // lies at that level.
  const double f = r.store->view.PrintScale * 1000.0;
  const int top = r.placed[0].base + static_cast<int>(std::nearbyint((r.store->section.SectionLowest - 0.18) * f));
  int columns = 0;
  for (const auto& c : calls)
    columns += c.op == "Polygon" && c.pen.colour == colours::Black && c.brush.colour == colours::Silver &&
               c.args.size() == 8 && c.args[1] == top;
  EXPECT_EQ(columns, 2);
  // Footing figures narrowed to their columns: six sides.
  int sixSided = 0;
  for (const auto& c : SectionFigures(calls))
    sixSided += c.op == "Polygon" && c.args.size() == 16 && c.pen.colour == colours::Black;
  // Sixteen numbers are eight x, y pairs, against the four pairs of a plain band, and there is one
  // such figure for each footing on Y1.
  EXPECT_EQ(sixSided, 2);
}

// Names and depths come after the grid lines and the member outlines, on
// the element's fill (white on a sheet without colours), so no line crosses
// them.
TEST(ExcaDrawingPrint, LabelsAreWrittenLastOnTheirElementsFill) {
  // Runs with and without colours because the text background differs: the element's fill on a
  // coloured sheet, white on the other. The order of the calls is the same in both.
  for (bool coloured : {false, true}) {
    SCOPED_TRACE(coloured);
    SectionPrintRig r;
    // Named by part, 1 for the footings and 2 for the girder, so that an element label can be told
    // from a member's label by its depth alone.
    for (auto& e : r.Elements()) e.set_name(e.CPart() == 1 ? "F1" : "FG1");
    r.controls.cbFszPrtCol = r.controls.cbFszPrtBeam = true;  // member labels
    r.options.ShowColumnNames = r.options.ShowBeamNames = 1;
    r.controls.CheckBox[1] = coloured;
    r.store->print.PrtDepths = 1;
    const auto calls = r.Print();
    // The first text with "00)" in it is the first element label, since the depths end in whole
    // hundreds of millimetres. Other depths in the rig would need another search text.
    std::size_t firstLabel = 0;
    while (firstLabel < calls.size() && calls[firstLabel].text.find("00)") == std::string::npos) ++firstLabel;
    // Two footings at -2.7 m, the girder at -2.2 m, two footings at -1.7 m.
    const std::vector<std::string> labels{"F1(-2700)", "F1(-2700)", "FG1(-2200)", "F1(-1700)", "F1(-1700)"};
    // Five labels and EndDoc have to be the last six calls. The assertion also keeps the loop
    // below within the recording.
    ASSERT_EQ(calls.size() - firstLabel, labels.size() + 1) << "the labels end the page";
    EXPECT_EQ(calls.back().op, "EndDoc");
    const Colour fills[] = {0x0000FF, 0x0000FF, 0x00FF00, 0xFF0000, 0xFF0000};
    // The labels follow the order of the element list, as do the expected fills.
    for (std::size_t k = 0; k < labels.size(); ++k) {
      const auto& c = calls[firstLabel + k];
      EXPECT_EQ(c.op, "TextOut");
      EXPECT_EQ(c.text, labels[k]);
      EXPECT_EQ(c.brush.style, BrushStyle::Solid);
      EXPECT_EQ(c.brush.colour, coloured ? fills[k] : colours::White);
    }
    // Before them: the dash-dot grid lines and the member outlines.
    const auto before = std::vector<CanvasCall>(calls.begin(), calls.begin() + static_cast<long>(firstLabel));
    EXPECT_TRUE(std::any_of(before.begin(), before.end(),
                            [](const CanvasCall& c) { return c.op == "LineTo" && c.pen.style == PenStyle::DashDot; }));
    // Proves that member labels were really switched on and come earlier. They carry no depth, so
    // an exact "F1" cannot be one of the element labels.
    EXPECT_TRUE(Has(Texts(before), "F1"));  // a member's label
  }
}

TEST(GridSectionPrint, ColoursLayersAndColumns) {
  {
    SCOPED_TRACE("coloured sheet: solid fills in the elements' colours, no outlines");
    SectionPrintRig r;
    r.controls.CheckBox[1] = true;
    const auto calls = r.Print();
    // Two triangles per band (each footing band, the girder band).
    EXPECT_EQ(Fills(calls, 0x0000FF) - 2 * 2 /* plan triangles of the two footing squares */, 2 * 2);
  }
  {
    SCOPED_TRACE("no lower items: no layers");
    SectionPrintRig r;
    // Table rows count from 1, hence the inclusive bound. Both factors have to be zero for a row
    // to add no layer.
    for (int t = 1; t <= LowerItemTables::kRowCount; ++t) {
      r.lower.LowerItemTable[t].SetFactor(1, 0);
      r.lower.LowerItemTable[t].SetFactor(2, 0);
    }
    EXPECT_EQ(Fills(r.Print(), colours::Maroon), 0);
  }
  {
    SCOPED_TRACE("no column: footings without the narrower top");
    SectionPrintRig r;
    // Hides the columns by their count and leaves the C1 section list in place, so the footings
    // stay and just lose the upper part.
    r.store->plan.UpperPointCount = 0;
    int sixSided = 0;
    for (const auto& c : SectionFigures(r.Print())) sixSided += c.op == "Polygon" && c.args.size() == 16;
    EXPECT_EQ(sixSided, 0);
  }
}

// Walls and slabs print only through their excavation elements.
TEST(ExcaDrawingPrint, WallsAndSlabsAbsent) {
  // The first print is the reference; the members are then added to the same rig and the second
  // print has to match it call for call.
  SectionPrintRig r;
  r.controls.CheckBox[3] = false;
  const auto without = r.Print();
  r.Sections().WallSecList = {plan::rigs::WallSec("W1", 0.25f)};
  r.Sections().SlabSecList = {plan::rigs::SlabSec("S1", 0.15f)};
  for (int j : {0, 1}) r.store->plan.Line(0, j).SetWallName("W1");
  auto& slab = r.store->plan.Slabs[0];
  slab.SetName("S1");
  // The slab uses the first four of its vertex places, and the rest must be marked as unused.
  for (int j = 0; j < 4; ++j) slab.SetVertex(j, std::array{0, 1, 3, 4}[static_cast<std::size_t>(j)]);
  for (int j = 4; j < excavation::TSlabPlanRec::kVertexCount; ++j) slab.SetVertex(j, excavation::kNoIndex);
  r.store->plan.SlabCount = 1;
  // The screen shows the wall ...
  RecordingCanvas screen;
  PlanMapping m{0, 1000, 0.05f};
  CanvasMemberVisitor visitor(screen, m);
  // Shows that the wall is set up well enough to be drawn. Without this check the comparison below
  // would also pass for a wall that was never found.
  r.store->PlanItemKind = kItemWall;
  r.walk->WalkRuns(0, &visitor);
  EXPECT_FALSE(screen.CallsOf("Polygon").empty());
  // ... the print does not.
  const auto with = r.Print();
  // A wall or slab that got through would change the number of calls, so the sizes are compared
  // before the lines.
  ASSERT_EQ(with.size(), without.size());
  for (std::size_t k = 0; k < with.size(); ++k) EXPECT_EQ(with[k].line, without[k].line);
}

// Two section lines share the space on the page. The test leaves open which of them is on top and
// asks just that their drawn heights do not overlap.
TEST(GridSectionPrint, SeveralLinesAreStackedApart) {
  SectionPrintRig r;
  r.store->exca.SectionLines[1] = 2;
  r.store->exca.SectionLineCount = 2;
  const auto texts = Texts(r.Print());
  EXPECT_TRUE(Has(texts, "[ Y1 ]"));
  EXPECT_TRUE(Has(texts, "[ Y2 ]"));
  ASSERT_EQ(r.placed.size(), 2u);
  EXPECT_EQ(r.placed[0].line, 0);
  EXPECT_EQ(r.placed[1].line, 2);
  const Rect a = r.placed[0].drawn, b = r.placed[1].drawn;
  EXPECT_TRUE(a.bottom < b.top || b.bottom < a.top) << a.top << ".." << a.bottom << " / " << b.top << ".." << b.bottom;
  // Both stay under the plan and above the title block.
  EXPECT_GT(std::min(a.top, b.top), r.store->print.PrintAreaTop);
  // The title block takes 250 reference units at the bottom, 252 on this page, so both sections
  // must end above 4760 - 252 = 4508.
  EXPECT_LT(std::max(a.bottom, b.bottom), r.printer.PageHeight() - PageUnits(r.printer, 250, 2));
}

TEST(GridSectionPrint, ALineCrossingNoElementPrintsNoSection) {
  SectionPrintRig r;
  r.store->exca.SectionLines[0] = 1;  // X2: none of the footing elements left lies on it
  // Leaves the footings at x = 0 and x = 12. The girder element has to go, because it runs from
  // one to the other and would be crossed.
  r.Elements().resize(2);
  const auto texts = Texts(r.Print());
  EXPECT_FALSE(Has(texts, "[ X2 ]"));
  // An empty section is left out altogether, with no entry for its place on the page.
  EXPECT_TRUE(r.placed.empty());
  // The title names no section that is not printed.
  EXPECT_TRUE(Has(texts, "基礎根切図 / 壷掘部")) << ::testing::PrintToString(texts);
}

// Calibration ------------------------------------------------------------

TEST(ScaleSheets, CalibrationAndCheck) {
  // Goes once round the calibration: print a line of known units, measure it, print the check line
  // with the measured value, then print a drawing with it. Each step uses the options the one
  // before has filled.
  RecordingPrinter printer({4760, 6826}, 600);
  printer.SetOrientation(Orientation::Landscape);
  PrintOptions o;
  ASSERT_TRUE(PrintScaleSheet(o, printer));
  const int PW = printer.PageWidth();
  // The line is half the page wide and made even, so both halves are whole units: 6826 / 2 = 3413
  // becomes 3412.
  EXPECT_EQ(o.CalibLength, PW / 2 / 2 * 2);
  const auto lines = printer.Recorder().CallsOf("LineTo");
  ASSERT_EQ(lines.size(), 3u);
  const int ax = PW / 2 - PW / 2 / 2;
  // The third line drawn is the one to be measured. It starts at 3413 - 1706 = 1707 and ends 3412
  // units further on.
  EXPECT_EQ(lines[2].args[0], ax + o.CalibLength);
  EXPECT_EQ(printer.Recorder().CallsOf("MoveTo").back().args[0], ax);
  EXPECT_NEAR(ax, PW / 4.0, 1);

  // The measured length the printer's resolution gives, typed to 3 decimals.
  PrintControls c;
  // Stands in for measuring with a ruler at 1/100: 3412 units at 600 dpi are 144.44 mm, read as
  // 14.444 m.
  const double metres = o.CalibLength / 600.0 * 25.4 / 10.0;
  char text[16];
  std::snprintf(text, sizeof text, "%.3f", metres);
  c.edScale = text;
  printer.Recorder().Clear();
  ASSERT_TRUE(PrintScaleCheckSheet(o, c, printer));
  // Units per millimetre of building: 3412 / 14444 = 0.2362. The expected value is taken from the
  // typed text, since rounding to three decimals is part of the calculation.
  EXPECT_FLOAT_EQ(o.CheckScale, static_cast<float>(o.CalibLength / (std::stod(text) * 1000)));
  const auto check = printer.Recorder().CallsOf("LineTo");
  ASSERT_EQ(check.size(), 3u);
  const int ab = check[2].args[0] - ax;
  // 10 m are 10000 mm x 0.2362, that is 2362 units, or 99.99 mm on paper.
  EXPECT_EQ(ab, static_cast<int>(std::nearbyint(o.CheckScale * 10000)));
  EXPECT_NEAR(ab / 600.0 * 25.4, 100.0, 0.1);  // 10 m at 1/100 is 100 mm

  // A drawing printed with that calibration at 1/100: 10 m measure 100 mm.
  PrintRig r;
  // A second printer with the same page and resolution, so the calibration carries over; length
  // and typed text belong together and are both copied.
  r.options.CalibLength = o.CalibLength;
  r.controls.edScale = text;
  r.Elements().push_back(Element(99, 0, 0, -1.0f, {{0, -1}, {10, -1}, {10, 1}, {0, 1}}));
  ASSERT_EQ(r.Run(), PrintCommandResult::Printed);
  EXPECT_EQ(r.options.ScaleDenominator, 100);
  const auto poly = r.printer.Recorder().CallsOf("Polygon")[0].args;
  EXPECT_NEAR((poly[2] - poly[0]) / 600.0 * 25.4, 100.0, 0.1);
}

// The empty text is refused here, unlike in the print command with printing off, which fills in a
// value.
TEST(ScaleSheets, MeasuredTextThatIsNotAPositiveNumberIsRefused) {
  for (const char* text : {"", "abc", "0", "-1"}) {
    SCOPED_TRACE(text);
    mirn::test::ScopedDialogs dialogs;
    dialogs->Expect(DialogResult::Ok, kBadMeasuredMessage);
    RecordingPrinter printer;
    PrintOptions o;
    // A usable length is given, so the refusal can come from the text alone.
    o.CalibLength = 3000;
    PrintControls c;
    c.edScale = text;
    EXPECT_FALSE(PrintScaleCheckSheet(o, c, printer));
    EXPECT_EQ(printer.Jobs(), 0);
    // A refused text must leave the stored scale as it was.
    EXPECT_FLOAT_EQ(o.CheckScale, 0);
  }
}

// PDF --------------------------------------------------------------------

std::string Output(const std::vector<std::string>& argv) {
  // Runs a command and returns what it prints. A failing exit code is recorded as a test failure
  // but does not stop the caller, so the searches that follow then fail as well. The PDF test
  // needs pdfinfo and pdftotext on the machine.
  std::string out;
  EXPECT_EQ(mirn::test::RunProcess(argv, &out), 0) << argv[0];
  return out;
}

// Runs the same drawing code through the PDF printer and reads the files back with outside tools,
// which shows that fonts and page size survive, not just that calls were made.
TEST(PrintPdf, DrawingWithSectionAndBothSheets) {
  mirn::test::TempDir dir;
  const std::string drawing = dir / "drawing.pdf", sheet = dir / "sheet.pdf", check = dir / "check.pdf";
  {
    // The printers live in inner blocks and are destroyed before the files are read.
    SectionPrintRig r;
    r.controls.CheckBox[1] = true;
    r.controls.cbFszPrtCol = r.controls.cbFszPrtBeam = true;
    PdfPrinter pdf(drawing, 600);
    pdf.SetOrientation(Orientation::Landscape);
    r.store->print.PrtExcaDrawing = 1;
    r.store->print.PrtSectionX = 1;
    r.store->print.PrtColoured = 1;
    // Uses the resolution of the PDF itself, so the title can be expected to say 1/100.
    r.options.CalibLength = 0;
    ExcaDrawingPrint job(*r.store, *r.walk, r.options, r.controls, r.context, pdf);
    ASSERT_TRUE(job.PrintExcaDrawing());
  }
  {
    PdfPrinter pdf(sheet, 600);
    pdf.SetOrientation(Orientation::Landscape);
    PrintOptions o;
    ASSERT_TRUE(PrintScaleSheet(o, pdf));
    // One printer writes both sheets; the path is changed between the jobs so that the second does
    // not go into the first file. The options carry the length from the first sheet to the second.
    pdf.SetPath(check);
    PrintControls c;
    ASSERT_TRUE(PrintScaleCheckSheet(o, c, pdf));
  }
  for (const std::string& f : {drawing, sheet, check}) {
    SCOPED_TRACE(f);
    const std::string info = Output({"pdfinfo", f});
    std::smatch m;
    ASSERT_TRUE(std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))")));
    EXPECT_EQ(m[1], "1");
    ASSERT_TRUE(std::regex_search(info, m, std::regex(R"(Page size:\s+([\d.]+) x ([\d.]+))")));
    // The width comes first in the page size, so landscape means that the first number is the
    // larger.
    EXPECT_GT(std::stod(m[1]), std::stod(m[2])) << "landscape";
  }
  const std::string text = Output({"pdftotext", drawing, "-"});
  for (const char* t : {"根切図", "壷掘部", "1/100", "[ Y1 ]", "Y1通断面", "テスト邸", "備"})
    EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
  EXPECT_NE(Output({"pdftotext", sheet, "-"}).find("計測数値"), std::string::npos);
  EXPECT_NE(Output({"pdftotext", check, "-"}).find("10.00"), std::string::npos);
  // Kept for a look when asked.
  if (const char* keep = std::getenv("MIRN_KEEP_PRINTS")) {
    for (const std::string& f : {drawing, sheet, check})
      files::WriteFileAtomic(std::string(keep) + "/" + f.substr(f.rfind('/') + 1), *files::ReadFile(f));
  }
}

}  // namespace
