#pragma once
// Names of project folders: the name file "物件名.Txt" and the checks on a
// folder name the user types for a new project folder.
#include <string>

#include "core/program_state.h"
#include "core/project_folder_names.h"

namespace mirn {

inline constexpr const char* kArchiveName = "MirnData.Lzh";

// True when a typed folder name is one a new project folder may take: not
// only blanks, no path separator, no "..", no control character, none of
// \ / : * ? " < > |, no trailing dot or blank. Empty names and "TMP" are
// checked by the callers with their own messages.
bool IsUsableFolderName(const std::string& name);

// Message for a typed folder name that IsUsableFolderName refuses.
inline constexpr const char* kBadFolderNameMessage =
    "このフォルダー名は使用できません。\r\r"
    "フォルダー名に使用できない文字が含まれています。\r\r"
    "他のフォルダー名に変更して下さい。";

}  // namespace mirn
