/*
 * Converts grid coordinates in metres to pixels, paints points, segments and two rulers from them,
 * and finds what lies under the cursor. FitGridView comes first: it puts scale and origin into the
 * GridView and stores pixel positions in the crossings and points, which the painters, the rulers
 * and the point picking then read. PaintGrid makes that call itself, so rulers and picking belong
 * after a paint of the same grid. Segment picking works the other way, from pixels back to metres,
 * and sets a mode on the shared geometry object for each test.
 */
#include "grid/grid_drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/number_format.h"
#include "geometry/geometry.h"
#include "grid/grid_deletion.h"
#include "grid/grid_insertion.h"
#include "platform/text.h"

namespace mirn::grid {

namespace {

int RoundHalfEven(long double v) { return static_cast<int>(std::nearbyint(v)); }

Colour PointColour(std::int32_t state) {
  if (state == kPointHot) return colours::Red;
  if (state == kPointChosen) return colours::Yellow;
  return colours::Black;
}

Font RulerFont() {
  Font f;
  f.face = "ＭＳゴシック";
  f.height = -11;
  f.colour = colours::Black;
  return f;
}

// Start of a text centred on middle, with perChar as half the width of one code page 932 byte:
// "6000" at middle 100 with 2.5 starts at 90. A negative perChar moves the start to the larger
// coordinate, which text running upward needs.
int TextLeft(double middle, double perChar, const std::string& text) {
  return RoundHalfEven(middle - perChar * static_cast<double>(Cp932Length(text)));
}

}  // namespace

// x is in metres and Scale in pixels per millimetre, hence the 1000: with OriginX 300 and Scale
// 0.025, x = 4 gives 300 + 100 = 400. PixY subtracts instead, because grid y grows upward and
// pixel y downward.
int GridView::PixX(float x) const { return OriginX + RoundHalfEven(static_cast<long double>(x) * Scale * 1000); }
int GridView::PixY(float y) const { return OriginY - RoundHalfEven(static_cast<long double>(y) * Scale * 1000); }

void FitGridView(GridData& g, GridView& v, int width, int height) {
  // Starting from 0 keeps the grid origin inside the extent, so MinX and MinY are never positive
  // and the totals below can add their absolute values.
  v.MinX = v.MaxX = v.MinY = v.MaxY = 0;
  auto widen = [&](float x, float y) {
    v.MinX = std::min(v.MinX, x);
    v.MaxX = std::max(v.MaxX, x);
    v.MinY = std::min(v.MinY, y);
    v.MaxY = std::max(v.MaxY, y);
  };
  for (int i = 0; i < g.GridPointCount; ++i) {
    const TGridPointRec& p = g.GridPoints[i];
    float x = p.X();
    // An x below -5000 counts 10000 higher in the extent, so -9990 widens it to 10 instead of
    // making the scale tiny.
    if (x < -5000) x += 10000;
    widen(x + p.DX(), p.Y() + p.DY());
  }
  for (int l = 0; l < g.GridLineCount; ++l) {
    for (int j = 0; j < g.GridSegCounts[l]; ++j) {
      const TGridSegmentRec& s = g.Segment(l, j);
      if (s.Kind() != kSegArc) continue;
      const TFloatPoint f = PointPos(g, s.ArcFrom()), t = PointPos(g, s.ArcTo());
      const float r = s.ArcR(), cx = s.ArcCX(), cy = s.ArcCY();
      const float sweep = ArcTurn(f.X, f.Y, cx, cy, t.X, t.Y, r);
      const TFloatPoint extremes[4] = {{cx + r, cy}, {cx - r, cy}, {cx, cy + r}, {cx, cy - r}};
      for (const auto& e : extremes) {
        // A circle's outermost points count only when the arc passes them: the turn from the arc's
        // start to such a point must be smaller than the turn to its end.
        if (ArcTurn(f.X, f.Y, cx, cy, e.X, e.Y, r) < sweep) widen(e.X, e.Y);
      }
    }
  }
  v.GridTotalX = std::fabs(v.MinX) + v.MaxX;
  v.GridTotalY = std::fabs(v.MinY) + v.MaxY;
  const int left = kGridMargin, top = kGridMargin, right = width - kGridMargin, bottom = height - kGridMargin;
  // A width of 900 px leaves 800 between the margins, so 20 m gives 800 / 20000 = 0.04 px per mm;
  // a height of 500 with 16 m gives 0.025, and the smaller one fits both ways. A zero extent
  // yields 0 here, which avoids dividing by it.
  const float sx = v.GridTotalX > 0 ? static_cast<float>((right - left) / (v.GridTotalX * 1000.0L)) : 0.0f;
  const float sy = v.GridTotalY > 0 ? static_cast<float>((bottom - top) / (v.GridTotalY * 1000.0L)) : 0.0f;
  // A grid of one row or one column is fitted by the extent it has.
  if (sx > 0 && sy > 0) v.Scale = std::min(sx, sy);
  else v.Scale = std::max(sx, sy);
  v.CentreX = width / 2;
  v.CentreY = height / 2;
  // Half the drawn width left of the centre is the left edge, and x = 0 lies |MinX| to the right
  // of it: width 900, Scale 0.025, 20 m and MinX -4 give 450 - 250 + 100 = 300.
  v.OriginX = v.CentreX - RoundHalfEven(static_cast<long double>(v.Scale) * v.GridTotalX * 1000 / 2) +
              RoundHalfEven(std::fabs(v.MinX) * static_cast<long double>(v.Scale) * 1000);
  v.OriginY = v.CentreY + RoundHalfEven(static_cast<long double>(v.Scale) * v.GridTotalY * 1000 / 2) -
              RoundHalfEven(std::fabs(v.MinY) * static_cast<long double>(v.Scale) * 1000);
  const int crosses = g.GridNX * g.GridNY;
  for (int i = 0; i < crosses && i < g.capacity.crosses; ++i) {
    TGridCrossRec& c = g.GridCrosses[i];
    c.SetPixX(v.PixX(c.X()));
    c.SetPixY(v.PixY(c.Y()));
  }
  for (int i = 0; i < g.GridPointCount; ++i) {
    // The stored positions leave out each point's own pixel offset; PointPixel adds it on reading.
    const TFloatPoint p = PointPos(g, i);
    g.GridPoints[i].SetPixX(v.PixX(p.X));
    g.GridPoints[i].SetPixY(v.PixY(p.Y));
  }
}

Point PointPixel(const GridData& g, int i) {
  // Segments carry point numbers, so an index outside the store gives a default Point instead of
  // reading past the vector.
  if (i < 0 || i >= g.capacity.points) return {};
  const TGridPointRec& p = g.GridPoints[i];
  return {p.PixX() + p.PixDX(), p.PixY() + p.PixDY()};
}

void DrawGridPoint(Canvas& c, const GridData& g, int i) {
  const TGridPointRec& p = g.GridPoints[i];
  if (p.Status() == -1) return;
  const Colour col = PointColour(p.State());
  c.SetPen({col, 1, PenStyle::Solid, PenMode::Copy});
  c.SetBrush({col, BrushStyle::Solid});
  const Point px = PointPixel(g, i);
  c.Ellipse(px.x - 2, px.y - 2, px.x + 3, px.y + 3);
}

void DrawGridSegment(Canvas& c, const GridData& g, const GridView& v, const TGridSegmentRec& s) {
  if (s.Kind() == kSegDeleted) return;
  Pen pen{colours::Black, 1, PenStyle::Solid, PenMode::Copy};
  switch (s.State()) {
    case kSegStreetShown: pen.colour = colours::Red; break;
    case kSegMarked: pen.colour = colours::Yellow; break;
    case 98:
      pen = {colours::Green, 1, PenStyle::Dot, PenMode::Xor};
      break;
    default: break;
  }
  c.SetPen(pen);
  if (s.Kind() == kSegArc) {
    const float r = s.ArcR();
    const Point a = PointPixel(g, s.ArcFrom()), b = PointPixel(g, s.ArcTo());
    c.SetBrushStyle(BrushStyle::Clear);
    // The box is passed as left, top, right, bottom; the top is cy + r because PixY turns y round.
    // The ends come from PointPixel, the same positions at which the dots are drawn.
    c.Arc(v.PixX(s.ArcCX() - r), v.PixY(s.ArcCY() + r), v.PixX(s.ArcCX() + r), v.PixY(s.ArcCY() - r), a.x, a.y,
          b.x, b.y);
    return;
  }
  const Point a = PointPixel(g, s.FromPoint()), b = PointPixel(g, s.ToPoint());
  c.MoveTo(a.x, a.y);
  c.LineTo(b.x, b.y);
}

void PaintGrid(Canvas& c, GridData& g, GridView& v, int width, int height, const TGridSegmentRec* arcPreview) {
  // Has to run before the drawing, since the loops below read the pixel positions it stores.
  FitGridView(g, v, width, height);
  c.SetPen({kBaseGridColour, 1, PenStyle::Dot, PenMode::Copy});
  for (int k = 0; k < g.GridNX && g.GridNY > 0; ++k) {
    const int x = g.GridCrosses[k].PixX();
    c.MoveTo(x, 0);
    c.LineTo(x, height);
  }
  for (int r = 0; r < g.GridNY && g.GridNX > 0; ++r) {
    // Crossings are stored row by row, so the first one of row r sits at r * GridNX: row 2 of a
    // grid with 5 columns starts at 10.
    const int y = g.GridCrosses[static_cast<std::size_t>(r) * g.GridNX].PixY();
    c.MoveTo(0, y);
    c.LineTo(width, y);
  }
  for (int i = 0; i < g.GridPointCount; ++i) DrawGridPoint(c, g, i);
  for (int l = 0; l < g.GridLineCount; ++l) {
    for (int j = 0; j < g.GridSegCounts[l]; ++j) DrawGridSegment(c, g, v, g.Segment(l, j));
  }
  if (arcPreview) {
    TGridSegmentRec s = *arcPreview;
    s.SetState(0);
    const float r = s.ArcR();
    const Point a = PointPixel(g, s.ArcFrom()), b = PointPixel(g, s.ArcTo());
    c.SetPen({colours::Yellow, 1, PenStyle::Solid, PenMode::Xor});
    c.SetBrushStyle(BrushStyle::Clear);
    c.Arc(v.PixX(s.ArcCX() - r), v.PixY(s.ArcCY() + r), v.PixX(s.ArcCX() + r), v.PixY(s.ArcCY() - r), a.x, a.y,
          b.x, b.y);
  }
}

namespace {

// First and last point of a line, as pixels; false for a line without
// segments.
bool LineEnds(const GridData& g, int l, Point& first, Point& last) {
  // The count includes gaps, so an end can come from a deleted segment.
  const int n = g.GridSegCounts[l];
  if (n <= 0) return false;
  first = PointPixel(g, g.Segment(l, 0).FromPoint());
  last = PointPixel(g, g.Segment(l, n - 1).ToPoint());
  return true;
}

std::string SpanText(float mm) { return std::to_string(std::lround(mm)); }

}  // namespace

void PaintStreetX(Canvas& c, const GridData& g, int width) {
  c.SetPen({kBaseGridColour, 1, PenStyle::Solid, PenMode::Copy});
  c.SetBrushStyle(BrushStyle::Clear);
  c.SetFont(RulerFont());
  c.MoveTo(0, 10);
  c.LineTo(width, 10);
  if (g.GridNY <= 0) return;
  std::vector<int> ticks;
  for (int k = 0; k < g.GridNX; ++k) {
    const int x = g.GridCrosses[k].PixX() + 1;
    ticks.push_back(x);
    c.MoveTo(x, 2);
    c.LineTo(x, 17);
  }
  // GridNX base lines have GridNX - 1 gaps between them, so the last stored span gets no label.
  for (int k = 0; k + 1 < g.GridNX; ++k) {
    const std::string text = SpanText(g.GridSpanX[k]);
    c.TextOut(TextLeft((ticks[k] + ticks[k + 1]) / 2.0, 2.5, text), 5, text);
  }
  for (int l = 0; l < g.GridLineCount; ++l) {
    Point first, last;
    if (!LineEnds(g, l, first, last)) continue;
    // Lines that run more down than across are named here and equal extents go to PaintStreetY, so
    // a line's name belongs to exactly one of the rulers.
    if (std::abs(last.x - first.x) < std::abs(last.y - first.y)) {
      const std::string name = g.GridLineNames[l].Text();
      c.TextOut(TextLeft(last.x, 2.5, name), 5, name);
    }
  }
}

void PaintStreetY(Canvas& c, const GridData& g, int height) {
  c.SetPen({kBaseGridColour, 1, PenStyle::Solid, PenMode::Copy});
  c.SetBrushStyle(BrushStyle::Clear);
  Font f = RulerFont();
  f.escapement = 900;
  c.SetFont(f);
  c.MoveTo(10, 0);
  c.LineTo(10, height);
  if (g.GridNX <= 0) return;
  std::vector<int> ticks;
  for (int r = 0; r < g.GridNY; ++r) {
    const int y = g.GridCrosses[static_cast<std::size_t>(r) * g.GridNX].PixY() + 1;
    ticks.push_back(y);
    c.MoveTo(0, y);
    c.LineTo(20, y);
  }
  for (int r = 0; r + 1 < g.GridNY; ++r) {
    const std::string text = SpanText(g.GridSpanY[r]);
    // The negative factor puts the start below the middle: ticks 100 and 200 with "6000" give 150
    // + 2.5 * 4 = 160.
    c.TextOut(5, TextLeft((ticks[r] + ticks[r + 1]) / 2.0, -2.5, text), text);
  }
  for (int l = 0; l < g.GridLineCount; ++l) {
    Point first, last;
    if (!LineEnds(g, l, first, last)) continue;
    if (std::abs(last.x - first.x) >= std::abs(last.y - first.y)) {
      const std::string name = g.GridLineNames[l].Text();
      c.TextOut(5, TextLeft(first.y, -4, name), name);
    }
  }
}

std::optional<int> PointUnderCursor(const GridData& g, int x, int y) {
  for (int i = 0; i < g.GridPointCount; ++i) {
    if (g.GridPoints[i].Status() == -1) continue;
    const Point p = PointPixel(g, i);
    // Distances up to 9 px match, and where points overlap the lowest index wins.
    if (std::abs(p.x - x) < 10 && std::abs(p.y - y) < 10) return i;
  }
  return std::nullopt;
}

std::optional<SegmentRef> SegmentUnderCursor(const GridData& g, const GridView& v, int x, int y) {
  // Scale stays 0 when the fit finds no extent, and the divisions below need it above 0.
  if (v.Scale <= 0) return std::nullopt;
  const long double k = static_cast<long double>(v.Scale) * 1000;
  const float mx = static_cast<float>((x - v.OriginX) / k);
  const float my = static_cast<float>((v.OriginY - y) / k);
  // Ten pixels expressed in metres, 10 / (Scale * 1000): 0.4 m at Scale 0.025.
  const float t = static_cast<float>(0.01L / v.Scale);
  const TFloatSegment diagonals[2] = {{mx - t, my - t, mx + t, my + t}, {mx - t, my + t, mx + t, my - t}};
  for (int l = 0; l < g.GridLineCount; ++l) {
    for (int j = 0; j < g.GridSegCounts[l]; ++j) {
      const TGridSegmentRec& s = g.Segment(l, j);
      if (s.Kind() == kSegDeleted) continue;
      for (const auto& d : diagonals) {
        bool hit = false;
        if (s.Kind() == kSegArc) {
          bool f1 = false, f2 = false;
          TFloatPoint p1, p2;
          // The mode lives in the shared geometry object, so each branch sets its own, and the
          // line after both puts 0 back before a hit is returned.
          SharedGeometry().IntersectMode = kIntersectEnds;
          hit = SegmentArcIntersection(ArcOfSegment(g, s), d, f1, f2, p1, p2);
        } else {
          const TFloatPoint a = PointPos(g, s.FromPoint()), b = PointPos(g, s.ToPoint());
          TFloatPoint p;
          SharedGeometry().IntersectMode = 0;
          hit = SegmentIntersection(d, {a.X, a.Y, b.X, b.Y}, p);
        }
        SharedGeometry().IntersectMode = 0;
        if (hit) return SegmentRef{l, j};
      }
    }
  }
  return std::nullopt;
}

namespace {

bool LineTouchesPoint(const GridData& g, int l, int p) {
  for (int j = 0; j < g.GridSegCounts[l]; ++j) {
    const TGridSegmentRec& s = g.Segment(l, j);
    if (s.Kind() == kSegDeleted) continue;
    if (s.FromPoint() == p || s.ToPoint() == p) return true;
  }
  return false;
}

std::string NameOr(const GridData& g, int l, const std::string& missing) {
  return l < 0 ? missing : g.GridLineNames[l].Text();
}

}  // namespace

std::string PointInfoText(const GridData& g, int i) {
  int first = -1, second = -1;
  for (int l = 0; l < g.GridLineCount && second < 0; ++l) {
    if (!LineTouchesPoint(g, l, i)) continue;
    if (first < 0) first = l;
    else second = l;
  }
  return "#" + std::to_string(i) + "(" + NameOr(g, second, " ") + ":" + NameOr(g, first, " ") + ")";
}

std::string SegmentInfoText(const GridData& g, const SegmentRef& ref) {
  const TGridSegmentRec& s = g.Segment(ref.line, ref.seg);
  int n1 = -1, n2 = -1;
  for (int l = 0; l < g.GridLineCount && n2 < 0; ++l) {
    // The segment's own line touches both ends and would otherwise count as a neighbour. The
    // others are taken in line order, so n1 need not be the line at the From end.
    if (l == ref.line) continue;
    if (!LineTouchesPoint(g, l, s.FromPoint()) && !LineTouchesPoint(g, l, s.ToPoint())) continue;
    if (n1 < 0) n1 = l;
    else n2 = l;
  }
  float length = 0;
  if (s.Kind() == kSegArc) {
    const TFloatPoint f = PointPos(g, s.ArcFrom()), t = PointPos(g, s.ArcTo());
    length = ArcLength(s.ArcR(), t.Y, t.X, s.ArcCY(), s.ArcCX(), f.Y, f.X);
  } else {
    const TFloatPoint f = PointPos(g, s.FromPoint()), t = PointPos(g, s.ToPoint());
    length = static_cast<float>(std::hypot(static_cast<long double>(t.X) - f.X, static_cast<long double>(t.Y) - f.Y));
  }
  std::string name = g.GridLineNames[ref.line].Text();
  if (name.empty()) name = "  ";
  return "(" + name + ":" + NameOr(g, n1, "") + "-" + NameOr(g, n2, "") + ")*" + FormatFixed3(length) + "m";
}

std::string StreetInfoText(const GridData& g, const SegmentRef& s) {
  return "(" + g.GridLineNames[s.line].Text() + ")  [#" + std::to_string(s.line + 1) + "," +
         std::to_string(s.seg + 1) + "]";
}

}  // namespace mirn::grid
