#pragma once
// Work fields of the hover tests: what the last call marked on the canvas so
// that the next call (or a repaint) can take it back.
#include <array>
#include <cstdint>

namespace mirn::plan {

struct PickWork {
  // While set, the plan-line picker does nothing.
  std::uint8_t LinePickLocked = 0;
  // Elements crossed nearest by a probe line.
  std::array<std::int32_t, 10> CrossedElems{};
  std::int32_t CrossedCount = 0;
  // The reference line as last drawn in XOR (device pixels); cleared by a
  // repaint, which wipes it.
  std::uint8_t RefLineDrawn = 0;
  std::array<std::int32_t, 4> RefLinePix{};
  // The drag rectangle drawn in XOR.
  std::uint8_t DragDrawn = 0;
  // The element outline marked red by the element hover (-1 none).
  std::int32_t MarkedOutline = -1;
  // The two crossings found by the measuring hover (plan metres); valid while
  // MeasureFound is set.
  std::uint8_t MeasureFound = 0;
  float MeasureAX = 0, MeasureAY = 0, MeasureBX = 0, MeasureBY = 0;
};

}  // namespace mirn::plan
