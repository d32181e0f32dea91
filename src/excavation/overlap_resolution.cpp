#include "excavation/overlap_resolution.h"

#include <cmath>

#include "core/number_format.h"
#include "excavation/clip_outline.h"
#include "platform/text.h"

namespace mirn::excavation {

using namespace clip;

namespace {

constexpr float kCuttingDepth = -100.0f;

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// The share of an element for mass excavation k (belowexca for 0).
float ShareFor(const TExcaElementRec& e, int k) {
  if (k <= 0) return e.belowexca();
  if (k > exca_layout::kMassShares) return 0;
  return e.belowexcaall(k - 1);
}

}  // namespace

void ResolveExcaOverlap(ExcavationGroup& g, int index) {
  if (index != kPreparedClip) {
    if (index < 0 || static_cast<std::size_t>(index) >= g.excavation.size()) return;
    g.ClipWorkA = g.excavation[static_cast<std::size_t>(index)];
  }
  const TExcaElementRec A = g.ClipWorkA;
  std::vector<P> aPts = PointsOf(A);
  if (aPts.size() < 3) return;
  MakeCounterclockwise(aPts);
  const int count = g.PlanMode == 707 ? std::min<int>(static_cast<int>(g.excaallpickup.size()), g.ExcaCount)
                                      : std::min<int>(g.ExcaCount, static_cast<int>(g.excavation.size()));
  for (int j = 0; j < count; ++j) {
    if (j == index) continue;
    g.ClipWorkB = g.excavation[static_cast<std::size_t>(j)];
    TExcaElementRec& B = g.ClipWorkB;
    if (B.atri() == -1 || B.CPart() == kPartMass || B.ptnum() <= 2) continue;
    if (A.Cdepth() > B.Cdepth()) continue;
    if (A.Cdepth() == B.Cdepth() && j < index) continue;
    if (A.CPart() == kPartMass && Contains(B.name(), "<")) continue;
    Outline a, b;
    a.v = aPts;
    b.v = PointsOf(B);
    MakeCounterclockwise(b.v);
    FindCrossings(a, b);
    InsertCrossings(a);
    InsertCrossings(b);
    if (a.size() > kWorkPolygonCapacity || b.size() > kWorkPolygonCapacity) continue;
    std::vector<std::vector<P>> pieces;
    bool whole = false;
    if (!TracePiecesOutside(g.poly, a, b, pieces, whole)) continue;
    TExcaElementRec& target = g.excavation[static_cast<std::size_t>(j)];
    const float firstArea = pieces.empty() ? 0.0f : PieceArea(g.poly, pieces[0]);
    if (whole || pieces.empty() || firstArea < kMinArea) {
      const bool keep = g.PlanMode == 71 && ShareFor(target, A.cj()) <= -0.001f;
      if (!keep) {
        target.set_atri(-1);
        target.set_ptnum(0);
      }
      continue;
    }
    if (pieces[0].size() > static_cast<std::size_t>(exca_layout::kMaxPoints)) continue;
    SetPoints(target, pieces[0]);
    const TExcaElementRec cut = target;
    for (std::size_t k = 1; k < pieces.size(); ++k) {
      if (pieces[k].size() > static_cast<std::size_t>(exca_layout::kMaxPoints)) continue;
      if (PieceArea(g.poly, pieces[k]) <= kMinArea) continue;
      TExcaElementRec extra = cut;
      SetPoints(extra, pieces[k]);
      extra.set_name(CutToCp932Length(cut.name() + "*", exca_layout::kNameCap));
      g.excavation.push_back(extra);
      g.ExcaCount = static_cast<std::int32_t>(g.excavation.size());
    }
  }
}

void RecalcExcaOverlaps(ExcavationGroup& g, plan::PlanView* view) {
  if (g.ExcaComputed == 0) {
    if (view) view->ShowListProgress(g.ExcaCount);
    int steps = 0;
    for (int i = 0; i <= g.ExcaCount - 1 && i < static_cast<int>(g.excavation.size()) && steps < kMaxOverlapSteps;
         ++i, ++steps) {
      TExcaElementRec& e = g.excavation[static_cast<std::size_t>(i)];
      if (e.atri() != -1 && e.ptnum() > 0) {
        const float saved = e.Cdepth();
        const bool cutsAll = e.CPart() == kPartMass || e.CPart() == kPartBelow;
        if (cutsAll) e.set_Cdepth(kCuttingDepth);
        ResolveExcaOverlap(g, i);
        if (cutsAll) g.excavation[static_cast<std::size_t>(i)].set_Cdepth(RoundTo3(saved));
      }
      if (view) view->SetListProgress(i + 1);
    }
    if (view) view->HideListProgress();
  }
  UpdateExcaTotal(g, view);
}

std::string ExcaTotalCaption(float total) { return "根切総量 : " + FormatFixed2(total) + "m3"; }

float UpdateExcaTotal(ExcavationGroup& g, plan::PlanView* view) {
  g.ExcaTotal = 0;
  for (auto& e : g.excavation) {
    if (e.atri() == -1) continue;
    float fx = 0, fy = 0;
    const float area = ExcaAreaOf(g.poly, e, fx, fy);
    e.set_FillX(fx);
    e.set_FillY(fy);
    e.set_areattl(area);
    if (e.CPart() == kPartStripping) continue;
    const float v = RoundTo3(-(RoundTo3(RoundTo3(e.Cdepth()) - RoundTo3(e.belowexca())) * RoundTo3(area)));
    if (v > 0) g.ExcaTotal = RoundTo3(g.ExcaTotal) + RoundTo3(v);
  }
  if (view) view->SetLbListCaptionText(ExcaTotalCaption(g.ExcaTotal));
  return g.ExcaTotal;
}

}  // namespace mirn::excavation
