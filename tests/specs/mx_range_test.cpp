/*
 * Tests the editing of the input defaults, first as plain rules without a window (cell moves in
 * the rebar table, entries on the girder tab) and then through the window itself with key events.
 * Edits go straight into the record the window was given, so the tests read rec_ right after a
 * key. Closing writes the project's file and then asks whether to keep a shared copy, so the
 * window tests queue that question before they close.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <filesystem>

#include "built_in_defaults.h"
#include "core/input_checks.h"
#include "core/program_state.h"
#include "platform/files.h"
#include "platform/ui/string_grid.h"
#include "specs/input_defaults_editing.h"
#include "specs/ui/mx_range.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

using namespace mirn;
namespace fs = std::filesystem;

namespace {

const char* kShared = "この入力初期値データを共有データとして保存しますか？";
const std::string kParse = kReenterValueMessage;

TEST(RebarTableMoves, FollowTheKeysOfTheTable) {
  // A start cell, a key, and the cell expected afterwards. For a refused move the expected cell is
  // the start cell, because a refusal must not alter the position.
  struct Case {
    int col, row;
    RebarMove move;
    bool moved;
    int toCol, toRow;
  };
  const Case cases[] = {
      {1, 5, RebarMove::Enter, true, 2, 5},    // name to its mass
      {2, 8, RebarMove::Enter, true, 2, 9},    // standard masses run down
      {2, 9, RebarMove::Enter, true, 1, 10},   // then the free names
      {2, 19, RebarMove::Enter, true, 1, 20},
      {2, 20, RebarMove::Enter, false, 2, 20}, // the last mass stays
      {1, 10, RebarMove::Up, false, 1, 10},    // the first free name
      {2, 10, RebarMove::Up, true, 2, 9},
      {1, 1, RebarMove::Up, false, 1, 1},
      {2, 20, RebarMove::Down, false, 2, 20},
      {1, 12, RebarMove::Down, true, 1, 13},
      {2, 3, RebarMove::Left, false, 2, 3},    // standard names are not reached
      {2, 3, RebarMove::Right, false, 2, 3},
      {2, 10, RebarMove::Left, true, 1, 10},
      {1, 3, RebarMove::Right, true, 2, 3},
  };
  for (const Case& c : cases) {
    // MoveRebarCell changes the position in place, so it works on copies and the case keeps its
    // start cell for the messages.
    int col = c.col, row = c.row;
    EXPECT_EQ(MoveRebarCell(col, row, c.move), c.moved) << c.col << "," << c.row << " " << int(c.move);
    EXPECT_EQ(col, c.toCol) << c.col << "," << c.row << " " << int(c.move);
    EXPECT_EQ(row, c.toRow) << c.col << "," << c.row << " " << int(c.move);
  }
}

TEST(GirderTabEdits, DepthsKeepTheirPartnersAndRefuseBadTexts) {
  test::ScopedDialogs dialogs;
  TInputDefaultsRec rec = test::BuiltInInputDefaults();
  rec.SetWebDepthFrom1(0.3f);

  // The end of range 1 is also the start of range 2, so one entry writes both fields and hands
  // back the text for the partner edit. Both texts get two decimals: 2.5 becomes 2.50.
  WebEnterResult r = EnterWebEdit(rec, WebEdit::Mx1, "2.5");
  EXPECT_TRUE(r.stored);
  EXPECT_EQ(r.text, "2.50");
  ASSERT_TRUE(r.partner.has_value());
  EXPECT_EQ(*r.partner, WebEdit::Mm2);
  EXPECT_EQ(r.partnerText, "2.50");
  EXPECT_EQ(r.next, WebEdit::KeiH1);
  EXPECT_FLOAT_EQ(rec.WebDepthTo1(), 2.5f);
  EXPECT_FLOAT_EQ(rec.WebDepthFrom2(), 2.5f);

  dialogs->Expect(DialogResult::Ok, kParse);
  // An unreadable text leaves the stored 0.3 alone although the returned text becomes 0, and no
  // next edit is named.
  r = EnterWebEdit(rec, WebEdit::Mm1, "abc");
  EXPECT_FALSE(r.stored);
  EXPECT_EQ(r.text, "0");
  EXPECT_FALSE(r.next.has_value());
  EXPECT_FLOAT_EQ(rec.WebDepthFrom1(), 0.3f);

  dialogs->Expect(DialogResult::Ok, RangeMessage("0.00", "99.99"));
  r = EnterWebEdit(rec, WebEdit::Mm3, "100");
  EXPECT_EQ(r.text, "0");
  EXPECT_FLOAT_EQ(rec.WebDepthFrom3(), 0.0f);

  // The pairing works backwards too: the start of range 3 sets the end of range 2.
  r = EnterWebEdit(rec, WebEdit::Mm3, "1.2");
  EXPECT_EQ(*r.partner, WebEdit::Mx2);
  EXPECT_FLOAT_EQ(rec.WebDepthTo2(), 1.2f);
  EXPECT_EQ(r.next, WebEdit::KeiH3);
}

TEST(GirderTabEdits, BarNamesAndCounts) {
  test::ScopedDialogs dialogs;
  TInputDefaultsRec rec = test::BuiltInInputDefaults();
  // The built-in table already has D13 at entry 2, so the lookup has two matches and must give 15.
  rec.SetRebarName(15, "D13");  // the last equal entry wins
  rec.SetRebarName(30, "SD9");  // beyond the entries the tab offers

  WebEnterResult r = EnterWebEdit(rec, WebEdit::KeiH2, "D13");
  EXPECT_EQ(rec.WebBarKind(2), 15);
  EXPECT_EQ(r.text, "D13");
  EXPECT_EQ(r.next, WebEdit::HonH2);

  // An unknown name, a name past the offered entries and a name in the wrong case all count as not
  // found. Unlike a bad number this raises no message and still names the next edit; the kind
  // stored before remains.
  for (const char* text : {"D99", "SD9", "d13"}) {
    r = EnterWebEdit(rec, WebEdit::KeiH2, text);
    EXPECT_FALSE(r.stored) << text;
    EXPECT_EQ(r.text, text);
    EXPECT_EQ(r.next, WebEdit::HonH2) << "the focus moves on";
  }
  EXPECT_EQ(rec.WebBarKind(2), 15);

  r = EnterWebEdit(rec, WebEdit::HabaH, "200");
  EXPECT_EQ(rec.TieBarPitch(), 200);
  EXPECT_EQ(r.next, WebEdit::Mm1);
  dialogs->Expect(DialogResult::Ok, RangeMessage("0", "9999"));
  // A refused count keeps its text, where a refused depth is set to 0.
  r = EnterWebEdit(rec, WebEdit::HonH4, "10000");
  EXPECT_FALSE(r.next.has_value());
  EXPECT_EQ(r.text, "10000");
  dialogs->Expect(DialogResult::Ok, kParse);
  // Counts are whole numbers, so a decimal is a parse error and not rounded.
  EnterWebEdit(rec, WebEdit::HonH1, "2.5");
  EXPECT_EQ(rec.WebBarCount(4), 0);
  EXPECT_EQ(rec.WebBarCount(1), 0);
}

TEST(GirderTabEdits, BarKindsOutsideTheTableShowAsD) {
  TInputDefaultsRec rec = test::BuiltInInputDefaults();
  // A kind is an index into the names, so it has to be checked on both sides before the lookup: 2
  // gives D13, while 101, -4 and 1 << 30 fall back to the bare prefix.
  rec.SetWebBarKind(1, 2);
  rec.SetWebBarKind(2, 101);
  rec.SetWebBarKind(3, -4);
  rec.SetTieBarKind(1 << 30);
  EXPECT_EQ(WebEditText(rec, WebEdit::KeiH1), "D13");
  EXPECT_EQ(WebEditText(rec, WebEdit::KeiH2), "D");
  EXPECT_EQ(WebEditText(rec, WebEdit::KeiH3), "D");
  EXPECT_EQ(WebEditText(rec, WebEdit::KeiH4), "D");
  EXPECT_EQ(WebEditText(rec, WebEdit::HabaD), "D");
}

// Each test works on its own copy of the sample project, with an empty shared folder. The window
// refers to state_ and rec_ of the fixture, so a test can change a path after opening and see
// edits without closing. Windows are locals of the tests and are therefore gone before these
// members are destroyed.
class MxRangeWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(test::SourceDir() + "/examples/サンプル物件", work_.path(), fs::copy_options::recursive);
    // The trailing slash is needed because file names are appended directly to the path.
    state_.WorkPath = work_.path() + "/";
    state_.SharedPath = shared_.path() + "/";
    rec_ = test::BuiltInInputDefaults();
  }
  std::unique_ptr<TMxRange> Open() {
    auto w = std::make_unique<TMxRange>(state_, rec_);
    w->show();
    return w;
  }
  // The event goes straight to the widget, whichever one has the focus, and is handled before the
  // call returns. Tests can therefore check the result on the next line.
  static void Key(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
  }
  // Setting the text alone stores nothing; Return commits it to the cell or field the editor
  // currently stands on. Select the cell first.
  static void Type(QLineEdit* e, const char* text) {
    e->setText(QString::fromUtf8(text));
    Key(e, Qt::Key_Return);
  }
  // The cell has to be made current before Return, since the key acts on the current cell and not
  // on the one last written.
  static void TypeCell(StringGrid* g, int col, int row, const char* text) {
    g->SetCurrent(col, row);
    g->SetCells(col, row, text);
    Key(g, Qt::Key_Return);
  }

  test::TempDir work_, shared_;
  test::ScopedDialogs dialogs_;
  ProgramState state_;
  TInputDefaultsRec rec_;
};

TEST_F(MxRangeWindowTest, OpensOnTheRebarTabWithTheNameEditorOnRow10) {
  auto w = Open();
  EXPECT_EQ(w->windowTitle().toStdString(), TMxRange::kCaption);
  EXPECT_EQ(w->pcMxRange->currentIndex(), 1);
  // RangeTab counts from one while the tab widget counts from zero, so index 1 is tab 2.
  EXPECT_EQ(w->RangeTab, 2);
  EXPECT_EQ(w->RangeCol, 1);
  EXPECT_EQ(w->RangeRow, 10);
  EXPECT_EQ(w->FocusedControl(), w->edKei);
  EXPECT_GT(w->edKei->width(), 0);
  EXPECT_EQ(w->sgrIronKind->Cells(1, 2), "D13");
  EXPECT_EQ(w->sgrIronKind->Cells(2, 2), "   0.995");
  EXPECT_EQ(w->sgrIronKind->Cells(0, 20), "20");
  dialogs_->Expect(DialogResult::No, kShared);
  w->close();
}

TEST_F(MxRangeWindowTest, RebarEditorsStoreAndMove) {
  auto w = Open();
  // A standard name keeps its text; the editor goes on to the mass.
  w->sgrIronKind->SetCurrent(1, 5);
  EXPECT_EQ(w->RangeRow, 5);
  // The typed D38 is discarded: the record keeps D22, and the mass shown next is the one stored
  // for row 5.
  Type(w->edKei, "D38");
  EXPECT_EQ(rec_.RebarName(5), "D22");
  EXPECT_EQ(w->RangeCol, 2);
  EXPECT_EQ(w->RangeRow, 5);
  EXPECT_EQ(w->FocusedControl(), w->edWeight);
  EXPECT_EQ(w->edWeight->text().toStdString(), "   3.040");

  // A mass of 100 is refused and the editor stays.
  dialogs_->Expect(DialogResult::Ok, RangeMessage("-99.99", "99.99"));
  Type(w->edWeight, "100");
  EXPECT_FLOAT_EQ(rec_.RebarMass(5), 3.04f);
  EXPECT_EQ(w->RangeRow, 5);

  // Mass of row 8 to row 9, row 9 to the name of row 10.
  w->sgrIronKind->SetCurrent(2, 8);
  Type(w->edWeight, "6.5");
  EXPECT_FLOAT_EQ(rec_.RebarMass(8), 6.5f);
  EXPECT_EQ(w->sgrIronKind->Cells(2, 8), "   6.500");
  EXPECT_EQ(w->RangeCol, 2);
  EXPECT_EQ(w->RangeRow, 9);
  // Return without a new text also moves on, here from the last standard mass to the first free
  // name.
  Key(w->edWeight, Qt::Key_Return);
  EXPECT_EQ(w->RangeCol, 1);
  EXPECT_EQ(w->RangeRow, 10);
  EXPECT_EQ(w->sgrIronKind->Row(), 10);

  Type(w->edKei, "D41");
  EXPECT_EQ(rec_.RebarName(10), "D41");
  EXPECT_EQ(w->sgrIronKind->Cells(1, 10), "D41");
  // Up from the mass of row 10 is allowed, from the name of row 10 not.
  Key(w->edWeight, Qt::Key_Left);
  EXPECT_EQ(w->RangeCol, 1);
  Key(w->edKei, Qt::Key_Up);
  EXPECT_EQ(w->RangeRow, 10);
  // Down stays in the name column, whereas Return would go to the mass of the same row.
  Key(w->edKei, Qt::Key_Down);
  EXPECT_EQ(w->RangeRow, 11);
  EXPECT_EQ(w->RangeCol, 1);

  // A click on the mass of row 4 opens the mass editor with its text.
  w->sgrIronKind->SetCurrent(2, 4);
  EXPECT_EQ(w->FocusedControl(), w->edWeight);
  EXPECT_EQ(w->edWeight->text().toStdString(), "   2.250");

  // The mass of row 20 goes nowhere.
  w->sgrIronKind->SetCurrent(2, 20);
  Type(w->edWeight, "1");
  EXPECT_EQ(w->RangeRow, 20);
  EXPECT_EQ(w->RangeCol, 2);
  dialogs_->Expect(DialogResult::No, kShared);
  w->close();
}

TEST_F(MxRangeWindowTest, ThicknessesAndFormworkNames) {
  auto w = Open();
  w->pcMxRange->setCurrentIndex(2);
  EXPECT_EQ(w->RangeTab, 3);
  EXPECT_EQ(w->sgrSuteA->Cells(0, 2), "    梁  ");
  // Row 1 of this grid is a different entry, so grid row 2 is thickness 1. The value is stored as
  // a number and shown again with three decimals.
  TypeCell(w->sgrSuteA, 1, 2, "0.15");
  EXPECT_FLOAT_EQ(rec_.BlindingThick(1), 0.15f);
  EXPECT_EQ(w->sgrSuteA->Cells(1, 2), "     0.150");
  EXPECT_EQ(w->sgrSuteA->Row(), 3);
  TypeCell(w->sgrSuteA, 1, 5, "0.1");
  EXPECT_EQ(w->FocusedControl(), w->sgrChiA) << "the last row passes on";
  dialogs_->Expect(DialogResult::Ok, kParse);
  // Here the refused text stays in the cell, while the record keeps its 0.
  TypeCell(w->sgrRaA, 1, 1, "x");
  EXPECT_EQ(w->sgrRaA->Cells(1, 1), "x");
  EXPECT_FLOAT_EQ(rec_.RubbleThick(), 0.0f);

  w->pcMxRange->setCurrentIndex(0);
  EXPECT_EQ(w->sgrKataName->Cells(1, 3), "打放型枠");
  // Grid row 5 is name 4. The eight characters are cut to four, and the cell shows the cut name so
  // that it agrees with the record. The cursor does not go past this row.
  TypeCell(w->sgrKataName, 1, 5, "とても長い型枠名");
  EXPECT_EQ(rec_.FormworkName(4), "とても長");
  EXPECT_EQ(w->sgrKataName->Cells(1, 5), "とても長");
  EXPECT_EQ(w->sgrKataName->Row(), 5);
  dialogs_->Expect(DialogResult::No, kShared);
  w->close();
}

TEST_F(MxRangeWindowTest, GirderTabThroughItsEdits) {
  auto w = Open();
  w->pcMxRange->setCurrentIndex(3);
  EXPECT_EQ(w->WebEditor(WebEdit::KeiH1)->text().toStdString(), "D");
  EXPECT_EQ(w->WebEditor(WebEdit::Mm1)->text().toStdString(), "0.00");
  // The partner edit on screen has to follow as well, not just the record.
  Type(w->WebEditor(WebEdit::Mx1), "2.5");
  EXPECT_EQ(w->WebEditor(WebEdit::Mm2)->text().toStdString(), "2.50");
  EXPECT_EQ(w->FocusedControl(), w->WebEditor(WebEdit::KeiH1));
  dialogs_->Expect(DialogResult::Ok, kParse);
  Type(w->WebEditor(WebEdit::Mm1), "abc");
  EXPECT_EQ(w->WebEditor(WebEdit::Mm1)->text().toStdString(), "0");
  // An unknown bar name does not hold the focus back; only the stored kind shows that nothing was
  // taken over.
  Type(w->WebEditor(WebEdit::KeiH2), "D99");
  EXPECT_EQ(w->FocusedControl(), w->WebEditor(WebEdit::HonH2));
  EXPECT_EQ(rec_.WebBarKind(2), 0);
  dialogs_->Expect(DialogResult::No, kShared);
  w->close();
}

// A scripted editing run on the sample project: the files written on closing
// equal the fixture writer's for the same edits.
TEST_F(MxRangeWindowTest, EditingRunWritesTheExpectedFiles) {
  const std::string original = work_ / "RangeMaxNew.mrn";
  test::TempDir expected;
  // The writer derives its expected file from the original, so it has to run before a window
  // overwrites that file.
  test::RunFixtureWriter({"specwin-range-edited", expected.path(), original});
  rec_ = TInputDefaultsRec();  // the window reads the project's own file
  // The project's file must come out the same for both answers; only the shared copy depends on
  // the answer.
  for (DialogResult answer : {DialogResult::Yes, DialogResult::No}) {
    // The Yes pass leaves a shared copy behind, which would make the check of the No pass fail.
    // Removing a file that is not there is no error.
    fs::remove(shared_ / "RangeMaxNew.mrn");
    // The previous pass has overwritten the project's file, so both passes start again from the
    // sample.
    fs::copy_file(test::SourceDir() + "/examples/サンプル物件/RangeMaxNew.mrn", original,
                  fs::copy_options::overwrite_existing);
    auto w = Open();
    // No cell is selected first: the window opens on the name of row 10, and Return leads from
    // there to its mass.
    Type(w->edKei, "D38");
    Type(w->edWeight, "8.04");
    w->pcMxRange->setCurrentIndex(0);
    TypeCell(w->sgrKataName, 1, 1, "鋼製型枠");
    w->pcMxRange->setCurrentIndex(2);
    TypeCell(w->sgrSuteA, 1, 2, "0.15");
    w->pcMxRange->setCurrentIndex(3);
    Type(w->WebEditor(WebEdit::Mm1), "0.6");
    Type(w->WebEditor(WebEdit::Mx1), "2.5");
    Type(w->WebEditor(WebEdit::KeiH1), "D13");
    Type(w->WebEditor(WebEdit::HonH1), "2");
    Type(w->WebEditor(WebEdit::HabaD), "D10");
    Type(w->WebEditor(WebEdit::HabaH), "1000");
    w->pcMxRange->setCurrentIndex(4);
    w->jointBoxes[2]->setChecked(true);
    // Must be queued before the click, because the button closes the window and the question comes
    // up inside that call.
    dialogs_->Expect(answer, kShared);
    w->btEnd->click();
    EXPECT_EQ(test::ReadBytes(original), test::ReadBytes(expected / "RangeMaxNew.mrn"));
    if (answer == DialogResult::Yes) {
      EXPECT_EQ(test::ReadBytes(shared_ / "RangeMaxNew.mrn"), test::ReadBytes(expected / "RangeMaxNew.mrn"));
    } else {
      EXPECT_FALSE(files::FileExists(shared_ / "RangeMaxNew.mrn")) << "a declined folder stays untouched";
    }
    // Emptied again so that the second pass cannot profit from edits left by the first.
    rec_ = TInputDefaultsRec();
  }
}

TEST_F(MxRangeWindowTest, OldFileOfTheProjectIsConvertedOnOpening) {
  // With the new file gone, only the old one is left to read.
  fs::remove(work_ / "RangeMaxNew.mrn");
  test::RunFixtureWriter({"specs-old-range", work_.path()});
  auto w = Open();
  EXPECT_EQ(rec_.RebarName(20), "R20");
  EXPECT_EQ(w->sgrIronKind->Cells(1, 12), "R12");
  // Checked while the window is still open: the converted file is written on opening, not on
  // closing.
  EXPECT_EQ(test::ReadBytes(work_ / "RangeMaxNew.mrn").size(), 1944u);
  dialogs_->Expect(DialogResult::No, kShared);
  w->close();
}

TEST_F(MxRangeWindowTest, UnwritableProjectFolderIsReported) {
  auto w = Open();
  // Changed only after opening, so that reading succeeds and just the writing on close fails. The
  // question about the shared copy still follows the error.
  state_.WorkPath = work_.path() + "/missing/";
  dialogs_->Expect(DialogResult::Ok, "「" + state_.WorkPath + "RangeMaxNew.mrn」を書き込めません。");
  dialogs_->Expect(DialogResult::No, kShared);
  w->close();
}

}  // namespace
