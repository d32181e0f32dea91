#pragma once
// The site client's engine: the module state of the window, its modes, the
// message store, the application and nomination buffers, the project and
// member lists, and every action of the window's buttons. The window TVT
// shows this state and forwards its controls' events here; tests drive it
// directly or through the window.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "site/login_store.h"
#include "site/site_protocol.h"
#include "site/site_transport.h"

namespace mirn::site {

// Settings of the client (not secret): the site's address and time limit.
inline constexpr char kSettingsKey[] = "MirnSite";
std::string DefaultBaseUrl();  // the setting "BaseURL", else the built-in address

struct ApplicationForm {
  std::string zip, pref, city, num, bldg, org, dept, name, tel, fax, email, password, abri;
};

struct ResumeForm {
  int memStatus = 0;  // rgmemstatus: 発注, 受注, 受発注
  int state = 1;      // rgState: 個人, 民間, 官庁
  std::string established;
  int career = -1;  // cbCareer item index
  std::string certification, history;
  std::array<std::string, 3> achieve;
  std::array<std::string, 5> appeal;
  std::string software;
  int openCondition = 0;
};

struct ProjectForm {
  int qzType = 0;
  int pjType = -1;
  std::string pjTypeCom;
  int pjArea = -1;
  std::string pjAreaCom;
  int pjTerm = -1;
  std::string pjTermCom;
  int pjSubmit = -1;
  std::string pjSubmitCom;
  int pjPay = -1;
  std::string pjPayCom;
  std::string name, general1, general2, content1, content2, content3;
  int pjCost = -1;
  std::string pjCostCom, manType, comment;
  int upCond = 0;
};

struct SiteMessage {
  std::string date, sender, file, label, content, project;
  std::string nomination;  // prepared nomination line; empty when none
};

// What the message store holds per side; further messages of a login are
// not taken.
inline constexpr int kMessagesPerSide = 20;

// Which form the right column's form area shows.
enum class FormView { None, Application, Resume, Project, Pages };

// What the window shows: one field per control the actions change.
struct SiteView {
  std::vector<std::string> memo;  // Memo2
  enum class MemoColour { Navy, Green, Red } memoColour = MemoColour::Navy;
  bool loginPanel = false;  // pnEntry
  bool loginEnabled = false;
  std::string password1;  // edpassword1 (stars for a kept password)
  bool savePassword = false;
  bool saveBoxEnabled = false;
  std::string memName = "会員名称", memStatus = "登録形態", memCode = "会員番号", memProTech = "登録技術";
  bool infPutEnabled = false, infGetEnabled = false, registryEnabled = false;
  std::string registryCaption;
  int buttonRows = 1;  // 1: main row; 2: with the orderer or contractor row
  bool putRow = false, getRow = false;
  // Right column.
  FormView form = FormView::None;
  std::string title;
  std::string checkCaption, msgSendCaption = "送付実行", deleteCaption = "送付中止", sampleCaption = "サンプル";
  bool checkEnabled = true, deleteEnabled = true, sampleEnabled = true, pjTypeEnabled = true;
  bool buttonRow = false;  // Panel12
  bool commentStrip = false;
  std::string msgLabel, msgText;  // lbMsg, mmMsg
  // Pages: the notice pane, the main browser and the two form-area panes.
  std::string noticePage, mainPage, topPage, bottomPage;
  // Lists.
  bool listPanel = false, sortPanel = false;
  std::string genreCaption = "ジャンル", itemCaption = "公開中のＰＪ";
  std::vector<std::string> genreRows;  // ListBox2
  std::vector<std::string> itemRows;   // ListBox1
  // Bid panel.
  bool bidPanel = false;
  std::string bidTitle, commentCaption, thirdAttachment = "概要";
  std::string assignCaption = "ＰＪ指定", entryMsgCaption = "送　　付";
  bool assignEnabled = true, cancelEnabled = false;
  std::string comment;  // mmComment
  int bidState = 0;     // rgBidState
  std::vector<std::string> areaItems;  // cbPJArea
  bool memStatusEnabled = true;        // rgmemstatus
  bool genreList = true, itemList = true;
  int selectedItem = -1;  // the chosen row of ListBox1
};

class SiteClient {
 public:
  SiteClient(SiteTransport& transport, LoginStore& store);

  // The date of "today" in the short date form (tests fix it).
  void SetToday(std::function<std::string()> today) { today_ = std::move(today); }
  void SetBaseUrl(std::string url) { builtInBaseUrl_ = std::move(url); }

  // ---- window events
  void Show();                    // FormShow
  void ChooseRegion(int index);   // ComboBox1Click
  void Login();                   // bnEntryClick (password fields from view())
  void InfPut();                  // 発注者
  void InfGet();                  // 受注者
  void VtRule();                  // 会員規約
  void Registry();                // 入会申込 / 履歴編集
  void Check();                   // bnCheck
  void MsgSend();                 // 送付実行 / 了解
  void Delete();                  // 送付中止 / 公開中止
  void RefToSample();             // サンプル (Panel12)
  void ManWanted();               // ＰＪ作成
  void EditManWanted();           // ＰＪ修正
  void ConfirmMsg();              // ＰＪ反応
  void PjOpen();                  // ＰＪ一覧
  void HappyMsg();                // ＰＪ返答
  void CheckOrMembers();          // 受注者 (orderer row)
  void CheckOgMembers();          // 発注者 (contractor row)
  void ChooseGenreRow(int row);   // ListBox2Click
  void ChooseItemRow(int row);    // ListBox1Click
  void Assign();                  // ＰＪ指定 / 会員指定
  void CancelAssign();            // 指定取消
  void EntryMsg();                // 送　　付 / 最終決定
  void BidSample();               // サンプル (bid panel)
  void SortByPrefecture();        // 県別に並べ替え
  void SortByTrade();             // 業種別に並べ替え

  // ---- what the window edits
  SiteView& view() { return view_; }
  ApplicationForm& application() { return application_; }
  ResumeForm& resume() { return resume_; }
  ProjectForm& project() { return project_; }
  std::string& proxyHost() { return proxyHost_; }
  std::string& proxyPort() { return proxyPort_; }
  std::string& newPassword() { return password2_; }

  // ---- state for the window and the tests
  int FuncMode() const { return funcMode_; }
  int SavedMode() const { return savedMode_; }
  int Side() const { return side_; }
  const std::string& UserId() const { return userId_; }
  const std::string& Password() const { return password_; }
  const std::string& BaseUrl() const { return baseUrl_; }
  const std::string& BlockCode() const { return blockCode_; }
  const std::string& PjKey() const { return pjKey_; }
  const std::string& ReplyText() const { return replyText_; }  // CP932 bytes
  const std::vector<SiteMessage>& Messages(int side) const { return messages_[side]; }
  int GenreCount(int side, int genre) const { return genreCounts_[side][genre]; }
  const std::vector<std::string>& Applications() const { return applications_; }
  int MemberDataCount() const { return static_cast<int>(memberData_.size()); }
  const std::string& MemberName() const { return memberData_[8]; }
  int ItemRow() const { return itemRow_; }

 private:
  bool Exchange(const SiteRequest& request);
  SiteRequest Request(const std::string& command) const;  // with UserID and PassWord
  std::string Read(const std::string& key) const { return ReadRecvText(replyText_, key); }
  bool ReplyStartsWith(std::string_view prefix) const;
  std::string ReplyUtf8() const;
  void Memo(std::string line) { view_.memo.push_back(std::move(line)); }
  void ClearMemo() { view_.memo.clear(); view_.memoColour = SiteView::MemoColour::Navy; }
  std::string Page(const std::string& base, const std::string& relative);
  void StoreWrite(const std::string& suffix, const std::string& value);

  void RegistrationCheck();
  void TakeMessages(long long count);
  void LoginSummary();
  void ResumeMakeUp();
  void ManWantedForm();
  void FormView(enum FormView form);
  void BrowserView();
  void ResumeSend(const std::string& style);
  void FillInResume();
  void ProjectFormSend(const std::string& kind);
  void FillInProject();
  std::string PjBreak() const;
  void WithdrawText();
  void OwnProjectList();
  void OpenProjectList();
  void MessageGenres();
  void MemberListRows();
  void ShowStatusLabels();
  void MarkRow(int row, bool mark);
  int NominationsForProject() const;
  void AfterMsgSend();
  void SendApplication();
  void PublishResume();
  void PublishProject();
  void Acknowledge();
  SiteMessage* SelectedMessage();

  SiteTransport& transport_;
  LoginStore& store_;
  std::function<std::string()> today_;
  std::string builtInBaseUrl_;

  SiteView view_;
  ApplicationForm application_;
  ResumeForm resume_;
  ProjectForm project_;
  std::string proxyHost_, proxyPort_, password2_;

  std::string baseUrl_, blockCode_ = "B00", pubDir_, replyText_, userId_, password_;
  bool addressOk_ = false;
  bool sent_ = false;  // the last form send was answered
  bool shown_ = false;
  int funcMode_ = 0, savedMode_ = 0, memStatus_ = 0, side_ = 0;
  std::string pjKey_, pjName_, pjGenre_;
  std::vector<std::string> memberData_ = std::vector<std::string>(11);
  std::array<std::vector<SiteMessage>, 2> messages_;
  std::array<std::array<int, kGenreCount>, 2> genreCounts_{};
  std::vector<std::string> notices_;
  long long messagesLeft_ = 0;  // of the login's message count, messages not taken
  int checkStep_ = 0;          // bnCheck.Tag
  bool editingProject_ = false;   // pnManWanted.Tag
  bool loadProject_ = false;      // bnEditManWanted.Tag
  std::array<std::vector<std::string>, 2> records_;
  std::vector<int> rowMap_;
  int openCount_ = 0;
  std::array<int, kGenreCount> openGenreCounts_{};
  std::vector<std::string> applications_;
  int itemRow_ = -1;
  bool sortedByPrefecture_ = false, sortedByTrade_ = false;
};

// Regroups rows by keys (each row under the first key it contains, keys in
// order); rows that contain no key follow in their order.
std::vector<std::string> GroupRows(const std::vector<std::string>& rows, const std::vector<std::string>& keys);
// Regroups each run of rows that share an outer key by the inner keys.
std::vector<std::string> GroupWithinGroups(const std::vector<std::string>& rows,
                                           const std::vector<std::string>& outer,
                                           const std::vector<std::string>& inner);
const std::vector<std::string>& PrefectureSortKeys();
std::vector<std::string> TradeSortKeys();

}  // namespace mirn::site
