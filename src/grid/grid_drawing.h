#pragma once
// Drawing of the grid editor: the grid fitted into its paint box, the two
// rulers with the spans and the line names, and picking under the cursor.
#include <optional>
#include <string>

#include "grid/grid_file.h"
#include "platform/canvas.h"

namespace mirn::grid {

inline constexpr Colour kBaseGridColour = Rgb(120, 138, 226);
inline constexpr int kGridMargin = 50;

// View values, recomputed at every paint.
struct GridView {
  float MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;  // m
  float GridTotalX = 0, GridTotalY = 0;          // m
  float Scale = 0;                               // px per mm
  int OriginX = 0, OriginY = 0;                  // pixel of (0, 0)
  int CentreX = 0, CentreY = 0;

  int PixX(float x) const;
  int PixY(float y) const;
};

// Extents, scale and origin for a paint box of width x height, and the
// screen positions of every crossing and point (stored in PixX / PixY).
void FitGridView(GridData& g, GridView& v, int width, int height);

// Paints the grid: the dotted base lines, the points and the segments by
// their State, and (when given) the arc being prepared.
void PaintGrid(Canvas& c, GridData& g, GridView& v, int width, int height,
               const TGridSegmentRec* arcPreview = nullptr);
void DrawGridPoint(Canvas& c, const GridData& g, int i);
void DrawGridSegment(Canvas& c, const GridData& g, const GridView& v, const TGridSegmentRec& s);

// The rulers: above the drawing (X spans, names of mostly vertical lines) and
// at its left (Y spans, names of the others, text running upward).
void PaintStreetX(Canvas& c, const GridData& g, int width);
void PaintStreetY(Canvas& c, const GridData& g, int height);

// The screen position of a point with its pixel offsets.
Point PointPixel(const GridData& g, int i);

// The first live point within 10 px of the cursor in x and y.
std::optional<int> PointUnderCursor(const GridData& g, int x, int y);

struct SegmentRef {
  int line = 0;
  int seg = 0;
  bool operator==(const SegmentRef&) const = default;
};
// The first live segment crossed by the diagonals of the 20 px square round
// the cursor.
std::optional<SegmentRef> SegmentUnderCursor(const GridData& g, const GridView& v, int x, int y);

// Names of the first and second line through a point ("#i(second:first)"
// with a blank for a missing one).
std::string PointInfoText(const GridData& g, int i);
// "(" name ":" neighbour1 "-" neighbour2 ")*" length "m" for a segment.
std::string SegmentInfoText(const GridData& g, const SegmentRef& s);
// "(" name ")  [#" line+1 "," seg+1 "]".
std::string StreetInfoText(const GridData& g, const SegmentRef& s);

}  // namespace mirn::grid
