#pragma once
// Schematic figures of the section being edited in the section-list window:
// the footing's plan and elevation, the column's section at its foot and
// head, the girder's section at its three positions. Each figure is prepared
// from the working store, then drawn on the paint box's canvas (its device
// size is the box); nothing is stored and no quantity depends on them.
//
// rnd rounds halves to even, trunc and half cut toward zero; pixel y grows
// downward.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lists/list_menu_state.h"
#include "platform/canvas.h"

namespace mirn {

// A bar count (or multiplier) above this cannot fit any section: the
// figures draw nothing for it, and the window names it as damaged.
inline constexpr long long kMaxFigureBars = 1000;

// The first count of the record's figures above kMaxFigureBars, as the
// words for the message ("上端筋の本数"); nullptr when every count fits.
const char* FigureCountDamage(const TFootingSecRec& r);
const char* FigureCountDamage(const TColumnSecRec& r);
const char* FigureCountDamage(const TBaseColumnSecRec& r);
const char* FigureCountDamage(const TGirderSecRec& r);
// One message per footing, column, girder and footing-column section of the
// edited lists with such a count, naming the file and the section's place
// in it.
std::vector<std::string> FigureCountIssues(const SectionLists& lists, int floors);

// ---- Footing ---------------------------------------------------------------

struct FootingFigure {
  float X = 0.1f, Y = 0.1f, T = 0.1f;  // size x, size y, base height; 0 drawn as 0.1
  float S = 0;                         // slope height
  float D = 0;                         // depth of the base bottom below S.L.
  int Nxb = 0, Nyb = 0;                // 横ベース, 縦ベース
  int Nxt = 0, Nyt = 0;                // 横ハカマ, 縦ハカマ
  int Nh = 0;                          // フープ
};

// Bars of an entry over a length in metres: counts as entered, or the pitch
// over the whole millimetres with a bar at each end and one for a part space.
long long FootingBarCount(const TRebarEntryRec& entry, float length);
FootingFigure PrepareFootingFigure(const ListMenuState& state);
void DrawFootingPlan(Canvas& canvas, const FootingFigure& f);
void DrawFootingElevation(Canvas& canvas, const FootingFigure& f);

// ---- Column and footing column ---------------------------------------------

struct ColumnFigure {
  int Shape = 0;           // 1 rectangle, 2 round, 3 arched, 4 right trapezoid
  double Xm = 100, Ym = 10, Zm = 1;  // mm; 0 drawn as 100, 10, 1
  double Dm = 0;           // the round section's label
  int Nfoot = 0, Nhead = 0;  // main bars with the foot or head reinforcement
  bool Negative = false;   // a negative size: nothing is drawn
};

// From the column (kind 2) or the footing column (any other kind) in edit.
ColumnFigure PrepareColumnFigure(const ListMenuState& state);
void DrawColumnFootSection(Canvas& canvas, const ColumnFigure& f);
void DrawColumnHeadSection(Canvas& canvas, const ColumnFigure& f);

// ---- Girder ------------------------------------------------------------------

struct GirderFigure {
  struct Position {
    float W = 0.1f, D = 0.1f, SW = 0.1f, SH = 0.1f;  // m; 0 drawn as 0.1
    TRebarEntryRec Top, Bottom, Stirrup, AuxStirrup;
  };
  std::array<Position, 3> P;  // A outer end, B centre, C inner end
  float Top = 0;              // 梁天
  TRebarEntryRec Web;         // 腹筋, shared
  bool Found = false;         // strip footing under the girder (foundation floor)
  float Fw = 0, Fh1 = 0, Fh2 = 0;
};

// On the foundation floor the strip footing is looked up by name in the
// footing list the store holds; no file is read.
GirderFigure PrepareGirderFigure(const ListMenuState& state);
// position 0 A (外端), 1 B (中央), 2 C (内端).
void DrawGirderSection(Canvas& canvas, const GirderFigure& f, int position);
inline void DrawGirderSectionA(Canvas& c, const GirderFigure& f) { DrawGirderSection(c, f, 0); }
inline void DrawGirderSectionB(Canvas& c, const GirderFigure& f) { DrawGirderSection(c, f, 1); }
inline void DrawGirderSectionC(Canvas& c, const GirderFigure& f) { DrawGirderSection(c, f, 2); }

}  // namespace mirn
