#pragma once
// The archiver as the program calls it: one command line per call, parsed
// here without any shell, on archives read and written by lha_archive.h.
//
//   E [-switch...] "archive" "dest\" [mask...]   unpack (file names only, no hidden ones) into dest
//   A [-switch...] "archive" "folder\*.*" [...]  add the matching plain files
//
// Switches are accepted and have no effect. Paths may use "\" or "/"; a path
// token ending in a separator names the destination folder.
#include <memory>
#include <string>
#include <vector>

#include "platform/lha_format.h"

namespace mirn::lha {

// The archiver library: the program runs its commands through the one in use.
class Archiver {
 public:
  virtual ~Archiver() = default;
  virtual void SetBackgroundMode(int mode) = 0;
  // Runs one command line; output receives the archiver's log (at most
  // outputSize characters). Returns 0 or a result code of lha_format.h.
  virtual int Run(const std::string& cmdLine, std::string& output, std::size_t outputSize) = 0;
};

// The archiver in use; installing nullptr restores the built-in one.
Archiver& CurrentArchiver();
void SetArchiver(Archiver* archiver);

// The built-in archiver's command, callable directly.
int ExecuteCommand(const std::string& cmdLine, std::string* log = nullptr);

// Splits a command line into words: blanks separate, double quotes group.
std::vector<std::string> SplitCommandLine(const std::string& cmdLine);

// DOS-style wildcard match of a file name, ASCII letters case-insensitive;
// "*.*" also matches names without a dot.
bool MatchesMask(const std::string& name, const std::string& mask);

// Unpacks the members whose file names match one of masks (all when empty;
// hidden ones never) into destFolder, with their modification times. Every
// member is decoded and checked before the first file is written.
Result ExtractArchive(const std::string& archivePath, const std::string& destFolder,
                      const std::vector<std::string>& masks = {}, std::string* detail = nullptr);

// Adds the plain files (hidden ones excluded) of folder that match mask to
// the archive, replacing members of the same name; the archive is written
// under a temporary name and renamed into place.
Result AddToArchive(const std::string& archivePath, const std::string& folder, const std::string& mask,
                    std::string* detail = nullptr);

// Reads every member and checks its CRC without writing anything.
Result TestArchive(const std::string& archivePath, std::string* detail = nullptr);

}  // namespace mirn::lha

namespace mirn {

// Runs one archiver command line: background mode off, the command with an
// output buffer of 999 characters; a non-zero result is shown in an error
// dialog with ArchiveErrorMessage. Returns the result, -1 when the call threw.
int RunUnlha(const std::string& cmdLine);

// The message of a failed command line: the archive's file name, what could
// not be done and the explanation of UnlhaErrorText in one line (the number
// where it has none).
std::string ArchiveErrorMessage(const std::string& cmdLine, int code);

// The message text of an archiver result code ("" for codes without one).
std::string UnlhaErrorText(int code);

}  // namespace mirn
