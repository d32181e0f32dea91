// Pack and unpack speed of a 50 MB project-like folder against the outside
// LHA tools: every member of an archive packed by jlha and of one packed by
// our writer is decoded and CRC-checked by our reader and by "lhasa t" in the
// same run. Prints the figures; labelled slow.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

#include "archive/archive_test_support.h"
#include "platform/files.h"
#include "platform/lha_archive.h"
#include "platform/lha_command.h"
#include "support/test_support.h"

namespace mirn::lha {
namespace {

// Builds a folder of generated files in memory, writes it to disk and packs it once with
// AddToArchive and, where jlha and java are present, once with jlha. Each archive then goes
// through the same steps: one untimed decode whose result must equal the generated contents, then
// the timed decodes in this process and, if lhasa is present, its timed test runs. The generators
// draw from fixed seeds, so the contents stay comparable between runs. Pack figures are only
// printed; the one speed limit checked is that of unpacking against lhasa.
const char kJlhaCp932[] = "JAVA_TOOL_OPTIONS=-Dlha.encoding=MS932";
constexpr int kRuns = 3;  // each timing is the best of this many

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Lines of CP932 text as in the printouts and CSV files of a project.
Bytes TextLikeData(std::size_t size, std::uint32_t seed) {
  static const char* const kWords[] = {"基礎梁", "ＦＧ１", "根切", "埋戻", "残土", "地中梁", "独立基礎", "布基礎",
                                       "捨てコン", "砕石", "割栗", "型枠", "鉄筋", "ｍ３", "ｍ２", "通り"};
  std::mt19937 rng(seed);
  std::string text;
  // The loop counts UTF-8 bytes, but CP932 needs two bytes where these kanji need three:
  // "根切,5.2500,残土," is 21 bytes here and 17 after conversion. The converted text therefore falls
  // short of size, and the resize below fills the rest with spaces.
  while (text.size() < size) {
    text += kWords[rng() % 16];
    text += ',';
    text += std::to_string(rng() % 100000 / 100.0).substr(0, 6);
    text += ',';
    text += kWords[rng() % 16];
    text += (rng() % 4 == 0) ? "\r\n" : ",";
  }
  std::string cp = ToCp932(text);
  cp.resize(size, ' ');
  return Bytes(cp.begin(), cp.end());
}

// Records with long runs of zeros between them, as in sparse .mrn files.
Bytes SparseData(std::size_t size, std::uint32_t seed) {
  Bytes out = test::MrnLikeData(size, seed);
  std::mt19937 rng(seed);
  for (std::size_t at = 0; at < size;) {
    // Each zero run is 4096 to 64095 bytes, cut off at the end of the buffer, and 2048 to 22047
    // bytes of the records are kept before the next one.
    std::size_t run = std::min<std::size_t>(size - at, 4096 + rng() % 60000);
    std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(at), run, 0);
    at += run + 2048 + rng() % 20000;
  }
  return out;
}

std::map<std::string, Bytes> MixedFolder() {
  std::map<std::string, Bytes> contents;
  std::size_t total = 0;
  auto add = [&](const std::string& name, Bytes data) {
    total += data.size();
    contents[name] = std::move(data);
  };
  // The seed runs on through both loops, so no two files share one. The product wraps at 32 bits
  // and spreads the small sizes over 512 to 12511 bytes: seed 1 gives 11761 + 512 = 12273.
  std::uint32_t seed = 1;
  // Hundreds of small record files.
  for (int i = 0; i < 400; ++i, ++seed)
    add("Rec" + std::to_string(i) + ".mrn", test::MrnLikeData(512 + (seed * 2654435761u) % 12000, seed));
  for (int i = 0; total < 50u * 1024 * 1024; ++i, ++seed) {
    // Sizes go from 1000000 to 1424000 bytes in nine steps. As 9 and 4 have no common factor, each
    // kind of data meets each size in turn, the random kind at half of it.
    std::size_t size = 1000000 + 53000 * static_cast<std::size_t>(i % 9);
    switch (i % 4) {
      case 0: add("Prt" + std::to_string(i) + ".csv", TextLikeData(size, seed)); break;
      case 1: add("Fsz" + std::to_string(i) + ".mrn", test::MrnLikeData(size, seed)); break;
      case 2: add("Ebz" + std::to_string(i) + ".mrn", SparseData(size, seed)); break;
      default: add("Img" + std::to_string(i) + ".bin", test::RandomData(size / 2, seed)); break;
    }
  }
  return contents;
}

// Decodes and CRC-checks every member as opening a project does; the
// contents when wanted.
double DecodeWithOurs(const std::string& arc, std::map<std::string, Bytes>* contents) {
  auto t0 = std::chrono::steady_clock::now();
  auto data = files::ReadFile(arc);
  // gtest's ASSERT macros need a void function, so failures are recorded with EXPECT and the 0
  // returned for an unreadable file cannot let the test pass.
  EXPECT_TRUE(data.has_value());
  if (!data) return 0;
  Listing l = ReadListing(*data);
  EXPECT_EQ(l.result, kOk) << l.detail;
  Bytes out;
  for (const auto& m : l.members) {
    EXPECT_EQ(ExtractData(*data, m, out), kOk) << m.FileName();
    if (contents) (*contents)[m.FileName()] = out;
  }
  return Seconds(t0);
}

double TestWithLhasa(const std::string& arc, const std::string& cwd) {
  // The time covers starting the process as well as its work, while DecodeWithOurs runs inside the
  // test and counts reading the file.
  auto t0 = std::chrono::steady_clock::now();
  std::string out;
  EXPECT_EQ(test::RunProcess({"lhasa", "tq", arc}, &out, test::ToolIn(cwd)), 0) << out;
  return Seconds(t0);
}

TEST(LhaBenchmark, UnpacksFasterThanLhasaAndPacksLikeJlha) {
  test::TempDir dir;
  const auto contents = MixedFolder();
  std::size_t total = 0;
  for (const auto& [name, data] : contents) total += data.size();
  test::WriteFolder(dir / "src", contents, 1700000000);
  const double mb = static_cast<double>(total) / 1048576.0;
  std::printf("folder %.1f MB in %zu files\n", mb, contents.size());

  struct Packed {
    std::string label;
    std::string path;
  };
  std::vector<Packed> archives;

  const std::string ours = dir / "ours.lzh";
  auto t0 = std::chrono::steady_clock::now();
  ASSERT_EQ(AddToArchive(ours, dir / "src", "*.*"), kOk);
  double packOurs = Seconds(t0);
  double sizeOurs = static_cast<double>(*files::FileSize(ours)) / 1048576.0;
  std::printf("pack ours  %.2f s (%.1f MB/s), %.2f MB (%.1f%%)\n", packOurs, mb / packOurs, sizeOurs,
              100.0 * sizeOurs / mb);
  archives.push_back({"ours", ours});

  if (test::HaveTool("jlha") && test::HaveTool("java")) {
    const std::string jl = dir / "jlha.lzh";
    std::vector<std::string> argv = {"jlha", "c2o5q", jl};
    for (const auto& [name, data] : contents) argv.push_back(name);
    // The clock is restarted here, after the argument list is built; the Java start-up still
    // counts in jlha's time.
    t0 = std::chrono::steady_clock::now();
    std::string out;
    ASSERT_EQ(test::RunProcess(argv, &out, test::ToolIn(dir / "src", kJlhaCp932)), 0) << out;
    double packJlha = Seconds(t0);
    double sizeJlha = static_cast<double>(*files::FileSize(jl)) / 1048576.0;
    std::printf("pack jlha  %.2f s (%.1f MB/s), %.2f MB (%.1f%%)\n", packJlha, mb / packJlha, sizeJlha,
                100.0 * sizeJlha / mb);
    std::printf("pack ours/jlha: time %.2f, size %.3f\n", packOurs / packJlha, sizeOurs / sizeJlha);
    archives.push_back({"jlha", jl});
  }

  for (const auto& a : archives) {
    SCOPED_TRACE(a.label);
    std::map<std::string, Bytes> unpacked;
    // Copying every member into the map would count in the time, so this run's time is dropped and
    // the timed ones below pass nullptr.
    DecodeWithOurs(a.path, &unpacked);
    EXPECT_TRUE(unpacked == contents);
    double best = 1e9;
    for (int i = 0; i < kRuns; ++i) best = std::min(best, DecodeWithOurs(a.path, nullptr));
    std::printf("%s archive: ours  %.3f s (%.1f MB/s)\n", a.label.c_str(), best, mb / best);
    if (!test::HaveTool("lhasa")) continue;
    double lhasa = 1e9;
    for (int i = 0; i < kRuns; ++i) lhasa = std::min(lhasa, TestWithLhasa(a.path, dir.path()));
    std::printf("%s archive: lhasa %.3f s (%.1f MB/s), ours/lhasa %.2f\n", a.label.c_str(), lhasa, mb / lhasa,
                best / lhasa);
    // Ours may take at most 80% of lhasa's time: 0.35 s against 0.50 s gives 0.70 and passes, 0.45
    // s gives 0.90 and fails.
    EXPECT_LE(best / lhasa, 0.8);
  }
}

}  // namespace
}  // namespace mirn::lha
