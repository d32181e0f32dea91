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

constexpr std::size_t Cells(int a, int b) { return static_cast<std::size_t>(a) * static_cast<std::size_t>(b); }

}  // namespace

std::string FszFileName(int floor) { return Numbered("Fsz", floor); }
std::string FszIronFileName(int floor) { return Numbered("FszIron", floor); }
std::string FszSRFileName(int floor) { return Numbered("FszSR", floor); }
std::string FszRaFileName(int floor) { return Numbered("FszRa", floor); }
std::string FszSlabLocFileName(int floor) { return Numbered("FszSlabLoc", floor); }
std::string FszRPlateLocFileName(int floor) { return Numbered("FszRPlateLoc", floor); }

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
float& PlanFloorData::SlabCorner(std::vector<float>& table, int slab, int corner) {
  if (slab < 0 || slab >= kSlabCapacity || corner < 0 || corner >= kSlabCorners) {
    throw std::out_of_range("slab corner index out of range");
  }
  return table[Cells(slab, kSlabCorners) + corner];
}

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

// Reads (Store) or only checks (dry run) the sections of "Fsz<n>.mrn".
// Returns false once the file has ended.
template <bool Store, typename R>
bool WalkTable(LenientReader& r, std::int32_t& count, std::vector<R>& table, int capacity,
               const std::string& what) {
  std::int32_t n = 0;
  if (!r.Value(n)) return false;
  r.CheckCount(n, capacity, what);
  if constexpr (!Store) {
    r.Skip(Cells(n, R::kSize));
    return !r.AtEnd();
  }
  count = n;
  if (table.size() < static_cast<std::size_t>(n)) table.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    if (!r.Into(table[i])) return false;
  }
  return true;
}

template <bool Store>
bool WalkCountedLines(LenientReader& r, std::int32_t& lineCount, std::vector<std::int32_t>* segCounts,
                      int lineCap, int segCap, std::size_t recSize, const std::string& what,
                      const std::function<bool(int, int)>& readSegment) {
  std::int32_t n = 0;
  if (!r.Value(n)) return false;
  r.CheckCount(n, lineCap, what + "の数");
  if (Store) {
    lineCount = n;
    if (segCounts->size() < static_cast<std::size_t>(n)) segCounts->resize(static_cast<std::size_t>(n), 0);
  }
  std::vector<std::int32_t> counts(static_cast<std::size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    std::int32_t c = 0;
    if (!r.Value(c)) return false;
    r.CheckCount(c, segCap, what + " " + std::to_string(i + 1) + " の線分の数");
    counts[i] = c;
    if (Store) (*segCounts)[i] = c;
  }
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < counts[i]; ++j) {
      if constexpr (Store) {
        if (!readSegment(i, j)) return false;
      } else {
        r.Skip(recSize);
      }
    }
  }
  return !r.AtEnd();
}

template <bool Store>
void WalkFsz(LenientReader& r, PlanFloorData& plan, grid::GridData& g) {
  if (!WalkTable<Store>(r, plan.PlanPointCount, plan.PlanPoints, kPlanPointCapacity, "伏図の点の数")) return;
  if (!WalkCountedLines<Store>(r, plan.PlanLineCount, &plan.PlanLineSegCounts, kPlanLineCapacity,
                               kPlanSegCapacity, TPlanLineRec::kSize, "伏図の線",
                               [&](int i, int j) { return r.Into(plan.Line(i, j)); })) {
    return;
  }
  if (!WalkTable<Store>(r, plan.RPlateCount, plan.RPlates, kSlabCapacity, "耐圧版の数")) return;
  if (!WalkTable<Store>(r, plan.SlabCount, plan.Slabs, kSlabCapacity, "土間の数")) return;
  if constexpr (Store) {
    grid::DecodeGridPoints(r, g);
    grid::DecodeGridLines(r, g);
  } else {
    std::int32_t n = 0;
    if (!r.Value(n)) return;
    r.CheckCount(n, g.capacity.points, "通り芯の点の数");
    r.Skip(Cells(n, grid::TGridPointRec::kSize));
    std::int32_t dummy = 0;
    WalkCountedLines<false>(r, dummy, nullptr, g.capacity.lines, g.capacity.segments,
                            grid::TGridSegmentRec::kSize, "通り芯の線", {});
  }
}

}  // namespace

void DecodeFszFile(std::span<const std::uint8_t> data, PlanFloorData& plan, grid::GridData& grid,
                   const std::string& fileName) {
  {
    LenientReader check(data, fileName);
    WalkFsz<false>(check, plan, grid);
  }
  LenientReader r(data, fileName);
  WalkFsz<true>(r, plan, grid);
}

FszPlanLists DecodeFszPlanLists(std::span<const std::uint8_t> data, const grid::GridCapacity& gridCapacity,
                                const std::string& fileName) {
  FszPlanLists out;
  LenientReader r(data, fileName);
  std::int32_t count = 0;
  if (!WalkTable<true>(r, count, out.PlanPoints, kPlanPointCapacity, "伏図の点の数")) return out;
  // Segments come in file order; those the file does not hold stay zero.
  const bool more = WalkCountedLines<true>(r, count, &out.SegmentCounts, kPlanLineCapacity, kPlanSegCapacity,
                                           TPlanLineRec::kSize, "伏図の線", [&](int, int) {
                                             out.Segments.emplace_back();
                                             return r.Into(out.Segments.back());
                                           });
  std::size_t segments = 0;
  for (std::int32_t c : out.SegmentCounts) segments += static_cast<std::size_t>(c);
  out.Segments.resize(segments);
  if (!more) return out;
  if (!WalkTable<true>(r, count, out.RPlates, kSlabCapacity, "耐圧版の数")) return out;
  if (!WalkTable<true>(r, count, out.Slabs, kSlabCapacity, "土間の数")) return out;
  // Grid points: checked and passed over; grid lines: their names.
  std::int32_t n = 0;
  if (!r.Value(n)) return out;
  r.CheckCount(n, gridCapacity.points, "通り芯の点の数");
  r.Skip(Cells(n, grid::TGridPointRec::kSize));
  std::vector<std::int32_t> gridSegCounts;
  std::int32_t gridLines = 0;
  const bool names = WalkCountedLines<true>(r, gridLines, &gridSegCounts, gridCapacity.lines,
                                            gridCapacity.segments, grid::TGridSegmentRec::kSize, "通り芯の線",
                                            [&](int, int) {
                                              r.Skip(grid::TGridSegmentRec::kSize);
                                              return !r.AtEnd();
                                            });
  std::vector<grid::GridName> gridNames(static_cast<std::size_t>(gridLines));
  for (std::size_t i = 0; names && i < gridNames.size() && r.Into(gridNames[i]); ++i) {
  }
  out.GridLineNames.reserve(gridNames.size());
  for (const auto& name : gridNames) out.GridLineNames.push_back(name.Text());
  return out;
}

void DecodeUpperPoints(std::span<const std::uint8_t> data, PlanFloorData& plan,
                       const std::string& fileName) {
  LenientReader r(data, fileName);
  std::int32_t n = 0;
  if (!r.Value(n)) return;
  r.CheckCount(n, kPlanPointCapacity, "伏図の点の数");
  plan.UpperPointCount = n;
  for (int i = 0; i < n; ++i) {
    if (!r.Into(plan.UpperPoints[i])) return;
  }
}

namespace {

void EncodePlanPointsAndLines(ByteWriter& w, const PlanFloorData& plan) {
  w.Write<std::int32_t>(plan.PlanPointCount);
  for (int i = 0; i < plan.PlanPointCount; ++i) w.WriteRecord(plan.PlanPoints.at(i));
  w.Write<std::int32_t>(plan.PlanLineCount);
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

Bytes EncodeFszIronFile(const PlanFloorData& plan) {
  ByteWriter w;
  for (int i = 0; i < plan.PlanPointCount; ++i) w.WriteRecord(plan.PointIron.at(i));
  return w.Take();
}

Bytes EncodeFszSRFile(const PlanFloorData& plan) {
  ByteWriter w;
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

Bytes EncodeCornerFile(std::int32_t count, const std::vector<float>& xs, const std::vector<float>& ys) {
  ByteWriter w;
  w.Write<std::int32_t>(count);
  for (std::size_t i = 0; i < Cells(count, kSlabCorners); ++i) w.Write<float>(xs.at(i));
  for (std::size_t i = 0; i < Cells(count, kSlabCorners); ++i) w.Write<float>(ys.at(i));
  return w.Take();
}

namespace {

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
      if (v > 9000) break;
      if (v < 0 || v >= kPlanPointCapacity) {
        throw DamagedData(LenientReader::DamagedFileMessage(
            fszName, "スラブ " + std::to_string(i + 1) + " の頂点番号 " + std::to_string(v) +
                         " が伏図の点を指していません。"));
      }
      plan.SlabCorner(xs, i, j) = plan.PlanPoints[v].X();
      plan.SlabCorner(ys, i, j) = plan.PlanPoints[v].Y();
    }
  }
}

void LoadCorners(PlanFloorData& plan, const std::string& workPath, const std::string& cornerName,
                 const std::string& fszName, const std::vector<TSlabPlanRec>& slabs,
                 std::int32_t slabCount, std::vector<float>& xs, std::vector<float>& ys) {
  std::string path = files::Join(workPath, cornerName);
  std::int32_t n = 0;
  bool stale = true;
  if (auto data = ReadIfExists(path)) {
    LenientReader r(*data, cornerName);
    if (r.Value(n)) {
      r.CheckCount(n, kSlabCapacity, "スラブの角の組の数");
      for (std::size_t k = 0; k < Cells(n, kSlabCorners) && r.Value(xs[k]); ++k) {
      }
      for (std::size_t k = 0; k < Cells(n, kSlabCorners) && r.Value(ys[k]); ++k) {
      }
    }
    stale = n != slabCount;
  }
  if (stale) RebuildCorners(plan, slabs, slabCount, xs, ys, fszName);
  files::WriteFileAtomic(path, EncodeCornerFile(slabCount, xs, ys));
}

void LoadFloorFiles(PlanFloorData& plan, grid::GridData& grid, const PlanLoadContext& ctx) {
  const int n = ctx.currentFloor;
  const std::string fszName = FszFileName(n);

  plan.UpperMatched = 0;
  plan.UpperPass = 0;

  plan.ClearFloorPlan();
  if (auto data = ReadIfExists(files::Join(ctx.workPath, fszName))) {
    DecodeFszFile(*data, plan, grid, fszName);
  }

  plan.UpperPointCount = 0;
  std::fill(plan.UpperPoints.begin(), plan.UpperPoints.end(), TPlanPointRec{});
  if (n + 1 <= ctx.floorCount) {
    const std::string upperName = FszFileName(n + 1);
    if (auto data = ReadIfExists(files::Join(ctx.workPath, upperName))) {
      DecodeUpperPoints(*data, plan, upperName);
    }
  }

  LoadCorners(plan, ctx.workPath, FszSlabLocFileName(n), fszName, plan.Slabs, plan.SlabCount,
              plan.SlabCornerX, plan.SlabCornerY);
  LoadCorners(plan, ctx.workPath, FszRPlateLocFileName(n), fszName, plan.RPlates, plan.RPlateCount,
              plan.RPlateCornerX, plan.RPlateCornerY);

  if (auto data = ReadIfExists(files::Join(ctx.workPath, FszIronFileName(n)))) {
    LenientReader r(*data, FszIronFileName(n));
    for (int i = 0; i < plan.PlanPointCount && r.Into(plan.PointIron[i]); ++i) {
    }
  }

  if (auto data = ReadIfExists(files::Join(ctx.workPath, FszSRFileName(n)))) {
    LenientReader r(*data, FszSRFileName(n));
    bool more = true;
    for (int i = 0; more && i < plan.PlanLineCount; ++i) {
      for (int j = 0; more && j < plan.PlanLineSegCounts[i]; ++j) more = r.Into(plan.SR1(i, j));
    }
    for (int i = 0; more && i < plan.PlanLineCount; ++i) {
      for (int j = 0; more && j < plan.PlanLineSegCounts[i]; ++j) more = r.Into(plan.SR2(i, j));
    }
  }

  std::fill(plan.PointRubble.begin(), plan.PointRubble.begin() + plan.PlanPointCount, kNoLevel);
  if (auto data = ReadIfExists(files::Join(ctx.workPath, FszRaFileName(n)))) {
    LenientReader r(*data, FszRaFileName(n));
    for (int i = 0; i < plan.PlanPointCount && r.Value(plan.PointRubble[i]); ++i) {
    }
  }

  std::string lower = files::Join(ctx.workPath, "RangeBelowItem.mrn");
  if (ctx.reloadLowerItems && files::FileExists(lower)) ctx.reloadLowerItems(files::Resolve(lower));
}

}  // namespace

void LoadFszData(PlanFloorData& plan, grid::GridData& grid, const PlanLoadContext& ctx) {
  try {
    LoadFloorFiles(plan, grid, ctx);
  } catch (const DamagedData&) {
    plan.ClearFloorPlan();
    plan.UpperPointCount = 0;
    throw;
  }
}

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
