#pragma once
// Files of project folders that come from Windows. Paths inside the program
// are UTF-8 with "/" separators; "\" is taken as a separator too. A name is
// resolved in its folder case-insensitively (ASCII letters), so "Color.Mrn"
// finds "COLOR.MRN", and writing "Bukken.mrn" where "BUKKEN.MRN" exists
// replaces that file.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace mirn::files {

// "\" to "/", doubled separators folded.
std::string NormalizePath(std::string_view path);
// Joins a folder and a name with one "/".
std::string Join(std::string_view folder, std::string_view name);
// Adds a trailing "/" when missing.
std::string WithSlash(std::string_view folder);
std::string WithoutSlash(std::string_view folder);
std::string FileName(std::string_view path);     // last component
std::string ParentFolder(std::string_view path); // without trailing "/"
std::string Extension(std::string_view path);    // ".mrn" or ""

// The existing path whose components match case-insensitively, or, when the
// last component does not exist, the resolved folder joined with the name as
// given (so a new file is created under that name).
std::string Resolve(std::string_view path);

// What stands at a path, taken as it is: a link (or its trailing "/") is
// not followed. A plain file is a regular file that is no link: the only
// kind of file the program reads, and the only kind a project's data file
// may be. A FIFO, a device or a socket is Other.
enum class EntryKind { Missing, PlainFile, Folder, Link, Other };
EntryKind KindOf(std::string_view path);

bool Exists(std::string_view path);       // file or folder
bool FileExists(std::string_view path);   // plain file
bool FolderExists(std::string_view path);

// The bytes of a plain file; nullopt for anything else (opening never
// waits on a FIFO or reads a device).
std::optional<Bytes> ReadFile(std::string_view path);
// Writes a hidden temporary file beside the target, then renames it over the
// target: a failed write leaves the old file as it was, and a link at the
// target is replaced, never written through. Returns false on failure.
bool WriteFileAtomic(std::string_view path, const Bytes& data);
bool WriteFileAtomic(std::string_view path, std::string_view data);

bool DeleteFile(std::string_view path);
bool RenameFile(std::string_view from, std::string_view to);

// The same on paths Resolve gave, and on names beside them that no other
// file can be meant by (a writer's own temporaries), without resolving again.
namespace resolved {
EntryKind KindOf(const std::string& path);
bool FileExists(const std::string& path);
bool WriteFileAtomic(const std::string& path, const Bytes& data);
bool WriteFileAtomic(const std::string& path, std::string_view data);
bool DeleteFile(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);
// Renames only while nothing is at to (false then, and nothing changes).
bool RenameIfFree(const std::string& from, const std::string& to);
// Writes data straight under a writer's own temporary name, without the
// rename of WriteFileAtomic: a kill may leave it cut short. As there, a
// link or anything but a file of its own at the name is refused, never
// written through.
bool WriteTemporary(const std::string& path, std::string_view data);
bool WriteTemporary(const std::string& path, const Bytes& data);
}  // namespace resolved
// Forces a folder's entries (names created, renamed or deleted) to the
// disk. False when that fails, and for a link.
bool SyncFolder(const std::string& folder);
// Forces the files at paths, all of them in folder, with the folder's
// entries, to the disk, and the folder's own entry in its parent when the
// folder is new (a parent that may not be opened, as a write-only shared
// folder, is left): the write-back of every file starts before the first
// is waited on, so many files cost about one flush, and what others write
// on the disk is not waited for. False when that fails.
bool SyncFilesOfFolder(const std::string& folder, const std::vector<std::string>& paths, bool newFolder = false);
// The hidden temporary name WriteFileAtomic uses for path in this process.
std::string TemporaryBeside(const std::string& path, std::string_view tag);
// Copies a file and keeps its modification time.
bool CopyFile(std::string_view from, std::string_view to);
bool CreateFolder(std::string_view path);  // with parents
bool DeleteFolderTree(std::string_view path);

struct Entry {
  std::string name;   // as stored on disk
  bool hidden = false;  // dot files count as hidden
  std::int64_t size = 0;
  std::int64_t mtime = 0;  // whole seconds since the epoch
  EntryKind kind = EntryKind::PlainFile;
};
// A name as stored on disk, as the program's text: a UTF-8 name as it
// stands, any other (written by Windows tools) read as CP932, the way the
// names of archive members are read.
std::string NameAsText(std::string_view nameOnDisk);
// Plain files of a folder, sorted by name.
std::vector<Entry> ListFiles(std::string_view folder);
// Sub-folders of a folder, sorted by name.
std::vector<Entry> ListFolders(std::string_view folder);
// Every entry of a folder, whatever its kind, sorted by name.
std::vector<Entry> ListEntries(std::string_view folder);

// What tells one version of a file from another: a write changes its times
// (to the nanosecond) or size, a file put in place by a rename has a new
// file number.
struct FileStamp {
  std::string name;  // as stored on disk
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;
  std::uint64_t fileNumber = 0;
  bool operator==(const FileStamp&) const = default;
};
// The plain files of a folder with their stamps, sorted by name.
std::vector<FileStamp> FileStamps(std::string_view folder);
// Now by the clock file times are taken from (coarse, ns since the epoch):
// a file whose change time is not before it may change again unseen.
std::int64_t FileClockNs();

// Size and SHA-256 of a file's bytes: equal stamps, equal content.
struct ContentStamp {
  std::int64_t size = 0;
  std::array<std::uint8_t, 32> hash{};
  bool operator==(const ContentStamp&) const = default;
};
// nullopt when the file cannot be read.
std::optional<ContentStamp> StampOf(std::string_view path);
// The stamp of bytes in memory.
ContentStamp StampOf(const Bytes& data);
// Stamps of files by name.
using FolderStamps = std::map<std::string, ContentStamp>;
// True when both files exist and hold the same bytes.
bool SameContent(std::string_view a, std::string_view b);
// True when the file exists and holds exactly data.
bool SameContent(std::string_view path, const Bytes& data);

// Tests: asked before every read, write, rename, delete and sync with the
// operation ("read", "write", "rename", "delete", "sync") and the resolved path
// (a new folder's entry forced in its parent: a "sync" of the parent);
// false makes that operation fail as a full or broken disk would. An empty
// hook removes it.
using FaultHook = std::function<bool(std::string_view op, const std::string& path)>;
void SetFaultHook(FaultHook hook);

// Modification time in whole seconds; nullopt when the file is missing.
std::optional<std::int64_t> ModificationTime(std::string_view path);
bool SetModificationTime(std::string_view path, std::int64_t seconds);
std::optional<std::int64_t> FileSize(std::string_view path);
// Free bytes on the file system that holds path; -1 when unknown.
std::int64_t FreeDiskSpace(std::string_view path);

// Text files: lines of CP932 text, CR LF or LF, as UTF-8.
std::optional<std::vector<std::string>> ReadTextLines(std::string_view path);
// Writes lines as CP932, each ended by CR LF.
bool WriteTextLines(std::string_view path, const std::vector<std::string>& lines);

}  // namespace mirn::files
