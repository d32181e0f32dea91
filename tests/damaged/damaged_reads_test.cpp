// The checks of the second pass one by one: section names that cannot be
// Shift-JIS, an archive whose end mark hides members and the archive's
// message, the opening-time check of entries that are folders, and the
// formula entries of the totals with counts of places beyond ±99,999 or a
// counts file of the wrong size, each total worked by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "app/project_entry_check.h"
#include "core/floor_table.h"
#include "core/project_header.h"
#include "lists/section_lists.h"
#include "lists/section_records.h"
#include "platform/files.h"
#include "platform/lha_archive.h"
#include "platform/lha_command.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"
#include "totals/totals_gathering.h"

namespace mirn::test {
namespace {

// A string[6] name: its length byte and bytes.
TFootingSecRec FootingNamed(std::uint8_t length, const std::vector<std::uint8_t>& bytes) {
  TFootingSecRec r;
  r.Raw()[0] = length;
  std::size_t i = 1;
  for (std::uint8_t b : bytes) r.Raw()[i++] = b;
  return r;
}

TEST(DamagedNames, SectionNamesThatCannotBeShiftJisAreDamage) {
  const struct {
    const char* what;
    std::uint8_t length;
    std::vector<std::uint8_t> bytes;
    bool damaged;
  } cases[] = {
      {"F1", 2, {'F', '1'}, false},
      {"empty", 0, {}, false},
      {"ァ (0x83 0x40)", 2, {0x83, 0x40}, false},
      {"あ1", 3, {0x82, 0xA0, '1'}, false},
      {"half-width ｱ", 1, {0xB1}, false},
      {"user-defined 0xF040", 2, {0xF0, 0x40}, false},
      {"user-defined 0xF9FC", 2, {0xF9, 0xFC}, false},
      {"full-length name cut after a lead byte", 6, {'A', 'B', 'C', 'D', 'E', 0x83}, false},
      {"lead byte and a line feed", 2, {0x83, 0x0A}, true},
      {"a control byte", 2, {'F', 0x01}, true},
      {"lead byte and '1' (no trail byte)", 2, {0x83, 0x31}, true},
      {"lead byte and 0x7F", 2, {0x83, 0x7F}, true},
      {"lead byte and 0xFD", 2, {0x83, 0xFD}, true},
      {"a lone lead byte ending a shorter name", 2, {'F', 0x83}, true},
      {"longer than the field", 7, {'A', 'B', 'C', 'D', 'E', 'F', 'G'}, true},
      {"bytes beyond the length are not read", 1, {'F', 0x0A}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FootingNamed(c.length, c.bytes).NameDamaged(), c.damaged) << c.what;
    TNunoNameRec n;
    std::size_t i = 0;
    n.Raw()[i++] = c.length;
    for (std::uint8_t b : c.bytes) n.Raw()[i++] = b;
    EXPECT_EQ(n.NameDamaged(), c.damaged) << "strip footing " << c.what;
  }
}

// The footing count is the first int32 of "SecNumLstNew2.mrn" (824 bytes);
// "FootingLstNew2.mrn" holds `records` sections of 2,152 bytes.
TEST(DamagedCounts, ANegativeCountIsTheCountsFilesDamage) {
  const struct {
    std::int32_t count;
    std::size_t records;
    std::vector<std::string> issues;
  } cases[] = {
      {-1, 1, {"「SecNumLstNew2.mrn」の「FootingLstNew2.mrn」の数が負です（-1）。"}},
      {0, 0, {}},  // an empty list file that the counts call empty is sound
      {1, 1, {}},
      {2, 1, {"「FootingLstNew2.mrn」が途中で終わっています（2 件目から読めません）。"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    TempDir dir;
    Bytes counts(TSectionCountsRec::kSize, 0);
    std::memcpy(counts.data(), &c.count, 4);
    WriteBytes(dir / "SecNumLstNew2.mrn", counts);
    Bytes list;
    for (std::size_t i = 0; i < c.records; ++i) {
      TFootingSecRec r;
      r.SetName("F" + std::to_string(i + 1));
      list.insert(list.end(), r.Raw().begin(), r.Raw().end());
    }
    WriteBytes(dir / "FootingLstNew2.mrn", list);
    SectionListsContext ctx;
    ctx.workPath = dir.path();
    SectionLists lists;
    EXPECT_EQ(ReadSectionLists(kKindFooting, lists, ctx, ListFamily::Input), c.issues);
  }
}

Bytes Archive(const std::vector<std::string>& names) {
  Bytes out;
  for (const auto& n : names) {
    const Bytes m = lha::EncodeMember({n, Bytes(300, static_cast<std::uint8_t>(n[0])), 1700000000});
    out.insert(out.end(), m.begin(), m.end());
  }
  out.push_back(lha::kEndOfArchive);
  return out;
}

TEST(DamagedArchive, AnEndMarkWithMembersBehindItIsDamage) {
  const Bytes sound = Archive({"A.mrn", "B.mrn", "C.mrn"});
  const lha::Listing listing = lha::ReadListing(sound);
  ASSERT_EQ(listing.result, lha::kOk);
  ASSERT_EQ(listing.members.size(), 3u);
  // Bytes after the end mark that hold no member are no damage.
  Bytes padded = sound;
  padded.insert(padded.end(), 16, 0);
  EXPECT_EQ(lha::ReadListing(padded).result, lha::kOk);
  EXPECT_EQ(lha::ReadListing(padded).members.size(), 3u);
  // The header of B begins with 0: A alone would be read.
  Bytes damaged = sound;
  damaged[listing.members[1].headerOffset] = 0;
  const lha::Listing l = lha::ReadListing(damaged);
  EXPECT_EQ(l.result, lha::kErrorHeaderBroken);
  EXPECT_TRUE(l.members.empty());
  // The last member's header zeroed leaves nothing behind the end mark: an
  // archive of A and B, as the archive itself cannot tell.
  damaged = sound;
  damaged[listing.members[2].headerOffset] = 0;
  EXPECT_EQ(lha::ReadListing(damaged).members.size(), 2u);
}

TEST(DamagedArchive, TheMessageNamesTheArchiveInJapanese) {
  TempDir dir;
  Bytes damaged = Archive({"A.mrn", "B.mrn", "C.mrn"});
  damaged[lha::ReadListing(damaged).members[1].headerOffset] = 0;
  WriteBytes(dir / "MirnData.Lzh", damaged);
  ScopedDialogs dialogs;
  dialogs->Expect(DialogResult::Ok, "書庫「MirnData.Lzh」を展開できませんでした。\r\n書庫のヘッダが壊れています。");
  EXPECT_EQ(RunUnlha("E -m -n1 -gn1 \"" + dir / "MirnData.Lzh" + "\" \"" + dir / "out" + "\\\""),
            lha::kErrorHeaderBroken);
  EXPECT_FALSE(files::FileExists(dir / "out/A.mrn"));
  // A pack that fails names its archive too.
  EXPECT_EQ(ArchiveErrorMessage("A -m -n1 -gn1 \"C:\\p\\MirnData.Lzh\" \"C:\\p\\*.*\" ", lha::kErrorCannotWrite),
            "書庫「MirnData.Lzh」を作成できませんでした。\r\n書き込みエラーが生じました。");
}

TEST(DamagedOpening, EntriesNamedLikeDataFilesThatAreFoldersAreNamed) {
  TempDir dir;
  WriteBytes(dir / "物件名.Txt", Bytes{'p'});
  WriteBytes(dir / "Bukken.mrn", Bytes(16, 0));
  for (const char* folder : {"Tmp", "PrnTmp", "写真"}) files::CreateFolder(dir / folder);
  EXPECT_EQ(UnreadableEntriesMessage(dir.path()), "");
  files::CreateFolder(dir / "Fsz1.mrn");
  files::CreateFolder(dir / "MIRNDATA.LZH");
  EXPECT_EQ(UnreadableEntriesMessage(dir.path()),
            "「Fsz1.mrn」がファイルではなくフォルダになっています。\r\n"
            "「MIRNDATA.LZH」がファイルではなくフォルダになっています。\r\n"
            "この物件は開けません。");
}

// The multi-floor sample gathered without a calculation window, with its
// formula entries damaged.
class DamagedFormulaEntries : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    src_ = new TempDir;
    RunFixtureWriter({"gathering-samples", src_->path()});
  }
  static void TearDownTestSuite() {
    delete src_;
    src_ = nullptr;
  }
  // Gathers a copy of the sample after `damage` changed it; the one message
  // shown when `named` (the gathering's report), else none.
  std::string Gather(const std::function<void(const std::string&)>& damage, bool named) {
    TempDir work;
    CopyFiles(*src_ / "multi", work.path());
    damage(work.path());
    ProgramState state;
    state.WorkPath = work.path() + "/";
    EXPECT_TRUE(ReadProjectHeaderFile(work / "Bukken.mrn", state.ProjectHeader));
    auto& h = state.ProjectHeader;
    EXPECT_TRUE(BuildFloorNames(state.FloorNames, state.FloorCount, h.Basements(), h.Floors(), h.Penthouses()));
    EXPECT_TRUE(ReadLowerItemFile(work / "RangeBelowItem.mrn", state.LowerItems));
    totals::TotalsModel model(state);
    model.SetFloorGatherer(totals::MakeFloorGatherer(totals::DirectFloorCalculation()));
    ScopedDialogs dialogs;
    if (named) dialogs->Expect(DialogResult::Ok);
    model.Open();
    excavation1_ = excavation2_ = blinding2_ = 0;
    for (const auto& r : model.DetailLists[totals::kExcavationItem])
      (r.Floor() == 1 ? excavation1_ : excavation2_) += std::stod(r.Result());
    for (const auto& r : model.DetailLists[totals::kBlindingItem])
      if (r.Floor() == 2) blinding2_ += std::stod(r.Result());
    std::string texts;
    for (const auto& t : dialogs->Texts()) texts += t + "\n";
    return texts;
  }
  static void PutI32(const std::string& path, std::size_t at, std::int32_t v) {
    Bytes b = ReadBytes(path);
    std::memcpy(b.data() + at, &v, 4);
    WriteBytes(path, b);
  }
  static void Resize(const std::string& path, std::size_t size) {
    Bytes b = ReadBytes(path);
    b.resize(size);
    WriteBytes(path, b);
  }
  static TempDir* src_;
  double excavation1_ = 0, excavation2_ = 0, blinding2_ = 0;
};
TempDir* DamagedFormulaEntries::src_ = nullptr;

// The sample's entries: footing "F追" 1.0*1.0*A (A = 0.5) excavation on
// floors 1 and 2, stair "ST1" a blinding of 1.2*1.0*0.05 = 0.06 on floor 2
// beside the slab S1's 3.25. The count of places (int32 at 16 of the
// 9,492-byte entry) multiplies a row.
TEST_F(DamagedFormulaEntries, CountsOfPlacesBeyond99999AreRefusedNamingTheFile) {
  const struct {
    std::int32_t places;
    double excavation;  // per floor
    bool named;
  } cases[] = {
      {1, 0.5, false},             // 1.0 x 1.0 x 0.5 x 1
      {-2, -1.0, false},           // 1.0 x 1.0 x 0.5 x -2: negative counts stay allowed
      {99999, 49999.5, false},     // 0.5 x 99,999
      {-99999, -49999.5, false},
      {100000, 0.0, true},         // refused: no row
      {4194305, 0.0, true},        // the bit flip of the field
      {-100000, 0.0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.places);
    const std::string shown =
        Gather([&](const std::string& work) { PutI32(work + "/FootingOptNew2.mrn", 16, c.places); }, c.named);
    EXPECT_NEAR(excavation1_, c.excavation, 1e-6);
    EXPECT_NEAR(excavation2_, c.excavation, 1e-6);
    EXPECT_NEAR(blinding2_, 3.31, 1e-6);  // 3.25 + 0.06, the stair entry untouched
    if (c.named) {
      EXPECT_NE(shown.find("「FootingOptNew2.mrn」"), std::string::npos) << shown;
    }
  }
}

TEST_F(DamagedFormulaEntries, ACountsFileOfOtherThan44BytesIsDamageAMissingOneReadsAsZero) {
  const struct {
    const char* what;
    std::function<void(const std::string&)> damage;
    bool named;
  } cases[] = {
      {"cut to 18 bytes", [](const std::string& w) { Resize(w + "/OptSecNumNew2.mrn", 18); }, true},
      {"emptied", [](const std::string& w) { Resize(w + "/OptSecNumNew2.mrn", 0); }, true},
      {"45 bytes", [](const std::string& w) { Resize(w + "/OptSecNumNew2.mrn", 45); }, true},
      {"missing", [](const std::string& w) { files::DeleteFile(w + "/OptSecNumNew2.mrn"); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string shown = Gather(c.damage, c.named);
    // No formula entry: no excavation row, the slab's blinding alone.
    EXPECT_NEAR(excavation1_, 0.0, 1e-6);
    EXPECT_NEAR(blinding2_, 3.25, 1e-6);
    if (c.named) {
      EXPECT_NE(shown.find("「OptSecNumNew2.mrn」"), std::string::npos) << shown;
    }
  }
}

}  // namespace
}  // namespace mirn::test
