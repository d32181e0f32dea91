// すき取 (stripping) through the plan window as a user makes it: kept on a
// ground floor that counts nothing, left whole by the 追加 and 総掘 made
// after it, gathered under its own item; the boundary from the body frame
// (境界, 躯体ﾌﾚｰﾑから) round every member of the floor, and 盛土 on it.
//
// The sample's frames of 基礎: F1 -3.38..3.38 square round (0, 0), (12, 0),
// (0, 6), (12, 6) at 5.6 m (45.698 m2 each), F2 3.38..8.62 x -3.05..3.05
// round (6, 0) and (6, 6) at 5.5 m; their outer edges -3.38..15.38 x
// -3.38..9.38, 18.76 x 12.76 = 239.3776 m2. The ground floor B1F/1G lies
// wholly over that contour and counts nothing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "core/number_format.h"
#include "excavation/clip_outline.h"
#include "plan/plan_modes.h"
#include "plan_user.h"
#include "plan_window_rig.h"
#include "ground_floor_steps.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"
#include "totals/totals_gathering.h"

namespace mirn {
namespace stripping {
namespace {

using excavation::TExcaElementRec;
using plan::TFsz;

// 追加 with 対象項目 item (6 すき取, 0 根切) on the frame at the depth (mm).
void FreeFrame(TFsz& f, const User& u, int item, const FrameAt& frame, const char* depth) {
  f.ToolButtons[2]->click();
  f.ComboBox2->setCurrentIndex(item);
  f.ComboBox2Change();
  u.PickAtCorners(frame, 0);
  ASSERT_EQ(Mode(f), item == 6 ? plan::kModeFrameStrip : plan::kModeFrameAdd);
  u.Type(f.Edit3, depth);
  f.bbItem6->click();
  ASSERT_EQ(Mode(f), plan::kModeFrame);
  f.bbEnd->click();
}

// The rows of one item of a floor that 集計 gathers from the plan's files.
std::vector<Row> Gathered(WindowRig& w, int floor, int item) {
  test::ScopedDialogs dialogs;
  totals::TotalsModel m(w.rig.window->State());
  m.SetFloorGatherer(totals::MakeFloorGatherer(totals::DirectFloorCalculation()));
  m.Open();
  std::vector<Row> rows;
  for (const auto& r : m.DetailLists[static_cast<std::size_t>(item)])
    if (r.Floor() == floor && r.Memo().rfind("(MirnKT)", 0) == 0) rows.push_back({r.Name(), r.Formula(), r.Result()});
  return rows;
}

double Sum(const std::vector<Row>& rows) {
  double s = 0;
  for (const auto& r : rows) s += r.result.empty() ? 0.0 : std::stod(r.result);
  return s;
}

// 18.76 x 12.76 = 239.3776 m2 x 0.3 = 71.81328: 71.813 m3.
const std::vector<std::string> kWholeStrip = {"すき取 239.378"};
const std::vector<Row> kStripRow = {{"すき取", "18.760*12.760*0.300", "71.813"}};

// すき取 -300 on the ground floor over the frame from below: the floor's
// total stays 0.000; the element, its quantity and its 集計 row stay through
// floor visits, a reopening, 上書保存 and 圧縮保存.
TEST(Stripping, KeptOnAGroundFloorThatCountsNothing) {
  WindowRig w;
  const auto expectKept = [&](TFsz& f) {
    EXPECT_TRUE(f.Session().Computed());
    EXPECT_EQ(Mode(f), plan::kModeStandard);
    EXPECT_EQ(Strips(f), kWholeStrip);
    EXPECT_FLOAT_EQ(Total(f), 0.0f);
  };
  WithPlanWindow(w, [&](TFsz& f) {
    User u{f};
    ASSERT_NO_FATAL_FAILURE(ComputeGroundFloor(f));
    ASSERT_FLOAT_EQ(Total(f), 0.0f);
    ASSERT_NO_FATAL_FAILURE(FreeFrame(f, u, 6, kOuterEdges, "-300"));
    EXPECT_EQ(Strips(f), kWholeStrip);
    EXPECT_FLOAT_EQ(Total(f), 0.0f);  // outside the excavation total
    for (int floor : {1, 3, kGroundFloor, 1, kGroundFloor}) {
      SCOPED_TRACE(floor);
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, floor));
    }
    expectKept(f);
  });
  EXPECT_EQ(Gathered(w, kGroundFloor, totals::kStrippingItem), kStripRow);
  WithPlanWindow(w, [&](TFsz& f) {
    ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
    expectKept(f);
  });
  // 上書保存 (保存), then 圧縮保存; each saved project opened again.
  const struct {
    const char* what;
    QPushButton* TFileForm::*button;
  } saves[] = {{"保存", &TFileForm::bt_File21}, {"圧縮保存", &TFileForm::bt_File23}};
  for (const auto& save : saves) {
    SCOPED_TRACE(save.what);
    w.rig.fileScript.push_back([&](TFileForm& form) { form.Press(form.*save.button); });
    w.rig.window->mn_Smn_121Click();
    ASSERT_EQ(w.rig.St().FileResult, 1);
    ASSERT_NO_FATAL_FAILURE(OpenSavedCopy(w, std::string("saved-") + save.what));
    EXPECT_EQ(Gathered(w, kGroundFloor, totals::kStrippingItem), kStripRow);
    WithPlanWindow(w, [&](TFsz& f) {
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
      expectKept(f);
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, 1));
    });
  }
  EXPECT_EQ(Gathered(w, kGroundFloor, totals::kStrippingItem), kStripRow);
}

// すき取 -300 on the ground floor, then 追加 1.0 m across the frame from
// below, up to the upper notch's bottom (y 9.05): the 追加 counts the lower
// notch the basement left, 5.24 x 0.33 = 1.7292 -> 1.729 x 1.0 = 1.729; the
// すき取 stays whole, also after 元に戻す.
TEST(Stripping, LeftWholeByAFrameAcrossTheFrameFromBelow) {
  const FrameAt across{-3.38f, -3.38f, 15.38f, 9.05f, {{0, -3.38f}, {15.38f, 0}, {6, 9.05f}, {-3.38f, 0}}};
  WindowRig w;
  WithPlanWindow(w, [&](TFsz& f) {
    User u{f};
    ASSERT_NO_FATAL_FAILURE(ComputeGroundFloor(f));
    ASSERT_NO_FATAL_FAILURE(FreeFrame(f, u, 6, kOuterEdges, "-300"));
    f.ToolButtons[2]->click();
    f.ComboBox2->setCurrentIndex(0);  // 根切
    f.ComboBox2Change();
    u.PickAtCorners(across, 0);
    ASSERT_EQ(Mode(f), plan::kModeFrameAdd);
    u.Type(f.Edit3, "-1000");
    f.bbItem6->click();
    EXPECT_NEAR(Total(f), 1.729f, 0.0005);
    EXPECT_EQ(Strips(f), kWholeStrip);
    f.bbItem1->click();  // 元に戻す
    EXPECT_FLOAT_EQ(Total(f), 0.0f);
    EXPECT_EQ(Strips(f), kWholeStrip);
    f.bbEnd->click();
  });
  EXPECT_EQ(Gathered(w, kGroundFloor, totals::kStrippingItem), kStripRow);
}

// A すき取 cut into pieces by an older version's overlap pass, as saved:
// every piece is gathered under すき取, none under 根切.
//   -3.38..6 and 6..15.38 by -3.38..9.38: 9.38 x 12.76 = 119.6888 m2 each,
//   x 0.3 = 35.90664: 35.907.
TEST(Stripping, PiecesOfAnOlderSaveGatheredUnderTheirItem) {
  WindowRig w;
  WithPlanWindow(w, [&](TFsz& f) {
    User u{f};
    ASSERT_NO_FATAL_FAILURE(ComputeGroundFloor(f));
    ASSERT_NO_FATAL_FAILURE(FreeFrame(f, u, 6, kOuterEdges, "-300"));
    auto& list = f.Session().store->exca.excavation;
    TExcaElementRec* strip = nullptr;
    for (auto& e : list)
      if (e.CPart() == excavation::kPartStripping) strip = &e;
    ASSERT_NE(strip, nullptr);
    const auto half = [](TExcaElementRec e, float x0, float x1, const char* name) {
      e.set_point(0, x0, -3.38f);
      e.set_point(1, x1, -3.38f);
      e.set_point(2, x1, 9.38f);
      e.set_point(3, x0, 9.38f);
      e.set_ptnum(4);
      e.set_name(name);
      return e;
    };
    const TExcaElementRec whole = *strip;
    *strip = half(whole, -3.38f, 6, "すき取");
    list.push_back(half(whole, 6, 15.38f, "すき取*"));
    f.Session().store->exca.ExcaCount = static_cast<std::int32_t>(list.size());
  });
  const std::vector<Row> pieces = {{"すき取", "9.380*12.760*0.300", "35.907"},
                                   {"すき取*", "9.380*12.760*0.300", "35.907"}};
  EXPECT_EQ(Gathered(w, kGroundFloor, totals::kStrippingItem), pieces);
  for (const Row& r : Gathered(w, kGroundFloor, totals::kExcavationItem)) EXPECT_EQ(r.name.find("すき取"), std::string::npos);
}

// The four sides of x0..x1 by y0..y1, each clicked at the given point along
// it (lower and upper at x, left and right at y) and cut at its corners.
std::vector<Side> Round(float x0, float y0, float x1, float y1, float at) {
  return {{x0 + at, y0, x0, y0, x1, y0}, {x1, y0 + at, x1, y0, x1, y1}, {x0 + at, y1, x1, y1, x0, y1},
          {x0, y0 + at, x0, y1, x0, y0}};
}

// 追加 (button 2) or 総掘 (button 3, 垂直掘) with the sides and depth (mm).
void Frame(TFsz& f, const User& u, int tool, const std::vector<Side>& sides, const char* depth) {
  f.ToolButtons[tool]->click();
  if (tool == 3) {
    ASSERT_NO_FATAL_FAILURE(ClickChoice(f, "垂直掘"));
  }
  if (tool == 2) {
    f.ComboBox2->setCurrentIndex(0);  // 根切
    f.ComboBox2Change();
  }
  ASSERT_NO_FATAL_FAILURE(PickSides(f, u, sides));
  u.Type(f.Edit3, depth);
  f.bbItem6->click();
  f.bbEnd->click();
}

// すき取 -300 on floor 1 over the outer edges of its frames, 追加 7.0 m on
// the F1 frame at the origin (inside it) and 総掘 6.5 m on the F1 frame at
// (12, 0) (on its corner), in two orders: the すき取 stays whole at 71.813
// m3 and the excavation counts as without it (floor 1 first computed
// 1,314.812 m3):
//   追加: 1,314.812 + 45.698 x (7.0 - 5.6) = 1,314.812 + 63.977 = 1,378.789
//   総掘: 1,378.789 + 45.698 x (6.5 - 5.6) = 1,378.789 + 41.128 = 1,419.917
// 集計 files the すき取 row under すき取 and the 根切 rows add up to 1,419.917.
TEST(Stripping, LeftWholeByLaterFramesOnFloorOne) {
  // Each side clicked 0.88 m from a corner, away from the girders' frames.
  const std::vector<Side> origin = Round(-3.38f, -3.38f, 3.38f, 3.38f, 0.88f);
  const std::vector<Side> corner = Round(8.62f, -3.38f, 15.38f, 3.38f, 3.38f);
  for (bool stripFirst : {true, false}) {
    SCOPED_TRACE(stripFirst ? "すき取, 追加, 総掘" : "追加, すき取, 総掘");
    WindowRig w;
    WithComputedFloorOne(w, [&](TFsz& f) {
      User u{f};
      ASSERT_NEAR(Total(f), 1314.812f, 0.0005);
      if (stripFirst) {
        ASSERT_NO_FATAL_FAILURE(FreeFrame(f, u, 6, kOuterEdges, "-300"));
      }
      ASSERT_NO_FATAL_FAILURE(Frame(f, u, 2, origin, "-7000"));
      EXPECT_NEAR(Total(f), 1378.789f, 0.0015);
      if (!stripFirst) {
        ASSERT_NO_FATAL_FAILURE(FreeFrame(f, u, 6, kOuterEdges, "-300"));
      }
      EXPECT_EQ(Strips(f), kWholeStrip);
      EXPECT_NEAR(Total(f), 1378.789f, 0.0015);
      ASSERT_NO_FATAL_FAILURE(Frame(f, u, 3, corner, "-6500"));
      EXPECT_EQ(f.Session().store->exca.MassExcaCount, 1);
      EXPECT_NEAR(Total(f), 1419.917f, 0.0015);
      EXPECT_EQ(Strips(f), kWholeStrip);
    });
    EXPECT_EQ(Gathered(w, 1, totals::kStrippingItem), kStripRow);
    const std::vector<Row> rows = Gathered(w, 1, totals::kExcavationItem);
    for (const Row& r : rows) EXPECT_EQ(r.name.find("すき取"), std::string::npos) << r.name;
    EXPECT_NEAR(Sum(rows), 1419.917, 0.001 * static_cast<double>(rows.size()));
  }
}


// Selects everything in a field and types over it.
void Retype(QLineEdit* edit, const char* text) {
  QTest::mouseClick(edit, Qt::LeftButton);
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, text);
}

// The boundary in use: its area by the shoelace of its points (the last
// repeats the first).
double BorderArea(TFsz& f) {
  const auto& g = f.Session().store->exca;
  const auto b = static_cast<std::size_t>(g.CurBorder == 1 ? 1 : 0);
  double a2 = 0;
  for (std::size_t k = 0; k + 1 < static_cast<std::size_t>(g.BorderCount[b]); ++k)
    a2 += static_cast<double>(g.BorderX[b][k]) * g.BorderY[b][k + 1] -
          static_cast<double>(g.BorderX[b][k + 1]) * g.BorderY[b][k];
  return std::fabs(a2) / 2;
}

// 境界 with 躯体ﾌﾚｰﾑから and the offset typed (mm).
void BorderFromBody(TFsz& f, const char* offset) {
  f.ToolButtons[4]->click();
  f.CheckBox7->click();
  ASSERT_TRUE(f.CheckBox7->isChecked());
  ASSERT_EQ(Mode(f), plan::kModeBorderDone);
  Retype(f.Edit4, offset);
  f.bbItem6->click();
  ASSERT_EQ(Mode(f), plan::kModeBorder);
  f.CheckBox7->click();
  f.bbEnd->click();
}

// 盛土 at the height typed (mm), on the boundary in use.
void Embankment(TFsz& f, const User& u, const char* height) {
  f.ToolButtons[2]->click();
  f.ComboBox2->setCurrentIndex(5);
  f.ComboBox2Change();
  ASSERT_EQ(Mode(f), plan::kModeMount);
  u.Type(f.Edit3, height);
  f.bbItem6->click();
}

// The boundary from the body frame is the outer contour of every member the
// floor draws, each grown by the offset on every side, square-cornered.
//   Ground floor B1F/1G: girders 0.4 wide on the grid lines round 0..12 x
//   0..6 (outer edges -0.2..12.2 x -0.2..6.2, the slab within them),
//   columns 0.8 square at the four corners and 0.7 square at (6, 0) and
//   (6, 6).
//     0:    12.4 x 6.4 = 79.36; each corner column 0.8^2 - 0.6^2 = 0.28
//           beyond the girders, each middle one 0.7 x 0.15 = 0.105:
//           79.36 + 4 x 0.28 + 2 x 0.105 = 80.69 (the building itself)
//     2000: 16.4 x 10.4 = 170.56; 4.8^2 - 4.6^2 = 1.88 at each corner,
//           4.7 x 0.15 = 0.705 at each middle: 170.56 + 7.52 + 1.41 = 179.49
//   基礎: foundation beams 0.5 wide (outer edges -0.25..12.25 x
//   -0.25..6.25), footings F1 2.4 square at the corners, F2 1.8 square at
//   (6, 0) and (6, 6).
//     0:    12.5 x 6.5 = 81.25; 2.4^2 - 1.45^2 = 3.6575 at each corner,
//           1.8 x 0.65 = 1.17 at each middle: 81.25 + 14.63 + 2.34 = 98.22
//     2000: the footings' 6.4 squares meet along the short sides: 18.4 x
//           12.4 = 228.16 less two notches 5.6 x 0.3 down to F2's grown
//           edge: 228.16 - 3.36 = 224.80
TEST(BodyFrameBoundary, RoundEveryMemberOfTheFloor) {
  struct Case {
    int floor;
    const char* offset;
    double area;
  };
  const Case cases[] = {{kGroundFloor, "0", 80.69}, {kGroundFloor, "2000", 179.49}, {1, "0", 98.22}, {1, "2000", 224.80}};
  WindowRig w;
  WithPlanWindow(w, [&](TFsz& f) {
    ASSERT_NO_FATAL_FAILURE(ComputeGroundFloor(f));
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.floor) + " at " + c.offset);
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, c.floor));
      ASSERT_NO_FATAL_FAILURE(BorderFromBody(f, c.offset));
      EXPECT_NEAR(BorderArea(f), c.area, 0.001);
      // Twice in a row: the same boundary.
      ASSERT_NO_FATAL_FAILURE(BorderFromBody(f, c.offset));
      EXPECT_NEAR(BorderArea(f), c.area, 0.001);
    }
  });
}

// Plans turned off the axes with F1 footings 2.0 m square at A, B = A + 6 u
// and C = A + 6 v (u along the turn, v a quarter turn on): at 2500 each
// grows to a 7.0 m square, A's overlapping B's and C's by 1.0 m: 7.0 x
// 13.0 along u, and 7.0 x 6.0 more along v: 91 + 42 = 133.00 m2.
TEST(BodyFrameBoundary, RoundTheFootingsOfATurnedPlan) {
  const std::string& root = test::WrittenFixtures("turned-plans");
  // 2 km out float coordinates hold 0.12 mm: the outline's 52 m x 0.00012
  // = 0.006 m2.
  const struct {
    const char* project;
    double within;
  } plans[] = {{"turn-0", 0.005}, {"turn-0.7", 0.005}, {"turn-30", 0.005}, {"turn-359.3", 0.005}, {"turn-300-far", 0.007}};
  for (const auto& p : plans) {
    SCOPED_TRACE(p.project);
    WindowRig w(WrittenProject{root + "/" + p.project});
    WithComputedFloorOne(w, [&](TFsz& f) {
      ASSERT_NO_FATAL_FAILURE(BorderFromBody(f, "2500"));
      EXPECT_NEAR(BorderArea(f), 133.0, p.within);
    });
  }
}

// 盛土 600 on the ground floor's boundary from the body frame; the
// building (the members' outline) is 80.69 m2.
//   2000: (179.49 - 80.69) x 0.6 = 59.28; 集計 179.49 x 0.6 = 107.694 and
//         -80.69 x 0.6 = -48.414. The frame from below (-3.05..9.05 across
//         the middle) holds the boundary wholly: trimmed to it, 179.49.
//   0:    80.69 - 80.69 = 0; 集計 48.414 and -48.414.
TEST(BodyFrameBoundary, EmbankmentOnIt) {
  struct Case {
    const char* offset;
    double site;
    std::vector<Row> rows;
  };
  const Case cases[] = {{"2000", 179.49, {{"敷地全体", "179.49*0.60", "107.694"}, {"建築面積", "-80.69*0.60", "-48.414"}}},
                        {"0", 80.69, {{"敷地全体", "80.69*0.60", "48.414"}, {"建築面積", "-80.69*0.60", "-48.414"}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    WindowRig w;
    WithPlanWindow(w, [&](TFsz& f) {
      User u{f};
      ASSERT_NO_FATAL_FAILURE(ComputeGroundFloor(f));
      ASSERT_NO_FATAL_FAILURE(BorderFromBody(f, c.offset));
      EXPECT_NEAR(BelowArea(f), c.site, 0.001);
      ASSERT_NO_FATAL_FAILURE(Embankment(f, u, "600"));
      const auto& g = f.Session().store->exca;
      EXPECT_EQ(g.MountPresent, 1);
      EXPECT_NEAR(g.SiteArea, c.site, 0.001);
      ASSERT_EQ(g.MountCount, 1);
      EXPECT_NEAR(OutlineArea(g.MountFrames[0]), 80.69, 0.001);
      EXPECT_NEAR((g.SiteArea - g.MountFrames[0].areattl()) * g.MountHeight, (c.site - 80.69) * 0.6, 0.001);
      f.bbEnd->click();
    });
    EXPECT_EQ(Gathered(w, kGroundFloor, totals::kEmbankmentItem), c.rows);
  }
}

// A boundary clicked round the grid points (0, 0), (6, 0), (6, 6), (0, 6):
// 6 x 6 = 36.00 m2, smaller than the 80.69 m2 building: 盛土 is refused,
// naming both, and neither the site area nor the height is kept.
TEST(BodyFrameBoundary, EmbankmentOnASiteSmallerThanTheBuildingRefused) {
  WindowRig w;
  WithPlanWindow(w, [&](TFsz& f) {
    User u{f};
    ASSERT_NO_FATAL_FAILURE(ComputeGroundFloor(f));
    f.ToolButtons[4]->click();
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, {6.0f, 0.0f}, {6.0f, 6.0f}, {0.0f, 6.0f}, {0.0f, 0.0f}})
      u.Click(u.At(x, y));
    ASSERT_EQ(Mode(f), plan::kModeBorderDone);
    f.bbItem6->click();
    f.bbEnd->click();
    ASSERT_NEAR(BorderArea(f), 36.0, 0.001);
    w.rig.dialogs->Expect(DialogResult::Ok,
                          "敷地面積（36.00m2）が建築面積（80.69m2）より小さいため、敷地内盛土を計算できません。"
                          "境界線を設定し直してください。");
    ASSERT_NO_FATAL_FAILURE(Embankment(f, u, "600"));
    const auto& g = f.Session().store->exca;
    EXPECT_EQ(Mode(f), plan::kModeMount);
    EXPECT_FLOAT_EQ(g.MountHeight, 0.0f);
    EXPECT_FLOAT_EQ(g.SiteArea, 0.0f);
    f.bbEnd->click();
  });
  // The item chosen, no height kept: nothing counted.
  const std::vector<Row> rows = {{"敷地全体", "0.00*0.00", "0.000"}, {"建築面積", "-80.69*0.00", "0.000"}};
  EXPECT_EQ(Gathered(w, kGroundFloor, totals::kEmbankmentItem), rows);
}


// Tied buildings on plans turned off the axes and placed far out: k x k
// points at 6 m. On 基礎 F1 2.4 m square tied by FG1 0.5 m along every
// line; at 1000 each footing grows to 4.4 m and each beam to 2.5 m, so the
// outline is (6 (k - 1) + 4.4)² less the beams' set-back of (4.4 - 2.5) /
// 2 = 0.95 along the 4 (k - 1) outer spans of 6 - 4.4 = 1.6 m:
//   k = 6: 34.4² - 20 x 0.95 x 1.6 = 1183.36 - 30.4 = 1152.96 m2
//   k = 2: 10.4² - 4 x 1.52 = 108.16 - 6.08 = 102.08 m2.
// On B1F/1G columns C1 0.8 m tied by G1 0.4 m: the building (盛土's
// 建築面積) is (6 (k - 1) + 0.8)² less the girders' set-back 0.2 along the
// outer spans of 5.2 m:
//   k = 6: 30.8² - 20 x 0.2 x 5.2 = 948.64 - 20.8 = 927.84 m2
//   k = 2: 6.8² - 4 x 1.04 = 46.24 - 4.16 = 42.08 m2;
// grown by 1000, columns 2.8 m and girders 2.4 m, set back 0.2 along spans
// of 3.2 m:
//   k = 6: 32.8² - 20 x 0.2 x 3.2 = 1075.84 - 12.8 = 1063.04 m2
//   k = 2: 8.8² - 4 x 0.64 = 77.44 - 2.56 = 74.88 m2.
// The same at every angle and place as at 0; 2.2 km out float coordinates
// hold 0.12 mm, along outlines of up to 150 m 0.018 m2.
TEST(TiedBuildings, BoundaryAndBuildingAreaAtAnyAngle) {
  const std::string& root = test::WrittenFixtures("turned-tied");
  const struct {
    const char* project;
    double border, building, bodyBorder, within;
  } plans[] = {{"tied-0", 1152.96, 927.84, 1063.04, 0.005},     {"tied-15", 1152.96, 927.84, 1063.04, 0.005},
               {"tied-30", 1152.96, 927.84, 1063.04, 0.005},    {"tied-0.7", 1152.96, 927.84, 1063.04, 0.005},
               {"tied-359.3", 1152.96, 927.84, 1063.04, 0.005}, {"tied-105-far", 1152.96, 927.84, 1063.04, 0.02},
               {"tied2-1", 102.08, 42.08, 74.88, 0.005}};
  for (const auto& p : plans) {
    SCOPED_TRACE(p.project);
    WindowRig w(WrittenProject{root + "/" + p.project});
    WithPlanWindow(w, [&](TFsz& f) {
      User u{f};
      ASSERT_NO_FATAL_FAILURE(Compute(f));
      ASSERT_NO_FATAL_FAILURE(BorderFromBody(f, "1000"));
      EXPECT_NEAR(BorderArea(f), p.border, p.within);
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
      ASSERT_NO_FATAL_FAILURE(Compute(f));
      {
        // The body frames: the building's outline less the courts of the
        // bays 基礎 left undug, each 5.6 x 5.6 less the columns' corners,
        // 31.36 - 4 x 0.2 x 0.2 = 31.2 m2: the one bay of k = 2 leaves
        // 42.08 - 31.2 = 10.88 m2 (one frame), the 25 of k = 6 927.84 -
        // 25 x 31.2 = 147.84 m2 (in frames that tile it, more than one
        // holds); the same at every angle and place as at 0.
        const auto& g = f.Session().store->exca;
        ASSERT_GE(g.BodyFrameCount, 1);
        double body = 0;
        for (int i = 0; i < g.BodyFrameCount; ++i) body += g.bodyframe[static_cast<std::size_t>(i)].areattl();
        if (p.building < 100) {
          EXPECT_EQ(g.BodyFrameCount, 1);
          EXPECT_NEAR(body, p.building - 31.2, p.within);
        } else {
          EXPECT_NEAR(body, p.building - 25 * 31.2, p.within);
        }
      }
      // The columns grown by 1000 to 2.8 m, the girders to 2.4 m.
      ASSERT_NO_FATAL_FAILURE(BorderFromBody(f, "1000"));
      EXPECT_NEAR(BorderArea(f), p.bodyBorder, p.within);
      ASSERT_NO_FATAL_FAILURE(BorderFromBody(f, "3000"));
      ASSERT_NO_FATAL_FAILURE(Embankment(f, u, "500"));
      const auto& g = f.Session().store->exca;
      ASSERT_EQ(g.MountCount, 1);
      EXPECT_NEAR(g.MountFrames[0].areattl(), p.building, p.within);
      f.bbEnd->click();
    });
    // 集計's 建築面積 row: -927.84 x 0.5 = -463.920, -42.08 x 0.5 = -21.040.
    const std::vector<Row> rows = Gathered(w, kGroundFloor, totals::kEmbankmentItem);
    const Row building = p.building < 100 ? Row{"建築面積", "-42.08*0.50", "-21.040"}
                                          : Row{"建築面積", "-927.84*0.50", "-463.920"};
    EXPECT_NE(std::find(rows.begin(), rows.end(), building), rows.end()) << ::testing::PrintToString(rows);
  }
}

}  // namespace
}  // namespace stripping
}  // namespace mirn
