#pragma once
// What the project copy dialog TDataCopy_Form does, apart from its widgets:
// the project chosen on the left, the place chosen on the right, the new
// folder's name, the checks and the copy of the project's plain files.
#include <string>

#include "app/project_dialog_logic.h"

namespace mirn {

inline constexpr const char* kEnterCopyNameText = "フォルダー名を入力して下さい。";
inline constexpr const char* kCopyNameExistsText = "すでに、同じ名称の物件が存在しています。";

class DataCopyLogic {
 public:
  explicit DataCopyLogic(ProgramState& state) : st_(state) {}

  // Both trees start on the folder that holds the last project of the history.
  void FormShow();
  void SourceChanged(const std::string& folder);  // ftvp_file11Change
  void DestChanged(const std::string& folder);    // ftvp_file21Change
  void EditChanged(const std::string& text);      // ed_File22KeyUp
  // The copy; the dialog stays open whatever happens.
  void bt_File11Click();

  const std::string& CopySrcDir() const { return src_; }
  const std::string& CopyDestDir() const { return dest_; }
  const PanelText& ProjectPanel() const { return project_; }  // pn_File11
  const PanelText& FolderPanel() const { return folder_; }    // pn_File12
  const PanelText& StatusPanel() const { return status_; }    // pn_File21
  const std::string& EditText() const { return edit_; }

 private:
  void FillSource();

  ProgramState& st_;
  std::string src_, dest_, edit_;
  PanelText project_, folder_, status_;
};

}  // namespace mirn
