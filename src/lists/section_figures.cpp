/*
 * Draws the cross-section figures of footings, columns and girders on a canvas and reports the
 * records whose bar counts are too large to draw. For each kind a Prepare function copies the edit
 * record into a plain figure, replacing zero sizes that would spoil the scaling, and the Draw
 * functions work from that figure alone. Each drawing fits its sizes to the canvas with one scale,
 * draws outline and dimensions, then adds the bars in colour. The count limit kMaxFigureBars is
 * applied by the checks and the drawings alike, so a row that is reported is also one that is not
 * drawn.
 */
#include "lists/section_figures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "core/number_format.h"
#include "core/program_state.h"

namespace mirn {

namespace {

// Damaged sizes must not overflow the conversions: values are kept within
// a range far beyond any drawing.
double Bounded(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, -1.0e9, 1.0e9); }
int Rnd(double v) { return static_cast<int>(std::nearbyint(Bounded(v))); }  // halves to even
// Cuts towards zero, so a bar step is rounded down and a row of bars does not outgrow its side.
int Trunc(double v) { return static_cast<int>(std::trunc(Bounded(v))); }
int Half(int n) { return n / 2; }

void Line(Canvas& c, int x1, int y1, int x2, int y2) {
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
}

// Four lines round a rectangle, starting at (x1, y1).
void Frame(Canvas& c, int x1, int y1, int x2, int y2) {
  c.MoveTo(x1, y1);
  c.LineTo(x2, y1);
  c.LineTo(x2, y2);
  c.LineTo(x1, y2);
  c.LineTo(x1, y1);
}

// The label font of the figures: 12 units high, turned by the escapement.
Font LabelFont(int escapement) {
  Font f;
  f.face = "";
  f.height = 12;
  f.size = 0;
  f.weight = 0;
  f.escapement = escapement;
  f.colour = colours::Black;
  return f;
}

// A label that starts at x, or further left where it would run past the
// box's right edge at `right`.
void TextOutBefore(Canvas& c, int x, int y, int right, const std::string& text) {
  // With the right edge at 200, a text 40 wide and x at 175, the label starts at 159 and ends just
  // inside the box.
  c.TextOut(std::min(x, right - 1 - c.TextWidth(text)), y, text);
}

// A filled dot (or a ring with a clear brush) 4 pixels across.
void Dot(Canvas& c, int x, int y) { c.Pie(x, y, x + 4, y + 4, x + 4, y + 4, x + 4, y + 4); }

// An unfilled circle of radius 3 round (x, y).
void Mark(Canvas& c, int x, int y) { c.Arc(x - 3, y - 3, x + 3, y + 3, x - 3, y - 3, x - 3, y - 3); }

}  // namespace

// Gives one message per damaged record, naming the first count that cannot be drawn. Columns and
// base columns are checked from floor 2 and girders from floor 1. A floor number beyond the stored
// lists ends the loop.
std::vector<std::string> FigureCountIssues(const SectionLists& lists, int floors) {
  const SectionFileNames& names = SectionFilesOf(ListFamily::Edit);
  std::vector<std::string> issues;
  std::size_t index = 0;
  auto check = [&](const auto& list, const char* file) {
    for (const auto& r : list) {
      // Counts every record, good or damaged, so the number in the message is its position in the
      // file, from 1.
      ++index;
      if (const char* what = FigureCountDamage(r)) {
        issues.push_back(std::string("「") + file + "」の " + std::to_string(index) + " 件目の" + what +
                         "が壊れています（断面図には描きません）。");
      }
    }
  };
  auto perFloor = [&](const auto& byFloor, int first, const char* file) {
    // Reset once per file and not per floor: with 3 records on the first floor checked, the first
    // record of the next floor is number 4.
    index = 0;
    for (int f = first; f <= floors && static_cast<std::size_t>(f) < byFloor.size(); ++f) check(byFloor[f], file);
  };
  check(lists.FootingList, names.footing);
  perFloor(lists.ColumnLists, 2, names.column);
  perFloor(lists.GirderLists, 1, names.girder);
  perFloor(lists.BaseColumnLists, 2, names.baseColumn);
  return issues;
}

// ---- Footing ---------------------------------------------------------------

long long FootingBarCount(const TRebarEntryRec& e, float length) {
  // Gives the number of bars over a length in metres. No diameter means no bars; without a pitch
  // the two values are themselves counts, added in 64 bits so that large ones cannot overflow.
  if (e.DiaCount() == 0) return 0;
  if (e.IsPitch() == 0) return static_cast<long long>(e.Value1()) + e.Value2();
  const int pitch = e.Value1();
  // A zero pitch would divide by zero below.
  if (pitch == 0) return 0;
  // Goes through the formatted text so that the length is rounded to whole millimetres exactly as
  // it would be displayed. Bounding it keeps the conversion to int in range.
  const int mm = static_cast<int>(Bounded(static_cast<double>(NumberOfText(FormatFixed0(length * 1000.0f)))));
  const int q = mm / pitch, r = mm % pitch;
  // One bar more than there are spaces, and one more again when a remainder is left. At pitch 200,
  // 1600 mm gives 8 + 1 = 9 bars; 1500 mm gives 7 full spaces and a rest of 100, so 7 + 2 = 9.
  return r == 0 ? q + 1 : q + 2;
}

namespace {

// Replaces exactly zero by 0.1 m. Negative sizes pass through, and the drawing functions turn them
// away.
float OrTenth(float v) { return v == 0.0f ? 0.1f : v; }

// The counts of a footing's figures: 横ベース, 縦ベース, 横ハカマ, 縦ハカマ, フープ.
std::array<long long, 5> FootingCounts(const TFootingSecRec& r) {
  // Bars are counted across their own direction: horizontal ones along y, vertical ones along x.
  // The base rows use the sizes as entered and the others use the replaced ones, so at pitch 200 a
  // zero size gives 1 base bar but 2 of the upper bars. Slot 4 has no figure and is left out.
  const float x = OrTenth(r.SizeX()), y = OrTenth(r.SizeY());
  return {FootingBarCount(r.Rebar(0), r.SizeY()), FootingBarCount(r.Rebar(1), r.SizeX()),
          FootingBarCount(r.Rebar(2), y), FootingBarCount(r.Rebar(3), x), FootingBarCount(r.Rebar(5), x)};
}

// A count as drawn: one that cannot fit is drawn as none.
int Drawn(long long n) {
  // A very negative count is held at the lowest int, and the drawing loops then do not run.
  return n > kMaxFigureBars ? 0 : static_cast<int>(std::max<long long>(n, std::numeric_limits<int>::min()));
}

}  // namespace

// Uses the same counts as PrepareFootingFigure, so the message and the picture agree. The words
// must keep the order of FootingCounts. Null means that all counts fit.
const char* FigureCountDamage(const TFootingSecRec& r) {
  static const char* const kWhat[] = {"横ベースの本数", "縦ベースの本数", "横ハカマの本数", "縦ハカマの本数",
                                      "フープの本数"};
  const auto n = FootingCounts(r);
  for (std::size_t i = 0; i < n.size(); ++i) {
    if (n[i] > kMaxFigureBars) return kWhat[i];
  }
  return nullptr;
}

FootingFigure PrepareFootingFigure(const ListMenuState& state) {
  const TFootingSecRec& r = state.EditFooting;
  FootingFigure f;
  f.X = OrTenth(r.SizeX());
  f.Y = OrTenth(r.SizeY());
  f.T = OrTenth(r.H1());
  // The slope height keeps its zero, which means a flat top and is drawn as such.
  f.S = r.H2();
  // The sign is turned so that D is the depth of the footing's bottom below S.L., and negative
  // when the bottom lies above it.
  f.D = -r.H3();
  const auto n = FootingCounts(r);
  f.Nxb = Drawn(n[0]);
  f.Nyb = Drawn(n[1]);
  f.Nxt = Drawn(n[2]);
  f.Nyt = Drawn(n[3]);
  f.Nh = Drawn(n[4]);
  return f;
}

// Shows the footing from above, centred with 20 pixels of margin on each side. Where both bar
// layers exist, the base layer fills the left half and the upper layer the right half, so that
// neither hides the other.
void DrawFootingPlan(Canvas& c, const FootingFigure& f) {
  const Size box = c.DeviceSize();
  const int aw = box.cx - 40, ah = box.cy - 40;
  const int cx = Half(aw) + 20, cy = Half(ah) + 20;
  // Sizes that give no positive scale draw nothing.
  if (f.X <= 0 || f.Y <= 0 || aw <= 0 || ah <= 0) return;
  // Pixels per centimetre; the smaller scale lets both sides fit. In a 240 by 240 box, 2 m by 1 m
  // gives 1 and 2, so 1 is used and the outline is 200 by 100 pixels.
  const double sx = aw / (f.X * 100.0), sy = ah / (f.Y * 100.0);
  const double s = sx < sy ? sx : sy;
  const int left = Rnd(cx - s * f.X * 100 / 2), right = Rnd(s * f.X * 100 / 2 + cx);
  const int bottom = Rnd(s * f.Y * 100 / 2 + cy), top = Rnd(cy - s * f.Y * 100 / 2);

  Frame(c, left, bottom, right, top);
  Line(c, left, bottom + 5, left, bottom + 15);
  Line(c, right, bottom + 5, right, bottom + 15);
  Line(c, left, bottom + 10, right, bottom + 10);
  c.TextOut(cx - 10, bottom + 5, FormatFixed0(f.X * 1000));
  Line(c, left - 15, bottom, left - 5, bottom);
  Line(c, left - 15, top, left - 5, top);
  Line(c, left - 10, bottom, left - 10, top);
  c.SetFont(LabelFont(900));
  c.TextOut(left - 16, cy + 10, FormatFixed0(f.Y * 1000));

  // Spacing of a layer: an inset its counts do not define is 0.
  int stepX = 0, offX = 0, stepY = 0, offY = 0;
  // Divides the inner side by the number of bars and centres the row with what is left. On a side
  // of 100 pixels with 5 bars, 96 / 5 gives a step of 19, four steps take 76, and the remaining 20
  // make an inset of 10 at each end.
  auto spacing = [&](int nx, int ny) {
    // Both layers share these variables, so the values of the base layer must not carry over when
    // the upper one has no bars.
    stepX = offX = stepY = offY = 0;
    if (nx > 0) {
      stepY = Trunc(static_cast<double>(bottom - top - 4) / nx);
      offY = Trunc(((bottom - top - 4) - (nx - 1) * stepY) / 2.0);
    }
    if (ny > 0) {
      stepX = Trunc(static_cast<double>(right - left - 4) / ny);
      offX = Trunc(((right - left - 4) - (ny - 1) * stepX) / 2.0);
    }
  };

  spacing(f.Nxb, f.Nyb);
  c.SetPenColour(colours::Navy);
  const bool topLayer = f.Nxt > 0 || f.Nyt > 0;
  const int endInset = topLayer ? Trunc((right - left) / 2.0) : offX + 2;
  // An odd count is split without loss: of 5 vertical bars in each layer, the base layer draws its
  // first 2 and the upper layer its last 3, from index 2.
  const int nY = topLayer ? Trunc(f.Nyb / 2.0) : f.Nyb;
  for (int i = 0; i < f.Nxb; ++i) {
    const int y = bottom - 2 - offY - i * stepY;
    Line(c, left + offX + 2, y, right - endInset, y);
  }
  for (int i = 0; i < nY; ++i) {
    const int x = left + 2 + offX + i * stepX;
    Line(c, x, bottom - offY - 2, x, top + offY + 2);
  }

  // Must come after the base layer is drawn, because it overwrites the steps that layer uses.
  spacing(f.Nxt, f.Nyt);
  c.SetPenColour(colours::Maroon);
  const bool bottomLayer = f.Nxb > 0 || f.Nyb > 0;
  const int startInset = bottomLayer ? Trunc((right - left) / 2.0) : offX - 2;
  const int first = bottomLayer ? Trunc(f.Nyt / 2.0) : 0;
  for (int i = 0; i < f.Nxt; ++i) {
    const int y = bottom - 2 - offY - i * stepY;
    Line(c, left + startInset, y, right - offX - 2, y);
  }
  for (int i = first; i < f.Nyt; ++i) {
    const int x = left + 2 + offX + i * stepX;
    Line(c, x, bottom - offY - 2, x, top + offY + 2);
  }
  c.SetPenColour(colours::Black);
}

// Shows the footing from the side on its blinding and gravel beds, with the ground line S.L. The
// vertical scale depends on where the footing lies relative to that line.
void DrawFootingElevation(Canvas& c, const FootingFigure& f) {
  const Size box = c.DeviceSize();
  const int wb = box.cx, hb = box.cy;
  const int aw = wb - 40, ah = hb - 40;
  const int cx = Half(aw) + 20;
  const double X = f.X, T = f.T, S = f.S, D = f.D;
  const double layers = 0.1 + 0.1;  // blinding and gravel, 0.1 m each
  enum { Below, Above, Through } level;
  double ht;
  // The total height to fit has three cases. With T 0.5 and S 0.3, a depth of 1.0 puts the footing
  // wholly below ground and takes 0.2 + 1.0 = 1.2 m. A depth of -0.5 lifts it and its beds above
  // ground and takes 0.5 + 0.8 = 1.3 m. Otherwise S.L. lies within the drawn height, and beds plus
  // footing take 1.0 m.
  if (T + S <= D) {
    level = Below, ht = layers + D;
  } else if (D < 0 && -D > layers) {
    level = Above, ht = -D + T + S;
  } else {
    level = Through, ht = layers + T + S;
  }
  // The beds stand out 0.1 m beyond the footing on each side, matching the 10 cm used for xl and
  // xr.
  const double wt = 0.2 + X;
  if (wt <= 0 || ht <= 0 || aw <= 0 || ah <= 0) return;
  const double sx = aw / (wt * 100), sy = ah / (ht * 100);
  const double s = sx < sy ? sx : sy;
  const int x0 = Rnd(cx - wt * 100 * s / 2), x1 = Rnd(wt * 100 * s / 2 + cx);
  // The gravel bottom: on the baseline, or lifted with a footing above S.L.
  const int yb = level == Above ? Rnd((D + layers) * 100 * s) + (hb - 20) : hb - 20;
  // Levels are built upwards from the gravel bottom, each from the rounded one below, so
  // neighbouring frames share an edge. Canvas y grows downwards, hence the subtractions.
  const int yg = yb - Rnd(0.1 * 100 * s), yc = yg - Rnd(0.1 * 100 * s);
  const int xl = Rnd(s * 10) + x0, xr = x1 - Rnd(s * 10);
  const int yt = yc - Rnd(T * 100 * s);
  // The column on top is drawn 0.5 m wide, since the figure holds no column size. For X of 1.5 m
  // the slope runs 0.5 m inwards from each side.
  const int xs1 = Rnd((X - 0.5) * 100 / 2 * s) + xl, xs2 = xr - Rnd((X - 0.5) * 100 / 2 * s);
  const int ys = yt - Rnd(S * 100 * s);
  // A raised footing has the ground on the baseline; otherwise S.L. is measured up from the
  // footing's bottom by the depth.
  const int ySL = level == Above ? hb - 20 : yc - Rnd(D * 100 * s);

  Frame(c, x0, yg, x1, yb);
  Frame(c, x0, yc, x1, yg);
  Frame(c, xl, yt, xr, yc);
  Line(c, xl, yt, xs1, ys);
  Line(c, xs2, ys, xr, yt);
  Line(c, xs1, ys, xs2, ys);
  // The column is dashed and runs up to a fixed height. Solid has to be set again before the S.L.
  // line.
  c.SetPenStyle(PenStyle::Dash);
  Line(c, xs1, ys, xs1, 15);
  Line(c, xs2, ys, xs2, 15);
  c.SetPenStyle(PenStyle::Solid);
  Line(c, 5, ySL, wb - 5, ySL);

  // A size of 10 mm or less gets no dimension, as its two end ticks would practically coincide.
  if (X > 0.01) {
    Line(c, xl, hb - 5, xl, hb - 15);
    Line(c, xr, hb - 5, xr, hb - 15);
    Line(c, xl, hb - 10, xr, hb - 10);
    c.TextOut(Half(xr - xl) + xl - 10, hb - 15, FormatFixed0(f.X * 1000));
  }
  if (T > 0.01) {
    Line(c, 5, yc, 15, yc);
    Line(c, 5, yt, 15, yt);
    Line(c, 10, yc, 10, yt);
    c.TextOut(2, Half(yc - yt) + yt - 5, FormatFixed0(f.T * 1000));
  }
  if (S > 0.01) {
    Line(c, 5, yt, 15, yt);
    Line(c, 5, ys, 15, ys);
    Line(c, 10, yt, 10, ys);
    c.TextOut(2, Half(yt - ys) + ys - 5, FormatFixed0(f.S * 1000));
  }
  TextOutBefore(c, wb - 25, ySL - 12, wb, "S.L.");
  if (level == Below) {
    Line(c, wb - 15, yc, wb - 5, yc);
    Line(c, wb - 15, ySL, wb - 5, ySL);
    Line(c, wb - 10, yc, wb - 10, ySL);
    TextOutBefore(c, wb - 25, Half(yc - ySL) + ySL - 5, wb, FormatFixed0(std::fabs(f.D) * 1000));
  }

  int stepX = 0, offX = 0;
  // The vertical bars of the plan appear here end on, as dots, with the plan's spacing rule
  // applied to this view's width.
  if (f.Nyb > 0) {
    stepX = Trunc(static_cast<double>(xr - xl - 4) / f.Nyb);
    offX = Trunc(((xr - xl - 4) - (f.Nyb - 1) * stepX) / 2.0);
  }
  c.SetPenColour(colours::Navy);
  c.SetBrushStyle(BrushStyle::Solid);
  for (int i = 0; i < f.Nyb; ++i) Dot(c, xl + 2 + offX + i * stepX - 1, yc - 4);
  // The other bars take over the dots' inset so that they line up with the outermost ones; without
  // dots 4 pixels are used.
  const int inset = f.Nyb > 0 ? offX : 4;
  if (f.Nxt > 0) {
    c.SetPenColour(colours::Maroon);
    // With a slope the bar follows it through six points, up one side and down the other. On a
    // flat top four points are enough.
    if (S > 0) {
      c.Polyline({{xl + inset, yc}, {xl + inset, yt}, {xs1 + inset, ys + 3}, {xs2 - inset, ys + 3},
                  {xr - inset, yt}, {xr - inset, yc}});
    } else {
      c.Polyline({{xl + inset, yc}, {xl + inset, yt + 3}, {xr - inset, yt + 3}, {xr - inset, yc}});
    }
  }
  if (f.Nh > 0) {
    // Two spaces more than there are hoops keep them away from the top and bottom: 5 hoops on 70
    // pixels are 10 apart.
    const int stepH = Trunc(static_cast<double>(yc - yt) / (f.Nh + 2));
    c.SetPenColour(colours::Green);
    for (int i = 1; i <= f.Nh; ++i) {
      const int y = yc - 2 - inset - i * stepH;
      Line(c, xl + inset, y, xr - inset, y);
    }
  }
  c.SetPenColour(colours::Black);
}

// ---- Column --------------------------------------------------------------------

namespace {

// A value counts only if its bar kind is set, so numbers left behind without a kind add nothing.
// The sum is taken in 64 bits.
long long BarCount(const TRebarEntryRec& e) {
  return (e.Kind1() > 0 ? static_cast<long long>(e.Value1()) : 0) + (e.Kind2() > 0 ? e.Value2() : 0);
}

// The words for the first of 主筋Ａ, 主筋Ｂ, 柱脚補強, 柱頭補強 that cannot fit.
template <typename R>
const char* ColumnCountDamage(const R& r) {
  static const char* const kWhat[] = {"主筋Ａの本数", "主筋Ｂの本数", "柱脚補強の本数", "柱頭補強の本数"};
  // Each row is tested on its own here; ColumnFigureOf applies the limit to the sum as well.
  for (std::size_t i = 0; i < 4; ++i) {
    if (BarCount(r.Rebar(i)) > kMaxFigureBars) return kWhat[i];
  }
  return nullptr;
}

// One template serves both column records, which offer the same accessors. Sizes change from
// metres to millimetres.
template <typename R>
ColumnFigure ColumnFigureOf(const R& r) {
  ColumnFigure f;
  f.Shape = r.Shape();
  // Taken from the sizes as entered, and DrawColumnSection then draws nothing at all.
  f.Negative = r.SizeX() < 0 || r.SizeY() < 0 || r.SizeZ() < 0;
  const double xm = static_cast<double>(r.SizeX()) * 1000, ym = static_cast<double>(r.SizeY()) * 1000,
               zm = static_cast<double>(r.SizeZ()) * 1000;
  // Zero sizes become small positive ones, because the drawing divides by them to find its scale.
  // Dm keeps x as entered and labels the round shape, so a zero is still printed as 0.
  f.Xm = r.SizeX() == 0 ? 100 : xm;
  f.Ym = r.SizeY() == 0 ? 10 : ym;
  f.Zm = r.SizeZ() == 0 ? 1 : zm;
  f.Dm = xm;
  // A figure with a row that cannot fit draws no bars.
  const long long a = BarCount(r.Rebar(0)), b = BarCount(r.Rebar(1));
  const long long foot = BarCount(r.Rebar(2)), head = BarCount(r.Rebar(3));
  const bool mainFits = a <= kMaxFigureBars && b <= kMaxFigureBars;
  // The foot and head figures each show both main rows plus their own reinforcement. If a main row
  // is too large both figures lose their bars; if one reinforcement row is, just its own figure
  // does.
  f.Nfoot = mainFits && foot <= kMaxFigureBars ? Drawn(a + b + foot) : 0;
  f.Nhead = mainFits && head <= kMaxFigureBars ? Drawn(a + b + head) : 0;
  return f;
}

// Counts of bars spread along four sides by their weights.
std::array<int, 4> Spread(int m, const std::array<long long, 4>& w) {
  // Every entry stays at -1 when there is nothing to spread, and SideMarks takes a negative count
  // as no marks.
  std::array<int, 4> q{-1, -1, -1, -1};
  const long long total = w[0] + w[1] + w[2] + w[3];
  if (m <= 0 || total == 0) return q;
  // The first three sides are rounded and the fourth takes the rest, so the sum stays m. For 8
  // bars on weights 600, 600, 400 and 400 each side gets 2.
  for (int k = 0; k < 3; ++k) q[k] = Trunc(static_cast<double>(m) * w[k] / total + 0.5);
  q[3] = m - q[0] - q[1] - q[2];
  // Rounding up can use more than there is: 2 bars on four equal weights give 1, 1, 1 and -1. The
  // excess is taken back from the third side, leaving 1, 1, 0, 0.
  if (q[3] < 0) {
    q[2] += q[3];
    q[3] = 0;
  }
  return q;
}

// Marks at steps 1..q along a side of `length` pixels from (x, y) by (dx, dy) per step.
void SideMarks(Canvas& c, int q, int length, int x, int y, int dirX, int dirY) {
  if (q < 0) return;
  // One space more than marks leaves both ends free for the corner bars: 2 marks on 86 pixels
  // stand at 29 and 58.
  const int step = Rnd(static_cast<double>(length) / (q + 1));
  for (int k = 1; k <= q; ++k) Mark(c, x + dirX * k * step, y + dirY * k * step);
}

// Draws one section with n bars in all, scaled to about 100 pixels. The first bars go to the
// corners and the rest are shared among the sides in proportion to their lengths, 7 pixels inside
// the outline.
void DrawColumnSection(Canvas& c, const ColumnFigure& f, int n) {
  c.SetPenColour(colours::Black);
  if (f.Negative) return;
  const Size box = c.DeviceSize();
  const int cx = Half(box.cx), cy = box.cy - 70;
  const Font turned = LabelFont(900), upright = LabelFont(0);

  // The round shape is drawn at one size whatever its diameter, with the real figure in the label.
  // Its bars lie on radius 43, which keeps the same 7 pixels inside.
  if (f.Shape == 2) {
    c.Ellipse(cx - 50, cy - 50, cx + 50, cy + 50);
    Line(c, cx - 50, cy + 55, cx - 50, cy + 65);
    Line(c, cx, cy + 55, cx, cy + 65);
    Line(c, cx - 50, cy + 60, cx, cy + 60);
    c.TextOut(cx - 10, cy + 55, FormatFixed0(static_cast<float>(f.Dm)));
    if (n != 0) {
      // Bars are spread evenly round the circle, so 8 of them stand 45 degrees apart.
      const double step = 360.0 / n;
      for (int i = 0; i < n; ++i) {
        const double a = i * step * std::numbers::pi / 180;
        Mark(c, cx + Rnd(std::cos(a) * 43), cy + Rnd(std::sin(a) * 43));
      }
    }
    return;
  }
  if (f.Shape != 1 && f.Shape != 3 && f.Shape != 4) return;

  const double xm = f.Xm, ym = f.Ym, zm = f.Zm;
  double sx = 100 / xm;
  // Shape 3 carries an arc of rise zm above its straight part, so both heights have to fit.
  const double sy = f.Shape == 3 ? 100 / (ym + zm) : 100 / ym;
  // The top of the trapezoid may be wider than its base, and then it sets the horizontal scale.
  if (f.Shape == 4 && zm > 0 && zm > xm) sx = 100 / zm;
  const double s = sx <= sy ? sx : sy;
  const int left = cx - Half(Rnd(s * xm)), right = cx + Half(Rnd(s * xm));
  int bottom, top, spring = 0, crown = 0;
  if (f.Shape == 3) {
    bottom = cy + Half(Rnd(s * (ym + zm)));
    // The arc starts at the spring line and peaks at the crown. The top is set to the spring line
    // so that the upper corner bars sit where the straight sides end.
    spring = bottom - Rnd(s * ym);
    crown = cy - Half(Rnd(s * (ym + zm)));
    top = spring;
  } else {
    bottom = cy + Half(Rnd(s * ym));
    top = cy - Half(Rnd(s * ym));
  }
  const int bl = left + 7, br = right - 7, bb = bottom - 7, bt = top + 7;
  // A trapezoid top narrower than 40 mm counts as no top side.
  const bool hasTop = f.Shape != 4 || zm >= 40;
  // Bars left after the corners. Without a top side the two upper corners merge into one, so three
  // bars are taken off instead of four: 8 bars leave 5.
  const int m = n - 4 + (hasTop ? 0 : 1);

  auto widthDimension = [&] {
    Line(c, left, bottom + 5, left, bottom + 15);
    Line(c, right, bottom + 5, right, bottom + 15);
    Line(c, left, bottom + 10, right, bottom + 10);
    c.TextOut(cx - 10, bottom + 5, FormatFixed0(static_cast<float>(xm)));
  };
  auto heightDimension = [&](int upper, int labelY) {
    Line(c, left - 15, bottom, left - 5, bottom);
    Line(c, left - 15, upper, left - 5, upper);
    Line(c, left - 10, bottom, left - 10, upper);
    c.SetFont(turned);
    c.TextOut(left - 16, labelY, FormatFixed0(static_cast<float>(ym)));
  };

  if (f.Shape == 1) {
    Frame(c, left, bottom, right, top);
    widthDimension();
    heightDimension(top, cy + 10);
    // The second bar goes to the corner opposite the first, so two bars lie on the diagonal.
    if (n >= 1) Mark(c, bl, bb);
    if (n >= 2) Mark(c, br, bt);
    if (n >= 3) Mark(c, br, bb);
    if (n >= 4) Mark(c, bl, bt);
    // The weights are the side lengths in the order bottom, top, left, right, and the SideMarks
    // calls rely on it.
    const auto q = Spread(m, {static_cast<long long>(Trunc(xm)), Trunc(xm), Trunc(ym), Trunc(ym)});
    SideMarks(c, q[0], br - bl, bl, bb, 1, 0);
    SideMarks(c, q[1], br - bl, bl, bt, 1, 0);
    SideMarks(c, q[2], bb - bt, bl, bb, 0, -1);
    SideMarks(c, q[3], bb - bt, br, bb, 0, -1);
    return;
  }

  if (f.Shape == 3) {
    c.MoveTo(left, bottom);
    c.LineTo(right, bottom);
    c.LineTo(right, spring);
    Line(c, left, spring, left, bottom);
    widthDimension();
    heightDimension(spring, bottom - Half(bottom - spring) + 10);
    // Radius of the circle through both ends of the width and the crown. For a width of 600 and a
    // rise of 100 it is (90000 + 10000) / 200 = 500.
    const double r = (xm * xm / 4 + zm * zm) / (2 * zm);
    c.Arc(cx - Rnd(r * s), crown, cx + Rnd(r * s), crown + Rnd(2 * r * s), right, spring, left, spring);
    Line(c, right + 5, spring, right + 15, spring);
    Line(c, right + 5, crown, right + 15, crown);
    Line(c, right + 10, spring, right + 10, crown);
    c.SetFont(upright);
    c.TextOut(right + 15, spring - Half(spring - crown) - 5, FormatFixed0(static_cast<float>(zm)));
    if (n >= 1) Mark(c, bl, bb);
    if (n >= 2) Mark(c, br, bt);
    if (n >= 3) Mark(c, br, bb);
    if (n >= 4) Mark(c, bl, bt);
    if (m <= 0) return;
    long long la = 0;
    double phi = 0, theta0 = 0;
    // Arc length, swept angle and start angle, by whether the arc is a half circle, flatter or
    // fuller. With width 600, rise 100 and radius 500, alpha is atan(300 / 400), about 36.87
    // degrees; the arc is 643 mm long and sweeps about 73.7 degrees from 53.1.
    if (r == zm) {
      la = static_cast<long long>(std::trunc(std::numbers::pi * r));
      phi = 180;
    } else if (r > zm) {
      const double alpha = std::atan((xm / 2) / (r - zm));
      la = static_cast<long long>(std::trunc(2 * alpha * r));
      phi = alpha * 360 / std::numbers::pi;
      theta0 = 90 - alpha * 180 / std::numbers::pi;
    } else {
      // Here the centre lies above the spring line, so beta measures the open part at the bottom,
      // and length and sweep are the full circle less that part.
      const double beta = std::atan((xm / 2) / (zm - r));
      la = static_cast<long long>(std::trunc(2 * std::numbers::pi * r - 2 * beta * r));
      phi = 360 - beta * 360 / std::numbers::pi;
      theta0 = 270 + beta * 180 / std::numbers::pi;
    }
    c.TextOut(cx - 80, crown - 18, "R=" + FormatFixed0(static_cast<float>(r)) + "mm");
    c.TextOut(cx + 30, crown - 18, "Cf=" + std::to_string(la) + "mm");
    // The arc takes the place of the top side, weighted by its length instead of the width.
    const auto q = Spread(m, {static_cast<long long>(Trunc(xm)), la, Trunc(ym), Trunc(ym)});
    SideMarks(c, q[0], br - bl, bl, bb, 1, 0);
    SideMarks(c, q[2], bb - bt, bl, bb, 0, -1);
    SideMarks(c, q[3], bb - bt, br, bb, 0, -1);
    if (q[1] >= 0) {
      // The step is in whole degrees: a sweep of 73.7 with 2 bars gives 25, which puts them at
      // about 78 and 103 degrees.
      const int delta = Rnd(phi / (q[1] + 1));
      const int yc = Rnd(r * s + crown);
      for (int k = 1; k <= q[1]; ++k) {
        const double th = (theta0 + k * delta) * std::numbers::pi / 180;
        Mark(c, cx + Rnd(std::cos(th) * (r * s - 7)), yc - Rnd(std::sin(th) * (r * s - 7)));
      }
    }
    return;
  }

  // Shape 4: right trapezoid.
  const int topRight = Rnd(s * zm) + left;
  c.MoveTo(left, bottom);
  c.LineTo(right, bottom);
  c.LineTo(topRight, top);
  c.LineTo(left, top);
  c.LineTo(left, bottom);
  widthDimension();
  Line(c, left, top - 5, left, top - 15);
  Line(c, topRight, top - 5, topRight, top - 15);
  Line(c, left, top - 10, topRight, top - 10);
  c.TextOut(Half(topRight - left) + left - 10, top - 15, FormatFixed0(static_cast<float>(zm)));
  heightDimension(top, cy + 10);
  const int btr = topRight - 7;
  if (n >= 1) Mark(c, bl, bb);
  if (n >= 2 && hasTop) Mark(c, btr, bt);
  if (n >= 3) Mark(c, br, bb);
  if (n >= 4) Mark(c, bl, bt);
  // The fourth weight is the length of the slope: for 600 below, 300 above and a height of 400 it
  // is 500.
  const auto q = Spread(m, {static_cast<long long>(Trunc(xm)), Trunc(zm), Trunc(ym),
                            Trunc(std::sqrt(ym * ym + (xm - zm) * (xm - zm)))});
  SideMarks(c, q[0], br - bl, bl, bb, 1, 0);
  SideMarks(c, q[1], btr - bl, bl, bt, 1, 0);
  SideMarks(c, q[2], bb - bt, bl, bb, 0, -1);
  // Along the slope; with no height to climb the marks are left out.
  if (q[3] >= 0 && bt != bb) {
    const int step = Rnd(static_cast<double>(bb - bt) / (q[3] + 1));
    for (int k = 1; k <= q[3]; ++k) {
      const int dy = k * step;
      // Moves each mark inwards in proportion to its height; both factors are negative, so dx
      // comes out positive. With a rise of 86, a run of 40 and dy at 43, dx is 20.
      const int dx = (-dy * (br - btr)) / (bt - bb);
      Mark(c, br - dx, bb - dy);
    }
  }
}

}  // namespace

// Any kind other than the column reads the base column record, so the caller must be on one of the
// two.
ColumnFigure PrepareColumnFigure(const ListMenuState& state) {
  return state.ListKind == kKindColumn ? ColumnFigureOf(state.EditColumn) : ColumnFigureOf(state.EditBaseColumn);
}

const char* FigureCountDamage(const TColumnSecRec& r) { return ColumnCountDamage(r); }
const char* FigureCountDamage(const TBaseColumnSecRec& r) { return ColumnCountDamage(r); }

void DrawColumnFootSection(Canvas& canvas, const ColumnFigure& f) { DrawColumnSection(canvas, f, f.Nfoot); }
void DrawColumnHeadSection(Canvas& canvas, const ColumnFigure& f) { DrawColumnSection(canvas, f, f.Nhead); }

// ---- Girder --------------------------------------------------------------------

namespace {
// Turns a slot number, as used by RebarCellOf, into the zero-based entry index that Rebar takes.
// Slots 1 to 3 are the top bars, 4 to 6 the bottom, 7 to 9 the stirrups, 10 to 12 the additional
// ones and 13 the web bars.
TRebarEntryRec GirderSlot(const TGirderSecRec& g, int slot) {
  return g.Rebar((GirderRebarSlotOffset(slot) - TGirderSecRec::kRebar) / 28);
}

// The counts a girder figure draws, as the figure gates them.
bool RowFits(int kind, int n) { return kind < 1 || n <= kMaxFigureBars; }
long long WebBars(const TRebarEntryRec& web) { return static_cast<long long>(web.Value1()) + web.Value2(); }
// A row that would not be drawn anyway counts as fitting, so a large number without a bar kind is
// not reported.
bool WebFits(const TRebarEntryRec& web) { return web.Kind1() < 1 || web.Value1() < 1 || WebBars(web) <= kMaxFigureBars; }
bool AuxFits(const TRebarEntryRec& aux) {
  return aux.Kind1() < 1 || aux.Value1() < 1 || aux.Multiplier() <= kMaxFigureBars;
}
}  // namespace

// Goes through the three positions first and the web bars last, returning at the first count that
// does not fit. Both bar layers of a face share the same words.
const char* FigureCountDamage(const TGirderSecRec& g) {
  for (int p = 0; p < 3; ++p) {
    const TRebarEntryRec top = GirderSlot(g, 1 + p), bottom = GirderSlot(g, 4 + p);
    if (!RowFits(top.Kind1(), top.Value1()) || !RowFits(top.Kind2(), top.Value2())) return "上端筋の本数";
    if (!RowFits(bottom.Kind1(), bottom.Value1()) || !RowFits(bottom.Kind2(), bottom.Value2())) return "下端筋の本数";
    if (!AuxFits(GirderSlot(g, 10 + p))) return "補助STPの倍数";
  }
  if (!WebFits(GirderSlot(g, 13))) return "腹筋の本数";
  return nullptr;
}

GirderFigure PrepareGirderFigure(const ListMenuState& state) {
  GirderFigure f;
  const TGirderSecRec& g = state.EditGirder;
  // Just floor 1 girders rest on footings. On other floors, or when no name matches, Found stays
  // false and no footing outline is drawn.
  if (Program().CurrentFloor == 1) {
    const std::string name = state.EditNunoName.Name();
    for (const TFootingSecRec& foot : state.Lists.FootingList) {
      // The search runs on after a match, so of several footings with the same name the last one
      // supplies the sizes.
      if (foot.Name() != name) continue;
      f.Found = true;
      f.Fw = foot.SizeX();
      f.Fh1 = foot.H1();
      f.Fh2 = foot.H2();
    }
  }
  using R = TGirderSecRec;
  const std::size_t w[3] = {R::kWidthA, R::kWidthB, R::kWidthC}, d[3] = {R::kDepthA, R::kDepthB, R::kDepthC};
  const std::size_t sw[3] = {R::kStpWidthA, R::kStpWidthB, R::kStpWidthC};
  const std::size_t sh[3] = {R::kStpHeightA, R::kStpHeightB, R::kStpHeightC};
  for (int p = 0; p < 3; ++p) {
    GirderFigure::Position& pos = f.P[p];
    pos.W = OrTenth(g.GetAt<float>(w[p]));
    pos.D = OrTenth(g.GetAt<float>(d[p]));
    pos.SW = OrTenth(g.GetAt<float>(sw[p]));
    pos.SH = OrTenth(g.GetAt<float>(sh[p]));
    pos.Top = GirderSlot(g, 1 + p);
    pos.Bottom = GirderSlot(g, 4 + p);
    pos.Stirrup = GirderSlot(g, 7 + p);
    pos.AuxStirrup = GirderSlot(g, 10 + p);
  }
  f.Top = g.TopLevel();
  f.Web = GirderSlot(g, 13);
  return f;
}

// Draws one of the three positions, 0 to 2. The scale comes from the largest width and depth of
// all three, so the pictures can be compared with each other.
void DrawGirderSection(Canvas& c, const GirderFigure& f, int position) {
  if (position < 0 || position > 2) return;
  const GirderFigure::Position& p = f.P[position];
  const Size box = c.DeviceSize();
  const int aw = box.cx - 40, ah = box.cy - 40;
  const int cx = Half(aw) + 20, yT = 20;
  double wmax = 0, dmax = 0;
  for (int k = 0; k < 3; ++k) {
    // The footing width is added to the girder width, so a 0.4 m girder on a 1.2 m footing
    // reserves 1.6 m.
    const double wk = static_cast<double>(f.P[k].W) + f.Fw;
    wmax = k == 0 ? wk : std::max(wmax, wk);
    dmax = k == 0 ? f.P[k].D : std::max(dmax, static_cast<double>(f.P[k].D));
  }
  if (wmax <= 0 || dmax <= 0 || aw <= 0 || ah <= 0) return;
  const double sx = aw / (wmax * 1000), sy = ah / (dmax * 1000);
  const double s = sx > sy ? sy : sx;
  const double W = p.W, D = p.D, SW = p.SW, SH = p.SH, top = f.Top;

  const int xl = cx - Rnd(s * W * 1000 / 2), xr = Rnd(s * W * 1000 / 2) + cx;
  const int yB = Rnd(s * D * 1000) + 20;
  int ySL;
  // S.L. is drawn to scale only while it lies within the girder's depth. At zero it is on the top
  // edge, a negative level goes 5 pixels above, and one deeper than the girder 9 pixels below, so
  // the line stays near the section.
  if (top == 0) {
    ySL = 20;
  } else if (top < 0) {
    ySL = 15;
  } else if (top <= D) {
    ySL = Rnd(s * top * 1000) + 20;
  } else {
    ySL = yB + 9;
  }
  // The footing stands on the girder's bottom line: f1 is the top of its upright edge and f2 the
  // top of the slope above it.
  const int fxl = cx - Rnd(s * f.Fw * 1000 / 2), fxr = Rnd(s * f.Fw * 1000 / 2) + cx;
  const int f1 = yB - Rnd(s * f.Fh1 * 1000), f2 = f1 - Rnd(s * f.Fh2 * 1000);
  const int xs1 = xl, xs2 = Rnd(s * SW * 1000) + xl;
  int ys1, ys2;
  // The sign of the stirrup height tells which edge it is measured from: positive from the bottom,
  // negative from the top. With depth 0.8 and scale 0.2, a height of 0.6 spans y 60 to 180, and
  // -0.6 spans 20 to 140.
  if (SH >= 0) {
    ys1 = yB;
    ys2 = Rnd((D - SH) * s * 1000) + 20;
  } else {
    ys2 = yT;
    ys1 = Rnd(std::fabs(SH) * s * 1000) + 20;
  }

  c.SetPenColour(colours::Black);
  Frame(c, xl, yB, xr, yT);
  Line(c, xr, ySL, aw + 20, ySL);
  c.TextOut(aw, ySL - 12, "S.L.");
  if (f.Found) {
    // The right half mirrors the left, both starting where the slope meets the girder.
    c.Polyline({{xl, f2}, {fxl, f1}, {fxl, yB}, {xl, yB}});
    c.Polyline({{xr, f2}, {fxr, f1}, {fxr, yB}, {xr, yB}});
  }
  Frame(c, xs1, ys1, xs2, ys2);
  Line(c, xl, yB + 14, xl, yB + 4);
  Line(c, xr, yB + 14, xr, yB + 4);
  Line(c, xl, yB + 9, xr, yB + 9);
  c.TextOut(Half(xr - xl) + xl - 10, yB + 4, FormatFixed0(p.W * 1000));
  Line(c, xl - 14, yB, xl - 4, yB);
  Line(c, xl - 14, yT, xl - 4, yT);
  Line(c, xl - 9, yB, xl - 9, yT);
  c.SetFont(LabelFont(900));
  c.TextOut(xl - 14, Half(yB - ys2) + ys2 + 10, FormatFixed0(p.D * 1000));
  if (f.Found) {
    for (int y : {f2, yB, f1}) Line(c, fxl - 14, y, fxl - 4, y);
    Line(c, fxl - 9, f2, fxl - 9, yB);
    c.TextOut(fxl - 24, Half(yB - f1) + f1 + 10, FormatFixed0(f.Fh1 * 1000));
    if (f.Fh2 > 0) c.TextOut(fxl - 24, Half(f1 - f2) + f2 + 10, FormatFixed0(f.Fh2 * 1000));
  }

  // A dot extends 4 pixels right and down from its point, so 6 on one side and 10 on the other
  // leave the same gap all round.
  const int bxl = xs1 + 6, bxr = xs2 - 10, byb = ys1 - 10, byt = ys2 + 6;
  c.SetPenColour(colours::Navy);
  c.SetBrushColour(colours::Navy);
  c.SetBrushStyle(BrushStyle::Solid);
  // A single bar goes to the middle. From two on, one stands at each end and the remaining n - 2
  // between them. Rows without a kind, empty or over the limit are skipped before the division by
  // n.
  auto barRow = [&](int kind, int n, int y) {
    if (kind < 1 || n < 1 || !RowFits(kind, n)) return;
    const int step = Trunc(static_cast<double>(xs2 - xs1 - 6) / n);
    if (n == 1) {
      Dot(c, Half(xs2 - xs1) + xs1, y);
      return;
    }
    Dot(c, bxl, y);
    Dot(c, bxr, y);
    for (int k = 1; k <= n - 2; ++k) Dot(c, k * step + bxl + 2, y);
  };
  barRow(p.Top.Kind1(), p.Top.Value1(), byt);
  // The second layer lies 6 pixels further inside than the first, downwards at the top and upwards
  // at the bottom.
  barRow(p.Top.Kind2(), p.Top.Value2(), byt + 6);
  barRow(p.Bottom.Kind1(), p.Bottom.Value1(), byb);
  barRow(p.Bottom.Kind2(), p.Bottom.Value2(), byb - 6);

  const TRebarEntryRec& web = f.Web;
  if (web.Kind1() >= 1 && web.Value1() >= 1 && WebFits(web)) {
    c.SetPenColour(colours::Maroon);
    c.SetBrushColour(colours::Maroon);
    c.SetBrushStyle(BrushStyle::Clear);
    // The narrowing to int relies on WebFits having passed above.
    const int bars = static_cast<int>(WebBars(web));
    // Web bars come in pairs, one at each face, so an odd one is dropped and a single bar draws
    // nothing. Four bars make 2 pairs and 3 spaces; a frame 126 pixels high then gives a step of
    // 40.
    const int pairs = Half(bars);
    const int spaces = std::max(Half(bars + 2), 1);
    const int stepW = Trunc(static_cast<double>(ys1 - ys2 - 6) / spaces);
    // Draws the two rings and the dashed tie between them, then restores the solid style for the
    // next pair.
    auto pair = [&](int y, int lineEnd) {
      Dot(c, bxl, y);
      Dot(c, bxr, y);
      c.SetPenStyle(PenStyle::Dash);
      Line(c, bxl + 1, y - 1, lineEnd, y - 1);
      c.SetPenStyle(PenStyle::Solid);
    };
    // One pair sits at mid-height. With more, the outer two are placed a step inside the top and
    // bottom bars and the loop adds those between.
    if (pairs == 1) pair(Half(ys1 - ys2) + ys2, bxr + 2);
    if (pairs >= 2) {
      pair(byb - stepW, bxr + 2);
      pair(byt + stepW, bxr + 3);
    }
    for (int k = 1; k <= pairs - 2; ++k) pair((k + 1) * stepW + byt - 2, bxr + 3);
  }

  const TRebarEntryRec& aux = p.AuxStirrup;
  // The multiplier is the number of extra upright legs. They follow the pattern of the web bars,
  // turned sideways: one in the middle, or two a step inside the ends with the rest between.
  if (aux.Kind1() >= 1 && aux.Value1() >= 1 && aux.Multiplier() >= 1 && AuxFits(aux)) {
    const int n = aux.Multiplier();
    c.SetPenColour(colours::Teal);
    const int stepA = Trunc(static_cast<double>(xs2 - xs1 - 6) / (n + 2));
    auto vertical = [&](int x) { Line(c, x, byt, x, byb + 4); };
    if (n == 1) vertical(Half(xs2 - xs1) + xs1);
    if (n >= 2) {
      vertical(bxl + stepA);
      vertical(bxr - stepA);
    }
    for (int k = 1; k <= n - 2; ++k) vertical((k + 1) * stepA + bxl);
  }
  if (p.Stirrup.Kind1() >= 1 && p.Stirrup.Value1() >= 1) {
    c.SetPenColour(colours::Teal);
    // Encloses the bar dots by a few pixels, so it depends on the same inner corners as the rows.
    Frame(c, bxl - 2, byb + 5, bxr + 5, byt - 2);
  }
  // Puts back the black pen and the clear brush, so that a later drawing on this canvas does not
  // inherit the bar colours or filling.
  c.SetPenColour(colours::Black);
  c.SetBrushStyle(BrushStyle::Clear);
}

}  // namespace mirn
