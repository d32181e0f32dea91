/*
 * Checks and prepares a project before a working window opens, and carries out the
 * received-program and help commands. The preparations test the project header first, and those
 * that convert bring older files to the current layout before they tell the caller to go on.
 * Running the received program takes two calls, AskToRunReceivedProgram before the main window is
 * asked to close and FinishReceivedProgram afterwards; CloseConfirmed in the program state tells
 * the second how the closing went.
 */
#include "app/main_commands.h"

#include "app/old_layout_conversions.h"
#include "core/project_header.h"
#include "core/text_helpers.h"
#include "platform/browser.h"
#include "platform/dialogs.h"
#include "platform/files.h"

#include <ctime>

namespace mirn {

namespace {

// A header that was read damaged counts as none.
bool HasProjectHeader(const ProgramState& st) {
  return !st.HeaderReadDamaged && files::FileExists(st.ProjectFile(TProjectHeaderRec::kFileName));
}

}  // namespace

bool ProjectHeaderTest(const ProgramState& st) {
  if (HasProjectHeader(st)) return true;
  Dialogs().Message(kNoHeaderMessage);
  return false;
}

bool HasOldExcavationLayout(const ProgramState& st) {
  return files::FileExists(st.ProjectFile("EExca1.mrn")) && !files::FileExists(st.ProjectFile("EEExca1.mrn"));
}

void DeleteOldExcavationFiles(const ProgramState& st) {
  for (int n = 1; n <= st.FloorCount; ++n) {
    const std::string k = std::to_string(n);
    // "EBDState.mrn" carries no floor number, so it comes up again for each floor; once the first
    // pass has deleted it, the existence test skips it. With FloorCount 0 nothing is deleted.
    for (const std::string& name :
         {"EExca" + k + ".mrn", "EAddData" + k + ".mrn", "EKutai" + k + ".mrn", "EFrameBelow" + k + ".mrn",
          "EMount" + k + ".mrn", "EBorder" + k + ".mrn", std::string("EBDState.mrn"), "ERefill" + k + ".mrn",
          "EPrt" + k + ".mrn"}) {
      std::string path = st.ProjectFile(name);
      if (files::FileExists(path)) files::DeleteFile(path);
    }
  }
}

void ConvertOldLayoutsForWork(const ProgramState& st) {
  ConvertOptSecNum(st.WorkPath);
  ConvertSectionAndVoidLists(st);
}

void ConvertSectionAndVoidLists(const ProgramState& st) {
  // This has to come first: both splits read "SecNumLstNew.mrn" and a "LstNew" slab file, which
  // this step writes for a project in the old layout. Without them a split returns without writing
  // its void list.
  ConvertSectionLists(st.WorkPath, st.FloorCount);
  SplitVoidSlabList(st.WorkPath);
  SplitVoidRPlateList(st.WorkPath);
}

bool PrepareSectionWindow(ProgramState& st) {
  if (!ProjectHeaderTest(st)) return false;
  ConvertSectionAndVoidLists(st);
  return true;
}

bool PrepareCalculation(ProgramState& st) {
  // Set ahead of the header test, so it stays 1 even when the command is refused.
  st.CalcDirect = 1;
  return PrepareSectionWindow(st);
}

bool PrepareMerge(const ProgramState& st) {
  if (HasProjectHeader(st)) return true;
  Dialogs().Error(kMergeNeedsProjectMessage);
  return false;
}

std::string ReceivedProgramQuestion(std::int64_t modified) {
  std::time_t t = static_cast<std::time_t>(modified);
  std::tm tm{};
  localtime_r(&t, &tm);
  // The stamp takes 19 characters and the closing zero for a four-digit year, as in "2001/02/03
  // 04:05:06".
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S", &tm);
  std::string text = std::string(stamp) + "\r\r";
  for (const char* line : {"上記の時間に受信したプログラムを", "実行します", "受信ファイルを実行するためには",
                           "ＭＩＲＮを終了しなくてはなりません"})
    text += std::string(line) + "\r\r";
  return text + "ＭＩＲＮを終了してよろしいですか。";
}

std::string ReceivedProgramCommandLine(const ProgramState& st) {
  return st.SharedPath + "受信.EXE -c " + st.SharedPath;
}

ProgramLauncher& ReceivedProgramLauncher() {
  // Built on the first call and returned by reference, so a launcher assigned through the result
  // stays in place for later calls.
  static ProgramLauncher launcher = [](const std::string& cmdLine) { return RunProgram(cmdLine); };
  return launcher;
}

bool AskToRunReceivedProgram(const ProgramState& st) {
  const std::string file = st.SharedFile(kReceivedProgramFile);
  // Empty both when the file is missing and when its time cannot be read; either way the user gets
  // the same error and no question.
  auto modified = files::FileExists(file) ? files::ModificationTime(file) : std::nullopt;
  if (!modified) {
    Dialogs().Error(kNoReceivedProgramMessage);
    return false;
  }
  return Dialogs().Ask(DialogKind::Warning, ReceivedProgramQuestion(*modified), DialogButtons::YesNo,
                       /*beep=*/true) == DialogResult::Yes;
}

void FinishReceivedProgram(const ProgramState& st) {
  if (!st.CloseConfirmed) {
    Dialogs().Show({DialogKind::Warning, kReceivedProgramStoppedMessage, "", DialogButtons::Ok, true});
    return;
  }
  // An empty launcher is tested first because calling an empty std::function throws; it is
  // reported like a failed start.
  if (!ReceivedProgramLauncher() || !ReceivedProgramLauncher()(ReceivedProgramCommandLine(st)))
    Dialogs().Error(kReceivedProgramFailedMessage);
}

bool OpenHelpFile(const ProgramState& st) {
  const std::string file = st.SharedFile(kHelpFile);
  if (!files::FileExists(file)) {
    Dialogs().Error(kNoHelpFileMessage);
    return false;
  }
  if (!Browser().Open(FileUrl(files::Resolve(file)))) {
    Dialogs().Error(kHelpNotShownMessage);
    return false;
  }
  return true;
}

bool PrepareEarthWork(ProgramState& st) {
  st.CalcDirect = 0;
  if (!ProjectHeaderTest(st)) return false;
  if (HasOldExcavationLayout(st)) {
    DialogResult answer = Dialogs().Ask(DialogKind::Confirmation, kOldExcavationQuestion, DialogButtons::YesNo,
                                        /*beep=*/false);
    if (answer != DialogResult::Yes) return false;
    // Reached only after a Yes. With at least one floor this removes "EExca1.mrn", the file the
    // question depends on, so the next call does not ask again.
    DeleteOldExcavationFiles(st);
  }
  ConvertOldLayoutsForWork(st);
  return true;
}

bool PrepareFormulaSheet(ProgramState& st) {
  if (!ProjectHeaderTest(st)) return false;
  ConvertOptSecNum(st.WorkPath);
  return true;
}

bool PrepareTotals(ProgramState& st) {
  st.CalcDirect = 0;
  if (!ProjectHeaderTest(st)) return false;
  ConvertOldLayoutsForWork(st);
  return true;
}

}  // namespace mirn
