#pragma once
// Moving a project between its folder and the working folder: copying loose
// files both ways, packing the working folder into "MirnData.Lzh" and
// unpacking it, unsaved-change checks, deleting folders, and the path and
// disk-space helpers they use. Long operations show the progress window
// (platform/progress_window.h). Paths are UTF-8; "/" and "\" both separate.
//
// The plain files of a folder are its regular files; hidden (dot) files,
// links and sub-folders are left out. Masks match a name's text
// (files::NameAsText), as they match the names of archive members. A file
// without any write permission counts as read-only and is never deleted.
#include <cstdint>
#include <string>

namespace mirn {

inline constexpr const char* kArchiveFileName = "MirnData.Lzh";

// Attribute bits of FindFileName.
inline constexpr int faReadOnly = 0x01;
inline constexpr int faHidden = 0x02;
inline constexpr int faSysFile = 0x04;
inline constexpr int faDirectory = 0x10;
inline constexpr int faArchive = 0x20;
inline constexpr int faAnyFile = 0x3F;

// The path with its names as they are on disk (matched case-insensitively);
// Path unchanged when it does not exist.
std::string ShortPath(const std::string& path);
// S without a trailing separator ("/" or "\"); "C:\" gives "C:".
std::string StripBackslash(const std::string& s);
// S + "/" unless S is empty or ends with a separator.
std::string AddBackslash(const std::string& s);
// Name of the first entry matching the last component of path (wildcards
// allowed) that the attribute mask admits; "" when none.
std::string FindFileName(const std::string& path, int attr);
std::string LongFolderPath(const std::string& path);
std::string LongPath(const std::string& path);

// Free bytes of the file system holding path (or its nearest existing
// parent); 0 when unknown.
double DiskFreeSpace(const std::string& path);
// The free space of path's file system as text: "1023 Byte", "1.001 KB", "1.5 GB".
std::string SizeText(const std::string& path);
std::string SizeTextOf(double freeBytes);

// Deletes folder with everything below it; False when a deletion failed (the
// folder then stays). A missing folder gives True.
bool DeleteFolderTree(const std::string& folder);
// Deletes the plain files matching mask (folder + "/" + pattern).
bool DeleteFilesWithProgress(const std::string& mask, int showProgress);
// Copies the plain files matching srcMask into destDir where the target is
// missing or older, under the name's text (a copy of "ﾚﾍﾞﾙ2.DB" written in
// CP932 is "ﾚﾍﾞﾙ2.DB" in UTF-8); False at once when destDir does not exist.
bool CopyNewerFiles(const std::string& srcMask, const std::string& destDir, int showProgress);
// Deletes a working folder; on a failed deletion shows the error itself.
bool DeleteTempFolder(const std::string& folder);

// True when no file of workDir is missing from saveDir or newer than its
// copy there ("RangeMax" files left out); False when there is a change.
bool WorkFolderChanged(const std::string& workDir, const std::string& saveDir);
// True when no file of workDir is newer than saveDir's archive (and the
// archive exists, or workDir has no files).
bool ArchiveOutdated(const std::string& workDir, const std::string& saveDir);

// Makes dest a copy of the plain files of src: mode 1 load, 2 save, 3 copy.
// A missing src changes nothing and gives False.
bool SyncProjectFolder(const std::string& src, const std::string& dest, int mode);
// Mode 1 unpacks src's archive into dest; mode 2 packs the plain files of
// src into src's archive and leaves dest with the name file and the archive.
bool PackProjectFolder(const std::string& src, const std::string& dest, int mode);

// Hides a folder in file managers (listed in its parent's ".hidden").
bool SetFolderHidden(const std::string& folder);
bool IsFolderHidden(const std::string& folder);

}  // namespace mirn
