/*
 * Turns requests into the CP932 bytes the site reads, takes its replies apart, and holds the code
 * tables behind both. A request gathers its parts in UTF-8, and Body() encodes them in one step.
 * RefusedField() has to be asked before that, because Body() encodes whatever it is given. Replies
 * are cut up while still CP932: the searches there go through FindAligned, so a trail byte is not
 * taken for a separator, and text pieces become UTF-8 after the cut. The small helpers at the end
 * search UTF-8 text by plain bytes.
 */
#include "site/site_protocol.h"

#include <charconv>

#include "platform/text.h"

namespace mirn::site {
namespace {

// 0 single byte, 1 lead byte, 2 trail byte of a double-byte character.
std::vector<std::uint8_t> ByteClasses(std::string_view s) {
  // Bytes default to class 0, so a lead byte that ends the string, with no trail byte after it,
  // counts as a single byte instead of reading past the end.
  std::vector<std::uint8_t> out(s.size(), 0);
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (IsCp932LeadByte(static_cast<std::uint8_t>(s[i])) && i + 1 < s.size()) {
      out[i] = 1;
      out[++i] = 2;
    }
  }
  return out;
}

// Aligned search in CP932 bytes from byte offset `from`; npos when none.
std::size_t FindAligned(std::string_view s, std::string_view sub, const std::vector<std::uint8_t>& sClass,
                        const std::vector<std::uint8_t>& subClass, std::size_t from = 0) {
  if (sub.empty()) return std::string_view::npos;
  // A byte match counts when its classes agree too. The character 表 is 95 5C in CP932, so in 95 5C
  // 3B the bytes of "\;" match at offset 1, but the class there is 2 and not 0, and the search
  // goes on one byte later. sClass must belong to this same s.
  for (std::size_t at = s.find(sub, from); at != std::string_view::npos; at = s.find(sub, at + 1)) {
    bool aligned = true;
    for (std::size_t k = 0; k < sub.size() && aligned; ++k) aligned = sClass[at + k] == subClass[k];
    if (aligned) return at;
  }
  return std::string_view::npos;
}

std::size_t FindAligned(std::string_view s, std::string_view sub) {
  return FindAligned(s, sub, ByteClasses(s), ByteClasses(sub));
}

// Splits CP932 text at the first aligned sep: before, after (npos-safe).
bool SplitAt(std::string_view s, std::string_view sep, std::string_view& before, std::string_view& after) {
  // s is a copy of the view, so a caller may pass the same variable as s and after, as the list
  // parsers do. Both halves start on a character boundary because the match is aligned.
  std::size_t at = FindAligned(s, sep);
  if (at == std::string_view::npos) {
    before = s;
    after = {};
    return false;
  }
  before = s.substr(0, at);
  after = s.substr(at + sep.size());
  return true;
}

}  // namespace

std::size_t PosSearch(std::string_view sub, std::string_view s) {
  if (sub.empty() || s.empty()) return 0;
  std::size_t at = FindAligned(s, sub);
  // Shifting by one keeps 0 free for "not found".
  return at == std::string_view::npos ? 0 : at + 1;
}

std::string ReadRecvText(std::string_view replyCp932, std::string_view key) {
  const std::string k = ToCp932(key);
  std::size_t p = PosSearch(k, replyCp932);
  if (p == 0) return {};
  // p is 1-based, so p - 1 + k.size() is the first byte after the key. With reply "No:12\;" and
  // key "No:", p is 1, piece is "12\;", q is 3 and the value is "12".
  std::string_view piece = replyCp932.substr(p - 1 + k.size());
  // The cut may fall inside a double-byte character. The lone lead byte then classes as single and
  // cannot complete a separator.
  piece = piece.substr(0, std::min<std::size_t>(piece.size(), 999));
  std::size_t q = PosSearch(kSeparator, piece);
  // 0 means no separator and 1 means an empty value; both give an empty string.
  if (q <= 1) return {};
  return FromCp932(piece.substr(0, q - 1));
}

// Compares the text after a round trip, so whatever the conversion drops or replaces shows up as a
// difference.
bool FitsCp932(std::string_view utf8) { return FromCp932(ToCp932(utf8)) == utf8; }

SiteRequest& SiteRequest::Field(std::string key, std::string value) {
  // An empty key marks raw text: such a part gets no separator in Body() and no check in
  // RefusedField().
  parts_.push_back({std::move(key), std::move(value)});
  return *this;
}

SiteRequest& SiteRequest::Raw(std::string text) {
  parts_.push_back({{}, std::move(text)});
  return *this;
}

std::optional<std::string> SiteRequest::RefusedField() const {
  for (const auto& p : parts_) {
    if (p.key.empty()) continue;  // raw lines are made of checked fields
    if (p.value.find(kSeparator) != std::string::npos || !FitsCp932(p.value)) {
      std::string name = p.key;
      if (!name.empty() && name.back() == ':') name.pop_back();
      return name;
    }
  }
  return std::nullopt;
}

std::string SiteRequest::Body(std::string_view blockCode) const {
  // Command "x", field "No:" with 5 and block "B00" give "iwanna:x\;No:5\;RegStr:B00\;". Raw parts
  // must bring their own separators.
  std::string text = "iwanna:" + command_ + std::string(kSeparator);
  for (const auto& p : parts_) {
    if (p.key.empty()) text += p.value;
    else text += p.key + p.value + std::string(kSeparator);
  }
  text += "RegStr:" + std::string(blockCode) + std::string(kSeparator);
  return ToCp932(text);
}

// ---------------------------------------------------------------- code tables

const std::vector<RegionBlock>& RegionBlocks() {
  // The region combo is filled in this order and hands back its row, so a block's position has to
  // stay equal to the number in its code.
  static const std::vector<RegionBlock> blocks = {
      {"B00", "ボルタ（九州・沖縄）", {"九州・沖縄", "福岡県", "佐賀県", "長崎県", "熊本県", "大分県", "宮崎県", "鹿児島県", "沖縄県"}},
      {"B01", "ボルタ（中国）", {"中国", "鳥取県", "島根県", "岡山県", "広島県", "山口県"}},
      {"B02", "ボルタ（四国）", {"四国", "徳島県", "香川県", "愛媛県", "高知県"}},
      {"B03", "ボルタ（近畿）", {"近畿", "大阪府", "兵庫県", "京都府", "滋賀県", "奈良県", "和歌山県"}},
      {"B04", "ボルタ（東海）", {"東海", "愛知県", "岐阜県", "静岡県", "三重県"}},
      {"B05", "ボルタ（北信越）", {"北信越", "新潟県", "長野県", "富山県", "石川県", "福井県"}},
      {"B06", "ボルタ（関東）", {"関東", "東京都", "神奈川県", "埼玉県", "千葉県", "茨城県", "栃木県", "群馬県", "山梨県"}},
      {"B07", "ボルタ（東北）", {"東北", "青森県", "岩手県", "宮城県", "秋田県", "山形県", "福島県"}},
      {"B08", "ボルタ（北海道）", {"北海道", "道北", "道東", "道央", "道南"}},
  };
  return blocks;
}

namespace {
// The position is the genre number. A new name needs kGenreCount raised with it; a count larger
// than the list would leave null pointers at the end.
const char* const kGenres[kGenreCount] = {
    "総合建設", "土木", "建築", "測量", "設計", "構造計算", "CAD", "積算", "鉄筋", "型枠",
    "仮設", "電気設備", "管工事", "内外装", "解体", "産業廃棄物", "運搬", "現場管理", "現場支援(労務)", "現場支援(事務)",
    "資材(鋼材)", "資材(型枠)", "資材(ｺﾝｸﾘｰﾄ)", "資材(内外装)", "ﾘｰｽ/ﾚﾝﾀﾙ", "物品販売", "ｺﾝﾋﾟｭｰﾀ(ﾊｰﾄﾞ)", "ｺﾝﾋﾟｭｰﾀ(ｿﾌﾄ)", "その他"};
}  // namespace

std::string GenreName(int genre) { return genre >= 0 && genre < kGenreCount ? kGenres[genre] : ""; }

std::string GenreItem(int genre) {
  std::string code = (genre < 10 ? "0" : "") + std::to_string(genre);
  return code + ": " + GenreName(genre);
}

std::string ProTech(int genre) {
  if (genre < 0 || genre >= kGenreCount) return {};
  std::string name = kGenres[genre];
  // Measured in CP932 bytes, not UTF-8: 土木 is 4 bytes there and gets 10 blanks, while 現場支援(労務)
  // already fills 14.
  std::size_t len = Cp932Length(name);
  if (len < 14) name.append(14 - len, ' ');
  return name;
}

const std::vector<Prefecture>& Prefectures() {
  // Order matters to PrefectureOfMember. Names stop at three characters (神奈川, 和歌山, 鹿児島), so they
  // do not all equal those in PrefectureNames(), whose order differs as well.
  static const std::vector<Prefecture> table = {
      {"HK", "北海道"}, {"AM", "青森県"}, {"IT", "岩手県"}, {"MG", "宮城県"}, {"AT", "秋田県"}, {"YG", "山形県"},
      {"FS", "福島県"}, {"TK", "東京都"}, {"KN", "神奈川"}, {"ST", "埼玉県"}, {"CB", "千葉県"}, {"IG", "茨城県"},
      {"TG", "栃木県"}, {"GM", "群馬県"}, {"YN", "山梨県"}, {"NG", "新潟県"}, {"NN", "長野県"}, {"TY", "富山県"},
      {"IK", "石川県"}, {"FI", "福井県"}, {"AC", "愛知県"}, {"GF", "岐阜県"}, {"SO", "静岡県"}, {"ME", "三重県"},
      {"OS", "大阪府"}, {"HG", "兵庫県"}, {"KT", "京都府"}, {"SI", "滋賀県"}, {"NR", "奈良県"}, {"WY", "和歌山"},
      {"TT", "鳥取県"}, {"SN", "島根県"}, {"OY", "岡山県"}, {"HS", "広島県"}, {"YK", "山口県"}, {"TS", "徳島県"},
      {"KR", "香川県"}, {"EH", "愛媛県"}, {"KC", "高知県"}, {"FO", "福岡県"}, {"SA", "佐賀県"}, {"NS", "長崎県"},
      {"KM", "熊本県"}, {"OI", "大分県"}, {"MZ", "宮崎県"}, {"KG", "鹿児島"}, {"ON", "沖縄県"},
  };
  return table;
}

const std::vector<std::string>& PrefectureNames() {
  static const std::vector<std::string> names = {
      "北海道", "青森県", "岩手県", "宮城県", "秋田県", "山形県", "福島県", "茨城県", "栃木県", "群馬県",
      "埼玉県", "千葉県", "東京都", "神奈川県", "新潟県", "富山県", "石川県", "福井県", "山梨県", "長野県",
      "岐阜県", "静岡県", "愛知県", "三重県", "滋賀県", "京都府", "大阪府", "兵庫県", "奈良県", "和歌山県",
      "鳥取県", "島根県", "岡山県", "広島県", "山口県", "徳島県", "香川県", "愛媛県", "高知県", "福岡県",
      "佐賀県", "長崎県", "熊本県", "大分県", "宮崎県", "鹿児島県", "沖縄県"};
  return names;
}

// ---------------------------------------------------------------- list replies

std::string ProjectEntry::Record() const { return name + "?" + genre + "_" + owner + "[" + tail + "]"; }

std::optional<long long> ParseInt(std::string_view text) {
  long long v = 0;
  if (text.empty()) return std::nullopt;
  const char* b = text.data();
  const char* e = b + text.size();
  if (*b == '+') ++b;
  // The whole text must be consumed: "12 " fails because ptr stops before the blank, and a number
  // too large for long long fails through ec.
  auto [ptr, ec] = std::from_chars(b, e, v);
  if (ec != std::errc{} || ptr != e) return std::nullopt;
  return v;
}

ProjectList ParseProjectList(std::string_view reply) {
  ProjectList out;
  std::string_view head;
  std::string_view rest;
  SplitAt(reply, "?", head, rest);
  auto n = ParseInt(head);
  if (!n || *n < 0) return out;
  out.ok = true;
  out.count = static_cast<int>(*n);
  // Runs until the text is used up, not count times, so entries.size() may differ from count.
  // "1?A-07]B_C?" gives name A, genre 07, owner B and tail C. A missing separator leaves the
  // fields after it empty.
  while (!rest.empty()) {
    std::string_view entry;
    SplitAt(rest, "?", entry, rest);
    std::string_view name, afterName, genre, afterGenre, owner, tail;
    SplitAt(entry, "-", name, afterName);
    SplitAt(afterName, "]", genre, afterGenre);
    SplitAt(afterGenre, "_", owner, tail);
    out.entries.push_back({FromCp932(name), FromCp932(genre), FromCp932(owner), FromCp932(tail)});
  }
  return out;
}

MemberList ParseMemberList(std::string_view reply) {
  MemberList out;
  std::string_view head;
  std::string_view rest;
  SplitAt(reply, "\\", head, rest);
  auto n = ParseInt(head);
  if (!n || *n < 0) return out;
  out.ok = true;
  out.count = static_cast<int>(*n);
  // Here count drives the loop, and text after the last counted member is ignored. "1\TK01=07AB,"
  // gives number TK01, genre 07, status A and disclosure B. Entries read before a broken one stay
  // in the result although ok is false.
  for (int i = 0; i < out.count; ++i) {
    std::string_view number;
    SplitAt(rest, "=", number, rest);
    if (rest.size() < 4 || !ParseInt(rest.substr(0, 2))) {
      out.ok = false;  // a missing or broken entry ends the list
      return out;
    }
    MemberEntry m{FromCp932(number), std::string(rest.substr(0, 2)), rest[2], rest[3]};
    // Skips the four characters used and the one after them; the last member may lack that fifth
    // one.
    rest = rest.substr(std::min<std::size_t>(rest.size(), 5));
    out.entries.push_back(std::move(m));
  }
  return out;
}

std::string PrefectureOfMember(std::string_view number) {
  std::string name;
  for (const auto& p : Prefectures())
    if (number.find(p.code) != std::string_view::npos) name = p.name;
  return name;
}

std::string Between(std::string_view s, std::string_view from, std::string_view to) {
  std::size_t a = s.find(from);
  if (a == std::string_view::npos) return {};
  // Starts after from, so equal delimiters work. A plain byte search is aligned here, since UTF-8
  // lead and continuation bytes never coincide.
  std::size_t b = s.find(to, a + from.size());
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(a + from.size(), b - a - from.size()));
}

std::string Before(std::string_view s, std::string_view sep) {
  std::size_t a = s.find(sep);
  return std::string(a == std::string_view::npos ? s : s.substr(0, a));
}

std::string After(std::string_view s, std::string_view sep) {
  std::size_t a = s.find(sep);
  return a == std::string_view::npos ? std::string() : std::string(s.substr(a + sep.size()));
}

bool Contains(std::string_view s, std::string_view sub) { return s.find(sub) != std::string_view::npos; }

}  // namespace mirn::site
