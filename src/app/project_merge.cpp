/*
 * Copies chosen groups of data files from one project folder into the working folder of the open
 * project. FormShow sets the starting folder and the group checks, TreeChanged changes the folder,
 * and the button handler validates both, asks its questions and calls Tougou. Tougou holds the
 * source for reading, copies its files under temporary names beside their targets and commits them
 * as one FileSet, so a failed copy leaves the data of the open project as it was. The group checks
 * at the top decide both which groups start checked and which replacement questions are asked.
 */
#include "app/project_merge.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <stdexcept>

#include "app/project_folder_ops.h"
#include "core/folder_helpers.h"
#include "core/project_folder_names.h"
#include "lists/section_lists.h"
#include "platform/dialogs.h"
#include "platform/file_set.h"
#include "platform/files.h"
#include "platform/progress_window.h"
#include "platform/text.h"

namespace mirn {

namespace {

constexpr const char* kAskTail = "データ統合を実行してよろしいですか。";

std::string FileOf(const std::string& folder, const std::string& name) {
  return StripBackslash(folder) + "/" + name;
}

// The int32 at index i of a file (missing bytes read as 0); nullopt when
// the file does not exist.
std::optional<std::vector<std::int32_t>> ReadCounts(const std::string& path, int count) {
  auto data = files::ReadFile(path);
  if (!data) return std::nullopt;
  std::vector<std::int32_t> out(count, 0);
  for (int i = 0; i < count; ++i) {
    std::size_t off = 4 * static_cast<std::size_t>(i);
    // A value cut off by the end of the file stays 0 too: with count 11 and 22 bytes, the first
    // five values are read and the other six are 0.
    if (off + 4 <= data->size()) std::memcpy(&out[i], data->data() + off, 4);
  }
  return out;
}

// Both bounds are inclusive and are not checked here, so last must be below the size of counts.
bool AnyNonZero(const std::vector<std::int32_t>& counts, int first, int last) {
  for (int i = first; i <= last; ++i)
    if (counts[i] != 0) return true;
  return false;
}

// A short string compared as its length byte and the characters it holds.
bool SameShortString(const TProjectHeaderRec& a, const TProjectHeaderRec& b, std::size_t off, std::size_t cap) {
  const std::uint8_t la = a.Raw()[off];
  const std::uint8_t lb = b.Raw()[off];
  if (la != lb) return false;
  // The length byte can be larger than the field. With cap 40 and a length byte of 200, only 40
  // characters are compared, so the comparison stays within the field.
  const std::size_t n = std::min<std::size_t>(la, cap);
  return std::memcmp(a.data() + off + 1, b.data() + off + 1, n) == 0;
}

bool SameSingles(const TProjectHeaderRec& a, const TProjectHeaderRec& b, std::size_t off, int count) {
  for (int i = 0; i < count; ++i) {
    const std::size_t o = off + 4 * static_cast<std::size_t>(i);
    // Compared as numbers, not bytes: 0 and -0 are equal, while a NaN makes the headers differ
    // even when both hold the same bits.
    if (a.GetAt<float>(o) != b.GetAt<float>(o)) return false;
  }
  return true;
}

const char* GroupDataName(MergeGroup g) {
  switch (g) {
    case MergeGroup::InputDefaults: return "入力初期値";
    case MergeGroup::SectionLists: return "リスト";
    case MergeGroup::Openings: return "建具";
    case MergeGroup::FormulaItems: return "計算式";
  }
  return "";
}

// Whether the checked groups copy the file of upper-cased name n.
bool CopiedByGroups(const std::string& n, const MergeGroups& g) {
  // The part may stand anywhere in the name, so "LST.MRN" also takes in NUNOLST.MRN and "KIND.MRN"
  // takes in both BALCONYKIND.MRN and STEPKIND.MRN. The comparison is exact, so n must already be
  // in upper case.
  auto has = [&](const char* part) { return n.find(part) != std::string::npos; };
  if (g[0] && (n == "RANGEMAXNEW.MRN" || n == "RANGEMAX.MRN")) return true;
  if (g[1] && (has("LSTNEW.MRN") || has("LST.MRN"))) return true;
  if (g[3] && (has("OPTNEW.MRN") || has("OPT.MRN") || has("KIND.MRN") || n == "OPTSECNUMNEW.MRN" ||
               n == "OPTSECNUM.MRN"))
    return true;
  if (g[2] && (n == "TATEG.MRN" || n == "TATEGWALLG.MRN")) return true;
  return false;
}

}  // namespace

int Nyuryku_Check(const std::string& folder) {
  // The presence of the file is enough; its contents are not read.
  return files::FileExists(FileOf(folder, "RangeMaxNew.Mrn")) ? 1 : 0;
}

int Lst_Check(const std::string& folder) {
  auto counts = ReadCounts(FileOf(folder, "SecNumLstNew.mrn"), 206);
  return counts && AnyNonZero(*counts, 0, 204) ? 1 : 0;
}

int Tategu_Check(const std::string& folder) {
  auto counts = ReadCounts(FileOf(folder, "Tateg.MRN"), 1);
  // Only the first count matters, and it must be positive. A missing or empty file gives 0.
  return counts && (*counts)[0] > 0 ? 1 : 0;
}

int Keisan_Check(const std::string& folder) {
  // The formula items of this edition or of the older one.
  for (const char* name : {"OptSecNumNew.mrn", "OptSecNum.mrn"}) {
    auto counts = ReadCounts(FileOf(folder, name), 11);
    // The second name is also tried when the first file exists but holds only zeros.
    if (counts && AnyNonZero(*counts, 0, 10)) return 1;
  }
  return 0;
}

int GroupCheck(MergeGroup group, const std::string& folder) {
  switch (group) {
    case MergeGroup::InputDefaults: return Nyuryku_Check(folder);
    case MergeGroup::SectionLists: return Lst_Check(folder);
    case MergeGroup::Openings: return Tategu_Check(folder);
    case MergeGroup::FormulaItems: return Keisan_Check(folder);
  }
  return 0;
}

int Bukken_Check(const TProjectHeaderRec& a, const TProjectHeaderRec& b) {
  // The pieces join without a gap: 301 singles from offset 144 end at 1348, and 21 more end at
  // 1432. They are compared piece by piece so that leftover bytes behind the end of a short string
  // do not make equal headers differ.
  bool same = SameShortString(a, b, 0, 40) && SameShortString(a, b, 41, 42) && SameSingles(a, b, 84, 3) &&
              std::memcmp(a.data() + 96, b.data() + 96, 24) == 0 && SameShortString(a, b, 120, 23) &&
              SameSingles(a, b, 144, 301) && SameSingles(a, b, 1348, 21);
  return same ? 1 : 0;
}

std::string MergeHeaderQuestion(const std::string& openName) {
  return "［ " + openName + " ]" + "\r\r" + "上記の物件と、選択した物件の物件概要の内容が" + "\r\r" +
         "同一ではありません。" + "\r\r" + kAskTail + "\r\r";
}

std::string MergeExistingDataQuestion(const std::string& openName, MergeGroup group) {
  const std::string data = GroupDataName(group);
  return "［ " + openName + " ]" + "\r\r" + "上記の物件には、すでに" + data + "データが、存在します。" + "\r\r" +
         "データ統合すると、上記物件の" + data + "データは削除されます。" + "\r\r" + kAskTail + "\r\r";
}

std::string MergeFinalQuestion(const std::string& openName, const std::string& chosenName,
                               const MergeGroups& groups) {
  std::string text = "［ " + openName + " ]に、" + "\r\r" + "［ " + chosenName + " ]の" + "\r\r";
  int n = 0;
  for (int g = 0; g < kMergeGroupCount; ++g) {
    if (!groups[g]) continue;
    text += std::string("［ ") + GroupDataName(static_cast<MergeGroup>(g)) + "データ ］";
    ++n;
  }
  // One or two group names are followed by text on the same line; three or four push it to a new
  // line.
  text += n > 2 ? "を\r\r" : "を、";
  return text + "データ統合します" + "\r\r" + kAskTail + "\r\r";
}

std::vector<std::string> MergeFileNames(const std::string& src, const MergeGroups& groups) {
  std::vector<std::string> names;
  for (const auto& e : files::ListFiles(StripBackslash(src))) {
    // Hidden files are passed over before the name test, because CopiedByGroups looks for parts of
    // names and could match a hidden temporary copy.
    if (e.hidden) continue;
    // Matching ignores ASCII case, but the name is returned as spelled in the source folder, which
    // is also how it arrives in the destination.
    if (CopiedByGroups(AsciiUpper(e.name), groups)) names.push_back(e.name);
  }
  return names;
}

MergeOutcome Tougou(const std::string& src, const std::string& dest, const MergeGroups& groups,
                    const MergeFileCopier& copier) {
  MergeOutcome outcome;
  // The hold lasts until the function returns, so the source is listed and copied under the same
  // hold.
  const FileSet::Hold hold = FileSet::HoldForReading(StripBackslash(src), true, TProjectHeaderRec::kFileName);
  if (!hold) {
    outcome.ok = false;
    outcome.busy = hold.state == FileSet::Hold::State::Busy;
    outcome.unsettled = hold.state == FileSet::Hold::State::Unfinished;
    outcome.absent = hold.state == FileSet::Hold::State::Absent;
    return outcome;
  }
  // A project deleted since it was chosen leaves nothing to merge: the
  // groups of dest are not emptied for it.
  if (!files::FileExists(FileOf(src, TProjectHeaderRec::kFileName))) {
    outcome.ok = false;
    outcome.absent = true;
    return outcome;
  }
  ProgressRequest req;
  req.firstText = "デ ー タ を 統 合 中 で す";
  req.secondText = "し ば ら く お 待 ち 下 さ い";
  req.height = 90;
  req.width = 300;
  req.gaugeHeight = 0;
  MsgWindow progress(req);

  const std::string destDir = StripBackslash(dest);
  std::vector<std::pair<std::string, std::string>> staged;  // temporary copy, name
  for (const std::string& name : MergeFileNames(src, groups)) {
    const std::string from = FileOf(src, name);
    // A hidden name the next save or open clears away if the program is killed.
    const std::string temp = files::TemporaryBeside(destDir + "/" + name, ".~tmp");
    const bool copied = copier ? copier(from, temp) : files::CopyFile(from, temp);
    // The file must exist as well as be reported copied, since the copier can be supplied by the
    // caller. Otherwise a partial temporary file is removed and the name goes into the failed
    // list.
    if (copied && files::FileExists(temp)) {
      staged.emplace_back(temp, name);
    } else {
      if (files::FileExists(temp)) files::DeleteFile(temp);
      outcome.failed.push_back(name);
    }
  }
  // Every file has been tried by now, so the list names all that failed. Only temporary files have
  // been written so far, and deleting them undoes the whole attempt.
  if (!outcome.failed.empty()) {
    for (const auto& s : staged) files::DeleteFile(s.first);
    outcome.ok = false;
    return outcome;
  }

  // The files of dest the checked groups replace go and the copies come in
  // as one set. They go also where src has none: the conversions of an
  // older source's lists and formula items run only where these are
  // missing, and void lists and strip names belong to the sections beside
  // them. A copy of the same name takes the place of its removal.
  FileSet set(destDir);
  auto remove = [&](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (files::FileExists(destDir + "/" + n)) set.Remove(n);
  };
  // The input lists of dest keep the strip-footing names they are read with.
  // The wall girders of the openings go with the openings table they pair.
  auto stagedCopy = [&](const char* upper) -> const std::pair<std::string, std::string>* {
    // Staged names keep the spelling of the source, hence the upper-casing. The pointer returned
    // stays valid because staged is not changed after the copy loop.
    for (const auto& s : staged)
      if (AsciiUpper(s.second) == upper) return &s;
    return nullptr;
  };
  if (groups[static_cast<int>(MergeGroup::SectionLists)]) {
    std::optional<Bytes> names;
    // The incoming strip names come from the staged copy; names stays without a value when the
    // source brings no such file.
    if (const auto* s = stagedCopy("NUNOLST.MRN")) names = files::ReadFile(s->first);
    KeepInputStripNames(set, destDir, names);
    remove({"SecNumLstNew.mrn", "SlabVoidLstNew.mrn", "RPlateVoidLstNew.mrn", "NunoLst.mrn"});
  }
  // If the source has Tateg.mrn but no TategWallG.mrn, the old wall girders of dest go and nothing
  // replaces them. Without a new openings table this removal is not made.
  if (groups[static_cast<int>(MergeGroup::Openings)] && stagedCopy("TATEG.MRN")) remove({"TategWallG.mrn"});
  if (groups[static_cast<int>(MergeGroup::FormulaItems)]) remove({"OptSecNumNew.mrn", "BalconyKind.mrn", "StepKind.mrn"});
  for (const auto& s : staged) set.AddCopy(s.second, s.first);
  try {
    set.Commit();
  } catch (const std::runtime_error&) {
    // Nothing of the set arrived.
    for (const auto& s : staged) outcome.failed.push_back(s.second);
    outcome.ok = false;
  }
  // Runs after success and failure alike, and not before Commit, because the set was given the
  // paths of these files.
  for (const auto& s : staged) files::DeleteFile(s.first);
  return outcome;
}

std::string MergeFailedMessage(const std::vector<std::string>& names) {
  std::string text = "次のファイルをコピーできませんでした。\r\r";
  for (const auto& n : names) text += n + "\r";
  return text + "\r現在の物件のデータは変更されていません。\r\r";
}

// --- the dialog's logic --------------------------------------------------------

bool MergeLogic::ChosenIsOpenProject() const {
  // The working folder of an open project is "Tmp" inside its project folder, so a chosen folder
  // "/p/House" is the open project when WorkPath is "/p/House/Tmp".
  return !src_.empty() && SameFolder(StripBackslash(st_.WorkPath), StripBackslash(ShortPath(src_)) + "/Tmp");
}

void MergeLogic::FillPanels() {
  if (HoldsProject(src_)) {
    name_ = {ReadProjectName(src_), false};
    folder_ = {LastComponent(StripBackslash(src_)), false};
  } else {
    name_ = folder_ = {};
  }
  // Comes last so that the warning replaces the project name just filled in; the folder panel
  // keeps its text.
  if (ChosenIsOpenProject()) name_ = {kMergeSameProjectText, true};
}

void MergeLogic::FormShow() {
  const std::string start = st_.LastProjectDir.empty() ? LongPath(HistoryStartFolder(st_)) : LongPath(st_.LastProjectDir);
  src_ = start;
  FillPanels();
  // A group starts checked only when the open project has no data for it, so the initial choice
  // replaces no data these checks detect.
  for (int g = 0; g < kMergeGroupCount; ++g) checked_[g] = GroupCheck(static_cast<MergeGroup>(g), st_.WorkPath) == 0;
}

void MergeLogic::TreeChanged(const std::string& folder) {
  src_ = folder;
  FillPanels();
}

bool MergeLogic::bt_File11Click() {
  auto warn = [](const std::string& text) {
    return Dialogs().Show({DialogKind::Warning, text, "", DialogButtons::OkCancel, false}) == DialogResult::Ok;
  };
  bool any = false;
  for (bool c : checked_) any = any || c;
  if (!any) {
    Dialogs().Error(kMergeNothingChecked);
    return false;
  }
  if (Checked(MergeGroup::SectionLists) && !Checked(MergeGroup::InputDefaults)) {
    Dialogs().Beep();
    // Set before the question is asked, so the check remains even when the user cancels, and the
    // next click passes this step.
    SetChecked(MergeGroup::InputDefaults, true);
    if (!warn(kMergeListsNeedDefaults)) return false;
  }
  TProjectHeaderRec a, b;
  const std::string headerA = st_.ProjectFile(TProjectHeaderRec::kFileName);
  if (!files::FileExists(headerA) || !ReadProjectHeaderFile(headerA, a)) {
    Dialogs().Error(kMergeNoProjectOpen);
    return false;
  }
  if (src_.empty()) {
    Dialogs().Error(kMergeNoProjectThere);
    return false;
  }
  {
    // Read once another copy's save of it ended and a save cut short is
    // settled; a folder without a header is left as it is.
    const FileSet::Hold hold = FileSet::HoldForReading(StripBackslash(src_), true, TProjectHeaderRec::kFileName);
    // This hold ends with the block, so the source is not held while the questions below wait for
    // an answer. Tougou therefore takes its own hold and tests again whether the project is busy
    // or gone.
    if (!ProjectHeld(hold, kMergeNoProjectThere)) return false;
    const std::string headerB = FileOf(src_, TProjectHeaderRec::kFileName);
    if (!files::FileExists(headerB) || !ReadProjectHeaderFile(headerB, b)) {
      Dialogs().Error(kMergeNoProjectThere);
      return false;
    }
  }
  // Must come before the merge, which would otherwise copy a project into its own working folder.
  if (ChosenIsOpenProject()) {
    Dialogs().Error(kMergeSameProject);
    return false;
  }
  const std::string nameA = a.ProjectTitle();
  // Asked only when the headers differ. A refusal here or at a later question returns before
  // Tougou, so no data file has been touched.
  if (Bukken_Check(a, b) == 0 && !warn(MergeHeaderQuestion(nameA))) return false;
  for (int g = 0; g < kMergeGroupCount; ++g) {
    const auto group = static_cast<MergeGroup>(g);
    if (checked_[g] && GroupCheck(group, st_.WorkPath) == 1 && !warn(MergeExistingDataQuestion(nameA, group)))
      return false;
  }
  if (!warn(MergeFinalQuestion(nameA, b.ProjectTitle(), checked_))) return false;
  MergeOutcome outcome = Tougou(StripBackslash(src_) + "/", st_.WorkPath, checked_, copier_);
  if (outcome.busy) Dialogs().Error(kSavingElsewhereText);
  if (outcome.absent) Dialogs().Error(kMergeNoProjectThere);
  // These outcomes are handled before the general failure because their failed list is empty, and
  // MergeFailedMessage would then name no file.
  if (outcome.busy || outcome.unsettled || outcome.absent) return false;
  if (!outcome.ok) {
    Dialogs().Error(MergeFailedMessage(outcome.failed));
    return false;
  }
  Dialogs().Message(kMergeDone);
  return true;
}

}  // namespace mirn
