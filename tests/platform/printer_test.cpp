#include "platform/printer.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(printer.GetCanvas().DeviceSize(), (Size{printer.PageWidth(), printer.PageHeight()}));
  EXPECT_EQ(printer.GetCanvas().PixelsPerInch(), 600);
  DrawPage(printer.GetCanvas(), 1);
  printer.NewPage();
  EXPECT_EQ(printer.PageNumber(), 2);
  DrawPage(printer.GetCanvas(), 2);
  printer.EndDoc();
  EXPECT_FALSE(printer.Printing());
  EXPECT_EQ(printer.LastOutput(), path);

  const std::string info = PdfInfo(path);
  EXPECT_EQ(PageCount(info), 2) << info;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(info, m, std::regex(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"))) << info;
  EXPECT_NEAR(std::stod(m[1]), 841.89, 0.5);  // landscape A4
  EXPECT_NEAR(std::stod(m[2]), 595.28, 0.5);
  EXPECT_NE(info.find("根切図"), std::string::npos) << info;
}

TEST(PdfPrinter, WithoutAPathTheFileIsChosenOrTheJobCancelled) {
  test::TempDir dir;
  test::ScopedDialogs dialogs;
  PdfPrinter printer;
  printer.SetTitle("総括表");

  dialogs->ExpectSaveFile(std::nullopt);
  EXPECT_FALSE(printer.BeginDoc());
  EXPECT_FALSE(printer.Printing());
  printer.GetCanvas().TextOut(0, 0, "捨てられる");  // draws nowhere
  printer.NewPage();
  printer.EndDoc();
  EXPECT_EQ(dialogs->Choosers().back().request.fileName, "総括表.pdf");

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
  EXPECT_EQ(rec.Pages(), 2);
  EXPECT_EQ(rec.Recorder().DeviceSize(), (Size{6826, 4760}));
  scoped.reset();
  EXPECT_NE(&ThePrinter(), static_cast<Printer*>(&rec));
  EXPECT_EQ(ThePrinter().Name(), "PDF");
}

TEST(Printer, CanvasStateSetOutsideAJobCarriesIntoTheNext) {
  test::TempDir dir;
  PdfPrinter pdf(dir / "s.pdf", 600);
  RecordingPrinter rec;
  for (Printer* p : std::vector<Printer*>{&pdf, &rec}) {
    SCOPED_TRACE(p->Name());
    p->GetCanvas().SetFontSize(8);
    p->GetCanvas().SetPenWidth(3);
    EXPECT_EQ(p->GetCanvas().FontHeight(), -67);  // at the printer's resolution
    ASSERT_TRUE(p->BeginDoc());
    EXPECT_EQ(p->GetCanvas().FontSize(), 8);
    EXPECT_EQ(p->GetCanvas().GetPen().width, 3);
    p->GetCanvas().SetFontFace("ＭＳ ゴシック");
    p->EndDoc();
    EXPECT_EQ(p->GetCanvas().GetFont().face, "ＭＳ ゴシック");
    ASSERT_TRUE(p->BeginDoc());
    EXPECT_EQ(p->GetCanvas().GetFont().face, "ＭＳ ゴシック");
    p->EndDoc();
  }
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
  EXPECT_EQ(printer->Jobs(), 0);
}

}  // namespace
}  // namespace mirn
