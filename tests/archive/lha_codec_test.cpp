// The -lh5- coder and the decoder of -lh4- to -lh7- data.
#include <gtest/gtest.h>

#include <bit>
#include <random>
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

// CRC-16 (0xA001, reflected) one bit at a time: the reference for the table-driven one.
std::uint16_t ReferenceCrc16(const std::uint8_t* p, std::size_t n, std::uint16_t crc) {
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
  }
  return crc;
}

TEST(LhaCrc, MatchesTheCheckValue) {
  EXPECT_EQ(Crc16(FromString("123456789")), 0xBB3D);
  EXPECT_EQ(Crc16(Bytes{}), 0);
}

TEST(LhaCrc, EqualsTheReferenceForEveryLengthAndAlignment) {
  const Bytes buffer = test::RandomData((1 << 20) + 64, 21);
  const std::size_t lengths[] = {0, 1, 2, 7, 8, 9, 15, 16, 17, 63, 1000, 1 << 20};
  for (std::size_t len : lengths) {
    for (std::size_t align = 0; align < 8; ++align) {
      SCOPED_TRACE("length " + std::to_string(len) + " at offset " + std::to_string(align));
      std::span<const std::uint8_t> part(buffer.data() + align, len);
      EXPECT_EQ(Crc16(part), ReferenceCrc16(part.data(), len, 0));
      // Continued from an earlier value, as a header CRC over pieces is.
      EXPECT_EQ(Crc16(part, 0x1D0F), ReferenceCrc16(part.data(), len, 0x1D0F));
    }
  }
  // Split anywhere, the CRC of the pieces chained equals that of the whole.
  std::span<const std::uint8_t> whole(buffer.data(), 100);
  for (std::size_t cut = 0; cut <= whole.size(); cut += 7)
    EXPECT_EQ(Crc16(whole.subspan(cut), Crc16(whole.first(cut))), Crc16(whole)) << cut;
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
      // Matches overlapping themselves at every short distance.
      {"short periods", [] {
         Bytes b;
         for (int period = 2; period <= 9; ++period)
           for (int i = 0; i < 3000; ++i) b.push_back(static_cast<std::uint8_t>('a' + i % period));
         return b;
       }()},
      // Byte frequencies halving from value to value: codes up to 16 bits long.
      {"skewed", [] {
         std::mt19937 rng(5);
         Bytes b;
         for (int i = 0; i < 400000; ++i) {
           std::uint32_t r = rng() | 1u;
           b.push_back(static_cast<std::uint8_t>(std::countr_zero(r) * 7 + rng() % 3));
         }
         return b;
       }()},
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
