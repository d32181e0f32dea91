/*
 * Drives the Qt message box behind QtDialogs through its real modal loop and checks the pure text
 * and filter conversions beside it. Show blocks until the box closes, so ShowAndAct queues a zero
 * timer first; the timer fires inside the modal loop, reads the box and closes it, and Show then
 * returns the answer to compare. The tables cover button texts, the Escape answer, captions and
 * the default button. The tests need a running QApplication, since both the timer and the box
 * depend on it.
 */
#include "platform/ui/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace mirn {
namespace {

// Runs `act` on the message box once it is shown; collects its button texts.
DialogResult ShowAndAct(const DialogRequest& r, std::function<void(QMessageBox*)> act, QStringList* texts,
                        QString* caption = nullptr) {
  // This must be queued before Show, which does not return until something closes the box. The
  // reference captures stay valid because the timer fires while this function is still waiting in
  // Show.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // The assertion leaves the lambda only, not the calling test. The button loop below needs a
    // real box.
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* b : box->buttons()) texts->append(b->text());
    if (caption) *caption = box->windowTitle();
    act(box);
  });
  QtDialogs d;
  return d.Show(r);
}

// The text is compared whole, with the mnemonic, so "はい(&Y)" matches and "はい" does not. Returns
// null when no button matches.
QAbstractButton* ButtonWithText(QMessageBox* box, const QString& text) {
  for (QAbstractButton* b : box->buttons())
    if (b->text() == text) return b;
  return nullptr;
}

TEST(QtDialogs, ButtonsCarryTheWindowsTextsAndAnswerTheirResult) {
  struct Case {
    DialogButtons buttons;
    QString click;  // empty: Escape
    DialogResult result;
    QStringList texts;
  };
  const QString ok = "OK", cancel = QStringLiteral("キャンセル"), yes = QStringLiteral("はい(&Y)"),
                no = QStringLiteral("いいえ(&N)");
  const std::vector<Case> cases = {
      {DialogButtons::Ok, ok, DialogResult::Ok, {ok}},
      {DialogButtons::OkCancel, cancel, DialogResult::Cancel, {ok, cancel}},
      {DialogButtons::OkCancel, "", DialogResult::Cancel, {ok, cancel}},
      {DialogButtons::YesNo, no, DialogResult::No, {yes, no}},
      {DialogButtons::YesNo, yes, DialogResult::Yes, {yes, no}},
      {DialogButtons::YesNo, "", DialogResult::No, {yes, no}},
      {DialogButtons::YesNoCancel, "", DialogResult::Cancel, {yes, no, cancel}},
      {DialogButtons::YesNoCancel, no, DialogResult::No, {yes, no, cancel}},
      {DialogButtons::YesOnly, yes, DialogResult::Yes, {yes}},
      {DialogButtons::YesNoDefaultNo, yes, DialogResult::Yes, {yes, no}},
      {DialogButtons::YesNoDefaultNo, "", DialogResult::No, {yes, no}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.click.toStdString()) + "/" + std::to_string(static_cast<int>(c.buttons)));
    QStringList texts;
    DialogRequest r{DialogKind::Warning, "質問\r\r", "", c.buttons, false};
    DialogResult got = ShowAndAct(
        r,
        [&](QMessageBox* box) {
          if (c.click.isEmpty()) {
            box->reject();
          } else {
            QAbstractButton* b = ButtonWithText(box, c.click);
            ASSERT_NE(b, nullptr);
            b->click();
          }
        },
        &texts);
    EXPECT_EQ(got, c.result);
    // Both lists are sorted because the button order in a message box follows the platform's
    // style; only the set of texts is checked.
    QStringList sorted = texts, want = c.texts;
    sorted.sort();
    want.sort();
    EXPECT_EQ(sorted, want);
  }
}

TEST(QtDialogs, CaptionIsGivenOrTheKindsOwn) {
  // An empty caption falls back to one chosen by the kind, and a given caption wins over it. Plain
  // has no word of its own and takes the application's display name.
  const std::vector<std::tuple<DialogKind, std::string, QString>> cases = {
      {DialogKind::Plain, "", QApplication::applicationDisplayName()},
      {DialogKind::Plain, "物件削除", QStringLiteral("物件削除")},
      {DialogKind::Warning, "", QStringLiteral("警告")},
      {DialogKind::Error, "", QStringLiteral("エラー")},
      {DialogKind::Information, "", QStringLiteral("情報")},
      {DialogKind::Confirmation, "", QStringLiteral("確認")},
      {DialogKind::Confirmation, "上書保存", QStringLiteral("上書保存")},
  };
  for (const auto& [kind, given, shown] : cases) {
    QStringList texts;
    QString caption;
    ShowAndAct({kind, "x", given, DialogButtons::Ok, false}, [](QMessageBox* b) { b->accept(); }, &texts, &caption);
    EXPECT_EQ(caption, shown) << given;
  }
  // Pins the display name, so the first row cannot pass merely because both sides are empty.
  EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("MirnKT3XC"));
}

TEST(QtDialogs, CarriageReturnsBreakLines) {
  // "\r\n" counts as one break and a lone "\r" as one too, so "b\r\rc" gets an empty line between
  // b and c.
  EXPECT_EQ(DialogDisplayText("a\r\nb\r\rc\r"), QString("a\nb\n\nc\n"));
}

TEST(QtDialogs, WindowsFiltersBecomeQtFilters) {
  // Names and patterns alternate between bars. A name that already ends in its pattern does not
  // get it twice, several patterns change from semicolons to spaces, and pairs are joined with
  // ";;".
  const std::vector<std::pair<std::string, QString>> cases = {
      {"", ""},
      {"CSV (*.csv)|*.csv", "CSV (*.csv)"},
      {"CSVファイル|*.csv|すべて|*.*", QStringLiteral("CSVファイル (*.csv);;すべて (*.*)")},
      {"データ|*.mrn;*.lzh", QStringLiteral("データ (*.mrn *.lzh)")},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(QtFileFilter(in), want) << in;
}

TEST(QtDialogs, EnterChoosesTheFirstButtonUnlessNoIsTheDefault) {
  const QString yes = QStringLiteral("はい(&Y)"), no = QStringLiteral("いいえ(&N)");
  for (auto [buttons, want] : {std::pair{DialogButtons::YesNo, yes}, std::pair{DialogButtons::YesNoDefaultNo, no}}) {
    QString shownDefault;
    QStringList texts;
    DialogRequest r{DialogKind::Confirmation, "質問", "確認", buttons, false};
    ShowAndAct(r, [&](QMessageBox* box) {
      // Without a default button shownDefault stays empty, and the comparison below fails instead
      // of dereferencing null.
      if (box->defaultButton()) shownDefault = box->defaultButton()->text();
      box->reject();
    }, &texts);
    EXPECT_EQ(shownDefault, want);
  }
}

}  // namespace
}  // namespace mirn
