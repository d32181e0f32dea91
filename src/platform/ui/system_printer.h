#pragma once
// The system printer through Qt print support, and its set-up dialog. With
// no printer on the system, or with output to a file chosen in the set-up
// dialog, every job goes to a PDF file of its own, chosen at BeginDoc, at
// kPdfResolution.
#include <QPrinter>
#include <memory>

#include "platform/printer.h"

class QPainter;
class QWidget;

namespace mirn {

class PainterCanvas;

class SystemPrinter : public Printer {
 public:
  SystemPrinter();
  ~SystemPrinter() override;

  QPrinter& QtPrinter() { return printer_; }
  // True when jobs go to a PDF file rather than a printer.
  bool PrintsToFile() const;

  std::string Name() const override;
  void SetOrientation(Orientation o) override;
  Orientation GetOrientation() const override;
  int PageWidth() const override;
  int PageHeight() const override;
  int Resolution() const override;
  bool BeginDoc() override;
  void NewPage() override;
  void EndDoc() override;
  void Abort() override;
  bool Printing() const override { return painter_ != nullptr; }
  int PageNumber() const override { return page_; }
  Canvas& GetCanvas() override;

  // After the set-up dialog: output to a file asks for the file at each job
  // (the one chosen in the dialog gives the folder proposed).
  void TakeSetUp();

 private:
  bool PdfOutput() const { return printer_.outputFormat() == QPrinter::PdfFormat; }
  // Ends the use of a file asked for at BeginDoc: the next job asks again.
  void ForgetChosenFile();

  QPrinter printer_;
  std::string pdfFolder_;
  bool chosenFile_ = false;
  std::unique_ptr<QPainter> painter_;
  std::unique_ptr<PainterCanvas> canvas_;
  StateOnlyCanvas idle_;
  int page_ = 0;
};

// Installs the system printer as ThePrinter(); one printer for the whole run.
SystemPrinter& InstallSystemPrinter();

// The printer set-up dialog for ThePrinter() when it is the system printer
// (printer choice, paper, orientation); false when cancelled or not
// available. What is chosen serves the following jobs.
bool RunPrinterSetupDialog(QWidget* parent);

}  // namespace mirn
