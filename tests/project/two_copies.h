#pragma once
// Two copies of the program on one project folder: a copy in a child
// process held at a step of its work until let go, the dialogs that answer
// every question, the waits of the holds, the projects both copies use and
// the ways the second copy reads a project.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "app/project_commands.h"
#include "app/project_copy_logic.h"
#include "app/project_dialog_logic.h"
#include "app/project_merge.h"
#include "file_set_kills.h"
#include "platform/dialogs.h"
#include "platform/file_set.h"
#include "platform/files.h"
#include "support/quiet_views.h"
#include "support/test_support.h"

namespace mirn::test {

// Answers every question with Yes (or OK) and keeps the texts of the
// errors shown.
class AnsweringDialogs : public ChoosersCancelled {
 public:
  AnsweringDialogs() { SetDialogService(this); }
  ~AnsweringDialogs() override { SetDialogService(nullptr); }
  DialogResult Show(const DialogRequest& r) override {
    if (r.kind == DialogKind::Error) shown += "[" + r.text + "]";
    return DialogOffers(r.buttons, DialogResult::Yes) ? DialogResult::Yes : DialogResult::Ok;
  }
  std::string shown;
};

inline std::string Box(const std::string& text) { return "[" + text + "]"; }

// Answers every question with Yes and keeps the texts of the errors and of
// the warnings with OK alone (a delete's refusals); atQuestion, when
// given, runs at each question before it is answered.
class DeleteDialogs : public AnsweringDialogs {
 public:
  explicit DeleteDialogs(std::function<void()> atQuestion = {}) : atQuestion_(std::move(atQuestion)) {}
  DialogResult Show(const DialogRequest& r) override {
    if (r.kind == DialogKind::Warning && r.buttons == DialogButtons::Ok) shown += Box(r.text);
    if (r.buttons == DialogButtons::YesNo && atQuestion_) atQuestion_();
    return AnsweringDialogs::Show(r);
  }

 private:
  std::function<void()> atQuestion_;
};

// The waits of the holds, back to their default at the end of a scope.
struct WaitSettings {
  WaitSettings(std::chrono::milliseconds limit, std::function<void()> hook) {
    FileSet::SetWaitLimit(limit);
    FileSet::SetWaitHook(std::move(hook));
  }
  ~WaitSettings() {
    FileSet::SetWaitLimit(std::chrono::milliseconds(30000));
    FileSet::SetWaitHook(nullptr);
  }
};

// A copy of the program in a child process: work runs there and calls
// pause where it is to stop until the parent lets it go on (as often as
// it likes); its result is the child's exit code.
class PausedChild {
 public:
  using Pause = std::function<void()>;
  explicit PausedChild(const std::function<int(const Pause&)>& work) {
    // A word to a child that already ended is no reason to die.
    ::signal(SIGPIPE, SIG_IGN);
    if (::pipe(toParent_) != 0 || ::pipe(toChild_) != 0) ADD_FAILURE() << "pipe";
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(toParent_[0]);
      const int in = toChild_[0], out = toParent_[1];
      const Pause pause = [in, out] {
        char c = 'p';
        if (::write(out, &c, 1) != 1 || ::read(in, &c, 1) != 1) ::_exit(5);
      };
      ::_exit(work(pause));
    }
    ::close(toParent_[1]);
    ::close(toChild_[0]);
    NextPause();
  }
  ~PausedChild() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(toParent_[0]);
    ::close(toChild_[1]);
  }
  PausedChild(const PausedChild&) = delete;
  PausedChild& operator=(const PausedChild&) = delete;

  // False when the work ended before it paused.
  bool Paused() const { return paused_; }
  // Waits until the work, let go, pauses again: false when it ended first.
  bool NextPause() {
    char c = 0;
    paused_ = ::read(toParent_[0], &c, 1) == 1;
    gone_ = false;
    return paused_;
  }
  // Lets the work go on (once a pause; later calls do nothing).
  void Go() {
    if (!paused_ || gone_) return;
    char c = 'g';
    gone_ = ::write(toChild_[1], &c, 1) == 1;
  }
  bool LetGo() const { return gone_; }
  // Where a word lets the work go on (for another process).
  int GoFd() const { return toChild_[1]; }
  // Lets the work go on at every pause to its end: its exit code (-1 when
  // it did not exit).
  int Finish() {
    Go();
    while (NextPause()) Go();
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  int toParent_[2] = {-1, -1}, toChild_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool paused_ = false, gone_ = false;
};

// Opens folder with the open page of the project dialog.
inline void OpenWithDialog(ProgramState& st, const std::string& folder) {
  FileFormLogic form(st, {});
  form.FormShow(FileFormPage::Open);
  form.TreeChanged(folder);
  form.bt_File11Click();
}

inline void SaveWithDialog(ProgramState& st) {
  FileFormLogic form(st, {});
  form.FormShow(FileFormPage::Save);
  form.bt_File21Click();
}

// Saves the open project as parent/name, はい to overwrite.
inline void SaveAsWithDialog(ProgramState& st, const std::string& parent, const std::string& name) {
  FileFormLogic form(st, {});
  form.FormShow(FileFormPage::SaveAs);
  form.TreeChanged(parent);
  form.EditChanged(name);
  form.bt_File31Click();
}

// Deletes folder with the delete page of the project dialog (はい); what it
// showed, and the name panel after it.
struct Deleted {
  std::string shown;
  PanelText name;
};
inline Deleted DeleteWithDialog(const std::string& prog, const std::string& folder) {
  DeleteDialogs dialogs;
  ProgramState st;
  st.ProgDir = prog;
  st.SharedPath = prog + "/";
  FileFormLogic form(st, {});
  form.FormShow(FileFormPage::Delete);
  form.TreeChanged(folder);
  form.bt_File41Click();
  return {dialogs.shown, form.NamePanel()};
}

// What a delete of a folder without a project shows.
inline constexpr const char* kNoProjectHere = "この場所には物件が存在しません。\r\r";

// The failure of a delete that removed nothing.
inline std::string KeptText(const std::string& what) {
  return "物件の削除に失敗しました。\r\r「" + what + "」を削除できません。\r\r物件は、削除前のまま残っています。";
}

// Projects P (the footing sample) and Q (the same, A's), a merge target
// D and program folders for two copies, under a fresh folder.
struct Scene {
  Scene() {
    for (const std::string& f : {progA, progB, projects, copies}) files::CreateFolder(f);
    for (const std::string& f : {p, q, d}) {
      files::CreateFolder(f);
      CopyFiles(WrittenFixtures("save-sets") + "/footing", f);
    }
    files::CreateFolder(d + "/Tmp");
    CopyFiles(d, d + "/Tmp");
  }
  ProgramState State(const std::string& prog) const {
    ProgramState st;
    st.ProgDir = prog;
    st.SharedPath = prog + "/";
    return st;
  }
  TempDir root;
  std::string progA = root / "progA", progB = root / "progB", projects = root / "projects",
              copies = root / "copies";
  std::string p = projects + "/P", q = projects + "/Q", d = projects + "/D";
};

// What copy B reads; where it put what it read.
enum class Reader { OpenDialog, History, Copy, Merge };
inline const char* Name(Reader r) {
  switch (r) {
    case Reader::OpenDialog: return "open from the dialog";
    case Reader::History: return "open from the history";
    case Reader::Copy: return "project copy";
    case Reader::Merge: return "merge";
  }
  return "";
}

inline constexpr MergeGroups kDefaultsAndLists = {true, true, false, false};

// The files of a folder that a merge of kDefaultsAndLists copies.
inline Contents MergedPart(const std::string& folder) {
  Contents out;
  const Contents all = PlainContents(folder);
  for (const auto& name : MergeFileNames(folder, kDefaultsAndLists)) out[name] = all.at(name);
  return out;
}

// Runs the reader as copy B on P (a copy goes to copies/C, a merge into
// D's working folder); the contents it read (empty when it read nothing)
// and the dialogs it showed.
struct Read {
  Contents got;
  std::string shown;
  std::string made;  // the folder it filled
};
inline Read RunReader(Reader r, const Scene& s) {
  AnsweringDialogs dialogs;
  Read out;
  ProgramState st = s.State(s.progB);
  switch (r) {
    case Reader::OpenDialog:
      OpenWithDialog(st, s.p);
      if (st.FileResult == 1) out.made = st.WorkDir;
      break;
    case Reader::History: {
      QuietProjectView view;
      ProjectCommands commands(st, view);
      commands.HistoryMenu1HistorySelected(s.p);
      if (view.MainPanelShown()) out.made = st.WorkDir;
      break;
    }
    case Reader::Copy: {
      DataCopyLogic copy(st);
      copy.SourceChanged(s.p);
      copy.DestChanged(s.copies);
      copy.EditChanged("C");
      copy.bt_File11Click();
      if (files::FolderExists(s.copies + "/C")) out.made = s.copies + "/C";
      break;
    }
    case Reader::Merge: {
      // As the merge dialog tells its outcome.
      const MergeOutcome merged = Tougou(s.p + "/", s.d + "/Tmp/", kDefaultsAndLists);
      if (merged.busy) Dialogs().Error(kSavingElsewhereText);
      if (merged.absent) Dialogs().Error(kMergeNoProjectThere);
      if (merged.ok) out.got = MergedPart(s.d + "/Tmp");
      break;
    }
  }
  if (!out.made.empty()) out.got = PlainContents(out.made);
  out.shown = dialogs.shown;
  return out;
}

}  // namespace mirn::test
