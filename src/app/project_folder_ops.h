#pragma once
// The folder and archive operations the project commands and dialogs use,
// held as replaceable functions so that a test can make one of them fail.
// By default they are the folder helpers.
#include <functional>
#include <string>

#include "platform/files.h"

namespace mirn {

struct ProjectFolderOps {
  // Mode 1 load, 2 save, 3 copy.
  std::function<bool(const std::string& src, const std::string& dest, int mode)> SyncProjectFolder;
  // Mode 1 unpack src/MirnData.Lzh into dest, 2 pack src into dest.
  std::function<bool(const std::string& src, const std::string& dest, int mode)> PackProjectFolder;
  std::function<bool(const std::string& folder)> DeleteTempFolder;
  // True when nothing is to be saved; saved: saveDir holds the project's copy.
  using ChangeCheck = std::function<bool(const std::string& workDir, const std::string& saveDir,
                                         const files::FolderStamps& opening, bool saved)>;
  ChangeCheck WorkFolderChanged;
  ChangeCheck ArchiveOutdated;
};

ProjectFolderOps& FolderOps();
// Back to the folder helpers.
void ResetFolderOps();

// Path forms: the program keeps paths as given ("short"); the long form has
// each component as stored on disk.
std::string ShortForm(const std::string& path);
std::string LongForm(const std::string& path);
// True when both name the same existing folder.
bool SameFolder(const std::string& a, const std::string& b);
// True when path is folder itself or lies below it.
bool InsideFolder(const std::string& path, const std::string& folder);

}  // namespace mirn
