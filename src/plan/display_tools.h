#pragma once
// Clicks of the display tools: standard display (the list line of the
// element clicked), colouring by depth, the section check with the grid lines
// reflected in the excavation drawing.
#include <string>
#include <vector>

#include "plan/plan_store.h"

namespace mirn::plan {

inline constexpr const char* kOutsideListMessage = "ここは対象外です！！";
inline constexpr const char* kSectionListCaption = "断面反映指定済み通り";

// Mode 6: the line of the element list to select for the element under the
// cursor (HoverElement); -1 for none. rg1: 0 部材別 (the line of its depth),
// 1 個別 (its own line; with checkBox6 the line that names it after "$",
// `elements` the element each line was made from).
int StandardClickLine(const TFszStore& store, const std::vector<std::string>& lines, int rg1, bool checkBox6,
                      const std::vector<std::int32_t>& elements = {});

// Mode 12: the colour chooser for the element under the cursor; every
// counted element of the same depth (and every one whose depth is above 9000) takes
// the colour chosen. False when nothing changed.
bool ColourClick(TFszStore& store);

// Mode 13, left button: the grid line under the cursor for the section view.
bool SectionClick(TFszStore& store, bool right);

}  // namespace mirn::plan
