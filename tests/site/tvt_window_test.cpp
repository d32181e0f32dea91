// The site window end to end (offscreen) against the fake site: the flows
// of the window's buttons, with the golden request bodies (CP932, byte for
// byte) that the buttons produce.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdlib>

#include "platform/text.h"
#include "site/fake_site.h"
#include "site/site_test_support.h"
#include "site/ui/tvt.h"
#include "support/scoped_dialogs.h"

namespace mirn::site {
namespace {

using test::Answer;
using test::F;
using test::Sj;

// Tail of each body compared in full below. A field ends in "\;", and B00 is the same code that
// appears in the store keys and in the page paths under pubdir.
const std::string kRest = "RegStr:B00\\;";

// A shown window on a fake site; the login store holds `memberNumber` when given.
struct Window {
  Window(std::vector<Answer> script, const char* memberNumber = nullptr)
      : site(std::move(script)), transport(5000), window(nullptr, &transport, &store) {
    // The number goes in before show(), because the window leaves the store alone until it is
    // shown.
    if (memberNumber) store.values["B00_01"] = memberNumber;
    window.Client().SetBaseUrl(site.BaseUrl());
    // A fixed day makes the date added to a member number predictable, as in "KM0001_2026/12/14".
    window.Client().SetToday([] { return std::string("2026/12/14"); });
    window.show();
    // QComboBox sends activated only when a user picks an item, not when code sets the index, so
    // the choice of the first region is signalled by hand.
    emit Find<QComboBox>("ComboBox1")->activated(0);
  }
  template <typename T>
  T* Find(const char* name) {
    T* w = window.findChild<T*>(name);
    // A wrong object name is reported here, before the caller goes on to use the pointer.
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // click() does nothing on a disabled button, so pressing one that is not yet enabled shows up
  // later as a missing request or an unchanged text.
  void Click(const char* name) { Find<QPushButton>(name)->click(); }
  void Type(const char* name, const std::string& text) { Find<QLineEdit>(name)->setText(QString::fromStdString(text)); }
  void Pick(const char* combo, int index) { Find<QComboBox>(combo)->setCurrentIndex(index); }
  void Radio(const char* name) { Find<QRadioButton>(name)->setChecked(true); }
  void Comment(const std::string& text) { Find<QPlainTextEdit>("mmComment")->setPlainText(QString::fromStdString(text)); }
  // Hands the row's item straight to the itemClicked handlers; the emit itself does not move the
  // list's current row. The ASSERT ends only this helper when the row does not exist, and the test
  // goes on.
  void ChooseRow(const char* list, int row) {
    auto* l = Find<QListWidget>(list);
    ASSERT_LT(row, l->count());
    emit l->itemClicked(l->item(row));
  }
  std::vector<std::string> Rows(const char* list) {
    std::vector<std::string> rows;
    auto* l = Find<QListWidget>(list);
    for (int i = 0; i < l->count(); ++i) rows.push_back(l->item(i)->text().toStdString());
    return rows;
  }
  std::string Text(const char* label) { return Find<QLabel>(label)->text().toStdString(); }
  std::string Caption(const char* button) { return Find<QPushButton>(button)->text().toStdString(); }
  std::string Memo() { return Find<QPlainTextEdit>("Memo2")->toPlainText().toStdString(); }
  // The address label of a view is named after it: "WebBrowser1" is looked up as
  // "WebBrowser1Address".
  std::string Page(const char* view) { return Text((std::string(view) + "Address").c_str()); }
  std::string Body(std::size_t i) {
    auto bodies = site.Bodies();
    return i < bodies.size() ? bodies[i] : std::string("<none>");
  }
  void Login(const std::string& password = "pw") {
    Type("edpassword1", password);
    Click("bnEntry");
  }

  // Members are built in this order and destroyed in reverse. The window holds pointers to the
  // store and the transport, so it has to stay last.
  test::MemoryStore store;
  test::FakeSite site;
  QtSiteTransport transport;
  TVT window;
};

// Writes the window's picture into $MIRN_SCREENSHOT_DIR when it is set.
void PictureOnRequest(QWidget& w, const std::string& name) {
  // The inner brackets make "/" + name a std::string first, so that the raw pointer from getenv
  // can be joined to it.
  if (const char* dir = std::getenv("MIRN_SCREENSHOT_DIR")) w.grab().save(QString::fromStdString(dir + ("/" + name)));
}

// The status goes out as PosInQZ. With 0 the member has no resume yet, and the client is in mode 1
// after the login.
std::string LoginReply(int status) {
  return "OK" + test::MemberKeys() + F("PosInQZ:", std::to_string(status)) + F("State:", "1") + F("Career:", "07: 積算") +
         F("OK:", "0");
}

// Chooses a region and logs in on a window that is not shown. The base URL still points to the
// fake site, so a request sent too early would appear in Bodies().
TEST(SiteWindow, SendsNothingUntilShown) {
  test::FakeSite site({});
  test::MemoryStore store;
  store.values["B00_01"] = "KM0001";
  QtSiteTransport transport;
  TVT window(nullptr, &transport, &store);
  window.Client().SetBaseUrl(site.BaseUrl());
  EXPECT_EQ(window.windowTitle(), "DovOnNet");
  window.Client().ChooseRegion(0);
  window.Client().Login();
  EXPECT_TRUE(site.Bodies().empty());
  EXPECT_EQ(store.calls, 0);
}

TEST(SiteWindow, ApplicationIssuesAMemberNumberAndKeepsIt) {
  // Only the part between "OK" and the first underscore is the member number:
  // "OKKM0005_20261214_x" gives KM0005.
  Window w({{"OKKM0005_20261214_x"}});
  EXPECT_FALSE(w.Find<QWidget>("pnEntry")->isVisible());
  EXPECT_EQ(w.Caption("bnRegistry"), "入会申込");
  w.Click("bnRegistry");
  EXPECT_EQ(w.Page("WebBrowser2"), w.site.BaseUrl() + "RegRemainder.htm");
  w.Type("edZip", "860-0001");
  // Items count from 0, so 42 is the 43rd prefecture, 熊本県.
  w.Pick("cbPref", 42);
  w.Type("edCity", "熊本市");
  w.Type("edNum", "1-1");
  // In CP932 the character ソ is the two bytes 83 5C, and 5C is also the backslash that opens the
  // "\;" separator. The name has to arrive with both bytes unchanged.
  w.Type("edBldg", "ソビル3階");
  w.Type("edOrg", "山田建設");
  w.Type("edDept", "工務部");
  w.Type("edName", "山田太郎");
  w.Type("edTel", "096-000-0000");
  w.Type("edEmail", "y@example.jp");
  w.Type("edPassWord", "pw1");
  w.Type("edAbri", "ヤマダ");
  w.Click("bnMsgSend");
  // The field order is fixed and does not follow the typing: Abri, typed last, comes right after
  // Name. Fax was not typed and is still sent, as an empty field.
  EXPECT_EQ(w.Body(0), Sj("iwanna:uniqueid\\;Zip:860-0001\\;Pref:熊本県\\;City:熊本市\\;Num:1-1\\;Bldg:ソビル3階\\;"
                          "Org:山田建設\\;Dept:工務部\\;Name:山田太郎\\;Abri:ヤマダ\\;Tel:096-000-0000\\;Fax:\\;"
                          "EMail:y@example.jp\\;PassWord:pw1\\;" + kRest));
  // find() gives the length of the first line, so only the greeting is compared here.
  EXPECT_EQ(w.Memo().substr(0, w.Memo().find('\n')), "山田太郎様へ入会申込み受け付けました");
  // The memo shows stars in place of the typed password.
  EXPECT_NE(w.Memo().find("登録されたパスワード ( *** )"), std::string::npos);
  EXPECT_EQ(w.Text("lbMemCode"), "会員番号：KM0005");
  // The number and the password are kept under the region code, with the endings _01 and _02.
  EXPECT_EQ(w.store.values["B00_01"], "KM0005");
  EXPECT_EQ(w.store.values["B00_02"], "pw1");
  EXPECT_FALSE(w.Find<QPushButton>("bnRegistry")->isEnabled());
}

TEST(SiteWindow, ResumePreviewsPublishAndWithdraw) {
  // The answers are used in the order of the requests: login, preview, first publication, update,
  // withdrawal with an empty reply, sample. A request added to the flow needs its answer at the
  // same place.
  Window w({{LoginReply(0)}, {"OK"}, {"registered"}, {"registered"}, {""},
            {F("PosInQZ:", "1") + F("State:", "2") + F("Establised:", "1985") + F("Career:", "12: 管工事") +
             F("SoftWare:", "CAD") + F("OpenCondition:", "2")}},
           "KM0001");
  w.Login();
  EXPECT_EQ(w.window.Client().FuncMode(), 1);
  PictureOnRequest(w.window, "site_after_login.png");
  w.Click("bnRegistry");
  // SavedMode keeps the mode the form was opened from, while FuncMode is 1 inside the form. Both
  // are 1 here; they differ once a resume exists.
  EXPECT_EQ(w.window.Client().SavedMode(), 1);
  EXPECT_EQ(w.Text("lbtitle"), "山田太郎様の履歴書登録フォーム");
  w.Radio("rgmemstatus1");
  w.Type("edestyear", "1990");
  w.Pick("cbCareer", 7);
  w.Type("edcirtification", "一級建築士");
  w.Type("edhistory", "積算20年");
  w.Type("edachieve1", "A");
  w.Type("edappeal1", "P");
  w.Type("edsoftware", "MirnKT3");
  w.Radio("rgOpenCondition1");
  // Only the number and the password come from the test's own input. The other fields were not
  // typed here and are carried over from the login reply.
  const std::string member = "UserID:KM0001\\;PassWord:pw\\;Zip:860-0001\\;Add1:熊本市\\;Add2:中央区1-1\\;Com:ソ建設\\;"
                             "Name:山田太郎\\;Abri:ヤマダ\\;Tel:096-000-0000\\;Fax:096-000-0001\\;EMail:y@example.jp\\;";
  // The keys are compared byte for byte too, so spellings such as Establised and OpenConditon must
  // stay as they are. Radio 1 gives PosInQZ:1, and career item 7 gives "07: 積算".
  const std::string form = "PosInQZ:1\\;State:1\\;Establised:1990\\;Career:07: 積算\\;Cirtification:一級建築士\\;"
                           "History:積算20年\\;Achieve1:A\\;Achieve2:\\;Achieve3:\\;Appeal1:P\\;Appeal2:\\;Appeal3:\\;"
                           "Appeal4:\\;Appeal5:\\;Software:MirnKT3\\;OpenConditon:1\\;";
  // Three previews, then the form again.
  const char* steps[][3] = {{"匿名Check", "様の仮実名履歴書", "KM0001real.htm"},
                            {"概要Check", "様の仮匿名履歴書", "KM0001handle.htm"},
                            {"履歴書作成", "様の仮概要履歴書", "KM0001Outline.htm"}};
  // The caption names what the next click will show, the title what is shown now. After the first
  // click the real-name page is up and the button already offers 匿名Check.
  for (const auto& step : steps) {
    w.Click("bnCheck");
    EXPECT_EQ(w.Caption("bnCheck"), step[0]);
    EXPECT_EQ(w.Text("lbtitle"), std::string("山田太郎") + step[1]);
    EXPECT_EQ(w.Page("WebBrowser1"), w.site.BaseUrl() + "pubdir/B00/" + step[2]);
  }
  w.Click("bnCheck");
  EXPECT_EQ(w.Caption("bnCheck"), "実名Check");
  EXPECT_EQ(w.Body(1), Sj("iwanna:checkmyresumme\\;" + member + form + "submitstyle:temp\\;" + kRest));
  EXPECT_EQ(w.site.Bodies().size(), 2u);  // the previews after the first send nothing

  // A first resume: the first-registration text, mode 2, the number gains the date.
  w.Click("bnMsgSend");
  // The member and form fields are those of the preview; only submitstyle changes from temp to
  // final.
  EXPECT_EQ(w.Body(2), Sj("iwanna:checkmyresumme\\;" + member + form + "submitstyle:final\\;" + kRest));
  EXPECT_EQ(w.Memo().substr(0, w.Memo().find('\n')), "山田太郎様へご伝言");
  EXPECT_NE(w.Memo().find("貴殿の履歴書が正常にサーバ登録されました。"), std::string::npos);
  EXPECT_EQ(w.window.Client().FuncMode(), 2);
  // The date is added to the stored number only. Later bodies still send UserID:KM0001, the part
  // before the underscore.
  EXPECT_EQ(w.store.values["B00_01"], "KM0001_2026/12/14");
  EXPECT_EQ(w.Text("lbMemStatus"), "登録形態：受注サイド");
  EXPECT_TRUE(w.Find<QPushButton>("bnInfGet")->isEnabled());
  EXPECT_EQ(w.Page("WebBrowser2"), w.site.BaseUrl() + "vortacopy.htm");

  // With a resume: editing keeps the status and shows the update text.
  w.Click("bnRegistry");
  EXPECT_EQ(w.window.Client().SavedMode(), 2);
  EXPECT_EQ(w.window.Client().FuncMode(), 1);
  EXPECT_FALSE(w.Find<QWidget>("rgmemstatus")->isEnabled());
  // This is request 3. The reply is the same "registered" as for the first publication, but the
  // form was opened from mode 2, so the memo shows the update text.
  w.Click("bnMsgSend");
  EXPECT_NE(w.Memo().find("貴殿の履歴書は正常に更新されました。"), std::string::npos);
  EXPECT_EQ(w.window.Client().FuncMode(), 2);

  // Withdrawing from the resume form restores mode 2.
  w.Click("bnRegistry");
  w.Click("bnDelete");
  // The values typed at the start are still sent, although the form has been reopened twice since.
  EXPECT_EQ(w.Body(4), Sj("iwanna:checkmyresumme\\;" + member + form + "submitstyle:cancel\\;" + kRest));
  EXPECT_NE(w.Memo().find("あなたが作成しようとした情報は正常にサーバから抹消されました。"), std::string::npos);
  EXPECT_EQ(w.window.Client().FuncMode(), 2);

  // The sample fills the form.
  w.Click("bnRegistry");
  w.Find<QPushButton>("bnRefToSample")->setEnabled(true);  // disabled for a member with a resume
  // The flag in the client's view is separate from the enabled state of the widget, so it is set
  // as well before RefToSample is called directly.
  w.window.Client().view().sampleEnabled = true;
  w.window.Client().RefToSample();
  EXPECT_EQ(w.Body(5), Sj("iwanna:sample\\;UserID:KM0001\\;PassWord:pw\\;IWant:resumme\\;" + kRest));
  EXPECT_EQ(w.window.Client().resume().established, "1985");
  // Of the reply's "12: 管工事" only the leading number is kept.
  EXPECT_EQ(w.window.Client().resume().career, 12);
  EXPECT_EQ(w.window.Client().resume().openCondition, 2);
}

TEST(SiteWindow, ProjectPreviewEditPublishAndWithdraw) {
  // PJPay 2 and PJCost 3 differ from the 0 chosen by hand further down, so finding them in the
  // combos later proves that the reply filled the form.
  const std::string loaded = F("QZType:", "1") + F("PJType:", "7") + F("PJArea:", "2") + F("PJTerm:", "1") +
                             F("PJSubmit:", "0") + F("PJPay:", "2") + F("PJCost:", "3") + F("QZUpCond:", "0") +
                             F("PJName:", "新築工事") + F("PJComment:", "急ぎ");
  // In order of the requests: login, preview, edited preview, publication, project list, project
  // content, withdrawal, sample, and then publication and withdrawal of the new project.
  Window w({{LoginReply(0)},
            {"OK:KM0001_新築工事[7"},
            {"OK:KM0001_新築工事[7"},
            {"accepted"},
            {"1?新築工事-7]KM0001_2026/12/14?"},
            {loaded},
            {""},
            {F("PJName:", "サンプル工事") + F("QZType:", "0") + F("PJType:", "7") + F("PJArea:", "0") +
             F("PJTerm:", "0") + F("PJSubmit:", "0") + F("PJPay:", "0") + F("PJCost:", "0") + F("QZUpCond:", "0")},
            {"accepted"},
            {""}},
           "KM0001_2026/01/05");
  w.Login();
  w.Click("bnInfPut");
  EXPECT_TRUE(w.Find<QWidget>("pnPut")->isVisible());
  w.Click("bnManWanted");
  EXPECT_EQ(w.Text("lbtitle"), "PJ参加募集登録フォーム");
  w.Radio("rgQZType2");
  w.Pick("cbPJType", 7);
  w.Type("edPJTYpe", "積算のみ");
  w.Pick("cbPJArea", 1);
  w.Pick("cbPJTerm", 0);
  w.Pick("cbPJsubmit", 0);
  w.Pick("cbPJPay", 0);
  w.Type("edPJName", "新築工事");
  w.Type("edPJGeneral1", "RC造3階");
  w.Type("edPJContent1", "土工事の積算");
  w.Pick("cbPJCost", 0);
  w.Type("edPJManType", "積算経験者");
  w.Type("edPJComment", "急ぎ");
  w.Radio("rgQZUpCond1");
  const std::string form = "UserID:KM0001\\;PassWord:pw\\;QZType:2\\;PJType:7\\;PJTypeCom:積算のみ\\;PJArea:1\\;"
                           "PJAreaCom:\\;PJTerm:0\\;PJTermCom:\\;PJSubmit:0\\;PJSubmitCom:\\;PJPay:0\\;PJPayCom:\\;"
                           "PJName:新築工事\\;PJGeneral1:RC造3階\\;PJGeneral2:\\;PJContent1:土工事の積算\\;PJContent2:\\;"
                           "PJContent3:\\;PJCost:0\\;PJCostCom:\\;PJManTYpe:積算経験者\\;PJComment:急ぎ\\;QZUpCond:1\\;";
  w.Click("bnCheck");
  EXPECT_EQ(w.Body(1), Sj("iwanna:checkmypjform\\;" + form + "submitstyle:temp\\;" + kRest));
  EXPECT_EQ(w.Text("lbtitle"), "新築工事の公募スタイル");
  // The reply's code "KM0001_新築工事[7" holds member, name and type and names this page directly. The
  // resume page turns the parts round: name, "-7]", member.
  EXPECT_EQ(w.Page("WebBrowser1"), w.site.BaseUrl() + "pubdir/B00/PJTmp/KM0001_新築工事[7.htm");
  EXPECT_EQ(w.Page("WebBrowser3"), w.site.BaseUrl() + "pubdir/B00/PJTmp/新築工事-7]KM0001_resumme.htm");
  EXPECT_EQ(w.Caption("bnCheck"), "内容修正");
  // This click only goes back to the form and sends nothing, so the next preview is request 2.
  w.Click("bnCheck");
  EXPECT_EQ(w.Caption("bnCheck"), "ＰＪ表示");
  w.Click("bnCheck");  // the edited project: its name without the first four bytes
  // The four bytes are CP932 bytes, two for each character: 新築工事 loses 新築 and gives "edit工事-temp".
  // Counting UTF-8 bytes, three for each of these characters, would cut the second one apart.
  EXPECT_EQ(w.Body(2), Sj("iwanna:checkmypjform\\;" + form + "submitstyle:edit工事-temp\\;" + kRest));
  w.Click("bnMsgSend");
  EXPECT_EQ(w.Body(3), Sj("iwanna:checkmypjform\\;" + form + "submitstyle:edit工事-final\\;" + kRest));
  EXPECT_NE(w.Memo().find("注意ですがこの募集は １０日間 に自動的に抹消されます。"), std::string::npos);

  // Editing a published project loads it first.
  w.Click("bnEditManWanted");
  EXPECT_EQ(w.Body(4), Sj("iwanna:checkmypjs\\;UserID:KM0001\\;PassWord:pw\\;" + kRest));
  // The reply starts with the number of projects, and each entry ends in "?":
  // "新築工事-7]KM0001_2026/12/14" is split into name, type, member and date.
  EXPECT_EQ(w.Rows("ListBox1"), (std::vector<std::string>{"No.1 2026/12/14  <新築工事>    [7: 積算          ]"}));
  EXPECT_FALSE(w.Find<QComboBox>("cbPJType")->isEnabled());
  w.ChooseRow("ListBox1", 0);
  // A published project has the same page names as its preview, without the PJTmp folder.
  EXPECT_EQ(w.Page("WebBrowser1"), w.site.BaseUrl() + "pubdir/B00/KM0001_新築工事[7.htm");
  EXPECT_EQ(w.Page("WebBrowser3"), w.site.BaseUrl() + "pubdir/B00/新築工事-7]KM0001_resumme.htm");
  w.Click("bnCheck");
  EXPECT_EQ(w.Body(5), Sj("iwanna:pjcontent\\;UserID:KM0001\\;PassWord:pw\\;PJcode:新築工事[7\\;" + kRest));
  EXPECT_EQ(w.Find<QComboBox>("cbPJPay")->currentIndex(), 2);
  EXPECT_EQ(w.Find<QComboBox>("cbPJCost")->currentIndex(), 3);
  w.Click("bnDelete");
  EXPECT_NE(w.Body(6).find(Sj("submitstyle:edit工事-cancel\\;")), std::string::npos);
  EXPECT_NE(w.Memo().find("正常にサーバから抹消されました"), std::string::npos);
  w.Click("bnManWanted");
  w.Click("bnRefToSample");
  EXPECT_EQ(w.Body(7), Sj("iwanna:sample\\;UserID:KM0001\\;PassWord:pw\\;IWant:pj\\;" + kRest));
  EXPECT_EQ(w.Find<QLineEdit>("edPJName")->text().toStdString(), "サンプル工事");
  // A new project publishes and withdraws with the plain styles.
  w.Click("bnMsgSend");
  EXPECT_NE(w.Body(8).find(Sj("PJName:サンプル工事\\;")), std::string::npos);
  EXPECT_NE(w.Body(8).find(Sj("\\;submitstyle:final\\;")), std::string::npos);
  w.Click("bnManWanted");
  w.Click("bnDelete");
  EXPECT_NE(w.Body(9).find(Sj("\\;submitstyle:cancel\\;")), std::string::npos);
}

TEST(SiteWindow, OpenProjectsTakeUpToThreeApplications) {
  // Three of the four projects have type 12 and the last has type 7, so the count per trade and
  // the filtered list must both leave one out.
  Window w({{LoginReply(2)},
            {"4?ビーダ工事-12]KM0002_a?配管-12]FO0009_b?電気-12]KG0001_c?基礎-7]FO0002_d?"},
            {"よろしくお願いします"},
            {"igotmsg:2"}},
           "KM0001_2026/01/05");
  w.Login();
  w.Click("bnInfGet");
  w.Click("bnPJOpen");
  EXPECT_EQ(w.Body(1), Sj("iwanna:checkopenpjs\\;UserID:KM0001\\;PassWord:pw\\;" + kRest));
  auto genres = w.Rows("ListBox2");
  ASSERT_EQ(genres.size(), 29u);
  // The row index is the trade number and the leading figure is the count of open projects in it:
  // three entries carry "-12]".
  EXPECT_EQ(genres[12], "3 > 管工事        ");
  EXPECT_EQ(genres[0], "0 > 総合建設      ");
  w.ChooseRow("ListBox2", 12);
  EXPECT_EQ(w.Rows("ListBox1"), (std::vector<std::string>{"No.1  ビーダ工事  [a]", "No.2  配管  [b]", "No.3  電気  [c]"}));
  w.ChooseRow("ListBox1", 0);
  EXPECT_EQ(w.Text("lbBid"), "ビーダ工事 参加申込");
  // In CP932 ー ends in the byte of "[" and ダ in the byte of "_", the marks that divide a project
  // code. Both characters have to survive when the reply is split and joined again.
  EXPECT_EQ(w.Page("WebBrowser1"), w.site.BaseUrl() + "pubdir/B00/KM0002_ビーダ工事[12.htm");
  w.Click("bnSample");
  EXPECT_EQ(w.Body(2), Sj("iwanna:sample\\;UserID:KM0001\\;PassWord:pw\\;IWant:entry\\;" + kRest));
  EXPECT_EQ(w.Find<QPlainTextEdit>("mmComment")->toPlainText().toStdString(), "よろしくお願いします");
  w.Comment("参加します");
  w.Click("bnAssign");
  w.Click("bnAssign");  // the same project again: not added twice
  EXPECT_EQ(w.window.Client().Applications().size(), 1u);
  EXPECT_EQ(w.Rows("ListBox1")[0], "★No.1  ビーダ工事  [a]");
  w.ChooseRow("ListBox1", 1);
  w.Click("bnAssign");
  w.ChooseRow("ListBox1", 2);
  // Only the application added after this carries BidState 1; the ones made before it keep 0.
  w.Radio("rgBidState1");
  w.Click("bnAssign");
  // Three applications are the limit. Cancelling one below makes the button available again.
  EXPECT_FALSE(w.Find<QPushButton>("bnAssign")->isEnabled());
  w.ChooseRow("ListBox1", 1);
  w.Click("bnCancel");
  EXPECT_TRUE(w.Find<QPushButton>("bnAssign")->isEnabled());
  EXPECT_EQ(w.window.Client().Applications().size(), 2u);
  w.Click("bnEntryMsg");
  // MsgNum counts the blocks that follow, one for each remaining application, in the order they
  // were added and closed by CR LF. The comment was typed once and goes into both.
  EXPECT_EQ(w.Body(3), Sj("iwanna:joinyourpj\\;UserID:KM0001\\;PassWord:pw\\;MsgNum:2\\;"
                          "Project:KM0002_ビーダ工事[12\\;msgcontent:参加します\\;BidState:0\\;\r\n"
                          "Project:KG0001_電気[12\\;msgcontent:参加します\\;BidState:1\\;\r\n" + kRest));
  EXPECT_NE(w.Memo().find("送付いただいた [ 2 通 ] のＰＪ参加申込を受付ました。"), std::string::npos);
  EXPECT_TRUE(w.window.Client().Applications().empty());
}

TEST(SiteWindow, NominationsBelongToTheirProjectAndRepliesAreAcknowledged) {
  Window w({{test::LoginWithMessages()}, {"ご参加をお願いします"}, {"irepliedall:2"}, {"irepliedall:0"}, {"ok"}},
           "KM0001_2026/01/05");
  // Each Expect sets the answer, and where given the text, of a dialog before the click that opens
  // it.
  mirn::test::ScopedDialogs dialogs;
  w.Login();
  w.Click("bnInfPut");
  w.Click("bnConfirmMsg");
  EXPECT_EQ(w.Rows("ListBox2")[12], "3 > 管工事        ");
  w.ChooseRow("ListBox2", 12);
  EXPECT_EQ(w.Rows("ListBox1"), (std::vector<std::string>{"ビーダ工事 <12/01> 申込", "ビーダ工事 <12/01> 申込",
                                                          "配管工事 <12/01> 申込"}));
  w.ChooseRow("ListBox1", 0);
  EXPECT_EQ(w.Text("lbBid"), "ビーダ工事 指名");
  EXPECT_EQ(w.Caption("bnEntryMsg"), "最終決定");
  EXPECT_EQ(w.Find<QPlainTextEdit>("mmMsg")->toPlainText().toStdString(), "よろしく");
  // An applicant's page lies in a folder named by the project code, here the member's own project.
  EXPECT_EQ(w.Page("WebBrowser3"), w.site.BaseUrl() + "pubdir/B00/KM0001_ビーダ工事[12/FO0002real.htm");
  w.Click("bnSample");
  EXPECT_EQ(w.Body(1), Sj("iwanna:sample\\;UserID:KM0001\\;PassWord:pw\\;IWant:answer\\;" + kRest));
  EXPECT_EQ(w.Find<QPlainTextEdit>("mmComment")->toPlainText().toStdString(), "ご参加をお願いします");
  w.Comment("お願いします");
  w.Click("bnAssign");
  // The selection moves to another project's message without choosing it.
  w.Find<QListWidget>("ListBox1")->setCurrentRow(2);
  // Row 2 belongs to 配管工事 while a nomination for ビーダ工事 is waiting. Ok only closes the notice; the
  // body below names FO0002 and FO0003 and nobody from the other project.
  dialogs->Expect(DialogResult::Ok, "ＰＪ単位で指名します！いま異なるＰＪで参加者を指名しようとしています。");
  w.Click("bnAssign");
  w.ChooseRow("ListBox1", 1);
  w.Radio("rgBidState2");
  w.Click("bnAssign");
  w.Click("bnEntryMsg");
  // One request serves one project, so Project stands once, before the blocks. MsgNum counts the
  // nominations, while FootPrint is sent even when there are none, as the refusals below show.
  EXPECT_EQ(w.Body(2), Sj("iwanna:assign\\;UserID:KM0001\\;PassWord:pw\\;Project:KM0001_ビーダ工事[12\\;MsgNum:2\\;"
                          "VTMem:FO0002\\;msgcontent:お願いします\\;BidState:0\\;\r\n"
                          "VTMem:FO0003\\;msgcontent:お願いします\\;BidState:2\\;\r\n"
                          "\\;FootPrint:111/222/\\;" + kRest));
  EXPECT_NE(w.Memo().find("送付いただいた [ 2 通 ] で参加者を指名しました。"), std::string::npos);

  // No nomination: the question first; "No" sends nothing, "Yes" sends the refusals.
  w.ChooseRow("ListBox2", 12);
  w.ChooseRow("ListBox1", 2);
  dialogs->Expect(DialogResult::No, "この 配管工事 に参加申込した全員に断り伝言を送ろうとしています？　よろしいですか？");
  w.Click("bnEntryMsg");
  // The three are the login, the sample and the nomination.
  EXPECT_EQ(w.site.Bodies().size(), 3u);
  dialogs->Expect(DialogResult::Yes);
  w.Click("bnEntryMsg");
  EXPECT_EQ(w.Body(3), Sj("iwanna:assign\\;UserID:KM0001\\;PassWord:pw\\;Project:KM0001_配管工事[12\\;MsgNum:0\\;"
                          "\\;FootPrint:555/\\;" + kRest));

  // The contractor side: acknowledging the owner's reply.
  w.Click("bnInfGet");
  w.Click("bnHappyMsg");
  EXPECT_EQ(w.Caption("bnMsgSend"), "了　解");
  w.ChooseRow("ListBox2", 7);
  EXPECT_EQ(w.Rows("ListBox1"), (std::vector<std::string>{"No.1  基礎工事 <12/01> "}));
  w.ChooseRow("ListBox1", 0);
  EXPECT_NE(w.Find<QPlainTextEdit>("mmMsg")->toPlainText().toStdString().find("指名します"), std::string::npos);
  w.Click("bnMsgSend");
  // The project code and the target file both start with the owner's number, KG0009, not with that
  // of the member who acknowledges.
  EXPECT_EQ(w.Body(4), Sj("iwanna:sayagreed\\;UserID:KM0001\\;PassWord:pw\\;Project:KG0009_基礎工事[7\\;"
                          "TargetFile:KG0009real.htm\\;FootPrint:333/\\;" + kRest));
  EXPECT_NE(w.Memo().find("Ｖボルタはあなたの伝言了解メッセージを受付ました。"), std::string::npos);
}

TEST(SiteWindow, MemberListsMarkTheOwnRowAndSort) {
  // After the count, each entry is an id and four digits: two for the trade, one for the status,
  // one for how openly the resume is shown. "KM0001=0710" is trade 07, status 1, real name. HK0003
  // ends in 2 and is missing from the list below, although its status is 1.
  const std::string members = "6\\KM0001=0710xTKKT01=1221xOS0002=0100xHK0003=0112xTK0004=1211xTK0005=0711x";
  Window w({{LoginReply(2)}, {members}, {members}}, "KM0001_2026/01/05");
  w.Login();
  w.Click("bnInfPut");
  w.Click("bnCkeckORMem");
  EXPECT_EQ(w.Body(1), Sj("iwanna:checkmembers\\;UserID:KM0001\\;PassWord:pw\\;" + kRest));
  const std::string pad(60, ' ');
  const std::string km = "熊本県   実名   積算           <これは貴殿です>" + pad + "IDKM0001";
  // The id begins with TK like the two 東京都 members, yet the row must say 京都府.
  const std::string kt = "京都府   匿名   管工事        " + pad + "IDTKKT01";
  const std::string t4 = "東京都   匿名   管工事        " + pad + "IDTK0004";
  const std::string t5 = "東京都   匿名   積算          " + pad + "IDTK0005";
  EXPECT_EQ(w.Rows("ListBox2"), (std::vector<std::string>{"No.001   " + km, "No.002   " + kt, "No.003   " + t4,
                                                          "No.004   " + t5}));
  EXPECT_EQ(w.Text("lbPJCategory"), "公開を許可している受注者 ( 4 名) のリスト");
  w.Click("bnSort1");
  w.Click("bnsort2");
  // Both sorts together order by prefecture and then by trade within it: the two 東京都 rows come
  // first, 積算 (07) before 管工事 (12). The rows keep the numbers they had before sorting.
  const std::vector<std::string> sorted = {"No.004   " + t5, "No.003   " + t4, "No.002   " + kt, "No.001   " + km};
  EXPECT_EQ(w.Rows("ListBox2"), sorted);
  w.Click("bnSort1");  // after both, nothing changes
  EXPECT_EQ(w.Rows("ListBox2"), sorted);
  w.ChooseRow("ListBox2", 0);
  // The page follows the id at the end of the row, and an anonymous member opens the handle page.
  EXPECT_EQ(w.Page("WebBrowser3"), w.site.BaseUrl() + "pubdir/B00/OR/TK0005handle.htm");
  // The title counts the place in the sorted list, so the row labelled No.004 is No.1 here.
  EXPECT_EQ(w.Text("lbtitle"), "No.1会員の履歴書内容");

  // Orderers: status 0 or 2; the trade sort alone, pressed twice.
  w.Click("bnInfGet");
  w.Click("bnCheckOGMem");
  // OS0002 has status 0 and TKKT01 has status 2, which puts TKKT01 in both lists.
  EXPECT_EQ(w.Rows("ListBox2").size(), 2u);
  w.Click("bnsort2");
  w.Click("bnsort2");
  auto rows = w.Rows("ListBox2");
  EXPECT_NE(rows[0].find("IDOS0002"), std::string::npos);  // 土木 before 管工事
  EXPECT_NE(rows[1].find("IDTKKT01"), std::string::npos);
}

TEST(SiteWindow, PagesOpenInTheBrowserOnlyUnderTheSite) {
  test::RecordingBrowser browser;
  // The second entry has "../evil" where the member number belongs, so its page path would climb
  // out of the B00 folder.
  Window w({{LoginReply(2)}, {"2?a-1]KM0002_t?b-1]../evil_t?"}}, "KM0001_2026/01/05");
  w.Login();
  w.Click("bnVTrule");
  w.Click("WebBrowser2Open");
  EXPECT_EQ(browser.opened, (std::vector<std::string>{w.site.BaseUrl() + "vt-kiyaku.htm"}));
  // A reply naming a page outside the site is not opened.
  w.Click("bnPJOpen");
  w.ChooseRow("ListBox2", 1);
  w.ChooseRow("ListBox1", 0);
  EXPECT_EQ(w.Page("WebBrowser1"), w.site.BaseUrl() + "pubdir/B00/KM0002_a[1.htm");
  w.Click("WebBrowser1Open");
  EXPECT_EQ(browser.opened.back(), w.site.BaseUrl() + "pubdir/B00/KM0002_a[1.htm");
  w.ChooseRow("ListBox1", 1);
  EXPECT_EQ(w.Page("WebBrowser1"), "");
  // isVisibleTo looks at the view's own hidden state, whether or not the window itself is on
  // screen.
  EXPECT_FALSE(w.Find<QWidget>("WebBrowser1")->isVisibleTo(&w.window));
  EXPECT_NE(w.Memo().find("サイトの外を指すページ「B00/../evil_b[1.htm」は開きません。"), std::string::npos);
  // Still the two pages opened before; the refused one added nothing.
  EXPECT_EQ(browser.opened.size(), 2u);
}

}  // namespace
}  // namespace mirn::site
