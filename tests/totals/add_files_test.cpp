/*
 * Checks how the totals' files are read and written as bytes, against saved fixture folders and
 * buffers cut or changed in memory. Saved files pass through a decoder and back through its
 * encoder and must come out unchanged, and single fields are read from known rows. Damaged input
 * must still give its whole records and leave an issue that names the file. Each case starts with
 * its own issue list, so a message can come from no other case.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/files.h"
#include "support/test_support.h"
#include "totals/add_files.h"
#include "totals/add_items.h"
#include "totals_fixtures.h"

using namespace mirn;
using namespace mirn::totals;

namespace {

// Reads the file anew on each call, so a test may cut or overwrite the bytes it gets without
// changing what the next one sees.
Bytes Saved(const std::string& name) { return test::ReadBytes(test::TotalsFixture("saved") + "/" + name); }

// The name counts only between the brackets 「」, so an issue that lacks them does not match. Other
// issues in the list do not matter.
bool Mentions(const Issues& issues, const std::string& file) {
  for (const auto& s : issues) {
    if (s.find("「" + file + "」") != std::string::npos) return true;
  }
  return false;
}

// Each file of the saved totals decodes and encodes back to its own bytes,
// stale bytes past the strings included.
TEST(TotalsFilesTest, EveryFileRoundTripsByteForByte) {
  struct Case {
    const char* file;
    // The decoders differ in shape: some return a value, others fill a variable and take a file
    // name. Wrapping them in one signature lets a single loop run them all.
    std::function<Bytes(const Bytes&, Issues&)> roundTrip;
  };
  const Case cases[] = {
      {kAddItemsFileName,
       [](const Bytes& d, Issues& is) { return EncodeAddItems(DecodeAddItems(d, kAddItemsFileName, &is)); }},
      {kDetailFileName, [](const Bytes& d, Issues& is) { return EncodeDetailFile(DecodeDetailFile(d, 8, is)); }},
      {kOrderFileName,
       [](const Bytes& d, Issues& is) {
         OutputOrders o;
         DecodeOrders(d, o, is);
         return EncodeOrders(o);
       }},
      {kPartNamesFileName,
       [](const Bytes& d, Issues& is) {
         auto n = DecodePartNames(d, is);
         // Part names are compared through the raw bytes the decoded object holds, with no encoder
         // in between.
         return Bytes(n.Raw().begin(), n.Raw().end());
       }},
      {kZandoModeFileName,
       [](const Bytes& d, Issues& is) {
         std::int32_t v = 0;
         DecodeInt32File(d, v, kZandoModeFileName, is);
         return EncodeInt32(v);
       }},
      {kUmeDetailFileName,
       [](const Bytes& d, Issues& is) {
         std::uint8_t v = 0;
         DecodeByteFile(d, v, kUmeDetailFileName, is);
         return EncodeByte(v);
       }},
      {kExcaCountFileName,
       [](const Bytes& d, Issues& is) {
         std::int32_t v = 0;
         DecodeInt32File(d, v, kExcaCountFileName, is);
         return EncodeInt32(v);
       }},
      {kOrgCountsFileName,
       [](const Bytes& d, Issues& is) {
         OrgCounts c{};
         DecodeOrgCounts(d, c, is);
         return EncodeOrgCounts(c);
       }},
      {kOrgOrderFileName, [](const Bytes& d, Issues& is) { return EncodeOrgOrder(DecodeOrgOrder(d, is)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Bytes original = Saved(c.file);
    Issues issues;
    EXPECT_EQ(c.roundTrip(original, issues), original);
    // A sound file must also raise no issue; equal bytes alone would not show a false report.
    EXPECT_TRUE(issues.empty());
  }
}

TEST(TotalsFilesTest, DetailFieldsSitAtTheirOffsets) {
  Issues issues;
  auto blocks = DecodeDetailFile(Saved(kDetailFileName), 8, issues);
  ASSERT_EQ(blocks.size(), 8u);
  EXPECT_EQ(blocks[0].size(), 2u);
  // An empty block keeps its place in the result, so block numbers after it do not shift.
  EXPECT_EQ(blocks[2].size(), 0u);
  const auto& r = blocks[1][1];
  EXPECT_EQ(r.Name(), "(土間)DS1");
  EXPECT_EQ(r.Formula(), "4.000*5.000*0.050");
  EXPECT_EQ(r.Multiplier(), "1");
  // Results are stored text: 4 × 5 × 0.05 × 1 is 1, and the two decimals of "1.00" come from the
  // file.
  EXPECT_EQ(r.Result(), "1.00");
  EXPECT_EQ(r.Memo(), "(Mirn)");
  EXPECT_EQ(r.Floor(), 2);
  EXPECT_EQ(r.Part(), 4);
  EXPECT_EQ(blocks[7][0].Memo(), "手入力");
}

// Old 196-byte rows become 264-byte rows with every field, and each string
// keeps its stored bytes.
TEST(TotalsFilesTest, OldRowsConvertFieldByField) {
  Bytes data = test::ReadBytes(test::TotalsFixture("old") + "/" + kOldDetailFileName);
  Issues issues;
  auto blocks = DecodeOldDetailFile(data, 7, issues);
  EXPECT_TRUE(issues.empty());
  ASSERT_EQ(blocks[3].size(), 2u);
  const auto& r = blocks[3][0];
  EXPECT_EQ(r.Name(), "残土1");
  EXPECT_EQ(r.Formula(), "1.0*2.0");
  EXPECT_EQ(r.Multiplier(), "2");
  EXPECT_EQ(r.Result(), "4.000");
  EXPECT_EQ(r.Memo(), "メモ");
  EXPECT_EQ(r.Floor(), 2);
  EXPECT_EQ(r.Part(), 12);
  // Row 0 of block 3 starts after the count, blocks 0..2 (1, 0, 0 rows) and its own count.
  std::size_t at = 4 + (4 + 196) + 4 + 4 + 4;
  // Here at is 216, so the formula is compared from byte 237 and the memo from byte 300. Comparing
  // raw bytes instead of the strings also covers what lies behind the end of a short text.
  for (std::size_t k = 0; k < 31; ++k) EXPECT_EQ(r.Raw()[TAddDetailRec::kFormula + k], data[at + 21 + k]) << k;
  for (std::size_t k = 0; k < 101; ++k) EXPECT_EQ(r.Raw()[TAddDetailRec::kMemo + k], data[at + 84 + k]) << k;
  Bytes encoded = EncodeDetailFile(blocks);
  // Three rows in all, one in block 0 and two in block 3: 4 + 28 + 3 × 264 = 824 bytes.
  EXPECT_EQ(encoded.size(), 4u + 7 * 4 + 3 * TAddDetailRec::kSize);
}

// Short or over-full files keep their whole records and say which file.
TEST(TotalsFilesTest, FilesThatDoNotFitTheirCountsAreReported) {
  {
    Issues issues;
    Bytes d = EncodeOrgOrder(std::vector<std::int32_t>{4, 5, 6});
    // The third number keeps two of its four bytes and must be dropped whole, not read as a
    // smaller value.
    d.resize(d.size() - 2);
    EXPECT_EQ(DecodeOrgOrder(d, issues), (std::vector<std::int32_t>{4, 5}));
    EXPECT_TRUE(Mentions(issues, kOrgOrderFileName));
  }
  {
    Issues issues;
    // The file is nothing but a count of -3, which must read as no entries.
    Bytes d = EncodeInt32(-3);
    EXPECT_TRUE(DecodeOrgOrder(d, issues).empty());
    EXPECT_TRUE(Mentions(issues, kOrgOrderFileName));
  }
  {
    Issues issues;
    Bytes d = test::ReadBytes(test::TotalsFixture("damaged-items-101") + "/" + kAddItemsFileName);
    // With an issue list the reader keeps the first 100 of 101 items and reports the file; without
    // one the same bytes throw.
    auto items = DecodeAddItems(d, kAddItemsFileName, &issues);
    EXPECT_EQ(items.size(), 100u);
    EXPECT_EQ(items[99].Name(), "項目99");
    EXPECT_TRUE(Mentions(issues, kAddItemsFileName));
    EXPECT_THROW(DecodeAddItems(d), DamagedData);  // the plan window's reader stays strict
  }
  {
    Issues issues;
    Bytes d = Saved(kPartNamesFileName);
    // Four whole names of 31 bytes and 10 bytes of another: the cut name must read as empty.
    d.resize(31 * 4 + 10);
    auto names = DecodePartNames(d, issues);
    EXPECT_EQ(names.Name(4), "床");
    EXPECT_EQ(names.Name(5), "");
    EXPECT_TRUE(Mentions(issues, kPartNamesFileName));
  }
  {
    Issues issues;
    OutputOrders o;
    // The fill value shows which entries the decoder wrote. The 407 bytes hold 101 whole numbers,
    // 100 for the parts and one for the items, so ItemOrder[1] must still be -7.
    o.ItemOrder.fill(-7);
    Bytes d = Saved(kOrderFileName);
    d.resize(4 * 101 + 3);
    DecodeOrders(d, o, issues);
    EXPECT_EQ(o.PartOrder[1], 3);
    EXPECT_EQ(o.ItemOrder[0], 7);
    EXPECT_EQ(o.ItemOrder[1], -7);
    EXPECT_TRUE(Mentions(issues, kOrderFileName));
  }
  {
    Issues issues;
    // A failed read must leave the caller's value as it was, here 9.
    std::int32_t v = 9;
    EXPECT_FALSE(DecodeInt32File(Bytes{1, 0}, v, kZandoModeFileName, issues));
    EXPECT_EQ(v, 9);
    EXPECT_TRUE(Mentions(issues, kZandoModeFileName));
  }
  {
    // A length byte beyond its capacity is cut to the capacity.
    Issues issues;
    Bytes d = Saved(kDetailFileName);
    // Skips the block count, the first block's row count and 122 bytes of the row. A length of 60
    // must come back as 10.
    d[4 + 4 + 122] = 60;  // multiplier of the first row
    auto blocks = DecodeDetailFile(d, 8, issues);
    EXPECT_EQ(blocks[0][0].Raw()[TAddDetailRec::kMultiplier], 10);
    EXPECT_TRUE(Mentions(issues, kDetailFileName));
  }
}

TEST(TotalsFilesTest, DetailFileFramingFaultsKeepWholeRows) {
  struct Case {
    const char* damage;
    std::vector<std::size_t> rows;  // rows per item read
  };
  // Eight blocks are asked for and eight come back. Surplus blocks are left out and a missing one
  // is empty; when rows run short, the whole rows before the break stay and all later blocks are
  // empty.
  const Case cases[] = {
      {"blocks-more", {2, 2, 0, 1, 2, 0, 0, 1}},
      {"blocks-fewer", {2, 2, 0, 1, 2, 0, 0, 0}},
      {"rows-short", {2, 1, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    Issues issues;
    Bytes d = test::ReadBytes(test::TotalsFixture(std::string("damaged-") + c.damage) + "/" + kDetailFileName);
    auto blocks = DecodeDetailFile(d, 8, issues);
    std::vector<std::size_t> got;
    for (const auto& b : blocks) got.push_back(b.size());
    EXPECT_EQ(got, c.rows);
    EXPECT_TRUE(Mentions(issues, kDetailFileName));
  }
}

}  // namespace
