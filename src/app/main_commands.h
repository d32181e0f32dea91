#pragma once
// What the main window's buttons do before they open a working window.
#include <cstdint>
#include <functional>
#include <string>

#include "core/program_state.h"

namespace mirn {

inline constexpr const char* kNoHeaderMessage = "物件概要から入力してください";
inline constexpr const char* kOldExcavationQuestion =
    "古いバージョンのデータが作成されています。\r\n新しいバージョンで作業をするためには、"
    "古いデータを抹消しなければなりません。古いデータを抹消してよろしいですか？";

// The project is usable when the working folder holds "Bukken.mrn" and it
// was not read damaged; else shows the plain message and returns false.
bool ProjectHeaderTest(const ProgramState& state);

// True when the working folder holds "EExca1.mrn" but not "EEExca1.mrn".
bool HasOldExcavationLayout(const ProgramState& state);
// Deletes the excavation files of the old layout for floors 1..FloorCount.
void DeleteOldExcavationFiles(const ProgramState& state);

// The conversions before a working window opens: formula items, section
// lists, void slabs, void mat slabs.
void ConvertOldLayoutsForWork(const ProgramState& state);

// "Earth Work" up to the plan window: header test, the old-excavation
// question (Yes deletes the old files, any other answer stops), conversions.
// True when the plan window is to open.
bool PrepareEarthWork(ProgramState& state);
// "集計／補正／印刷" up to the totals window.
bool PrepareTotals(ProgramState& state);
// The formula-sheet command up to the sheet: header test, then the
// conversion of the formula files of the old layout.
bool PrepareFormulaSheet(ProgramState& state);

// The conversions of the section lists, void slabs and void mat slabs.
void ConvertSectionAndVoidLists(const ProgramState& state);
// The section-list, input-default and opening commands up to their window:
// header test, then the section and void-list conversions.
bool PrepareSectionWindow(ProgramState& state);
// The calculation command: CalcDirect 1, header test, the same conversions.
bool PrepareCalculation(ProgramState& state);

// The merge command's own refusal when the project has no header.
inline constexpr const char* kMergeNeedsProjectMessage =
    "まだ物件が、開かれていません。\r\r物件を開いてから実行して下さい。\r\r";
// The merge command up to its dialog: without a usable "Bukken.mrn" (as
// above) a beep and the error.
bool PrepareMerge(const ProgramState& state);

// --- the received program ("受信.Exe" of the program folder) -----------------

inline constexpr const char* kReceivedProgramFile = "受信.Exe";
inline constexpr const char* kNoReceivedProgramMessage = "受信ファイルが存在しません。\r\r";
inline constexpr const char* kReceivedProgramStoppedMessage = "受信ファイルの実行を中止します\r\r";
inline constexpr const char* kReceivedProgramFailedMessage =
    "受信ファイルを実行できませんでした。\r\r";

// The question naming the file's time of last change (seconds since the epoch, local time).
std::string ReceivedProgramQuestion(std::int64_t modified);
// SharedPath + "受信.EXE -c " + SharedPath: the program, then its parameters.
std::string ReceivedProgramCommandLine(const ProgramState& state);

// Starts a command line (the program up to the first blank); RunProgram
// unless a test installs its own.
using ProgramLauncher = std::function<bool(const std::string& cmdLine)>;
ProgramLauncher& ReceivedProgramLauncher();

// The file test and the question. True when the user agreed to end the
// program and run the received one.
bool AskToRunReceivedProgram(const ProgramState& state);
// After the main window was asked to close: starts the received program
// when the exit sequence confirmed closing (a start that fails is reported),
// else tells the user that it is not run.
void FinishReceivedProgram(const ProgramState& state);

// --- help ---------------------------------------------------------------------

inline constexpr const char* kHelpFile = "Pelmora.HLP";
inline constexpr const char* kNoHelpFileMessage = "ヘルプファイル（Pelmora.HLP）が存在しません。\r\r";
inline constexpr const char* kHelpNotShownMessage = "ヘルプファイルを表示できません。\r\r";
// Hands the program folder's help file to the desktop's handler for it;
// a missing file or one that nothing shows is reported. True when shown.
bool OpenHelpFile(const ProgramState& state);

}  // namespace mirn
