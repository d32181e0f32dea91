// A floor on which no counted element is left (every one deleted, or none
// that holds ground) traces nothing: no frame for the floor above, no body
// or mound frame, no 枠長, no boundary, exactly as a floor with no
// elements; a floor with one counted element left traces it alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "excavation/contour_tracing.h"
#include "handed_up.h"
#include "platform/dialogs.h"
#include "platform/scripted_dialogs.h"

namespace mirn::excavation::all_deleted {
namespace {

using handed_up::Local;
using handed_up::Placement;

// Every 15 degrees and a fraction of a degree off the axes, at the origin
// and 5 km out.
std::vector<Placement> Placements() {
  std::vector<Placement> out;
  for (const double x : {0.0, 5000.0}) {
    for (int d = 0; d < 360; d += 15) out.push_back({double(d), 0, 0, x, x ? -3000.0 : 0.0});
    for (const double d : {0.7, 89.3, 180.4}) out.push_back({d, 0, 0, x, x ? -3000.0 : 0.0});
  }
  return out;
}

// Four footing frames 3.2 m square on a 4.5 x 8 m lattice, 1.3 m apart
// across x: 3.2 x 3.2 = 10.24 m2 each.
std::vector<TExcaElementRec> Footings(const Placement& at) {
  std::vector<TExcaElementRec> out;
  for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {4.5, 0}, {0, 8}, {4.5, 8}})
    out.push_back(handed_up::Placed("F1", handed_up::Square(x, y, 3.2), at, -1.6f));
  return out;
}

// What one pass leaves of the floor, every table asked for at once.
struct Pass {
  int traced = 0;
  ExcavationGroup g;
  std::vector<std::string> told;
};

Pass Traced(std::vector<TExcaElementRec> elements) {
  ScriptedDialogs dialogs([](const std::string&) {});
  SetDialogService(&dialogs);
  Pass p;
  p.g.excavation = std::move(elements);
  p.g.ExcaCount = static_cast<int>(p.g.excavation.size());
  p.g.MakeExcaFrames = 1;
  p.g.MakeBodyFrames = 1;
  p.g.MakeMountFrames = 1;
  p.g.ShowFrameLength = 1;
  // 境界 躯体ﾌﾚｰﾑから: the boundary from the contour, its old points kept
  // where nothing is traced.
  p.g.BorderFromBody = 1;
  p.g.PlanMode = 44;
  p.g.BorderCount[0] = 3;
  p.g.BorderX[0][1] = 7;
  p.g.poly.PointBufCount = 5;
  ContourContext ctx;
  ctx.courts = CourtRule::kUndug;
  ctx.toBorder = true;
  p.traced = TraceExcaContours(p.g, ctx);
  SetDialogService(nullptr);
  p.told = dialogs.Texts();
  return p;
}

TEST(AllDeleted, AFloorWithNoCountedElementTracesNothing) {
  for (const Placement& at : Placements()) {
    const std::vector<TExcaElementRec> footings = Footings(at);
    auto deleted = [](std::vector<TExcaElementRec> list) {
      for (auto& e : list) e.set_atri(-1);
      return list;
    };
    // A bow-tie: sides crossing at (1, -11); a point; one flat at the snap.
    const TExcaElementRec bowTie = handed_up::Placed("X1", {{0, -12}, {2, -10}, {2, -12}, {0, -10}}, at, -1.6f);
    const TExcaElementRec point = handed_up::Placed("P1", {{1, -5}}, at, -1.6f);
    const TExcaElementRec flat = handed_up::Placed("Z1", {{0, -6}, {4, -6}, {2, -5.995}}, at, -1.6f);
    struct Case {
      const char* what;
      std::vector<TExcaElementRec> elements;
    };
    std::vector<TExcaElementRec> crossingFirst = deleted(footings);
    crossingFirst.insert(crossingFirst.begin(), deleted({bowTie})[0]);
    std::vector<TExcaElementRec> noGround = deleted(footings);
    noGround.insert(noGround.begin() + 1, point);
    noGround.push_back(flat);
    const Case cases[] = {
        {"every footing deleted", deleted(footings)},
        {"a deleted crossing element first", crossingFirst},
        {"counted ones that hold no ground among the deleted", noGround},
    };
    const Pass none = Traced({});
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " at " + handed_up::Name(at));
      const Pass p = Traced(c.elements);
      EXPECT_EQ(p.traced, 0);
      EXPECT_TRUE(p.told.empty()) << p.told.front();
      // As the floor with no elements: nothing stored, measured or drawn.
      for (const Pass* q : {&p, &none}) {
        EXPECT_EQ(q->g.ExcaFrameCount, 0);
        EXPECT_EQ(q->g.BodyFrameCount, 0);
        EXPECT_EQ(q->g.MountCount, 0);
        EXPECT_EQ(q->g.FrameLength, 0.0f);
        EXPECT_EQ(q->g.BorderCount[0], 3);
        EXPECT_EQ(q->g.BorderX[0][1], 7.0f);
        EXPECT_EQ(q->g.poly.PointBufCount, 5);
      }
      ASSERT_EQ(p.g.excavation.size(), c.elements.size());
      for (std::size_t i = 0; i < c.elements.size(); ++i)
        EXPECT_TRUE(p.g.excavation[i].Raw() == c.elements[i].Raw()) << i;
      // One contour asked for: none, and nothing told.
      ExcavationGroup one;
      one.excavation = c.elements;
      one.ExcaCount = static_cast<int>(c.elements.size());
      one.MakeExcaFrames = 1;
      ScriptedDialogs dialogs([](const std::string&) { ADD_FAILURE() << "told"; });
      SetDialogService(&dialogs);
      const TracedContour contour = TraceExcaContour(one, {});
      SetDialogService(nullptr);
      EXPECT_TRUE(contour.x.empty());
      EXPECT_EQ(contour.start, -1);
      EXPECT_EQ(one.ExcaFrameCount, 0);
    }
  }
}

// One footing left counted, wherever it stands: its frame alone, 10.24
// m2, the same bytes as on a floor of it alone; none deleted, the four.
TEST(AllDeleted, AFloorWithACountedElementTracesItAlone) {
  for (const Placement& at : Placements()) {
    const std::vector<TExcaElementRec> footings = Footings(at);
    const Pass alone = Traced({footings[0]}), all = Traced(footings);
    ASSERT_EQ(alone.g.ExcaFrameCount, 1);
    EXPECT_NEAR(alone.g.excaFrame[0].areattl(), 10.24, at.px ? 0.005 : 0.0005);
    EXPECT_EQ(all.traced, 4);
    ASSERT_EQ(all.g.ExcaFrameCount, 4);
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(all.g.excaFrame[static_cast<std::size_t>(i)].areattl(), 10.24, at.px ? 0.005 : 0.0005);
    for (std::size_t kept = 0; kept < footings.size(); ++kept) {
      SCOPED_TRACE("F1 " + std::to_string(kept) + " kept at " + handed_up::Name(at));
      std::vector<TExcaElementRec> list = footings;
      for (std::size_t i = 0; i < list.size(); ++i)
        if (i != kept) list[i].set_atri(-1);
      const Pass p = Traced(list);
      EXPECT_EQ(p.traced, 1);
      ASSERT_EQ(p.g.ExcaFrameCount, 1);
      const Pass only = Traced({footings[kept]});
      EXPECT_TRUE(p.g.excaFrame[0].Raw() == only.g.excaFrame[0].Raw());
      EXPECT_TRUE(p.g.bodyframe[0].Raw() == only.g.bodyframe[0].Raw());
      EXPECT_EQ(p.g.FrameLength, only.g.FrameLength);
      // 4 x 3.2 = 12.8 m round it.
      EXPECT_NEAR(p.g.FrameLength, 12.8, at.px ? 0.004 : 0.0005);
    }
  }
}

}  // namespace
}  // namespace mirn::excavation::all_deleted
