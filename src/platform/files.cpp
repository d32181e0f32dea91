/*
 * Maps a path as written onto the entry on disk, accepting backslashes and ignoring ASCII case,
 * and then reads, writes, renames, lists, compares or forces it. Functions taking a string_view
 * path mostly call Resolve once and pass the result to namespace resolved, whose functions use the
 * path as it stands. File contents are read through PlainReader; a replaced file is written whole
 * beside its target and renamed over it. One process-wide hook can refuse reads, writes, deletes,
 * renames and syncs before they happen. Failures come back as false, nullopt, -1 or a short list,
 * so callers have to check the result.
 */
#include "platform/files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <system_error>
#include <thread>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <unistd.h>

#include "platform/sha256.h"

namespace mirn::files {
namespace fs = std::filesystem;

namespace {

// One hook for the whole process, made on first use. It is read without a lock, so it has to be
// set while no other thread is in a file operation.
FaultHook& Hook() {
  static FaultHook hook;
  return hook;
}

// False when a test's hook makes the operation fail.
bool Allowed(std::string_view op, const std::string& path) { return !Hook() || Hook()(op, path); }

// Folds only A to Z, byte by byte and whatever the locale: "Data.TXT" matches "data.txt", while
// letters outside ASCII have to match exactly.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Finds the entry of folder whose name matches name case-insensitively.
std::optional<std::string> FindInFolder(const std::string& folder, std::string_view name) {
  std::error_code ec;
  fs::path p = fs::path(folder.empty() ? "." : folder) / std::string(name);
  // An exact name wins without a scan. The link itself is looked at, so a link whose target is
  // gone still counts as present.
  if (fs::exists(fs::symlink_status(p, ec))) return std::string(name);
  // A missing name is looked for in every entry: read them as they come.
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return std::nullopt;
  std::optional<std::string> found;
  // With several entries that differ only in case, the first one the file system hands out is
  // taken.
  while (const dirent* e = ::readdir(dir)) {
    if (SameNameIgnoringCase(e->d_name, name)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

// A status that could not be read (none) counts as Missing, so callers cannot tell it from an
// entry that is not there.
EntryKind KindOfStatus(const fs::file_status& st) {
  switch (st.type()) {
    case fs::file_type::none:
    case fs::file_type::not_found: return EntryKind::Missing;
    case fs::file_type::regular: return EntryKind::PlainFile;
    case fs::file_type::directory: return EntryKind::Folder;
    case fs::file_type::symlink: return EntryKind::Link;
    default: return EntryKind::Other;
  }
}

// A plain file open for reading. Opening never waits (a FIFO or a device is
// refused after its mode is seen) and never follows a link.
class PlainReader {
 public:
  explicit PlainReader(const std::string& path) {
    if (!Allowed("read", path)) return;
    // O_NOFOLLOW covers the last part of the path only; links among the folders above it are still
    // followed.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
      ::close(fd_);
      fd_ = -1;
    }
    // The size at the moment of opening; the file may change afterwards. It means something only
    // while Open() is true.
    size_ = st.st_size;
  }
  ~PlainReader() {
    if (fd_ >= 0) ::close(fd_);
  }
  // The destructor closes the descriptor, so a copy would close it a second time, perhaps after
  // the number had been reused.
  PlainReader(const PlainReader&) = delete;
  PlainReader& operator=(const PlainReader&) = delete;

  bool Open() const { return fd_ >= 0; }
  std::int64_t Size() const { return size_; }
  // Up to n bytes: the count read, 0 at the end, -1 on an error.
  std::ptrdiff_t Read(void* into, std::size_t n) {
    // A read interrupted by a signal before any byte arrived is simply repeated; it is not an
    // error of the file.
    for (;;) {
      const ssize_t got = ::read(fd_, into, n);
      if (got >= 0 || errno != EINTR) return got;
    }
  }
  // Fills n bytes unless the file ends first: false on an error.
  bool Fill(char* into, std::size_t n, std::size_t& got) {
    // One read may return less than was asked for, so it loops. A true result with got < n
    // therefore means the end of the file, which SameContent relies on to stop.
    got = 0;
    while (got < n) {
      const std::ptrdiff_t r = Read(into + got, n - got);
      if (r < 0) return false;
      if (r == 0) break;
      got += static_cast<std::size_t>(r);
    }
    return true;
  }

 private:
  int fd_ = -1;
  std::int64_t size_ = 0;
};

}  // namespace

// Turns backslashes into slashes and runs of slashes into one: dir\sub//x.txt becomes
// dir/sub/x.txt. One slash at the start or end stays, and "." and ".." are left alone.
std::string NormalizePath(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (char c : path) {
    char d = c == '\\' ? '/' : c;
    if (d == '/' && !out.empty() && out.back() == '/') continue;
    out.push_back(d);
  }
  return out;
}

// A leading slash of name is dropped, so "a" and "/b" give "a/b". With an empty folder the name is
// returned with its slash and stays absolute.
std::string Join(std::string_view folder, std::string_view name) {
  std::string f = NormalizePath(folder);
  std::string n = NormalizePath(name);
  if (f.empty()) return n;
  while (!n.empty() && n.front() == '/') n.erase(n.begin());
  if (f.back() != '/') f.push_back('/');
  return f + n;
}

// An empty folder becomes "/", the root, so a caller that means the working folder has to handle
// the empty string itself.
std::string WithSlash(std::string_view folder) {
  std::string f = NormalizePath(folder);
  if (f.empty() || f.back() != '/') f.push_back('/');
  return f;
}

// The root stays "/" and an empty path stays empty.
std::string WithoutSlash(std::string_view folder) {
  std::string f = NormalizePath(folder);
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  return f;
}

// Trailing slashes are ignored: "a/b/" gives "b". The root gives an empty name.
std::string FileName(std::string_view path) {
  std::string p = WithoutSlash(path);
  auto i = p.rfind('/');
  return i == std::string::npos ? p : p.substr(i + 1);
}

// "a/b" gives "a", "/a" gives "/", and a bare name gives "", which stands for the working folder;
// code that opens the result has to turn it into ".".
std::string ParentFolder(std::string_view path) {
  std::string p = WithoutSlash(path);
  auto i = p.rfind('/');
  if (i == std::string::npos) return "";
  if (i == 0) return "/";
  return p.substr(0, i);
}

// The dot belongs to the result: "a.tar.gz" gives ".gz". A name whose only dot comes first, such
// as ".hidden", has no extension.
std::string Extension(std::string_view path) {
  std::string n = FileName(path);
  auto i = n.rfind('.');
  return i == std::string::npos || i == 0 ? "" : n.substr(i);
}

// Matches each part of the path against the disk in turn. With data/map on disk,
// "Data/MAP/new.txt" becomes "data/map/new.txt": the first two parts take their names on disk, the
// last one is missing and stays as written, ready to be created.
std::string Resolve(std::string_view path) {
  std::string p = NormalizePath(path);
  if (p.empty()) return p;
  std::error_code ec;
  // A path that exists as written is returned at once, which saves the walk and prefers the exact
  // spelling to another entry differing in case.
  if (fs::exists(fs::symlink_status(p, ec))) return p;
  std::string cur = p.front() == '/' ? "/" : "";
  size_t i = p.front() == '/' ? 1 : 0;
  bool found = true;
  while (i <= p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string comp = p.substr(i, j - i);
    i = j + 1;
    if (comp.empty()) continue;
    std::string next = comp;
    // After the first missing part nothing below it can exist, so the rest is taken over
    // unsearched. "." and ".." are steps, not names to look up.
    if (found && comp != "." && comp != "..") {
      auto hit = FindInFolder(cur, comp);
      if (hit) next = *hit;
      else found = false;
    }
    cur = cur.empty() ? next : (cur.back() == '/' ? cur + next : cur + "/" + next);
  }
  // The walk skips the empty part after a trailing slash, so the slash is put back here.
  if (p.back() == '/' && !cur.empty() && cur.back() != '/') cur.push_back('/');
  return cur;
}

EntryKind KindOf(std::string_view path) { return resolved::KindOf(Resolve(WithoutSlash(path))); }

// Follows links: a link whose target is gone does not exist here, although KindOf reports it as a
// Link.
bool Exists(std::string_view path) {
  std::error_code ec;
  return fs::exists(Resolve(path), ec);
}

// Links are not followed here, so a link to a file gives false, whereas FolderExists accepts a
// link to a folder.
bool FileExists(std::string_view path) { return resolved::FileExists(Resolve(path)); }

bool FolderExists(std::string_view path) {
  std::error_code ec;
  return fs::is_directory(Resolve(path), ec);
}

void SetFaultHook(FaultHook hook) { Hook() = std::move(hook); }

std::optional<Bytes> ReadFile(std::string_view path) {
  PlainReader in(Resolve(path));
  // An empty file gives empty Bytes, not nullopt; only a failure gives nullopt.
  if (!in.Open() || in.Size() < 0) return std::nullopt;
  Bytes data(static_cast<std::size_t>(in.Size()));
  std::size_t got = 0;
  // A file that shrank after it was opened fails here instead of coming back cut short. Bytes
  // appended after the opening are not read.
  if (!in.Fill(reinterpret_cast<char*>(data.data()), data.size(), got) || got != data.size()) return std::nullopt;
  return data;
}

bool WriteFileAtomic(std::string_view path, std::string_view data) {
  return resolved::WriteFileAtomic(Resolve(path), data);
}

bool WriteFileAtomic(std::string_view path, const Bytes& data) {
  return resolved::WriteFileAtomic(Resolve(path), data);
}

bool DeleteFile(std::string_view path) { return resolved::DeleteFile(Resolve(path)); }

bool RenameFile(std::string_view from, std::string_view to) {
  return resolved::RenameFile(Resolve(from), Resolve(to));
}

namespace resolved {

// With a slash at the end the system would follow a link to a folder; stripping it lets the link
// be reported as a Link.
EntryKind KindOf(const std::string& path) {
  std::error_code ec;
  return KindOfStatus(fs::symlink_status(WithoutSlash(path), ec));
}

bool FileExists(const std::string& path) { return KindOf(path) == EntryKind::PlainFile; }

namespace {
// Writes data under path as a file of its own. Whatever other than that
// stands there (a link, a FIFO, a file with another name too) is refused,
// not written through; a file that could not be written whole goes.
bool WriteWhole(const std::string& path, std::string_view data) {
  // Without O_EXCL, a file left under this temporary name is reused instead of blocking the write.
  // O_TRUNC is left out because the checks below must pass before any old bytes go.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat st {};
  // Truncating only what holds bytes: ext4 flushes a file truncated to
  // nothing when it is closed.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 ||
      (st.st_size != 0 && ::ftruncate(fd, 0) != 0)) {
    ::close(fd);
    // What was refused is not ours, so unlike a failed write it is not unlinked.
    return false;
  }
  // A write may take only part of the data, so the loop continues from at. A result of 0 counts as
  // a failure, otherwise the loop could spin forever.
  bool ok = true;
  for (std::size_t at = 0; ok && at < data.size();) {
    const ssize_t n = ::write(fd, data.data() + at, data.size() - at);
    if (n > 0)
      at += static_cast<std::size_t>(n);
    else if (n < 0 && errno == EINTR)
      continue;
    else
      ok = false;
  }
  // Some file systems report a failed write only on closing. The close stands first in the
  // condition so that the descriptor is released even when ok is already false.
  ok = (::close(fd) == 0) && ok;
  if (!ok) ::unlink(path.c_str());
  return ok;
}
}  // namespace

// The rename swaps the name in one step, so a reader finds the old file or the new one, not a
// half-written one. A link at target is itself replaced, not its target. Nothing is forced to the
// disk here; SyncFilesOfFolder does that.
bool WriteFileAtomic(const std::string& target, std::string_view data) {
  if (!Allowed("write", target)) return false;
  const std::string tmp = TemporaryBeside(target, ".~tmp");
  if (!WriteWhole(tmp, data)) return false;
  if (std::rename(tmp.c_str(), target.c_str()) == 0) return true;
  ::unlink(tmp.c_str());
  return false;
}

// Writes straight to path without a rename, so path has to be a name that nobody reads yet.
bool WriteTemporary(const std::string& path, std::string_view data) {
  return Allowed("write", path) && WriteWhole(path, data);
}

bool WriteTemporary(const std::string& path, const Bytes& data) {
  return WriteTemporary(path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

bool WriteFileAtomic(const std::string& target, const Bytes& data) {
  return WriteFileAtomic(target, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

// Removes plain files and links, the link itself and not what it points to. Folders, other kinds
// and missing entries give false before the hook is asked.
bool DeleteFile(const std::string& p) {
  std::error_code ec;
  if (!fs::is_regular_file(fs::symlink_status(p, ec)) && !fs::is_symlink(fs::symlink_status(p, ec)))
    return false;
  if (!Allowed("delete", p)) return false;
  return fs::remove(p, ec) && !ec;
}

// An existing file at dst is replaced; RenameIfFree is the form that refuses. A move to another
// file system fails, as nothing is copied.
bool RenameFile(const std::string& src, const std::string& dst) {
  if (!Allowed("rename", src)) return false;
  std::error_code ec;
  fs::rename(src, dst, ec);
  return !ec;
}

bool RenameIfFree(const std::string& src, const std::string& dst) {
  if (!Allowed("rename", src)) return false;
  if (::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0) return true;
  // A file system without the flag: a new name of the file, then the old
  // one goes; both fail when something is at dst.
  if (errno != EINVAL) return false;
  // Between the two calls the file stands under both names, and a kill there or a failed unlink
  // leaves it so. WriteWhole refuses such a file because of its link count.
  return ::link(src.c_str(), dst.c_str()) == 0 && ::unlink(src.c_str()) == 0;
}

}  // namespace resolved

// For "save/a.dat", the tag ".~tmp" and process 4321 this gives "save/.a.dat.~tmp4321". Staying in
// the same folder keeps the later rename within one file system. The process number keeps
// processes apart but not threads, so one target may have only one writer at a time within a
// process.
std::string TemporaryBeside(const std::string& path, std::string_view tag) {
  const std::string parent = ParentFolder(path);
  const std::string name = "." + FileName(path) + std::string(tag) + std::to_string(::getpid());
  return parent.empty() ? name : Join(parent, name);
}

namespace {
// fsync of a folder.
bool SyncOpenFolder(const std::string& path) {
  const std::string p = WithoutSlash(path);
  const int fd = ::open(p.empty() ? "." : p.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

// fsync of a folder's parent; one that this user may pass through but not
// open (mode 0311) cannot be forced and is left.
bool SyncParentOf(const std::string& folder) {
  const std::string parent = ParentFolder(WithoutSlash(folder));
  if (!Allowed("sync", parent.empty() ? "." : parent)) return false;
  // Unlike the folder itself, the parent may be a link, so O_NOFOLLOW is left out.
  const int fd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == EACCES;
  const bool ok = ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}
}  // namespace

bool SyncFolder(const std::string& folder) { return Allowed("sync", folder) && SyncOpenFolder(folder); }

// Forces the contents first and the folder's names after them, so that a name does not reach the
// disk on the strength of bytes that have not. The paths are used as given, without matching case.
bool SyncFilesOfFolder(const std::string& folder, const std::vector<std::string>& paths, bool newFolder) {
  if (!Allowed("sync", folder)) return false;
  auto open = [](const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  };
  // Every file's write-back starts before the first wait; none is kept open.
  for (const auto& path : paths) {
    const int fd = open(path);
    if (fd < 0) return false;
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    ::close(fd);
  }
  // Each wait ends in a flush of the disk's cache; waiting on the files side
  // by side lets one flush serve many of them.
  std::atomic<std::size_t> next{0};
  std::atomic<bool> ok{true};
  auto wait = [&] {
    // Each waiter draws the next index from the shared counter, so every file is waited on exactly
    // once. A failure only clears ok; the remaining files are still forced.
    for (std::size_t i; (i = next++) < paths.size();) {
      const int fd = open(paths[i]);
      if (fd < 0 || ::fdatasync(fd) != 0) ok = false;
      if (fd >= 0 && ::close(fd) != 0) ok = false;
    }
  };
  // The calling thread counts as one of them: 40 files start 15 threads, 3 files start 2, and a
  // single file starts none.
  constexpr std::size_t kWaiters = 16;
  std::vector<std::thread> waiters;
  try {
    while (waiters.size() + 1 < std::min(paths.size(), kWaiters)) waiters.emplace_back(wait);
  } catch (const std::system_error&) {
    // Fewer waiters: the files are waited on all the same.
  }
  wait();
  // The threads use next and ok by reference, so they have to end before ok is judged and before
  // either goes out of scope.
  for (auto& w : waiters) w.join();
  // The names, and the folder's own name where it was just made.
  if (!ok || !SyncOpenFolder(folder)) return false;
  return !newFolder || SyncParentOf(folder);
}

// Holds the whole file in memory. An unreadable source fails before the destination is touched,
// but when only setting the time fails, the result is false with the new bytes already in place.
bool CopyFile(std::string_view from, std::string_view to) {
  std::string src = Resolve(from);
  auto data = ReadFile(src);
  auto mtime = ModificationTime(src);
  if (!data || !mtime) return false;
  std::string dst = Resolve(to);
  if (!WriteFileAtomic(dst, *data)) return false;
  return SetModificationTime(dst, *mtime);
}

bool CreateFolder(std::string_view path) {
  std::error_code ec;
  std::string p = Resolve(path);
  fs::create_directories(p, ec);
  // The state of the disk decides, not the error code: a folder that already existed counts as
  // success.
  return fs::is_directory(p, ec);
}

bool DeleteFolderTree(std::string_view path) {
  std::error_code ec;
  // Without its trailing slash, a link to a folder is seen as a link and refused, so the tree
  // behind it is not deleted. A failure midway can leave part of the tree gone.
  std::string p = WithoutSlash(Resolve(path));
  if (!fs::is_directory(fs::symlink_status(p, ec))) return false;
  fs::remove_all(p, ec);
  return !ec;
}

namespace {
// The entries of a folder of the kind asked for (every kind when none).
std::vector<Entry> List(std::string_view folder, std::optional<EntryKind> wanted) {
  std::vector<Entry> out;
  std::error_code ec;
  std::string dir = Resolve(folder);
  // An error ends the loop with the entries found so far; a folder that cannot be opened gives an
  // empty list, just like an empty one.
  for (fs::directory_iterator it(dir.empty() ? "." : dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    Entry e;
    std::error_code e2;
    e.kind = KindOfStatus(it->symlink_status(e2));
    if (wanted && e.kind != *wanted) continue;
    e.name = it->path().filename().string();
    e.hidden = !e.name.empty() && e.name[0] == '.';
    if (e.kind == EntryKind::PlainFile) e.size = static_cast<std::int64_t>(it->file_size(e2));
    if (e.kind == EntryKind::PlainFile || e.kind == EntryKind::Folder)
      e.mtime = ModificationTime(it->path().string()).value_or(0);
    out.push_back(std::move(e));
  }
  // The file system's own order is arbitrary; sorting by bytes makes the result repeatable.
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return out;
}
}  // namespace

// Bytes that are valid as both encodings count as UTF-8. The result is for showing: once
// converted, it need not match the name on disk any more.
std::string NameAsText(std::string_view nameOnDisk) {
  return IsUtf8(nameOnDisk) ? std::string(nameOnDisk) : FromCp932(nameOnDisk);
}

std::vector<Entry> ListFiles(std::string_view folder) { return List(folder, EntryKind::PlainFile); }
std::vector<Entry> ListFolders(std::string_view folder) { return List(folder, EntryKind::Folder); }
std::vector<Entry> ListEntries(std::string_view folder) { return List(folder, std::nullopt); }

// Carries change time and inode beside size and modification time: setting the modification time
// back still moves the change time, and a file replaced by rename usually shows another inode.
// Sorted by name, so two lists can be walked side by side.
std::vector<FileStamp> FileStamps(std::string_view folder) {
  std::vector<FileStamp> out;
  const std::string path = Resolve(folder);
  DIR* dir = ::opendir(path.empty() ? "." : path.c_str());
  if (!dir) return out;
  auto ns = [](const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; };
  while (const dirent* e = ::readdir(dir)) {
    struct stat st {};
    if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    out.push_back({e->d_name, static_cast<std::int64_t>(st.st_size), ns(st.st_mtim), ns(st.st_ctim),
                   static_cast<std::uint64_t>(st.st_ino)});
  }
  ::closedir(dir);
  std::sort(out.begin(), out.end(), [](const FileStamp& a, const FileStamp& b) { return a.name < b.name; });
  return out;
}

std::int64_t FileClockNs() {
  timespec t{};
  // File times on Linux commonly come from this coarse clock. A finer clock could already read
  // later than the stamp of a file written just afterwards, which would upset comparisons with
  // FileStamps.
  clock_gettime(CLOCK_REALTIME_COARSE, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Whole seconds, the fraction dropped, and links are followed. FileStamps has the nanoseconds.
std::optional<std::int64_t> ModificationTime(std::string_view path) {
  struct stat st {};
  if (::stat(Resolve(path).c_str(), &st) != 0) return std::nullopt;
  return static_cast<std::int64_t>(st.st_mtim.tv_sec);
}

bool SetModificationTime(std::string_view path, std::int64_t seconds) {
  struct timeval tv[2];
  tv[0].tv_sec = static_cast<time_t>(seconds);
  tv[0].tv_usec = 0;
  // The access time is set to the same second, as utimes takes both.
  tv[1] = tv[0];
  return ::utimes(Resolve(path).c_str(), tv) == 0;
}

namespace {

// Files are compared and hashed in pieces: a buffer of a whole file per
// comparison costs far more than the reading.
constexpr std::size_t kPiece = 1 << 16;

}  // namespace

std::optional<ContentStamp> StampOf(std::string_view path) {
  PlainReader in(Resolve(path));
  if (!in.Open()) return std::nullopt;
  Sha256 hash;
  std::vector<char> piece(kPiece);
  ContentStamp s;
  for (;;) {
    const std::ptrdiff_t n = in.Read(piece.data(), piece.size());
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    hash.Add(piece.data(), static_cast<std::size_t>(n));
    // Counts the bytes actually hashed instead of using the size at opening, so size and hash
    // describe the same bytes even if the file grows meanwhile.
    s.size += n;
  }
  hash.Finish(s.hash);
  return s;
}

ContentStamp StampOf(const Bytes& data) {
  ContentStamp s;
  s.size = static_cast<std::int64_t>(data.size());
  Sha256 hash;
  hash.Add(data.data(), data.size());
  hash.Finish(s.hash);
  return s;
}

bool SameContent(std::string_view a, std::string_view b) {
  // Spares reading files of different length. Two missing files pass this test, both being
  // nullopt, and are turned down by the opening below.
  if (FileSize(a) != FileSize(b)) return false;
  PlainReader inA(Resolve(a));
  if (!inA.Open()) return false;
  PlainReader inB(Resolve(b));
  if (!inB.Open() || inA.Size() != inB.Size()) return false;
  std::vector<char> pieceA(kPiece), pieceB(kPiece);
  for (;;) {
    std::size_t gotA = 0, gotB = 0;
    if (!inA.Fill(pieceA.data(), kPiece, gotA) || !inB.Fill(pieceB.data(), kPiece, gotB) || gotA != gotB ||
        std::memcmp(pieceA.data(), pieceB.data(), gotA) != 0)
      return false;
    // A piece that is not full means both files ended together. At a length of exactly 65536 bytes
    // the first round is full, and the second reads 0 bytes and ends here.
    if (gotA < kPiece) return true;
  }
}

bool SameContent(std::string_view path, const Bytes& data) {
  if (FileSize(path) != static_cast<std::int64_t>(data.size())) return false;
  PlainReader in(Resolve(path));
  if (!in.Open() || in.Size() != static_cast<std::int64_t>(data.size())) return false;
  std::vector<char> piece(kPiece);
  std::size_t at = 0;
  for (;;) {
    std::size_t got = 0;
    // A file that grew after its size was checked would take memcmp past the end of data; the
    // bound stops that. at does not exceed data.size(), so the subtraction cannot wrap.
    if (!in.Fill(piece.data(), kPiece, got) || got > data.size() - at ||
        std::memcmp(piece.data(), data.data() + at, got) != 0)
      return false;
    at += got;
    if (got < kPiece) return at == data.size();
  }
}

std::optional<std::int64_t> FileSize(std::string_view path) {
  struct stat st {};
  if (::stat(Resolve(path).c_str(), &st) != 0) return std::nullopt;
  return static_cast<std::int64_t>(st.st_size);
}

// Counts only blocks open to ordinary users, not those reserved for root: 1000 blocks of 4096
// bytes give 4096000. The path has to exist, otherwise the result is -1, which is not the same as
// a full disk.
std::int64_t FreeDiskSpace(std::string_view path) {
  struct statvfs sv {};
  std::string p = Resolve(path);
  if (p.empty()) p = ".";
  if (::statvfs(p.c_str(), &sv) != 0) return -1;
  return static_cast<std::int64_t>(sv.f_bavail) * static_cast<std::int64_t>(sv.f_frsize);
}

// Splits the raw bytes before decoding, which works because CR and LF are not second bytes of a
// CP932 character. "a\r\n\nb" gives "a", "" and "b"; a break at the very end adds no empty line.
std::optional<std::vector<std::string>> ReadTextLines(std::string_view path) {
  auto data = ReadFile(path);
  if (!data) return std::nullopt;
  std::vector<std::string> lines;
  std::string cur;
  for (size_t i = 0; i < data->size(); ++i) {
    char c = static_cast<char>((*data)[i]);
    if (c == '\r' || c == '\n') {
      lines.push_back(FromCp932(cur));
      cur.clear();
      if (c == '\r' && i + 1 < data->size() && (*data)[i + 1] == '\n') ++i;
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty()) lines.push_back(FromCp932(cur));
  return lines;
}

// Every line gets a CR LF, the last one too, so ReadTextLines returns the same number of lines
// provided none holds a break itself.
bool WriteTextLines(std::string_view path, const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) {
    out += ToCp932(l);
    out += "\r\n";
  }
  return WriteFileAtomic(path, std::string_view(out));
}

}  // namespace mirn::files
