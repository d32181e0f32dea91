#pragma once
// Names of project folders: the name file "物件名.Txt" and the checks on a
// folder name the user types for a new project folder.
#include <string>

#include "core/program_state.h"

namespace mirn {

inline constexpr const char* kArchiveName = "MirnData.Lzh";

// Folder + "/" + the name file.
std::string NameFileOf(const std::string& folder);
// True when the folder holds a project (its name file exists).
bool HoldsProject(const std::string& folder);
// First line of the folder's name file; empty when the file is missing or empty.
std::string ReadProjectName(const std::string& folder);
// Replaces the folder's name file with one line holding name.
bool WriteProjectName(const std::string& folder, const std::string& name);

// The text after the last "/" of a path without its trailing "/".
std::string LastComponent(const std::string& path);
// The text before the last "/" of a path without its trailing "/" (the
// parent folder); "/" for a folder just under the root.
std::string ParentOf(const std::string& path);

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
