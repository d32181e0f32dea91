#include "excavation/exca_cutting.h"

#include <string>

#include "excavation/clip_outline.h"
#include "excavation/outline_cuts.h"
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

bool SplitExcaByFrame(ExcavationGroup& g) {
  std::vector<P> frame = CuttingFrame(g);
  if (frame.size() < 3) return true;
  MakeCounterclockwise(frame);
  const Extent frameExtent = ExtentOf(frame);
  const int next = g.MassExcaCount + 1;
  // An element without this mass excavation's tag lay outside the frame as
  // picked (a neighbour's frame, say, that reaches in past a notch, or one
  // that 法面掘 has widened the frame over since the first cut) and keeps its
  // outline here; the overlaps take the frame's area out of it.
  const bool secondCut = g.PlanMode == 71;
  const std::string inside = "<#" + std::to_string(next);
  const int count = static_cast<int>(g.excavation.size());
  bool done = true;
  for (int i = 0; i < count; ++i) {
    if (g.excavation[static_cast<std::size_t>(i)].atri() == -1 || g.excavation[static_cast<std::size_t>(i)].ptnum() < 3)
      continue;
    if (Apart(frameExtent, ExtentOf(PointsOf(g.excavation[static_cast<std::size_t>(i)])))) continue;
    if (secondCut) {
      const std::string name = g.excavation[static_cast<std::size_t>(i)].name();
      if (name.find(inside) == std::string::npos && CutOffNumber(name) != next) continue;
    }
    g.ClipWorkB = g.excavation[static_cast<std::size_t>(i)];
    const TExcaElementRec B = g.ClipWorkB;
    std::vector<P> b = PointsOf(B);
    MakeCounterclockwise(b);
    Cut cut = CutOutline(b, frame, true);
    if (!cut.made || !SplitToFit(cut.inside, exca_layout::kMaxPoints) ||
        !SplitToFit(cut.outside, exca_layout::kMaxPoints)) {
      done = false;
      continue;
    }
    if (!cut.met) continue;  // apart from the frame: B stays as it is
    TExcaElementRec& target = g.excavation[static_cast<std::size_t>(i)];
    auto append = [&](const std::vector<P>& piece, const std::string& name) {
      TExcaElementRec extra = B;
      SetPoints(extra, piece);
      extra.set_name(CutToCp932Length(name, exca_layout::kNameCap));
      g.excavation.push_back(extra);
      g.ExcaCount = static_cast<std::int32_t>(g.excavation.size());
    };
    const auto counts = [&](const std::vector<P>& piece) { return PieceArea(g.poly, piece) > kMinArea; };
    if (cut.whole) {
      // Wholly inside the frame: B stays as it is unless it is a sliver.
      if (PieceArea(g.poly, b) < kMinArea) {
        target.set_atri(-1);
        target.set_ptnum(0);
      }
      continue;
    }
    if (g.PlanMode == 71 && B.name().find('>') != std::string::npos && CutOffNumber(B.name()) == next) {
      // A piece cut off outside an earlier frame loses what lies inside this one.
      if (!cut.outside.empty()) SetPoints(target, cut.outside[0]);
      for (std::size_t k = 1; k < cut.outside.size(); ++k)
        if (counts(cut.outside[k])) append(cut.outside[k], B.name() + "*");
      continue;
    }
    // Slivers go; the first piece inside that counts takes B's place.
    std::erase_if(cut.inside, [&](const std::vector<P>& piece) { return !counts(piece); });
    if (cut.inside.empty()) {
      target.set_atri(-1);
      target.set_ptnum(0);
    } else {
      SetPoints(target, cut.inside[0]);
    }
    for (std::size_t k = 1; k < cut.inside.size(); ++k) append(cut.inside[k], B.name() + "*");
    if (g.PlanMode == 70)
      for (const auto& piece : cut.outside)
        if (counts(piece)) append(piece, B.name() + ">#" + std::to_string(next));
  }
  return done;
}

}  // namespace mirn::excavation
