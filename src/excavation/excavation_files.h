#pragma once
// The per-floor excavation files of the working folder and their codec.
// Decode*/Encode* turn one file's bytes into its contents and back; the plan
// window and the totals window both read through them, each with the
// capacities of its own tables. Load*/Save* move the contents between the
// files and the plan store's ExcavationGroup.
//
// Files of floor n: "EEExca<n>.mrn", "EAddData<n>.mrn", "EKutai<n>.mrn",
// "EAddFrame<n>.mrn", "ESteps<n>.mrn", "ERefill<n>.mrn", "EFrameBelow<n>.mrn", "EMount<n>.mrn",
// "EPrt<n>.mrn", "EBorder<n>.mrn"; "EBDState.mrn" for the whole project.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "excavation/exca_element.h"
#include "excavation/excavation_store.h"
#include "platform/record.h"
#include "platform/text.h"

namespace mirn {
class FileSet;
class TProjectHeaderRec;
}
namespace mirn::plan {
class PlanView;
}

namespace mirn::excavation {

// Limit of the coordinates, depths and widths these files hold: what the
// program derives from a plan within kMaxMetres (platform/record.h), with
// room for three more values of that size (a point's shift, its member's
// offset and extent, the widening of its frame; the levels of the floor,
// the floor below and the ground). Float steps stay below 4 mm up to it.
inline constexpr double kMaxDerivedMetres = 4 * kMaxMetres;

// "EEExca" + 3 + ".mrn".
std::string FloorFileName(std::string_view stem, int floor);
constexpr const char* kBorderStateFile = "EBDState.mrn";

// Byte offsets of the fixed head of "EEExca<n>.mrn".
namespace eexca_layout {
constexpr std::size_t kYoboriIndex = 0;
constexpr std::size_t kTargets = 4;  // five bytes, in kExcaFileTargetOrder
constexpr std::size_t kExcaTotal = 9;
constexpr std::size_t kCount = 13;
constexpr std::size_t kElements = 17;
}  // namespace eexca_layout

// One group of "ERefill<n>.mrn": three floats, then the frame.
constexpr std::size_t kRefillGroupSize = 12 + exca_layout::kSize;
// One slot of "EPrt<n>.mrn": the dimension line in its first 32 bytes.
constexpr std::size_t kPrtSlotSize = exca_layout::kSize;

struct PlanXY {
  float x = 0;
  float y = 0;
  bool operator==(const PlanXY&) const = default;
};

struct SectionLineEntry {
  std::int32_t index = 0;
  float y = 0;  // the y held at the same slot of border 1
  bool operator==(const SectionLineEntry&) const = default;
};

struct ExcaFileContents {
  std::int32_t yoboriIndex = 0;
  std::array<std::uint8_t, 5> targets{};  // indexed by TargetKind
  float excaTotal = 0;
  std::vector<TExcaElementRec> elements;
  std::vector<PlanXY> border;  // border 1
  std::vector<SectionLineEntry> sectionLines;
};

// The checks every decoder makes of an element record (DamagedData).
void CheckElement(const TExcaElementRec& rec);
// Empty when every element, frame and the total of the floor would be read
// back from the files the floor is saved to; else the first that would not,
// with its name and what is wrong.
std::string FloorBeyondFileLimits(const ExcavationGroup& g);

// How much of "EEExca<n>.mrn" a reader takes: the totals window stops after
// the elements.
enum class ExcaFileExtent { Elements, Whole };

// Every decoder throws DamagedData when a count is negative, beyond the
// capacity given or beyond what the file holds, a record is cut short, a
// vertex count lies beyond 223, a name is no name (SectionNameDamaged), a
// coordinate, depth or width is not finite or beyond kMaxDerivedMetres (the
// ground level and the embankment height beyond kMaxMetres), an area or
// volume beyond its own limit, or there are more than ten mass excavations. The messages say what
// is wrong; the loaders below add the file's name.
ExcaFileContents DecodeExcaFile(std::span<const std::uint8_t> data,
                                ExcaFileExtent extent = ExcaFileExtent::Whole);
Bytes EncodeExcaFile(const ExcaFileContents& contents);

float DecodeAddDataFile(std::span<const std::uint8_t> data);
Bytes EncodeAddDataFile(float currentGL);

// "EKutai<n>.mrn", "EAddFrame<n>.mrn" (the 追加 outlines) and
// "EFrameBelow<n>.mrn": a count and whole records.
std::vector<TExcaElementRec> DecodeElementFile(std::span<const std::uint8_t> data, std::size_t capacity);
Bytes EncodeElementFile(std::span<const TExcaElementRec> records);

struct RefillEntry {
  float excaVolBelow = 0;
  float bodyAreaBelow = 0;
  float depthBelow = 0;
  TExcaElementRec frame;
};
std::vector<RefillEntry> DecodeRefillFile(std::span<const std::uint8_t> data, std::size_t capacity);
Bytes EncodeRefillFile(std::span<const RefillEntry> entries);

struct MountFileContents {
  float siteArea = 0;
  float mountHeight = 0;
  std::vector<TExcaElementRec> frames;
};
MountFileContents DecodeMountFile(std::span<const std::uint8_t> data, std::size_t capacity);
Bytes EncodeMountFile(const MountFileContents& contents);

std::vector<TDimLineRec> DecodePrtFile(std::span<const std::uint8_t> data, std::size_t capacity);
// The rest of each slot is written as zeros.
Bytes EncodePrtFile(std::span<const TDimLineRec> lines);

std::vector<PlanXY> DecodeBorderFile(std::span<const std::uint8_t> data, std::size_t capacity);
Bytes EncodeBorderFile(std::span<const PlanXY> points);

// What the file routines need of the project and the window.
struct ExcaFloorContext {
  std::string workPath;
  int floor = 1;           // CurrentFloor, 1 = 基礎
  int basements = 0;       // B of the project header
  float slgl = 0;          // SL-GL of the floor from the project header, m
  float floorLevel = 0;    // level of the floor from the project header, m
  std::vector<std::string> floorNames;  // FloorNames, index floor - 1
  plan::PlanView* view = nullptr;       // may be null
};

// The context of floor `floor` from the project header ("Bukken.mrn") and
// the floor table (entries 1..).
ExcaFloorContext MakeExcaFloorContext(const TProjectHeaderRec& header, std::span<const std::string> floorNames,
                                      int floor, const std::string& workPath, plan::PlanView* view);

// The boundary states hold floors 1..11; a project with more basements is
// refused by the plan window with kTooManyBasementsMessage.
bool BorderFloorsFit(int basements);
extern const char* const kTooManyBasementsMessage;
// Shows the message and returns false when the project does not fit.
bool CheckBasementCount(int basements);

extern const char* const kFrameBelowMissingMessage;

// Adders put the bytes of their files, made from the store as it is now,
// into a set of the working folder (FileSet(ctx.workPath)); nothing is
// written before the set is committed. They throw std::runtime_error naming
// the file (「EPrt1.mrn」を書き込めません。) when a count of the store lies
// beyond its table.
// Sets CurBorder to 1 (border 1 is the one written). "EAddFrame<n>.mrn" is
// left out while the floor has no 追加 outlines and no such file,
// "ESteps<n>.mrn" while it keeps no steps and has no such file.
void AddExcaFiles(FileSet& set, ExcavationGroup& g, const ExcaFloorContext& ctx);
void AddRefillFile(FileSet& set, const ExcavationGroup& g, const ExcaFloorContext& ctx);
// "EFrameBelow<n+1>.mrn" for the floor above.
void AddFrameBelowFile(FileSet& set, const ExcavationGroup& g, const ExcaFloorContext& ctx);
void AddMountFile(FileSet& set, const ExcavationGroup& g, const ExcaFloorContext& ctx);
void AddPrtFile(FileSet& set, const ExcavationGroup& g, const ExcaFloorContext& ctx);
// Border 1 (CurBorder becomes 1) and the boundary states.
void AddBorderFile(FileSet& set, ExcavationGroup& g, const ExcaFloorContext& ctx);
void AddBorderState(FileSet& set, const ExcavationGroup& g, const ExcaFloorContext& ctx);

// Writers: the files of one adder as one set; false when a count of the
// store lies beyond its table or a file cannot be written (the old files
// then stay).
bool SaveExcaFiles(ExcavationGroup& g, const ExcaFloorContext& ctx);
bool SaveRefillFile(const ExcavationGroup& g, const ExcaFloorContext& ctx);
bool SaveFrameBelowFile(const ExcavationGroup& g, const ExcaFloorContext& ctx);
bool SaveMountFile(const ExcavationGroup& g, const ExcaFloorContext& ctx);
bool SavePrtFile(const ExcavationGroup& g, const ExcaFloorContext& ctx);
bool SaveBorderFile(ExcavationGroup& g, const ExcaFloorContext& ctx);
bool SaveBorderState(const ExcavationGroup& g, const ExcaFloorContext& ctx);

// Readers leave the defaults of their rules when a file is missing and throw
// DamagedData when one contradicts its layout (before changing the store,
// apart from the resets each rule makes first).
// "EEExca<n>.mrn", "EAddData<n>.mrn", "EKutai<n>.mrn" and "EAddFrame<n>.mrn"
// (none in a project saved before it: no 追加 outlines), each on its own
// (a damaged one leaves what a missing one leaves), and the four in turn.
void LoadExcaFile(ExcavationGroup& g, const ExcaFloorContext& ctx);
void LoadAddDataFile(ExcavationGroup& g, const ExcaFloorContext& ctx);
void LoadKutaiFile(ExcavationGroup& g, const ExcaFloorContext& ctx);
void LoadExtraOutlineFile(ExcavationGroup& g, const ExcaFloorContext& ctx);
// "ESteps<n>.mrn", after the elements: steps that do not end in the floor as
// read are dropped (the floor then keeps none); a file failing its digest or
// holding a step never kept is damaged.
void LoadStepsFile(ExcavationGroup& g, const ExcaFloorContext& ctx);
void LoadExcaFiles(ExcavationGroup& g, const ExcaFloorContext& ctx);
void LoadFrameBelowFile(ExcavationGroup& g, const ExcaFloorContext& ctx);
void LoadRefillFile(ExcavationGroup& g, const ExcaFloorContext& ctx);
void LoadMountFile(ExcavationGroup& g, const ExcaFloorContext& ctx);
void LoadPrtFile(ExcavationGroup& g, const ExcaFloorContext& ctx);
void LoadBorderFile(ExcavationGroup& g, const ExcaFloorContext& ctx);
void LoadBorderState(ExcavationGroup& g, const ExcaFloorContext& ctx);

}  // namespace mirn::excavation
