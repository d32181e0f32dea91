/*
 * Tests the file that keeps the print options, the window that edits them, and printing from the
 * plan window. The options window loads its values in FormShow and writes them in FormClose, so
 * blocks that show it in turn hand state on through FszMesuring.mrn in one temporary folder.
 * Printed output is judged by the job count of a scoped printer, which runs on through a test; the
 * order of the blocks therefore matters. The last test goes through the main window instead and
 * reads pixels of the section strip.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "plan/print_options.h"
#include "plan/section_view.h"
#include "plan/ui/fsz_window.h"
#include "plan/ui/print_options_window.h"
#include "plan_window_rig.h"
#include "platform/files.h"
#include "platform/recording_canvas.h"
#include "platform/ui/paint_box.h"
#include "section_rig.h"
#include "support/scoped_dialogs.h"
#include "support/scoped_printer.h"
#include "support/test_support.h"

namespace mirn {
namespace {

using plan::PrintOptions;
using plan::TFsz_Prt;

// A file that cannot be read gives no bytes, so a missing fixture stops the test at its size check
// instead of comparing empty with empty.
Bytes FileBytes(const std::string& path) {
  auto b = files::ReadFile(path);
  return b ? *b : Bytes{};
}

TEST(MesuringFile, FixtureReadAndWrittenBackByteForByte) {
  test::TempDir dir;
  test::RunFixtureWriter({"print-mesuring", dir.path(), "7155", "14.3"});
  const std::string path = dir / plan::kMesuringFileName;
  const Bytes original = FileBytes(path);
  ASSERT_EQ(original.size(), 57u);
  PrintOptions o;
  ASSERT_TRUE(plan::ReadMesuringFile(path, o));
  EXPECT_EQ(o.CalibLength, 7155);
  EXPECT_EQ(o.MeasuredText, "14.3");
  EXPECT_EQ(o.ShowColumnNames, 1);
  EXPECT_EQ(o.ShowBeamNames, 0);
  EXPECT_EQ(o.ShowWallNames, 1);
  EXPECT_EQ(o.ShowRPlateNames, 1);
  EXPECT_EQ(o.BeamLineWidth, 4);
  EXPECT_EQ(o.FixLetterSize, 65);
  EXPECT_EQ(o.SlabLetterSize, 35);
  const std::string copy = dir / "copy.mrn";
  ASSERT_TRUE(plan::WriteMesuringFile(copy, o));
  EXPECT_EQ(FileBytes(copy), original);
  // A short file gives the fields it holds whole; the rest keep their values.
  PrintOptions shortRead;
  // The whole file gave BeamLineWidth 4. The 3 expected here is the value a fresh PrintOptions
  // starts with, which shows that the first 23 bytes do not hold that field whole and that
  // decoding leaves it alone.
  plan::DecodeMesuring(std::span(original).first(23), shortRead);
  EXPECT_EQ(shortRead.CalibLength, 7155);
  EXPECT_EQ(shortRead.ColumnLineWidth, 3);
  EXPECT_EQ(shortRead.BeamLineWidth, 3);
}

// The members are built in the order declared: `shared` is made from `dir`, and the constructor
// then creates that folder so that FormClose has somewhere to write. The tests declare the window
// after the rig, so the window is destroyed first.
struct OptionsWindowRig {
  OptionsWindowRig() { files::CreateFolder(shared); }
  std::unique_ptr<TFsz_Prt> Show() {
    auto w = std::make_unique<TFsz_Prt>(*rig.store, *rig.walk, context, dir / "prog/");
    // Called directly, so the options are loaded without putting the window on the screen.
    w->FormShow();
    return w;
  }
  test::TempDir dir;
  std::string shared = dir / "prog";
  plan::rigs::SectionRig rig;
  plan::PrintContext context{"基礎", "テスト邸", -0.3f, 3.0f};
  test::ScopedPrinter printer;
};

TEST(PrintOptionsWindow, ShowingAndClosing) {
  OptionsWindowRig r;
  {
    SCOPED_TRACE("no file: defaults; closing writes CalibLength 0");
    auto w = r.Show();
    EXPECT_EQ(w->windowTitle().toStdString(), "伏図印刷");
    EXPECT_EQ(w->lbFszPrint->text().toStdString(), "基礎");
    EXPECT_EQ(w->edScale->text().toStdString(), "14.310");
    EXPECT_EQ(w->seWallLIne->value(), 2);
    EXPECT_EQ(w->seFixLetter->value(), 60);
    EXPECT_FALSE(w->CheckBox[4]->isEnabled());
    EXPECT_FALSE(w->bbLetterApo->isEnabled());
    EXPECT_EQ(r.printer->GetOrientation(), Orientation::Landscape);
    w->FormClose();
    PrintOptions o;
    ASSERT_TRUE(plan::ReadMesuringFile(r.shared + "/FszMesuring.mrn", o));
    EXPECT_EQ(o.CalibLength, 0);
    EXPECT_EQ(o.MeasuredText, "14.310");
  }
  // Replaces the file the first close wrote in this folder, so the next window starts from 7155
  // and "14.3" and not from 0 and "14.310".
  test::RunFixtureWriter({"print-mesuring", r.shared, "7155", "14.3"});
  {
    SCOPED_TRACE("from the file; the name boxes stay unchecked");
    auto w = r.Show();
    EXPECT_EQ(w->edScale->text().toStdString(), "14.3");
    EXPECT_EQ(w->seBeamLine->value(), 4);
    EXPECT_EQ(w->seColLetter->value(), 50);
    EXPECT_EQ(w->seFixLetter->value(), 65);
    for (QCheckBox* b : {w->cbFszPrtCol, w->cbFszPrtBeam, w->cbFszPrtWall, w->cbFszPrtFs, w->cbFszPrtSlab,
                         w->cbFszPrtSNum, w->cbFszPrtExcaAll})
      EXPECT_FALSE(b->isChecked());
    EXPECT_EQ(w->Options().ShowColumnNames, 1);  // read from the file, not shown in the boxes
    w->cbFszPrtBeam->setChecked(true);
    // Thirteen characters are typed and the first ten come back from the file: "12.3456789012" is
    // read as "12.3456789".
    w->edScale->setText("12.3456789012");
    w->FormClose();
    PrintOptions o;
    ASSERT_TRUE(plan::ReadMesuringFile(r.shared + "/FszMesuring.mrn", o));
    EXPECT_EQ(o.CalibLength, 7155);  // as read: no calibration sheet printed
    EXPECT_EQ(o.MeasuredText, "12.3456789");
    EXPECT_EQ(o.ShowBeamNames, 1);
    EXPECT_EQ(o.ShowColumnNames, 1);  // an unchecked box leaves its switch
    EXPECT_EQ(o.ShowMassNames, 0);
  }
  {
    SCOPED_TRACE("shown again: boxes unchecked");
    // Loads what the block above saved; the shortened text appears in the field again.
    auto w = r.Show();
    EXPECT_FALSE(w->cbFszPrtBeam->isChecked());
    EXPECT_EQ(w->edScale->text().toStdString(), "12.3456789");
    // Each click switches between the two panels, and the caption names the one the next click
    // would bring up. The handler is called directly because click() does nothing on a disabled
    // button, and bbLetterApo was disabled when first shown above.
    w->bbLetterApoClick();
    EXPECT_EQ(w->LetterPanelShown, 1);
    EXPECT_EQ(w->bbLetterApo->text().toStdString(), "印刷部位指定");
    w->bbLetterApoClick();
    EXPECT_EQ(w->bbLetterApo->text().toStdString(), "文字/線指定");
  }
}

TEST(PrintOptionsWindow, PrintCommandAndSheets) {
  OptionsWindowRig r;
  r.rig.Elements().push_back(plan::rigs::Element(11, 0, 0, -2.0f, plan::rigs::Square(0, 0, 1)));
  r.rig.Elements().push_back(plan::rigs::Element(1, 0, 0, -1.0f, plan::rigs::Square(6, 0, 1)));
  auto w = r.Show();
  {
    SCOPED_TRACE("empty measured text, drawing unchecked: options only");
    // The command puts the default text back into an empty field, even when nothing is printed.
    w->edScale->setText("");
    EXPECT_EQ(w->bbtb972Click(), plan::PrintCommandResult::OptionsOnly);
    EXPECT_EQ(w->edScale->text().toStdString(), "14.310");
    EXPECT_EQ(r.printer->Jobs(), 0);
  }
  {
    SCOPED_TRACE("slab names with slab numbers refused");
    test::ScopedDialogs dialogs;
    dialogs->Expect(DialogResult::Ok, "スラブ名称とスラブ番号は同時に印刷できません。");
    // Stays checked for the blocks that follow; without it the command would again end as
    // OptionsOnly.
    w->CheckBox[0]->setChecked(true);
    w->cbFszPrtSlab->setChecked(true);
    w->cbFszPrtSNum->setChecked(true);
    EXPECT_EQ(w->bbtb972Click(), plan::PrintCommandResult::SlabConflict);
    EXPECT_EQ(r.printer->Jobs(), 0);
    // Clears the conflict so that the next block can print with the same window.
    w->cbFszPrtSNum->setChecked(false);
  }
  {
    SCOPED_TRACE("a floor with mass excavation prints two pages");
    EXPECT_EQ(w->bbtb972Click(), plan::PrintCommandResult::Printed);
    EXPECT_EQ(r.printer->Jobs(), 2);
  }
  {
    SCOPED_TRACE("calibration, then the check with a refused value");
    ASSERT_TRUE(w->bbtb974Click());
    // The integer divisions round half the page width down to an even number: a width of 4963
    // gives 2481, then 1240, then 2480.
    EXPECT_EQ(w->Options().CalibLength, r.printer->PageWidth() / 2 / 2 * 2);
    test::ScopedDialogs dialogs;
    dialogs->Expect(DialogResult::Ok, plan::kBadMeasuredMessage);
    w->edScale->setText("abc");
    EXPECT_FALSE(w->BitBtn1Click());
    // Two drawing pages and the calibration sheet make three; the refused check adds no job.
    EXPECT_EQ(r.printer->Jobs(), 3);
  }
  w->FormClose();
  PrintOptions o;
  ASSERT_TRUE(plan::ReadMesuringFile(r.shared + "/FszMesuring.mrn", o));
  // The length set by the calibration sheet is saved although the measured text was refused.
  EXPECT_EQ(o.CalibLength, r.printer->PageWidth() / 2 / 2 * 2);
}

// The plan window: "根切図" opens the options window in mode 99; "断面"
// opens the strip, which paints the section of the line picked.
TEST(PlanWindowPrint, PrintButtonAndSectionStrip) {
  WindowRig w;
  test::ScopedPrinter printer;
  // A copy of the driver that WindowRig installed, so it must be taken after `w` is built and
  // before the driver is replaced below. It still confirms the conditions dialog.
  auto conditions = plan::TFsz::TestDriver();
  int optionWindows = 0;
  bool ran = false;
  w.rig.window->SetModalRunner([&](QDialog& window) {
    auto* fsz = dynamic_cast<plan::TFsz*>(&window);
    ASSERT_NE(fsz, nullptr);
    ran = true;
    fsz->show();
    QCoreApplication::processEvents();
    fsz->bbItem2->click();
    fsz->bbItem6->click();
    ASSERT_TRUE(fsz->Session().Computed());
    // Replaced only once the floor is computed; dialogs other than the options window still go to
    // the saved driver.
    plan::TFsz::TestDriver() = [&](QDialog& d) {
      auto* prt = dynamic_cast<TFsz_Prt*>(&d);
      if (!prt) return conditions(d);
      ++optionWindows;
      EXPECT_EQ(fsz->Session().store->exca.PlanMode, plan::kModePrint);
      prt->show();
      prt->CheckBox[0]->setChecked(true);
      EXPECT_EQ(prt->bbtb972Click(), plan::PrintCommandResult::Printed);
      prt->close();
    };
    fsz->ToolButtons[8]->click();  // 根切図
    EXPECT_EQ(optionWindows, 1);
    EXPECT_EQ(printer->Jobs(), 1);
    EXPECT_EQ(fsz->Session().store->ui.PrintingPlan, 0);

    fsz->bbEnd->click();           // 入力終了
    fsz->ToolButtons[5]->click();  // 断面
    ASSERT_TRUE(fsz->pnFszVBottom->isVisible());
    // Chooses the section line directly in the store instead of by a mouse click; the repaint then
    // draws the strip into the image read below.
    fsz->Session().store->ui.SectionPickLine = 0;
    fsz->pbFszVBottomL->Repaint();
    const auto& img = fsz->pbFszVBottomL->ImageCanvas();
    const auto& sec = fsz->Session().store->section;
    ASSERT_GE(sec.ExcaCuts.size(), 3u);
    // The sky above the ground line and the grey bands below it.
    EXPECT_EQ(img.PixelAt(2, 2), plan::kSectionSkyColour);
    // The pixel column through the middle of the first cut. With a cut from 2 to 4, a scale of 50
    // and an origin of 30 it would be 30 + 3 * 50 = 180.
    const int x = sec.SectionOriginX + static_cast<int>((sec.ExcaCuts[0].startX + sec.ExcaCuts[0].endX) / 2 *
                                                        sec.SectionScale);
    int grey = 0;
    // Counts grey down this one column, to 20 pixels past the base line; asking for more than 10
    // keeps a thin grey line from passing as a band.
    for (int y = 0; y < sec.SectionBaseY + 20; ++y) grey += img.PixelAt(x, y) == colours::Gray;
    EXPECT_GT(grey, 10);
    fsz->close();
  });
  w.rig.window->Button2Click();
  // An ASSERT inside the runner leaves only the lambda, and a runner that was not called would
  // check nothing, so the test makes sure here that it ran.
  ASSERT_TRUE(ran);
}

}  // namespace
}  // namespace mirn
