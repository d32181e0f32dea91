/*
 * Builds the site dialog and keeps its widgets in step with a SiteClient, which makes the
 * decisions. A command button, a region choice or a list click runs the same three steps: Pull()
 * copies the inputs into the client, one client method acts, and Push() redraws the widgets from
 * the client's view and forms. Pull() has to come first, since Push() overwrites most inputs with
 * what the client holds. Build() must have set the widget pointers before either is called,
 * because neither tests them. Web pages are not rendered here; a PageView shows the address and
 * opens it in the browser.
 */
#include "site/ui/tvt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "platform/browser.h"
#include "platform/settings.h"

namespace mirn::site {

namespace {

// Q decodes UTF-8 and S encodes it, so the client deals in UTF-8 and the widgets in QString.
QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Q(const char* s) { return QString::fromUtf8(s); }
std::string S(const QString& s) { return s.toStdString(); }

// Makes a captioned row of radio buttons whose ids are their positions from 0. These ids are the
// numbers the forms store, so reordering the items changes the meaning of stored values. The new
// group comes back through the reference and belongs to the box. With name "rgState" the buttons
// are called rgState0, rgState1 and rgState2. No button starts checked.
QGroupBox* RadioGroup(QWidget* parent, const char* caption, std::initializer_list<const char*> items,
                      QButtonGroup*& group, const char* name) {
  auto* box = new QGroupBox(Q(caption), parent);
  box->setObjectName(name);
  auto* layout = new QHBoxLayout(box);
  group = new QButtonGroup(box);
  int id = 0;
  for (const char* item : items) {
    auto* b = new QRadioButton(Q(item), box);
    b->setObjectName(QString(name) + QString::number(id));
    group->addButton(b, id++);
    layout->addWidget(b);
  }
  return box;
}

void SetRadio(QButtonGroup* group, int id) {
  // An id without a button, such as -1, leaves the current choice as it is.
  if (auto* b = group->button(id)) b->setChecked(true);
}

QComboBox* Combo(QWidget* parent, const char* name, const std::vector<std::string>& items) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  for (const auto& i : items) c->addItem(Q(i));
  return c;
}

std::vector<std::string> GenreItems() {
  std::vector<std::string> items;
  // The row equals the genre number, so the combos built from this list can use currentIndex()
  // directly as a genre.
  for (int g = 0; g < kGenreCount; ++g) items.push_back(GenreItem(g));
  return items;
}

QLineEdit* Edit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  return e;
}

}  // namespace

// Shows one page address as selectable text beside a button that opens it. The address doubles as
// the visibility switch: an empty one hides the whole widget, so callers need just SetAddress().
class PageView : public QWidget {
 public:
  PageView(QWidget* parent, const char* name) : QWidget(parent) {
    setObjectName(name);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    address_ = new QLabel(this);
    address_->setObjectName(QString(name) + "Address");
    address_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    address_->setWordWrap(true);
    open_ = new QPushButton(Q("ブラウザで開く"), this);
    open_->setObjectName(QString(name) + "Open");
    layout->addWidget(address_, 1);
    layout->addWidget(open_);
    // Reads url_ at the time of the click, so the connection made once here follows later calls of
    // SetAddress().
    connect(open_, &QPushButton::clicked, this, [this] {
      if (!url_.empty()) Browser().Open(url_);
    });
    // Starts hidden. It has to come after both child widgets exist, as SetAddress() uses them.
    SetAddress({});
  }
  void SetAddress(const std::string& url) {
    url_ = url;
    address_->setText(Q(url));
    open_->setEnabled(!url.empty());
    setVisible(!url.empty());
  }

 private:
  std::string url_;
  QLabel* address_;
  QPushButton* open_;
};

// Uses the transport and store it is given, or makes its own: Qt Network and the keyring. Those
// made here are kept in members, because the client is built on references to them. The client
// must exist before Push(), which reads its view.
TVT::TVT(QWidget* owner, SiteTransport* transport, LoginStore* store) : QDialog(owner) {
  if (!transport) {
    // A missing, non-numeric, zero or negative setting gives the fallback, so a stored "0" still
    // means 30000 ms for the exchange.
    auto setting = [](const char* name, int fallback) {
      auto v = settings::Read(kSettingsKey, name);
      auto n = v ? ParseInt(*v) : std::nullopt;
      return n && *n > 0 ? static_cast<int>(*n) : fallback;
    };
    ownTransport_ = std::make_unique<QtSiteTransport>(setting("TimeoutMs", 30000), setting("ConnectTimeoutMs", 10000));
    transport = ownTransport_.get();
  }
  if (!store) {
    ownStore_ = std::make_unique<KeyringLoginStore>();
    store = ownStore_.get();
  }
  client_ = std::make_unique<SiteClient>(*transport, *store);
  setObjectName("VT");
  setWindowTitle("DovOnNet");
  Build();
  // Brings the widgets to the client's initial state before the dialog is first shown.
  Push();
}

TVT::~TVT() = default;

// Makes a button that runs one client method through Run(). Its parent is the dialog at first;
// adding it to a layout moves it to the widget that owns the layout.
QPushButton* TVT::Button(const char* name, const char* caption, void (SiteClient::*action)()) {
  auto* b = new QPushButton(Q(caption), this);
  b->setObjectName(name);
  connect(b, &QPushButton::clicked, this, [this, action] { Run(action); });
  return b;
}

void TVT::Run(void (SiteClient::*action)()) {
  // Without this, edits made since the last refresh would be lost when Push() writes the client's
  // older values back.
  Pull();
  (client_.get()->*action)();
  // Runs after the action has returned. With QtSiteTransport an exchange waits in an event loop
  // that holds back user input, so a second click cannot start another action in between.
  Push();
}

// Runs the client's Show at each show event, so a dialog that is hidden and opened again goes
// through it again.
void TVT::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Run(&SiteClient::Show);
}

// Creates the widgets once, with the commands and lists in the left column and the forms, page
// address and bid panel in the right. Many captions and visibilities are left blank or at their
// defaults here because Push() sets them from the view. The object names are independent of the
// captions, so changing a caption does not affect finding a widget by name.
void TVT::Build() {
  auto* top = new QHBoxLayout(this);
  // ---- left column
  auto* left = left_ = new QWidget(this);
  left->setObjectName("Panel1");
  left->setFixedWidth(300);
  auto* l = new QVBoxLayout(left);
  l->setContentsMargins(0, 0, 0, 0);
  region_ = new QComboBox(left);
  region_->setObjectName("ComboBox1");
  region_->setPlaceholderText(Q("ボルタ（技術者交流サイト）"));
  for (const auto& b : RegionBlocks()) region_->addItem(Q(b.item));
  // No region is chosen at the start, so the placeholder shows. Push() does not touch this combo.
  region_->setCurrentIndex(-1);
  region_->setStyleSheet("QComboBox { background: teal; color: white; font-weight: bold; }");
  // The activated signal comes from a user's choice and not from setCurrentIndex(), so the line
  // above does not reach the client. The index is the position in RegionBlocks().
  connect(region_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    Pull();
    client_->ChooseRegion(index);
    Push();
  });
  l->addWidget(region_);

  entry_ = new QWidget(left);
  entry_->setObjectName("pnEntry");
  auto* e = new QGridLayout(entry_);
  password1_ = Edit(entry_, "edpassword1");
  password1_->setEchoMode(QLineEdit::Password);
  password2_ = Edit(entry_, "edpassword2");
  password2_->setEchoMode(QLineEdit::Password);
  savePassword_ = new QCheckBox(Q("ﾊﾟｽﾜｰﾄﾞ保存"), entry_);
  savePassword_->setObjectName("CheckBox1");
  bnEntry_ = Button("bnEntry", "サイト入場", &SiteClient::Login);
  e->addWidget(new QLabel(Q("現ﾊﾟｽﾜｰﾄﾞ"), entry_), 0, 0);
  e->addWidget(password1_, 0, 1);
  e->addWidget(savePassword_, 0, 2);
  e->addWidget(new QLabel(Q("新ﾊﾟｽﾜｰﾄﾞ"), entry_), 1, 0);
  e->addWidget(password2_, 1, 1);
  e->addWidget(bnEntry_, 1, 2);
  l->addWidget(entry_);

  auto* memShow = new QWidget(left);
  memShow->setObjectName("pnMemShow");
  auto* m = new QGridLayout(memShow);
  memName_ = new QLabel(memShow);
  memName_->setObjectName("lbMemName");
  memStatus_ = new QLabel(memShow);
  memStatus_->setObjectName("lbMemStatus");
  memCode_ = new QLabel(memShow);
  memCode_->setObjectName("lbMemCode");
  memProTech_ = new QLabel(memShow);
  memProTech_->setObjectName("lbMemProTech");
  m->addWidget(memName_, 0, 0);
  m->addWidget(memStatus_, 0, 1);
  m->addWidget(memCode_, 1, 0);
  m->addWidget(memProTech_, 1, 1);
  l->addWidget(memShow);

  proxyPanel_ = new QWidget(left);
  proxyPanel_->setObjectName("pnCircum");
  auto* p = new QHBoxLayout(proxyPanel_);
  proxyIp_ = Edit(proxyPanel_, "edPxyIp");
  proxyPort_ = Edit(proxyPanel_, "edPxyPt");
  p->addWidget(new QLabel("Pxy IP", proxyPanel_));
  p->addWidget(proxyIp_);
  p->addWidget(new QLabel("Pxy Pt", proxyPanel_));
  p->addWidget(proxyPort_);
  // Hidden until the 環境設定 button shows it. Pull() reads the two proxy boxes either way.
  proxyPanel_->hide();
  l->addWidget(proxyPanel_);

  notice_ = new PageView(left, "wbVortaMsg");
  l->addWidget(notice_);

  auto* panel3 = new QWidget(left);
  auto* p3 = new QHBoxLayout(panel3);
  p3->setContentsMargins(0, 0, 0, 0);
  memo_ = new QPlainTextEdit(panel3);
  memo_->setObjectName("Memo2");
  memo_->setReadOnly(true);
  // A fixed-pitch font keeps text that is padded with blanks in columns. The style hint chooses a
  // similar face where no family named monospace exists.
  QFont fixed("monospace");
  fixed.setStyleHint(QFont::TypeWriter);
  memo_->setFont(fixed);
  p3->addWidget(memo_, 1);
  listPanel_ = new QWidget(panel3);
  listPanel_->setObjectName("pnListBox");
  auto* lp = new QHBoxLayout(listPanel_);
  lp->setContentsMargins(0, 0, 0, 0);
  genrePanel_ = new QWidget(listPanel_);
  auto* gp = new QVBoxLayout(genrePanel_);
  genreCaption_ = new QLabel(genrePanel_);
  genreCaption_->setObjectName("lbPJCategory");
  listBox2_ = new QListWidget(genrePanel_);
  listBox2_->setObjectName("ListBox2");
  sortPanel_ = new QWidget(genrePanel_);
  sortPanel_->setObjectName("pnSort");
  auto* sp = new QHBoxLayout(sortPanel_);
  sp->setContentsMargins(0, 0, 0, 0);
  sp->addWidget(Button("bnSort1", "県別に並べ替え", &SiteClient::SortByPrefecture));
  sp->addWidget(Button("bnsort2", "業種別に並べ替え", &SiteClient::SortByTrade));
  gp->addWidget(genreCaption_);
  gp->addWidget(sortPanel_);
  gp->addWidget(listBox2_);
  itemPanel_ = new QWidget(listPanel_);
  auto* ip = new QVBoxLayout(itemPanel_);
  itemCaption_ = new QLabel(itemPanel_);
  itemCaption_->setObjectName("lbMsgDetail");
  listBox1_ = new QListWidget(itemPanel_);
  listBox1_->setObjectName("ListBox1");
  ip->addWidget(itemCaption_);
  ip->addWidget(listBox1_);
  lp->addWidget(genrePanel_, 1);
  lp->addWidget(itemPanel_, 2);
  p3->addWidget(listPanel_, 2);
  l->addWidget(panel3, 1);
  // A click chooses a row; moving the selection with the keys only marks it.
  connect(listBox2_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (pushing_) return;
    Pull();
    client_->ChooseGenreRow(listBox2_->row(item));
    Push();
  });
  // Works like the genre list, with itemRows behind it. Pull() has already stored the current row
  // as selectedItem before ChooseItemRow gets the clicked one.
  connect(listBox1_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (pushing_) return;
    Pull();
    client_->ChooseItemRow(listBox1_->row(item));
    Push();
  });

  auto* mainRow = new QWidget(left);
  mainRow->setObjectName("pnMainFunc");
  auto* mr = new QHBoxLayout(mainRow);
  bnInfPut_ = Button("bnInfPut", "発注者", &SiteClient::InfPut);
  bnInfGet_ = Button("bnInfGet", "受注者", &SiteClient::InfGet);
  // The caption is empty here and comes from the view's registryCaption.
  bnRegistry_ = Button("bnRegistry", "", &SiteClient::Registry);
  mr->addWidget(bnInfPut_);
  mr->addWidget(bnInfGet_);
  mr->addWidget(bnRegistry_);
  mr->addWidget(Button("bnVTrule", "会員規約", &SiteClient::VtRule));
  auto* circum = new QPushButton(Q("環境設定"), mainRow);
  circum->setObjectName("bnCircum");
  // Does without Run(), since showing or hiding the proxy boxes changes nothing in the client.
  connect(circum, &QPushButton::clicked, this, [this] { proxyPanel_->setVisible(!proxyPanel_->isVisible()); });
  mr->addWidget(circum);
  l->addWidget(mainRow);
  // This row and the next are two sets of commands; Push() shows each according to the view's
  // putRow and getRow.
  putRow_ = new QWidget(left);
  putRow_->setObjectName("pnPut");
  auto* pr = new QHBoxLayout(putRow_);
  pr->addWidget(Button("bnManWanted", "ＰＪ作成", &SiteClient::ManWanted));
  pr->addWidget(Button("bnEditManWanted", "ＰＪ修正", &SiteClient::EditManWanted));
  pr->addWidget(Button("bnConfirmMsg", "ＰＪ反応", &SiteClient::ConfirmMsg));
  pr->addWidget(Button("bnCkeckORMem", "受注者", &SiteClient::CheckOrMembers));
  l->addWidget(putRow_);
  getRow_ = new QWidget(left);
  getRow_->setObjectName("pnGet");
  auto* gr = new QHBoxLayout(getRow_);
  gr->addWidget(Button("bnPJOpen", "ＰＪ一覧", &SiteClient::PjOpen));
  gr->addWidget(Button("bnHappyMsg", "ＰＪ返答", &SiteClient::HappyMsg));
  gr->addWidget(Button("bnCheckOGMem", "発注者", &SiteClient::CheckOgMembers));
  l->addWidget(getRow_);
  top->addWidget(left);

  // ---- right column
  auto* right = new QWidget(this);
  right->setObjectName("Panel10");
  auto* r = new QVBoxLayout(right);
  r->setContentsMargins(0, 0, 0, 0);
  formArea_ = new QWidget(right);
  formArea_->setObjectName("pnExChgBase");
  auto* fa = new QVBoxLayout(formArea_);
  title_ = new QLabel(formArea_);
  title_->setObjectName("lbtitle");
  fa->addWidget(title_);
  commentStrip_ = new QWidget(formArea_);
  commentStrip_->setObjectName("pnMsg");
  auto* cs = new QVBoxLayout(commentStrip_);
  msgLabel_ = new QLabel(commentStrip_);
  msgLabel_->setObjectName("lbMsg");
  msgText_ = new QPlainTextEdit(commentStrip_);
  msgText_->setObjectName("mmMsg");
  msgText_->setReadOnly(true);
  msgText_->setMaximumHeight(60);
  cs->addWidget(msgLabel_);
  cs->addWidget(msgText_);
  fa->addWidget(commentStrip_);
  forms_ = new QStackedWidget(formArea_);
  // The three builders return widgets that still have the dialog as parent; the scroll areas below
  // take them over.
  applicationForm_ = BuildApplicationForm();
  resumeForm_ = BuildResumeForm();
  projectForm_ = BuildProjectForm();
  pagesForm_ = new QWidget(forms_);
  auto* pf = new QVBoxLayout(pagesForm_);
  topPage_ = new PageView(pagesForm_, "WebBrowser1");
  bottomPage_ = new PageView(pagesForm_, "WebBrowser3");
  pf->addWidget(topPage_);
  pf->addWidget(bottomPage_);
  pf->addStretch(1);
  // The order fixes the stack's page numbers: 0 application, 1 resume, 2 project, 3 pages. The
  // switch in Push() uses these numbers, so a new form has to be added in both places. What lands
  // in the stack is the scroll area and not the form itself.
  for (QWidget* w : {applicationForm_, resumeForm_, projectForm_, pagesForm_}) {
    auto* scroll = new QScrollArea(forms_);
    scroll->setWidgetResizable(true);
    scroll->setWidget(w);
    forms_->addWidget(scroll);
  }
  fa->addWidget(forms_, 1);
  panel12_ = new QWidget(formArea_);
  panel12_->setObjectName("Panel12");
  auto* p12 = new QHBoxLayout(panel12_);
  bnCheck_ = Button("bnCheck", "", &SiteClient::Check);
  bnMsgSend_ = Button("bnMsgSend", "送付実行", &SiteClient::MsgSend);
  bnDelete_ = Button("bnDelete", "送付中止", &SiteClient::Delete);
  bnRefToSample_ = Button("bnRefToSample", "サンプル", &SiteClient::RefToSample);
  // The four buttons share one row for whichever form is open. Push() changes their captions, so
  // the texts given above are starting values.
  for (QPushButton* b : {bnCheck_, bnMsgSend_, bnDelete_, bnRefToSample_}) p12->addWidget(b);
  fa->addWidget(panel12_);
  r->addWidget(formArea_, 2);
  mainPage_ = new PageView(right, "WebBrowser2");
  r->addWidget(mainPage_);
  bidPanel_ = BuildBidPanel();
  r->addWidget(bidPanel_);
  r->addStretch(0);
  top->addWidget(right, 1);
  resize(310, 500);
}

QWidget* TVT::BuildApplicationForm() {
  auto* w = new QWidget(this);
  w->setObjectName("pnRegEntry");
  auto* f = new QFormLayout(w);
  edZip_ = Edit(w, "edZip");
  cbPref_ = Combo(w, "cbPref", PrefectureNames());
  // With no row chosen currentText() is empty, so an unset prefecture reaches the client as an
  // empty string and not as 北海道.
  cbPref_->setCurrentIndex(-1);
  edCity_ = Edit(w, "edCity");
  edNum_ = Edit(w, "edNum");
  edBldg_ = Edit(w, "edBldg");
  edOrg_ = Edit(w, "edOrg");
  edDept_ = Edit(w, "edDept");
  edName_ = Edit(w, "edName");
  edTel_ = Edit(w, "edTel");
  edFax_ = Edit(w, "edFax");
  edEmail_ = Edit(w, "edEmail");
  edPassWord_ = Edit(w, "edPassWord");
  edPassWord_->setEchoMode(QLineEdit::Password);
  edAbri_ = Edit(w, "edAbri");
  // This order affects the display alone. Pull() fills the form by the order of its own list, so
  // moving a row here does not move any data.
  const std::pair<const char*, QWidget*> rows[] = {
      {"*郵便番号", edZip_}, {"*都道府県", cbPref_}, {"*市区町村", edCity_}, {"*番　　  地", edNum_},
      {" 建物 . 階", edBldg_}, {" 組 織 名", edOrg_}, {" 部 課 名", edDept_}, {"*担 当 者", edName_},
      {"*TEL", edTel_}, {" FAX", edFax_}, {" E-Mail", edEmail_}, {"*ﾊﾟｽﾜｰﾄﾞ", edPassWord_}, {"*貴殿略称", edAbri_}};
  for (const auto& [label, control] : rows) f->addRow(Q(label), control);
  return w;
}

QWidget* TVT::BuildResumeForm() {
  auto* w = new QWidget(this);
  w->setObjectName("pnresumme");
  auto* f = new QFormLayout(w);
  // The box is kept in a member because Push() enables and disables the whole group at once,
  // separately from the rest of the form.
  memStatusBox_ = RadioGroup(w, "ボルタ登録形態", {"発注", "受注", "受発注"}, rgMemStatus_, "rgmemstatus");
  f->addRow(memStatusBox_);
  f->addRow(RadioGroup(w, "組織形態", {"個人", "民間", "官庁"}, rgState_, "rgState"));
  edEstYear_ = Edit(w, "edestyear");
  f->addRow(Q("創業"), edEstYear_);
  cbCareer_ = Combo(w, "cbCareer", GenreItems());
  f->addRow(Q("職種"), cbCareer_);
  edCertification_ = Edit(w, "edcirtification");
  f->addRow(Q("資格"), edCertification_);
  edHistory_ = Edit(w, "edhistory");
  f->addRow(Q("職歴"), edHistory_);
  for (int i = 0; i < 3; ++i) {
    // The temporary string lives until Edit() returns, and Edit() has copied the name into a
    // QString by then. Index 0 gives "edachieve1".
    edAchieve_[i] = Edit(w, ("edachieve" + std::to_string(i + 1)).c_str());
    // The first line carries the label; the others continue it with an empty one.
    f->addRow(i == 0 ? Q("実績") : QString(), edAchieve_[i]);
  }
  for (int i = 0; i < 5; ++i) {
    edAppeal_[i] = Edit(w, ("edappeal" + std::to_string(i + 1)).c_str());
    f->addRow(i == 0 ? Q("ｱﾋﾟｰﾙ") : QString(), edAppeal_[i]);
  }
  edSoftware_ = Edit(w, "edsoftware");
  f->addRow(Q("ｿﾌﾄ"), edSoftware_);
  f->addRow(RadioGroup(w, "履歴書の公開条件", {"常時（実名）", "常時（匿名）", "PJ時のみ"}, rgOpenCondition_,
                       "rgOpenCondition"));
  return w;
}

QWidget* TVT::BuildProjectForm() {
  auto* w = new QWidget(this);
  w->setObjectName("pnManWanted");
  auto* f = new QFormLayout(w);
  f->addRow(RadioGroup(w, "募集条件", {"至急", "２～３日以内", "一週間以内", "それ以上"}, rgQzType_, "rgQZType"));
  // Adds one row made of a list of usual answers and a free text beside it. The client receives
  // both, as for example pjType and pjTypeCom. The edit is created here and stored through the
  // reference, while the combo is made by the caller and moves from the form into the row.
  auto pair = [&](const char* label, QComboBox* combo, QLineEdit*& edit, const char* editName) {
    auto* row = new QWidget(w);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    edit = Edit(row, editName);
    h->addWidget(combo);
    h->addWidget(new QLabel(Q("→"), row));
    h->addWidget(edit, 1);
    f->addRow(Q(label), row);
  };
  cbPjType_ = Combo(w, "cbPJType", GenreItems());
  pair("募集分野", cbPjType_, edPjType_, "edPJTYpe");
  // Empty for now: the areas depend on the view, and Push() fills them from areaItems.
  cbPjArea_ = Combo(w, "cbPJArea", {});
  pair("募集地域", cbPjArea_, edPjArea_, "edPJArea");
  cbPjTerm_ = Combo(w, "cbPJTerm", {"PJ単位", "PJ終了まで", "長期", "その他"});
  pair("参加期間", cbPjTerm_, edPjTerm_, "edPJTerm");
  cbPjSubmit_ = Combo(w, "cbPJsubmit", {"電子データ", "本人参加", "宅配使用", "郵便使用", "その他"});
  pair("納品形態", cbPjSubmit_, edPjSubmit_, "edPJSubmit");
  cbPjPay_ = Combo(w, "cbPJPay", {"弊社条件", "受注者条件", "その他"});
  pair("支払条件", cbPjPay_, edPjPay_, "edPJPay");
  edPjName_ = Edit(w, "edPJName");
  f->addRow(Q("PJ名称"), edPjName_);
  edPjGeneral1_ = Edit(w, "edPJGeneral1");
  edPjGeneral2_ = Edit(w, "edPJGeneral2");
  f->addRow(Q("PJ概要"), edPjGeneral1_);
  f->addRow(QString(), edPjGeneral2_);
  edPjContent1_ = Edit(w, "edPJContent1");
  edPjContent2_ = Edit(w, "edPJContent2");
  edPjContent3_ = Edit(w, "edPJContent3");
  f->addRow(Q("依頼内容"), edPjContent1_);
  f->addRow(QString(), edPjContent2_);
  f->addRow(QString(), edPjContent3_);
  // The last entry is a blank choice at index 9. It is a value of its own, distinct from -1, which
  // stands for nothing chosen.
  cbPjCost_ = Combo(w, "cbPJCost", {"一式", "単価", "入札", "日給", "週給", "月給", "年給", "PJ一括", "その他", ""});
  pair("PJ料金", cbPjCost_, edPjCost_, "edPJCost");
  edPjManType_ = Edit(w, "edPJManType");
  f->addRow(Q("会員希望"), edPjManType_);
  edPjComment_ = Edit(w, "edPJComment");
  f->addRow(Q("コメント"), edPjComment_);
  f->addRow(RadioGroup(w, "公開方式", {"履歴実名", "履歴匿名", "組織概要", "非公開"}, rgQzUpCond_, "rgQZUpCond"));
  // Adding items to an empty combo selects the first one, and Pull() would report that as index 0.
  // Resetting to -1 keeps an untouched combo apart from a deliberate first choice.
  for (QComboBox* c : {cbPjType_, cbPjArea_, cbPjTerm_, cbPjSubmit_, cbPjPay_, cbPjCost_}) c->setCurrentIndex(-1);
  return w;
}

QWidget* TVT::BuildBidPanel() {
  auto* w = new QWidget(this);
  w->setObjectName("pnBid");
  auto* v = new QVBoxLayout(w);
  bidTitle_ = new QLabel(w);
  bidTitle_->setObjectName("lbBid");
  commentCaption_ = new QLabel(w);
  commentCaption_->setObjectName("lbComment");
  comment_ = new QPlainTextEdit(w);
  comment_->setObjectName("mmComment");
  comment_->setMaximumHeight(80);
  QGroupBox* box = RadioGroup(w, "履歴書添付形態", {"実名", "匿名", "概要"}, bidState_, "rgBidState");
  // The button with id 2 is kept because its caption changes with the view; the other two keep the
  // texts given here. The id must stay that of the third item.
  thirdAttachment_ = qobject_cast<QRadioButton*>(bidState_->button(2));
  v->addWidget(bidTitle_);
  v->addWidget(commentCaption_);
  v->addWidget(comment_);
  v->addWidget(box);
  auto* row = new QHBoxLayout();
  bnAssign_ = Button("bnAssign", "ＰＪ指定", &SiteClient::Assign);
  bnCancel_ = Button("bnCancel", "指定取消", &SiteClient::CancelAssign);
  bnEntryMsg_ = Button("bnEntryMsg", "送　　付", &SiteClient::EntryMsg);
  row->addWidget(bnAssign_);
  row->addWidget(bnCancel_);
  row->addWidget(bnEntryMsg_);
  row->addWidget(Button("bnSample", "サンプル", &SiteClient::BidSample));
  // The row has no parent of its own until now. Adding it to v moves its buttons from the dialog
  // into the bid panel.
  v->addLayout(row);
  return w;
}

// Copies the inputs into the client, including those of hidden forms, so a method finds each form
// up to date whichever is on display. It is the counterpart of Push(): an input that Push() writes
// has to be read here too, or the next refresh would undo the user's edit.
void TVT::Pull() {
  SiteView& v = client_->view();
  v.password1 = S(password1_->text());
  v.savePassword = savePassword_->isChecked();
  // The new password and the proxy settings live in the client itself, outside the view. The proxy
  // texts are trimmed, since a blank typed around a host or port is not part of it; the passwords
  // are taken exactly as typed.
  client_->newPassword() = S(password2_->text());
  client_->proxyHost() = S(proxyIp_->text().trimmed());
  client_->proxyPort() = S(proxyPort_->text().trimmed());
  v.comment = S(comment_->toPlainText());
  // checkedId() is -1 while no button is checked, and max() turns that into 0, the first choice.
  // The other radio groups below are read the same way.
  v.bidState = std::max(0, bidState_->checkedId());
  // -1 when the list has no current row. Push() takes the same field to set the row again.
  v.selectedItem = listBox1_->currentRow();

  ApplicationForm& a = client_->application();
  // The values are assigned by position, so the order must follow the members of ApplicationForm.
  // They are all strings, and two swapped entries would compile without a word. Push() does not
  // write this form back, so these widgets keep what the user typed.
  a = {S(edZip_->text()),  S(cbPref_->currentText()), S(edCity_->text()),  S(edNum_->text()),
       S(edBldg_->text()), S(edOrg_->text()),         S(edDept_->text()),  S(edName_->text()),
       S(edTel_->text()),  S(edFax_->text()),         S(edEmail_->text()), S(edPassWord_->text()),
       S(edAbri_->text())};

  ResumeForm& rf = client_->resume();
  rf.memStatus = std::max(0, rgMemStatus_->checkedId());
  rf.state = std::max(0, rgState_->checkedId());
  rf.established = S(edEstYear_->text());
  // Sent as the row number, which GenreItems() keeps equal to the genre.
  rf.career = cbCareer_->currentIndex();
  rf.certification = S(edCertification_->text());
  rf.history = S(edHistory_->text());
  for (int i = 0; i < 3; ++i) rf.achieve[static_cast<std::size_t>(i)] = S(edAchieve_[i]->text());
  for (int i = 0; i < 5; ++i) rf.appeal[static_cast<std::size_t>(i)] = S(edAppeal_[i]->text());
  rf.software = S(edSoftware_->text());
  rf.openCondition = std::max(0, rgOpenCondition_->checkedId());

  ProjectForm& pf = client_->project();
  pf.qzType = std::max(0, rgQzType_->checkedId());
  // Each combo is read as an index, with -1 for no choice, and the free text beside it goes into
  // the matching Com field.
  pf.pjType = cbPjType_->currentIndex();
  pf.pjTypeCom = S(edPjType_->text());
  pf.pjArea = cbPjArea_->currentIndex();
  pf.pjAreaCom = S(edPjArea_->text());
  pf.pjTerm = cbPjTerm_->currentIndex();
  pf.pjTermCom = S(edPjTerm_->text());
  pf.pjSubmit = cbPjSubmit_->currentIndex();
  pf.pjSubmitCom = S(edPjSubmit_->text());
  pf.pjPay = cbPjPay_->currentIndex();
  pf.pjPayCom = S(edPjPay_->text());
  pf.name = S(edPjName_->text());
  pf.general1 = S(edPjGeneral1_->text());
  pf.general2 = S(edPjGeneral2_->text());
  pf.content1 = S(edPjContent1_->text());
  pf.content2 = S(edPjContent2_->text());
  pf.content3 = S(edPjContent3_->text());
  pf.pjCost = cbPjCost_->currentIndex();
  pf.pjCostCom = S(edPjCost_->text());
  pf.manType = S(edPjManType_->text());
  pf.comment = S(edPjComment_->text());
  pf.upCond = std::max(0, rgQzUpCond_->checkedId());
}

// Redraws the widgets from the client's view and forms. Apart from the first call in the
// constructor, each call follows a Pull(), which is why most fields can simply be overwritten:
// they get back what was just read unless the client changed it. Fields where a rewrite would
// disturb the user are compared or tested first.
void TVT::Push() {
  // Makes the two list handlers ignore clicks until the refresh is complete. It is cleared on the
  // last line, so a return added in between would leave both lists dead.
  pushing_ = true;
  const SiteView& v = client_->view();
  QStringList lines;
  for (const auto& line : v.memo) lines << Q(line);
  memo_->setPlainText(lines.join('\n'));
  static const char* const kColours[] = {"navy", "green", "red"};
  // memoColour is used as an index, so its enum values must run from 0 in the order navy, green,
  // red, and a new value needs a new entry in the table.
  memo_->setStyleSheet(QString("QPlainTextEdit { color: %1; }").arg(kColours[static_cast<int>(v.memoColour)]));
  entry_->setVisible(v.loginPanel);
  // The casts give the list one common type. The box for saving the password is left out because
  // it has an enable flag of its own.
  for (QWidget* w : {static_cast<QWidget*>(password1_), static_cast<QWidget*>(password2_),
                     static_cast<QWidget*>(bnEntry_)})
    w->setEnabled(v.loginEnabled);
  // Written just on a difference, as setText() moves the cursor to the end. The text of the
  // new-password box is not written at all, so it stays until the user changes it.
  if (S(password1_->text()) != v.password1) password1_->setText(Q(v.password1));
  savePassword_->setEnabled(v.saveBoxEnabled);
  savePassword_->setChecked(v.savePassword);
  memName_->setText(Q(v.memName));
  memStatus_->setText(Q(v.memStatus));
  memCode_->setText(Q(v.memCode));
  memProTech_->setText(Q(v.memProTech));
  // Fills the box while it is empty, so a typed host is not replaced. A box the user has cleared
  // stays empty: Pull() stores the empty text, and then there is nothing to put back unless the
  // client sets a host again.
  if (!client_->proxyHost().empty() && proxyIp_->text().isEmpty()) proxyIp_->setText(Q(client_->proxyHost()));
  if (!client_->proxyPort().empty() && proxyPort_->text().isEmpty()) proxyPort_->setText(Q(client_->proxyPort()));
  notice_->SetAddress(v.noticePage);
  bnInfPut_->setEnabled(v.infPutEnabled);
  bnInfGet_->setEnabled(v.infGetEnabled);
  bnRegistry_->setEnabled(v.registryEnabled);
  bnRegistry_->setText(Q(v.registryCaption));
  // Both conditions are needed: with buttonRows at 1 neither row shows, whatever putRow and getRow
  // say.
  putRow_->setVisible(v.buttonRows > 1 && v.putRow);
  getRow_->setVisible(v.buttonRows > 1 && v.getRow);

  listPanel_->setVisible(v.listPanel);
  left_->setFixedWidth(v.listPanel ? 660 : 300);  // the lists open beside the memo
  sortPanel_->setVisible(v.sortPanel);
  genrePanel_->setVisible(v.genreList);
  itemPanel_->setVisible(v.itemList);
  genreCaption_->setText(Q(v.genreCaption));
  itemCaption_->setText(Q(v.itemCaption));
  // Replaces the rows when they differ and otherwise leaves the list alone, since clear() would
  // lose the selection and the scroll position at each refresh. A change in the count settles it;
  // with equal counts the texts are compared until the first difference. A current row out of
  // range, such as -1, is not applied.
  auto fill = [](QListWidget* list, const std::vector<std::string>& rows, int current) {
    QStringList items;
    for (const auto& row : rows) items << Q(row);
    bool same = list->count() == items.size();
    for (int i = 0; same && i < items.size(); ++i) same = list->item(i)->text() == items[i];
    if (!same) {
      list->clear();
      list->addItems(items);
    }
    if (current >= 0 && current < list->count()) list->setCurrentRow(current);
  };
  // The row is read before fill() clears anything, so after a change the same row number is
  // selected again if the new list is long enough. The view has no field for this selection.
  fill(listBox2_, v.genreRows, listBox2_->currentRow());
  // Here the client decides the row, through selectedItem.
  fill(listBox1_, v.itemRows, v.selectedItem);

  formArea_->setVisible(v.form != FormView::None);
  title_->setText(Q(v.title));
  switch (v.form) {
    case FormView::Application: forms_->setCurrentIndex(0); break;
    case FormView::Resume: forms_->setCurrentIndex(1); break;
    case FormView::Project: forms_->setCurrentIndex(2); break;
    // Takes the page addresses and also None, in which case the form area is hidden and the page
    // number does not show.
    default: forms_->setCurrentIndex(3); break;
  }
  commentStrip_->setVisible(v.commentStrip);
  msgLabel_->setText(Q(v.msgLabel));
  msgText_->setPlainText(Q(v.msgText));
  // An empty address hides its view, so the client picks which of these pages appear by filling or
  // clearing the strings.
  topPage_->SetAddress(v.topPage);
  bottomPage_->SetAddress(v.bottomPage);
  panel12_->setVisible(v.buttonRow);
  bnCheck_->setText(Q(v.checkCaption));
  bnCheck_->setEnabled(v.checkEnabled);
  bnMsgSend_->setText(Q(v.msgSendCaption));
  bnDelete_->setText(Q(v.deleteCaption));
  bnDelete_->setEnabled(v.deleteEnabled);
  bnRefToSample_->setText(Q(v.sampleCaption));
  bnRefToSample_->setEnabled(v.sampleEnabled);
  mainPage_->SetAddress(v.mainPage);
  bidPanel_->setVisible(v.bidPanel);
  bidTitle_->setText(Q(v.bidTitle));
  commentCaption_->setText(Q(v.commentCaption));
  // setPlainText() resets the cursor and the undo history, so an unchanged comment is left alone
  // while the user is writing it.
  if (S(comment_->toPlainText()) != v.comment) comment_->setPlainText(Q(v.comment));
  SetRadio(bidState_, v.bidState);
  thirdAttachment_->setText(Q(v.thirdAttachment));
  bnAssign_->setText(Q(v.assignCaption));
  bnAssign_->setEnabled(v.assignEnabled);
  bnCancel_->setEnabled(v.cancelEnabled);
  bnEntryMsg_->setText(Q(v.entryMsgCaption));
  memStatusBox_->setEnabled(v.memStatusEnabled);
  cbPjType_->setEnabled(v.pjTypeEnabled);

  QStringList areas;
  for (const auto& a : v.areaItems) areas << Q(a);
  if (cbPjArea_->count() != areas.size()) {
    cbPjArea_->clear();
    cbPjArea_->addItems(areas);
    cbPjArea_->setCurrentIndex(-1);
  }

  // Forms filled by the client (resume and project samples, a loaded project).
  const ResumeForm& rf = client_->resume();
  // The ids and indices below are the numbers Pull() reads, so a form passes through both
  // unchanged. In a radio group, a number without a button keeps the old choice.
  SetRadio(rgMemStatus_, rf.memStatus);
  SetRadio(rgState_, rf.state);
  edEstYear_->setText(Q(rf.established));
  // An index of -1 clears a combo, here and in the project form, so a form without a choice shows
  // an empty box.
  cbCareer_->setCurrentIndex(rf.career);
  edCertification_->setText(Q(rf.certification));
  edHistory_->setText(Q(rf.history));
  for (int i = 0; i < 3; ++i) edAchieve_[i]->setText(Q(rf.achieve[static_cast<std::size_t>(i)]));
  for (int i = 0; i < 5; ++i) edAppeal_[i]->setText(Q(rf.appeal[static_cast<std::size_t>(i)]));
  edSoftware_->setText(Q(rf.software));
  SetRadio(rgOpenCondition_, rf.openCondition);
  const ProjectForm& pf = client_->project();
  SetRadio(rgQzType_, pf.qzType);
  cbPjType_->setCurrentIndex(pf.pjType);
  edPjType_->setText(Q(pf.pjTypeCom));
  // Has to come after the area list above is refilled, because the index refers to the new items.
  // An index past the end selects nothing: with 5 areas, pjArea 6 becomes -1, and the next Pull()
  // reports it as no choice.
  cbPjArea_->setCurrentIndex(pf.pjArea < cbPjArea_->count() ? pf.pjArea : -1);
  edPjArea_->setText(Q(pf.pjAreaCom));
  cbPjTerm_->setCurrentIndex(pf.pjTerm);
  edPjTerm_->setText(Q(pf.pjTermCom));
  cbPjSubmit_->setCurrentIndex(pf.pjSubmit);
  edPjSubmit_->setText(Q(pf.pjSubmitCom));
  cbPjPay_->setCurrentIndex(pf.pjPay);
  edPjPay_->setText(Q(pf.pjPayCom));
  edPjName_->setText(Q(pf.name));
  edPjGeneral1_->setText(Q(pf.general1));
  edPjGeneral2_->setText(Q(pf.general2));
  edPjContent1_->setText(Q(pf.content1));
  edPjContent2_->setText(Q(pf.content2));
  edPjContent3_->setText(Q(pf.content3));
  cbPjCost_->setCurrentIndex(pf.pjCost);
  edPjCost_->setText(Q(pf.pjCostCom));
  edPjManType_->setText(Q(pf.manType));
  edPjComment_->setText(Q(pf.comment));
  SetRadio(rgQzUpCond_, pf.upCond);
  pushing_ = false;
}

}  // namespace mirn::site
