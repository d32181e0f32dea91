/*
 * Keeps the items and their detail rows, loads and saves them, and carries out the edits made in
 * the grids. Open reads each kind of data from the working folder, often with the shared folder
 * and built-in defaults as fallbacks, and gathers the rows when none are saved. ItemList,
 * DetailLists and OrgDetailCounts share one item index and must move together, and the text grids
 * are a view that is filled from them. Cell edits go into the records first, then the totals, the
 * floor split and the labels are worked out again. Many methods act on SelectedItem, which some of
 * them redirect for a moment and then restore. Close writes the whole state back.
 */
#include "totals/totals_model.h"

#include <cmath>
#include <stdexcept>

#include "core/number_format.h"
#include "core/text_helpers.h"
#include "formula/formula.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/text.h"
#include "specs/record_files.h"

namespace mirn::totals {

namespace {

constexpr char kNameFirstMessage[] = "名称から入力してください。";
constexpr char kGapMessage[] = "ここには入力できません。行を詰めて入力してください。";
constexpr char kItemFirstMessage[] = "項目名称から入力してください。";
constexpr char kFixedItemMessage[] = "７番目までの項目は変更できません。";
constexpr char kShareQuestion[] = "集計用項目名称を共有データとして保存しますか？";

bool Contains(const std::string& s, const std::string& sub) { return s.find(sub) != std::string::npos; }

double ValueOf(const std::string& text) { return static_cast<double>(NumberOfText(text)); }

// Right-aligned to 13 characters so that the decimal points line up in the total column.
std::string TotalCell(double total) { return PadLeft(FormatFixed2(static_cast<float>(total)), 13); }

// The file's bytes; nullopt when it is missing or unreadable (reported).
std::optional<Bytes> ReadIfExists(const std::string& folder, const std::string& name, Issues& issues) {
  // An empty folder name counts as having no files. Without this test the bare file name would be
  // looked up relative to the current directory.
  if (folder.empty()) return std::nullopt;
  std::string path = files::Join(folder, name);
  if (!files::FileExists(path)) return std::nullopt;
  auto data = files::ReadFile(path);
  if (!data) issues.push_back(FileIssue(name, "を読み込めません。"));
  return data;
}

std::string JoinLines(const Issues& lines) {
  std::string s;
  for (const auto& l : lines) s += (s.empty() ? "" : "\r\n") + l;
  return s;
}

}  // namespace

const std::vector<std::string>& UnitChoices() {
  static const std::vector<std::string> units{"m",  "m2", "m3", "kg", "ton", "ｔ", "個", "ヶ所", "ｶｼｮ", "個所",
                                              "ヶ", "1式", "枚", "回", "他", "本", "坪", "袋", "箱", "打",
                                              "戸", "セット", "台", "棟", "面", "槽", "基", "灯"};
  return units;
}

bool IsDomaRow(const std::string& name, int part, const DomaOptions& options) {
  // This also protects the access to name[0] below.
  if (name.empty()) return false;
  bool startsWithD = name[0] == 'D' || name[0] == 'd';
  // Part 4 rows count through the D option only if the name starts with D or d, while the slab
  // option takes all of them. With only the D option on, D1 in part 4 is marked and S1 is not.
  // Part 3 depends on its own option alone.
  return (startsWithD && options.StartsWithD && part == 4) || (part == 4 && options.Slab) ||
         (part == 3 && options.MatSlab);
}

std::string FloorDisplayName(const std::string& floorName) {
  // This one name has a fixed short form. Any other name is cut at its first slash, so 1F/2F is
  // shown as 1F.
  if (floorName == "基礎") return "ｷｿ階";
  auto slash = floorName.find('/');
  return slash == std::string::npos ? floorName : floorName.substr(0, slash);
}

TotalsModel::TotalsModel(ProgramState& program) : program_(program) {}

std::string TotalsModel::Caption() const { return "集計／補正／印刷  (" + ProjectMemo + ")"; }

std::string TotalsModel::BuildingAreaText() const {
  return FormatFixed2(program_.ProjectHeader.BuildingArea());
}

std::string TotalsModel::FloorChoice(int floor) const {
  // Floor numbers start at 1 and the list at 0. A number outside the list gives an empty text,
  // which lets callers pass the floor of a record unchecked.
  if (floor < 1 || floor > static_cast<int>(FloorChoices.size())) return {};
  return FloorChoices[static_cast<std::size_t>(floor - 1)];
}

// --- Opening and closing ------------------------------------------------------

void TotalsModel::Open() {
  issues_.clear();
  // Cleared before anything is read, because the gatherer can raise it in the middle of Open and
  // any collected issue raises it at the end.
  ReadDamaged = false;
  const std::string& work = program_.WorkPath;
  const std::string& shared = program_.SharedPath;

  // Lower items of the project.
  std::string lower = files::Join(work, LowerItemTables::kFileName);
  try {
    // The tables are read into a local object, so a read that fails or throws leaves the program's
    // tables as they were.
    LowerItemTables read;
    if (files::FileExists(lower) && ReadLowerItemFile(lower, read)) program_.LowerItems = read;
  } catch (const DamagedData& e) {
    issues_.push_back(e.what());
  }

  // Project memo.
  if (auto memo = ReadIfExists(work, kProjectMemoFileName, issues_)) {
    ProjectMemo = DecodeProjectMemo(*memo, issues_);
  } else {
    ProjectMemo = CutToCp932Length(program_.ProjectHeader.ProjectTitle(), 100);
  }
  // The trimmed memo is shown in the caption and also begins the names of the summary and part
  // table CSV files.
  ProjectMemo = Trim(ProjectMemo);

  // Part names.
  PartNames = TPartNamesRec();
  if (auto names = ReadIfExists(work, kPartNamesFileName, issues_)) {
    PartNames = DecodePartNames(*names, issues_);
  } else if (auto sharedNames = ReadIfExists(shared, kPartNamesFileName, issues_)) {
    PartNames = DecodePartNames(*sharedNames, issues_);
    // Parts 9 to 11 carry the miscellaneous names of this project, so they replace whatever the
    // shared file holds there. A file in the working folder keeps its own names.
    for (int k = 1; k <= 3; ++k) PartNames.SetName(8 + k, program_.MiscNames[k]);
  } else {
    static const char* defaults[] = {"基礎", "梁", "耐圧版", "床", "壁", "基礎柱", "柱", "階段"};
    for (int i = 1; i <= 8; ++i) PartNames.SetName(i, defaults[i - 1]);
    for (int k = 1; k <= 3; ++k) PartNames.SetName(8 + k, program_.MiscNames[k]);
    PartNames.SetName(kOtherPart, "他");
  }

  // Floors.
  FloorChoices.clear();
  // FloorNames is read from index 1, so choice 0 in the list stands for floor 1.
  for (int f = 1; f <= program_.FloorCount && f <= kMaxFloors; ++f) {
    FloorChoices.push_back(FloorDisplayName(program_.FloorNames[static_cast<std::size_t>(f)]));
  }

  // Settings.
  ZandoMode = 0;
  UmeDetail = 0;
  // The working folder comes first and the shared one is used only if no bytes came from it. The
  // same search order serves the settings, the items and the output orders.
  for (const auto& folder : {work, shared}) {
    if (auto d = ReadIfExists(folder, kZandoModeFileName, issues_)) {
      DecodeInt32File(*d, ZandoMode, kZandoModeFileName, issues_);
      break;
    }
  }
  for (const auto& folder : {work, shared}) {
    if (auto d = ReadIfExists(folder, kUmeDetailFileName, issues_)) {
      DecodeByteFile(*d, UmeDetail, kUmeDetailFileName, issues_);
      break;
    }
  }

  // Items.
  ItemList.clear();
  for (auto& rows : DetailLists) rows.clear();
  ExcaList.clear();
  ExcaOrgOrder.clear();
  ExcaCount = 0;
  OrgDetailCounts.fill(0);
  bool itemsRead = false;
  for (const auto& folder : {work, shared}) {
    if (auto d = ReadIfExists(folder, kAddItemsFileName, issues_)) {
      ItemList = DecodeAddItems(*d, kAddItemsFileName, &issues_);
      itemsRead = true;
      break;
    }
  }
  if (!itemsRead) {
    ItemList = DefaultAddItems();
  } else if (RestoreFixedItems(ItemList)) {
    issues_.push_back(FileIssue(kAddItemsFileName, "の集計項目が 7 つに足りないため、固定項目を補いました。"));
  }
  // The first item with an empty name is the free one. If all have names, it is the place after
  // the last.
  NextFreeItem = static_cast<int>(ItemList.size());
  for (std::size_t i = 0; i < ItemList.size(); ++i) {
    if (ItemList[i].Name().empty()) {
      NextFreeItem = static_cast<int>(i);
      break;
    }
  }

  // Rows: saved ones, else gathered floor by floor.
  auto detail = ReadIfExists(work, kDetailFileName, issues_);
  // The old format is looked at only if the current file gave nothing, so it never overrides newer
  // rows.
  auto oldDetail = detail ? std::nullopt : ReadIfExists(work, kOldDetailFileName, issues_);
  if (!detail && !oldDetail) {
    int floors = program_.ProjectHeader.Basements() + 1;
    for (int f = 1; f <= floors; ++f) {
      program_.CurrentFloor = f;
      // The gatherer is called once per floor, but the one from MakeFloorGatherer does all the
      // work on floor 1 and ignores later calls.
      if (gatherer_) gatherer_(*this, f);
    }
    // These counts record how many rows came from the calculation. They are taken before
    // RefreshItemGrid below can add balancing rows, and a KeepAdded reload uses them to tell
    // gathered rows from added ones.
    OrgDetailCounts.fill(0);
    for (std::size_t i = 0; i < ItemList.size() && i < OrgDetailCounts.size(); ++i) {
      OrgDetailCounts[i] = static_cast<std::int32_t>(DetailLists[i].size());
    }
  } else {
    auto blocks = detail ? DecodeDetailFile(*detail, ItemList.size(), issues_)
                         : DecodeOldDetailFile(*oldDetail, ItemList.size(), issues_);
    for (std::size_t i = 0; i < blocks.size(); ++i) DetailLists[i] = std::move(blocks[i]);
    // These values describe the saved rows, so they are read only together with them.
    if (auto d = ReadIfExists(work, kExcaCountFileName, issues_)) DecodeInt32File(*d, ExcaCount, kExcaCountFileName, issues_);
    if (auto d = ReadIfExists(work, kOrgCountsFileName, issues_)) DecodeOrgCounts(*d, OrgDetailCounts, issues_);
    if (auto d = ReadIfExists(work, kOrgOrderFileName, issues_)) ExcaOrgOrder = DecodeOrgOrder(*d, issues_);
  }

  // Output orders.
  OutputOrders defaults;
  // Places and parts both count from 1 here, and -1 marks an empty place. The item order below
  // counts from 0 in the same way.
  for (int i = 1; i <= kPartCount; ++i) defaults.PartOrder[i] = PartNames.Name(i).empty() ? -1 : i;
  for (int k = 0; k < kItemOrderCount; ++k) {
    defaults.ItemOrder[k] = k < static_cast<int>(ItemList.size()) ? k : -1;
  }
  Orders = defaults;
  for (const auto& folder : {work, shared}) {
    if (auto d = ReadIfExists(folder, kOrderFileName, issues_)) {
      DecodeOrders(*d, Orders, issues_);
      break;
    }
  }

  // This must come before RefreshItemGrid, because the grids get their size here and a write
  // outside a grid is ignored. It also needs the part names, floors, items and orders read above.
  FillStaticGrids();
  Label1.clear();
  Label5.clear();
  RefreshItemGrid();
  SelectedItem = 0;
  // The labels and the floor split depend on the selection, so they are worked out again for item
  // 0.
  ShowItemDetail();

  if (!issues_.empty()) {
    // Any issue at all makes Close ask before it overwrites the files with what could be read.
    ReadDamaged = true;
    Dialogs().Show({DialogKind::Warning, JoinLines(issues_), "", DialogButtons::Ok, false});
  }
}

void TotalsModel::FillStaticGrids() {
  // Item grid.
  ItemGrid = TextGrid(4, 101);
  static const char* itemTitles[] = {"No", "集計項目", "　合計", "単位"};
  // Row 0 holds the titles, so item i stands in row i + 1 throughout.
  for (int c = 0; c < 4; ++c) ItemGrid.SetCell(c, 0, itemTitles[c]);
  for (int r = 1; r <= 100; ++r) ItemGrid.SetCell(0, r, std::to_string(r) + (r <= kFixedItemCount ? "＊" : ""));

  // Per-floor grid.
  int floors = static_cast<int>(FloorChoices.size());
  FloorGrid = TextGrid(floors + 1, 4);
  for (int f = 1; f <= floors; ++f) FloorGrid.SetCell(f, 0, FloorChoices[static_cast<std::size_t>(f - 1)]);

  // Output-order grids.
  PartOrderGrid = TextGrid(3, 100);
  static const char* partTitles[] = {"順番", "部位名称", "入力番号"};
  static const char* itemOrderTitles[] = {"順番", "集計項目", "項目番号"};
  for (int c = 0; c < 3; ++c) PartOrderGrid.SetCell(c, 0, partTitles[c]);
  for (int r = 1; r < 100; ++r) PartOrderGrid.SetCell(0, r, std::to_string(r));
  // Empty places are passed over without leaving a gap. An order of 3, -1, 5 fills rows 1 and 2
  // with parts 3 and 5.
  int row = 1;
  for (int i = 1; i <= kPartCount; ++i) {
    int part = Orders.PartOrder[i];
    if (part == -1) continue;
    PartOrderGrid.SetCell(1, row, PartNames.Name(part));
    PartOrderGrid.SetCell(2, row, std::to_string(part));
    ++row;
  }
  ItemOrderGrid = TextGrid(3, 101);
  for (int c = 0; c < 3; ++c) ItemOrderGrid.SetCell(c, 0, itemOrderTitles[c]);
  for (int r = 1; r <= 100; ++r) ItemOrderGrid.SetCell(0, r, std::to_string(r));
  for (int k = 0; k < kItemOrderCount; ++k) {
    int item = Orders.ItemOrder[k];
    // Unlike the part grid, a place without a valid item leaves its row empty, so place k stays in
    // row k + 1. Items are shown counted from 1, so index 2 reads 3.
    if (!ItemExists(item)) continue;
    ItemOrderGrid.SetCell(1, k + 1, ItemList[static_cast<std::size_t>(item)].Name());
    ItemOrderGrid.SetCell(2, k + 1, std::to_string(item + 1));
  }

  // Detail grid titles.
  DetailGrid = TextGrid(8, detailBaseRows_);
  static const char* detailTitles[] = {"No", "部位", "名称(20ﾊﾞｲﾄ)", "計算式(30ﾊﾞｲﾄ)", "倍数", "結果", "　階", "メモ(100ﾊﾞｲﾄ)"};
  for (int c = 0; c < 8; ++c) DetailGrid.SetCell(c, 0, detailTitles[c]);
  // This list runs parallel to the rows of the detail grid. An empty entry means that no record
  // stands behind the row.
  detailSources_.assign(static_cast<std::size_t>(detailBaseRows_), std::nullopt);
}

// True means that the window may close and false keeps it open. Answering anything but yes to the
// damage question closes without writing, so the files on disk stay as they are.
bool TotalsModel::Close() {
  if (ReadDamaged &&
      Dialogs().Ask(DialogKind::Confirmation, kSaveAfterDamageQuestion, DialogButtons::YesNo, false) != DialogResult::Yes) {
    return true;
  }
  const std::string& work = program_.WorkPath;
  const std::string& shared = program_.SharedPath;
  // Each part is encoded once, so the working folder and the shared folder receive identical
  // bytes.
  Bytes order = EncodeOrders(Orders);
  Bytes partNames(PartNames.Raw().begin(), PartNames.Raw().end());
  Bytes ume = EncodeByte(UmeDetail);
  Bytes zando = EncodeInt32(ZandoMode);
  Bytes items = EncodeAddItems(ItemList);
  // Only as many lists are written as there are items, so ItemList must not grow beyond the fixed
  // number of detail lists.
  Bytes detail = EncodeDetailFile(std::span<const DetailRows>(DetailLists.data(), ItemList.size()));

  // The counts and the order files refer to the rows and items saved with them, so they go into
  // one set and are committed together.
  FileSet set(work);
  set.Add(kOrderFileName, order);
  set.Add(kPartNamesFileName, partNames);
  set.Add(kUmeDetailFileName, ume);
  set.Add(kZandoModeFileName, zando);
  set.Add(kAddItemsFileName, items);
  set.Add(kDetailFileName, detail);
  set.Add(kExcaCountFileName, EncodeInt32(ExcaCount));
  set.Add(kOrgCountsFileName, EncodeOrgCounts(OrgDetailCounts));
  set.Add(kOrgOrderFileName, EncodeOrgOrder(ExcaOrgOrder));
  try {
    set.Commit();
  } catch (const std::exception& e) {
    // The shared folder has not been touched at this point. Yes gives up the changes and closes,
    // while any other answer returns to the window with the data still in memory.
    auto answer = Dialogs().Ask(DialogKind::Warning,
                                std::string(e.what()) + "\r\n集計データは保存されていません。保存せずに閉じますか？",
                                DialogButtons::YesNo, true);
    return answer == DialogResult::Yes;
  }

  // A shared file that cannot be written is reported but does not keep the window open, because
  // the project itself is already saved.
  auto writeShared = [&](const char* name, const Bytes& data) {
    if (shared.empty()) return;
    if (!files::WriteFileAtomic(files::Join(shared, name), data)) {
      Dialogs().Error("共有データ「" + std::string(name) + "」を書き込めません。");
    }
  };
  writeShared(kOrderFileName, order);
  writeShared(kPartNamesFileName, partNames);
  writeShared(kUmeDetailFileName, ume);
  writeShared(kZandoModeFileName, zando);
  if (Dialogs().Ask(DialogKind::Confirmation, kShareQuestion, DialogButtons::YesNo, false) == DialogResult::Yes) {
    writeShared(kAddItemsFileName, items);
  }
  return true;
}

// --- Totals ---------------------------------------------------------------------

double TotalsModel::RowsSum(int item, int floor) const {
  // The sum is taken from the stored result texts, so it agrees with the figures shown in the
  // rows. Rows without a result add nothing.
  double sum = 0;
  for (const auto& row : DetailLists[static_cast<std::size_t>(item)]) {
    if (row.Floor() != floor) continue;
    std::string result = row.Result();
    if (!result.empty()) sum += ValueOf(result);
  }
  return sum;
}

// Clears and refills the name and unit columns, then has each item's total worked out. Rows past
// the last item stay blank.
void TotalsModel::RefreshItemGrid() {
  for (int r = 1; r <= 100; ++r) {
    for (int c = 1; c <= 3; ++c) ItemGrid.SetCell(c, r, "");
  }
  for (std::size_t i = 0; i < ItemList.size(); ++i) {
    ItemGrid.SetCell(1, static_cast<int>(i) + 1, ItemList[i].Name());
    ItemGrid.SetCell(3, static_cast<int>(i) + 1, ItemList[i].Unit());
  }
  // UpdateItemTotal works on SelectedItem, so the selection is led over all items and then put
  // back. The two calls after the loop redraw the labels and the floor split for the real
  // selection, which the loop left showing the last item.
  int keep = SelectedItem;
  for (std::size_t i = 0; i < ItemList.size(); ++i) {
    SelectedItem = static_cast<int>(i);
    UpdateItemTotal();
  }
  SelectedItem = keep;
  UpdateSummaryLabels();
  SplitGravelBed();
}

void TotalsModel::UpdateItemTotal() {
  int s = SelectedItem;
  if (!ItemExists(s)) return;
  auto totalOf = [&](int item) {
    double t = 0;
    for (const auto& row : DetailLists[static_cast<std::size_t>(item)]) {
      std::string result = row.Result();
      if (!result.empty()) t += ValueOf(result);
    }
    return t;
  };
  double total = totalOf(s);
  ItemGrid.SetCell(2, s + 1, TotalCell(total));
  ItemList[static_cast<std::size_t>(s)].SetTotal(total);
  // The backfill balances excavation against surplus soil, so a change in either one alters its
  // rows. Because the total is set here too, it is right whichever order the items are updated in.
  if ((s == kExcavationItem || s == kSurplusItem) && ItemExists(kBackfillItem)) {
    RebuildBalancingRows();
    double backfill = totalOf(kBackfillItem);
    ItemGrid.SetCell(2, kBackfillItem + 1, TotalCell(backfill));
    // The printouts read Total: keep it with the rows just rebuilt.
    ItemList[kBackfillItem].SetTotal(backfill);
  }
  // The labels follow every change of the rows shown.
  UpdateSummaryLabels();
  SplitGravelBed();
}

// Rebuilds one balancing row per floor so that backfill equals excavation minus surplus. Take a
// floor with 100 excavated, 30 surplus and 45 in rows whose memo holds Mirn. With UmeDetail 1
// those rows stay and the new row gets 25, otherwise they are removed and it gets 70. Old
// balancing rows are dropped first, so repeated calls do not pile them up.
void TotalsModel::RebuildBalancingRows() {
  auto& backfill = DetailLists[kBackfillItem];
  std::erase_if(backfill, [](const TAddDetailRec& r) { return r.Name() == kBalancingRowName; });
  int floors = static_cast<int>(FloorChoices.size());
  for (int f = 1; f <= floors; ++f) {
    double e = RowsSum(kExcavationItem, f);
    double z = RowsSum(kSurplusItem, f);
    double d = 0;
    // The predicate also adds up d while it keeps a row. This works because std::erase_if applies
    // it exactly once to each element.
    std::erase_if(backfill, [&](const TAddDetailRec& r) {
      if (r.Floor() != f) return false;
      std::string result = r.Result();
      // Rows without a result or without the mark stay untouched, and their quantities do not
      // reduce the balancing row.
      if (result.empty() || !Contains(r.Memo(), "Mirn")) return false;
      if (UmeDetail == 1) {
        d += ValueOf(result);
        return false;
      }
      return true;
    });
    double v = (e - z) - d;
    // Sums of three-decimal texts: a difference that rounds to 0.000 is none.
    if (std::fabs(v) < 0.0005) continue;
    TAddDetailRec row;
    row.SetName(kBalancingRowName);
    row.SetFormula(UmeDetail == 1 ? FormatFixed2(static_cast<float>(v))
                                  : "(" + FormatFixed2(static_cast<float>(e)) + ")-(" +
                                        FormatFixed2(static_cast<float>(z)) + ")");
    // The result is stored directly from v with three decimals, while the formula text shows its
    // operands with two.
    row.SetResult(FormatFixed3(static_cast<float>(v)));
    row.SetMultiplier("1");
    row.SetPart(kOtherPart);
    row.SetFloor(f);
    backfill.push_back(row);
  }
}

void TotalsModel::SplitGravelBed() {
  if (!ItemExists(SelectedItem)) return;
  const auto& item = ItemList[static_cast<std::size_t>(SelectedItem)];
  int floors = static_cast<int>(FloorChoices.size());
  bool gravel = SelectedItem == kGravelItem;
  // Both vectors start as zeros and are indexed by floor number. The first takes the plain rows,
  // and the second takes the gravel rows that carry the doma prefix.
  std::vector<double> a(static_cast<std::size_t>(floors) + 1, 0.0), b(a);
  for (const auto& row : DetailLists[static_cast<std::size_t>(SelectedItem)]) {
    int f = row.Floor();
    std::string result = row.Result();
    if (f < 1 || f > floors || result.empty()) continue;
    (gravel && Contains(row.Name(), kDomaPrefix) ? b : a)[static_cast<std::size_t>(f)] += ValueOf(result);
  }
  // All three rows are emptied, since rows 2 and 3 are filled only for gravel and would otherwise
  // remain when another item is selected.
  for (int r = 1; r <= 3; ++r) {
    for (int c = 0; c <= floors; ++c) FloorGrid.SetCell(c, r, "");
  }
  FloorGrid.SetCell(0, 0, item.Unit());
  FloorGrid.SetCell(0, 1, gravel ? "基礎地業" : item.Name());
  if (gravel) {
    FloorGrid.SetCell(0, 2, "土間地業");
    FloorGrid.SetCell(0, 3, "計");
  }
  for (int f = 1; f <= floors; ++f) {
    std::string at = FormatFixed2(static_cast<float>(a[static_cast<std::size_t>(f)]));
    FloorGrid.SetCell(f, 1, PadLeft(at, 8));
    if (gravel) {
      std::string bt = FormatFixed2(static_cast<float>(b[static_cast<std::size_t>(f)]));
      FloorGrid.SetCell(f, 2, PadLeft(bt, 8));
      // The sum is taken from the two rounded texts, so each column adds up as shown. Two parts of
      // 1.004 appear as 1.00 each with a sum of 2.00, not 2.01.
      FloorGrid.SetCell(f, 3, PadLeft(FormatFixed2(static_cast<float>(ValueOf(at) + ValueOf(bt))), 8));
    }
  }
}

// Sets the doma mark on gravel rows according to the present options. The mark is removed before
// the test, so it cannot double on a repeated call and disappears once an option is switched off.
void TotalsModel::ApplyDomaMarks() {
  if (!ItemExists(kGravelItem)) return;
  const std::string prefix = kDomaPrefix;
  for (auto& row : DetailLists[kGravelItem]) {
    std::string name = row.Name();
    // The mark is taken off where it stands, never by cutting bytes blindly.
    auto at = name.find(prefix);
    if (at != std::string::npos) name.erase(at, prefix.size());
    // The mark takes up part of the 20 bytes of a name, and the cut counts CP932 bytes rather than
    // characters.
    if (IsDomaRow(name, row.Part(), Doma)) name = CutToCp932Length(prefix + name, 20);
    if (name != row.Name()) row.SetName(name);
  }
}

void TotalsModel::SetDomaOptions(const DomaOptions& options) {
  Doma = options;
  // The floor split and the detail grid both read the row names, so the marks must be settled
  // first.
  ApplyDomaMarks();
  SplitGravelBed();
  ShowItemDetail();
}

void TotalsModel::FillDetailGrid() {
  int rowsWanted = detailBaseRows_;
  std::size_t n = ItemExists(SelectedItem) ? DetailLists[static_cast<std::size_t>(SelectedItem)].size() : 0;
  // Row 0 is the title, so a grid of 50 rows holds 49 entries. The 50th makes it grow to 60, which
  // leaves empty rows for typing.
  if (static_cast<int>(n) >= rowsWanted) rowsWanted = static_cast<int>(n) + 10;
  DetailGrid.SetRowCount(rowsWanted);
  detailSources_.assign(static_cast<std::size_t>(rowsWanted), std::nullopt);
  for (int r = 1; r < rowsWanted; ++r) {
    DetailGrid.SetCell(0, r, std::to_string(r));
    for (int c = 1; c <= 7; ++c) DetailGrid.SetCell(c, r, "");
  }
  // The test stands after the clearing, so a selection without an item shows an empty grid.
  if (!ItemExists(SelectedItem)) return;
  const auto& rows = DetailLists[static_cast<std::size_t>(SelectedItem)];
  for (std::size_t j = 0; j < rows.size(); ++j) {
    const auto& row = rows[j];
    int r = static_cast<int>(j) + 1;
    DetailGrid.SetCell(1, r, PartName(row.Part()));
    DetailGrid.SetCell(2, r, row.Name());
    DetailGrid.SetCell(3, r, row.Formula());
    DetailGrid.SetCell(4, r, row.Multiplier());
    DetailGrid.SetCell(5, r, PadLeft(row.Result(), 8));
    DetailGrid.SetCell(6, r, FloorChoice(row.Floor()));
    DetailGrid.SetCell(7, r, row.Memo());
    // A copy of the whole record stays with its row. StoreDetailGrid starts from it and so keeps
    // what the cells do not show.
    detailSources_[static_cast<std::size_t>(r)] = row;
  }
}

void TotalsModel::ShowItemDetail() {
  // Another selection never keeps the rows of the item shown before.
  FillDetailGrid();
  // Sorting by depth is offered for the excavation item only.
  DepthSortVisible = SelectedItem == kExcavationItem;
  UpdateSummaryLabels();
  if (!ItemExists(SelectedItem)) {
    ItemText.clear();
    return;
  }
  ItemText = ItemList[static_cast<std::size_t>(SelectedItem)].Name();
  SplitGravelBed();
}

void TotalsModel::UpdateSummaryLabels() {
  Label1.clear();
  Label5.clear();
  if (!ItemExists(SelectedItem)) return;
  // The rows are divided into two groups by a word in their names. For excavation rows of 120.5
  // named 総掘#1 and 8.25 under another name, Label1 shows 128.750 and Label5 shows 120.500 and
  // 8.250. Items other than the three below keep both labels empty.
  double total = 0, first = 0, second = 0;
  for (const auto& row : DetailLists[static_cast<std::size_t>(SelectedItem)]) {
    std::string result = row.Result();
    if (result.empty()) continue;
    double v = ValueOf(result);
    total += v;
    std::string name = row.Name();
    bool inFirst = false;
    switch (SelectedItem) {
      // Mass excavations reach the totals as 総掘#1, 総掘#2 ...
      case kExcavationItem: inFirst = Contains(name, "総掘"); break;
      case kGravelItem: inFirst = !Contains(name, kDomaPrefix); break;
      case kSurplusItem: inFirst = Contains(name, "総掘部"); break;
      default: break;
    }
    (inFirst ? first : second) += v;
  }
  auto f3 = [](double v) { return FormatFixed3(static_cast<float>(v)); };
  switch (SelectedItem) {
    case kExcavationItem:
      Label1 = "<総量 " + f3(total) + ">";
      Label5 = "総掘 " + f3(first) + "   壺掘 " + f3(second);
      break;
    case kGravelItem:
      Label1 = "<総量 " + f3(total) + ">";
      Label5 = "基礎 " + f3(first) + "   土間 " + f3(second);
      break;
    case kSurplusItem:
      Label1 = "<総量 " + f3(total) + ">";
      Label5 = "総掘部残土 " + f3(first) + "   他 " + f3(second);
      break;
    default: break;
  }
}

// --- Item grid -------------------------------------------------------------------

void TotalsModel::ItemGridClick(int row) {
  if (row < 1) return;
  // A click on an empty row gives an index without an item. The methods called from here test it
  // with ItemExists and then show nothing.
  SelectedItem = row - 1;
  ItemText = ItemGrid.Cell(1, row);
  ShowItemDetail();
}

// Writes the fixed names back over anything typed into their rows.
void TotalsModel::RestoreItemNames() {
  const auto& fixed = FixedItemNames();
  for (int r = 1; r <= kFixedItemCount; ++r) ItemGrid.SetCell(1, r, fixed[static_cast<std::size_t>(r - 1)]);
}

// Takes over an edited name or unit and returns the cell the cursor goes to. Only the row right
// after the last item can add one. With 9 items, row 10 appends, while row 11 is refused and sends
// the cursor to row 10.
GridCell TotalsModel::EnterItemCell(int col, int row) {
  if (row < 1 || row > 100) return {col, row};
  int count = static_cast<int>(ItemList.size());
  int item = row - 1;
  if (col == 1) {
    if (row <= kFixedItemCount) {
      Dialogs().Message(kFixedItemMessage);
      ItemGrid.SetCell(1, row, FixedItemNames()[static_cast<std::size_t>(item)]);
      return {col, row};
    }
    std::string text = ItemGrid.Cell(1, row);
    if (item > count) {
      Dialogs().Message(kGapMessage);
      ItemGrid.SetCell(1, row, "");
      return {1, count + 1};
    }
    if (item < count) {
      ItemList[static_cast<std::size_t>(item)].SetName(text);
    } else {
      TAddItemRec rec;
      rec.SetName(text);
      ItemList.push_back(rec);
      // The slot may still hold rows or a count from earlier use, which must not pass to the new
      // item.
      DetailLists[static_cast<std::size_t>(item)].clear();
      OrgDetailCounts[static_cast<std::size_t>(item)] = 0;
    }
    // The cell is filled from the record, so it shows the name as it was stored rather than as it
    // was typed.
    ItemGrid.SetCell(1, row, ItemList[static_cast<std::size_t>(item)].Name());
    SelectedItem = item;
    ItemText = ItemList[static_cast<std::size_t>(item)].Name();
    ShowItemDetail();
    return {3, row};
  }
  if (col == 3) {
    if (item < count) {
      ItemList[static_cast<std::size_t>(item)].SetUnit(ItemGrid.Cell(3, row));
      ItemGrid.SetCell(3, row, ItemList[static_cast<std::size_t>(item)].Unit());
      if (item == SelectedItem) SplitGravelBed();
    } else {
      Dialogs().Message(kItemFirstMessage);
    }
    // After the unit the cursor moves to the name in the next row and stays within the 100 rows of
    // the grid.
    return {1, std::min(row + 1, 100)};
  }
  return {col, row};
}

// Rebuilds the item list from the grid and closes the gaps left by cleared names. If the name in
// row 9 is cleared, the item of row 10 becomes row 9 together with its detail rows and count. The
// rows of the cleared item are dropped.
void TotalsModel::LeaveItemGrid() {
  // This comes first because a row with an empty name is dropped below. A lost fixed item would
  // shift all later ones away from the indexes the code uses for them.
  RestoreItemNames();
  std::vector<TAddItemRec> items;
  std::array<DetailRows, kDetailListCount> lists;
  OrgCounts counts{};
  int count = static_cast<int>(ItemList.size());
  int selected = -1;
  for (int r = 1; r <= 100; ++r) {
    const std::string& name = ItemGrid.Cell(1, r);
    if (name.empty()) continue;
    int from = r - 1;
    std::size_t to = items.size();
    // Each item takes its own rows along, wherever its row lands.
    TAddItemRec rec = from < count ? ItemList[static_cast<std::size_t>(from)] : TAddItemRec();
    rec.SetName(name);
    rec.SetUnit(ItemGrid.Cell(3, r));
    items.push_back(rec);
    if (from < count) {
      // The rows can be moved because each source index is visited once and the target is a
      // separate array.
      lists[to] = std::move(DetailLists[static_cast<std::size_t>(from)]);
      counts[to] = OrgDetailCounts[static_cast<std::size_t>(from)];
    }
    if (from == SelectedItem) selected = static_cast<int>(to);
  }
  ItemList = std::move(items);
  DetailLists = std::move(lists);
  OrgDetailCounts = counts;
  // Compared before SelectedItem changes. If the selected item was removed, selected is -1 and the
  // old index stays, so the detail is shown again for whatever now stands there.
  bool selectionMoved = selected != SelectedItem;
  if (selected >= 0) SelectedItem = selected;
  // The grid shows the items as they now stand.
  RefreshItemGrid();
  if (selectionMoved) ShowItemDetail();
}

void TotalsModel::ChooseUnit(const std::string& unit) {
  if (!ItemExists(SelectedItem)) {
    Dialogs().Message(kItemFirstMessage);
    return;
  }
  auto& item = ItemList[static_cast<std::size_t>(SelectedItem)];
  item.SetUnit(unit);
  ItemGrid.SetCell(3, SelectedItem + 1, item.Unit());
  // The corner cell of the floor grid shows the unit, so it has to be redrawn as well.
  SplitGravelBed();
}

// --- Detail grid -----------------------------------------------------------------

int TotalsModel::PartIndexOfName(const std::string& text) const {
  // Names are tried before numbers, so a part whose name is 3 wins over part number 3. Text that
  // is neither a known name nor a number in range gives the part for others.
  if (text.empty()) return kOtherPart;
  for (int i = 1; i <= kPartCount; ++i) {
    if (PartNames.Name(i) == text) return i;
  }
  int n = 0;
  if (ParseIntText(text, n) && n >= 1 && n <= kPartCount) return n;
  return kOtherPart;
}

int TotalsModel::FloorIndexOfName(const std::string& text) const {
  // The search runs from the last floor down, so of two floors with the same shortened name the
  // higher one is found. Unknown text gives floor 1.
  for (int i = static_cast<int>(FloorChoices.size()); i >= 1; --i) {
    if (FloorChoices[static_cast<std::size_t>(i - 1)] == text) return i;
  }
  return 1;
}

// Handles a key in the detail grid and tells the window what to do with it. The checks run from
// position to content: the row must not lie past the first empty one, and columns after the name
// need a name. Only Enter and Tab store the cell. Shift with Delete removes a whole row.
DetailKeyResult TotalsModel::DetailKey(int col, int row, GridKey key, bool shift) {
  DetailKeyResult out;
  if (row < 1 || !ItemExists(SelectedItem)) return out;
  bool arrow = key == GridKey::Up || key == GridKey::Down || key == GridKey::Left || key == GridKey::Right;
  if (!arrow && key != GridKey::Space) out.editing = true;
  int n = static_cast<int>(DetailLists[static_cast<std::size_t>(SelectedItem)].size());
  // With 4 rows stored, the cursor can go down to row 5 and stays there.
  if (key == GridKey::Down && row > n) {
    // The cursor never passes the first empty row.
    out.consumed = true;
    out.cursor = GridCell{col, std::max(n + 1, 1)};
    SplitGravelBed();
    return out;
  }
  if (row > n + 1) {
    Dialogs().Message(kGapMessage);
    out.consumed = true;
    out.clearCell = true;
    DetailGrid.SetCell(col, row, "");
    out.cursor = GridCell{col, n + 1};
    return out;
  }
  // StoreDetailGrid drops rows without a name, so other cells are not accepted before it. Arrow
  // keys and Delete still pass.
  if (col > 2 && DetailGrid.Cell(2, row).empty() && !arrow && key != GridKey::Delete) {
    Dialogs().Message(kNameFirstMessage);
    out.consumed = true;
    return out;
  }
  if (key == GridKey::Delete) {
    if (shift && row <= n) {
      for (int r = row; r + 1 < DetailGrid.RowCount(); ++r) {
        for (int c = 1; c <= 7; ++c) DetailGrid.SetCell(c, r, DetailGrid.Cell(c, r + 1));
        // The source record moves up with its texts. Otherwise each row below the removed one
        // would be stored on top of its neighbour's record.
        SourceOf(r) = SourceOf(r + 1);
      }
      int last = DetailGrid.RowCount() - 1;
      for (int c = 1; c <= 7; ++c) DetailGrid.SetCell(c, last, "");
      SourceOf(last).reset();
      // The list is rebuilt from the shifted grid, which also brings the totals up to date.
      StoreDetailGrid();
      out.consumed = true;
      out.cursor = GridCell{2, static_cast<int>(DetailLists[static_cast<std::size_t>(SelectedItem)].size()) + 1};
    }
    return out;
  }
  if (key != GridKey::Enter && key != GridKey::Tab) {
    SplitGravelBed();
    return out;
  }
  std::string text = DetailGrid.Cell(col, row);
  // An empty floor cell takes over the floor of the row above, which saves typing it for a run of
  // rows on the same floor.
  if (col == 6 && row > 1 && text.empty()) {
    text = DetailGrid.Cell(6, row - 1);
    DetailGrid.SetCell(6, row, text);
  }
  // ApplyDetailCell accepts only a number for the part, so a part name is turned into its index
  // here.
  if (col == 1) {
    for (int i = 1; i <= kPartCount; ++i) {
      if (!text.empty() && PartNames.Name(i) == text) {
        text = std::to_string(i);
        break;
      }
    }
  }
  ApplyDetailCell(SelectedItem, col, DetailGrid.Cell(1, row), text, row);
  // Indexed by the present column. After the multiplier in column 4 the cursor skips the computed
  // result and goes to the floor in column 6. From columns 6 and 7 it goes to the name in the next
  // row.
  static const int next[] = {1, 2, 3, 4, 6, 6, 2, 2};
  out.consumed = true;
  out.cursor = GridCell{next[col < 0 || col > 7 ? 0 : col], col >= 6 ? row + 1 : row};
  out.editing = false;
  SplitGravelBed();
  return out;
}

void TotalsModel::ApplyDetailCell(int item, int col, const std::string& partText, std::string text, int row) {
  if (!ItemExists(item) || row < 1) return;
  auto& rows = DetailLists[static_cast<std::size_t>(item)];
  // A name typed for a gravel row gets the doma mark at once if the options call for it. The test
  // for an existing prefix prevents a second one.
  if (col == 2 && !text.empty() && item == kGravelItem && text.rfind(kDomaPrefix, 0) != 0 &&
      IsDomaRow(text, PartIndexOfName(partText), Doma)) {
    text = kDomaPrefix + text;
    DetailGrid.SetCell(2, row, text);
  }
  std::size_t at = static_cast<std::size_t>(row - 1);
  // The row may be an existing one or the next new one. With 4 rows, row 5 appends a record and
  // row 6 is ignored.
  if (at > rows.size()) return;
  if (at == rows.size()) rows.emplace_back();
  auto& rec = rows[at];
  switch (col) {
    case 1: {
      int part = 0;
      if (!ParseIntText(text, part) || part < 1 || part > kPartCount) part = kOtherPart;
      rec.SetPart(part);
      DetailGrid.SetCell(1, row, PartName(part));
      break;
    }
    case 2: rec.SetName(text); break;
    case 3: rec.SetFormula(text); break;
    case 4: rec.SetMultiplier(text); break;
    case 5: rec.SetResult(text); break;
    case 6: rec.SetFloor(FloorIndexOfName(text)); break;
    case 7: rec.SetMemo(text); break;
    default: break;
  }
  // Entering the multiplier or the result computes the result afresh, so a typed result does not
  // last. The cursor passes from the formula to the multiplier, which makes that the usual
  // trigger.
  if (col == 4 || col == 5) {
    // Cleared first, so a missing formula or multiplier or a failed evaluation leaves no outdated
    // figure in the record.
    rec.SetResult("");
    std::string formula = rec.Formula(), multiplier = rec.Multiplier();
    if (!formula.empty() && !multiplier.empty()) {
      TFormula f;
      f.SetText(formula);
      bool failed = f.EvaluationFailed();
      if (!failed) {
        // The formula is evaluated by itself and its value then multiplied. For 2+3 with a
        // multiplier of 4 this gives 5*4 = 20, whereas joining the texts would give 2+3*4 = 14.
        f.SetText(ShortestText(f.Value()) + "*" + multiplier);
        failed = f.EvaluationFailed();
      }
      if (failed) {
        Dialogs().Error(f.EvaluationMessage());
      } else {
        auto r = static_cast<float>(f.Value());
        // Gravel, blinding and surplus results are stored with two decimals and the others with
        // three. Totals are added up from these texts, so the rounding goes into them.
        bool twoDecimals = item == kGravelItem || item == kBlindingItem || item == kSurplusItem;
        std::string result = PadLeft(twoDecimals ? FormatFixed2(r) : FormatFixed3(r), 8);
        rec.SetResult(result);
        DetailGrid.SetCell(5, row, result);
      }
    }
  }
  // Keeps the copy behind the grid row equal to the record. A later StoreDetailGrid would
  // otherwise bring back the old values.
  SourceOf(row) = rec;
  if (col == 4 || col == 5) {
    // UpdateItemTotal has no item argument, so the selection is lent to it and restored
    // afterwards.
    int keep = SelectedItem;
    SelectedItem = item;
    UpdateItemTotal();
    SelectedItem = keep;
  }
}

std::optional<TAddDetailRec>& TotalsModel::SourceOf(int row) {
  auto at = static_cast<std::size_t>(std::max(row, 0));
  // The list grows on demand, so a reference obtained earlier may become invalid when a higher row
  // is asked for. A negative row is treated as row 0.
  if (at >= detailSources_.size()) detailSources_.resize(at + 1);
  return detailSources_[at];
}

void TotalsModel::StoreDetailGrid() {
  if (!ItemExists(SelectedItem)) return;
  DetailRows rows;
  for (int r = 1; r < DetailGrid.RowCount(); ++r) {
    const std::string& name = DetailGrid.Cell(2, r);
    // A row without a name is not stored, so clearing the name removes the row and the rows after
    // it move up.
    if (name.empty()) continue;
    const auto& source = SourceOf(r);
    TAddDetailRec rec = source ? *source : TAddDetailRec();
    auto set = [&](auto setter, const std::string& text, const std::string& now) {
      // A field is written only if its cell differs from what the record already gives, which
      // leaves untouched fields as they were read.
      if (text != now) (rec.*setter)(text);
    };
    set(&TAddDetailRec::SetName, name, rec.Name());
    rec.SetPart(PartIndexOfName(DetailGrid.Cell(1, r)));
    set(&TAddDetailRec::SetFormula, DetailGrid.Cell(3, r), rec.Formula());
    set(&TAddDetailRec::SetMultiplier, DetailGrid.Cell(4, r), rec.Multiplier());
    set(&TAddDetailRec::SetResult, DetailGrid.Cell(5, r), rec.Result());
    rec.SetFloor(FloorIndexOfName(DetailGrid.Cell(6, r)));
    set(&TAddDetailRec::SetMemo, DetailGrid.Cell(7, r), rec.Memo());
    rows.push_back(rec);
  }
  DetailLists[static_cast<std::size_t>(SelectedItem)] = std::move(rows);
  // Refreshing can rebuild the backfill rows, which may be the ones on view. The detail grid is
  // therefore filled last, from the final list.
  RefreshItemGrid();
  FillDetailGrid();
}

void TotalsModel::ChooseDetailFloor(int row, int choice) {
  if (!ItemExists(SelectedItem)) {
    Dialogs().Message(kItemFirstMessage);
    return;
  }
  auto& rows = DetailLists[static_cast<std::size_t>(SelectedItem)];
  // The choice counts from 0 and the stored floor from 1, so choice 2 sets floor 3. Only rows that
  // already exist can take a floor this way.
  if (row < 1 || row > static_cast<int>(rows.size()) || choice < 0 ||
      choice >= static_cast<int>(FloorChoices.size())) {
    Dialogs().Message(kItemFirstMessage);
    return;
  }
  rows[static_cast<std::size_t>(row - 1)].SetFloor(choice + 1);
  DetailGrid.SetCell(6, row, FloorChoices[static_cast<std::size_t>(choice)]);
  // The copy behind the row gets the new floor too, so it stays in step with the stored record.
  SourceOf(row) = rows[static_cast<std::size_t>(row - 1)];
}

}  // namespace mirn::totals
