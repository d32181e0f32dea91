#pragma once
// The project merge (データ統合): copies chosen groups of data files of
// another project folder into the open project's working folder — the input
// defaults, the section lists, the openings and the formula items. The
// dialog Tfm_Tougou shows MergeLogic; the checks and the copy are here.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/project_dialog_logic.h"
#include "core/program_state.h"
#include "core/project_header.h"

namespace mirn {

// The four data groups, in the order of the check boxes.
enum class MergeGroup { InputDefaults = 0, SectionLists = 1, Openings = 2, FormulaItems = 3 };
inline constexpr int kMergeGroupCount = 4;
using MergeGroups = std::array<bool, kMergeGroupCount>;

// 1 when the folder already holds data of the group, else 0.
int Nyuryku_Check(const std::string& folder);  // "RangeMaxNew.Mrn" exists
int Lst_Check(const std::string& folder);      // a count 0..204 of "SecNumLstNew.mrn" is not 0
int Tategu_Check(const std::string& folder);   // "Tateg.MRN" holds a count above 0
int Keisan_Check(const std::string& folder);   // a count of "OptSecNumNew.mrn" or "OptSecNum.mrn" is not 0
int GroupCheck(MergeGroup group, const std::string& folder);

// 1 when the two headers agree in every compared field (the names, the
// area and storey values, the floor tables), else 0.
int Bukken_Check(const TProjectHeaderRec& a, const TProjectHeaderRec& b);

inline constexpr const char* kMergeCaption = "データ統合";
inline constexpr const char* kMergeSameProjectText = "同一物件です。他の物件を選択して下さい";
inline constexpr const char* kMergeNothingChecked = "統合する内容が、指定されていません。\r\r";
inline constexpr const char* kMergeListsNeedDefaults =
    "リスト部を統合指定では、入力初期値も同時に統合されます。\r\r";
inline constexpr const char* kMergeNoProjectOpen =
    "まだ物件が、開かれていません。\r\r物件を開いてから実行して下さい。\r\r";
inline constexpr const char* kMergeNoProjectThere = "選択した場所には物件が、存在しません。\r\r";
inline constexpr const char* kMergeSameProject = "同一物件には、統合できません。\r\r";
inline constexpr const char* kMergeDone = "データ統合は、終了しました";

// The question when the headers differ.
std::string MergeHeaderQuestion(const std::string& openName);
// The question for a checked group that the open project already holds.
std::string MergeExistingDataQuestion(const std::string& openName, MergeGroup group);
// The last question, naming the checked groups.
std::string MergeFinalQuestion(const std::string& openName, const std::string& chosenName,
                               const MergeGroups& groups);

// The file copy the merge uses (tests make one fail).
using MergeFileCopier = std::function<bool(const std::string& from, const std::string& to)>;

struct MergeOutcome {
  bool ok = true;
  std::vector<std::string> failed;  // names of the files that could not be copied
  // Nothing merged: another copy of the program still saves src (busy), a
  // save of src cut short could not be settled (told), or src holds no
  // project (any longer).
  bool busy = false;
  bool unsettled = false;
  bool absent = false;
};

// The names of the plain files of src that the checked groups copy.
std::vector<std::string> MergeFileNames(const std::string& src, const MergeGroups& groups);

// Copies the checked groups from src into dest. Src is read once another
// copy's save of it ended and a save of it cut short is settled, and only
// while it holds a project header. Every file is copied to a temporary
// name first; only when all copies succeeded are the copies put in place
// and the group files of dest deleted ("SecNumLstNew.mrn", the void lists
// and "NunoLst.mrn" for the section lists; "OptSecNumNew.mrn" and the
// stair and balcony kinds for the formula items; "TategWallG.mrn" when an
// openings table "Tateg.mrn" is copied), as one set, with the strip-footing
// names dest's input lists are read with (KeepInputStripNames). Otherwise
// dest stays as it was and the failed names are returned.
MergeOutcome Tougou(const std::string& src, const std::string& dest, const MergeGroups& groups,
                    const MergeFileCopier& copier = {});

// The error naming the files a failed merge could not copy.
std::string MergeFailedMessage(const std::vector<std::string>& names);

class MergeLogic {
 public:
  explicit MergeLogic(ProgramState& state, MergeFileCopier copier = {})
      : st_(state), copier_(std::move(copier)) {}

  // Start folder, panels, check boxes.
  void FormShow();
  // A folder chosen in the tree (the panels follow it).
  void TreeChanged(const std::string& folder);
  void SetChecked(MergeGroup group, bool checked) { checked_[static_cast<int>(group)] = checked; }
  bool Checked(MergeGroup group) const { return checked_[static_cast<int>(group)]; }
  const MergeGroups& CheckedGroups() const { return checked_; }

  // The merge button: the checks, the questions and the merge. True when
  // the dialog is to close.
  bool bt_File11Click();

  const std::string& MergeSrcDir() const { return src_; }
  const PanelText& NamePanel() const { return name_; }      // pn_File11
  const PanelText& FolderPanel() const { return folder_; }  // pn_File12

 private:
  bool ChosenIsOpenProject() const;
  void FillPanels();

  ProgramState& st_;
  MergeFileCopier copier_;
  std::string src_;
  MergeGroups checked_{};
  PanelText name_, folder_;
};

}  // namespace mirn
