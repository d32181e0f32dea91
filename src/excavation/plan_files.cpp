/*
 * Reads and writes the binary plan files of one floor and keeps the floor's tables in step with
 * them. Loading the main file takes two passes over the same bytes: a dry run that proves every
 * count and section length, then a storing pass that checks each record as it lands. Its point,
 * line and slab counts then steer the companion files, so it has to be decoded before them.
 * Companion files may be missing or short, in which case the defaults or rebuilt values stand. The
 * encoders write sections in the order the decoders read them, so a layout change must be made on
 * both sides.
 */
#include "excavation/plan_files.h"

#include <algorithm>
#include <stdexcept>

#include "grid/lenient_reader.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace mirn::excavation {

namespace {

std::string Numbered(const char* prefix, int floor) {
  return std::string(prefix) + std::to_string(floor) + ".mrn";
}

// Widens both factors before multiplying, and serves as row offset, table size and byte count
// alike. A negative argument would turn into a huge size, so counts read from a file must pass
// CheckCount before they get here.
constexpr std::size_t Cells(int a, int b) { return static_cast<std::size_t>(a) * static_cast<std::size_t>(b); }

}  // namespace

std::string FszFileName(int floor) { return Numbered("Fsz", floor); }
std::string FszIronFileName(int floor) { return Numbered("FszIron", floor); }
std::string FszSRFileName(int floor) { return Numbered("FszSR", floor); }
std::string FszRaFileName(int floor) { return Numbered("FszRa", floor); }
std::string FszSlabLocFileName(int floor) { return Numbered("FszSlabLoc", floor); }
std::string FszRPlateLocFileName(int floor) { return Numbered("FszRPlateLoc", floor); }

// Gives every table its full size at once, for example 701 x 101 = 70801 plan-line segments and
// 1501 x 20 = 30020 corners per axis. The loaders index straight into these tables and rely on
// that size.
PlanFloorData::PlanFloorData()
    : PlanPoints(kPlanPointCapacity),
      UpperPoints(kPlanPointCapacity),
      PointRubble(kPlanPointCapacity, 0.0f),
      PointIron(kPlanPointCapacity),
      PlanLineSegCounts(kPlanLineCapacity, 0),
      PlanLines(Cells(kPlanLineCapacity, kPlanSegCapacity)),
      LineSR1(Cells(kPlanLineCapacity, kPlanSegCapacity)),
      LineSR2(Cells(kPlanLineCapacity, kPlanSegCapacity)),
      RPlates(kSlabCapacity),
      Slabs(kSlabCapacity),
      RPlateCornerX(Cells(kSlabCapacity, kSlabCorners), 0.0f),
      RPlateCornerY(Cells(kSlabCapacity, kSlabCorners), 0.0f),
      SlabCornerX(Cells(kSlabCapacity, kSlabCorners), 0.0f),
      SlabCornerY(Cells(kSlabCapacity, kSlabCorners), 0.0f) {}

namespace {
// Tests the segment as well as the line, because in a row-major table segment 101 of one line
// would silently land on segment 0 of the next. The bounds are the capacities, not the current
// counts, so an unused cell can still be reached.
void CheckLineIndex(int line, int j) {
  if (line < 0 || line >= kPlanLineCapacity || j < 0 || j >= kPlanSegCapacity) {
    throw std::out_of_range("plan line index out of range");
  }
}
}  // namespace

TPlanLineRec& PlanFloorData::Line(int line, int j) {
  CheckLineIndex(line, j);
  return PlanLines[Cells(line, kPlanSegCapacity) + j];
}
const TPlanLineRec& PlanFloorData::Line(int line, int j) const {
  CheckLineIndex(line, j);
  return PlanLines[Cells(line, kPlanSegCapacity) + j];
}
TLineSRItem& PlanFloorData::SR1(int line, int j) {
  CheckLineIndex(line, j);
  return LineSR1[Cells(line, kPlanSegCapacity) + j];
}
TLineSRItem& PlanFloorData::SR2(int line, int j) {
  CheckLineIndex(line, j);
  return LineSR2[Cells(line, kPlanSegCapacity) + j];
}
// The caller picks which corner table is meant; all four share the layout of 20 corners per slab,
// so slab 3, corner 4 is cell 64.
float& PlanFloorData::SlabCorner(std::vector<float>& table, int slab, int corner) {
  if (slab < 0 || slab >= kSlabCapacity || corner < 0 || corner >= kSlabCorners) {
    throw std::out_of_range("slab corner index out of range");
  }
  return table[Cells(slab, kSlabCorners) + corner];
}

// Overwrites in place and keeps the table sizes, since the loaders count on full capacity. Rubble
// goes to 0 here; the floor load later sets the points in use to kNoLevel.
void PlanFloorData::ClearFloorPlan() {
  std::fill(PlanPoints.begin(), PlanPoints.end(), TPlanPointRec{});
  std::fill(PointIron.begin(), PointIron.end(), TPointIronRec{});
  std::fill(PointRubble.begin(), PointRubble.end(), 0.0f);
  std::fill(PlanLineSegCounts.begin(), PlanLineSegCounts.end(), 0);
  std::fill(PlanLines.begin(), PlanLines.end(), TPlanLineRec{});
  std::fill(LineSR1.begin(), LineSR1.end(), TLineSRItem{});
  std::fill(LineSR2.begin(), LineSR2.end(), TLineSRItem{});
  std::fill(RPlates.begin(), RPlates.end(), TSlabPlanRec{});
  std::fill(Slabs.begin(), Slabs.end(), TSlabPlanRec{});
  PlanPointCount = PlanLineCount = RPlateCount = SlabCount = 0;
}

namespace {

// The dry run requires every section whole: a file that ends early is damaged.
void Need(LenientReader& r, std::size_t bytes) {
  // The comparison is against what is left to read, so it must run before the matching Skip or
  // Value.
  if (r.Remaining() < bytes) r.Damaged("ファイルが途中で終わっています。");
}

// The length is checked first, so a count cut off by the end of the file is reported as damage
// instead of being left to the lenient read.
std::int32_t DryCount(LenientReader& r) {
  Need(r, 4);
  std::int32_t n = 0;
  r.Value(n);
  return n;
}

// The bound of 10 km still lets the 9999.0 that stands for "none" through, which is why levels can
// share this check. ReadingFile is given the file name so that a failure can be tied to its file.
float Metres(const LenientReader& r, float v, const char* what) {
  return ReadingFile(r.FileName(), [&] { return CheckedValue(v, kMaxMetres, what); });
}

// A level or offset that may hold 9999.0 for none.
float Level(const LenientReader& r, float v, const char* what) { return Metres(r, v, what); }

// A mark ("A", "C") within its field.
template <typename R, std::size_t Off, std::size_t Cap>
void CheckMark(const LenientReader& r, const R& rec) {
  // The text itself is dropped; the field is read only so that a bad one is reported while the
  // file name is at hand.
  ReadingFile(r.FileName(), [&] { return rec.template Str<Off, Cap>(); });
}

// Record `index` (0-based) of its table.
std::string Nth(const char* what, int index) { return what + (" " + std::to_string(index + 1)); }

void CheckPoint(const LenientReader& r, const TPlanPointRec& p, int index) {
  r.CheckName(p.data() + TPlanPointRec::kName, TPlanPointRec::kNameCap,
              [&] { return Nth("伏図の点", index) + " の名称"; });
  for (float v : {p.X(), p.Y(), p.DX(), p.DY(), p.OffsetX(), p.OffsetY()}) Metres(r, v, "伏図の点の座標");
  for (float v : {p.PlaceTurn(), p.BodyTurn()}) Metres(r, v, "伏図の点の回転");
  for (float v : {p.BottomLevel(), p.GroundLevel()}) Level(r, v, "伏図の点のレベル");
}

// A segment end as the geometry reads it: a point index, or a continuing
// end (index - 10000).
void CheckEnd(const LenientReader& r, std::int32_t v, std::int32_t points) {
  // With 50 points, 49 passes as it is and -9951 becomes 49 and passes, while -9950 becomes 50 and
  // is refused. -1 is not shifted and so always fails.
  const std::int64_t index = v < -1 ? std::int64_t{v} + 10000 : v;
  if (index < 0 || index >= points) {
    r.Damaged("伏図の線の端 " + std::to_string(v) + " が伏図の点を指していません。");
  }
}

// Segment j of plan line `line`.
void CheckLine(const LenientReader& r, const TPlanLineRec& l, std::int32_t points, int line, int j) {
  auto where = [&](const char* name) {
    return Nth("伏図の線", line) + " の線分 " + std::to_string(j + 1) + " の" + name + "の名称";
  };
  r.CheckName(l.data() + TPlanLineRec::kGirderName, TPlanLineRec::kGirderNameCap, [&] { return where("梁"); });
  CheckMark<TPlanLineRec, 64, 1>(r, l);
  CheckMark<TPlanLineRec, 66, 1>(r, l);
  r.CheckName(l.data() + TPlanLineRec::kWallName, TPlanLineRec::kWallNameCap, [&] { return where("壁"); });
  for (float v : {l.ArcRise(), l.ArcMidX(), l.ArcMidY(), l.ArcR(), l.ArcCX(), l.ArcCY(), l.GirderOfs(), l.WallOfs()})
    Metres(r, v, "伏図の線の寸法");
  for (float v : {l.BottomLevel1(), l.BottomLevel2(), l.WallLevel1(), l.WallLevel2()}) Level(r, v, "伏図の線のレベル");
  // Only kinds 0 and 2 have their ends checked, each in its own pair of fields. Code that reads
  // the ends of a segment of another kind cannot rely on them being valid point indices.
  if (l.Kind() == 0) {
    CheckEnd(r, l.FromPoint(), points);
    CheckEnd(r, l.ToPoint(), points);
  } else if (l.Kind() == 2) {
    CheckEnd(r, l.ArcFrom(), points);
    CheckEnd(r, l.ArcTo(), points);
  }
}

// Slab `index` of a table of mat slabs or slabs (`what`).
void CheckSlab(const LenientReader& r, const TSlabPlanRec& s, const char* what, int index) {
  // The vertex numbers are not checked here; RebuildCorners tests them when it has to follow them
  // to plan points.
  r.CheckName(s.data() + TSlabPlanRec::kName, TSlabPlanRec::kNameCap, [&] { return Nth(what, index) + " の名称"; });
  Metres(r, s.LevelOffset(), "スラブのレベル");
}

// Reads (Store) or only checks (dry run) the sections of "Fsz<n>.mrn".
template <bool Store, typename R>
void WalkTable(LenientReader& r, std::int32_t& count, std::vector<R>& table, int capacity,
               const std::string& what, const std::function<void(const R&, int)>& check) {
  // The dry run touches neither count, table nor check, which is why its callers can pass
  // placeholders and an empty function.
  if constexpr (!Store) {
    std::int32_t n = DryCount(r);
    r.CheckCount(n, capacity, what);
    Need(r, Cells(n, R::kSize));
    r.Skip(Cells(n, R::kSize));
    return;
  }
  std::int32_t n = 0;
  r.Value(n);
  // The count is taken without a check because the dry run has already bounded it. The table grows
  // when needed but never shrinks: full-capacity tables keep their size, and empty lists end up
  // exactly n long.
  count = n;
  if (table.size() < static_cast<std::size_t>(n)) table.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    // A record is stored before it is checked, so a failing check leaves the table partly filled
    // and the caller has to discard it.
    r.Into(table[i]);
    check(table[i], i);
  }
}

// Returns the number of lines.
template <bool Store>
std::int32_t WalkCountedLines(LenientReader& r, std::int32_t& lineCount, std::vector<std::int32_t>* segCounts,
                              int lineCap, int segCap, std::size_t recSize, const std::string& what,
                              const std::function<void(int, int)>& readSegment) {
  // The layout is the number of lines, then the segment counts of all lines, then all segments in
  // line order. Unlike WalkTable, this checks the counts in both modes.
  std::int32_t n = Store ? 0 : DryCount(r);
  if (Store) r.Value(n);
  // Has to precede the vectors below, which take their size from this number.
  r.CheckCount(n, lineCap, what + "の数");
  if (Store) {
    lineCount = n;
    if (segCounts->size() < static_cast<std::size_t>(n)) segCounts->resize(static_cast<std::size_t>(n), 0);
  }
  // A local copy of the counts is needed because the dry run gets no segCounts, yet must know how
  // many records to pass over.
  std::vector<std::int32_t> counts(static_cast<std::size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    std::int32_t c = Store ? 0 : DryCount(r);
    if (Store) r.Value(c);
    r.CheckCount(c, segCap, what + " " + std::to_string(i + 1) + " の線分の数");
    counts[i] = c;
    if (Store) (*segCounts)[i] = c;
  }
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < counts[i]; ++j) {
      if constexpr (Store) {
        // When storing, the callback must itself consume exactly one record; recSize is used only
        // by the dry run. A callback that reads nothing would shift every later section.
        readSegment(i, j);
      } else {
        Need(r, recSize);
        r.Skip(recSize);
      }
    }
  }
  return n;
}

// The dry run: every count within its capacity and every section whole.
void CheckFszWhole(std::span<const std::uint8_t> data, const std::string& fileName, const grid::GridCapacity& gc) {
  // Walks all seven sections without storing anything; the locals only satisfy the signatures.
  // Bytes after section 7 are not looked at.
  LenientReader r(data, fileName);
  std::int32_t unused = 0;
  std::vector<TPlanPointRec> points;
  std::vector<TSlabPlanRec> slabs;
  WalkTable<false, TPlanPointRec>(r, unused, points, kPlanPointCapacity, "伏図の点の数", {});
  WalkCountedLines<false>(r, unused, nullptr, kPlanLineCapacity, kPlanSegCapacity, TPlanLineRec::kSize, "伏図の線",
                          {});
  WalkTable<false, TSlabPlanRec>(r, unused, slabs, kSlabCapacity, "耐圧版の数", {});
  WalkTable<false, TSlabPlanRec>(r, unused, slabs, kSlabCapacity, "土間の数", {});
  std::int32_t n = DryCount(r);
  r.CheckCount(n, gc.points, "通り芯の点の数");
  Need(r, Cells(n, grid::TGridPointRec::kSize));
  r.Skip(Cells(n, grid::TGridPointRec::kSize));
  // The number of grid lines is kept because section 7 has no count of its own: it holds one name
  // per grid line.
  const std::int32_t lines =
      WalkCountedLines<false>(r, unused, nullptr, gc.lines, gc.segments, grid::TGridSegmentRec::kSize, "通り芯の線", {});
  // Section 7: the names of the grid lines.
  Need(r, Cells(lines, grid::GridName::kSize));
}

// The plan sections (1 to 4) of a whole file, each record checked.
template <typename Points, typename Lines>
void ReadPlanSections(LenientReader& r, std::int32_t& pointCount, Points& points, std::int32_t& lineCount,
                      std::vector<std::int32_t>& segCounts, Lines&& segment, std::int32_t& rplateCount,
                      std::vector<TSlabPlanRec>& rplates, std::int32_t& slabCount, std::vector<TSlabPlanRec>& slabs) {
  // Points come first in the file, and pointCount is set before any line is read, so CheckLine can
  // hold segment ends against the real number of points.
  WalkTable<true, TPlanPointRec>(r, pointCount, points, kPlanPointCapacity, "伏図の点の数",
                                 [&](const TPlanPointRec& p, int i) { CheckPoint(r, p, i); });
  WalkCountedLines<true>(r, lineCount, &segCounts, kPlanLineCapacity, kPlanSegCapacity, TPlanLineRec::kSize,
                         "伏図の線", [&](int i, int j) {
                           // The caller decides where the segment lives: a fixed cell of the plan
                           // table or a new element at the end of a list.
                           TPlanLineRec& l = segment(i, j);
                           r.Into(l);
                           CheckLine(r, l, pointCount, i, j);
                         });
  WalkTable<true, TSlabPlanRec>(r, rplateCount, rplates, kSlabCapacity, "耐圧版の数",
                                [&](const TSlabPlanRec& s, int i) { CheckSlab(r, s, "耐圧版", i); });
  WalkTable<true, TSlabPlanRec>(r, slabCount, slabs, kSlabCapacity, "土間の数",
                                [&](const TSlabPlanRec& s, int i) { CheckSlab(r, s, "土間", i); });
}

}  // namespace

void DecodeFszFile(std::span<const std::uint8_t> data, PlanFloorData& plan, grid::GridData& grid,
                   const std::string& fileName) {
  // Runs on a reader of its own, so a bad count or a short file throws before plan or grid is
  // touched. The second reader then starts again at the first byte.
  CheckFszWhole(data, fileName, grid.capacity);
  LenientReader r(data, fileName);
  ReadPlanSections(r, plan.PlanPointCount, plan.PlanPoints, plan.PlanLineCount, plan.PlanLineSegCounts,
                   [&](int i, int j) -> TPlanLineRec& { return plan.Line(i, j); }, plan.RPlateCount, plan.RPlates,
                   plan.SlabCount, plan.Slabs);
  // The grid decoders go on with the same reader, which now stands at section 5; the order of
  // these calls is the order in the file.
  grid::DecodeGridPoints(r, grid);
  grid::DecodeGridLines(r, grid);
}

FszPlanLists DecodeFszPlanLists(std::span<const std::uint8_t> data, const grid::GridCapacity& gridCapacity,
                                const std::string& fileName) {
  CheckFszWhole(data, fileName, gridCapacity);
  FszPlanLists out;
  LenientReader r(data, fileName);
  // These counts are dropped, since the lists' sizes carry them. Segments has no row width: with
  // segment counts 3, 2 and 4, the third line starts at element 3 + 2 = 5.
  std::int32_t points = 0, lines = 0, rplates = 0, slabs = 0;
  // Segments come in file order.
  ReadPlanSections(
      r, points, out.PlanPoints, lines, out.SegmentCounts,
      [&](int, int) -> TPlanLineRec& { return out.Segments.emplace_back(); }, rplates, out.RPlates, slabs,
      out.Slabs);
  // Grid points passed over; grid lines: their names.
  std::int32_t n = 0;
  // Reads the count without a check because the dry run has already held it against
  // gridCapacity.points.
  r.Value(n);
  r.Skip(Cells(n, grid::TGridPointRec::kSize));
  std::vector<std::int32_t> gridSegCounts;
  std::int32_t gridLines = 0;
  // The segments are skipped one by one because the names come after the last of them.
  WalkCountedLines<true>(r, gridLines, &gridSegCounts, gridCapacity.lines, gridCapacity.segments,
                         grid::TGridSegmentRec::kSize, "通り芯の線",
                         [&](int, int) { r.Skip(grid::TGridSegmentRec::kSize); });
  out.GridLineNames.reserve(static_cast<std::size_t>(gridLines));
  for (std::int32_t i = 0; i < gridLines; ++i) {
    grid::GridName name;
    r.Into(name);
    r.CheckName(name.data(), grid::GridName::kSize - 1, [&] { return Nth("通り芯の線", i) + " の名称"; });
    out.GridLineNames.push_back(name.Text());
  }
  return out;
}

void DecodeUpperPoints(std::span<const std::uint8_t> data, PlanFloorData& plan,
                       const std::string& fileName) {
  LenientReader r(data, fileName);
  // The rest of the upper floor's file is neither read nor checked, so damage behind its points
  // does not stop this floor from loading.
  std::int32_t n = DryCount(r);
  r.CheckCount(n, kPlanPointCapacity, "伏図の点の数");
  Need(r, Cells(n, TPlanPointRec::kSize));
  for (int i = 0; i < n; ++i) {
    r.Into(plan.UpperPoints[i]);
    CheckPoint(r, plan.UpperPoints[i], i);
  }
  // Set last, so a point that fails its check leaves the previous count in place instead of one
  // covering unchecked records.
  plan.UpperPointCount = n;
}

namespace {

void EncodePlanPointsAndLines(ByteWriter& w, const PlanFloorData& plan) {
  w.Write<std::int32_t>(plan.PlanPointCount);
  for (int i = 0; i < plan.PlanPointCount; ++i) w.WriteRecord(plan.PlanPoints.at(i));
  w.Write<std::int32_t>(plan.PlanLineCount);
  // All segment counts go out before the first segment, as WalkCountedLines expects.
  for (int i = 0; i < plan.PlanLineCount; ++i) w.Write<std::int32_t>(plan.PlanLineSegCounts.at(i));
  for (int i = 0; i < plan.PlanLineCount; ++i) {
    for (int j = 0; j < plan.PlanLineSegCounts[i]; ++j) w.WriteRecord(plan.Line(i, j));
  }
}

}  // namespace

Bytes EncodeFszFile(const PlanFloorData& plan, const grid::GridData& grid) {
  ByteWriter w;
  EncodePlanPointsAndLines(w, plan);
  w.Write<std::int32_t>(plan.RPlateCount);
  for (int i = 0; i < plan.RPlateCount; ++i) w.WriteRecord(plan.RPlates.at(i));
  w.Write<std::int32_t>(plan.SlabCount);
  for (int i = 0; i < plan.SlabCount; ++i) w.WriteRecord(plan.Slabs.at(i));
  grid::EncodeGridPoints(w, grid);
  grid::EncodeGridLines(w, grid);
  return w.Take();
}

// The file carries no count. It can be read back only against a plan with the same points in the
// same order, so it belongs with the main file written from the same state.
Bytes EncodeFszIronFile(const PlanFloorData& plan) {
  ByteWriter w;
  for (int i = 0; i < plan.PlanPointCount; ++i) w.WriteRecord(plan.PointIron.at(i));
  return w.Take();
}

Bytes EncodeFszSRFile(const PlanFloorData& plan) {
  ByteWriter w;
  // Block 1 is written whole before block 2, and only cells in use go out: lines with 2 and 3
  // segments give 5 items per block, 10 in all. There is no count here either, so the plan's lines
  // define the layout.
  for (const auto* block : {&plan.LineSR1, &plan.LineSR2}) {
    for (int i = 0; i < plan.PlanLineCount; ++i) {
      for (int j = 0; j < plan.PlanLineSegCounts[i]; ++j) w.WriteRecord(block->at(Cells(i, kPlanSegCapacity) + j));
    }
  }
  return w.Take();
}

Bytes EncodeFszSnapshot(const PlanFloorData& plan) {
  ByteWriter w;
  EncodePlanPointsAndLines(w, plan);
  return w.Take();
}

// Writes all 20 corners of each slab, used or not, so two slabs take 4 + 160 + 160 = 324 bytes.
Bytes EncodeCornerFile(std::int32_t count, const std::vector<float>& xs, const std::vector<float>& ys) {
  ByteWriter w;
  w.Write<std::int32_t>(count);
  for (std::size_t i = 0; i < Cells(count, kSlabCorners); ++i) w.Write<float>(xs.at(i));
  for (std::size_t i = 0; i < Cells(count, kSlabCorners); ++i) w.Write<float>(ys.at(i));
  return w.Take();
}

namespace {

// Keeps a missing file apart from an empty one: the first gives no value, the second an empty
// buffer.
std::optional<Bytes> ReadIfExists(const std::string& path) {
  if (!files::FileExists(path)) return std::nullopt;
  return files::ReadFile(path);
}

// Corner j of slab i is the plan point of vertex j, unshifted, up to the
// first vertex above 9000; the rest of the group keeps what it held.
void RebuildCorners(PlanFloorData& plan, const std::vector<TSlabPlanRec>& slabs, std::int32_t count,
                    std::vector<float>& xs, std::vector<float>& ys, const std::string& fszName) {
  for (int i = 0; i < count; ++i) {
    for (int j = 0; j < kSlabCorners; ++j) {
      std::int32_t v = slabs[i].Vertex(j);
      // Must come before the range check: an end mark such as 9999 is below the capacity of 10001
      // and would otherwise be read as a plan point.
      if (v > 9000) break;
      if (v < 0 || v >= kPlanPointCapacity) {
        throw DamagedData("スラブ " + std::to_string(i + 1) + " の頂点番号 " + std::to_string(v) +
                              " が伏図の点を指していません。",
                          fszName);
      }
      plan.SlabCorner(xs, i, j) = plan.PlanPoints[v].X();
      plan.SlabCorner(ys, i, j) = plan.PlanPoints[v].Y();
    }
  }
}

// Takes the corners from their file when its count fits the plan, and otherwise derives them from
// the plan points, which must already be loaded. Either way the file is written again with the
// current count.
void LoadCorners(PlanFloorData& plan, const PlanLoadContext& ctx, const std::string& cornerName,
                 const std::string& fszName, const std::vector<TSlabPlanRec>& slabs,
                 std::int32_t slabCount, std::vector<float>& xs, std::vector<float>& ys) {
  std::string path = files::Join(ctx.workPath, cornerName);
  std::int32_t n = 0;
  bool stale = true;
  if (auto data = ReadIfExists(path)) {
    LenientReader r(*data, cornerName);
    if (r.Value(n)) {
      r.CheckCount(n, kSlabCapacity, "スラブの角の組の数");
      // Stops quietly at the end of a short file; corners not reached keep what the table held.
      for (std::size_t k = 0; k < Cells(n, kSlabCorners) && r.Value(xs[k]); ++k) {
      }
      for (std::size_t k = 0; k < Cells(n, kSlabCorners) && r.Value(ys[k]); ++k) {
      }
    }
    // Only the count decides: a file with as many groups as the plan has slabs is used as it
    // stands, while 3 groups against 5 slabs cause a rebuild. A missing file or unreadable count
    // leaves stale set.
    stale = n != slabCount;
  }
  if (stale) RebuildCorners(plan, slabs, slabCount, xs, ys, fszName);
  if (!files::WriteFileAtomic(path, EncodeCornerFile(slabCount, xs, ys)) && ctx.writeFailed)
    ctx.writeFailed(cornerName);
}

void LoadFloorFiles(PlanFloorData& plan, grid::GridData& grid, const PlanLoadContext& ctx) {
  const int n = ctx.currentFloor;
  const std::string fszName = FszFileName(n);

  plan.UpperMatched = 0;
  plan.UpperPass = 0;

  // Clearing comes before the existence test, so a missing file leaves an empty plan and not the
  // previous floor's. The grid is not cleared here and keeps its contents in that case.
  plan.ClearFloorPlan();
  if (auto data = ReadIfExists(files::Join(ctx.workPath, fszName))) {
    DecodeFszFile(*data, plan, grid, fszName);
  }

  plan.UpperPointCount = 0;
  std::fill(plan.UpperPoints.begin(), plan.UpperPoints.end(), TPlanPointRec{});
  // On the top floor, say 5 of 5, the test 6 <= 5 fails and the upper points stay empty.
  if (n + 1 <= ctx.floorCount) {
    const std::string upperName = FszFileName(n + 1);
    if (auto data = ReadIfExists(files::Join(ctx.workPath, upperName))) {
      DecodeUpperPoints(*data, plan, upperName);
    }
  }

  // Needs the plan points and slab counts from above, because a rebuild looks the corners up by
  // vertex number.
  LoadCorners(plan, ctx, FszSlabLocFileName(n), fszName, plan.Slabs, plan.SlabCount,
              plan.SlabCornerX, plan.SlabCornerY);
  LoadCorners(plan, ctx, FszRPlateLocFileName(n), fszName, plan.RPlates, plan.RPlateCount,
              plan.RPlateCornerX, plan.RPlateCornerY);

  if (auto data = ReadIfExists(files::Join(ctx.workPath, FszIronFileName(n)))) {
    LenientReader r(*data, FszIronFileName(n));
    // Ends at the first record the file cannot supply; the points after it keep the cleared
    // record.
    for (int i = 0; i < plan.PlanPointCount && r.Into(plan.PointIron[i]); ++i) {
    }
  }

  if (auto data = ReadIfExists(files::Join(ctx.workPath, FszSRFileName(n)))) {
    LenientReader r(*data, FszSRFileName(n));
    // Carries a failed read out of both nested loops and past block 2, so nothing more is read
    // once the file has run out.
    bool more = true;
    for (int i = 0; more && i < plan.PlanLineCount; ++i) {
      for (int j = 0; more && j < plan.PlanLineSegCounts[i]; ++j) more = r.Into(plan.SR1(i, j));
    }
    for (int i = 0; more && i < plan.PlanLineCount; ++i) {
      for (int j = 0; more && j < plan.PlanLineSegCounts[i]; ++j) more = r.Into(plan.SR2(i, j));
    }
  }

  // Replaces the zeros from the clearing, which would pass for a real thickness of 0. Points the
  // file does not cover thereby fall back to the section's value.
  std::fill(plan.PointRubble.begin(), plan.PointRubble.begin() + plan.PlanPointCount, kNoLevel);
  if (auto data = ReadIfExists(files::Join(ctx.workPath, FszRaFileName(n)))) {
    LenientReader r(*data, FszRaFileName(n));
    for (int i = 0; i < plan.PlanPointCount && r.Value(plan.PointRubble[i]); ++i) {
      // A short file is accepted, but a value out of bounds counts as damage and makes LoadFszData
      // drop the whole plan.
      Level(r, plan.PointRubble[i], "ラップルの厚さ");
    }
  }

  std::string lower = files::Join(ctx.workPath, "RangeBelowItem.mrn");
  // Comes last, so the lower items are reread only after every file of this floor has loaded. An
  // unset callback skips the step.
  if (ctx.reloadLowerItems && files::FileExists(lower)) ctx.reloadLowerItems(files::Resolve(lower));
}

}  // namespace

// Empties the plan after damage, because records are stored before they are checked and a failure
// can leave it half filled. Only DamagedData is handled so; other exceptions pass through without
// the clearing. The grid and corner tables are not restored.
void LoadFszData(PlanFloorData& plan, grid::GridData& grid, const PlanLoadContext& ctx) {
  try {
    LoadFloorFiles(plan, grid, ctx);
  } catch (const DamagedData&) {
    plan.ClearFloorPlan();
    plan.UpperPointCount = 0;
    throw;
  }
}

// Turns only DamagedData into a message and false; anything else still reaches the caller as an
// exception. After false the plan is already empty.
bool LoadFszDataReporting(PlanFloorData& plan, grid::GridData& grid, const PlanLoadContext& ctx) {
  try {
    LoadFszData(plan, grid, ctx);
    return true;
  } catch (const DamagedData& e) {
    Dialogs().Error(e.what());
    return false;
  }
}

}  // namespace mirn::excavation
