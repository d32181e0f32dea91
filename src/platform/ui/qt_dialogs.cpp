/*
 * Turns requests for messages, files, folders and colours into modal Qt dialogs and their outcome
 * into plain values. Show builds its buttons from a list of choices and returns the result paired
 * with the clicked one, or the escape answer. The choosers return nullopt when the user cancels.
 * The helpers before them put captions, line ends, start paths and filters into the form Qt
 * expects.
 */
#include "platform/ui/qt_dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTranslator>

#include "platform/painter_canvas.h"

namespace mirn {
namespace {

QString ApplicationTitle() {
  QString title = QGuiApplication::applicationDisplayName();
  return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

QString Caption(const std::string& caption) {
  return caption.empty() ? ApplicationTitle() : QString::fromStdString(caption);
}

// Message dialogs without a caption of their own are titled by their kind,
// as the Windows edition shows them; plain message boxes by the program.
QString DialogCaption(const DialogRequest& r) {
  if (!r.caption.empty()) return QString::fromStdString(r.caption);
  switch (r.kind) {
    case DialogKind::Plain: return ApplicationTitle();
    case DialogKind::Information: return QStringLiteral("情報");
    case DialogKind::Warning: return QStringLiteral("警告");
    case DialogKind::Error: return QStringLiteral("エラー");
    case DialogKind::Confirmation: return QStringLiteral("確認");
  }
  // Reached only by a value outside the cases; without a default label a compiler can warn when a
  // new kind is not handled.
  return ApplicationTitle();
}

QMessageBox::Icon IconOf(DialogKind kind) {
  switch (kind) {
    case DialogKind::Plain: return QMessageBox::NoIcon;
    case DialogKind::Information: return QMessageBox::Information;
    case DialogKind::Warning: return QMessageBox::Warning;
    case DialogKind::Error: return QMessageBox::Critical;
    case DialogKind::Confirmation: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

std::optional<std::string> Chosen(const QString& path) {
  // Qt's file dialogs return an empty string when cancelled.
  if (path.isEmpty()) return std::nullopt;
  return QDir::fromNativeSeparators(path).toStdString();
}

QString StartPath(const FileChooserRequest& r) {
  QString folder = QString::fromStdString(r.folder);
  QString name = QString::fromStdString(r.fileName);
  // Either half may be missing, and then the other stands alone; "/work" and "a.dat" give
  // "/work/a.dat".
  if (name.isEmpty()) return folder;
  if (folder.isEmpty()) return name;
  return folder.endsWith('/') ? folder + name : folder + "/" + name;
}

}  // namespace

QString DialogDisplayText(const std::string& text) {
  QString s = QString::fromStdString(text);
  // Pairs go first; otherwise the "\r" of a "\r\n" would become a line end of its own and double
  // the break.
  s.replace("\r\n", "\n");
  s.replace('\r', '\n');
  return s;
}

QString QtFileFilter(const std::string& filter) {
  if (filter.empty()) return {};
  // Descriptions and patterns alternate: "Data|*.a;*.b|All (*.*)|*.*" becomes "Data (*.a *.b);;All
  // (*.*)". The second description already shows its pattern, so it is not added again.
  QStringList parts = QString::fromStdString(filter).split('|');
  QStringList out;
  for (int i = 0; i < parts.size(); i += 2) {
    QString desc = parts[i].trimmed();
    QString patterns = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString();
    patterns.replace(';', ' ');
    // A last description without a pattern is passed on as it is.
    if (patterns.isEmpty()) {
      out << desc;
    } else if (desc.contains("(" + patterns + ")")) {
      out << desc;
    } else {
      // Patterns without a description serve as their own: "*.txt (*.txt)".
      out << (desc.isEmpty() ? patterns : desc) + " (" + patterns + ")";
    }
  }
  return out.join(";;");
}

// May be null when no window is active; the dialog then has no parent.
QWidget* QtDialogs::Parent() const { return parent_ ? parent_ : QApplication::activeWindow(); }

void QtDialogs::Beep() { QApplication::beep(); }

DialogResult QtDialogs::Show(const DialogRequest& r) {
  if (r.beep) Beep();
  QMessageBox box(IconOf(r.kind), DialogCaption(r), DialogDisplayText(r.text), QMessageBox::NoButton,
                  Parent());
  // Keeps Qt from reading tags in the message as rich text.
  box.setTextFormat(Qt::PlainText);
  struct Choice {
    DialogResult result;
    QString label;
    QMessageBox::ButtonRole role;
  };
  const Choice ok{DialogResult::Ok, "OK", QMessageBox::AcceptRole};
  const Choice cancel{DialogResult::Cancel, QStringLiteral("キャンセル"), QMessageBox::RejectRole};
  const Choice yes{DialogResult::Yes, QStringLiteral("はい(&Y)"), QMessageBox::YesRole};
  const Choice no{DialogResult::No, QStringLiteral("いいえ(&N)"), QMessageBox::NoRole};
  std::vector<Choice> choices;
  switch (r.buttons) {
    case DialogButtons::Ok: choices = {ok}; break;
    case DialogButtons::OkCancel: choices = {ok, cancel}; break;
    case DialogButtons::YesNo: choices = {yes, no}; break;
    case DialogButtons::YesNoCancel: choices = {yes, no, cancel}; break;
    case DialogButtons::YesOnly: choices = {yes}; break;
    case DialogButtons::YesNoDefaultNo: choices = {yes, no}; break;
  }
  // YesNoDefaultNo offers the same buttons as YesNo and differs only here; otherwise the first
  // choice is the default. front() needs a non-empty list, so a new button set must get its case
  // above.
  const DialogResult defaultAnswer =
      r.buttons == DialogButtons::YesNoDefaultNo ? DialogResult::No : choices.front().result;
  const DialogResult escape = DialogEscapeAnswer(r.buttons);
  // With buttons added by label, the value exec returns does not identify the choice, so each
  // button is remembered with its result and compared with clickedButton.
  std::vector<std::pair<QAbstractButton*, DialogResult>> buttons;
  for (size_t i = 0; i < choices.size(); ++i) {
    QPushButton* b = box.addButton(choices[i].label, choices[i].role);
    buttons.emplace_back(b, choices[i].result);
    if (choices[i].result == defaultAnswer) box.setDefaultButton(b);
    // Escape and the window's close button then act as this button.
    if (choices[i].result == escape) box.setEscapeButton(b);
  }
  box.exec();
  for (const auto& [button, result] : buttons)
    if (box.clickedButton() == button) return result;
  // Covers a box that ended without one of these buttons being clicked.
  return escape;
}

std::optional<std::string> QtDialogs::ChooseOpenFile(const FileChooserRequest& r) {
  return Chosen(QFileDialog::getOpenFileName(Parent(), Caption(r.caption), StartPath(r), QtFileFilter(r.filter)));
}

std::optional<std::string> QtDialogs::ChooseSaveFile(const FileChooserRequest& r) {
  return Chosen(QFileDialog::getSaveFileName(Parent(), Caption(r.caption), StartPath(r), QtFileFilter(r.filter)));
}

std::optional<std::string> QtDialogs::ChooseFolder(const FileChooserRequest& r) {
  return Chosen(QFileDialog::getExistingDirectory(Parent(), Caption(r.caption), QString::fromStdString(r.folder)));
}

std::optional<std::int32_t> QtDialogs::ChooseColor(std::int32_t initial) {
  const QColor start = QtColour(static_cast<Colour>(initial));
  const QColor c = QColorDialog::getColor(start, Parent());
  // QColorDialog returns an invalid colour when cancelled.
  if (!c.isValid()) return std::nullopt;
  // Red sits in the lowest byte and blue in the third: red 255, green 128, blue 0 give 255 + 32768
  // = 33023.
  return static_cast<std::int32_t>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

bool InstallQtTranslations() {
  // installTranslator does not take ownership, so the application object is the parent and must
  // exist before this call.
  auto* translator = new QTranslator(QCoreApplication::instance());
  // Looks for the Japanese file under qt_ja_JP first, then under shorter names such as qt_ja.
  if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), "qt", "_",
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // Without a translation file nothing is installed and the caller gets false.
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace mirn
