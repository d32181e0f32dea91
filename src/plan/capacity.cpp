/*
 * Keeps picked edges as pairs in two parallel arrays, SelElemIdx and SelVertIdx, of which only the
 * first SelCount entries are held, and defines the texts shown when a table is full.
 */
#include "plan/capacity.h"

#include <algorithm>

#include "platform/dialogs.h"

namespace mirn::plan {

const char* const kPickedPairsFullMessage = "指定できる線は200本までです。";
const char* const kFrameSidesFullMessage = "指定枠の辺は34本までです。";
const char* const kBorderFullMessage = "境界線のポイントは100点までです。";
const char* const kDimLinesFullMessage = "寸法線は223本までです。";
const char* const kMeasureLinesFullMessage = "計測線は200本までです。";
const char* const kSectionLinesFullMessage = "根切図反映の通りは100までです。";
const char* const kMassCountFullMessage = "総掘は1つの階に10までです。";

bool AppendPicked(excavation::ExcavationGroup& g, std::int32_t element, std::int32_t vertex) {
  // A negative count is taken as 0, and arrays too short for the new entry are grown, so the
  // writes below stay in range.
  const int n = std::max(g.SelCount, 0);
  if (n >= kMaxPickedPairs) {
    Dialogs().Message(kPickedPairsFullMessage);
    return false;
  }
  const auto at = static_cast<std::size_t>(n);
  if (g.SelElemIdx.size() <= at) g.SelElemIdx.resize(at + 1, 0);
  if (g.SelVertIdx.size() <= at) g.SelVertIdx.resize(at + 1, 0);
  g.SelElemIdx[at] = element;
  g.SelVertIdx[at] = vertex;
  g.SelCount = n + 1;
  return true;
}

void RemovePicked(excavation::ExcavationGroup& g, int k) {
  // Bounded by the shorter array as well as the count. Removing k = 1 from A, B, C leaves A, C and
  // a zeroed slot with SelCount 2; the arrays keep their size.
  const int n = std::min<int>(g.SelCount, static_cast<int>(std::min(g.SelElemIdx.size(), g.SelVertIdx.size())));
  if (k < 0 || k >= n) return;
  for (int i = k; i + 1 < n; ++i) {
    g.SelElemIdx[static_cast<std::size_t>(i)] = g.SelElemIdx[static_cast<std::size_t>(i + 1)];
    g.SelVertIdx[static_cast<std::size_t>(i)] = g.SelVertIdx[static_cast<std::size_t>(i + 1)];
  }
  g.SelElemIdx[static_cast<std::size_t>(n - 1)] = 0;
  g.SelVertIdx[static_cast<std::size_t>(n - 1)] = 0;
  g.SelCount = n - 1;
}

int FindPicked(const excavation::ExcavationGroup& g, std::int32_t element, std::int32_t vertex) {
  const int n = std::min<int>(g.SelCount, static_cast<int>(std::min(g.SelElemIdx.size(), g.SelVertIdx.size())));
  // Slots past n are not searched: a zeroed one would match element 0, vertex 0.
  for (int k = 0; k < n; ++k)
    if (g.SelElemIdx[static_cast<std::size_t>(k)] == element && g.SelVertIdx[static_cast<std::size_t>(k)] == vertex)
      return k;
  return -1;
}

}  // namespace mirn::plan
