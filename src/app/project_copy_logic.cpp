/*
 * Drives the copying of a project into a new folder, keeping source, destination, typed name and
 * panel texts between dialog events. Selection and typing events only update that state and give
 * hints. The copy command makes its own checks, asks for confirmation, then copies while it holds
 * the source against saves by other copies of the program.
 */
#include "app/project_copy_logic.h"

#include "app/project_folder_ops.h"
#include "app/project_names.h"
#include "core/folder_helpers.h"
#include "platform/dialogs.h"
#include "platform/file_set.h"
#include "platform/files.h"

namespace mirn {

namespace {

constexpr const char* kNoSource = "複写する物件が選択されていません。\r\r複写する物件を選択して下さい。";
constexpr const char* kNoPlace = "複写する場所が選択されていません。\r\r複写する場所を選択して下さい。";
constexpr const char* kNoName =
    "複写先のフォルダー名が入力されていません。\r\r複写先のフォルダー名を入力して下さい。";
constexpr const char* kNameExists =
    "入力されたフォルダー名はすでに存在しています。\r\r複写先のフォルダー名を変更するか、他の場所へ複写して下さい。";
constexpr const char* kPlaceIsProject =
    "複写先のフォルダーは物件フォルダーです。\r\r複写先のフォルダーには複写できません。\r\r"
    "複写先のフォルダーを変更して下さい。";
constexpr const char* kCopyFailed =
    "物件の複写に失敗しました。\r\r物件の複写先ドライブの領域が\r\r足りない可能性があります。\r\r";

std::string Strip(const std::string& s) { return files::WithoutSlash(files::NormalizePath(s)); }

}  // namespace

void DataCopyLogic::FormShow() {
  const std::string l = LongForm(HistoryStartFolder(st_));
  // Both sides start one level above the folder found: for C:\Jobs\A1 both are C:\Jobs. Without a
  // usable history entry that folder is the program folder.
  src_ = dest_ = ParentOf(l);
  edit_.clear();
  status_ = {};
  FillSource();
}

void DataCopyLogic::FillSource() {
  // A folder without a project stays selected with blank panels; it is refused only when the copy
  // is started.
  if (HoldsProject(src_)) {
    project_ = {ReadProjectName(src_), false};
    folder_ = {LastComponent(src_), false};
  } else {
    project_ = folder_ = {};
  }
}

void DataCopyLogic::SourceChanged(const std::string& folder) {
  src_ = folder;
  FillSource();
}

void DataCopyLogic::DestChanged(const std::string& folder) { dest_ = folder; }

// The status is a hint and blocks nothing; bt_File11Click tests the name again.
void DataCopyLogic::EditChanged(const std::string& text) {
  edit_ = text;
  if (edit_.empty()) {
    Dialogs().Beep();
    status_ = {kEnterCopyNameText, true};
  } else if (files::FolderExists(files::Join(Strip(dest_), edit_))) {
    status_ = {kCopyNameExistsText, true};
  } else {
    status_ = {project_.text, false};
  }
}

void DataCopyLogic::bt_File11Click() {
  // The project is judged, and later read, once another copy's save of
  // it has ended.
  auto held = [&](const std::string& folder) {
    FileSet::Hold hold = FileSet::HoldForReading(folder, true, kProjectNameFile);
    if (!ProjectHeld(hold, kNoSource)) {
      hold.Release();
    } else if (!HoldsProject(folder)) {
      Dialogs().Error(kNoSource);
      hold.Release();
      // Marked absent so that callers testing the hold see a failure, though the folder itself
      // could be held.
      hold.state = FileSet::Hold::State::Absent;
    }
    return hold;
  };
  if (src_.empty()) {
    Dialogs().Error(kNoSource);
    return;
  }
  // This hold is a temporary that ends with the statement, so the source is not held while the
  // question waits for an answer.
  if (!held(src_)) return;
  if (dest_.empty()) {
    Dialogs().Error(kNoPlace);
    return;
  }
  if (edit_.empty()) {
    Dialogs().Error(kNoName);
    return;
  }
  if (!IsUsableFolderName(edit_)) {
    Dialogs().Error(kBadFolderNameMessage);
    return;
  }
  const std::string target = files::Join(Strip(dest_), edit_);
  if (files::FolderExists(target)) {
    Dialogs().Error(kNameExists);
    return;
  }
  if (HoldsProject(dest_)) {
    Dialogs().Error(kPlaceIsProject);
    return;
  }
  if (Dialogs().Show({DialogKind::Warning,
                      project_.text + "\r\r上記の物件を指定したフォルダーへ複写します。\r\r物件複写を実行してよろしいですか。\r\r",
                      "", DialogButtons::YesNo, true}) != DialogResult::Yes)
    return;
  const std::string source = ShortForm(src_);
  // Judged again, since the project may have changed or gone during the question; this hold lasts
  // until the copy ends.
  const FileSet::Hold hold = held(source);
  if (!hold) return;
  // What a failed copy made goes: the name stays free for a retry. The copy
  // makes the folder itself, so that its name is forced in the parent with
  // the files.
  const std::string made = files::KindOf(target) == files::EntryKind::Missing ? target : std::string();
  bool ok = FolderOps().SyncProjectFolder(source, target, 3);
  if (!ok) {
    if (!made.empty()) DeleteFolderTree(made);
    Dialogs().Error(kCopyFailed);
  }
}

}  // namespace mirn
