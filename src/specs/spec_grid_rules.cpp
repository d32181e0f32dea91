/*
 * Lays out the grade table of each 仕様 kind as grid rows and moves cell texts between that grid and
 * the byte records of SpecFiles. Row tables give each row's labels, cell kind and byte offset,
 * counted from the start of a grade entry; SpecGradeEntry finds that entry, and CellText reads a
 * field out of it. Filling walks the grades as columns. Storing checks a typed text, writes it and
 * reads the field back, so the grid shows what the record holds. The number checks pass input and
 * verdict through the shared RangeCheck state, so setting it, checking and reading the verdict
 * must stay together.
 */
#include "specs/spec_grid_rules.h"

#include <cstring>

#include "core/input_checks.h"
#include "core/number_format.h"
#include "platform/dialogs.h"
#include "platform/record.h"
#include "platform/text.h"

namespace mirn {

namespace {

using K = SpecCellKind;
using S = SpecStars;
namespace L = spec_layout;

void Message(const std::string& text) { Dialogs().Message(text); }

std::vector<SpecRowDef> FootingRows() {
  std::vector<SpecRowDef> r = {{2, "", "継手(d,m)", K::Length, 16},
                               {3, "", "フック(d,m)", K::Length, 22},
                               {4, "", "捨ｺﾝﾌｶｼ(m)", K::Allowance, 28, S::OtherGrades},
                               {5, "", "地業ﾌｶｼ(m)", K::Allowance, 32, S::OtherGrades},
                               {6, "", "ﾗｯﾌﾟﾙﾌｶｼ", K::Allowance, 36, S::OtherGrades},
                               {7, "", "", K::Separator, 0, S::OtherGrades}};
  const char* bars[6] = {"横ベース", "縦ベース", "横ハカマ", "縦ハカマ", "ダイヤ", "フープ"};
  // The six bar lengths stand 6 bytes apart from 40 to 70, so the flags, one byte each, begin at
  // 76.
  for (int i = 0; i < 6; ++i) r.push_back({8 + i, i == 0 ? "余長(d,m)" : "", bars[i], K::Length, 40 + 6u * i});
  for (int i = 0; i < 6; ++i) {
    r.push_back({14 + i, i == 0 ? "フック有無" : i == 1 ? "有=1;無=0" : "", bars[i], K::Flag, 76u + i});
  }
  return r;
}

std::vector<SpecRowDef> BaseColumnRows() {
  return {{2, "", "継手(d,m)", K::Length, 16},      {3, "", "フック(d,m)", K::Length, 22},
          {4, "", "ﾌｶｼ(m)", K::Allowance, 28, S::OtherGrades},
          {5, "", "", K::Separator, 0, S::OtherGrades},
          {6, "余長(d,m)", "主筋", K::Length, 38},   {7, "", "補強筋", K::Length, 44},
          {8, "フック有無", "主筋", K::Flag, 50},    {9, "有=1;無=0", "補強筋", K::Flag, 51}};
}

// Grid order is not storage order: the last row reads offset 22, which lies between those of rows
// 2 and 4.
std::vector<SpecRowDef> SlabRows() {
  return {{2, "", "継手(d,m)", K::Length, 16},     {3, "", "", K::Separator, 0},
          {4, "定着(d,m)", "上筋梁へ", K::Length, 28}, {5, "", "下筋梁へ", K::Length, 34},
          {6, "", "上筋片持", K::Length, 40},       {7, "", "下筋片持", K::Length, 46},
          {8, "余長(d,m)", "トップ筋", K::Length, 22}};
}

const char* kAnchorage[12] = {"上筋柱へ", "〃(終端部)", "下筋柱へ", "折曲(柱巾大)", "上筋Ｇへ", "下筋Ｇへ",
                              "小梁上筋", "小梁下筋", "片持上筋元端", "片持下筋元端", "片持上筋先端", "片持下筋先端"};
const char* kBeamHooks[10] = {"主筋上筋", "主筋下筋", "端部上筋", "端部下筋", "中央上筋",
                              "中央上筋", "腹筋", "ｽﾀｰﾗｯﾌﾟ", "巾止筋", "補助str"};

// Anchorage, extra lengths and hook flags of the ground beam and the girder.
void BeamTail(std::vector<SpecRowDef>& r, int row, std::size_t anchorage, std::size_t extra, std::size_t hooks) {
  // Twelve lengths of 6 bytes take 72, so the ground beam's 44 leads to extra lengths at 116 and
  // hooks at 128; the girder's 34 leads to 106 and 118. The three offsets must move together.
  for (int i = 0; i < 12; ++i) {
    r.push_back({row + i, i == 0 ? "定着(d,m)" : "", kAnchorage[i], K::Length, anchorage + 6u * i});
  }
  r.push_back({row + 12, "余長(d,m)", "トップ筋", K::Length, extra});
  r.push_back({row + 13, "", "腹筋", K::Length, extra + 6});
  for (int i = 0; i < 10; ++i) {
    r.push_back({row + 14 + i, i == 0 ? "フック有無" : i == 1 ? "有=1;無=0" : "", kBeamHooks[i], K::Flag,
                 hooks + static_cast<std::size_t>(i)});
  }
}

std::vector<SpecRowDef> GroundBeamRows() {
  std::vector<SpecRowDef> r = {{2, "", "継手(d,m)", K::Length, 16},
                               {3, "", "腹筋継手(d,m)", K::Length, 28},
                               {4, "", "フック(d,m)", K::Length, 22},
                               {5, "", "捨ｺﾝﾌｶｼ(m)", K::Allowance, 36, S::OtherGrades},
                               {6, "", "地業ﾌｶｼ(m)", K::Allowance, 40, S::OtherGrades},
                               {7, "", "", K::Separator, 0, S::OtherGrades}};
  // Started at row 8, the tail ends at row 31, the deepest of all the tables; kSpecGridRows has to
  // be larger than that.
  BeamTail(r, 8, 44, 116, 128);
  return r;
}

std::vector<SpecRowDef> ColumnRows() {
  return {{2, "", "継手(d,m)", K::Length, 16},        {3, "", "フック(d,m)", K::Length, 22},
          {4, "", "柱脚補強伸び", K::Height, 28},     {5, "", "柱頭補強伸び", K::Height, 34},
          {6, "", "", K::Separator, 0, S::AllGrades}, {7, "余長", "主筋", K::Length, 40},
          {8, "", "補強筋", K::Length, 46},           {9, "フック有無", "主筋", K::Flag, 52},
          {10, "有=1;無=0", "補強筋", K::Flag, 53}};
}

std::vector<SpecRowDef> GirderRows() {
  std::vector<SpecRowDef> r = {{2, "", "継手(d,m)", K::Length, 16},
                               {3, "", "腹筋継手(d,m)", K::Length, 28},
                               {4, "", "フック(d,m)", K::Length, 22},
                               {5, "", "", K::Separator, 0, S::AllGrades}};
  BeamTail(r, 6, 34, 106, 118);
  return r;
}

std::vector<SpecRowDef> WallRows() {
  std::vector<SpecRowDef> r = {{2, "", "一般継手(d,m)", K::Length, 16},
                               {3, "", "耐圧壁継手(d,m)", K::Length, 22},
                               {4, "", "捨ｺﾝﾌｶｼ(m)", K::Allowance, 28, S::OtherGrades},
                               {5, "", "地業ﾌｶｼ(m)", K::Allowance, 32, S::OtherGrades},
                               {6, "", "", K::Separator, 0, S::OtherGrades}};
  const char* a[8] = {"縦筋梁定着", "縦筋ｽﾗﾌﾞ定着", "横筋柱定着", "横筋壁定着",
                      "横筋端部",   "開口補強縦",   "開口補強横", "開口補強斜"};
  for (int i = 0; i < 8; ++i) r.push_back({7 + i, i == 0 ? "定着(d,m)" : "", a[i], K::Length, 36 + 6u * i});
  r.push_back({15, "余長(d,m)", "テーパー部縦筋", K::Length, 84});
  return r;
}

// The record kind of the 9-kind blocks behind a window kind; -1 for CS and
// VS slabs (own arrays) and kinds without a table.
int BlockKind(int shiyoKind) {
  switch (shiyoKind) {
    case 1: return L::kFooting;
    case 2: return L::kBaseColumn;
    case 3: return L::kMatSlab;
    case 4: return L::kGroundBeam;
    case 5: return L::kColumn;
    case 6: return L::kGirder;
    case 7: return L::kSlab;
    case 8: return L::kSlabOnGrade;
    case 9: return L::kWall;
    default: return -1;
  }
}

// Caps count CP932 bytes, the encoding of the stored texts, not UTF-8 bytes or characters.
std::size_t FieldCap(SpecCellKind k) { return k == K::GradeName ? L::kGradeNameCap : kLenTextCap; }

std::string ShortText(const std::uint8_t* p, std::size_t cap) { return FromCp932(bytes::LoadShortRaw(p, cap)); }
void StoreText(std::uint8_t* p, std::size_t cap, const std::string& utf8) {
  bytes::StoreShortRaw(p, cap, ToCp932(utf8));
}

// The character of a UTF-8 text starting at byte i.
std::string FirstCharAt(const std::string& text, std::size_t i) {
  const std::string cp = ToCp932(text.substr(i));
  if (cp.empty()) return {};
  const auto lead = static_cast<unsigned char>(cp[0]);
  // In CP932 a lead byte in these ranges starts a two-byte character; half-width kana, 0xA1 to
  // 0xDF, take one byte.
  const bool twoBytes = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
  return FromCp932(cp.substr(0, twoBytes ? 2 : 1));
}

}  // namespace

const char* SpecKindCaption(int k) {
  static const char* const kCaptions[13] = {"",   "基礎", "基礎柱", "耐圧版", "地中梁",     "柱", "梁",
                                            "床", "土間", "壁",     "ＣＳスラブ", "ＣＧ梁", "ＶＳスラブ"};
  return k >= 1 && k <= 12 ? kCaptions[k] : "";
}

const std::vector<SpecRowDef>& SpecRows(int k) {
  // The tables are built once and live to the end of the program, so RowDef may hand out pointers
  // into them.
  static const std::vector<SpecRowDef> kNone, kFootingRows = FootingRows(), kBaseColumnRows = BaseColumnRows(),
                                              kSlabRows = SlabRows(), kGroundBeamRows = GroundBeamRows(),
                                              kColumnRows = ColumnRows(), kGirderRows = GirderRows(),
                                              kWallRows = WallRows();
  switch (k) {
    case 1: return kFootingRows;
    case 2: return kBaseColumnRows;
    case 3: case 7: case 8: case 10: case 12: return kSlabRows;
    case 4: return kGroundBeamRows;
    case 5: return kColumnRows;
    case 6: return kGirderRows;
    case 9: return kWallRows;
    default: return kNone;
  }
}

std::size_t SpecGradeEntrySize(int k) {
  if (k == 10 || k == 12) return L::kSlabGradeEntry;
  const int b = BlockKind(k);
  return b < 0 ? 0 : L::kRecordSize[b] + L::kGradeHead;
}

// Points at the head of the entry inside data, where the grade name lies. A grade or type out of
// range throws from at(); a kind without a table gives null.
std::uint8_t* SpecGradeEntry(SpecFiles& data, int k, int g, int t) {
  if (k == 10) return data.cantiGrades.at(g).at(t).Raw().data();
  if (k == 12) return data.voidGrades.at(g).at(t).Raw().data();
  const int b = BlockKind(k);
  if (b < 0) return nullptr;
  return data.grades.at(g).at(t).Raw().data() + L::kGradeBlockOffset[b];
}

const std::uint8_t* SpecGradeEntry(const SpecFiles& data, int k, int g, int t) {
  return SpecGradeEntry(const_cast<SpecFiles&>(data), k, g, t);
}

// Judges the digits and points of a text taken together, leaving out other characters: "40d" is
// checked as the integer 40, "0.15m" as the real 0.15. Returns the text with letters blanked, "0"
// when there is no digit or point, and "9999" as the sign of refusal.
std::string CheckNumericPart(const std::string& text) {
  std::string blanked = text, digits;
  bool point = false;
  for (char& ch : blanked) {
    const auto u = static_cast<unsigned char>(ch);
    if (u >= 65 && u <= 122) ch = ' ';
    if ((ch >= '0' && ch <= '9') || ch == '.') {
      digits += ch;
      point = point || ch == '.';
    }
  }
  if (digits.empty()) return "0";
  RangeCheckState& rc = RangeCheck();
  rc.RangeIsInteger = point ? 0 : 1;
  rc.RangeText = digits;
  CheckNumberText(digits);
  if (rc.RangeError != 0) return "9999";
  return blanked;
}

// A refused text is answered by a message and "0", which StoreSpecBaseCell then stores in place of
// the old value.
std::string CheckLengthText(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '.' || (ch >= '0' && ch <= '9') || ch == 'd' || ch == 'm') continue;
    // All characters before i were ASCII, so i is the start of a character and the message can
    // show it whole.
    Message(FirstCharAt(text, i) + "は使用できません\r\n例　40d  0.15m");
    return "0";
  }
  std::string t = text;
  // A text without a unit gets d: "40" becomes "40d". The letter also keeps a typed 9999 apart
  // from the refusal sign, as it comes back with a trailing blank.
  if (t.find('d') == std::string::npos && t.find('m') == std::string::npos) t += "d";
  if (CheckNumericPart(t) == "9999") {
    Message("入力が不適切です");
    return "0";
  }
  return t;
}

// No number check is made here, and a text with H is returned as typed: "H/2" stays, while "2"
// becomes "2m".
std::string CheckHeightText(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '.' || ch == '/' || (ch >= '0' && ch <= '9') || ch == 'H' || ch == 'h' || ch == 'm') continue;
    Message(FirstCharAt(text, i) + "は使用できません\r\n例　H/2   2m");
    return "0.00m";
  }
  if (text.find('H') != std::string::npos || text.find('h') != std::string::npos) return text;
  if (text.find('m') != std::string::npos) return text;
  return text + "m";
}

// Refused text gives 0. RangeIsInteger is cleared first so that the text is checked as a real
// number.
float TextToSingle(const std::string& text) {
  RangeCheckState& rc = RangeCheck();
  rc.RangeIsInteger = 0;
  rc.RangeText = text;
  CheckNumberText(text);
  if (rc.RangeError != 0) return 0.0f;
  long double v = 0;
  ParseFloatText(text, v);
  return static_cast<float>(v);
}

std::string WeldFromText(const TInputDefaultsRec& rec, int index) {
  if (index <= 0 || index >= TInputDefaultsRec::kEntries) return "なし";
  return rec.RebarName(index);
}

// The highest index wins among equal names; a text that is no bar name, as なし normally is, gives
// 0, which WeldFromText shows as なし again.
int WeldFromIndex(const TInputDefaultsRec& rec, const std::string& text) {
  int found = 0;
  for (int i = 1; i < TInputDefaultsRec::kEntries; ++i) {
    if (rec.RebarName(i) == text) found = i;
  }
  return found;
}

std::string FlagText(std::uint8_t flag) { return flag == 1 ? "1" : "0"; }

namespace {

// The cell text of a row for the stored entry.
std::string CellText(const std::uint8_t* e, const SpecRowDef& d, const TInputDefaultsRec& names) {
  switch (d.kind) {
    case K::GradeName: return ShortText(e, L::kGradeNameCap);
    case K::Weld: return WeldFromText(names, bytes::Load<std::int32_t>(e + L::kGradeHead));
    case K::Length:
    case K::Height: return ShortText(e + d.offset, kLenTextCap);
    case K::Allowance: return FormatFixed2(bytes::Load<float>(e + d.offset));
    case K::Flag: return FlagText(e[d.offset]);
    case K::Separator: return "";
  }
  return "";
}

// These two rows are the same for all kinds, so the tables of SpecRows begin at row 2.
const SpecRowDef kNameRow{0, "", "　規格　→", K::GradeName, 0};
const SpecRowDef kWeldRow{1, "基本", "圧接(D)以上", K::Weld, L::kGradeHead};

const SpecRowDef* RowDef(int k, int row) {
  if (row == 0) return &kNameRow;
  if (row == 1) return &kWeldRow;
  for (const SpecRowDef& d : SpecRows(k)) {
    if (d.row == row) return &d;
  }
  return nullptr;
}

}  // namespace

// FillSpecBaseGrid writes just the rows of its kind, so this must run first when a shorter table
// follows a longer one: after the ground beam, rows 9 to 31 would otherwise stay under a slab. Row
// 0 is left alone.
void ClearSpecBaseGrid(SpecBaseGrid& grid) {
  for (auto& col : grid) {
    for (int r = 1; r < kSpecGridRows; ++r) col[static_cast<std::size_t>(r)].clear();
  }
}

void FillSpecBaseGrid(SpecBaseGrid& grid, const SpecFiles& data, const TInputDefaultsRec& names, int k,
                      int pattern) {
  grid[1][0] = kNameRow.col1;
  // Kinds without a table stop here, before their null entry would be read.
  if (SpecGradeEntrySize(k) == 0) return;
  std::vector<SpecRowDef> rows = {kNameRow, kWeldRow};
  rows.insert(rows.end(), SpecRows(k).begin(), SpecRows(k).end());
  for (int g = 0; g < L::kGrades; ++g) {
    const std::uint8_t* e = SpecGradeEntry(data, k, g, pattern);
    auto& col = grid[static_cast<std::size_t>(2 + g)];
    for (const SpecRowDef& d : rows) {
      const auto r = static_cast<std::size_t>(d.row);
      if (d.row > 0) {
        grid[0][r] = d.col0;
        grid[1][r] = d.col1;
      }
      // Starred cells hide the field: OtherGrades rows show a value in the grade 0 column alone,
      // AllGrades rows in none.
      const bool stars = d.stars == S::AllGrades || (d.stars == S::OtherGrades && g >= 1);
      col[r] = stars ? "***" : CellText(e, d, names);
    }
  }
  // Must follow the loop, which writes the stored name of grade 0 into this cell.
  grid[2][0] = "規格なし";
}

std::string StoreSpecBaseCell(SpecFiles& data, const TInputDefaultsRec& names, int k, int pattern, int col, int row,
                              const std::string& text) {
  if (col == 2 && row == 0) {
    Message("この欄には入力できません。この列の入力は規格が設定されていない場合に適用されます。");
    return "規格なし";
  }
  // Leaving a starred cell unchanged must not store anything; an allowance would otherwise be
  // overwritten with whatever TextToSingle makes of the stars.
  if (text == "***") return text;
  // Grades begin at column 2, so column 5 is grade 3; the label columns have no entry.
  if (col < 2 || col >= kSpecGridCols) return text;
  const SpecRowDef* d = RowDef(k, row);
  std::uint8_t* e = SpecGradeEntry(data, k, col - 2, pattern);
  if (d == nullptr || e == nullptr) return text;
  auto tooLong = [&](const std::string& t) {
    const std::size_t cap = FieldCap(d->kind);
    if (Cp932Length(t) <= cap) return false;
    Message(cap == L::kGradeNameCap ? "10バイト以内で入力してください" : "５バイト以内で入力してください");
    return true;
  };
  switch (d->kind) {
    case K::GradeName:
      if (tooLong(text)) return CellText(e, *d, names);
      StoreText(e, L::kGradeNameCap, text);
      break;
    case K::Weld:
      bytes::Store<std::int32_t>(e + L::kGradeHead, WeldFromIndex(names, text));
      break;
    case K::Length:
    case K::Height: {
      const std::string r = d->kind == K::Length ? CheckLengthText(text) : CheckHeightText(text);
      // The finished text is measured, unit included: the height "12345" becomes "12345m", six
      // bytes where the message allows five, and the old text comes back.
      if (tooLong(r)) return CellText(e, *d, names);
      StoreText(e + d->offset, kLenTextCap, r);
      break;
    }
    case K::Allowance: {
      const float v = TextToSingle(text);
      // The formatted number is measured, not the typed text; the float itself is stored.
      if (tooLong(FormatFixed2(v))) return CellText(e, *d, names);
      bytes::Store<float>(e + d->offset, v);
      break;
    }
    case K::Flag:
      e[d->offset] = text == "1" ? 1 : 0;
      break;
    case K::Separator:
      // A separator has no field: the number is dropped and nothing is stored.
      TextToSingle(text);
      return text;
  }
  // Reading back shows the stored form, such as "40d" for a typed "40".
  return CellText(e, *d, names);
}

}  // namespace mirn
