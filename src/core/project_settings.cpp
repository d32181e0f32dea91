/*
 * Loads and saves small fixed-layout settings files, turning their bytes into tables, records,
 * names and colours. The readers fetch the whole file first and answer false or nullopt when that
 * fails, while a damaged name or factor is thrown as DamagedData. For thicknesses,
 * ReadLowerItemFile fills the tables, MemberTypeRow turns a section's float into a row number, and
 * LowerItemThicknesses evaluates that row. Nothing is kept between calls; the caller owns the
 * tables and records.
 */
#include "core/project_settings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/number_format.h"
#include "core/short_text.h"
#include "platform/files.h"

namespace mirn {

bool ReadLowerItemFile(const std::string& path, LowerItemTables& tables) {
  auto data = files::ReadFile(path);
  if (!data) return false;
  tables.Clear();
  if (data->size() < LowerItemTables::kFileSize) {
    throw DamagedData("ファイルが " + std::to_string(data->size()) + " バイトしかありません（" +
                          std::to_string(LowerItemTables::kFileSize) + " バイト必要です）。",
                      LowerItemTables::kFileName);
  }
  const Bytes& buf = *data;
  // Item i starts at its length byte, 11 bytes per entry: item 3 begins at byte 22.
  auto name = [&](int i) { return buf.data() + LowerItemTables::kNames + (LowerItemTables::kNameCap + 1) * (i - 1); };
  // The names are checked before the first one is stored, so a damaged name leaves the tables
  // cleared, not half filled.
  ReadingFile(LowerItemTables::kFileName, [&] {
    for (int i = 1; i <= LowerItemTables::kItems; ++i)
      CheckSectionName(name(i), LowerItemTables::kNameCap, "下部項目 " + std::to_string(i) + " の名称");
  });
  for (int i = 1; i <= LowerItemTables::kItems; ++i) {
    tables.LowerItemNames[i] = LenientShortText(name(i), LowerItemTables::kNameCap);
    tables.LowerItemKinds[i] =
        bytes::Load<std::int32_t>(buf.data() + LowerItemTables::kKinds + 4 * (i - 1));
  }
  for (int r = 1; r <= LowerItemTables::kRowCount; ++r) {
    // Row 15 covers bytes 1270 to 1349, exactly the end of the 1,350 bytes, so the size check
    // above covers every read here.
    const std::uint8_t* p = buf.data() + LowerItemTables::kRows + TLowerItemRow::kSize * (r - 1);
    std::memcpy(tables.LowerItemTable[r].Raw().data(), p, TLowerItemRow::kSize);
    for (int slot = 1; slot <= TLowerItemRow::kSlots; ++slot) {
      const float f = tables.LowerItemTable[r].Factor(slot);
      // The isfinite test is needed because a NaN compares false with 10000 and would pass the
      // range test alone.
      if (!std::isfinite(f) || std::fabs(f) > 10000) {
        tables.Clear();
        throw DamagedData("下部項目の係数が数値ではないか、扱える範囲を超えています。", LowerItemTables::kFileName);
      }
    }
  }
  return true;
}

LowerThicknesses LowerItemThicknesses(const LowerItemTables& tables, int t) {
  LowerThicknesses r;
  if (t < 1 || t > LowerItemTables::kRowCount) return r;
  const TLowerItemRow& row = tables.LowerItemTable[t];
  for (int n = 1; n <= TLowerItemRow::kSlots; ++n) {
    const int c = row.Code(n);
    const float v = row.Factor(n);
    // The code comes raw from the file, so its range must be tested before it indexes
    // LowerItemNames.
    if (c <= 0 || c > LowerItemTables::kItems) continue;
    if (tables.LowerItemNames[c].empty()) continue;
    // A repeated code 1 to 3 overwrites, higher codes add up: slots (1, 50), (4, 20), (6, 5), (1,
    // 60) give Thick1 60 and ThickRest 25.
    if (c == 1) r.Thick1 = v;
    else if (c == 2) r.Thick2 = v;
    else if (c == 3) r.Thick3 = v;
    else r.ThickRest += v;
  }
  return r;
}

int MemberTypeRow(float value) {
  // Converting a float beyond the int range is undefined, so such values become 0, a row for which
  // LowerItemThicknesses gives zeros. Otherwise 2.5 gives 2 and 3.5 gives 4.
  if (!std::isfinite(value) || std::fabs(value) > 1e9f) return 0;
  return static_cast<int>(std::nearbyint(value));
}

void TInpCondRec::SetDefaults() {
  Raw().fill(0);
  for (std::size_t i = 0; i <= kReserved; ++i) Raw()[i] = 1;
}

bool ReadInpCondFile(const std::string& path, TInpCondRec& rec) {
  auto data = files::ReadFile(path);
  if (!data) return false;
  // rec is not cleared first: after a 12-byte file, bytes 12 to 51 keep what the caller had there.
  // Bytes past 52 are ignored.
  std::copy_n(data->begin(), std::min(data->size(), TInpCondRec::kFileSize), rec.Raw().begin());
  return true;
}

bool WriteInpCondFile(const std::string& path, const TInpCondRec& rec) {
  return files::WriteFileAtomic(path, Bytes(rec.Raw().begin(), rec.Raw().end()));
}

// There is no range check: a k other than 1 or 2 selects the third name.
std::string& MiscKindNames::operator[](int k) {
  return k == 1 ? ZatsuName1 : k == 2 ? ZatsuName2 : ZatsuName3;
}
const std::string& MiscKindNames::operator[](int k) const {
  return k == 1 ? ZatsuName1 : k == 2 ? ZatsuName2 : ZatsuName3;
}

bool ReadMiscKindNames(const std::string& path, MiscKindNames& names) {
  auto data = files::ReadFile(path);
  if (!data) return false;
  constexpr std::size_t kEntry = MiscKindNames::kNameCap + 1;
  // Only whole 11-byte entries count: a 25-byte file holds two, and the third name keeps its
  // present value.
  const int whole = static_cast<int>(std::min<std::size_t>(data->size() / kEntry, MiscKindNames::kCount));
  ReadingFile(MiscKindNames::kFileName, [&] {
    for (int k = 1; k <= whole; ++k)
      CheckSectionName(data->data() + kEntry * (k - 1), MiscKindNames::kNameCap, "雑項目 " + std::to_string(k) + " の名称");
  });
  for (int k = 1; k <= whole; ++k) names[k] = LenientShortText(data->data() + kEntry * (k - 1), MiscKindNames::kNameCap);
  return true;
}

bool WriteMiscKindNames(const std::string& path, const MiscKindNames& names) {
  ByteWriter out;
  for (int k = 1; k <= MiscKindNames::kCount; ++k) out.WriteShortString(MiscKindNames::kNameCap, names[k]);
  return files::WriteFileAtomic(path, out.Data());
}

std::optional<std::int32_t> ReadWallModeFile(const std::string& path) {
  auto data = files::ReadFile(path);
  if (!data || data->size() < 4) return std::nullopt;
  return bytes::Load<std::int32_t>(data->data());
}

std::optional<DisplayColors> ReadColorFile(const std::string& path) {
  auto lines = files::ReadTextLines(path);
  if (!lines || lines->size() < 2) return std::nullopt;
  // Both lines are parsed into a local, so a bad second line cannot hand out a half-read pair.
  DisplayColors colors;
  if (!ParseIntText((*lines)[0], colors.PlanColor)) return std::nullopt;
  if (!ParseIntText((*lines)[1], colors.MsgBoxColor)) return std::nullopt;
  return colors;
}

bool WriteColorFile(const std::string& path, const DisplayColors& colors) {
  return files::WriteTextLines(path, {std::to_string(colors.PlanColor), std::to_string(colors.MsgBoxColor)});
}

}  // namespace mirn
