#pragma once
// Excavation elements for the overlap tests: rectangles and outlines with a
// name, a depth and a part code.
#include <string>
#include <vector>

#include "excavation/exca_element.h"
#include "excavation/excavation_store.h"

namespace mirn::excavation::rig {

struct Pt {
  float x, y;
};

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

}  // namespace mirn::excavation::rig
