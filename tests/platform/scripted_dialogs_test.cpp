#include "platform/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/scoped_dialogs.h"

namespace mirn {
namespace {

// Gathers failures so that a test can count them instead of failing on them. The handler holds
// this object's address, so the Collector is declared before the dialogs that use it and is
// destroyed after them.
struct Collector {
  std::vector<std::string> failures;
  ScriptedDialogs::FailureHandler Handler() {
    return [this](const std::string& m) { failures.push_back(m); };
  }
};

TEST(ScriptedDialogs, AnswersInOrderAndRecordsWhatWasShown) {
  ScriptedDialogs d;
  // The second expectation gives an answer but no text, so it accepts whatever is asked next.
  d.Expect(DialogResult::Yes, "終了してよろしいですか。\r\r").Expect(DialogResult::Cancel);
  SetDialogService(&d);
  EXPECT_EQ(Dialogs().Ask(DialogKind::Warning, "終了してよろしいですか。\r\r", DialogButtons::YesNo, true),
            DialogResult::Yes);
  EXPECT_EQ(Dialogs().Ask(DialogKind::Confirmation, "保存しますか", DialogButtons::YesNoCancel, false, "題"),
            DialogResult::Cancel);
  // Null brings back the default service; otherwise the global would point at a destroyed local
  // after the test.
  SetDialogService(nullptr);

  ASSERT_EQ(d.Shown().size(), 2u);
  EXPECT_EQ(d.Shown()[0].request.kind, DialogKind::Warning);
  EXPECT_EQ(d.Shown()[0].request.buttons, DialogButtons::YesNo);
  EXPECT_TRUE(d.Shown()[0].request.beep);
  EXPECT_EQ(d.Shown()[1].request.caption, "題");
  EXPECT_EQ(d.Shown()[1].answer, DialogResult::Cancel);
  EXPECT_EQ(d.Texts(), (std::vector<std::string>{"終了してよろしいですか。\r\r", "保存しますか"}));
  // One beep: the first question passed true for it and the second false.
  EXPECT_EQ(d.BeepCount(), 1);
  EXPECT_EQ(d.Pending(), 0u);
}

TEST(ScriptedDialogs, ShorthandsShowTheirKindButtonsAndBeep) {
  ScriptedDialogs d;
  // Three answers for three dialogs; Beep shows nothing and uses up none.
  d.Expect(DialogResult::Ok).Expect(DialogResult::Ok).Expect(DialogResult::Ok);
  d.Message("a");
  d.Error("b");
  d.Information("c");
  d.Beep();
  ASSERT_EQ(d.Shown().size(), 3u);
  EXPECT_EQ(DescribeDialog(d.Shown()[0].request), "Plain[Ok] \"a\"");
  EXPECT_EQ(DescribeDialog(d.Shown()[1].request), "Error[Ok,beep] \"b\"");
  EXPECT_EQ(DescribeDialog(d.Shown()[2].request), "Information[Ok] \"c\"");
  // Error's built-in beep plus the explicit Beep call.
  EXPECT_EQ(d.BeepCount(), 2);
}

TEST(ScriptedDialogs, WithoutHandlerAnUnexpectedDialogThrows) {
  ScriptedDialogs d;
  EXPECT_THROW(d.Message("誰も待っていない"), std::logic_error);
  // The request is recorded before the failure is raised, so the throw does not lose it.
  EXPECT_EQ(d.Shown().size(), 1u);  // still recorded
}

TEST(ScriptedDialogs, DefaultServiceRefusesEveryDialog) {
  // Sets the default explicitly, so the result does not depend on a service left by an earlier
  // test.
  SetDialogService(nullptr);
  EXPECT_THROW(Dialogs().Message("x"), std::logic_error);
  EXPECT_THROW(Dialogs().ChooseFolder({}), std::logic_error);
}

// Each row: what was expected, what was shown, the answer given and whether
// it is reported as a failure.
struct MismatchCase {
  const char* name;
  DialogExpectation expected;
  DialogRequest shown;
  DialogResult answer;
  bool fails;
};

// Builds an expectation that fixes the answer alone. The fields left unset are not compared, which
// lets each row below test a single difference.
DialogExpectation Exp(DialogResult a) {
  DialogExpectation e;
  e.answer = a;
  return e;
}

TEST(ScriptedDialogs, MismatchesAreReported) {
  // Each of these expectations constrains one property, so a reported failure can only come from
  // that property.
  DialogExpectation text = Exp(DialogResult::Yes);
  text.text = "はい";
  DialogExpectation kind = Exp(DialogResult::Ok);
  kind.kind = DialogKind::Error;
  DialogExpectation noBeep = Exp(DialogResult::Ok);
  noBeep.beep = false;
  DialogExpectation buttons = Exp(DialogResult::Ok);
  buttons.buttons = DialogButtons::OkCancel;
  DialogExpectation caption = Exp(DialogResult::Ok);
  caption.caption = "上書保存";
  const std::vector<MismatchCase> cases = {
      {"text matches", text, {DialogKind::Warning, "はい", "", DialogButtons::YesNo, false}, DialogResult::Yes, false},
      {"text differs", text, {DialogKind::Warning, "はい。", "", DialogButtons::YesNo, false}, DialogResult::Yes, true},
      {"kind differs", kind, {DialogKind::Warning, "x", "", DialogButtons::Ok, false}, DialogResult::Ok, true},
      {"beep unwanted", noBeep, {DialogKind::Error, "x", "", DialogButtons::Ok, true}, DialogResult::Ok, true},
      {"buttons differ", buttons, {DialogKind::Warning, "x", "", DialogButtons::Ok, false}, DialogResult::Ok, true},
      {"caption differs", caption, {DialogKind::Plain, "x", "上書き保存", DialogButtons::Ok, false},
       DialogResult::Ok, true},
      // An answer the dialog has no button for: reported, the dialog is
      // closed the way Escape closes it.
      {"Yes on OK/Cancel", Exp(DialogResult::Yes), {DialogKind::Warning, "x", "", DialogButtons::OkCancel, false},
       DialogResult::Cancel, true},
      {"Cancel on Yes/No", Exp(DialogResult::Cancel), {DialogKind::Warning, "x", "", DialogButtons::YesNo, false},
       DialogResult::No, true},
      {"No on Yes/No/Cancel", Exp(DialogResult::No),
       {DialogKind::Warning, "x", "", DialogButtons::YesNoCancel, false}, DialogResult::No, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Collector col;
    // With a handler the failure is recorded and Show still returns, so both the answer and the
    // report can be checked. After a mere mismatch the scripted answer is still given, as in the
    // "text differs" row.
    ScriptedDialogs d(col.Handler());
    d.Expect(c.expected);
    EXPECT_EQ(d.Show(c.shown), c.answer);
    // A mismatch is reported once.
    EXPECT_EQ(col.failures.size(), c.fails ? 1u : 0u);
  }
}

TEST(ScriptedDialogs, UnexpectedDialogIsAnsweredLikeEscape) {
  // The Escape answer is Cancel where there is such a button, else No, else the single button's
  // own result. An unscripted dialog therefore never gets an answer it has no button for.
  const std::vector<std::pair<DialogButtons, DialogResult>> cases = {
      {DialogButtons::Ok, DialogResult::Ok},          {DialogButtons::OkCancel, DialogResult::Cancel},
      {DialogButtons::YesNo, DialogResult::No},       {DialogButtons::YesNoCancel, DialogResult::Cancel},
      {DialogButtons::YesOnly, DialogResult::Yes},
  };
  for (const auto& [buttons, answer] : cases) {
    Collector col;
    ScriptedDialogs d(col.Handler());
    EXPECT_EQ(d.Ask(DialogKind::Warning, "?", buttons, false), answer) << DialogButtonsName(buttons);
    ASSERT_EQ(col.failures.size(), 1u);
    // Only part of the message is checked, which leaves the rest of its wording free.
    EXPECT_NE(col.failures[0].find("unexpected dialog"), std::string::npos);
  }
}

TEST(ScriptedDialogs, ChoosersAnswerFromTheirOwnQueues) {
  Collector col;
  ScriptedDialogs d(col.Handler());
  // Queued as folder, save, open and asked for in the opposite order below: each kind of chooser
  // looks only in its own queue.
  d.ExpectFolder("/tmp/物件").ExpectSaveFile(std::nullopt).ExpectOpenFile("/a/b.csv");
  EXPECT_EQ(d.ChooseOpenFile({"開く", "/a", "", "CSV|*.csv"}), std::optional<std::string>("/a/b.csv"));
  // A scripted nullopt is a chooser the user cancelled, and it is no failure.
  EXPECT_EQ(d.ChooseSaveFile({}), std::nullopt);
  EXPECT_EQ(d.ChooseFolder({}), std::optional<std::string>("/tmp/物件"));
  EXPECT_TRUE(col.failures.empty());
  // The folder queue is now empty. The result looks like a cancel too, but this time a failure is
  // reported.
  EXPECT_EQ(d.ChooseFolder({"もう一度", "", "", ""}), std::nullopt);
  ASSERT_EQ(col.failures.size(), 1u);
  // The unexpected request is in the record as well, making four.
  ASSERT_EQ(d.Choosers().size(), 4u);
  EXPECT_EQ(d.Choosers()[0].kind, ChooserKind::OpenFile);
  EXPECT_EQ(d.Choosers()[0].request.caption, "開く");
}

TEST(ScriptedDialogs, UnusedExpectationsFailVerification) {
  Collector col;
  ScriptedDialogs d(col.Handler());
  d.Expect(DialogResult::Yes, "来ない").ExpectOpenFile("/x");
  // Dialogs and choosers are counted together.
  EXPECT_EQ(d.Pending(), 2u);
  // Reports one failure for each leftover and empties the queues, so the same leftovers are not
  // pending any more.
  d.VerifyAllUsed();
  EXPECT_EQ(col.failures.size(), 2u);
  EXPECT_EQ(d.Pending(), 0u);
}

TEST(ScopedDialogs, InstallsForTheScopeAndRestoresTheDefault) {
  {
    // The inner block ends this object's life, and with it the installation, before the last check
    // asks the default service.
    test::ScopedDialogs dialogs;
    dialogs->Expect(DialogResult::No, "現在のデータを保存しますか。\r\r");
    EXPECT_EQ(Dialogs().Ask(DialogKind::Warning, "現在のデータを保存しますか。\r\r", DialogButtons::YesNo, true),
              DialogResult::No);
  }
  EXPECT_THROW(Dialogs().Message("after"), std::logic_error);
}

}  // namespace
}  // namespace mirn
