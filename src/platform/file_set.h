#pragma once
// Files of one folder replaced as one set: every new file is written under a
// hidden temporary name first; only when all of them are written are the old
// files moved aside under hidden names and the new ones renamed into place.
// Any failure puts the old files back, so the folder holds either the whole
// new set or exactly what it held before.
//
// The swap survives the program being killed: before the first rename a
// hidden record in the folder names each file with its staged and set-aside
// names and the size and SHA-256 of its old and new bytes; it goes last.
// Recover acts on a record left behind, and only on one as this program
// writes it: a folder that came from elsewhere can make it touch nothing
// but the copies of its own swap. A swap holds the folder's lock
// (platform/process_lock.h), so a record is known to be left behind when
// nobody holds it.
//
// A durable set (the user's data: a project folder, the shared data) also
// survives a power loss once Commit returns: the staged files and the
// record are forced to the disk before the first rename, the folder once
// after the last. Only the set's own files and folder are forced, so a
// save never waits for what else is written on the disk. A set in the
// working folder is kept from a kill, not forced: a save copies it to the
// disk again.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/text.h"

namespace mirn {

// The hidden record of a swap under way.
inline constexpr const char* kFileSetRecordName = ".MirnFileSet.rec";

// What a commit throws when another process still swaps files in the
// folder, or reads it, after the longest wait.
class FolderBusy : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file named more than once takes what it was given last.
class FileSet {
 public:
  explicit FileSet(std::string folder) : folder_(std::move(folder)) {}
  void Add(std::string name, Bytes data) { entries_.push_back({std::move(name), std::move(data), {}, false}); }
  // The bytes and modification time of the file at source.
  void AddCopy(std::string name, std::string source) {
    entries_.push_back({std::move(name), std::nullopt, std::move(source), false});
  }
  // Deletes the file as part of the set (nothing when it does not exist).
  void Remove(std::string name) { entries_.push_back({std::move(name), std::nullopt, {}, true}); }
  bool Empty() const { return entries_.empty(); }
  // For the user's data itself: on the disk when Commit returns. A folder
  // just made for the set has its own name forced in its parent too.
  void Durable(bool newFolder = false) {
    durable_ = true;
    newFolder_ = newFolder;
  }
  // Waits (at most WaitLimit) while another process swaps files in the
  // folder or reads it under a Hold, and settles a record left behind
  // first; other leftovers wait for Recover. Throws std::runtime_error
  // naming the file that could not be read or written, also when a record
  // left behind could not be settled; FolderBusy when the wait ran out.
  // A set-aside copy that cannot be deleted keeps the record (the next
  // settling deletes it) or goes under a write's temporary name; the user
  // is told which file stayed.
  void Commit();

  enum class Recovery {
    None,        // no record (leftovers of ended swaps go), or another process swaps now
    Forward,     // every new file was there: the set is in place
    Back,        // the old files are back
    Cleared,     // the folder no longer matches the record: only its leftovers went
    Refused,     // no record as this program writes it: put aside, nothing touched
    Unfinished,  // a step failed: the record and every copy stay for the next time
  };
  // Completes or undoes a swap whose record a killed process left in folder,
  // while every file named in it still holds its old or its new bytes. A
  // refused record and a step that failed are told in an error dialog
  // naming the folder or the file (a failing folder once until it settles,
  // or again when tellAgain: a command that stops on it). Once no record is
  // left, a file missing while its own set-aside copy is there gets it back
  // (the copy is of one swap only), told naming the file.
  static Recovery Recover(const std::string& folder, bool tellAgain = false);
  // A folder kept from other processes' swaps while this process reads it
  // (other readers too) or writes it (nobody else). Taking one waits at
  // most WaitLimit for the others. Recover in a folder this process holds
  // for reading leaves it as it is; Commit and Recover in one it holds for
  // writing use the hold.
  class Hold {
   public:
    enum class State {
      Held,        // kept while this lives
      Busy,        // another process still swaps (or, for writing, reads) there
      Unfinished,  // a swap cut short could not be settled (told)
      Absent,      // the file asked for is nowhere: nothing was touched
    };
    State state = State::Held;
    Recovery recovery = Recovery::None;
    explicit operator bool() const { return state == State::Held; }
    void Release() { token_.reset(); }

   private:
    friend class FileSet;
    std::shared_ptr<void> token_;
  };
  // For reading: a swap left behind is settled first, as Recover does (told
  // again when tellAgain). With mustHold, a folder where that file stands
  // neither under its name, nor as a set-aside or staged copy, nor in a
  // trusted record is left untouched (Absent).
  static Hold HoldForReading(const std::string& folder, bool tellAgain = false, const std::string& mustHold = "");
  // For writing: nothing is settled (Commit does that).
  static Hold HoldForWriting(const std::string& folder);
  // The longest wait for another process (tests shorten it), and a test's
  // hook called when a hold or a commit starts to wait.
  static void SetWaitLimit(std::chrono::milliseconds limit);
  static void SetWaitHook(std::function<void()> hook);

  // The plain names missing from folder while a set-aside or staged copy
  // of a swap cut short is there: a folder lacks them only because that
  // swap was not finished.
  static std::vector<std::string> CutShort(const std::string& folder);

 private:
  struct Entry {
    std::string name;
    std::optional<Bytes> data;
    std::string source;
    bool remove = false;
  };
  std::string folder_;
  std::vector<Entry> entries_;
  bool durable_ = false;
  bool newFolder_ = false;
};

}  // namespace mirn
