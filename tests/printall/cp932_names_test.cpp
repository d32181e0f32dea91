// A project folder copied from Windows without name conversion: its loose
// level table is named by the CP932 bytes of "ﾚﾍﾞﾙ2.DB". The run finds it as
// it finds the tables of an archive, and the folder stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "printall/print_run.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn {
namespace {

namespace fs = std::filesystem;

// Every file of a folder (raw names) with its bytes and time.
std::map<std::string, std::pair<Bytes, long long>> BytesAndTimes(const std::string& folder) {
  std::map<std::string, std::pair<Bytes, long long>> out;
  for (const auto& e : fs::directory_iterator(folder))
    out[e.path().filename().string()] = {test::ReadBytes(e.path().string()),
                                         e.last_write_time().time_since_epoch().count()};
  return out;
}

TEST(PrintAllCp932Names, ALooseLevelTableNamedInCp932IsFound) {
  const std::string& dir = test::WrittenFixtures("printall-cp932-names");
  const std::string folder = dir + "/Sjis";
  const auto before = BytesAndTimes(folder);
  ASSERT_EQ(before.count("\xDA\xCD\xDE\xD9" "2.DB"), 1u);

  PrintAllInput in;
  in.rows.resize(21);
  in.rows[1] = {"シフトJIS名", folder + "/"};
  in.miscNames = {"雑１", "雑２", "雑３"};
  RunTrace trace;
  test::ScopedDialogs dialogs;  // no "ﾃｰﾌﾞﾙを開けません"
  EXPECT_EQ(RunPrintAll(in, {}, &trace), RunOutcome::Printed);
  EXPECT_EQ(trace.data.ConcreteNames[1], "Fc21");
  // Member class 4, all floors, level 4: the project's own 5.5 of Fc21.
  EXPECT_EQ(trace.data.Concrete[1][4].Text(), "5.5000");
  EXPECT_EQ(trace.data.Empty, 0);

  EXPECT_EQ(BytesAndTimes(folder), before) << "the project folder changed";
  EXPECT_FALSE(fs::exists(trace.extractionFolder));
}

}  // namespace
}  // namespace mirn
