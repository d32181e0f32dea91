#include "excavation/backfill_lines.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>

#include "excavation/clip_outline.h"
#include "excavation/excavation_store.h"
#include "excavation/outline_cuts.h"

namespace mirn::excavation {

namespace {

// Depths stored to three decimals: within half of the last one they are one.
constexpr float kSameDepth = 0.0005f;

int Find(std::vector<int>& parent, int i) {
  while (parent[static_cast<std::size_t>(i)] != i) {
    parent[static_cast<std::size_t>(i)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(i)])];
    i = parent[static_cast<std::size_t>(i)];
  }
  return i;
}

struct Shape {
  std::vector<clip::P> pts;
  clip::Extent box;
  double perimeter = 0;
};

Shape ShapeOf(const TExcaElementRec& e) {
  Shape s;
  if (e.atri() == -1 || !e.PointCountValid() || e.ptnum() < 3) return s;
  s.pts = clip::PointsOf(e);
  s.box = clip::ExtentOf(s.pts);
  for (std::size_t i = 0; i < s.pts.size(); ++i) s.perimeter += clip::Dist(s.pts[i], s.pts[(i + 1) % s.pts.size()]);
  return s;
}

// The sum of the areas as one float: a single area exactly as stored.
float Sum(const std::vector<double>& areas) {
  if (areas.size() == 1) return static_cast<float>(areas[0]);
  return static_cast<float>(std::accumulate(areas.begin(), areas.end(), 0.0));
}

}  // namespace

std::vector<BackfillLine> BackfillLines(const std::vector<const TExcaElementRec*>& below,
                                        const std::vector<const TExcaElementRec*>& bodies) {
  std::vector<BackfillLine> lines;
  if (bodies.empty()) return lines;
  const int nb = static_cast<int>(below.size()), nf = static_cast<int>(bodies.size());
  std::vector<int> parent(static_cast<std::size_t>(nb + nf));
  std::iota(parent.begin(), parent.end(), 0);
  std::vector<Shape> ground;
  for (const TExcaElementRec* e : below) ground.push_back(ShapeOf(*e));
  // The dug ground under each body frame, through the frames it links.
  std::vector<double> under(static_cast<std::size_t>(nf), 0);
  for (int j = 0; j < nf; ++j) {
    const Shape body = ShapeOf(*bodies[static_cast<std::size_t>(j)]);
    if (body.pts.empty()) continue;
    // Pieces cut along one line a float's step apart share a hair of ground
    // along it, as long as the cut and as wide as the seam at most.
    const double hair = clip::kMinArea + clip::kPieceSeam * body.perimeter / 2;
    for (int i = 0; i < nb; ++i) {
      const Shape& g = ground[static_cast<std::size_t>(i)];
      if (g.pts.empty() || clip::Apart(body.box, g.box)) continue;
      const double common = clip::CommonArea(body.pts, g.pts);
      // Not to be measured (a coordinate past reach): their boxes meet.
      if (std::isfinite(common) && common <= hair) continue;
      if (std::isfinite(common)) under[static_cast<std::size_t>(j)] += common;
      parent[static_cast<std::size_t>(Find(parent, nb + j))] = Find(parent, i);
    }
  }
  // The groups, each its frames from below and body frames in order.
  std::map<int, BackfillLine> groups;
  std::vector<int> order;  // roots, in the order lines are written
  for (int j = 0; j < nf; ++j) {
    const int r = Find(parent, nb + j);
    if (!groups.count(r)) order.push_back(r);
    groups[r].bodies.push_back(j);
  }
  for (int i = 0; i < nb; ++i) {
    if (below[static_cast<std::size_t>(i)]->atri() == -1) continue;
    const int r = Find(parent, i);
    if (!groups.count(r)) order.push_back(r);
    groups[r].below.push_back(i);
  }
  const float bodylessDepth = bodies[0]->Cdepth();
  for (const int r : order) {
    const BackfillLine& group = groups[r];
    std::vector<double> areas;
    for (const int i : group.below) areas.push_back(below[static_cast<std::size_t>(i)]->areattl());
    // By depth, in the order of their first frame.
    std::vector<BackfillLine> byDepth;
    for (const int j : group.bodies) {
      const float d = bodies[static_cast<std::size_t>(j)]->Cdepth();
      auto at = std::find_if(byDepth.begin(), byDepth.end(),
                             [&](const BackfillLine& l) { return std::fabs(l.depth - d) <= kSameDepth; });
      if (at == byDepth.end()) {
        byDepth.push_back({});
        at = byDepth.end() - 1;
        at->depth = d;
      }
      at->bodies.push_back(j);
    }
    if (byDepth.empty()) {
      BackfillLine l = group;
      l.area = Sum(areas);
      l.depth = bodylessDepth;
      lines.push_back(std::move(l));
      continue;
    }
    double rest = std::accumulate(areas.begin(), areas.end(), 0.0);
    for (std::size_t k = byDepth.size(); k-- > 1;) {
      double theirs = 0;
      for (const int j : byDepth[k].bodies) theirs += under[static_cast<std::size_t>(j)];
      theirs = std::min(theirs, rest);
      byDepth[k].area = static_cast<float>(theirs);
      rest -= theirs;
    }
    byDepth[0].below = group.below;
    byDepth[0].area = byDepth.size() == 1 ? Sum(areas) : static_cast<float>(rest);
    for (BackfillLine& l : byDepth) {
      std::vector<double> b;
      for (const int j : l.bodies) b.push_back(bodies[static_cast<std::size_t>(j)]->areattl());
      l.bodyArea = Sum(b);
      lines.push_back(std::move(l));
    }
  }
  return lines;
}

const std::vector<BackfillLine>& BackfillLinesOf(ExcavationGroup& g) {
  std::vector<const TExcaElementRec*> below, bodies;
  for (const auto& e : g.excavation)
    if (e.CPart() == kPartBelow) below.push_back(&e);
  for (int i = 0; i < g.BodyFrameCount && i < kMaxFrames; ++i) bodies.push_back(&g.bodyframe[static_cast<std::size_t>(i)]);
  // The counts, then every record as it is.
  std::vector<std::uint8_t> key(2 * sizeof(std::uint32_t));
  const std::uint32_t counts[2] = {static_cast<std::uint32_t>(below.size()), static_cast<std::uint32_t>(bodies.size())};
  std::memcpy(key.data(), counts, sizeof counts);
  key.reserve(key.size() + (below.size() + bodies.size()) * TExcaElementRec::size());
  for (const auto* list : {&below, &bodies})
    for (const TExcaElementRec* e : *list) key.insert(key.end(), e->data(), e->data() + TExcaElementRec::size());
  if (!g.backfillNote) g.backfillNote = std::make_shared<BackfillNote>();
  BackfillNote& note = *g.backfillNote;
  if (note.key != key) {
    note.lines = BackfillLines(below, bodies);
    note.key = std::move(key);
  }
  return note.lines;
}

}  // namespace mirn::excavation
