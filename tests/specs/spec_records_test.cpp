/*
 * Pins the byte layout of the specification records and the rule that picks web bars by girder
 * depth. For a record, the test lists its fields as offset, type code and text capacity;
 * CheckDistinct reads the fixture writer's file through that list, then builds the same record
 * from the list and compares the two. The fixture gives fields values that depend on their offset,
 * so VI, VF and VT can name the expected value from the offset alone. The last test needs no files
 * and works on a TInputDefaultsRec filled in place.
 */
#include <gtest/gtest.h>

#include <vector>

#include "lists/distinct_values.h"
#include "specs/input_defaults_old.h"
#include "specs/openings.h"
#include "specs/spec_records.h"
#include "specs/web_bar_rule.h"
#include "support/test_support.h"

namespace mirn {
namespace {

using test::Field;
using test::VB;
using test::VF;
using test::VI;
using test::VT;

using test::ExpectFields;
using test::SetFields;

// Reads the fixture's record field by field at the codec's offsets, and
// compares the record built at those offsets with the fixture's bytes.
template <typename R>
R CheckDistinct(const std::string& kind, const std::vector<Field>& fields) {
  test::TempDir dir;
  test::RunFixtureWriter({"specs-distinct", dir.path(), kind});
  Bytes raw = test::ReadBytes(dir / (kind + ".rec"));
  // A size mismatch is reported without stopping, since gtest's ASSERT macros need a void
  // function. The resize then lets the record be built from a file that is too short or too long.
  EXPECT_EQ(raw.size(), R::kSize);
  raw.resize(R::kSize);
  R r{std::span<const std::uint8_t>(raw)};
  ExpectFields(r, fields, kind);
  R built;
  SetFields(built, fields);
  // The whole records are compared, so a field left out of the list fails here when the fixture
  // has something in it.
  EXPECT_TRUE(built == r) << kind << ": encoded record differs from the fixture";
  return r;
}

// A length text takes 6 bytes, one for the length and five characters, so the third one is at
// start + 12.
void Texts(std::vector<Field>& f, std::size_t start, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) f.push_back({start + 6 * i, 's', kLenTextCap});
}
void Flags(std::vector<Field>& f, std::size_t start, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) f.push_back({start + i, 'b'});
}

TEST(SpecRecords, EveryKindEveryField) {
  {
    using R = TSpecFootingRec;
    // The codes stand for a 32-bit integer (i), a short text with its capacity (s), a float (f)
    // and a single byte (b).
    std::vector<Field> f = {{R::kWeldFrom, 'i'}, {R::kLapJoint, 's', 5}, {R::kHook, 's', 5},
                            {R::kBlindingAllowance, 'f'}, {R::kGravelAllowance, 'f'}, {R::kRubbleAllowance, 'f'}};
    Texts(f, R::kExtraLength, 6);
    Flags(f, R::kHookFlags, 6);
    CheckDistinct<R>("footing", f);
  }
  {
    using R = TSpecBaseColumnRec;
    // The reserved text is listed as well; without it the built record would lack those bytes and
    // the comparison would fail.
    std::vector<Field> f = {{R::kWeldFrom, 'i'}, {R::kLapJoint, 's', 5}, {R::kHook, 's', 5}, {R::kAllowance, 'f'},
                            {R::kReservedText, 's', 5}, {R::kExtraMain, 's', 5}, {R::kExtraHoop, 's', 5}};
    Flags(f, R::kHookFlags, 2);
    CheckDistinct<R>("basecolumn", f);
  }
  {
    using R = TSpecColumnRec;
    std::vector<Field> f = {{R::kWeldFrom, 'i'}, {R::kLapJoint, 's', 5}, {R::kHook, 's', 5},
                            {R::kFootExtension, 's', 5}, {R::kHeadExtension, 's', 5}, {R::kExtraMain, 's', 5},
                            {R::kExtraHoop, 's', 5}};
    Flags(f, R::kHookFlags, 2);
    CheckDistinct<R>("column", f);
  }
  {
    using R = TSpecGroundBeamRec;
    std::vector<Field> f = {{R::kWeldFrom, 'i'}, {R::kLapJoint, 's', 5}, {R::kHook, 's', 5},
                            {R::kWebLapJoint, 's', 5}, {R::kBlindingAllowance, 'f'}, {R::kGravelAllowance, 'f'},
                            {R::kExtraTop, 's', 5}, {R::kExtraWeb, 's', 5}};
    Texts(f, R::kAnchorage, 12);
    Flags(f, R::kHookFlags, 10);
    CheckDistinct<R>("groundbeam", f);
  }
  {
    using R = TSpecGirderRec;
    std::vector<Field> f = {{R::kWeldFrom, 'i'}, {R::kLapJoint, 's', 5}, {R::kHook, 's', 5},
                            {R::kWebLapJoint, 's', 5}, {R::kExtraTop, 's', 5}, {R::kExtraWeb, 's', 5}};
    Texts(f, R::kAnchorage, 12);
    Flags(f, R::kHookFlags, 10);
    CheckDistinct<R>("girder", f);
  }
  {
    using R = TSpecSlabRec;
    // Slabs have neither a hook text nor hook flags, so only the four anchorage texts are added.
    std::vector<Field> f = {{R::kWeldFrom, 'i'}, {R::kLapJoint, 's', 5}, {R::kExtraTop, 's', 5}};
    Texts(f, R::kAnchorage, 4);
    CheckDistinct<R>("slab", f);
  }
  {
    using R = TSpecWallRec;
    std::vector<Field> f = {{R::kWeldFrom, 'i'}, {R::kLapJoint, 's', 5}, {R::kPressureWallLapJoint, 's', 5},
                            {R::kBlindingAllowance, 'f'}, {R::kGravelAllowance, 'f'}, {R::kExtraTaper, 's', 5}};
    Texts(f, R::kAnchorage, 8);
    CheckDistinct<R>("wall", f);
  }
}

TEST(SpecRecords, JointReinforcementAndNames) {
  std::vector<Field> f;
  for (std::size_t i = 0; i < 3; ++i) f.push_back({TSpecFgHokyoRec::kDepthBound + 4 * i, 'f'});
  // Four bar groups of 52 bytes follow the three depth bounds, so group 3 starts at 12 + 3 * 52 =
  // 168, the base used in the check of kNum2 below.
  for (std::size_t b = 0; b < 4; ++b) {
    using B = TFgHokyoBarRec;
    const std::size_t at = TSpecFgHokyoRec::kBars + 52 * b;
    for (std::size_t o : {B::kDia1, B::kDia2, B::kNum1, B::kNum2, B::kDiaCount}) f.push_back({at + o, 'i'});
    f.push_back({at + B::kIsPitch, 'b'});
    f.push_back({at + B::kLengthFormula, 's', B::kFormulaCap});
  }
  TSpecFgHokyoRec fg = CheckDistinct<TSpecFgHokyoRec>("fghokyo", f);
  EXPECT_EQ(fg.DepthBound(1), VF(4));
  EXPECT_EQ(fg.Bar(3).GetAt<std::int32_t>(TFgHokyoBarRec::kNum2), VI(168 + 12));

  std::vector<Field> names;
  for (std::size_t t = 0; t < 5; ++t) names.push_back({TSpecNamesRec::kStride * t, 's', TSpecNamesRec::kCap});
  TSpecNamesRec n = CheckDistinct<TSpecNamesRec>("names", names);
  // Names are 21 bytes apart, a length byte and 20 characters, which puts name 4 at 84.
  EXPECT_EQ(n.Name(4), VT(84, 20));
  // Defaults overwrite the names read from the fixture, so this comes after they were checked.
  n.SetDefaults();
  EXPECT_EQ(n.Name(0), "仕様1");
}

TEST(SpecRecords, OpeningTypeRecord) {
  std::vector<Field> f = {{TTateguRec::kName, 's', 6}, {TTateguRec::kShapeNo, 's', 2}};
  for (std::size_t d : TTateguRec::kDim) f.push_back({d, 's', TTateguRec::kDimCap});
  TTateguRec t = CheckDistinct<TTateguRec>("tateg", f);
  EXPECT_EQ(t.Name(), VT(0, 6));
  EXPECT_EQ(t.ShapeNo(), VT(7, 2));
  // The name takes 7 bytes and the shape number 3, so the dimensions start at 10 and the last is
  // at 10 + 4 * 7 = 38.
  EXPECT_EQ(t.Dim(4), VT(38, 6));
}

TEST(SpecRecords, OldInputDefaultRecord) {
  using R = TInputDefaultsOldRec;
  std::vector<Field> f;
  for (std::size_t j = 0; j < 21; ++j) {
    f.push_back({R::kRebarNames + R::kRebarNameStride * j, 's', 4});
    f.push_back({R::kRebarMass + 4 * j, 'f'});
  }
  for (std::size_t k = 0; k < 5; ++k) {
    f.push_back({R::kFormworkNames + R::kFormworkNameStride * k, 's', 8});
    f.push_back({R::kBlindingThick + 4 * k, 'f'});
    f.push_back({R::kGravelThick + 4 * k, 'f'});
  }
  for (std::size_t j = 0; j < 16; ++j) f.push_back({R::kTail + 4 * j, 'i'});
  R old = CheckDistinct<R>("oldrange", f);

  // The expected values are named by their offset in the old record, which shows where the
  // converter took them from: rebar name 20 at 20 * 5 = 100, its mass at 108 + 80 = 188.
  TInputDefaultsRec rec;
  ConvertOldInputDefaults(old, rec);
  EXPECT_EQ(rec.RebarName(20), VT(100, 4));
  EXPECT_EQ(rec.RebarMass(20), VF(188));
  EXPECT_EQ(rec.FormworkName(4), VT(228, 8));
  EXPECT_EQ(rec.BlindingThick(0), VF(240));
  EXPECT_EQ(rec.GravelThick(4), VF(276));
  EXPECT_EQ(rec.GetAt<std::int32_t>(TInputDefaultsRec::kRubbleThick), VI(280));
  // The tail's 16 integers start at 280, so the last one is at 280 + 60 = 340; checking both ends
  // catches a tail copied one place off.
  EXPECT_EQ(rec.TieBarPitch(), VI(340));
}

}  // namespace
}  // namespace mirn

namespace mirn {
namespace {

TEST(WebBarRule, ClassByGirderDepth) {
  TInputDefaultsRec rec;
  rec.SetWebDepthFrom1(0.6f);
  rec.SetWebDepthTo1(0.9f);
  rec.SetWebDepthFrom2(0.9f);
  rec.SetWebDepthTo2(1.2f);
  // Entry n gets kind n + 1 and count 10 * n, so kinds and counts cannot be mixed up: entry 3 is
  // kind 4 with 30 bars.
  for (int n = 1; n <= 4; ++n) {
    rec.SetWebBarKind(n, n + 1);
    rec.SetWebBarCount(n, 10 * n);
  }
  // A range includes its lower bound and leaves out its upper one: 0.6 is class 2, 0.9 already
  // class 3. Below the first range is class 1, and from 1.2 upwards class 4.
  const std::pair<float, int> cases[] = {{0.5f, 1}, {0.6f, 2}, {0.89f, 2}, {0.9f, 3}, {1.19f, 3}, {1.2f, 4}, {3.0f, 4}};
  for (auto [depth, cls] : cases) EXPECT_EQ(WebBarClass(rec, depth), cls) << depth;
  // A later range wins where the ranges overlap.
  rec.SetWebDepthFrom2(0.7f);
  // 0.8 now lies in both 0.6 to 0.9 and 0.7 to 1.2, and the second range decides.
  EXPECT_EQ(WebBarClass(rec, 0.8f), 3);

  WebBars none = WebBarsOfClass(rec, 1);
  EXPECT_EQ(none.kind1, 0);
  EXPECT_EQ(none.count1, 0);
  // Class 1 has no bars and class 2 uses entry 1 alone, while class 4 takes a pair, entries 3 and
  // 4.
  WebBars two = WebBarsOfClass(rec, 2);
  EXPECT_EQ(two.kind1, 2);
  EXPECT_EQ(two.count1, 10);
  WebBars four = WebBarsOfClass(rec, 4);
  EXPECT_EQ(four.kind1, 4);
  EXPECT_EQ(four.kind2, 5);
  EXPECT_EQ(four.count1, 30);
  EXPECT_EQ(four.count2, 40);
}

}  // namespace
}  // namespace mirn
