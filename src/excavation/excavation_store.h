#pragma once
// The excavation groups of the plan store: the floor's elements with what is
// derived from them, the frames handed between floors, the drawing
// annotations and boundaries, and the floor's extra-digging choices. The plan
// store composes one ExcavationGroup; the file and clearing routines work on it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "excavation/exca_element.h"
#include "excavation/floor_steps.h"
#include "excavation/polygon.h"
#include "platform/record.h"

namespace mirn::excavation {

// Capacities of the inline tables.
constexpr int kMaxFrames = 41;
constexpr int kMaxDimLines = 223;
constexpr int kMaxMeasureLines = 200;
constexpr int kMaxPickPoints = 34;
constexpr int kMaxBorderPoints = 100;
constexpr int kMaxSectionLines = 100;
constexpr int kMaxBorderFloors = 11;  // floors 1..11: up to 10 basements
constexpr int kMaxMassExcavations = exca_layout::kMassShares;

// TDimLineRec, 32 bytes: a dimension line of the excavation drawing.
namespace dim_layout {
constexpr std::size_t kSize = 32;
constexpr std::size_t kStatus = 0;    // 9999 flagged, 7777 cancelled
constexpr std::size_t kMeasure = 4;   // measure line it was made along
constexpr std::size_t kElement = 8;   // 9999 = free end points
constexpr std::size_t kVertex = 12;
constexpr std::size_t kX0 = 16;
constexpr std::size_t kX1 = 20;
constexpr std::size_t kY0 = 24;
constexpr std::size_t kY1 = 28;
}  // namespace dim_layout

constexpr std::int32_t kDimCancelled = 7777;
constexpr std::int32_t kDimFlagged = 9999;

class TDimLineRec : public Record<dim_layout::kSize> {
 public:
  using Record::Record;
  std::int32_t status() const { return Get<std::int32_t, dim_layout::kStatus>(); }
  void set_status(std::int32_t v) { Set<std::int32_t, dim_layout::kStatus>(v); }
  std::int32_t measure() const { return Get<std::int32_t, dim_layout::kMeasure>(); }
  void set_measure(std::int32_t v) { Set<std::int32_t, dim_layout::kMeasure>(v); }
  std::int32_t element() const { return Get<std::int32_t, dim_layout::kElement>(); }
  void set_element(std::int32_t v) { Set<std::int32_t, dim_layout::kElement>(v); }
  std::int32_t vertex() const { return Get<std::int32_t, dim_layout::kVertex>(); }
  void set_vertex(std::int32_t v) { Set<std::int32_t, dim_layout::kVertex>(v); }
  float x0() const { return Get<float, dim_layout::kX0>(); }
  float x1() const { return Get<float, dim_layout::kX1>(); }
  float y0() const { return Get<float, dim_layout::kY0>(); }
  float y1() const { return Get<float, dim_layout::kY1>(); }
  void set_ends(float ax, float ay, float bx, float by) {
    Set<float, dim_layout::kX0>(ax);
    Set<float, dim_layout::kX1>(bx);
    Set<float, dim_layout::kY0>(ay);
    Set<float, dim_layout::kY1>(by);
  }
};

// Measure lines (16 bytes) and picked frame points (32 bytes) are cleared
// with the floor; their fields belong to the tools that fill them.
using TMeasureLineRec = Record<16>;
using TPickPointRec = Record<32>;
// TPickPointRec: a picked side from (x1, y1) to (x2, y2), with the element
// and vertex of the edge it was picked on.
namespace pick_layout {
constexpr std::size_t kClickX = 0;  // where the side was clicked (plan m)
constexpr std::size_t kClickY = 4;
constexpr std::size_t kElement = 8;
constexpr std::size_t kVertex = 12;
constexpr std::size_t kX1 = 16;
constexpr std::size_t kY1 = 20;
constexpr std::size_t kX2 = 24;
constexpr std::size_t kY2 = 28;
}  // namespace pick_layout

// The member kinds that get excavation frames, as indices of YoboriTargets.
// Each file and the dialog order the flags their own way; map through these.
enum TargetKind : int {
  kTargetFooting = 0,
  kTargetGirder = 1,
  kTargetMatSlab = 2,
  kTargetSlab = 3,
  kTargetWall = 4,
};
// Order of the five flags in "EEExca<n>.mrn".
constexpr std::array<TargetKind, 5> kExcaFileTargetOrder = {kTargetFooting, kTargetGirder, kTargetWall,
                                                            kTargetMatSlab, kTargetSlab};

// The union of the frames a member frame is asked to lie in, kept while
// they stay as they are.
struct FramesUnion;
// The areas and fill points of long outlines, kept while they stay as they are.
struct AreaMemo;
// The lines of the backfill note, kept while their frames stay as they are.
struct BackfillNote;

struct ExcavationGroup {
  // Elements of the floor.
  std::vector<TExcaElementRec> excavation;
  std::int32_t ExcaCount = 0;
  std::int32_t FrameBelowCount = 0;
  float FrameBelowDepth = 0;
  std::vector<TExcaElementRec> excavationrsv;
  std::vector<TExcaElementRec> excaallpickup;
  std::vector<TExcaElementRec> KutaiList;
  // The frames of 追加 (part kPartExtraFrame) as drawn, with their names and
  // depths, whatever the cuts of later frames left of them; their copy in
  // the undo snapshot.
  std::vector<TExcaElementRec> ExtraOutlines;
  std::vector<TExcaElementRec> ExtraOutlinesRsv;
  // The steps drawn since the floor's base, and their copy in the undo
  // snapshot; the tag the next frame or 総掘 element gets (0 none); set
  // while the floor is settled again from its steps.
  FloorSteps Steps;
  FloorSteps StepsRsv;
  // What 元に戻す puts back besides the snapshot after the floor was drawn
  // again from its steps (the 総掘 count, body outlines, 総掘 sides).
  std::shared_ptr<const FloorState> StepsUndo;
  std::int32_t PendingStepTag = 0;
  std::uint8_t StepsReplaying = 0;
  // The elements a D調整 or 削除 drawn again lists (in place of the list).
  std::vector<std::size_t> StepsListed;
  // The command's D調整 or 削除 was settled from the steps.
  std::uint8_t StepsSettled = 0;
  std::uint8_t ExcaComputed = 0;
  float ExcaTotal = 0;
  std::int32_t MassExcaCount = 0;

  // Contours handed to the floor above.
  // Work records of the polygon operations.
  TExcaElementRec ExcaWork, ExcaWork2, ClipWorkA, ClipWorkB;
  float ContourFillX = 0;
  float ContourFillY = 0;
  PolygonWork poly;

  std::array<TExcaElementRec, kMaxFrames> excaFrame{};
  std::int32_t ExcaFrameCount = 0;
  // Body frames of a basement floor.
  std::array<TExcaElementRec, kMaxFrames> bodyframe{};
  std::int32_t BodyFrameCount = 0;
  std::shared_ptr<FramesUnion> framesUnion;
  std::shared_ptr<AreaMemo> areaMemo;
  std::shared_ptr<BackfillNote> backfillNote;
  // Area of each frame from below, in their order in excavation.
  std::array<float, kMaxFrames> FrameArea{};
  std::array<float, kMaxFrames> ExcaVolBelow{};
  std::array<float, kMaxFrames> BodyAreaBelow{};
  std::array<float, kMaxFrames> DepthBelow{};
  // Embankment frames.
  std::array<TExcaElementRec, kMaxFrames> MountFrames{};
  std::int32_t MountCount = 0;
  float SiteArea = 0;
  float MountHeight = 0;
  std::uint8_t MountPresent = 0;
  std::uint8_t MakeExcaFrames = 0;
  std::uint8_t MakeBodyFrames = 0;
  std::uint8_t MakeMountFrames = 0;

  // Drawing annotations, boundaries.
  std::array<TDimLineRec, kMaxDimLines> DimLines{};
  std::int32_t DimLineCount = 0;
  std::array<TMeasureLineRec, kMaxMeasureLines> MeasureLines{};
  std::int32_t MeasureLineCount = 0;
  std::array<TPickPointRec, kMaxPickPoints> PickPoints{};
  std::int32_t PickPointCount = 0;
  std::array<float, kMaxPickPoints> PickFrameX{};
  std::array<float, kMaxPickPoints> PickFrameY{};
  std::array<std::array<float, kMaxBorderPoints>, 2> BorderX{};
  std::array<std::array<float, kMaxBorderPoints>, 2> BorderY{};
  std::array<std::int32_t, 2> BorderCount{};
  std::int32_t CurBorder = 0;
  std::uint8_t BorderClosed = 0;
  // Index floor - 1 for floors 1..11.
  std::array<std::uint8_t, kMaxBorderFloors> BorderState{};
  std::array<std::int32_t, kMaxSectionLines> SectionLines{};
  std::int32_t SectionLineCount = 0;

  // Choices of the floor (the register dialog).
  std::int32_t YoboriIndex = 0;
  std::array<std::uint8_t, 5> YoboriTargets{};  // indexed by TargetKind
  float CurrentGL = 0;

  // Frame requests, indexed by TargetKind like YoboriTargets: while a flag is
  // set, the member walk builds the frames of that kind.
  std::array<std::uint8_t, 5> FrameRequests{};
  std::uint8_t PrintNoRuns = 0;

  // Tool state the engine reads (the window sets it).
  std::int32_t PlanMode = 0;
  std::vector<std::int32_t> SelElemIdx;
  std::vector<std::int32_t> SelVertIdx;
  std::int32_t SelCount = 0;
  // RadioGroup7: 0 余掘現状維持, 1 余掘再計算, 2 削除; in the 総掘 mode
  // 0 垂直掘, 1 法面掘 (kMassSlope), carried in by the calculation command.
  std::int32_t YoboriRedoChoice = 0;
  // Per element: the edges on a side of the mass excavation being made, two
  // digits per edge; the element's con holds how many.
  std::vector<std::string> MassEdgeLists;
  float MassExcaDepth = 0;
  // ExcaCount and the edge lists (when kept) follow the list's size once
  // elements were appended or the list put back.
  void ListResized() {
    ExcaCount = static_cast<std::int32_t>(excavation.size());
    if (!MassEdgeLists.empty()) MassEdgeLists.resize(excavation.size());
  }

  // The frame-length tool (枠長) and the boundary from the body contour.
  float FrameLength = 0;
  std::int32_t FrameLengthTextY = 0;
  std::uint8_t ShowFrameLength = 0;
  std::uint8_t BorderFromBody = 0;
  // Pixel position of the last dimension text.
  std::int32_t DimTextX = 0;
  std::int32_t DimTextY = 0;
};

constexpr std::int32_t kYoboriKeep = 0;
constexpr std::int32_t kYoboriRedo = 1;
constexpr std::int32_t kYoboriDelete = 2;
// 法面掘: the mass excavation's frame widened by its slope, the member sides
// on it set back to the standard width.
constexpr std::int32_t kMassSlope = kYoboriRedo;

}  // namespace mirn::excavation
