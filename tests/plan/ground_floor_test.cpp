// The ground floor's own tools, driven through the plan window as a user
// drives them: 盛土 computed at a typed height and kept over every floor,
// and 追加 and 総掘 frames over, across and beside the frame handed up
// from the basement (下階), which count only the ground the basement left.
//
// The sample's ground floor B1F/1G (floor 2) stands over the basement's
// contour: the frames of 基礎 are F1 -3.38..3.38 square round the corners
// (0, 0), (12, 0), (0, 6), (12, 6) and F2 3.38..8.62 x -3.05..3.05 round
// (6, 0) and (6, 6), so the frame from below is 18.76 x 12.76 = 239.3776
// less two notches 5.24 x 0.33 = 1.7292 on its lower and upper sides:
// 239.3776 - 2 x 1.7292 = 235.9192 m2. It stands 4.0 m above the floor
// (-0.3 - (-4.0) - (-0.3)) and counts nothing; the floor's members lie
// inside it, so the floor's total is 0.000.
//
// The partial basement: F1 at (0, 0) and (6, 6) alone on 基礎, frames
// -3.38..3.38 and 2.62..9.38 square, overlapping in 0.76 x 0.76: the frame
// from below is 2 x 45.6976 - 0.5776 = 90.8176 m2; nothing on the ground
// floor, whose total is 0.000.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "core/number_format.h"
#include "excavation/clip_outline.h"
#include "excavation/exca_list_texts.h"
#include "plan/plan_modes.h"
#include "plan_user.h"
#include "plan_window_rig.h"
#include "gathered_rows.h"
#include "ground_floor_steps.h"

namespace mirn {
namespace {

using plan::TFsz;

std::vector<Row> Texts(const std::vector<totals::TAddDetailRec>& rows) {
  std::vector<Row> out;
  for (const auto& r : rows) out.push_back({r.Name(), r.Formula(), r.Result()});
  return out;
}

// Selects everything in a field and types over it (nothing: deletes it).
void Retype(QLineEdit* edit, const char* text) {
  QTest::mouseClick(edit, Qt::LeftButton);
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  if (*text == '\0') QTest::keyClick(edit, Qt::Key_Backspace);
  else QTest::keyClicks(edit, text);
}

// 盛土 on the sample's ground floor with a temporary boundary 22 x 16 m
// round the building (-5..17 x -5..11): site area 22 x 16 = 352.00 m2, less
// the embankment frame, the outline of the floor's members (its area by the
// shoelace of its points: 80.69 m2 to two decimals).
//   500 mm: (352 - 80.69) x 0.5 = 135.655 m3
//   800 mm: (352 - 80.69) x 0.8 = 217.048 m3; 集計: 352.00 x 0.80 = 281.600
//   and -80.69 x 0.80 = -64.552.
// The calculation button waits for the height and follows the field; the
// rows stay as computed when Earth Work is opened again and every floor is
// visited, the window closed on the ground floor.
TEST(GroundFloorEmbankment, ComputedAtTwoHeightsAndKeptOverEveryFloor) {
  WindowRig w;
  WithPlanWindow(w, [&](TFsz& f) {
    ASSERT_NO_FATAL_FAILURE(ComputeGroundFloor(f));
    auto& g = f.Session().store->exca;
    f.ToolButtons[2]->click();  // 追加, whose 対象項目 offers 盛土
    g.CurBorder = 0;            // the temporary boundary
    const float square[5][2] = {{-5, -5}, {17, -5}, {17, 11}, {-5, 11}, {-5, -5}};
    for (std::size_t k = 0; k < 5; ++k) {
      g.BorderX[0][k] = square[k][0];
      g.BorderY[0][k] = square[k][1];
    }
    g.BorderCount[0] = 5;
    g.BorderClosed = 1;
    f.ComboBox2->setCurrentIndex(5);  // 盛土
    f.ComboBox2Change();
    ASSERT_EQ(Mode(f), plan::kModeMount);
    ASSERT_EQ(g.MountCount, 1);
    const double building = OutlineArea(g.MountFrames[0]);
    EXPECT_EQ(FormatFixed2(static_cast<float>(building)), "80.69");
    EXPECT_EQ(f.bbItem6->text().toStdString(), "敷地内盛土計算");
    EXPECT_FALSE(f.bbItem6->isEnabled());
    // Enter and Tab in the empty field start nothing.
    QTest::mouseClick(f.Edit3, Qt::LeftButton);
    QTest::keyClick(f.Edit3, Qt::Key_Return);
    QTest::keyClick(f.Edit3, Qt::Key_Tab);
    EXPECT_FALSE(f.bbItem6->isEnabled());

    struct Height {
      const char* typed;
      float metres;
    };
    for (const Height& h : {Height{"500", 0.5f}, Height{"800", 0.8f}}) {
      SCOPED_TRACE(h.typed);
      Retype(f.Edit3, "");
      EXPECT_FALSE(f.bbItem6->isEnabled());  // the field emptied
      Retype(f.Edit3, h.typed);
      ASSERT_TRUE(f.bbItem6->isEnabled());
      f.bbItem6->click();
      EXPECT_EQ(Mode(f), plan::kModeMount);
      EXPECT_EQ(g.MountPresent, 1);
      EXPECT_FLOAT_EQ(g.MountHeight, h.metres);
      EXPECT_NEAR(g.SiteArea, 352.0, 0.001);  // 22 x 16
      EXPECT_TRUE(f.bbItem6->isEnabled());     // another height may follow
    }
    // (352 - 80.69) x 0.8 = 217.048, the frame's area as drawn.
    EXPECT_NEAR((g.SiteArea - building) * g.MountHeight, 217.048, 0.005);
    f.bbEnd->click();
  });
  const std::vector<Row> rows = {{"敷地全体", "352.00*0.80", "281.600"},   // 352 x 0.8
                                 {"建築面積", "-80.69*0.80", "-64.552"}};  // -80.69 x 0.8
  EXPECT_EQ(Texts(GatheredRows(w, kGroundFloor, totals::kEmbankmentItem, "(MirnKT)")), rows);

  WithPlanWindow(w, [&](TFsz& f) {
    for (int floor : {kGroundFloor, 3, 4, 1, kGroundFloor}) ASSERT_NO_FATAL_FAILURE(GoToFloor(f, floor));
    EXPECT_NEAR(f.Session().store->exca.SiteArea, 352.0, 0.001);
    EXPECT_FLOAT_EQ(f.Session().store->exca.MountHeight, 0.8f);
  });
  EXPECT_EQ(Texts(GatheredRows(w, kGroundFloor, totals::kEmbankmentItem, "(MirnKT)")), rows);
}

struct FrameCase {
  const char* what;
  FrameAt frame;
  float counted;  // m3 of the frame at 1.0 m
};

struct Site {
  const char* fixture;
  double belowArea;  // m2 of the frame from below
  std::vector<FrameCase> frames;
};

const Site kSites[] = {
    {"project-multi-lzh",
     235.9192,
     {// The whole contour: only the two notches, 1.7292 -> 1.729 x 1.0 each: 3.458.
      {"over", {-3.38f, -3.38f, 15.38f, 9.38f, {{0, -3.38f}, {15.38f, 0}, {0, 9.38f}, {-3.38f, 0}}}, 3.458f},
      // Up to the upper notch's bottom y 9.05, across the corner frames'
      // tops: the lower notch alone, 1.729.
      // (The sample has no frame line beside the contour but the notches'
      // 0.33 m sides, too short to be picked apart at the fit zoom; the
      // partial basement has a frame beside it.)
      {"across", {-3.38f, -3.38f, 15.38f, 9.05f, {{0, -3.38f}, {15.38f, 0}, {6, 9.05f}, {-3.38f, 0}}}, 1.729f}}},
    {"project-partial-basement",
     90.8176,
     {// -3.38..9.38 square, 12.76 x 12.76 = 162.8176, less 90.8176: the two
      // 6 x 6 squares the basement left, 72.000.
      {"over", {-3.38f, -3.38f, 9.38f, 9.38f, {{0, -3.38f}, {9.38f, 6}, {6, 9.38f}, {-3.38f, 0}}}, 72.0f},
      // 12.76 x 6.76 = 86.2576 across the upper square's lower side, less
      // 45.6976 + 6.76 x 0.76 - 0.76 x 0.76 = 50.2576: 36.000.
      {"across", {-3.38f, -3.38f, 9.38f, 3.38f, {{0, -3.38f}, {9.38f, 6}, {-1, 3.38f}, {-3.38f, 0}}}, 36.0f},
      // 3.38..9.38 x -3.38..2.62 beside both squares: 6 x 6 = 36.000.
      {"beside", {3.38f, -3.38f, 9.38f, 2.62f, {{0, -3.38f}, {9.38f, 6}, {6, 2.62f}, {3.38f, 0}}}, 36.0f}}},
};

struct FrameTool {
  const char* name;
  int button;
  std::int32_t picked, after;
};
const FrameTool kFrameTools[] = {{"追加", 2, plan::kModeFrameAdd, plan::kModeFrame},
                            {"総掘", 3, plan::kModeMassPicked, plan::kModeMass}};

// Each frame picked on the ground floor at 1.0 m, computed, then undone.
TEST(GroundFloorFrames, CountOnlyWhatTheBasementLeft) {
  for (const Site& site : kSites) {
    WindowRig w(site.fixture);
    WithPlanWindow(w, [&](TFsz& f) {
      User user{f};
      ASSERT_NO_FATAL_FAILURE(ComputeGroundFloor(f));
      ASSERT_NEAR(BelowArea(f), site.belowArea, 0.001);
      ASSERT_FLOAT_EQ(Total(f), 0.0f);
      for (const FrameTool& t : kFrameTools) {
        for (const FrameCase& c : site.frames) {
          SCOPED_TRACE(std::string(site.fixture) + ", " + t.name + " " + c.what);
          f.ToolButtons[t.button]->click();
          user.PickAtCorners(c.frame, 0);
          ASSERT_EQ(Mode(f), t.picked);
          user.Type(f.Edit3, "-1000");
          f.bbItem6->click();
          EXPECT_EQ(Mode(f), t.after);
          EXPECT_NEAR(Total(f), c.counted, 0.0005);
          EXPECT_NEAR(BelowArea(f), site.belowArea, 0.001);  // the frame from below kept whole
          f.bbItem1->click();  // 元に戻す
          EXPECT_FLOAT_EQ(Total(f), 0.0f);
          f.bbEnd->click();
        }
      }
    });
  }
}

// A frame kept: the same total after a floor change, when Earth Work is
// opened again, and in 集計's rows of the floor.
TEST(GroundFloorFrames, KeptOverAFloorChangeAndGathered) {
  struct Kept {
    const Site& site;
    std::size_t frame;
    const FrameTool& tool;
  };
  // The partial basement's 総掘 over both squares falls into two pieces,
  // 総掘#1 and 総掘#1*: still one mass excavation when the floor is read again.
  for (const Kept& k : {Kept{kSites[0], 0, kFrameTools[0]}, Kept{kSites[1], 0, kFrameTools[1]}}) {
    const FrameCase& c = k.site.frames[k.frame];
    SCOPED_TRACE(std::string(k.site.fixture) + ", " + k.tool.name + " " + c.what);
    WindowRig w(k.site.fixture);
    WithPlanWindow(w, [&](TFsz& f) {
      User user{f};
      ASSERT_NO_FATAL_FAILURE(ComputeGroundFloor(f));
      f.ToolButtons[k.tool.button]->click();
      user.PickAtCorners(c.frame, 0);
      ASSERT_EQ(Mode(f), k.tool.picked);
      user.Type(f.Edit3, "-1000");
      f.bbItem6->click();
      EXPECT_NEAR(Total(f), c.counted, 0.0005);
      f.bbEnd->click();
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, 1));
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
      EXPECT_NEAR(Total(f), c.counted, 0.0005);
    });
    WithPlanWindow(w, [&](TFsz& f) {
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
      EXPECT_NEAR(Total(f), c.counted, 0.0005);
      EXPECT_EQ(f.Session().store->exca.MassExcaCount, k.tool.button == 3 ? 1 : 0);
    });
    // One row per element of the floor, each to 0.001 m3.
    const auto rows = GatheredRows(w, kGroundFloor, totals::kExcavationItem, "(MirnKT)#");
    double sum = 0;
    for (const auto& r : rows) sum += r.Result().empty() ? 0.0 : std::stod(r.Result());
    EXPECT_NEAR(sum, c.counted, 0.001 * static_cast<double>(rows.size()));
  }
}

// The frames from below as the list holds them: each live record's area,
// smallest first, and the lines of the list shown element by element (個別)
// that name one.
struct BelowPieces {
  std::vector<double> areas;
  int lines = 0;
};
BelowPieces BelowListed(TFsz& f) {
  auto& g = f.Session().store->exca;
  BelowPieces b;
  for (const auto& e : g.excavation)
    if (e.atri() != -1 && e.ptnum() > 0 && e.CPart() == excavation::kPartBelow) b.areas.push_back(OutlineArea(e));
  std::sort(b.areas.begin(), b.areas.end());
  excavation::ExcaListOptions byElement;
  byElement.RadioGroup1 = 1;
  for (const auto& line : excavation::FillExcaList(g, byElement, nullptr))
    if (line.element >= 0 && g.excavation[static_cast<std::size_t>(line.element)].CPart() == excavation::kPartBelow)
      ++b.lines;
  excavation::FillExcaList(g, {}, nullptr);  // back to the list as shown
  return b;
}
void ExpectBelowPieces(TFsz& f, const std::vector<double>& areas) {
  const BelowPieces b = BelowListed(f);
  ASSERT_EQ(b.areas.size(), areas.size());
  for (std::size_t i = 0; i < areas.size(); ++i) EXPECT_NEAR(b.areas[i], areas[i], 0.001) << i;
  EXPECT_EQ(b.lines, static_cast<int>(areas.size()));
}

// A floor saved by an earlier version, whose 総掘 took the frame from below
// in as one of its members: the frame tagged "<#1" and its dug depth raised
// by the 総掘's, as that version's marking did. The next 総掘 on the floor
// keeps the frame once, in the list, in 集計 and over a reopening.
//   総掘#1 over the contour at 1.0 m: the two notches, 2 x 1.729 = 3.458;
//   the frame from below whole, 235.9192.
//   総掘#2 across, up to y 9.05, at 2.0 m: the lower notch under both counts
//   once at the deeper bottom, 1.729 x 2.0 = 3.458, the upper notch stays
//   1.729 x 1.0: 3.458 + 1.729 = 5.187. Its upper side parts the frame from
//   below at y 9.05 from the corner frames' tops, 6.76 x 0.33 = 2.2308 each:
//   235.9192 - 2 x 2.2308 = 231.4576.
TEST(GroundFloorFrames, FrameFromBelowTaggedByAnEarlierMassExcavationCountsOnce) {
  const Site& site = kSites[0];
  const FrameAt& over = site.frames[0].frame;
  const FrameAt& across = site.frames[1].frame;
  const std::vector<double> whole = {235.9192};
  const std::vector<double> parted = {2.2308, 2.2308, 231.4576};
  WindowRig w(site.fixture);
  WithPlanWindow(w, [&](TFsz& f) {
    User user{f};
    ASSERT_NO_FATAL_FAILURE(ComputeGroundFloor(f));
    f.ToolButtons[3]->click();
    user.PickAtCorners(over, 0);
    ASSERT_EQ(Mode(f), plan::kModeMassPicked);
    user.Type(f.Edit3, "-1000");
    f.bbItem6->click();
    ASSERT_NEAR(Total(f), 3.458f, 0.0005);  // 2 x 1.729
    ASSERT_NO_FATAL_FAILURE(ExpectBelowPieces(f, whole));
    f.bbEnd->click();
    // As the earlier version's 総掘 left it; saved as the window closes.
    for (auto& e : f.Session().store->exca.excavation) {
      if (e.CPart() != excavation::kPartBelow || e.atri() == -1 || e.ptnum() <= 0) continue;
      e.set_name(e.name() + "<#1");
      e.set_belowexca(e.belowexca() - 1.0f);
      e.set_belowexcaall(0, e.belowexca());
    }
  });
  WithPlanWindow(w, [&](TFsz& f) {
    User user{f};
    ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
    EXPECT_NEAR(Total(f), 3.458f, 0.0005);
    ASSERT_NO_FATAL_FAILURE(ExpectBelowPieces(f, whole));
    bool tagged = false;  // read as saved
    for (const auto& e : f.Session().store->exca.excavation)
      tagged = tagged || (e.CPart() == excavation::kPartBelow && e.name().find("<#1") != std::string::npos);
    ASSERT_TRUE(tagged);
    f.ToolButtons[3]->click();
    user.PickAtCorners(across, 0);
    ASSERT_EQ(Mode(f), plan::kModeMassPicked);
    user.Type(f.Edit3, "-2000");
    f.bbItem6->click();
    EXPECT_EQ(Mode(f), plan::kModeMass);
    EXPECT_NEAR(Total(f), 5.187f, 0.0005);  // 1.729 x 2.0 + 1.729 x 1.0
    EXPECT_NO_FATAL_FAILURE(ExpectBelowPieces(f, parted));
    f.bbEnd->click();
  });
  WithPlanWindow(w, [&](TFsz& f) {
    ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
    EXPECT_NEAR(Total(f), 5.187f, 0.0005);
    EXPECT_NO_FATAL_FAILURE(ExpectBelowPieces(f, parted));
    EXPECT_EQ(f.Session().store->exca.MassExcaCount, 2);
  });
  // 集計: one row per element, the frame from below in its three pieces.
  const auto rows = GatheredRows(w, kGroundFloor, totals::kExcavationItem, "(MirnKT)#");
  double sum = 0;
  int below = 0;
  for (const auto& r : rows) {
    sum += r.Result().empty() ? 0.0 : std::stod(r.Result());
    if (r.Name().rfind("下階", 0) == 0) ++below;
  }
  EXPECT_NEAR(sum, 5.187, 0.001 * static_cast<double>(rows.size()));
  EXPECT_EQ(below, 3);
}

}  // namespace
}  // namespace mirn
