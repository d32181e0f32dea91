#pragma once
// Folders as bytes, and a set committed by a child process that is killed
// part way: the states a swap cut short leaves behind.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/project_data.h"
#include "core/folder_helpers.h"
#include "platform/file_set.h"
#include "platform/files.h"
#include "platform/lha_archive.h"
#include "platform/scripted_dialogs.h"
#include "support/test_support.h"

namespace mirn::test {

using Contents = std::map<std::string, std::string>;  // name -> bytes

inline constexpr int kKilled = 77;

inline std::string Text(const std::string& path) {
  const Bytes b = ReadBytes(path);
  return {b.begin(), b.end()};
}

inline void Put(const std::string& path, const std::string& text) {
  WriteBytes(path, Bytes(text.begin(), text.end()));
}

// An error dialog (with a beep) showing exactly text.
inline DialogExpectation Err(const std::string& text) {
  DialogExpectation e;
  e.answer = DialogResult::Ok;
  e.text = text;
  e.kind = DialogKind::Error;
  e.beep = true;
  return e;
}

// What a record that is not acted on is told with.
inline std::string RefusedText(const std::string& dir) {
  return "「" + dir +
         "」に、途中で終わった保存の記録がありますが、壊れているか、このプログラムが書いたものではないため、"
         "使いませんでした。\r\rこのフォルダーのファイルは、そのままにしてあります。";
}

// What a swap that could not be settled is told with.
inline std::string UnfinishedText(const std::string& file) {
  return "途中で終わった保存を、最後まで行えませんでした。\r\r「" + file +
         "」を書き込めません。\r\r次に物件を開くときに、もう一度行います。";
}

// Ways a record left behind gets damaged.
struct RecordDamage {
  const char* label;
  std::function<std::string(std::string)> apply;
};
inline std::vector<RecordDamage> RecordDamages() {
  return {
      {"another head line",
       [](std::string t) {
         t[12] = '2';
         return t;
       }},
      {"CR LF line ends",
       [](std::string t) {
         std::string out;
         for (char c : t) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
         return out;
       }},
      {"a line cut", [](std::string t) { return t.substr(0, t.size() - 30); }},
      {"a bad stamp",
       [](std::string t) {
         t[t.find(':') + 1] = 'x';
         return t;
       }},
      {"another process id",
       [](std::string t) {
         t.insert(t.find("pid ") + 4, "1");
         return t;
       }},
      {"a field more",
       [](std::string t) {
         t.pop_back();
         return t + "\tmore\n";
       }},
      {"a blank line", [](std::string t) { return t + "\n"; }},
      {"nothing left", [](std::string) { return std::string(); }},
  };
}

// The members of an archive; one entry "(damaged)" when it cannot be read.
inline Contents Members(const Bytes& archive) {
  const lha::Listing listing = lha::ReadListing(archive);
  if (listing.result != lha::kOk) return {{"(damaged)", ""}};
  Contents out;
  for (const auto& m : listing.members) {
    Bytes data;
    if (lha::ExtractData(archive, m, data) != lha::kOk) return {{"(damaged)", m.FileName()}};
    out[m.FileName()] = std::string(data.begin(), data.end());
  }
  return out;
}

// The plain files of a folder; an archive stands for its members.
inline Contents PlainContents(const std::string& folder) {
  Contents out;
  for (const auto& e : files::ListFiles(folder)) {
    if (e.hidden) continue;
    const Bytes b = ReadBytes(files::Join(folder, e.name));
    std::string& text = out[e.name];
    if (e.name != kArchiveFileName) {
      text.assign(b.begin(), b.end());
      continue;
    }
    for (const auto& [name, bytes] : Members(b)) text += name + ":" + bytes + ";";
  }
  return out;
}

// Everything below a folder, links not followed: a plain file by its bytes,
// a link by where it points, anything else by its kind.
inline std::map<std::string, std::string> Tree(const std::string& folder) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string rel = it->path().lexically_relative(folder).generic_string();
    if (it->path().filename() == kWorkFolderLockName) continue;  // the program's own mark
    const auto st = it->symlink_status();
    if (std::filesystem::is_symlink(st)) {
      out[rel] = "link to " + std::filesystem::read_symlink(it->path()).string();
    } else if (std::filesystem::is_directory(st)) {
      out[rel] = "folder";
    } else if (std::filesystem::is_regular_file(st)) {
      const Bytes b = files::ReadFile(it->path().string()).value_or(Bytes{'?'});
      out[rel] = "file " + std::string(b.begin(), b.end());
    } else {
      out[rel] = "special";
    }
  }
  return out;
}

// The names whose bytes differ between two folders' contents.
inline std::string Differences(const Contents& a, const Contents& b) {
  std::string out;
  for (const auto& [name, bytes] : a)
    if (!b.count(name) || b.at(name) != bytes) out += name + " ";
  for (const auto& [name, bytes] : b)
    if (!a.count(name)) out += "(" + name + ") ";
  return out;
}

// Hidden files other than the list that hides the working folder and the
// mark of the working folder in use.
inline std::vector<std::string> HiddenLeft(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& e : files::ListFiles(folder))
    if (e.hidden && e.name != ".hidden" && e.name != kWorkFolderLockName) out.push_back(e.name);
  return out;
}

// The footing project of the save-sets fixtures copied into project, with
// a program folder "prog" under root: st names them and the working folder
// project/Tmp, which is not loaded yet.
inline void PlaceFootingProject(const std::string& fixtures, const std::string& root, const std::string& project,
                                ProgramState& st) {
  st.ProgDir = root + "/prog";
  st.SharedPath = st.ProgDir + "/";
  files::CreateFolder(st.ProgDir);
  files::CreateFolder(project);
  CopyFiles(fixtures + "/footing", project);
  st.ProjectDir = st.SaveDir = project;
  st.WorkDir = project + "/Tmp";
  st.WorkPath = st.WorkDir + "/";
  st.ProjectName = "独立基礎1箇所";
}

// Commits the set A "a2", B "b2", C removed into dir.
inline void CommitTheSet(const std::string& dir, bool durable = false) {
  FileSet set(dir);
  if (durable) set.Durable();
  set.Add("A", {'a', '2'});
  set.Add("B", {'b', '2'});
  set.Remove("C");
  set.Commit();
}

// In a child process: the set A "a2", B "b2", C removed committed into
// dir, killed before the killAt-th file-changing operation counted from the
// write of the record (0). Returns the child's id once it is gone; -1 when
// it was not killed.
inline pid_t KilledCommit(const std::string& dir, int killAt) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    int seen = -1;
    files::SetFaultHook([&](std::string_view op, const std::string& path) {
      if ((seen >= 0 || files::FileName(path) == kFileSetRecordName) && op != "read" && op != "sync" &&
          ++seen == killAt)
        ::_exit(kKilled);
      return true;
    });
    try {
      CommitTheSet(dir);
    } catch (...) {
    }
    ::_exit(0);
  }
  int status = 0;
  if (child == -1 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != kKilled)
    return -1;
  return child;
}

}  // namespace mirn::test
