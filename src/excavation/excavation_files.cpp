/*
 * Moves a floor's excavation data between the plan store and the files of the working folder. On
 * loading, a Load* routine resets the values its rule names, ReadFloorFile fetches the bytes, a
 * Decode* function checks and unpacks them, and the result is then copied into the store. On
 * saving, an Add* function checks the store's counts, encodes its file and puts it in a FileSet,
 * which SaveAsSet commits. Encoders and decoders mirror each other field by field, so a change of
 * layout must touch both. Load order matters where one reader uses what another left: the steps
 * need the loaded floor, and the frames below need CurrentGL.
 */
#include "excavation/excavation_files.h"

#include <algorithm>
#include <stdexcept>

#include "core/number_format.h"
#include "core/project_header.h"
#include "core/short_text.h"
#include "excavation/plan_view.h"
#include "platform/dialogs.h"
#include "platform/file_set.h"
#include "platform/files.h"
#include "platform/record.h"

namespace mirn::excavation {

const char* const kTooManyBasementsMessage =
    "地下階が10階を超える物件は、根切計画では扱えません。";
const char* const kFrameBelowMissingMessage =
    "下階の根切計算が済んでいない為、下階の根切枠は無視されます。";

std::string FloorFileName(std::string_view stem, int floor) {
  return std::string(stem) + std::to_string(floor) + ".mrn";
}

namespace {

std::int32_t ReadCount(ByteReader& r, std::size_t capacity, const char* what) {
  // Callers without a table limit pass SIZE_MAX, which would turn negative as a signed 64-bit
  // limit, so the capacity is first cut to INT32_MAX, the largest count the file's field can hold.
  return static_cast<std::int32_t>(
      CheckedCount(r.Read<std::int32_t>(), static_cast<std::int64_t>(std::min<std::size_t>(capacity, INT32_MAX)), what));
}

// A count of records of `size` bytes that the rest of the file must hold.
std::int32_t ReadHeldCount(ByteReader& r, std::size_t capacity, std::size_t size, const char* what) {
  std::int32_t n = ReadCount(r, capacity, what);
  // Dividing the rest of the file by the record size avoids the overflow that n * size could give,
  // and drops a partial record at the end. With 20 bytes left and 8-byte records, 20 / 8 = 2, so a
  // count of 2 passes and 3 is refused.
  if (static_cast<std::size_t>(n) > r.Remaining() / size) {
    throw DamagedData(std::string(what) + "が " + std::to_string(n) + " ですが、ファイルは " +
                      std::to_string(r.Remaining() / size) + " 件分しかありません。");
  }
  return n;
}

float Metres(float v, const char* what) { return CheckedValue(v, kMaxMetres, what); }
// A coordinate, depth or width the program derived from the plan.
float Derived(float v, const char* what) { return CheckedValue(v, kMaxDerivedMetres, what); }

// The element decoders come through here, so a record has passed CheckElement before its vertex
// count serves as a loop bound elsewhere.
TExcaElementRec ReadElement(ByteReader& r) {
  auto rec = r.ReadRecord<TExcaElementRec>();
  CheckElement(rec);
  return rec;
}

std::vector<TExcaElementRec> ReadElements(ByteReader& r, std::size_t n) {
  std::vector<TExcaElementRec> out;
  // Callers take n from ReadHeldCount, so the reservation cannot grow beyond what the file's own
  // size justifies.
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) out.push_back(ReadElement(r));
  return out;
}

std::string PathOf(const ExcaFloorContext& ctx, const std::string& name) {
  return files::Join(ctx.workPath, name);
}

// Tells a missing file (nullopt, for which the loaders keep their defaults) from one that is there
// but cannot be read, which is reported as damage instead of passing for an empty floor.
std::optional<Bytes> ReadIfExists(const std::string& path) {
  if (!files::FileExists(path)) return std::nullopt;
  auto data = files::ReadFile(path);
  if (!data) throw DamagedData("ファイルを読み込めません。", files::FileName(path));
  return data;
}

// Decodes the file `stem` + floor of the floor's folder when it exists;
// damage names the file.
template <typename Decode>
bool ReadFloorFile(const ExcaFloorContext& ctx, std::string_view stem, int floor, Decode&& decode) {
  const std::string name = FloorFileName(stem, floor);
  auto data = ReadIfExists(PathOf(ctx, name));
  if (!data) return false;
  // The decoder runs inside ReadingFile because its messages say what is wrong but not where.
  // False is returned for a missing file alone; damage leaves as an exception, so callers need no
  // third result.
  ReadingFile(name, [&] { decode(*data); });
  return true;
}

// Must hold before a stored count becomes a loop bound or a span length: a negative count cast to
// size_t would become a huge length. A count equal to the capacity still fits.
bool CountFits(std::int32_t n, int capacity) { return n >= 0 && n <= capacity; }

// Through its three-decimal text and back, as the stored depths are kept.
float RoundThousandths(double v) { return RoundTo3(static_cast<float>(v)); }

}  // namespace

void CheckElement(const TExcaElementRec& rec) {
  // Comes first because the loop below takes the vertex count as its bound, and a count beyond
  // kMaxPoints would lead it past the vertices the record holds.
  if (!rec.PointCountValid()) {
    throw DamagedData("根切要素の頂点数が " + std::to_string(rec.ptnum()) + " で、扱える範囲 (0〜" +
                      std::to_string(exca_layout::kMaxPoints) + ") を超えています。");
  }
  CheckSectionName(rec.data() + exca_layout::kName, exca_layout::kNameCap, "根切要素の名称");
  Derived(rec.Cdepth(), "根切要素の深さ");
  // Looks at the vertices in use; what the slots after ptnum hold has no effect on the result.
  for (int i = 0; i < rec.ptnum(); ++i) {
    Derived(rec.x(i), "根切要素の頂点の座標");
    Derived(rec.y(i), "根切要素の頂点の座標");
  }
  CheckedValue(rec.areattl(), kMaxArea, "根切要素の面積");
  Derived(rec.FillX(), "根切要素の塗りつぶし位置");
  Derived(rec.FillY(), "根切要素の塗りつぶし位置");
  CheckedValue(rec.belowexca(), kMaxVolume, "根切要素の体積");
  for (int k = 0; k < exca_layout::kMassShares; ++k) CheckedValue(rec.belowexcaall(k), kMaxVolume, "根切要素の体積");
  CheckedValue(rec.deprivedv(), kMaxVolume, "根切要素の体積");
  Derived(rec.YoboriWidth(), "根切要素の余掘幅");
}

// Runs the decoders' own element check over the store before saving, turning the exception into
// text. Since both directions share CheckElement, a limit changed there applies here as well.
std::string FloorBeyondFileLimits(const ExcavationGroup& g) {
  auto element = [](const TExcaElementRec& e) -> std::string {
    try {
      CheckElement(e);
      return {};
    } catch (const DamagedData& d) {
      // The name may itself be the part that failed the check, so it is read leniently for the
      // message.
      return "根切要素「" + LenientShortText(e.data() + exca_layout::kName, exca_layout::kNameCap) + "」：" + d.Detail();
    }
  };
  auto table = [&](std::span<const TExcaElementRec> records) -> std::string {
    for (const auto& e : records) {
      if (std::string what = element(e); !what.empty()) return what;
    }
    return {};
  };
  auto counted = [](const auto& frames, std::int32_t n) {
    // The frame tables are fixed arrays with a separate count, so the count is clamped to keep the
    // span inside the array. A count out of range is not reported here; the adders refuse it
    // through CheckCount.
    return std::span<const TExcaElementRec>(frames.data(), static_cast<std::size_t>(std::clamp<std::int32_t>(n, 0, kMaxFrames)));
  };
  // All six results are built before the loop starts, so the order in this list decides which
  // finding is returned, not how much is checked.
  for (const std::string& what : {table(g.excavation), table(g.KutaiList), table(g.ExtraOutlines),
                                  table(counted(g.bodyframe, g.BodyFrameCount)),
                                  table(counted(g.excaFrame, g.ExcaFrameCount)), table(counted(g.MountFrames, g.MountCount))}) {
    if (!what.empty()) return what;
  }
  try {
    CheckedValue(g.ExcaTotal, kMaxVolume, "根切総量");
  } catch (const DamagedData& d) {
    return d.Detail();
  }
  return {};
}

ExcaFileContents DecodeExcaFile(std::span<const std::uint8_t> data, ExcaFileExtent extent) {
  ByteReader r(data);
  ExcaFileContents c;
  c.yoboriIndex = r.Read<std::int32_t>();
  // The file keeps the five flags in kExcaFileTargetOrder while the array is indexed by kind.
  // EncodeExcaFile walks the same order, so changing that constant changes the meaning of files
  // already saved.
  for (TargetKind kind : kExcaFileTargetOrder) c.targets[kind] = r.Read<std::uint8_t>();
  c.excaTotal = CheckedValue(r.Read<float>(), kMaxVolume, "根切総量");
  // The elements go into a vector, so no table limits them and the bytes left in the file are the
  // bound.
  std::int32_t n = ReadHeldCount(r, SIZE_MAX, exca_layout::kSize, "根切要素の数");
  c.elements = ReadElements(r, static_cast<std::size_t>(n));
  int mass = 0;
  for (const auto& e : c.elements) mass += IsMassExcavation(e) ? 1 : 0;
  // Checked before the early return, so a reader that stops after the elements is held to the same
  // limit as one that takes the whole file.
  if (mass > kMaxMassExcavations) {
    throw DamagedData("総掘が " + std::to_string(mass) + " 個あり、扱える数 (" + std::to_string(kMaxMassExcavations) +
                      ") を超えています。");
  }
  // Nothing after the elements is read or checked in this mode; border and sectionLines stay
  // empty, which here does not mean that the file has none.
  if (extent == ExcaFileExtent::Elements) return c;

  // The count is held against the table alone, which already keeps the loop short; a file that
  // ends too early is caught by the reads inside the loop.
  std::int32_t p = ReadCount(r, kMaxBorderPoints, "境界線の点の数");
  for (std::int32_t i = 0; i < p; ++i) {
    PlanXY pt;
    pt.x = Derived(r.Read<float>(), "境界線の点の座標");
    pt.y = Derived(r.Read<float>(), "境界線の点の座標");
    c.border.push_back(pt);
  }
  std::int32_t s = ReadCount(r, kMaxSectionLines, "断面線の数");
  for (std::int32_t i = 0; i < s; ++i) {
    SectionLineEntry e;
    e.index = r.Read<std::int32_t>();
    e.y = Derived(r.Read<float>(), "断面線の位置");
    c.sectionLines.push_back(e);
  }
  return c;
}

Bytes EncodeExcaFile(const ExcaFileContents& c) {
  ByteWriter w;
  w.Write<std::int32_t>(c.yoboriIndex);
  for (TargetKind kind : kExcaFileTargetOrder) w.Write<std::uint8_t>(c.targets[kind]);
  w.Write<float>(c.excaTotal);
  w.Write<std::int32_t>(static_cast<std::int32_t>(c.elements.size()));
  for (const auto& e : c.elements) w.WriteRecord(e);
  w.Write<std::int32_t>(static_cast<std::int32_t>(c.border.size()));
  for (const auto& pt : c.border) {
    w.Write<float>(pt.x);
    w.Write<float>(pt.y);
  }
  w.Write<std::int32_t>(static_cast<std::int32_t>(c.sectionLines.size()));
  for (const auto& s : c.sectionLines) {
    w.Write<std::int32_t>(s.index);
    w.Write<float>(s.y);
  }
  return w.Take();
}

float DecodeAddDataFile(std::span<const std::uint8_t> data) {
  ByteReader r(data);
  return Metres(r.Read<float>(), "現況GL");
}

Bytes EncodeAddDataFile(float currentGL) {
  ByteWriter w;
  w.Write<float>(currentGL);
  return w.Take();
}

// Capacity is the size of the table the caller will fill: kMaxFrames for the fixed frame arrays,
// SIZE_MAX where the records go into a vector.
std::vector<TExcaElementRec> DecodeElementFile(std::span<const std::uint8_t> data, std::size_t capacity) {
  ByteReader r(data);
  std::int32_t n = ReadHeldCount(r, capacity, exca_layout::kSize, "枠の数");
  return ReadElements(r, static_cast<std::size_t>(n));
}

Bytes EncodeElementFile(std::span<const TExcaElementRec> records) {
  ByteWriter w;
  w.Write<std::int32_t>(static_cast<std::int32_t>(records.size()));
  for (const auto& e : records) w.WriteRecord(e);
  return w.Take();
}

std::vector<RefillEntry> DecodeRefillFile(std::span<const std::uint8_t> data, std::size_t capacity) {
  ByteReader r(data);
  // The 12 bytes are the three floats ahead of each frame, so the count is measured against whole
  // groups and not against frames alone.
  std::int32_t n = ReadHeldCount(r, capacity, 12 + exca_layout::kSize, "埋戻枠の数");
  std::vector<RefillEntry> out;
  for (std::int32_t i = 0; i < n; ++i) {
    RefillEntry e;
    e.excaVolBelow = CheckedValue(r.Read<float>(), kMaxVolume, "下階の根切量");
    e.bodyAreaBelow = CheckedValue(r.Read<float>(), kMaxArea, "下階の躯体面積");
    e.depthBelow = Derived(r.Read<float>(), "下階の深さ");
    e.frame = ReadElement(r);
    out.push_back(e);
  }
  return out;
}

Bytes EncodeRefillFile(std::span<const RefillEntry> entries) {
  ByteWriter w;
  w.Write<std::int32_t>(static_cast<std::int32_t>(entries.size()));
  for (const auto& e : entries) {
    w.Write<float>(e.excaVolBelow);
    w.Write<float>(e.bodyAreaBelow);
    w.Write<float>(e.depthBelow);
    w.WriteRecord(e.frame);
  }
  return w.Take();
}

MountFileContents DecodeMountFile(std::span<const std::uint8_t> data, std::size_t capacity) {
  ByteReader r(data);
  MountFileContents c;
  c.siteArea = CheckedValue(r.Read<float>(), kMaxArea, "敷地面積");
  c.mountHeight = Metres(r.Read<float>(), "盛土高さ");
  std::int32_t n = ReadHeldCount(r, capacity, exca_layout::kSize, "盛土枠の数");
  c.frames = ReadElements(r, static_cast<std::size_t>(n));
  return c;
}

Bytes EncodeMountFile(const MountFileContents& c) {
  ByteWriter w;
  w.Write<float>(c.siteArea);
  w.Write<float>(c.mountHeight);
  w.Write<std::int32_t>(static_cast<std::int32_t>(c.frames.size()));
  for (const auto& e : c.frames) w.WriteRecord(e);
  return w.Take();
}

std::vector<TDimLineRec> DecodePrtFile(std::span<const std::uint8_t> data, std::size_t capacity) {
  ByteReader r(data);
  std::int32_t n = ReadHeldCount(r, capacity, kPrtSlotSize, "寸法線の数");
  std::vector<TDimLineRec> out;
  for (std::int32_t i = 0; i < n; ++i) {
    // Takes the whole slot although the line fills just its head, so that the reader stands at the
    // start of the next slot afterwards.
    auto slot = r.ReadBytes(kPrtSlotSize);
    const TDimLineRec& d = out.emplace_back(slot.first(dim_layout::kSize));
    for (float v : {d.x0(), d.x1(), d.y0(), d.y1()}) Derived(v, "寸法線の端の座標");
  }
  return out;
}

Bytes EncodePrtFile(std::span<const TDimLineRec> lines) {
  ByteWriter w;
  w.Write<std::int32_t>(static_cast<std::int32_t>(lines.size()));
  for (const auto& d : lines) {
    w.WriteRecord(d);
    // Keeps the slots at kPrtSlotSize apart; without the filler DecodePrtFile would look for the
    // second line in the wrong place.
    w.WriteZeros(kPrtSlotSize - dim_layout::kSize);
  }
  return w.Take();
}

std::vector<PlanXY> DecodeBorderFile(std::span<const std::uint8_t> data, std::size_t capacity) {
  ByteReader r(data);
  // A point is two floats, hence 8 bytes.
  std::int32_t n = ReadHeldCount(r, capacity, 8, "境界線の点の数");
  std::vector<PlanXY> out;
  for (std::int32_t i = 0; i < n; ++i) {
    PlanXY pt;
    pt.x = Derived(r.Read<float>(), "境界線の点の座標");
    pt.y = Derived(r.Read<float>(), "境界線の点の座標");
    out.push_back(pt);
  }
  return out;
}

Bytes EncodeBorderFile(std::span<const PlanXY> points) {
  ByteWriter w;
  w.Write<std::int32_t>(static_cast<std::int32_t>(points.size()));
  for (const auto& pt : points) {
    w.Write<float>(pt.x);
    w.Write<float>(pt.y);
  }
  return w.Take();
}

ExcaFloorContext MakeExcaFloorContext(const TProjectHeaderRec& header, std::span<const std::string> floorNames,
                                      int floor, const std::string& workPath, plan::PlanView* view) {
  ExcaFloorContext ctx;
  ctx.workPath = workPath;
  ctx.floor = floor;
  ctx.basements = header.Basements();
  ctx.slgl = header.SlabLevel(floor);
  ctx.floorLevel = header.FloorLevel(floor);
  // Floors run from 1 to basements + 1, so two basements give the names of entries 1, 2 and 3,
  // kept at indexes 0 to 2. The clamp bounds this list only; ctx.basements keeps the header's
  // value, so BorderFloorsFit can still refuse the project.
  const int floors = std::clamp(ctx.basements + 1, 0, kMaxBorderFloors);
  for (int f = 1; f <= floors; ++f) {
    ctx.floorNames.push_back(static_cast<std::size_t>(f) < floorNames.size() ? floorNames[f] : std::string());
  }
  ctx.view = view;
  return ctx;
}

// One state is held per floor and there is one floor more than basements, so with the table's 11
// floors 10 basements fit (10 + 1 = 11) and 11 do not.
bool BorderFloorsFit(int basements) { return basements >= 0 && basements + 1 <= kMaxBorderFloors; }

bool CheckBasementCount(int basements) {
  if (BorderFloorsFit(basements)) return true;
  Dialogs().Message(kTooManyBasementsMessage);
  return false;
}

namespace {

// The caller must have checked BorderCount[1] against kMaxBorderPoints, as both adders that use
// this do.
std::vector<PlanXY> Border1(const ExcavationGroup& g) {
  std::vector<PlanXY> pts;
  for (int i = 0; i < g.BorderCount[1]; ++i) pts.push_back({g.BorderX[1][i], g.BorderY[1][i]});
  return pts;
}

// Does not check the size: both callers pass points whose decoder already held them to
// kMaxBorderPoints. Slots beyond the new count keep their old values.
void SetBorder1(ExcavationGroup& g, const std::vector<PlanXY>& pts) {
  g.CurBorder = 1;
  g.BorderCount[1] = static_cast<std::int32_t>(pts.size());
  for (std::size_t i = 0; i < pts.size(); ++i) {
    g.BorderX[1][i] = pts[i].x;
    g.BorderY[1][i] = pts[i].y;
  }
}

}  // namespace

namespace {

// Beyond its table: the file is not written.
void CheckCount(bool fits, const std::string& name) {
  if (!fits) throw std::runtime_error("「" + name + "」を書き込めません。");
}

// Commits what one adder puts into a set of its own.
template <typename Adder>
bool SaveAsSet(const ExcaFloorContext& ctx, Adder&& add) {
  try {
    FileSet set(ctx.workPath);
    // An adder that throws skips Commit, so a set is never committed half filled. The
    // runtime_error of CheckCount ends here as false, whereas code that calls an adder on its own
    // set receives it with the file name.
    add(set);
    set.Commit();
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

}  // namespace

void AddExcaFiles(FileSet& set, ExcavationGroup& g, const ExcaFloorContext& ctx) {
  const std::string name = FloorFileName("EEExca", ctx.floor);
  // Both counts are checked before the store or the set is touched, because the loops below use
  // them as bounds into fixed tables.
  CheckCount(CountFits(g.BorderCount[1], kMaxBorderPoints) && CountFits(g.SectionLineCount, kMaxSectionLines), name);
  g.CurBorder = 1;
  ExcaFileContents c;
  c.yoboriIndex = g.YoboriIndex;
  c.targets = g.YoboriTargets;
  c.excaTotal = g.ExcaTotal;
  c.elements = g.excavation;
  c.border = Border1(g);
  // A section line has no y of its own in the store: it shares slot i of border 1. With four
  // points and two section lines, the y of slots 0 and 1 is written twice, once with the point and
  // once with the section line.
  for (int i = 0; i < g.SectionLineCount; ++i) c.sectionLines.push_back({g.SectionLines[i], g.BorderY[1][i]});
  set.Add(name, EncodeExcaFile(c));
  set.Add(FloorFileName("EAddData", ctx.floor), EncodeAddDataFile(g.CurrentGL));
  set.Add(FloorFileName("EKutai", ctx.floor), EncodeElementFile(g.KutaiList));
  // A floor without 追加 outlines that has no file for them yet (a project
  // saved before they were kept) gets none: missing reads as empty.
  const std::string outlines = FloorFileName("EAddFrame", ctx.floor);
  // An existing file is rewritten even when the list is now empty; otherwise the outlines removed
  // from the floor would come back at the next load.
  if (!g.ExtraOutlines.empty() || files::FileExists(PathOf(ctx, outlines)))
    set.Add(outlines, EncodeElementFile(g.ExtraOutlines));
  // Likewise the steps: a floor that keeps none gets no file, or an empty one.
  const std::string steps = FloorFileName("ESteps", ctx.floor);
  // The steps go into the same set as the elements because LoadStepsFile accepts them only when
  // they end in the floor as read.
  if (g.Steps.Active() || files::FileExists(PathOf(ctx, steps))) set.Add(steps, EncodeStepsFile(g.Steps));
}

void AddRefillFile(FileSet& set, const ExcavationGroup& g, const ExcaFloorContext& ctx) {
  const std::string name = FloorFileName("ERefill", ctx.floor);
  CheckCount(CountFits(g.BodyFrameCount, kMaxFrames), name);
  std::vector<RefillEntry> entries;
  for (int i = 0; i < g.BodyFrameCount; ++i) {
    // The four tables run in parallel: entry i of each belongs to the frame bodyframe[i], and the
    // file keeps them together as one group.
    entries.push_back({g.ExcaVolBelow[i], g.BodyAreaBelow[i], g.DepthBelow[i], g.bodyframe[i]});
  }
  set.Add(name, EncodeRefillFile(entries));
}

void AddFrameBelowFile(FileSet& set, const ExcavationGroup& g, const ExcaFloorContext& ctx) {
  // Named for the floor that will read it: saving floor 1 writes "EFrameBelow2.mrn", which
  // LoadFrameBelowFile opens when ctx.floor is 2.
  const std::string name = FloorFileName("EFrameBelow", ctx.floor + 1);
  CheckCount(CountFits(g.ExcaFrameCount, kMaxFrames), name);
  std::span<const TExcaElementRec> frames(g.excaFrame.data(), static_cast<std::size_t>(g.ExcaFrameCount));
  set.Add(name, EncodeElementFile(frames));
}

void AddMountFile(FileSet& set, const ExcavationGroup& g, const ExcaFloorContext& ctx) {
  const std::string name = FloorFileName("EMount", ctx.floor);
  CheckCount(CountFits(g.MountCount, kMaxFrames), name);
  MountFileContents c;
  c.siteArea = g.SiteArea;
  c.mountHeight = g.MountHeight;
  c.frames.assign(g.MountFrames.begin(), g.MountFrames.begin() + g.MountCount);
  set.Add(name, EncodeMountFile(c));
}

void AddPrtFile(FileSet& set, const ExcavationGroup& g, const ExcaFloorContext& ctx) {
  const std::string name = FloorFileName("EPrt", ctx.floor);
  CheckCount(CountFits(g.DimLineCount, kMaxDimLines), name);
  std::span<const TDimLineRec> lines(g.DimLines.data(), static_cast<std::size_t>(g.DimLineCount));
  set.Add(name, EncodePrtFile(lines));
}

void AddBorderFile(FileSet& set, ExcavationGroup& g, const ExcaFloorContext& ctx) {
  const std::string name = FloorFileName("EBorder", ctx.floor);
  CheckCount(CountFits(g.BorderCount[1], kMaxBorderPoints), name);
  g.CurBorder = 1;
  set.Add(name, EncodeBorderFile(Border1(g)));
  // The states join the same set as the border, so a project with too many basements makes the
  // whole save fail and not the states alone.
  AddBorderState(set, g, ctx);
}

void AddBorderState(FileSet& set, const ExcavationGroup& g, const ExcaFloorContext& ctx) {
  CheckCount(BorderFloorsFit(ctx.basements), kBorderStateFile);
  // One byte per floor, at index floor - 1, so a project with two basements gets three bytes. The
  // check above keeps the end of the range inside the table.
  set.Add(kBorderStateFile, Bytes(g.BorderState.begin(), g.BorderState.begin() + ctx.basements + 1));
}

bool SaveExcaFiles(ExcavationGroup& g, const ExcaFloorContext& ctx) {
  return SaveAsSet(ctx, [&](FileSet& set) { AddExcaFiles(set, g, ctx); });
}
bool SaveRefillFile(const ExcavationGroup& g, const ExcaFloorContext& ctx) {
  return SaveAsSet(ctx, [&](FileSet& set) { AddRefillFile(set, g, ctx); });
}
bool SaveFrameBelowFile(const ExcavationGroup& g, const ExcaFloorContext& ctx) {
  return SaveAsSet(ctx, [&](FileSet& set) { AddFrameBelowFile(set, g, ctx); });
}
bool SaveMountFile(const ExcavationGroup& g, const ExcaFloorContext& ctx) {
  return SaveAsSet(ctx, [&](FileSet& set) { AddMountFile(set, g, ctx); });
}
bool SavePrtFile(const ExcavationGroup& g, const ExcaFloorContext& ctx) {
  return SaveAsSet(ctx, [&](FileSet& set) { AddPrtFile(set, g, ctx); });
}
bool SaveBorderFile(ExcavationGroup& g, const ExcaFloorContext& ctx) {
  return SaveAsSet(ctx, [&](FileSet& set) { AddBorderFile(set, g, ctx); });
}
bool SaveBorderState(const ExcavationGroup& g, const ExcaFloorContext& ctx) {
  return SaveAsSet(ctx, [&](FileSet& set) { AddBorderState(set, g, ctx); });
}

// The elements are appended to g.excavation, so the caller must hand over an empty list; earlier
// elements would stay in front and be included in ExcaCount.
void LoadExcaFile(ExcavationGroup& g, const ExcaFloorContext& ctx) {
  g.ExcaComputed = 0;
  g.ExcaTotal = 0;
  g.MassExcaCount = 0;
  ReadFloorFile(ctx, "EEExca", ctx.floor, [&](const Bytes& data) {
    // Decoding finishes before the first assignment, so a damaged file leaves the store with
    // nothing changed but the three resets above.
    ExcaFileContents c = DecodeExcaFile(data);
    g.YoboriIndex = c.yoboriIndex;
    g.YoboriTargets = c.targets;
    g.ExcaTotal = c.excaTotal;
    for (auto& e : c.elements) {
      if (IsMassExcavation(e)) ++g.MassExcaCount;
      g.excavation.push_back(std::move(e));
    }
    g.ExcaCount = static_cast<std::int32_t>(g.excavation.size());
    SetBorder1(g, c.border);
    g.SectionLineCount = static_cast<std::int32_t>(c.sectionLines.size());
    for (std::size_t i = 0; i < c.sectionLines.size(); ++i) {
      g.SectionLines[i] = c.sectionLines[i].index;
      // Must follow SetBorder1, which fills the same slots. Where there are more section lines
      // than points, this is the only source of the y in the further slots.
      g.BorderY[1][i] = c.sectionLines[i].y;
    }
    // The flag is not in the file but derived from the total, so a floor saved with elements and a
    // total of 0 loads as not computed.
    g.ExcaComputed = g.ExcaTotal > 0 ? 1 : 0;
  });
}

void LoadAddDataFile(ExcavationGroup& g, const ExcaFloorContext& ctx) {
  // Set before reading, so the header's level stands when the file is missing or damaged.
  g.CurrentGL = ctx.slgl;
  ReadFloorFile(ctx, "EAddData", ctx.floor, [&](const Bytes& data) { g.CurrentGL = DecodeAddDataFile(data); });
}

void LoadKutaiFile(ExcavationGroup& g, const ExcaFloorContext& ctx) {
  ReadFloorFile(ctx, "EKutai", ctx.floor, [&](const Bytes& data) {
    // The whole file is decoded before the first record is appended. The list is not cleared here,
    // so it must be empty on entry.
    for (auto& e : DecodeElementFile(data, SIZE_MAX)) g.KutaiList.push_back(std::move(e));
  });
}

void LoadExtraOutlineFile(ExcavationGroup& g, const ExcaFloorContext& ctx) {
  g.ExtraOutlines.clear();
  ReadFloorFile(ctx, "EAddFrame", ctx.floor, [&](const Bytes& data) { g.ExtraOutlines = DecodeElementFile(data, SIZE_MAX); });
}

void LoadStepsFile(ExcavationGroup& g, const ExcaFloorContext& ctx) {
  g.Steps.Clear();
  g.StepsRsv.Clear();
  ReadFloorFile(ctx, "ESteps", ctx.floor, [&](const Bytes& data) {
    // Steps that do not end in the floor as read (written by another
    // program since, or the floor read as damaged) are not taken.
    FloorSteps s = DecodeStepsFile(data, FloorFingerprint(g));
    // Steps that were not accepted leave the floor with the cleared state set above.
    if (s.Active()) g.Steps = std::move(s);
  });
}

// The steps come last because their check takes the fingerprint of the floor the other readers
// have just filled. A damaged file throws out of here, and the ones after it are then not loaded;
// a caller that wants the rest must call the readers one by one.
void LoadExcaFiles(ExcavationGroup& g, const ExcaFloorContext& ctx) {
  LoadExcaFile(g, ctx);
  LoadAddDataFile(g, ctx);
  LoadKutaiFile(g, ctx);
  LoadExtraOutlineFile(g, ctx);
  LoadStepsFile(g, ctx);
}

// Replaces the floor's element list with the frames of the floor below. CurrentGL must already be
// loaded, since the depths are converted with it.
void LoadFrameBelowFile(ExcavationGroup& g, const ExcaFloorContext& ctx) {
  g.excavation.clear();
  g.ExcaCount = 0;
  g.FrameBelowCount = 0;
  g.FrameBelowDepth = 0;
  // Floors end at basements + 1. With one basement, floors 1 and 2 go on to the file, while floor
  // 3 returns here with an empty list and no message.
  if (ctx.floor >= ctx.basements + 2) return;
  const bool found = ReadFloorFile(ctx, "EFrameBelow", ctx.floor, [&](const Bytes& data) {
    auto frames = DecodeElementFile(data, kMaxFrames);
    g.ExcaCount = static_cast<std::int32_t>(frames.size());
    g.FrameBelowCount = g.ExcaCount;
    for (auto& e : frames) {
      // Taken before set_Cdepth changes the record, so this is the depth as stored in the file;
      // with several frames, that of the last one remains.
      g.FrameBelowDepth = e.Cdepth();
      // Worked out in double and rounded once at the end, so that float errors do not add up. A
      // stored depth of 5.5 with a floor level of 3.0 and a current GL of 0.25 becomes 5.5 - 3.0 -
      // 0.25 = 2.25.
      double rebased = static_cast<double>(e.Cdepth()) - ctx.floorLevel - g.CurrentGL;
      e.set_Cdepth(RoundThousandths(rebased));
      g.excavation.push_back(std::move(e));
    }
  });
  // Shown for a missing file only: one that exists with a count of 0 is a finished result without
  // frames.
  if (!found) Dialogs().Message(kFrameBelowMissingMessage);
}

void LoadRefillFile(ExcavationGroup& g, const ExcaFloorContext& ctx) {
  g.BodyFrameCount = 0;
  ReadFloorFile(ctx, "ERefill", ctx.floor, [&](const Bytes& data) {
    auto entries = DecodeRefillFile(data, kMaxFrames);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      g.ExcaVolBelow[i] = entries[i].excaVolBelow;
      g.BodyAreaBelow[i] = entries[i].bodyAreaBelow;
      g.DepthBelow[i] = entries[i].depthBelow;
      g.bodyframe[i] = entries[i].frame;
    }
    // Set after the tables are filled; until then the count is 0, so a failure in decoding leaves
    // no frame that counts as loaded. The capacity given to the decoder keeps i within the fixed
    // tables.
    g.BodyFrameCount = static_cast<std::int32_t>(entries.size());
  });
}

void LoadMountFile(ExcavationGroup& g, const ExcaFloorContext& ctx) {
  g.SiteArea = 0;
  g.MountHeight = 0;
  g.MountCount = 0;
  ReadFloorFile(ctx, "EMount", ctx.floor, [&](const Bytes& data) {
    MountFileContents c = DecodeMountFile(data, kMaxFrames);
    g.SiteArea = c.siteArea;
    g.MountHeight = c.mountHeight;
    for (std::size_t i = 0; i < c.frames.size(); ++i) g.MountFrames[i] = c.frames[i];
    g.MountCount = static_cast<std::int32_t>(c.frames.size());
  });
}

void LoadPrtFile(ExcavationGroup& g, const ExcaFloorContext& ctx) {
  g.DimLineCount = 0;
  ReadFloorFile(ctx, "EPrt", ctx.floor, [&](const Bytes& data) {
    auto lines = DecodePrtFile(data, kMaxDimLines);
    for (std::size_t i = 0; i < lines.size(); ++i) g.DimLines[i] = lines[i];
    g.DimLineCount = static_cast<std::int32_t>(lines.size());
  });
}

// Border 1 is not reset first, so without this file it stays as it was, for example as
// LoadExcaFile left it. When the file exists, its points overwrite the y of the slots they share
// with the section lines.
void LoadBorderFile(ExcavationGroup& g, const ExcaFloorContext& ctx) {
  ReadFloorFile(ctx, "EBorder", ctx.floor,
                [&](const Bytes& data) { SetBorder1(g, DecodeBorderFile(data, kMaxBorderPoints)); });
  LoadBorderState(g, ctx);
}

void LoadBorderState(ExcavationGroup& g, const ExcaFloorContext& ctx) {
  // Leaves both the states and the view untouched for a project whose floors the table cannot
  // hold.
  if (!BorderFloorsFit(ctx.basements)) return;
  const int floors = ctx.basements + 1;
  // Bytes beyond the project's floors are ignored, and floors the file does not reach keep the
  // state they had.
  if (auto data = ReadIfExists(PathOf(ctx, kBorderStateFile))) {
    // A short file fills what it holds.
    for (int f = 0; f < floors && static_cast<std::size_t>(f) < data->size(); ++f) g.BorderState[f] = (*data)[f];
  }
  if (!ctx.view) return;
  std::vector<std::string> items;
  for (int f = floors; f >= 1; --f) {
    std::string name = static_cast<std::size_t>(f - 1) < ctx.floorNames.size() ? ctx.floorNames[f - 1] : "";
    items.push_back((g.BorderState[f - 1] ? "○ " : "× ") + name);
  }
  // The list runs from the highest floor down, so floor f stands at position floors - f. With two
  // basements the items are floors 3, 2 and 1, and floor 1 is selected at 3 - 1 = 2.
  ctx.view->SetComboBox3Items(items, floors - ctx.floor);
  // Without a basement the list has a single floor, so there is nothing to choose. Nothing here
  // enables the controls again.
  if (ctx.basements == 0) {
    ctx.view->SetComboBox3Enabled(false);
    ctx.view->SetButton4Enabled(false);
  }
}

}  // namespace mirn::excavation
