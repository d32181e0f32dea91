/*
 * Builds the data-merge dialog in code and keeps it in step with a MergeLogic object that holds
 * the source folder, the panel texts and the check states. Tree picks and button clicks go to the
 * logic first, and Render then copies the resulting state back into the widgets. While Render
 * writes, rendering_ is set, so signals raised by those writes are not taken for user input.
 * FormShow prepares the logic on the first show, unless it was called before.
 */
#include "app/ui/merge_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include "app/ui/project_dialog.h"
#include "platform/ui/folder_tree.h"

namespace mirn {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

Tfm_Tougou::Tfm_Tougou(ProgramState& state, QWidget* owner, MergeFileCopier copier)
    : QDialog(owner), logic_(state, std::move(copier)) {
  setObjectName("fm_Tougou");
  setWindowTitle(kMergeCaption);
  QFont f("ＭＳ Ｐゴシック");
  f.setPixelSize(12);
  setFont(f);
  resize(298, 435);

  auto* outer = new QVBoxLayout(this);
  outer->addWidget(new QLabel("物件の存在する場所を指定して下さい。", this));
  outer->addWidget(ftvp_file11 = new FolderTreeView(this), 1);
  ftvp_file11->setObjectName("ftvp_file11");

  red_File11 = new QTextEdit(this);
  red_File11->setObjectName("red_File11");
  red_File11->setReadOnly(true);
  red_File11->setFrameStyle(QFrame::NoFrame);
  QFont rf = red_File11->font();
  rf.setPixelSize(15);
  red_File11->setFont(rf);
  red_File11->setStyleSheet("QTextEdit { color: #0000ff; }");
  // Each line break starts a new text block, so the three breaks here give four blocks.
  red_File11->setPlainText("現在、選択中の物件に\n下記で指定したﾃﾞｰﾀをｺﾋﾟｰします。\n現在、選択中の物件に登録してある\n"
                           "下記指定ﾃﾞｰﾀは、削除されます。");
  // Alignment belongs to a block, not to the whole widget, so the text must be in place before
  // this loop centres its lines.
  for (QTextBlock b = red_File11->document()->begin(); b.isValid(); b = b.next()) {
    QTextCursor c(b);
    QTextBlockFormat bf = b.blockFormat();
    bf.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(bf);
  }
  // Room for the four lines plus 12 pixels of margin: a line spacing of 18 would give 4 * 18 + 12
  // = 84. The metrics must come from rf, the font the text is drawn in.
  red_File11->setFixedHeight(4 * QFontMetrics(rf).lineSpacing() + 12);
  outer->addWidget(red_File11);

  auto* gb = new QGroupBox("   下記で指定したﾃﾞｰﾀを現在の物件にｺﾋﾟｰします。  ", this);
  gb->setObjectName("gb_File20");
  auto* g = new QGridLayout(gb);
  g->addWidget(chb_File21 = new QCheckBox("入力初期値", gb), 0, 0);
  g->addWidget(chb_File22 = new QCheckBox("ﾘｽﾄ部", gb), 0, 1);
  g->addWidget(chb_File23 = new QCheckBox("建具部", gb), 1, 0);
  g->addWidget(chb_File24 = new QCheckBox("計算式", gb), 1, 1);
  chb_File21->setObjectName("chb_File21");
  chb_File22->setObjectName("chb_File22");
  chb_File23->setObjectName("chb_File23");
  chb_File24->setObjectName("chb_File24");
  outer->addWidget(gb);

  auto* panels = new QGridLayout;
  panels->addWidget(new QLabel("物件名", this), 0, 0);
  panels->addWidget(pn_File11 = MakePanel(this), 0, 1);
  panels->addWidget(new QLabel("ﾌｫﾙﾀﾞｰ名", this), 1, 0);
  panels->addWidget(pn_File12 = MakePanel(this), 1, 1);
  panels->setColumnStretch(1, 1);
  pn_File11->setObjectName("pn_File11");
  pn_File12->setObjectName("pn_File12");
  outer->addLayout(panels);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bt_File11 = new QPushButton("ﾃﾞｰﾀ統合", this));
  buttons->addWidget(bt_File12 = new QPushButton("ｷｬﾝｾﾙ", this));
  bt_File11->setObjectName("bt_File11");
  bt_File12->setObjectName("bt_File12");
  // Without this, Enter in the dialog could press a button, since push buttons in a QDialog are
  // auto-default.
  bt_File11->setAutoDefault(false);
  bt_File12->setAutoDefault(false);
  outer->addLayout(buttons);

  // The group is captured by value, so each box's handler keeps its own group after the loop moves
  // on.
  for (int i = 0; i < kMergeGroupCount; ++i) {
    const auto group = static_cast<MergeGroup>(i);
    connect(Box(group), &QCheckBox::toggled, this, [this, group](bool on) {
      if (!rendering_) logic_.SetChecked(group, on);
    });
  }
  connect(ftvp_file11, &FolderTreeView::FolderChanged, this, [this](const QString& p) {
    // Render may itself move the tree. Without this check, a change signal from that move would
    // re-enter the logic and Render.
    if (rendering_) return;
    logic_.TreeChanged(p.toStdString());
    Render();
  });
  connect(bt_File11, &QPushButton::clicked, this, [this] {
    const bool close = logic_.bt_File11Click();
    // The panels are refreshed before closing is decided, so a merge that keeps the dialog open
    // shows its outcome.
    Render();
    if (close) accept();
  });
  connect(bt_File12, &QPushButton::clicked, this, [this] { reject(); });
}

QCheckBox* Tfm_Tougou::Box(MergeGroup group) const {
  switch (group) {
    case MergeGroup::InputDefaults: return chb_File21;
    case MergeGroup::SectionLists: return chb_File22;
    case MergeGroup::Openings: return chb_File23;
    case MergeGroup::FormulaItems: return chb_File24;
  }
  // Reached by a value outside the enum. Callers use the result unchecked, so a new group needs
  // its own case above.
  return nullptr;
}

void Tfm_Tougou::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!shown_) FormShow();
}

// Setting shown_ here, not in showEvent, means that a direct call before the dialog appears also
// counts as the first show and the preparation is not repeated.
void Tfm_Tougou::FormShow() {
  shown_ = true;
  logic_.FormShow();
  Render();
}

void Tfm_Tougou::ChooseFolder(const std::string& folder) {
  logic_.TreeChanged(folder);
  Render();
}

void Tfm_Tougou::Render() {
  rendering_ = true;
  const QString src = Q(logic_.MergeSrcDir());
  // An empty or already current folder leaves the tree alone, so a pick by the user is not
  // selected a second time.
  if (!src.isEmpty() && ftvp_file11->CurrentFolder() != src) ftvp_file11->SelectFolder(src);
  pn_File11->setText(Q(logic_.NamePanel().text));
  SetPanelLook(pn_File11, logic_.NamePanel().warning);
  pn_File12->setText(Q(logic_.FolderPanel().text));
  for (int i = 0; i < kMergeGroupCount; ++i) {
    const auto group = static_cast<MergeGroup>(i);
    Box(group)->setChecked(logic_.Checked(group));
  }
  rendering_ = false;
}

}  // namespace mirn
