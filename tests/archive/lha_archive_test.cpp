// Archives written and read by the program's own archiver, hand-made
// archives of every header level, hostile and damaged archives, and the
// command lines and error texts of RunUnlha.
#include <gtest/gtest.h>

#include <ctime>
#include <random>

#include "archive/archive_test_support.h"
#include "platform/files.h"
#include "platform/lha_archive.h"
#include "platform/lha_command.h"
#include "platform/scripted_dialogs.h"
#include "support/test_support.h"

namespace mirn::lha {
namespace {

using test::TempDir;

constexpr std::int64_t kTime = 1700000001;  // odd: level-2 headers keep whole seconds

// Covers the awkward cases together: Japanese and half-width names, an empty file, a single byte,
// more than 3 MiB of random data, and a sparse file. The last has 5744 bytes, which is 22 whole
// records and a tail of 112 zeros.
std::map<std::string, Bytes> ProjectFiles() {
  return {
      {"物件名.Txt", Bytes{0x95, 0xA8, 0x8C, 0x8F, '\r', '\n'}},
      {"根切地業均しｺﾝ.csv", Bytes{'1', ',', '2', '\r', '\n'}},
      {"Empty.mrn", Bytes{}},
      {"One.mrn", Bytes{0x7F}},
      {"Big.bin", test::RandomData(3 * 1024 * 1024 + 17, 1)},
      {"Bukken.mrn", test::MrnLikeData(1436 * 4, 2)},
  };
}

// Packs and unpacks through the same command lines the project save uses. The archive lies in the
// folder being packed, so the mask matches it as well and the packer has to leave it out.
TEST(LhaArchive, FolderRoundTripKeepsNamesBytesAndTimes) {
  TempDir dir;
  auto contents = ProjectFiles();
  test::WriteFolder(dir / "src", contents, kTime);
  std::string arc = dir / "src/MirnData.Lzh";
  std::string log;
  ASSERT_EQ(ExecuteCommand("A -m -n1 -gn1 \"" + arc + "\" \"" + dir.path() + "/src\\*.*\" ", &log), kOk) << log;
  // The closing backslash marks the last word as the target folder. The log is printed only when
  // the command fails.
  ASSERT_EQ(ExecuteCommand("E -m -n1 -gn1 \"" + arc + "\" \"" + dir.path() + "/out\\\"", &log), kOk) << log;
  EXPECT_EQ(test::ReadFolder(dir / "out"), contents);  // the archive did not pack itself
  for (const auto& [name, data] : contents) EXPECT_EQ(files::ModificationTime(dir / ("out/" + name)), kTime) << name;
  EXPECT_EQ(TestArchive(arc), kOk);
}

TEST(LhaArchive, WritesLevelTwoHeadersWithCp932NamesAndStoresIncompressibleData) {
  TempDir dir;
  // 4000 equal bytes shrink and 500 random bytes do not, which gives one member of each method.
  test::WriteFolder(dir / "src", {{"物件名.Txt", Bytes(4000, 'a')}, {"Rnd.bin", test::RandomData(500, 2)}}, kTime);
  ASSERT_EQ(AddToArchive(dir / "a.lzh", dir / "src", "*.*"), kOk);
  Bytes arc = test::ReadBytes(dir / "a.lzh");
  Listing l = ReadListing(arc);
  ASSERT_EQ(l.result, kOk) << l.detail;
  ASSERT_EQ(l.members.size(), 2u);
  EXPECT_EQ(l.members[0].FileName(), "Rnd.bin");
  EXPECT_EQ(l.members[0].methodId, "-lh0-");
  // The path of a member keeps the CP932 bytes as stored, so the expected name is converted before
  // the comparison.
  EXPECT_EQ(l.members[1].path.back(), ToCp932("物件名.Txt"));
  EXPECT_EQ(l.members[1].methodId, "-lh5-");
  for (const auto& m : l.members) {
    EXPECT_EQ(m.level, 2);
    EXPECT_EQ(m.mtime, kTime);
  }
  EXPECT_EQ(arc.back(), 0);  // end mark
}

// Names are matched without regard to letter case: Same.mrn is replaced by SAME.MRN, and the
// member takes the new spelling. Keep.mrn shows that the second call updates the archive and does
// not start a new one.
TEST(LhaArchive, AddReplacesMembersOfTheSameNameAndKeepsOthers) {
  TempDir dir;
  test::WriteFolder(dir / "a", {{"Keep.mrn", Bytes{1}}, {"Same.mrn", Bytes{2}}}, kTime);
  test::WriteFolder(dir / "b", {{"SAME.MRN", Bytes{3, 3}}}, kTime);
  ASSERT_EQ(AddToArchive(dir / "x.lzh", dir / "a", "*.*"), kOk);
  ASSERT_EQ(AddToArchive(dir / "x.lzh", dir / "b", "*.*"), kOk);
  ASSERT_EQ(ExtractArchive(dir / "x.lzh", dir / "out"), kOk);
  EXPECT_EQ(test::ReadFolder(dir / "out"),
            (std::map<std::string, Bytes>{{"Keep.mrn", Bytes{1}}, {"SAME.MRN", Bytes{3, 3}}}));
}

// The eight files run from 20000 to 69000 bytes, 356000 in all, so the archive with its headers
// has to stay below 142400. The seed is the loop counter, which makes the sizes repeatable.
TEST(LhaArchive, TypicalProjectFilesShrinkBelowFortyPercent) {
  TempDir dir;
  std::map<std::string, Bytes> mrn;
  std::size_t total = 0;
  for (int i = 0; i < 8; ++i) {
    Bytes d = test::MrnLikeData(20000 + 7000 * static_cast<std::size_t>(i), static_cast<std::uint32_t>(i));
    total += d.size();
    mrn["File" + std::to_string(i) + ".mrn"] = d;
  }
  test::WriteFolder(dir / "src", mrn, kTime);
  ASSERT_EQ(AddToArchive(dir / "a.lzh", dir / "src", "*.mrn"), kOk);
  EXPECT_LT(static_cast<double>(*files::FileSize(dir / "a.lzh")), 0.4 * static_cast<double>(total));

  // The sample project of the source tree, packed and unpacked whole.
  const std::string sample = test::SourceDir() + "/examples/サンプル物件";
  // Without the sample folder the test ends here and passes on the generated files alone.
  if (!files::FolderExists(sample)) return;
  std::int64_t sampleTotal = 0;
  for (const auto& e : files::ListFiles(sample)) sampleTotal += e.size;
  ASSERT_EQ(AddToArchive(dir / "sample.lzh", sample, "*.*"), kOk);
  EXPECT_LT(static_cast<double>(*files::FileSize(dir / "sample.lzh")), 0.4 * static_cast<double>(sampleTotal));
  ASSERT_EQ(ExtractArchive(dir / "sample.lzh", dir / "sample"), kOk);
  EXPECT_EQ(test::ReadFolder(dir / "sample"), test::ReadFolder(sample));
}

TEST(LhaArchive, ExtractHonoursMasks) {
  TempDir dir;
  test::WriteFolder(dir / "src",
                    {{"Name1.DB", Bytes{1}}, {"NameX", Bytes{2}}, {"ﾚﾍﾞﾙ2.DB", Bytes{3}}, {"Print.ini", Bytes{4}},
                     {"Other.mrn", Bytes{5}}},
                    kTime);
  ASSERT_EQ(AddToArchive(dir / "a.lzh", dir / "src", "*.*"), kOk);
  // The / of TempDir binds tighter than +, so each path is joined before it goes into the command.
  // The masks follow the target folder as separate words, and a file is unpacked when one of them
  // matches.
  ASSERT_EQ(ExecuteCommand("E -msn \"" + dir / "a.lzh" + "\" \"" + dir / "out" + "\\\" Name*.* ﾚﾍﾞﾙ*.* Print.ini"),
            kOk);
  auto out = test::ReadFolder(dir / "out");
  // Four of five: NameX is included although it has no dot, because *.* also matches names without
  // one.
  EXPECT_EQ(out.size(), 4u);
  EXPECT_EQ(out.count("Other.mrn"), 0u);
}

// The archive comes from a separate writer, so the reader is checked against headers that the
// program's own packer did not produce.
TEST(LhaArchive, ReadsHandMadeMembersOfEveryLevel) {
  TempDir dir;
  test::RunFixtureWriter({"lzh-levels", dir.path()});
  ASSERT_EQ(ExtractArchive(dir / "levels.lzh", dir / "out"), kOk);
  auto out = test::ReadFolder(dir / "out");
  // The level-0 name ends in 0x5C as the second byte of "表": not a separator.
  EXPECT_EQ(out["表"], (Bytes{'l', 'e', 'v', 'e', 'l', ' ', 'z', 'e', 'r', 'o', '\r', '\n'}));
  EXPECT_EQ(out["ソフト.mrn"], (Bytes{'l', 'e', 'v', 'e', 'l', ' ', 'o', 'n', 'e'}));
  EXPECT_EQ(out["根切.csv"], (Bytes{'l', 'e', 'v', 'e', 'l', ' ', 't', 'w', 'o'}));
  std::tm tm{};
  // The level-0 time is a local time without a zone, so the expected value goes through mktime.
  // Years count from 1900 and months from 0, and -1 lets the library decide on summer time.
  tm.tm_year = 121, tm.tm_mon = 2, tm.tm_mday = 4, tm.tm_hour = 5, tm.tm_min = 6, tm.tm_sec = 6, tm.tm_isdst = -1;
  EXPECT_EQ(files::ModificationTime(dir / "out/表"), static_cast<std::int64_t>(std::mktime(&tm)));
  // This time and the next are compared as plain seconds, without a local zone in between.
  EXPECT_EQ(files::ModificationTime(dir / "out/ソフト.mrn"), 1617512400);
  EXPECT_EQ(files::ModificationTime(dir / "out/根切.csv"), 1617512400);
}

// A member whose path would leave the target folder makes the whole archive fail with a header
// error. The check comes before the target is created, so not even an empty folder remains.
TEST(LhaArchive, HostileArchivesAreRefusedAndWriteNothing) {
  TempDir dir;
  test::RunFixtureWriter({"lzh-hostile", dir.path() + "/arc"});
  for (const char* name : {"dotdot0.lzh", "climb0.lzh", "absolute0.lzh", "drive1.lzh", "absolute2.lzh",
                           "dotdot2.lzh", "symlink2.lzh"}) {
    SCOPED_TRACE(name);
    std::string detail;
    // Two levels below work, so that a path climbing one or two steps would land in a place the
    // checks below look at.
    std::string dest = dir / "work/deep/out";
    EXPECT_EQ(ExtractArchive(dir / ("arc/" + std::string(name)), dest, {}, &detail), kErrorHeaderBroken);
    EXPECT_NE(detail.find("refused"), std::string::npos) << detail;
    EXPECT_FALSE(files::Exists(dest));
    EXPECT_FALSE(files::Exists(dir / "work/evil.txt"));
    EXPECT_FALSE(files::Exists(dir / "work/deep/evil.txt"));
  }
}

// One kind of damage, applied to a copy of the good archive, and the code that unpacking must
// return for it.
struct DamageCase {
  const char* name;
  std::function<void(Bytes&)> damage;
  Result expected;
};

// The damage for the inner cases goes into the second member while the first stays intact. That
// the target folder is still missing afterwards shows that all members are checked before the
// first is written.
TEST(LhaArchive, DamagedArchivesGiveTheirErrorCodes) {
  TempDir dir;
  test::WriteFolder(dir / "src", {{"A.mrn", test::MrnLikeData(30000, 1)}, {"B.mrn", test::MrnLikeData(30000, 2)}},
                    kTime);
  ASSERT_EQ(AddToArchive(dir / "good.lzh", dir / "src", "*.*"), kOk);
  const Bytes good = test::ReadBytes(dir / "good.lzh");
  Listing l = ReadListing(good);
  ASSERT_EQ(l.members.size(), 2u);
  // A copy of the member, whose offsets are valid for every damaged version because each one
  // starts from the same good bytes.
  const Member second = l.members[1];
  const std::vector<DamageCase> cases = {
      {"empty file", [](Bytes& b) { b.clear(); }, kErrorFileStyle},
      {"zero-filled file", [](Bytes& b) { b.assign(4096, 0); }, kErrorFileStyle},
      {"not an archive", [](Bytes& b) { b.assign({'P', 'K', 3, 4, 20, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}); },
       kErrorFileStyle},
      {"cut inside the data", [&](Bytes& b) { b.resize(second.dataOffset + 10); }, kErrorEof},
      {"cut inside a header", [&](Bytes& b) { b.resize(second.headerOffset + 12); }, kErrorEof},
      {"flipped data CRC", [&](Bytes& b) { b[second.headerOffset + kL2Crc] ^= 0x01; }, kErrorHeaderCrc},
      {"flipped data byte", [&](Bytes& b) { b[second.dataOffset + 40] ^= 0x10; }, kErrorFileCrc},
      {"garbage for a second header", [&](Bytes& b) { b[second.headerOffset + 2] = 'x'; }, kErrorHeaderBroken},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bad = good;
    c.damage(bad);
    test::WriteBytes(dir / "bad.lzh", bad);
    Result r = ExtractArchive(dir / "bad.lzh", dir / "out");
    // A changed byte of packed data may break a Huffman code or may decode to wrong bytes that
    // fail the CRC. Which one happens depends on the data, so both codes are accepted.
    if (c.expected == kErrorFileCrc) {
      EXPECT_TRUE(r == kErrorFileCrc || r == kErrorHuffmanCode) << r;
    } else {
      EXPECT_EQ(r, c.expected);
    }
    EXPECT_FALSE(files::Exists(dir / "out")) << "nothing is written from a damaged archive";
  }
  // A flipped data CRC with the header CRC made right again is a data error.
  Bytes bad = good;
  // The stored data CRC lies inside the header, so changing it alone is reported as a header
  // error, as in the case above. The header CRC has to be renewed before the data check is
  // reached.
  bad[second.headerOffset + kL2Crc] ^= 0x01;
  Bytes header(bad.begin() + static_cast<std::ptrdiff_t>(second.headerOffset),
               bad.begin() + static_cast<std::ptrdiff_t>(second.dataOffset));
  // The header CRC is computed with its own two bytes as zero, so they are cleared in the copy
  // before the sum.
  header[27] = header[28] = 0;  // the common extended header's CRC
  std::uint16_t crc = Crc16(header);
  // Stored low byte first: a CRC of 0x1234 becomes 34 12.
  bad[second.headerOffset + 27] = static_cast<std::uint8_t>(crc);
  bad[second.headerOffset + 28] = static_cast<std::uint8_t>(crc >> 8);
  test::WriteBytes(dir / "bad.lzh", bad);
  EXPECT_EQ(ExtractArchive(dir / "bad.lzh", dir / "out"), kErrorFileCrc);
  EXPECT_EQ(ExtractArchive(dir / "missing.lzh", dir / "out"), kErrorArcFileOpen);
}

// A single zero byte is the end mark and gives success without members, while an empty file and
// one of 4096 zeros are refused as no archive in the damage cases.
TEST(LhaArchive, ALoneEndMarkIsAnEmptyArchive) {
  Listing l = ReadListing(Bytes{0});
  EXPECT_EQ(l.result, kOk);
  EXPECT_TRUE(l.members.empty());
}

// The size claimed in the header is compared with the free space before unpacking, so a small file
// cannot start a write that fills the disk.
TEST(LhaArchive, ClaimedSizesBeyondTheFreeSpaceAreRefusedBeforeDecoding) {
  TempDir dir;
  test::RunFixtureWriter({"lzh-huge", dir.path()});
  EXPECT_EQ(ExtractArchive(dir / "huge.lzh", dir / "out"), kErrorDiskSpace);
  EXPECT_FALSE(files::Exists(dir / "out"));
}

// Feeds 3000 damaged versions to the reader. A damaged archive may still be accepted; what has to
// hold is that the reader survives it and that data returned with kOk matches the CRC of its
// member.
TEST(LhaArchive, RandomDamageIsHandledWithoutCrashing) {
  TempDir dir;
  test::WriteFolder(dir / "src", {{"A.mrn", test::MrnLikeData(6000, 1)}, {"物件名.Txt", Bytes(300, 'n')}}, kTime);
  ASSERT_EQ(AddToArchive(dir / "a.lzh", dir / "src", "*.*"), kOk);
  const Bytes good = test::ReadBytes(dir / "a.lzh");
  // A fixed seed, so a failing round can be repeated.
  std::mt19937 rng(12345);
  for (int round = 0; round < 3000; ++round) {
    Bytes bad = good;
    int flips = 1 + static_cast<int>(rng() % 4);
    // The value is between 1 and 255 and never 0, so a single flip does change its byte.
    for (int k = 0; k < flips; ++k) bad[rng() % bad.size()] ^= static_cast<std::uint8_t>(1 + rng() % 255);
    // Every fifth round also cuts the file to a random length, which can be 0 and is at least one
    // byte shorter.
    if (round % 5 == 0) bad.resize(rng() % bad.size());
    Listing l = ReadListing(bad);
    // A listing that failed is a valid outcome, and there is no member list to go on with.
    if (l.result != kOk) continue;
    for (const auto& m : l.members) {
      Bytes out;
      if (ExtractData(bad, m, out) == kOk) {
        EXPECT_EQ(Crc16(out), m.crc);
      }
    }
  }
}

// If a bad checksum were read as the end of the archive, the call would report success with
// members missing. The headers of levels 0 and 2 are checked differently, hence the two files.
TEST(LhaArchive, BadHeaderChecksumsAreErrorsNotTheEnd) {
  TempDir dir;
  test::RunFixtureWriter({"lzh-damaged", dir.path()});
  EXPECT_EQ(ExtractArchive(dir / "checksum0.lzh", dir / "out"), kErrorHeaderCrc);
  EXPECT_EQ(ExtractArchive(dir / "headercrc2.lzh", dir / "out"), kErrorHeaderCrc);
  EXPECT_FALSE(files::Exists(dir / "out/first.txt"));
}

// Quotes only keep spaces together; backslash, semicolon and dollar sign are ordinary characters.
// This matters for Windows paths that end in a backslash before the closing quote.
TEST(LhaCommand, SplitsWordsWithoutAShell) {
  EXPECT_EQ(SplitCommandLine("A -m -n1 -gn1 \"C:\\a b\\MirnData.Lzh\" \"x;rm -rf $HOME\\*.*\" "),
            (std::vector<std::string>{"A", "-m", "-n1", "-gn1", "C:\\a b\\MirnData.Lzh", "x;rm -rf $HOME\\*.*"}));
  // Runs of spaces separate just once, but an empty pair of quotes still gives an empty word.
  EXPECT_EQ(SplitCommandLine("  E  \"\"  x "), (std::vector<std::string>{"E", "", "x"}));
}

// The mask must cover the whole name, so Print.ini does not match Print.ini2. Letter case is
// ignored, *.* accepts names without a dot, and ? stands for one character, not one byte: 物 takes
// three bytes in UTF-8.
TEST(LhaCommand, MasksMatchAsOnWindows) {
  struct Row {
    const char* name;
    const char* mask;
    bool match;
  } rows[] = {
      {"Bukken.mrn", "*.*", true},    {"README", "*.*", true},        {"Name1.DB", "name*.*", true},
      {"Name", "Name*.*", true},      {"ﾚﾍﾞﾙ2.DB", "ﾚﾍﾞﾙ*.*", true}, {"Print.ini", "PRINT.INI", true},
      {"Print.ini2", "Print.ini", false}, {"a.mrn", "?.mrn", true}, {"物.mrn", "?.mrn", true},
      {"ab.mrn", "?.mrn", false},     {"x.csv", "*.mrn", false},
  };
  for (const auto& r : rows) EXPECT_EQ(MatchesMask(r.name, r.mask), r.match) << r.name << " " << r.mask;
}

// Three different mistakes with three codes: an unknown command letter, no archive named, and a
// mask that finds nothing. The last must not leave an empty archive behind.
TEST(LhaCommand, UnknownCommandsAndMissingFilesAreReported) {
  TempDir dir;
  EXPECT_EQ(ExecuteCommand("Z \"" + dir / "a.lzh" + "\""), kErrorCommandName);
  EXPECT_EQ(ExecuteCommand("E -m"), kErrorNotArcFile);
  EXPECT_EQ(ExecuteCommand("A -m \"" + dir / "a.lzh" + "\" \"" + dir.path() + "\\*.mrn\""), kErrorNotFindFile);
  EXPECT_FALSE(files::Exists(dir / "a.lzh"));
}

// The dialog is built from the archive's name and the text for the code; the numeric result is
// returned to the caller as well. Expected dialogs are queued before each call, and Pending at 0
// proves that they were shown.
TEST(LhaCommand, RunUnlhaShowsTheErrorTextWithoutABeep) {
  TempDir dir;
  ScriptedDialogs dialogs;
  SetDialogService(&dialogs);
  // The archive's name and the library's explanation in one line, without
  // its English error name.
  dialogs.Expect({DialogResult::Ok, "書庫「none.lzh」を展開できませんでした。\r\n書庫を開く事が出来ません。", DialogKind::Error,
                  DialogButtons::Ok, std::nullopt, false});
  EXPECT_EQ(RunUnlha("E -m -n1 -gn1 \"" + dir / "none.lzh" + "\" \"" + dir.path() + "\\\""), kErrorArcFileOpen);
  EXPECT_EQ(dialogs.Pending(), 0u);
  // A cut archive.
  test::WriteFolder(dir / "src", {{"A.mrn", test::MrnLikeData(20000, 1)}}, kTime);
  ASSERT_EQ(AddToArchive(dir / "cut.lzh", dir / "src", "*.*"), kOk);
  Bytes arc = test::ReadBytes(dir / "cut.lzh");
  // Takes off the end mark and the last part of the packed data.
  arc.resize(arc.size() - 100);
  test::WriteBytes(dir / "cut.lzh", arc);
  dialogs.Expect(DialogResult::Ok, "書庫「cut.lzh」を展開できませんでした。\r\n書庫のデータが欠落しています。");
  EXPECT_EQ(RunUnlha("E -m -n1 -gn1 \"" + dir / "cut.lzh" + "\" \"" + dir.path() + "/out\\\""), kErrorEof);
  // A code without a text shows its number.
  struct Fixed : Archiver {
    void SetBackgroundMode(int) override {}
    int Run(const std::string&, std::string&, std::size_t) override { return 32785; }
  } fixed;
  SetArchiver(&fixed);
  dialogs.Expect(DialogResult::Ok, "書庫「x」を展開できませんでした。\r\n（誤りの番号 32785）");
  EXPECT_EQ(RunUnlha("E x"), 32785);
  // The archiver is a local object, so it has to be taken out before the test returns.
  SetArchiver(nullptr);
  EXPECT_EQ(dialogs.Pending(), 0u);
  SetDialogService(nullptr);
}

TEST(LhaCommand, RunUnlhaCallsTheArchiverInOrderAndTurnsExceptionsIntoMinusOne) {
  struct Fake : Archiver {
    std::vector<std::string> calls;
    int result = 0;
    bool fail = false;
    void SetBackgroundMode(int mode) override { calls.push_back("background " + std::to_string(mode)); }
    int Run(const std::string& cmd, std::string& out, std::size_t size) override {
      // Notes the buffer as it arrives: five spaces, passed with a size of 999. Both are part of
      // what the test fixes.
      calls.push_back(cmd + " [" + out + "] " + std::to_string(size));
      // Thrown after the call was noted. RunUnlha has to catch it, or the exception would end the
      // test instead of giving -1.
      if (fail) throw std::runtime_error("boom");
      return result;
    }
  } fake;
  SetArchiver(&fake);
  EXPECT_EQ(RunUnlha("E x"), 0);
  // The background mode has to be set before the command runs, so the order of the two entries
  // matters.
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"background 0", "E x [     ] 999"}));
  fake.fail = true;
  EXPECT_EQ(RunUnlha("E x"), -1);  // no dialog either: none is installed
  SetArchiver(nullptr);
}

// The texts use a lone carriage return as line break and begin with the English name, which
// RunUnlha leaves out of its dialog while joining the other lines.
TEST(LhaCommand, ErrorTextsCoverTheLibraryCodes) {
  EXPECT_EQ(UnlhaErrorText(32773), "ERROR_DISK_SPACE\rディスクの空きが足りません。\r");
  EXPECT_EQ(UnlhaErrorText(32780), "ERROR_FILE_CRC\r格納ファイルのチェックサムが\r合っていません。\r");
  EXPECT_EQ(UnlhaErrorText(32790), "ERROR_HEADER_CRC\r書庫のヘッダのチェックサムが\r合っていません。\r");
  EXPECT_EQ(UnlhaErrorText(32795), "ERROR_FILE_STYLE\r指定されたファイルは\r有効なLZH書庫ではありません。\r");
  EXPECT_EQ(UnlhaErrorText(32813), "ERROR_EOF\r書庫のデータが欠落しています。\r");
  EXPECT_EQ(UnlhaErrorText(32819), "ERROR_NO_DEVICE\rデバイスが見つかりません。\r");
  // A gap inside the range of codes. This and the codes outside the range give an empty text, for
  // which RunUnlha shows the number instead.
  EXPECT_EQ(UnlhaErrorText(32785), "");
  EXPECT_EQ(UnlhaErrorText(1), "");
  EXPECT_EQ(UnlhaErrorText(32820), "");
  // Goes through the 47 codes from 32773 to 32819 and leaves out the gap, so a missing or shifted
  // entry is found by its number.
  for (int code = 32773; code <= 32819; ++code) {
    if (code == 32785) continue;
    std::string t = UnlhaErrorText(code);
    // rfind with position 0 tests whether the text starts with the word. PASSWORD_FILE is accepted
    // as the one beginning without ERROR_.
    EXPECT_TRUE(t.rfind("ERROR_", 0) == 0 || t.rfind("PASSWORD_FILE", 0) == 0) << code;
  }
}

}  // namespace
}  // namespace mirn::lha
