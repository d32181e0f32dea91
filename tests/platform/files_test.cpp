/*
 * Runs the file helpers on real files in a temporary folder. Names are looked up without regard to
 * case, so writing, copying, reading and deleting all reach a file whose name differs only in
 * that. The other tests cover writes that fail, the details a copy and a listing keep, and the
 * change between UTF-8 in memory and CP932 in names and text lines.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/files.h"
#include "support/test_support.h"

namespace mirn::files {
namespace {

TEST(Files, ResolvesNamesCaseInsensitively) {
  test::TempDir dir;
  ASSERT_TRUE(CreateFolder(dir / "TMP"));
  ASSERT_TRUE(WriteFileAtomic(dir / "TMP/COLOR.MRN", std::string_view("1")));
  struct Case {
    // Parts found on disk take the case they have there, and a backslash separates folders like a
    // slash. A last part that does not exist keeps the case asked for, and below a missing folder
    // the path comes back as it was.
    std::string asked, expected;
  } cases[] = {
      {dir / "tmp/Color.Mrn", dir / "TMP/COLOR.MRN"},
      {dir / "Tmp\\color.mrn", dir / "TMP/COLOR.MRN"},
      {dir / "tmp/New.mrn", dir / "TMP/New.mrn"},
      {dir / "none/New.mrn", dir / "none/New.mrn"},
  };
  for (const auto& c : cases) EXPECT_EQ(Resolve(c.asked), c.expected) << c.asked;

  // Writing under another case replaces the file, never adds a second one.
  ASSERT_TRUE(WriteFileAtomic(dir / "tmp/Color.Mrn", std::string_view("22")));
  auto list = ListFiles(dir / "TMP");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, "COLOR.MRN");
  EXPECT_EQ(list[0].size, 2);
  EXPECT_TRUE(DeleteFile(dir / "tmp/color.MRN"));
  EXPECT_TRUE(ListFiles(dir / "TMP").empty());
}

TEST(Files, FailedAtomicWriteKeepsOldFile) {
  test::TempDir dir;
  ASSERT_TRUE(WriteFileAtomic(dir / "a.mrn", std::string_view("old")));
  // A read-only folder refuses the temporary file.
  ::chmod(dir.path().c_str(), 0555);
  bool ok = WriteFileAtomic(dir / "a.mrn", std::string_view("new"));
  ::chmod(dir.path().c_str(), 0755);
  // Root may write despite the folder's mode, so the refusal is demanded of other users only.
  if (::geteuid() != 0) {
    EXPECT_FALSE(ok);
  }
  if (!ok) {
    auto data = ReadFile(dir / "a.mrn");
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), "old");
    // One entry means that no temporary file was left behind.
    EXPECT_EQ(ListFiles(dir.path()).size(), 1u);
  }
  // Writing into a missing folder fails and creates nothing.
  EXPECT_FALSE(WriteFileAtomic(dir / "missing/a.mrn", std::string_view("x")));
}

TEST(Files, CopyKeepsModificationTimeAndListsHiddenFiles) {
  test::TempDir dir;
  ASSERT_TRUE(WriteFileAtomic(dir / "a.mrn", std::string_view("abc")));
  ASSERT_TRUE(WriteFileAtomic(dir / ".hidden", std::string_view("")));
  ASSERT_TRUE(SetModificationTime(dir / "a.mrn", 1000000000));
  ASSERT_TRUE(CopyFile(dir / "A.MRN", dir / "b.mrn"));
  EXPECT_EQ(ModificationTime(dir / "b.mrn"), 1000000000);
  auto list = ListFiles(dir.path());
  ASSERT_EQ(list.size(), 3u);
  // The hidden file comes first in the list, its dot sorting before the letters.
  EXPECT_TRUE(list[0].hidden);
  EXPECT_GT(FreeDiskSpace(dir.path()), 0);
}

TEST(Files, NamesOnDiskAreReadAsUtf8ElseAsCp932) {
  struct Case {
    // One literal below is split before "2.DB", as the hex escape in front would otherwise take
    // the 2 as a further digit.
    std::string onDisk, text;
  } cases[] = {
      {"Name.DB", "Name.DB"},
      {"ﾚﾍﾞﾙ2.DB", "ﾚﾍﾞﾙ2.DB"},                              // UTF-8 already
      {"\xDA\xCD\xDE\xD9" "2.DB", "ﾚﾍﾞﾙ2.DB"},              // CP932 half-width kana
      {"\x95\xA8\x8C\x8F\x96\xBC.Txt", "物件名.Txt"},       // CP932 double-byte
      {"\xC3\xB0\xCC\xDE\xD9.DB", "ﾃｰﾌﾞﾙ.DB"},              // starts like UTF-8 "ð", then is not
      {"Name\xFF.DB", "Name\xEF\xBF\xBD.DB"},                  // neither: the odd byte shows as U+FFFD
  };
  for (const auto& c : cases) EXPECT_EQ(NameAsText(c.onDisk), c.text) << c.text;
}

TEST(Files, TextLinesAreCp932WithCrLf) {
  test::TempDir dir;
  ASSERT_TRUE(WriteTextLines(dir / "物件名.Txt", {"テスト物件", "2"}));
  Bytes raw = test::ReadBytes(dir / "物件名.Txt");
  // The last line ends in CR LF too.
  EXPECT_EQ(std::string(raw.begin(), raw.end()), ToCp932("テスト物件") + "\r\n2\r\n");
  // Asks for .txt where the file on disk is .Txt.
  auto lines = ReadTextLines(dir / "物件名.txt");
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines, (std::vector<std::string>{"テスト物件", "2"}));
}

}  // namespace
}  // namespace mirn::files
