/*
 * Builds a dialog of four stacked pages for opening, saving, saving under a new name and deleting
 * a project, and drives them all from one FileFormLogic. The active page selects which tree and
 * panels the shared code works on. Input goes to the logic, Render copies the logic's state into
 * that page's widgets, and a handler's return value decides whether the dialog closes. ShowModal
 * frames a session: it prepares the logic, runs the dialog, closes the logic and returns the
 * result kept in the program state.
 */
#include "app/ui/project_dialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/ui/history_menu.h"
#include "platform/ui/folder_tree.h"

namespace mirn {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QLabel* Caption(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

}  // namespace

QLabel* MakePanel(QWidget* parent) {
  auto* p = new QLabel(parent);
  p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  p->setMinimumHeight(22);
  p->setAutoFillBackground(true);
  SetPanelLook(p, false);
  return p;
}

// The warning look wins over buttonFace: with both set, the panel is white on red.
void SetPanelLook(QLabel* panel, bool warning, bool buttonFace) {
  if (warning)
    panel->setStyleSheet("QLabel { background-color: #ff0000; color: #ffffff; }");
  else if (buttonFace)
    panel->setStyleSheet("QLabel { background-color: palette(button); color: palette(window-text); }");
  else
    panel->setStyleSheet("QLabel { background-color: palette(base); color: palette(text); }");
  // Stored beside the style so that NameWarning and StatusWarning can read the state back without
  // parsing the style sheet.
  panel->setProperty("warning", warning);
}

TFileForm::Driver& TFileForm::TestDriver() {
  // One driver shared by all forms: once set it replaces the modal loop for each later form until
  // it is emptied.
  static Driver driver;
  return driver;
}

TFileForm::TFileForm(ProgramState& state, THistoryMenu* history, QWidget* owner)
    : QDialog(owner),
      st_(state),
      logic_(state, [history](const std::string& folder) {
        // The form does not own the history; it must outlive the form. With a null history,
        // folders are simply not recorded.
        if (history) history->AddHistory(folder);
      }) {
  setObjectName("FileForm");
  setFont(QFont("ＭＳ Ｐゴシック", 9));
  resize(305, 427);
  BuildPages();
}

void TFileForm::BuildPages() {
  auto* outer = new QVBoxLayout(this);
  PageControl = new QStackedWidget(this);
  outer->addWidget(PageControl);

  // Sets the tree member through the reference but does not place the tree, so that a page can put
  // other widgets between heading and tree. Pages enter the stack in call order, which must match
  // the FileFormPage values because ShowPage uses the value as the index.
  auto makePage = [&](const char* heading, FolderTreeView*& tree) {
    auto* page = new QWidget(PageControl);
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(4, 4, 4, 4);
    v->addWidget(Caption(QString::fromUtf8(heading), page));
    tree = new FolderTreeView(page);
    PageControl->addWidget(page);
    return std::make_pair(page, v);
  };
  auto buttons = [](QVBoxLayout* v, std::initializer_list<QPushButton*> list) {
    auto* h = new QHBoxLayout;
    h->addStretch();
    for (auto* b : list) h->addWidget(b);
    v->addLayout(h);
  };

  {  // open
    auto [page, v] = makePage("物件の存在する場所を指定して下さい。", ftvp_file11);
    tbs_Page10 = page;
    v->addWidget(ftvp_file11, 1);
    v->addWidget(Caption("物件名", page));
    v->addWidget(pn_File11 = MakePanel(page));
    v->addWidget(Caption("ﾌｫﾙﾀﾞｰ名", page));
    v->addWidget(pn_File12 = MakePanel(page));
    buttons(v, {bt_File11 = new QPushButton("開く", page), bt_File12 = new QPushButton("ｷｬﾝｾﾙ", page)});
  }
  {  // save
    auto [page, v] = makePage("保存するタイプを選択して下さい", ftvp_file21);
    tbs_Page20 = page;
    v->addWidget(ftvp_file21, 1);
    v->addWidget(Caption("物件名", page));
    v->addWidget(pn_File21 = MakePanel(page));
    v->addWidget(Caption("ﾌｫﾙﾀﾞｰ名", page));
    v->addWidget(pn_File22 = MakePanel(page));
    buttons(v, {bt_File21 = new QPushButton("保存", page), bt_File23 = new QPushButton("圧縮保存", page),
                bt_File22 = new QPushButton("ｷｬﾝｾﾙ", page)});
  }
  {  // save as
    auto [page, v] = makePage("保存する場所を指定して下さい。", ftvp_file31);
    tbs_Page30 = page;
    lbl_File31 = new QLabel(page);
    lbl_File31->setAlignment(Qt::AlignCenter);
    lbl_File31->setAutoFillBackground(true);
    lbl_File31->setMinimumHeight(20);
    SetPanelLook(lbl_File31, false, true);
    v->addWidget(lbl_File31);
    v->addWidget(ftvp_file31, 1);
    v->addWidget(Caption("物件名", page));
    v->addWidget(pn_File31 = MakePanel(page));
    v->addWidget(Caption("ﾌｫﾙﾀﾞｰ名　（指定したﾌｫﾙﾀﾞｰの中に作成します。）", page));
    v->addWidget(ed_File31 = new QLineEdit(page));
    buttons(v, {bt_File31 = new QPushButton("保存", page), bt_File33 = new QPushButton("圧縮保存", page),
                bt_File32 = new QPushButton("ｷｬﾝｾﾙ", page)});
  }
  {  // delete
    auto [page, v] = makePage("物件の存在する場所を指定して下さい。", ftvp_file41);
    tbs_Page40 = page;
    v->addWidget(ftvp_file41, 1);
    v->addWidget(Caption("物件名", page));
    v->addWidget(pn_File41 = MakePanel(page));
    v->addWidget(Caption("ﾌｫﾙﾀﾞｰ名", page));
    v->addWidget(pn_File42 = MakePanel(page));
    buttons(v, {bt_File41 = new QPushButton("物件削除", page), bt_File42 = new QPushButton("ｷｬﾝｾﾙ", page)});
  }

  for (FolderTreeView* t : {ftvp_file11, ftvp_file21, ftvp_file31, ftvp_file41}) {
    connect(t, &FolderTreeView::FolderChanged, this, [this, t](const QString& path) {
      // Signals from trees on the other pages are dropped, as the logic works for the active page.
      // So are those raised while Render moves the tree.
      if (t != Tree() || rendering_) return;
      logic_.TreeChanged(path.toStdString());
      Render();
    });
  }
  // textEdited reports typing but not setText, so Render can write this field without coming back
  // here.
  connect(ed_File31, &QLineEdit::textEdited, this, [this](const QString& text) {
    logic_.EditChanged(text.toStdString());
    Render();
  });
  for (QPushButton* b : {bt_File11, bt_File12, bt_File21, bt_File22, bt_File23, bt_File31, bt_File32, bt_File33,
                         bt_File41, bt_File42}) {
    // Keeps Enter, for instance in the folder-name field, from pressing a button.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, b] { Press(b); });
  }
}

// Switches the visible page only; the logic learns of it when ShowModal calls FormShow.
void TFileForm::ShowPage(FileFormPage page) {
  page_ = page;
  PageControl->setCurrentIndex(static_cast<int>(page));
}

FolderTreeView* TFileForm::Tree() const {
  switch (page_) {
    case FileFormPage::Open: return ftvp_file11;
    case FileFormPage::Save: return ftvp_file21;
    case FileFormPage::SaveAs: return ftvp_file31;
    case FileFormPage::Delete: return ftvp_file41;
  }
  return ftvp_file11;
}

QLabel* TFileForm::NamePanel() const {
  switch (page_) {
    case FileFormPage::Open: return pn_File11;
    case FileFormPage::Save: return pn_File21;
    case FileFormPage::SaveAs: return pn_File31;
    case FileFormPage::Delete: return pn_File41;
  }
  return pn_File11;
}

QLabel* TFileForm::FolderPanel() const {
  switch (page_) {
    case FileFormPage::Open: return pn_File12;
    case FileFormPage::Save: return pn_File22;
    // The folder name is typed into ed_File31 on this page, so there is no panel. Callers must
    // test for null.
    case FileFormPage::SaveAs: return nullptr;
    case FileFormPage::Delete: return pn_File42;
  }
  return nullptr;
}

void TFileForm::Render() {
  rendering_ = true;
  FolderTreeView* tree = Tree();
  const QString want = Q(logic_.TreeFolder());
  // Selecting only on a difference keeps the user's own pick from being selected again.
  if (!want.isEmpty() && tree->CurrentFolder() != want) tree->SelectFolder(want);
  QLabel* name = NamePanel();
  name->setText(Q(logic_.NamePanel().text));
  SetPanelLook(name, logic_.NamePanel().warning);
  if (QLabel* folder = FolderPanel()) {
    folder->setText(Q(logic_.FolderPanel().text));
    SetPanelLook(folder, logic_.FolderPanel().warning);
  }
  if (page_ == FileFormPage::SaveAs) {
    lbl_File31->setText(Q(logic_.StatusLabel().text));
    SetPanelLook(lbl_File31, logic_.StatusLabel().warning, true);
    // setText puts the cursor at the end, so writing an unchanged text would disturb someone
    // typing in the middle of the name.
    if (ed_File31->text() != Q(logic_.EditText())) ed_File31->setText(Q(logic_.EditText()));
  }
  rendering_ = false;
}

int TFileForm::ShowModal() {
  ShowPage(page_);
  logic_.FormShow(page_);
  Render();
  // The driver works the shown form synchronously, with no event loop of its own, and the same
  // closing steps follow.
  if (TestDriver()) {
    show();
    TestDriver()(*this);
    hide();
  } else {
    exec();
  }
  // Closing by the title bar has already run FormClose through closeEvent, so the logic can
  // receive it twice in one session.
  logic_.FormClose();
  // The outcome is read from the program state; the dialog code from exec is not used.
  return st_.FileResult;
}

void TFileForm::Run(bool (FileFormLogic::*handler)()) {
  const bool close = (logic_.*handler)();
  // A deletion may have removed a folder the tree still lists, so the tree is reread before Render
  // compares and selects.
  if (page_ == FileFormPage::Delete) Tree()->Refresh();
  Render();
  // Cancelling ends with Accepted too, which is why callers go by FileResult.
  if (close) done(QDialog::Accepted);
}

// A button not named here falls through to cancel. That covers the cancel button of each page, and
// would also catch a new button added without a branch.
void TFileForm::Press(QPushButton* b) {
  if (b == bt_File11) Run(&FileFormLogic::bt_File11Click);
  else if (b == bt_File21) Run(&FileFormLogic::bt_File21Click);
  else if (b == bt_File23) Run(&FileFormLogic::bt_File23Click);
  else if (b == bt_File31) Run(&FileFormLogic::bt_File31Click);
  else if (b == bt_File33) Run(&FileFormLogic::bt_File33Click);
  else if (b == bt_File41) Run(&FileFormLogic::bt_File41Click);
  else Run(&FileFormLogic::CancelClick);
}

void TFileForm::ChooseFolder(const std::string& folder) {
  logic_.TreeChanged(folder);
  Render();
}

void TFileForm::TypeFolderName(const std::string& text) {
  // setText does not raise textEdited, so the logic has to be told separately.
  ed_File31->setText(Q(text));
  logic_.EditChanged(text);
  Render();
}

// These readers take the text from the widgets rather than the logic, so they report what Render
// last put on the page.
std::string TFileForm::NameText() const { return NamePanel()->text().toStdString(); }
std::string TFileForm::FolderText() const {
  QLabel* f = FolderPanel();
  return f ? f->text().toStdString() : std::string();
}
bool TFileForm::NameWarning() const { return NamePanel()->property("warning").toBool(); }
std::string TFileForm::StatusText() const { return lbl_File31->text().toStdString(); }
bool TFileForm::StatusWarning() const { return lbl_File31->property("warning").toBool(); }
std::string TFileForm::TreeFolder() const { return Tree()->CurrentFolder().toStdString(); }

void TFileForm::closeEvent(QCloseEvent* event) {
  logic_.FormClose();
  QDialog::closeEvent(event);
}

}  // namespace mirn
