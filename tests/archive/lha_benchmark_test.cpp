// Pack and unpack speed of a 50 MB project-like folder, with lhasa unpacking
// the same archive for comparison. Prints the figures; labelled slow.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "archive/archive_test_support.h"
#include "platform/files.h"
#include "platform/lha_command.h"
#include "support/test_support.h"

namespace mirn::lha {
namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

TEST(LhaBenchmark, PackAndUnpackFiftyMegabytes) {
  test::TempDir dir;
  std::map<std::string, Bytes> contents;
  std::size_t total = 0;
  for (int i = 0; total < 50u * 1024 * 1024; ++i) {
    std::size_t size = (i % 5 == 4) ? 200000 : 1500000 + 37000 * static_cast<std::size_t>(i % 7);
    Bytes d = (i % 5 == 4) ? test::RandomData(size, static_cast<std::uint32_t>(i))
                           : test::MrnLikeData(size, static_cast<std::uint32_t>(i));
    total += d.size();
    contents["Fsz" + std::to_string(i) + ".mrn"] = std::move(d);
  }
  test::WriteFolder(dir / "src", contents, 1700000000);
  const std::string arc = dir / "src/MirnData.Lzh";

  auto t0 = std::chrono::steady_clock::now();
  ASSERT_EQ(ExecuteCommand("A -m -n1 -gn1 \"" + arc + "\" \"" + dir.path() + "/src\\*.*\" "), kOk);
  double pack = Seconds(t0);
  t0 = std::chrono::steady_clock::now();
  ASSERT_EQ(ExecuteCommand("E -m -n1 -gn1 \"" + arc + "\" \"" + dir.path() + "/out\\\""), kOk);
  double unpack = Seconds(t0);
  EXPECT_EQ(test::ReadFolder(dir / "out"), contents);
  double archiveMb = static_cast<double>(*files::FileSize(arc)) / 1048576.0;
  double mb = static_cast<double>(total) / 1048576.0;
  std::printf("folder %.1f MB in %zu files, archive %.1f MB (%.1f%%)\n", mb, contents.size(), archiveMb,
              100.0 * archiveMb / mb);
  std::printf("pack   %.2f s (%.1f MB/s)\n", pack, mb / pack);
  std::printf("unpack %.2f s (%.1f MB/s)\n", unpack, mb / unpack);
  if (test::HaveTool("lhasa")) {
    files::CreateFolder(dir / "lhasa");
    t0 = std::chrono::steady_clock::now();
    std::string out;
    ASSERT_EQ(test::RunProcess({"lhasa", "xfqw=" + dir / "lhasa", arc}, &out, test::ToolIn(dir.path())), 0) << out;
    double lhasa = Seconds(t0);
    std::printf("lhasa unpack %.2f s (%.1f MB/s)\n", lhasa, mb / lhasa);
  }
}

}  // namespace
}  // namespace mirn::lha
