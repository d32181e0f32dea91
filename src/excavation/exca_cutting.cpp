#include "excavation/exca_cutting.h"

#include <string>

#include "excavation/clip_outline.h"
#include "platform/text.h"

namespace mirn::excavation {

using namespace clip;

namespace {

std::vector<P> CuttingFrame(const ExcavationGroup& g) {
  std::vector<P> f;
  if (g.PlanMode == 44) {
    const auto b = static_cast<std::size_t>(g.CurBorder);
    const int n = std::min(g.BorderCount[b], kMaxBorderPoints);
    for (int i = 0; i < n; ++i) f.push_back({g.BorderX[b][static_cast<std::size_t>(i)], g.BorderY[b][static_cast<std::size_t>(i)]});
  } else if (g.PlanMode == 70 || g.PlanMode == 71) {
    const int n = std::min(g.PickPointCount, kMaxPickPoints);
    for (int i = 0; i < n; ++i) {
      const auto& p = g.PickPoints[static_cast<std::size_t>(i)];
      f.push_back({p.GetAt<float>(16), p.GetAt<float>(20)});
    }
  } else {
    f = PointsOf(g.ClipWorkA);
  }
  // A closed boundary repeats its first point.
  if (f.size() > 3 && Near(f.front(), f.back(), kSnap)) f.pop_back();
  return f;
}

// The number after the first ">#" of a name, -1 when none.
int CutOffNumber(const std::string& name) {
  const auto at = name.find(">#");
  if (at == std::string::npos || at + 2 >= name.size()) return -1;
  const char c = name[at + 2];
  return c >= '0' && c <= '9' ? c - '0' : -1;
}

}  // namespace

void SplitExcaByFrame(ExcavationGroup& g) {
  std::vector<P> frame = CuttingFrame(g);
  if (frame.size() < 3) return;
  MakeCounterclockwise(frame);
  const Extent frameExtent = ExtentOf(frame);
  const int next = g.MassExcaCount + 1;
  const int count = static_cast<int>(g.excavation.size());
  for (int i = 0; i < count; ++i) {
    if (g.excavation[static_cast<std::size_t>(i)].atri() == -1 || g.excavation[static_cast<std::size_t>(i)].ptnum() < 3)
      continue;
    if (Apart(frameExtent, ExtentOf(PointsOf(g.excavation[static_cast<std::size_t>(i)])))) continue;
    g.ClipWorkB = g.excavation[static_cast<std::size_t>(i)];
    const TExcaElementRec B = g.ClipWorkB;
    Outline a, b;
    a.v = frame;
    b.v = PointsOf(B);
    MakeCounterclockwise(b.v);
    FindCrossings(a, b);
    InsertCrossings(a);
    InsertCrossings(b);
    if (a.size() > kWorkPolygonCapacity || b.size() > kWorkPolygonCapacity) continue;
    TExcaElementRec& target = g.excavation[static_cast<std::size_t>(i)];
    if (g.PlanMode == 71 && B.name().find('>') != std::string::npos && CutOffNumber(B.name()) == next) {
      std::vector<std::vector<P>> outside;
      bool whole = false;
      Outline a2 = a, b2 = b;
      if (TracePiecesOutside(g.poly, a2, b2, outside, whole) && !outside.empty() && !whole &&
          outside[0].size() <= static_cast<std::size_t>(exca_layout::kMaxPoints)) {
        SetPoints(target, outside[0]);
      }
      continue;
    }
    std::vector<std::vector<P>> inside, outside;
    {
      Outline a1 = a, b1 = b;
      if (!TracePiecesInside(g.poly, a1, b1, inside)) continue;
    }
    if (g.PlanMode == 70) {
      bool whole = false;
      Outline a2 = a, b2 = b;
      TracePiecesOutside(g.poly, a2, b2, outside, whole);
    }
    if (inside.empty()) continue;  // the first pass did not close: B keeps its outline
    const float firstArea = PieceArea(g.poly, inside[0]);
    if (firstArea < kMinArea) {
      target.set_atri(-1);
      target.set_ptnum(0);
    } else if (inside[0].size() <= static_cast<std::size_t>(exca_layout::kMaxPoints)) {
      SetPoints(target, inside[0]);
    }
    auto append = [&](const std::vector<P>& piece, const std::string& name) {
      if (piece.size() > static_cast<std::size_t>(exca_layout::kMaxPoints)) return;
      if (PieceArea(g.poly, piece) <= kMinArea) return;
      TExcaElementRec extra = B;
      SetPoints(extra, piece);
      extra.set_name(CutToCp932Length(name, exca_layout::kNameCap));
      g.excavation.push_back(extra);
      g.ExcaCount = static_cast<std::int32_t>(g.excavation.size());
    };
    for (std::size_t k = 1; k < inside.size(); ++k) append(inside[k], B.name() + "*");
    for (const auto& piece : outside) append(piece, B.name() + ">#" + std::to_string(next));
  }
}

}  // namespace mirn::excavation
