// "ESteps<n>.mrn" taken only as the program writes it: a step holding what
// the calculation command never keeps is refused though the file's digest
// is sound, any bit of a written file changed is refused by the digest, a
// file written before the digest was kept is still read, and a refused file
// names itself and leaves the floor without steps.
#include <gtest/gtest.h>

#include <functional>

#include "excavation/excavation_files.h"
#include "excavation/floor_steps.h"
#include "floor_steps_rig.h"
#include "platform/files.h"
#include "support/test_support.h"

namespace mirn::excavation {
namespace {

using namespace steps_rig;

// Where the file keeps its check: after the head (12) and the next serial.
constexpr std::size_t kCheck = 16;

FloorStep Pit(std::int32_t serial, const FloorStep& like) {
  FloorStep st = like;
  st.kind = StepKind::kMass;
  st.serial = serial;
  st.name.clear();
  st.choice = 1;  // 法面掘
  return st;
}

FloorStep Removal(const FloorStep& like) {
  FloorStep st = like;
  st.kind = StepKind::kDelete;
  st.depth = 0;
  st.choice = 0;
  return st;
}

// Each change gives a step the calculation command never keeps; the file
// is written with a sound digest all the same.
TEST(StepsFileChecks, StepsNeverKeptRefused) {
  const ExcavationGroup g = TwoFootings();
  const FloorSteps sound = TwoSteps(g);
  // steps[0] the 追加 (serial 2), steps[1] the D調整.
  struct Case {
    const char* what;
    std::function<void(FloorSteps&)> change;
  };
  const Case cases[] = {
      {"a 追加 of part 77", [](FloorSteps& s) { s.steps[0].part = 77; }},
      {"a 追加 of part 1", [](FloorSteps& s) { s.steps[0].part = 1; }},
      {"a 総掘 of part 6", [](FloorSteps& s) { s.steps[0] = Pit(2, s.steps[0]), s.steps[0].part = 6; }},
      {"a 追加 named past six bytes", [](FloorSteps& s) { s.steps[0].name = "均しコン"; }},
      {"a 総掘 named", [](FloorSteps& s) { s.steps[0] = Pit(2, s.steps[0]), s.steps[0].name = "根切"; }},
      {"a D調整 named", [](FloorSteps& s) { s.steps[1].name = "根切"; }},
      {"a 追加 with a choice", [](FloorSteps& s) { s.steps[0].choice = 1; }},
      {"a 削除 with a choice", [](FloorSteps& s) { s.steps[1] = Removal(s.steps[1]), s.steps[1].choice = 1; }},
      {"a 削除 with a depth", [](FloorSteps& s) { s.steps[1] = Removal(s.steps[1]), s.steps[1].depth = -1.5f; }},
      {"a 追加 untagged", [](FloorSteps& s) { s.steps[0].serial = 0; }},
      {"a D調整 tagged", [](FloorSteps& s) { s.steps[1].serial = 1; }},
      {"two steps of one tag", [](FloorSteps& s) { s.steps.insert(s.steps.begin(), Pit(2, s.steps[0])); }},
      {"tags descending", [](FloorSteps& s) { s.steps.insert(s.steps.begin() + 1, Pit(1, s.steps[0])); }},
      {"a 追加 picking no side",
       [](FloorSteps& s) { s.steps[0].picks.clear(), s.steps[0].pickedOn.clear(), s.steps[0].pickedEdges.clear(); }},
      {"a 追加 listing a member", [](FloorSteps& s) {
         const FloorStep& d = s.steps[1];
         s.steps[0].listed = d.listed, s.steps[0].ordinals = d.ordinals, s.steps[0].listedAt = d.listedAt;
       }},
      {"a D調整 listing nothing",
       [](FloorSteps& s) { s.steps[1].listed.clear(), s.steps[1].ordinals.clear(), s.steps[1].listedAt.clear(); }},
      {"a D調整 picking a side", [](FloorSteps& s) {
         const FloorStep& f = s.steps[0];
         s.steps[1].picks = f.picks, s.steps[1].pickedOn = f.pickedOn, s.steps[1].pickedEdges = f.pickedEdges;
       }},
      {"a D調整 listing a 総掘", [](FloorSteps& s) { s.steps[1].listed[0].part = kPartMass; }},
      {"a D調整 listing a 追加", [](FloorSteps& s) { s.steps[1].listed[0].part = kPartExtraFrame; }},
      {"a place among its key below 0", [](FloorSteps& s) { s.steps[1].ordinals[0] = -1; }},
      {"a side on no element with an edge", [](FloorSteps& s) {
         s.steps[0].pickedOn[0] = ElementKey{-1, 0, 0, 0, {}};
         s.steps[0].pickedEdges[0] = {0, 0, 1, 0};
       }},
      {"a side on no element naming one", [](FloorSteps& s) {
         s.steps[0].pickedOn[0] = ElementKey{-1, 0, 0, 0, "F1"};
         s.steps[0].pickedEdges[0] = {};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FloorSteps bad = sound;
    c.change(bad);
    EXPECT_THROW(DecodeStepsFile(EncodeStepsFile(bad), sound.last), DamagedData);
  }
  // What the command keeps of the same kinds is read back.
  const std::function<void(FloorSteps&)> kept[] = {
      [](FloorSteps&) {},
      [](FloorSteps& s) { s.steps[0].part = 6, s.steps[0].name = "すき取"; },  // 6 bytes
      [](FloorSteps& s) { s.steps[0].name.clear(); },                          // no total items
      [](FloorSteps& s) { s.steps[0] = Pit(2, s.steps[0]); },
      [](FloorSteps& s) { s.steps[1] = Removal(s.steps[1]); },
      [](FloorSteps& s) {
        s.steps.insert(s.steps.begin(), Pit(1, s.steps[0]));
        s.steps[0].pickedOn[0] = ElementKey{-1, 0, 0, 0, {}};
        s.steps[0].pickedEdges[0] = {};
      },
  };
  for (std::size_t i = 0; i < std::size(kept); ++i) {
    SCOPED_TRACE(i);
    FloorSteps good = sound;
    kept[i](good);
    const FloorSteps back = DecodeStepsFile(EncodeStepsFile(good), sound.last);
    ASSERT_TRUE(back.Active());
    EXPECT_EQ(back.steps, good.steps);
  }
}

// One bit changed anywhere in a written file refuses it: in the head, the
// check, the base, a step's depth, its 垂直掘 / 法面掘 choice, the member a
// D調整 names.
TEST(StepsFileChecks, EveryByteGuarded) {
  const ExcavationGroup g = TwoFootings();
  const FloorSteps s = TwoSteps(g);
  const Bytes good = EncodeStepsFile(s);
  ASSERT_NO_THROW(DecodeStepsFile(good, s.last));
  for (std::size_t i = 0; i < good.size(); ++i) {
    Bytes bad = good;
    bad[i] ^= static_cast<std::uint8_t>(1u << (i % 8));
    EXPECT_THROW(DecodeStepsFile(bad, s.last), DamagedData) << "byte " << i;
  }
  // The D調整 names F2 (its key's name 13 bytes from its end: a place 4 and
  // a point 8 after it); "F1" in its place is another member of the floor.
  Bytes other = good;
  const std::size_t name = other.size() - 12 - 13;
  ASSERT_EQ(other[name], 2);
  ASSERT_EQ(other[name + 2], '2');
  other[name + 2] = '1';
  EXPECT_THROW(DecodeStepsFile(other, s.last), DamagedData);
}

// A file written before the digest was kept holds the whole fingerprint of
// the floor after its last step: read when it is the floor's, refused
// (damaged or another floor's, it cannot tell) when not. A sound file of
// another floor's steps is dropped without a word.
TEST(StepsFileChecks, FilesWithoutDigest) {
  ExcavationGroup g = TwoFootings();
  const FloorSteps s = TwoSteps(g);
  Bytes older = EncodeStepsFile(s);
  std::copy(s.last.begin(), s.last.end(), older.begin() + kCheck);
  const FloorSteps back = DecodeStepsFile(older, s.last);
  ASSERT_TRUE(back.Active());
  EXPECT_EQ(back.steps, s.steps);
  EXPECT_EQ(back.last, s.last);
  // Written again, it gets the digest.
  EXPECT_EQ(EncodeStepsFile(back), EncodeStepsFile(s));
  EXPECT_NE(EncodeStepsFile(back), older);

  g.excavation[1].set_Cdepth(-2.5f);
  const Fingerprint other = FloorFingerprint(g);
  EXPECT_THROW(DecodeStepsFile(older, other), DamagedData);
  EXPECT_FALSE(DecodeStepsFile(EncodeStepsFile(s), other).Active());
  // A step never kept, in a file without the digest.
  FloorSteps part = s;
  part.steps[0].part = 77;
  Bytes olderPart = EncodeStepsFile(part);
  std::copy(s.last.begin(), s.last.end(), olderPart.begin() + kCheck);
  EXPECT_THROW(DecodeStepsFile(olderPart, s.last), DamagedData);
}

// Read with the floor: a file failing its digest names itself and the floor
// keeps no steps; the same file sound is read.
TEST(StepsFileChecks, RefusedFileNamedAtLoad) {
  SavedFloor floor(1);
  const test::TempDir& dir = floor.dir;
  const ExcaFloorContext& ctx = floor.ctx;
  ASSERT_TRUE(floor.saved);
  const Bytes sound = *files::ReadFile(dir / "ESteps1.mrn");

  ExcavationGroup read;
  LoadExcaFiles(read, ctx);
  ASSERT_TRUE(read.Steps.Active());
  EXPECT_EQ(read.Steps.steps, floor.g.Steps.steps);
  EXPECT_EQ(read.Steps.last, FloorFingerprint(read));

  // The D調整's 余掘再計算 turned 余掘現状維持 (its choice 82 + 12 bytes from
  // the end: see DamagedFilesRefused).
  Bytes bad = sound;
  const std::size_t choice = bad.size() - 82 + 12;
  ASSERT_EQ(bad[choice], 1);
  bad[choice] = 0;
  ASSERT_TRUE(files::WriteFileAtomic(dir / "ESteps1.mrn", bad));
  ExcavationGroup damaged;
  LoadExcaFile(damaged, ctx);
  try {
    LoadStepsFile(damaged, ctx);
    FAIL() << "read";
  } catch (const DamagedData& d) {
    EXPECT_NE(std::string(d.what()).find("ESteps1.mrn"), std::string::npos) << d.what();
  }
  EXPECT_FALSE(damaged.Steps.Active());
  EXPECT_EQ(*files::ReadFile(dir / "ESteps1.mrn"), bad);  // left as it was
}

}  // namespace
}  // namespace mirn::excavation
