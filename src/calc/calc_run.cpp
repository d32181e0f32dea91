/*
 * Drives the calculation of one floor from its loaded inputs to its files on disk. A run loads
 * tables and plans into its store, then starts each pass on cleared work fields; the passes' files
 * wait in memory and are committed after the last pass. Conclude runs that work, turns exceptions
 * into a failed result and then deletes the floor's result files. CalcSession reuses one run and a
 * kept copy of the loaded inputs, and loads again only when the project values or the folder's
 * stamps differ or may be out of date.
 */
#include "calc/calc_run.h"

#include <algorithm>

#include "calc/calc_lines.h"
#include "calc/calc_loaders.h"
#include "calc/result_files.h"
#include "platform/files.h"
#include "platform/guard.h"
#include "specs/record_files.h"

namespace mirn::calc {

std::string CalcInputs::FloorName(int f) const {
  // Floors count from 1 and index the table directly, so 0, a negative floor or one above
  // kMaxFloors gives an empty name instead of a read outside the table.
  if (f < 1 || f > kMaxFloors) return {};
  return FloorNames[static_cast<std::size_t>(f)];
}

CalcInputs CalcInputs::FromProgram(const ProgramState& program, const TInputDefaultsRec& defaults, int floor) {
  CalcInputs in;
  in.WorkPath = program.WorkPath;
  in.Floor = floor;
  in.FloorCount = program.FloorCount;
  in.FloorNames = program.FloorNames;
  in.ProjectName = program.ProjectName;
  in.ProjectHeader = program.ProjectHeader;
  in.LowerItems = program.LowerItems;
  in.MiscNames = program.MiscNames;
  in.InputDefaults = defaults;
  return in;
}

// Messages A, B, A give "A" and "B" on two lines; the messages list itself keeps the repeat.
std::string RunResult::DisplayText() const {
  std::vector<std::string> seen;
  std::string out;
  for (const auto& m : messages) {
    if (std::find(seen.begin(), seen.end(), m) != seen.end()) continue;
    seen.push_back(m);
    if (!out.empty()) out += "\n";
    out += m;
  }
  return out;
}

// The run keeps references to inputs, host and store, so all three must outlive it.
CalcRun::CalcRun(const CalcInputs& inputs, const CalcHost& host, CalcStore& store)
    : In(inputs), Host(host), Store(store) {
  Floor = inputs.Floor;
  ResetMemberWork();
}

// ownStore_ is declared before Store, so the store exists by the time the reference is bound to
// it.
CalcRun::CalcRun(const CalcInputs& inputs, const CalcHost& host)
    : ownStore_(std::make_unique<CalcStore>()), In(inputs), Host(host), Store(*ownStore_) {
  Floor = inputs.Floor;
  ResetMemberWork();
}

void CalcRun::FreeMemberSumLists() {
  MemberSumList.clear();
  for (auto& l : MiscSumLists) l.clear();
}

void CalcRun::FreeCalcOutLists() {
  CalcOutList.clear();
  for (auto& l : MiscCalcOutLists) l.clear();
}

void CalcRun::FreeCalcSubTextLists() {
  CalcSubTextList.clear();
  for (auto& l : MiscSubTextLists) l.clear();
}

void CalcRun::ResetMemberWork() {
  Work.s = MemberScalars{};
  Work.EdgeMember.fill(MemberWork::kNoEdge);
  Work.EdgeLine.fill(MemberWork::kNoEdge);
  Work.SideLevels.fill(MemberWork::kLevelUnknown);
}

// The staged files and the store are left alone, which lets a later pass use what an earlier one
// produced. CalcLine, DiameterNames and CurrentLine also carry over between passes; Restart clears
// them.
void CalcRun::StartPass(std::int32_t kind) {
  MemberKind = kind;
  Flags = RunFlags{};
  Names = RunNames{};
  ResetMemberWork();
  ClearMemberSum();
  MiscMemberSum = TMemberSumRec();
  ClearCalcOut();
  ClearCalcSubText();
  FreeCalcOutLists();
  FreeCalcSubTextLists();
  FreeMemberSumLists();
  FreeBaseDataList();
  FreeCalcLineList();
}

void CalcRun::Restart() {
  // In refers to values the caller may have overwritten since the last run, so the floor is read
  // again.
  Floor = In.Floor;
  StartPass(0);
  CalcLine = TCalcLineRec();
  DiameterNames = {};
  CurrentLine = 0;
  Formula1 = TFormula();
  LapThresholdText.clear();
  LapLargeLengthText.clear();
  LapSmallLengthText.clear();
  messages_.clear();
  // Both are cleared together: CommitStaged looks up each ordered name with at(), and bytes left
  // from another floor would otherwise be read or committed.
  staged_.clear();
  stagedOrder_.clear();
}

std::string CalcRun::MemberKindName() const {
  switch (MemberKind) {
    case 1: return "基礎";
    case 2: return "基礎柱";
    case 3: return "柱";
    case 4: return "梁";
    case 5: return "耐圧版";
    case 6: return "スラブ";
    case 7: return "壁";
    case 8: return "階段";
    case 9: return In.MiscNames.ZatsuName1;
    case 10: return In.MiscNames.ZatsuName2;
    case 11: return In.MiscNames.ZatsuName3;
    default: return {};
  }
}

std::int32_t CalcRun::MemberKindIndex() const {
  switch (MemberKind) {
    case 1: return 1;
    // Kind 2 is taken out of the sequence, so from kind 3 on the index is the kind less one: 3
    // gives 2, 11 gives 10.
    case 2: return kFootingColumnIndex;
    case 3: return 2;
    case 4: return 3;
    case 5: return 4;
    case 6: return 5;
    case 7: return 6;
    case 8: return 7;
    case 9: return 8;
    case 10: return 9;
    case 11: return 10;
    default: return 0;
  }
}

float CalcRun::Evaluate(const std::string& text) {
  if (text.empty()) return 0;
  Formula1.SetText(text);
  if (Formula1.HasError()) return 0;
  if (Formula1.EvaluationFailed()) {
    WarnFormula(text, Formula1.EvaluationMessage());
    return 0;
  }
  return static_cast<float>(Formula1.Value());
}

void CalcRun::WarnFormula(const std::string& text, const std::string& why) {
  // The text takes the member's name from the work area, so a pass must set MemberName before it
  // evaluates that member's formulas.
  Warn("計算式を計算できません（" + In.FloorName(Floor) + " " + MemberKindName() + " " + Work.s.MemberName +
       "）：「" + text + "」" + (why.empty() ? std::string() : " " + why));
}

void CalcRun::Warn(const std::string& text) { messages_.push_back(text); }

void CalcRun::Fail(const std::string& text) {
  // Recorded before the throw because Conclude adds no text when it catches a RunFailure.
  messages_.push_back(text);
  throw RunFailure(text);
}

void CalcRun::Stage(const std::string& name, Bytes data) {
  auto [it, added] = staged_.insert_or_assign(name, std::move(data));
  (void)it;
  // A name keeps the place of its first staging: A, B, then A again commits the newer A first and
  // B second.
  if (added) stagedOrder_.push_back(name);
}

// The pointer leads into staged_: staging the same name again changes the bytes behind it, and
// Restart ends its life.
const Bytes* CalcRun::Staged(const std::string& name) const {
  auto it = staged_.find(name);
  return it == staged_.end() ? nullptr : &it->second;
}

std::optional<Bytes> CalcRun::ReadInput(const std::string& name) const {
  if (const Bytes* b = Staged(name)) return *b;
  const std::string path = WorkFile(name);
  if (!files::FileExists(path)) return std::nullopt;
  return files::ReadFile(path);
}

void CalcRun::CommitStaged() {
  FileSet set(In.WorkPath);
  for (const auto& name : stagedOrder_) set.Add(name, staged_.at(name));
  // The set names the file it could not write.
  try {
    set.Commit();
  } catch (const std::runtime_error& e) {
    // Going through Fail puts the reason among the messages and ends the run as failed.
    Fail(e.what());
  }
}

void WriteEmptyPass(CalcRun& run) {
  // Relies on StartPass having just emptied the lists and set MemberKind, which selects the extra
  // files below.
  BuildCalcLines(run);
  WriteCalcLinesFile(run);
  if (run.MemberKind == 4) WriteBaseDataFile(run);
  if (run.MemberKind == 6 || run.MemberKind == 7) WriteMiscSetFiles(run);
}

namespace {

void LoadInputs(CalcRun& run) {
  LoadSpecTables(run);
  // Checked before the other loaders run, so a faulty selector ends the run with one clear
  // message.
  if (!SpecSelectorsValid(run)) run.Fail(run_text::kSpecFault);
  LoadCalcSectionLists(run);
  LoadPlanData(run);
  LoadComplexData(run);
}

void RunPasses(CalcRun& run, const PassTable& passes) {
  for (const auto& pass : passes) {
    run.StartPass(pass.kind);
    if (pass.run) {
      pass.run(run);
    } else {
      WriteEmptyPass(run);
    }
  }
  // Reached only when every pass has returned; an exception in any of them skips the commit.
  run.CommitStaged();
}

// What a failed run deletes: the floor's result files and the slab and wall
// sides of the misc sets of an earlier run, so that no stale result looks current.
std::vector<std::string> FailedRunDeletions(int floor) {
  std::vector<std::string> names = RunResultFileNames(floor);
  // Two kinds, two levels and three sets add 12 names to the result files.
  for (int kind : {6, 7}) {
    for (int level : {1, 2}) {
      for (int set = 1; set <= 3; ++set) names.push_back(MiscSetFileName(kind, level, set, floor));
    }
  }
  return names;
}

// The run of `work` on a run: its messages and status; a failed run's deletions.
template <typename Work>
RunResult Conclude(CalcRun& run, Work work) {
  RunResult result;
  bool failed = false;
  try {
    work();
  } catch (const RunFailure&) {
    failed = true;
  } catch (const std::exception& e) {
    // Other exceptions have left no message yet, so their text is added here.
    run.Warn(FailureMessage(e));
    failed = true;
  }
  result.messages = run.Messages();
  if (failed) {
    result.status = RunStatus::Failed;
    for (const auto& name : FailedRunDeletions(run.In.Floor)) {
      const std::string path = run.WorkFile(name);
      if (files::FileExists(path)) files::DeleteFile(path);
    }
  } else {
    // Any message at all, including one from a loader, makes the status CompletedWithWarnings.
    result.status = result.messages.empty() ? RunStatus::Completed : RunStatus::CompletedWithWarnings;
  }
  return result;
}

}  // namespace

RunResult RunCalculation(const CalcInputs& inputs, const CalcHost& host, const PassTable& passes) {
  auto run = std::make_unique<CalcRun>(inputs, host);
  return Conclude(*run, [&] {
    LoadInputs(*run);
    RunPasses(*run, passes);
  });
}

bool CalcSession::LoadKey::operator==(const LoadKey& o) const {
  return workPath == o.workPath && floorCount == o.floorCount && floorNames == o.floorNames &&
         header.Raw() == o.header.Raw();
}

CalcSession::LoadKey CalcSession::KeyOf(const CalcInputs& inputs) {
  return LoadKey{inputs.WorkPath, inputs.FloorCount, inputs.FloorNames, inputs.ProjectHeader};
}

std::vector<files::FileStamp> CalcSession::WithoutOutputs(std::vector<files::FileStamp> state) const {
  // Without this, the files one run writes would look like changed inputs and force the next run
  // to load again. Names are compared in lower case, as outputs_ holds them.
  std::erase_if(state, [&](const files::FileStamp& f) { return outputs_.count(AsciiLower(f.name)) > 0; });
  return state;
}

RunResult CalcSession::Run(const CalcInputs& inputs, const CalcHost& host, const PassTable& passes) {
  // Assigned in place because run_ holds references to in_ and host_, and before Restart, which
  // reads the floor from them.
  in_ = inputs;
  host_ = host;
  if (!run_) run_ = std::make_unique<CalcRun>(in_, host_, work_);
  CalcRun* run = run_.get();
  run->Restart();
  LoadKey key = KeyOf(inputs);
  // Taken before loading: a file changed while the loaders read shows at the next run.
  const std::int64_t stampedAt = files::FileClockNs();
  std::vector<files::FileStamp> folder = WithoutOutputs(files::FileStamps(inputs.WorkPath));
  // folder_ is filtered again because outputs_ may have grown since it was taken; a result file
  // listed then must drop out of both sides.
  const bool current = loaded_ && settled_ && key == key_ && folder == WithoutOutputs(folder_);
  RunResult result = Conclude(*run, [&] {
    if (current) {
      // Passes write into the store, so each run starts from a fresh copy of what the loaders
      // left.
      work_ = inputs_;
      for (const auto& m : loadMessages_) run->Warn(m);
    } else {
      // Cleared first, so that a load that throws midway is repeated at the next run instead of
      // being taken as current.
      loaded_ = false;
      work_ = CalcStore();
      ++loads_;
      LoadInputs(*run);
      inputs_ = work_;
      // Restart emptied the messages, so at this point they are the loaders' alone.
      loadMessages_ = run->Messages();
      key_ = std::move(key);
      // A file changed in the clock tick of the stamps could change again with the same stamp.
      settled_ = std::none_of(folder.begin(), folder.end(),
                              [&](const files::FileStamp& f) { return f.changedNs >= stampedAt; });
      folder_ = std::move(folder);
      loaded_ = true;
    }
    RunPasses(*run, passes);
  });
  for (const auto& name : run->StagedNames()) outputs_.insert(AsciiLower(name));
  if (result.status == RunStatus::Failed) {
    // Deleted files also change the folder, so their names must be left out of the next
    // comparison.
    for (const auto& name : FailedRunDeletions(inputs.Floor)) outputs_.insert(AsciiLower(name));
  }
  return result;
}

}  // namespace mirn::calc
