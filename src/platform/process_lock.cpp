#include "platform/process_lock.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace mirn {

namespace {

// flock, again when a signal cut it short.
int Flock(int fd, int how) {
  int r;
  do r = ::flock(fd, how);
  while (r != 0 && errno == EINTR);
  return r;
}

bool SameFile(int fd, const std::string& path) {
  struct stat held {}, named {};
  return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

}  // namespace

ProcessLock& ProcessLock::operator=(ProcessLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

ProcessLock::~ProcessLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool ProcessLock::Holds(const std::string& path) const { return fd_ >= 0 && SameFile(fd_, path); }

std::optional<ProcessLock> ProcessLock::OnFolder(const std::string& folder, bool wait) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return ProcessLock(-1);
  if (Flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    if (held) return std::nullopt;
    return ProcessLock(-1);
  }
  return ProcessLock(fd);
}

std::optional<ProcessLock> ProcessLock::OnFolderWithin(const std::string& folder, bool shared,
                                                      std::chrono::milliseconds limit,
                                                      const std::function<void()>& waiting) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return ProcessLock(-1);
  const int how = (shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
  const auto until = std::chrono::steady_clock::now() + limit;
  auto pause = std::chrono::milliseconds(2);
  for (bool told = false;; told = true) {
    if (Flock(fd, how) == 0) return ProcessLock(fd);
    if (errno != EWOULDBLOCK) {
      ::close(fd);
      return ProcessLock(-1);
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= until) break;
    if (!told && waiting) waiting();
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, until - now));
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
  ::close(fd);
  return std::nullopt;
}

bool ProcessLock::Share() {
  if (fd_ < 0) return true;
  if (Flock(fd_, LOCK_SH | LOCK_NB) == 0) return true;
  ::close(fd_);
  fd_ = -1;
  return false;
}

std::optional<ProcessLock> ProcessLock::OnFile(const std::string& path) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    // Read-only: an flock needs no write access, so a lock file another
    // user made is locked all the same.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0 && errno == ENOENT) {
      fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0664);
      if (fd < 0 && errno == EEXIST) continue;
      // Nothing can be written where no lock file can be made.
      if (fd < 0) return ProcessLock(-1);
    }
    if (fd < 0) {
      // A link in its place is taken away, never followed.
      if (errno == ELOOP && ::unlink(path.c_str()) == 0) continue;
      // A lock file that cannot be locked counts as another's.
      return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      return std::nullopt;
    }
    // A look by FileHeld holds the file a moment.
    int r = 0;
    for (int wait = 0; (r = Flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EWOULDBLOCK && wait < 20; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (r != 0) {
      const bool held = errno == EWOULDBLOCK;
      ::close(fd);
      if (held) return std::nullopt;
      return ProcessLock(-1);
    }
    // Deleted or replaced between the open and the lock: once more.
    ProcessLock lock(fd);
    if (lock.Holds(path)) return lock;
  }
  return ProcessLock(-1);
}

bool ProcessLock::FileHeld(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  // Missing, or a link OnFile takes away: free. Anything else that cannot
  // be locked counts as another's.
  if (fd < 0) return errno != ENOENT && errno != ENOTDIR && errno != ELOOP;
  struct stat st {};
  bool held = true;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) held = Flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);  // drops the shared lock
  return held;
}

}  // namespace mirn
