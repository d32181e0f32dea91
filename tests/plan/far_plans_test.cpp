// Plans turned off the axes and placed up to 5 km from the origin, driven
// through the plan window as a user drives them (zoomed in on the plan,
// sides picked on the frame lines, D調整 clicks) beside the same floor
// unturned at the origin, element by element.
//
// The floor: F1 footings (2.0 m square) A, its frame 6.0 m deep, and B =
// A + 9 u, 3.0 m deep. At the origin A's frame is 2 + 2 x (0.6 x 6.0 / 2
// + 0.5 = 2.3) = 6.6 m square (-3.3 .. 3.3), B's 2 + 2 x (0.3 x 3.0 / 2 +
// 0.5 = 0.95) = 3.9 m square (7.05 .. 10.95, -1.95 .. 1.95).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "plan/plan_modes.h"
#include "plan_user.h"
#include "plan_window_rig.h"
#include "support/test_support.h"

namespace mirn {
namespace {

using plan::TFsz;

const Placement kOrigin = {"origin", 0, 0, 0};

// The plan of a placement (the floor's frames, -6 .. 16 x -6 .. 6 in its
// own axes) zoomed in on as a user does it: Shift and a drag round it
// (at least 21 pixels across), again until it fills half the window.
void ZoomOntoPlan(TFsz& f, const User& u, const Placement& p) {
  std::vector<std::pair<float, float>> corners;
  for (const Corner& c : {Corner{-6, -6}, Corner{16, -6}, Corner{16, 6}, Corner{-6, 6}})
    corners.emplace_back(float(OnPlan(p, c).first), float(OnPlan(p, c).second));
  if (!ZoomOnto(f, u, corners, [] { return false; }))
    FAIL() << "the plan could not be zoomed in on; " << PixelsPerMetre(f) << " px/m";
}

// A side in the plan's own axes: its frame corners and a point of the
// frame line it is chosen on; cut 1 m past both corners.
struct LocalSide {
  Corner from, to, on;
};

std::vector<Side> SidesOn(const Placement& p, const std::vector<LocalSide>& local) {
  std::vector<Side> sides;
  for (const LocalSide& s : local) {
    const double dx = s.to.first - s.from.first, dy = s.to.second - s.from.second, len = std::hypot(dx, dy);
    const Corner a = OnPlan(p, {s.from.first - dx / len, s.from.second - dy / len});
    const Corner b = OnPlan(p, {s.to.first + dx / len, s.to.second + dy / len});
    const Corner on = OnPlan(p, s.on);
    sides.push_back({float(on.first), float(on.second), float(a.first), float(a.second), float(b.first),
                     float(b.second)});
  }
  return sides;
}

// A pit whose lower, left and upper sides lie on A's frame (half width h)
// and whose right side on B's (half width k).
std::vector<LocalSide> PitRound(double h, double k) {
  return {{{-h, -h}, {9 + k, -h}, {0, -h}},
          {{9 + k, -h}, {9 + k, h}, {9 + k, 0}},
          {{9 + k, h}, {-h, h}, {0, h}},
          {{-h, h}, {-h, -h}, {-h, 0}}};
}

// A pit on A's frame alone.
std::vector<LocalSide> PitRoundA(double h) {
  return {{{-h, -h}, {h, -h}, {0, -h}},
          {{h, -h}, {h, h}, {h, 0}},
          {{h, h}, {-h, h}, {0, h}},
          {{-h, h}, {-h, -h}, {-h, 0}}};
}

// What a floor holds, element by element.
struct Piece {
  std::string name;
  float depth, below, area;
  double perimeter;
  // Its volume: the area times the depth below the ground dug already.
  double Volume() const { return double(area) * (double(below) - depth); }
};

std::vector<Piece> Pieces(TFsz& f) {
  std::vector<Piece> out;
  for (const auto& e : f.Session().store->exca.excavation) {
    if (e.atri() == -1) continue;
    double perimeter = 0;
    for (int v = 0; v < e.ptnum(); ++v) {
      const int w = (v + 1) % e.ptnum();
      perimeter += std::hypot(double(e.x(w)) - e.x(v), double(e.y(w)) - e.y(v));
    }
    out.push_back({e.name(), e.Cdepth(), e.belowexca(), e.areattl(), perimeter});
  }
  return out;
}

// A's piece: the one element 6.0 m deep.
const Piece* DeepPiece(const std::vector<Piece>& pieces) {
  for (const Piece& p : pieces)
    if (std::fabs(p.depth + 6.0f) < 0.0005f) return &p;
  return nullptr;
}

// The areas of the pieces of mass excavation k added up.
double PitArea(const std::vector<Piece>& pieces, int k) {
  const std::string name = "総掘#" + std::to_string(k);
  double area = 0;
  for (const Piece& q : pieces)
    if (q.name == name || q.name.rfind(name + "*", 0) == 0) area += q.area;
  return area;
}

// The same elements, depths and shares as at the origin, each volume within
// 0.01 m3 or, where float coordinates hold less (a step of 0.000488 m from
// 4,096 m out), within its perimeter moved by one such step.
void ExpectSameAsAtOrigin(const std::vector<Piece>& far, const std::vector<Piece>& origin, const Placement& p) {
  const double r = std::hypot(p.ax, p.ay) + 20;
  const double step = std::ldexp(1.0, std::ilogb(r) - 23);
  ASSERT_EQ(far.size(), origin.size());
  for (std::size_t i = 0; i < far.size(); ++i) {
    SCOPED_TRACE("element " + std::to_string(i) + " " + origin[i].name);
    EXPECT_EQ(far[i].name, origin[i].name);
    EXPECT_FLOAT_EQ(far[i].depth, origin[i].depth);
    EXPECT_FLOAT_EQ(far[i].below, origin[i].below);
    const double within = std::max(0.01, std::fabs(origin[i].below - origin[i].depth) * origin[i].perimeter * step);
    EXPECT_NEAR(far[i].Volume(), origin[i].Volume(), within);
  }
}

void MakePit(TFsz& f, const User& u, const Placement& p, const char* kind, const std::vector<LocalSide>& sides,
             const char* depth) {
  f.ToolButtons[3]->click();  // 総掘
  ClickChoice(f, kind);
  PickSides(f, u, SidesOn(p, sides));
  ASSERT_EQ(Mode(f), plan::kModeMassPicked);
  u.Type(f.Edit3, depth);
  f.bbItem6->click();
  ASSERT_EQ(Mode(f), plan::kModeMass);
}

// 法面掘 pits round A (deeper than the pit) and B (shallower), the floor's
// first and one over an earlier pit, on floors turned and placed far out:
// element by element what the floor gives unturned at the origin, and A's
// piece widened by the standard width on the three sides picked on it.
//
// First pit, -4000 法面掘, sides on A's frame (h 3.3) and B's (k 1.95):
// A's piece lies 6.0 - 4.0 = 2.0 m below it: W = 0.3 x 2.0 / 2 + 0.5 =
// 0.8, standard width S = 0.6 x 2.0 / 2 + 0.5 = 1.1 (A 6.0 m deep), so
// (2 + 1.1 + 0.8) x (2 + 1.1 + 1.1) = 3.9 x 4.2 = 16.38 m2. The pit's
// outline moves out by 0.6 x 6.0 / 2 = 1.8 on A's sides and 0.3 x 3.0 / 2
// = 0.45 on B's: (3.3 + 1.8 + 10.95 + 0.45) x (2 x (3.3 + 1.8)) = 16.5 x
// 10.2 = 168.3 m2.
//
// Later pit: a -2500 垂直掘 pit on the same lines first (14.25 x 6.6 =
// 94.05 m2); A then lies 3.5 m below it (W 0.3 x 3.5 / 2 + 0.5 = 1.025, its
// frame 2.025 each way). A -4000 法面掘 on that frame alone gives A's piece
// the standard width on all four sides: 4.2 x 4.2 = 17.64 m2; its outline
// 2 x (2.025 + 1.8) = 7.65 square, 58.5225 m2, in a piece inside the first
// pit (3.3 + 3.825) x 6.6 = 47.025 m2 and one outside it.
TEST(FarPlans, SlopedPitsGiveWhatTheFloorGivesAtTheOrigin) {
  const Placement kFar[] = {
      kOrigin,
      {"t0.7-200m", 0.7, 200, -30},
      {"t2-80m", 2, 80, 12},
      {"t89.3-1km", 89.3, -700, 714},
      {"t117-1km", 117, 40, -1000},
      {"t359.3-5km", 359.3, 4990, 310},
      {"t2-5km", 2, -3100, 3900},
  };
  struct Run {
    std::vector<Piece> first, later;
  };
  Run atOrigin;
  const std::string& root = test::WrittenFixtures("far-slope-plans");
  for (const Placement& p : kFar) {
    SCOPED_TRACE(p.project);
    WindowRig w(WrittenProject{root + "/" + p.project});
    WithComputedFloorOne(w, [&](TFsz& f) {
      User u{f};
      ZoomOntoPlan(f, u, p);
      Run run;
      MakePit(f, u, p, "法面掘", PitRound(3.3, 1.95), "-4000");
      run.first = Pieces(f);
      f.bbItem1->click();  // 元に戻す
      f.bbEnd->click();
      MakePit(f, u, p, "垂直掘", PitRound(3.3, 1.95), "-2500");
      f.bbEnd->click();
      MakePit(f, u, p, "法面掘", PitRoundA(2.025), "-4000");
      run.later = Pieces(f);
      f.bbEnd->click();
      for (const auto& [pieces, area] : {std::pair{&run.first, 16.38f}, std::pair{&run.later, 17.64f}}) {
        const Piece* a = DeepPiece(*pieces);
        ASSERT_NE(a, nullptr);
        // Sides 4 m long held to 0.0005 m 5 km out: 0.005 m2.
        EXPECT_NEAR(a->area, area, 0.005f) << a->name;
      }
      EXPECT_NEAR(PitArea(run.first, 1), 168.3, 0.01);
      EXPECT_NEAR(PitArea(run.later, 1), 94.05, 0.01);
      EXPECT_NEAR(PitArea(run.later, 2), 58.5225, 0.01);
      if (&p == &kFar[0]) {
        atOrigin = run;
        return;
      }
      {
        SCOPED_TRACE("first pit");
        ExpectSameAsAtOrigin(run.first, atOrigin.first, p);
      }
      {
        SCOPED_TRACE("later pit");
        ExpectSameAsAtOrigin(run.later, atOrigin.later, p);
      }
    });
  }
}

// D調整 on the floor with the first pit (-5.1 .. 11.4 x -5.1 .. 5.1 in the
// plan's axes), moved along x and y, in the plan window opened again after
// the pit was made: the element under each click is the
// one the same click names at the origin; A's piece listed and set to
// -7.000 gives the floor the origin's elements.
//
// A's piece (-1.9 .. 2.0 x -2.1 .. 2.1 round A, 6.0 m deep) at (0.5, 0.5);
// the pit alone at (8, 4) (y 4 passes above A's piece); outside every
// element at (13, 0) and (0, 7).
TEST(FarPlans, DepthClicksNameTheElementUnderTheCursor) {
  const Placement kMoved[] = {
      kOrigin,
      {"x400", 0, 400, 0},
      {"x5km", 0, 5000, 0},
      {"y1km", 0, 0, 1000},
      {"t117-1km", 117, 40, -1000},
  };
  struct Click {
    Corner at;
    const char* shown;  // Edit5 at the origin
  };
  const Click kClicks[] = {
      {{0.5, 0.5}, " F1<#1 (-6.000)"},
      {{8, 4}, " 総掘#1 (-4.000)"},
      {{13, 0}, "  島部（対象外）"},
      {{0, 7}, "  島部（対象外）"},
      {{-0.5, -1.5}, " F1<#1 (-6.000)"},
  };
  std::vector<Piece> atOrigin;
  std::string listedAtOrigin;
  const std::string& root = test::WrittenFixtures("far-slope-plans");
  for (const Placement& p : kMoved) {
    SCOPED_TRACE(p.project);
    WindowRig w(WrittenProject{root + "/" + p.project});
    WithComputedFloorOne(w, [&](TFsz& f) {
      User u{f};
      ZoomOntoPlan(f, u, p);
      MakePit(f, u, p, "法面掘", PitRound(3.3, 1.95), "-4000");
      f.bbEnd->click();
    });
    // The window opened again on what it stored.
    WithPlanWindow(w, [&](TFsz& f) {
      ASSERT_TRUE(f.Session().Computed());
      User u{f};
      ZoomOntoPlan(f, u, p);
      f.ToolButtons[0]->click();  // D調整
      for (const Click& c : kClicks) {
        SCOPED_TRACE(std::to_string(c.at.first) + ", " + std::to_string(c.at.second));
        const Corner at = OnPlan(p, c.at);
        u.MoveTo(u.At(float(at.first), float(at.second)));
        EXPECT_EQ(f.Edit5->text().toStdString(), c.shown);
      }
      // A's piece chosen and set deeper.
      const Corner a = OnPlan(p, {0.5, 0.5});
      u.Click(u.At(float(a.first), float(a.second)));
      ASSERT_EQ(f.lbxListName->count(), 1);
      const std::string listed = f.lbxListName->item(0)->text().toStdString();
      EXPECT_NE(listed.find(" F1<#1 [-6.000]"), std::string::npos) << listed;
      u.Type(f.Edit3, "-7000");
      f.bbItem6->click();
      const std::vector<Piece> pieces = Pieces(f);
      const Piece* deeper = nullptr;
      for (const Piece& q : pieces)
        if (std::fabs(q.depth + 7.0f) < 0.0005f) deeper = &q;
      ASSERT_NE(deeper, nullptr);
      f.bbEnd->click();
      if (&p == &kMoved[0]) {
        atOrigin = pieces;
        listedAtOrigin = listed;
        return;
      }
      EXPECT_EQ(listed, listedAtOrigin);
      ExpectSameAsAtOrigin(pieces, atOrigin, p);
    });
  }
}

// Zoomed in step by step (Shift and a click) as far as the window lets: a
// plan 2 km and 5 km out reaches at least the pixels per metre the same
// plan reaches at the origin, where the box stops short of 30 times the
// window as before (the next step would pass it). Then a 法面掘 pit picked
// by hand there gives A's piece its 16.38 m2.
TEST(FarPlans, FarPlansZoomInAsFarAsAtTheOrigin) {
  const Placement kPlans[] = {kOrigin, {"x2km", 0, 2000, 0}, {"x5km", 0, 5000, 0}};
  double deepestAtOrigin = 0;
  const std::string& root = test::WrittenFixtures("far-slope-plans");
  for (const Placement& p : kPlans) {
    SCOPED_TRACE(p.project);
    WindowRig w(WrittenProject{root + "/" + p.project});
    WithComputedFloorOne(w, [&](TFsz& f) {
      User u{f};
      const double fitted = PixelsPerMetre(f);
      int steps = 0;
      while (u.ZoomIn() && steps < 200) ++steps;
      const double deepest = PixelsPerMetre(f);
      const QSize client = f.sbFszH->viewport()->size(), box = f.pbFszH->size();
      if (&p == &kPlans[0]) {
        deepestAtOrigin = deepest;
        EXPECT_LT(box.width(), 30 * client.width());
        EXPECT_GE(box.width() * 1.2, 30 * client.width() - 1);
        EXPECT_GT(deepest, 20 * fitted);
      } else {
        EXPECT_GE(deepest, deepestAtOrigin) << "fitted " << fitted << " px/m after " << steps << " steps";
      }
      f.ToolButtons[11]->click();  // 全図
      ZoomOntoPlan(f, u, p);
      MakePit(f, u, p, "法面掘", PitRound(3.3, 1.95), "-4000");
      const std::vector<Piece> pieces = Pieces(f);
      const Piece* a = DeepPiece(pieces);
      ASSERT_NE(a, nullptr);
      EXPECT_NEAR(a->area, 16.38f, 0.005f);
      f.bbEnd->click();
    });
  }
}

}  // namespace
}  // namespace mirn
