#pragma once
// Locks held by a running process: the system drops them when the process
// ends, however it ends, so a lock never outlives its holder (a process id
// does not tell that: ids are given out again). A lock is taken on a folder
// itself or on a lock file, which is made when missing; links are never
// followed. Where the file system keeps no locks, taking one succeeds
// without a lock.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace mirn {

class ProcessLock {
 public:
  // Locks a folder, waiting while another holds it when wait is true.
  // Nullopt when another holds it (and wait is false).
  static std::optional<ProcessLock> OnFolder(const std::string& folder, bool wait);
  // Locks a folder, shared with other shared locks or alone, waiting at
  // most limit while another holds it; waiting is called once when the
  // lock has to be waited for. Nullopt when another still holds it.
  static std::optional<ProcessLock> OnFolderWithin(const std::string& folder, bool shared,
                                                   std::chrono::milliseconds limit,
                                                   const std::function<void()>& waiting = {});
  // Locks the file at path, made when missing (a link there is replaced);
  // no write access to it is needed. Nullopt when another holds it, and
  // when what is there cannot be locked (unreadable, a folder): it counts
  // as another's.
  static std::optional<ProcessLock> OnFile(const std::string& path);
  // True when another lock (of any process) holds the file at path, or
  // what is there cannot be locked; false when it is free or missing.
  static bool FileHeld(const std::string& path);

  ProcessLock(ProcessLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  ProcessLock& operator=(ProcessLock&& other) noexcept;
  ProcessLock(const ProcessLock&) = delete;
  ProcessLock& operator=(const ProcessLock&) = delete;
  ~ProcessLock();

  // False when nothing could be locked (a file system without locks).
  bool Held() const { return fd_ >= 0; }
  // Turns a lock held alone into a shared one. False when the lock was
  // lost on the way (another took it in between): nothing is held then.
  bool Share();
  // True when this lock is the one on the file or folder at path.
  bool Holds(const std::string& path) const;

 private:
  explicit ProcessLock(int fd) : fd_(fd) {}
  int fd_ = -1;  // -1: nothing could be locked
};

}  // namespace mirn
