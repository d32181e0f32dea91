#pragma once
// The project loaders: Data_Init for a new project, Data_Read for an opened
// one. Both start from cleared records (header, lower items, input defaults),
// so no project inherits what the project before it held.
#include <cstdint>
#include <string>

#include "core/program_state.h"
#include "specs/input_defaults.h"

namespace mirn {

inline constexpr const char* kOldVersionMessage =
    "古いバージョンのデータです。MirnKT3で作業を行ってください。";
inline constexpr const char* kDamagedHeaderMessage =
    "物件概要データに異常があります\r\r物件概要を再度入力して下さい。\r";

// Built-in defaults over a cleared record, the old-layout conversion of the
// working folder, then "RangeMaxNew.mrn" of the working folder, else (after
// the same conversion there) of the program folder.
void PrepareInputDefaults(const ProgramState& state, TInputDefaultsRec& defaults);

// New project: input defaults, lower items, input settings, misc names,
// header and floor table. A header whose storey counts make no usable table
// gives the table of the foundation level alone; a damaged header or
// lower-item file is reported and read as cleared (a damaged header sets
// HeaderReadDamaged).
void Data_Init(ProgramState& state = Program(), TInputDefaultsRec& defaults = InputDefaults());

enum class DataReadResult {
  Loaded,
  OldVersion,     // no "RangeBelowItem.mrn" (or a damaged one): message shown, nothing loaded after the input defaults
  DamagedHeader,  // bad storey counts or a damaged header: error shown, header cleared, HeaderReadDamaged set
};

// Opened project. The floor table is kept when the header is damaged or the
// data is of the old version. No file is removed or changed: a damaged
// header stays in the working folder as it came.
DataReadResult Data_Read(ProgramState& state = Program(), TInputDefaultsRec& defaults = InputDefaults());

// The floor table from the header's storey counts, then the names of
// "FloorName.mrn". False (table unchanged) when the counts are not usable.
bool BuildFloorNames(ProgramState& state, std::int32_t basements, std::int32_t floors,
                     std::int32_t penthouses);
void LoadFloorNames(ProgramState& state);  // a damaged file is told; the table stays as built

}  // namespace mirn
