/*
 * Checks the register of extra digging conditions, from the choice of a width to the file on disk.
 * A level is turned into a depth d, the mode and limits of the record pick a row, and the formula
 * of that row gives the width. The file cases cover the fallback between the working and shared
 * folders, damaged data and texts too long for their fields.
 */
#include <gtest/gtest.h>

#include <memory>

#include "excavation/extra_digging_register.h"
#include "formula/formula.h"
#include "platform/files.h"
#include "platform/scripted_dialogs.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

using namespace mirn;
using namespace mirn::excavation;

namespace {

// The row count comes from the formulas. The last row needs no limit, so n formulas go with n - 1
// limits.
TYoboriRec Condition(int mode, std::vector<float> limits, std::vector<std::string> formulas) {
  TYoboriRec r;
  r.set_mode(mode);
  r.set_rows(static_cast<int>(formulas.size()));
  for (std::size_t i = 0; i < limits.size(); ++i) r.set_limit(static_cast<int>(i), limits[i]);
  for (std::size_t i = 0; i < formulas.size(); ++i) r.set_formula(static_cast<int>(i), formulas[i]);
  return r;
}

TEST(YoboriRegister, DefaultRecordMatchesTheStoredLayout) {
  test::TempDir dir;
  test::RunFixtureWriter({"yobori-default", dir.path()});
  TYoboriRec def = DefaultYoboriRec();
  EXPECT_EQ(EncodeRegisterFile(std::vector<TYoboriRec>{def}), test::ReadBytes(dir / kRegisterFile));
  EXPECT_EQ(def.name(), "積算基準");
  EXPECT_EQ(def.caption(2), "６分勾配");
}

TEST(YoboriRegister, DefaultWidthsAgainstHandComputation) {
  const std::vector<TYoboriRec> list = {DefaultYoboriRec()};
  TFormula f;
  struct Case {
    float level;  // m, negative below SL
    float width;  // by hand
  };
  const Case cases[] = {
      {-1.0f, 0.5f},         // d < 1.5: 0.5
      {-1.5f, 0.725f},       // 1.5 <= d < 5: 1.5 x 0.3 / 2 + 0.5 = 0.225 + 0.5
      {-3.0f, 0.95f},        // 3 x 0.3 / 2 + 0.5 = 0.45 + 0.5
      {-4.99995f, 1.99998f}, // within 0.0001 of 5.0: third row, 4.99995 x 0.6 / 2 + 0.5
      {-5.0f, 2.0f},         // 5 x 0.6 / 2 + 0.5 = 1.5 + 0.5
      {-8.0f, 2.9f},         // 8 x 0.6 / 2 + 0.5 = 2.4 + 0.5
      {0.0f, 0.0f},          // no depth: nothing evaluated
      {0.4f, 0.0f},          // above SL
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    // The tolerance matters for -4.99995: the third row gives 4.99995 x 0.6 / 2 + 0.5 = 1.999985,
    // which is 0.000005 from the listed value. The second row would give about 1.25.
    EXPECT_NEAR(YoboriWidthForLevel(list, 0, c.level, f), c.width, 1e-5);
  }
}

TEST(YoboriRegister, RowSelection) {
  struct Case {
    const char* what;
    TYoboriRec rec;
    double d;
    int row;
  };
  // The modes differ in who owns the limit. At d = 1.5 with a limit of 1.5, mode 0 takes the
  // deeper row 1 and mode 1 stays in row 0. Depths past the last limit fall to the last row, and
  // -1 means that no row applies.
  const Case cases[] = {
      {"mode 0, below the first limit", DefaultYoboriRec(), 1.4, 0},
      {"mode 0, at the first limit", DefaultYoboriRec(), 1.5, 1},
      {"mode 0, 0.00005 under the limit counts as reached", DefaultYoboriRec(), 1.49995, 1},
      {"mode 0, at the second limit", DefaultYoboriRec(), 5.0, 2},
      {"mode 1, at the limit", Condition(1, {1.5f}, {"0.3", "d*0.2+0.3"}), 1.5, 0},
      {"mode 1, just above", Condition(1, {1.5f}, {"0.3", "d*0.2+0.3"}), 1.5001, 1},
      {"one row ignores its limits", Condition(0, {0.5f}, {"0.8"}), 9.0, 0},
      {"five rows, deepest", Condition(0, {1, 2, 3, 4}, {"1", "2", "3", "4", "5"}), 4.5, 4},
      {"unknown mode", Condition(2, {1.5f}, {"0.3", "0.4"}), 1.0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SelectYoboriRow(c.rec, c.d), c.row);
  }
  TFormula f;
  std::vector<TYoboriRec> list = {Condition(1, {1.5f}, {"0.3", "d*0.2+0.3"})};
  // Row 1 gives 1.5001 x 0.2 + 0.3 = 0.60002; row 0 would have given 0.3.
  EXPECT_NEAR(YoboriWidthForLevel(list, 0, -1.5001f, f), 1.5001 * 0.2 + 0.3, 1e-5);
  list = {Condition(2, {1.5f}, {"0.3", "0.4"})};
  EXPECT_EQ(YoboriWidthForLevel(list, 0, -1.0f, f), 0.0f);
}

TEST(YoboriRegister, IndexBeyondTheRegisterAsksForReview) {
  test::ScopedDialogs dialogs;
  TFormula f;
  const std::vector<TYoboriRec> list = {DefaultYoboriRec()};
  dialogs->Expect(DialogResult::Ok, kRegisterIndexMessage);
  // Record 0 would give 2 x 0.3 / 2 + 0.5 = 0.8 at this level, so 0 shows that no other record is
  // used instead.
  EXPECT_EQ(YoboriWidthForLevel(list, 1, -2.0f, f), 0.0f);
}

TEST(YoboriRegister, FormulaCheckAtTestDepths) {
  EXPECT_EQ(CheckConditionFormula("d*0.3/2+0.5"), "");
  EXPECT_EQ(CheckConditionFormula("0.5"), "");
  EXPECT_EQ(CheckConditionFormula("0.2/d+0.5"), "");  // d is never 0 where widths are computed
  // The third formula is well formed and fails only by dividing by zero at d = 1.5, so the check
  // has to evaluate formulas and not just parse them. The message is searched for because the
  // result may hold more text.
  for (const char* bad : {"d*(0.3", "", "1/(d-1.5)", "d**2"}) {
    SCOPED_TRACE(bad);
    EXPECT_NE(CheckConditionFormula(bad).find(kBadFormulaMessage), std::string::npos);
  }
}

TEST(YoboriRegister, LoadFallsBackFromWorkToSharedToDefault) {
  test::TempDir work, shared, expected;
  test::RunFixtureWriter({"yobori-register", shared.path()});
  // Working copy missing: the shared copy, nothing written.
  auto list = LoadRegister(work.path(), shared.path());
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].name(), "山留あり");
  EXPECT_EQ(list[1].mode(), 1);
  EXPECT_EQ(list[1].formula(1), "d*0.2+0.3");
  EXPECT_FALSE(files::Exists(work / kRegisterFile));

  // Working copy present: it wins.
  test::RunFixtureWriter({"yobori-default", work.path()});
  EXPECT_EQ(LoadRegister(work.path(), shared.path()).size(), 1u);

  // Neither copy yields a record: the default, written to both.
  test::TempDir work2, shared2;
  // This working file exists but holds no record, which counts the same as a missing one.
  test::RunFixtureWriter({"yobori-empty", work2.path()});
  test::RunFixtureWriter({"yobori-default", expected.path()});
  list = LoadRegister(work2.path(), shared2.path());
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], DefaultYoboriRec());
  EXPECT_EQ(test::ReadBytes(work2 / kRegisterFile), test::ReadBytes(expected / kRegisterFile));
  EXPECT_EQ(test::ReadBytes(shared2 / kRegisterFile), test::ReadBytes(expected / kRegisterFile));
}

TEST(YoboriRegister, FileRoundTripAndDamage) {
  test::TempDir dir;
  test::RunFixtureWriter({"yobori-register", dir.path()});
  Bytes raw = test::ReadBytes(dir / kRegisterFile);
  EXPECT_EQ(EncodeRegisterFile(DecodeRegisterFile(raw)), raw);
  Bytes cut(raw.begin(), raw.end() - 1);
  EXPECT_THROW(DecodeRegisterFile(cut), DamagedData);
  // Read as a signed 32-bit count these bytes are -1, which must be refused before it is used as a
  // size.
  Bytes negative = {0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_THROW(DecodeRegisterFile(negative), DamagedData);
}

TEST(YoboriRegister, LongTextsAreCutToTheirFields) {
  TYoboriRec r;
  r.set_name("あいうえおかきくけこさ");  // 22 bytes
  r.set_formula(0, "d*0.3/2+0.5+0.25+0.125");
  r.set_caption(0, "１２３４５６");
  EXPECT_EQ(r.name(), "あいうえおかきくけこ");
  // The field holds 20 bytes and the text has 22, so the cut turns 0.125 into 0.1. The result is
  // still a valid formula, with a different value. Names also stop at 20 bytes and captions at 10,
  // which is ten and five full-width characters.
  EXPECT_EQ(r.formula(0), "d*0.3/2+0.5+0.25+0.1");
  EXPECT_EQ(r.caption(0), "１２３４５");
}

}  // namespace
