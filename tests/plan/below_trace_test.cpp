// The frames a floor hands to the floor above trace every counted element,
// whatever a 総掘 cut; a 総掘 over part of the building changes only the
// ground under it; the backfill note pairs each body frame with its own
// frame from below.
//
// The sample's frames of 基礎 (first computed 1,314.812 m3): F1 round (0, 0)
// and (12, 0) -3.38..3.38 and 8.62..15.38 x -3.38..3.38 at 5.6 m (45.6976
// m2 each), round (0, 6) and (12, 6) 3.38..9.38 high (40.56); F2 round (6,
// 0) 3.38..8.62 x -3.05..3.05 at 5.5 m (31.964), round (6, 6) 3.05..9.05
// (31.44). Their outer edges -3.38..15.38 x -3.38..9.38: 18.76 x 12.76 =
// 239.3776 m2, less a notch 5.24 x 0.33 = 1.7292 beside each F2.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <string>
#include <vector>

#include "excavation/contour_tracing.h"
#include "excavation/polygon_oracle.h"
#include "excavation/turned_floors.h"
#include "gathered_rows.h"
#include "ground_floor_steps.h"
#include "mass_picks.h"

namespace mirn {
namespace {

using excavation::TExcaElementRec;
namespace oracle = excavation::oracle;

// 総掘 6.0 m on 3.38..15.38 x -3.38..3.05 (12.0 x 6.43 = 77.16 m2): its left
// side along F1 (0, 0)'s frame, its upper side along F2's and inside F1 (12,
// 0)'s, its lower side below F2's; F1 (12, 0)'s strip 8.62..15.38 x
// 3.05..3.38 (6.76 x 0.33 = 2.2308) lies outside it.
const Box kPitBox{3.38f, -3.38f, 15.38f, 3.05f};
const std::vector<Side> kPit = Round(3.38f, -3.38f, 15.38f, 3.05f, 12, 0, 6, 0);
// 追加 8.0 m on F1 (12, 0)'s frame.
const std::vector<Side> kOnRightF1 = Round(8.62f, -3.38f, 15.38f, 3.38f, 10, 0, 10, 0);

// 追加 with 対象項目 item (6 すき取, 0 根切) on the frame at the depth (mm).
void FreeFrame(TFsz& f, int item, const FrameAt& frame, const char* depth) {
  User u{f};
  f.ToolButtons[2]->click();
  f.ComboBox2->setCurrentIndex(item);
  f.ComboBox2Change();
  u.PickAtCorners(frame, 0);
  u.Type(f.Edit3, depth);
  f.bbItem6->click();
  ASSERT_EQ(Mode(f), plan::kModeFrame);
  f.bbEnd->click();
}

std::vector<TExcaElementRec> Counted(TFsz& f) {
  std::vector<TExcaElementRec> out;
  for (const auto& e : f.Session().store->exca.excavation)
    if (e.atri() != -1 && e.ptnum() > 2 && e.CPart() != excavation::kPartStripping) out.push_back(e);
  return out;
}

TExcaElementRec Rectangle(const Box& b, float depth) {
  return excavation::rig::Element("", excavation::rig::Rect(b.x0, b.y0, b.x1, b.y1), depth);
}

oracle::BArea UnionOf(const std::vector<TExcaElementRec>& list) {
  std::vector<oracle::BPolygon> polys;
  for (const auto& e : list) polys.push_back(oracle::ToBoost(e));
  return oracle::Union(polys);
}

// The area of either that the other leaves out.
double Apart(const oracle::BArea& a, const oracle::BArea& b) {
  oracle::BArea l, r;
  oracle::bg::difference(a, b, l);
  oracle::bg::difference(b, a, r);
  return oracle::AreaOf(l) + oracle::AreaOf(r);
}

// The frame from below traced round elements that meet along sides, the
// first one's lowest vertex (the start) on one line with the next one's
// side: one frame, the union of them all. Left 0..3 x 0..6 (18), the pit
// 3..10 x 0..5 (35) listed first, on it 3..6 x 5..8 (9) and 10..12 x
// 2..5 (6): 68 m2; the same 2 km out, and turned 1 degree there.
TEST(BelowTrace, OneFrameRoundElementsMeetingAlongSides) {
  using excavation::rig::Element;
  using excavation::rig::Rect;
  struct Case {
    double degrees, ox, oy;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{0, 2000, -1500}, Case{1, 2000, -1500}}) {
    SCOPED_TRACE(std::to_string(c.degrees) + " degrees at " + std::to_string(c.ox));
    const double t = c.degrees * excavation::rig::kPi / 180, ox = c.ox, oy = c.oy;
    auto turned = [&](std::vector<excavation::rig::Pt> pts) {
      for (auto& p : pts)
        p = excavation::rig::At(ox + p.x * std::cos(t) - p.y * std::sin(t), oy + p.x * std::sin(t) + p.y * std::cos(t));
      return pts;
    };
    excavation::ExcavationGroup g;
    g.excavation = {Element("総掘#1", turned(Rect(3, 0, 10, 5)), -6, excavation::kPartMass),
                    Element("F1", turned(Rect(0, 0, 3, 6)), -5.6f), Element("F2", turned(Rect(3, 5, 6, 8)), -5.5f),
                    Element("F3", turned(Rect(10, 2, 12, 5)), -5.5f)};
    g.ExcaCount = 4;
    g.MakeExcaFrames = 1;
    excavation::TraceExcaContours(g, {});
    ASSERT_EQ(g.ExcaFrameCount, 1);
    // Computed apart from the tracer: the union's slabs between the x of the vertices.
    const excavation::turned::slabs::Q origin{ox, oy};
    std::vector<excavation::turned::slabs::Outline> outlines;
    for (const auto& e : g.excavation) outlines.push_back(excavation::turned::slabs::Of(e, origin));
    std::vector<const excavation::turned::slabs::Outline*> all;
    for (const auto& o : outlines) all.push_back(&o);
    EXPECT_NEAR(excavation::turned::slabs::UnionArea(all), 68.0, 0.01);
    EXPECT_NEAR(g.excaFrame[0].areattl(), 68.0, 0.01);
    if (c.degrees == 0) {
      EXPECT_LT(Apart(UnionOf({g.excaFrame[0]}), UnionOf(g.excavation)), 0.01);
    }
  }
}

// The 総掘 over part of the sample's building, alone or over a 追加, then
// the floor above computed.
TEST(BelowTrace, PitOverPartOfTheBuildingThenTheFloorAbove) {
  struct Case {
    const char* what;
    bool extra;
    double total;
  };
  const Case cases[] = {
      // Under the pit F1 (12, 0)'s 43.4668 goes from 5.6 to 6.0, F2's
      // 31.964 from 5.5, the notch 1.7292 from nothing: 1,314.812 +
      // 43.4668 x 0.4 + 31.964 x 0.5 + 1.7292 x 6.0 = 1,314.812 + 17.38672
      // + 15.982 + 10.3752 = 1,358.55592; F1's strip stays at 5.6.
      {"総掘 alone", false, 1358.556},
      // 追加 45.6976 x (8.0 - 5.6) = 109.67424 first: 1,424.48624; under
      // the pit F2 and the notch as above: 1,424.48624 + 15.982 + 10.3752 =
      // 1,450.84344 (the 追加 counts 8.0 under it too).
      {"追加 8.0 then 総掘", true, 1450.843},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowRig w;
    std::vector<TExcaElementRec> pitFloor;
    WithComputedFloorOne(w, [&](TFsz& f) {
      User u{f};
      ASSERT_NEAR(Total(f), 1314.812, 0.0005);
      std::vector<TExcaElementRec> frames;
      for (const auto& e : Counted(f))
        if (e.Cdepth() < 0) frames.push_back(e);
      const double firstUnion = oracle::UnionByDepth(frames);
      if (c.extra) {
        Extra(f, u, kOnRightF1, "-8000");
        frames.push_back(Rectangle({8.62f, -3.38f, 15.38f, 3.38f}, -8.0f));
      }
      Mass(f, u, "垂直掘", kPit, "-6000");
      frames.push_back(Rectangle(kPitBox, -6.0f));
      EXPECT_NEAR(Total(f), c.total, 0.0015);
      // Element by element, what the 追加 and the 総掘 added: the ground
      // counted once at the deepest bottom over it (the floor's first total
      // stands 0.005 m3 above the library's, 1,314.807).
      EXPECT_NEAR(Total(f) - 1314.812, oracle::UnionByDepth(frames) - firstUnion, 0.0015);
      EXPECT_LT(Apart(UnionOf(Counted(f)), UnionOf(frames)), 0.01);
      pitFloor = f.Session().store->exca.excavation;
    });
    // Opened again: the floor as saved.
    WithPlanWindow(w, [&](TFsz& f) {
      ASSERT_TRUE(f.Session().Computed());
      EXPECT_NEAR(Total(f), c.total, 0.0015);
      EXPECT_TRUE(f.Session().store->exca.excavation == pitFloor);

      const auto counted = Counted(f);
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
      const auto& g = f.Session().store->exca;
      // One frame from below, the union of the counted elements:
      // 239.3776 - 1.7292 = 237.6484 (the pit fills the lower notch).
      ASSERT_EQ(g.FrameBelowCount, 1);
      EXPECT_NEAR(g.excavation[0].areattl(), 237.6484, 0.001);
      EXPECT_LT(Apart(UnionOf({g.excavation[0]}), UnionOf(counted)), 0.01);
      ASSERT_NO_FATAL_FAILURE(Compute(f));
      EXPECT_FLOAT_EQ(Total(f), 0.0f);
      // The body frame 80.69 m2 (the building's own outline, worked in the
      // すき取 tests) at 4.0 m: (237.6484 - 80.69) x -4.0 = -627.8336.
      const std::vector<std::string> note = {" (237.65m2 x -4.00m) - (80.69m2 x -4.00m) = -627.83m3 "};
      EXPECT_EQ(Note(f), note);
      // 追加 1.0 m on the outer edges digs only the upper notch: 239.3776 -
      // 237.6484 = 1.7292 m2 x 1.0.
      ASSERT_NO_FATAL_FAILURE(FreeFrame(f, 0, kOuterEdges, "-1000"));
      EXPECT_NEAR(Total(f), 1.729, 0.0015);
      ASSERT_NO_FATAL_FAILURE(FreeFrame(f, 6, kOuterEdges, "-300"));
      EXPECT_NEAR(Total(f), 1.729, 0.0015);  // すき取 counts apart
      EXPECT_EQ(Note(f), note);
    });
    const auto rows = GatheredExcavationRows(w, kGroundFloor);
    EXPECT_NEAR(RowsSum(rows), 1.729, 0.0015);
  }
}

// A すき取 or 追加 drawn on B1F/1G stands before the frame from below in the
// list: the note and the backfill figures stay those of the frame from
// below and the body frame. Without a 総掘 the frame from below is 239.3776
// - 2 x 1.7292 = 235.9192: (235.9192 - 80.69) x -4.0 = -620.9168, and
// 235.9192 x -4.0 = -943.6768 stored as the volume below.
TEST(BelowTrace, NotePairsEachBodyFrameWithItsFrameFromBelow) {
  const std::vector<std::string> note = {" (235.92m2 x -4.00m) - (80.69m2 x -4.00m) = -620.92m3 "};
  for (const int item : {6, 0}) {
    SCOPED_TRACE(item == 6 ? "すき取" : "追加");
    WindowRig w;
    WithComputedFloorOne(w, [&](TFsz& f) {
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
      ASSERT_NO_FATAL_FAILURE(Compute(f));
      EXPECT_EQ(Note(f), note);
      ASSERT_NO_FATAL_FAILURE(FreeFrame(f, item, kOuterEdges, "-300"));
      const auto& g = f.Session().store->exca;
      ASSERT_NE(g.excavation[0].CPart(), excavation::kPartBelow);
      EXPECT_EQ(Note(f), note);
      // Through a floor visit: the backfill file as stored.
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, 1));
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
      ASSERT_EQ(g.BodyFrameCount, 1);
      EXPECT_NEAR(g.ExcaVolBelow[0], -943.6768, 0.001);
      EXPECT_NEAR(g.BodyAreaBelow[0], 80.69, 0.001);
      EXPECT_EQ(Note(f), note);
    });
  }
}

// F1 (12, 0)'s strip outside the 総掘 (6.76 x 0.33 = 2.2308 at 5.6 m)
// stays through D調整 of the 総掘 and its 削除; made 7.0 m deep the 総掘 adds
// 77.16 x 1.0: 1,358.556 + 77.16 = 1,435.716, and the floor above still
// takes one frame from below, 237.6484 m2.
TEST(BelowTrace, StripOutsideThePitStaysThroughItsDepthAndDeletion) {
  for (const bool deleted : {false, true}) {
    SCOPED_TRACE(deleted ? "削除" : "D調整 -7000");
    WindowRig w;
    WithComputedFloorOne(w, [&](TFsz& f) {
      User u{f};
      Mass(f, u, "垂直掘", kPit, "-6000");
      if (deleted) {
        f.ToolButtons[0]->click();  // D調整
        u.ClickShown(12, -2);
        f.RadioGroup7->clickItem(2);  // 削除
        f.bbItem6->click();
      } else {
        ASSERT_NO_FATAL_FAILURE(PitDepth(f, 12, -2, 1, "余掘現状維持", "-7000"));
        EXPECT_NEAR(Total(f), 1435.716, 0.0015);
      }
      f.bbEnd->click();
      const oracle::BArea strip = UnionOf({Rectangle({8.62f, 3.05f, 15.38f, 3.38f}, 0)});
      double kept = 0;
      for (const auto& e : Counted(f)) {
        oracle::BArea common;
        oracle::bg::intersection(UnionOf({e}), strip, common);
        if (oracle::AreaOf(common) < 0.001) continue;
        EXPECT_FLOAT_EQ(e.Cdepth(), -5.6f) << e.name();
        EXPECT_FLOAT_EQ(e.belowexca(), 0.0f) << e.name();
        kept += oracle::AreaOf(common);
      }
      EXPECT_NEAR(kept, 2.2308, 0.0005);
      if (deleted) return;
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
      ASSERT_EQ(f.Session().store->exca.FrameBelowCount, 1);
      EXPECT_NEAR(f.Session().store->exca.excavation[0].areattl(), 237.6484, 0.001);
    });
  }
}

}  // namespace
}  // namespace mirn
