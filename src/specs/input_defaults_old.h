#pragma once
// The input-default record of the older edition ("RangeMax.mrn", 344 bytes)
// and its conversion into the current record.
#include <string>

#include "platform/record.h"
#include "specs/input_defaults.h"

namespace mirn {

class TInputDefaultsOldRec : public Record<344> {
 public:
  using Record::Record;
  static constexpr const char* kFileName = "RangeMax.mrn";
  static constexpr int kRebarEntries = 21, kFormworkEntries = 5;
  static constexpr std::size_t kRebarNames = 0, kRebarNameStride = 5;   // string[4] x 21
  static constexpr std::size_t kRebarMass = 108;                         // Single x 21
  static constexpr std::size_t kFormworkNames = 192, kFormworkNameStride = 9;  // string[8] x 5
  static constexpr std::size_t kBlindingThick = 240, kGravelThick = 260;      // Single x 5
  static constexpr std::size_t kTail = 280, kTailSize = 64;  // as bytes 1864..1927 of the new record
};

// Copies the old fields into rec (rebar names and masses 0..20, formwork
// names 0..4, thicknesses, the sixteen values from the rubble thickness on)
// and clears the joint flags; every other field keeps its value. Texts are
// copied as their stored bytes.
void ConvertOldInputDefaults(const TInputDefaultsOldRec& old, Record<1944>& rec);

}  // namespace mirn

namespace mirn {

// Converts an old "RangeMax.mrn" of a folder (working or program folder)
// when the folder has no "RangeMaxNew.mrn": the old fields go into rec and
// the whole record is written as the folder's "RangeMaxNew.mrn". True when
// it wrote the file.
bool ConvertInputDefaultsFolder(const std::string& folderPath, Record<1944>& rec);

}  // namespace mirn
