#include "app/project_commands.h"

#include <functional>

#include "app/project_data.h"
#include "app/project_entry_check.h"
#include "app/project_folder_ops.h"
#include "app/project_names.h"
#include "core/folder_helpers.h"
#include "platform/dialogs.h"
#include "platform/file_set.h"
#include "platform/files.h"
#include "specs/input_defaults.h"

namespace mirn {

namespace {

DialogResult Ask(const std::string& text, DialogButtons buttons) {
  return Dialogs().Show({DialogKind::Warning, text, "", buttons, true});
}

// Runs a loader of the working folder and records what it rewrote: the
// conversions of opening itself are no unsaved work.
void RecordOpeningWrites(ProgramState& st, const std::function<void()>& load) {
  const files::FolderStamps before = StampFolder(st.WorkDir);
  load();
  st.OpeningWrites = StampsWritten(before, StampFolder(st.WorkDir));
}

}  // namespace

ProjectCommands::ProjectCommands(ProgramState& state, ProjectCommandView& view) : st_(state), view_(view) {}

bool ProjectCommands::HasUnsavedChanges() const {
  // A project never saved has no copy in the program folder to lose files from.
  const bool saved = st_.ProjectDir != st_.ProgDir;
  if (files::FileExists(files::Join(st_.SaveDir, kArchiveFileName)))
    return !FolderOps().ArchiveOutdated(st_.WorkDir, st_.SaveDir, st_.OpeningWrites, saved);
  return !FolderOps().WorkFolderChanged(st_.WorkDir, st_.SaveDir, st_.OpeningWrites, saved);
}

bool ProjectCommands::SaveOrDiscard(Leave why) {
  if (!view_.MainPanelShown()) return true;
  if (!HasUnsavedChanges()) return true;
  for (;;) {
    if (Ask(kSaveQuestion, DialogButtons::YesNo) == DialogResult::Yes) break;
    DialogResult r = Ask(why == Leave::Exit ? kDiscardForExitQuestion : kDiscardForLoadQuestion,
                         DialogButtons::YesNoCancel);
    if (r == DialogResult::Yes) return true;
    if (r == DialogResult::Cancel) return false;
  }
  const int result = st_.ProjectDir == st_.ProgDir ? view_.ShowFileForm(FileFormPage::SaveAs, kSaveAsCaption)
                                                   : view_.ShowFileForm(FileFormPage::Save, kSaveCaptionOnLeave);
  return result == 1;
}

void ProjectCommands::DeleteWorkFolder() {
  if (!st_.WorkDir.empty() && files::FolderExists(st_.WorkDir)) FolderOps().DeleteTempFolder(st_.WorkDir);
}

void ProjectCommands::SetFolders(const std::string& projectDir) {
  st_.ProjectDir = ShortForm(projectDir);
  st_.SaveDir = st_.ProjectDir;
  st_.WorkDir = ShortForm(files::Join(st_.ProjectDir, "Tmp"));
  st_.WorkPath = files::WithSlash(ShortForm(st_.WorkDir));
}

void ProjectCommands::EnterNoProjectState() {
  // Without a working folder this copy marks none as in use.
  if (st_.WorkDir.empty()) ReleaseWorkFolder();
  st_.ProjectHeader.Clear();
  st_.HeaderReadDamaged = false;
  st_.LowerItems.Clear();
  InputDefaults() = TInputDefaultsRec();
  st_.FloorNames = FloorNameTable();
  st_.FloorCount = 0;
  st_.CurrentFloor = 0;
  st_.WallMode = 0;
  st_.ProjectName.clear();
  st_.OpeningWrites.clear();
  view_.SetNoProjectCaption();
  view_.SetSaveEnabled(false);
  view_.SetSaveAsEnabled(false);
  view_.ShowMainPanel(false);
}

void ProjectCommands::mn_Smn_101Click() {
  if (!SaveOrDiscard(Leave::Load)) return;
  DeleteWorkFolder();
  SetFolders(st_.ProgDir);
  // Nothing is written through a link: without a working folder of its own
  // no project is made.
  if (const files::EntryKind kind = files::KindOf(st_.WorkDir);
      kind != files::EntryKind::Missing && kind != files::EntryKind::Folder) {
    Dialogs().Error(WrongKindText(st_.WorkDir, files::EntryKind::Folder, kind) + "\r\n" + kNoNewProject);
    st_.WorkDir.clear();
    st_.WorkPath.clear();
    EnterNoProjectState();
    return;
  }
  if (!TakeWorkFolder(st_.WorkDir)) {
    // Another copy of the program works on its new project there.
    st_.WorkDir.clear();
    st_.WorkPath.clear();
    EnterNoProjectState();
    Dialogs().Error(kNewProjectElsewhere);
    return;
  }
  // A working folder left by a killed program: a save into it cut short is
  // completed or undone.
  FileSet::Recover(st_.WorkDir);
  st_.ProjectName.clear();
  st_.ProjectHeader.Clear();
  if (!files::FolderExists(st_.WorkDir)) files::CreateFolder(st_.WorkDir);
  ReadProjectHeaderFile(st_.ProjectFile(TProjectHeaderRec::kFileName), st_.ProjectHeader);
  st_.ProjectName = st_.ProjectHeader.ProjectTitle();
  view_.SetLoadedCaption();
  view_.ShowMainPanel(true);
  view_.SetSaveEnabled(false);
  view_.SetSaveAsEnabled(true);
  RecordOpeningWrites(st_, [&] { mirn::Data_Init(st_, InputDefaults()); });
}

// The records of a project just copied or unpacked into the working folder.
void ProjectCommands::LoadOpenedProject() {
  const std::string header = st_.ProjectFile(TProjectHeaderRec::kFileName);
  st_.ProjectHeader.Clear();
  if (files::FileExists(header) && ReadProjectHeaderFile(header, st_.ProjectHeader)) {
    st_.ProjectName = st_.ProjectHeader.ProjectTitle();
  } else {
    // Without a header the project keeps the name its name file gives.
    std::string own = ReadProjectName(st_.WorkDir);
    if (own.empty()) own = ReadProjectName(st_.ProjectDir);
    st_.ProjectName = own;
  }
  view_.SetLoadedCaption();
  view_.ShowMainPanel(true);
  view_.SetSaveEnabled(true);
  view_.SetSaveAsEnabled(true);
  DataReadResult read = DataReadResult::Loaded;
  RecordOpeningWrites(st_, [&] { read = mirn::Data_Read(st_, InputDefaults()); });
  if (read == DataReadResult::OldVersion) EnterNoProjectState();
  if (read == DataReadResult::DamagedHeader) {
    // Named by its name file, not by the damaged header.
    std::string own = ReadProjectName(st_.WorkDir);
    st_.ProjectName = own.empty() ? ReadProjectName(st_.ProjectDir) : own;
    view_.SetLoadedCaption();
  }
}

void ProjectCommands::mn_Smn_102Click() {
  if (!SaveOrDiscard(Leave::Load)) return;
  DeleteWorkFolder();
  const int result = view_.ShowFileForm(FileFormPage::Open, kOpenCaption);
  if (result == 1) {
    LoadOpenedProject();
    return;
  }
  view_.SetNoProjectCaption();
  if (result == 7) {
    // Nothing is read from the incomplete working folder.
    EnterNoProjectState();
    return;
  }
  // Cancelled: the working folder is gone, so there is nothing to save.
  view_.SetSaveEnabled(false);
  view_.SetSaveAsEnabled(false);
}

void ProjectCommands::HistoryMenu1HistorySelected(const std::string& fileName) {
  // A project that is gone is reported before anything is closed: the
  // project open stays open. A save cut short is completed or undone first.
  // Links and special files are refused before anything in the folder is
  // acted on.
  const std::string left = files::Join(fileName, "Tmp");
  if (const std::string unreadable = UnreadableEntriesMessage(fileName); !unreadable.empty()) {
    Dialogs().Error(unreadable);
    return;
  }
  if (WorkFolderInUse(left)) {
    Dialogs().Error(kOpenElsewhereText);
    return;
  }
  // Another copy's save of the project ends first; a folder without a
  // trace of a project is left as it is.
  auto hold = [&] { return FileSet::HoldForReading(fileName, true, kProjectNameFile); };
  auto found = [&] {
    return HoldsProject(fileName) || files::KindOf(NameFileOf(fileName)) != files::EntryKind::Missing;
  };
  {
    const FileSet::Hold first = hold();
    if (!ProjectHeld(first, kProjectNotFound)) return;
    if (!found()) {
      Dialogs().Error(kProjectNotFound);
      return;
    }
  }
  // Not held while the open project may be saved (it may be this one).
  if (!SaveOrDiscard(Leave::Load)) return;
  DeleteWorkFolder();
  // Held again until the project is read: no save of another copy runs
  // while it is judged and read.
  const FileSet::Hold reading = hold();
  if (!reading || !found()) {
    st_.WorkDir.clear();
    st_.WorkPath.clear();
    EnterNoProjectState();
    if (reading) Dialogs().Error(kProjectNotFound);
    else ProjectHeld(reading, kProjectNotFound);
    return;
  }
  bool load = true;
  SetFolders(fileName);
  // The working folder marked as this copy's (again after the left one went).
  auto take = [&] {
    if (TakeWorkFolder(left)) return true;
    st_.WorkDir.clear();
    st_.WorkPath.clear();
    EnterNoProjectState();
    Dialogs().Error(kOpenElsewhereText);
    return false;
  };
  if (!take()) return;
  if (FileSet::Recover(left, true) == FileSet::Recovery::Unfinished) {
    // Nothing is read from a working folder whose save could not be completed.
    st_.WorkDir.clear();
    st_.WorkPath.clear();
    EnterNoProjectState();
    return;
  }
  if (HoldsProject(left)) {
    if (Ask(kLeftWorkFolderQuestionHistory, DialogButtons::YesNo) == DialogResult::Yes) {
      if (const std::string unusable = UnreadableLeftEntriesMessage(fileName); !unusable.empty()) {
        // Nothing is read from the left working folder, and it stays as it is.
        st_.WorkDir.clear();
        st_.WorkPath.clear();
        EnterNoProjectState();
        Dialogs().Error(unusable);
        return;
      }
      load = false;
    } else {
      DeleteWorkFolder();
      if (!take()) return;
    }
  }
  if (load) {
    if (files::FileExists(files::Join(fileName, kArchiveFileName)))
      FolderOps().PackProjectFolder(st_.ProjectDir, st_.WorkDir, 1);
    else
      FolderOps().SyncProjectFolder(st_.SaveDir, st_.WorkDir, 1);
  }
  if (HoldsProject(left)) {
    st_.LastProjectDir = st_.ProjectDir;
    LoadOpenedProject();
    return;
  }
  EnterNoProjectState();
  Dialogs().Error(kDataDamaged);
}

void ProjectCommands::mn_Smn_111Click() {
  if (Ask(kClearHistoryQuestion, DialogButtons::YesNo) == DialogResult::Yes) view_.ResetHistory();
}

void ProjectCommands::mn_Smn_121Click() { view_.ShowFileForm(FileFormPage::Save, kSaveCaption); }
void ProjectCommands::mn_Smn_122Click() { view_.ShowFileForm(FileFormPage::SaveAs, kSaveAsCaption); }
void ProjectCommands::mn_Smn_181Click() { view_.ShowCopyForm(kCopyCaption); }
void ProjectCommands::mn_Smn_182Click() { view_.ShowFileForm(FileFormPage::Delete, kDeleteCaption); }

bool ProjectCommands::FormClose() {
  if (view_.MainPanelShown()) {
    if (Ask(kExitQuestion, DialogButtons::YesNo) != DialogResult::Yes || !SaveOrDiscard(Leave::Exit)) {
      st_.CloseConfirmed = false;
      return false;
    }
  }
  DeleteWorkFolder();
  st_.CloseConfirmed = true;
  return true;
}

}  // namespace mirn
