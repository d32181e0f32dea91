#include <gtest/gtest.h>

#include "section_model_support.h"

namespace mirn {
namespace {

// One zone of a row: diameters, values, count or pitch, and the pair of
// multipliers of a void slab.
struct Zone {
  int k1 = 0, k2 = 0, v1 = 0, v2 = 0;
  int pitch = 0;
  int m1 = 0, m2 = 0;
};
Zone At(int k1, int pitch) { return {k1, 0, pitch, 0, 1}; }
Zone Count(int k1, int n, int k2 = 0, int n2 = 0) { return {k1, k2, n, n2, 0}; }

class BendCheckTest : public test::SectionModelTest {
 protected:
  // Short-direction rows: top 短.上 (slots 1, 2, 3, 15), bottom 短.下 (4, 5, 6, 16).
  void SetShort(ListMenuState& s, const Zone (&top)[4], const Zone (&bottom)[4]) {
    static const int kSlots[2][4] = {{1, 2, 3, 15}, {4, 5, 6, 16}};
    for (int row = 0; row < 2; ++row) {
      for (int z = 0; z < 4; ++z) {
        const Zone& c = row == 0 ? top[z] : bottom[z];
        const int slot = kSlots[row][z];
        s.StoreRebarDiameters(c.k1, c.k2, slot);
        s.StoreRebarValues(c.v1, c.v2, slot);
        s.SetRebarRowByPitch(slot, static_cast<std::uint8_t>(c.pitch));
        s.StoreRebarValues(c.m1, c.m2, 19 + 4 * row + z);
      }
    }
  }
};

constexpr int D10 = 1, D13 = 2;

TEST_F(BendCheckTest, VerdictsOfTheShortDirection) {
  struct Case {
    const char* what;
    Zone top[4], bottom[4];
    int verdict;
  } cases[] = {
      {"bend: 31 and 16 bars", {At(D13, 200), At(D13, 400), At(D13, 200), At(D13, 400)},
       {At(D13, 400), At(D13, 200), At(D13, 400), At(D13, 200)}, 1},
      {"mirror", {At(D13, 400), At(D13, 200), At(D13, 400), At(D13, 200)},
       {At(D13, 200), At(D13, 400), At(D13, 200), At(D13, 400)}, 2},
      {"one bar apart", {Count(D13, 16), Count(D13, 15), Count(D13, 16), Count(D13, 15)},
       {Count(D13, 15), Count(D13, 16), Count(D13, 15), Count(D13, 16)}, 0},
      {"two bars apart", {Count(D13, 17), Count(D13, 15), Count(D13, 17), Count(D13, 15)},
       {Count(D13, 15), Count(D13, 17), Count(D13, 15), Count(D13, 17)}, 1},
      {"crossing diameters", {Count(D10, 10), Count(D13, 10), Count(D10, 10), Count(D13, 10)},
       {Count(D13, 10), Count(D10, 10), Count(D13, 10), Count(D10, 10)}, 2},
      {"uniform", {At(D13, 200), At(D13, 200), At(D13, 200), At(D13, 200)},
       {At(D13, 200), At(D13, 200), At(D13, 200), At(D13, 200)}, 0},
      // 31 bars of two diameters at 200: 16 of D13 and 15 of D10.
      {"alternating split", {{D13, D10, 200, 0, 1}, Count(D13, 14, D10, 15), {D13, D10, 200, 0, 1}, Count(D13, 14, D10, 15)},
       {Count(D13, 10), Count(D13, 12), Count(D13, 10), Count(D13, 12)}, 1},
      // Multipliers of a void slab count the bars: 8 x 2 against 10.
      {"multiplied", {{D13, 0, 8, 0, 0, 2, 0}, Count(D13, 10), Count(D13, 10), Count(D13, 10)},
       {Count(D13, 10), {D13, 0, 6, 0, 0, 2, 0}, Count(D13, 10), Count(D13, 10)}, 1},
  };
  for (const Case& c : cases) {
    ListMenuState& s = On(kKindSlab);
    s.ClearEditRecord();
    SetShort(s, c.top, c.bottom);
    EXPECT_EQ(s.DetectBendBars(1), c.verdict) << c.what;
  }
}

TEST_F(BendCheckTest, EdgeWidthFormulas) {
  ListMenuState& s = On(kKindSlab);
  struct Case { const char* text; float width; } cases[] = {
      {"S/4", 2.0f}, {"s/4", 2.0f}, {"L/5", 2.0f}, {"1.5", 1.5f}, {"(", 0.0f}, {"", 0.0f}, {"S/0", 0.0f}};
  for (const Case& c : cases) {
    s.Formula2.SetText("7");  // a leftover value never shows
    EXPECT_FLOAT_EQ(s.EvalEdgeFormula(c.text), c.width) << c.text;
  }
  // Wide ends leave a central length of 2 m: 11 bars at 200 against 6 at 400.
  s.ClearEditRecord();
  SetShort(s, {At(D13, 200), At(D13, 400), At(D13, 200), At(D13, 400)},
           {At(D13, 400), At(D13, 200), At(D13, 400), At(D13, 200)});
  s.EditSlabVoid.SetStrAt(TSlabVoidRec::kEndTopB, TSlabVoidRec::kEndCap, "s/2.5");
  EXPECT_EQ(s.DetectBendBars(1), 1);
}

TEST_F(BendCheckTest, UpdateSetsTheFlagsAndTheBoxesOfItsTab) {
  ListMenuState& s = On(kKindSlab);
  s.ClearEditRecord();
  SetShort(s, {At(D13, 200), At(D13, 400), At(D13, 200), At(D13, 400)},
           {At(D13, 400), At(D13, 200), At(D13, 400), At(D13, 200)});
  s.UpdateBendChecks(1);
  EXPECT_TRUE(s.Checked(ListCheck::BendS1));
  EXPECT_FALSE(s.Checked(ListCheck::BendS2));
  EXPECT_EQ(s.EditSlab.GetAt<std::uint8_t>(TSlabSecRec::kBendShort), 1);
  EXPECT_EQ(s.EditSlab.GetAt<std::uint8_t>(TSlabSecRec::kRevBendShort), 0);
  // The long direction is checked on its own.
  s.UpdateBendChecks(2);
  EXPECT_TRUE(s.Checked(ListCheck::BendS1));
  EXPECT_FALSE(s.Checked(ListCheck::BendL1));

  // Made uniform, both boxes of the direction are cleared.
  SetShort(s, {At(D13, 200), At(D13, 200), At(D13, 200), At(D13, 200)},
           {At(D13, 200), At(D13, 200), At(D13, 200), At(D13, 200)});
  s.UpdateBendChecks(1);
  EXPECT_FALSE(s.Checked(ListCheck::BendS1));
  EXPECT_EQ(s.EditSlab.GetAt<std::uint8_t>(TSlabSecRec::kBendShort), 0);

  // A mat slab uses its own boxes and record.
  ListMenuState& m = On(kKindMatSlab);
  m.ClearEditRecord();
  SetShort(m, {At(D13, 400), At(D13, 200), At(D13, 400), At(D13, 200)},
           {At(D13, 200), At(D13, 400), At(D13, 200), At(D13, 400)});
  m.UpdateBendChecks(1);
  EXPECT_TRUE(m.Checked(ListCheck::BendS2R));
  EXPECT_EQ(m.EditRPlate.GetAt<std::uint8_t>(TSlabSecRec::kRevBendShort), 1);
  EXPECT_FALSE(m.Checked(ListCheck::BendS2));
  EXPECT_EQ(m.EditSlab.GetAt<std::uint8_t>(TSlabSecRec::kRevBendShort), 0);
  // Other kinds are left alone.
  ListMenuState& w = On(kKindWall);
  EXPECT_EQ(w.DetectBendBars(1), 0);
}

}  // namespace
}  // namespace mirn
