#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/lha_archive.h"
#include "support/test_support.h"

namespace mirn {
namespace {

// The compressed sample holds every file of the loose one, stored (-lh0-)
// with level-2 headers, next to the name file alone.
TEST(SampleProjects, CompressedCopyHoldsTheLooseProjectFileForFile) {
  test::TempDir loose, packed;
  test::RunFixtureWriter({"project-multi", loose.path()});
  test::RunFixtureWriter({"project-multi-lzh", packed.path()});

  std::vector<std::string> top;
  for (const auto& e : files::ListFiles(packed.path())) top.push_back(e.name);
  EXPECT_EQ(top, (std::vector<std::string>{"MirnData.Lzh", "物件名.Txt"}));

  Bytes archive = test::ReadBytes(packed / "MirnData.Lzh");
  lha::Listing listing = lha::ReadListing(archive);
  ASSERT_EQ(listing.result, lha::kOk) << listing.detail;
  auto looseFiles = files::ListFiles(loose.path());
  ASSERT_EQ(listing.members.size(), looseFiles.size());
  for (const auto& m : listing.members) {
    SCOPED_TRACE(m.FileName());
    EXPECT_EQ(m.methodId, "-lh0-");
    EXPECT_EQ(m.level, 2);
    Bytes data;
    ASSERT_EQ(lha::ExtractData(archive, m, data), lha::kOk);
    EXPECT_EQ(data, test::ReadBytes(loose / m.FileName()));
  }
}

// The shipped sample is the fixture writer's multi-floor project, file for file.
TEST(SampleProjects, ShippedSampleMatchesTheFixtureWriter) {
  test::TempDir fresh;
  test::RunFixtureWriter({"project-multi", fresh.path()});
  const std::string shipped = files::Join(test::SourceDir(), "examples/サンプル物件");
  auto want = files::ListFiles(fresh.path());
  auto have = files::ListFiles(shipped);
  ASSERT_EQ(have.size(), want.size());
  for (const auto& e : want) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(test::ReadBytes(files::Join(shipped, e.name)), test::ReadBytes(fresh / e.name));
  }
}

}  // namespace
}  // namespace mirn
