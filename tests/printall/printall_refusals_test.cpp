// Print-all over tables cut inside or just past their header and over a
// project whose "MirnData.Lzh" is a folder or a link: refused with a
// message naming the table or the entry, nothing printed, the project
// folder as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "printall/print_run.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn {
namespace {

namespace fs = std::filesystem;

class PrintAllRefusals : public ::testing::Test {
 protected:
  // A copy of a fixture project under its own folder name.
  std::string Project(const std::string& fixture) {
    const std::string to = dir_ / fixture;
    fs::copy(test::WrittenFixtures("printall-projects") + "/" + fixture, to, fs::copy_options::recursive);
    return to;
  }
  static PrintAllInput Input(const std::string& name, const std::string& folder) {
    PrintAllInput in;
    in.rows.resize(21);
    in.rows[1] = {name, folder + "/"};
    in.miscNames = {"雑１", "雑２", "雑３"};
    return in;
  }
  RunOutcome Run(const PrintAllInput& in) {
    return RunPrintAll(in, [&](const TProjectListRec&, const TPrintDataRec&) { printed_ = true; }, &trace_);
  }

  test::TempDir dir_;
  RunTrace trace_;
  bool printed_ = false;
};

std::uint16_t U16(const Bytes& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); }

// The loose project's name table: a header of 6,144 bytes (the word at 2)
// and four blocks of 4 KiB (block count at 0x0C, size in KiB at 5), 22,528
// bytes in all. Cut inside the header, just past it and inside a block, the
// run stops at the table naming it; its rows are never merged.
TEST_F(PrintAllRefusals, ATableCutInsideOrJustPastItsHeaderIsRefusedNamingIt) {
  const Bytes name = test::ReadBytes(test::WrittenFixtures("printall-projects") + "/Loose/Name.DB");
  ASSERT_EQ(name.size(), 22528u);
  ASSERT_EQ(U16(name, 2), 6144);
  ASSERT_EQ(6144u + U16(name, 0x0C) * name[5] * 1024u, 22528u);
  const Bytes level = test::ReadBytes(test::WrittenFixtures("printall-projects") + "/Loose/ﾚﾍﾞﾙ2.DB");
  const std::size_t levelNeed = U16(level, 2) + std::size_t{U16(level, 0x0C)} * level[5] * 1024u;
  ASSERT_EQ(level.size(), levelNeed);
  const struct {
    const char* table;
    std::size_t cut, need;
  } cases[] = {
      {"Name.DB", 3710, 22528},  {"Name.DB", 6153, 22528}, {"Name.DB", 6144, 22528}, {"Name.DB", 22527, 22528},
      {"ﾚﾍﾞﾙ2.DB", U16(level, 2) + 9u, levelNeed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " cut to " + std::to_string(c.cut));
    const std::string project = Project("Loose");
    const Bytes whole = test::ReadBytes(project + "/" + c.table);
    test::WriteBytes(project + "/" + c.table, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.cut)));
    printed_ = false;
    test::ScopedDialogs dialogs;
    dialogs->Expect({DialogResult::Yes, std::nullopt, DialogKind::Error, DialogButtons::YesOnly, std::nullopt, false});
    EXPECT_EQ(Run(Input("ルーズ物件", project)), RunOutcome::TableError);
    EXPECT_FALSE(printed_);
    ASSERT_EQ(dialogs->Shown().size(), 1u);
    const std::string text = dialogs->Shown()[0].request.text;
    EXPECT_EQ(text.rfind(std::string(kTableOpenError).append("\r\r物件 No.001 ［ルーズ物件］ ") + c.table + "\r\r", 0), 0u)
        << text;
    EXPECT_NE(text.find(std::string(c.table) + " は壊れています（ファイルが " + std::to_string(c.cut) +
                        " バイトしかありません。表の見出しでは " + std::to_string(c.need) + " バイトです）"),
              std::string::npos)
        << text;
    fs::remove_all(project);
  }
}

// "MirnData.Lzh" replaced by a folder or by a link (to the archive of
// another project): refused naming the entry, as the main window's open
// refuses it, and the loose tables beside it are not taken in its place.
TEST_F(PrintAllRefusals, AnArchiveThatIsAFolderOrALinkIsRefusedNamingIt) {
  const std::string elsewhere = Project("Arc") + "/MirnData.Lzh";
  for (const std::string kind : {"フォルダ", "リンク"}) {
    SCOPED_TRACE(kind);
    const std::string project = Project("Loose");
    if (kind == "フォルダ") {
      fs::create_directories(project + "/MirnData.Lzh/inner");
    } else {
      fs::create_symlink(elsewhere, project + "/MirnData.Lzh");
    }
    printed_ = false;
    test::ScopedDialogs dialogs;
    dialogs->Expect({DialogResult::Ok,
                     "物件 No.001 ［ルーズ物件］の\r\r「MirnData.Lzh」がファイルではなく" + kind + "になっています。\r\r",
                     DialogKind::Error, DialogButtons::Ok, std::nullopt, true});
    EXPECT_EQ(Run(Input("ルーズ物件", project)), RunOutcome::Refused);
    EXPECT_FALSE(printed_);
    EXPECT_TRUE(trace_.merged.levels.empty());
    EXPECT_EQ(files::KindOf(project + "/MirnData.Lzh"),
              kind == "フォルダ" ? files::EntryKind::Folder : files::EntryKind::Link);
    fs::remove_all(project);
  }
}

}  // namespace
}  // namespace mirn
