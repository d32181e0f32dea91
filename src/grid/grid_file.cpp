/*
 * Holds the grid in vectors sized once to the given capacities and turns it into the bytes of a
 * grid file and back. Reading runs from ReadGridFile through DecodeGridFile to DecodeSections,
 * which stores each count before the records it governs; damaged data empties the grid and throws.
 * Writing builds the whole byte sequence in memory, in the order the decoder expects. That order
 * is the file format, so a change to an encoder needs the same change in its decoder.
 */
#include "grid/grid_file.h"

#include <algorithm>
#include <stdexcept>

#include "platform/files.h"

namespace mirn::grid {

GridData::GridData(GridCapacity cap)
    : capacity(cap),
      GridCrosses(static_cast<std::size_t>(cap.crosses)),
      GridPoints(static_cast<std::size_t>(cap.points)),
      GridSegCounts(static_cast<std::size_t>(cap.lines), 0),
      GridSegments(static_cast<std::size_t>(cap.lines) * static_cast<std::size_t>(cap.segments)),
      GridLineNames(static_cast<std::size_t>(cap.lines)),
      GridSpanX(static_cast<std::size_t>(cap.names), 0.0f),
      GridSpanY(static_cast<std::size_t>(cap.names), 0.0f),
      GridXNames(static_cast<std::size_t>(cap.names)),
      GridYNames(static_cast<std::size_t>(cap.names)) {}

TGridSegmentRec& GridData::Segment(int line, int j) {
  if (line < 0 || line >= capacity.lines || j < 0 || j >= capacity.segments) {
    throw std::out_of_range("grid segment index out of range");
  }
  return GridSegments[static_cast<std::size_t>(line) * capacity.segments + j];
}

const TGridSegmentRec& GridData::Segment(int line, int j) const {
  return const_cast<GridData*>(this)->Segment(line, j);
}

float GridData::SpanTotalX() const {
  float s = 0;
  for (int i = 0; i < std::min(GridNX, capacity.names); ++i) s += GridSpanX[i];
  return s;
}

float GridData::SpanTotalY() const {
  float s = 0;
  for (int i = 0; i < std::min(GridNY, capacity.names); ++i) s += GridSpanY[i];
  return s;
}

void ClearGridData(GridData& g) {
  // The vectors are refilled rather than emptied, because indexing relies on their full size.
  std::fill(g.GridCrosses.begin(), g.GridCrosses.end(), TGridCrossRec{});
  std::fill(g.GridPoints.begin(), g.GridPoints.end(), TGridPointRec{});
  std::fill(g.GridSegments.begin(), g.GridSegments.end(), TGridSegmentRec{});
  std::fill(g.GridSegCounts.begin(), g.GridSegCounts.end(), 0);
  std::fill(g.GridLineNames.begin(), g.GridLineNames.end(), GridName{});
  std::fill(g.GridSpanX.begin(), g.GridSpanX.end(), 0.0f);
  std::fill(g.GridSpanY.begin(), g.GridSpanY.end(), 0.0f);
  std::fill(g.GridXNames.begin(), g.GridXNames.end(), GridName{});
  std::fill(g.GridYNames.begin(), g.GridYNames.end(), GridName{});
  g.GridNX = g.GridNY = g.GridPointCount = g.GridLineCount = 0;
}

namespace {

// Coordinates within ±10 km and names within their field: a record that
// breaks them makes the file damaged.
void CheckMetres(const LenientReader& r, float v, const char* what) {
  ReadingFile(r.FileName(), [&] { return CheckedValue(v, kMaxMetres, what); });
}

void CheckPoint(const LenientReader& r, const TGridPointRec& p) {
  for (float v : {p.X(), p.Y(), p.DX(), p.DY()}) CheckMetres(r, v, "通り芯の点の座標");
}

void CheckSegment(const LenientReader& r, const TGridSegmentRec& s) {
  for (float v : {s.ArcRise(), s.ArcMidX(), s.ArcMidY(), s.ArcR(), s.ArcCX(), s.ArcCY()})
    CheckMetres(r, v, "通り芯の円弧の寸法");
}

// Name `index` (0-based) of the kind `what`.
template <std::size_t Cap>
void CheckName(const LenientReader& r, const ShortStr<Cap>& name, const char* what, int index) {
  // The index counts from 0 and the message from 1, so index 0 appears as 1.
  r.CheckName(name.data(), Cap, [&] { return what + (" " + std::to_string(index + 1)) + " の名称"; });
}

// Reads one record over `slot` (a record cut short keeps the slot's bytes
// past the end); `check` throws before a damaged record reaches the store,
// so nothing the readers refused is left for the drawing or the dialogs.
template <typename R, typename Check>
bool IntoChecked(LenientReader& r, R& slot, Check&& check) {
  R rec = slot;
  if (!r.Into(rec)) return false;
  check(rec);
  slot = rec;
  return true;
}

}  // namespace

void DecodeGridPoints(LenientReader& r, GridData& g) {
  std::int32_t n = 0;
  // A short read just returns; the caller learns of it from the reader, as DecodeGridFile does
  // with EndedEarly. The count is stored before the records, so it can then exceed what was read.
  if (!r.Value(n)) return;
  r.CheckCount(n, g.capacity.points, "通り芯の点の数");
  g.GridPointCount = n;
  for (int i = 0; i < n; ++i)
    if (!IntoChecked(r, g.GridPoints[i], [&](const TGridPointRec& p) { CheckPoint(r, p); })) return;
}

void DecodeGridLines(LenientReader& r, GridData& g) {
  std::int32_t n = 0;
  if (!r.Value(n)) return;
  r.CheckCount(n, g.capacity.lines, "通り芯の線の数");
  g.GridLineCount = n;
  // All segment counts stand before the first segment, so they need a pass of their own: counts 3
  // and 1 are followed by three segments, then one, then two names.
  for (int i = 0; i < n; ++i) {
    std::int32_t c = 0;
    if (!r.Value(c)) return;
    r.CheckCount(c, g.capacity.segments, "通り芯の線 " + std::to_string(i + 1) + " の線分の数");
    g.GridSegCounts[i] = c;
  }
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < g.GridSegCounts[i]; ++j) {
      if (!IntoChecked(r, g.Segment(i, j), [&](const TGridSegmentRec& s) { CheckSegment(r, s); })) return;
    }
  }
  for (int i = 0; i < n; ++i) {
    if (!IntoChecked(r, g.GridLineNames[i], [&](const GridName& name) { CheckName(r, name, "通り芯の線", i); }))
      return;
  }
}

namespace {

void DecodeSections(LenientReader& r, GridData& g) {
  std::int32_t nx = 0, ny = 0;
  if (!r.Value(nx)) return;
  // X spans and street names (GridNX + 1 of them) bound the base lines.
  r.CheckCount(nx, g.capacity.names - 1, "X 方向の基準線の数");
  g.GridNX = nx;
  if (!r.Value(ny)) return;
  r.CheckCount(ny, g.capacity.names - 1, "Y 方向の基準線の数");
  g.GridNY = ny;
  // The product is formed in 64 bits so that two large counts cannot overflow before the check
  // against the crossing capacity.
  std::int64_t crosses = std::int64_t{nx} * ny;
  r.CheckCount(crosses, g.capacity.crosses, "基準線の交点の数");
  std::int32_t points = 0;
  if (!r.Value(points)) return;
  r.CheckCount(points, g.capacity.points, "通り芯の点の数");
  // DecodeGridPoints does not fit here, because this layout puts the crossings between the point
  // count and the points.
  g.GridPointCount = points;
  for (std::int64_t i = 0; i < crosses; ++i) {
    // Records go straight into the grid before their values are checked; DecodeGridFile empties
    // the grid if a check reports damage.
    if (!r.Into(g.GridCrosses[i])) return;
    for (float v : {g.GridCrosses[i].X(), g.GridCrosses[i].Y()}) CheckMetres(r, v, "基準線の交点の座標");
  }
  for (int i = 0; i < points; ++i) {
    if (!r.Into(g.GridPoints[i])) return;
    CheckPoint(r, g.GridPoints[i]);
  }
  DecodeGridLines(r, g);
  // Spans are held in mm.
  for (int i = 0; i < nx; ++i) {
    if (!r.Value(g.GridSpanX[i])) return;
    // The limit is in metres, so the millimetres are divided first: a span of 6000 is checked as
    // 6.
    CheckMetres(r, g.GridSpanX[i] / 1000, "通り芯の間隔");
  }
  for (int i = 0; i < ny; ++i) {
    if (!r.Value(g.GridSpanY[i])) return;
    CheckMetres(r, g.GridSpanY[i] / 1000, "通り芯の間隔");
  }
  // There is one more name than base lines, hence the <= here and the limit of capacity.names - 1
  // on nx.
  for (int i = 0; i <= nx; ++i) {
    if (!r.Into(g.GridXNames[i])) return;
    CheckName(r, g.GridXNames[i], "X 方向の通り", i);
  }
  for (int i = 0; i <= ny; ++i) {
    if (!r.Into(g.GridYNames[i])) return;
    CheckName(r, g.GridYNames[i], "Y 方向の通り", i);
  }
}

}  // namespace

void DecodeGridFile(std::span<const std::uint8_t> data, GridData& g, const std::string& fileName) {
  LenientReader r(data, fileName);
  try {
    DecodeSections(r, g);
    // A file that ends before what its counts announce is damaged.
    if (r.EndedEarly()) r.Damaged("ファイルが途中で終わっています。");
  } catch (const DamagedData&) {
    // No half-read grid stays behind: counts and slots go back to empty before the error reaches
    // the caller.
    ClearGridData(g);
    throw;
  }
}

void EncodeGridPoints(ByteWriter& w, const GridData& g) {
  w.Write<std::int32_t>(g.GridPointCount);
  for (int i = 0; i < g.GridPointCount; ++i) w.WriteRecord(g.GridPoints.at(i));
}

void EncodeGridLines(ByteWriter& w, const GridData& g) {
  w.Write<std::int32_t>(g.GridLineCount);
  for (int i = 0; i < g.GridLineCount; ++i) w.Write<std::int32_t>(g.GridSegCounts.at(i));
  for (int i = 0; i < g.GridLineCount; ++i) {
    for (int j = 0; j < g.GridSegCounts[i]; ++j) w.WriteRecord(g.Segment(i, j));
  }
  for (int i = 0; i < g.GridLineCount; ++i) w.WriteRecord(g.GridLineNames.at(i));
}

Bytes EncodeGridFile(const GridData& g) {
  ByteWriter w;
  w.Write<std::int32_t>(g.GridNX);
  w.Write<std::int32_t>(g.GridNY);
  w.Write<std::int32_t>(g.GridPointCount);
  for (std::int64_t i = 0; i < std::int64_t{g.GridNX} * g.GridNY; ++i) {
    w.WriteRecord(g.GridCrosses.at(static_cast<std::size_t>(i)));
  }
  for (int i = 0; i < g.GridPointCount; ++i) w.WriteRecord(g.GridPoints.at(i));
  EncodeGridLines(w, g);
  for (int i = 0; i < g.GridNX; ++i) w.Write<float>(g.GridSpanX.at(i));
  for (int i = 0; i < g.GridNY; ++i) w.Write<float>(g.GridSpanY.at(i));
  for (int i = 0; i <= g.GridNX; ++i) w.WriteRecord(g.GridXNames.at(i));
  for (int i = 0; i <= g.GridNY; ++i) w.WriteRecord(g.GridYNames.at(i));
  return w.Take();
}

bool ReadGridFile(const std::string& path, GridData& g) {
  // False means the file is missing or could not be read, and g keeps its contents. Damage comes
  // out as an exception from DecodeGridFile instead, with g emptied.
  if (!files::FileExists(path)) return false;
  auto data = files::ReadFile(path);
  if (!data) return false;
  DecodeGridFile(*data, g, files::FileName(path));
  return true;
}

bool WriteGridFile(const std::string& path, const GridData& g) {
  // The bytes are complete before the write starts, so an index error while encoding leaves an
  // existing file as it was.
  return files::WriteFileAtomic(path, EncodeGridFile(g));
}

}  // namespace mirn::grid
