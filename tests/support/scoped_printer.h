#pragma once
// Installs a RecordingPrinter as ThePrinter() for the current scope; the
// default printer comes back at scope end.
//
//   mirn::test::ScopedPrinter printer;
//   PrintSummaryTable();
//   EXPECT_EQ(printer->Recorder().Lines("NewPage").size(), 1u);
#include "platform/recording_canvas.h"

namespace mirn::test {

class ScopedPrinter {
 public:
  explicit ScopedPrinter(Size portraitPage = {4760, 6826}, int dpi = 600) : printer_(portraitPage, dpi) {
    SetPrinter(&printer_);
  }
  ~ScopedPrinter() { SetPrinter(nullptr); }
  ScopedPrinter(const ScopedPrinter&) = delete;
  ScopedPrinter& operator=(const ScopedPrinter&) = delete;

  RecordingPrinter* operator->() { return &printer_; }
  RecordingPrinter& operator*() { return printer_; }

 private:
  RecordingPrinter printer_;
};

}  // namespace mirn::test
