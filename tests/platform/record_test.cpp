/*
 * Checks how fixed-size binary records are decoded, changed and written back, and how damaged data
 * is reported. The first tests take a 32-byte record from the external fixture writer and access
 * it by compile-time offset; the later ones build bytes with ByteWriter and read them back in the
 * same order with ByteReader. Damage surfaces as DamagedData, whose message joins a file name,
 * added by the reader or by ReadingFile, to a Japanese detail. CheckedValue and CheckedCount turn
 * numbers out of range into the same exception.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/record.h"
#include "support/test_support.h"

namespace mirn {
namespace {

// The layout the fixture writer's platform-sample-record command writes.
using SampleRec = Record<32>;
// Byte offsets into the record: the int fills 0 to 3, the short 4 and 5, the byte 6, the float 8
// to 11 and the double 12 to 19. The name starts at 20 with its length byte, followed by up to 6
// bytes of text, so it ends at 26.
constexpr size_t kInt = 0, kShort = 4, kByte = 6, kSingle = 8, kDouble = 12, kName = 20;

TEST(Record, DecodesFixtureAndWritesItBackUnchanged) {
  test::TempDir dir;
  test::RunFixtureWriter({"platform-sample-record", dir.path()});
  Bytes raw = test::ReadBytes(dir / "Sample.mrn");
  ASSERT_EQ(raw.size(), SampleRec::kSize);
  SampleRec r(raw);
  EXPECT_EQ((r.Get<int32_t, kInt>()), -123456);
  EXPECT_EQ((r.Get<int16_t, kShort>()), -2);
  EXPECT_EQ((r.Get<uint8_t, kByte>()), 200);
  EXPECT_EQ((r.Get<float, kSingle>()), 1.5f);
  EXPECT_EQ((r.Get<double, kDouble>()), -0.001);
  EXPECT_EQ((r.Str<kName, 6>()), "柱C1");
  Bytes back(r.Raw().begin(), r.Raw().end());
  EXPECT_EQ(back, raw);
}

TEST(Record, SettingShortStringKeepsTailBytes) {
  test::TempDir dir;
  test::RunFixtureWriter({"platform-sample-record", dir.path()});
  SampleRec r(test::ReadBytes(dir / "Sample.mrn"));
  r.SetStr<kName, 6>("F1");
  EXPECT_EQ((r.Str<kName, 6>()), "F1");
  // The old name takes 4 bytes in CP932, offsets 21 to 24, so offset 25 was never text. Writing
  // "F1" touches neither it nor the bytes past the field.
  EXPECT_EQ(r.Raw()[kName + 5], 0xAA);  // after the old text
  EXPECT_EQ(r.Raw()[28], 0xDE);
  r.SetStr<kName, 6>("基礎基礎");  // 8 bytes into 6: cut at a character boundary
  EXPECT_EQ((r.Str<kName, 6>()), "基礎基");
}

TEST(Record, DamagedLengthByteIsDamagedData) {
  SampleRec r;
  // Overwrites the length byte itself: 7 is one more than the 6 bytes the field can hold.
  r.SetAt<uint8_t>(kName, 7);
  EXPECT_THROW((r.Str<kName, 6>()), DamagedData);
  // One byte short of the record size is damage, while an offset that runs past the end is a
  // caller's error: 4 bytes from 30 would end at 34, beyond 32.
  EXPECT_THROW(SampleRec(Bytes(31, 0)), DamagedData);
  EXPECT_THROW(r.GetAt<int32_t>(30), std::out_of_range);
}

TEST(ByteReader, ReadsCountedRecordsAndReportsShortFiles) {
  ByteWriter w;
  w.Write<int32_t>(2);
  SampleRec a, b;
  a.Set<int32_t, kInt>(1);
  b.Set<int32_t, kInt>(2);
  w.WriteRecord(a);
  w.WriteRecord(b);
  Bytes data = w.Take();
  ByteReader r(data, "X.mrn");
  ASSERT_EQ(r.Read<int32_t>(), 2);
  EXPECT_EQ((r.ReadRecord<SampleRec>().Get<int32_t, kInt>()), 1);
  EXPECT_EQ((r.ReadRecord<SampleRec>().Get<int32_t, kInt>()), 2);
  EXPECT_TRUE(r.AtEnd());
  // Caught by hand rather than with EXPECT_THROW because the message has to be inspected; FAIL
  // covers the case where nothing is thrown.
  try {
    r.Read<int32_t>();
    FAIL();
  } catch (const DamagedData& e) {
    EXPECT_NE(std::string(e.what()).find("X.mrn"), std::string::npos);
  }
}

TEST(DamagedData, ReadersNameTheFileOnceAndSayWhatIsWrongInJapanese) {
  SampleRec r;
  r.SetAt<uint8_t>(kName, 7);
  try {
    // Str knows no file, so its exception leaves without a name and ReadingFile supplies one.
    ReadingFile("F.mrn", [&] { return r.Str<kName, 6>(); });
    FAIL();
  } catch (const DamagedData& e) {
    EXPECT_EQ(e.File(), "F.mrn");
    EXPECT_EQ(std::string(e.what()),
              "ファイル「F.mrn」が壊れているため読み込めません。\r\n文字列の長さ 7 が容量 6 を超えています。");
  }
  // A file named already keeps its name.
  try {
    // Four bytes are wanted and one is there. The reported position is where the read began, 0,
    // not where the data ran out.
    ReadingFile("Outer.mrn", [] { ByteReader(Bytes{1}, "Inner.mrn").Read<int32_t>(); });
    FAIL();
  } catch (const DamagedData& e) {
    EXPECT_EQ(e.File(), "Inner.mrn");
    EXPECT_EQ(e.Detail(), "ファイルが 0 バイト目で終わっています。");
  }
}

TEST(DamagedData, NumbersBeyondTheirRangeOrNoNumbersAreDamage) {
  struct Case {
    float v;
    bool damaged;
  };
  // The limit itself is accepted on both sides. NaN needs its own row because it compares false
  // with every number, so a plain "greater than the limit" test would let it through.
  const Case cases[] = {
      {0.0f, false},     {-9999.0f, false},  {10000.0f, false},  // ±10 km hold
      {10000.5f, true},  {-1e30f, true},     {std::numeric_limits<float>::quiet_NaN(), true},
      {std::numeric_limits<float>::infinity(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    if (c.damaged) {
      EXPECT_THROW(CheckedValue(c.v, kMaxMetres, "レベル"), DamagedData);
    } else {
      EXPECT_EQ(CheckedValue(c.v, kMaxMetres, "レベル"), c.v);
    }
  }
  try {
    CheckedValue(1e30f, kMaxMetres, "レベル");
    FAIL();
  } catch (const DamagedData& e) {
    EXPECT_EQ(e.Detail(), "レベルが 1e+30 で、扱える範囲を超えています。");
  }
  // The maximum is inclusive: 10 of 10 passes, while 11 and a negative count are damage.
  EXPECT_THROW(CheckedCount(-1, 10, "数"), DamagedData);
  EXPECT_THROW(CheckedCount(11, 10, "数"), DamagedData);
  EXPECT_EQ(CheckedCount(10, 10, "数"), 10);
}

}  // namespace
}  // namespace mirn
