/*
 * Checks a registry-like store of string values, addressed by a backslash-separated key path and a
 * value name and kept in an INI file. The fixture points the store at a file in a fresh temporary
 * directory before each test and clears that choice afterwards, so tests share neither values nor
 * the user's real settings. The tests write through the settings functions and read back through
 * them, covering awkward texts, absent entries, path spelling, deletion of whole subtrees and the
 * choice of file by environment variable.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"

namespace mirn {
namespace {

// The directory is a member, so it exists before SetUp uses it and is removed only after TearDown
// has let go of the file.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { settings::SetSettingsFile(dir_ / "registry.ini"); }
  void TearDown() override { settings::SetSettingsFile(""); }
  test::TempDir dir_;
};

TEST_F(SettingsTest, ValuesRoundTrip) {
  // These texts hold characters an INI file gives a meaning to, or spaces at the ends that a
  // reader might trim; they have to come back unchanged.
  const std::vector<std::pair<std::string, std::string>> values = {
      {"H1", "/home/user/物件/新築工事"},
      {"H2", "C:\\MIRN\\物件A"},
      {"Empty", ""},
      {"Comma", "a,b, c"},
      {"Spaces", "  前後に空白  "},
      {"Signs", "x=1; y=\"2\" #3 [4]"},
      {"Count", "12"},
  };
  // All values are written before any is read, so a value that spoils its neighbour would show up
  // too.
  for (const auto& [name, value] : values) ASSERT_TRUE(settings::Write("MirnMenu\\HistoryFile", name, value));
  for (const auto& [name, value] : values)
    EXPECT_EQ(settings::Read("MirnMenu\\HistoryFile", name), std::optional<std::string>(value)) << name;
  EXPECT_TRUE(std::filesystem::exists(dir_ / "registry.ini"));
}

TEST_F(SettingsTest, MissingValuesAndKeys) {
  // Nothing has been written yet, so the file may not even exist. Absence is an ordinary result:
  // nullopt, false or an empty list, and no exception.
  EXPECT_EQ(settings::Read("MirnMenu\\HistoryFile", "Count"), std::nullopt);
  EXPECT_FALSE(settings::KeyExists("MirnMenu"));
  EXPECT_FALSE(settings::DeleteValue("MirnMenu\\HistoryFile", "Count"));
  EXPECT_FALSE(settings::DeleteKey("MirnMenu"));
  EXPECT_TRUE(settings::ValueNames("MirnMenu\\HistoryFile").empty());
}

TEST_F(SettingsTest, KeyPathsWithOrWithoutLeadingSeparatorAreOneKey) {
  settings::Write("\\MirnMenu\\HistoryFile", "Count", "1");
  EXPECT_EQ(settings::Read("MirnMenu\\HistoryFile", "Count"), std::optional<std::string>("1"));
  EXPECT_EQ(settings::Read("MirnMenu\\HistoryFile\\", "Count"), std::optional<std::string>("1"));
  // Nothing was written directly under MirnMenu; it exists because a key below it holds a value.
  EXPECT_TRUE(settings::KeyExists("MirnMenu"));
  EXPECT_TRUE(settings::KeyExists("\\MirnMenu\\HistoryFile"));
  EXPECT_FALSE(settings::KeyExists("MirnMenu\\Other"));
  EXPECT_FALSE(settings::KeyExists("Mirn"));  // a prefix of a name is not a key
}

TEST_F(SettingsTest, DeleteValueAndKeyWithEverythingBelow) {
  settings::Write("MirnMenu\\HistoryFile", "Count", "2");
  settings::Write("MirnMenu\\HistoryFile", "H1", "a");
  settings::Write("MirnMenu\\HistoryFile", "H2", "b");
  settings::Write("MirnMenu", "Top", "t");
  settings::Write("Other", "Keep", "k");

  auto names = settings::ValueNames("MirnMenu\\HistoryFile");
  // The names are sorted first so that the check does not depend on the order the store returns.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Count", "H1", "H2"}));
  // Only the key's own values are listed, not those of HistoryFile below it.
  EXPECT_EQ(settings::ValueNames("MirnMenu"), (std::vector<std::string>{"Top"}));

  EXPECT_TRUE(settings::DeleteValue("MirnMenu\\HistoryFile", "H2"));
  EXPECT_EQ(settings::Read("MirnMenu\\HistoryFile", "H2"), std::nullopt);

  EXPECT_TRUE(settings::DeleteKey("MirnMenu"));
  EXPECT_FALSE(settings::KeyExists("MirnMenu"));
  // Deleting the parent took the values of its subkey along, while the unrelated key checked next
  // keeps its own.
  EXPECT_EQ(settings::Read("MirnMenu\\HistoryFile", "H1"), std::nullopt);
  EXPECT_EQ(settings::Read("Other", "Keep"), std::optional<std::string>("k"));
}

TEST_F(SettingsTest, FileComesFromTheEnvironmentWhenNotSet) {
  // Undoes the fixture's choice, because a file set explicitly would hide the environment
  // variable.
  settings::SetSettingsFile("");
  const char* before = std::getenv("MIRN_SETTINGS_FILE");
  // Copied into a string because setenv and unsetenv may invalidate the pointer getenv returned.
  // The variable is put back further down, before the checks, so a failure there cannot leave it
  // changed.
  const std::string kept = before ? before : "";
  const std::string file = dir_ / "env.ini";
  ::setenv("MIRN_SETTINGS_FILE", file.c_str(), 1);
  EXPECT_EQ(settings::SettingsFile(), file);
  settings::Write("K", "V", "1");
  if (kept.empty())
    ::unsetenv("MIRN_SETTINGS_FILE");
  else
    ::setenv("MIRN_SETTINGS_FILE", kept.c_str(), 1);
  EXPECT_TRUE(std::filesystem::exists(file));
  // The variable no longer names this file, so it is set explicitly to read back what was written
  // through the environment.
  settings::SetSettingsFile(file);
  EXPECT_EQ(settings::Read("K", "V"), std::optional<std::string>("1"));
}

}  // namespace
}  // namespace mirn
