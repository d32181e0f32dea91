#include "app/project_data.h"

#include "app/old_layout_conversions.h"
#include "platform/dialogs.h"
#include "platform/files.h"

#include <optional>

namespace mirn {

namespace {

void ReadInpCond(ProgramState& st) {
  st.InpCondData.SetDefaults();
  ReadInpCondFile(st.SharedFile(TInpCondRec::kFileName), st.InpCondData);
}

// A damaged one is reported; the names before it stay.
void ReadMiscNames(ProgramState& st) {
  st.MiscNames = MiscKindNames();
  for (const std::string& path : {st.SharedFile(MiscKindNames::kFileName), st.ProjectFile(MiscKindNames::kFileName)}) {
    try {
      ReadMiscKindNames(path, st.MiscNames);
    } catch (const DamagedData& e) {
      Dialogs().Error(e.what(), /*beep=*/true);
    }
  }
}

// The header, with what is wrong with it when it is damaged (storey counts
// outside their range are Data_Read's own case: New takes no note of them).
std::optional<DamagedData> ReadHeader(ProgramState& st) {
  std::size_t size = 0;
  if (!ReadProjectHeaderFile(st.ProjectFile(TProjectHeaderRec::kFileName), st.ProjectHeader, &size)) return {};
  const TProjectHeaderRec& h = st.ProjectHeader;
  if (!FloorCountsUsable(h.Basements(), h.Floors(), h.Penthouses())) return {};
  try {
    CheckProjectHeader(h, size);
  } catch (const DamagedData& e) {
    return e;
  }
  return {};
}

// The lower-item tables; a damaged file is reported and read as missing.
bool ReadLowerItems(ProgramState& st) {
  try {
    return ReadLowerItemFile(st.ProjectFile(LowerItemTables::kFileName), st.LowerItems);
  } catch (const DamagedData& e) {
    Dialogs().Error(e.what(), /*beep=*/true);
    return false;
  }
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
  // A damaged one is reported; the names built from the header stay.
  try {
    mirn::LoadFloorNames(st.FloorNames, st.ProjectFile(kFloorNameFile));
  } catch (const DamagedData& e) {
    Dialogs().Error(e.what(), /*beep=*/true);
  }
}

void Data_Init(ProgramState& st, TInputDefaultsRec& defaults) {
  st.ProjectHeader.Clear();
  st.HeaderReadDamaged = false;
  st.LowerItems.Clear();
  PrepareInputDefaults(st, defaults);
  ReadLowerItems(st);
  ReadInpCond(st);
  ReadMiscNames(st);
  if (auto damage = ReadHeader(st)) {
    Dialogs().Error(damage->what(), /*beep=*/true);
    st.ProjectHeader.Clear();
    st.HeaderReadDamaged = true;
  }
  const TProjectHeaderRec& h = st.ProjectHeader;
  if (!BuildFloorNames(st, h.Basements(), h.Floors(), h.Penthouses())) BuildFloorNames(st, 0, 0, 0);
  LoadFloorNames(st);
}

DataReadResult Data_Read(ProgramState& st, TInputDefaultsRec& defaults) {
  st.ProjectHeader.Clear();
  st.HeaderReadDamaged = false;
  st.LowerItems.Clear();
  PrepareInputDefaults(st, defaults);
  if (!files::FileExists(st.ProjectFile(LowerItemTables::kFileName))) {
    Dialogs().Message(kOldVersionMessage);
    return DataReadResult::OldVersion;
  }
  // A damaged one is reported; nothing else is loaded, as without it.
  if (!ReadLowerItems(st)) return DataReadResult::OldVersion;
  ReadInpCond(st);
  ReadMiscNames(st);
  auto damage = ReadHeader(st);
  DataReadResult result = DataReadResult::Loaded;
  const TProjectHeaderRec& h = st.ProjectHeader;
  if (!damage && !FloorCountsUsable(h.Basements(), h.Floors(), h.Penthouses())) {
    damage = DamagedData("階数（地下 " + std::to_string(h.Basements()) + "、地上 " + std::to_string(h.Floors()) +
                             "、塔屋 " + std::to_string(h.Penthouses()) + "）が扱える範囲を超えています。",
                         TProjectHeaderRec::kFileName);
  }
  if (!damage) {
    BuildFloorNames(st, h.Basements(), h.Floors(), h.Penthouses());
    LoadFloorNames(st);
  } else {
    // Bad storey counts, a header cut short or levels no project has: the
    // file named, then the header's own message. The file itself stays:
    // only the user's new project overview replaces it.
    Dialogs().Error(std::string(damage->what()) + "\r\r" + kDamagedHeaderMessage, /*beep=*/true);
    st.ProjectHeader.Clear();
    st.HeaderReadDamaged = true;
    result = DataReadResult::DamagedHeader;
  }
  st.WallMode = ReadWallModeFile(st.ProjectFile(kWallModeFile)).value_or(0);
  return result;
}

}  // namespace mirn
