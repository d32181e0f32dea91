#pragma once
// Section lists of the earthwork plan: the input lists ("*LstNew2.mrn" with
// "SecNumLstNew2.mrn" and their strip-footing names, InputSectionFiles) and
// the opening tables, loaded kind by kind into the plan store for the member
// outlines.
#include <cstdint>
#include <string>
#include <vector>

#include "grid/record_fields.h"
#include "lists/section_records.h"

namespace mirn::excavation {

// Kinds of LoadSectionLists, in the order the plan window loads them.
enum PlanSectionKind : int {
  kLoadFootings = 1,
  kLoadColumns = 2,
  kLoadGirders = 3,  // with the strip-footing names
  kLoadMatSlabs = 4,
  kLoadSlabs = 5,
  kLoadWalls = 6,
  kLoadOpenings = 7,
};

// The plan reads no field of the opening tables; it keeps their records.
using TTategRec = Record<45>;
using TTategWallRec = ShortStr<6>;

inline constexpr int kMaxPlanFloors = 100;

struct PlanSectionLists {
  explicit PlanSectionLists(int floorCount = 1);

  int floorCount;
  TSectionCountsRec SectionCounts;
  std::vector<TFootingSecRec> FootingSecList;
  std::vector<std::vector<TColumnSecRec>> ColumnSecList;  // index = floor, 2..floorCount
  std::vector<std::vector<TGirderSecRec>> GirderSecList;  // 1..floorCount
  std::vector<std::vector<TNunoNameRec>> NunoNameList;    // parallel to GirderSecList
  std::vector<TSlabSecRec> RPlateSecList;
  std::vector<TSlabSecRec> SlabSecList;
  std::vector<TWallSecRec> WallSecList;
  std::int32_t TategCount = 0;
  std::vector<TTategRec> TategList;
  std::vector<TTategWallRec> TategWallList;
};

// Rereads "SecNumLstNew2.mrn" (every count 0 without it), then replaces the
// lists of one kind by the records of its file. A missing file leaves the
// list empty; a file shorter than its counts gives the records it holds
// whole, and each such file is named in the returned texts; a file that
// holds another layout's bytes (RecordStream::WholeRecords) is named and
// read as missing. Without a strip-footing names file every girder read
// gets the strip-footing name "なし".
std::vector<std::string> LoadSectionLists(int kind, PlanSectionLists& lists, const std::string& workPath);

// A negative count the plan reads reads the counts file as missing (every
// count 0); a damaged section (SectionDamage) reads its list as missing (a
// damaged strip-footing name: every girder "なし"); each is named in the
// returned texts too.
//
// Kinds 1 to 7 in turn, each finding once.
std::vector<std::string> LoadAllSectionLists(PlanSectionLists& lists, const std::string& workPath);

}  // namespace mirn::excavation
