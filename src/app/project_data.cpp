#include "app/project_data.h"

#include "app/old_layout_conversions.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace mirn {

namespace {

void ReadInpCond(ProgramState& st) {
  st.InpCondData.SetDefaults();
  ReadInpCondFile(st.SharedFile(TInpCondRec::kFileName), st.InpCondData);
}

void ReadMiscNames(ProgramState& st) {
  st.MiscNames = MiscKindNames();
  ReadMiscKindNames(st.SharedFile(MiscKindNames::kFileName), st.MiscNames);
  ReadMiscKindNames(st.ProjectFile(MiscKindNames::kFileName), st.MiscNames);
}

void ReadHeader(ProgramState& st) {
  ReadProjectHeaderFile(st.ProjectFile(TProjectHeaderRec::kFileName), st.ProjectHeader);
}

}  // namespace

void PrepareInputDefaults(const ProgramState& st, TInputDefaultsRec& defaults) {
  defaults = TInputDefaultsRec();
  SetBuiltInInputDefaults(defaults);
  MxRangeDataConvertForData(st.WorkPath, defaults);
  if (ReadInputDefaultsFile(st.ProjectFile(TInputDefaultsRec::kFileName), defaults)) return;
  MxRangeDataConvertForProg(st.SharedPath, defaults);
  ReadInputDefaultsFile(st.SharedFile(TInputDefaultsRec::kFileName), defaults);
}

bool BuildFloorNames(ProgramState& st, std::int32_t basements, std::int32_t floors,
                     std::int32_t penthouses) {
  return mirn::BuildFloorNames(st.FloorNames, st.FloorCount, basements, floors, penthouses);
}

void LoadFloorNames(ProgramState& st) {
  mirn::LoadFloorNames(st.FloorNames, st.ProjectFile(kFloorNameFile));
}

void Data_Init(ProgramState& st, TInputDefaultsRec& defaults) {
  st.ProjectHeader.Clear();
  st.LowerItems.Clear();
  PrepareInputDefaults(st, defaults);
  ReadLowerItemFile(st.ProjectFile(LowerItemTables::kFileName), st.LowerItems);
  ReadInpCond(st);
  ReadMiscNames(st);
  ReadHeader(st);
  const TProjectHeaderRec& h = st.ProjectHeader;
  if (!BuildFloorNames(st, h.Basements(), h.Floors(), h.Penthouses())) BuildFloorNames(st, 0, 0, 0);
  LoadFloorNames(st);
}

DataReadResult Data_Read(ProgramState& st, TInputDefaultsRec& defaults) {
  st.ProjectHeader.Clear();
  st.LowerItems.Clear();
  PrepareInputDefaults(st, defaults);
  if (!ReadLowerItemFile(st.ProjectFile(LowerItemTables::kFileName), st.LowerItems)) {
    Dialogs().Message(kOldVersionMessage);
    return DataReadResult::OldVersion;
  }
  ReadInpCond(st);
  ReadMiscNames(st);
  ReadHeader(st);
  DataReadResult result = DataReadResult::Loaded;
  const TProjectHeaderRec& h = st.ProjectHeader;
  if (FloorCountsUsable(h.Basements(), h.Floors(), h.Penthouses())) {
    BuildFloorNames(st, h.Basements(), h.Floors(), h.Penthouses());
    LoadFloorNames(st);
  } else {
    Dialogs().Error(kDamagedHeaderMessage, /*beep=*/true);
    files::DeleteFile(st.ProjectFile(TProjectHeaderRec::kFileName));
    st.ProjectHeader.Clear();
    result = DataReadResult::DamagedHeader;
  }
  st.WallMode = ReadWallModeFile(st.ProjectFile(kWallModeFile)).value_or(0);
  return result;
}

}  // namespace mirn
