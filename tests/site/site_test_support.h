#pragma once
// Replies of the fake site and a client session on it, shared by the site
// client's tests.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/text.h"
#include "site/fake_site.h"
#include "site/site_client.h"

namespace mirn::site::test {

// A text as the site sends it, in CP932.
inline std::string Sj(const std::string& utf8) { return ToCp932(utf8); }

// key + value + "\;"
inline std::string F(const std::string& key, const std::string& value) { return key + value + "\\;"; }

// The member keys of a login reply.
inline std::string MemberKeys(const std::string& name = "山田太郎", const std::string& regId = "KM0001") {
  return F("登録日付:", "20260105") + F("郵便番号:", "860-0001") + F("住所1:", "熊本市") + F("住所2:", "中央区1-1") +
         F("会社名:", "ソ建設") + F("電話番号:", "096-000-0000") + F("FAX番号:", "096-000-0001") +
         F("E_MailText:", "y@example.jp") + F("登録者名:", name) + F("略称:", "ヤマダ") + F("登録ID:", regId);
}

inline std::string Message(int i, const std::string& from, const std::string& size, const std::string& file,
                           const std::string& label, const std::string& content) {
  const std::string n = std::to_string(i);
  return F(n + "msgFrom:", from) + F(n + "msgFileSize2:", size) + F(n + "msgFile1:", file) +
         F(n + "msgFileSize1:", label) + F(n + "msgContent:", content);
}

// A login reply with six messages: two applications for ビーダ工事 and one
// for 配管工事 (genre 12), one for 別件 (genre 1), a reply on the contractor
// side (genre 7) and a notice.
inline std::string LoginWithMessages() {
  return "OK" + MemberKeys() + F("PosInQZ:", "2") + F("State:", "1") + F("Career:", "07: 積算") + F("OK:", "6") +
         F("1msgDate:", "20261201") +
         Message(1, "FO0002", "111", "KM0001_ビーダ工事[12/FO0002real.htm", "申込", "よろしく") +
         Message(2, "FO0003", "222", "KM0001_ビーダ工事[12/FO0003real.htm", "申込", "参加希望") +
         Message(3, "KG0009", "333", "KG0009_基礎工事[7/KG0009real.htm", "返答", "x指名します") +
         Message(4, "AD0000", "0", "sorry", "", "メンテナンスのお知らせ") +
         Message(5, "FO0004", "444", "KM0001_別件[1/FO0004real.htm", "申込", "別件です") +
         Message(6, "FO0005", "555", "KM0001_配管工事[12/FO0005handle.htm", "申込", "配管なら");
}

// The client's limit in these tests: no answer of the fake site comes near
// it, however busy the machine.
constexpr int kSessionTimeoutMs = 60000;

// A client on a fake site answering `script`, its login store in memory.
struct Session {
  explicit Session(std::vector<Answer> script, int timeoutMs = kSessionTimeoutMs)
      : site(std::move(script)), transport(timeoutMs), client(transport, store) {
    client.SetBaseUrl(site.BaseUrl());
    client.SetToday([] { return std::string("2026/12/14"); });
  }
  void Start() {
    client.Show();
    client.ChooseRegion(0);
  }
  MemoryStore store;
  FakeSite site;
  QtSiteTransport transport;
  SiteClient client;
};

inline bool MemoHas(SiteClient& c, const std::string& line) {
  const auto& memo = c.view().memo;
  return std::find(memo.begin(), memo.end(), line) != memo.end();
}

inline bool MemoMentions(SiteClient& c, const std::string& part) {
  for (const auto& line : c.view().memo)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace mirn::site::test
