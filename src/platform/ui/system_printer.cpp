/*
 * Runs print jobs on a QPrinter, or into a PDF when its output format says so. BeginDoc opens a
 * QPainter on the printer and a canvas over it, NewPage advances, and EndDoc or Abort takes both
 * down again. The painter's existence is what marks a job as running. Between jobs GetCanvas hands
 * out a state-only canvas, whose drawing state is carried into the next job.
 */
#include "platform/ui/system_printer.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>

#include "platform/dialogs.h"
#include "platform/painter_canvas.h"

namespace mirn {

SystemPrinter::SystemPrinter() : printer_(QPrinter::HighResolution) {
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setPageSize(QPageSize(QPageSize::A4));
    printer_.setResolution(kPdfResolution);
  }
}

SystemPrinter::~SystemPrinter() {
  if (painter_) Abort();
}

bool SystemPrinter::PrintsToFile() const { return PdfOutput() || !printer_.outputFileName().isEmpty(); }

std::string SystemPrinter::Name() const {
  if (PdfOutput()) return "PDF";
  return printer_.printerName().toStdString();
}

void SystemPrinter::SetOrientation(Orientation o) {
  printer_.setPageOrientation(o == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

Orientation SystemPrinter::GetOrientation() const {
  return printer_.pageLayout().orientation() == QPageLayout::Landscape ? Orientation::Landscape
                                                                        : Orientation::Portrait;
}

int SystemPrinter::PageWidth() const { return static_cast<int>(printer_.pageRect(QPrinter::DevicePixel).width()); }

int SystemPrinter::PageHeight() const {
  return static_cast<int>(printer_.pageRect(QPrinter::DevicePixel).height());
}

int SystemPrinter::Resolution() const { return printer_.resolution(); }

// False means that no file was chosen and no job has begun; a job already running or a printer
// that cannot be opened throws instead.
bool SystemPrinter::BeginDoc() {
  if (painter_) throw PrinterError("印刷中です");
  printer_.setDocName(QString::fromStdString(Title()));
  if (PdfOutput() && printer_.outputFileName().isEmpty()) {
    auto chosen = ChoosePdfFile(Title(), pdfFolder_);
    if (!chosen) return false;
    printer_.setOutputFileName(QString::fromStdString(*chosen));
    chosenFile_ = true;
    pdfFolder_ = QFileInfo(QString::fromStdString(*chosen)).absolutePath().toStdString();
  }
  auto painter = std::make_unique<QPainter>();
  if (!painter->begin(&printer_)) {
    ForgetChosenFile();
    throw PrinterError("印刷を開始できません: " + Name());
  }
  // The canvas draws through a raw pointer to the painter, which is why EndDoc and Abort reset the
  // canvas first. painter_ is assigned last, so Printing() stays false until the set-up is
  // complete.
  canvas_ = std::make_unique<PainterCanvas>(painter.get(), Size{PageWidth(), PageHeight()}, Resolution());
  canvas_->SetPaperPens(true);
  canvas_->CopyDrawingState(idle_);
  painter_ = std::move(painter);
  page_ = 1;
  return true;
}

void SystemPrinter::NewPage() {
  if (!painter_) return;
  printer_.newPage();
  ++page_;
}

void SystemPrinter::EndDoc() {
  if (!painter_) return;
  // The result is kept until everything is taken down, so the printer no longer counts as printing
  // when the exception leaves.
  bool ok = painter_->end();
  canvas_.reset();
  painter_.reset();
  ForgetChosenFile();
  if (!ok) throw PrinterError("印刷を終了できません: " + Name());
}

void SystemPrinter::Abort() {
  if (!painter_) return;
  printer_.abort();
  painter_->end();
  canvas_.reset();
  painter_.reset();
  ForgetChosenFile();
}

void SystemPrinter::ForgetChosenFile() {
  if (!chosenFile_) return;
  printer_.setOutputFileName(QString());
  chosenFile_ = false;
}

void SystemPrinter::TakeSetUp() {
  if (!PdfOutput()) return;
  const QString chosen = printer_.outputFileName();
  if (!chosen.isEmpty()) pdfFolder_ = QFileInfo(chosen).absolutePath().toStdString();
  printer_.setOutputFileName(QString());
  printer_.setResolution(kPdfResolution);
}

Canvas& SystemPrinter::GetCanvas() {
  if (canvas_) return *canvas_;
  // Refreshed at each call, because orientation, paper or printer may have changed since the last
  // one.
  idle_.SetPixelsPerInch(Resolution());
  idle_.SetDeviceSize({PageWidth(), PageHeight()});
  return idle_;
}

SystemPrinter& InstallSystemPrinter() {
  // Created on the first call; later calls install the same object again.
  static SystemPrinter* printer = new SystemPrinter();
  SetPrinter(printer);
  return *printer;
}

bool RunPrinterSetupDialog(QWidget* parent) {
  auto* printer = dynamic_cast<SystemPrinter*>(&ThePrinter());
  // Refused during a job, whose painter is still working on this QPrinter.
  if (!printer || printer->Printing()) return false;
  QPrintDialog dialog(&printer->QtPrinter(), parent);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  if (dialog.exec() != QDialog::Accepted) return false;
  printer->TakeSetUp();
  return true;
}

}  // namespace mirn
