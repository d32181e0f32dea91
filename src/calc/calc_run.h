#pragma once
// One calculation run of one floor: its working store, result lists, member
// work area, pass flags, evaluator, messages and staged files. Nothing of a
// run survives it except the files a completed run commits.
//
//   auto result = RunCalculation(inputs, host, members::StandardPasses());
//
// Every file of the run is staged in memory; passes that read what an earlier
// pass wrote ("NBaseData.mrn", the misc-set files) read the staged bytes. A
// completed run (with warnings or without) commits the staged files as one
// set; a failed run commits nothing and deletes the floor's nine result
// files, so that no stale result looks current.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "calc/calc_inputs.h"
#include "calc/calc_records.h"
#include "calc/calc_store.h"
#include "calc/footing_fields.h"
#include "calc/girder_fields.h"
#include "calc/line_member_fields.h"
#include "calc/mat_slab_fields.h"
#include "calc/wall_fields.h"
#include "formula/formula.h"
#include "platform/files.h"

namespace mirn::calc {

// Raised by a pass or loader to end the run as failed; its text is shown.
class RunFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class RunStatus { Completed, CompletedWithWarnings, Failed };

struct RunResult {
  RunStatus status = RunStatus::Completed;
  std::vector<std::string> messages;  // in order
  // The messages for one box: each text once, in order, one per line.
  std::string DisplayText() const;
};

// Program-wide values of the passes; every pass starts with all of them 0.
struct RunFlags {
  std::uint8_t PassFlag = 0;          // 1 while outlines serve earthwork or lower items
  std::uint8_t StripFootingFlag = 0;  // 1 while outlines take a strip footing's width
  std::uint8_t RecheckFlag = 0;       // 1 while the girder recheck runs
  std::uint8_t NoExtraDigFlag = 0;    // 1: slab outlines without extra digging
  std::int32_t PassMarker = 0;        // 1234 while wall outlines are built on their line
  float PassWork1 = 0;                // sum of the lower-item thicknesses of the member's row
  float PassWork2 = 0;                // rubble thickness of the member's plan point (9999 = none)
  std::int32_t MemberTypeCode = 0;    // lower-item row of the member in hand
};

// The fields of the member in hand; ResetMemberWork sets them all back to
// these values. Pass code adds its fields here.
struct MemberScalars : LineMemberFields, GirderFields, FootingFields, MatSlabFields, WallFields {
  std::string MemberName;
  std::int32_t MemberCount = 0;
  std::int32_t MemberIndex = 0;
  // Dimensions the member letters of added items stand for.
  float FootingA = 0, FootingB = 0, FootingE = 0, FootingH1 = 0, FootingH2 = 0;
  float ColumnSizeX = 0, ColumnSizeY = 0, ColumnHeight = 0, ColumnG = 0;
  float WidthMid = 0, DepthMid = 0, LenL = 0;  // girder
  float Thickness = 0, SlabS = 0, SlabL = 0;   // slab, mat slab, wall
  float WallLength = 0, WallHeight = 0;
};

// Global names of the girder routines (string[6]).
struct RunNames {
  std::string StripEndGirderStart, StripEndGirderEnd;
};

// One added concrete or formwork item of a member's section.
struct AddedItemRow {
  std::string Formula;     // string[25]
  std::string Multiplier;  // string[15]
  std::int32_t Kind = 0;
  std::string Name;        // string[12]
};

struct MemberWork {
  static constexpr int kEdgeSlots = 20;
  static constexpr std::int32_t kNoEdge = 9999;
  static constexpr float kLevelUnknown = 5555.0f;

  MemberScalars s;
  std::array<std::int32_t, kEdgeSlots> EdgeMember{};
  std::array<std::int32_t, kEdgeSlots> EdgeLine{};
  std::array<float, 4> SideLevels{};
  std::array<AddedItemRow, 10> AddedConcrete;
  std::array<AddedItemRow, 10> AddedFormwork;
};

// One of the 57 diameter slots.
struct DiameterSlot {
  std::string Name;
  float Used = 0;
};

class CalcRun {
  std::unique_ptr<CalcStore> ownStore_;  // set up before Store refers to it

 public:
  // A run with a store of its own, or on a store that the caller keeps.
  CalcRun(const CalcInputs& inputs, const CalcHost& host);
  CalcRun(const CalcInputs& inputs, const CalcHost& host, CalcStore& store);

  const CalcInputs& In;
  const CalcHost& Host;
  CalcStore& Store;

  std::int32_t Floor = 0;
  std::int32_t MemberKind = 0;

  // Work copies and result lists of the running pass; misc-set lists of sets 1..3 at [0..2].
  TCalcOutRec CalcOut;
  TCalcSubTextRec CalcSubText;
  TMemberSumRec MemberSum;
  TMemberSumRec MiscMemberSum;
  TCalcLineRec CalcLine;
  std::vector<TCalcOutRec> CalcOutList;
  std::array<std::vector<TCalcOutRec>, 3> MiscCalcOutLists;
  std::vector<TCalcSubTextRec> CalcSubTextList;
  std::array<std::vector<TCalcSubTextRec>, 3> MiscSubTextLists;
  std::vector<TMemberSumRec> MemberSumList;
  std::array<std::vector<TMemberSumRec>, 3> MiscSumLists;
  std::vector<TCalcLineRec> CalcLineList;
  std::vector<TBaseDataRec> BaseDataList;

  std::array<DiameterSlot, 58> DiameterNames;  // slots 1..57
  std::int32_t CurrentLine = 0;

  RunFlags Flags;
  RunNames Names;
  MemberWork Work;
  TFormula Formula1;

  // Settings of LapJointCount (string[7] texts no window sets).
  std::string LapThresholdText, LapLargeLengthText, LapSmallLengthText;

  // Record lists and work copies (start of a pass, between members).
  void ClearCalcOut() { CalcOut = TCalcOutRec(); }
  void ClearCalcSubText() { CalcSubText = TCalcSubTextRec(); }
  void ClearMemberSum() { MemberSum = TMemberSumRec(); }
  void FreeMemberSumLists();
  void FreeCalcOutLists();
  void FreeCalcSubTextLists();
  void FreeBaseDataList() { BaseDataList.clear(); }
  void FreeCalcLineList() { CalcLineList.clear(); }
  void ResetMemberWork();
  // The start of every pass: flags 0, work reset, every list emptied.
  void StartPass(std::int32_t kind);
  // The start of a new run on the floor of In (whose values may have
  // changed since the last): every field as a new run holds it, the lists
  // and the store keeping their room.
  void Restart();

  // Part name and part index of the running kind.
  std::string MemberKindName() const;
  std::int32_t MemberKindIndex() const;
  // Part index of footing-column lines, which have none of their own.
  static constexpr std::int32_t kFootingColumnIndex = 11;

  // Evaluation of a formula text: an empty or unparsable text gives 0
  // silently; a text that cannot be evaluated gives 0 and a warning naming
  // the floor, the kind, the member and the text.
  float Evaluate(const std::string& text);
  // The warning of a text that could not be evaluated.
  void WarnFormula(const std::string& text, const std::string& why);

  // Messages, in order.
  void Warn(const std::string& text);
  [[noreturn]] void Fail(const std::string& text);
  const std::vector<std::string>& Messages() const { return messages_; }
  bool HasWarnings() const { return !messages_.empty(); }

  // Staged files: the newest bytes of a name replace older ones.
  void Stage(const std::string& name, Bytes data);
  const Bytes* Staged(const std::string& name) const;
  // The staged bytes of a name, else the working folder's file, else nothing.
  std::optional<Bytes> ReadInput(const std::string& name) const;
  const std::vector<std::string>& StagedNames() const { return stagedOrder_; }
  // Writes every staged file as one set; a file that cannot be written
  // fails the run with a message naming it.
  void CommitStaged();

  // The working folder's path of a file.
  std::string WorkFile(const std::string& name) const { return In.WorkPath + name; }

 private:
  std::vector<std::string> messages_;
  std::map<std::string, Bytes> staged_;
  std::vector<std::string> stagedOrder_;
};

// A pass of the run: the member kind it computes and its routine. A pass
// without routine writes what a floor without members of its kind gives.
struct CalcPass {
  std::int32_t kind = 0;
  std::function<void(CalcRun&)> run;
};
using PassTable = std::vector<CalcPass>;

// The order of the passes of a run.
inline constexpr std::array<std::int32_t, 9> kPassOrder = {4, 1, 2, 5, 6, 7, 9, 10, 11};

// What a pass writes for a floor without members: its empty result file,
// for girders also an empty "NBaseData.mrn", for slabs and walls also their
// six empty misc-set files.
void WriteEmptyPass(CalcRun& run);

// The run of one floor. Passes are run in the table's order.
RunResult RunCalculation(const CalcInputs& inputs, const CalcHost& host, const PassTable& passes);

// Runs of one project's floors one after another (the totals' gathering).
// What every run loads first (the 仕様 image, the section lists, the plans
// and the extra-concrete and fixed-quantity data of every floor) is loaded
// once and kept as loaded; it is loaded again when a file of the working
// folder other than the runs' own results, or a project value the loaders
// read, has changed since (or may have: a file changed in the clock tick its
// stamp was taken in). The runs are one CalcRun restarted from floor to
// floor, which works on a copy of what was loaded in one store and repeats
// the loaders' messages. A run gives what RunCalculation gives.
class CalcSession {
 public:
  RunResult Run(const CalcInputs& inputs, const CalcHost& host, const PassTable& passes);
  // How many times the inputs were loaded.
  int Loads() const { return loads_; }

 private:
  // The project values the loaders read.
  struct LoadKey {
    std::string workPath;
    std::int32_t floorCount = 0;
    FloorNameTable floorNames;
    TProjectHeaderRec header;
    bool operator==(const LoadKey& o) const;
  };
  static LoadKey KeyOf(const CalcInputs& inputs);
  // Files of the working folder without those that a run wrote or deleted.
  std::vector<files::FileStamp> WithoutOutputs(std::vector<files::FileStamp> state) const;

  // The inputs and host of the run in hand, which the reused run refers to.
  CalcInputs in_;
  CalcHost host_;
  CalcStore work_;
  std::unique_ptr<CalcRun> run_;

  bool loaded_ = false;
  LoadKey key_;
  std::vector<files::FileStamp> folder_;  // when the inputs were loaded
  bool settled_ = false;                  // no file of folder_ changed in the tick it was taken
  std::set<std::string> outputs_;         // lower-case names the runs wrote or deleted
  CalcStore inputs_;                      // as the loaders left it
  std::vector<std::string> loadMessages_;
  int loads_ = 0;
};

// Texts the run shows.
namespace run_text {
inline constexpr const char* kSpecFault = "仕様のデータに異常があります。確認してください。";
inline constexpr const char* kNoKikaku = "計算をかける前に仕様を確認してください！！！";
inline constexpr const char* kDataCheck = "データチェックが必要です。";
inline constexpr const char* kExtraConcreteCheck = "梁の増しｺﾝのデータチェックが必要です。";
}  // namespace run_text

}  // namespace mirn::calc
