#pragma once
// Inputs of a run read from a project folder written by the fixture writer.
#include <memory>
#include <string>

#include "calc/calc_inputs.h"
#include "calc/calc_loaders.h"
#include "calc/calc_run.h"
#include "core/floor_table.h"
#include "core/project_header.h"
#include "core/project_settings.h"
#include "platform/files.h"
#include "platform/record.h"
#include "specs/input_defaults.h"

namespace mirn::test {

inline calc::CalcInputs InputsOf(const std::string& folder, int floor) {
  calc::CalcInputs in;
  in.WorkPath = files::WithSlash(folder);
  in.Floor = floor;
  ReadProjectHeaderFile(files::Join(folder, "Bukken.mrn"), in.ProjectHeader);
  BuildFloorNames(in.FloorNames, in.FloorCount, in.ProjectHeader.Basements(), in.ProjectHeader.Floors(),
                  in.ProjectHeader.Penthouses());
  ReadLowerItemFile(files::Join(folder, "RangeBelowItem.mrn"), in.LowerItems);
  in.ProjectName = in.ProjectHeader.ProjectTitle();
  return in;
}

// A run on one floor of a project folder, loaded as the run loads itself
// before its passes, with pass `kind` started.
struct LoadedRun {
  calc::CalcInputs inputs;
  calc::CalcHost host;
  std::unique_ptr<calc::CalcRun> run;

  calc::CalcRun& Load(const std::string& folder, int floor, int kind) {
    run.reset();
    inputs = InputsOf(folder, floor);
    run = std::make_unique<calc::CalcRun>(inputs, host);
    calc::LoadSpecTables(*run);
    calc::LoadCalcSectionLists(*run);
    calc::LoadPlanData(*run);
    calc::LoadComplexData(*run);
    run->StartPass(kind);
    return *run;
  }
};

// The text the run stops with while loading the section lists of floor 1
// (and then its plans, with `plans`); "" when they load.
inline std::string LoadFailure(const std::string& folder, bool plans) {
  const calc::CalcInputs inputs = InputsOf(folder, 1);
  const calc::CalcHost host;
  calc::CalcRun run(inputs, host);
  try {
    calc::LoadCalcSectionLists(run);
    if (plans) calc::LoadPlanData(run);
  } catch (const calc::RunFailure&) {
    return run.Messages().empty() ? "failed" : run.Messages().back();
  } catch (const DamagedData& e) {
    return e.what();
  }
  return "";
}

}  // namespace mirn::test
