#pragma once
// The printer of the program, as the Windows edition's printer object: the
// orientation and page size (device pixels of the printable area) can be
// read before a job; BeginDoc starts a job, NewPage ends a page, EndDoc ends
// the job; Canvas() draws on the current page between BeginDoc and EndDoc.
//
// ThePrinter() is the printer in use. The program installs the system
// printer (platform/ui/system_printer.h); with none installed, jobs go to a
// PDF file chosen through Dialogs().ChooseSaveFile. Tests install a
// PdfPrinter on a fixed file or a RecordingPrinter.
//
// Every job starts with the pen, brush and font set on the printer's canvas
// outside a job (the defaults unless set there); what a job sets ends with
// it, as do its mapping and position.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/canvas.h"

namespace mirn {

enum class Orientation { Portrait, Landscape };

// A canvas that keeps its drawing state and draws nothing: a printer's
// canvas outside a job (what is set there carries into the following jobs).
class StateOnlyCanvas : public Canvas {
 public:
  void SetPixelsPerInch(int ppi) { ppi_ = ppi; }
  void SetDeviceSize(Size s) { size_ = s; }
  int PixelsPerInch() const override { return ppi_; }
  Size DeviceSize() const override { return size_; }
  void LineTo(int x, int y) override { penPos_ = {x, y}; }
  void Polyline(const std::vector<Point>&) override {}
  void Polygon(const std::vector<Point>&) override {}
  void Rectangle(int, int, int, int) override {}
  void FillRect(const Rect&) override {}
  void Ellipse(int, int, int, int) override {}
  void Arc(int, int, int, int, int, int, int, int) override {}
  void Pie(int, int, int, int, int, int, int, int) override {}
  void TextOut(int x, int y, const std::string&) override { penPos_ = {x, y}; }
  void TextRect(const Rect&, int, int, const std::string&) override {}
  int TextWidth(const std::string&) override { return 0; }
  int TextHeight(const std::string&) override { return 0; }
  void FloodFill(int, int, Colour) override {}
  void DrawBitmap(int, int, const Bitmap&) override {}

 private:
  int ppi_ = 96;
  Size size_;
};

// A job that could not be started or finished (device or file error).
class PrinterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Printer {
 public:
  virtual ~Printer() = default;

  virtual std::string Name() const = 0;
  virtual void SetOrientation(Orientation o) = 0;
  virtual Orientation GetOrientation() const = 0;
  // Printable area of a page in device pixels.
  virtual int PageWidth() const = 0;
  virtual int PageHeight() const = 0;
  // Device pixels per inch.
  virtual int Resolution() const = 0;

  void SetTitle(const std::string& title) { title_ = title; }
  const std::string& Title() const { return title_; }

  // Starts a job. False when the user cancelled the choice of the output
  // file; the job then draws nowhere and NewPage/EndDoc do nothing.
  // Throws PrinterError when the device or file cannot be opened.
  virtual bool BeginDoc() = 0;
  // BeginDoc for a job of its own title (the file name proposed for it and
  // the document's title); the printer's own title stays for the jobs after.
  bool BeginTitledDoc(const std::string& title);
  virtual void NewPage() = 0;
  // Ends the job; throws PrinterError when it could not be completed.
  virtual void EndDoc() = 0;
  // Ends the job and discards what is not yet printed.
  virtual void Abort() = 0;
  virtual bool Printing() const = 0;
  // 1-based number of the page being drawn.
  virtual int PageNumber() const = 0;
  // The page's canvas while printing; otherwise a canvas that draws nothing
  // but keeps the pen, brush and font set on it for the following jobs.
  virtual Canvas& GetCanvas() = 0;

 private:
  std::string title_;
};

// Paper sizes for PDF output.
enum class PaperSize { A4, A3, B4, B5 };

// Resolution of PDF output: the page layouts count in the pixels of a 300 to
// 600 dpi printer.
inline constexpr int kPdfResolution = 600;

// Asks for the PDF file of a job titled `title` ("<title>.pdf" proposed,
// the characters no file name may hold as "_", in `folder` when given);
// nullopt when cancelled.
std::optional<std::string> ChoosePdfFile(const std::string& title, const std::string& folder = "");

// Printing into a PDF file: every page one PDF page of the paper size with
// a margin of 5 mm all round. Without a path the file is asked for at
// BeginDoc (save chooser, "*.pdf").
class PdfPrinter : public Printer {
 public:
  explicit PdfPrinter(std::string path = "", int dpi = kPdfResolution, PaperSize paper = PaperSize::A4);
  ~PdfPrinter() override;

  void SetPath(const std::string& path) { path_ = path; }
  const std::string& Path() const { return path_; }
  // The last file written (also when the path was asked for).
  const std::string& LastOutput() const { return lastOutput_; }
  void SetPaper(PaperSize paper) { paper_ = paper; }

  std::string Name() const override { return "PDF"; }
  void SetOrientation(Orientation o) override { orientation_ = o; }
  Orientation GetOrientation() const override { return orientation_; }
  int PageWidth() const override;
  int PageHeight() const override;
  int Resolution() const override { return dpi_; }
  bool BeginDoc() override;
  void NewPage() override;
  void EndDoc() override;
  void Abort() override;
  bool Printing() const override;
  int PageNumber() const override { return page_; }
  Canvas& GetCanvas() override;

 private:
  struct Job;
  std::string path_;
  std::string lastOutput_;
  std::string folder_;  // of the last file asked for
  int dpi_;
  PaperSize paper_;
  Orientation orientation_ = Orientation::Portrait;
  int page_ = 0;
  std::unique_ptr<Job> job_;
  StateOnlyCanvas idle_;
};

Printer& ThePrinter();
// nullptr: back to the default PDF printer that asks for its file.
void SetPrinter(Printer* printer);


}  // namespace mirn
