// Hostile and odd replies of the site against a fake site on 127.0.0.1: a
// login's message count far past what the store holds, reply bodies past the
// size limit (streamed, so the test itself stays small), and a membership
// reply holding the member number alone.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include "platform/text.h"
#include "site/fake_site.h"
#include "site/site_client.h"
#include "site/site_test_support.h"
#include "support/scoped_dialogs.h"

namespace mirn::site {
namespace {

using test::Answer;
using test::F;
using test::MemoHas;
using test::Session;

// Peak resident size of this process so far, in MB.
long PeakMb() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024;
}

// A login reply with the message count `count` and 45 messages: 1..25 on
// the orderer side (genre 7), 26..45 on the contractor side (genre 12).
std::string LoginWith45Messages(const std::string& count) {
  std::string reply = "OK" + test::MemberKeys() + F("OK:", count) + F("1msgDate:", "20261201");
  for (int i = 1; i <= 45; ++i) {
    const std::string n = std::to_string(i);
    if (i <= 25)
      reply += test::Message(i, "FO" + n, n, "KM0001_ビーダ工事[7/FO" + n + "real.htm", "申込", "申込" + n);
    else
      reply += test::Message(i, "KG" + n, n, "KG0009_基礎工事[12/KG" + n + "real.htm", "返答", "x返答" + n);
  }
  return reply;
}

TEST(SiteDamagedReply, TheMessageCountIsBoundedByWhatTheStoreHolds) {
  // Messages 1..min(count, 40) are read; each side keeps 20; the rest of the
  // count is reported as not taken.
  struct Case {
    const char* count;
    std::size_t side0, side1;
    long long left;  // 0: no line
  } cases[] = {
      {"20", 20, 0, 0},                   // 1..20 all orderer side
      {"45", 20, 15, 10},                 // 1..20 kept, 21..25 over 20 (5); 26..40 kept (15); 41..45 unread (5)
      {"1000000", 20, 15, 999965},        // 5 over + (1000000 - 40) unread
      {"50000000", 20, 15, 49999965},     // 5 + (50000000 - 40)
      {"9999999999", 20, 15, 9999999964}, // past 32 bits: 5 + (9999999999 - 40) = 5 + 9999999959
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    Session s({{LoginWith45Messages(c.count)}});
    s.store.values["B00_01"] = "KM0001";
    s.Start();
    s.client.view().password1 = "pass";
    s.client.Login();
    ASSERT_EQ(s.client.Messages(0).size(), c.side0);
    ASSERT_EQ(s.client.Messages(1).size(), c.side1);
    EXPECT_EQ(s.client.Messages(0).back().content, "申込20");
    if (c.side1) {
      EXPECT_EQ(s.client.Messages(1).front().content, "返答26");  // without its side mark
      EXPECT_EQ(s.client.Messages(1).back().content, "返答40");
    }
    EXPECT_EQ(s.client.GenreCount(0, 7), static_cast<int>(c.side0));
    EXPECT_EQ(s.client.GenreCount(1, 12), static_cast<int>(c.side1));
    EXPECT_TRUE(MemoHas(s.client, "今回 " + std::to_string(c.side0 + c.side1) + " 通の伝言があります。"));
    const std::string left = "★　ほかに " + std::to_string(c.left) +
                             " 通の伝言がありましたが、受け取れませんでした（伝言は発注者・受注者サイド各 20 通まで）。";
    EXPECT_EQ(MemoHas(s.client, left), c.left > 0);
    EXPECT_TRUE(MemoHas(s.client, "以上です。"));
  }
}

TEST(SiteDamagedReply, AReplyPastTheSizeLimitIsRefusedAsItArrives) {
  const std::string login = "OK" + test::MemberKeys() + F("OK:", "0");
  const auto loginBytes = static_cast<std::int64_t>(ToCp932(login).size());
  constexpr std::int64_t k200Mb = 200ll * 1024 * 1024;
  struct Case {
    const char* name;
    std::int64_t fill;  // filler after the login reply
    bool declareLength;
    bool taken;
  } cases[] = {
      {"200 MB, length declared", k200Mb, true, false},
      {"200 MB, length not declared", k200Mb, false, false},
      {"one byte past the limit", kMaxReplyBytes - loginBytes + 1, false, false},
      {"exactly the limit", kMaxReplyBytes - loginBytes, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Answer answer{login};
    answer.fill = c.fill;
    answer.declareLength = c.declareLength;
    Session s({answer});
    s.store.values["B00_01"] = "KM0001";
    s.Start();
    s.client.view().password1 = "pass";
    const long before = PeakMb();
    s.client.Login();
    s.site.Wait();
    // Taking the whole 200 MB body cost over 400 MB; a refused one stops at
    // the limit (16 MB and the copies of it).
    EXPECT_LT(PeakMb() - before, 120) << "MB";
    // The client hangs up instead of draining the body (how far the server
    // got depends on the machine's load).
    if (c.fill == k200Mb) {
      EXPECT_LT(s.site.FillSent(), c.fill);
    }
    if (c.taken) {
      EXPECT_TRUE(MemoHas(s.client, "今回お伝えする伝言はありません。"));
      EXPECT_FALSE(s.client.view().loginPanel);
    } else {
      EXPECT_TRUE(MemoHas(s.client, "★　サイトとの交信に失敗しました（応答が 16 MB を超えたため受信を中止しました）。"));
      EXPECT_TRUE(s.client.ReplyText().empty());
      EXPECT_TRUE(s.client.view().loginPanel);  // another try
    }
  }
}

TEST(SiteDamagedReply, TheMemberNumberIsTheFirstFieldWithOrWithoutAnUnderscore) {
  struct Case {
    const char* reply;
    const char* number;
    int nextMode;  // at the next start
  } cases[] = {
      {"OKTK0009", "TK0009", 1},
      {"OKTK0009_2026/12/14_X", "TK0009", 1},
      {"OK", "", 0},  // no number at all: still an applicant
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    Session s({{c.reply}});
    s.Start();
    ASSERT_EQ(s.client.FuncMode(), 0);
    mirn::test::ScopedDialogs dialogs;
    s.client.application() = {"860-0001", "熊本県", "熊本市", "1-1", "", "", "", "山田", "096", "", "", "pw", "ヤマダ"};
    s.client.MsgSend();
    EXPECT_EQ(s.client.UserId(), c.number);
    EXPECT_EQ(s.client.view().memCode, std::string("会員番号：") + c.number);
    EXPECT_TRUE(MemoHas(s.client, "山田様へ入会申込み受け付けました"));

    Session next({});
    next.store.values = s.store.values;
    next.Start();
    EXPECT_EQ(next.client.FuncMode(), c.nextMode);
    EXPECT_EQ(next.client.UserId(), c.number);
    EXPECT_EQ(next.client.view().loginPanel, c.nextMode == 1);
  }
}

}  // namespace
}  // namespace mirn::site
