/*
 * Draws three dimension sketches, a stair, a side wall and a parapet, and finds the label under
 * the mouse. Each drawing function derives a unit length and a reference point from the canvas
 * size, draws the concrete and bars in multiples of that unit, and fills its label slots in the
 * shared MiceLabels with pixel positions before painting them. The hit functions measure against
 * those stored positions, so a sketch must be drawn before it can be hit. A hit only changes the
 * hover label; the red colour appears at the next painting. Stair and side wall use separate
 * slots, while the parapet reuses the stair's.
 */
#include "formulaitems/opt_section_pictures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace mirn {

namespace {

// A label at (dx, dy) units from the picture's reference point, its leader
// ending at (tx, ty) units; equal points draw no leader.
struct LabelSpec {
  const char* text;
  double dx, dy, tx, ty;
};

// Stair side view: indices 0..12.
constexpr LabelSpec kStairLabels[13] = {
    {"①", -5.0, 2.3, -5.0, 0.3},   {"②", -7.0, -3.8, -6.8, -2.3}, {"③", -5.0, -2.8, -5.8, -1.2},
    {"④", -3.0, -2.0, -3.9, -0.3}, {"⑤", -3.0, 1.5, -3.6, 0.3},   {"⑦", -1.5, 2.4, -1.5, 0.8},
    {"⑨", -0.5, 2.4, -0.5, 0.8},   {"⑥", -1.5, -1.3, -1.5, 0.2},  {"⑧", -0.5, -1.3, -0.5, 0.2},
    {"A", -9.5, 0.3, -7.3, -1.3},  {"B", -7.0, -2.9, -7.0, -2.0}, {"C", -9.0, -2.5, -8.0, -2.5},
    {"D", -11.0, -1.3, -11.0, -2.3}};
// Side-wall section: indices 13..19.
constexpr LabelSpec kRailLabels[7] = {{"①", -2.2, -4.5, -0.8, -4.5}, {"③", -2.2, -2.5, -0.8, -2.5},
                                      {"②", 1.2, -4.5, -0.2, -4.5},  {"④", 1.2, -2.5, -0.2, -2.5},
                                      {"⑤", 1.2, -5.6, -0.5, -5.9},  {"A", -0.5, 0.8, -0.5, 0.0},
                                      {"B", 2.2, -3.5, 0.0, -3.5}};
// Parapet section: indices 0..10.
constexpr LabelSpec kParapetLabels[11] = {
    {"①", -3.0, -3.0, -1.3, -3.0}, {"②", 1.2, -2.5, -0.2, -2.5}, {"③", 1.2, -1.3, -0.2, -1.3},
    {"④", -3.0, -2.0, -1.3, -2.0}, {"⑤", 1.2, -3.6, -0.2, -3.6}, {"⑥", 2.6, -4.8, 1.3, -5.0},
    {"A", -0.75, 0.3, -0.75, 0.0}, {"B", -3.0, -5.2, -1.5, -5.5}, {"C", 0.75, -6.35, 0.75, -5.8},
    {"D", 2.4, -6.3, 1.5, -5.6},   {"E", 2.6, -3.8, 1.5, -4.9}};

// Halves round away from zero, so equal offsets left and right of the reference point stay
// symmetric.
int Round(double v) { return static_cast<int>(std::lround(v)); }

// Offsets are scaled first and rounded afterwards, which keeps fractions of a unit: with u = 20, a
// dx of -7.3 lands 146 pixels left of x.
void Place(MiceLabels& m, int index, const LabelSpec& s, int x, int y, int u) {
  m.LabelX[static_cast<std::size_t>(index)] = x + Round(s.dx * u);
  m.LabelY[static_cast<std::size_t>(index)] = y + Round(s.dy * u);
  m.LabelText[static_cast<std::size_t>(index)] = s.text;
  m.LeaderX[static_cast<std::size_t>(index)] = x + Round(s.tx * u);
  m.LeaderY[static_cast<std::size_t>(index)] = y + Round(s.ty * u);
}

void Line(Canvas& c, int x1, int y1, int x2, int y2) {
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
}

void Outline(Canvas& c, const std::vector<Point>& pts) {
  c.SetPen(Pen{colours::Black, 1, PenStyle::Solid, PenMode::Copy});
  c.SetBrush(Brush{colours::BtnFace, BrushStyle::Solid});
  c.Polygon(pts);
}

void BarPen(Canvas& c) { c.SetPen(Pen{colours::Blue, 1, PenStyle::Solid, PenMode::Copy}); }

int HitIn(const MiceLabels& m, int first, int last, int x, int y) {
  for (int i = first; i <= last && i < 20; ++i) {
    const double dx = m.LabelX[static_cast<std::size_t>(i)] - x, dy = m.LabelY[static_cast<std::size_t>(i)] - y;
    // The distance is rounded before the comparison, so a label catches the mouse within just
    // under 9.5 pixels. Where labels overlap, the lowest index wins.
    if (Round(std::sqrt(dx * dx + dy * dy)) < 10) return i;
  }
  return -1;
}

// Returns true only when a label other than the last one is hit. A miss leaves HitLabel and
// HoverLabel alone, so moving from a label to empty space and back reports no change and the label
// stays highlighted.
bool Hit(MiceLabels& m, int first, int last, int x, int y) {
  const int i = HitIn(m, first, last, x, y);
  bool changed = false;
  if (i >= 0) {
    m.HitLabel = i;
    if (m.HitLabel != m.LastHitLabel) {
      // HoverLabel counts from 1 while HitLabel is an index from 0; PaintMicePicture compares with
      // i + 1 accordingly.
      m.HoverLabel = i + 1;
      changed = true;
    }
  }
  m.LastHitLabel = m.HitLabel;
  return changed;
}

}  // namespace

void DrawStairPicture(Canvas& c, int w, int h, MiceLabels& m) {
  // The sketch is 12 units wide and gets 13. With w = 280 the unit is 20, X is 270 and the left
  // end of the landing lies at 270 - 240 = 30.
  const int u = Round((w - 20) / 13.0);
  const int X = w - 10, Y = h / 2 + 3 * u;
  m.MiceUnit1 = u;
  m.MiceX1 = X;
  m.MiceY1 = Y;
  // HitMiceLabel2 takes its upper bound from this count; 20 opens slots 13 to 19 for the side
  // wall.
  m.LabelCount = 20;
  // Upper landing, three steps down to the right, lower landing, the
  // flight's sloping underside.
  Outline(c, {{X - 12 * u, Y - 3 * u},
              {X - 8 * u, Y - 3 * u},
              {X - 8 * u, Y - 2 * u},
              {X - 6 * u, Y - 2 * u},
              {X - 6 * u, Y - u},
              {X - 4 * u, Y - u},
              {X - 4 * u, Y},
              {X, Y},
              {X, Y + u},
              {X - 2 * u, Y + u},
              {X - 8 * u, Y - 2 * u + u / 2},
              {X - 12 * u, Y - 2 * u + u / 2}});
  c.SetPen(Pen{colours::Black, 1, PenStyle::Solid, PenMode::Copy});
  Line(c, X - 12 * u, Y - 3 * u, X - 12 * u, Y - 6 * u);
  Line(c, X - 11 * u, Y - 3 * u, X - 11 * u, Y - 6 * u);
  // Ends of the flight; underside of the lower landing.
  c.SetPen(Pen{colours::Blue, 1, PenStyle::Dot, PenMode::Copy});
  Line(c, X - 2 * u, Y - 4 * u, X - 2 * u, Y + 2 * u);
  Line(c, X - 8 * u, Y - 5 * u, X - 8 * u, Y + u);
  c.SetPen(Pen{colours::Silver, 1, PenStyle::Solid, PenMode::Copy});
  Line(c, X - 2 * u, Y + u, X + 8, Y + u);
  // Bars: main bars along the underside, zigzag bars under the steps,
  // landing bars top and bottom.
  BarPen(c);
  // Bars are drawn this far inside the concrete face; the minimum of 2 pixels keeps them apart
  // from the outline when the unit is small.
  const int g = std::max(2, u / 6);
  Line(c, X - 8 * u, Y - 2 * u + u / 2 - g, X - 2 * u, Y + u - g);
  Line(c, X - 8 * u + g, Y - 3 * u + g, X - 8 * u + g, Y - 2 * u + g);
  c.Polyline({{X - 8 * u + g, Y - 2 * u + g},
              {X - 6 * u + g, Y - 2 * u + g},
              {X - 6 * u + g, Y - u + g},
              {X - 4 * u + g, Y - u + g},
              {X - 4 * u + g, Y + g}});
  Line(c, X - 4 * u, Y + g, X - g, Y + g);
  Line(c, X - 2 * u, Y + u - g, X - g, Y + u - g);
  for (int i = 0; i < 13; ++i) Place(m, i, kStairLabels[i], X, Y, u);
  PaintMicePicture(c, m, 0, 12);
}

void DrawRailPicture(Canvas& c, int w, int h, MiceLabels& m) {
  // The side wall has its own unit and reference point fields, so drawing it leaves the stair's
  // untouched. The wall is 6 units high and centred on h / 2.
  const int v = Round(w / 7.0);
  const int X = w - 3 * v, Y = h / 2 + 3 * v;
  m.MiceUnit2 = v;
  m.MiceX2 = X;
  m.MiceY2 = Y;
  Outline(c, {{X - v, Y - 6 * v}, {X, Y - 6 * v}, {X, Y}, {X - v, Y}});
  BarPen(c);
  const int g = std::max(2, v / 5);
  Line(c, X - v + g, Y - 6 * v + g, X - v + g, Y);
  Line(c, X - g, Y - 6 * v + g, X - g, Y);
  Line(c, X - v + g, Y - 6 * v + g, X - g, Y - 6 * v + g);
  // The offset of 13 places these labels behind the stair's, so both sketches can be hit from one
  // MiceLabels.
  for (int i = 0; i < 7; ++i) Place(m, 13 + i, kRailLabels[i], X, Y, v);
  PaintMicePicture(c, m, 13, 19);
}

void DrawParapetPicture(Canvas& c, int w, int h, MiceLabels& m) {
  // Here the height sets the unit: h = 320 gives 40, and the wall runs from 40 to 280, leaving the
  // strip below for the two notes.
  const int u = Round((h - 80) / 6.0);
  const int Y = 3 * u + h / 2, X = 2 * u + w / 2;
  m.MiceUnit1 = u;
  m.MiceX1 = X;
  m.MiceY1 = Y;
  // With a count of 1 the range of HitMiceLabel2 ends at 0, before its start at 13, so it finds
  // nothing while the parapet is shown.
  m.LabelCount = 1;
  c.SetPen(Pen{colours::Blue, 1, PenStyle::Dot, PenMode::Copy});
  Line(c, X - 4 * u, Y, X + 3 * u, Y);
  // The wall 1.5u thick and 6u high, the lip on its inner (right) side.
  const int t = Round(1.5 * u);
  Outline(c, {{X - t, Y},
              {X - t, Y - 6 * u},
              {X, Y - 6 * u},
              {X + t, Y - 6 * u + u / 2},
              {X + t, Y - 6 * u + u / 2 + u},
              {X, Y - 6 * u + u / 2 + u},
              {X, Y}});
  BarPen(c);
  const int g = std::max(2, u / 6);
  Line(c, X - t + g, Y, X - t + g, Y - 6 * u + g);
  Line(c, X - t + g, Y - 6 * u + g, X + t - g, Y - 6 * u + u / 2 + g);
  Line(c, X - g, Y, X - g, Y - 6 * u + u / 2 + u);
  for (int i = 0; i < 11; ++i) Place(m, i, kParapetLabels[i], X, Y, u);
  // No labels beyond the parapet's.
  for (std::size_t i = 11; i < 20; ++i) {
    // HitMiceLabel1 searches up to slot 12, two beyond the parapet's labels; the far-off position
    // keeps the mouse from reaching them, and the empty text makes PaintMicePicture skip them.
    m.LabelX[i] = m.LabelY[i] = -10000;
    m.LabelText[i].clear();
  }
  PaintMicePicture(c, m, 0, 10);
  // The painting above leaves the font in the last label's colour, which is red if that label is
  // hovered, so black is set again for the notes.
  c.SetFont([&] {
    Font f = c.GetFont();
    f.colour = colours::Black;
    return f;
  }());
  c.SetBrush(Brush{colours::BtnFace, BrushStyle::Clear});
  c.TextOut(10, h - 40, "アゴなしの場合、AとBのみ入力");
  c.TextOut(10, h - 20, "アゴのみの場合、C,D,Eを入力");
}

void PaintMicePicture(Canvas& c, const MiceLabels& m, int first, int last) {
  c.SetBrush(Brush{colours::BtnFace, BrushStyle::Clear});
  for (int i = first; i <= last && i < 20; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const std::string& text = m.LabelText[at];
    const int tx = m.LeaderX[at], ty = m.LeaderY[at];
    if (text.empty()) continue;
    const Colour colour = m.HoverLabel == i + 1 ? colours::Red : colours::Black;
    const int x = m.LabelX[static_cast<std::size_t>(i)], y = m.LabelY[static_cast<std::size_t>(i)];
    c.SetPen(Pen{colour, 1, PenStyle::Solid, PenMode::Copy});
    // Equal points must be skipped also because len would be 0 in the division below.
    if (tx != x || ty != y) {
      // The leader starts at the label's edge nearest its end.
      const double dx = tx - x, dy = ty - y, len = std::sqrt(dx * dx + dy * dy);
      // Starts 8 pixels from the label's centre: a label at (100, 100) with its end at (100, 140)
      // gets a line from (100, 108).
      const int sx = x + Round(dx / len * 8), sy = y + Round(dy / len * 8);
      Line(c, sx, sy, tx, ty);
    }
    Font f = c.GetFont();
    f.colour = colour;
    f.height = -14;
    c.SetFont(f);
    // Half the font height of 14 is taken off both ways so that the character sits around the
    // stored point, from which HitIn measures.
    c.TextOut(x - 7, y - 7, text);
  }
}

bool HitMiceLabel1(MiceLabels& m, int x, int y) { return Hit(m, 0, 12, x, y); }
bool HitMiceLabel2(MiceLabels& m, int x, int y) { return Hit(m, 13, m.LabelCount - 1, x, y); }

}  // namespace mirn
