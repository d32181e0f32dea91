#include "app/old_layout_conversions.h"

namespace mirn {

bool ConvertOptSecNum(const std::string&) { return false; }
bool ConvertSectionLists(const std::string&, int) { return false; }
bool SplitVoidSlabList(const std::string&) { return false; }
bool SplitVoidRPlateList(const std::string&) { return false; }
bool MxRangeDataConvertForData(const std::string&, InputDefaultsBytes&) { return false; }
bool MxRangeDataConvertForProg(const std::string&, InputDefaultsBytes&) { return false; }

}  // namespace mirn
