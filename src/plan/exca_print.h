#pragma once
// The excavation drawing (根切図) of the current floor on one printed page:
// page set-up and scale choice, title block with remarks column and depth
// legend, the excavation elements with labels, boundary and dimension lines,
// grid lines and spans, the member outlines, and the sections along the
// reflected grid lines stacked below the plan. Also the print command of the
// options window and the two printer calibration sheets.
#include <optional>
#include <string>
#include <vector>

#include "plan/member_walk.h"
#include "plan/plan_store.h"
#include "plan/print_options.h"
#include "platform/printer.h"

namespace mirn::plan {

// What the print needs of the project and the floor.
struct PrintContext {
  std::string floorName;    // of the current floor
  std::string projectName;  // the project header's title
  float slabGL = 0;         // SL-GL of the floor
  float upperFloorLevel = 0;
};

// Page units: the page is 6774 units along its long side and 4720 along its
// short side; axis 1 across the width, 2 down the height.
int PageUnits(const Printer& printer, int v, int axis);

// Device units per plan millimetre at 1/100: the calibrated factor, or
// without a calibration the printer's resolution at a true 1/100.
float CalibratedScale(const PrintOptions& o, double measured, int resolution);

// A section printed on the page: its plan line, the device y of its lowest
// level and the box its figures cover.
struct PrintedSection {
  int line = 0;
  int base = 0;
  Rect drawn;
};

class ExcaDrawingPrint {
 public:
  ExcaDrawingPrint(TFszStore& store, MemberWalk& walk, PrintOptions& options, const PrintControls& controls,
                   const PrintContext& context, Printer& printer);

  // One job of one page. False when the job was cancelled at its start.
  // The measured text must have been checked (MeasuredValue).
  bool PrintExcaDrawing();

  void PrintPageSetup();
  void CalcPrintExtents();
  void PrintTitleBlock();
  // The outlines or fills of the elements of the sheet.
  void PrintExcaElements();
  // Their names, numbers and depths, written last over everything else of
  // the plan on their own background.
  void PrintElementLabels();
  void PrintBoundary();
  void PrintDimLines();
  void PrintGridLines();
  void PrintXSpans();
  void PrintYSpans();
  // The section of plan line `line` with its lowest level at device y base.
  void PrintGridSection(int line, int base);

  // The drawing kind text of the title block; it names the sections the
  // page set-up placed.
  std::string DrawingKind() const;
  // The job's title, which names its PDF file: the floor's drawing and the
  // sheet ("基礎根切図_総掘部").
  std::string SheetTitle() const;
  // The distinct depths of the legend with their colours, in legend order.
  struct LegendEntry {
    float depth = 0;
    Colour colour = 0;
  };
  std::vector<LegendEntry> LegendDepths() const;

  std::vector<PrintedSection> sections;

 private:
  void PrintPage();
  Canvas& C() { return printer_.GetCanvas(); }
  int PU(int v, int axis) const { return PageUnits(printer_, v, axis); }
  Point Map(float x, float y) const;
  // Whether an element is counted and belongs on the sheet being printed.
  bool OnSheet(const excavation::TExcaElementRec& e) const;
  // The plan x where the section of `line` starts: the leftmost crossing of
  // its first segment, prolonged by 50 m, with the counted elements (whose
  // work mark is cleared); none when it crosses none.
  std::optional<float> SectionStartX(int line);
  // The lines whose sections are printed, each with the room it needs below
  // the plan (m, positive).
  struct SectionSlot {
    int line = 0;
    float room = 0;
  };
  std::vector<SectionSlot> slots_;

  TFszStore& store_;
  MemberWalk& walk_;
  PrintOptions& o_;
  const PrintControls& c_;
  PrintContext ctx_;
  Printer& printer_;
};

enum class PrintCommandResult { SlabConflict, BadMeasure, OptionsOnly, Printed, Cancelled };

// "印刷実行": the boxes into the store's flags and the name switches, the
// measured text checked, then the mass-excavation sheet (when the floor has
// one) and the pit sheet, each a job of one page; a cancelled job ends the
// command. PrinterError passes to the caller.
PrintCommandResult RunPrintCommand(TFszStore& store, MemberWalk& walk, PrintOptions& options,
                                   PrintControls& controls, const PrintContext& context, Printer& printer);

// "縮 尺 設 定": the sheet with the line A-B; sets CalibLength.
bool PrintScaleSheet(PrintOptions& options, Printer& printer);
// "縮 尺 確 認": CheckScale from CalibLength and the measured text, then the
// sheet with A-B of 10 m at 1/100. False with a message, and no job, when
// the measured text is not a positive number.
bool PrintScaleCheckSheet(PrintOptions& options, const PrintControls& controls, Printer& printer);

}  // namespace mirn::plan
