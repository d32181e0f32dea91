#pragma once
// The program-wide state: the folders of the open project, the records that
// the loaders fill and every subsystem reads, and the few flags the windows
// share. One instance lives for the whole run (Program()); the main window
// exposes it, engine code and tests use it without a window. The
// input-default record lives beside it (specs/input_defaults.h).
#include <cstdint>
#include <string>

#include "core/floor_table.h"
#include "core/project_header.h"
#include "core/project_settings.h"
#include "platform/files.h"

namespace mirn {

inline constexpr const char* kProjectNameFile = "物件名.Txt";

struct ProgramState {
  // Folders. Paths use "/"; the *Path fields end with "/".
  std::string WorkDir;     // working folder of the open project; empty before the first New
  std::string ProgDir;     // program folder
  std::string WorkPath;    // WorkDir + "/": every project file is WorkPath + name
  std::string SharedPath;  // ProgDir + "/": shared settings
  std::string ProjectDir;  // folder of the open project (ProgDir for a new one)
  std::string SaveDir;     // folder that Save writes to
  std::string NameFileName = kProjectNameFile;
  std::string ProjectName;
  std::int32_t FileResult = 0;  // outcome of a project dialog: 1 done, 2 cancelled, 7 failed
  std::string LastProjectDir;
  bool CloseConfirmed = false;
  // The working files that opening the project rewrote (its conversions),
  // as it left them: no unsaved work while they keep these bytes, though
  // the project's copies differ. A save empties it.
  files::FolderStamps OpeningWrites;

  // Display colours (0x00BBGGRR).
  std::int32_t PlanColor = 0;
  std::int32_t MsgBoxColor = kDefaultMsgBoxColor;
  std::int32_t GreyColor = kGreyColor;

  std::uint8_t PlanWindowOpen = 0;  // 1 while the earthwork plan window is shown
  std::uint8_t CalcDirect = 0;      // 1 when the calculation window is opened from the main window

  // Records.
  TProjectHeaderRec ProjectHeader;
  // The header file was read damaged (the record is cleared): the file stays
  // as it came, so that a save carries it unchanged, and the working windows
  // take the project as one without a header.
  bool HeaderReadDamaged = false;
  TInpCondRec InpCondData;
  LowerItemTables LowerItems;
  MiscKindNames MiscNames;  // ZatsuName1..3
  std::int32_t WallMode = 0;

  // Floor table and the floor and kind in use.
  FloorNameTable FloorNames;
  std::int32_t FloorCount = 0;
  std::int32_t CurrentFloor = 0;
  std::int32_t CurrentKind = 0;
  std::int32_t PrintUnit = 0;  // layout unit of the table printouts, set by each printout

  // The path of a project file in the working folder.
  std::string ProjectFile(const std::string& name) const { return WorkPath + name; }
  std::string SharedFile(const std::string& name) const { return SharedPath + name; }
};

ProgramState& Program();
// Back to the state at start-up (tests).
void ResetProgramState();

}  // namespace mirn
