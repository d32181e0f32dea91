#pragma once
// The name file "物件名.Txt" of a project folder and the path parts the
// project windows show.
#include <string>

namespace mirn {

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

}  // namespace mirn
