#pragma once
// The project commands of the main window's File menu: New, Open, the
// recent projects, clear history, Save, Save as, copy, delete and exit, with
// the save-or-discard sequence that guards unsaved work. What they need of
// the windows comes through ProjectCommandView.
#include <string>

#include "app/project_dialog_logic.h"
#include "core/program_state.h"

namespace mirn {

inline constexpr const char* kSaveQuestion = "現在のデータを保存しますか。\r\r";
inline constexpr const char* kDiscardForLoadQuestion =
    "データを保存せずに他の物件を読み込みます。\r\r"
    "このまま他の物件を読み込むと、現在変更中のデータは削除されます。\r\r"
    "データを保存せずに､ 他の物件を読み込ますか。\r\r";
inline constexpr const char* kDiscardForExitQuestion =
    "データを保存せずにプログラムを終了します。\r\r"
    "このまま終了すると、現在変更中のデータは削除されます。\r\r"
    "データを保存せずに､ プログラムを終了しますか。\r\r";
inline constexpr const char* kExitQuestion = "MirnKT3Xを終了してよろしいですか。\r\r";
inline constexpr const char* kProjectNotFound = "物件が、見つかりません。\r\r";
inline constexpr const char* kLeftWorkFolderQuestionHistory =
    "この物件は前回の作業が、正常終了していません。\r\r前回、作業中の物件を読込みますか。";
inline constexpr const char* kDataDamaged = "データが異常です。\r\r";
// After the program folder's "Tmp" named as no folder.
inline constexpr const char* kNoNewProject = "新しい物件を作成できません。";
inline constexpr const char* kNewProjectElsewhere = "他のMirnKT3Xで、新規物件を編集中です。\r\r新規物件は、作成できません。";
inline constexpr const char* kClearHistoryQuestion = "\r履歴をクリアしてもよろしいですか。\r";

// Captions of the project dialogs.
inline constexpr const char* kOpenCaption = "物件を開く";
inline constexpr const char* kSaveCaption = "上書保存";
inline constexpr const char* kSaveCaptionOnLeave = "上書き保存";
inline constexpr const char* kSaveAsCaption = "物件に名前を付けて保存";
inline constexpr const char* kCopyCaption = "物件複写";
inline constexpr const char* kDeleteCaption = "物件削除";

// The window side of the commands.
class ProjectCommandView {
 public:
  virtual ~ProjectCommandView() = default;
  // Shows the project dialog on a page and returns FileResult.
  virtual int ShowFileForm(FileFormPage page, const std::string& caption) = 0;
  virtual void ShowCopyForm(const std::string& caption) = 0;
  virtual void SetLoadedCaption() = 0;     // with the project name
  virtual void SetNoProjectCaption() = 0;  // without it
  virtual void ShowMainPanel(bool shown) = 0;
  virtual bool MainPanelShown() const = 0;
  virtual void SetSaveEnabled(bool enabled) = 0;
  virtual void SetSaveAsEnabled(bool enabled) = 0;
  // Saves and empties the recent projects (history deactivated, its key
  // deleted, activated again).
  virtual void ResetHistory() = 0;
};

class ProjectCommands {
 public:
  ProjectCommands(ProgramState& state, ProjectCommandView& view);

  void mn_Smn_101Click();  // New
  void mn_Smn_102Click();  // Open
  void HistoryMenu1HistorySelected(const std::string& fileName);
  void mn_Smn_111Click();  // clear history
  void mn_Smn_121Click();  // Save
  void mn_Smn_122Click();  // Save as
  void mn_Smn_181Click();  // copy a project
  void mn_Smn_182Click();  // delete a project
  // The exit sequence; true lets the main window close.
  bool FormClose();

  enum class Leave { Load, Exit };
  // True: go on; false: abort (cancelled, or the save failed or was cancelled).
  bool SaveOrDiscard(Leave why);
  // True when the working folder holds changes not saved to SaveDir.
  bool HasUnsavedChanges() const;

 private:
  void DeleteWorkFolder();
  void SetFolders(const std::string& projectDir);
  void LoadOpenedProject();
  void EnterNoProjectState();

  ProgramState& st_;
  ProjectCommandView& view_;
};

}  // namespace mirn
