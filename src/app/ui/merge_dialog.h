#pragma once
// Tfm_Tougou (データ統合): copies chosen data groups of another project
// folder into the open project's working folder (app/project_merge.h).
#include <QDialog>

#include "app/project_merge.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTextEdit;

namespace mirn {

class FolderTreeView;

class Tfm_Tougou : public QDialog {
  Q_OBJECT
 public:
  explicit Tfm_Tougou(ProgramState& state, QWidget* owner = nullptr, MergeFileCopier copier = {});

  MergeLogic& Logic() { return logic_; }
  // Prepares the tree, the panels and the check boxes (also on the first show).
  void FormShow();
  // A folder picked in the tree.
  void ChooseFolder(const std::string& folder);

  FolderTreeView* ftvp_file11 = nullptr;
  QTextEdit* red_File11 = nullptr;
  QCheckBox* chb_File21 = nullptr;  // 入力初期値
  QCheckBox* chb_File22 = nullptr;  // ﾘｽﾄ部
  QCheckBox* chb_File23 = nullptr;  // 建具部
  QCheckBox* chb_File24 = nullptr;  // 計算式
  QLabel* pn_File11 = nullptr;
  QLabel* pn_File12 = nullptr;
  QPushButton* bt_File11 = nullptr;  // ﾃﾞｰﾀ統合
  QPushButton* bt_File12 = nullptr;  // ｷｬﾝｾﾙ

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Render();
  QCheckBox* Box(MergeGroup group) const;

  MergeLogic logic_;
  bool shown_ = false;
  bool rendering_ = false;
};

}  // namespace mirn
