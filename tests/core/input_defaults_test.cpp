/*
 * Exercises the record of input defaults: its built-in values, its reading and writing as a file,
 * and the bar text made from it. The named fields lie at fixed offsets in one block of bytes, so
 * the tests use Raw() beside the accessors to see which bytes a call touched. Reading a short file
 * replaces the bytes it has and keeps the rest.
 */
#include <gtest/gtest.h>

#include "specs/input_defaults.h"
#include "support/test_support.h"

namespace mirn {
namespace {

TEST(InputDefaults, BuiltInDefaultsTouchOnlyTheirFields) {
  TInputDefaultsRec rec;
  // Marks the bytes: a field that SetBuiltInInputDefaults leaves alone still holds 0xAB below.
  rec.Raw().fill(0xAB);
  SetBuiltInInputDefaults(rec);
  const char* names[] = {"   ", "D10", "D13", "D16", "D19", "D22", "D25", "D29", "D32", "D35"};
  const float masses[] = {0, 0.56f, 0.995f, 1.56f, 2.25f, 3.04f, 3.98f, 5.04f, 6.23f, 7.51f};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(rec.RebarName(i), names[i]);
    EXPECT_EQ(rec.RebarMass(i), masses[i]);
  }
  EXPECT_EQ(rec.FormworkName(0), "普通型枠");
  EXPECT_EQ(rec.FormworkName(4), "型枠Ｂ＊");
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(rec.BlindingThick(k), 0.05f);
    EXPECT_EQ(rec.GravelThick(k), 0.05f);
  }
  EXPECT_EQ(rec.RubbleThick(), 0.0f);
  for (int n = 1; n <= 14; ++n) EXPECT_EQ(rec.JointFlag(n), 0);
  // Untouched: rebar entry 10, formwork entry 5, the web-bar fields.
  EXPECT_EQ(rec.Raw()[5 * 10], 0xAB);
  // Formwork entries take nine bytes, a length byte and eight of text, so entry 5 starts at 912 +
  // 45 = 957.
  EXPECT_EQ(rec.Raw()[912 + 9 * 5], 0xAB);
  EXPECT_EQ(rec.Raw()[1868], 0xAB);
  EXPECT_EQ(rec.Raw()[1927], 0xAB);
  EXPECT_EQ(rec.Raw()[1942], 0xAB);
}

TEST(InputDefaults, FileFieldsAndByteForByteWrite) {
  test::TempDir dir;
  test::RunFixtureWriter({"shell-range-max-new", dir.path(), "D10"});
  TInputDefaultsRec rec;
  ASSERT_TRUE(ReadInputDefaultsFile(dir / "rangemaxnew.mrn", rec));
  EXPECT_EQ(rec.RebarName(10), "D38");
  EXPECT_EQ(rec.RebarMass(10), 8.95f);
  EXPECT_EQ(rec.BlindingThick(3), 0.06f);
  EXPECT_EQ(rec.RubbleThick(), 0.1f);
  EXPECT_EQ(rec.JointFlag(1), 1);
  EXPECT_EQ(rec.JointFlag(2), 0);
  EXPECT_EQ(rec.JointFlag(14), 1);
  EXPECT_EQ(rec.WebBarKind(1), 2);
  EXPECT_EQ(rec.TieBarPitch(), 300);
  // The comparison covers the whole file, so bytes that no accessor reads here must survive
  // reading and writing too.
  ASSERT_TRUE(WriteInputDefaultsFile(dir / "copy.mrn", rec));
  EXPECT_EQ(test::ReadBytes(dir / "copy.mrn"), test::ReadBytes(dir / "RangeMaxNew.mrn"));
}

TEST(InputDefaults, ShortAndLongFiles) {
  test::TempDir dir;
  test::WriteBytes(dir / "short.mrn", Bytes{4, 'D', '4', '1', '0'});
  TInputDefaultsRec rec;
  SetBuiltInInputDefaults(rec);
  ASSERT_TRUE(ReadInputDefaultsFile(dir / "short.mrn", rec));
  EXPECT_EQ(rec.RebarName(0), "D410");
  EXPECT_EQ(rec.RebarName(1), "D10");  // beyond the file: kept

  Bytes longer(2000, 0);
  longer[1943] = 7;
  longer[1944] = 9;
  test::WriteBytes(dir / "long.mrn", longer);
  ASSERT_TRUE(ReadInputDefaultsFile(dir / "long.mrn", rec));
  EXPECT_EQ(rec.Raw()[1943], 7);
  EXPECT_FALSE(ReadInputDefaultsFile(dir / "missing.mrn", rec));
}

TEST(InputDefaults, RebarText) {
  TInputDefaultsRec rec;
  SetBuiltInInputDefaults(rec);
  struct Case {
    int k1, k2;
    const char* text;
  };
  // A second index of 0 adds no second bar; -1 in either place, 10 and 101 give an empty text.
  const Case cases[] = {
      {0, 0, "D"},       {2, 0, "D13"},  {2, 3, "D13.D16"}, {9, 1, "D35.D10"},
      {2, -1, ""},       {101, 0, ""},   {-1, 0, ""},       {10, 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(RebarText(rec, c.k1, c.k2), c.text) << c.k1 << "," << c.k2;
}

TEST(InputDefaults, DamagedLengthByteReadsUpToTheCapacity) {
  TInputDefaultsRec rec;
  SetBuiltInInputDefaults(rec);
  rec.SetRebarName(11, "SD38");
  // Entry 11 starts at byte 55 with its length; 200 is far over the four characters that fit, and
  // reading that many would run into the entries after it.
  rec.Raw()[5 * 11] = 200;
  EXPECT_EQ(rec.RebarName(11), "SD38");
}

}  // namespace
}  // namespace mirn
