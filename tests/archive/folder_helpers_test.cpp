// The working-folder protocol: copying, packing and unpacking a project,
// unsaved-change checks, deleting folders, and the progress they show.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "archive/archive_test_support.h"
#include "core/folder_helpers.h"
#include "platform/files.h"
#include "platform/lha_archive.h"
#include "platform/lha_command.h"
#include "platform/progress_window.h"
#include "platform/scripted_dialogs.h"
#include "support/test_support.h"

namespace mirn {
namespace {

using test::TempDir;

// Two fixed times 100 seconds apart, so a test can tell a time that was carried over from one made
// by the copy itself.
constexpr std::int64_t kOld = 1600000000;
constexpr std::int64_t kNew = 1600000100;

// Records every progress window: its texts and form, the gauge's maximum and
// its last position, and whether it was closed.
class RecordingProgress : public ProgressService {
 public:
  struct Window {
    ProgressRequest request;
    // Stays -1 until SetMaximum is called, so a gauge that was never set up differs from one set
    // to 0.
    std::int64_t maximum = -1;
    std::int64_t position = 0;
    bool closed = false;
  };
  // In order of opening. Entries stay after their window has closed, so a test can look at them
  // once the call under test has returned.
  std::vector<Window> windows;
  int mainRepaints = 0;

  // The caller owns the returned view, and its destruction is what marks the window as closed. The
  // new entry holds a copy of the request with the other fields at their defaults.
  std::unique_ptr<ProgressView> Open(const ProgressRequest& r) override {
    windows.push_back({r});
    return std::make_unique<View>(this, windows.size() - 1);
  }
  void RepaintMainWindow() override { ++mainRepaints; }

 private:
  // Refers to its entry by index, not by pointer: opening another window may make the vector move
  // its entries while this view is still alive.
  struct View : ProgressView {
    View(RecordingProgress* o, std::size_t i) : owner(o), index(i) {}
    ~View() override { owner->windows[index].closed = true; }
    void SetMaximum(std::int64_t t) override { owner->windows[index].maximum = t; }
    void SetProgress(std::int64_t v) override { owner->windows[index].position = v; }
    RecordingProgress* owner;
    std::size_t index;
  };
};

// Installs the recording progress and the scripted dialogs as the program's services for the
// length of a test. Both are members, so they outlive the test body and are still there when
// TearDown takes them out.
class FolderHelpers : public ::testing::Test {
 public:
  void SetUp() override {
    SetProgressService(&progress);
    SetDialogService(&dialogs);
  }
  // Runs before the members are destroyed, so no service pointer is left to a dead object. The
  // archiver is cleared as well because some tests install a fake one.
  void TearDown() override {
    SetProgressService(nullptr);
    SetDialogService(nullptr);
    lha::SetArchiver(nullptr);
  }
  // The parent folder is made first, and the time is set last because writing the bytes changes
  // it.
  void Write(const std::string& path, const std::string& text, std::int64_t mtime) {
    files::CreateFolder(files::ParentFolder(path));
    test::WriteBytes(path, Bytes(text.begin(), text.end()));
    files::SetModificationTime(path, mtime);
  }
  // Visible files only, in the order ListFiles gives them. The expected lists rely on that order,
  // and a hidden leftover does not show up here.
  std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : files::ListFiles(folder))
      if (!e.hidden) out.push_back(e.name);
    return out;
  }
  // On POSIX a file without write permission can still be removed from a writable folder, so the
  // failed deletions these tests expect have to come from the program refusing, not from the
  // system.
  static void MakeReadOnly(const std::string& path) { ::chmod(path.c_str(), 0444); }

  TempDir dir;
  RecordingProgress progress;
  ScriptedDialogs dialogs;
};

// A unit is left only when the value exceeds 1024, so 1024 stays in bytes while 1025 / 1024 =
// 1.00098 is shown as 1.001 KB. In the same way 1000 MB stays as it is and 1536 MB becomes 1.5 GB.
TEST(SizeText, UnitsAndRounding) {
  struct Row {
    double bytes;
    const char* text;
  } rows[] = {
      {0, "0 Byte"},
      {1023, "1023 Byte"},
      {1024, "1024 Byte"},
      {1025, "1.001 KB"},
      {1536.0 * 1024 * 1024, "1.5 GB"},
      {1000.0 * 1024 * 1024, "1000 MB"},
      {5.0 * 1024 * 1024 * 1024 * 1024, "5"},  // beyond GB no unit follows
  };
  for (const auto& r : rows) EXPECT_EQ(SizeTextOf(r.bytes), r.text) << r.bytes;
  // This text depends on the machine, so the test only looks for the space between number and
  // unit.
  EXPECT_NE(SizeText("/").find(' '), std::string::npos);
}

TEST(PathHelpers, SeparatorsAndNamesOnDisk) {
  EXPECT_EQ(StripBackslash("C:\\"), "C:");
  EXPECT_EQ(StripBackslash("/work/x/"), "/work/x");
  EXPECT_EQ(StripBackslash(""), "");
  EXPECT_EQ(StripBackslash("物件\\表"), "物件\\表");  // UTF-8 text: no byte of 表 is a separator
  // A path written with slashes gets a slash, and one that already ends in a separator is left as
  // it is.
  EXPECT_EQ(AddBackslash("/work/x"), "/work/x/");
  EXPECT_EQ(AddBackslash("C:\\"), "C:\\");
  EXPECT_EQ(AddBackslash(""), "");

  TempDir dir;
  files::CreateFolder(dir / "Proj/Tmp");
  test::WriteBytes(dir / "Proj/Bukken.MRN", Bytes{1});
  test::WriteBytes(dir / "Proj/.hidden", Bytes{1});
  // Both path functions return the letter case found on disk. A path that does not exist comes
  // back unchanged, backslash included.
  EXPECT_EQ(ShortPath(dir / "proj/TMP"), dir / "Proj/Tmp");
  EXPECT_EQ(ShortPath(dir / "none\\x"), dir / "none\\x");
  EXPECT_EQ(LongPath(dir / "PROJ/bukken.mrn"), dir / "Proj/Bukken.MRN");
  // With attribute 0 neither the hidden file nor the folder Tmp is returned, though the pattern
  // covers them; the flags in the next calls bring them in.
  EXPECT_EQ(FindFileName(dir / "Proj/*.*", 0), "Bukken.MRN");
  EXPECT_EQ(FindFileName(dir / "Proj/*", faHidden), ".hidden");
  EXPECT_EQ(FindFileName(dir / "Proj/T*", 0), "");
  EXPECT_EQ(FindFileName(dir / "Proj/T*", faDirectory), "Tmp");
  // Three levels of this path do not exist, yet a free size is still expected, so a target can be
  // measured before it is created.
  EXPECT_GT(DiskFreeSpace(dir / "Proj/not/yet/there"), 0.0);
}

TEST_F(FolderHelpers, DeleteFolderTreeRemovesEverythingButNeverFollowsLinks) {
  Write(dir / "tree/a.mrn", "a", kOld);
  Write(dir / "tree/.hidden", "h", kOld);
  Write(dir / "tree/sub/deeper/b.mrn", "b", kOld);
  Write(dir / "outside/keep.mrn", "k", kOld);
  // The link itself has to go. Following it would delete outside/keep.mrn, and leaving it would
  // keep tree from being removed.
  std::filesystem::create_directory_symlink(dir / "outside", dir / "tree/link");
  EXPECT_TRUE(DeleteFolderTree(dir / "tree/"));
  EXPECT_FALSE(files::Exists(dir / "tree"));
  EXPECT_TRUE(files::FileExists(dir / "outside/keep.mrn"));
  // A folder that is not there counts as deleted, unlike in DeleteTempFolder.
  EXPECT_TRUE(DeleteFolderTree(dir / "missing"));
}

// The names put one sub-folder before the locked file and one after it in name order. The later
// one, z_sub, shows that the visit goes on after the failure, although the call as a whole returns
// false.
TEST_F(FolderHelpers, DeleteFolderTreeWithAReadOnlyFileFailsAndKeepsTheFolder) {
  Write(dir / "tree/a_sub/x.mrn", "x", kOld);
  Write(dir / "tree/b_locked.mrn", "r", kOld);
  Write(dir / "tree/c.mrn", "c", kOld);
  Write(dir / "tree/z_sub/y.mrn", "y", kOld);
  MakeReadOnly(dir / "tree/b_locked.mrn");
  EXPECT_FALSE(DeleteFolderTree(dir / "tree"));
  EXPECT_TRUE(files::FileExists(dir / "tree/b_locked.mrn"));
  EXPECT_FALSE(files::Exists(dir / "tree/z_sub"));  // sub-folders are still visited
}

// Each row builds two equal folders, changes only the working one through its setup, and compares.
// The rows together say that bytes decide and times do not, apart from files whose stamp still
// matches the one taken at opening.
TEST_F(FolderHelpers, UnsavedChangesByContent) {
  // Work and save folders start with A.mrn "a" and RangeMaxNew.mrn "r"; no
  // file was rewritten by opening the project.
  struct Row {
    const char* name;
    // Receives the fixture for its Write, the path of the working folder, and the stamps that will
    // be passed as those taken at opening.
    std::function<void(FolderHelpers&, const std::string&, files::FolderStamps&)> setup;
    bool unchanged;
  } rows[] = {
      {"same bytes", [](auto&, auto&, auto&) {}, true},
      {"same bytes, newer time", [](auto& t, auto& w, auto&) { t.Write(w + "/A.mrn", "a", kNew); }, true},
      {"other bytes, older time", [](auto& t, auto& w, auto&) { t.Write(w + "/A.mrn", "b", kOld - 50); }, false},
      {"other bytes, same second", [](auto& t, auto& w, auto&) { t.Write(w + "/A.mrn", "b", kOld); }, false},
      {"missing from the save folder", [](auto& t, auto& w, auto&) { t.Write(w + "/New.mrn", "n", kOld); }, false},
      {"input defaults edited", [](auto& t, auto& w, auto&) { t.Write(w + "/RangeMaxNew.mrn", "R", kOld); }, false},
      {"file deleted from the work folder", [](auto&, auto& w, auto&) { files::DeleteFile(w + "/A.mrn"); }, false},
      {"as opening rewrote it",
       [](auto& t, auto& w, auto& opening) {
         // The bytes now differ from the save folder. Only the stamp, taken after this write,
         // makes the row count as unchanged; a stamp taken before it would describe the old bytes.
         t.Write(w + "/RangeMaxNew.mrn", "R", kOld);
         opening["RangeMaxNew.mrn"] = *files::StampOf(w + "/RangeMaxNew.mrn");
       },
       true},
      {"edited after opening rewrote it",
       [](auto& t, auto& w, auto& opening) {
         t.Write(w + "/RangeMaxNew.mrn", "R", kOld);
         opening["RangeMaxNew.mrn"] = *files::StampOf(w + "/RangeMaxNew.mrn");
         // Same length and same set time as the stamped "R", so size and seconds alone cannot
         // reveal this edit. The row demands that it is still found.
         t.Write(w + "/RangeMaxNew.mrn", "S", kOld);
       },
       false},
      {"the archive copy of a compressed save", [](auto& t, auto& w, auto&) { t.Write(w + "/MirnData.Lzh", "z", kOld); },
       true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // Fresh folders for every row, since the setups leave edited and deleted files behind.
    TempDir d;
    std::string work = d / "Tmp";
    std::string save = d / "Save";
    for (const std::string& f : {work, save}) {
      Write(f + "/A.mrn", "a", kOld);
      Write(f + "/RangeMaxNew.mrn", "r", kOld);
    }
    files::FolderStamps opening;
    r.setup(*this, work, opening);
    // WorkFolderChanged returns true when nothing needs saving, the reverse of what its name
    // suggests. Callers have to read false as "there are unsaved changes".
    EXPECT_EQ(WorkFolderChanged(work, save, opening), r.unchanged);
  }
  // The first window belongs to the row "same bytes": two files of one byte each, so the gauge has
  // a maximum of 2 and has run to its end.
  ASSERT_FALSE(progress.windows.empty());
  EXPECT_EQ(progress.windows[0].request.firstText, "デ ー タ を チ ェ ッ ク 中 で す");
  EXPECT_EQ(progress.windows[0].request.secondText, "し ば ら く お 待 ち 下 さ い");
  EXPECT_EQ(progress.windows[0].maximum, 2);
  EXPECT_EQ(progress.windows[0].position, 2);
  EXPECT_TRUE(progress.windows[0].closed);
  // A missing save folder is created on the way.
  TempDir d;
  Write(d / "Tmp/A.mrn", "a", kOld);
  // False because A.mrn has no counterpart in the folder that was just created.
  EXPECT_FALSE(WorkFolderChanged(d / "Tmp", d / "New/Save", {}));
  EXPECT_TRUE(files::FolderExists(d / "New/Save"));
}

// As with WorkFolderChanged, true means that the archive matches the working folder and false that
// a save is needed. The steps change one thing at a time and build on the files left by the step
// before.
TEST_F(FolderHelpers, ArchiveOutdatedComparesEveryFileWithItsMember) {
  std::string work = dir / "Tmp";
  std::string save = dir / "Proj";
  files::CreateFolder(work);
  files::CreateFolder(save);
  EXPECT_TRUE(ArchiveOutdated(work, save, {})) << "an empty working folder has nothing to save";
  Write(work + "/A.mrn", "abc", kOld);
  EXPECT_FALSE(ArchiveOutdated(work, save, {})) << "no archive";
  // Packed as A.MRN while the working folder has A.mrn, so the comparison has to find the member
  // without regard to letter case.
  Write(dir / "packed/A.MRN", "abc", kOld);
  // Packed from a separate folder so that the archive's content stays fixed while the working
  // folder is changed below.
  ASSERT_EQ(lha::AddToArchive(save + "/MirnData.Lzh", dir / "packed", "*.*"), lha::kOk);
  EXPECT_TRUE(ArchiveOutdated(work, save, {}));
  Write(work + "/A.mrn", "abc", kNew + 1000);
  EXPECT_TRUE(ArchiveOutdated(work, save, {})) << "a newer time alone is no change";
  Write(work + "/A.mrn", "abd", kOld);
  EXPECT_FALSE(ArchiveOutdated(work, save, {})) << "same size and time, other bytes";
  Write(work + "/A.mrn", "abc", kOld);
  Write(work + "/RangeMaxNew.mrn", "r", kOld);
  EXPECT_FALSE(ArchiveOutdated(work, save, {})) << "no file is left out here";
  // With this stamp the file is passed over although the archive has no member for it.
  files::FolderStamps opened{{"RangeMaxNew.mrn", *files::StampOf(work + "/RangeMaxNew.mrn")}};
  EXPECT_TRUE(ArchiveOutdated(work, save, opened)) << "as opening wrote it";
  Write(save + "/MirnData.Lzh", "not an archive", kOld);
  EXPECT_FALSE(ArchiveOutdated(work, save, opened)) << "a damaged archive holds nothing";
}

// Mode 2 saves the working folder into the project. Files of the project that the working folder
// lacks are removed, and so are the archives on both sides, because an archive left next to newer
// loose files would hold older data.
TEST_F(FolderHelpers, PlainSaveLeavesOnlyTheLooseFilesOfTheWorkingFolder) {
  std::string work = dir / "Proj/Tmp";
  std::string proj = dir / "Proj";
  Write(work + "/物件名.Txt", "name", kNew);
  Write(work + "/A.mrn", "a", kNew);
  // This copy must not reach the project, or the plain save would end with an archive again.
  Write(work + "/MirnData.Lzh", "old archive copy", kOld);
  Write(work + "/.dot", "hidden", kOld);
  Write(proj + "/MirnData.Lzh", "archive", kOld);
  Write(proj + "/Extra.mrn", "extra", kOld);
  ASSERT_TRUE(SyncProjectFolder(work, proj, 2));
  // Extra.mrn and the old archive are gone. The folder Tmp inside the project is not listed, since
  // Names gives files only.
  EXPECT_EQ(Names(proj), (std::vector<std::string>{"A.mrn", "物件名.Txt"}));
  EXPECT_FALSE(files::Exists(work + "/MirnData.Lzh"));
  EXPECT_FALSE(files::Exists(proj + "/.dot"));
  // The copy keeps the time of its source.
  EXPECT_EQ(files::ModificationTime(proj + "/A.mrn"), kNew);
  EXPECT_EQ(progress.windows.back().request.firstText, "デ ー タ を 保 存 中 で す");
  // True means no unsaved change is left once the save is done.
  EXPECT_TRUE(WorkFolderChanged(work, proj, {}));
}

TEST_F(FolderHelpers, LoadAndCopyModes) {
  std::string proj = dir / "Proj";
  Write(proj + "/物件名.Txt", "name", kOld);
  Write(proj + "/A.mrn", "a", kOld);
  Write(proj + "/MirnData.Lzh", "archive", kOld);
  // Load: a new hidden working folder; the source keeps its archive, the copy loses it.
  ASSERT_TRUE(SyncProjectFolder(proj, proj + "/Tmp", 1));
  // Mode 1 hides the folder it creates; mode 3 below does not hide its target.
  EXPECT_TRUE(IsFolderHidden(proj + "/Tmp"));
  EXPECT_EQ(Names(proj + "/Tmp"), (std::vector<std::string>{"A.mrn", "物件名.Txt"}));
  EXPECT_TRUE(files::FileExists(proj + "/MirnData.Lzh"));
  // Copy: the archive comes along; a file with other bytes is replaced however new it is.
  Write(dir / "Copy/A.mrn", "newer", kNew);
  ASSERT_TRUE(SyncProjectFolder(proj, dir / "Copy", 3));
  EXPECT_EQ(Names(dir / "Copy"), (std::vector<std::string>{"A.mrn", "MirnData.Lzh", "物件名.Txt"}));
  // The longer file with the later time was replaced, bytes and time both, so a copy does not
  // depend on which side is newer.
  EXPECT_EQ(test::ReadBytes(dir / "Copy/A.mrn"), (Bytes{'a'}));
  EXPECT_EQ(files::ModificationTime(dir / "Copy/A.mrn"), kOld);
  EXPECT_FALSE(IsFolderHidden(dir / "Copy"));
  EXPECT_EQ(progress.windows[0].request.firstText, "デ ー タ を 読 込 中 で す");
  EXPECT_EQ(progress.windows[1].request.firstText, "物 件 を 複 写 中 で す");
}

// A save removes project files that the source lacks. If a missing working folder passed for an
// empty one, that rule would delete the whole project, so the call has to fail before it removes a
// file.
TEST_F(FolderHelpers, SyncFromAMissingSourceDeletesNothing) {
  Write(dir / "Proj/A.mrn", "a", kOld);
  Write(dir / "Proj/MirnData.Lzh", "z", kOld);
  EXPECT_FALSE(SyncProjectFolder(dir / "Proj/Tmp", dir / "Proj", 2));
  EXPECT_EQ(Names(dir / "Proj"), (std::vector<std::string>{"A.mrn", "MirnData.Lzh"}));
}

// The folder B.mrn blocks the second of three files. A.mrn, which comes before it, must not remain
// in the target either, so the save is all or nothing, and the archives may be deleted only after
// every copy has succeeded.
TEST_F(FolderHelpers, AFailedCopyLeavesTheTargetAndTheArchivesAsTheyWere) {
  Write(dir / "Tmp/A.mrn", "a", kNew);
  Write(dir / "Tmp/B.mrn", "b", kNew);
  Write(dir / "Tmp/C.mrn", "c", kNew);
  files::CreateFolder(dir / "Proj/B.mrn");  // an old folder where a file must go
  files::SetModificationTime(dir / "Proj/B.mrn", kOld);
  Write(dir / "Tmp/MirnData.Lzh", "z", kOld);
  Write(dir / "Proj/MirnData.Lzh", "z", kOld);
  EXPECT_FALSE(SyncProjectFolder(dir / "Tmp", dir / "Proj", 2));
  EXPECT_FALSE(files::FileExists(dir / "Proj/A.mrn"));
  EXPECT_FALSE(files::FileExists(dir / "Proj/C.mrn"));
  EXPECT_TRUE(files::FolderExists(dir / "Proj/B.mrn"));
  EXPECT_TRUE(files::FileExists(dir / "Proj/MirnData.Lzh"));
  EXPECT_TRUE(files::FileExists(dir / "Tmp/MirnData.Lzh"));
}

// Follows a project through a compressed save (mode 2) and an opening (mode 1), then makes one
// edit. The same PackProjectFolder does both directions, with source and target given in that
// order.
TEST_F(FolderHelpers, CompressedSaveThenOpenKeepsFilesAndTimes) {
  std::string work = dir / "Prog/Tmp";
  std::string proj = dir / "物件A";
  Write(work + "/物件名.Txt", "物件A", kOld);
  Write(work + "/Bukken.mrn", std::string(1436, '\0'), kOld);
  // Has its own time, so the check after unpacking shows that each file gets back its own and not
  // one shared time.
  Write(work + "/根切地業均しｺﾝ.csv", "1,2", kNew);
  Write(proj + "/Old.mrn", "loose file of an earlier plain save", kOld);
  ASSERT_TRUE(PackProjectFolder(work, proj, 2));
  // The loose file of the earlier save is gone, and 物件名.Txt stays readable beside the archive
  // without unpacking.
  EXPECT_EQ(Names(proj), (std::vector<std::string>{"MirnData.Lzh", "物件名.Txt"}));
  EXPECT_TRUE(files::FileExists(work + "/MirnData.Lzh"));
  EXPECT_EQ(progress.windows[0].request.firstText, "デ ー タ を 圧 縮 保 存 中 で す");
  EXPECT_FALSE(progress.windows[0].request.gaugeVisible);
  EXPECT_EQ(progress.windows[0].request.height, 90);
  // True means up to date. The working folder now also holds the archive copy, which has no member
  // of its own and is not counted as a difference.
  EXPECT_TRUE(ArchiveOutdated(work, proj, {}));

  ASSERT_TRUE(PackProjectFolder(proj, proj + "/Tmp", 1));
  EXPECT_TRUE(IsFolderHidden(proj + "/Tmp"));
  // The archive itself is not among the unpacked files.
  EXPECT_EQ(Names(proj + "/Tmp"), (std::vector<std::string>{"Bukken.mrn", "根切地業均しｺﾝ.csv", "物件名.Txt"}));
  EXPECT_EQ(files::ModificationTime(proj + "/Tmp/根切地業均しｺﾝ.csv"), kNew);
  EXPECT_EQ(files::ModificationTime(proj + "/Tmp/Bukken.mrn"), kOld);
  EXPECT_TRUE(ArchiveOutdated(proj + "/Tmp", proj, {})) << "an unpacked folder holds no change";
  // The same 1436 bytes in length but with other content, and a time later than the archive's.
  Write(proj + "/Tmp/Bukken.mrn", std::string(1436, '\1'), *files::ModificationTime(proj + "/MirnData.Lzh") + 5);
  EXPECT_FALSE(ArchiveOutdated(proj + "/Tmp", proj, {}));
}

// Stands in for the archiver and hands each command line to run. A test has to set run before the
// first command, as calling an empty std::function throws.
struct FakeArchiver : lha::Archiver {
  std::function<int(const std::string&)> run;
  void SetBackgroundMode(int) override {}
  int Run(const std::string& cmd, std::string&, std::size_t) override { return run(cmd); }
};

// A result of 0 is not enough for a save: the archive has to exist and be readable before the
// project is touched. Both attempts therefore return false and leave A.mrn, which a completed save
// would have removed.
TEST_F(FolderHelpers, CompressedSaveWithoutAGoodArchiveLeavesTheProjectAlone) {
  std::string work = dir / "Tmp";
  std::string proj = dir / "Proj";
  Write(work + "/物件名.Txt", "n", kNew);
  Write(proj + "/物件名.Txt", "n", kOld);
  Write(proj + "/A.mrn", "a", kOld);
  FakeArchiver fake;
  std::vector<std::string> commands;
  // Success reported, no archive made.
  fake.run = [&](const std::string& cmd) { commands.push_back(cmd); return 0; };
  lha::SetArchiver(&fake);
  EXPECT_FALSE(PackProjectFolder(work, proj, 2));
  // The archive is first made in the working folder, not in the project. The text is compared
  // exactly, with the backslash before each file name and the space at the end.
  EXPECT_EQ(commands.at(0), "A -m -n1 -gn1 \"" + work + "\\MirnData.Lzh\" \"" + work + "\\*.*\" ");
  EXPECT_EQ(Names(proj), (std::vector<std::string>{"A.mrn", "物件名.Txt"}));
  // Success reported, archive broken.
  fake.run = [&](const std::string&) { test::WriteBytes(work + "/MirnData.Lzh", Bytes{'-', 'l', 'h'}); return 0; };
  EXPECT_FALSE(PackProjectFolder(work, proj, 2));
  EXPECT_EQ(Names(proj), (std::vector<std::string>{"A.mrn", "物件名.Txt"}));
  // Counts with ListFiles because Names leaves hidden files out and would miss a hidden leftover.
  EXPECT_EQ(files::ListFiles(proj).size(), 2u) << "no staged archive left behind";
}

TEST_F(FolderHelpers, UnpackCommandAndDamagedArchiveMessage) {
  std::string proj = dir / "Proj";
  Write(proj + "/A.mrn", "abcabcabcabcabc", kOld);
  Write(proj + "/物件名.Txt", "n", kOld);
  ASSERT_EQ(lha::AddToArchive(proj + "/MirnData.Lzh", proj, "*.*"), lha::kOk);
  Bytes arc = test::ReadBytes(proj + "/MirnData.Lzh");
  lha::Listing l = lha::ReadListing(arc);
  // One flipped bit in the stored data CRC is enough, because the header's own CRC covers that
  // field too.
  arc[l.members[0].headerOffset + lha::kL2Crc] ^= 0x01;  // header CRC no longer matches
  test::WriteBytes(proj + "/MirnData.Lzh", arc);
  dialogs.Expect({DialogResult::Ok, "書庫「MirnData.Lzh」を展開できませんでした。\r\n書庫のヘッダのチェックサムが合っていません。",
                  DialogKind::Error, DialogButtons::Ok, std::nullopt, false});
  EXPECT_FALSE(PackProjectFolder(proj, proj + "/Tmp", 1));
  EXPECT_EQ(dialogs.Pending(), 0u);
  // The target folder is made before the archive is read, so it exists but stays empty after the
  // failure.
  EXPECT_TRUE(files::FolderExists(proj + "/Tmp"));
  EXPECT_TRUE(Names(proj + "/Tmp").empty());

  FakeArchiver fake;
  std::string command;
  fake.run = [&](const std::string& cmd) { command = cmd; return 0; };
  lha::SetArchiver(&fake);
  // The fake unpacks nothing and the call still returns true: for unpacking the result code alone
  // decides, unlike for packing.
  EXPECT_TRUE(PackProjectFolder(proj, proj + "/Tmp", 1));
  // The folder ends in a backslash right before the closing quote, so whatever splits this line
  // must not read the pair as an escaped quote.
  EXPECT_EQ(command, "E -m -n1 -gn1 \"" + proj + "\\MirnData.Lzh\" \"" + proj + "/Tmp\\\"");
}

TEST_F(FolderHelpers, DeleteTempFolderReportsAFileItCannotDelete) {
  // A missing folder gives false without opening a window.
  EXPECT_FALSE(DeleteTempFolder(dir / "none"));
  EXPECT_TRUE(progress.windows.empty());
  Write(dir / "Tmp/A.mrn", "aaaa", kOld);
  Write(dir / "Tmp/B.mrn", "bb", kOld);
  Write(dir / "Tmp/sub/C.mrn", "c", kOld);
  MakeReadOnly(dir / "Tmp/A.mrn");
  // The message has to be queued before the call, which shows it while it runs.
  dialogs.Expect({DialogResult::Ok, "テンポラリファイルの\r\r削除に失敗しました。\r\r", DialogKind::Error,
                  DialogButtons::Ok, std::nullopt, true});
  // A.mrn comes first and is locked, so B.mrn is not tried at all.
  EXPECT_FALSE(DeleteTempFolder(dir / "Tmp"));
  EXPECT_TRUE(files::FileExists(dir / "Tmp/A.mrn"));
  EXPECT_TRUE(files::FileExists(dir / "Tmp/B.mrn")) << "no deletion after the first failure";
  ::chmod((dir / "Tmp/A.mrn").c_str(), 0644);
  EXPECT_TRUE(DeleteTempFolder(dir / "Tmp"));
  EXPECT_FALSE(files::Exists(dir / "Tmp"));
  EXPECT_EQ(progress.windows.back().request.firstText, "テ ン ポ ラ リ フ ァ イ ル を 削 除 中 で す");
  // The gauge counts bytes of the files directly in the folder: 4 + 2 = 6. The one byte in sub is
  // deleted too but not counted.
  EXPECT_EQ(progress.windows.back().maximum, 6);
  EXPECT_TRUE(progress.windows.back().closed);
}

TEST_F(FolderHelpers, CopyNewerFilesAndDeleteFilesWithMasks) {
  Write(dir / "src/A.mrn", "a", kNew);
  Write(dir / "src/B.mrn", "b", kOld);
  Write(dir / "src/C.csv", "c", kNew);
  Write(dir / "dst/B.mrn", "newer but other bytes", kNew);
  // The target folder is not created here; a missing one makes the copy fail.
  EXPECT_FALSE(CopyNewerFiles(dir / "src/*.*", dir / "none", 1));
  EXPECT_TRUE(CopyNewerFiles(dir / "src/*.mrn", dir / "dst", 1));
  EXPECT_EQ(Names(dir / "dst"), (std::vector<std::string>{"A.mrn", "B.mrn"}));
  // The target had the later time and was still replaced, because the bytes differ. The function's
  // name tells only part of the rule.
  EXPECT_EQ(test::ReadBytes(dir / "dst/B.mrn"), (Bytes{'b'}));
  EXPECT_EQ(progress.windows.back().request.firstText, "フ ァ イ ル を コ ピ ー 中 で す");
  std::size_t windows = progress.windows.size();
  EXPECT_TRUE(DeleteFilesWithProgress(dir / "src/*.mrn", 0));
  EXPECT_EQ(progress.windows.size(), windows) << "no window without progress";
  EXPECT_EQ(Names(dir / "src"), (std::vector<std::string>{"C.csv"}));
  EXPECT_TRUE(DeleteFilesWithProgress(dir / "dst\\*.*", 1));
  EXPECT_EQ(progress.windows.back().request.firstText, "フ ァ イ ル を 削 除 中 で す");
  EXPECT_TRUE(Names(dir / "dst").empty());
}

// Runs the same situation through deleting and copying: one file fails, the later ones are left
// alone, and the gauge still reaches its maximum.
TEST_F(FolderHelpers, AFailureStopsLaterDeletionsAndCopiesWhileTheGaugeRunsToTheEnd) {
  Write(dir / "del/A.mrn", "aaaa", kOld);
  Write(dir / "del/B.mrn", "bb", kOld);
  Write(dir / "del/C.mrn", "c", kOld);
  MakeReadOnly(dir / "del/A.mrn");
  EXPECT_FALSE(DeleteFilesWithProgress(dir / "del/*.mrn", 1));
  EXPECT_EQ(Names(dir / "del"), (std::vector<std::string>{"A.mrn", "B.mrn", "C.mrn"}));
  // 4 + 2 + 1 = 7 bytes, the sum of all matching files, though none of them was deleted.
  EXPECT_EQ(progress.windows.back().maximum, 7);
  EXPECT_EQ(progress.windows.back().position, 7);

  Write(dir / "src/A.mrn", "aaaa", kNew);
  Write(dir / "src/B.mrn", "bb", kNew);
  Write(dir / "src/C.mrn", "c", kNew);
  files::CreateFolder(dir / "dst/B.mrn");  // an old folder where a file must go
  files::SetModificationTime(dir / "dst/B.mrn", kOld);
  EXPECT_FALSE(CopyNewerFiles(dir / "src/*.*", dir / "dst", 1));
  // Unlike SyncProjectFolder, this copy keeps what it had finished before the failure.
  EXPECT_TRUE(files::FileExists(dir / "dst/A.mrn"));
  EXPECT_FALSE(files::FileExists(dir / "dst/C.mrn"));
  EXPECT_EQ(progress.windows.back().maximum, 7);
  EXPECT_EQ(progress.windows.back().position, 7);
  EXPECT_TRUE(progress.windows.back().closed);
}

}  // namespace
}  // namespace mirn
