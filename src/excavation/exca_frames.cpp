#include "excavation/exca_frames.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/number_format.h"
#include "geometry/geometry.h"
#include "platform/text.h"

namespace mirn::excavation {

namespace {

constexpr float kSamePoint = 0.005f;

float Distance(float ax, float ay, float bx, float by) {
  return static_cast<float>(std::hypot(static_cast<long double>(ax) - bx, static_cast<long double>(ay) - by));
}

// Appends (x, y) when it lies more than 0.005 from the last kept point.
struct OutlineCollector {
  TExcaElementRec& rec;
  int count = 0;
  float lastX = -9999.0f, lastY = -9999.0f;
  void Offer(float x, float y) {
    if (Distance(x, y, lastX, lastY) <= kSamePoint) return;
    rec.set_point(count++, x, y);
    lastX = x;
    lastY = y;
  }
};

}  // namespace

int DropRepeatedPoints(TExcaElementRec& rec, std::vector<int>* keptAs) {
  const int n = rec.PointCountValid() ? rec.ptnum() : 0;
  std::vector<int> as(static_cast<std::size_t>(n), 0);
  OutlineCollector out{rec};
  for (int i = 0; i < n; ++i) {
    out.Offer(rec.x(i), rec.y(i));  // writes at or before i: nothing unread is overwritten
    as[static_cast<std::size_t>(i)] = out.count - 1;
  }
  while (out.count > 1 && Distance(rec.x(out.count - 1), rec.y(out.count - 1), rec.x(0), rec.y(0)) <= kSamePoint) {
    --out.count;
    for (auto& a : as)
      if (a == out.count) a = 0;
  }
  rec.set_ptnum(out.count);
  if (keptAs) *keptAs = std::move(as);
  return out.count;
}

bool ElementInside(PolygonWork& w, const TExcaElementRec& rec, const TExcaElementRec& polygon) {
  if (!polygon.PointCountValid() || polygon.ptnum() < 3) return false;
  w.LoadWorkPolygon(polygon);
  w.PointTestMode = 0;
  SharedGeometry().IntersectMode = kIntersectDefault;
  const int n = rec.PointCountValid() ? rec.ptnum() : 0;
  for (int i = 0; i < n; ++i)
    if (!PointInWorkRegion(w, rec.x(i), rec.y(i))) return false;
  return n > 0;
}

bool AddExcaFrame(ExcavationGroup& g, const MemberOutlineState& ob, std::int32_t planItemKind, std::int32_t atri,
                  std::int32_t part, std::int32_t ci, std::int32_t& cj, std::int32_t ck, float depth,
                  const std::string& name) {
  if (g.PlanMode == 1) {
    bool chosen = false;
    for (int k = 0; k < g.SelCount && k < static_cast<int>(g.SelElemIdx.size()); ++k) {
      if (g.SelElemIdx[static_cast<std::size_t>(k)] == g.ExcaCount) chosen = true;
    }
    if (!chosen) return false;
  }
  TExcaElementRec& w = g.ExcaWork;
  const float kept = w.Cdepth();
  w = TExcaElementRec();
  w.set_con(0);
  w.set_atri(atri);
  w.set_CPart(part);
  w.set_name(CutToCp932Length(name, exca_layout::kNameCap));
  w.set_ci(ci);
  w.set_cj(cj);
  w.set_ck(ck);
  const float level = g.PlanMode == 1 ? kept : RoundTo3(depth);
  w.set_Cdepth(level);
  w.set_ccolor(level <= 0 ? kFrameColorBelow : kFrameColorAbove);
  if (g.MakeMountFrames) w.set_Cdepth(kMountMemberLevel);

  OutlineCollector out{w};
  bool valid = false;
  switch (planItemKind) {
    case kFrameFooting:
      for (int i = 0; i < 12; ++i) {
        const float x = ob.FootingPtsX[i], y = ob.FootingPtsY[i];
        if (i >= 3 && Distance(x, y, ob.FootingPtsX[0], ob.FootingPtsY[0]) < kSamePoint) continue;
        out.Offer(x, y);
      }
      valid = out.count >= 3;
      break;
    case kFrameGirder:
    case kFrameWall:
      for (int i = 0; i < 12; ++i) {
        const int k = i < 7 ? i : 7;
        out.Offer(ob.GirderPtsX[k], ob.GirderPtsY[k]);
      }
      valid = out.count >= 4;
      break;
    case kFrameMatSlab:
    case kFrameSlab: {
      const int n = std::max(0, std::min<int>(cj, kFootingBufferPoints));
      for (int i = 0; i < n; ++i) w.set_point(i, ob.FootingPtsX[i], ob.FootingPtsY[i]);
      w.set_ptnum(n);
      out.count = DropRepeatedPoints(w);
      w.set_cj(-1);
      cj = -1;
      if (g.MakeMountFrames) w.set_Cdepth(kMountSlabLevel);
      valid = out.count > 2;
      break;
    }
    case kFrameFourPoints:
      for (int i = 0; i < 4; ++i) out.Offer(ob.FootingPtsX[i], ob.FootingPtsY[i]);
      valid = out.count >= 3;
      break;
    default:
      return false;
  }
  if (!valid) return false;
  w.set_ptnum(out.count);

  if (g.MakeBodyFrames) {
    bool inside = false;
    for (int b = 0; b < g.BodyFrameCount && b < kMaxFrames && !inside; ++b) {
      inside = ElementInside(g.poly, w, g.bodyframe[static_cast<std::size_t>(b)]);
    }
    if (!inside) return false;
  } else {
    const int below = std::min<int>(g.FrameBelowCount, static_cast<int>(g.excavation.size()));
    for (int e = 0; e < below; ++e) {
      if (ElementInside(g.poly, w, g.excavation[static_cast<std::size_t>(e)])) return false;
    }
  }
  g.excavation.push_back(w);
  g.ExcaCount = static_cast<std::int32_t>(g.excavation.size());
  return true;
}

}  // namespace mirn::excavation
