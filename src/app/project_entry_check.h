#pragma once
// The check of a project folder before it is opened or saved over. An entry
// named like a file the program reads (a ".mrn" file, "MirnData.Lzh", the
// name file) must be a plain file: a folder, a link (dangling, looping, to a
// device or to a file elsewhere), a FIFO or a device in its place, or a file
// that cannot be read, would be taken as missing once the files are copied
// into the working folder. The working folder "Tmp", when it exists, and
// the project folder itself must be real folders: the program fills,
// empties and deletes them, and never through a link. Each such entry is
// named and the project is not opened (nor saved over). Other sub-folders
// ("PrnTmp", the user's own) are fine.
#include <string>

namespace mirn {

// One line per such entry of `folder`, joined by CR LF, each name preceded
// by `shownPrefix`; empty when none. `readEach`: plain files are read too.
std::string UnusableEntryLines(const std::string& folder, const std::string& shownPrefix, bool readEach);

// The message naming every such entry of `projectDir`; empty when none.
std::string UnreadableEntriesMessage(const std::string& projectDir);
// The same for the working folder a run left in `projectDir`, taken as it
// is: its entries named "Tmp/…".
std::string UnreadableLeftEntriesMessage(const std::string& projectDir);

}  // namespace mirn
