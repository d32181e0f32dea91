/*
 * Keeps a text grid for entering many wall openings at once and turns its rows into 76-byte
 * records and back. Row 0 holds headings, rows 1 to RowsUsed hold data, and the row after them is
 * the entry row. Loading fills the cells, Enter then handles the cell under the cursor and moves
 * on, and saving parses the cells again. Bar counts are stored already multiplied by the factors
 * of the opening's position, so each row also remembers in carried_ which factors its counts
 * contain. The counts are parsed with the bar kinds beside them, so kinds must be read first.
 */
#include "specs/easy_tategu.h"

#include <algorithm>
#include <stdexcept>

#include "core/number_format.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/text.h"
#include "specs/rebar_designation.h"

namespace mirn {

namespace {
// Grid columns of the three bar groups in heading order: vertical, horizontal, diagonal. Index g
// here matches index g in the record's groups and in the position factors.
constexpr int kKindCol[3] = {5, 7, 9};
constexpr int kCountCol[3] = {6, 8, 10};
constexpr int kBarNames = 20;

int WholeOr0(const std::string& text) {
  int n = 0;
  return ParseIntText(Trim(text), n) ? n : 0;
}

// A count part: blank is 0; a text that is no whole number is reported.
std::optional<int> CountOf(const std::string& part) {
  const std::string t = Trim(part);
  if (t.empty()) return 0;
  int n = 0;
  if (ParseIntText(t, n)) return n;
  Dialogs().Error("'" + t + "' は有効な整数値ではありません。", false);
  return std::nullopt;
}
}  // namespace

std::string EasyTateguFileName(int floor) { return "EasyTategu" + std::to_string(floor) + ".mrn"; }

// The layout is a 4-byte record count followed by 76-byte records. An unreadable file or one under
// 4 bytes gives an empty list, as does a count of zero or less.
std::vector<TEasyTateguRec> ReadEasyTateguFile(const std::string& path) {
  std::vector<TEasyTateguRec> recs;
  auto data = files::ReadFile(path);
  if (!data || data->size() < 4) return recs;
  const std::int32_t n = bytes::Load<std::int32_t>(data->data());
  for (std::int32_t i = 0; i < n; ++i) {
    const std::size_t at = 4 + 76 * static_cast<std::size_t>(i);
    // The stored count may exceed the data, so reading stops at the last whole record.
    if (at + 76 > data->size()) break;
    recs.emplace_back(std::span<const std::uint8_t>(data->data() + at, 76));
  }
  return recs;
}

// Two records make 4 + 2 * 76 = 156 bytes. Throws when the write fails, so callers must be ready
// for the exception.
void WriteEasyTateguFile(const std::string& path, const std::vector<TEasyTateguRec>& recs) {
  Bytes out(4 + 76 * recs.size(), 0);
  bytes::Store<std::int32_t>(out.data(), static_cast<std::int32_t>(recs.size()));
  for (std::size_t i = 0; i < recs.size(); ++i) std::copy(recs[i].Raw().begin(), recs[i].Raw().end(), out.begin() + static_cast<long>(4 + 76 * i));
  if (!files::WriteFileAtomic(path, out)) throw std::runtime_error("「" + files::FileName(path) + "」を書き込めません。");
}

BarKinds ParseBarKinds(const TInputDefaultsRec& names, const std::string& text) {
  const RebarKinds k = ParseRebarDesignation(names, text, 1, kBarNames);
  return {k.kind1, k.kind2};
}

// Returns the counts for the first and second kind. One total is shared between two kinds, while
// "12.5" gives them separately. A part that is no whole number is reported by CountOf and makes
// both counts 0.
std::array<int, 2> ParseBarCounts(const std::string& text, const BarKinds& kinds) {
  if (text.empty()) return {0, 0};
  std::string t = text;
  if (const std::size_t p = t.find("本"); p != std::string::npos) t.replace(p, std::string("本").size(), "  ");
  int c1 = 0, c2 = 0;
  const std::size_t dot = t.find('.');
  if (dot == std::string::npos) {
    auto c = CountOf(t);
    if (!c) return {0, 0};
    c1 = *c;
  } else {
    auto a = CountOf(t.substr(0, dot));
    // Both parts are parsed before either is tested, so two bad parts give two messages.
    auto b = CountOf(t.substr(dot + 1));
    if (!a || !b) return {0, 0};
    c1 = *a;
    c2 = *b;
  }
  if (kinds.kind1 == 0 && kinds.kind2 == 0) return {0, 0};
  // A lone total, or one with a zero second part, is split when both kinds are set. The first kind
  // gets the odd bar: "本13" becomes 7 and 6. With a single kind the total stays whole.
  if (kinds.kind1 >= 1 && kinds.kind2 >= 1 && (dot == std::string::npos || (c1 >= 1 && c2 == 0))) {
    c2 = c1 / 2;
    c1 -= c2;
  }
  return {c1, c2};
}

// The result can be parsed again without a second split: 7 and 6 give "本7.6", whose non-zero
// second part keeps the two counts apart.
std::string FormatBarCounts(int c1, int c2) {
  std::string s = "本";
  if (c1 > 0) s += std::to_string(c1);
  if (c1 > 0 && c2 > 0) s += "." + std::to_string(c2);
  return s;
}

// The array holds multipliers for the vertical, horizontal and diagonal groups. Position 5 gives
// 2, 2 and 4, so base counts of 2 each become 4, 4 and 8. A zero factor removes that group, as A
// does for vertical and diagonal bars.
std::optional<std::array<int, 3>> PositionFactors(const std::string& text) {
  const std::string t = Trim(text);
  if (t.size() != 1) return std::nullopt;
  switch (t[0]) {
    case '1': case '3': case '7': case '9': return std::array<int, 3>{1, 1, 1};
    case '2': case '8': return std::array<int, 3>{2, 1, 2};
    case '4': case '6': return std::array<int, 3>{1, 2, 2};
    case '5': return std::array<int, 3>{2, 2, 4};
    case 'A': case 'C': return std::array<int, 3>{0, 1, 0};
    case 'B': return std::array<int, 3>{0, 2, 0};
    case 'D': case 'F': return std::array<int, 3>{1, 0, 0};
    case 'E': return std::array<int, 3>{2, 0, 0};
    default: return std::nullopt;
  }
}

// Maps 1 to 9 to themselves and A to F, in either case, to 10 to 15, so "c" gives 12. Everything
// else, including "12", gives 0.
int PositionPad(const std::string& text) {
  const std::string t = Trim(text);
  if (t.empty()) return 0;
  if (t[0] >= '1' && t[0] <= '9') {
    int n = 0;
    return ParseIntText(t, n) && n >= 1 && n <= 9 ? n : 0;
  }
  if (t.size() == 1) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
    if (c >= 'A' && c <= 'F') return 10 + (c - 'A');
  }
  return 0;
}

const std::string& EasyTateguGrid::Cell(int c, int r) const {
  return rows_.at(static_cast<std::size_t>(r)).at(static_cast<std::size_t>(c));
}

// Grows the grid up to row r on demand. rows_ and carried_ must grow together because both are
// indexed by the same row number.
EasyTateguGrid::Row& EasyTateguGrid::Rows(int r) {
  if (r < 0) throw std::out_of_range("bulk openings row");
  while (static_cast<int>(rows_.size()) <= r) {
    rows_.emplace_back();
    carried_.emplace_back();
  }
  return rows_[static_cast<std::size_t>(r)];
}

void EasyTateguGrid::Clear() {
  static const char* const kHeadings[kEasyColumns] = {"No",     "建具名称", "壁名称", "建具位置", "箇所数",
                                                      "【縦】径", "総本数", "【横】径", "総本数", "【斜】径",
                                                      "総本数", "縦補強長", "コ控除", "型控除", "鉄控除"};
  rows_.assign(2, Row{});
  carried_.assign(2, std::nullopt);
  for (int c = 0; c < kEasyColumns; ++c) rows_[0][static_cast<std::size_t>(c)] = kHeadings[c];
  RowsUsed = 0;
}

// Wipes the row and gives it its number and defaults. Resetting the carried factors marks its
// counts as base counts, not yet multiplied for a position.
void EasyTateguGrid::InitEntryRow(int r) {
  Row& row = Rows(r);
  row = Row{};
  row[0] = std::to_string(r);
  for (int g = 0; g < 3; ++g) {
    row[static_cast<std::size_t>(kKindCol[g])] = "D";
    row[static_cast<std::size_t>(kCountCol[g])] = "本";
  }
  for (int c = 11; c <= 14; ++c) row[static_cast<std::size_t>(c)] = "1";
  Carried(r).reset();
}

void EasyTateguGrid::Load(const std::vector<TEasyTateguRec>& recs) {
  Clear();
  RowsUsed = static_cast<int>(recs.size());
  for (int i = 1; i <= RowsUsed; ++i) {
    const TEasyTateguRec& rec = recs[static_cast<std::size_t>(i - 1)];
    Row& row = Rows(i);
    row[0] = std::to_string(i);
    row[1] = rec.StrAt(TEasyTateguRec::kTateguName, 6);
    row[2] = rec.StrAt(TEasyTateguRec::kWallName, 6);
    row[3] = rec.StrAt(TEasyTateguRec::kPosition, 1);
    row[4] = std::to_string(rec.GetAt<std::int32_t>(TEasyTateguRec::kPlaces));
    for (int g = 0; g < 3; ++g) {
      const int k1 = rec.Kind(g, 1), k2 = rec.Kind(g, 2);
      // Kind numbers outside 0 to 100 are not passed to RebarText; the cell shows a bare "D"
      // instead.
      const bool inTable = k1 >= 0 && k1 <= 100 && k2 >= 0 && k2 <= 100;
      row[static_cast<std::size_t>(kKindCol[g])] = inTable ? RebarText(names_, k1, k2) : "D";
      row[static_cast<std::size_t>(kCountCol[g])] = FormatBarCounts(rec.Count(g, 1), rec.Count(g, 2));
    }
    row[11] = rec.StrAt(TEasyTateguRec::kVertLengthType, 1);
    for (int f = 0; f < 3; ++f) row[static_cast<std::size_t>(12 + f)] = rec.GetAt<std::uint8_t>(TEasyTateguRec::kDeduct + f) != 0 ? "1" : "0";
    // Stored counts already include the position's factors. Recording them here stops
    // ApplyPosition from multiplying again when the same position is entered.
    Carried(i) = PositionFactors(row[3]);
  }
  row = RowsUsed + 1;
  col = 1;
  InitEntryRow(RowsUsed + 1);
}

// The entry row is left out. Blank or non-numeric places are saved as 0, and a bad bar count
// brings up CountOf's message and is saved as 0.
std::vector<TEasyTateguRec> EasyTateguGrid::Save() const {
  std::vector<TEasyTateguRec> recs;
  for (int r = 1; r <= RowsUsed; ++r) {
    const Row& row = rows_.at(static_cast<std::size_t>(r));
    TEasyTateguRec rec;
    rec.SetStrAt(TEasyTateguRec::kTateguName, 6, row[1]);
    rec.SetStrAt(TEasyTateguRec::kWallName, 6, row[2]);
    rec.SetStrAt(TEasyTateguRec::kPosition, 1, row[3]);
    rec.SetAt<std::int32_t>(TEasyTateguRec::kPlaces, WholeOr0(row[4]));
    for (int g = 0; g < 3; ++g) {
      const BarKinds k = ParseBarKinds(names_, row[static_cast<std::size_t>(kKindCol[g])]);
      const auto c = ParseBarCounts(row[static_cast<std::size_t>(kCountCol[g])], k);
      rec.SetKind(g, 1, k.kind1);
      rec.SetKind(g, 2, k.kind2);
      rec.SetCount(g, 1, c[0]);
      rec.SetCount(g, 2, c[1]);
    }
    rec.SetStrAt(TEasyTateguRec::kVertLengthType, 1, row[11]);
    for (int f = 0; f < 3; ++f) {
      rec.SetAt<std::uint8_t>(TEasyTateguRec::kDeduct + f, WholeOr0(row[static_cast<std::size_t>(12 + f)]) == 1 ? 1 : 0);
    }
    recs.push_back(rec);
  }
  return recs;
}

// Looks for the first entry of wallLines whose text before the first slash equals the wall cell.
// Up to three slash-separated parts follow, one per bar group, each with kinds before "本" and
// counts from it on. Groups without a part keep their cells, and with no match the row is
// unchanged.
void EasyTateguGrid::FillFromWall() {
  const std::string wall = Cell(2, row);
  for (const std::string& line : wallLines) {
    const std::size_t slash = line.find('/');
    if ((slash == std::string::npos ? std::string() : line.substr(0, slash)) != wall) continue;
    std::size_t at = slash + 1;
    for (int g = 0; g < 3; ++g) {
      const std::size_t end = line.find('/', at);
      const std::string part = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
      const std::size_t hon = part.find("本");
      const BarKinds k = ParseBarKinds(names_, part.substr(0, hon));
      const auto c = hon == std::string::npos ? std::array<int, 2>{0, 0} : ParseBarCounts(part.substr(hon), k);
      Cell(kKindCol[g], row) = RebarText(names_, k.kind1, k.kind2);
      Cell(kCountCol[g], row) = FormatBarCounts(c[0], c[1]);
      if (end == std::string::npos) break;
      at = end + 1;
    }
    // The wall's counts are base counts, so the next ApplyPosition must multiply them without
    // dividing first.
    Carried(row).reset();
    return;
  }
}

// Replaces the old position's factors in the counts with the new ones. Going from position 5 to 1,
// a diagonal count of 8 is divided by 4 and multiplied by 1, giving 2.
void EasyTateguGrid::ApplyPosition() {
  std::string& cell = Cell(3, row);
  const std::string t = Trim(cell);
  const bool startsOk = !t.empty() && ((t[0] >= '1' && t[0] <= '9') ||
                                       (std::toupper(static_cast<unsigned char>(t[0])) >= 'A' &&
                                        std::toupper(static_cast<unsigned char>(t[0])) <= 'F'));
  if (!startsOk) cell.clear();
  const auto factors = PositionFactors(cell);
  if (!factors) return;  // no position: the counts stay
  auto& carried = Carried(row);
  // Without this return, entering the same position again would redo the division and could lose a
  // remainder.
  if (carried && *carried == *factors) return;
  for (int g = 0; g < 3; ++g) {
    BarKinds k = ParseBarKinds(names_, Cell(kKindCol[g], row));
    auto c = ParseBarCounts(Cell(kCountCol[g], row), k);
    for (int& n : c) {
      // A carried factor of 0 has already wiped the count, so the base cannot be recovered and
      // stays 0; the test also avoids dividing by zero. Integer division drops remainders: 5 / 2
      // gives 2.
      if (carried) n = (*carried)[static_cast<std::size_t>(g)] == 0 ? 0 : n / (*carried)[static_cast<std::size_t>(g)];
      n *= (*factors)[static_cast<std::size_t>(g)];
    }
    // A group whose count is now zero loses its kind too, so the two cells agree.
    if (c[0] == 0) k.kind1 = 0;
    if (c[1] == 0) k.kind2 = 0;
    Cell(kCountCol[g], row) = FormatBarCounts(c[0], c[1]);
    Cell(kKindCol[g], row) = RebarText(names_, k.kind1, k.kind2);
  }
  carried = factors;
}

// Completes the current cell, then moves the cursor. Returns false only when places are entered
// before the opening's name, and the cursor then stays put.
bool EasyTateguGrid::Enter() {
  std::string& cell = Cell(col, row);
  // An empty cell repeats the one above. Row 1 is excluded because the row above it holds the
  // headings.
  if (row >= 2 && cell.empty()) cell = Cell(col, row - 1);
  switch (col) {
    case 2: FillFromWall(); break;
    case 3: ApplyPosition(); break;
    case 4:
      if (Cell(1, row).empty()) {
        Dialogs().Message("建具名から入力してください");
        return false;
      }
      if (Cell(4, row).empty()) Cell(4, row) = "1";
      break;
    // A count entered by hand is taken as the total for the current position, so a later change of
    // position divides it by these factors first.
    case 6: case 8: case 10: Carried(row) = PositionFactors(Cell(3, row)); break;
    case 11:
      if (cell.empty()) cell = "1";
      if (cell != "1" && cell != "2" && cell != "3") {
        Dialogs().Message("縦補強筋の長さは１，２，３のうちのいずれかの数値を入力してください。");
        cell = "1";
      }
      break;
    case 12: case 13: case 14:
      if (cell.empty()) cell = "1";
      if (cell != "0" && cell != "1") {
        Dialogs().Message("０か１のいずれかの数値を入力してください。");
        cell = "1";
      }
      break;
    default: break;
  }
  const int next = col + 1;
  // The entry row becomes a data row once places are entered, since the wall has supplied the bars
  // and the other columns have defaults. On existing rows the cursor continues through to column
  // 14.
  if ((next == 5 || next == 15) && row == RowsUsed + 1) {
    RowsUsed = row;
    ++row;
    col = 1;
    InitEntryRow(row);
    return true;
  }
  if (next == 15) {
    ++row;
    col = 1;
    return true;
  }
  col = next;
  return true;
}

void EasyTateguGrid::DeleteRow() {
  if (row < 1 || row > RowsUsed) return;
  for (int r = row; r < RowsUsed; ++r) {
    // Column 0 is skipped because row numbers belong to the place in the grid, not to the opening.
    for (int c = 1; c < kEasyColumns; ++c) Cell(c, r) = Cell(c, r + 1);
    Carried(r) = Carried(r + 1);
  }
  // The old last row becomes the entry row and the former entry row is blanked. Deleting row 2 of
  // 3 moves row 3 up, makes row 3 the entry row and clears row 4. RowsUsed drops last because
  // these lines need its old value.
  row = RowsUsed;
  InitEntryRow(RowsUsed);
  Rows(RowsUsed + 1) = Row{};
  --RowsUsed;
}

// Returns one message per problem, so a row can appear several times; an empty result means none
// of these checks failed.
std::vector<std::string> EasyTateguGrid::CheckLines() const {
  std::vector<std::string> lines;
  for (int r = 1; r <= RowsUsed; ++r) {
    const std::string no = "No" + std::to_string(r);
    if (Cell(1, r).empty()) lines.push_back(no + "の建具名称が空になっています。");
    if (Cell(2, r).empty()) lines.push_back(no + "の壁名称が空になっています。");
    const std::string p = Trim(Cell(3, r));
    if (p.empty() || !((p[0] >= '1' && p[0] <= '9') || (p[0] >= 'A' && p[0] <= 'F')))
      lines.push_back(no + "の建具位置の指定が適当でありません。");
    if (Cell(4, r).empty() || Trim(Cell(4, r)) == "0") lines.push_back(no + "の箇所数がゼロになっています。");
  }
  return lines;
}

// Prints 30 rows to a page, each page as its own print job, and returns the number of jobs
// started. 61 rows make 3 jobs; if BeginDoc fails, the count so far is returned.
int PrintEasyTategu(Printer& printer, const EasyTateguGrid& grid, const std::string& projectName) {
  if (grid.RowsUsed == 0) return 0;
  printer.SetOrientation(Orientation::Landscape);
  const int W = printer.PageWidth(), H = printer.PageHeight();
  // The height below Y0 is cut into 32 bands: one for headings, 30 for rows and one left under the
  // frame for the footer.
  const int X0 = 200, Y0 = (H * 25) / 200, CW = (W - 200) / 15, RH = (H - Y0) / 32, B = H - RH;
  static const char* const kHeadings[kEasyColumns] = {
      "No",       "建具名称", "壁名称",   "建具位置", "箇所数",       "【縦】径", "縦総本数", "【横】径",
      "横総本数", "【斜】径", "斜総本数", "縦補強長", "コンクリ控除", "型枠控除", "鉄筋控除"};
  int jobs = 0;
  for (int first = 0; first < grid.RowsUsed; first += 30) {
    printer.SetTitle("建具一括入力");
    if (!printer.BeginDoc()) return jobs;
    ++jobs;
    Canvas& c = printer.GetCanvas();
    c.SetFontSize(8);
    c.SetPenWidth(3);
    c.SetBrushStyle(BrushStyle::Clear);
    c.Rectangle(X0, Y0, W - 1, B - 1);
    for (int k = 1; k <= 14; ++k) {
      c.MoveTo(X0 + k * CW, Y0);
      c.LineTo(X0 + k * CW, B - 1);
    }
    for (int k = 1; k <= 30; ++k) {
      c.MoveTo(X0, Y0 + k * RH);
      c.LineTo(W, Y0 + k * RH);
    }
    c.TextOut(X0 + 10, Y0 - Y0 / 6, "建具一括入力　");
    c.TextOut(X0 + 10, B + Y0 / 75, projectName);
    c.TextOut((W / 5) * 4, B + Y0 / 75, "建具一括入力");
    for (int col = 0; col < kEasyColumns; ++col) c.TextOut(X0 + 10 + col * CW, Y0 + Y0 / 30, kHeadings[col]);
    for (int i = first; i < std::min(grid.RowsUsed, first + 30); ++i) {
      // The added 1 skips the heading band. Row index 30 starts again in the first band of page
      // two but is still numbered 31.
      const int y = ((i % 30) + 1) * RH + Y0 / 60 + Y0;
      for (int col = 0; col < kEasyColumns; ++col) {
        const std::string t = col == 0 ? std::to_string(i + 1) : grid.Cell(col, i + 1);
        c.TextOut(X0 + 5 + col * CW, y, PadLeft(t, 8));
      }
    }
    printer.EndDoc();
  }
  return jobs;
}

}  // namespace mirn
