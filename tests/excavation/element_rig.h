#pragma once
// Excavation elements for the overlap tests: rectangles and outlines with a
// name, a depth and a part code; and a floor whose frames are widened by the
// default extra-digging condition.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "excavation/exca_element.h"
#include "excavation/excavation_store.h"
#include "excavation/extra_digging_register.h"
#include "excavation/frame_widening.h"
#include "excavation/overlap_resolution.h"
#include "formula/formula.h"

namespace mirn::excavation::rig {

inline constexpr double kPi = 3.141592653589793;
// Coordinates and areas compared to a millimetre.
inline constexpr float kTol = 0.001f;

struct Pt {
  float x, y;
};

inline Pt At(double x, double y) { return {static_cast<float>(x), static_cast<float>(y)}; }

inline std::vector<Pt> Rect(float x0, float y0, float x1, float y1, bool clockwise = false) {
  if (clockwise) return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

inline TExcaElementRec Element(const std::string& name, std::vector<Pt> pts, float depth, int part = kPartFooting,
                               float dx = 0) {
  TExcaElementRec e;
  e.set_name(name);
  e.set_CPart(part);
  e.set_Cdepth(depth);
  e.set_ptnum(static_cast<int>(pts.size()));
  for (std::size_t i = 0; i < pts.size(); ++i) e.set_point(static_cast<int>(i), pts[i].x + dx, pts[i].y);
  return e;
}

// The axis box round an element's vertices.
struct Box {
  float x0, y0, x1, y1;
};

inline Box Bounds(const TExcaElementRec& e) {
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (int i = 0; i < e.ptnum(); ++i) {
    b.x0 = std::min(b.x0, e.x(i));
    b.y0 = std::min(b.y0, e.y(i));
    b.x1 = std::max(b.x1, e.x(i));
    b.y1 = std::max(b.y1, e.y(i));
  }
  return b;
}

// The floor's volume with its frames alone, its overlaps resolved afresh.
inline double Volume(ExcavationGroup& g) {
  g.ExcaComputed = 0;
  EXPECT_TRUE(RecalcExcaOverlaps(g, nullptr));
  return g.ExcaTotal;
}

// Elements widened by the default condition: 0.5 m down to 1.5 m depth,
// 0.3 d / 2 + 0.5 from there, 0.6 d / 2 + 0.5 from 5 m.
struct Widening {
  ExcavationGroup g;
  RegisterGroup reg;
  TFormula formula;
  WideningReport report;
  Widening() { reg.YoboriList = {DefaultYoboriRec()}; }
  TExcaElementRec& Add(const TExcaElementRec& e) {
    g.excavation.push_back(e);
    g.ExcaCount = static_cast<int>(g.excavation.size());
    return g.excavation.back();
  }
  void Calc(int i) { CalcYoboriWidth(g, reg, formula, i, g.excavation[static_cast<std::size_t>(i)].Cdepth(), report); }
  // Adds the element and widens it for its own depth.
  const TExcaElementRec& Widen(const TExcaElementRec& e) {
    Add(e);
    Calc(g.ExcaCount - 1);
    return g.excavation.back();
  }
};

}  // namespace mirn::excavation::rig
