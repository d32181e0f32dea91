// The -lh5- coder and the decoder of -lh4- to -lh7- data.
#include <gtest/gtest.h>

#include <string>

#include "archive/archive_test_support.h"
#include "platform/lha_codec.h"

namespace mirn::lha {
namespace {

Bytes FromString(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes Repeat(const Bytes& part, int times) {
  Bytes out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), part.begin(), part.end());
  return out;
}

TEST(LhaCrc, MatchesTheCheckValue) {
  EXPECT_EQ(Crc16(FromString("123456789")), 0xBB3D);
  EXPECT_EQ(Crc16(Bytes{}), 0);
}

struct CodecCase {
  const char* name;
  Bytes data;
};

TEST(LhaCodec, RoundTripsEveryKindOfInput) {
  Bytes alternating;
  for (int i = 0; i < 70000; ++i) alternating.push_back(i % 2 ? 0xAA : 0x00);
  const std::vector<CodecCase> cases = {
      {"one byte", Bytes{0x42}},
      {"two bytes", Bytes{0x00, 0xFF}},
      {"short text", FromString("abcabcabcabc the quick brown fox")},
      {"all 256 values", [] { Bytes b; for (int i = 0; i < 256; ++i) b.push_back(static_cast<std::uint8_t>(i)); return b; }()},
      // Past the first block every symbol is the same: one-symbol code tables.
      {"zeros over many blocks", Bytes(9 * 1024 * 1024, 0)},
      {"random", test::RandomData(100000, 7)},
      // Repeats just inside and just beyond the 8 KiB window.
      {"repeat at 8191", Repeat(test::RandomData(8191, 3), 4)},
      {"repeat at 8193", Repeat(test::RandomData(8193, 4), 4)},
      {"match longer than 256", Repeat(FromString("x"), 1000)},
      {"two symbols", alternating},
      {"mrn-like records", test::MrnLikeData(200000, 11)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes packed = EncodeLh5(c.data);
    Bytes out;
    ASSERT_EQ(Decode(Method::Lh5, packed, c.data.size(), out), kOk);
    EXPECT_TRUE(out == c.data);
  }
}

TEST(LhaCodec, CompressesRedundantData) {
  Bytes zeros(1 << 20, 0);
  EXPECT_LT(EncodeLh5(zeros).size(), 2000u);
  Bytes mrn = test::MrnLikeData(300000, 5);
  EXPECT_LT(EncodeLh5(mrn).size(), mrn.size() * 4 / 10);
}

TEST(LhaCodec, DamagedStreamsAreErrorsNotCrashes) {
  Bytes data = test::MrnLikeData(50000, 9);
  Bytes packed = EncodeLh5(data);
  Bytes out;
  // Cut short: the decoder runs past its data.
  Bytes cut(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packed.size() / 2));
  EXPECT_EQ(Decode(Method::Lh5, cut, data.size(), out), kErrorHuffmanCode);
  // A block size of zero and a table that is not a complete code.
  EXPECT_EQ(Decode(Method::Lh5, Bytes(64, 0), 100, out), kErrorHuffmanCode);
  EXPECT_EQ(Decode(Method::Lh5, Bytes(64, 0xFF), 100, out), kErrorHuffmanCode);
  // Flipped bits anywhere either fail or give other bytes, never overrun.
  for (std::size_t at = 0; at < packed.size(); at += 97) {
    Bytes bad = packed;
    bad[at] ^= 0x5A;
    Result r = Decode(Method::Lh5, bad, data.size(), out);
    if (r == kOk) {
      EXPECT_EQ(out.size(), data.size());
    }
  }
  EXPECT_EQ(Decode(Method::Unknown, packed, data.size(), out), kErrorMethod);
}

TEST(LhaCodec, StoredDataIsCopied) {
  Bytes data = FromString("stored");
  Bytes out;
  ASSERT_EQ(Decode(Method::Stored, data, data.size(), out), kOk);
  EXPECT_EQ(out, data);
  EXPECT_EQ(Decode(Method::Stored, data, data.size() + 1, out), kErrorEof);
}

}  // namespace
}  // namespace mirn::lha
