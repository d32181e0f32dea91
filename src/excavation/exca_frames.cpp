#include "excavation/exca_frames.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

#include "core/number_format.h"
#include "excavation/outline_cuts.h"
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

namespace {

// A box, and whether a point lies within `pad` of it.
struct Box {
  float x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  bool Near(float x, float y, float pad) const { return x >= x0 - pad && x <= x1 + pad && y >= y0 - pad && y <= y1 + pad; }
};

Box BoxOf(const TExcaElementRec& f) {
  Box b;
  const int m = f.PointCountValid() ? f.ptnum() : 0;
  for (int v = 0; v < m; ++v) {
    if (v == 0) b.x0 = b.x1 = f.x(v), b.y0 = b.y1 = f.y(v);
    b.x0 = std::min(b.x0, f.x(v)), b.x1 = std::max(b.x1, f.x(v));
    b.y0 = std::min(b.y0, f.y(v)), b.y1 = std::max(b.y1, f.y(v));
  }
  return b;
}

// Beyond this of an outline's box a point is neither on its border (0.005
// from a vertex, 0.001 from a side) nor inside it, as PointInRegion counts.
constexpr float kPastBorder = 0.01f;

// An outline as PointInRegion takes it, with its box.
struct Ring {
  std::vector<float> xs, ys;
  Box box;
  RegionBands region;
  explicit Ring(const std::vector<clip::P>& poly) : xs(Xs(poly)), ys(Ys(poly)), region(xs, ys) {
    if (poly.empty()) return;
    box.x0 = *std::min_element(xs.begin(), xs.end()), box.x1 = *std::max_element(xs.begin(), xs.end());
    box.y0 = *std::min_element(ys.begin(), ys.end()), box.y1 = *std::max_element(ys.begin(), ys.end());
  }
  static std::vector<float> Xs(const std::vector<clip::P>& poly) {
    std::vector<float> v;
    for (const clip::P& p : poly) v.push_back(p.x);
    return v;
  }
  static std::vector<float> Ys(const std::vector<clip::P>& poly) {
    std::vector<float> v;
    for (const clip::P& p : poly) v.push_back(p.y);
    return v;
  }
  bool Holds(float x, float y) const { return box.Near(x, y, kPastBorder) && region.Holds(x, y); }
  // Within 0.001 of a side.
  bool OnSide(float x, float y) const {
    constexpr double kOnSide2 = 0.001 * 0.001;
    const std::size_t n = xs.size();
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t j = (i + 1) % n;
      const double dx = double(xs[j]) - xs[i], dy = double(ys[j]) - ys[i], px = double(x) - xs[i], py = double(y) - ys[i];
      const double len2 = dx * dx + dy * dy;
      const double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
      const double ex = px - t * dx, ey = py - t * dy;
      if (ex * ex + ey * ey <= kOnSide2) return true;
    }
    return false;
  }
};

struct PreparedRegion {
  Ring outer;
  std::vector<Ring> holes;
  // In the region, its border and the borders of its holes included, as
  // PointInRegion counts a border.
  bool Holds(float x, float y) const {
    if (!outer.Holds(x, y)) return false;
    for (const Ring& hole : holes)
      if (hole.Holds(x, y) && !hole.OnSide(x, y)) return false;
    return true;
  }
};

}  // namespace

// The frames last asked about: each one's points and box, and their union
// once asked.
struct FramesUnion {
  struct Held {
    int n = 0;
    std::vector<std::uint8_t> xs, ys;  // as the record holds them
    Box box;
    std::shared_ptr<const RegionBands> region;
  };
  std::vector<Held> frames;
  bool made = false;
  std::vector<PreparedRegion> regions;
};

namespace {

bool SamePoints(const FramesUnion::Held& h, const TExcaElementRec& f) {
  const int n = f.PointCountValid() ? f.ptnum() : 0;
  const auto size = static_cast<std::size_t>(4 * n);
  return h.n == n && (n == 0 || (std::memcmp(h.xs.data(), f.data() + exca_layout::kCxp, size) == 0 &&
                                 std::memcmp(h.ys.data(), f.data() + exca_layout::kCyp, size) == 0));
}

// What is kept of the frames, made again where one differs from what it
// holds.
FramesUnion& HeldFrames(ExcavationGroup& g, const std::vector<const TExcaElementRec*>& frames) {
  if (!g.framesUnion) g.framesUnion = std::make_shared<FramesUnion>();
  FramesUnion& u = *g.framesUnion;
  bool same = u.frames.size() == frames.size();
  for (std::size_t i = 0; same && i < frames.size(); ++i) same = SamePoints(u.frames[i], *frames[i]);
  if (same) return u;
  u = FramesUnion();
  for (const TExcaElementRec* f : frames) {
    FramesUnion::Held h;
    h.n = f->PointCountValid() ? f->ptnum() : 0;
    const std::uint8_t* raw = f->data();
    h.xs.assign(raw + exca_layout::kCxp, raw + exca_layout::kCxp + 4 * h.n);
    h.ys.assign(raw + exca_layout::kCyp, raw + exca_layout::kCyp + 4 * h.n);
    h.box = BoxOf(*f);
    std::vector<float> x(static_cast<std::size_t>(h.n)), y(static_cast<std::size_t>(h.n));
    for (int v = 0; v < h.n; ++v) x[static_cast<std::size_t>(v)] = f->x(v), y[static_cast<std::size_t>(v)] = f->y(v);
    h.region = std::make_shared<const RegionBands>(std::move(x), std::move(y));
    u.frames.push_back(std::move(h));
  }
  return u;
}

// Whether every vertex of rec lies in one region of the union of the
// frames: an outline too long for one frame is stored as pieces, and what
// lies on its ground lies in their union, across the lines they meet on.
bool InsideUnionOf(FramesUnion& u, const TExcaElementRec& rec, const std::vector<const TExcaElementRec*>& frames) {
  const int n = rec.PointCountValid() ? rec.ptnum() : 0;
  if (n == 0 || frames.size() < 2) return false;
  // Each vertex within some frame's extent, before the union is asked.
  for (int i = 0; i < n; ++i) {
    const float x = rec.x(i), y = rec.y(i);
    if (std::none_of(u.frames.begin(), u.frames.end(), [&](const FramesUnion::Held& h) { return h.box.Near(x, y, 0.001f); }))
      return false;
  }
  if (!u.made) {
    u.made = true;
    clip::Pieces outlines;
    for (const TExcaElementRec* f : frames) outlines.push_back(clip::PointsOf(*f));
    std::vector<clip::Region> regions;
    if (clip::UnionRegions(outlines, regions, clip::kPieceSeam))
      for (const clip::Region& r : regions) {
        PreparedRegion p{Ring(r.outer), {}};
        for (const auto& hole : r.holes) p.holes.emplace_back(hole);
        u.regions.push_back(std::move(p));
      }
  }
  return std::any_of(u.regions.begin(), u.regions.end(), [&](const PreparedRegion& r) {
    for (int i = 0; i < n; ++i)
      if (!r.Holds(rec.x(i), rec.y(i))) return false;
    return true;
  });
}

// Inside the frame, as ElementInside asks (every vertex in it or on its
// border): a vertex past the frame's box answers without its sides.
bool InsideFrame(const TExcaElementRec& rec, const FramesUnion::Held& frame) {
  if (frame.n < 3) return false;
  const int n = rec.PointCountValid() ? rec.ptnum() : 0;
  for (int i = 0; i < n; ++i)
    if (!frame.box.Near(rec.x(i), rec.y(i), kPastBorder) || !frame.region->Holds(rec.x(i), rec.y(i))) return false;
  return n > 0;
}

}  // namespace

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

  // Inside one frame, or in the union of frames that are pieces of one outline.
  std::vector<const TExcaElementRec*> frames;
  if (g.MakeBodyFrames) {
    for (int b = 0; b < g.BodyFrameCount && b < kMaxFrames; ++b) frames.push_back(&g.bodyframe[static_cast<std::size_t>(b)]);
  } else {
    const int below = std::min<int>(g.FrameBelowCount, static_cast<int>(g.excavation.size()));
    for (int e = 0; e < below; ++e) frames.push_back(&g.excavation[static_cast<std::size_t>(e)]);
  }
  FramesUnion& held = HeldFrames(g, frames);
  bool inside = false;
  for (std::size_t f = 0; f < frames.size() && !inside; ++f)
    inside = InsideFrame(w, held.frames[f]);
  inside = inside || InsideUnionOf(held, w, frames);
  if (g.MakeBodyFrames ? !inside : inside) return false;
  g.excavation.push_back(w);
  g.ExcaCount = static_cast<std::int32_t>(g.excavation.size());
  return true;
}

}  // namespace mirn::excavation
