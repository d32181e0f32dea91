/*
 * Builds each CSV file as one text in memory and writes it in a single call. A writer collects its
 * quantities from the model's detail rows, either through the shared summing functions or in its
 * own loop, and appends one CsvLine plus CR LF per line. The finished text goes to WriteCsv, which
 * tests the file name, converts the text and reports a failure itself. Its result only decides
 * whether the writer shows its success message. The model is read and not changed, so one writer
 * does not depend on another having run.
 */
#include "totals/totals_csv.h"

#include <algorithm>
#include <cmath>

#include "core/number_format.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/text.h"

namespace mirn::totals {

namespace {

constexpr char kCrLf[] = "\r\n";

// A text without a comma, quote or line end comes back unchanged. Otherwise it is wrapped and its
// quotes doubled, so a"b becomes "a""b".
std::string CsvField(const std::string& s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string out = "\"";
  for (char ch : s) {
    if (ch == '"') out += '"';
    out += ch;
  }
  return out + "\"";
}

// A file name made from a text that cannot name a file in the folder.
bool BadFileStem(const std::string& stem) {
  // An empty stem or a dot name would still look like a file name once the suffix is added, so the
  // stem is tested by itself.
  if (stem.empty() || stem == "." || stem == "..") return true;
  return std::any_of(stem.begin(), stem.end(), [](char ch) {
    // Where char is signed, the bytes of Japanese text are negative and would pass the test for
    // control characters. Without this cast such names would be refused.
    auto b = static_cast<unsigned char>(ch);
    return ch == '/' || ch == '\\' || b < 0x20 || b == 0x7F;
  });
}

// Writes the text as CP932; false (reported) when it cannot be written.
bool WriteCsv(const TotalsModel& m, const std::string& stem, const std::string& suffix, const std::string& text) {
  std::string name = stem + suffix;
  if (BadFileStem(stem)) {
    Dialogs().Error("「" + name + "」はファイル名に使えないため、書き込みませんでした。");
    return false;
  }
  // The conversion comes before the write because the file holds CP932 bytes, whose number differs
  // from that of the source text.
  std::string raw = ToCp932(text);
  if (!files::WriteFileAtomic(files::Join(m.Program().WorkPath, name), Bytes(raw.begin(), raw.end()))) {
    Dialogs().Error("「" + name + "」を書き込めません。");
    return false;
  }
  return true;
}

// Sums are carried in double but narrowed to float before they are formatted, which leaves about
// seven significant digits. A sum of 1234567.89 is formatted from 1234567.875.
std::string F2(double v) { return FormatFixed2(static_cast<float>(v)); }

}  // namespace

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  // The comma goes in front of each field but the first, so an empty last field leaves a trailing
  // comma and an empty list gives an empty line.
  for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "," : "") + CsvField(fields[i]);
  return line;
}

void WriteItemCsvFiles(const TotalsModel& m, const OutputSettings& settings) {
  for (int i = 0; i < static_cast<int>(m.ItemList.size()); ++i) {
    // The loop index is the item index, so leaving AllItemsOutput off reduces the run to the one
    // selected item.
    if (!settings.AllItemsOutput && i != m.SelectedItem) continue;
    const auto& item = m.ItemList[static_cast<std::size_t>(i)];
    std::string name = item.Name();
    ItemSums sums = SumItem(m, i);
    if (!sums.Printable(i)) {
      // The old file goes away so that it cannot be taken for a current result. The name is tested
      // first because it becomes part of the path that is deleted.
      if (!BadFileStem(name)) files::DeleteFile(files::Join(m.Program().WorkPath, name + ".csv"));
      continue;
    }
    std::string unit = item.Unit();
    std::string text;
    auto add = [&](const std::vector<std::string>& fields) { text += CsvLine(fields) + kCrLf; };
    // For the gravel item Total holds the foundation part alone and Doma the rest. With 12.50 and
    // 3.25 the three lines show 15.75, 12.50 and 3.25.
    if (i == kGravelItem) {
      add({name, FormatFixed2D(sums.Total + static_cast<double>(sums.Doma)), unit});
      add({"(基礎)", FormatFixed2D(sums.Total), unit});
      add({"(土間)", FormatFixed2D(sums.Doma), unit});
    } else {
      add({name, FormatFixed2D(sums.Total), unit});
    }
    std::vector<std::string> floorLine;
    for (int f : sums.ListedFloors) {
      double sum = sums.FloorSum[static_cast<std::size_t>(f)] + sums.DomaFloorSum[static_cast<std::size_t>(f)];
      floorLine.push_back(m.FloorChoice(f));
      floorLine.push_back(F2(sum));
    }
    // The empty field ends a filled line with a comma. With no floors listed, add still writes a
    // bare line end, so the column titles stay on the same line of the file.
    if (!floorLine.empty()) floorLine.emplace_back();
    add(floorLine);
    text += std::string("No,名称,階,計算式,倍数,数量,メモ") + kCrLf;
    int n = 0;
    for (const auto& row : m.DetailLists[static_cast<std::size_t>(i)]) {
      // Rows without a result or with a zero quantity are passed over before n is raised, so the
      // numbers in the file run without gaps.
      if (!HasResult(row) || RowSingle(row) == 0) continue;
      add({std::to_string(++n), row.Name(), m.FloorChoice(row.Floor()), ReplaceStarsWithX(row.Formula()),
           ReplaceStarsWithX(row.Multiplier()), row.Result(), MemoWithoutMark(row.Memo()), ""});
    }
    text += kCrLf;
    bool written = WriteCsv(m, name, ".csv", text);
    // With all items chosen this message is held back, and the one after the loop takes its place.
    if (written && !settings.AllItemsOutput) Dialogs().Message(name + ".csvを作成しました。");
  }
  if (settings.AllItemsOutput) Dialogs().Message("全項目（結果値がゼロでない項目）のcsvファイルを作成しました。");
}

void WriteExcaGravelBlindingCsv(const TotalsModel& m) {
  SideBySideSums sums = SumSideBySide(m);
  std::string text;
  auto add = [&](const std::vector<std::string>& fields) { text += CsvLine(fields) + kCrLf; };
  add({"[土 工 積 算]"});
  // Four leading columns are followed by three groups of five, which start at fields 4, 9 and 14
  // counted from 0. Each group title sits in the first field of its group.
  add({"番号", "名称", "階", "形状", "根切  " + FormatFixed2D(sums.ex) + "m3", "", "", "", "",
       "基礎地業  " + FormatFixed2D(sums.kiso) + "m3   土間地業  " + FormatFixed2D(sums.doma) + "m3", "", "", "", "",
       "均ｺﾝｸﾘｰﾄ  " + FormatFixed2D(sums.bl) + "m3"});
  add({"", "", "", "", "横", "縦", "深さ", "ｶｼｮ", "数量", "横", "縦", "厚", "ｶｼｮ", "数量", "横", "縦", "厚", "ｶｼｮ",
       "数量", ""});
  const int items[3] = {kExcavationItem, kGravelItem, kBlindingItem};
  std::vector<const TAddDetailRec*> marked[3];
  for (int g = 0; g < 3; ++g) marked[g] = MarkedRows(m, items[g]);
  for (int k = 0; k < sums.count; ++k) {
    // The excavation rows lead the list. sums.count must not exceed their number, because this
    // access is not checked, while the other two lists may be shorter and are then filled up with
    // empty fields.
    const auto& ex = *marked[0][static_cast<std::size_t>(k)];
    std::vector<std::string> fields{std::to_string(k + 1), " " + ex.Name(), m.FloorChoice(ex.Floor()),
                                    ex.Memo().find("異形") != std::string::npos ? "異形" : ""};
    for (int g = 0; g < 3; ++g) {
      if (static_cast<std::size_t>(k) >= marked[g].size()) {
        fields.insert(fields.end(), 5, "");
        continue;
      }
      const auto& row = *marked[g][static_cast<std::size_t>(k)];
      Factors f = SplitFormula(row.Formula());
      // With no star in the formula all three factors become 0.00. With one star only the first
      // does, and the other two stay as SplitFormula gave them.
      if (f.stars == 0) f.b = f.c = "0.00";
      if (f.stars <= 1) f.a = "0.00";
      fields.insert(fields.end(), {f.a, f.b, f.c, row.Multiplier(), Trim(row.Result())});
    }
    add(fields);
  }
  // The last line carries the quantities outside the numbered rows. The quantity is the fifth
  // field of a group, hence 4 + 4 = 8, then 13 and 18.
  std::vector<std::string> closing(19);
  closing[0] = std::to_string(sums.count + 1);
  closing[1] = "その他";
  closing[8] = F2(sums.uEx);
  closing[13] = F2(sums.uGr);
  closing[18] = F2(sums.uBl);
  add(closing);
  if (WriteCsv(m, "根切地業均しｺﾝ", ".csv", text)) Dialogs().Message("根切地業均しｺﾝ.csvを作成しました。");
}

void WriteSummaryCsv(const TotalsModel& m, const OutputSettings& settings) {
  int floors = static_cast<int>(m.FloorChoices.size());
  // One element more than there are floors lets the floor number 1..floors be the index, with
  // element 0 unused.
  std::vector<bool> on(static_cast<std::size_t>(floors) + 1, false);
  for (std::size_t i = 0; i < m.ItemList.size(); ++i) {
    for (const auto& row : m.DetailLists[i]) {
      int f = row.Floor();
      // A floor gets a column as soon as one row of any item has a quantity there, even if the
      // rows of that floor add up to zero.
      if (f >= 1 && f <= floors && RowSingle(row) != 0) on[static_cast<std::size_t>(f)] = true;
    }
  }
  std::vector<int> shown;
  for (int f = 1; f <= floors; ++f) {
    if (on[static_cast<std::size_t>(f)]) shown.push_back(f);
  }
  std::string text;
  auto add = [&](const std::vector<std::string>& fields) { text += CsvLine(fields) + kCrLf; };
  add({m.ProjectMemo + settings.SummaryTitle});
  std::vector<std::string> head{"項目", "合計", "単位"};
  for (int f : shown) head.push_back(m.FloorChoice(f));
  add(head);
  auto line = [&](const std::string& name, double total, const std::vector<double>& perFloor,
                  const std::string& unit) {
    std::vector<std::string> fields{name, F2(total), unit};
    for (int f : shown) {
      std::string v = F2(perFloor[static_cast<std::size_t>(f)]);
      // The formatted text decides, so a quantity of 0.004 is left blank just like a true zero.
      fields.push_back(v == "0.00" ? "" : v);
    }
    add(fields);
  };
  for (int item : ListedItems(m)) {
    double T = 0, D = 0;
    std::vector<double> A(static_cast<std::size_t>(floors) + 1, 0.0), B(A);
    for (const auto& row : m.DetailLists[static_cast<std::size_t>(item)]) {
      double q = RowSingle(row);
      bool doma = item == kGravelItem && IsDomaName(row.Name());
      (doma ? D : T) += q;
      int f = row.Floor();
      // A row whose floor is outside the list still counts in the total, but it appears in no
      // floor column.
      if (f >= 1 && f <= floors) (doma ? B : A)[static_cast<std::size_t>(f)] += q;
    }
    if (T + D == 0) continue;
    const auto& rec = m.ItemList[static_cast<std::size_t>(item)];
    if (item == kGravelItem) {
      line("基礎地業", T, A, rec.Unit());
      line("土間地業", D, B, rec.Unit());
    } else {
      line(rec.Name(), T, A, rec.Unit());
    }
  }
  text += kCrLf;
  if (WriteCsv(m, m.ProjectMemo + "総括表", ".csv", text)) Dialogs().Message("総括表.csvを作成しました。");
}

void WritePartTableCsv(const TotalsModel& m, OutputSettings& settings) {
  std::vector<int> parts = ListedParts(m);
  float area = BuildingAreaValue(settings);
  struct Column {
    int item;
    double T;
    std::vector<double> P;
  };
  std::vector<Column> columns;
  for (int item : ListedItems(m)) {
    Column c{item, 0, std::vector<double>(kPartCount + 1, 0.0)};
    for (const auto& row : m.DetailLists[static_cast<std::size_t>(item)]) {
      int p = row.Part();
      // Rows of a part that is not listed are left out of the column total as well as of the part
      // lines.
      if (std::find(parts.begin(), parts.end(), p) == parts.end()) continue;
      double q = RowSingle(row);
      c.T += q;
      c.P[static_cast<std::size_t>(p)] += q;
    }
    // The absolute value keeps columns with a negative total, and the threshold drops sums that
    // are only rounding residue.
    if (std::fabs(c.T) > 0.0001) columns.push_back(std::move(c));
  }
  if (columns.empty()) return;
  std::vector<std::string> title{"部位"}, total{"計"}, ratio{"比率(/建築面積)"};
  std::vector<std::vector<std::string>> partLines;
  // A line is made for each listed part, so j means the same part in parts and partLines. Parts
  // without a name are skipped only when the text is written.
  for (int p : parts) partLines.push_back({m.PartName(p)});
  for (const auto& c : columns) {
    const auto& rec = m.ItemList[static_cast<std::size_t>(c.item)];
    title.push_back(rec.Name() + "(" + rec.Unit() + ")");
    total.push_back(F2(c.T));
    // Dividing needs a real area. Without one the ratio line holds just its label, while a total
    // of 120 on an area of 80 gives 1.50.
    if (area > 0.001f) ratio.push_back(F2(c.T / area));
    for (std::size_t j = 0; j < parts.size(); ++j) {
      double v = c.P[static_cast<std::size_t>(parts[j])];
      partLines[j].push_back(v == 0 ? "" : F2(v));
    }
  }
  std::string text;
  for (const auto& fields : {std::vector<std::string>{"部位別集計表"}, title, total, ratio}) {
    text += CsvLine(fields) + kCrLf;
  }
  for (std::size_t j = 0; j < parts.size(); ++j) {
    if (m.PartName(parts[j]).empty()) continue;
    text += CsvLine(partLines[j]) + kCrLf;
  }
  text += kCrLf;
  if (WriteCsv(m, m.ProjectMemo + "部位別集計表", ".csv", text)) {
    Dialogs().Message("部位別集計表.csvを作成しました。");
  }
}

}  // namespace mirn::totals
