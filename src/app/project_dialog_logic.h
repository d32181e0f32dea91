#pragma once
// What the project dialog TFileForm does, apart from its widgets: the four
// pages (open, save, save as, delete), their selected folders, the texts of
// their panels and the button handlers that move the project between its
// folder and the working folder and report FileResult (1 done, 2 cancelled,
// 7 failed) in the program state.
#include <functional>
#include <string>

#include "core/program_state.h"
#include "platform/file_set.h"

namespace mirn {

enum class FileFormPage { Open = 0, Save = 1, SaveAs = 2, Delete = 3 };

// A text panel or label: its text and whether it has the warning look (red
// background, white text).
struct PanelText {
  std::string text;
  bool warning = false;
  bool operator==(const PanelText&) const = default;
};

inline constexpr const char* kNoProjectDataText = "物件データが存在しません。";
inline constexpr const char* kEnterFolderNameText = "フォルダー名称を入力して下さい";
inline constexpr const char* kCannotSaveHereText = "このフォルダーには保存できません";
// A project whose working folder another copy of the program has in use.
inline constexpr const char* kOpenElsewhereText = "この物件は、他のMirnKT3Xで編集中です。\r\rこの物件は、開けません。";

// A project another copy of the program is saving, when its save does not
// end within the wait.
inline constexpr const char* kSavingElsewhereText =
    "この物件は、他のMirnKT3Xで保存中です。\r\rしばらくしてから、もう一度実行して下さい。";
// A save over a project that another copy is saving or reading.
inline constexpr const char* kSaveBusyElsewhereText =
    "この物件は、他のMirnKT3Xで保存中か読込中です。\r\rしばらくしてから、もう一度保存して下さい。";

// A project folder held for reading (FileSet::HoldForReading with the name
// file): true when held; else the user is told why (absentText where no
// project is) and false.
bool ProjectHeld(const FileSet::Hold& hold, const std::string& absentText);

// The existing folder the history names with the lowest index, else ProgDir.
std::string HistoryStartFolder(const ProgramState& state);

class FileFormLogic {
 public:
  using AddHistoryFn = std::function<void(const std::string& folder)>;

  FileFormLogic(ProgramState& state, AddHistoryFn addHistory);

  FileFormPage Page() const { return page_; }

  // Prepares the page (start folder, panels). FileResult starts at 0, so a
  // dialog closed without an outcome reports 2.
  void FormShow(FileFormPage page);
  // A folder chosen in the page's tree.
  void TreeChanged(const std::string& folder);
  // The new-folder name of the save-as page after a key.
  void EditChanged(const std::string& text);

  // Buttons. Each returns true when the dialog is to close.
  bool bt_File11Click();  // open
  bool bt_File21Click();  // save
  bool bt_File23Click();  // compressed save
  bool bt_File31Click();  // save as
  bool bt_File33Click();  // compressed save as
  bool bt_File41Click();  // delete
  bool CancelClick();     // every page's cancel
  // The window closes: FileResult becomes 2 unless it is 1 or 7.
  void FormClose();

  // Rewrites the folder's name file from its "Bukken.mrn" (read into the
  // header), or from ProjectName when the folder has none or its header was
  // read damaged; deletes the database lock files. False when the name file
  // could not be written.
  bool Bukken_Write(const std::string& folder);

  // What the widgets show.
  const std::string& SelectedFolder() const { return selected_[static_cast<int>(page_)]; }
  // The folder the tree is to select (set by every change of the selection).
  const std::string& TreeFolder() const { return treeFolder_; }
  const PanelText& NamePanel() const { return namePanel_; }      // pn_File11/21/31/41
  const PanelText& FolderPanel() const { return folderPanel_; }  // pn_File12/22/42
  const PanelText& StatusLabel() const { return status_; }       // lbl_File31
  const std::string& EditText() const { return edit_; }          // ed_File31

 private:
  void Select(const std::string& folder);
  void FillPanelsQuiet(const std::string& folder);
  void FillPanels(const std::string& folder);
  void TargetTest();
  bool SaveTo(bool compressed);
  bool SaveAs(bool compressed);
  void SetWorkFolders(const std::string& projectDir);

  ProgramState& st_;
  AddHistoryFn addHistory_;
  FileFormPage page_ = FileFormPage::Open;
  std::string selected_[4];
  std::string treeFolder_;
  PanelText namePanel_, folderPanel_, status_;
  std::string edit_;
};

}  // namespace mirn
