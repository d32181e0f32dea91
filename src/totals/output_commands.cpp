/*
 * Keeps the output order of parts and items in step with what the user types into two grids, and
 * runs the print and CSV commands. Grid rows count from 1. PartOrder is indexed by the row and
 * holds part numbers, while ItemOrder is indexed by row minus 1 and holds item indexes from 0; -1
 * marks an unused place in both. The output commands check choices and page text and ask the user
 * before anything is put out, and they pass the page number from one output to the next through
 * the page text.
 */
#include "totals/output_commands.h"

#include <functional>
#include <stdexcept>

#include "core/number_format.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "totals/totals_csv.h"
#include "totals/totals_print.h"

namespace mirn::totals {

namespace {

constexpr char kNamelessPartMessage[] = "部位名称の登録されていない番号です";
constexpr char kNamelessItemMessage[] = "集計項目が登録されていない番号です";
constexpr int kPartPlaces = 100, kItemPlaces = 100;

// Rows r..last of columns 1 and 2 move up by one; the last row is emptied.
void CloseUpRows(TextGrid& grid, int row) {
  // Only the cells move. StorePartOrder and StoreItemOrder are what read the order back from the
  // grid.
  int last = grid.RowCount() - 1;
  for (int r = row; r < last; ++r) {
    for (int c = 1; c <= 2; ++c) grid.SetCell(c, r, grid.Cell(c, r + 1));
  }
  for (int c = 1; c <= 2; ++c) grid.SetCell(c, last, "");
}

void EmptyRow(TextGrid& grid, int row) {
  grid.SetCell(1, row, "");
  grid.SetCell(2, row, "");
}

}  // namespace

// Returns the row to go on with: the next one after an accepted number, the same one when the
// entry was emptied or refused or the grid ends. Text that is not a number and a part without a
// name are reported, while a number out of range is passed over without a message.
int EnterPartOrder(TotalsModel& m, int row) {
  TextGrid& g = m.PartOrderGrid;
  if (row < 1 || row >= g.RowCount()) return row;
  const std::string t = g.Cell(2, row);
  if (t.empty() || t == "0") {
    CloseUpRows(g, row);
    return row;
  }
  int n = 0;
  if (!ParseIntText(t, n)) {
    Dialogs().Message(kReenterMessage);
    return row;
  }
  if (n < 1 || n > kPartCount) return row;
  if (m.PartNames.Name(n).empty()) {
    Dialogs().Message(kNamelessPartMessage);
    return row;
  }
  m.Orders.PartOrder[static_cast<std::size_t>(row)] = n;
  g.SetCell(1, row, m.PartNames.Name(n));
  return row + 1 < g.RowCount() ? row + 1 : row;
}

// Works like EnterPartOrder, but a refused entry is also wiped from the grid and from ItemOrder,
// so no stale item stays behind a bad number.
int EnterItemOrder(TotalsModel& m, int row) {
  TextGrid& g = m.ItemOrderGrid;
  if (row < 1 || row >= g.RowCount() || row > kItemPlaces) return row;
  auto& entry = m.Orders.ItemOrder[static_cast<std::size_t>(row - 1)];
  const std::string t = g.Cell(2, row);
  if (t.empty() || t == "0") {
    EmptyRow(g, row);
    entry = -1;
    CloseUpRows(g, row);
    return row;
  }
  int n = 0;
  if (!ParseIntText(t, n)) {
    Dialogs().Message(kReenterMessage);
    EmptyRow(g, row);
    entry = -1;
    return row;
  }
  // The user counts items from 1 and the list from 0: a 5 typed in row 3 stores 4 in ItemOrder[2].
  --n;
  if (n < 0 || n >= static_cast<int>(m.ItemList.size())) {
    EmptyRow(g, row);
    entry = -1;
    return row;
  }
  const std::string name = m.ItemList[static_cast<std::size_t>(n)].Name();
  if (name.empty()) {
    Dialogs().Message(kNamelessItemMessage);
    EmptyRow(g, row);
    entry = -1;
    return row;
  }
  entry = n;
  g.SetCell(1, row, name);
  return row + 1 < g.RowCount() ? row + 1 : row;
}

// Rebuilds the stored order from the grid. A row counts only if its name cell is filled too, so a
// number typed into a row without a name is dropped, and its cells are emptied to match the -1
// that is stored.
void StorePartOrder(TotalsModel& m) {
  TextGrid& g = m.PartOrderGrid;
  for (int k = 1; k <= kPartPlaces; ++k) {
    int n = 0;
    bool ok = !g.Cell(1, k).empty() && !g.Cell(2, k).empty() && ParseIntText(g.Cell(2, k), n) && n >= 1 &&
              n <= kPartCount;
    m.Orders.PartOrder[static_cast<std::size_t>(k)] = ok ? n : -1;
    if (!ok) EmptyRow(g, k);
  }
}

void StoreItemOrder(TotalsModel& m) {
  TextGrid& g = m.ItemOrderGrid;
  for (int k = 1; k <= kItemPlaces; ++k) {
    int n = 0;
    bool ok = !g.Cell(1, k).empty() && !g.Cell(2, k).empty() && ParseIntText(g.Cell(2, k), n);
    // Text "0" passes the test and is stored as -1, the same as an empty place.
    m.Orders.ItemOrder[static_cast<std::size_t>(k - 1)] = ok ? n - 1 : -1;
    if (!ok) EmptyRow(g, k);
  }
}

// Puts the items in list order, row 1 showing item 1. The places behind the last item are emptied,
// so nothing of an earlier order remains.
void StandardItemOrder(TotalsModel& m) {
  TextGrid& g = m.ItemOrderGrid;
  int count = static_cast<int>(m.ItemList.size());
  for (int i = 0; i < kItemPlaces; ++i) {
    if (i < count) {
      g.SetCell(1, i + 1, m.ItemList[static_cast<std::size_t>(i)].Name());
      g.SetCell(2, i + 1, std::to_string(i + 1));
      m.Orders.ItemOrder[static_cast<std::size_t>(i)] = i;
    } else {
      EmptyRow(g, i + 1);
      m.Orders.ItemOrder[static_cast<std::size_t>(i)] = -1;
    }
  }
}

void ClearItemOrder(TotalsModel& m) {
  for (int k = 1; k <= kItemPlaces; ++k) EmptyRow(m.ItemOrderGrid, k);
  m.Orders.ItemOrder.fill(-1);
}

void StandardPartOrder(TotalsModel& m) {
  TextGrid& g = m.PartOrderGrid;
  for (int r = 1; r <= kPartPlaces; ++r) g.SetCell(0, r, std::to_string(r));
  // Named parts fill consecutive rows, so an unnamed part leaves no gap in the grid: with parts 1
  // and 3 named, row 2 shows part 3.
  int row = 1;
  for (int p = 1; p <= kPartCount; ++p) {
    bool named = !m.PartNames.Name(p).empty();
    m.Orders.PartOrder[static_cast<std::size_t>(p)] = named ? p : -1;
    if (!named) continue;
    g.SetCell(1, row, m.PartNames.Name(p));
    g.SetCell(2, row, std::to_string(p));
    ++row;
  }
}

void ClearPartOrder(TotalsModel& m) {
  for (int k = 1; k <= kPartPlaces; ++k) EmptyRow(m.PartOrderGrid, k);
  for (int p = 1; p <= kPartCount; ++p) m.Orders.PartOrder[static_cast<std::size_t>(p)] = -1;
}

// An empty text leaves the name as it is. The return value is the name now held, which can be
// shorter than the text because of the cut, or empty for a part number out of range. Rows of the
// selected item that show this part are updated in the detail grid, where list index j is row j +
// 1.
std::string RenamePart(TotalsModel& m, int part, const std::string& text) {
  if (part < 1 || part > kPartCount) return {};
  if (!text.empty()) m.PartNames.SetName(part, CutToCp932Length(text, TPartNamesRec::kCap));
  std::string name = m.PartNames.Name(part);
  if (m.ItemExists(m.SelectedItem)) {
    const auto& rows = m.DetailLists[static_cast<std::size_t>(m.SelectedItem)];
    for (std::size_t j = 0; j < rows.size(); ++j) {
      if (rows[j].Part() == part) m.DetailGrid.SetCell(1, static_cast<int>(j) + 1, name);
    }
  }
  return name;
}

// Gives the item index of a repeated entry, or -1 if there is none. The outer loop goes on after a
// hit, so the last one found counts: 4, 7, 4, 7 returns 7.
int RepeatedOrderItem(const TotalsModel& m) {
  int found = -1;
  const auto& order = m.Orders.ItemOrder;
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (order[k] == -1) continue;
    for (std::size_t j = k + 1; j < order.size(); ++j) {
      if (order[j] == order[k]) {
        found = order[k];
        break;
      }
    }
  }
  return found;
}

namespace {

// The page text read as the first page number; false (reported) when it is
// not an integer. An empty text becomes "1".
bool TakePageNumber(std::string& pageText, OutputSettings& settings) {
  if (pageText.empty()) pageText = "1";
  int n = 0;
  if (!ParseIntText(pageText, n)) {
    Dialogs().Message(kReenterMessage);
    return false;
  }
  settings.PrintPageNumber = n;
  return true;
}

bool PageTextUsable(const std::string& pageText) {
  int n = 0;
  // An empty text passes because TakePageNumber later turns it into "1". Checking here reports a
  // bad number before the user is asked to confirm.
  if (pageText.empty() || ParseIntText(pageText, n)) return true;
  Dialogs().Message(kReenterMessage);
  return false;
}

// One landscape job: false when the user cancelled it or it failed (reported).
bool PrintJob(const std::string& title, std::string& pageText, OutputSettings& settings,
              const std::function<void(TotalsPrintJob&)>& printout) {
  if (!TakePageNumber(pageText, settings)) return false;
  std::string failure;
  try {
    TotalsPrintJob job(title);
    if (!job.Started()) return false;
    try {
      // An exception from the printout is held back so that the job is still finished. Its text is
      // the one shown, even if finishing fails as well.
      printout(job);
    } catch (const std::exception& e) {
      failure = e.what();
    }
    // The page number left by the printout becomes the page text, so the next job starts from it.
    pageText = std::to_string(settings.PrintPageNumber);
    job.Finish();
  } catch (const std::exception& e) {
    if (failure.empty()) failure = e.what();
  }
  if (!failure.empty()) {
    Dialogs().Error("印刷できませんでした。\r\n" + failure);
    return false;
  }
  return true;
}

}  // namespace

bool RunPrintCommand(TotalsModel& m, const OutputChoices& choices, OutputSettings& settings, std::string& pageText) {
  // A repeated item does not forbid printing; the user may go on after a first question and then
  // still gets the general one.
  int repeated = RepeatedOrderItem(m);
  if (repeated >= 0) {
    std::string name = m.ItemExists(repeated) ? m.ItemList[static_cast<std::size_t>(repeated)].Name() : "";
    if (Dialogs().Ask(DialogKind::Confirmation,
                      "集計項目出力順の設定で重複がありますが(" + name + ")\r\n" + kPrintQuestion,
                      DialogButtons::YesNo, false) != DialogResult::Yes) {
      return false;
    }
  }
  if (!choices.Any()) {
    Dialogs().Message(kNoOutputMessage);
    return false;
  }
  if (!PageTextUsable(pageText)) return false;
  if (Dialogs().Ask(DialogKind::Confirmation, kPrintQuestion, DialogButtons::YesNo, false) != DialogResult::Yes) {
    return false;
  }
  auto details = [&](bool all) {
    // The flag all is captured by value because the returned function outlives this call; the
    // references point to objects that live as long as the whole command. AllItemsOutput is set
    // only when the job runs, just before the details are printed.
    return [&m, &settings, &choices, all](TotalsPrintJob& job) {
      settings.AllItemsOutput = all;
      if (choices.ByFloor) PrintItemDetailByFloor(m, job, settings);
      else PrintItemDetails(m, job, settings);
    };
  };
  // The chosen outputs are separate jobs in a fixed order, and the first one that is cancelled or
  // fails ends the command, leaving the later ones unprinted.
  if (choices.Summary &&
      !PrintJob("総括表", pageText, settings, [&](TotalsPrintJob& job) { PrintSummaryTable(m, job, settings); })) {
    return false;
  }
  if (choices.ByPart &&
      !PrintJob("部位別集計表", pageText, settings, [&](TotalsPrintJob& job) { PrintPartTable(m, job, settings); })) {
    return false;
  }
  if (choices.AllDetails && !PrintJob("全項目詳細", pageText, settings, details(true))) return false;
  if (choices.ShownDetails) {
    bool ok = PrintJob("表示項目詳細", pageText, settings, details(false));
    // Called before the outcome is tested, so it also happens when the job failed or was
    // cancelled.
    m.SplitGravelBed();
    if (!ok) return false;
  }
  if (choices.SideBySide && !PrintJob("根切・地業・均しｺﾝ詳細", pageText, settings, [&](TotalsPrintJob& job) {
        PrintExcaGravelBlinding(m, job, settings);
      })) {
    return false;
  }
  return true;
}

// Asks and checks like RunPrintCommand, but does not look for repeated items. An exception from a
// writer is not caught here and goes to the caller. True means that the user confirmed and the
// chosen writers were gone through.
bool RunCsvCommand(TotalsModel& m, const OutputChoices& choices, OutputSettings& settings, std::string& pageText) {
  if (!choices.Any()) {
    Dialogs().Message(kNoOutputMessage);
    return false;
  }
  if (!PageTextUsable(pageText)) return false;
  if (Dialogs().Ask(DialogKind::Confirmation, kCsvQuestion, DialogButtons::YesNo, false) != DialogResult::Yes) {
    return false;
  }
  bool first = true;
  auto run = [&](const std::function<void()>& writer) {
    // The first writer works with the page number already in the settings. From the second on, the
    // page text is read before the writer and set again after it.
    if (!first && !TakePageNumber(pageText, settings)) return;
    writer();
    if (!first) pageText = std::to_string(settings.PrintPageNumber);
    first = false;
  };
  if (choices.Summary) run([&] { WriteSummaryCsv(m, settings); });
  if (choices.ByPart) run([&] { WritePartTableCsv(m, settings); });
  if (choices.AllDetails) run([&] {
      settings.AllItemsOutput = true;
      WriteItemCsvFiles(m, settings);
    });
  if (choices.ShownDetails) {
    run([&] {
      settings.AllItemsOutput = false;
      WriteItemCsvFiles(m, settings);
    });
    m.SplitGravelBed();
  }
  if (choices.SideBySide) run([&] { WriteExcaGravelBlindingCsv(m); });
  return true;
}

}  // namespace mirn::totals
