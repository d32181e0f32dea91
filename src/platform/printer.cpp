/*
 * Prints into a PDF file through a writer and painter that stay open for the whole job, and keeps
 * track of which printer the program uses. BeginDoc builds the job and gives its canvas the state
 * set on the idle one; GetCanvas returns the job's canvas while a job runs and the idle one
 * otherwise. EndDoc and Abort destroy the job, so a canvas reference taken during it must not be
 * used afterwards.
 */
#include "platform/printer.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <string_view>

#include "platform/dialogs.h"
#include "platform/painter_canvas.h"

namespace mirn {
namespace {

// B4 and B5 are the JIS sizes, which are larger than the ISO ones of the same name.
QPageSize::PageSizeId PageId(PaperSize p) {
  switch (p) {
    case PaperSize::A4: return QPageSize::A4;
    case PaperSize::A3: return QPageSize::A3;
    case PaperSize::B4: return QPageSize::JisB4;
    case PaperSize::B5: return QPageSize::JisB5;
  }
  return QPageSize::A4;
}

// Shared by PageWidth, PageHeight and BeginDoc, so sizes read before a job match its pages. A4
// upright leaves 200 mm of width, roughly 4720 pixels at 600 dpi.
QPageLayout Layout(PaperSize paper, Orientation o) {
  return QPageLayout(QPageSize(PageId(paper)),
                     o == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
}

PdfPrinter g_defaultPrinter;
Printer* g_printer = nullptr;

}  // namespace

std::optional<std::string> ChoosePdfFile(const std::string& title, const std::string& folder) {
  std::string name = title.empty() ? "印刷" : title;
  // Title "a/b" proposes "a_b.pdf". Going byte by byte leaves Japanese text intact, since UTF-8
  // multibyte characters contain no ASCII bytes.
  for (char& ch : name)
    if (std::string_view("\\/:*?\"<>|").find(ch) != std::string_view::npos) ch = '_';
  return Dialogs().ChooseSaveFile({"PDFファイルに印刷", folder, name + ".pdf", "PDFファイル (*.pdf)|*.pdf"});
}

// BeginDoc reads the title through Title(), so it is swapped for the call and put back on success,
// cancel and exception alike.
bool Printer::BeginTitledDoc(const std::string& title) {
  const std::string kept = title_;
  title_ = title;
  try {
    const bool begun = BeginDoc();
    title_ = kept;
    return begun;
  } catch (...) {
    title_ = kept;
    throw;
  }
}

// Members are destroyed in reverse order: canvas, painter, then the writer they draw on.
struct PdfPrinter::Job {
  QPdfWriter writer;
  QPainter painter;
  std::unique_ptr<PainterCanvas> canvas;
  explicit Job(const QString& path) : writer(path) {}
};

PdfPrinter::PdfPrinter(std::string path, int dpi, PaperSize paper)
    : path_(std::move(path)), dpi_(dpi > 0 ? dpi : kPdfResolution), paper_(paper) {}

PdfPrinter::~PdfPrinter() {
  if (job_) Abort();
}

int PdfPrinter::PageWidth() const {
  return Layout(paper_, orientation_).paintRectPixels(dpi_).width();
}

int PdfPrinter::PageHeight() const {
  return Layout(paper_, orientation_).paintRectPixels(dpi_).height();
}

bool PdfPrinter::BeginDoc() {
  if (job_) throw PrinterError("印刷中です");
  std::string path = path_;
  if (path.empty()) {
    auto chosen = ChoosePdfFile(Title(), folder_);
    if (!chosen) return false;
    path = *chosen;
    folder_ = QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
  }
  auto job = std::make_unique<Job>(QString::fromStdString(path));
  // Resolution and layout are set before the painter begins, because beginning opens the first
  // page with them.
  job->writer.setResolution(dpi_);
  job->writer.setPageLayout(Layout(paper_, orientation_));
  job->writer.setTitle(QString::fromStdString(Title()));
  job->writer.setCreator("MirnKT3");
  if (!job->painter.begin(&job->writer)) throw PrinterError("印刷を開始できません: " + path);
  const QRect r = job->writer.pageLayout().paintRectPixels(dpi_);
  job->canvas = std::make_unique<PainterCanvas>(&job->painter, Size{r.width(), r.height()}, dpi_);
  job->canvas->SetPaperPens(true);
  job->canvas->CopyDrawingState(idle_);
  // Stored only once everything has succeeded; after an exception above, the printer has no job
  // and BeginDoc can be called again.
  job_ = std::move(job);
  lastOutput_ = path;
  page_ = 1;
  return true;
}

void PdfPrinter::NewPage() {
  if (!job_) return;
  job_->writer.newPage();
  ++page_;
}

void PdfPrinter::EndDoc() {
  if (!job_) return;
  bool ok = job_->painter.end();
  // The job is dropped before the throw, so a failed end does not leave the printer busy.
  job_.reset();
  if (!ok) throw PrinterError("印刷を終了できません: " + lastOutput_);
}

void PdfPrinter::Abort() {
  if (!job_) return;
  job_->painter.end();
  // The writer is destroyed before its file is removed.
  job_.reset();
  QFile::remove(QString::fromStdString(lastOutput_));
}

bool PdfPrinter::Printing() const { return job_ != nullptr; }

Canvas& PdfPrinter::GetCanvas() {
  if (job_) return *job_->canvas;
  // Refreshed at each call, so a changed paper or orientation shows in the idle canvas's size.
  idle_.SetPixelsPerInch(dpi_);
  idle_.SetDeviceSize({PageWidth(), PageHeight()});
  return idle_;
}

Printer& ThePrinter() { return g_printer ? *g_printer : g_defaultPrinter; }
// The pointer is not owned: the caller keeps the printer alive while it is installed.
void SetPrinter(Printer* printer) { g_printer = printer; }

}  // namespace mirn
