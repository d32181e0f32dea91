#include "excavation/overlap_resolution.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/number_format.h"
#include "excavation/clip_outline.h"
#include "excavation/exca_frames.h"
#include "excavation/outline_cuts.h"
#include "platform/text.h"

namespace mirn::excavation {

using namespace clip;

namespace {

constexpr float kCuttingDepth = -100.0f;
// A piece of more vertices is split further (an element holds 223): small
// pieces keep the later cuts and the area's triangles cheap.
constexpr int kPieceSplitPoints = 32;

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// The share of an element for mass excavation k (belowexca for 0).
float ShareFor(const TExcaElementRec& e, int k) {
  if (k <= 0) return e.belowexca();
  if (k > exca_layout::kMassShares) return 0;
  return e.belowexcaall(k - 1);
}

// The extents of the elements of a floor in a grid of square cells, so that
// a frame meets only the elements near it. An element is filed under the
// cells its extent covers; one that shrinks stays filed where it was, one
// that grows or is new is filed again. Extents too wide for the cells, or not
// numbers, are met by every query.
class ExtentGrid {
 public:
  explicit ExtentGrid(const std::vector<TExcaElementRec>& list) {
    std::vector<float> sizes;
    for (const auto& e : list) {
      const Extent x = ExtentOf(PointsOf(e));
      if (x.x0 <= x.x1 && x.y0 <= x.y1) sizes.push_back(std::max(x.x1 - x.x0, x.y1 - x.y0));
    }
    if (!sizes.empty()) {
      std::nth_element(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2), sizes.end());
      cell_ = std::max(cell_, sizes[sizes.size() / 2]);
    }
    for (std::size_t j = 0; j < list.size(); ++j) Update(static_cast<int>(j), list[j]);
  }

  // The element's extent after a change, or of a new element.
  void Update(int j, const TExcaElementRec& e) {
    const auto k = static_cast<std::size_t>(j);
    if (k >= extents_.size()) {
      extents_.resize(k + 1);
      filed_.resize(k + 1);
    }
    const Extent x = ExtentOf(PointsOf(e));
    extents_[k] = x;
    const Extent& f = filed_[k];
    if (x.x0 > x.x1 || (f.x0 <= x.x0 && f.y0 <= x.y0 && x.x1 <= f.x1 && x.y1 <= f.y1)) return;
    filed_[k] = x;
    long long c0, r0, c1, r1;
    if (!Cells(x, c0, r0, c1, r1)) {
      wide_.push_back(j);
      return;
    }
    for (long long r = r0; r <= r1; ++r)
      for (long long c = c0; c <= c1; ++c) cells_[Key(c, r)].push_back(j);
  }

  // The elements below `count` whose extents are not apart from `a`, in
  // ascending order.
  void Near(const Extent& a, int count, std::vector<int>& out) const {
    out.clear();
    long long c0, r0, c1, r1;
    if (!Cells(Grown(a), c0, r0, c1, r1)) {
      for (int j = 0; j < count && j < static_cast<int>(extents_.size()); ++j) out.push_back(j);
    } else {
      out = wide_;
      for (long long r = r0; r <= r1; ++r) {
        for (long long c = c0; c <= c1; ++c) {
          const auto it = cells_.find(Key(c, r));
          if (it != cells_.end()) out.insert(out.end(), it->second.begin(), it->second.end());
        }
      }
      std::sort(out.begin(), out.end());
      out.erase(std::unique(out.begin(), out.end()), out.end());
    }
    std::erase_if(out, [&](int j) {
      return j >= count || (static_cast<std::size_t>(j) < extents_.size() && Apart(a, extents_[static_cast<std::size_t>(j)]));
    });
  }

 private:
  static constexpr long long kMaxCells = 4096;  // per element, else filed as wide

  static Extent Grown(const Extent& a) {
    constexpr float kMargin = 0.1f;  // beyond the gap of Apart
    return {a.x0 - kMargin, a.y0 - kMargin, a.x1 + kMargin, a.y1 + kMargin};
  }
  static std::uint64_t Key(long long c, long long r) {
    return (static_cast<std::uint64_t>(c) << 32) ^ static_cast<std::uint32_t>(r);
  }
  bool Cells(const Extent& x, long long& c0, long long& r0, long long& c1, long long& r1) const {
    const double lo = -1e9, hi = 1e9;
    const double fc0 = std::floor(x.x0 / cell_), fr0 = std::floor(x.y0 / cell_);
    const double fc1 = std::floor(x.x1 / cell_), fr1 = std::floor(x.y1 / cell_);
    if (!(fc0 >= lo && fr0 >= lo && fc1 <= hi && fr1 <= hi && fc0 <= fc1 && fr0 <= fr1)) return false;
    if ((fc1 - fc0 + 1) * (fr1 - fr0 + 1) > kMaxCells) return false;
    c0 = static_cast<long long>(fc0);
    r0 = static_cast<long long>(fr0);
    c1 = static_cast<long long>(fc1);
    r1 = static_cast<long long>(fr1);
    return true;
  }

  float cell_ = 1.0f;
  std::vector<Extent> extents_;
  std::vector<Extent> filed_;
  std::vector<int> wide_;
  std::unordered_map<std::uint64_t, std::vector<int>> cells_;
};

// Cuts the candidates of A (element index, or ClipWorkA as prepared) against
// it; the grid, when given, names them and follows their changes. False
// when a cut could not be made: that candidate is left as it was.
bool ResolveOverlap(ExcavationGroup& g, int index, ExtentGrid* grid) {
  if (index != kPreparedClip) {
    if (index < 0 || static_cast<std::size_t>(index) >= g.excavation.size()) return true;
    g.ClipWorkA = g.excavation[static_cast<std::size_t>(index)];
  }
  const TExcaElementRec A = g.ClipWorkA;
  // A すき取 is its own item, outside the excavation: it neither cuts nor is cut.
  if (A.CPart() == kPartStripping) return true;
  std::vector<P> aPts = PointsOf(A);
  if (aPts.size() < 3) return true;
  MakeCounterclockwise(aPts);
  const Extent aExtent = ExtentOf(aPts);
  const int count = g.PlanMode == 707 ? std::min<int>(static_cast<int>(g.excaallpickup.size()), g.ExcaCount)
                                      : std::min<int>(g.ExcaCount, static_cast<int>(g.excavation.size()));
  std::vector<int> candidates;
  if (grid) {
    grid->Near(aExtent, count, candidates);
  } else {
    for (int j = 0; j < count; ++j) candidates.push_back(j);
  }
  bool done = true;
  for (const int j : candidates) {
    if (j == index) continue;
    const TExcaElementRec& B = g.excavation[static_cast<std::size_t>(j)];
    if (B.atri() == -1 || B.ptnum() <= 2 || B.CPart() == kPartStripping) continue;
    // Ground the floor below has dug counts once: its frames cut every other
    // element, mass excavations included, and only they cut one of theirs,
    // whatever the order of the list.
    const bool fromBelow = A.CPart() == kPartBelow;
    if (B.CPart() == kPartBelow && !fromBelow) continue;
    if (B.CPart() == kPartMass && !fromBelow) continue;
    if (A.Cdepth() > B.Cdepth()) continue;
    if (A.Cdepth() == B.Cdepth() && j < index) continue;
    if (A.CPart() == kPartMass && Contains(B.name(), "<")) continue;
    std::vector<P> bPts = PointsOf(B);
    if (!grid && Apart(aExtent, ExtentOf(bPts))) continue;
    g.ClipWorkB = B;
    MakeCounterclockwise(bPts);
    Cut result = CutOutline(bPts, aPts, false);
    if (!result.made) {
      done = false;
      continue;
    }
    if (!result.met) continue;
    Pieces& pieces = result.outside;
    if (std::any_of(pieces.begin(), pieces.end(), [](const std::vector<P>& piece) {
          return piece.size() > static_cast<std::size_t>(kPieceSplitPoints);
        })) {
      if (!SplitToFit(pieces, kPieceSplitPoints)) {
        done = false;
        continue;
      }
    }
    // Slivers go; the first piece that counts takes B's place.
    std::vector<float> areas;
    for (const auto& piece : pieces) {
      areas.push_back(PieceAreaNearMin(g.poly, piece));
    }
    for (std::size_t k = pieces.size(); k-- > 0;) {
      if (areas[k] > kMinArea || (k == 0 && areas[k] >= kMinArea)) continue;
      pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(k));
      areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(k));
    }
    TExcaElementRec& target = g.excavation[static_cast<std::size_t>(j)];
    if (pieces.empty()) {
      const bool keep = g.PlanMode == 71 && ShareFor(target, A.cj()) <= -0.001f;
      if (!keep) {
        target.set_atri(-1);
        target.set_ptnum(0);
      }
      continue;
    }
    SetPoints(target, pieces[0]);
    if (grid) grid->Update(j, target);
    const TExcaElementRec cut = target;
    for (std::size_t k = 1; k < pieces.size(); ++k) {
      TExcaElementRec extra = cut;
      SetPoints(extra, pieces[k]);
      extra.set_name(CutToCp932Length(cut.name() + "*", exca_layout::kNameCap));
      g.excavation.push_back(extra);
      g.ExcaCount = static_cast<std::int32_t>(g.excavation.size());
      if (grid) grid->Update(g.ExcaCount - 1, g.excavation.back());
    }
  }
  return done;
}

}  // namespace

bool ResolveExcaOverlap(ExcavationGroup& g, int index) { return ResolveOverlap(g, index, nullptr); }

bool RecalcExcaOverlaps(ExcavationGroup& g, plan::PlanView* view) {
  bool finished = true, cut = true;
  if (g.ExcaComputed == 0) {
    if (view) view->ShowListProgress(g.ExcaCount);
    ExtentGrid grid(g.excavation);
    int steps = 0;
    for (int i = 0; i <= g.ExcaCount - 1 && i < static_cast<int>(g.excavation.size()) && steps < kMaxOverlapSteps;
         ++i, ++steps) {
      TExcaElementRec& e = g.excavation[static_cast<std::size_t>(i)];
      if (e.atri() != -1 && e.ptnum() > 0) {
        const float saved = e.Cdepth();
        const bool cutsAll = e.CPart() == kPartMass || e.CPart() == kPartBelow;
        if (cutsAll) e.set_Cdepth(kCuttingDepth);
        if (!ResolveOverlap(g, i, &grid)) cut = false;
        if (cutsAll) g.excavation[static_cast<std::size_t>(i)].set_Cdepth(RoundTo3(saved));
      }
      if (view) view->SetListProgress(i + 1);
      finished = i + 1 > g.ExcaCount - 1;
    }
    if (view) view->HideListProgress();
  }
  UpdateExcaTotal(g, view);
  return finished && cut;
}


std::string ExcaTotalCaption(float total) { return "根切総量 : " + FormatFixed2(total) + "m3"; }

struct AreaMemo {
  struct Entry {
    std::vector<float> points;
    float area = 0, fx = 0, fy = 0;
  };
  std::unordered_map<std::uint64_t, Entry> entries;
};

namespace {

// Outlines shorter than this are triangulated again: a lookup costs as much.
constexpr int kMemoPoints = 24;
constexpr std::size_t kMemoEntries = 4096;

// ExcaAreaOf, kept for an outline of many points while its points stay
// as they are.
float AreaOf(ExcavationGroup& g, const TExcaElementRec& e, float& fx, float& fy) {
  const int n = e.PointCountValid() ? e.ptnum() : 0;
  if (n < kMemoPoints) return ExcaAreaOf(g.poly, e, fx, fy);
  std::vector<float> points;
  points.reserve(static_cast<std::size_t>(2 * n));
  std::uint64_t key = 1469598103934665603ull;
  for (int i = 0; i < n; ++i)
    for (const float v : {e.x(i), e.y(i)}) {
      points.push_back(v);
      std::uint32_t bits;
      std::memcpy(&bits, &v, 4);
      key = (key ^ bits) * 1099511628211ull;
    }
  if (!g.areaMemo) g.areaMemo = std::make_shared<AreaMemo>();
  auto& entries = g.areaMemo->entries;
  if (auto at = entries.find(key); at != entries.end() && at->second.points == points) {
    fx = at->second.fx;
    fy = at->second.fy;
    return at->second.area;
  }
  const float area = ExcaAreaOf(g.poly, e, fx, fy);
  if (entries.size() >= kMemoEntries) entries.clear();
  entries[key] = {std::move(points), area, fx, fy};
  return area;
}

}  // namespace

float UpdateExcaTotal(ExcavationGroup& g, plan::PlanView* view) {
  // Summed in double: a single would drift once the total passes 8,192 m3.
  double total = 0;
  for (auto& e : g.excavation) {
    if (e.atri() == -1) continue;
    float fx = 0, fy = 0;
    const float area = AreaOf(g, e, fx, fy);
    e.set_FillX(fx);
    e.set_FillY(fy);
    e.set_areattl(area);
    if (e.CPart() == kPartStripping) continue;
    const float v = RoundTo3(-(RoundTo3(RoundTo3(e.Cdepth()) - RoundTo3(e.belowexca())) * RoundTo3(area)));
    if (v > 0) total = RoundTo3D(total) + RoundTo3(v);
  }
  g.ExcaTotal = static_cast<float>(RoundTo3D(total));
  if (view) view->SetLbListCaptionText(ExcaTotalCaption(g.ExcaTotal));
  return g.ExcaTotal;
}

}  // namespace mirn::excavation
