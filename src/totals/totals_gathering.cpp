/*
 * Collects the earthwork results floor by floor and hands them to the totals model in one step.
 * GatherAllFloors drives GatherFloor, whose loaders take their floor from CurrentFloor and add
 * rows to the shared target. Read problems either become messages, after which the walk goes on,
 * or are thrown as GatheringStopped. GatherInto catches that exception, shows the collected
 * messages and tells its caller whether the target may be used. The first opening and the reload
 * command both go through StartFrom, GatherInto and TakeGathered, and the reload also carries over
 * old rows.
 */
#include "totals/totals_gathering.h"

#include <memory>

#include "calc/result_files.h"
#include "excavation/excavation_files.h"
#include "members/standard_passes.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace mirn::totals {

FloorCalculation DirectFloorCalculation() {
  // The returned function object can be copied. The shared pointer makes the copies run on the
  // same session and keeps it alive until the last of them is gone.
  auto session = std::make_shared<calc::CalcSession>();
  return [session](const calc::CalcInputs& inputs, const calc::CalcHost& host) {
    return session->Run(inputs, host, members::StandardPasses());
  };
}

calc::MiscPrefixSettings DecodeMiscPrefixFile(std::span<const std::uint8_t> data, Issues& issues) {
  constexpr std::size_t kSize = 28;
  Record<kSize> rec;
  if (data.size() < kSize) issues.push_back(FileIssue(kMiscPrefixFileName, "が短いため、足りない分を空として読みました。"));
  // At most 28 bytes are taken, so anything after them in a longer file is ignored.
  std::copy_n(data.begin(), std::min(data.size(), kSize), rec.Raw().begin());
  using S = calc::MiscPrefixSettings;
  calc::MiscPrefixSettings m;
  // Prefix and set of each slot: string[2] then int32, slab before wall.
  struct Slot {
    int slot;
    std::size_t prefix, set;
  };
  // Each string takes three bytes and each int32 four. The first pair of strings is at 0 and 3
  // with its sets at 6 and 10, and the second group starts at 14 and ends at byte 28.
  static constexpr Slot kSlots[] = {{S::kSlab1, 0, 6}, {S::kWall1, 3, 10}, {S::kSlab2, 14, 20}, {S::kWall2, 17, 24}};
  for (const auto& s : kSlots) {
    m.Prefixes[static_cast<std::size_t>(s.slot)] = rec.StrAt(s.prefix, 2);
    m.Sets[static_cast<std::size_t>(s.slot)] = rec.GetAt<std::int32_t>(s.set);
  }
  return m;
}

std::string InputLineFileName(int kind, int floor) {
  std::string prefix = calc::ResultFilePrefix(kind);
  // A kind without a prefix gives an empty name instead of one that starts with the dash.
  if (prefix.empty()) return {};
  return prefix + "-Level1_" + std::to_string(floor) + ".mrn";
}

// The program state, the target and the defaults are held by reference and must outlive the
// gathering.
TotalsGathering::TotalsGathering(ProgramState& program, GatheredTotals& target, FloorCalculation calculate,
                                 const TInputDefaultsRec& defaults)
    : program_(program), t_(target), calculate_(std::move(calculate)), defaults_(defaults) {}

void TotalsGathering::Report(const std::string& text) {
  // The set remembers what was already said and the vector keeps the order, so the same problem
  // met on several floors is shown once.
  if (reported_.insert(text).second) messages_.push_back(text);
}

void TotalsGathering::ReportDamage(const std::string& text) {
  metDamage_ = true;
  Report(text);
}

// A missing file is a normal case and gives nullopt. A file that exists but cannot be read throws,
// which ends the whole gathering.
std::optional<Bytes> TotalsGathering::ReadWork(const std::string& name) {
  std::string path = files::Join(program_.WorkPath, name);
  if (!files::FileExists(path)) return std::nullopt;
  auto data = files::ReadFile(path);
  if (!data) throw GatheringStopped(FileIssue(name, "を読み込めません。"));
  return data;
}

// A file cut short keeps its complete records and is reported. DamagedData from the decoding or
// from the text check discards all lines of the file, because nothing is returned before every
// record is checked.
TotalsGathering::Lines TotalsGathering::ReadLines(const std::string& name) {
  auto data = ReadWork(name);
  if (!data) return {};
  try {
    auto counted = calc::DecodeCounted<calc::TCalcLineRec>(*data, name);
    for (const auto& line : counted.records) line.CheckTexts();
    if (counted.cutShort) {
      ReportDamage(FileIssue(name, "は件数 " + std::to_string(counted.count) + " に対して " +
                                 std::to_string(counted.records.size()) + " 件分しかありません。"));
    }
    return std::move(counted.records);
  } catch (const DamagedData& e) {
    ReportDamage(FileIssue(name, "が壊れているため、読み飛ばしました。") + "\r\n" + e.Detail());
    return {};
  }
}

void TotalsGathering::AppendRow(int item, const TAddDetailRec& row) {
  // An index of -1, which FindOrAddItem gives when the item table is full, ends here and the row
  // is dropped.
  if (item < 0 || item >= kDetailListCount) return;
  t_.DetailLists[static_cast<std::size_t>(item)].push_back(row);
}

double TotalsGathering::Evaluate(const std::string& text, bool& failed) {
  formula_.SetText(text);
  if (formula_.EvaluationFailed()) {
    // The flag is only ever raised here, so one flag can cover several evaluations. The caller has
    // to start it as false.
    failed = true;
    return 0;
  }
  return formula_.Value();
}

// --- The floor walk --------------------------------------------------------------

void TotalsGathering::GatherAllFloors() {
  // With two basements floors 1 to 3 are gathered, but if the project has only two floors the walk
  // ends at 2.
  int floors = program_.ProjectHeader.Basements() + 1;
  if (floors > program_.FloorCount) floors = program_.FloorCount;
  for (int f = 1; f <= floors; ++f) GatherFloor(f);
}

void TotalsGathering::GatherFloor(int floor) {
  // The loaders take no floor argument, so this must be set before the first of them runs.
  program_.CurrentFloor = floor;
  LoadExcavationResults();
  LoadEmbankmentResults();
  if (t_.ExcaCount > 0) LoadRefillResults();
  LoadFormulaItems();
  LoadLowerItemResults();
}

// --- Opening and reload ----------------------------------------------------------

namespace {

// DetailLists is left empty so that the target receives new rows only. The other fields are
// copies, which the gathering can change without touching the model.
GatheredTotals StartFrom(const TotalsModel& model) {
  GatheredTotals g;
  g.ItemList = model.ItemList;
  g.NextFreeItem = model.NextFreeItem;
  g.ExcaList = model.ExcaList;
  g.ExcaCount = model.ExcaCount;
  g.FloorGL = model.FloorGL;
  return g;
}

// Gathers every floor into `out`; false when the gathering stopped. Every
// report is shown in one message at the end. *damaged: a damaged file was met.
bool GatherInto(TotalsModel& model, GatheredTotals& out, const FloorCalculation& calculate,
                const std::string& stopTail, bool* damaged) {
  TotalsGathering gathering(model.Program(), out, calculate);
  gathering.Doma = model.Doma;
  gathering.ZandoMode = model.ZandoMode;
  bool done = true;
  try {
    gathering.GatherAllFloors();
  } catch (const GatheringStopped& e) {
    // The stop is recorded through ReportDamage before MetDamage is read below, so a stopped
    // gathering also counts as damaged.
    gathering.ReportDamage(std::string(e.what()) + "\r\n" + stopTail);
    done = false;
  }
  *damaged = gathering.MetDamage();
  if (!gathering.Messages().empty()) {
    std::string text;
    for (const auto& m : gathering.Messages()) text += (text.empty() ? "" : "\r\n") + m;
    Dialogs().Message(text);
  }
  return done;
}

void TakeGathered(TotalsModel& model, GatheredTotals& g) {
  model.ItemList = std::move(g.ItemList);
  model.DetailLists = std::move(g.DetailLists);
  model.NextFreeItem = g.NextFreeItem;
  model.ExcaList = std::move(g.ExcaList);
  model.ExcaCount = g.ExcaCount;
  model.FloorGL = g.FloorGL;
}

}  // namespace

const char* const kFirstGatheringStopped =
    "集計を中止しました。集計データは空のままです（閉じるときは保存するかどうかをお尋ねします）。"
    "「最新の土工事結果を呼び込む」で集計し直せます。";

TotalsModel::FloorGatherer MakeFloorGatherer(FloorCalculation calculate) {
  return [calculate = std::move(calculate)](TotalsModel& model, int floor) {
    if (floor != 1) return;
    GatheredTotals g = StartFrom(model);
    bool damaged = false;
    // The model takes the result only after a full walk. The damage flag is passed on in either
    // case, and TotalsModel::Close then asks before it saves.
    if (GatherInto(model, g, calculate, kFirstGatheringStopped, &damaged)) TakeGathered(model, g);
    if (damaged) model.ReadDamaged = true;
  };
}

std::string ReloadQuestion(ReloadMode mode) {
  const char* sentence = "現在のデータに上書きします。";
  if (mode == ReloadMode::Append) sentence = "現在のデータに追加します。";
  if (mode == ReloadMode::KeepAdded) sentence = "任意追加されたデータのみ残して追加します。";
  return std::string(sentence) + "\r\r実行してもよろしいですか\r\r\r\r";
}

bool ReloadLatestResults(TotalsModel& model, ReloadMode mode, bool umeDetail, FloorCalculation calculate,
                         const std::function<void()>& started) {
  model.UmeDetail = umeDetail ? 1 : 0;
  if (Dialogs().Ask(DialogKind::Warning, ReloadQuestion(mode), DialogButtons::OkCancel, false) != DialogResult::Ok) {
    return false;
  }
  if (started) started();

  GatheredTotals g = StartFrom(model);
  bool damaged = false;
  // A stopped reload returns without marking the model as damaged, because its rows are still the
  // earlier ones.
  if (!GatherInto(model, g, calculate, "呼び込みを中止しました。現在のデータは変更されていません。", &damaged)) {
    return false;
  }
  if (damaged) model.ReadDamaged = true;

  // Rows that survive the reload, by item.
  std::array<DetailRows, kDetailListCount> kept;
  // These rows must be copied out before TakeGathered, which replaces the lists they stand in.
  if (mode != ReloadMode::Replace) {
    for (std::size_t i = 0; i < model.ItemList.size() && i < kept.size(); ++i) {
      const auto& rows = model.DetailLists[i];
      // The first OrgDetailCounts rows of a list are the gathered ones. With 12 rows and a count
      // of 9, KeepAdded keeps the last 3 and Append keeps all 12. A negative count is treated as
      // 0.
      std::size_t from = mode == ReloadMode::Append ? 0 : static_cast<std::size_t>(std::max(0, model.OrgDetailCounts[i]));
      if (from < rows.size()) kept[i].assign(rows.begin() + static_cast<std::ptrdiff_t>(from), rows.end());
    }
  }
  TakeGathered(model, g);
  // The counts are taken after the new rows are in and before the kept ones follow. That marks the
  // border a later KeepAdded reload relies on.
  model.OrgDetailCounts.fill(0);
  for (std::size_t i = 0; i < model.ItemList.size() && i < model.OrgDetailCounts.size(); ++i) {
    model.OrgDetailCounts[i] = static_cast<std::int32_t>(model.DetailLists[i].size());
  }
  for (std::size_t i = 0; i < model.ItemList.size() && i < kept.size(); ++i) {
    auto& rows = model.DetailLists[i];
    rows.insert(rows.end(), kept[i].begin(), kept[i].end());
  }
  // Refreshing the item grid rebuilds the balancing rows of the backfill item, so the detail grid
  // is filled after it. Kept copies of old balancing rows are removed by that rebuild.
  model.ApplyDomaMarks();
  model.RefreshItemGrid();
  model.ShowItemDetail();
  return true;
}

std::function<bool(TotalsModel&, int)> MakeReloadCommand(FloorCalculation calculate) {
  return [calculate = std::move(calculate)](TotalsModel& model, int mode) {
    // Any mode index other than 1 or 2 means Replace.
    ReloadMode m = mode == 1 ? ReloadMode::Append : mode == 2 ? ReloadMode::KeepAdded : ReloadMode::Replace;
    return ReloadLatestResults(model, m, model.UmeDetail == 1, calculate);
  };
}

}  // namespace mirn::totals
