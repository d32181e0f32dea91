#pragma once
// A plan line with its points and hand-made excavation elements for the
// section and print tests.
#include <utility>
#include <vector>

#include "excavation/exca_element.h"
#include "plan_rig.h"

namespace mirn::plan::rigs {

// A counted element of part `part` over the polygon.
inline excavation::TExcaElementRec Element(int part, int ci, int cj, float depth, std::vector<std::pair<float, float>> pts,
                        Colour colour = 0x808080) {
  excavation::TExcaElementRec e;
  e.set_CPart(part);
  e.set_ci(ci);
  e.set_cj(cj);
  e.set_Cdepth(depth);
  e.set_ccolor(static_cast<std::int32_t>(colour));
  e.set_ptnum(static_cast<std::int32_t>(pts.size()));
  for (std::size_t i = 0; i < pts.size(); ++i) {
    e.set_x(static_cast<int>(i), pts[i].first);
    e.set_y(static_cast<int>(i), pts[i].second);
  }
  e.set_areattl(1.0f);
  return e;
}

inline std::vector<std::pair<float, float>> Square(float cx, float cy, float h) {
  return {{cx - h, cy - h}, {cx + h, cy - h}, {cx + h, cy + h}, {cx - h, cy + h}};
}

// Line 0 (Y1) along y = 0 from point 0 (0, 0) over point 1 (6, 0) to
// point 2 (12, 0); line 1 (X2) crosses it at point 1 up to point 3 (6, 5);
// line 2 (Y2) along y = 5 from point 4 (0, 5) over point 3 to point 5 (12, 5).
struct SectionRig : PlanRig {
  SectionRig() {
    Point(0, 0, 0);
    Point(1, 6, 0);
    Point(2, 12, 0);
    Point(3, 6, 5);
    Seg(0, 0, 0, 1);
    Seg(0, 1, 1, 2);
    Seg(1, 0, 1, 3);
    Point(4, 0, 5);
    Point(5, 12, 5);
    Seg(2, 0, 4, 3);
    Seg(2, 1, 3, 5);
    store->grid.GridLineNames.resize(3);
    store->grid.GridLineNames[0].SetText("Y1");
    store->grid.GridLineNames[1].SetText("X2");
    store->grid.GridLineNames[2].SetText("Y2");
    store->exca.CurrentGL = -0.3f;
  }
  std::vector<excavation::TExcaElementRec>& Elements() { return store->exca.excavation; }
};

}  // namespace mirn::plan::rigs
