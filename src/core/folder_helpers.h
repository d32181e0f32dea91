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
// A folder that is a link is never filled, emptied, deleted or synced: the
// helpers refuse it and leave it and what it points to as they are.
#include <cstdint>
#include <string>

#include "platform/files.h"

namespace mirn {

inline constexpr const char* kArchiveFileName = "MirnData.Lzh";

// Attribute bits of FindFileName.
inline constexpr int faReadOnly = 0x01;
inline constexpr int faHidden = 0x02;
inline constexpr int faSysFile = 0x04;
inline constexpr int faDirectory = 0x10;
inline constexpr int faArchive = 0x20;
inline constexpr int faAnyFile = 0x3F;

// 「name」がwantedではなくfoundになっています。 ("フォルダ", "ファイル",
// "リンク", "特殊ファイル"): an entry that is not of the kind its place asks.
std::string WrongKindText(const std::string& name, files::EntryKind wanted, files::EntryKind found);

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
// missing or holds other bytes, under the name's text (a copy of "ﾚﾍﾞﾙ2.DB"
// written in CP932 is "ﾚﾍﾞﾙ2.DB" in UTF-8); False at once when destDir does
// not exist.
bool CopyNewerFiles(const std::string& srcMask, const std::string& destDir, int showProgress);
// Deletes a working folder; on a failed deletion shows the error itself (for
// a link, naming it). A working folder another process has in use is never
// touched (False).
bool DeleteTempFolder(const std::string& folder);

// Deletes a project folder with everything below it. The name file goes
// first, renamed to a hidden mark of the delete under way: a delete cut
// short leaves no project, only the mark, and the next delete finishes it.
// The header goes next, the mark last. Nothing goes when the folder is a
// link or another process's working folder, or holds a plain file that
// cannot be deleted. No message: the caller tells.
inline constexpr const char* kProjectDeleteMarkName = ".MirnDelete.mrk";
struct ProjectDeleteResult {
  enum class State {
    Deleted,
    Kept,      // nothing deleted
    CutShort,  // no project left; the mark stays for the next delete
  };
  State state = State::Deleted;
  std::string what;  // the entry that stopped it
};
ProjectDeleteResult DeleteProjectFolder(const std::string& folder);
// True when folder holds the mark of a project delete cut short.
bool ProjectDeleteMarked(const std::string& folder);

// The first folder below folder (sorted, depth first; links not followed)
// that another process has in use as its working folder or that holds a
// project of its own (a name file or a header); its path below folder with
// "/" between the names. Folder's own working folder "Tmp" counts only as
// one in use. Empty when there is none.
struct FolderBelow {
  std::string path;
  bool inUse = false;
};
FolderBelow ProjectOrWorkFolderBelow(const std::string& folder);

// A working folder in use is marked by a hidden lock file that the process
// using it holds (its plain files are what is saved; the mark is never
// copied or packed). The lock goes with the process, however it ends, so the
// folder of a program that ended is free again.
inline constexpr const char* kWorkFolderLockName = ".MirnWork.lck";
// Makes folder (with missing parents) when missing and marks it as this
// process's working folder, in place of the one it marked before. False
// when another process has it in use.
bool TakeWorkFolder(const std::string& folder);
// True when another process has folder in use as its working folder.
bool WorkFolderInUse(const std::string& folder);
// Drops this process's mark of its working folder (the lock file stays).
void ReleaseWorkFolder();

// Stamps of the plain files of a folder.
files::FolderStamps StampFolder(const std::string& folder);
// The entries of after that are new or differ from before: what a step wrote.
files::FolderStamps StampsWritten(const files::FolderStamps& before, const files::FolderStamps& after);

// Unsaved-change checks. A file of workDir holds unsaved work when its bytes
// differ from the project's copy (the file of that name in saveDir, or for
// ArchiveOutdated the member of that name in saveDir's archive) and from its
// entry in opening (the files opening the project rewrote). When saved (the
// project has a copy there; a project never saved has none), a file of that
// copy of whose name workDir holds nothing is a change too, unless workDir
// itself is gone. The archive a compressed save leaves in workDir is no
// change. True when nothing is to be saved.
bool WorkFolderChanged(const std::string& workDir, const std::string& saveDir, const files::FolderStamps& opening,
                       bool saved = true);
bool ArchiveOutdated(const std::string& workDir, const std::string& saveDir, const files::FolderStamps& opening,
                     bool saved = true);

// Makes dest hold exactly the plain files of src (mode 1 load and 2 save
// leave out the archive; 3 copy keeps it), written as one set: files whose
// bytes already match stay, the others are replaced, the rest deleted; on a
// failure dest keeps what it held. A missing src, or either folder a link
// (dest anything but a folder), changes nothing and gives False, as does a
// swap cut short in src that could not be settled. When src is dest's own
// working folder, never deleted: a file src lacks only because a swap
// there was cut short, and one the settling of a swap left in dest has
// just put back.
bool SyncProjectFolder(const std::string& src, const std::string& dest, int mode);
// Mode 1 unpacks src's archive into dest; mode 2 packs the plain files of
// src into src's archive and leaves dest with the name file and the archive
// only, as one set. Links, swaps cut short and the files they keep are
// treated as by SyncProjectFolder.
bool PackProjectFolder(const std::string& src, const std::string& dest, int mode);

// Hides a folder in file managers (listed in its parent's ".hidden").
bool SetFolderHidden(const std::string& folder);
bool IsFolderHidden(const std::string& folder);

}  // namespace mirn
