// D調整, 削除 and the 根切リスト on floors of thousands of elements, through
// the window: every edit lands on the element clicked, whatever element
// shares the last three digits of its number, past element 999 and 3,333,
// after 元に戻す and a reopening; ten 総掘 each list their own members.
//
// The footing-grids floors: n footings F1 row by row on a 2.8 m grid from
// the origin (k = ceil(sqrt(n)) a row), frames 3.0 m square at 1.1 m below
// SL. Each frame gives the strips it shares with earlier frames to them, so
// the footing at (2.8i, 2.8j) keeps [2.8i - 1.3, 2.8i + 1.5] x
// [2.8j - 1.3, 2.8j + 1.5], 2.8 x 2.8 = 7.84 m2 off the first row and
// column. The floors' ground, x 1.1:
//   20 (4 rows of 5):     14.2 x 11.4 = 161.88 m2               178.068
//   100 (10 x 10):        28.2 x 28.2 = 795.24 m2               874.764
//   500 (21 rows of 23, 17 more): 64.6 x 59.0 + 47.8 x 2.8
//                         = 3,811.4 + 133.84 = 3,945.24 m2    4,339.764
//   2,000 (44 rows of 45, 20 more): 126.2 x 123.4 + 56.2 x 2.8
//                         = 15,573.08 + 157.36 = 15,730.44 m2 17,303.484
//   3,600 (60 x 60):      168.2 x 168.2 = 28,291.24 m2       31,120.364
// An inner footing made 2.0 m deep with 余掘現状維持 adds 7.84 x 0.9 =
// 7.056; deleted, it takes 7.84 x 1.1 = 8.624.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <cmath>
#include <string>
#include <vector>

#include "excavation/exca_list_texts.h"
#include "excavation/polygon_oracle.h"
#include "mass_picks.h"
#include "mass_steps.h"
#include "plan/plan_repaint.h"
#include "plan/plan_session.h"
#include "platform/recording_canvas.h"
#include "support/test_support.h"

namespace mirn::large_floor {
namespace {

using namespace excavation::oracle;

const std::string& Grids() {
  static test::TempDir dir;
  static const bool written = [] {
    test::RunFixtureWriter({"footing-grids", dir.path(), "20", "100", "500", "2000", "3600"});
    return true;
  }();
  (void)written;
  return dir.path();
}

WrittenProject Grid(int n) { return {Grids() + "/n" + std::to_string(n)}; }

// The sides of x0 .. x1 by y0 .. y1 (on cell edges), each clicked in the
// middle of its first cell and cut 0.3 m beyond the corners.
std::vector<Side> OnCells(float x0, float y0, float x1, float y1) {
  const float m = 0.3f, cx = x0 + 1.4f, cy = y0 + 1.4f;
  return {{cx, y0, x0 - m, y0, x1 + m, y0},
          {x1, cy, x1, y0 - m, x1, y1 + m},
          {cx, y1, x1 + m, y1, x0 - m, y1},
          {x0, cy, x0, y1 + m, x0, y0 - m}};
}

// The window zoomed as a user zooms, until x0 .. x1 by y0 .. y1 is shown at
// 8 pixels a metre or more.
void ZoomTo(TFsz& f, float x0, float y0, float x1, float y1) {
  f.ToolButtons[11]->click();  // 全図
  ASSERT_TRUE(ZoomOnto(f, User{f}, {{x0, y0}, {x1, y1}}, [&] { return PixelsPerMetre(f) >= 8; }));
}

// The depth of the counted footing whose ground holds (x, y); 0 when none.
float FootingDepthAt(TFsz& f, float x, float y) {
  for (const auto& e : f.Session().store->exca.excavation)
    if (e.atri() != -1 && e.CPart() == excavation::kPartFooting && bg::within(BPoint(x, y), ToBoost(e)))
      return e.Cdepth();
  return 0;
}

// The plan drawn as the window's controls are now: one outline drawn in
// `colour` round each of the points, and no other.
void ExpectOutlinedAt(TFsz& f, Colour colour, const std::vector<std::pair<float, float>>& points) {
  RecordingCanvas canvas{Size{4000, 4000}};
  auto& store = *f.Session().store;
  plan::DrawExcaFrames(store, canvas, f.Options());
  std::vector<CanvasCall> drawn;
  for (const auto& c : canvas.CallsOf("Polyline"))
    if (c.pen.colour == colour) drawn.push_back(c);
  ASSERT_EQ(drawn.size(), points.size());
  for (const auto& [x, y] : points) {
    const Point p = plan::MappingOf(store.view).Map(x, y);
    const auto round = [&](const CanvasCall& c) {
      int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
      for (std::size_t k = 0; k + 1 < c.args.size(); k += 2) {
        x0 = std::min(x0, c.args[k]), x1 = std::max(x1, c.args[k]);
        y0 = std::min(y0, c.args[k + 1]), y1 = std::max(y1, c.args[k + 1]);
      }
      return p.x > x0 && p.x < x1 && p.y > y0 && p.y < y1;
    };
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), round)) << "no outline round (" << x << ", " << y << ")";
  }
}

// A click of D調整 at (x, y) and the line it lists (its start).
struct Pick {
  float x, y;
  std::string line;
  bool footing;  // checked to take the depth typed
};

std::vector<std::pair<float, float>> PointsOf(const std::vector<Pick>& picks) {
  std::vector<std::pair<float, float>> out;
  for (const Pick& p : picks) out.emplace_back(p.x, p.y);
  return out;
}

// D調整 clicked at each pick: a line each, and the elements outlined in
// dark green on the plan hold the points clicked.
void ListAt(TFsz& f, const std::vector<Pick>& picks) {
  f.ToolButtons[0]->click();  // D調整
  for (const Pick& p : picks) User{f}.ClickShown(p.x, p.y);
  ASSERT_EQ(f.lbxListName->count(), static_cast<int>(picks.size()));
  for (std::size_t k = 0; k < picks.size(); ++k) {
    const std::string line = f.lbxListName->item(static_cast<int>(k))->text().toStdString();
    EXPECT_EQ(line.substr(0, picks[k].line.size()), picks[k].line);
  }
  ExpectOutlinedAt(f, 0x008000, PointsOf(picks));
}

// What a user does with the elements listed: made `mm` deep
// (余掘現状維持) or deleted (mm null); the tool stays on.
struct Edit {
  const char* what;
  std::vector<Pick> picks;
  const char* mm;
  double total;
  // A footing that must keep 1.1 m: its number ends in the same three
  // digits as one listed.
  float keptX, keptY;
};

void Apply(TFsz& f, const Edit& e) {
  ASSERT_NO_FATAL_FAILURE(ListAt(f, e.picks));
  if (e.mm) {
    ClickChoice(f, "余掘現状維持");
    User{f}.Type(f.Edit3, e.mm);
  } else {
    ClickChoice(f, "削除");
  }
  f.bbItem6->click();
}

// Each edit applied, checked and taken back with 元に戻す.
void ApplyEach(TFsz& f, const std::vector<Edit>& edits, double before) {
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.what);
    ASSERT_NO_FATAL_FAILURE(Apply(f, e));
    EXPECT_NEAR(Total(f), e.total, 0.002);
    EXPECT_FLOAT_EQ(FootingDepthAt(f, e.keptX, e.keptY), -1.1f);
    for (const Pick& p : e.picks) {
      const float depth = e.mm ? std::stof(e.mm) / 1000 : 0.0f;
      if (p.footing) {
        EXPECT_FLOAT_EQ(FootingDepthAt(f, p.x, p.y), depth);
      }
    }
    if (e.mm) {
      // The list names what was edited as the floor now holds it: it is
      // outlined, and a click on it again takes its line out.
      ASSERT_EQ(f.lbxListName->count(), static_cast<int>(e.picks.size()));
      ExpectOutlinedAt(f, 0x008000, PointsOf(e.picks));
      for (const Pick& p : e.picks) User{f}.ClickShown(p.x, p.y);
      EXPECT_EQ(f.lbxListName->count(), 0);
    }
    f.bbItem1->click();  // 元に戻す
    f.bbEnd->click();    // 入力終了
    EXPECT_NEAR(Total(f), before, 0.002);
    for (const Pick& p : e.picks) {
      if (p.footing) {
        EXPECT_FLOAT_EQ(FootingDepthAt(f, p.x, p.y), -1.1f);
      }
    }
  }
}

// 2,000 footings with a 追加 -5600 over columns 10 and 11, rows 10 to 14
// (26.7 .. 32.3 x 26.7 .. 40.7, 5.6 x 14.0 = 78.4 m2: + 78.4 x 4.5 =
// 352.8) and a 総掘 -10200 over columns 25 to 29, rows 5 to 14 (68.7 ..
// 82.7 x 12.7 .. 40.7, 14.0 x 28.0 = 392.0 m2: + 392.0 x 9.1 = 3,567.2):
// 17,303.484 + 352.8 + 3,567.2 = 21,223.484. The 総掘 is element 1 and the
// footings follow, so the footing at (30.8, 84.0), 30 rows up, column 11, is
// element 1 + 30 x 45 + 11 + 1 = 1,363 ("#363"), like the one at (2.8,
// 22.4) (1 + 8 x 45 + 1 + 1 = 363); the 追加 comes after the 2,000
// footings, element 2,002 ("#002"), like the footing at the origin (2).
TEST(LargeFloorPicks, TwoThousandFootingsEditsLandOnWhatWasClicked) {
  constexpr double kDrawn = 21223.484;
  const std::vector<Edit> edits = {
      // 21,223.484 + 78.4 x (11.0 - 5.6) = 21,223.484 + 423.36
      {"追加 made 11 m deep", {{28.1f, 28.1f, "#002 根切 [-5.600]", false}}, "-11000", 21646.844, 0, 0},
      // 21,223.484 - 78.4 x (5.6 - 1.1) = 21,223.484 - 352.8
      {"追加 deleted", {{28.1f, 28.1f, "#002 根切 [-5.600]", false}}, nullptr, 20870.684, 0, 0},
      // 21,223.484 + 7.84 x 0.9
      {"footing 1,363 made 2 m deep", {{30.8f, 84.0f, "#363 F1 [-1.100]", true}}, "-2000", 21230.540, 2.8f, 22.4f},
      // 21,223.484 - 7.84 x 1.1
      {"footing 1,363 deleted", {{30.8f, 84.0f, "#363 F1 [-1.100]", true}}, nullptr, 21214.860, 2.8f, 22.4f},
      // Both listed: 21,223.484 + 78.4 x 5.4 + 7.84 x 9.9 = 21,223.484 + 423.36 + 77.616
      {"追加 and footing 1,363 made 11 m deep",
       {{28.1f, 28.1f, "#002 根切 [-5.600]", false}, {30.8f, 84.0f, "#363 F1 [-1.100]", true}},
       "-11000",
       21724.460,
       0,
       0},
  };
  WindowRig w(Grid(2000));
  WithComputedFloorOne(w, [&](TFsz& f) {
    EXPECT_NEAR(Total(f), 17303.484, 0.002);
    User u{f};
    ASSERT_NO_FATAL_FAILURE(ZoomTo(f, 26.7f, 26.7f, 32.3f, 40.7f));
    Extra(f, u, OnCells(26.7f, 26.7f, 32.3f, 40.7f), "-5600");
    EXPECT_NEAR(Total(f), 17303.484 + 352.8, 0.002);
    ASSERT_NO_FATAL_FAILURE(ZoomTo(f, 68.7f, 12.7f, 82.7f, 40.7f));
    Mass(f, u, "垂直掘", OnCells(68.7f, 12.7f, 82.7f, 40.7f), "-10200");
    ASSERT_NEAR(Total(f), kDrawn, 0.002);
    f.ToolButtons[11]->click();  // 全図
    ApplyEach(f, edits, kDrawn);
  });
  // Reopened, the same edits land on the same elements.
  WithPlanWindow(w, [&](TFsz& f) {
    ASSERT_NEAR(Total(f), kDrawn, 0.002);
    ApplyEach(f, edits, kDrawn);
  });
}

// The line the 根切リスト's click on (x, y) selects (mode 6), and what the
// plan then emphasises with 根切線: the element that holds (x, y).
void ListLineEmphasised(TFsz& f, float x, float y) {
  f.bbEnd->click();  // 入力終了: 標準表示
  ASSERT_EQ(Mode(f), plan::kModeStandard);
  f.lbxListName->setCurrentRow(-1);
  User{f}.ClickShown(x, y);
  const int row = f.lbxListName->currentRow();
  ASSERT_GE(row, 0);
  ExpectOutlinedAt(f, colours::Red, {{x, y}});
}

// 3,600 footings with a 追加 -5600 over columns 10 and 11, rows 10 to 14
// as on 2,000: 31,120.364 + 352.8 = 31,473.164. The 追加 is element 1
// ("#001", like the footing at (109.2, 44.8), element 1 + 16 x 60 + 39 + 1
// = 1,001); the footing at (53.2, 162.4) is element 1 + 58 x 60 + 19 + 1 =
// 3,501 ("#501"), past 3,333, like those at (53.2, 22.4), (165.2, 67.2) and
// (109.2, 114.8) (1 + 8 x 60 + 19 + 1 = 501, 1 + 24 x 60 + 59 + 1 = 1,501,
// 1 + 41 x 60 + 39 + 1 = 2,501).
TEST(LargeFloorPicks, ThreeThousandSixHundredFootingsPastElement3333) {
  constexpr double kFloor = 31473.164;
  const std::vector<Edit> edits = {
      // 31,473.164 + 78.4 x 5.4 = 31,473.164 + 423.36
      {"追加 made 11 m deep", {{28.1f, 28.1f, "#001 根切 [-5.600]", false}}, "-11000", 31896.524, 109.2f, 44.8f},
      // 31,473.164 - 78.4 x 4.5 = 31,473.164 - 352.8
      {"追加 deleted", {{28.1f, 28.1f, "#001 根切 [-5.600]", false}}, nullptr, 31120.364, 109.2f, 44.8f},
      // 31,473.164 + 7.84 x 0.9
      {"footing 3,501 made 2 m deep", {{53.2f, 162.4f, "#501 F1 [-1.100]", true}}, "-2000", 31480.220, 53.2f, 22.4f},
      // 31,473.164 - 7.84 x 1.1
      {"footing 3,501 deleted", {{53.2f, 162.4f, "#501 F1 [-1.100]", true}}, nullptr, 31464.540, 109.2f, 114.8f},
      {"footing 501 made 2 m deep", {{53.2f, 22.4f, "#501 F1 [-1.100]", true}}, "-2000", 31480.220, 165.2f, 67.2f},
  };
  WindowRig w(Grid(3600));
  WithComputedFloorOne(w, [&](TFsz& f) {
    EXPECT_NEAR(Total(f), 31120.364, 0.002);
    ASSERT_NO_FATAL_FAILURE(ZoomTo(f, 26.7f, 26.7f, 32.3f, 40.7f));
    Extra(f, User{f}, OnCells(26.7f, 26.7f, 32.3f, 40.7f), "-5600");
    ASSERT_NEAR(Total(f), kFloor, 0.002);
    ASSERT_NO_FATAL_FAILURE(ZoomTo(f, 50, 160, 56, 165));
    ApplyEach(f, edits, kFloor);
    // The 根切リスト, 個別: the click selects the footing's line, and the
    // line emphasises it; the same by depth (深さ・総掘毎).
    f.RadioGroup2->clickItem(1);  // 根切線
    f.RadioGroup1->clickItem(1);  // 個別
    for (const bool byDepth : {false, true}) {
      SCOPED_TRACE(byDepth ? "深さ・総掘毎" : "個別");
      if (f.CheckBox6->isChecked() != byDepth) f.CheckBox6->click();
      ASSERT_NO_FATAL_FAILURE(ListLineEmphasised(f, 53.2f, 162.4f));
      EXPECT_NE(f.lbxListName->currentItem()->text().toStdString().find(byDepth ? "$501" : "501 F1 (-1100)"),
                std::string::npos);
    }
  });
  WithPlanWindow(w, [&](TFsz& f) {
    ASSERT_NEAR(Total(f), kFloor, 0.002);
    ApplyEach(f, {edits[0], edits[2]}, kFloor);
  });
}

// 深さ・総掘毎 on 2,000 footings: the line of the footing at (54.4, 68.4),
// element 24 x 45 + 19 + 1 = 1,100 ("$100"), is the one its click selects,
// and it emphasises that footing, not element 100 at (25.2, 5.6).
TEST(LargeFloorPicks, ListLinePastElement999) {
  WindowRig w(Grid(2000));
  WithComputedFloorOne(w, [&](TFsz& f) {
    ASSERT_NO_FATAL_FAILURE(ZoomTo(f, 50, 65, 58, 70));
    f.RadioGroup2->clickItem(1);  // 根切線
    f.RadioGroup1->clickItem(1);  // 個別
    if (!f.CheckBox6->isChecked()) f.CheckBox6->click();
    ASSERT_NO_FATAL_FAILURE(ListLineEmphasised(f, 54.4f, 68.4f));
    EXPECT_NE(f.lbxListName->currentItem()->text().toStdString().find("$100"), std::string::npos);
    // Every footing at one depth: one group, element 0 leading, then the
    // others in their order; the line the user selects, row 1,099, is the
    // footing's.
    EXPECT_EQ(f.lbxListName->currentRow(), 1099);
    f.lbxListName->setCurrentRow(0);
    f.lbxListName->setCurrentRow(1099);
    ExpectOutlinedAt(f, colours::Red, {{54.4f, 68.4f}});
    ASSERT_NO_FATAL_FAILURE(ZoomTo(f, 22, 3, 28, 8));
    ASSERT_NO_FATAL_FAILURE(ListLineEmphasised(f, 25.2f, 5.6f));
  });
}

// Ten 総掘 -2000 on 500 footings, each over the 2 x 2 footings of columns
// c, c + 1 and rows r, r + 1 (c = 1, 5, .. 17, r = 1, 5): 5.6 x 5.6 =
// 31.36 m2 dug 0.9 m deeper, 28.224 each: 4,339.764 + 282.24 = 4,622.004.
// By depth (深さ・総掘毎) each 総掘 lists its own four footings, 総掘#10 as
// well as 総掘#1.
TEST(LargeFloorPicks, TenMassExcavationsGrouped) {
  WindowRig w(Grid(500));
  WithComputedFloorOne(w, [&](TFsz& f) {
    for (int m = 0; m < 10; ++m) {
      SCOPED_TRACE(m + 1);
      const float c = static_cast<float>(1 + 4 * (m % 5)), r = static_cast<float>(1 + 4 * (m / 5));
      const float x0 = 2.8f * c - 1.3f, y0 = 2.8f * r - 1.3f, x1 = x0 + 5.6f, y1 = y0 + 5.6f;
      ASSERT_NO_FATAL_FAILURE(ZoomTo(f, x0, y0, x1, y1));
      Mass(f, User{f}, "垂直掘", OnCells(x0, y0, x1, y1), "-2000");
    }
    EXPECT_NEAR(Total(f), 4622.004, 0.002);
    f.RadioGroup1->clickItem(1);  // 個別
    if (!f.CheckBox6->isChecked()) f.CheckBox6->click();
    std::vector<std::string> lines;
    for (int k = 0; k < f.lbxListName->count(); ++k) lines.push_back(f.lbxListName->item(k)->text().toStdString());
    std::vector<int> members(11, 0);
    int pit = 0;
    for (const std::string& line : lines) {
      if (line.empty()) {
        pit = 0;
      } else if (line.rfind("総掘#", 0) == 0) {
        pit = std::stoi(line.substr(std::string("総掘#").size()));
        ASSERT_TRUE(pit >= 1 && pit <= 10) << line;
      } else if (pit > 0) {
        EXPECT_EQ(line.substr(0, line.find(' ')), "F1<#" + std::to_string(pit)) << line;
        ++members[static_cast<std::size_t>(pit)];
      }
    }
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(members[static_cast<std::size_t>(k)], 4) << "総掘#" << k;
  });
}

// Floors under 1,000 elements list and edit as before: the footing at
// (5.6, 5.6), row 2, column 2, is element 2k + 3.
TEST(LargeFloorPicks, SmallFloorsUnchanged) {
  struct Case {
    int n;
    double total;
    const char* line;
  };
  const Case cases[] = {
      {20, 178.068, "#013 F1 [-1.100]"},
      {100, 874.764, "#023 F1 [-1.100]"},
      {500, 4339.764, "#049 F1 [-1.100]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    WindowRig w(Grid(c.n));
    WithComputedFloorOne(w, [&](TFsz& f) {
      ASSERT_NEAR(Total(f), c.total, 0.002);
      ASSERT_NO_FATAL_FAILURE(ZoomTo(f, 3, 3, 8, 8));
      ApplyEach(f,
                {{"made 2 m deep", {{5.6f, 5.6f, c.line, true}}, "-2000", c.total + 7.056, 2.8f, 2.8f},
                 {"deleted", {{5.6f, 5.6f, c.line, true}}, nullptr, c.total - 8.624, 2.8f, 2.8f}},
                c.total);
    });
  }
}

}  // namespace
}  // namespace mirn::large_floor
