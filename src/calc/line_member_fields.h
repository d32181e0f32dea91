#pragma once
// Work fields of the line-member geometry (girders and walls): outlines,
// clear corners, lengths, end members, the crossing table and the strip
// footing under a girder. Part of the member work area; reset with it.
#include <array>
#include <cstdint>
#include <string>

#include "excavation/plan_files_records.h"
#include "geometry/geometry.h"

namespace mirn::calc {

// Eight corner coordinates x0, y0, x7, y7, x3, y3, x4, y4.
using CornerSet = std::array<float, 8>;

struct LineMemberFields {
  std::int32_t LineMemberMode = 0;  // 1 girder, 2 wall
  std::int32_t StartPoint = 0, EndPoint = 0, FirstSeg = 0, LastSeg = 0;
  std::int32_t WallStartPoint = 0, WallEndPoint = 0, WallFirstSeg = 0, WallLastSeg = 0;
  float WallThickness = 0;
  std::string StartMemName, EndMemName, StartUpName, EndUpName;
  std::int32_t StartMemType = 0, EndMemType = 0;  // 1 footing, 2 column
  float TopLevelStart = 0, TopLevelEnd = 0;
  std::int32_t GirderKind = 0;       // 1: the section is in floor 1's list
  std::int32_t GirderSecIndex = 0;   // position of the section in its list
  std::string EndZoneStartText, EndZoneEndText;

  // Outline (corners 0..7; 0, 3, 4, 7 set by the outline, all by the cuts).
  excavation::TPlanLineRec MemberSegCopy;
  float MemberShift = 0;
  std::array<float, 8> FullOutlineX{}, FullOutlineY{};
  std::array<float, 8> ExtOutlineX{}, ExtOutlineY{};
  std::array<float, 8> ClearOutlineX{}, ClearOutlineY{};
  CornerSet ClearCorners{};
  CornerSet UpperClearCorners{};
  std::uint8_t CutRetry = 0;
  std::int32_t RetryEnd = 0, RetrySide = 0, CutEdge = 0;
  std::array<std::uint8_t, 2> EndHadPolygon{};
  std::array<std::array<std::int32_t, 2>, 2> CutSide{};  // [edge][end], -1 none
  float InnerRadius = 0, OuterRadius = 0;
  std::string EndGirderStart, EndGirderEnd;

  // Lengths.
  CornerSet SpanCorners{};
  float SlopeFactor = 0, SteepLen = 0, ClearLength = 0;
  float EndFace1 = 0, EndFace2 = 0;
  float EndZoneStart = 0, EndZoneEnd = 0;

  // End member outline.
  float EndSizeX = 0, EndSizeY = 0, EndExtra = 0;
  std::int32_t EndFootingShape = 1, EndColumnShape = 1;
  std::array<float, 2> FootCutA{}, FootCutB{}, FootCutC{}, FootCutD{};
  float EndShiftX = 0, EndShiftY = 0;
  std::array<float, 12> PolyX{}, PolyY{};

  // Crossing table.
  static constexpr int kCrossEntries = 20;
  std::int32_t CrossCount = 0;
  std::array<std::int32_t, kCrossEntries> CrossKind{}, CrossLine{}, CrossStartSeg{}, CrossEndSeg{}, CrossFlag{},
      CrossSegKind{}, CrossLostLine{};
  std::array<std::string, kCrossEntries> CrossName;
  TArcRec CrossInnerArc, CrossOuterArc;  // arc outline of a crossing entry
  float BodyBottomLevel = 0;
  float CrossTypeValue = 0, CrossItemValue = 0, CrossSecLevel = 0;

  // Strip footing under the girder.
  float StripWidth = 0, StripHeight = 0, StripHeight2 = 0, StripBlinding = 0, StripGravel = 0, StripRubble = 0;
  std::string StripName;

  // Levels of the member in hand read by the earthwork widening.
  float RefLevelStart = 0, RefLevelEnd = 0, BottomStart = 0, BottomEnd = 0;
  float GravelThickness = 0, BlindingThickness = 0;
  float UpGirdMeanLev = 0, UpGirdD = 0;
};

// Kinds and flags of the crossing table.
namespace crossing {
constexpr std::int32_t kDominates = 1, kRunsThrough = 2, kEndsHere = 3;
constexpr std::int32_t kNotChosen = 33333, kDropped = 99999;
constexpr std::int32_t kChosenFlag = 55555, kCountedFlag = 10000;
constexpr std::int32_t kNoLostLine = 99999;
}  // namespace crossing

}  // namespace mirn::calc
