/*
 * Builds a small dialog whose text stays empty until it is shown. The constructor lays out the
 * logo, title, text box and button; each show event then runs FormShow, which asks
 * VersionInfoLines for fresh lines and centres them. Lines() reads the text back from the box
 * itself, so it reflects the last fill.
 */
#include "app/ui/version_dialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "app/main_dialogs.h"
#include "app/ui/second_menu.h"

namespace mirn {

TVersion_Form::TVersion_Form(const ProgramState& state, std::string programFile, QWidget* owner)
    : QDialog(owner), st_(state), programFile_(std::move(programFile)) {
  // Resolved once here, so later fills use the same path.
  if (programFile_.empty()) programFile_ = QCoreApplication::applicationFilePath().toStdString();
  setObjectName("Version_Form");
  setWindowTitle("バージョン情報");
  // CustomizeWindowHint drops the default title-bar controls and only the title is asked for
  // again, so the button below is the visible way out.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  QFont f("ＭＳ Ｐゴシック");
  f.setPixelSize(12);
  setFont(f);

  auto* outer = new QHBoxLayout(this);
  auto* logo = new QLabel(this);
  logo->setObjectName("Image1");
  logo->setPixmap(LogoPicture());
  outer->addWidget(logo, 0, Qt::AlignTop);
  auto* right = new QVBoxLayout;
  Label2 = new QLabel("Mirn For Windows", this);
  Label2->setObjectName("Label2");
  QFont tf = Label2->font();
  tf.setPixelSize(20);
  tf.setBold(true);
  Label2->setFont(tf);
  right->addWidget(Label2, 0, Qt::AlignHCenter);
  RichEdit1 = new QTextEdit(this);
  RichEdit1->setObjectName("RichEdit1");
  RichEdit1->setReadOnly(true);
  RichEdit1->setFrameStyle(QFrame::NoFrame);
  RichEdit1->setStyleSheet("QTextEdit { background-color: palette(button); }");
  RichEdit1->setMinimumSize(240, 190);
  right->addWidget(RichEdit1, 1);
  Button1 = new QPushButton("確　認", this);
  Button1->setObjectName("Button1");
  right->addWidget(Button1, 0, Qt::AlignHCenter);
  outer->addLayout(right, 1);
  connect(Button1, &QPushButton::clicked, this, [this] { reject(); });
}

std::vector<std::string> TVersion_Form::Lines() const {
  std::vector<std::string> out;
  // Blank lines are kept as empty strings. Before the first fill the result is one empty string,
  // not an empty vector.
  const QStringList lines = RichEdit1->toPlainText().split('\n');
  for (const QString& l : lines) out.push_back(l.toStdString());
  return out;
}

void TVersion_Form::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TVersion_Form::FormShow() {
  // setPlainText replaces the whole document, so showing the window again does not pile up lines.
  QStringList lines;
  for (const std::string& l : VersionInfoLines(programFile_, st_.WorkPath)) lines << QString::fromStdString(l);
  RichEdit1->setPlainText(lines.join('\n'));
  // Alignment belongs to the paragraph, and each line of the text is one block. Hence this walk
  // has to follow setPlainText. It starts from the block's own format so that only the alignment
  // changes.
  for (QTextBlock b = RichEdit1->document()->begin(); b.isValid(); b = b.next()) {
    QTextCursor c(b);
    QTextBlockFormat bf = b.blockFormat();
    bf.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(bf);
  }
}

}  // namespace mirn
