/*
 * Drives the plan window through the main window: Button2Click opens it, and the callback given to
 * SetModalRunner takes the place of the modal loop, so everything a test does in the window
 * happens inside that call. On each floor bbItem2 (conditions) has to come before bbItem6
 * (calculation), which is disabled until then. Closing the window saves, so most file checks
 * follow Button2Click. WindowRig carries what both sides share: the dialogs expected, the ground
 * level to answer with, the count of condition dialogs and the project folders.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QPushButton>
#include <map>

#include "platform/ui/paint_box.h"

#include "app/ui/placeholder_windows.h"
#include "core/number_format.h"
#include "excavation/excavation_files.h"
#include "excavation/ui/loss_rate_form.h"
#include "plan/ui/fsz_window.h"
#include "plan_window_rig.h"
#include "project/project_rig.h"

namespace mirn {
namespace {

using plan::TFsz;

TEST(PlanWindow, FloorReadAsDamagedIsWrittenOnlyAfterTheUsersYes) {
  // The cut file is written anew in each pass, so neither answer sees what the other left on disk.
  for (DialogResult answer : {DialogResult::No, DialogResult::Yes}) {
    SCOPED_TRACE(answer == DialogResult::Yes ? "Yes" : "No");
    WindowRig w;
    // Floor 1's excavation file cut to three bytes: read as missing.
    const Bytes cut{1, 2, 3};
    ASSERT_TRUE(files::WriteFileAtomic(w.Work() + "/EEExca1.mrn", cut));
    // Queued before Button2Click, because the message comes up while the floor is being read. The
    // position it reports is 0, although the file holds three bytes.
    w.rig.dialogs->Expect(DialogResult::Ok,
                          "ファイル「EEExca1.mrn」が壊れているため読み込めません。\r\nファイルが 0 バイト目で終わっています。");
    w.rig.window->SetModalRunner([&](QDialog& window) {
      auto* fsz = dynamic_cast<TFsz*>(&window);
      // A fatal assertion returns from the callback alone; Button2Click and the checks after it
      // still run.
      ASSERT_NE(fsz, nullptr);
      fsz->show();
      QCoreApplication::processEvents();
      EXPECT_FALSE(fsz->Session().Computed());  // as without the file
      fsz->bbItem2->click();
      fsz->bbItem6->click();
      EXPECT_TRUE(fsz->Session().Computed());
      // Queued just before close(), which is what asks the question. The text names the damaged
      // file on its own line, so the user knows what a Yes overwrites.
      w.rig.dialogs->Expect(answer, std::string(plan::kWriteAfterDamageQuestionHead) + "\r\n　EEExca1.mrn\r\n" +
                                        plan::kWriteAfterDamageQuestionTail);
      fsz->close();
    });
    w.rig.window->Button2Click();
    const Bytes after = *files::ReadFile(w.Work() + "/EEExca1.mrn");
    // No refuses the whole save: the three bytes stay as they were, and "Fsz.mrn", which was not
    // damaged, is not created either.
    if (answer == DialogResult::No) {
      EXPECT_EQ(after, cut);
      EXPECT_FALSE(files::FileExists(w.Work() + "/Fsz.mrn"));
    } else {
      EXPECT_GT(after.size(), 1900u);  // the computed floor, at least one element
    }
  }
}

TEST(PlanWindow, EarthWorkComputesTwoFloorsAndSavesThem) {
  WindowRig w;
  // Set once the callback is past its cast. Without it the test could pass its inner checks by
  // never running them, since a callback that is not called, or that stops at the assertion,
  // checks nothing.
  bool ran = false;
  w.rig.window->SetModalRunner([&](QDialog& window) {
    auto* fsz = dynamic_cast<TFsz*>(&window);
    ASSERT_NE(fsz, nullptr) << "the stand-in opened";
    ran = true;
    fsz->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(fsz->cbFloor->count(), 4);
    EXPECT_EQ(fsz->cbFloor->currentText().toStdString(), "基礎");
    EXPECT_FALSE(fsz->bbItem6->isEnabled());  // not computed: conditions first
    EXPECT_FALSE(fsz->ToolButtons[0]->isEnabled());
    fsz->bbItem2->click();
    EXPECT_EQ(w.conditionDialogs, 1);
    EXPECT_TRUE(fsz->bbItem6->isEnabled());
    fsz->bbItem6->click();
    EXPECT_TRUE(fsz->Session().Computed());
    EXPECT_FALSE(fsz->CheckBox3->isEnabled());
    EXPECT_FALSE(fsz->bbItem6->isEnabled());  // computed: conditions and calculation closed
    EXPECT_FALSE(fsz->bbItem2->isEnabled());
    for (int k = 0; k < 10; ++k) EXPECT_TRUE(fsz->ToolButtons[k]->isEnabled()) << k;  // editing buttons
    fsz->pnHelp->click();
    EXPECT_FALSE(fsz->Memo1->isHidden());
    // rfind with start position 0 can match at the very beginning or not at all, so a result of 0
    // means "starts with".
    EXPECT_EQ(fsz->Memo1->toPlainText().toStdString().rfind("★　標準表示モード　★", 0), 0u);
    fsz->pnHelp->click();
    EXPECT_TRUE(fsz->Memo1->isHidden());
    EXPECT_EQ(fsz->lbxListName->item(0)->text().toStdString(), "全対象部材");
    EXPECT_EQ(fsz->lbListCaption->text().toStdString().rfind("根切総量 : ", 0), 0u);

    // The list index is not the floor number. Of the four entries, index 2 is floor 2, index 1 is
    // floor 3 and index 3 is floor 1.
    fsz->cbFloor->setCurrentIndex(2);  // B1F/1G
    // setCurrentIndex does not emit the activated signal a user's choice would, so the handler is
    // called directly.
    fsz->cbFloorChange();
    EXPECT_EQ(w.rig.window->State().CurrentFloor, 2);
    // The contours for floor 2 are on disk as soon as the floor is switched, before the window
    // closes.
    EXPECT_TRUE(files::FileExists(w.Work() + "/EFrameBelow2.mrn"));
    EXPECT_FALSE(fsz->bbItem6->isEnabled());
    fsz->bbItem2->click();
    fsz->bbItem6->click();
    EXPECT_TRUE(fsz->Session().Computed());
    // On floor 1 this box was disabled after the calculation; on floor 2, which has a floor below
    // it, it is checked.
    EXPECT_TRUE(fsz->CheckBox3->isChecked());
    // A picture of the computed floor.
    QCoreApplication::processEvents();
    fsz->close();
  });
  w.rig.window->Button2Click();
  ASSERT_TRUE(ran);
  EXPECT_EQ(w.rig.window->State().PlanWindowOpen, 0);
  // "EFrameBelow3.mrn" is expected although floor 3 was never shown: a computed floor hands its
  // contours to the next one up.
  for (const char* name : {"EEExca1.mrn", "EEExca2.mrn", "EFrameBelow3.mrn", "Fsz.mrn"}) {
    EXPECT_TRUE(files::FileExists(w.Work() + "/" + name)) << name;
  }
}

// The files the run writes whatever is shown: "根切線のみ" with CheckBox3
// unchecked gives the same bytes as the full display.
std::map<std::string, Bytes> RunTwoFloors(int display, bool backfillShown) {
  WindowRig w;
  std::map<std::string, Bytes> out;
  w.rig.window->SetModalRunner([&](QDialog& window) {
    auto* fsz = dynamic_cast<TFsz*>(&window);
    ASSERT_NE(fsz, nullptr);
    fsz->show();
    fsz->rgDisplayCond->clickItem(display);
    QCoreApplication::processEvents();
    // Floor 1 is the one shown on opening, so the list is touched for floor 2 alone.
    for (int floor = 1; floor <= 2; ++floor) {
      if (floor == 2) {
        fsz->cbFloor->setCurrentIndex(2);
        fsz->cbFloorChange();
      }
      fsz->bbItem2->click();
      fsz->bbItem6->click();
      // On floor 1 the box is disabled after the calculation and stays unchecked in both runs; the
      // two runs therefore differ in this box on floor 2 only.
      fsz->CheckBox3->setChecked(backfillShown && fsz->CheckBox3->isEnabled());
      // Painting is forced with the chosen display in effect. "Fsz.mrn" holds screen positions, so
      // a display setting that leaked into them would show up in the comparison.
      fsz->pbFszH->Repaint();
    }
    fsz->close();
  });
  w.rig.window->Button2Click();
  for (const auto& e : files::ListFiles(w.Work())) {
    if (e.name.rfind("E", 0) == 0 || e.name == "Fsz.mrn") out[e.name] = *files::ReadFile(w.Work() + "/" + e.name);
  }
  return out;
}

TEST(PlanWindow, WhatIsShownDoesNotChangeTheFiles) {
  const auto full = RunTwoFloors(0, true);
  const auto linesOnly = RunTwoFloors(1, false);
  // Two empty maps would compare equal, for instance if both callbacks had stopped at their cast.
  ASSERT_FALSE(full.empty());
  ASSERT_EQ(full.size(), linesOnly.size());
  for (const auto& [name, bytes] : full) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(linesOnly.count(name));
    EXPECT_TRUE(linesOnly.at(name) == bytes);
  }
}

// The side panel's optional panels, by mode and floor, and the tool buttons
// while a tool runs and after "入力終了".
TEST(PlanWindow, SidePanelAndToolButtonsByMode) {
  WindowRig w;
  bool ran = false;
  w.rig.window->SetModalRunner([&](QDialog& window) {
    auto* fsz = dynamic_cast<TFsz*>(&window);
    ASSERT_NE(fsz, nullptr);
    fsz->show();
    QCoreApplication::processEvents();
    ran = true;
    // Panels of height 0 are left out of the map. Comparing it with a short list thus also demands
    // that the panels not named there, out of the eleven asked, take no room.
    auto heights = [fsz] {
      std::map<std::string, int> out;
      for (auto [name, panel] : std::initializer_list<std::pair<const char*, QWidget*>>{
               {"pnExcaBasicCond", fsz->pnExcaBasicCond}, {"Panel3", fsz->Panel3}, {"Panel1", fsz->Panel1},
               {"pnBDandMSR", fsz->pnBDandMSR}, {"rgDisplayCond", fsz->rgDisplayCond},
               {"RadioGroup2", fsz->RadioGroup2}, {"RadioGroup1", fsz->RadioGroup1}, {"pnCLine", fsz->pnCLine},
               {"RadioGroup7", fsz->RadioGroup7}, {"Panel6", fsz->Panel6}, {"pnDepthInput", fsz->pnDepthInput}})
        if (int h = TFsz::PanelHeight(panel)) out[name] = h;
      return out;
    };
    // Index 10 lies outside the ten editing buttons checked in the loops: this one is enabled even
    // before the calculation.
    QPushButton* bbZoom = fsz->ToolButtons[10];
    // Not computed: the conditions and the calculation only.
    EXPECT_EQ(heights(), (std::map<std::string, int>{{"pnExcaBasicCond", 80}, {"Panel3", 30}}));
    EXPECT_TRUE(bbZoom->isEnabled());
    EXPECT_EQ(fsz->Session().store->ui.UndoEmpty, 1);
    fsz->bbItem2->click();
    fsz->bbItem6->click();
    // Standard display.
    EXPECT_EQ(heights(), (std::map<std::string, int>{{"pnExcaBasicCond", 80},
                                                     {"pnBDandMSR", 60},
                                                     {"rgDisplayCond", 60},
                                                     {"RadioGroup2", 40},
                                                     {"RadioGroup1", 40},
                                                     {"pnCLine", 30}}));
    EXPECT_EQ(fsz->Label2->text().toStdString(), "対象ﾒﾝﾊﾞ");
    EXPECT_TRUE(bbZoom->isEnabled());
    EXPECT_EQ(fsz->bbItem1->text().toStdString(), "元に戻す");
    EXPECT_EQ(fsz->Session().store->ui.UndoEmpty, 1);  // the captions of mode 6 after the calculation
    // A tool running: only its button.
    auto& store = *fsz->Session().store;
    // The mode is written straight into the store instead of being reached by a click, so
    // ShowPlanModeButtons has to be called for the buttons to follow. A footing item in frame mode
    // belongs to button 2.
    store.PlanItemKind = plan::kItemFooting;
    store.exca.PlanMode = plan::kModeFrame;
    fsz->ShowPlanModeButtons();
    for (int k = 0; k < 10; ++k) EXPECT_EQ(fsz->ToolButtons[k]->isEnabled(), k == 2) << k;
    EXPECT_FALSE(fsz->bbItem1->isEnabled());
    // Three picked points are planted so that the 0 after bbEnd proves they were dropped, not that
    // there were none.
    store.exca.PickPointCount = 3;
    fsz->bbEnd->click();
    EXPECT_EQ(store.exca.PlanMode, plan::kModeStandard);
    EXPECT_EQ(store.exca.PickPointCount, 0);
    for (int k = 0; k < 10; ++k) EXPECT_TRUE(fsz->ToolButtons[k]->isEnabled()) << k;
    EXPECT_EQ(fsz->lbListCaption->text().toStdString().rfind("根切総量 : ", 0), 0u);
    // 1F/2G lies above the earthwork floors (one basement): no conditions panel.
    fsz->cbFloor->setCurrentIndex(1);
    fsz->cbFloorChange();
    ASSERT_EQ(w.rig.window->State().CurrentFloor, 3);
    EXPECT_EQ(heights(), (std::map<std::string, int>{{"Panel3", 30}}));
    fsz->close();
  });
  w.rig.window->Button2Click();
  EXPECT_TRUE(ran);
}

// The per-floor excavation files and "Fsz.mrn" of a working folder.
std::map<std::string, Bytes> PlanFiles(const std::string& work) {
  // The bytes are copied into memory, so a result stays a valid snapshot when the folder is
  // written again later.
  std::map<std::string, Bytes> out;
  for (const auto& e : files::ListFiles(work))
    if (e.name.rfind("E", 0) == 0 || e.name == "Fsz.mrn") out[e.name] = *files::ReadFile(work + "/" + e.name);
  return out;
}

// Equal sizes plus every expected name being present mean the same set of names. EXPECT_TRUE
// around == keeps a failure from printing whole files; the trace gives the name.
void ExpectSameFiles(const std::map<std::string, Bytes>& expected, const std::map<std::string, Bytes>& actual) {
  ASSERT_EQ(expected.size(), actual.size());
  for (const auto& [name, bytes] : expected) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(actual.count(name));
    EXPECT_TRUE(actual.at(name) == bytes);
  }
}

// Two floors computed at ground levels -300 and -500 mm, saved by 上書保存
// into the archive; reopened, the working folder holds the same files, and
// looking at floors 1 and 2 without computing changes no byte.
TEST(PlanWindow, SavedByTheMainWindowAndReopenedUnchanged) {
  WindowRig w;
  w.rig.window->SetModalRunner([&](QDialog& window) {
    auto* fsz = dynamic_cast<TFsz*>(&window);
    ASSERT_NE(fsz, nullptr);
    fsz->show();
    QCoreApplication::processEvents();
    // Has to be set before bbItem2, whose conditions dialog is answered with it.
    w.groundLevel = "-300";
    fsz->bbItem2->click();
    fsz->bbItem6->click();
    ASSERT_TRUE(fsz->Session().Computed());
    fsz->cbFloor->setCurrentIndex(2);
    fsz->cbFloorChange();
    auto& g = fsz->Session().store->exca;
    // Guards the loop below, which would check nothing if no frame had come from floor 1.
    ASSERT_GE(g.FrameBelowCount, 1);
    // The frames from below take the ground level chosen for this floor.
    w.groundLevel = "-500";
    fsz->bbItem2->click();
    const float level = fsz->Session().Context(2).floorLevel;
    for (int i = 0; i < g.FrameBelowCount; ++i) {
      // The frames from below stand at the front of the list, at indexes 0 to FrameBelowCount - 1.
      const auto& e = g.excavation[static_cast<std::size_t>(i)];
      ASSERT_EQ(e.CPart(), excavation::kPartBelow);
      EXPECT_FLOAT_EQ(e.Cdepth(), RoundTo3(static_cast<float>(static_cast<double>(g.FrameBelowDepth) - level + 0.5)));
    }
    fsz->bbItem6->click();
    ASSERT_TRUE(fsz->Session().Computed());
    QCoreApplication::processEvents();  // painted: "Fsz.mrn" keeps the points' screen positions
    fsz->close();
  });
  w.rig.window->Button2Click();
  // The contours handed to floor 3 are floor 2's: at its ground level.
  const auto above = excavation::DecodeElementFile(*files::ReadFile(w.Work() + "/EFrameBelow3.mrn"), 41);
  const auto fromOne = excavation::DecodeElementFile(*files::ReadFile(w.Work() + "/EFrameBelow2.mrn"), 41);
  ASSERT_FALSE(above.empty());
  ASSERT_FALSE(fromOne.empty());
  // The dialog takes millimetres and the files hold metres: -500 for floor 2 gives -0.5, -300 for
  // floor 1 gives -0.3. Different levels make it visible which floor a file came from.
  EXPECT_FLOAT_EQ(above[0].Cdepth(), -0.5f);
  EXPECT_FLOAT_EQ(fromOne[0].Cdepth(), -0.3f);
  const auto written = PlanFiles(w.Work());
  for (const char* name : {"EEExca1.mrn", "EEExca2.mrn", "ERefill2.mrn", "EFrameBelow2.mrn", "EFrameBelow3.mrn",
                           "Fsz.mrn"})
    EXPECT_TRUE(written.count(name)) << name;
  w.rig.fileScript.push_back([](TFileForm& f) { f.Press(f.bt_File23); });  // 圧縮保存
  w.rig.window->mn_Smn_121Click();
  ASSERT_EQ(w.rig.St().FileResult, 1);

  // The saved project alone (archive and name file) opened afresh.
  const std::string copy = w.rig.projects + "/reopened";
  ASSERT_TRUE(files::CreateFolder(copy));
  for (const auto& name : test::FileNames(w.project)) {
    // Subfolders are skipped, the working folder among them, so what appears in the copy's "Tmp"
    // must have been unpacked from the archive.
    if (files::FolderExists(w.project + "/" + name)) continue;
    ASSERT_TRUE(files::CopyFile(w.project + "/" + name, copy + "/" + name)) << name;
  }
  ASSERT_TRUE(files::FileExists(copy + "/MirnData.Lzh"));
  w.rig.ScriptOpen(copy);
  w.rig.window->mn_Smn_102Click();
  const std::string work = copy + "/Tmp";
  ExpectSameFiles(written, PlanFiles(work));
  // The count runs on over the rig's life, so the second opening is measured against its value
  // here.
  const int dialogsBefore = w.conditionDialogs;
  w.rig.window->SetModalRunner([&](QDialog& window) {
    auto* fsz = dynamic_cast<TFsz*>(&window);
    ASSERT_NE(fsz, nullptr);
    fsz->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(fsz->Session().Computed());
    EXPECT_FALSE(fsz->bbItem6->isEnabled());
    // Floor 2 lies wholly inside floor 1's excavation: its stored total is 0,
    // so it opens as not computed, with the frames from below loaded again.
    for (auto [index, computed] : {std::pair{2, false}, {3, true}, {2, false}}) {
      // Floor 2 is visited twice with floor 1 in between, so leaving a floor and coming back to it
      // is covered as well.
      fsz->cbFloor->setCurrentIndex(index);
      fsz->cbFloorChange();
      QCoreApplication::processEvents();  // painted, as the user sees it
      EXPECT_EQ(fsz->Session().Computed(), computed) << index;
    }
    fsz->close();
  });
  w.rig.window->Button2Click();
  EXPECT_EQ(w.conditionDialogs, dialogsBefore);
  // Compared after the window has closed, so anything written on a floor change or on closing is
  // included.
  ExpectSameFiles(written, PlanFiles(work));
}

}  // namespace
}  // namespace mirn
