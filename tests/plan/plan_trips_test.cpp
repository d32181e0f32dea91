// Small trips of the plan window's tools and prints: a frame whose sides are
// cut exactly at its corners, the picked members' depths after D調整, and
// the PDF file each sheet of a drawing proposes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "plan/exca_editing.h"
#include "plan/exca_print.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/ui/system_printer.h"
#include "section_rig.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"
#include "tool_bench.h"

using namespace mirn;
using namespace mirn::plan;
using bench::FramePoints;
using bench::ToolBench;

namespace {

namespace pl = excavation::pick_layout;

// The rectangle 0..10 x 0..6 picked side by side (lower, right, upper,
// left), each cut at its two ends: past the corner (overhang 1 m) or
// exactly on the neighbouring side. Either way the same frame closes.
TEST(FrameCorners, SidesCutExactlyOnTheirNeighboursCloseAsOverhangingOnes) {
  const std::vector<std::pair<float, float>> expected = {{0, 0}, {10, 0}, {10, 6}, {0, 6}};
  struct Case {
    const char* name;
    float over[4];  // how far each side (lower, right, upper, left) runs past its corners
  };
  const Case cases[] = {
      {"all overhang", {1, 1, 1, 1}},
      {"all exact", {0, 0, 0, 0}},
      {"lower and upper exact", {0, 1, 0, 1}},
      {"right exact", {1, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToolBench b;
    StartToolInStore(b.Store(), ToolButton::bbItem3, 0, 0);
    b.PickSide(0, -c.over[0], 0, 10 + c.over[0], 0);
    b.PickSide(1, 10, -c.over[1], 10, 6 + c.over[1]);
    b.PickSide(2, 10 + c.over[2], 6, -c.over[2], 6);
    b.PickSide(3, 0, 6 + c.over[3], 0, -c.over[3]);
    EXPECT_EQ(b.G().PlanMode, kModeFrameAdd);
    EXPECT_TRUE(b.ui.Enabled(Ctl::bbItem6));
    ASSERT_EQ(b.G().PickPointCount, 4);
    EXPECT_EQ(FramePoints(b.G()), expected);
  }
}

// After the typed depth applies, each listed member's line shows its new
// depth: "#001 F1 [-1.000]" becomes "#001 F1 [-7.000]" (-7000 mm / 1000).
TEST(DepthLines, ListedMembersShowTheAppliedDepthAtOnce) {
  mirn::test::ScopedDialogs dialogs;
  ToolBench b;
  b.G().excavation.push_back(bench::Rect(20, 0, 24, 4, -1.5f, "総掘#1"));
  b.G().ExcaCount = 2;
  StartToolInStore(b.Store(), ToolButton::BitBtn1, 0, 0);
  ApplyModeToStore(b.Store());
  b.G().PlanMode = kModeDepth;
  for (int i : {0, 1}) {
    b.Store().ui.HoverElement = i;
    b.ClickAt(0, 0);
  }
  ASSERT_EQ(b.ui.list, (std::vector<std::string>{"#001 F1 [-1.000]", "#002 総掘#1 [-1.500]"}));
  b.ui.texts[Ctl::Edit3] = "-7000";
  b.tools.For(kModeDepth).CalcStep();
  EXPECT_FLOAT_EQ(b.G().excavation[0].Cdepth(), -7.0f);
  EXPECT_EQ(b.ui.list, (std::vector<std::string>{"#001 F1 [-7.000]", "#002 総掘#1 [-7.000]"}));
  // Deleting takes the lines away as before.
  b.Store().ui.DeleteMembers = 1;
  ASSERT_TRUE(ApplyListedDepth(b.Store(), b.ui.list, "", &b.ui));
  EXPECT_TRUE(b.ui.list.empty());
}

// A floor with mass excavation prints two sheets; each proposes its own
// file, named by the floor's drawing and the sheet, the second in the
// folder chosen for the first. The printer's own title is kept for the
// jobs after.
TEST(DrawingPdfNames, EachSheetProposesItsNameInTheFolderLastChosen) {
  struct Case {
    const char* floor;
    const char* mass;  // proposed names
    const char* pits;
  };
  const Case cases[] = {
      {"基礎", "基礎根切図_総掘部.pdf", "基礎根切図_壷掘部.pdf"},
      {"B1F/1G", "B1F_1G根切図_総掘部.pdf", "B1F_1G根切図_壷掘部.pdf"},  // no "/" in a file name
  };
  for (bool system : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.floor) + (system ? " system printer" : " PDF printer"));
      mirn::test::ScopedDialogs dialogs;
      mirn::test::TempDir first, later;
      std::unique_ptr<Printer> printer;
      if (system) printer = std::make_unique<SystemPrinter>();
      else printer = std::make_unique<PdfPrinter>("", 150);
      if (system && !dynamic_cast<SystemPrinter&>(*printer).PrintsToFile()) GTEST_SKIP() << "a printer is installed";
      printer->SetTitle("計算仕様");
      plan::rigs::SectionRig r;
      r.Elements().push_back(plan::rigs::Element(1, 0, 0, -1.0f, plan::rigs::Square(0, 0, 1)));
      r.Elements().push_back(plan::rigs::Element(11, 0, 0, -2.0f, plan::rigs::Square(4, 0, 1)));
      PrintOptions options;
      PrintControls controls;
      PrintContext context;
      context.floorName = c.floor;
      controls.CheckBox[0] = true;  // ☆根切図印刷
      printer->SetOrientation(Orientation::Landscape);
      dialogs->ExpectSaveFile(first / "mass.pdf").ExpectSaveFile(later / "pits.pdf");
      ASSERT_EQ(RunPrintCommand(*r.store, *r.walk, options, controls, context, *printer), PrintCommandResult::Printed);
      const auto& asked = dialogs->Choosers();
      ASSERT_EQ(asked.size(), 2u);
      EXPECT_EQ(asked[0].request.fileName, c.mass);
      EXPECT_EQ(asked[1].request.fileName, c.pits);
      EXPECT_EQ(asked[1].request.folder, first.path());
      EXPECT_TRUE(files::FileExists(first / "mass.pdf"));
      EXPECT_TRUE(files::FileExists(later / "pits.pdf"));
      EXPECT_EQ(printer->Title(), "計算仕様");
    }
  }
}

}  // namespace
