// Archives checked against outside LHA tools: ours listed, tested and
// unpacked by lhasa; jlha's archives of every level and method read by ours.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "archive/archive_test_support.h"
#include "platform/files.h"
#include "platform/lha_archive.h"
#include "platform/lha_command.h"
#include "support/test_support.h"

namespace mirn::lha {
namespace {

using test::TempDir;

// Exchanges archives with lhasa and jlha in both directions and compares what comes out with the
// folder that went in, held as a map from UTF-8 name to bytes. Each test works in its own
// temporary folder, runs the outside tool as a child process and judges it by exit status and by
// the files it leaves. A test whose tool is not installed is skipped. One test damages an archive
// instead, and both readers have to report it.
constexpr std::int64_t kEvenTime = 1700000000;  // even: DOS times keep it too
// jlha reads and writes names as CP932 with this.
const char kJlhaCp932[] = "JAVA_TOOL_OPTIONS=-Dlha.encoding=MS932";

// Plain files of a folder whose names lhasa or jlha wrote as CP932 bytes.
std::map<std::string, Bytes> ReadCp932Folder(const std::string& folder) {
  std::map<std::string, Bytes> out;
  // The names on disk are raw CP932 bytes, so each is converted for the key, to compare with the
  // UTF-8 names of Sample(), while the file itself is opened by its unconverted path. Subfolders
  // are not entered.
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.is_regular_file()) out[FromCp932(e.path().filename().string())] = test::ReadBytes(e.path().string());
  return out;
}

std::map<std::string, Bytes> Sample() {
  Bytes repeats;  // repeats 20000 bytes apart: beyond -lh5-'s window, inside -lh6-'s and -lh7-'s
  Bytes block = test::RandomData(20000, 8);
  for (int i = 0; i < 10; ++i) repeats.insert(repeats.end(), block.begin(), block.end());
  // The names mix kanji, half-width kana and both letter cases; the empty and the one-byte file
  // are the smallest members an archive can hold.
  return {
      {"物件名.Txt", Bytes(3000, 'k')},
      {"根切地業均しｺﾝ.csv", test::MrnLikeData(50000, 3)},
      {"Repeats.bin", repeats},
      {"Empty.mrn", Bytes{}},
      {"One.mrn", Bytes{9}},
  };
}

TEST(LhaTools, LhasaListsTestsAndUnpacksOurArchives) {
  if (!test::HaveTool("lhasa")) GTEST_SKIP() << "lhasa is not installed";
  TempDir dir;
  auto contents = Sample();
  contents["Big.bin"] = test::RandomData(3 * 1024 * 1024, 5);
  contents["Zeros.bin"] = Bytes(9 * 1024 * 1024, 0);  // blocks with one-symbol code tables
  // The name is 218 + 4 = 222 bytes. A header size of 256 is 0x0100, stored low byte first, and a
  // zero byte where a header should start marks the end of an LHA archive. Without the padding a
  // reader would stop at this member.
  contents[std::string(218, 'n').append(".mrn")] = Bytes(700, 1);  // header size 256: one byte of padding
  // DOS times count in steps of two seconds and cannot hold this odd one, so the time check at the
  // end passes only if the archive also carries a finer time.
  test::WriteFolder(dir / "src", contents, kEvenTime + 1);
  // The archive is made inside the folder that the pattern covers. It must not become a member of
  // itself, which the count of unpacked files below would show.
  ASSERT_EQ(ExecuteCommand("A -m -n1 -gn1 \"" + dir / "src/MirnData.Lzh" + "\" \"" + dir.path() + "/src\\*.*\" "), kOk);
  std::string out;
  EXPECT_EQ(test::RunProcess({"lhasa", "t", dir / "src/MirnData.Lzh"}, &out, test::ToolIn(dir.path())), 0) << out;
  EXPECT_EQ(test::RunProcess({"lhasa", "l", dir / "src/MirnData.Lzh"}, &out, test::ToolIn(dir.path())), 0) << out;
  EXPECT_NE(out.find("Big.bin"), std::string::npos) << out;
  files::CreateFolder(dir / "out");
  ASSERT_EQ(test::RunProcess({"lhasa", "xfw=" + dir / "out", dir / "src/MirnData.Lzh"}, &out, test::ToolIn(dir.path())),
            0)
      << out;
  auto unpacked = ReadCp932Folder(dir / "out");
  ASSERT_EQ(unpacked.size(), contents.size());
  for (const auto& [name, data] : contents) {
    // lhasa lower-cases names without a lower-case letter in MS-DOS archives.
    auto it = std::find_if(unpacked.begin(), unpacked.end(),
                           [&](const auto& kv) { return AsciiLower(kv.first) == AsciiLower(name); });
    ASSERT_NE(it, unpacked.end()) << name;
    EXPECT_TRUE(it->second == data) << name;
    // The path is built from the name lhasa wrote, turned back into CP932, since its letter case
    // may differ from that in contents.
    EXPECT_EQ(files::ModificationTime(dir / ("out/" + ToCp932(it->first))), kEvenTime + 1) << name;
  }
}

TEST(LhaTools, JlhaUnpacksOurArchives) {
  if (!test::HaveTool("jlha") || !test::HaveTool("java")) GTEST_SKIP() << "jlha or java is not installed";
  TempDir dir;
  auto contents = Sample();
  test::WriteFolder(dir / "src", contents, kEvenTime);
  ASSERT_EQ(AddToArchive(dir / "a.lzh", dir / "src", "*.*"), kOk);
  files::CreateFolder(dir / "out");
  std::string out;
  ASSERT_EQ(test::RunProcess({"jlha", "xq", dir / "a.lzh"}, &out, test::ToolIn(dir / "out", kJlhaCp932)), 0) << out;
  EXPECT_EQ(test::ReadFolder(dir / "out"), contents);  // jlha writes the names in UTF-8
}

TEST(LhaTools, LhasaFindsTheDamageOurReaderFinds) {
  if (!test::HaveTool("lhasa")) GTEST_SKIP() << "lhasa is not installed";
  TempDir dir;
  test::WriteFolder(dir / "src", {{"A.mrn", test::MrnLikeData(40000, 1)}}, kEvenTime);
  ASSERT_EQ(AddToArchive(dir / "a.lzh", dir / "src", "*.*"), kOk);
  Bytes arc = test::ReadBytes(dir / "a.lzh");
  Listing l = ReadListing(arc);
  ASSERT_EQ(l.members.size(), 1u);
  // One bit changes in the packed data, 100 bytes past its start, and the header stays whole, so
  // the member is still found and only decoding it can show the damage. The member packs to far
  // more than 100 bytes.
  arc[l.members[0].dataOffset + 100] ^= 0x08;
  test::WriteBytes(dir / "a.lzh", arc);
  std::string out;
  EXPECT_NE(test::RunProcess({"lhasa", "t", dir / "a.lzh"}, &out, test::ToolIn(dir.path())), 0) << out;
  Result r = TestArchive(dir / "a.lzh");
  // The changed bit may break the Huffman codes or still decode, to other bytes that the CRC then
  // rejects, so either error is right.
  EXPECT_TRUE(r == kErrorFileCrc || r == kErrorHuffmanCode) << r;
}

TEST(LhaTools, ReadsJlhaArchivesOfEveryLevelAndMethod) {
  if (!test::HaveTool("jlha") || !test::HaveTool("java")) GTEST_SKIP() << "jlha or java is not installed";
  TempDir dir;
  auto contents = Sample();
  test::WriteFolder(dir / "src", contents, kEvenTime);
  std::vector<std::string> names;
  for (const auto& [name, data] : contents) names.push_back(name);
  struct Row {
    const char* option;
    const char* method;
  } methods[] = {{"z", "-lh0-"}, {"o5", "-lh5-"}, {"o6", "-lh6-"}, {"o7", "-lh7-"}};
  for (int level = 0; level <= 2; ++level) {
    for (const auto& m : methods) {
      std::string label = "level " + std::to_string(level) + " " + m.method;
      SCOPED_TRACE(label);
      // Level and option go into both the archive and the output name, so the twelve rounds never
      // mix their files: level 1 with "o6" runs "c1o6q", writes l1o6.lzh and unpacks to out1o6.
      std::string arc = dir / ("l" + std::to_string(level) + m.option + ".lzh");
      std::vector<std::string> argv = {"jlha", "c" + std::to_string(level) + m.option + "q", arc};
      argv.insert(argv.end(), names.begin(), names.end());
      std::string out;
      ASSERT_EQ(test::RunProcess(argv, &out, test::ToolIn(dir / "src", kJlhaCp932)), 0) << out;
      Bytes data = test::ReadBytes(arc);
      Listing l = ReadListing(data);
      ASSERT_EQ(l.result, kOk) << l.detail;
      bool sawMethod = false;
      for (const auto& member : l.members) {
        // The level must hold for every member but the method for just one, as a packer may store
        // a member that packing would not shorten, such as One.mrn.
        EXPECT_EQ(member.level, level);
        if (member.methodId == m.method) sawMethod = true;
      }
      EXPECT_TRUE(sawMethod) << "jlha stored no member with " << m.method;
      std::string dest = dir / ("out" + std::to_string(level) + m.option);
      // The test does not create dest, so ExtractArchive has to.
      ASSERT_EQ(ExtractArchive(arc, dest), kOk);
      EXPECT_EQ(test::ReadFolder(dest), contents);
      for (const auto& name : names) EXPECT_EQ(files::ModificationTime(files::Join(dest, name)), kEvenTime) << name;
    }
  }
}

}  // namespace
}  // namespace mirn::lha
