#pragma once
// The gathering of the earthwork floors into the total items: for each floor
// f = 1 .. basements + 1 the excavation rows with their gravel-bed and
// blinding rows, the embankment, the surplus soil and backfill of one
// calculation run of the floor, the formula items and the rubble and lower
// items. It serves the first opening of the totals (MakeFloorGatherer) and
// the reload command (ReloadLatestResults).
//
// A gathering fills a GatheredTotals, never the model directly: a gathering
// that stops on a damaged file leaves the model as it was. What it reports
// (short files, failed runs, formulas that cannot be evaluated, items beyond
// the table) is shown in one message when it ends.
#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "calc/calc_inputs.h"
#include "calc/calc_records.h"
#include "calc/calc_run.h"
#include "core/program_state.h"
#include "excavation/exca_element.h"
#include "formula/formula.h"
#include "formulaitems/opt_records.h"
#include "specs/input_defaults.h"
#include "totals/totals_model.h"

namespace mirn::totals {

// Runs the calculation of one floor. The window shows the calculation window
// modally; tests call the engine.
using FloorCalculation = std::function<calc::RunResult(const calc::CalcInputs&, const calc::CalcHost&)>;

// The standard passes without a window; the runs of one DirectFloorCalculation
// (and of its copies) are those of one calculation session.
FloorCalculation DirectFloorCalculation();

inline constexpr char kMiscPrefixFileName[] = "ZatsuOption.mrn";
// "ZatsuOption.mrn": 28 packed bytes, string[2] prefixes and int32 sets in
// the order slab 1, wall 1, slab 1 set, wall 1 set, slab 2, wall 2, slab 2
// set, wall 2 set. A short file gives what it holds (reported).
calc::MiscPrefixSettings DecodeMiscPrefixFile(std::span<const std::uint8_t> data, Issues& issues);

// "<K>-Level1_<n>.mrn", the blinding, gravel and lower-item lines that come
// with the project; K by calculation kind (1..11).
std::string InputLineFileName(int kind, int floor);

// What a gathering changes.
struct GatheredTotals {
  std::vector<TAddItemRec> ItemList;
  std::array<DetailRows, kDetailListCount> DetailLists;
  int NextFreeItem = 0;
  std::vector<excavation::TExcaElementRec> ExcaList;
  std::int32_t ExcaCount = 0;
  float FloorGL = 0;
};

// A file that contradicts its layout ends the gathering.
class GatheringStopped : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The outcome of EvaluateNested.
struct NestedValue {
  std::string text;  // the text after the brackets were replaced by their values
  float value = 0;
  bool failed = false;  // an evaluation could not be done (division by zero)
};

class TotalsGathering {
 public:
  TotalsGathering(ProgramState& program, GatheredTotals& target, FloorCalculation calculate,
                  const TInputDefaultsRec& defaults = InputDefaults());

  // Settings the gathering reads from the window.
  DomaOptions Doma;
  std::int32_t ZandoMode = 0;

  // The ground-level globals and the misc prefixes the run reads.
  calc::MiscPrefixSettings MiscPrefixes;
  float TotalsRecValue = 0;
  std::uint8_t TotalsRecValueSet = 0;

  // Every earthwork floor in turn; throws GatheringStopped.
  void GatherAllFloors();
  // One floor (CurrentFloor := floor); throws GatheringStopped.
  void GatherFloor(int floor);

  // The loaders of the floor in CurrentFloor, in the order GatherFloor runs them.
  void LoadExcavationResults();
  void LoadEmbankmentResults();
  void LoadRefillResults();
  void LoadFormulaItems();
  void LoadLowerItemResults();

  // ExcaList: mass excavations first, then each part code in ascending grid
  // order; codes outside 0..100 are dropped with a message.
  void SortExcaList();
  // The misc set (1..3) of a slab (kind 6) or wall (kind 7) element name.
  int MiscSetOfExcaName(const std::string& name, int kind) const;
  // Brackets innermost first, each replaced by its value, then the whole.
  NestedValue EvaluateNested(const std::string& text);
  // The item that receives rows of a lower item; -1 when the table is full (reported).
  int FindOrAddItem(const std::string& name, int lowerItemNo);

  // Reports, each once, in order.
  const std::vector<std::string>& Messages() const { return messages_; }
  void Report(const std::string& text);
  // A report of a file read as damaged (or of a run that failed): the rows
  // gathered then lack what it held.
  void ReportDamage(const std::string& text);
  bool MetDamage() const { return metDamage_; }

 private:
  using Lines = std::vector<calc::TCalcLineRec>;
  // The lines of a counted line file; a missing file gives none.
  Lines ReadLines(const std::string& name);
  // The file's bytes; nullopt when missing.
  std::optional<Bytes> ReadWork(const std::string& name);
  // Steps 2 and 3 of the excavation loader: ground level and elements in file order.
  void LoadGroundAndElements(int floor);
  void AppendRow(int item, const TAddDetailRec& row);
  double Evaluate(const std::string& text, bool& failed);

  ProgramState& program_;
  GatheredTotals& t_;
  FloorCalculation calculate_;
  const TInputDefaultsRec& defaults_;
  TFormula formula_;
  std::vector<std::string> messages_;
  std::set<std::string> reported_;
  bool metDamage_ = false;
  std::vector<excavation::TExcaElementRec> fileOrder_;
};

// The floor gatherer of TotalsModel (SetFloorGatherer): on floor 1 it
// gathers every earthwork floor into the model at once (later floors find
// the work done). A gathering that stops leaves the model without rows; one
// that met a damaged file marks the model ReadDamaged.
TotalsModel::FloorGatherer MakeFloorGatherer(FloorCalculation calculate);
// The last line of the message of a first gathering that stopped.
extern const char* const kFirstGatheringStopped;

// Modes of the reload ("rgRecalcMode").
enum class ReloadMode : int { Replace = 0, Append = 1, KeepAdded = 2 };

// The question of the reload for a mode.
std::string ReloadQuestion(ReloadMode mode);

// The reload command "最新の土工事結果を呼び込む": UmeDetail := umeDetail,
// the question (OK / Cancel), then every floor gathered afresh; the rows of
// the mode are kept after the new ones. `started` runs once the user agreed
// (the window's caption). False when cancelled or when the gathering stopped
// (the model's rows, counts and items are then as they were). A gathering
// that met a damaged file marks the model ReadDamaged.
bool ReloadLatestResults(TotalsModel& model, ReloadMode mode, bool umeDetail, FloorCalculation calculate,
                         const std::function<void()>& started = {});

// The reload as a command of the totals window: (model, mode index of
// rgRecalcMode) with UmeDetail as the window has set it from CheckBox1.
std::function<bool(TotalsModel&, int)> MakeReloadCommand(FloorCalculation calculate);

}  // namespace mirn::totals
