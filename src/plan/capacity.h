#pragma once
// The tables of the tools that have a fixed capacity, and the messages that
// refuse a pick or an operation which would go past one.
#include <cstdint>

#include "excavation/excavation_store.h"

namespace mirn::plan {

constexpr int kMaxPickedPairs = 200;
constexpr int kMaxMassPerFloor = excavation::kMaxMassExcavations;

extern const char* const kPickedPairsFullMessage;
extern const char* const kFrameSidesFullMessage;
extern const char* const kBorderFullMessage;
extern const char* const kDimLinesFullMessage;
extern const char* const kMeasureLinesFullMessage;
extern const char* const kSectionLinesFullMessage;
extern const char* const kMassCountFullMessage;

// Appends the pair (element, vertex) to SelElemIdx, SelVertIdx; false, with
// kPickedPairsFullMessage, when 200 pairs are held.
bool AppendPicked(excavation::ExcavationGroup& g, std::int32_t element, std::int32_t vertex);
// Removes pair k, the later ones moving down.
void RemovePicked(excavation::ExcavationGroup& g, int k);
// The index of the pair, -1 when it is not held.
int FindPicked(const excavation::ExcavationGroup& g, std::int32_t element, std::int32_t vertex);

}  // namespace mirn::plan
