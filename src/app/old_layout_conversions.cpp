#include "app/old_layout_conversions.h"

#include <cstring>
#include <vector>

#include "formulaitems/opt_records.h"
#include "lists/section_lists.h"
#include "lists/section_records.h"
#include "platform/files.h"
#include "specs/input_defaults_old.h"
#include "specs/record_files.h"

namespace mirn {

namespace {

// One step of a record map: bytes copied unchanged, or a short string copied
// as text and cut (at a character boundary) to the new capacity.
struct MapStep {
  std::size_t from;
  std::size_t to;
  std::size_t len;     // bytes to copy; 0 for a text
  std::size_t oldCap;  // texts only
  std::size_t newCap;
};

MapStep Copy(std::size_t from, std::size_t to, std::size_t len) { return {from, to, len, 0, 0}; }
MapStep Text(std::size_t from, std::size_t oldCap, std::size_t to, std::size_t newCap) {
  return {from, to, 0, oldCap, newCap};
}

void Apply(const std::vector<MapStep>& map, const std::uint8_t* src, std::uint8_t* dst) {
  for (const MapStep& s : map) {
    if (s.len > 0) {
      std::memcpy(dst + s.to, src + s.from, s.len);
      continue;
    }
    std::size_t len = std::min<std::size_t>(src[s.from], s.oldCap);
    std::string text(reinterpret_cast<const char*>(src + s.from + 1), len);
    bytes::StoreShortRaw(dst + s.to, s.newCap, text);
  }
}

// The tail every section record shares: three columns of ten long texts,
// three of ten short texts, and the ten 4-byte values that end the record.
void AddTail(std::vector<MapStep>& map, std::size_t oldLong, std::size_t newLong, std::size_t oldShort,
             std::size_t newShort, std::size_t oldEnd, std::size_t newEnd) {
  for (std::size_t c = 0; c < 3; ++c) {
    for (std::size_t i = 0; i < 10; ++i) {
      map.push_back(Text(oldLong + 160 * c + 16 * i, 15, newLong + 260 * c + 26 * i, 25));
      map.push_back(Text(oldShort + 110 * c + 11 * i, 10, newShort + 160 * c + 16 * i, 15));
    }
  }
  map.push_back(Copy(oldEnd, newEnd, 40));
}

struct SectionMap {
  const char* oldFile;
  const char* newFile;
  std::size_t oldSize;
  std::size_t newSize;
  std::vector<MapStep> steps;
};

SectionMap FootingMap() {
  SectionMap m{"FootingLst.mrn", "FootingLstNew.mrn", 1228, TFootingSecRec::kSize, {}};
  m.steps = {Text(0, 6, 0, 6), Copy(8, 8, 60), Copy(68, 68, 168), Copy(236, 236, 12), Copy(248, 248, 3),
             Copy(252, 252, 4)};
  // Footings keep the factor texts first.
  AddTail(m.steps, 256, 740, 736, 260, 1188, 2112);
  return m;
}

SectionMap ColumnMap() {
  SectionMap m{"ColumnLst.mrn", "ColumnLstNew.mrn", 1268, TColumnSecRec::kSize, {}};
  m.steps = {Text(0, 6, 0, 6), Copy(8, 8, 24), Copy(32, 32, 252),
             Copy(172, 284, 28),  // the sixth old row again as the tenth
             Copy(284, 316, 4), Copy(288, 320, 2), Copy(292, 324, 4)};
  AddTail(m.steps, 296, 332, 776, 1112, 1228, 2184);
  return m;
}

SectionMap GirderMap() {
  SectionMap m{"GirderLst.mrn", "GirderLstNew.mrn", 1524, TGirderSecRec::kSize, {}};
  m.steps = {Text(0, 6, 0, 6),     Copy(8, 8, 20),       Text(28, 10, 28, 10), Copy(40, 40, 32),
             Text(72, 10, 72, 10), Copy(84, 84, 448),    Copy(532, 532, 12),   Copy(544, 544, 3),
             Copy(548, 548, 4)};
  AddTail(m.steps, 552, 556, 1032, 1336, 1484, 2408);
  return m;
}

SectionMap SlabMap(bool mat) {
  SectionMap m{mat ? "RPlateLst.mrn" : "SlabLst.mrn", mat ? "RPlateLstNew.mrn" : "SlabLstNew.mrn", 1400,
               TSlabSecRec::kSize, {}};
  m.steps = {Text(0, 6, 0, 6), Copy(8, 8, 4), Copy(12, 12, 392), Copy(404, 404, 5), Copy(412, 412, 8),
             Copy(420, 420, mat ? 2 : 3), Copy(424, 424, 4)};
  AddTail(m.steps, 428, 432, 908, 1212, 1360, 2284);
  return m;
}

SectionMap WallMap() {
  SectionMap m{"WallLst.mrn", "WallLstNew.mrn", 1300, TWallSecRec::kSize, {}};
  m.steps = {Text(0, 6, 0, 6),   Copy(8, 8, 8),     Text(16, 10, 16, 10), Copy(28, 28, 280),
             Copy(308, 308, 12), Copy(320, 320, 3), Copy(324, 324, 4)};
  AddTail(m.steps, 328, 332, 808, 1112, 1260, 2184);
  return m;
}

// Reads old records one after another. A record the file holds in part
// reads as zeros beyond the end; records wholly past the end are not there.
class OldRecords {
 public:
  OldRecords(Bytes data, std::size_t size) : data_(std::move(data)), size_(size) {}
  // Converts up to count records; returns how many the file held.
  int Convert(int count, const std::vector<MapStep>& map, std::size_t newSize, Bytes& out) {
    int done = 0;
    for (int i = 0; i < count && pos_ < data_.size(); ++i, ++done) {
      std::vector<std::uint8_t> old(size_, 0);
      std::size_t n = std::min(size_, data_.size() - pos_);
      std::memcpy(old.data(), data_.data() + pos_, n);
      pos_ += size_;
      std::size_t at = out.size();
      out.resize(at + newSize, 0);
      Apply(map, old.data(), out.data() + at);
    }
    return done;
  }

 private:
  Bytes data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

std::string In(const std::string& folder, const char* name) { return files::Join(folder, name); }

// Reads the first size bytes of a file, zeros beyond its end.
std::optional<Bytes> ReadPadded(const std::string& path, std::size_t size) {
  if (!files::FileExists(path)) return std::nullopt;
  auto data = files::ReadFile(path);
  if (!data) return std::nullopt;
  data->resize(size, 0);
  return data;
}

// Formula items --------------------------------------------------------

// Old entries (3,392 bytes): name string[6] at 0, the header values at 8,
// memo string[100] at 48, two blocks of ten concrete and formwork rows of 32
// bytes from 152, ten rebar rows of 44 bytes from 792, eight earthwork
// blocks of ten 27-byte rows from 1232. Texts of the new layout are longer.
constexpr std::size_t kOldOptSize = 3392;

std::vector<MapStep> OptMap() {
  using E = TOptEntry;
  std::vector<MapStep> m = {Text(0, 6, E::kName, E::kNameCap), Copy(8, E::kMemberCount, E::kMemo - E::kMemberCount),
                            Text(48, 100, E::kMemo, E::kMemoCap)};
  for (int grid : {kGridConcrete, kGridFormwork}) {
    const std::size_t oldAt = 152 + 320 * static_cast<std::size_t>(grid - kGridConcrete);
    for (int i = 0; i < 10; ++i) {
      const std::size_t oldRow = oldAt + 32 * static_cast<std::size_t>(i), newRow = E::RowOffset(grid, i);
      m.push_back(Copy(oldRow, newRow + E::kRowKind, 4));
      m.push_back(Text(oldRow + 4, 15, newRow + E::kRowFormula, kOptFormulaCap));
      m.push_back(Text(oldRow + 20, 11, newRow + E::kRowMultiplier, kOptMultiplierCap));
    }
  }
  for (int i = 0; i < 10; ++i) {
    const std::size_t oldRow = 792 + 44 * static_cast<std::size_t>(i), newRow = E::RowOffset(kGridRebar, i);
    m.push_back(Copy(oldRow, newRow + E::kBarKind, 4));
    m.push_back(Text(oldRow + 4, 15, newRow + E::kBarFormula, kOptFormulaCap));
    m.push_back(Copy(oldRow + 20, newRow + E::kAnchorCount, 12));  // anchor, joint, extra counts
    m.push_back(Text(oldRow + 32, 11, newRow + E::kBarMultiplier, kOptMultiplierCap));
  }
  for (int b = 0; b < E::kEarthBlocks; ++b) {
    for (int i = 0; i < 10; ++i) {
      const std::size_t oldRow = 1232 + 270 * static_cast<std::size_t>(b) + 27 * static_cast<std::size_t>(i);
      const std::size_t newRow = E::EarthRowOffset(b, i);
      m.push_back(Text(oldRow, 15, newRow + E::kEarthFormula, kOptFormulaCap));
      m.push_back(Text(oldRow + 16, 10, newRow + E::kEarthMultiplier, kOptMultiplierCap));
    }
  }
  return m;
}

// A void record made from a slab or mat-slab record.
Record<TSlabVoidRec::kSize> VoidOf(const std::uint8_t* s) {
  Record<TSlabVoidRec::kSize> v;
  std::uint8_t* d = v.Raw().data();
  std::memcpy(d + 4, s + 68, 28);    // third row
  std::memcpy(d + 32, s + 152, 28);  // sixth row
  std::memcpy(d + 60, s + 236, 28);  // ninth row
  std::memcpy(d + 88, s + 320, 28);  // twelfth row
  for (std::size_t off : {196, 224, 252, 280, 372, 400, 428, 456}) d[off] = 1;
  for (std::size_t off : {468, 479, 490, 501}) bytes::StoreShortRaw(d + off, 10, "S/4");
  return v;
}

bool SplitVoidList(const std::string& workPath, const char* slabFile, const char* voidFile, int countIndex) {
  if (files::FileExists(In(workPath, voidFile))) return false;
  const std::string countsPath = In(workPath, "SecNumLstNew.mrn");
  if (!files::FileExists(countsPath)) return false;
  auto counts = ReadPadded(countsPath, TSectionCountsRec::kSize);
  if (!counts || !files::FileExists(In(workPath, slabFile))) return false;
  TSectionCountsRec c(*counts);
  auto slabs = files::ReadFile(In(workPath, slabFile));
  if (!slabs) return false;
  Bytes out;
  const std::size_t size = TSlabSecRec::kSize;
  for (int i = 0; i < c.Count(countIndex); ++i) {
    const std::size_t at = static_cast<std::size_t>(i) * size;
    if (at >= slabs->size()) break;
    std::vector<std::uint8_t> s(size, 0);
    std::memcpy(s.data(), slabs->data() + at, std::min(size, slabs->size() - at));
    auto v = VoidOf(s.data());
    out.insert(out.end(), v.Raw().begin(), v.Raw().end());
  }
  return files::WriteFileAtomic(In(workPath, voidFile), out);
}

// Conversions show no message: a set that cannot be written is left out
// whole (the old files stay) and is tried again next time.
bool CommitQuietly(FileSet& set) {
  try {
    set.Commit();
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

}  // namespace

bool ConvertOptSecNum(const std::string& workPath) {
  if (files::FileExists(In(workPath, kOptCountsFile))) return false;
  auto counts = ReadPadded(In(workPath, "OptSecNum.mrn"), 44);
  if (!counts) return false;
  const std::vector<MapStep> map = OptMap();
  FileSet set(workPath);
  for (std::size_t k = 0; k < static_cast<std::size_t>(kOptKindCount); ++k) {
    const std::string kind = kOptFileStems[k];
    Bytes out;
    const std::string oldPath = In(workPath, (kind + "Opt.mrn").c_str());
    // The count stays true to the records written.
    int done = 0;
    if (auto data = files::FileExists(oldPath) ? files::ReadFile(oldPath) : std::nullopt) {
      int n = bytes::Load<std::int32_t>(counts->data() + 4 * k);
      done = OldRecords(std::move(*data), kOldOptSize).Convert(n, map, TOptEntry::kSize, out);
    }
    if (done != bytes::Load<std::int32_t>(counts->data() + 4 * k)) bytes::Store<std::int32_t>(counts->data() + 4 * k, done);
    set.Add(OptEntryFileName(static_cast<int>(k) + 1), std::move(out));
  }
  set.Add(kOptCountsFile, std::move(*counts));
  return CommitQuietly(set);
}

bool ConvertSectionLists(const std::string& workPath, int floorCount) {
  if (files::FileExists(In(workPath, "SecNumLstNew.mrn"))) return false;
  auto countsRaw = ReadPadded(In(workPath, "SecNumLst.mrn"), TSectionCountsRec::kSize);
  if (!countsRaw) return false;
  TSectionCountsRec counts(*countsRaw);
  FileSet set(workPath);

  // Converts the entries named by the count indices, in order; a count the
  // old file cannot fill is cut to the records converted.
  auto convert = [&](const SectionMap& m, const std::vector<int>& indices) {
    const std::string oldPath = In(workPath, m.oldFile);
    if (!files::FileExists(oldPath)) return;
    auto data = files::ReadFile(oldPath);
    if (!data) return;
    OldRecords old(std::move(*data), m.oldSize);
    Bytes out;
    for (int index : indices) {
      int n = counts.Count(index);
      int done = old.Convert(n, m.steps, m.newSize, out);
      if (done != n) counts.SetCount(index, done);
    }
    set.Add(m.newFile, std::move(out));
  };
  std::vector<int> columns, girders;
  for (int f = 2; f <= floorCount && f <= 100; ++f) columns.push_back(TSectionCountsRec::Columns(f));
  for (int f = 1; f <= floorCount && f <= 100; ++f) girders.push_back(TSectionCountsRec::Girders(f));
  convert(FootingMap(), {TSectionCountsRec::kFootings});
  convert(ColumnMap(), columns);
  convert(GirderMap(), girders);
  convert(SlabMap(true), {TSectionCountsRec::kMatSlabs});
  convert(SlabMap(false), {TSectionCountsRec::kSlabs});
  convert(WallMap(), {TSectionCountsRec::kWalls});
  set.Add("SecNumLstNew.mrn", Bytes(counts.Raw().begin(), counts.Raw().end()));
  return CommitQuietly(set);
}

bool SplitVoidSlabList(const std::string& workPath) {
  return SplitVoidList(workPath, "SlabLstNew.mrn", "SlabVoidLstNew.mrn", TSectionCountsRec::kSlabs);
}

bool SplitVoidRPlateList(const std::string& workPath) {
  return SplitVoidList(workPath, "RPlateLstNew.mrn", "RPlateVoidLstNew.mrn", TSectionCountsRec::kMatSlabs);
}

bool MxRangeDataConvertForData(const std::string& workPath, InputDefaultsBytes& defaults) {
  return ConvertInputDefaultsFolder(workPath, defaults);
}

bool MxRangeDataConvertForProg(const std::string& sharedPath, InputDefaultsBytes& defaults) {
  return ConvertInputDefaultsFolder(sharedPath, defaults);
}

}  // namespace mirn
