// D調整 and 削除 of a 追加 or a 総掘 leave the floor exactly as its
// remaining steps drawn in their order, each at its final depth: the
// sequences that went wrong when the floor was mended one step at a time,
// through the plan window, with 元に戻す, a reopening and 集計's rows.
#include "drawn_steps.h"
#include "six_depths.h"

namespace mirn::drawn_steps {
namespace {

// The six-depths project, none of its frames overlapping: 632.565 (A 10.80,
// B 25.92, C 45.63, D 70.56, E 218.295, F 261.36).
constexpr float kSix = 632.565f;
// The sample's floor 1 first computed: 1,314.812; its F1 frame at the
// origin -3.38 .. 3.38 sq (45.698 m2) at 5.6 m: 255.909, the rest 1,058.903.
constexpr float kSample = 1314.812f;

const WrittenProject& Six() {
  static const WrittenProject p{test::WrittenFixtures("project-six-depths")};
  return p;
}
const WrittenProject& Sample() {
  static const WrittenProject p{test::WrittenFixtures("project-multi")};
  return p;
}

// Frames picked on the six-depths floor, each side on a frame edge.
// A to C's row: A's left edge, C's lower, right and upper edges.
const std::vector<Side> kRowAC = Round(-1.5f, -1.95f, 19.95f, 1.95f, 18, 0, 18, 0);
// B, C, E and F: C's lower edge, F's right and upper edges, E's left edge.
const std::vector<Side> kBCEF = Round(5.85f, -1.95f, 21.3f, 12.3f, 18, 9, 18, 9);
// D's frame (0, 9) 4.2 sq.
const std::vector<Side> kD = Round(-2.1f, 6.9f, 2.1f, 11.1f, 0, 9, 0, 9);

// The sample's frames: the whole floor, the left column of F1 frames, the
// F1 at (12, 0), the F2 between F1 frames and the bottom row.
const std::vector<Side> kWhole = {{12, -3.38f, -3.68f, -3.38f, 15.68f, -3.38f},
                                  {15.38f, 0, 15.38f, -3.68f, 15.38f, 9.68f},
                                  {12, 9.38f, 15.68f, 9.38f, -3.68f, 9.38f},
                                  {-3.38f, 0, -3.38f, 9.68f, -3.38f, -3.68f}};
const std::vector<Side> kLeft = Around(kLeftColumn);
const std::vector<Side> kF1Right = Around(Box{8.62f, -3.38f, 15.38f, 3.38f});
const std::vector<Side> kF2 = Round(3.38f, -3.05f, 8.62f, 3.05f, 6, 0, 6, 0);
const std::vector<Side> kBottomRow = Round(-3.38f, -3.05f, 15.38f, 3.05f, 6, 0, 6, 0);
const std::vector<Side> kPitBeside = Round(-3.38f, -3.05f, 8.62f, 3.05f, 6, 0, 6, 0);

struct Case {
  const char* what;
  const WrittenProject& (*project)();
  std::vector<Act> acts;
  int edits;         // edits compared with the steps drawn afresh
  float total;       // the floor at the end (0: as drawn afresh only)
};

TEST(DrawnSteps, EditsCountAsTheRemainingStepsDrawnAfresh) {
  const Case cases[] = {
      // A re-depthed 追加 counts as one drawn at its depth, its pieces and
      // what it swallowed or left following it.
      {"sample 追加 whole -6000 to -4000", Sample, {Extra(kWhole, "-6000"), EditDepth(0, "-4000"), Undo(), Reopen(),
                                                     EditDepth(0, "-4000")}, 2, 0},
      {"six 追加 A-C -1500 to -4000", Six, {Extra(kRowAC, "-1500"), EditDepth(0, "-4000"), Reopen()}, 1, 0},
      {"six 追加 A-C -4000 to -1500", Six, {Extra(kRowAC, "-4000"), EditDepth(0, "-1500")}, 1, 0},
      // 削除 after such a D調整: nothing of the 追加 stays.
      {"six 追加 BCEF to -1800, 削除", Six, {Extra(kBCEF, "-1500"), EditDepth(0, "-1800"), EditDelete(0)}, 2, kSix},
      {"sample 追加 F1 -8000, 総掘 over part, its part -9000, 削除", Sample,
       {Extra(kF1Right, "-8000"), Pit(kBottomRow, "-6000"), EditDepth(0, "-9000"), Reopen(), EditDelete(0)}, 2, 0},
      {"sample 追加 split by a 総掘, re-depthed, the 総掘 deleted", Sample,
       {Extra(kF1Right, "-8000"), Pit(kBottomRow, "-6000"), EditDepth(0, "-7000"), EditDelete(1), EditDelete(0)}, 3,
       kSample},
      // A 総掘 drawn after a deleted 総掘.
      {"six 総掘 E -7000, 削除, 総掘 E -3000", Six, {Pit(kESides, "-7000"), EditDelete(0), Pit(kESides, "-3000")}, 1,
       0},
      {"sample 総掘 left -7000, 削除, 総掘 left -4000", Sample,
       {Pit(kLeft, "-7000"), EditDelete(0), Undo(), EditDelete(0), Pit(kLeft, "-4000")}, 2, 0},
      // A member kept with 余掘現状維持 stays so when a 総掘 beside it goes:
      // D 4.2 sq at 5.0 m, 17.64 x 5.0 = 88.2; 632.565 - 70.56 + 88.2.
      {"six D -5000 現状維持, 総掘 E, 削除", Six, {Member(0, 9, 0, "-5000"), Pit(kESides, "-5800"), EditDelete(1)}, 1,
       650.205f},
      // F1 (0, 0) at 7.0 m: 45.698 x 7.0 = 319.886; 1,058.903 + 319.886.
      {"sample F1 -7000 現状維持, 総掘 F2 -8000, 削除", Sample,
       {Member(0, 0, 0, "-7000"), Pit(kF2, "-8000"), Reopen(), EditDelete(1)}, 1, 1378.789f},
      // 削除 of a 追加 under a 総掘 made shallower.
      {"six 追加 R -4500, 総掘 R -3500 to -2000, 削除 追加", Six,
       {Extra(kRSides, "-4500"), Pit(kRSides, "-3500"), EditDepth(1, "-2000"), EditDelete(0)}, 2, 0},
      // 削除 of a 追加 cut by a later shallower 総掘.
      {"sample 追加 left -6000, 総掘 -5000 beside, 削除 追加", Sample,
       {Extra(kLeft, "-6000"), Pit(kPitBeside, "-5000"), EditDelete(0)}, 1, 0},
      // A member's own step between stays in its place: E made 5.0 m with
      // 余掘再計算 under a 追加 made 5.2 m (E, 5.5 m, still its own when
      // clicked), its old frame's ring going to the 追加.
      {"six 追加 R, E 余掘再計算, 総掘 D 法面掘, 追加 deeper, 総掘 deleted", Six,
       {Extra(kRSides, "-4000"), Member(9.5f, 9.5f, 1, "-5000"), Pit(kD, "-4500", 1), EditDepth(0, "-5200"),
        EditDelete(2)}, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScriptRun run = RunAndCompare(c.project(), c.acts, c.what);
    EXPECT_EQ(run.compared, c.edits);
    if (c.total > 0) {
      EXPECT_NEAR(run.last.total, c.total, 0.003);
    }
  }
}

// Deleting every step drawn gives the floor as first computed.
TEST(DrawnSteps, DeletingEveryStepGivesTheComputedFloor) {
  const ScriptRun six = RunAndCompare(Six(), {Extra(kRowAC, "-1500"), Pit(kESides, "-7000"), Member(18, 9, 1, "-7000"),
                                        EditDelete(1), EditDelete(0)},
                                "six");
  // F at 7.0 m 余掘再計算: W 0.6 x 7.0 / 2 + 0.5 = 2.6, 7.2 sq = 51.84 x 7.0
  // = 362.88; 632.565 - 261.36 + 362.88.
  EXPECT_NEAR(six.last.total, 734.085f, 0.003);
  const ScriptRun sample = RunAndCompare(Sample(), {Extra(kWhole, "-6000"), Pit(kLeft, "-8000"), EditDelete(0), EditDelete(1)},
                                   "sample");
  EXPECT_NEAR(sample.last.total, kSample, 0.003);
}

}  // namespace
}  // namespace mirn::drawn_steps
