/*
 * Prints through the PDF printer and the recording printer and checks the order of a job:
 * BeginDoc, drawing on GetCanvas, NewPage between pages, EndDoc or Abort. Finished PDF files are
 * examined from outside with pdfinfo and pdftoppm, which must be installed. A job that does not
 * start still leaves a canvas to draw on, so callers need no special path. State set between jobs
 * carries into each job, while changes made during a job end with it.
 */
#include "platform/printer.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <optional>
#include <regex>

#include "platform/recording_canvas.h"
#include "support/scoped_dialogs.h"
#include "support/scoped_printer.h"
#include "support/test_support.h"

namespace mirn {
namespace {

std::string PdfInfo(const std::string& path) {
  std::string out;
  int rc = test::RunProcess({"pdfinfo", path}, &out);
  EXPECT_EQ(rc, 0) << "pdfinfo failed on " << path;
  return out;
}

// Returns -1 when there is no page count, so that the comparison in the test fails instead of
// std::stoi throwing.
int PageCount(const std::string& info) {
  std::smatch m;
  if (!std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))"))) return -1;
  return std::stoi(m[1]);
}

void DrawPage(Canvas& c, int page) {
  c.SetPenWidth(3);
  c.Rectangle(0, 0, 1000, 700);
  c.SetFontSize(8);
  c.TextOut(200, 100, "総括表 Page " + std::to_string(page));
}

TEST(PdfPrinter, TwoLandscapePagesOnA4) {
  test::TempDir dir;
  const std::string path = dir / "印刷.pdf";
  PdfPrinter printer(path, 600);
  printer.SetOrientation(Orientation::Landscape);
  printer.SetTitle("根切図");
  // A4 less 5 mm all round at 600 dpi: 287 x 200 mm.
  EXPECT_NEAR(printer.PageWidth(), 287 / 25.4 * 600, 6);
  EXPECT_NEAR(printer.PageHeight(), 200 / 25.4 * 600, 6);
  EXPECT_EQ(printer.Resolution(), 600);

  ASSERT_TRUE(printer.BeginDoc());
  EXPECT_TRUE(printer.Printing());
  // The size is compared inside the job, when the canvas must match the printable area and not the
  // whole sheet.
  EXPECT_EQ(printer.GetCanvas().DeviceSize(), (Size{printer.PageWidth(), printer.PageHeight()}));
  EXPECT_EQ(printer.GetCanvas().PixelsPerInch(), 600);
  DrawPage(printer.GetCanvas(), 1);
  printer.NewPage();
  // BeginDoc opened page 1, so the first NewPage leads to page 2.
  EXPECT_EQ(printer.PageNumber(), 2);
  DrawPage(printer.GetCanvas(), 2);
  printer.EndDoc();
  EXPECT_FALSE(printer.Printing());
  EXPECT_EQ(printer.LastOutput(), path);

  const std::string info = PdfInfo(path);
  EXPECT_EQ(PageCount(info), 2) << info;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(info, m, std::regex(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"))) << info;
  // The file has the full sheet, margins included: 297 mm / 25.4 * 72 = 841.89 points.
  EXPECT_NEAR(std::stod(m[1]), 841.89, 0.5);  // landscape A4
  EXPECT_NEAR(std::stod(m[2]), 595.28, 0.5);
  EXPECT_NE(info.find("根切図"), std::string::npos) << info;
}

TEST(PdfPrinter, WithoutAPathTheFileIsChosenOrTheJobCancelled) {
  test::TempDir dir;
  test::ScopedDialogs dialogs;
  PdfPrinter printer;
  printer.SetTitle("総括表");

  // No file name stands for a chooser that was cancelled.
  dialogs->ExpectSaveFile(std::nullopt);
  EXPECT_FALSE(printer.BeginDoc());
  EXPECT_FALSE(printer.Printing());
  printer.GetCanvas().TextOut(0, 0, "捨てられる");  // draws nowhere
  // Neither call may fail after a cancelled start, as drawing code goes on without asking.
  printer.NewPage();
  printer.EndDoc();
  // The name offered is the title with .pdf added.
  EXPECT_EQ(dialogs->Choosers().back().request.fileName, "総括表.pdf");

  // The same printer can start again after the cancelled job.
  dialogs->ExpectSaveFile(dir / "out.pdf");
  ASSERT_TRUE(printer.BeginDoc());
  DrawPage(printer.GetCanvas(), 1);
  printer.EndDoc();
  EXPECT_EQ(PageCount(PdfInfo(dir / "out.pdf")), 1);
}

TEST(PdfPrinter, UnwritableFileIsAPrinterError) {
  PdfPrinter printer("/nonexistent-folder/x.pdf");
  EXPECT_THROW(printer.BeginDoc(), PrinterError);
  EXPECT_FALSE(printer.Printing());
}

TEST(PdfPrinter, AbortLeavesNoFile) {
  test::TempDir dir;
  PdfPrinter printer(dir / "a.pdf");
  ASSERT_TRUE(printer.BeginDoc());
  DrawPage(printer.GetCanvas(), 1);
  printer.Abort();
  EXPECT_FALSE(std::filesystem::exists(dir / "a.pdf"));
}

TEST(Printer, InstalledPrinterIsThePrinter) {
  // Held in an optional so that the test can end the installation halfway and see the default
  // printer return.
  std::optional<test::ScopedPrinter> scoped(std::in_place);
  RecordingPrinter& rec = **scoped;
  Printer& p = ThePrinter();
  EXPECT_EQ(&p, &rec);
  p.SetOrientation(Orientation::Landscape);
  EXPECT_GT(p.PageWidth(), p.PageHeight());
  ASSERT_TRUE(p.BeginDoc());
  p.GetCanvas().MoveTo(0, 0);
  p.GetCanvas().LineTo(10, 0);
  p.NewPage();
  p.EndDoc();
  EXPECT_EQ(rec.Recorder().Lines(), (std::vector<std::string>{"BeginDoc()", "MoveTo(0,0)",
                                                              "LineTo(10,0) from (0,0) pen=$00000000/1/Solid/Copy",
                                                              "NewPage()", "EndDoc()"}));
  // One page from BeginDoc and one from NewPage.
  EXPECT_EQ(rec.Pages(), 2);
  EXPECT_EQ(rec.Recorder().DeviceSize(), (Size{6826, 4760}));
  scoped.reset();
  EXPECT_NE(&ThePrinter(), static_cast<Printer*>(&rec));
  EXPECT_EQ(ThePrinter().Name(), "PDF");
}

TEST(Printer, AJobStartsWithTheStateSetOutsideJobsNotWithThePreviousJobs) {
  test::TempDir dir;
  PdfPrinter pdf(dir / "s.pdf", 600);
  RecordingPrinter rec;
  const Font plain;
  for (Printer* p : std::vector<Printer*>{&pdf, &rec}) {
    SCOPED_TRACE(p->Name());
    p->GetCanvas().SetFontSize(8);
    p->GetCanvas().SetPenWidth(3);
    // 8 * 600 / 72 = 66.67, rounded to 67.
    EXPECT_EQ(p->GetCanvas().FontHeight(), -67);  // at the printer's resolution
    // The second round is the one that would show a font, pen or brush left over from the first.
    for (int job = 1; job <= 2; ++job) {
      SCOPED_TRACE(job);
      ASSERT_TRUE(p->BeginDoc());
      Canvas& c = p->GetCanvas();
      EXPECT_EQ(c.FontSize(), 8);
      EXPECT_EQ(c.GetPen().width, 3);
      EXPECT_EQ(c.GetFont().face, plain.face);
      EXPECT_EQ(c.GetFont().escapement, 0);
      // The brush was not set outside the job, so it has to be the default one, although the first
      // job ends with a clear brush.
      EXPECT_EQ(c.GetBrush(), Brush{});
      // A turned ruler text left behind, as a drawing's last label.
      Font ruler;
      ruler.face = "ＭＳゴシック";
      ruler.height = 60;
      ruler.escapement = 900;
      c.SetFont(ruler);
      c.SetPenWidth(6);
      c.SetBrushStyle(BrushStyle::Clear);
      p->EndDoc();
      // EndDoc brings back the state set outside the job, here level text and the pen width of 3.
      EXPECT_EQ(p->GetCanvas().GetFont().escapement, 0);
      EXPECT_EQ(p->GetCanvas().GetPen().width, 3);
    }
  }
}

// A one-pixel pen is one device pixel on paper, not a hairline, and a
// dash-dot line keeps its screen proportions: rendered at 1200 dpi, a line
// of the 600 dpi page is 2 pixels thick and its first dash 4 x 600 / 96 x 2
// = 50 pixels long.
TEST(PdfPrinter, LinesKeepTheirWidthAndPatternOnPaper) {
  test::TempDir dir;
  PdfPrinter printer(dir / "lines.pdf", 600);
  ASSERT_TRUE(printer.BeginDoc());
  Canvas& c = printer.GetCanvas();
  c.MoveTo(100, 100);
  c.LineTo(1000, 100);
  c.SetPenStyle(PenStyle::DashDot);
  c.MoveTo(100, 300);
  c.LineTo(1000, 300);
  printer.EndDoc();
  // Renders the top left 2600 x 1200 pixels in gray. At 1200 dpi each pixel of the 600 dpi page
  // becomes 2 x 2.
  ASSERT_EQ(test::RunProcess({"pdftoppm", "-r", "1200", "-gray", "-x", "0", "-y", "0", "-W", "2600", "-H", "1200",
                              dir / "lines.pdf", dir / "lines"}),
            0);
  QImage page(QString::fromStdString(dir / "lines-1.pgm"));
  ASSERT_FALSE(page.isNull());
  auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
  // Rows and columns of the two lines: the 5 mm margin is 236 pixels.
  std::vector<int> rows;
  // Collects the dark rows of one column. Device x 110 is 10 pixels into both lines, and the first
  // dash is 25 device pixels long.
  for (int y = 0; y < page.height(); ++y)
    if (dark(236 + 2 * 110, y)) rows.push_back(y);  // device x 110: on the first dash
  ASSERT_EQ(rows.size(), 4u) << "two lines of two pixels";
  EXPECT_EQ(rows[1], rows[0] + 1);
  EXPECT_EQ(rows[3], rows[2] + 1);
  // The lines are drawn at y 100 and 300, so the rendered distance is 2 x 200.
  EXPECT_NEAR(rows[2] - rows[0], 400, 1);  // 200 device pixels apart
  int x = 0;
  while (x < page.width() && !dark(x, rows[2])) ++x;
  const int start = x;
  while (x < page.width() && dark(x, rows[2])) ++x;
  // The margin of 236 plus device x 100, which is 200 rendered pixels; 5 mm / 25.4 * 1200 = 236.2
  // is not whole, hence the tolerance.
  EXPECT_NEAR(start, 236 + 200, 2);
  EXPECT_NEAR(x - start, 50, 2);
}

TEST(Printer, EachJobStartsInPlainPixelsAtTheOrigin) {
  test::TempDir dir;
  PdfPrinter pdf(dir / "m.pdf", 600);
  RecordingPrinter rec;
  for (Printer* p : std::vector<Printer*>{&pdf, &rec}) {
    SCOPED_TRACE(p->Name());
    ASSERT_TRUE(p->BeginDoc());
    Canvas& c = p->GetCanvas();
    c.SetMapMode(MapMode::Anisotropic);
    c.SetViewportOrg({200, 0});
    c.SetWindowExt({18600, 13800});
    c.SetViewportExt({4000, 3000});
    c.MoveTo(100, 100);
    p->EndDoc();  // left without taking the mapping down
    ASSERT_TRUE(p->BeginDoc());
    Canvas& next = p->GetCanvas();
    EXPECT_EQ(next.GetMapMode(), MapMode::Text);
    EXPECT_EQ(next.LogicalToDevice({300, 400}), (Point{300, 400}));
    // The MoveTo of the first job must not carry over either.
    EXPECT_EQ(next.PenPos(), (Point{0, 0}));
    p->EndDoc();
  }
}

TEST(Printer, CancelledJobDrawsNowhere) {
  test::ScopedPrinter printer;
  printer->CancelNextJob();
  EXPECT_FALSE(ThePrinter().BeginDoc());
  ThePrinter().GetCanvas().TextOut(0, 0, "x");
  ThePrinter().EndDoc();
  EXPECT_TRUE(printer->Recorder().Lines().empty());
  // A cancelled job is not counted, and neither the text nor EndDoc may leave a line in the
  // recorder.
  EXPECT_EQ(printer->Jobs(), 0);
}

}  // namespace
}  // namespace mirn
