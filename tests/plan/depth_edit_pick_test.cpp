// D調整 where earlier steps made the ground: a 総掘 made shallower over a
// 追加 stays pickable wherever nothing else holds the click; the frame from
// below (下階) is never listed; a ground floor holding only a すき取 follows
// the basement; an older project visited and closed asks nothing. Driven
// through the plan window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cmath>
#include <string>
#include <vector>

#include "core/number_format.h"
#include "excavation/clip_outline.h"
#include "gathered_rows.h"
#include "ground_floor_steps.h"
#include "mass_picks.h"
#include "mass_steps.h"
#include "plan/editing_tools.h"
#include "plan/plan_hover.h"
#include "plan/recording_tool_controls.h"
#include "platform/files.h"
#include "app/project_commands.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn {
namespace {

using excavation::TExcaElementRec;
using plan::TFsz;

// The lines D調整 lists after a click at (x, y); the click again takes the
// line off (a second click on a listed member unlists it).
std::vector<std::string> ListedBy(TFsz& f, const User& u, float x, float y) {
  u.Click(u.At(x, y));
  std::vector<std::string> lines;
  for (int i = 0; i < f.lbxListName->count(); ++i) lines.push_back(f.lbxListName->item(i)->text().toStdString());
  if (!lines.empty()) u.Click(u.At(x, y));
  return lines;
}

// The name in a list line "#001 総掘#1 [-4.500]".
std::string NameIn(const std::string& line) {
  const auto a = line.find(' '), b = line.rfind(" [");
  return a == std::string::npos || b == std::string::npos ? line : line.substr(a + 1, b - a - 1);
}

// ---------------------------------------------------------------------------
// The six-depths project (F1 2.0 m square; frames A (0, 0) 1.2 m -1.5 .. 1.5
// square, B (9, 0) 2.0 m 7.2 .. 10.8 x -1.8 .. 1.8, C (18, 0) 3.0 m 3.9
// square 15.21 m2, D (0, 9) 4.0 m -2.1 .. 2.1 x 6.9 .. 11.1, E (9, 9) 5.5 m
// 5.85 .. 12.15 square, F (18, 9) 6.0 m 6.6 square 43.56 m2).
// 追加 5.0 m on B+E: 5.85 .. 12.15 x -1.8 .. 12.15; 追加 3.5 m on D+E:
// -2.1 .. 12.15 x 5.85 .. 12.15; 総掘 6.0 m on A+B+D+E: -2.1 .. 12.15 x
// -1.8 .. 12.15, 14.25 x 13.95 = 198.7875 m2.
const Box kBE{5.85f, -1.8f, 12.15f, 12.15f}, kDE{-2.1f, 5.85f, 12.15f, 12.15f}, kABDE{-2.1f, -1.8f, 12.15f, 12.15f};
// C and F stand outside: 15.21 x 3.0 + 43.56 x 6.0 = 45.63 + 261.36 = 306.99.
// The 総掘's area is held as 198.787 (198.7875 lies just below it as a
// float) and its volume taken from it.
// At 6.0 m every member and both 追加 lie shallower; the members stand
// under it as their 2.0 m bodies (tagged "<#1"), counting nothing: 198.787
// x 6.0 = 1,192.722 + 306.99 = 1,499.712.
constexpr float kPit6 = 1499.712f;
// The 総掘 made 4.5 m deep with 余掘再計算, counted as one drawn at 4.5 m:
// 198.787 x 4.5 = 894.5415; E comes back 5.5 - 4.5 = 1.0 m below it with
// the frame of that depth, W 0.5 round its body 8 .. 10 square: 7.5 .. 10.5
// square, 9.0 x 1.0 = 9.0; the 5.0 m 追加 comes back 0.5 m below it on the
// rest of its frame, running the 総掘's full height, in two pieces either
// side of x 9 round E: 87.885 - 9.0 = 78.885 x 0.5 = 39.4425; the 3.5 m 追加
// and A, B, D stay taken in. 894.5415 + 9.0 + 39.4425 + 306.99 = 1,249.974.
constexpr float kPit45 = 1249.974f;
// 5.0 m: 198.787 x 5.0 = 993.935; E 0.5 m below, W 0.5: 9.0 x 0.5 = 4.5;
// the 追加 at the 総掘's bottom counts nothing. 993.935 + 4.5 + 306.99 =
// 1,305.425.
constexpr float kPit5 = 1305.425f;
// The bodies of A and D under the 総掘 (counted elements, counting nothing).
bool InABody(float x, float y) { return x > -1 && x < 1 && ((y > -1 && y < 1) || (y > 8 && y < 10)); }

void MakeComeBack(TFsz& f) {
  User u{f};
  // Each side clicked on a frame line: B's and E's for B+E, E's and D's
  // for D+E, then the two 追加's for the 総掘.
  Extra(f, u, Round(kBE.x0, kBE.y0, kBE.x1, kBE.y1, 8, 10, 8, 10), "-5000");
  Extra(f, u, Round(kDE.x0, kDE.y0, kDE.x1, kDE.y1, 8, 10, 8, 9), "-3500");
  ASSERT_NO_FATAL_FAILURE(MakeMass(f, {Round(kABDE.x0, kABDE.y0, kABDE.x1, kABDE.y1, 9, 3, 4, 9), "-6000"}));
  f.bbEnd->click();
  ASSERT_NEAR(Total(f), kPit6, 0.002);
  // Picked where the two rays meet its own sides.
  ASSERT_NO_FATAL_FAILURE(PitDepth(f, 3, 4, 1, "余掘再計算", "-4500"));
  ASSERT_NEAR(Total(f), kPit45, 0.002);
  f.bbEnd->click();
}

// Clicks over the 総掘 left of the 追加 (x -2.1 .. 5.85): each lists the
// 総掘 alone, or the body of A or D where the click falls in one. Returns
// how many listed the 総掘 (94: 6 of the 100 fall in A's or D's body).
int PitListedOnGrid(TFsz& f) {
  User u{f};
  f.ToolButtons[0]->click();  // D調整
  int listed = 0;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j) {
      const float x = -1.7f + 0.8f * static_cast<float>(i), y = -1.5f + 1.45f * static_cast<float>(j);
      const auto lines = ListedBy(f, u, x, y);
      const std::string name = lines.size() == 1 ? NameIn(lines[0]) : "";
      EXPECT_EQ(name, InABody(x, y) ? "F1<#1" : "総掘#1") << x << ", " << y;
      listed += name == "総掘#1";
    }
  f.bbEnd->click();
  return listed;
}

// Where the pick lists an element it lists what it did: the 追加's part
// under the 総掘 ("根切<#1") and E made again under it.
struct Pick {
  float x, y;
  const char* name;
};
const Pick kKeptPicks[] = {
    {7, 0, "根切<#1"},   // the 追加's piece 5.85 .. 9: both rays end on its sides
    {8.5f, 11, "根切<#1"},  // the same piece above E
    {9, 9, "F1<#1"},     // E's frame 7.5 .. 10.5 square
    {-1, 13, nullptr},  // above the 総掘: nothing
};

void ExpectKeptPicks(TFsz& f) {
  User u{f};
  f.ToolButtons[0]->click();
  for (const Pick& p : kKeptPicks) {
    const auto lines = ListedBy(f, u, p.x, p.y);
    if (!p.name) {
      EXPECT_TRUE(lines.empty()) << p.x << ", " << p.y;
      continue;
    }
    ASSERT_EQ(lines.size(), 1u) << p.x << ", " << p.y;
    EXPECT_EQ(NameIn(lines[0]), p.name) << p.x << ", " << p.y;
  }
  f.bbEnd->click();
}

TEST(DepthEditPick, PitPickedInsideAfterItsComeBack) {
  WindowRig w("project-six-depths");
  WithComputedFloorOne(w, [&](TFsz& f) {
    ASSERT_NO_FATAL_FAILURE(MakeComeBack(f));
    EXPECT_EQ(PitListedOnGrid(f), 94);
    ExpectKeptPicks(f);
    // Picked where nothing but the 総掘 holds the click: its depth changes
    // and 元に戻す brings the come-back again.
    ASSERT_NO_FATAL_FAILURE(PitDepth(f, 0, 4, 1, "余掘再計算", "-5000"));
    EXPECT_NEAR(Total(f), kPit5, 0.002);
    f.bbItem1->click();  // 元に戻す
    EXPECT_NEAR(Total(f), kPit45, 0.002);
    f.bbEnd->click();
    // After a floor visit, zoomed in as the user zooms.
    ASSERT_NO_FATAL_FAILURE(GoToFloor(f, 2));
    ASSERT_NO_FATAL_FAILURE(GoToFloor(f, 1));
    User u{f};
    for (int k = 0; k < 2; ++k) ASSERT_TRUE(u.ZoomIn());
    EXPECT_EQ(PitListedOnGrid(f), 94);
  });
  // Opened again: the same picks.
  WithPlanWindow(w, [&](TFsz& f) {
    EXPECT_NEAR(Total(f), kPit45, 0.002);
    EXPECT_EQ(PitListedOnGrid(f), 94);
    ExpectKeptPicks(f);
  });
}

// The floor's list after the come-back turned by a degree and moved 4.5 km
// out: the element under each click is the one under it at the origin.
TEST(DepthEditPick, PitPickedOnATurnedPlanFarOut) {
  WindowRig w("project-six-depths");
  std::vector<TExcaElementRec> list;
  plan::TFszStore store(1);
  WithComputedFloorOne(w, [&](TFsz& f) {
    ASSERT_NO_FATAL_FAILURE(MakeComeBack(f));
    list = f.Session().store->exca.excavation;
    store.grid = f.Session().store->grid;  // the reference line of D調整 lies by the grid
  });
  const double t = 3.141592653589793 / 180, ox = 4500, oy = -3200;
  auto turn = [&](double x, double y, float& tx, float& ty) {
    tx = static_cast<float>(ox + x * std::cos(t) - y * std::sin(t));
    ty = static_cast<float>(oy + x * std::sin(t) + y * std::cos(t));
  };
  for (auto& e : list)
    for (int v = 0; v < e.ptnum(); ++v) {
      float x, y;
      turn(e.x(v), e.y(v), x, y);
      e.set_point(v, x, y);
    }
  for (auto& p : store.grid.GridPoints) {
    float x, y;
    turn(p.X() + p.DX(), p.Y() + p.DY(), x, y);
    p.SetX(x), p.SetY(y), p.SetDX(0), p.SetDY(0);
  }
  store.exca.excavation = list;
  store.exca.ListResized();
  store.view.PlanScale = 0.02f;  // 20 px/m, the click's point 2 m .. about the origin's pixel 200, 400
  plan::RecordingToolControls ui;
  plan::SetDefaultRefLine(store);
  // The click at plan point p: the view moved so that p falls on a pixel.
  auto elementAt = [&](float px, float py) {
    ViewAround(store.view, px, py);
    plan::ShowElementAt(store, ui, 200, 400);
    const int i = store.ui.HoverElement;
    return i < 0 || i >= static_cast<int>(list.size()) ? std::string() : list[static_cast<std::size_t>(i)].name();
  };
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j) {
      const float lx = -1.7f + 0.8f * static_cast<float>(i), ly = -1.5f + 1.45f * static_cast<float>(j);
      float x, y;
      turn(lx, ly, x, y);
      EXPECT_EQ(elementAt(x, y), InABody(lx, ly) ? "F1<#1" : "総掘#1") << lx << ", " << ly;
    }
  for (const Pick& p : kKeptPicks) {
    float x, y;
    turn(p.x, p.y, x, y);
    EXPECT_EQ(elementAt(x, y), p.name ? p.name : "") << p.x << ", " << p.y;
  }
  plan::ClearRefLine();
}

// ---------------------------------------------------------------------------
// Ground floors over a basement (see ground_floor_test.cpp): the sample's
// frame from below 235.9192 m2 with two notches of 5.24 x 0.33 = 1.7292 m2
// outside it; the partial basement's two squares -3.38 .. 3.38 and 2.62 ..
// 9.38, 90.8176 m2.
const FrameAt kSampleOver{-3.38f, -3.38f, 15.38f, 9.38f, {{0, -3.38f}, {15.38f, 0}, {0, 9.38f}, {-3.38f, 0}}};
const FrameAt kPartialOver{-3.38f, -3.38f, 9.38f, 9.38f, {{0, -3.38f}, {9.38f, 6}, {6, 9.38f}, {-3.38f, 0}}};

// A 総掘 (tool 3) or 追加 (tool 2, 対象項目 item) picked at the corners of
// the frame, the depth typed and computed, then 入力終了.
void FrameAtCorners(TFsz& f, int tool, int item, const FrameAt& frame, const char* depth) {
  User u{f};
  f.ToolButtons[tool]->click();
  if (tool == 2) {
    f.ComboBox2->setCurrentIndex(item);
    f.ComboBox2Change();
  }
  u.PickAtCorners(frame, 0);
  u.Type(f.Edit3, depth);
  f.bbItem6->click();
  f.bbEnd->click();
}

double GatheredSum(WindowRig& w) {
  test::ScopedDialogs quiet;  // the gathering asks nothing
  return RowsSum(GatheredExcavationRows(w, kGroundFloor));
}

struct BelowClicks {
  const char* fixture;
  FrameAt over;                   // the 総掘 over the basement's contour
  float counted;                  // m3 of it at 1.0 m
  std::vector<Pick> refused;      // clicks that hit the frame from below
  std::vector<Pick> listed;       // clicks that list a 総掘 piece
  float deeper;                   // m3 once those are made 2.0 m deep
};

const BelowClicks kBelowClicks[] = {
    // 2 x 1.729 = 3.458, the notches being all the 総掘 counts. In the
    // upper notch both rays end on the frame from below, which the pick
    // names; in the lower one they end on the 総掘. Made 2.0 m deep: 2 x
    // 1.729 x 2.0 = 6.916.
    {"project-multi-lzh", kSampleOver, 3.458f, {{6, 9.2f, nullptr}, {4, 9.2f, nullptr}}, {{6, -3.2f, "総掘#1"}}, 6.916f},
    // The two 6 x 6 squares the basement left, 72.000; made 2.0 m deep,
    // 72 x 2.0 = 144.000.
    {"project-partial-basement",
     kPartialOver,
     72.0f,
     {{0, 0, nullptr}, {6, 6, nullptr}, {3, 3, nullptr}},
     {{6, -0.5f, "総掘#1"}, {-0.5f, 6, "総掘#1"}},
     144.0f},
};

// D調整 clicks over the frame from below are refused with a message, again
// and again, before and after clicks that list a 総掘; what is listed takes
// the depth and the frame from below counts nothing, in the window, after a
// reopening and in 集計.
TEST(DepthEditPick, FrameFromBelowNeverListed) {
  for (const BelowClicks& c : kBelowClicks) {
    SCOPED_TRACE(c.fixture);
    WindowRig w(c.fixture);
    WithPlanWindow(w, [&](TFsz& f) {
      User u{f};
      ASSERT_NO_FATAL_FAILURE(ComputeGroundFloor(f));
      const double below = BelowArea(f);
      ASSERT_NO_FATAL_FAILURE(FrameAtCorners(f, 3, 0, c.over, "-1000"));
      ASSERT_NEAR(Total(f), c.counted, 0.0005);
      f.ToolButtons[0]->click();  // D調整
      for (int round = 0; round < 2; ++round)
        for (const Pick& p : c.refused) {
          w.rig.dialogs->Expect(DialogResult::Ok, plan::kBelowFrameDepthMessage);
          EXPECT_TRUE(ListedBy(f, u, p.x, p.y).empty()) << p.x << ", " << p.y;
        }
      for (const Pick& p : c.listed) {
        u.Click(u.At(p.x, p.y));
        ASSERT_GE(f.lbxListName->count(), 1);
        const std::string name = NameIn(f.lbxListName->item(f.lbxListName->count() - 1)->text().toStdString());
        EXPECT_EQ(name.rfind(p.name, 0), 0u) << name;  // 総掘#1 or its piece 総掘#1*
      }
      w.rig.dialogs->Expect(DialogResult::Ok, plan::kBelowFrameDepthMessage);
      u.Click(u.At(c.refused[0].x, c.refused[0].y));
      EXPECT_EQ(f.lbxListName->count(), static_cast<int>(c.listed.size()));
      u.Type(f.Edit3, "-2000");
      f.bbItem6->click();  // disabled while nothing is listed
      EXPECT_NEAR(Total(f), c.deeper, 0.0005);
      EXPECT_NEAR(BelowArea(f), below, 0.001);
      f.bbEnd->click();
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, 1));
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
      EXPECT_NEAR(Total(f), c.deeper, 0.0005);
    });
    WithPlanWindow(w, [&](TFsz& f) {
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
      EXPECT_NEAR(Total(f), c.deeper, 0.0005);
    });
    EXPECT_NEAR(GatheredSum(w), c.deeper, 0.002);
  }
}

// ---------------------------------------------------------------------------
// すき取 -300 on the sample's ground floor over the outer edges of 基礎's
// frames, 18.76 x 12.76 = 239.3776 m2 x 0.3 = 71.813 m3, the floor's total
// 0.000. On 基礎 D調整 of F1 at (0, 0) with 余掘再計算: to 4.0 m, W 0.3 x
// 4.0 / 2 + 0.5 = 1.1 round its 2.4 m body, 4.6 m square; to 5.6 m, W 0.6 x
// 5.6 / 2 + 0.5 = 2.18, 6.76 m square again.

// What the ground floor shows after each D調整 of F1 at (0, 0) on 基礎
// (4.0, 5.6 and 4.0 m, each with 余掘再計算), then with a 総掘 -1000 over
// the contour, and after a reopening.
struct Followed {
  std::vector<double> below;  // m2 of the frame from below after each step
  std::vector<float> totals;
  float pit = 0, reopened = 0;
  double reopenedBelow = 0;
};

// Without a すき取 the ground floor is visited uncomputed, and computed only
// for the 総掘.
Followed FollowBasement(bool strip) {
  const std::vector<std::string> kWholeStrip = {"すき取 239.378"};
  const std::vector<std::string> strips = strip ? kWholeStrip : std::vector<std::string>{};
  Followed out;
  WindowRig w;
  WithPlanWindow(w, [&](TFsz& f) {
    User u{f};
    ASSERT_NO_FATAL_FAILURE(ComputeGroundFloor(f));
    EXPECT_NEAR(BelowArea(f), 235.9192, 0.001);
    if (strip) {
      ASSERT_NO_FATAL_FAILURE(FrameAtCorners(f, 2, 6, kOuterEdges, "-300"));
    }
    for (const char* depth : {"-4000", "-5600", "-4000"}) {
      SCOPED_TRACE(depth);
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, 1));
      SetDepth(f, u, 0, 0, 1, depth);
      f.bbEnd->click();
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
      out.below.push_back(BelowArea(f));
      out.totals.push_back(Total(f));
      EXPECT_EQ(Strips(f), strips);
      EXPECT_EQ(f.Session().Computed(), strip);
    }
    if (!strip) {
      ASSERT_NO_FATAL_FAILURE(Compute(f));
    }
    // Its sides clicked on the frames of the corners other than (0, 0).
    const FrameAt contour{-3.38f, -3.38f, 15.38f, 9.38f, {{12, -3.38f}, {15.38f, 0}, {0, 9.38f}, {-3.38f, 6}}};
    ASSERT_NO_FATAL_FAILURE(FrameAtCorners(f, 3, 0, contour, "-1000"));
    out.pit = Total(f);
    EXPECT_EQ(Strips(f), strips);
  });
  WithPlanWindow(w, [&](TFsz& f) {
    ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
    out.reopened = Total(f);
    out.reopenedBelow = BelowArea(f);
    EXPECT_EQ(Strips(f), strips);
  });
  return out;
}

// A ground floor holding only a すき取 takes the frame from below afresh
// after the basement changed, both ways, as the floor without one does, and
// keeps its すき取. F1's frame 6.76 m square gives 235.9192 m2; made 4.6 m
// square it leaves part of the corner round (0, 0) outside the contour. The
// 総掘 then counts what the smaller frame from below leaves of the contour's
// 18.76 x 12.76 = 239.3776 m2, 1.0 m deep.
TEST(DepthEditPick, StrippingFloorFollowsTheBasement) {
  const Followed plain = FollowBasement(false);
  const Followed stripped = FollowBasement(true);
  ASSERT_EQ(plain.below.size(), 3u);
  ASSERT_EQ(stripped.below.size(), 3u);
  EXPECT_LT(plain.below[0], 235.9192 - 1);
  EXPECT_NEAR(plain.below[1], 235.9192, 0.001);
  EXPECT_NEAR(plain.below[2], plain.below[0], 0.001);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(stripped.below[i], plain.below[i], 0.001) << i;
    EXPECT_FLOAT_EQ(stripped.totals[i], 0.0f) << i;  // the すき取 is no excavation
  }
  EXPECT_NEAR(plain.pit, 239.3776 - plain.below[2], 0.002);
  EXPECT_NEAR(stripped.pit, plain.pit, 0.0005);
  EXPECT_NEAR(stripped.reopened, plain.pit, 0.0005);
  EXPECT_NEAR(stripped.reopenedBelow, plain.below[2], 0.001);
}

// ---------------------------------------------------------------------------
// A project saved before the 追加 outlines were kept: floor 1 computed and
// saved (上書保存), its copy without any EAddFrame<n>.mrn opened. Earth Work
// opened and closed, twice, writes no outline file, and 終了 asks only
// whether to end. A 追加 then writes its outline (4 + 1,900 bytes), and a
// floor that had one keeps its file, empty (4 bytes of count 0), after
// 初期化.
TEST(DepthEditPick, OlderProjectVisitedAndClosedAsksNothing) {
  {
    WindowRig w("project-multi");
    WithComputedFloorOne(w, [](TFsz&) {});
    w.rig.fileScript.push_back([](TFileForm& form) { form.Press(form.bt_File21); });
    w.rig.window->mn_Smn_121Click();
    ASSERT_EQ(w.rig.St().FileResult, 1);
    const std::string older = w.rig.projects + "/older";
    ASSERT_TRUE(files::CreateFolder(older));
    for (const auto& name : test::FileNames(w.project)) {
      if (files::FolderExists(w.project + "/" + name) || name.rfind("EAddFrame", 0) == 0) continue;
      ASSERT_TRUE(files::CopyFile(w.project + "/" + name, older + "/" + name)) << name;
    }
    w.project = older;
    w.rig.ScriptOpen(older);
    w.rig.window->mn_Smn_102Click();
    ASSERT_EQ(w.rig.St().ProjectDir, older);
    const std::string outline = w.Work() + "/EAddFrame1.mrn";
    ASSERT_FALSE(files::FileExists(outline));
    for (int visit = 0; visit < 2; ++visit) {
      WithPlanWindow(w, [](TFsz& f) { EXPECT_TRUE(f.Session().Computed()); });
      EXPECT_FALSE(files::FileExists(outline));
    }
    w.rig.dialogs->Expect(test::Warn(DialogResult::Yes, kExitQuestion, DialogButtons::YesNo));
    EXPECT_TRUE(w.rig.window->close());
  }
  WindowRig w("project-multi");
  const std::string outline = w.Work() + "/EAddFrame1.mrn";
  WithComputedFloorOne(w, [&](TFsz& f) { Extra(f, User{f}, Around(Box{-3.38f, -3.38f, 3.38f, 3.38f}), "-6000"); });
  const auto one = files::ReadFile(outline);
  ASSERT_TRUE(one.has_value());
  ASSERT_EQ(one->size(), 4u + 1900u);
  EXPECT_EQ((*one)[0], 1);
  WithPlanWindow(w, [&](TFsz& f) {
    w.rig.dialogs->Expect(DialogResult::Yes, TFsz::kInitialiseQuestion);
    f.ToolButtons[9]->click();  // 初期化
  });
  EXPECT_EQ(files::ReadFile(outline), Bytes({0, 0, 0, 0}));
}

}  // namespace
}  // namespace mirn
