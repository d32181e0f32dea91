/*
 * Runs a member's session with the site and turns the replies into view_, the state a window can
 * draw. A command builds a SiteRequest, Exchange posts it, and the raw CP932 answer stays in
 * replyText_ for the parsing steps that follow. Show has to come first, because Exchange and
 * ChooseRegion do nothing before it. RegistrationCheck then restores the stored login, and Login
 * fills the member data and the messages. From there funcMode_ decides what the shared buttons
 * (send, check, delete, sample, assign) and the two list boxes act on, so a method that opens a
 * task sets it before filling the lists.
 */
#include "site/site_client.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/text.h"

namespace mirn::site {
namespace {

// The trailing slash is needed: page names and the request path are appended to the base address
// directly.
const char kBuiltInBaseUrl[] = "https://vorta.example.jp/";

// The order has to match MemberField, because Login stores the value of key i in memberData_[i]
// and the rest of the code reads it by the enum.
const char* const kMemberKeys[11] = {"登録日付:", "郵便番号:", "住所1:", "住所2:", "会社名:", "電話番号:",
                                      "FAX番号:", "E_MailText:", "登録者名:", "略称:", "登録ID:"};
enum MemberField { kRegDate, kZip, kAddress1, kAddress2, kCompany, kTel, kFax, kEmail, kName, kAbbreviation, kRegId };

const char kAdministrator[] = "お問い合わせ：Ｖボルタ サイト管理者（サイトの「お問い合わせ」ページをご覧ください）";

std::string Today() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y/%m/%d", &tm);
  return buf;
}

// Counts characters and not bytes by skipping UTF-8 continuation bytes (10xxxxxx). "あa" is four
// bytes long and gives two stars.
std::string Stars(std::string_view utf8) {
  std::size_t n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return std::string(n, '*');
}

std::string Sep() { return std::string(kSeparator); }

int IntOr(std::string_view text, int fallback) {
  auto v = ParseInt(text);
  return v ? static_cast<int>(*v) : fallback;
}

// Leading decimal digits of text as a number; -1 when there are none.
int LeadingNumber(std::string_view text) {
  // The limit of six digits keeps the value well within int, whatever the site sends. "03/x" gives
  // 3, "x3" gives -1.
  std::size_t n = 0;
  while (n < text.size() && n < 6 && text[n] >= '0' && text[n] <= '9') ++n;
  return n == 0 ? -1 : IntOr(text.substr(0, n), -1);
}

// Project name of a key or message project: between its first "_" and first "[" after it.
std::string ProjectNameOf(const std::string& key) { return Between(key, "_", "["); }

// Record name + "?" + genre + "_" + owner + "[" + tail + "]" split apart.
struct RecordParts {
  std::string name, genre, owner, fromBracket;
};
// For example "Tower?03_A12[tail]" gives name "Tower", genre "03", owner "A12" and fromBracket
// "[tail]", bracket included. Without a "?" the whole record becomes the name and the other parts
// stay empty.
RecordParts SplitRecord(const std::string& record) {
  RecordParts p;
  std::size_t q = record.find('?');
  p.name = record.substr(0, q);
  std::string rest = q == std::string::npos ? std::string() : record.substr(q + 1);
  p.genre = Before(rest, "_");
  p.owner = Between(rest, "_", "[");
  std::size_t b = rest.find('[');
  p.fromBracket = b == std::string::npos ? std::string() : rest.substr(b);
  return p;
}

// Project key of an application line "Project:" + key + "\;" ...
std::string ApplicationProject(const std::string& line) { return Between(line, "Project:", Sep()); }

}  // namespace

// An empty setting counts as unset and falls back to the built-in address. SiteClient calls this
// once, in its constructor, so a setting changed later does not reach an existing client.
std::string DefaultBaseUrl() {
  auto v = settings::Read(kSettingsKey, "BaseURL");
  return v && !v->empty() ? *v : kBuiltInBaseUrl;
}

SiteClient::SiteClient(SiteTransport& transport, LoginStore& store)
    : transport_(transport), store_(store), today_(Today), builtInBaseUrl_(DefaultBaseUrl()) {}

// ---------------------------------------------------------------- exchange

SiteRequest SiteClient::Request(const std::string& command) const {
  // The member number and password go in front of the command's own fields. Login and
  // SendApplication build their requests without this method, since they send credentials under
  // other rules: Login may send a new password, and an applicant has no number yet.
  SiteRequest r(command);
  r.Field("UserID:", userId_).Field("PassWord:", password_);
  return r;
}

// The way out to the site for the commands in this class. The checks run before the transport is
// touched, and a refusal is explained in the memo, except before Show. True means that the site
// answered, not that it agreed: callers still have to look at the reply.
bool SiteClient::Exchange(const SiteRequest& request) {
  // Cleared before the first check, so that after a failed exchange no parser can pick up the
  // previous command's reply.
  replyText_.clear();
  if (!shown_) return false;
  if (!addressOk_) {
    Memo("★　サイトのアドレスが使えないため送信しませんでした。");
    return false;
  }
  if (auto field = request.RefusedField()) {
    Memo("★　「" + *field + "」に送信できない文字（\\; または送れない文字）があります。送信しませんでした。");
    return false;
  }
  // The proxy is used when both host and port are filled in; with one of them empty the request
  // goes out directly. A port outside 1 to 65535 stops the request instead of bypassing the proxy.
  std::optional<ProxySetting> proxy;
  if (!proxyHost_.empty() && !proxyPort_.empty()) {
    auto port = ParseInt(proxyPort_);
    if (!port || *port <= 0 || *port > 65535) {
      Memo("★　プロキシのポート番号「" + proxyPort_ + "」が正しくありません。送信しませんでした。");
      return false;
    }
    proxy = ProxySetting{proxyHost_, static_cast<int>(*port)};
  }
  ExchangeResult r = transport_.Post(baseUrl_ + "cgi-bin/VTHost.dll?clientread", request.Body(blockCode_), proxy);
  if (!r.answered) {
    Memo("★　サイトとの交信に失敗しました（" + r.failure + "）。");
    return false;
  }
  replyText_ = std::move(r.body);
  return true;
}

// The reply is still in CP932, so the prefix is converted before the bytes are compared. A reply
// shorter than the prefix, the empty one included, compares unequal and gives false.
bool SiteClient::ReplyStartsWith(std::string_view prefix) const {
  std::string p = ToCp932(prefix);
  return replyText_.compare(0, p.size(), p) == 0;
}

std::string SiteClient::ReplyUtf8() const { return FromCp932(replyText_); }

// Joins a page name, often built from text the site sent, to a base address, and refuses names
// that could lead elsewhere: a leading slash, "..", a scheme or port (":"), a query or fragment,
// or "%", which could encode the same characters. "B00/OR/A12real.htm" passes; "../x.htm" puts a
// note in the memo and returns an empty string. A half-width space is refused too.
std::string SiteClient::Page(const std::string& base, const std::string& relative) {
  static const char* const kRefused[] = {"..", "//", "\\", ":", "?", "#", "%", "\r", "\n", " "};
  bool ok = !relative.empty() && relative[0] != '/';
  for (const char* bad : kRefused) ok = ok && relative.find(bad) == std::string::npos;
  if (!ok) {
    Memo("★　サイトの外を指すページ「" + relative + "」は開きません。");
    return {};
  }
  return base + relative;
}

// The entry name is block code plus suffix, for example "B00_02". An empty value deletes the
// entry, which is how Login forgets a password when the save box is off. Results of the store are
// not reported.
void SiteClient::StoreWrite(const std::string& suffix, const std::string& value) {
  if (!store_.Available()) return;
  if (value.empty()) store_.Remove(blockCode_ + suffix);
  else store_.Write(blockCode_ + suffix, value);
}

// ---------------------------------------------------------------- views

void SiteClient::FormView(enum FormView form) {
  // A form brings its button row with it. Callers that want the row hidden, such as
  // ChooseGenreRow, have to clear buttonRow after this call.
  view_.form = form;
  view_.buttonRow = true;
}

// Closes the form, the two page panes, the comment strip and the bid panel. It leaves mainPage,
// listPanel and the button rows as they are, so callers set those themselves.
void SiteClient::BrowserView() {
  view_.form = FormView::None;
  view_.commentStrip = false;
  view_.topPage.clear();
  view_.bottomPage.clear();
  view_.bidPanel = false;
}

// Opens the gate that Exchange and ChooseRegion test. The notice page stays empty when the
// built-in address is not an accepted one, so that no page is requested from it.
void SiteClient::Show() {
  shown_ = true;
  view_.noticePage = IsAcceptedSiteAddress(builtInBaseUrl_) ? builtInBaseUrl_ + "VTEd2Mb.htm" : std::string();
  BrowserView();
}

// ---------------------------------------------------------------- registration and login

void SiteClient::ChooseRegion(int index) {
  const auto& blocks = RegionBlocks();
  if (!shown_) return;  // no keyring read before the window is shown
  if (index < 0 || index >= static_cast<int>(blocks.size())) return;
  blockCode_ = blocks[static_cast<std::size_t>(index)].code;
  view_.areaItems.assign(blocks[static_cast<std::size_t>(index)].areas.begin(),
                         blocks[static_cast<std::size_t>(index)].areas.end());
  RegistrationCheck();
}

// Rebuilds the login state from the configured address and the keyring. The result is funcMode_: 0
// without a stored member number, 1 with a plain number, 2 with a number followed by "_". It runs
// again on each accepted region choice, so it resets what an earlier run left, apart from the
// proxy pair.
void SiteClient::RegistrationCheck() {
  blockCode_ = "B00";
  baseUrl_ = builtInBaseUrl_;
  pubDir_ = baseUrl_ + "pubdir/";
  addressOk_ = IsAcceptedSiteAddress(baseUrl_);
  if (!addressOk_) {
    ClearMemo();
    Memo("");
    Memo("★　サイトのアドレス「" + baseUrl_ + "」は使えません。");
    Memo("■　https のアドレスを設定してください（http は自分のパソコン内のサイトだけに使えます）。");
    // With an unusable address the keyring is not read, and both login and registration are
    // switched off, since neither could send anything.
    funcMode_ = savedMode_ = 0;
    view_.loginPanel = false;
    view_.loginEnabled = view_.registryEnabled = false;
    return;
  }
  const bool keep = store_.Available();
  userId_.clear();
  password_.clear();
  if (keep) {
    userId_ = store_.Read(blockCode_ + "_01").value_or("");
    password_ = store_.Read(blockCode_ + "_02").value_or("");
    std::string host = store_.Read(blockCode_ + "_05").value_or("");
    std::string port = store_.Read(blockCode_ + "_06").value_or("");
    // A stored proxy replaces the current one when both halves are present; half a pair leaves the
    // current values standing.
    if (!host.empty() && !port.empty()) {
      proxyHost_ = host;
      proxyPort_ = port;
    }
  }
  funcMode_ = savedMode_ = 0;
  if (!userId_.empty()) {
    // The "_" comes from PublishResume, which stores the number as "A12_" plus the date once a
    // resume has been published. Such an entry gives mode 2, and userId_ is cut back to "A12", the
    // form the requests and page names use.
    funcMode_ = Contains(userId_, "_") ? 2 : 1;
    if (funcMode_ == 2) userId_ = Before(userId_, "_");
  }
  if (funcMode_ > 0) {
    ClearMemo();
    Memo("");
    Memo("★　［サイト入場］ボタンをクリックして下さい。　★");
    view_.loginPanel = true;
  } else {
    view_.infPutEnabled = false;
    view_.checkCaption.clear();
    view_.checkEnabled = false;
    view_.registryCaption = "入会申込";
    view_.loginPanel = false;
    ClearMemo();
    Memo("★　ボルタへようこそ　★");
    Memo("");
    Memo("");
    for (const char* p : {"ボルタは建設に携わる会員の皆様が、プロジェクト（ＰＪ）の協力者を探し、また参加するための交流サイトです。",
                          "発注側の会員はＰＪ参加者を募集し、受注側の会員は公開中のＰＪに参加を申し込めます。",
                          "履歴書を公開すると、他の会員があなたの実績や得意分野を確認できます。",
                          "入会には［入会申込］から申込書を送付してください。審査の後、正式会員になれます。",
                          "会員番号とパスワードは大切に保管してください。"}) {
      Memo(p);
      Memo("");
    }
  }
  // The password is kept for this block when the store holds one.
  view_.savePassword = false;
  view_.password1.clear();
  if (funcMode_ > 0) {
    view_.loginEnabled = true;
    view_.saveBoxEnabled = keep;
    if (!password_.empty()) {
      view_.savePassword = true;
      // The box gets stars in place of the password. Login recognises them and sends password_
      // instead.
      view_.password1 = Stars(password_);
    }
  }
  if (!keep) {
    view_.saveBoxEnabled = false;
    Memo("★　キーリング（Secret Service）が見つからないため、会員番号とパスワードは保存されません。");
  }
  // Also switches login off in mode 0, which the block above does not touch.
  view_.loginEnabled = funcMode_ > 0;
  view_.registryEnabled = true;
}

void SiteClient::Login() {
  std::string p = view_.password1;
  // A leading star means that the box still holds the mask from RegistrationCheck, so the stored
  // password is used.
  if (!p.empty() && p[0] == '*') p = password_;
  SiteRequest r("freeme");
  r.Field("RegUserID:", userId_).Field("NewUserID:", userId_).Field("RegPassWord:", p).Field("NewPassWord:", password2_);
  if (!Exchange(r)) return;
  if (ReplyStartsWith("OK")) {
    view_.loginPanel = false;
    // The member fields have to be taken now: TakeMessages later cuts the front off replyText_. In
    // mode 2 the same reply also carries the resume, which FillInResume reads here for the same
    // reason.
    for (int i = 0; i < 11; ++i) memberData_[static_cast<std::size_t>(i)] = Read(kMemberKeys[i]);
    if (funcMode_ > 1) FillInResume();
    std::string& regId = memberData_[kRegId];
    // Keeps the number and its underscore but drops what follows, so "A12_xyz" is displayed as
    // "A12_".
    if (Contains(regId, "_")) regId = Before(regId, "_") + "_";
    view_.memName = "会員名称：" + memberData_[kName];
    view_.memCode = "会員番号：" + regId;
    // The site has accepted the login, so a new password, if one was entered, is the valid one
    // from now on. Later requests sign with password_, which therefore has to change together with
    // the stored copy.
    const std::string e = password2_.empty() ? p : password2_;
    password_ = e;
    // With the save box off, the empty value erases a password kept from an earlier login.
    if (view_.savePassword && store_.Available()) StoreWrite("_02", e);
    else StoreWrite("_02", "");
    StoreWrite("_05", proxyHost_);
    StoreWrite("_06", proxyPort_);
    if (funcMode_ == 1 || funcMode_ == 2) ShowStatusLabels();
    // Read before TakeMessages, which removes this part of the reply. If the count is no number,
    // the login itself stands, but the messages are left alone and no summary is written.
    auto n = ParseInt(Read("OK:"));
    if (!n) {
      ClearMemo();
      Memo("");
      Memo("★　伝言の数「" + Read("OK:") + "」が読めませんでした。");
      return;
    }
    TakeMessages(*n);
    LoginSummary();
  } else if (ReplyStartsWith("wait")) {
    ClearMemo();
    view_.memoColour = SiteView::MemoColour::Green;
    for (const char* line : {"", "現在、貴方様の正式会員への準備中です。", "", "入会許可の認定まで現在約3日必要です。", "",
                             "後日アクセスしてください。", ""})
      Memo(line);
    Memo(std::string("お急ぎの場合は") + kAdministrator);
  } else {
    // A reply that begins with neither "OK" nor "wait" is treated as an unknown member.
    ClearMemo();
    view_.memoColour = SiteView::MemoColour::Red;
    Memo(" ＜警告＞");
    Memo("");
    Memo("あなたは当サイトに登録されていません。誰かによってあなたの利用しているパソコンが操作された可能性もあります。");
    Memo("不信な点がありましたら管理者にご相談下さい。");
    Memo("");
    Memo(kAdministrator);
  }
}

// memStatus_ is 0 for the ordering side, 1 for the receiving side and 2 for both. It picks the
// label and opens the matching information buttons: 0 and 2 may publish, 1 and 2 may look for
// projects. The clamp protects the label lookup alone; a value out of range would open neither
// button.
void SiteClient::ShowStatusLabels() {
  static const char* const kStatus[] = {"登録形態：発注サイド", "登録形態：受注サイド", "登録形態：受発注サイド"};
  view_.memStatus = kStatus[std::clamp(memStatus_, 0, 2)];
  view_.memProTech = "登録分野：" + GenreName(resume_.career);
  view_.infPutEnabled = memStatus_ == 0 || memStatus_ == 2;
  view_.infGetEnabled = memStatus_ == 1 || memStatus_ == 2;
  view_.registryCaption = "履歴編集";
}

// Replaces the message store with the n messages of the login reply. They are sorted by side, and
// messagesLeft_ counts those announced but not kept. A count of zero or less just leaves the store
// empty.
void SiteClient::TakeMessages(long long n) {
  for (auto& side : messages_) side.clear();
  for (auto& side : genreCounts_) side.fill(0);
  notices_.clear();
  messagesLeft_ = 0;
  if (n <= 0) return;
  std::size_t p = PosSearch(ToCp932("msgDate:"), replyText_);
  // Drops the member fields ahead of the messages. The test on p keeps p - 2 from wrapping around,
  // as it is unsigned, and leaves the reply whole when there is nothing to cut.
  if (p > 1) replyText_.erase(0, p - 2);
  const std::string date = Read("msgDate:");
  // Never more messages than both sides hold, whatever the count says.
  const long long read = std::min<long long>(n, 2 * kMessagesPerSide);
  messagesLeft_ = n - read;
  // The keys carry the message number in front, starting at 1: "1msgContent:", "2msgContent:" and
  // so on.
  for (long long i = 1; i <= read; ++i) {
    const std::string num = std::to_string(i);
    std::string content = Read(num + "msgContent:");
    int side = 0;
    // A leading "x" puts the message on side 1, the receiving side. It is a marker and not part of
    // the text, so it is removed before the content is stored.
    if (!content.empty() && content[0] == 'x') {
      side = 1;
      content.erase(0, 1);
    }
    SiteMessage m;
    m.date = date;
    // Two values share this field with ">" between them. Assign takes the part before it as the
    // member to nominate; EntryMsg and Acknowledge send the part after it in "FootPrint:".
    m.sender = Read(num + "msgFrom:") + ">" + Read(num + "msgFileSize2:");
    m.file = Read(num + "msgFile1:");
    m.label = Read(num + "msgFileSize1:");
    m.content = content;
    // The file name "sorry" marks a plain notice without a project. It goes to notices_ ahead of
    // the per-side limit and does not appear in the genre counts.
    if (m.file == "sorry") {
      notices_.push_back(content);
      continue;
    }
    // One side can fill up although the total is within bounds. The surplus is added to
    // messagesLeft_, so that LoginSummary can report it.
    if (messages_[static_cast<std::size_t>(side)].size() >= static_cast<std::size_t>(kMessagesPerSide)) {
      ++messagesLeft_;
      continue;
    }
    // The file "A12_Tower[03/r.htm" gives the project "A12_Tower[03" and the genre 3. A genre that
    // is missing or out of range is left out of the counts, but the message itself is kept.
    m.project = Before(m.file, "/");
    int genre = LeadingNumber(After(m.project, "["));
    if (genre >= 0 && genre < kGenreCount) genreCounts_[static_cast<std::size_t>(side)][static_cast<std::size_t>(genre)]++;
    messages_[static_cast<std::size_t>(side)].push_back(std::move(m));
  }
}

void SiteClient::LoginSummary() {
  ClearMemo();
  Memo("");
  Memo(std::string(22, ' ') + today_());
  Memo(memberData_[kName] + " 様");
  Memo("");
  // Counts what was stored, not what the site announced; the difference is reported through
  // messagesLeft_ below.
  const std::size_t total = notices_.size() + messages_[0].size() + messages_[1].size();
  if (total == 0) {
    Memo("今回お伝えする伝言はありません。");
    return;
  }
  Memo("今回 " + std::to_string(total) + " 通の伝言があります。");
  if (messagesLeft_ > 0)
    Memo("★　ほかに " + std::to_string(messagesLeft_) + " 通の伝言がありましたが、受け取れませんでした（伝言は発注者・受注者サイド各 " +
         std::to_string(kMessagesPerSide) + " 通まで）。");
  Memo("");
  Memo("伝言の内訳は・・・");
  Memo("");
  for (const auto& n : notices_) {
    Memo("☆ " + n);
    Memo("");
  }
  bool groupLines = false;
  for (int side = 0; side < 2; ++side) {
    const auto& list = messages_[static_cast<std::size_t>(side)];
    if (list.empty()) continue;
    Memo(side == 0 ? "発注者サイドの" : "受注者サイドの");
    // Collects the distinct projects of this side in the order in which they first appear, which
    // is also the order of the printed groups.
    std::vector<std::string> projects;
    for (const auto& m : list)
      if (std::find(projects.begin(), projects.end(), m.project) == projects.end()) projects.push_back(m.project);
    for (const auto& project : projects) {
      std::string name = CutToCp932Length(ProjectNameOf(project), 40);
      // A project key without a readable name gets no group, although its messages are part of the
      // total above.
      if (name.empty()) continue;
      std::array<int, kGenreCount> counts{};
      for (const auto& m : list) {
        if (m.project != project) continue;
        // The genre is part of the project string, so the messages of one group share one genre.
        // The same project name under genres 3 and 5 forms two groups.
        int g = LeadingNumber(After(m.project, "["));
        if (g >= 0 && g < kGenreCount) counts[static_cast<std::size_t>(g)]++;
      }
      Memo("　　★ " + name + "について．．．");
      for (int g = 0; g < kGenreCount; ++g)
        if (counts[static_cast<std::size_t>(g)])
          Memo("  　　  ■ " + ProTech(g) + "が " + std::to_string(counts[static_cast<std::size_t>(g)]) + " 通");
      groupLines = true;
    }
  }
  Memo("以上です。");
  // The advice refers to the lines marked with a star, so it is left out when just notices
  // arrived.
  if (groupLines) {
    static const char* const kRole[] = {"発注者", "受注者", "発注者 or 受注者"};
    Memo("");
    Memo("♪重要♪　伝言はできるだけ早いうちにご確認ください。サーバから内容が抹消されることもあります。");
    Memo("");
    Memo(std::string("上記 ★印　伝言は ［") + kRole[std::clamp(memStatus_, 0, 2)] +
         "］→［ＰＪ反応]　あるいは［ＰＪ返答］で詳細を確認します。");
  }
}

// ---------------------------------------------------------------- information buttons

void SiteClient::InfPut() {
  view_.listPanel = false;
  ClearMemo();
  Memo(memberData_[kName] + "様へ");
  for (const char* line : {"★　下の各作業ボタンは以下のことを意味します。", "■　［ＰＪ作成］でＰＪ参加募集広告の作成ができます。",
                           "■　［ＰＪ修正］で公募中ＰＪの修正・取消などができます。",
                           "■　［ＰＪ反応］で公募中ＰＪの申込状況を確認できます。",
                           "■　［受注者］で履歴公開の受注会員を確認できます。"}) {
    Memo(line);
    Memo("");
  }
  // Clears the form and pages left by an earlier task before the second button row appears. putRow
  // and getRow are set as a pair here and in InfGet, with opposite values, so that one of the two
  // rows shows.
  BrowserView();
  view_.buttonRows = 2;
  view_.getRow = false;
  view_.putRow = true;
}

void SiteClient::InfGet() {
  view_.listPanel = false;
  ClearMemo();
  Memo(memberData_[kName] + "様へ");
  for (const char* line : {"★　下の各作業ボタンは以下のことを意味します。", "■　［ＰＪ一覧］で公開中のＰＪを閲覧・参加できます。",
                           "■　［ＰＪ返答］で参加ＰＪの発注者返事を確認できます。",
                           "■　［発注者］で履歴公開の発注会員を確認できます。"}) {
    Memo(line);
    Memo("");
  }
  BrowserView();
  view_.buttonRows = 2;
  view_.putRow = false;
  view_.getRow = true;
}

void SiteClient::VtRule() {
  view_.listPanel = false;
  view_.buttonRows = 1;
  ClearMemo();
  Memo("★　Ｖボルタの会員規約は右のようになっております。");
  Memo("");
  Memo("★　ご確認下さい。");
  Memo("");
  // BrowserView leaves mainPage alone, so the rules page set next becomes the visible content.
  BrowserView();
  view_.mainPage = baseUrl_ + "vt-kiyaku.htm";
}

// ---------------------------------------------------------------- application and resume

void SiteClient::Registry() {
  view_.listPanel = false;
  // Mode 0 means that no member number is known, so the button opens the application form. Sample
  // and delete have nothing to act on there.
  if (funcMode_ == 0) {
    FormView(FormView::Application);
    view_.bidPanel = false;
    view_.mainPage = baseUrl_ + "RegRemainder.htm";
    view_.title = "入会申し込み登録フォーム";
    view_.msgSendCaption = "送付実行";
    view_.deleteEnabled = false;
    view_.sampleEnabled = false;
    return;
  }
  // Editing a resume borrows mode 1, because MsgSend, Check and Delete choose the resume by that
  // number. savedMode_ remembers where the member came from: PublishResume compares the two to
  // tell an update from a first publication, and Delete restores the old mode.
  savedMode_ = funcMode_;
  if (savedMode_ > 1) funcMode_ = 1;
  ClearMemo();
  Memo(memberData_[kName] + "様へ");
  Memo("");
  Memo("★　現在使用している履歴書の内容を編集します。");
  ResumeMakeUp();
}

void SiteClient::ResumeMakeUp() {
  view_.buttonRows = 1;
  FormView(FormView::Resume);
  view_.topPage.clear();
  view_.bottomPage.clear();
  view_.bidPanel = false;
  view_.commentStrip = false;
  view_.mainPage = baseUrl_ + "ResummeRemainder.htm";
  view_.title = memberData_[kName] + "様の履歴書登録フォーム";
  view_.deleteEnabled = view_.sampleEnabled = funcMode_ <= 1;
  view_.checkCaption = "実名Check";
  view_.checkEnabled = true;
  view_.msgSendCaption = "送付実行";
  view_.deleteCaption = "送付中止";
  view_.sampleCaption = "サンプル";
  // The member type can be chosen until a resume has been published; a member who came here from a
  // mode above 1 finds it locked.
  view_.memStatusEnabled = savedMode_ <= 1;
}

// Sends the resume as it stands in memberData_ and resume_. The style says what the site is to do
// with it: "temp" from Check, "final" from PublishResume, "cancel" from Delete. The keys are wire
// names, so correcting their spelling would change the request. The outcome is left in sent_,
// which says that an answer came and nothing about its content.
void SiteClient::ResumeSend(const std::string& style) {
  SiteRequest r = Request("checkmyresumme");
  r.Field("Zip:", memberData_[kZip])
      .Field("Add1:", memberData_[kAddress1])
      .Field("Add2:", memberData_[kAddress2])
      .Field("Com:", memberData_[kCompany])
      .Field("Name:", memberData_[kName])
      .Field("Abri:", memberData_[kAbbreviation])
      .Field("Tel:", memberData_[kTel])
      .Field("Fax:", memberData_[kFax])
      .Field("EMail:", memberData_[kEmail])
      .Field("PosInQZ:", resume_.memStatus)
      .Field("State:", resume_.state)
      .Field("Establised:", resume_.established)
      .Field("Career:", resume_.career >= 0 ? GenreItem(resume_.career) : "")
      .Field("Cirtification:", resume_.certification)
      .Field("History:", resume_.history);
  for (int i = 0; i < 3; ++i) r.Field("Achieve" + std::to_string(i + 1) + ":", resume_.achieve[static_cast<std::size_t>(i)]);
  for (int i = 0; i < 5; ++i) r.Field("Appeal" + std::to_string(i + 1) + ":", resume_.appeal[static_cast<std::size_t>(i)]);
  r.Field("Software:", resume_.software).Field("OpenConditon:", resume_.openCondition).Field("submitstyle:", style);
  sent_ = Exchange(r);
}

// Fills resume_ from the current reply, after a mode 2 login or for a sample. The checks run in
// order and stop at the first bad value: fields already read stay replaced, later ones keep their
// old content.
void SiteClient::FillInResume() {
  // A numeric field that is not a number stops the filling, as a conversion error would.
  auto number = [&](const char* key, int& into, int count) {
    // The value has to lie in 0 to count - 1, since it is used as the index of a choice; otherwise
    // the target keeps its old value.
    auto v = ParseInt(Read(key));
    if (!v || *v < 0 || *v >= count) return false;
    into = static_cast<int>(*v);
    return true;
  };
  bool ok = number("PosInQZ:", resume_.memStatus, 3) && number("State:", resume_.state, 3);
  if (ok) {
    resume_.established = Read("Establised:");
    std::string career = Read("Career:");
    // The career text begins with a two-digit genre number, so "03 xyz" gives 3. The number has to
    // be below kGenreCount.
    auto g = ParseInt(career.substr(0, std::min<std::size_t>(2, career.size())));
    ok = g && *g >= 0 && *g < kGenreCount;
    if (ok) resume_.career = static_cast<int>(*g);
  }
  if (ok) {
    resume_.certification = Read("Cirtification:");
    resume_.history = Read("History:");
    for (int i = 0; i < 3; ++i) resume_.achieve[static_cast<std::size_t>(i)] = Read("Achieve" + std::to_string(i + 1) + ":");
    for (int i = 0; i < 5; ++i) resume_.appeal[static_cast<std::size_t>(i)] = Read("Appeal" + std::to_string(i + 1) + ":");
    resume_.software = Read("SoftWare:");
    number("OpenCondition:", resume_.openCondition, 3);
  }
  // Runs after a broken-off filling too; memStatus_ then takes whatever resume_ holds at that
  // point.
  memStatus_ = resume_.memStatus;
}

void SiteClient::AfterMsgSend() { view_.mainPage = baseUrl_ + "vortacopy.htm"; }

// One send button serves four tasks, chosen by funcMode_: application (0), resume (1), project (2)
// and acknowledgement (7). The page set by AfterMsgSend appears whatever the outcome; success or
// failure is told in the memo.
void SiteClient::MsgSend() {
  switch (funcMode_) {
    case 0: SendApplication(); break;
    case 1: PublishResume(); break;
    case 2: PublishProject(); break;
    case 7: Acknowledge(); break;
    default: break;
  }
  AfterMsgSend();
}

void SiteClient::SendApplication() {
  const ApplicationForm& a = application_;
  // Building, organisation, department, fax and mail address may stay empty. The other eight
  // fields are required, and nothing is sent without them.
  if (a.zip.empty() || a.pref.empty() || a.city.empty() || a.num.empty() || a.name.empty() || a.abri.empty() ||
      a.tel.empty() || a.password.empty()) {
    Dialogs().Message("必要事項が記入されていません。＊印の項目は必ず入力してください！");
    return;
  }
  SiteRequest r("uniqueid");
  r.Field("Zip:", a.zip).Field("Pref:", a.pref).Field("City:", a.city).Field("Num:", a.num).Field("Bldg:", a.bldg)
      .Field("Org:", a.org).Field("Dept:", a.dept).Field("Name:", a.name).Field("Abri:", a.abri).Field("Tel:", a.tel)
      .Field("Fax:", a.fax).Field("EMail:", a.email).Field("PassWord:", a.password);
  if (!Exchange(r)) return;
  if (!ReplyStartsWith("OK")) {
    Memo(ReplyUtf8());
    return;
  }
  // "OK" alone does not mean acceptance: the text behind it is either the sentence saying that the
  // abbreviation is taken or the new member number. The sentence is compared word for word, so it
  // must stay exactly as the site sends it.
  const std::string rest = ReplyUtf8().substr(2);
  if (rest == "指定の略称名はすでに使用されています。別の略称名でご登録下さい。") {
    Memo(rest);
    return;
  }
  userId_ = Before(rest, "_");  // the first field, "_" or not after it
  view_.buttonRows = 1;
  view_.loginEnabled = true;
  view_.password1 = a.password;
  const bool keep = store_.Available();
  view_.saveBoxEnabled = keep;
  view_.savePassword = keep;
  // With a number issued, a second application from the same session is blocked and the form's
  // buttons are hidden.
  view_.registryEnabled = false;
  view_.buttonRow = false;
  view_.memName = "会員名称：" + a.name;
  view_.memCode = "会員番号：" + userId_;
  ClearMemo();
  Memo(a.name + "様へ入会申込み受け付けました");
  Memo("");
  Memo("");
  Memo("上記のボルタ会員番号が発行されました。登録されたパスワード ( " + Stars(a.password) +
       " ) は控えをとっておいてください。これでボルタの次の段階へ進めます。");
  for (const char* p : {"ボルタで各種プロジェクト（ＰＪ）に参加するためには サイト管理者から正式な会員許可を取得しなければなりません。",
                        "Ｖボルタで本日の申込書を参考に審査（電話確認を含め）適切と認められる申込者へは後日このサイトでその旨の個人伝言をお送りします。伝言内容に従って最終処理を行ってください。その後ボルタの正式会員になれます。",
                        "伝言が一週間以内に届かない場合、サイト管理者までご連絡ください。会員番号およびパスワードはあなたの責任においてお取り扱いには細心の注意をお払いください。",
                        "本日はボルタへ入会申込ありがとうございました。"}) {
    Memo("");
    Memo(p);
  }
  Memo("");
  Memo("本日の作業はここまでです。プログラム（ブラウザ）を終了してください。");
  Memo("緊急な正式許可は下記へ連絡を！");
  Memo(kAdministrator);
  if (keep) {
    // Stored without an underscore, so the next RegistrationCheck finds a member in mode 1, who
    // has yet to publish a resume.
    StoreWrite("_01", userId_);
    StoreWrite("_02", a.password);
    StoreWrite("_05", proxyHost_);
    StoreWrite("_06", proxyPort_);
  } else {
    Memo("★　キーリング（Secret Service）が見つからないため、会員番号とパスワードは保存されません。控えをとっておいてください。");
  }
  BrowserView();
}

void SiteClient::PublishResume() {
  ResumeSend("final");
  if (!sent_) return;
  const std::string& name = memberData_[kName];
  if (ReplyStartsWith("registered")) {
    view_.form = FormView::None;
    ClearMemo();
    // Equal modes mean that Registry was entered in mode 1, so this is the first publication.
    // Different modes mean that an existing resume was edited.
    if (funcMode_ == savedMode_) {
      Memo(name + "様へご伝言");
      Memo("");
      Memo("貴殿の履歴書が正常にサーバ登録されました。");
      Memo("登録ありがとうございます。");
      Memo("");
      Memo(name + "様は今後サイト内で以下の権限をもっています。");
      for (const char* l : {"■伝言を受け取る", "■伝言を送付できる", "■各種情報を公開できる", "■各種情報を閲覧できる",
                            "■PJ（ﾌﾟﾛｼﾞｪｸﾄ）に参加要請できる", "■PJ（ﾌﾟﾛｼﾞｪｸﾄ）参加希望者を募る"})
        Memo(l);
      Memo(name + "様にとってボルタが有益なものになるよう、どしどしご利用ください。一旦ブラウザを閉じ、再度ご入場ください。");
      Memo("");
      Memo("最後に、皆様のご友人の方にもボルタをご紹介いただければ感謝いたします。メンバが増え、より充実したサイトにしたいと思います。");
    } else {
      Memo(name + "様へ");
      Memo("");
      Memo("貴殿の履歴書は正常に更新されました。");
      Memo("");
      Memo("今後Ｖボルタサイト内では新しい履歴書内容が使われます。");
      Memo("");
      Memo("履歴書の内容更新はいつでもできます。再度修正したい場合は同様の手順で行ってください。");
      funcMode_ = savedMode_;
    }
    view_.loginPanel = false;
    // memStatus_ has to be updated before ShowStatusLabels, which derives the label and the
    // information buttons from it.
    memStatus_ = resume_.memStatus;
    ShowStatusLabels();
    funcMode_ = 2;
    checkStep_ = 0;
    // The underscore is what counts: it makes the next RegistrationCheck start in mode 2. This
    // session is moved to mode 2 just above, for both a first publication and an update.
    StoreWrite("_01", userId_ + "_" + today_());
  } else {
    ClearMemo();
    Memo(name + "様へご伝言");
    Memo("");
    Memo("サーバに履歴書が正常に登録れませんでした。");
    Memo("ボルタのサーバ管理者様へその旨ご連絡ください。");
    Memo("");
    Memo("Ｖボルタ サイト管理者");
    Memo(kAdministrator);
    Memo("");
    Memo("よろしくお願いいたします。");
  }
}

// One button that walks through previews, with checkStep_ as its position. Its caption names what
// the next click will do, so caption and step have to change together.
void SiteClient::Check() {
  const std::string& name = memberData_[kName];
  if (funcMode_ == 1) {
    static const char* const kPages[] = {"real.htm", "handle.htm", "Outline.htm"};
    static const char* const kTitles[] = {"様の仮実名履歴書", "様の仮匿名履歴書", "様の仮概要履歴書"};
    static const char* const kNext[] = {"匿名Check", "概要Check", "履歴書作成"};
    // Step 0 uploads the draft, and steps 0 to 2 show its real-name, anonymous and outline pages
    // in turn. After the outline the step is 3, and the next click returns to the form and starts
    // over. If the upload fails the step stays 0, so the click can be repeated.
    if (checkStep_ == 0) {
      ResumeSend("temp");
      if (!sent_) return;
    }
    if (checkStep_ < 3) {
      view_.form = FormView::Pages;
      view_.title = name + kTitles[checkStep_];
      view_.topPage = Page(pubDir_, blockCode_ + "/" + userId_ + kPages[checkStep_]);
      view_.bottomPage.clear();
      view_.checkCaption = kNext[checkStep_];
      ++checkStep_;
    } else {
      ResumeMakeUp();
      checkStep_ = 0;
      view_.checkCaption = "実名Check";
    }
    return;
  }
  if (funcMode_ != 2) return;
  if (checkStep_ == 0) {
    ProjectFormSend("temp");
    if (!sent_) return;
    if (ReplyStartsWith("OK:")) {
      // The reply is "OK:" plus the key of the draft. From a key "A12_Tower[03" come the name
      // "Tower" and the genre "03", which form the two page names below: the advertisement on top,
      // the orderer's resume under it.
      pjKey_ = Trim(ReplyUtf8().substr(3));
      const std::string pjName = ProjectNameOf(pjKey_);
      const std::string genre = After(pjKey_, "[");
      view_.form = FormView::Pages;
      view_.title = pjName + "の公募スタイル";
      view_.topPage = Page(pubDir_, blockCode_ + "/PJTmp/" + pjKey_ + ".htm");
      view_.bottomPage = Page(pubDir_, blockCode_ + "/PJTmp/" + pjName + "-" + genre + "]" + userId_ + "_resumme.htm");
      checkStep_ = 1;
      view_.checkCaption = "内容修正";
      // The site now holds a draft under pjKey_, so the next ProjectFormSend has to go out as an
      // edit of it.
      editingProject_ = true;
    } else {
      Memo("Ｖボルタサーバと交信できませんでした");
    }
    return;
  }
  view_.topPage.clear();
  view_.bottomPage.clear();
  // Set by ChooseItemRow: the project was picked from a list, so project_ does not hold its
  // content yet and is loaded before the form opens. If the exchange fails, step and flag stay as
  // they are and the next click tries again.
  if (loadProject_) {
    SiteRequest r = Request("pjcontent");
    r.Field("PJcode:", pjName_ + "[" + pjGenre_);
    if (!Exchange(r)) return;
    FillInProject();
    loadProject_ = false;
  }
  checkStep_ = 0;
  ManWantedForm();
  // Set after ManWantedForm, which writes its own caption for this button.
  view_.checkCaption = "ＰＪ表示";
}

// Withdraws the resume or project being edited. The form closes first, whatever follows; in modes
// other than 1 and 2 nothing more happens. The memo confirms the deletion after an answered
// exchange.
void SiteClient::Delete() {
  view_.form = FormView::None;
  if (funcMode_ == 1) {
    ResumeSend("cancel");
    if (!sent_) return;
    checkStep_ = 0;
    // Ends the borrowed mode 1 that Registry set for an existing member.
    if (savedMode_ > funcMode_) funcMode_ = savedMode_;
  } else if (funcMode_ == 2) {
    ProjectFormSend("cancel");
    if (!sent_) return;
  } else {
    return;
  }
  view_.listPanel = false;
  ClearMemo();
  Memo(memberData_[kName] + "様へ");
  Memo("");
  Memo("あなたが作成しようとした情報は正常にサーバから抹消されました。ご安心ください。");
  Memo("");
  Memo("今後も、履歴書を除く、各種の作成情報（含む、公開済み情報）を削除したい場合は先ほどのボタンで公開を取り消すことができます。");
}

void SiteClient::RefToSample() {
  if (funcMode_ != 1 && funcMode_ != 2) return;
  SiteRequest r = Request("sample");
  r.Field("IWant:", funcMode_ == 1 ? "resumme" : "pj");
  if (!Exchange(r)) return;
  // The sample overwrites what the form holds, as it goes through the same filling methods as real
  // data.
  if (funcMode_ == 1) FillInResume();
  else FillInProject();
}

// ---------------------------------------------------------------- projects

std::string SiteClient::PjBreak() const {
  // The first four bytes of the project name are cut off. They are counted in CP932, where a
  // full-width character takes two bytes, so the cut has to happen before the conversion to UTF-8.
  // "1234Tower" gives "Tower"; a name of four bytes or fewer gives an empty string.
  std::string name = ToCp932(ProjectNameOf(pjKey_));
  return FromCp932(name.size() > 4 ? name.substr(4) : std::string());
}

// Sends project_ with the style "temp", "final" or "cancel". While a project known to the site is
// being edited, the style also names it: with "1234Tower" as the name in pjKey_, "temp" becomes
// "editTower-temp". pjKey_ therefore has to be current whenever editingProject_ is true.
void SiteClient::ProjectFormSend(const std::string& kind) {
  const ProjectForm& f = project_;
  SiteRequest r = Request("checkmypjform");
  r.Field("QZType:", f.qzType).Field("PJType:", f.pjType).Field("PJTypeCom:", f.pjTypeCom)
      .Field("PJArea:", f.pjArea).Field("PJAreaCom:", f.pjAreaCom).Field("PJTerm:", f.pjTerm)
      .Field("PJTermCom:", f.pjTermCom).Field("PJSubmit:", f.pjSubmit).Field("PJSubmitCom:", f.pjSubmitCom)
      .Field("PJPay:", f.pjPay).Field("PJPayCom:", f.pjPayCom).Field("PJName:", f.name)
      .Field("PJGeneral1:", f.general1).Field("PJGeneral2:", f.general2).Field("PJContent1:", f.content1)
      .Field("PJContent2:", f.content2).Field("PJContent3:", f.content3).Field("PJCost:", f.pjCost)
      .Field("PJCostCom:", f.pjCostCom).Field("PJManTYpe:", f.manType).Field("PJComment:", f.comment)
      .Field("QZUpCond:", f.upCond)
      .Field("submitstyle:", editingProject_ ? "edit" + PjBreak() + "-" + kind : kind);
  sent_ = Exchange(r);
}

void SiteClient::FillInProject() {
  ProjectForm& f = project_;
  auto index = [&](const char* key, int& into) {
    auto v = ParseInt(Read(key));
    if (v) into = static_cast<int>(*v);
    return v.has_value();
  };
  // The first index that is not a number stops the filling.
  if (!index("QZType:", f.qzType) || !index("PJType:", f.pjType) || !index("PJArea:", f.pjArea) ||
      !index("PJTerm:", f.pjTerm) || !index("PJSubmit:", f.pjSubmit) || !index("PJPay:", f.pjPay) ||
      !index("PJCost:", f.pjCost) || !index("QZUpCond:", f.upCond))
    return;
  // Reached when the eight numbers above were readable. After an early stop the texts keep their
  // old values, while numbers read before the bad one are already replaced.
  f.pjTypeCom = Read("PJTypeCom:");
  f.pjAreaCom = Read("PJAreaCom:");
  f.pjTermCom = Read("PJTermCom:");
  f.pjSubmitCom = Read("PJSubmitCom:");
  f.pjPayCom = Read("PJPayCom:");
  f.pjCostCom = Read("PJCostCom:");
  f.name = Read("PJName:");
  f.general1 = Read("PJGeneral1:");
  f.general2 = Read("PJGeneral2:");
  f.content1 = Read("PJContent1:");
  f.content2 = Read("PJContent2:");
  f.content3 = Read("PJContent3:");
  f.manType = Read("PJManTYpe:");
  f.comment = Read("PJComment:");
}

void SiteClient::ManWanted() {
  funcMode_ = 2;
  ClearMemo();
  Memo(memberData_[kName] + "様へ");
  Memo("");
  Memo("★　右のフォームでＰＪ参加募集広告を作成します。");
  view_.buttonRows = 1;
  // Marks a new advertisement: it is sent without the edit prefix, Check begins by uploading a
  // draft, and no content is fetched that would overwrite the form.
  editingProject_ = false;
  loadProject_ = false;
  checkStep_ = 0;
  view_.pjTypeEnabled = true;
  ManWantedForm();
}

// Shared by ManWanted and Check. It sets up the window and leaves project_, checkStep_ and the
// edit flags alone, so returning from a preview keeps what was typed.
void SiteClient::ManWantedForm() {
  view_.buttonRows = 1;
  FormView(FormView::Project);
  view_.bidPanel = false;
  view_.mainPage = baseUrl_ + "ProjectRemainder.htm";
  view_.commentStrip = false;
  view_.topPage.clear();
  view_.bottomPage.clear();
  view_.title = "PJ参加募集登録フォーム";
  view_.checkCaption = "内容確認";
  view_.msgSendCaption = "送付実行";
  view_.deleteCaption = "公開中止";
  view_.sampleCaption = "サンプル";
  view_.checkEnabled = view_.deleteEnabled = view_.sampleEnabled = true;
}

void SiteClient::EditManWanted() {
  funcMode_ = 2;
  // Delete and sample stay off until a project has been opened through Check, where ManWantedForm
  // switches them on. The project type stays locked, unlike in ManWanted.
  view_.deleteEnabled = false;
  view_.sampleEnabled = false;
  view_.pjTypeEnabled = false;
  view_.itemCaption = "公開中のＰＪ";
  view_.buttonRows = 1;
  view_.buttonRow = true;
  editingProject_ = false;
  view_.checkCaption = "内容修正";
  view_.deleteCaption = "公開中止";
  OwnProjectList();
}

void SiteClient::OwnProjectList() {
  SiteRequest r = Request("checkmypjs");
  if (!Exchange(r)) return;
  ProjectList list = ParseProjectList(replyText_);
  if (!list.ok) {
    Memo("★　ＰＪの一覧が読めませんでした。");
    return;
  }
  if (list.count == 0) {
    ClearMemo();
    Memo("");
    Memo(memberData_[kName] + "様へ");
    Memo("");
    Memo(" 現在あなたが公開募集しているＰＪ（プロジェクト）はありません。");
    return;
  }
  // The slot belongs to the current side_, and ChooseItemRow reads the same one. The old list is
  // dropped here and not earlier, so a failed or unreadable reply leaves it in place.
  auto& records = records_[static_cast<std::size_t>(side_)];
  records.clear();
  view_.itemRows.clear();
  view_.genreRows.clear();
  view_.listPanel = true;
  view_.genreList = false;
  for (std::size_t k = 0; k < list.entries.size(); ++k) {
    const ProjectEntry& e = list.entries[k];
    // Records and rows grow together, so row k shows record k. ChooseItemRow relies on this in
    // mode 2, where it uses the row number directly.
    records.push_back(e.Record());
    view_.itemRows.push_back("No." + std::to_string(k + 1) + " " + e.tail + "  <" + e.name + ">    [" + e.genre +
                             ": " + ProTech(IntOr(e.genre, -1)) + "]");
  }
}

void SiteClient::PjOpen() {
  view_.sortPanel = false;
  view_.genreCaption = "ジャンル";
  view_.itemCaption = "公開中のＰＪ";
  view_.assignCaption = "ＰＪ指定";
  view_.entryMsgCaption = "送　　付";
  applications_.clear();
  view_.buttonRows = 1;
  funcMode_ = 5;
  // Set before OpenProjectList, which stores the records under side_; ChooseGenreRow reads them
  // from slot 0.
  side_ = 0;
  OpenProjectList();
  editingProject_ = false;
}

void SiteClient::OpenProjectList() {
  SiteRequest r = Request("checkopenpjs");
  if (!Exchange(r)) return;
  ProjectList list = ParseProjectList(replyText_);
  // Zeroed before the reply is judged, so that after an empty or unreadable list ChooseGenreRow
  // does not walk through records of an earlier one.
  openCount_ = 0;
  if (!list.ok) {
    Memo("★　ＰＪの一覧が読めませんでした。");
    return;
  }
  if (list.count == 0) {
    ClearMemo();
    Memo("");
    Memo(memberData_[kName] + "様へ");
    Memo("");
    Memo(" 現在公開募集しているＰＪ（プロジェクト）はありません。");
    return;
  }
  view_.genreRows.clear();
  view_.itemRows.clear();
  view_.listPanel = true;
  view_.genreList = true;
  openGenreCounts_.fill(0);
  auto& records = records_[static_cast<std::size_t>(side_)];
  records.clear();
  // Bounded by the announced count and by the entries really parsed, whichever is smaller.
  for (int k = 0; k < list.count && k < static_cast<int>(list.entries.size()); ++k) {
    const ProjectEntry& e = list.entries[static_cast<std::size_t>(k)];
    int g = IntOr(e.genre, -1);
    // A project with an unknown genre is kept as a record but not counted, so it appears under no
    // genre row.
    if (g >= 0 && g < kGenreCount) openGenreCounts_[static_cast<std::size_t>(g)]++;
    records.push_back(e.Record());
  }
  openCount_ = static_cast<int>(records.size());
  // One row per genre, empty ones included, because ChooseGenreRow takes the row number as the
  // genre number.
  for (int g = 0; g < kGenreCount; ++g)
    view_.genreRows.push_back(std::to_string(openGenreCounts_[static_cast<std::size_t>(g)]) + " > " + ProTech(g));
}

void SiteClient::ConfirmMsg() {
  view_.sortPanel = false;
  view_.genreCaption = "ジャンル";
  view_.itemCaption = "返答されたＰＪ";
  view_.buttonRows = 1;
  funcMode_ = 6;
  side_ = 0;
  view_.assignCaption = "会員指定";
  // Nominations noted earlier but not sent are dropped when this task is opened.
  for (auto& m : messages_[0]) m.nomination.clear();
  MessageGenres();
}

void SiteClient::HappyMsg() {
  view_.sortPanel = false;
  view_.genreCaption = "ジャンル";
  view_.itemCaption = "返答されたＰＪ";
  view_.buttonRows = 1;
  // In this mode the send button acknowledges a reply. Check, delete and sample have no meaning
  // for it, so they lose their captions and are disabled.
  funcMode_ = 7;
  side_ = 1;
  view_.checkCaption.clear();
  view_.checkEnabled = false;
  view_.msgSendCaption = "了　解";
  view_.deleteCaption.clear();
  view_.deleteEnabled = false;
  view_.sampleCaption.clear();
  view_.sampleEnabled = false;
  MessageGenres();
}

// Shows the counts made by TakeMessages, so side_ has to be set beforehand. As in OpenProjectList,
// the row number is the genre number.
void SiteClient::MessageGenres() {
  view_.genreRows.clear();
  view_.itemRows.clear();
  view_.listPanel = true;
  view_.genreList = true;
  for (int g = 0; g < kGenreCount; ++g)
    view_.genreRows.push_back(std::to_string(genreCounts_[static_cast<std::size_t>(side_)][static_cast<std::size_t>(g)]) +
                              " > " + ProTech(g));
}

// The first list box serves two purposes. In modes 4 and 8 its rows are members, and a click opens
// a resume; in modes 5 to 7 they are genres, and a click fills the second list.
void SiteClient::ChooseGenreRow(int row) {
  if (row < 0 || row >= static_cast<int>(view_.genreRows.size())) return;
  if (funcMode_ == 4 || funcMode_ == 8) {
    const std::string& text = view_.genreRows[static_cast<std::size_t>(row)];
    FormView(FormView::Pages);
    view_.buttonRow = false;
    view_.title = "No." + std::to_string(row + 1) + "会員の履歴書内容";
    view_.topPage.clear();
    // Number and kind are read back from the row text, which keeps working after the list has been
    // sorted. The format written by MemberListRows is therefore binding: "ID" before the number,
    // and "匿" for an anonymous resume. A real-name row of member A12 opens "B00/OR/A12real.htm" in
    // mode 4.
    const std::string number = After(text, "ID");
    const std::string kind = Contains(text, "匿") ? "handle" : "real";
    view_.bottomPage = Page(pubDir_, blockCode_ + "/" + (funcMode_ == 4 ? "OR/" : "OG/") + number + kind + ".htm");
    return;
  }
  if (funcMode_ < 5 || funcMode_ > 7) return;
  view_.cancelEnabled = false;
  // The rows are rebuilt without stars in mode 5, so the applications they stood for go too.
  // Nominations in mode 6 live in the messages and survive a change of genre.
  applications_.clear();
  view_.assignEnabled = true;
  view_.itemRows.clear();
  rowMap_.clear();
  itemRow_ = -1;
  view_.selectedItem = -1;
  if (funcMode_ == 5) {
    const auto& records = records_[0];
    // rowMap_ links a visible row to its record. With records of genres 3, 5, 3 and genre 3 chosen
    // it becomes {0, 2}, so the second visible row leads to record 2.
    for (int k = 0; k < openCount_; ++k) {
      RecordParts p = SplitRecord(records[static_cast<std::size_t>(k)]);
      if (IntOr(p.genre, -1) != row) continue;
      rowMap_.push_back(k);
      view_.itemRows.push_back("No." + std::to_string(rowMap_.size()) + "  " + p.name + "  " + p.fromBracket);
    }
    return;
  }
  // The side's messages of the chosen genre, in store order.
  const auto& list = messages_[static_cast<std::size_t>(side_)];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const SiteMessage& m = list[i];
    if (LeadingNumber(After(m.project, "[")) != row) continue;
    rowMap_.push_back(static_cast<int>(i));
    // Takes month and day out of a date in the form yyyymmdd; a shorter date gives empty brackets.
    const std::string mmdd = m.date.size() >= 8 ? m.date.substr(4, 2) + "/" + m.date.substr(6, 2) : std::string();
    std::string text = funcMode_ == 6 ? ProjectNameOf(m.project) + " <" + mmdd + "> " + m.label
                                      : "No." + std::to_string(rowMap_.size()) + "  " + ProjectNameOf(m.project) +
                                            " <" + mmdd + "> ";
    // Puts back the star of a message already nominated, since the rows were built anew.
    if (funcMode_ == 6 && !m.nomination.empty()) text = "★" + text;
    view_.itemRows.push_back(text);
  }
}

// Opens the project or message behind a row and makes it the current one: pjKey_ is what Assign,
// CancelAssign and EntryMsg work on afterwards.
void SiteClient::ChooseItemRow(int row) {
  if (row < 0 || row >= static_cast<int>(view_.itemRows.size())) return;
  itemRow_ = row;
  view_.selectedItem = row;
  if (funcMode_ == 2 || funcMode_ == 5) {
    const auto& records = records_[static_cast<std::size_t>(side_)];
    // Mode 2 lists its records unfiltered, so the row is the index; mode 5 shows one genre and has
    // to go through rowMap_.
    std::size_t k = funcMode_ == 2 ? static_cast<std::size_t>(row) : static_cast<std::size_t>(rowMap_[static_cast<std::size_t>(row)]);
    if (k >= records.size()) return;
    RecordParts p = SplitRecord(records[k]);
    FormView(FormView::Pages);
    view_.commentStrip = false;
    // For "Tower", genre "03" and owner "A12" the pages are "A12_Tower[03.htm" and
    // "Tower-03]A12_resumme.htm". pjKey_ below is the first name without its extension.
    view_.topPage = Page(pubDir_, blockCode_ + "/" + p.owner + "_" + p.name + "[" + p.genre + ".htm");
    view_.bottomPage = Page(pubDir_, blockCode_ + "/" + p.name + "-" + p.genre + "]" + p.owner + "_resumme.htm");
    pjName_ = p.name;
    pjGenre_ = p.genre;
    pjKey_ = p.owner + "_" + p.name + "[" + p.genre;
    // Puts Check in the state after a preview: in mode 2 the next click fetches the content and
    // opens the form, and a later send goes out as an edit.
    checkStep_ = 1;
    editingProject_ = true;
    loadProject_ = true;
    if (funcMode_ == 2) {
      view_.title = p.name + "の公募スタイル";
    } else {
      view_.title = p.name + "の公募内容";
      view_.buttonRow = false;
      view_.bidPanel = true;
      view_.bidTitle = p.name + " 参加申込";
      view_.commentCaption = "コメント（受注者→発注者）";
      view_.thirdAttachment = "概要";
    }
    return;
  }
  if (funcMode_ != 6 && funcMode_ != 7) return;
  const SiteMessage& m = messages_[static_cast<std::size_t>(side_)][static_cast<std::size_t>(rowMap_[static_cast<std::size_t>(row)])];
  FormView(FormView::Pages);
  view_.commentStrip = true;
  view_.topPage.clear();
  view_.bottomPage = Page(pubDir_, blockCode_ + "/" + m.file);
  if (funcMode_ == 6) {
    view_.msgLabel = "ＰＪ参加申込者からのコメント";
    view_.msgText = m.content;
    view_.title = "ＰＪ参加申込者の履歴書";
    view_.buttonRow = false;
    view_.bidPanel = true;
    // Viewing an applicant makes that project the current one, and nominations are counted and
    // sent per project.
    pjKey_ = Before(m.file, "/");
    view_.bidTitle = ProjectNameOf(pjKey_) + " 指名";
    view_.entryMsgCaption = "最終決定";
    view_.commentCaption = "コメント（発注者→受注者）";
    view_.thirdAttachment = "無し";
  } else {
    view_.msgLabel = "ＰＪ提供組織からのコメント";
    view_.msgText = m.content + "\n（注）伝言は一回だけの表示です。必ずＰＪ提供者と連絡をとってください！！";
    view_.title = "ＰＪ提供組織の履歴書";
  }
}

// Adds or removes the star in front of a row. Repeated calls change nothing further, so no row
// collects two stars. The star takes several bytes in UTF-8, hence the use of its size.
void SiteClient::MarkRow(int row, bool mark) {
  if (row < 0 || row >= static_cast<int>(view_.itemRows.size())) return;
  std::string& text = view_.itemRows[static_cast<std::size_t>(row)];
  const std::string star = "★";
  bool marked = text.compare(0, star.size(), star) == 0;
  if (mark && !marked) text = star + text;
  if (!mark && marked) text.erase(0, star.size());
}

int SiteClient::NominationsForProject() const {
  int n = 0;
  for (const auto& m : messages_[0])
    if (!m.nomination.empty() && m.project == pjKey_) ++n;
  return n;
}

// The message behind the selected row, or null when no row is selected or the row has no message.
// The pointer leads into messages_, so changes through it stay, but it must not be kept across
// TakeMessages, which empties the lists.
SiteMessage* SiteClient::SelectedMessage() {
  int row = view_.selectedItem;
  if (row < 0 || row >= static_cast<int>(rowMap_.size())) return nullptr;
  auto& list = messages_[static_cast<std::size_t>(side_)];
  auto i = static_cast<std::size_t>(rowMap_[static_cast<std::size_t>(row)]);
  return i < list.size() ? &list[i] : nullptr;
}

// Notes an application (mode 5) or a nomination (mode 6) for the current row. Nothing is sent yet;
// EntryMsg sends what has been collected.
void SiteClient::Assign() {
  const std::string comment = view_.comment;
  // The comment becomes part of a ready-made line that EntryMsg adds with Raw. A separator inside
  // it would end the field early, so it is refused here.
  if (comment.find(kSeparator) != std::string::npos || !FitsCp932(comment)) {
    Memo("★　「msgcontent」に送信できない文字（\\; または送れない文字）があります。");
    return;
  }
  const std::string tail = "msgcontent:" + comment + Sep() + "BidState:" + std::to_string(view_.bidState) + Sep();
  if (funcMode_ == 5) {
    if (pjKey_.empty()) return;
    for (const auto& line : applications_)
      if (ApplicationProject(line) == pjKey_) return;  // already applied for
    applications_.push_back("Project:" + pjKey_ + Sep() + tail);
    view_.cancelEnabled = true;
    // Three applications can be collected for one sending; the button comes back after a cancel or
    // an accepted sending.
    if (applications_.size() >= 3) view_.assignEnabled = false;
    MarkRow(view_.selectedItem, true);
  } else if (funcMode_ == 6) {
    SiteMessage* m = SelectedMessage();
    if (!m) return;
    // The selected message can belong to another project than the one being decided, and a
    // nomination has to stay within one project.
    if (m->project != pjKey_) {
      Dialogs().Message("ＰＪ単位で指名します！いま異なるＰＪで参加者を指名しようとしています。");
      return;
    }
    // A second nomination of the same message replaces the first, so a changed comment or state
    // takes effect and the count does not grow.
    m->nomination = "VTMem:" + Before(m->sender, ">") + Sep() + tail;
    view_.cancelEnabled = true;
    if (NominationsForProject() >= 3) view_.assignEnabled = false;
    MarkRow(view_.selectedItem, true);
  }
}

void SiteClient::CancelAssign() {
  if (funcMode_ == 5) {
    std::erase_if(applications_, [&](const std::string& line) { return ApplicationProject(line) == pjKey_; });
    view_.cancelEnabled = !applications_.empty();
  } else if (funcMode_ == 6) {
    if (SiteMessage* m = SelectedMessage()) m->nomination.clear();
    view_.cancelEnabled = NominationsForProject() > 0;
  } else {
    return;
  }
  view_.assignEnabled = true;
  MarkRow(view_.selectedItem, false);
}

// Sends what Assign collected: the applications in mode 5, or the final decision on one project in
// mode 6.
void SiteClient::EntryMsg() {
  const std::string& name = memberData_[kName];
  if (funcMode_ == 5) {
    SiteRequest r = Request("joinyourpj");
    // The number has to agree with the count of lines added below it.
    r.Field("MsgNum:", static_cast<long long>(applications_.size()));
    for (const auto& line : applications_) r.Raw(line + "\r\n");
    if (!Exchange(r)) return;
    ClearMemo();
    if (ReplyStartsWith("igotmsg:")) {
      BrowserView();
      view_.listPanel = false;
      Memo(name + "様へ");
      Memo("");
      // Eight is the length of "igotmsg:", so "igotmsg:2" leaves "2". The same goes for 12 and
      // "irepliedall:" further down.
      Memo("送付いただいた [ " + ReplyUtf8().substr(8) + " 通 ] のＰＪ参加申込を受付ました。");
      Memo("");
      Memo("後日、ＰＪ参加募集者からの伝言をお待ちください。");
      // The applications are cleared after the site has confirmed them; after a refusal they
      // remain and can be sent again.
      applications_.clear();
      view_.cancelEnabled = false;
      view_.assignEnabled = true;
    } else {
      Memo(name + "様へ");
      Memo("");
      Memo("何らかの理由によりＰＪ参加申込の受付ができませんでした。");
      Memo("");
      Memo("Ｖボルタ管理部にお問い合わせください。");
    }
    return;
  }
  if (funcMode_ != 6) return;
  std::vector<std::string> lines;
  std::string trail;
  // Goes through the applicants of the current project: nominated ones add a line, and nominated
  // or not, each adds to the trail. With senders "A1>f1" and "A2>f2" and the first one nominated,
  // there is one line and the trail is "f1/f2/".
  for (const auto& m : messages_[0]) {
    if (m.project != pjKey_) continue;
    if (!m.nomination.empty()) lines.push_back(m.nomination);
    trail += After(m.sender, ">") + "/";
  }
  // Without a nomination the decision rejects all applicants, so the user has to confirm it first.
  if (lines.empty()) {
    DialogResult answer = Dialogs().Ask(DialogKind::Warning,
                                        "この " + ProjectNameOf(pjKey_) +
                                            " に参加申込した全員に断り伝言を送ろうとしています？　よろしいですか？",
                                        DialogButtons::YesNo, false);
    if (answer != DialogResult::Yes) return;
  }
  SiteRequest r = Request("assign");
  r.Field("Project:", pjKey_).Field("MsgNum:", static_cast<long long>(lines.size()));
  for (const auto& line : lines) r.Raw(line + "\r\n");
  r.Raw(Sep()).Field("FootPrint:", trail);
  if (!Exchange(r)) return;
  ClearMemo();
  Memo(name + "様へ");
  Memo("");
  if (ReplyStartsWith("irepliedall:")) {
    BrowserView();
    view_.listPanel = false;
    Memo("送付いただいた [ " + ReplyUtf8().substr(12) + " 通 ] で参加者を指名しました。");
    Memo("");
    Memo("後日、仕事依頼を指定されたＰＪ会員からの返答をお待ちください。");
    Memo("");
    Memo("これで、掲載ＰＪの会員指定が終了しました。");
    Memo("同時に、このＰＪ公募はサーバから抹消されました。");
    Memo("また指名されなかった他のＰＪ参加希望者には規定のお断り伝言が送付されました。");
    Memo("");
    Memo("Ｖボルタのご利用ありがとうございました。");
    for (auto& m : messages_[0])
      if (m.project == pjKey_) m.nomination.clear();
    view_.cancelEnabled = false;
    view_.assignEnabled = true;
  } else {
    Memo("何らかの理由により指定された会員への指名伝言の受付ができませんでした。");
    Memo("");
    Memo("Ｖボルタ管理部にお問い合わせください。");
  }
}

void SiteClient::Acknowledge() {
  SiteMessage* m = SelectedMessage();
  if (!m) return;
  pjKey_ = m->project;
  std::string trail;
  // Has to happen before the next step, which cuts the folder off m->file: the comparison needs
  // the part before the slash. "A12_Tower[03/r.htm" then leaves "r.htm" as the target file.
  if (Before(m->file, "/") == pjKey_) trail = After(m->sender, ">") + "/";
  if (Contains(m->file, "/")) m->file = After(m->file, "/");
  SiteRequest r = Request("sayagreed");
  r.Field("Project:", pjKey_).Field("TargetFile:", m->file).Field("FootPrint:", trail);
  if (!Exchange(r)) return;
  BrowserView();
  view_.listPanel = false;
  ClearMemo();
  Memo(memberData_[kName] + "様へ");
  Memo("");
  Memo("Ｖボルタはあなたの伝言了解メッセージを受付ました。");
  Memo("");
  Memo("今回のプロジェクトが成功しますように。");
  Memo("");
  Memo("Ｖボルタ管理部より");
}

void SiteClient::BidSample() {
  if (funcMode_ != 5 && funcMode_ != 6) return;
  SiteRequest r = Request("sample");
  r.Field("IWant:", funcMode_ == 5 ? "entry" : "answer");
  if (!Exchange(r)) return;
  // The sample replaces whatever is in the comment box.
  view_.comment = ReplyUtf8();
}

void SiteClient::PublishProject() {
  ProjectFormSend("final");
  if (!sent_) return;
  // Reset after the sending, which still needed the flag for its style.
  editingProject_ = false;
  BrowserView();
  static const char* const kPeriod[] = {"３日間", "５日間", "１０日間", "６ヶ月後"};
  const std::string& name = memberData_[kName];
  ClearMemo();
  Memo(name + "様へご伝言");
  Memo("");
  Memo("作成されたＰＪ参加者募集内容が正常にサーバ登録されました。");
  Memo("");
  Memo("Ｖボルタ受注登録会員からのＰＪ参加希望がはやくきますように。");
  Memo("公開内容の修正は［公募編集］の作業でいつでもできます。");
  Memo("");
  Memo(std::string("注意ですがこの募集は ") + kPeriod[std::clamp(project_.qzType, 0, 3)] + " に自動的に抹消されます。");
  Memo("もしＰＪ参加応募者の公募を抹消したい場合は　［情報公開］＋［公募編集］　で行ってください。");
  Memo("");
  Memo("再度公開したい場合は　［情報公開］＋［公募作成］　をまた繰り返してください。");
  Memo("");
  Memo("以上、宜しくお願いします。");
}

// ---------------------------------------------------------------- member lists

void SiteClient::CheckOrMembers() {
  // The mode comes first, because MemberListRows filters by it, and ChooseGenreRow later uses it
  // to pick the folder.
  funcMode_ = 4;
  view_.itemCaption = "公開許可の受注者一覧";
  MemberListRows();
}

void SiteClient::CheckOgMembers() {
  funcMode_ = 8;
  view_.itemCaption = "公開許可の発注者一覧";
  MemberListRows();
}

// Lists the members who disclose their resume and belong to the wanted side. They go into the
// first list box, and the second one is hidden.
void SiteClient::MemberListRows() {
  view_.sortPanel = true;
  view_.buttonRows = 1;
  view_.buttonRow = false;
  // Fresh rows arrive in the site's order, so both sort steps are available again.
  sortedByPrefecture_ = sortedByTrade_ = false;
  SiteRequest r = Request("checkmembers");
  if (!Exchange(r)) return;
  MemberList list = ParseMemberList(replyText_);
  view_.genreRows.clear();
  view_.itemRows.clear();
  int listed = 0;
  for (const auto& m : list.entries) {
    // '0' stands for disclosure under the real name, '1' for an anonymous one; members with
    // another value are not listed.
    if (m.disclosure != '0' && m.disclosure != '1') continue;
    // Status '2' acts on both sides and therefore appears in both lists.
    bool wanted = funcMode_ == 4 ? (m.status == '1' || m.status == '2') : (m.status == '0' || m.status == '2');
    if (!wanted) continue;
    ++listed;
    char num[16];
    std::snprintf(num, sizeof num, "%03d", listed);
    // The row is data as well as display. The sort methods search it for prefecture and trade
    // names, and ChooseGenreRow reads the disclosure kind and the number after "ID" from it. The
    // blanks set the number apart from the readable part.
    view_.genreRows.push_back("No." + std::string(num) + "   " + PrefectureOfMember(m.number) + "   " +
                              (m.disclosure == '0' ? "実名" : "匿名") + "   " + ProTech(IntOr(m.genre, -1)) +
                              (m.number == userId_ ? " <これは貴殿です>" : "") + std::string(60, ' ') + "ID" + m.number);
  }
  // Entries parsed before the break are still shown, and the memo says that the list is
  // incomplete.
  if (!list.ok) Memo("★　会員の一覧を最後まで読めませんでした。");
  view_.genreCaption = std::string("公開を許可している") + (funcMode_ == 4 ? "受注者" : "発注者") + " ( " +
                       std::to_string(listed) + " 名) のリスト";
  view_.listPanel = true;
  view_.genreList = true;
  view_.itemList = false;
}

// The order of the keys is the order of the groups. Most names are shortened, but "京都府" has to
// stay whole: "京都" is also contained in "東京都" and would match Tokyo rows.
const std::vector<std::string>& PrefectureSortKeys() {
  static const std::vector<std::string> keys = {
      "北海", "青森", "岩手", "宮城", "秋田", "山形", "福島", "東京", "神奈", "埼玉", "千葉", "茨城",
      "栃木", "群馬", "山梨", "新潟", "長野", "富山", "石川", "福井", "愛知", "岐阜", "静岡", "三重",
      "大阪", "兵庫", "京都府", "滋賀", "奈良", "和歌", "鳥取", "島根", "岡山", "広島", "山口", "徳島",
      "香川", "愛媛", "高知", "福岡", "佐賀", "長崎", "熊本", "大分", "宮崎", "鹿児", "沖縄"};
  return keys;
}

std::vector<std::string> TradeSortKeys() {
  std::vector<std::string> keys;
  for (int g = 0; g < kGenreCount; ++g) keys.push_back(ProTech(g));
  return keys;
}

// Moves rows together by key without changing their order within a group. A row goes to the first
// key it contains, and rows without a match follow at the end. Rows "b1", "a1", "x", "b2" with
// keys "a", "b" become "a1", "b1", "b2", "x".
std::vector<std::string> GroupRows(const std::vector<std::string>& rows, const std::vector<std::string>& keys) {
  std::vector<std::string> rest = rows;
  std::vector<std::string> out;
  for (const auto& key : keys) {
    std::vector<std::string> keep;
    // Matched rows are moved out and the others kept for the next key, so no row can be listed
    // twice.
    for (auto& row : rest) (Contains(row, key) ? out : keep).push_back(std::move(row));
    rest = std::move(keep);
  }
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

// Sorts inside existing groups. The rows have to be grouped by the outer keys already, in the same
// key order, because one pass takes the run of neighbouring rows for each key. Rows "T1 b", "T1
// a", "T2 b" with inner keys "a", "b" become "T1 a", "T1 b", "T2 b".
std::vector<std::string> GroupWithinGroups(const std::vector<std::string>& rows, const std::vector<std::string>& outer,
                                           const std::vector<std::string>& inner) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  for (const auto& key : outer) {
    std::vector<std::string> group;
    while (pos < rows.size() && Contains(rows[pos], key)) group.push_back(rows[pos++]);
    auto sorted = GroupRows(group, inner);
    out.insert(out.end(), sorted.begin(), sorted.end());
  }
  // Rows after the last matched group belong to no outer key and keep their order at the end.
  out.insert(out.end(), rows.begin() + static_cast<std::ptrdiff_t>(pos), rows.end());
  return out;
}

// The first sort sets the outer groups and the second one orders rows inside them, so trade
// followed by prefecture gives prefectures within trades. Once both have run, further clicks do
// nothing until MemberListRows loads a new list.
void SiteClient::SortByPrefecture() {
  if (sortedByPrefecture_ && sortedByTrade_) return;
  view_.genreRows = sortedByTrade_ ? GroupWithinGroups(view_.genreRows, TradeSortKeys(), PrefectureSortKeys())
                                   : GroupRows(view_.genreRows, PrefectureSortKeys());
  sortedByPrefecture_ = true;
}

// The counterpart of SortByPrefecture with the keys exchanged; after a prefecture sort it arranges
// the trades within each prefecture.
void SiteClient::SortByTrade() {
  if (sortedByPrefecture_ && sortedByTrade_) return;
  view_.genreRows = sortedByPrefecture_ ? GroupWithinGroups(view_.genreRows, PrefectureSortKeys(), TradeSortKeys())
                                        : GroupRows(view_.genreRows, TradeSortKeys());
  sortedByTrade_ = true;
}

}  // namespace mirn::site
