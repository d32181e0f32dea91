// The clear outline of the mat slab in hand: its edges resolved along their
// plan lines, the girder faces crossed into corners, levels and lengths.
#include <cmath>

#include "members/face_corners.h"
#include "members/mat_slab_geometry.h"
#include "members/slab_orientation.h"

namespace mirn::members {

using namespace calc;
using excavation::EndPointIndex;
using excavation::TPlanLineRec;

namespace {

// Bottom levels above this count as not entered, and levelAt then takes the girder's level. So
// 9999 gives the girder's level, while -150 is used as it stands.
constexpr float kNotGiven = 9000.0f;

const char* const kPlanMessageLines[] = {
    "耐圧版伏図を見直してください。確認するだけで", "計算できるようになる場合もあります。または、",
    "上記耐圧版の名称を確認する際など、黄色の線で", "囲まれますが、完全に囲みきれていない場合、耐",
    "圧版を構成する点や線が設定より多くなっていま", "すので耐圧版を小分けにして下さい。"};

// The plan message, once per mat slab; the outline cannot be resolved.
void Unresolvable(CalcRun& run) {
  auto& w = run.Work.s;
  // The flag doubles as the stop signal: WalkEdges and ComputeMatSlabSpans give up while it is
  // set. BeginMatSlabMember clears it, which also lets the next slab warn again.
  if (!w.MatSlabUnresolved) {
    std::string text = "計算できない耐圧版があります\r\n" + MatSlabLabel(run);
    for (const char* line : kPlanMessageLines) text += std::string("\r\n") + line;
    run.Warn(text);
  }
  w.MatSlabUnresolved = 1;
}

// The drawn coordinates with the point's own offset added. An index outside the list gives a
// value-initialised point instead of reading past the end.
TFloatPoint PointPosition(const CalcRun& run, std::int32_t index) {
  const auto& pts = run.Store.Plan(run.Floor).PlanPointList;
  if (index < 0 || static_cast<std::size_t>(index) >= pts.size()) return {};
  const auto& p = pts[static_cast<std::size_t>(index)];
  return {p.X() + p.DX(), p.Y() + p.DY()};
}

long double Dist(float x1, float y1, float x2, float y2) {
  return std::hypot(static_cast<long double>(x2) - x1, static_cast<long double>(y2) - y1);
}

// Needs SlabThick, so the section must be loaded first. With offset -200 and thickness 300 the top
// is -200 and the bottom -500. An offset above 6000 is not a level: the top becomes 0 and the mark
// 6666, which makes BuildMatSlabOutline measure the edges along their slope.
void SetLevels(CalcRun& run) {
  auto& w = run.Work.s;
  w.SlabTop = MatSlabPlan(run).LevelOffset();
  if (w.SlabTop > 6000.0f) {
    w.SlabTop = 0;
    w.SlabLevelMark = 6666.0f;
  } else {
    w.SlabLevelMark = 0;
  }
  w.SlabBottom = w.SlabTop - w.SlabThick;
}

void ClearSegments(MatSlabFields& w) {
  w.SegLength.fill(0);
  w.SegTopA.fill(0);
  w.SegTopB.fill(0);
  w.SegBottomA.fill(0);
  w.SegBottomB.fill(0);
  w.EdgeFirstSeg.fill(MatSlabFields::kNoSeg);
  w.SegCount = 0;
}

// The walk over the drawn vertices; true when it closed.
bool WalkEdges(CalcRun& run) {
  // The outline is stored before `rec` is read, because `rec` refers to this same work field.
  run.Work.s.Outline = CounterClockwiseOutline(run, MatSlabPlan(run));
  const auto& rec = MatSlabOutline(run);
  const std::int32_t first = EndPointIndex(rec.Vertex(0));
  const auto points = run.Store.Plan(run.Floor).PlanPointList.size();
  auto known = [&](std::int32_t v) { return v >= 0 && static_cast<std::size_t>(v) < points; };
  // Carried from edge to edge: ResolveMatSlabEdge starts at this line and leaves it just after the
  // last line it used.
  std::int32_t nextLine = 0;
  for (int i = 0; i < MatSlabFields::kEdges; ++i) {
    const std::int32_t from = EndPointIndex(rec.Vertex(i));
    const std::int32_t raw = i + 1 < MatSlabFields::kEdges ? rec.Vertex(i + 1) : 9999;
    // A vertex above 9000 ends the list, so the edge closes on the first vertex. With four
    // vertices followed by 9999, edge 3 runs from vertex 3 back to vertex 0.
    const std::int32_t to = raw > 9000 ? first : EndPointIndex(raw);
    if (!known(from) || !known(to)) {
      Unresolvable(run);
      return false;
    }
    ResolveMatSlabEdge(run, i, from, to, nextLine);
    if (run.Work.s.MatSlabUnresolved || run.Work.s.MatSlabSegmentsOver) return false;
    if (to == first) return true;
  }
  return false;
}

}  // namespace

// Counts up to the first EdgeMember slot above 9000, so it depends on BuildMatSlabOutline having
// filled the slots with kNoEdge before the walk. An edge off the girders holds 5555, which stays
// under the limit and is still counted.
int MatSlabEdgeCount(const CalcRun& run) {
  for (int i = 0; i < MatSlabFields::kEdges; ++i) {
    if (run.Work.EdgeMember[static_cast<std::size_t>(i)] > 9000) return i;
  }
  return MatSlabFields::kEdges - 1;
}

void ResolveMatSlabEdge(CalcRun& run, std::int32_t edge, std::int32_t fromVertex, std::int32_t toVertex,
                        std::int32_t& nextLine) {
  auto& w = run.Work.s;
  const auto e = static_cast<std::size_t>(edge);
  const auto& lines = run.Store.Plan(run.Floor).PlanLineList;
  const auto& rec = MatSlabOutline(run);
  for (int k = nextLine; k < MatSlabFields::kEdges; ++k) {
    const std::int32_t flat = MatSlabLineFlat(run, k);
    // The edge must start on its first line and end before the list does.
    if (flat < 0 || rec.LineRow(k) > 9000 || rec.LinePos(k) > 9000) {
      Unresolvable(run);
      return;
    }
    const TPlanLineRec& l = lines[static_cast<std::size_t>(flat)];
    std::int32_t s = 0, en = 0;
    if (l.Kind() == 0) {
      s = EndPointIndex(l.FromPoint());
      en = EndPointIndex(l.ToPoint());
    } else {
      s = EndPointIndex(l.ArcFrom());
      en = EndPointIndex(l.ArcTo());
    }
    // A line may be drawn in either direction, so a match at either of its ends is enough.
    if (k == nextLine && s != fromVertex && en != fromVertex) {
      Unresolvable(run);
      return;
    }
    const float level = GirderLevelOfName(run, l.GirderName());
    auto levelAt = [&](bool firstEnd) {
      const float v = firstEnd ? l.BottomLevel1() : l.BottomLevel2();
      return v > kNotGiven ? level : v;
    };
    if (k == nextLine) {
      run.Work.EdgeMember[e] = flat;
      // Keeps the plan line even when EdgeMember is overwritten with 5555 below.
      run.Work.EdgeLine[e] = flat;
      w.EdgeLevelA[e] = levelAt(fromVertex == s);
      // nextLine is still the edge's first line here; it moves on only once the end is found.
      CollectEdgeSegments(run, nextLine, fromVertex, toVertex, edge);
      if (w.MatSlabSegmentsOver) return;
      if (l.Kind() != 0 && l.Kind() != 2) {
        Unresolvable(run);
        return;
      }
      TFloatSegment s1, s2;
      TArcRec a1, a2;
      GirderFacesOfEdge(run, edge, flat, fromVertex, toVertex, s1, s2, a1, a2);
      if (w.EdgeOnGirder == 0) run.Work.EdgeMember[e] = 5555;
      w.EdgeKind[e] = l.Kind() == 0 ? 1 : 2;
      // The direction in which the line was drawn relative to the walk decides which of the two
      // faces is kept. Segments and arcs are paired the opposite way round: s2 goes with a1, and
      // s1 with a2.
      if (fromVertex == s) {
        w.EdgeDir[e] = 1;
        w.EdgeFaceSeg[e] = s2;
        w.EdgeFaceArc[e] = a1;
      } else {
        w.EdgeDir[e] = 0;
        w.EdgeFaceSeg[e] = s1;
        w.EdgeFaceArc[e] = a2;
      }
    }
    // Tested on the first line too, so an edge of a single line is finished in one turn of the
    // loop.
    if (s == toVertex || en == toVertex) {
      w.EdgeLevelB[e] = levelAt(toVertex == s);
      nextLine = k + 1;
      return;
    }
  }
  Unresolvable(run);  // no listed line reaches the edge's end
}

// The fills come first because the edge count and the failure state rest on them: when the walk
// does not close, the corners stay at 9999 and the lengths at 0.
void BuildMatSlabOutline(CalcRun& run) {
  auto& w = run.Work.s;
  run.Work.EdgeMember.fill(MemberWork::kNoEdge);
  run.Work.EdgeLine.fill(MemberWork::kNoEdge);
  w.MatCornerX.fill(9999.0f);
  w.MatCornerY.fill(9999.0f);
  w.EdgeLength.fill(0);
  w.EdgeFaceSeg.fill(TFloatSegment{});
  w.EdgeFaceArc.fill(TArcRec{});
  ClearSegments(w);
  SetLevels(run);
  if (!WalkEdges(run)) return;

  const auto& rec = MatSlabOutline(run);
  const int n = MatSlabEdgeCount(run);
  auto vertexPosition = [&](int i) {
    // Index n reads the end mark and wraps to vertex 0, which gives the last edge its end point.
    const std::int32_t raw = i < MatSlabFields::kEdges ? rec.Vertex(i) : 9999;
    return PointPosition(run, EndPointIndex(raw > 9000 ? rec.Vertex(0) : raw));
  };
  auto faceOf = [&](int k) {
    const auto e = static_cast<std::size_t>(k);
    return EdgeFace{w.EdgeKind[e], w.EdgeFaceSeg[e], w.EdgeFaceArc[e], w.EdgeDir[e] == 1, vertexPosition(k),
                    vertexPosition(k + 1)};
  };
  for (int i = 0; i < n; ++i) {
    const int next = i == n - 1 ? 0 : i + 1;
    // Corner i + 1 is where the faces of edge i and the following edge cross; if they give no
    // crossing, the drawn vertex is used.
    const TFloatPoint p = FaceCorner(faceOf(i), faceOf(next)).value_or(vertexPosition(i + 1));
    w.MatCornerX[static_cast<std::size_t>(i + 1)] = p.X;
    w.MatCornerY[static_cast<std::size_t>(i + 1)] = p.Y;
  }
  const auto nn = static_cast<std::size_t>(n);
  // Corner 0 repeats corner n, so edge i runs from corner i to i + 1 without a special case.
  w.MatCornerX[0] = w.MatCornerX[nn];
  w.MatCornerY[0] = w.MatCornerY[nn];
  w.MaxSlope = 0;
  for (std::size_t i = 0; i < nn; ++i) {
    const float len = static_cast<float>(Dist(w.MatCornerX[i], w.MatCornerY[i], w.MatCornerX[i + 1], w.MatCornerY[i + 1]));
    float rise = 0;
    if (w.SlabLevelMark >= 6666.0f) {
      // A plan length of 4000 with end levels 0 and -300 gives a rise of 300, a length of about
      // 4011 and a slope of 0.075.
      rise = std::fabs(w.EdgeLevelA[i] - w.EdgeLevelB[i]);
      w.EdgeLength[i] = static_cast<float>(std::sqrt(static_cast<long double>(len) * len +
                                                     static_cast<long double>(rise) * rise));
    } else {
      w.EdgeLength[i] = len;
    }
    // An edge of zero length is skipped, as it would divide by zero.
    if (len != 0 && rise / len > w.MaxSlope) w.MaxSlope = rise / len;
  }
}

// Walks the edges again for levels, faces and segments but leaves corners and lengths as
// BuildMatSlabOutline left them. The walk's result is dropped, so callers must check the two
// flags.
void PrepareMatSlabEdges(CalcRun& run) {
  ClearSegments(run.Work.s);
  SetLevels(run);
  WalkEdges(run);
}

}  // namespace mirn::members
