#pragma once
// Conversions of project files written in older record layouts. Each one runs
// only when its new file is missing (and, where it has one, its old source
// exists), so running it again changes nothing; old files stay in place. No
// conversion shows a message; each returns true when it wrote its files (a
// set that cannot be written is left out whole and tried again next time).
#include <cstdint>
#include <string>

#include "platform/record.h"

namespace mirn {

// "OptSecNum.mrn" and the eleven "*Opt.mrn" to "OptSecNumNew.mrn" and
// "*OptNew.mrn". Returns true when it converted.
bool ConvertOptSecNum(const std::string& workPath);

// "SecNumLst.mrn" and the "*Lst.mrn" section lists to their "*LstNew.mrn"
// forms; floorCount is the project's number of floors.
bool ConvertSectionLists(const std::string& workPath, int floorCount);

// "SlabVoidLstNew.mrn" made from "SlabLstNew.mrn" (one void record per slab).
bool SplitVoidSlabList(const std::string& workPath);
// "RPlateVoidLstNew.mrn" made from "RPlateLstNew.mrn".
bool SplitVoidRPlateList(const std::string& workPath);

// The 1,944-byte input-default record ("RangeMaxNew.mrn").
using InputDefaultsBytes = Record<1944>;

// "RangeMax.mrn" (344 bytes) of the working folder to "RangeMaxNew.mrn":
// the old fields are copied into defaults (its other fields are kept), the
// joint flags cleared, and the whole record written.
bool MxRangeDataConvertForData(const std::string& workPath, InputDefaultsBytes& defaults);
// The same in the program folder.
bool MxRangeDataConvertForProg(const std::string& sharedPath, InputDefaultsBytes& defaults);

}  // namespace mirn
