// Damaged Paradox tables: the table library trusts a file's header, so a
// damaged one can overrun its buffers or loop. The read survives, and a
// table it cannot take back is reported by its path.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include "printall/work_tables.h"
#include "support/test_support.h"

namespace mirn {
namespace {

// CPU seconds of the child processes this one has waited for.
double ChildCpuSeconds() {
  rusage u{};
  ::getrusage(RUSAGE_CHILDREN, &u);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(u.ru_utime) + seconds(u.ru_stime);
}

TEST(PrintAllDamagedTables, AHeaderThatOverrunsTheLibraryIsReportedByItsPath) {
  const std::string src = test::WrittenFixtures("printall-tables") + "/Name.DB";
  const Bytes orig = test::ReadBytes(src);
  ASSERT_GT(orig.size(), 0x60u);
  {
    std::string error;
    ASSERT_TRUE(ReadWorkTable(src, NameTableFields(), &error)) << error;
  }
  struct Case {
    const char* what;
    std::size_t offset;
    std::uint8_t value;
    const char* detail;  // refused before the library reads it, when given
  };
  const Case cases[] = {
      // 0x58 + 2 x 65,515 descriptors cannot lie in the header.
      {"field count's high byte (0x22) set: 235 fields read as 65,515", 0x22, 0xFF, "項目数 65515"},
      {"header word at 0x5C set", 0x5C, 0xFF, nullptr},
  };
  test::TempDir dir;
  const std::string path = dir / "Name.DB";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes damaged = orig;
    damaged[c.offset] = c.value;
    test::WriteBytes(path, damaged);
    std::string error;
    const double before = ChildCpuSeconds();
    EXPECT_FALSE(ReadWorkTable(path, NameTableFields(), &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    if (c.detail) {
      EXPECT_NE(error.find(c.detail), std::string::npos) << error;
    }
    // The library runs in a child stopped after 3 CPU seconds (4 at most);
    // one that looped on would run until the clock stopped it.
    EXPECT_LT(ChildCpuSeconds() - before, 12.0);
  }
}

TEST(PrintAllDamagedTables, CutTablesAreReadOrRefusedByTheirPath) {
  const std::string src = test::WrittenFixtures("printall-tables") + "/ﾚﾍﾞﾙ2.DB";
  const Bytes orig = test::ReadBytes(src);
  test::TempDir dir;
  const std::string path = dir / "ﾚﾍﾞﾙ2.DB";
  for (std::size_t cut : {std::size_t{0}, std::size_t{0x20}, std::size_t{0x58}, orig.size() / 2, orig.size() - 1}) {
    SCOPED_TRACE(cut);
    test::WriteBytes(path, Bytes(orig.begin(), orig.begin() + static_cast<std::ptrdiff_t>(cut)));
    std::string error;
    auto table = ReadWorkTable(path, LevelTableFields(), &error);
    if (!table) {
      EXPECT_NE(error.find(path), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace mirn
