// Every element of 基礎 deleted through D調整 削除, one after another: the
// floor change hands nothing up, so that B1F/1G's F5 at the first
// footing's place counts whole, with no frame from below and no backfill
// line; the same after a floor visit and after 上書保存 and a reopening.
// 元に戻す of the last 削除 brings that footing's frame back. All but one
// deleted, and none, hand up what they always did. At 0 degrees and
// turned 30 degrees placed 2 km out.
//
// 基礎: F1 at (0, 0), (9, 0), (0, 8) and (9, 8), frames 6.76 m square at
// 5.6 m: 6.76 x 6.76 = 45.6976, held 45.698 m2, x 5.6 = 255.909 m3 each.
// B1F/1G: F5 at (0, 0), frames 3.48 m square at 1.6 m: 3.48 x 3.48 =
// 12.1104, held 12.110 m2, x 1.6 = 19.376 m3 off dug ground; its body
// 2.0 x 2.0 = 4.00 m2.
#include <gtest/gtest.h>

#include <QPushButton>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "excavation/excavation_files.h"
#include "ground_floor_steps.h"
#include "plan_user.h"
#include "plan_window_rig.h"
#include "platform/files.h"
#include "support/test_support.h"

namespace mirn::all_deleted_floors {
namespace {

constexpr float kFooting = 255.909f;  // one F1
constexpr float kF5 = 19.376f;

struct Place {
  const char* project;
  double degrees, x, y;  // where the plan's (0, 0) lies
  // Plan point (u, v) of the plan's own axes.
  std::pair<float, float> At(double u, double v) const {
    const double t = degrees * 3.141592653589793 / 180;
    return {static_cast<float>(x + u * std::cos(t) - v * std::sin(t)),
            static_cast<float>(y + u * std::sin(t) + v * std::cos(t))};
  }
  bool Far() const { return x != 0; }
};
const Place kPlaces[] = {{"lattice-0", 0, 0, 0}, {"lattice-30", 30, 2000, 0}};

// The footings in the order deleted: the first one, at (0, 0), last.
const std::pair<double, double> kFootings[] = {{9, 8}, {0, 8}, {9, 0}, {0, 0}};

// D調整 → 削除 of the footing at (u, v), listed as F1; the tool stays on.
void DeleteFooting(TFsz& f, const Place& p, double u, double v) {
  const auto [x, y] = p.At(u, v);
  DeleteAt(f, x, y, "F1");
}

// The line of a frame from below (45.70 m2) and the body on it, 4.0 m
// below: (45.70 - 4.00) x -4.00 = -166.79 (the area unrounded).
const std::string kFrameWithBody = " (45.70m2 x -4.00m) - (4.00m2 x -4.00m) = -166.79m3 ";
const std::string kFrameAlone = " (45.70m2 x -4.00m) - (0.00m2 x -4.00m) = -182.79m3 ";

// B1F/1G shown: with no frame from below, F5 counts whole and the note is
// empty; else the one frame under F5 and its note line, F5 nothing.
void ExpectGroundFloor(TFsz& f, const Place& p, bool frameBelow) {
  ASSERT_EQ(f.Session().CurrentFloor(), kGroundFloor);
  const double slack = p.Far() ? 0.006 : 0.0005;
  EXPECT_NEAR(BelowArea(f), frameBelow ? 45.6976 : 0, p.Far() ? 0.01 : 0.0005);
  ASSERT_NO_FATAL_FAILURE(Compute(f));
  EXPECT_NEAR(Total(f), frameBelow ? 0 : kF5, slack);
  if (frameBelow) {
    EXPECT_EQ(Note(f), std::vector<std::string>{kFrameWithBody});
  } else {
    EXPECT_TRUE(Note(f).empty()) << Note(f).front();
  }
}

TEST(AllDeletedFloors, EveryElementBelowDeletedHandsNothingUp) {
  const std::string root = test::WrittenFixtures("all-deleted-projects");
  for (const Place& p : kPlaces) {
    SCOPED_TRACE(p.project);
    const double slack = p.Far() ? 0.006 : 0.0005;
    WindowRig w(WrittenProject{root + "/" + p.project});
    WithPlanWindow(w, [&](TFsz& f) {
      ASSERT_NO_FATAL_FAILURE(Compute(f));
      ASSERT_NEAR(Total(f), 4 * kFooting, 4 * slack);
      int left = 4;
      for (const auto& [u, v] : kFootings) {
        ASSERT_NO_FATAL_FAILURE(DeleteFooting(f, p, u, v));
        EXPECT_NEAR(Total(f), --left * kFooting, 4 * slack);
      }
      {
        SCOPED_TRACE("元に戻す of the last 削除");
        f.bbItem1->click();  // 元に戻す
        EXPECT_NEAR(Total(f), kFooting, slack);
        f.bbEnd->click();
        ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
        ExpectGroundFloor(f, p, true);
        ASSERT_NO_FATAL_FAILURE(GoToFloor(f, 1));
        ASSERT_NO_FATAL_FAILURE(DeleteFooting(f, p, 0, 0));
        EXPECT_EQ(Total(f), 0.0f);
        f.bbEnd->click();
      }
      {
        SCOPED_TRACE("枠長");
        const auto& g = f.Session().store->exca;
        f.ToolButtons[10]->click();
        EXPECT_EQ(g.ExcaFrameCount, 0);
        EXPECT_EQ(g.FrameLength, 0.0f);
      }
      for (const char* visit : {"every element deleted", "after a floor visit"}) {
        SCOPED_TRACE(visit);
        ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
        ExpectGroundFloor(f, p, false);
        ASSERT_NO_FATAL_FAILURE(GoToFloor(f, 1));
      }
    });
    // The frames handed to B1F/1G, as written: none.
    const auto written = files::ReadFile(w.Work() + "/EFrameBelow2.mrn");
    ASSERT_TRUE(written);
    EXPECT_TRUE(excavation::DecodeElementFile(*written, excavation::kMaxFrames).empty());
    SCOPED_TRACE("上書保存, reopened");
    w.rig.fileScript.push_back([](TFileForm& form) { form.Press(form.bt_File21); });  // 保存
    w.rig.window->mn_Smn_121Click();
    ASSERT_EQ(w.rig.St().FileResult, 1);
    ASSERT_NO_FATAL_FAILURE(OpenSavedCopy(w, "saved"));
    WithPlanWindow(w, [&](TFsz& f) {
      const auto& list = f.Session().store->exca.excavation;
      ASSERT_EQ(list.size(), 4u);
      for (const auto& e : list) EXPECT_EQ(e.atri(), -1);
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
      ExpectGroundFloor(f, p, false);
    });
  }
}

// None deleted: four frames handed up, F5 on the first counts nothing.
// All but the first deleted: its frame alone. All but the one at (9, 8):
// its frame, which F5 stands off, counting whole; a body is framed only on
// dug ground, so no body frame and no line.
TEST(AllDeletedFloors, AllButOneAndNoneDeletedAsBefore) {
  const std::string root = test::WrittenFixtures("all-deleted-projects");
  struct Case {
    const char* what;
    int deleted;  // of kFootings, in order
    double below;
    float total;
    std::vector<std::string> note;
  };
  const Case cases[] = {
      {"none deleted", 0, 4 * 45.6976, 0, {kFrameWithBody, kFrameAlone, kFrameAlone, kFrameAlone}},
      {"all but the first deleted", 3, 45.6976, 0, {kFrameWithBody}},
      {"all but (9, 8) deleted", 0, 45.6976, kF5, {}},
  };
  for (const Place& p : kPlaces) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " at " + p.project);
      WindowRig w(WrittenProject{root + "/" + p.project});
      WithPlanWindow(w, [&](TFsz& f) {
        ASSERT_NO_FATAL_FAILURE(Compute(f));
        if (c.total > 0) {
          for (const auto& [u, v] : {kFootings[1], kFootings[2], kFootings[3]})
            ASSERT_NO_FATAL_FAILURE(DeleteFooting(f, p, u, v));
        }
        for (int k = 0; k < c.deleted; ++k)
          ASSERT_NO_FATAL_FAILURE(DeleteFooting(f, p, kFootings[k].first, kFootings[k].second));
        f.bbEnd->click();
        ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
        EXPECT_NEAR(BelowArea(f), c.below, p.Far() ? 0.02 : 0.001);
        ASSERT_NO_FATAL_FAILURE(Compute(f));
        EXPECT_NEAR(Total(f), c.total, p.Far() ? 0.006 : 0.0005);
        EXPECT_EQ(Note(f), c.note);
      });
    }
  }
}

}  // namespace
}  // namespace mirn::all_deleted_floors
