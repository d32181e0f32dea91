// The totals window opened by the main window's button on the multi-floor
// sample after the plan engine has computed its excavation: the seven fixed
// items with the totals the plan and the calculation wrote.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <memory>
#include <string>

#include "app/project_data.h"
#include "app/ui/placeholder_windows.h"
#include "app/ui/second_menu.h"
#include "platform/files.h"
#include "platform/ui/string_grid.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"
#include "totals/computed_sample.h"
#include "totals/totals_gathering.h"
#include "totals/ui/add_form.h"

namespace mirn {
namespace {

using totals::TAddForm;

// A number cell; an empty one reads as 0.
double CellValue(StringGrid* g, int col, int row) {
  const std::string text = g->Cells(col, row);
  return text.find_first_not_of(' ') == std::string::npos ? 0 : std::stod(text);
}

// The main menu on a working copy of the multi-floor sample with its
// earthwork computed; the totals window opens from it.
class AddFormOnTheComputedSample : public ::testing::Test {
 protected:
  void SetUp() override {
    test::RunFixtureWriter({"project-multi", sample_.path()});
    SetWorkWindowFactory(WorkWindow::AddForm, [](QWidget* owner) -> QDialog* {
      auto* menu = qobject_cast<TSecondMenu*>(owner);
      return totals::CreateAddForm(menu ? menu->State() : Program(), owner);
    });
    menu_ = std::make_unique<TSecondMenu>(prog_.path(), /*postNewProject=*/false);
    ProgramState& st = menu_->State();
    st.WorkDir = prog_.path() + "/Tmp";
    ASSERT_TRUE(files::CreateFolder(st.WorkDir));
    test::CopyFiles(sample_.path(), st.WorkDir);
    st.WorkPath = st.WorkDir + "/";
    TInputDefaultsRec defaults;
    ASSERT_EQ(Data_Read(st, defaults), DataReadResult::Loaded);
    ASSERT_NO_FATAL_FAILURE(test::ComputeSampleExcavation(st));
  }
  void TearDown() override {
    menu_.reset();
    SetWorkWindowFactory(WorkWindow::AddForm, {});
  }

  test::TempDir prog_, sample_;
  std::unique_ptr<TSecondMenu> menu_;
};

TEST_F(AddFormOnTheComputedSample, ShowsTheFixedItemsWithTheTotalsOfThePlanAndTheCalculation) {
  TSecondMenu* menu = menu_.get();
  ProgramState& st = menu->State();

  test::PlanFloor floors[test::kSampleEarthworkFloors + 1];
  for (int f = 1; f <= test::kSampleEarthworkFloors; ++f) floors[f] = test::ReadPlanFloor(st.WorkPath, f);
  // Each floor's excavation total plus the footing entry of 0.5 m3; one
  // hundredth per element apart at most (elements are rounded by sides).
  const double excavation = floors[1].excaTotal + floors[2].excaTotal + 1.0;
  const double tolerance = 0.01 * static_cast<double>(floors[1].elements.size() + floors[2].elements.size()) + 0.005;

  test::ScopedDialogs dialogs;
  bool ran = false;
  menu->SetModalRunner([&](QDialog& window) {
    auto* f = dynamic_cast<TAddForm*>(&window);
    ASSERT_NE(f, nullptr);
    f->show();  // gathers every floor through the calculation window
    QApplication::processEvents();
    // The surplus-soil lines of the runs the gathering made.
    double surplus[test::kSampleEarthworkFloors + 1] = {};
    for (int floor = 1; floor <= test::kSampleEarthworkFloors; ++floor)
      surplus[floor] = test::SurplusLinesOf(st.WorkPath, floor);
    EXPECT_GT(surplus[1] + surplus[2], 0.0);
    StringGrid* items = f->sgrAddSum;
    const char* fixed[] = {"根切", "地業", "均しコンクリート", "残土", "埋戻", "盛土", "すき取"};
    for (int r = 1; r <= 7; ++r) {
      EXPECT_EQ(items->Cells(1, r), fixed[r - 1]) << r;
      EXPECT_EQ(items->Cells(0, r), std::to_string(r) + "＊");
    }
    EXPECT_NEAR(CellValue(items, 2, 1), excavation, tolerance);
    EXPECT_NEAR(CellValue(items, 2, 4), surplus[1] + surplus[2], 0.005);
    EXPECT_NEAR(CellValue(items, 2, 5), CellValue(items, 2, 1) - CellValue(items, 2, 4), 0.011);
    // 根切 is selected: its rows, its label and one column a floor.
    EXPECT_EQ(f->edItem->text().toStdString(), "根切");
    EXPECT_FALSE(f->sgrAddDetail->Cells(2, 1).empty());
    EXPECT_EQ(f->Label1->text().toStdString().rfind("<総量 ", 0), 0u);
    for (int floor = 1; floor <= test::kSampleEarthworkFloors; ++floor) {
      EXPECT_NEAR(CellValue(f->StringGrid1, floor, 1), floors[floor].excaTotal + 0.5,
                  0.01 * static_cast<double>(floors[floor].elements.size()) + 0.005)
          << floor;
    }
    // 残土 per floor: the calculation's surplus-soil lines.
    f->sgrAddSum->SetCurrent(1, 4);
    EXPECT_EQ(f->edItem->text().toStdString(), "残土");
    for (int floor = 1; floor <= test::kSampleEarthworkFloors; ++floor) {
      EXPECT_NEAR(CellValue(f->StringGrid1, floor, 1), surplus[floor], 0.005) << floor;
    }
    dialogs->Expect(DialogResult::No, "集計用項目名称を共有データとして保存しますか？");
    f->close();
    ran = true;
  });
  menu->Button1Click();
  EXPECT_TRUE(ran);
}

TEST_F(AddFormOnTheComputedSample, FirstGatheringStoppedByADamagedFileWritesNothingUnlessTheUserSaysYes) {
  TSecondMenu* menu = menu_.get();
  ProgramState& st = menu->State();
  // Floor 2's excavation cut in half: the first gathering stops there.
  Bytes exca = *files::ReadFile(st.WorkPath + "EEExca2.mrn");
  exca.resize(exca.size() / 2);
  ASSERT_TRUE(files::WriteFileAtomic(st.WorkPath + "EEExca2.mrn", exca));

  for (DialogResult answer : {DialogResult::No, DialogResult::Yes}) {
    SCOPED_TRACE(answer == DialogResult::Yes ? "Yes" : "No");
    test::ScopedDialogs dialogs;
    dialogs->SetFailureHandler([](const std::string&) {});  // the stop message is checked below
    menu->SetModalRunner([&](QDialog& window) {
      window.show();
      QApplication::processEvents();
      auto* f = dynamic_cast<TAddForm*>(&window);
      ASSERT_NE(f, nullptr);
      EXPECT_TRUE(f->Model().ReadDamaged);
      dialogs->Expect(answer, totals::kSaveAfterDamageQuestion);
      if (answer == DialogResult::Yes) dialogs->Expect(DialogResult::No, "集計用項目名称を共有データとして保存しますか？");
      f->close();
    });
    menu->Button1Click();
    const std::string shown = dialogs->Texts().empty() ? "" : dialogs->Texts().front();
    EXPECT_NE(shown.find("「EEExca2.mrn」が壊れています。"), std::string::npos) << shown;
    EXPECT_NE(shown.find(totals::kFirstGatheringStopped), std::string::npos) << shown;
    // No: not one file of the totals; Yes: the (empty) rows saved as asked.
    EXPECT_EQ(files::FileExists(st.WorkPath + "AddKT2Detail2.mrn"), answer == DialogResult::Yes);
    EXPECT_EQ(files::FileExists(st.WorkPath + "AddKT1.mrn"), answer == DialogResult::Yes);
  }
}

}  // namespace
}  // namespace mirn
