// The site's wire form: aligned searches and values of the replies, request
// texts as CP932 bytes, the list replies and the code tables.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "site/site_client.h"
#include "site/site_protocol.h"
#include "site/site_test_support.h"

namespace mirn::site {
namespace {

using test::Sj;

TEST(SitePosSearch, FindsOnlyOccurrencesOnCharacterBoundaries) {
  // "ソ" is 83 5C and "ー" is 81 5B: their trail bytes are "\" and "[".
  struct Case {
    const char* name;
    std::string sub, s;
    std::size_t pos;
  } cases[] = {
      {"plain", "b", "abc", 2},
      {"absent", "x", "abc", 0},
      {"empty sub", "", "abc", 0},
      {"empty text", "a", "", 0},
      {"trail byte only", "\\", Sj("ソ"), 0},
      {"trail byte, then a real one", "\\", Sj("ソ") + "\\", 3},
      {"separator after a trail backslash", "\\;", Sj("ソ;x\\;"), 5},
      {"bracket inside ー", "[", Sj("ー[") , 3},
      {"double-byte sub", Sj("ソ"), "a" + Sj("ソ"), 2},
      // The key's bytes straddle two characters ("ｱ" is single-byte).
      {"key across characters", Sj("\x5C" "A"), Sj("ソA"), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(PosSearch(c.sub, c.s), c.pos) << c.name;
}

TEST(SiteReadRecvText, ReadsValuesByKey) {
  // The key's "X" first occurs as the trail byte of the double-byte 83 58.
  std::string reply;
  reply += "\x83\x58:junk\\;";
  reply += "X:real\\;";
  EXPECT_EQ(ReadRecvText(reply, "X:"), "real");

  const std::string sj = Sj("A:ソ;x\\;B:\\;C:値\\;");
  EXPECT_EQ(ReadRecvText(sj, "A:"), "ソ;x");  // its trail backslash is no separator
  EXPECT_EQ(ReadRecvText(sj, "B:"), "");      // empty on the wire
  EXPECT_EQ(ReadRecvText(sj, "C:"), "値");
  EXPECT_EQ(ReadRecvText(sj, "D:"), "");      // absent
  EXPECT_EQ(ReadRecvText(Sj("E:no end"), "E:"), "");

  // The value and its separator must lie within the 999 bytes after the key.
  const std::string v997(997, 'v');
  EXPECT_EQ(ReadRecvText("K:" + v997 + "\\;", "K:"), v997);
  EXPECT_EQ(ReadRecvText("K:" + v997 + "w\\;", "K:"), "");
  EXPECT_EQ(ReadRecvText(Sj("登録者名:山田\\;"), "登録者名:"), "山田");
}

TEST(SiteRequest, BodiesAreCp932WithTheBlockAppended) {
  SiteRequest r("freeme");
  r.Field("RegUserID:", "KM0001").Field("RegPassWord:", "パス").Field("MsgNum:", 2).Raw("line\r\n");
  EXPECT_EQ(r.Body("B00"), Sj("iwanna:freeme\\;RegUserID:KM0001\\;RegPassWord:パス\\;MsgNum:2\\;line\r\nRegStr:B00\\;"));
  EXPECT_FALSE(r.RefusedField());

  SiteRequest bad("uniqueid");
  bad.Field("Zip:", "1").Field("City:", "a\\;b").Field("Name:", "x");
  EXPECT_EQ(bad.RefusedField(), "City");
  SiteRequest emoji("uniqueid");
  emoji.Field("Zip:", "1").Field("Org:", "株式会社\xF0\x9F\x98\x80");
  EXPECT_EQ(emoji.RefusedField(), "Org");
  SiteRequest fine("uniqueid");
  fine.Field("Org:", "ソ;");  // a trail backslash is no separator
  EXPECT_FALSE(fine.RefusedField());
}

TEST(SiteLists, ProjectListKeepsNamesWithTrailBytesWhole) {
  // "ー" ends in "[" and "ダ" in "_": both must stay inside the name.
  const std::string reply = Sj("2?ビーダ工事-12]KM0001_2026/12/01?基礎-7]FO0002_a_b?");
  ProjectList l = ParseProjectList(reply);
  ASSERT_TRUE(l.ok);
  EXPECT_EQ(l.count, 2);
  ASSERT_EQ(l.entries.size(), 2u);
  EXPECT_EQ(l.entries[0].name, "ビーダ工事");
  EXPECT_EQ(l.entries[0].genre, "12");
  EXPECT_EQ(l.entries[0].owner, "KM0001");
  EXPECT_EQ(l.entries[0].tail, "2026/12/01");
  EXPECT_EQ(l.entries[0].Record(), "ビーダ工事?12_KM0001[2026/12/01]");
  EXPECT_EQ(l.entries[1].tail, "a_b");
  EXPECT_FALSE(ParseProjectList(Sj("x?")).ok);
  EXPECT_EQ(ParseProjectList(Sj("0?")).entries.size(), 0u);
}

TEST(SiteLists, MemberListEntries) {
  MemberList l = ParseMemberList(Sj("3\\KM0001=1210xFO0002=0701yHKKT03=2822z"));
  ASSERT_TRUE(l.ok);
  ASSERT_EQ(l.entries.size(), 3u);
  EXPECT_EQ(l.entries[0].number, "KM0001");
  EXPECT_EQ(l.entries[0].genre, "12");
  EXPECT_EQ(l.entries[0].status, '1');
  EXPECT_EQ(l.entries[0].disclosure, '0');
  EXPECT_EQ(l.entries[2].disclosure, '2');
  // More announced than sent: the entries read so far stay.
  MemberList cut = ParseMemberList(Sj("2\\KM0001=1210x"));
  EXPECT_FALSE(cut.ok);
  EXPECT_EQ(cut.entries.size(), 1u);
  // The later code of the table wins: HK and KT give 京都府.
  EXPECT_EQ(PrefectureOfMember("HKKT03"), "京都府");
  EXPECT_EQ(PrefectureOfMember("ZZ01"), "");
}

TEST(SiteCodes, GenresArePaddedToFourteenBytes) {
  EXPECT_EQ(ProTech(12), "管工事        ");
  EXPECT_EQ(Cp932Length(ProTech(22)), 14u);  // half-width kana count one byte
  EXPECT_EQ(ProTech(29), "");
  EXPECT_EQ(ProTech(-1), "");
  EXPECT_EQ(GenreItem(7), "07: 積算");
  EXPECT_EQ(RegionBlocks().size(), 9u);
  EXPECT_EQ(RegionBlocks()[8].areas.size(), 5u);
  EXPECT_EQ(Prefectures().size(), 47u);
  EXPECT_EQ(PrefectureNames().size(), 47u);
}

TEST(SiteSorting, GroupsKeepUnmatchedRowsAfterTheGroups) {
  const std::vector<std::string> rows = {"a 東京都 x", "b 京都府 y", "c 不明 x", "d 東京都 y", "e 大阪府 x"};
  EXPECT_EQ(GroupRows(rows, PrefectureSortKeys()),
            (std::vector<std::string>{"a 東京都 x", "d 東京都 y", "e 大阪府 x", "b 京都府 y", "c 不明 x"}));
  auto grouped = GroupRows(rows, PrefectureSortKeys());
  EXPECT_EQ(GroupWithinGroups(grouped, PrefectureSortKeys(), {"y", "x"}),
            (std::vector<std::string>{"d 東京都 y", "a 東京都 x", "e 大阪府 x", "b 京都府 y", "c 不明 x"}));
}

}  // namespace
}  // namespace mirn::site
