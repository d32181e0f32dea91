#pragma once
// The check of a project folder before it is opened: an entry named like a
// file the program reads (a ".mrn" file, "MirnData.Lzh") that is a folder,
// or a file that cannot be read, would be taken as missing once the files
// are copied into the working folder, so it is named and the project is not
// opened. Other sub-folders ("Tmp", "PrnTmp", the user's own) are fine.
#include <string>

namespace mirn {

// The message naming every such entry of `projectDir`; empty when none.
std::string UnreadableEntriesMessage(const std::string& projectDir);

}  // namespace mirn
