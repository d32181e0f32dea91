#pragma once
// Picking project folders into the print-all list: the checks of a pick,
// the list's free rows, the start folder of the folder tree and the
// information panels of the selected folder. The list itself lives in the
// window's grid, reached through ProjectGrid.
#include <string>

#include "core/program_state.h"

namespace mirn {

inline constexpr int kProjectGridRows = 21;  // header + rows 1..20

class ProjectGrid {
 public:
  virtual ~ProjectGrid() = default;
  virtual std::string Name(int row) const = 0;
  virtual std::string Folder(int row) const = 0;
  virtual void SetRow(int row, const std::string& name, const std::string& folder) = 0;
  virtual int CurrentRow() const = 0;
  virtual void SetCurrentRow(int row) = 0;
};

inline constexpr const char* kPickTmpMessage = "このフォルダーは使用できません。\r\r";
inline constexpr const char* kPickNoProjectMessage = "この場所には物件が存在しません。\r\r";
inline constexpr const char* kPickWorkQuestion = "この物件は作業のデータが、存在します。\r\r作業中の物件を読込みますか。";
inline constexpr const char* kPickDuplicateMessage = "すでにこの物件は選択済です";

// Path without one trailing separator.
std::string Dir_Cnv(const std::string& path);
// The project folder a grid folder belongs to: without the trailing
// separator and without a last component "Tmp" (any letter case).
std::string ProjectRootOf(const std::string& folder);
// True when a row other than the current one holds the same project.
bool Directory_Check(const ProjectGrid& grid, const std::string& folder);
// The first row from 0 whose name and folder are empty; -1 when none.
int sgr_Prt_21_NextRow(const ProjectGrid& grid);

// 物件決定: picks the project of `selectedFolder` into the current row,
// asking and refusing through Dialogs(). True when a row was written.
bool PickProject(ProjectGrid& grid, const std::string& selectedFolder);
// 物件取消: empties rows top..bottom (row numbers stay).
void ClearProjectRows(ProjectGrid& grid, int top, int bottom);

// The folder tree's start: LastProjectDir, else the history entry with the
// lowest index that exists, else "".
std::string PrintAllStartFolder(const ProgramState& state);

// The information panels for a selected folder.
struct FolderInfo {
  bool hasProject = false;
  std::string name;       // first line of its name file
  std::string lastPart;   // last folder component
};
FolderInfo ReadFolderInfo(const std::string& folder);
inline constexpr const char* kNoProjectStatus = "物件データが存在しません。";

}  // namespace mirn
