#pragma once
// Inputs of a run read from a project folder written by the fixture writer.
#include <string>

#include "calc/calc_inputs.h"
#include "core/floor_table.h"
#include "core/project_header.h"
#include "core/project_settings.h"
#include "platform/files.h"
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

}  // namespace mirn::test
