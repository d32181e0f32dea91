// The floor's kept steps through the plan window: a steps file changed on
// disk is named when the floor opens and the floor then edits as one
// without steps; a sound file is replayed after the reopening; 元に戻す of
// a 削除 redrawn from the steps brings back what the next 総掘 is named by
// and cuts.
#include "drawn_steps.h"
#include "excavation/excavation_files.h"
#include "platform/files.h"
#include "six_depths.h"

namespace mirn::steps_file {
namespace {

using drawn_steps::Act;
using drawn_steps::Floor;
using drawn_steps::FloorOf;
using drawn_steps::Runner;
using excavation::FloorSteps;

const WrittenProject& SampleFloors() {
  static const WrittenProject p{test::WrittenFixtures("project-multi")};
  return p;
}

// On the sample's floor 1: a 追加 round the F1 at (12, 0), then a 総掘 from
// the F1 at (0, 0) to the right one's edge, over F2 and half the 追加, then
// the F1 at (0, 0) made 7.0 m deep (余掘現状維持).
const std::vector<Side> kExtraF1 = Around(Box{8.62f, -3.38f, 15.38f, 3.38f});
const std::vector<Side> kPitOver = Round(3.38f, -3.38f, 15.38f, 3.05f, 12, 0, 6, 0);
const std::vector<Act> kDrawn = {drawn_steps::Extra(kExtraF1, "-8000"), drawn_steps::Pit(kPitOver, "-6000"),
                                 drawn_steps::Member(0, 0, 0, "-7000")};

// Where step k of `s` begins: the steps end the file, each 41 bytes, 77 a
// picked side and 41 a listed element.
std::size_t StepAt(const Bytes& file, const FloorSteps& s, std::size_t k) {
  std::size_t at = file.size();
  for (std::size_t j = s.steps.size(); j-- > k;)
    at -= 41 + 77 * s.steps[j].picks.size() + 41 * s.steps[j].listed.size();
  return at;
}

struct Edited {
  Floor floor;
  double gathered = 0;            // 集計's rows of floor 1
  std::vector<std::string> said;  // the messages shown
  bool stepsKept = false;         // the floor opened keeping steps
};

// The floor as the steps left it (its working files in `kept`), `steps`
// put in place of its steps file (none: no file), the window opened (and
// floor 2 visited when `visit`) and the 総掘 given 6.5 m by D調整, clicked
// where it alone lies (below F2's frame); the floor written on closing,
// asked first when a file was read as damaged.
Edited EditPit(WindowRig& w, const std::string& kept, const std::optional<Bytes>& steps, bool visit = false) {
  test::CopyFiles(kept, w.Work());
  const std::string file = w.Work() + "/ESteps1.mrn";
  if (steps) EXPECT_TRUE(files::WriteFileAtomic(file, *steps));
  else files::DeleteFile(file);
  Edited out;
  const std::size_t before = w.rig.dialogs->Shown().size();
  WithPlanWindow(w, [&](TFsz& f) {
    if (visit) {
      for (const int floor : {2, 1}) {
        f.cbFloor->setCurrentIndex(f.cbFloor->count() - floor);
        f.cbFloorChange();
      }
      EXPECT_EQ(f.Session().CurrentFloor(), 1);
    }
    out.stepsKept = f.Session().store->exca.Steps.Active();
    Runner r(w, f, 0);
    PitDepth(f, 6.0f, -3.25f, 1, "余掘現状維持", "-6500");
    r.End();
    out.floor = FloorOf(f);
  });
  const auto texts = w.rig.dialogs->Texts();
  out.said.assign(texts.begin() + static_cast<std::ptrdiff_t>(before), texts.end());
  out.gathered = RowsSum(GatheredExcavationRows(w, 1));
  return out;
}

// Changes that keep the file's layout and every value in its range: each
// refused when the floor opens, naming the file, and the D調整 then gives
// what it gives on the floor without steps.
TEST(StepsFileDamage, ChangedFileTakesThePathWithoutSteps) {
  // The steps drawn afresh with the 総掘 at 6.5 m.
  std::vector<Act> fresh = kDrawn;
  fresh[1].depth = "-6500";
  const auto want = drawn_steps::DrawnAfresh(SampleFloors(), fresh, 0);
  ASSERT_TRUE(want);

  WindowRig w(SampleFloors());
  WithComputedFloorOne(w, [&](TFsz& f) {
    Runner r(w, f, 0);
    for (const Act& a : kDrawn) {
      ASSERT_TRUE(a.kind == Act::kMember ? r.Member(a) : r.Draw(a));
      r.End();
    }
  });
  test::TempDir kept;
  test::CopyFiles(w.Work(), kept.path());
  const auto soundBytes = files::ReadFile(w.Work() + "/ESteps1.mrn");
  ASSERT_TRUE(soundBytes);
  const Bytes sound = *soundBytes;
  // The file's steps, read against the floor it was written with.
  excavation::ExcavationGroup g;
  excavation::ExcaFloorContext ctx;
  ctx.workPath = w.Work();
  ctx.floor = 1;
  excavation::LoadExcaFile(g, ctx);
  const FloorSteps steps = excavation::DecodeStepsFile(sound, excavation::FloorFingerprint(g));
  ASSERT_EQ(steps.steps.size(), 3u);
  ASSERT_EQ(steps.steps[1].kind, excavation::StepKind::kMass);
  ASSERT_EQ(steps.steps[2].kind, excavation::StepKind::kDepth);
  const std::size_t extra = StepAt(sound, steps, 0), mass = StepAt(sound, steps, 1),
                    member = StepAt(sound, steps, 2);

  // The floor without steps: the 総掘 edited in place.
  const Edited without = EditPit(w, kept.path(), std::nullopt);
  EXPECT_FALSE(without.stepsKept);
  EXPECT_TRUE(without.said.empty());
  EXPECT_NEAR(without.gathered, without.floor.total, 0.01);

  struct Case {
    const char* what;
    std::function<void(Bytes&)> change;
  };
  const Case cases[] = {
      // -8.0 is 0xC1000000; bit 22 more is -12.0.
      {"the 追加's depth -8.0 made -12.0 by one bit", [&](Bytes& b) {
         ASSERT_EQ(b[extra + 10], 0x00);
         b[extra + 10] ^= 0x40;
         float depth = 0;
         std::memcpy(&depth, b.data() + extra + 8, 4);
         EXPECT_EQ(depth, -12.0f);
       }},
      {"the 追加's part 0 made 77", [&](Bytes& b) { b[extra + 16] = 77; }},
      {"the 総掘's 垂直掘 made 法面掘", [&](Bytes& b) {
         ASSERT_EQ(b[mass + 12], 0);
         b[mass + 12] = 1;
       }},
      {"the D調整 naming F2 for F1", [&](Bytes& b) {
         // Its listed key's name after its head (41) and the key's part and
         // plan item (16).
         const std::size_t name = member + 41 + 16;
         ASSERT_EQ(b[name], 2);
         ASSERT_EQ(b[name + 2], '1');
         b[name + 2] = '2';
       }},
      {"the base's elements cut away", [&](Bytes& b) {
         FloorSteps emptied = steps;
         emptied.base = std::make_shared<const excavation::FloorState>();
         // Cut by hand: the file's check as it was written.
         b = excavation::EncodeStepsFile(emptied);
         std::copy(sound.begin() + 16, sound.begin() + 48, b.begin() + 16);
       }},
      {"the 総掘 picked on another element", [&](Bytes& b) {
         // Its first side's key, after five int32 and its name (33), the
         // count of sides (4) and the side's pick (32).
         const std::size_t key = mass + 33 + 4 + 32;
         b[key + 4] ^= 0x01;  // the plan item's first index
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bad = sound;
    c.change(bad);
    ASSERT_NE(bad, sound);
    w.rig.dialogs->Expect(DialogResult::Ok);   // the damaged file
    w.rig.dialogs->Expect(DialogResult::Yes);  // written over on closing
    const Edited got = EditPit(w, kept.path(), bad);
    EXPECT_FALSE(got.stepsKept);
    EXPECT_EQ(w.rig.dialogs->Pending(), 0u);
    w.rig.dialogs->Clear();
    EXPECT_EQ(got.said.size(), 2u);
    if (got.said.size() == 2) {
      EXPECT_NE(got.said[0].find("「ESteps1.mrn」"), std::string::npos) << got.said[0];
      EXPECT_NE(got.said[1].find("ESteps1.mrn"), std::string::npos) << got.said[1];
    }
    drawn_steps::ExpectSameFloor(got.floor, without.floor, c.what);
    EXPECT_NEAR(got.gathered, without.floor.total, 0.01);
  }

  // The sound file, read on opening again, and again after a visit of floor
  // 2 that wrote it, is replayed as the steps drawn afresh.
  for (const bool visit : {false, true}) {
    const Edited replayed = EditPit(w, kept.path(), sound, visit);
    EXPECT_TRUE(replayed.stepsKept) << visit;
    EXPECT_TRUE(replayed.said.empty()) << visit;
    drawn_steps::ExpectSameFloor(replayed.floor, *want, visit ? "sound, floor 2 visited" : "sound");
    EXPECT_NEAR(replayed.gathered, want->total, 0.01) << visit;
  }
}

// On the six-depths floor: 総掘 round E's frame and round D's, the first
// deleted and the 削除 taken back by 元に戻す; the next 総掘 is the third
// (総掘#3) and cuts the floor as the three drawn afresh do.
TEST(StepsFileDamage, UndoAfterARedrawBringsBackTheFloorsCounts) {
  const WrittenProject six{test::WrittenFixtures("project-six-depths")};
  const std::vector<Side> row = Round(-1.5f, -1.95f, 19.95f, 1.95f, 18, 0, 18, 0);  // A to C
  const std::vector<Side> d = Round(-2.1f, 6.9f, 2.1f, 11.1f, 0, 9, 0, 9);            // D's frame
  const drawn_steps::ScriptRun run =
      drawn_steps::RunAndCompare(six, {drawn_steps::Pit(kESides, "-7000"), drawn_steps::Pit(d, "-4500"),
                                       drawn_steps::EditDelete(0), drawn_steps::Undo(), drawn_steps::Pit(row, "-3000")},
                                 "undo");
  EXPECT_EQ(run.compared, 1);
  const auto want =
      drawn_steps::DrawnAfresh(six, {drawn_steps::Pit(kESides, "-7000"), drawn_steps::Pit(d, "-4500"),
                                     drawn_steps::Pit(row, "-3000")}, 0);
  ASSERT_TRUE(want);
  drawn_steps::ExpectSameFloor(run.last, *want, "after 元に戻す and a new 総掘");
  const auto named = [](const Floor& f, const std::string& name) {
    return std::count_if(f.pieces.begin(), f.pieces.end(), [&](const auto& p) { return p.owner == name; });
  };
  EXPECT_GT(named(*want, "総掘#3"), 0);
  EXPECT_EQ(named(run.last, "総掘#3"), named(*want, "総掘#3"));
  EXPECT_EQ(named(run.last, "総掘#2"), named(*want, "総掘#2"));
}

}  // namespace
}  // namespace mirn::steps_file
