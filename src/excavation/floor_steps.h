#pragma once
// The steps drawn on a computed floor, in order: the floor as it stood
// before the first (the base), then each 追加 / すき取 and 総掘 with its
// picked sides and depth, and each D調整 or 削除 of members, named by what
// identifies their elements. A D調整 or 削除 of a 追加 or 総掘 edits its step
// and the floor is settled again from the base; "ESteps<n>.mrn" keeps them
// from one visit of the floor to the next.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "excavation/exca_element.h"
#include "platform/record.h"

namespace mirn::excavation {

struct ExcavationGroup;

// What an element is known by from one drawing of the floor to another:
// part code, plan item and name (with its tags).
struct ElementKey {
  std::int32_t part = 0, ci = 0, cj = 0, ck = 0;
  std::string name;
  static ElementKey Of(const TExcaElementRec& e);
  bool Same(const TExcaElementRec& e) const;
  // The same plan item and owner (the name up to a tag or "*").
  bool SameOwner(const TExcaElementRec& e) const;
  bool operator==(const ElementKey&) const = default;
};

enum class StepKind : std::int32_t {
  kFrame = 1,   // 追加 or すき取: part (0 or 6) and name of the total item
  kMass = 2,    // 総掘: choice 0 垂直掘, 1 法面掘
  kDepth = 3,   // D調整 of listed elements: choice 0 余掘現状維持, 1 余掘再計算
  kDelete = 4,  // 削除 of listed elements
};

struct FloorStep {
  StepKind kind = StepKind::kFrame;
  std::int32_t serial = 0;  // tag of the elements a frame or 総掘 step makes
  float depth = 0;          // m, three decimals
  std::int32_t choice = 0;
  std::int32_t part = 0;
  std::string name;
  // The picked sides, each with the element it was picked on (and that
  // element's picked edge: x1, y1, x2, y2).
  std::vector<Record<32>> picks;
  std::vector<ElementKey> pickedOn;
  std::vector<std::array<float, 4>> pickedEdges;
  // Listed elements, each with its place among the elements of its key and
  // the plan point it was clicked at.
  std::vector<ElementKey> listed;
  std::vector<std::int32_t> ordinals;
  std::vector<std::array<float, 2>> listedAt;
  bool operator==(const FloorStep&) const = default;
};

// A list of elements held compactly: each record without the zero
// coordinates that end its arrays, byte for byte on unpacking.
class PackedElements {
 public:
  PackedElements() = default;
  explicit PackedElements(const std::vector<TExcaElementRec>& list);
  std::vector<TExcaElementRec> Unpack() const;
  void UnpackInto(std::vector<TExcaElementRec>& out) const;
  // The records as a file holds them, 1,900 bytes each.
  void WriteTo(ByteWriter& w) const;
  std::size_t size() const { return count_; }
  // The packed bytes: the same for the same records.
  std::span<const std::uint8_t> Packed() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t count_ = 0;
};

// What the steps change of a floor.
struct FloorState {
  PackedElements excavation, KutaiList, ExtraOutlines;
  std::vector<std::string> MassEdgeLists;
  std::int32_t MassExcaCount = 0;
  static FloorState Of(const ExcavationGroup& g);
  void Into(ExcavationGroup& g) const;
};

using Fingerprint = std::array<std::uint8_t, 32>;
// The elements of the floor (their work marks and colours left out).
Fingerprint FloorFingerprint(const ExcavationGroup& g);

struct FloorSteps {
  std::shared_ptr<const FloorState> base;  // none: the floor keeps no steps
  std::vector<FloorStep> steps;
  // The floor before each step where known (in memory only).
  std::vector<std::shared_ptr<const FloorState>> before;
  std::int32_t nextSerial = 1;
  Fingerprint last{};  // the floor after the last step
  bool Active() const { return base != nullptr; }
  void Clear() { *this = FloorSteps{}; }
  // The step that made elements tagged `serial`; -1 when none.
  int StepOf(std::int32_t serial) const;
};

// The tag a frame or 総掘 step gives its elements, kept in the name filler
// (3 bytes, read by no other program); 0 when none.
std::int32_t StepTag(const TExcaElementRec& e);
void SetStepTag(TExcaElementRec& e, std::int32_t serial);
constexpr std::int32_t kMaxStepSerial = 0xFFFFFF;

// "ESteps<n>.mrn": "MSTP", version, the next serial, the check (the first
// 16 bytes of the fingerprint, then the first 16 of a SHA-256 digest of the
// file's other bytes), the base (mass count, three element lists, the edge
// lists), then the steps. Decoding throws DamagedData when it contradicts
// the layout, a count lies beyond what the file holds, a step holds what
// the calculation command never keeps, or the digest fails (a file written
// before it was kept holds the whole fingerprint, taken when it is
// `floor`'s). Steps of a sound file that do not end in `floor`, the floor
// as read, come back inactive; those taken have `last` = `floor`.
Bytes EncodeStepsFile(const FloorSteps& s);
FloorSteps DecodeStepsFile(std::span<const std::uint8_t> data, const Fingerprint& floor);

}  // namespace mirn::excavation
