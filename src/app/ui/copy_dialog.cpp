/*
 * Shows two folder trees, a name field and text panels as a thin view over DataCopyLogic, which
 * holds the chosen folders and texts. User input goes to the logic first, then Render copies the
 * logic's values back into the widgets, so the widgets never decide anything themselves. The
 * rendering_ flag keeps tree signals raised by Render from returning to the logic as user choices.
 * The dialog must be opened through ShowModal, which prepares the logic before the first Render.
 */
#include "app/ui/copy_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/project_dialog.h"
#include "platform/ui/folder_tree.h"

namespace mirn {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QLabel* Arrow(QWidget* parent) {
  auto* a = new QLabel("→", parent);
  QFont f = a->font();
  f.setPointSize(16);
  f.setBold(true);
  a->setFont(f);
  a->setAlignment(Qt::AlignCenter);
  return a;
}

}  // namespace

// One driver is shared by all instances. While it is empty, ShowModal runs the normal modal loop.
TDataCopy_Form::Driver& TDataCopy_Form::TestDriver() {
  static Driver driver;
  return driver;
}

TDataCopy_Form::TDataCopy_Form(ProgramState& state, QWidget* owner) : QDialog(owner), logic_(state) {
  setObjectName("DataCopy_Form");
  setWindowFlags(Qt::Tool | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFont(QFont("ＭＳ Ｐゴシック", 9));
  resize(536, 425);

  auto* outer = new QVBoxLayout(this);
  auto* trees = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel("複写する物件を選択して下さい。", this));
  left->addWidget(ftvp_file11 = new FolderTreeView(this), 1);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel("複写する場所を選択して下さい。", this));
  right->addWidget(ftvp_file21 = new FolderTreeView(this), 1);
  trees->addLayout(left);
  trees->addLayout(right);
  outer->addLayout(trees, 1);

  auto* grp = new QGroupBox(this);
  grp->setObjectName("grp_File10");
  auto* g = new QGridLayout(grp);
  g->addWidget(new QLabel("複写する物件名", grp), 0, 0);
  g->addWidget(pn_File11 = MakePanel(grp), 1, 0);
  g->addWidget(Arrow(grp), 1, 1);
  g->addWidget(new QLabel("複写先の物件名", grp), 0, 2);
  g->addWidget(pn_File21 = MakePanel(grp), 1, 2);
  g->addWidget(new QLabel("複写するﾌｫﾙﾀﾞｰ名", grp), 2, 0);
  g->addWidget(pn_File12 = MakePanel(grp), 3, 0);
  g->addWidget(Arrow(grp), 3, 1);
  g->addWidget(new QLabel("複写先のﾌｫﾙﾀﾞｰ名", grp), 2, 2);
  g->addWidget(ed_File22 = new QLineEdit(grp), 3, 2);
  g->setColumnStretch(0, 1);
  g->setColumnStretch(2, 1);
  outer->addWidget(grp);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bt_File11 = new QPushButton("物件複写", this));
  buttons->addWidget(bt_File12 = new QPushButton("ｷｬﾝｾﾙ", this));
  outer->addLayout(buttons);
  bt_File11->setAutoDefault(false);
  bt_File12->setAutoDefault(false);

  connect(ftvp_file11, &FolderTreeView::FolderChanged, this, [this](const QString& p) {
    // Render selects folders in this tree too, and a signal raised by that must not count as a new
    // choice or start a nested Render.
    if (rendering_) return;
    logic_.SourceChanged(p.toStdString());
    Render();
  });
  connect(ftvp_file21, &FolderTreeView::FolderChanged, this, [this](const QString& p) {
    if (rendering_) return;
    logic_.DestChanged(p.toStdString());
    Render();
  });
  // Qt emits textEdited only for typing, not for setText, so this connection needs no rendering_
  // check.
  connect(ed_File22, &QLineEdit::textEdited, this, [this](const QString& t) {
    logic_.EditChanged(t.toStdString());
    Render();
  });
  connect(bt_File11, &QPushButton::clicked, this, [this] {
    logic_.bt_File11Click();
    // Both trees are read again after the click, as a copy can add a folder that either of them
    // may show. Render then brings selections and panels back in line with the logic.
    ftvp_file21->Refresh();
    ftvp_file11->Refresh();
    Render();
  });
  connect(bt_File12, &QPushButton::clicked, this, [this] { reject(); });
}

void TDataCopy_Form::Render() {
  rendering_ = true;
  // A tree is moved only if it differs from the logic, so a folder the user just clicked is not
  // selected a second time.
  if (ftvp_file11->CurrentFolder() != Q(logic_.CopySrcDir())) ftvp_file11->SelectFolder(Q(logic_.CopySrcDir()));
  if (ftvp_file21->CurrentFolder() != Q(logic_.CopyDestDir())) ftvp_file21->SelectFolder(Q(logic_.CopyDestDir()));
  pn_File11->setText(Q(logic_.ProjectPanel().text));
  pn_File12->setText(Q(logic_.FolderPanel().text));
  pn_File21->setText(Q(logic_.StatusPanel().text));
  SetPanelLook(pn_File21, logic_.StatusPanel().warning);
  // setText puts the cursor at the end of the field. Skipping it for equal text lets the user type
  // in the middle of a name without the cursor jumping after each key.
  if (ed_File22->text() != Q(logic_.EditText())) ed_File22->setText(Q(logic_.EditText()));
  rendering_ = false;
}

void TDataCopy_Form::ShowModal() {
  logic_.FormShow();
  Render();
  // With a driver installed no event loop is entered: the dialog is shown, the driver acts on it,
  // and the call returns when the driver does.
  if (TestDriver()) {
    show();
    TestDriver()(*this);
    hide();
  } else {
    exec();
  }
}

void TDataCopy_Form::ChooseSource(const std::string& folder) {
  // This calls the logic directly instead of clicking in the tree; Render then moves the tree
  // while the flag mutes its signal.
  logic_.SourceChanged(folder);
  Render();
}

void TDataCopy_Form::ChoosePlace(const std::string& folder) {
  logic_.DestChanged(folder);
  Render();
}

void TDataCopy_Form::TypeFolderName(const std::string& text) {
  // Because setText emits no textEdited, the logic has to be told separately here.
  ed_File22->setText(Q(text));
  logic_.EditChanged(text);
  Render();
}

}  // namespace mirn
