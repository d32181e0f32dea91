/*
 * Handles the choice of projects for the print-all grid: where the folder dialog starts, what a
 * folder holds, and how a picked folder becomes a grid row. PickProject does all its checks before
 * it writes, so a refused pick leaves the grid as it was. Duplicates are found by project root,
 * which makes a project and its Tmp folder count as one.
 */
#include "printall/project_picking.h"

#include <cstdlib>

#include "core/folder_helpers.h"
#include "core/project_folder_names.h"
#include "core/text_helpers.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/text.h"

namespace mirn {

// Removes one separator at most. A bare "/" becomes empty, so callers put the "/" back before they
// look into the folder.
std::string Dir_Cnv(const std::string& path) {
  if (!path.empty() && (path.back() == '/' || path.back() == '\\')) return path.substr(0, path.size() - 1);
  return path;
}

// "/x/job/Tmp/" and "/x/job" both give "/x/job", with Tmp matched in upper or lower case. The
// length test keeps a lone "/" from vanishing.
std::string ProjectRootOf(const std::string& folder) {
  std::string d = files::NormalizePath(folder);
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  if (AsciiUpper(LastComponent(d)) == "TMP") d = ParentOf(d);
  return d;
}

bool Directory_Check(const ProjectGrid& grid, const std::string& folder) {
  const std::string root = ProjectRootOf(folder);
  for (int row = 1; row < kProjectGridRows; ++row) {
    // The current row is about to be overwritten, so picking its own project again is no
    // duplicate.
    if (row == grid.CurrentRow()) continue;
    const std::string other = grid.Folder(row);
    if (!other.empty() && ProjectRootOf(other) == root) return true;
  }
  return false;
}

// A row is free only when name and folder are both empty; -1 means the grid is full.
int sgr_Prt_21_NextRow(const ProjectGrid& grid) {
  for (int row = 0; row < kProjectGridRows; ++row)
    if (grid.Name(row).empty() && grid.Folder(row).empty()) return row;
  return -1;
}

bool PickProject(ProjectGrid& grid, const std::string& selectedFolder) {
  const std::string d = Dir_Cnv(selectedFolder);
  if (AsciiUpper(LastComponent(d)) == "TMP") {
    Dialogs().Show({DialogKind::Error, kPickTmpMessage, "", DialogButtons::Ok, true});
    return false;
  }
  const std::string folderOfD = d.empty() ? "/" : d;  // a root folder lost its separator
  if (!HoldsProject(folderOfD)) {
    Dialogs().Show({DialogKind::Error, kPickNoProjectMessage, "", DialogButtons::Ok, true});
    return false;
  }
  std::string name;
  std::string folder;
  const std::string work = d + "/Tmp";
  // The question appears only when Tmp holds a project. Any answer but Yes takes the picked folder
  // itself.
  if (HoldsProject(work) &&
      Dialogs().Show({DialogKind::Warning, kPickWorkQuestion, "", DialogButtons::YesNo, true}) == DialogResult::Yes) {
    name = ReadProjectName(work);
    folder = files::Resolve(work) + "/";
  } else {
    name = ReadProjectName(folderOfD);
    folder = d + "/";
  }
  // A project without a name is listed under its folder's name, so that it
  // is extracted and totalled like the others.
  if (Trim(name).empty()) name = LastComponent(d);
  if (Directory_Check(grid, folder)) {
    Dialogs().Show({DialogKind::Warning, kPickDuplicateMessage, "", DialogButtons::Ok, true});
    return false;
  }
  const int row = grid.CurrentRow();
  // Row 0 and rows past the grid are refused here, before the write.
  if (row < 1 || row >= kProjectGridRows) return false;
  grid.SetRow(row, name, folder);
  const int next = sgr_Prt_21_NextRow(grid);
  // With no free row left the current row stays, and the next pick replaces the project just
  // entered.
  if (next >= 1) grid.SetCurrentRow(next);
  return true;
}

void ClearProjectRows(ProjectGrid& grid, int top, int bottom) {
  // The range is clamped, so row 0 is never cleared and a bottom past the grid does no harm.
  for (int row = std::max(top, 1); row <= bottom && row < kProjectGridRows; ++row) grid.SetRow(row, "", "");
}

std::string PrintAllStartFolder(const ProgramState& state) {
  const int n = std::atoi(NumericChars(RegReadStr("\\MirnMenu\\HistoryFile\\Count")).c_str());
  std::string remembered;
  // Counting down lets the lowest number win: if H3 and H1 both exist as folders, H1 is written
  // last and stays. A count without digits reads as 0, so H0 alone is tried.
  for (int i = n; i >= 0; --i) {
    const std::string h = RegReadStr("\\MirnMenu\\HistoryFile\\H" + std::to_string(i));
    if (!h.empty() && files::FolderExists(h)) remembered = h;
  }
  // The project folder of this session goes before the history.
  if (!state.LastProjectDir.empty()) return LongPath(state.LastProjectDir);
  return remembered.empty() ? "" : LongPath(remembered);
}

FolderInfo ReadFolderInfo(const std::string& folder) {
  FolderInfo info;
  const std::string d = Dir_Cnv(folder);
  info.lastPart = LastComponent(d);
  // An empty path after Dir_Cnv stands for the root. Without a project the name stays empty and
  // just the last path part is filled.
  if (HoldsProject(d.empty() ? "/" : d)) {
    info.hasProject = true;
    info.name = ReadProjectName(d.empty() ? "/" : d);
  }
  return info;
}

}  // namespace mirn
