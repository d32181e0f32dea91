#pragma once
// What the main window's buttons do before they open a working window.
#include <string>

#include "core/program_state.h"

namespace mirn {

inline constexpr const char* kNoHeaderMessage = "物件概要から入力してください";
inline constexpr const char* kOldExcavationQuestion =
    "古いバージョンのデータが作成されています。\r\n新しいバージョンで作業をするためには、"
    "古いデータを抹消しなければなりません。古いデータを抹消してよろしいですか？";

// The project is usable when the working folder holds "Bukken.mrn"; else
// shows the plain message and returns false.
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

}  // namespace mirn
