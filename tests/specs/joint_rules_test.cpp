/*
 * Checks the joint bar rules from the record's raw bytes, through the parsers and formatters of
 * bar texts, up to the dialog that edits the record. The parsers write into the bar they are
 * given, and a count is laid out by the number of diameters already in that bar, so the diameters
 * have to be settled before the count is entered. Message boxes are queued on ScopedDialogs before
 * the call that raises them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "built_in_defaults.h"
#include "core/input_checks.h"
#include "platform/record.h"
#include "platform/ui/string_grid.h"
#include "specs/joint_rules.h"
#include "specs/ui/joint_dialog.h"
#include "support/scoped_dialogs.h"

using namespace mirn;

namespace {

// Bars start at byte 12 and lie 52 bytes apart, so bar 2 starts at 12 + 104 = 116. The formula is
// a length byte followed by its characters without a terminator; 30 bytes are left for it before
// the next bar begins, and nothing here checks that limit.
void PutBar(Bytes& b, int i, int dia1, int num1, int pitch, const std::string& formula) {
  const std::size_t o = 12 + 52 * static_cast<std::size_t>(i);
  bytes::Store<std::int32_t>(b.data() + o, dia1);
  bytes::Store<std::int32_t>(b.data() + o + 8, num1);
  bytes::Store<std::int32_t>(b.data() + o + 16, 1);
  b[o + 20] = static_cast<std::uint8_t>(pitch);
  b[o + 21] = static_cast<std::uint8_t>(formula.size());
  std::copy(formula.begin(), formula.end(), b.begin() + static_cast<long>(o + 22));
}

TEST(JointRules, StandardValuesAndClearingAsBytes) {
  const TInputDefaultsRec names = test::BuiltInInputDefaults();
  TSpecFgHokyoRec rec;
  SetStandardJoint(rec, names);
  // The 12 leading bytes and four bars of 52 make 220. The zero fill matters: a field that PutBar
  // does not write must be zero in the record as well.
  Bytes expected(220, 0);
  bytes::Store<float>(expected.data() + 4, 0.5f);
  bytes::Store<float>(expected.data() + 8, 1.0f);
  PutBar(expected, 0, 2, 3, 0, "35d+D+H+0.15");
  PutBar(expected, 1, 2, 3, 0, "35d+D+H+0.15");
  PutBar(expected, 2, 1, 250, 1, "35d+D+35d");
  PutBar(expected, 3, 1, 250, 1, "35d+L+35d");
  EXPECT_EQ(Bytes(rec.Raw().begin(), rec.Raw().end()), expected);

  ClearJoint(rec, names);
  for (int i = 0; i < kJointBars; ++i) {
    const JointBar b = GetJointBar(rec, i);
    EXPECT_EQ(b.dia1, 0);
    EXPECT_EQ(b.diaCount, 0);
    EXPECT_EQ(b.num1, 0);
    EXPECT_EQ(b.formula, "");
    // Clearing is not the same as zeroing: bars 2 and 3 stay in pitch mode while their values go.
    EXPECT_EQ(b.isPitch, i >= 2 ? 1 : 0) << i;
  }
  EXPECT_EQ(rec.DepthBound(1), 0.0f);
}

TEST(JointRules, DesignationsCountsAndFormulas) {
  const TInputDefaultsRec names = test::BuiltInInputDefaults();
  test::ScopedDialogs dialogs;
  JointBar b;
  std::string t = "D13.D16";
  ParseHokyoDiameter(names, t, b.dia1, b.dia2);
  EXPECT_EQ(t, "D13.D16");
  EXPECT_EQ(b.dia1, 2);
  EXPECT_EQ(b.dia2, 3);
  b.diaCount = 2;
  // A plain total is shared between the two diameters with the larger part first: 5 becomes 3 and
  // 2. A text that already names both parts is kept as it is.
  ParseHokyoCount(b, "5");
  EXPECT_EQ(FormatHokyoCount(b), "本3.2");
  ParseHokyoCount(b, "本4.1");
  EXPECT_EQ(FormatHokyoCount(b), "本4.1");
  t = "D13.16";
  ParseHokyoDiameter(names, t, b.dia1, b.dia2);
  EXPECT_EQ(t, "D13.D16");
  t = "X";
  // A text that names no known bar shrinks to the bare prefix instead of raising a message.
  ParseHokyoDiameter(names, t, b.dia1, b.dia2);
  EXPECT_EQ(t, "D");

  JointBar p;
  p.dia1 = 1;
  p.diaCount = 1;
  p.isPitch = 1;
  ParseHokyoCount(p, "@250");
  EXPECT_EQ(FormatHokyoCount(p), "@250");
  dialogs->Expect(DialogResult::Ok, kReenterValueMessage);
  JointBar c;
  c.diaCount = 1;
  ParseHokyoCount(c, "5本");  // a trailing 本 leaves a trailing blank
  EXPECT_EQ(c.num1, 0);
  dialogs->Expect(DialogResult::Ok, RangeMessage("0", "30000"));
  // One above the upper limit: the message appears and the count stays at 0.
  ParseHokyoCount(c, "30001");
  EXPECT_EQ(c.num1, 0);

  EXPECT_EQ(CheckHokyoFormula("35d+D+H+0.15"), "35d+D+H+0.15");
  dialogs->Expect(DialogResult::Ok, "使用できない文字が表記されています");
  // Blanks count as forbidden characters, so a formula that would be valid without them is emptied
  // too.
  EXPECT_EQ(CheckHokyoFormula("35d + D"), "");
  dialogs->Expect(DialogResult::Ok, "使用できない文字が表記されています");
  EXPECT_EQ(CheckHokyoFormula("35x"), "");
  dialogs->Expect(DialogResult::Ok, "式の表記が正しくありません");
  EXPECT_EQ(CheckHokyoFormula("(35d+D"), "");
  dialogs->Expect(DialogResult::Ok, "ゼロによる除算はできません");
  EXPECT_EQ(CheckHokyoFormula("35d/0"), "");
}

TEST(JointRules, DepthBounds) {
  test::ScopedDialogs dialogs;
  EXPECT_EQ(DepthBoundOfText("99"), 99.0f);
  // 99 is still accepted; anything outside 0 to 99 silently becomes 0. Only unreadable text gives
  // no value, which lets a caller tell it from a real 0.
  EXPECT_EQ(DepthBoundOfText("99.5"), 0.0f);
  EXPECT_EQ(DepthBoundOfText("-1"), 0.0f);
  EXPECT_EQ(DepthBoundOfText(""), 0.0f);
  dialogs->Expect(DialogResult::Ok, "'a' は有効な浮動小数点数ではありません。");
  EXPECT_FALSE(DepthBoundOfText("a").has_value());
}

TEST(JointDialog, EditsTheRecordOfItsType) {
  const TInputDefaultsRec names = test::BuiltInInputDefaults();
  test::ScopedDialogs dialogs;
  TSpecFgHokyoRec rec;
  TShiyoHokyoForm f(rec, names);
  f.show();
  EXPECT_EQ(f.windowTitle().toStdString(), TShiyoHokyoForm::kCaption);
  f.edHokyo12->setText("0.5");
  // Return copies the end of one depth range into the start of the next, stores the shared bound
  // once and moves the focus there.
  f.DepthKeyDown(f.edHokyo12, Qt::Key_Return);
  EXPECT_EQ(f.edHokyo21->text().toStdString(), "0.5");
  EXPECT_EQ(rec.DepthBound(1), 0.5f);
  EXPECT_EQ(f.FocusedControl(), f.edHokyo21);
  f.edHokyo22->setText("99.5");
  f.DepthKeyDown(f.edHokyo22, Qt::Key_Space);
  EXPECT_EQ(f.edHokyo22->text().toStdString(), "0");

  f.btnNormalSetClick();
  StringGrid* g = f.sgrHokyoF2;
  EXPECT_EQ(g->Cells(1, 6), "@250");
  EXPECT_EQ(g->Cells(0, 6), "　@");
  g->SetCurrent(1, 6);
  // Space on a count row switches between pitch and number of bars. The old value is dropped with
  // the switch, so 250 as a pitch cannot turn into 250 bars.
  f.GridKeyDown(g, Qt::Key_Space);
  EXPECT_EQ(g->Cells(0, 6), "  本");
  EXPECT_EQ(g->Cells(1, 6), "");
  EXPECT_EQ(GetJointBar(rec, 2).isPitch, 0);

  // In this grid rows 1 to 3 are diameter, formula and count of bar 1, and row 6 is the count of
  // bar 2.
  g->SetCurrent(1, 1);
  g->SetCells(1, 1, "D13.D16");
  f.GridKeyDown(g, Qt::Key_Return);
  EXPECT_EQ(GetJointBar(rec, 1).diaCount, 2);
  EXPECT_EQ(g->Row(), 2);
  g->SetCells(1, 2, "35d+D");
  f.GridKeyDown(g, Qt::Key_Return);
  // Splits into 3 and 2 only because Return on row 1 has already set two diameters.
  g->SetCells(1, 3, "5");
  f.GridKeyDown(g, Qt::Key_Return);
  EXPECT_EQ(g->Cells(1, 3), "本3.2");
  EXPECT_EQ(GetJointBar(rec, 1).formula, "35d+D");
  EXPECT_EQ(g->Row(), 4);
}

}  // namespace
