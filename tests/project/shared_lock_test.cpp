// A project folder shared by users and by saves cut short. The lock file of
// a working folder guards it whoever made it, and one that cannot be locked
// keeps everyone out; a project whose swap could not be completed is not
// opened, and a save never deletes a project file that a swap cut short or
// its settling left there; a record that is not trusted still gets its
// set-aside file back.
#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/project_dialog_logic.h"
#include "app/ui/history_menu.h"
#include "core/folder_helpers.h"
#include "file_set_kills.h"
#include "platform/dialogs.h"
#include "platform/file_set.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "project_rig.h"
#include "support/quiet_views.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn {
namespace {

namespace fs = std::filesystem;
using test::Contents;
using test::Differences;
using test::Err;
using test::HiddenLeft;
using test::kKilled;
using test::PlainContents;
using test::ProjectRig;
using test::Put;
using test::RefusedText;
using test::Text;
using test::UnfinishedText;
using test::Warn;

const std::string kLeftQuestion =
    "この物件は前回の作業が、正常終了していません。\r\r前回、作業中の物件を読込みますか。";

std::string PutBackText(const std::string& file) {
  return "「" + file + "」を、途中で終わった保存の前の内容に戻しました。";
}
std::string NotPutBackText(const std::string& file) { return "「" + file + "」を、元に戻せませんでした。"; }

// A file's text, or its size when it is long (project records).
std::string Brief(const std::string& path) {
  if (!files::FileExists(path)) return "(missing)";
  const std::string text = Text(path);
  return text.size() <= 64 ? text : "(" + std::to_string(text.size()) + " bytes)";
}

// Runs work in a child process; the child's id once it ended with exit
// code kKilled (work ends it so at the point it stands for a kill), else -1.
pid_t KilledIn(const std::function<void()>& work) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    test::ScopedDialogs quiet;
    quiet->SetFailureHandler([](const std::string&) {});
    work();
    ::_exit(0);
  }
  int status = 0;
  if (child == -1 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != kKilled)
    return -1;
  return child;
}

// Killed while a rename of a file of that name is about to happen.
void KillAtRenameOf(const std::function<bool(const std::string& name)>& which) {
  files::SetFaultHook([which](std::string_view op, const std::string& path) {
    if (op == "rename" && which(files::FileName(path))) ::_exit(kKilled);
    return true;
  });
}

// A rename of a file of that name fails while the returned guard lives.
struct FailingRename {
  explicit FailingRename(std::string name) {
    files::SetFaultHook([name](std::string_view op, const std::string& path) {
      return !(op == "rename" && files::FileName(path) == name);
    });
  }
  ~FailingRename() { files::SetFaultHook(nullptr); }
};

// A commit of new bytes of Fsz1.mrn into dir, killed once the old file was
// set aside and before the new one is in: the killer's id.
pid_t KilledSwapOfFsz1(const std::string& dir, const std::string& bytes) {
  return KilledIn([&] {
    KillAtRenameOf([](const std::string& name) { return name.rfind(".Fsz1.mrn.~set", 0) == 0; });
    FileSet set(dir);
    set.Durable();
    set.Add("Fsz1.mrn", Bytes(bytes.begin(), bytes.end()));
    set.Commit();
  });
}

// ---------------------------------------------------------------------------
// Two users on a shared project folder.

constexpr gid_t kGroup = 60000;
constexpr uid_t kFirstUser = 60001, kSecondUser = 60002;

// The answers and the texts of the dialogs a copy of the program showed.
class RecordingDialogs : public test::ChoosersCancelled {
 public:
  explicit RecordingDialogs(DialogResult leftAnswer) : leftAnswer_(leftAnswer) {}
  DialogResult Show(const DialogRequest& r) override {
    shown += "[" + r.text + "]";
    return r.buttons == DialogButtons::YesNo ? leftAnswer_ : DialogResult::Ok;
  }
  std::string shown;

 private:
  DialogResult leftAnswer_;
};

// A copy of the program that a user runs (the shared group, umask 002) in
// a child process. Each step runs on the parent's word and reports what
// it returned and the dialogs it showed.
class UserCopy {
 public:
  using Step = std::function<std::string(ProgramState&)>;
  UserCopy(uid_t uid, const std::string& progDir, DialogResult leftAnswer, std::vector<Step> steps) {
    if (::pipe(toParent_) != 0 || ::pipe(toChild_) != 0) ADD_FAILURE() << "pipe";
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ != 0) return;
    const gid_t groups[] = {kGroup};
    if (::setgroups(1, groups) != 0 || ::setgid(kGroup) != 0 || ::setuid(uid) != 0) ::_exit(3);
    ::umask(002);
    RecordingDialogs dialogs(leftAnswer);
    SetDialogService(&dialogs);
    ProgramState st;
    st.ProgDir = progDir;
    st.SharedPath = progDir + "/";
    for (const Step& step : steps) {
      char c = 0;
      if (::read(toChild_[0], &c, 1) != 1) ::_exit(2);
      dialogs.shown.clear();
      const std::string report = step(st) + dialogs.shown;
      const std::uint32_t size = static_cast<std::uint32_t>(report.size());
      if (::write(toParent_[1], &size, sizeof size) != sizeof size ||
          ::write(toParent_[1], report.data(), size) != static_cast<ssize_t>(size))
        ::_exit(2);
    }
    ::_exit(0);
  }
  ~UserCopy() {
    if (pid_ > 0) Crash();
    for (int fd : {toParent_[0], toParent_[1], toChild_[0], toChild_[1]}) ::close(fd);
  }
  // Runs the next step: its report.
  std::string Next() {
    char c = 'g';
    std::uint32_t size = 0;
    if (::write(toChild_[1], &c, 1) != 1 || ::read(toParent_[0], &size, sizeof size) != sizeof size)
      return "(no report)";
    std::string report(size, '\0');
    std::size_t got = 0;
    while (got < size) {
      const ssize_t n = ::read(toParent_[0], report.data() + got, size - got);
      if (n <= 0) return "(cut report)";
      got += static_cast<std::size_t>(n);
    }
    return report;
  }
  // Killed, as a copy that dies with the project open.
  void Crash() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  int toParent_[2] = {-1, -1}, toChild_[2] = {-1, -1};
  pid_t pid_ = -1;
};

UserCopy::Step OpenStep(const std::string& project) {
  return [project](ProgramState& st) {
    FileFormLogic form(st, {});
    form.FormShow(FileFormPage::Open);
    form.TreeChanged(project);
    form.bt_File11Click();
    return "open " + std::to_string(st.FileResult) + " " + st.WorkDir;
  };
}
UserCopy::Step EditStep(const std::string& text) {
  return [text](ProgramState& st) {
    Put(st.WorkPath + "Fsz1.mrn", text);
    return std::string("edited");
  };
}
UserCopy::Step SaveStep() {
  return [](ProgramState& st) {
    FileFormLogic form(st, {});
    form.FormShow(FileFormPage::Save);
    form.bt_File21Click();
    return "save " + std::to_string(st.FileResult);
  };
}

void Own(const std::string& path, uid_t uid, mode_t mode) {
  ASSERT_EQ(::chown(path.c_str(), uid, kGroup), 0) << path;
  ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

// The first user's copy dies with the project open; the second user opens
// it (はい to the left working folder) and works on; a third copy, asked,
// would discard the left work (いいえ). The third copy is never offered the
// second's live working folder, and each save holds its own user's edits.
// A lock file that cannot be locked keeps both out, with a message.
TEST(SharedLock, TwoUsersOnOneProjectFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "playing two users takes root (setuid)";
  const std::string& fixtures = test::WrittenFixtures("save-sets");
  struct Row {
    const char* label;
    std::function<void(const std::string& lock)> leave;  // the lock file the first copy leaves
    bool secondOpens;
    uid_t third;  // the user of the third copy
  } rows[] = {
      {"a lock file 0644 of the first user", [](const std::string& l) { Own(l, kFirstUser, 0644); }, true,
       kFirstUser},
      {"a read-only lock file", [](const std::string& l) { Own(l, kFirstUser, 0444); }, true, kFirstUser},
      // The first user may take back a folder nobody works in.
      {"a lock file only the first user reads", [](const std::string& l) { Own(l, kFirstUser, 0600); }, false,
       kSecondUser},
      {"a folder for the lock file",
       [](const std::string& l) {
         fs::remove(l);
         fs::create_directory(l);
         Own(l, kFirstUser, 0775);
       },
       false, kFirstUser},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    test::TempDir root;
    settings::SetSettingsFile(root / "registry.ini");
    Own(root.path(), 0, 0755);
    const std::string shared = root / "shared", project = shared + "/P", work = project + "/Tmp";
    files::CreateFolder(project);
    test::CopyFiles(fixtures + "/footing", project);
    for (const std::string& f : {shared, project}) Own(f, 0, 02775);
    for (const auto& e : files::ListFiles(project)) Own(project + "/" + e.name, 0, 0664);
    for (uid_t u : {kFirstUser, kSecondUser}) {
      files::CreateFolder(root / ("prog" + std::to_string(u)));
      Own(root / ("prog" + std::to_string(u)), u, 0755);
    }
    auto prog = [&](uid_t u) { return root / ("prog" + std::to_string(u)); };
    const std::string fsz = project + "/Fsz1.mrn";
    const std::string original = Brief(fsz);

    {
      UserCopy first(kFirstUser, prog(kFirstUser), DialogResult::Yes,
                     {OpenStep(project), EditStep("edited by the first user")});
      EXPECT_EQ(first.Next(), "open 1 " + work);
      EXPECT_EQ(first.Next(), "edited");
      first.Crash();
    }
    row.leave(work + "/" + kWorkFolderLockName);

    UserCopy second(kSecondUser, prog(kSecondUser), DialogResult::Yes,
                    {OpenStep(project), EditStep("edited by the second user"), SaveStep()});
    const std::string opened = second.Next();
    if (row.secondOpens) {
      EXPECT_EQ(opened, "open 1 " + work + "[" + kLeftQuestion + "]");
      EXPECT_EQ(Brief(work + "/Fsz1.mrn"), "edited by the first user");
      EXPECT_EQ(second.Next(), "edited");
    } else {
      EXPECT_EQ(opened, "open 0 [" + std::string(kOpenElsewhereText) + "]");
    }
    const Contents working = PlainContents(work);

    // A third copy; asked, it would start afresh.
    UserCopy third(row.third, prog(row.third), DialogResult::No, {OpenStep(project)});
    EXPECT_EQ(third.Next(), "open 0 [" + std::string(kOpenElsewhereText) + "]");
    EXPECT_EQ(Differences(PlainContents(work), working), "");

    if (row.secondOpens) {
      EXPECT_EQ(second.Next(), "save 1");
      EXPECT_EQ(Brief(fsz), "edited by the second user");
    } else {
      EXPECT_EQ(Brief(fsz), original);
    }
    EXPECT_EQ(Brief(work + "/Fsz1.mrn"), row.secondOpens ? "edited by the second user" : "edited by the first user");
    settings::SetSettingsFile("");
  }
}

// ---------------------------------------------------------------------------
// A save cut short whose completion fails.

// The footing project P under the rig's projects folder.
struct FootingProject {
  FootingProject() {
    files::CreateFolder(project);
    test::CopyFiles(test::WrittenFixtures("save-sets") + "/footing", project);
  }
  void Open() {
    rig.ScriptOpen(project);
    rig.window->mn_Smn_102Click();
  }
  void Save() {
    rig.fileScript.push_back([](TFileForm& f) { f.Press(f.bt_File21); });
    rig.window->mn_Smn_121Click();
  }
  ProjectRig rig;
  std::string project = rig.projects + "/P";
  std::string work = project + "/Tmp";
  std::string fsz = project + "/Fsz1.mrn";
};

// A copy opens the project, edits Fsz1.mrn and is killed in its save
// between the file's two renames. The next opens fail to complete the swap
// and stop, told each time; once the fault clears the project opens with
// the saved bytes (いいえ to the left working folder) and saves whole.
TEST(SharedLock, AProjectWhoseSwapCannotBeCompletedIsNotOpened) {
  FootingProject s;
  ProjectRig& rig = s.rig;
  const Contents original = PlainContents(s.project);
  const pid_t killed = KilledIn([&] {
    ProgramState st;
    st.ProgDir = rig.root / "prog2";
    st.SharedPath = st.ProgDir + "/";
    FileFormLogic form(st, {});
    form.FormShow(FileFormPage::Open);
    form.TreeChanged(s.project);
    form.bt_File11Click();
    if (st.FileResult != 1) ::_exit(1);
    Put(st.WorkPath + "Fsz1.mrn", "edited");
    KillAtRenameOf([](const std::string& name) { return name.rfind(".Fsz1.mrn.~set", 0) == 0; });
    form.FormShow(FileFormPage::Save);
    form.bt_File21Click();
  });
  ASSERT_NE(killed, -1);
  ASSERT_FALSE(files::FileExists(s.fsz));
  Contents saved = original;
  saved["Fsz1.mrn"] = "edited";
  saved["物件名.Txt"] = Text(s.work + "/物件名.Txt");  // as the killed save named it
  {
    FailingRename fault(".Fsz1.mrn.~set" + std::to_string(killed));
    for (int attempt = 0; attempt < 2; ++attempt) {
      SCOPED_TRACE(attempt);
      rig.dialogs->Expect(Err(UnfinishedText(s.fsz)));
      s.Open();
      EXPECT_FALSE(rig.PanelShown());
      EXPECT_NE(rig.St().WorkDir, s.work);
    }
    rig.dialogs->Expect(Err(UnfinishedText(s.fsz)));
    rig.commands->HistoryMenu1().AddHistory(s.project);
    rig.commands->HistoryMenu1().ChooseEntry(0);
    EXPECT_FALSE(rig.PanelShown());
    EXPECT_FALSE(files::FileExists(s.fsz));
    EXPECT_EQ(Brief(s.work + "/Fsz1.mrn"), "edited") << "the left working folder is kept";
  }
  rig.dialogs->Expect(Warn(DialogResult::No, kLeftQuestion, DialogButtons::YesNo));
  s.Open();
  ASSERT_EQ(rig.St().WorkDir, s.work);
  EXPECT_EQ(Differences(PlainContents(s.project), saved), "");
  EXPECT_EQ(Differences(PlainContents(s.work), saved), "");
  s.Save();
  EXPECT_EQ(rig.St().FileResult, 1);
  EXPECT_EQ(Differences(PlainContents(s.project), saved), "");
  EXPECT_EQ(HiddenLeft(s.project), std::vector<std::string>{});
}

// A working copy that lacks a file whose swap into the project was cut
// short: the save settles the swap first and keeps the file it put in.
TEST(SharedLock, ASaveKeepsWhatItsSettlingPutBack) {
  FootingProject s;
  s.Open();
  ASSERT_EQ(s.rig.St().WorkDir, s.work);
  ASSERT_NE(KilledSwapOfFsz1(s.project, "swapped"), -1);
  files::DeleteFile(s.work + "/Fsz1.mrn");
  Put(s.work + "/Grid.mrn", "edited grid");
  s.Save();
  EXPECT_EQ(s.rig.St().FileResult, 1);
  EXPECT_EQ(Brief(s.fsz), "swapped");
  EXPECT_EQ(Brief(s.project + "/Grid.mrn"), "edited grid");
  EXPECT_EQ(HiddenLeft(s.project), std::vector<std::string>{});
}

// ---------------------------------------------------------------------------
// A record damaged after a kill.

// Killed between the two renames of Fsz1.mrn, in the project folder or in
// a left working folder, then the record damaged: the record is refused,
// Fsz1.mrn is back with its old bytes and named; where putting it back
// fails, it is named so, and the save keeps the project's own copy.
TEST(SharedLock, ARefusedRecordGivesTheSetAsideFileBack) {
  for (bool left : {false, true}) {
    for (bool putBackFails : {false, true}) {
      for (const auto& d : test::RecordDamages()) {
        SCOPED_TRACE(std::string(left ? "left working folder" : "project folder") +
                     (putBackFails ? ", putting back fails" : "") + ": " + d.label);
        FootingProject s;
        ProjectRig& rig = s.rig;
        const Contents original = PlainContents(s.project);
        const std::string dir = left ? s.work : s.project;
        if (left) {
          files::CreateFolder(s.work);
          test::CopyFiles(s.project, s.work);
        }
        const pid_t killed = KilledSwapOfFsz1(dir, "new bytes");
        ASSERT_NE(killed, -1);
        ASSERT_FALSE(files::FileExists(dir + "/Fsz1.mrn"));
        const std::string record = dir + "/" + kFileSetRecordName;
        Put(record, d.apply(Text(record)));
        const std::string aside = ".Fsz1.mrn.~old" + std::to_string(killed);
        std::unique_ptr<FailingRename> fault;
        if (putBackFails) fault = std::make_unique<FailingRename>(aside);
        rig.dialogs->Expect(Err(RefusedText(dir) + "\r\r" +
                                (putBackFails ? NotPutBackText : PutBackText)(dir + "/Fsz1.mrn")));
        if (left) rig.dialogs->Expect(Warn(DialogResult::Yes, kLeftQuestion, DialogButtons::YesNo));
        s.Open();
        ASSERT_EQ(rig.St().WorkDir, s.work);
        if (!putBackFails)
          EXPECT_TRUE(Text(s.work + "/Fsz1.mrn") == original.at("Fsz1.mrn")) << "the old bytes, in the working copy too";
        else
          EXPECT_FALSE(files::FileExists(s.work + "/Fsz1.mrn"));
        // Still aside in the working folder (told once): the project's own
        // copy is not deleted.
        if (putBackFails && !left) {
          // The fault gone, the save's settling puts the project's copy
          // back and keeps it, though the working copy lacks it.
          fault.reset();
          rig.dialogs->Expect(Err(PutBackText(s.fsz)));
        }
        s.Save();
        fault.reset();
        EXPECT_EQ(rig.St().FileResult, 1);
        EXPECT_EQ(Differences(PlainContents(s.project), original), "");
      }
    }
  }
}

}  // namespace
}  // namespace mirn
