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

CalcRun::CalcRun(const CalcInputs& inputs, const CalcHost& host) : In(inputs), Host(host) {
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
  Warn("計算式を計算できません（" + In.FloorName(Floor) + " " + MemberKindName() + " " + Work.s.MemberName +
       "）：「" + text + "」" + (why.empty() ? std::string() : " " + why));
}

void CalcRun::Warn(const std::string& text) { messages_.push_back(text); }

void CalcRun::Fail(const std::string& text) {
  messages_.push_back(text);
  throw RunFailure(text);
}

void CalcRun::Stage(const std::string& name, Bytes data) {
  auto [it, added] = staged_.insert_or_assign(name, std::move(data));
  (void)it;
  if (added) stagedOrder_.push_back(name);
}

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
  set.Commit();
}

void WriteEmptyPass(CalcRun& run) {
  BuildCalcLines(run);
  WriteCalcLinesFile(run);
  if (run.MemberKind == 4) WriteBaseDataFile(run);
  if (run.MemberKind == 6 || run.MemberKind == 7) WriteMiscSetFiles(run);
}

RunResult RunCalculation(const CalcInputs& inputs, const CalcHost& host, const PassTable& passes) {
  auto run = std::make_unique<CalcRun>(inputs, host);
  RunResult result;
  bool failed = false;
  try {
    LoadSpecTables(*run);
    if (!SpecSelectorsValid(*run)) run->Fail(run_text::kSpecFault);
    LoadCalcSectionLists(*run);
    LoadPlanData(*run);
    LoadComplexData(*run);
    for (const auto& pass : passes) {
      run->StartPass(pass.kind);
      if (pass.run) {
        pass.run(*run);
      } else {
        WriteEmptyPass(*run);
      }
    }
    run->CommitStaged();
  } catch (const RunFailure&) {
    failed = true;
  } catch (const std::exception& e) {
    run->Warn(FailureMessage(e));
    failed = true;
  }
  result.messages = run->Messages();
  if (failed) {
    result.status = RunStatus::Failed;
    std::vector<std::string> names = RunResultFileNames(inputs.Floor);
    // The slab and wall sides of the misc sets of an earlier run go too.
    for (int kind : {6, 7}) {
      for (int level : {1, 2}) {
        for (int set = 1; set <= 3; ++set) names.push_back(MiscSetFileName(kind, level, set, inputs.Floor));
      }
    }
    for (const auto& name : names) {
      const std::string path = inputs.WorkPath + name;
      if (files::FileExists(path)) files::DeleteFile(path);
    }
  } else {
    result.status = result.messages.empty() ? RunStatus::Completed : RunStatus::CompletedWithWarnings;
  }
  return result;
}

}  // namespace mirn::calc
