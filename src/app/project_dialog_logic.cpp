#include "app/project_dialog_logic.h"

#include "app/project_entry_check.h"
#include "app/project_folder_ops.h"
#include "app/project_names.h"
#include "core/folder_helpers.h"
#include "platform/dialogs.h"
#include "platform/file_set.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "platform/text.h"

namespace mirn {

namespace {

constexpr const char* kTmpRefusedOpen = "このフォルダーは使用できません。\r\r";
constexpr const char* kNoProjectHere = "この場所には物件が存在しません。\r\r";
constexpr const char* kLeftWorkFolderQuestion =
    "この物件は前回の作業が、正常終了していません。\r\r前回、作業中の物件を読込みますか。";
constexpr const char* kOpenFailed =
    "ワークファイルの作成に失敗しました。\r\r物件の存在するドライブの領域が\r\r足りない可能性があります。\r\r";
constexpr const char* kSaveFailed =
    "データの保存に失敗しました。\r\r物件の存在するドライブの領域が\r\r足りない可能性があります。\r\r";
constexpr const char* kTmpRefusedSaveAs = "このフォルダーは使用できません。\r\r他のフォルダー名に変更して下さい。";
constexpr const char* kProjectFolderRefused =
    "このフォルダーは物件フォルダーです。\r\r物件フォルダーには保存できません。\r\r他のフォルダーを指定して下さい。";
constexpr const char* kOverwriteQuestion =
    "この物件はすでに存在しています。\r\r上書きしますか。\r\r上書きすると以前のデータは削除されます。";
constexpr const char* kOverwriteQuestionPacked =
    "この物件はすでに存在しています。\r\r上書きしますか。上書きすると以前のデータは削除されます。";
constexpr const char* kForeignFilesRefused =
    "このフォルダーには物件以外のファイルがあります。\r\r保存すると、これらのファイルは削除されます。\r\r"
    "他のフォルダー名に変更して下さい。";
constexpr const char* kEntriesRefusedSaveAs = "このフォルダーには保存できません。";
constexpr const char* kTmpRefusedDelete = "このフォルダーは削除できません。\r\r";
constexpr const char* kDeleteOpenRefused = "この物件は、現在編集中です。\r\rこの物件は、削除できません。";
constexpr const char* kSaveAsOpenElsewhere =
    "この物件は、他のMirnKT3Xで編集中です。\r\rこの物件には、保存できません。";
constexpr const char* kDeleteBusyElsewhereText =
    "この物件は、他のMirnKT3Xで保存中か読込中です。\r\rしばらくしてから、もう一度削除して下さい。";
constexpr const char* kDeleteLeftRefused =
    "この物件は前回の作業が、\r\r正常終了していません\r\rこの物件は、削除できません。";

// A delete that meets another project or a working folder in use below the
// project folder, and one that failed.
std::string DeleteHoldsProjectText(const std::string& below) {
  return "「" + below + "」に、他の物件が存在します。\r\rこの物件は、削除できません。";
}
std::string DeleteHoldsWorkFolderText(const std::string& below) {
  return "「" + below + "」は、他のMirnKT3Xで編集中の物件の作業フォルダーです。\r\rこの物件は、削除できません。";
}
std::string DeleteFailedText(const ProjectDeleteResult& r) {
  const std::string what = "「" + r.what + "」を削除できません。";
  if (r.state == ProjectDeleteResult::State::Kept)
    return "物件の削除に失敗しました。\r\r" + what + "\r\r物件は、削除前のまま残っています。";
  return "物件の削除に失敗しました。\r\r" + what + "\r\r物件の一部が残っています。もう一度、物件削除を実行して下さい。";
}

void WarningBox(const std::string& text) {
  Dialogs().Show({DialogKind::Warning, text, "", DialogButtons::Ok, true});
}

bool AskYesNo(const std::string& text) {
  return Dialogs().Show({DialogKind::Warning, text, "", DialogButtons::YesNo, true}) == DialogResult::Yes;
}

bool IsTmp(const std::string& name) { return AsciiUpper(name) == "TMP"; }

std::string Strip(const std::string& s) { return files::WithoutSlash(files::NormalizePath(s)); }

int ParseCount(const std::string& text) {
  // Digits, points and a leading minus are kept; anything else is dropped.
  std::string kept;
  for (char c : text) {
    if ((c >= '0' && c <= '9') || c == '.' || (c == '-' && kept.empty())) kept += c;
  }
  if (kept.empty() || kept == "-") return 0;
  try {
    std::size_t used = 0;
    int v = std::stoi(kept, &used);
    return used == kept.size() ? v : 0;
  } catch (...) {
    return 0;
  }
}

}  // namespace

bool ProjectHeld(const FileSet::Hold& hold, const std::string& absentText) {
  switch (hold.state) {
    case FileSet::Hold::State::Held: return true;
    case FileSet::Hold::State::Busy: Dialogs().Error(kSavingElsewhereText); break;
    case FileSet::Hold::State::Unfinished: break;  // told
    case FileSet::Hold::State::Absent: Dialogs().Error(absentText); break;
  }
  return false;
}

std::string HistoryStartFolder(const ProgramState& st) {
  const std::string key = "MirnMenu\\HistoryFile";
  std::string h = st.ProgDir;
  const int count = ParseCount(settings::Read(key, "Count").value_or(""));
  for (int i = count; i >= 0; --i) {
    auto v = settings::Read(key, "H" + std::to_string(i));
    if (v && !v->empty() && files::FolderExists(*v)) h = *v;
  }
  return h;
}

FileFormLogic::FileFormLogic(ProgramState& state, AddHistoryFn addHistory)
    : st_(state), addHistory_(std::move(addHistory)) {}

void FileFormLogic::Select(const std::string& folder) {
  selected_[static_cast<int>(page_)] = folder;
  treeFolder_ = folder;
}

void FileFormLogic::FillPanelsQuiet(const std::string& folder) {
  if (HoldsProject(folder)) {
    namePanel_ = {ReadProjectName(folder), false};
    folderPanel_ = {LastComponent(folder), false};
  } else {
    namePanel_ = {};
    folderPanel_ = {};
  }
}

void FileFormLogic::FillPanels(const std::string& folder) {
  folderPanel_ = {LastComponent(folder), false};
  if (HoldsProject(folder))
    namePanel_ = {ReadProjectName(folder), false};
  else
    namePanel_ = {kNoProjectDataText, true};
}

void FileFormLogic::FormShow(FileFormPage page) {
  page_ = page;
  st_.FileResult = 0;
  namePanel_ = folderPanel_ = status_ = {};
  edit_.clear();
  switch (page) {
    case FileFormPage::Open: {
      std::string start =
          LongForm(!st_.LastProjectDir.empty() ? st_.LastProjectDir : HistoryStartFolder(st_));
      Select(start);
      FillPanelsQuiet(start);
      break;
    }
    case FileFormPage::Save: {
      std::string start = LongForm(!st_.SaveDir.empty() ? st_.SaveDir : st_.ProgDir);
      Select(start);
      FillPanelsQuiet(start);
      break;
    }
    case FileFormPage::SaveAs: {
      std::string start = LongForm(st_.ProjectDir != st_.ProgDir ? ParentOf(st_.ProjectDir) : st_.ProgDir);
      Select(start);
      namePanel_ = {st_.ProjectName, false};
      edit_ = st_.ProjectName;
      TargetTest();
      break;
    }
    case FileFormPage::Delete: {
      std::string l = LongForm(!st_.LastProjectDir.empty() ? st_.LastProjectDir : HistoryStartFolder(st_));
      std::string start = ParentOf(l);
      Select(start);
      FillPanelsQuiet(start);
      break;
    }
  }
}

void FileFormLogic::TreeChanged(const std::string& folder) {
  Select(folder);
  switch (page_) {
    case FileFormPage::Open:
    case FileFormPage::Delete:
      FillPanels(folder);
      break;
    case FileFormPage::Save:
      break;
    case FileFormPage::SaveAs:
      if (edit_.empty()) {
        Dialogs().Beep();
        status_ = {kEnterFolderNameText, true};
      } else if (HoldsProject(folder)) {
        Dialogs().Beep();
        status_ = {kCannotSaveHereText, true};
      } else {
        TargetTest();
      }
      break;
  }
}

void FileFormLogic::EditChanged(const std::string& text) {
  edit_ = text;
  if (page_ != FileFormPage::SaveAs) return;
  if (edit_.empty()) {
    Dialogs().Beep();
    status_ = {kEnterFolderNameText, true};
    return;
  }
  TargetTest();
}

void FileFormLogic::TargetTest() {
  const std::string target = files::Join(Strip(SelectedFolder()), edit_);
  if (HoldsProject(target)) {
    status_ = {"すでに物件が存在しています。（ " + CutToCp932Length(ReadProjectName(target), 16) + " ）", true};
  } else {
    status_ = {};
  }
}

void FileFormLogic::SetWorkFolders(const std::string& projectDir) {
  st_.ProjectDir = ShortForm(projectDir);
  st_.SaveDir = st_.ProjectDir;
  st_.WorkDir = ShortForm(files::Join(st_.ProjectDir, "Tmp"));
  st_.WorkPath = files::WithSlash(ShortForm(st_.WorkDir));
}

bool FileFormLogic::bt_File11Click() {
  const std::string s = Strip(selected_[0]);
  if (IsTmp(LastComponent(s))) {
    Dialogs().Error(kTmpRefusedOpen);
    return false;
  }
  // Links and special files are refused before anything in the folder is
  // acted on.
  if (const std::string unreadable = UnreadableEntriesMessage(s); !unreadable.empty()) {
    Dialogs().Error(unreadable);
    return false;
  }
  // The working folder of a copy of the program that has the project open
  // is never taken; nothing of the project is touched.
  const std::string left = files::Join(s, "Tmp");
  if (WorkFolderInUse(left)) {
    Dialogs().Error(kOpenElsewhereText);
    return false;
  }
  // Another copy's save of the project ends before it is read. A save cut
  // short is completed or undone before the folder is judged; a project
  // whose save could not be completed is not opened (told); a folder
  // without a trace of a project is left as it is.
  const FileSet::Hold hold = FileSet::HoldForReading(s, true, kProjectNameFile);
  if (!ProjectHeld(hold, kNoProjectHere)) return false;
  if (!HoldsProject(s) && files::KindOf(NameFileOf(s)) == files::EntryKind::Missing) {
    Dialogs().Error(kNoProjectHere);
    return false;
  }
  if (!TakeWorkFolder(left)) {
    Dialogs().Error(kOpenElsewhereText);
    return false;
  }
  if (FileSet::Recover(left, true) == FileSet::Recovery::Unfinished) return false;
  if (HoldsProject(left)) {
    if (AskYesNo(kLeftWorkFolderQuestion)) {
      if (const std::string unusable = UnreadableLeftEntriesMessage(s); !unusable.empty()) {
        Dialogs().Error(unusable);
        return false;
      }
      SetWorkFolders(s);
      st_.FileResult = 1;
      return true;
    }
    // A fresh copy of the project, not a merge with the left files.
    FolderOps().DeleteTempFolder(left);
    if (!TakeWorkFolder(left)) {
      Dialogs().Error(kOpenElsewhereText);
      return false;
    }
  }
  SetWorkFolders(s);
  bool ok = files::FileExists(files::Join(s, kArchiveName))
                ? FolderOps().PackProjectFolder(st_.ProjectDir, st_.WorkDir, 1)
                : FolderOps().SyncProjectFolder(st_.ProjectDir, st_.WorkDir, 1);
  if (ok) {
    st_.ProjectName = ReadProjectName(s);
    if (addHistory_) addHistory_(LongForm(st_.ProjectDir));
    st_.LastProjectDir = st_.ProjectDir;
    st_.FileResult = 1;
  } else {
    st_.ProjectName.clear();
    st_.FileResult = 7;
    Dialogs().Error(kOpenFailed);
  }
  return true;
}

bool FileFormLogic::Bukken_Write(const std::string& folder) {
  const std::string f = Strip(folder);
  const std::string header = files::Join(f, TProjectHeaderRec::kFileName);
  std::string name = st_.ProjectName;
  // A header read damaged is neither read again nor named from.
  if (!st_.HeaderReadDamaged && files::FileExists(header) && ReadProjectHeaderFile(header, st_.ProjectHeader))
    name = st_.ProjectHeader.ProjectTitle();
  const bool written = WriteProjectName(f, name);
  for (const char* lock : {"Paradox.lck", "Pdoxusrs.lck"}) {
    const std::string p = files::Join(f, lock);
    if (files::FileExists(p)) files::DeleteFile(p);
  }
  return written;
}

bool FileFormLogic::SaveTo(bool compressed) {
  bool ok = false;
  // A working folder that is gone (an open that was cancelled) has nothing
  // to save; saving it would empty the project folder.
  if (!st_.WorkDir.empty() && files::FolderExists(st_.WorkDir)) {
    // Nobody else saves or reads the project while it is compared and written.
    const FileSet::Hold hold = FileSet::HoldForWriting(st_.SaveDir);
    if (!hold) {
      st_.FileResult = 7;
      Dialogs().Error(kSaveBusyElsewhereText);
      return true;
    }
    ok = Bukken_Write(st_.WorkDir) && (compressed ? FolderOps().PackProjectFolder(st_.WorkDir, st_.SaveDir, 2)
                                                  : FolderOps().SyncProjectFolder(st_.WorkDir, st_.SaveDir, 2));
  }
  if (ok) {
    st_.OpeningWrites.clear();  // the project now holds every working file
    st_.FileResult = 1;
  } else {
    st_.FileResult = 7;
    Dialogs().Error(kSaveFailed);
  }
  return true;
}

bool FileFormLogic::bt_File21Click() { return SaveTo(false); }
bool FileFormLogic::bt_File23Click() { return SaveTo(true); }

bool FileFormLogic::SaveAs(bool compressed) {
  const std::string n = edit_;
  const std::string p = Strip(selected_[2]);
  if (n.empty()) {
    Dialogs().Beep();
    status_ = {kEnterFolderNameText, true};
    return false;
  }
  if (IsTmp(n)) {
    Dialogs().Error(kTmpRefusedSaveAs);
    return false;
  }
  if (!IsUsableFolderName(n)) {
    Dialogs().Error(kBadFolderNameMessage);
    return false;
  }
  if (HoldsProject(p)) {
    Dialogs().Error(kProjectFolderRefused);
    return false;
  }
  const std::string target = files::Join(p, n);
  // A project inside the working folder would go with it at the next close.
  if (!st_.WorkDir.empty() && InsideFolder(target, st_.WorkDir)) {
    Dialogs().Error(kTmpRefusedSaveAs);
    return false;
  }
  // Saving fills the folder and deletes its working folder: never through a link.
  if (const std::string unusable = UnusableEntryLines(target, "", false); !unusable.empty()) {
    Dialogs().Error(unusable + "\r\n" + kEntriesRefusedSaveAs);
    return false;
  }
  if (HoldsProject(target)) {
    if (WorkFolderInUse(files::Join(target, "Tmp"))) {
      Dialogs().Error(kSaveAsOpenElsewhere);
      return false;
    }
    if (!AskYesNo(compressed ? kOverwriteQuestionPacked : kOverwriteQuestion)) return false;
  } else if (files::FolderExists(target) && !files::ListFiles(target).empty()) {
    // Saving replaces the plain files of the folder: never those of a folder
    // that is not a project.
    Dialogs().Error(kForeignFilesRefused);
    return false;
  }
  const std::string oldProject = st_.ProjectDir, oldSave = st_.SaveDir;
  st_.ProjectDir = target;
  st_.SaveDir = target;
  bool ok = false;
  bool busy = false;
  // Nobody else saves or reads the project written over while it is
  // compared and written, and its left working folder goes.
  FileSet::Hold hold;
  if (!st_.WorkDir.empty() && files::FolderExists(st_.WorkDir)) {
    hold = FileSet::HoldForWriting(target);
    busy = !hold;
    ok = hold && Bukken_Write(st_.WorkDir) &&
         (compressed ? FolderOps().PackProjectFolder(st_.WorkDir, st_.SaveDir, 2)
                     : FolderOps().SyncProjectFolder(st_.WorkDir, st_.SaveDir, 2));
  }
  if (!ok) {
    // The project stays where it was saved last.
    st_.ProjectDir = oldProject;
    st_.SaveDir = oldSave;
    Dialogs().Error(busy ? kSaveBusyElsewhereText : kSaveFailed);
    st_.FileResult = 7;
  } else {
    // The overwritten project's working folder goes with its data; never
    // the one in use.
    const std::string left = files::Join(target, "Tmp");
    if (files::FolderExists(left) && !InsideFolder(st_.WorkDir, left)) FolderOps().DeleteTempFolder(left);
    st_.OpeningWrites.clear();
    if (addHistory_) addHistory_(LongForm(st_.ProjectDir));
    st_.LastProjectDir = st_.ProjectDir;
    st_.FileResult = 1;
  }
  return true;
}

bool FileFormLogic::bt_File31Click() { return SaveAs(false); }
bool FileFormLogic::bt_File33Click() { return SaveAs(true); }

bool FileFormLogic::bt_File41Click() {
  const std::string s = Strip(selected_[3]);
  if (IsTmp(LastComponent(s))) {
    Dialogs().Error(kTmpRefusedDelete);
    return false;
  }
  const std::string left = files::Join(s, "Tmp");
  // A delete cut short left no project, only its mark: the next finishes it.
  auto cutShort = [&] { return !HoldsProject(s) && ProjectDeleteMarked(s); };
  // The refusals of a project that is gone, open here or in another copy,
  // whose working folder was left behind, or whose folder holds another
  // project or a working folder in use; true when one was shown.
  auto refused = [&] {
    if (!HoldsProject(s) && !cutShort()) {
      Dialogs().Error(kNoProjectHere);
      return true;
    }
    // The open project's working folder lies in it (or below it).
    if ((!st_.WorkDir.empty() && files::FolderExists(st_.WorkDir) && InsideFolder(st_.WorkDir, s)) ||
        WorkFolderInUse(left)) {
      WarningBox(kDeleteOpenRefused);
      return true;
    }
    if (HoldsProject(left) && !cutShort()) {
      WarningBox(kDeleteLeftRefused);
      return true;
    }
    if (const FolderBelow below = ProjectOrWorkFolderBelow(s); !below.path.empty()) {
      WarningBox(below.inUse ? DeleteHoldsWorkFolderText(below.path) : DeleteHoldsProjectText(below.path));
      return true;
    }
    return false;
  };
  if (refused()) return false;
  // A delete cut short names the project from its mark, the name file it was.
  std::string name = ReadProjectName(s);
  if (cutShort()) {
    const auto lines = files::ReadTextLines(files::Join(s, kProjectDeleteMarkName));
    name = lines && !lines->empty() ? lines->front() : std::string();
  }
  if (!AskYesNo("[ " + name + " ]\r\r上記の、物件を削除します。\r\rこの物件を削除してよろしいですか。")) return false;
  // Nobody else saves or reads the project while it is judged again and
  // deleted: an open or copy of another copy either ended before, and its
  // working folder is judged, or finds no project.
  const FileSet::Hold hold = FileSet::HoldForWriting(s);
  if (!hold) {
    Dialogs().Error(kDeleteBusyElsewhereText);
    return false;
  }
  if (refused()) return false;
  const ProjectDeleteResult deleted = DeleteProjectFolder(s);
  if (deleted.state != ProjectDeleteResult::State::Deleted) {
    Dialogs().Error(DeleteFailedText(deleted));
    // Kept, the project stays chosen; cut short, no project is left there.
    if (deleted.state == ProjectDeleteResult::State::CutShort) FillPanels(s);
    return false;
  }
  selected_[3] = ParentOf(s);
  treeFolder_ = selected_[3];
  namePanel_ = {kNoProjectDataText, true};
  folderPanel_ = {LastComponent(s), false};
  return false;
}

bool FileFormLogic::CancelClick() {
  st_.FileResult = 2;
  return true;
}

void FileFormLogic::FormClose() {
  if (st_.FileResult != 1 && st_.FileResult != 7) st_.FileResult = 2;
}

}  // namespace mirn
