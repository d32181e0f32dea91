// The site client's engine against a fake site on 127.0.0.1: login modes
// and the login store, the message store, failed exchanges, the address and
// proxy rules, and refused values.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/settings.h"
#include "platform/text.h"
#include "site/fake_site.h"
#include "site/site_client.h"
#include "site/site_test_support.h"
#include "support/scoped_dialogs.h"

namespace mirn::site {
namespace {

using test::Answer;
using test::F;
using test::FakeSite;
using test::MemoHas;
using test::MemoMentions;
using test::MemoryStore;
using test::Session;


// The mode comes from the shape of the value stored under "B00_01": nothing gives 0, a bare member
// number gives 1, a number followed by an underscore and a date gives 2. UserId() is the part
// before the underscore, so "KM0001_2026/01/05" yields "KM0001".
TEST(SiteLogin, ModesFollowTheStoredMemberNumber) {
  struct Case {
    const char* stored;
    int mode;
    const char* userId;
    bool loginPanel;
  } cases[] = {{nullptr, 0, "", false}, {"KM0001", 1, "KM0001", true}, {"KM0001_2026/01/05", 2, "KM0001", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "nothing");
    Session s({});
    // The store is filled before Start(), because Start() runs Show() and ChooseRegion(0), after
    // which mode and user are expected to be settled. In the first case the key must be absent
    // altogether, so it is not set to an empty text.
    if (c.stored) s.store.values["B00_01"] = c.stored;
    s.Start();
    EXPECT_EQ(s.client.FuncMode(), c.mode);
    EXPECT_EQ(s.client.UserId(), c.userId);
    EXPECT_EQ(s.client.view().loginPanel, c.loginPanel);
    if (c.mode == 0) {
      EXPECT_EQ(s.client.view().memo.front(), "★　ボルタへようこそ　★");
      EXPECT_EQ(s.client.view().registryCaption, "入会申込");
    } else {
      EXPECT_EQ(s.client.view().memo, (std::vector<std::string>{"", "★　［サイト入場］ボタンをクリックして下さい。　★"}));
    }
    EXPECT_TRUE(s.site.Bodies().empty());  // the check sends nothing
  }
}

TEST(SiteLogin, KeptPasswordIsSentAndANewOneIsUsedAfterwards) {
  // The script is used in order: the first answer serves Login(), the second, a project list
  // announcing zero entries, serves EditManWanted().
  Session s({{"OK" + test::MemberKeys() + F("PosInQZ:", "0") + F("State:", "1") + F("Career:", "07: 積算") + F("OK:", "0")},
             {"0?"}});
  s.store.values["B00_01"] = "KM0001_2026/01/05";
  s.store.values["B00_02"] = "pass";
  s.store.values["B00_05"] = "";
  s.Start();
  // The panel shows only a mask; the request checked below still carries the real "pass".
  EXPECT_EQ(s.client.view().password1, "****");
  EXPECT_TRUE(s.client.view().savePassword);
  // A new password travels beside the old one in the login request. Once the login succeeds it
  // replaces the old one both in the running client and, as the save box is ticked, in the store.
  s.client.newPassword() = "neu";
  s.client.Login();
  EXPECT_EQ(s.client.Password(), "neu");
  EXPECT_EQ(s.store.values["B00_02"], "neu");
  EXPECT_FALSE(s.client.view().loginPanel);
  EXPECT_EQ(s.client.view().memName, "会員名称：山田太郎");
  EXPECT_EQ(s.client.view().memStatus, "登録形態：発注サイド");
  // The reply's "07: 積算" loses its genre number on the way to the panel.
  EXPECT_EQ(s.client.view().memProTech, "登録分野：積算");
  EXPECT_TRUE(MemoHas(s.client, "今回お伝えする伝言はありません。"));
  s.client.EditManWanted();
  auto bodies = s.site.Bodies();
  // ASSERT rather than EXPECT, since the lines below index both bodies.
  ASSERT_EQ(bodies.size(), 2u);
  // Whole bodies are compared as CP932 bytes, so the order of the fields counts too, with RegStr
  // last. The date stored behind the member number is not sent.
  EXPECT_EQ(bodies[0], ToCp932("iwanna:freeme\\;RegUserID:KM0001\\;NewUserID:KM0001\\;RegPassWord:pass\\;"
                               "NewPassWord:neu\\;RegStr:B00\\;"));
  EXPECT_EQ(bodies[1], ToCp932("iwanna:checkmypjs\\;UserID:KM0001\\;PassWord:neu\\;RegStr:B00\\;"));
  // None of the login values reached the settings file.
  std::ifstream in(settings::SettingsFile());
  // The whole settings file is read as one text, so a login value is found under whatever key it
  // might stand.
  std::stringstream text;
  text << in.rdbuf();
  for (const char* secret : {"KM0001", "pass", "neu"}) EXPECT_EQ(text.str().find(secret), std::string::npos) << secret;
}

TEST(SiteLogin, UncheckingTheSaveBoxForgetsThePassword) {
  Session s({{"OK" + test::MemberKeys() + F("OK:", "0")}});
  s.store.values["B00_01"] = "KM0001";
  s.store.values["B00_02"] = "pass";
  s.Start();
  // This has to follow Start(), which ticks the box when a password is stored, as the test above
  // shows.
  s.client.view().savePassword = false;
  s.client.Login();
  // count() leaves the map as it is; operator[] would insert the very key that must be gone.
  EXPECT_EQ(s.store.values.count("B00_02"), 0u);
  EXPECT_EQ(s.client.Password(), "pass");  // still used for this run
}

TEST(SiteLogin, NothingIsKeptWithoutASecretService) {
  const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // The value is copied because the pointer from getenv may no longer be valid once the variable
  // is changed. The pointer itself then serves only to tell "was set" from "was not set".
  std::string saved = old ? old : "";
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  KeyringLoginStore keyring;
  EXPECT_FALSE(keyring.Available());
  EXPECT_FALSE(keyring.Write("B00_01", "KM0001"));
  EXPECT_FALSE(keyring.Read("B00_01"));
  // Session always brings a MemoryStore, so the parts are put together by hand here around the
  // real keyring store. Show() and ChooseRegion(0) below are what Session::Start() does.
  FakeSite site({});
  QtSiteTransport transport;
  SiteClient client(transport, keyring);
  client.SetBaseUrl(site.BaseUrl());
  client.Show();
  client.ChooseRegion(0);
  EXPECT_EQ(client.FuncMode(), 0);
  EXPECT_FALSE(client.view().saveBoxEnabled);
  EXPECT_TRUE(MemoMentions(client, "保存されません"));
  // The environment belongs to the whole process, so later tests need the old value back. Only
  // EXPECT checks stand above; a failing ASSERT would return and skip this line.
  if (old) ::setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
}

TEST(SiteLogin, MessagesGoToTheirSideAndGenre) {
  Session s({{test::LoginWithMessages()}});
  s.store.values["B00_01"] = "KM0001";
  s.Start();
  s.client.view().password1 = "pass";
  s.client.Login();
  // Six messages arrive: 1, 2, 5 and 6 go to side 0, message 3 with its leading "x" goes to side
  // 1, and the notice, message 4, goes to neither list.
  ASSERT_EQ(s.client.Messages(0).size(), 4u);
  ASSERT_EQ(s.client.Messages(1).size(), 1u);
  EXPECT_EQ(s.client.Messages(1)[0].content, "指名します");  // without its side mark
  // The sender joins msgFrom and msgFileSize2 of message 1, "FO0002" and "111". The project is its
  // file name up to the slash, with the genre after the bracket.
  EXPECT_EQ(s.client.Messages(0)[0].sender, "FO0002>111");
  EXPECT_EQ(s.client.Messages(0)[0].project, "KM0001_ビーダ工事[12");
  EXPECT_EQ(s.client.Messages(0)[0].date, "20261201");
  // Messages 1, 2 and 6 carry genre 12, although they belong to two projects.
  EXPECT_EQ(s.client.GenreCount(0, 12), 3);
  EXPECT_EQ(s.client.GenreCount(0, 1), 1);
  EXPECT_EQ(s.client.GenreCount(1, 7), 1);
  // The total of 6 includes the notice, which is listed apart from the sides. Projects stand in
  // order of first arrival (messages 1, 5, 6), and both ビーダ工事 messages fall into one line with the
  // count 2. The date is the fixed one Session passes to SetToday().
  const std::vector<std::string> expected = {
      "",
      std::string(22, ' ') + "2026/12/14",
      "山田太郎 様",
      "",
      "今回 6 通の伝言があります。",
      "",
      "伝言の内訳は・・・",
      "",
      "☆ メンテナンスのお知らせ",
      "",
      "発注者サイドの",
      "　　★ ビーダ工事について．．．",
      "  　　  ■ 管工事        が 2 通",
      "　　★ 別件について．．．",
      "  　　  ■ 土木          が 1 通",
      "　　★ 配管工事について．．．",
      "  　　  ■ 管工事        が 1 通",
      "受注者サイドの",
      "　　★ 基礎工事について．．．",
      "  　　  ■ 積算          が 1 通",
      "以上です。",
      "",
      "♪重要♪　伝言はできるだけ早いうちにご確認ください。サーバから内容が抹消されることもあります。",
      "",
      "上記 ★印　伝言は ［発注者］→［ＰＪ反応]　あるいは［ＰＪ返答］で詳細を確認します。"};
  EXPECT_EQ(s.client.view().memo, expected);
}

TEST(SiteLogin, AMessageCountThatIsNoNumberIsReported) {
  Session s({{"OK" + test::MemberKeys() + F("OK:", "x")}});
  s.store.values["B00_01"] = "KM0001";
  s.Start();
  s.client.Login();
  EXPECT_TRUE(MemoHas(s.client, "★　伝言の数「x」が読めませんでした。"));
  // An unreadable count must not be taken for zero, which would tell the member that nothing is
  // waiting.
  EXPECT_FALSE(MemoMentions(s.client, "伝言はありません"));
}

TEST(SiteLogin, RefusedRepliesWarn) {
  struct Case {
    const char* reply;
    SiteView::MemoColour colour;
    const char* line;
  } cases[] = {{"wait", SiteView::MemoColour::Green, "現在、貴方様の正式会員への準備中です。"},
               {"NG", SiteView::MemoColour::Red, " ＜警告＞"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    Session s({{c.reply}});
    s.store.values["B00_01"] = "KM0001";
    s.Start();
    s.client.Login();
    EXPECT_EQ(s.client.view().memoColour, c.colour);
    // MemoHas compares whole lines, so the leading space of the warning line is part of the
    // expectation.
    EXPECT_TRUE(MemoHas(s.client, c.line));
    EXPECT_TRUE(s.client.view().loginPanel);  // another try
  }
}

TEST(SiteExchange, FailuresAreReportedAndNeverFollowedBySuccess) {
  struct Case {
    const char* name;
    std::vector<Answer> script;
    bool closedPort;
    const char* failure;
    int timeoutMs;
  } cases[] = {
      // The answer waits five times the client's limit: late on any machine
      // (on a busy one the request may not even be sent in time).
      {"late answer", {{"OK", 200, 1500}}, false, "時間切れ", 300},
      {"closed port", {}, true, "接続できません", test::kSessionTimeoutMs},
      {"server error", {{"OK", 500}}, false, "HTTP 500", test::kSessionTimeoutMs},
      {"redirect", {{"", 302}}, false, "HTTP 302", test::kSessionTimeoutMs},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session s(c.script, c.timeoutMs);
    if (c.closedPort) s.client.SetBaseUrl("http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/");
    s.store.values["B00_01"] = "KM0001_2026/01/05";
    s.Start();
    // MsgSend() acts on what the client is currently doing: after ManWanted() it publishes a
    // project, while for a visitor without a member number it submits the application form.
    s.client.ManWanted();
    s.client.project().name = "新築";
    s.client.MsgSend();  // publish
    const auto& memo = s.client.view().memo;
    EXPECT_TRUE(std::any_of(memo.begin(), memo.end(), [&](const std::string& line) {
      // rfind with position 0 can match only at the start of the line. Prefix and cause must stand
      // in the same line, so a cause mentioned elsewhere in the memo does not count.
      return line.rfind("★　サイトとの交信に失敗しました（", 0) == 0 && line.find(c.failure) != std::string::npos;
    })) << memo.back();
    EXPECT_FALSE(MemoMentions(s.client, "正常にサーバ登録されました"));
    // The "server error" answer has the body "OK", so this also checks that the body of a failed
    // exchange is not kept as a reply.
    EXPECT_TRUE(s.client.ReplyText().empty());
  }
}

TEST(SiteExchange, OnlyHttpsOrLoopbackAddressesAreUsed) {
  struct Case {
    const char* url;
    bool accepted;
  } cases[] = {{"https://vorta.example.jp/", true},  {"http://127.0.0.1:8080/", true}, {"http://localhost/", true},
               {"http://[::1]:99/", true},           {"http://example.com/", false},   {"http://10.0.0.1/", false},
               {"ftp://127.0.0.1/", false},          {"https://user@host.jp/", false}, {"not a url", false}};
  for (const auto& c : cases) EXPECT_EQ(IsAcceptedSiteAddress(c.url), c.accepted) << c.url;

  Session s({});
  // This replaces the fake site's address set by Session's constructor, and must come before
  // Start(), whose memo is checked next.
  s.client.SetBaseUrl("http://example.com/");
  s.store.values["B00_01"] = "KM0001";
  s.Start();
  EXPECT_TRUE(MemoMentions(s.client, "「http://example.com/」は使えません"));
  s.client.Login();
  EXPECT_TRUE(s.site.Bodies().empty());
}

TEST(SiteExchange, ProxyFieldsAreUsedAsTheyStand) {
  // The fake site plays the proxy; the site itself is not reachable.
  Session s({{"0?"}});
  const int closed = test::ClosedPort();
  s.client.SetBaseUrl("http://127.0.0.1:" + std::to_string(closed) + "/");
  s.store.values["B00_01"] = "KM0001_2026/01/05";
  s.store.values["B00_05"] = "127.0.0.1";
  // "B00_05" holds the proxy's host and "B00_06" its port, kept as text.
  s.store.values["B00_06"] = std::to_string(s.site.Port());
  s.Start();
  EXPECT_EQ(s.client.proxyHost(), "127.0.0.1");
  s.client.EditManWanted();
  auto lines = s.site.RequestLines();
  ASSERT_EQ(lines.size(), 1u);
  // A client names the full address in the request line only when talking to a proxy; a direct
  // request would carry just the path.
  EXPECT_EQ(lines[0], "POST http://127.0.0.1:" + std::to_string(closed) + "/cgi-bin/VTHost.dll?clientread HTTP/1.1");
  EXPECT_TRUE(MemoMentions(s.client, "現在あなたが公開募集しているＰＪ"));
  // Cleared fields switch the proxy off: the next exchange goes to the site itself.
  s.client.proxyHost().clear();
  s.client.proxyPort().clear();
  s.client.EditManWanted();
  EXPECT_TRUE(MemoMentions(s.client, "接続できません"));
  // The count still being 1 shows that the second exchange bypassed the proxy and met the closed
  // port.
  EXPECT_EQ(s.site.RequestLines().size(), 1u);
  s.client.proxyHost() = "127.0.0.1";
  s.client.proxyPort() = "abc";
  s.client.EditManWanted();
  EXPECT_TRUE(MemoMentions(s.client, "プロキシのポート番号「abc」が正しくありません"));
}

TEST(SiteExchange, ValuesThatCannotTravelAreRefusedNamingTheField) {
  Session s({});
  s.Start();
  mirn::test::ScopedDialogs dialogs;
  ApplicationForm& a = s.client.application();
  // The third value is the city. It contains the two characters that end a field on the wire, so
  // sending it would cut the value short and spoil the fields after it.
  a = {"860-0001", "熊本県", "熊本市\\;", "1-1", "", "", "", "山田", "096", "", "", "pw", "ヤマダ"};
  s.client.MsgSend();
  EXPECT_TRUE(MemoMentions(s.client, "「City」に送信できない文字"));
  // The city is mended first, so that the next refusal can only concern the organisation.
  a.city = "熊本市";
  a.org = "\xF0\x9F\x8F\x97建設";  // a character CP932 cannot hold
  s.client.MsgSend();
  EXPECT_TRUE(MemoMentions(s.client, "「Org」に送信できない文字"));
  EXPECT_TRUE(s.site.Bodies().empty());
}

TEST(SiteNomination, ProjectKeysAreComparedWhole) {
  // "KM0001_a[1" must not take the trail of "KM0001_a[12".
  Session t({{"OK" + test::MemberKeys() + F("OK:", "2") + F("1msgDate:", "20261201") +
              test::Message(1, "FO0001", "11", "KM0001_a[12/FO0001real.htm", "申込", "12") +
              test::Message(2, "FO0002", "22", "KM0001_a[1/FO0002real.htm", "申込", "1")},
             {"irepliedall:1"}});
  t.store.values["B00_01"] = "KM0001";
  t.Start();
  t.client.Login();
  t.client.ConfirmMsg();
  // Row 1 leads to the genre 1 message alone, as the single item row and the project key below
  // confirm.
  t.client.ChooseGenreRow(1);
  ASSERT_EQ(t.client.view().itemRows.size(), 1u);
  t.client.ChooseItemRow(0);
  EXPECT_EQ(t.client.PjKey(), "KM0001_a[1");
  t.client.view().comment = "c";
  t.client.Assign();
  t.client.EntryMsg();
  auto bodies = t.site.Bodies();
  ASSERT_EQ(bodies.size(), 2u);
  // The shorter key is a prefix of the other, so a prefix search would match both messages.
  // FootPrint must hold only "22", the size from message 2, and VTMem its sender; "11" or FO0001
  // would come from the wrong project.
  EXPECT_EQ(bodies[1], ToCp932("iwanna:assign\\;UserID:KM0001\\;PassWord:\\;Project:KM0001_a[1\\;MsgNum:1\\;"
                               "VTMem:FO0002\\;msgcontent:c\\;BidState:0\\;\r\n\\;FootPrint:22/\\;RegStr:B00\\;"));
}

TEST(SiteApplication, MissingRequiredFieldsAreAskedFor) {
  Session s({});
  s.Start();
  mirn::test::ScopedDialogs dialogs;
  // The expected dialog is registered before MsgSend(), which raises it.
  dialogs->Expect(DialogResult::Ok, "必要事項が記入されていません。＊印の項目は必ず入力してください！");
  s.client.application().zip = "860-0001";
  s.client.MsgSend();
  EXPECT_EQ(s.client.view().mainPage, s.site.BaseUrl() + "vortacopy.htm");
  EXPECT_TRUE(s.site.Bodies().empty());
}

}  // namespace
}  // namespace mirn::site
