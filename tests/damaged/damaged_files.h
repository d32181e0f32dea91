#pragma once
// The main road through the real windows on copies of the computed
// multi-floor sample, each with one file the road reads damaged in one way
// (cut to half, a count past the file, a negative count, a short string
// longer than its field, emptied, a float that is no number). Whatever the
// damage: no exception leaves a handler, a message names the file, no raw
// English text is shown, what is wrong is never told without the file, the
// project folder is byte for byte as it was and the damaged file itself is
// not written over without the user's Yes.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "damaged/main_road.h"
#include "platform/files.h"
#include "support/test_support.h"

namespace mirn::test {

// Plain files of a folder (not its working folder) with their bytes.
std::map<std::string, Bytes> FolderBytes(const std::string& folder);

// A text that says what is wrong with a file's contents, as the readers say
// it (the string-length, number and record texts of platform/record.h).
bool SaysWhatIsDamaged(const std::string& text);

// The sample after one road (its working folder), and every damaged variant
// of the files of one group the road reads under variants/<kind>/<file>
// (groups: excavation, boundary, plan, sections, totals, second, third). A folder
// there stands in place of the file; a "MirnData.Lzh" makes the project a
// compressed one (its name file and the archive alone).
void RunDamagedGroup(const std::string& group);

}  // namespace mirn::test
