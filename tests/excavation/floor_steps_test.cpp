// "ESteps<n>.mrn": the floor's steps written and read back field by field,
// steps that do not end in the floor as read dropped, and damaged files
// refused by what is wrong and the file's name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "excavation/excavation_files.h"
#include "excavation/floor_steps.h"
#include "floor_steps_rig.h"
#include "platform/file_set.h"
#include "platform/files.h"
#include "support/test_support.h"

namespace mirn::excavation {
namespace {

using namespace steps_rig;

TEST(FloorSteps, WrittenAndReadBack) {
  const ExcavationGroup g = TwoFootings();
  const FloorSteps s = TwoSteps(g);
  const Bytes data = EncodeStepsFile(s);
  const FloorSteps back = DecodeStepsFile(data, s.last);
  ASSERT_TRUE(back.Active());
  EXPECT_EQ(back.steps, s.steps);
  EXPECT_EQ(back.nextSerial, 3);
  EXPECT_EQ(back.last, s.last);
  EXPECT_EQ(back.base->excavation.Unpack(), g.excavation);
  EXPECT_EQ(back.base->KutaiList.Unpack(), g.KutaiList);
  EXPECT_EQ(back.base->MassEdgeLists, g.MassEdgeLists);
  // Only the base is known before the steps once read.
  ASSERT_EQ(back.before.size(), 2u);
  EXPECT_EQ(back.before[0], back.base);
  EXPECT_EQ(back.before[1], nullptr);
  EXPECT_EQ(EncodeStepsFile(back), data);
  // A floor keeping no steps: the head alone.
  const Bytes none = EncodeStepsFile(FloorSteps{});
  EXPECT_EQ(none.size(), 12u);
  EXPECT_FALSE(DecodeStepsFile(none, s.last).Active());
}

// The floor kept before a step comes back, and is written, byte for byte:
// short records, records with bytes past their vertex count, vertex counts
// out of range, the whole record filled, and none at all.
TEST(FloorSteps, KeptFloorsComeBackByteForByte) {
  std::vector<TExcaElementRec> list = {Square(0, 0, 1, -1.5f, "F1", 1), Square(5, 0, 2, -2, "根切", 90)};
  TExcaElementRec stale = Square(9, 9, 1, -1, "F2", 1);
  stale.set_point(7, 3.5f, 0);  // past ptnum in x only
  stale.set_ptnum(4);
  TExcaElementRec staleY = Square(9, 9, 1, -1, "F3", 1);
  staleY.SetAt<float>(exca_layout::kCyp + 4 * 222, 1.0f);  // the last y
  TExcaElementRec full = Square(1, 2, 3, -4, "G1", 2);
  full.set_ptnum(exca_layout::kMaxPoints);
  for (int v = 0; v < exca_layout::kMaxPoints; ++v) full.set_point(v, static_cast<float>(v), -static_cast<float>(v));
  TExcaElementRec negative = Square(0, 0, 1, -1, "W1", 5);
  negative.set_ptnum(-3);
  TExcaElementRec over = Square(0, 0, 1, -1, "W2", 5);
  over.set_ptnum(224);
  TExcaElementRec none;
  for (std::size_t i = 0; i < exca_layout::kSize; ++i) none.Raw()[i] = static_cast<std::uint8_t>(i * 7 + 1);
  list.insert(list.end(), {stale, staleY, full, negative, over, none, TExcaElementRec{}});
  const PackedElements packed(list);
  EXPECT_EQ(packed.size(), list.size());
  const std::vector<TExcaElementRec> back = packed.Unpack();
  ASSERT_EQ(back.size(), list.size());
  for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(back[i].Raw(), list[i].Raw()) << i;
  ByteWriter packedOut, plainOut;
  packed.WriteTo(packedOut);
  for (const auto& e : list) plainOut.WriteRecord(e);
  EXPECT_EQ(packedOut.Take(), plainOut.Take());
  std::vector<TExcaElementRec> into = {none, none};
  PackedElements().UnpackInto(into);
  EXPECT_TRUE(into.empty());
}

TEST(FloorSteps, TagsLiveInTheNameFillerAndFollowCopies) {
  TExcaElementRec e = Square(0, 0, 1, -1, "根切", kPartExtraFrame);
  EXPECT_EQ(StepTag(e), 0);
  SetStepTag(e, 0x123456);
  e.set_name("根切*");  // renamed as a piece
  const TExcaElementRec piece = e;
  EXPECT_EQ(StepTag(piece), 0x123456);
  EXPECT_EQ(piece.name(), "根切*");
}

// The fingerprint leaves out the work marks and colours, nothing else.
TEST(FloorSteps, FingerprintOfTheElements) {
  ExcavationGroup g = TwoFootings();
  const Fingerprint a = FloorFingerprint(g);
  g.excavation[0].set_con(99);
  g.excavation[1].set_ccolor(0x00FF00);
  EXPECT_EQ(FloorFingerprint(g), a);
  g.excavation[1].set_Cdepth(-2.001f);
  EXPECT_NE(FloorFingerprint(g), a);
}

TEST(FloorSteps, DamagedFilesRefused) {
  const ExcavationGroup g = TwoFootings();
  const FloorSteps steps = TwoSteps(g);
  const Bytes good = EncodeStepsFile(steps);
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
  };
  // The element count of the base: after the head (12), the next serial (4),
  // the check (32) and the mass count (4).
  constexpr std::size_t kElements = 12 + 4 + 32 + 4;
  // The step count stands before the two steps: the 追加, five int32 (20),
  // its name (13), a count and one pick (4 + 32 + a key of 16 + 13 + an
  // edge of 16), a count (4): 118; the D調整, 20 + 13 + 4 + 4 and one listed
  // (a key 29, its place 4, its point 8): 82; 4 + 118 + 82 = 204 from the end.
  const std::size_t stepsAt = good.size() - 204;
  const Case cases[] = {
      {"cut short", [](Bytes& b) { b.resize(b.size() - 3); }},
      {"not a steps file", [](Bytes& b) { b[0] = 'X'; }},
      {"another version", [](Bytes& b) { b[4] = 2; }},
      {"a trailing byte", [](Bytes& b) { b.push_back(0); }},
      {"a count past the file", [&](Bytes& b) { b[kElements] = 0xFF, b[kElements + 1] = 0xFF; }},
      {"a negative count", [&](Bytes& b) { b[kElements + 3] = 0x80; }},
      {"a step count past the file", [&](Bytes& b) { b[stepsAt] = 0x7F; }},
      {"a step of no kind", [&](Bytes& b) { b[stepsAt + 4] = 9; }},
      {"a depth not a number", [&](Bytes& b) {
         const float nan = std::numeric_limits<float>::quiet_NaN();
         std::memcpy(b.data() + stepsAt + 12, &nan, 4);
       }},
      // The 追加's pick after the count (4), five int32 (20), its name (13)
      // and the pick count (4): its click point first.
      {"a click point not a number", [&](Bytes& b) {
         const float nan = std::numeric_limits<float>::quiet_NaN();
         std::memcpy(b.data() + stepsAt + 41, &nan, 4);
       }},
  };
  ASSERT_NO_THROW(DecodeStepsFile(good, steps.last));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bad = good;
    c.damage(bad);
    EXPECT_THROW(DecodeStepsFile(bad, steps.last), DamagedData);
  }
}

// Read with the floor: kept when they end in the floor as read, dropped
// (the floor keeps none) when the elements changed since; a damaged file
// names itself and leaves the floor without steps.
TEST(FloorSteps, LoadedWithTheFloor) {
  SavedFloor floor(2);
  const test::TempDir& dir = floor.dir;
  const ExcaFloorContext& ctx = floor.ctx;
  const ExcavationGroup& g = floor.g;
  ASSERT_TRUE(floor.saved);
  ASSERT_TRUE(files::FileExists(dir / "ESteps2.mrn"));

  ExcavationGroup read;
  LoadExcaFiles(read, ctx);
  ASSERT_TRUE(read.Steps.Active());
  EXPECT_EQ(read.Steps.steps, g.Steps.steps);

  // The elements written again by another program: the steps are stale.
  ExcavationGroup other = TwoFootings();
  other.excavation[1].set_Cdepth(-2.5f);
  other.ExcaTotal = 10;
  ExcaFileContents c;
  c.elements = other.excavation;
  c.excaTotal = 10;
  ASSERT_TRUE(files::WriteFileAtomic(dir / "EEExca2.mrn", EncodeExcaFile(c)));
  ExcavationGroup stale;
  LoadExcaFiles(stale, ctx);
  EXPECT_FALSE(stale.Steps.Active());
  EXPECT_EQ(stale.excavation.size(), 2u);

  // A floor keeping no steps writes the file empty once it has one.
  ASSERT_TRUE(SaveExcaFiles(stale, ctx));
  EXPECT_FALSE(DecodeStepsFile(*files::ReadFile(dir / "ESteps2.mrn"), FloorFingerprint(stale)).Active());

  ASSERT_TRUE(files::WriteFileAtomic(dir / "ESteps2.mrn", Bytes{'M', 'S', 'T', 'P', 1, 0}));
  ExcavationGroup damaged;
  try {
    LoadStepsFile(damaged, ctx);
    FAIL() << "read";
  } catch (const DamagedData& d) {
    EXPECT_NE(std::string(d.what()).find("ESteps2.mrn"), std::string::npos) << d.what();
  }
  EXPECT_FALSE(damaged.Steps.Active());
}

}  // namespace
}  // namespace mirn::excavation
