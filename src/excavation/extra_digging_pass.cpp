#include "excavation/extra_digging_pass.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "excavation/exca_frames.h"
#include "geometry/geometry.h"
#include "platform/text.h"

namespace mirn::excavation {

namespace {

bool Contains(const std::string& s, const std::string& part) { return !part.empty() && s.find(part) != std::string::npos; }

// The deeper of two bottoms already dug (negative downwards, 0 for none): at
// a point under several mass excavations only the deepest has dug the
// ground, their depths do not add up.
float Deeper(float a, float b) { return a == 0 || b == 0 ? a + b : std::min(a, b); }

// The ground dug already over an element: the deepest of its shares.
float DeepestShare(const TExcaElementRec& e) {
  float d = 0;
  for (int k = 0; k < exca_layout::kMassShares; ++k) d = Deeper(d, e.belowexcaall(k));
  return d;
}

bool HasTag(const std::string& name) { return Contains(name, "<#") || Contains(name, ">#"); }

// The share of e for mass excavation k (belowexca for 0).
float ShareFor(const TExcaElementRec& e, int k) {
  if (k <= 0) return e.belowexca();
  if (k > exca_layout::kMassShares) return 0;
  return e.belowexcaall(k - 1);
}

// The member an element belongs to: its name up to a mass tag or a "*".
std::string MemberName(const std::string& name) {
  const std::string base = BaseName(name);
  return base.substr(0, base.find('*'));
}

bool SameMember(const TExcaElementRec& a, const TExcaElementRec& b) {
  return a.CPart() == b.CPart() && a.ci() == b.ci() && a.cj() == b.cj() && MemberName(a.name()) == MemberName(b.name());
}

// The depth of e's member as the floor showed it (a D調整 depth kept): that
// of its first counted element in `shown`, else e's own.
float ShownDepth(const std::vector<TExcaElementRec>& shown, const TExcaElementRec& e) {
  for (const auto& r : shown)
    if (r.atri() != -1 && r.ptnum() > 2 && r.ck() == e.ck() && SameMember(r, e)) return r.Cdepth();
  return e.Cdepth();
}

// The edge of `list` that the picked side's element index and vertex name,
// or false.
bool PickedEdge(const std::vector<TExcaElementRec>& list, const TPickPointRec& pp, TFloatSegment& edge) {
  const std::int32_t src = pp.GetAt<std::int32_t>(8), v = pp.GetAt<std::int32_t>(12);
  if (src < 0 || static_cast<std::size_t>(src) >= list.size()) return false;
  const TExcaElementRec& se = list[static_cast<std::size_t>(src)];
  if (v < 0 || v >= se.ptnum()) return false;
  const int w = v + 1 == se.ptnum() ? 0 : v + 1;
  edge = {se.x(v), se.y(v), se.x(w), se.y(w)};
  return true;
}

// The picked edge found again on its member's outline in the current list:
// of the edges running the same way, one alongside it before one beyond
// its ends, then the nearest; the picked edge itself when the member has
// none.
TFloatSegment MemberEdge(const ExcavationGroup& g, const TExcaElementRec& picked, const TFloatSegment& edge) {
  const double dx = edge.X2 - edge.X1, dy = edge.Y2 - edge.Y1, len = std::hypot(dx, dy);
  if (len <= 0) return edge;
  const double ux = dx / len, uy = dy / len;
  TFloatSegment best = edge;
  bool found = false, bestAlong = false;
  double bestDist = 0;
  for (const auto& e : g.excavation) {
    if (e.ptnum() < 3 || e.atri() == -1 || !SameMember(e, picked)) continue;
    for (int v = 0; v < e.ptnum(); ++v) {
      const int w = v + 1 == e.ptnum() ? 0 : v + 1;
      const double ex = e.x(w) - e.x(v), ey = e.y(w) - e.y(v), el = std::hypot(ex, ey);
      if (el <= 0 || (ex * ux + ey * uy) / el < 1 - 1e-6) continue;
      const double ax = e.x(v) - edge.X1, ay = e.y(v) - edge.Y1;
      const double from = ax * ux + ay * uy, to = from + el;
      const bool along = to > 0 && from < len;
      const double dist = std::fabs(ax * uy - ay * ux);
      if (found && (bestAlong && !along)) continue;
      if (found && bestAlong == along && dist >= bestDist) continue;
      best = {e.x(v), e.y(v), e.x(w), e.y(w)};
      found = true, bestAlong = along, bestDist = dist;
    }
  }
  return best;
}

}  // namespace

int NumberAfter(const std::string& name, const std::string& tag) {
  const auto at = name.find(tag);
  if (at == std::string::npos) return 0;
  int k = 0;
  for (std::size_t i = at + tag.size(); i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
    k = k * 10 + (name[i] - '0');
    if (k > 999) break;  // no share has such a number
  }
  return k;
}

std::string BaseName(const std::string& name) {
  auto at = name.find(">#");
  if (at == std::string::npos) at = name.find("<#");
  return at == std::string::npos ? name : name.substr(0, at);
}

std::string OwnerName(const std::string& name) {
  const std::string base = BaseName(name);
  return base.substr(0, base.find('*'));
}

void ApplyExtraDigging(ExcavationGroup& g, RegisterGroup& reg, TFormula& formula, WideningReport& report) {
  for (auto& e : g.excavation) {
    if (g.MassExcaCount >= 0 && g.MassExcaCount < exca_layout::kMassShares) e.set_belowexcaall(g.MassExcaCount, e.belowexca());
    e.set_belowexca(DeepestShare(e));
    // A mass excavation is not swallowed by itself; a frame from below is
    // ground dug already, never taken up by a mass excavation.
    if (e.CPart() == kPartMass || e.CPart() == kPartBelow) continue;
    const bool tagged = HasTag(e.name());
    for (const auto& p : g.excaallpickup) {
      if (p.CPart() != kPartMass) continue;
      const int k = NumberAfter(p.name(), "#");
      if (!ElementInside(g.poly, e, p)) continue;
      if (k >= 1 && k <= exca_layout::kMassShares) e.set_belowexcaall(k - 1, p.Cdepth());
      e.set_belowexca(DeepestShare(e));
      if (!tagged) {
        e.set_atri(kSwallowed);
      } else {
        for (auto& q : g.excaallpickup) {
          if (Contains(q.name(), "<#" + std::to_string(k)) && BaseName(q.name()) == BaseName(e.name()) &&
              q.ci() == e.ci() && q.cj() == e.cj() && q.CPart() == e.CPart())
            q.set_atri(kSwallowed);
        }
      }
    }
  }
  auto swallowed = [](const TExcaElementRec& e) { return e.atri() == kSwallowed; };
  g.excaallpickup.erase(std::remove_if(g.excaallpickup.begin(), g.excaallpickup.end(), swallowed), g.excaallpickup.end());
  if (!g.MassEdgeLists.empty()) {
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < g.excavation.size(); ++i)
      if (!swallowed(g.excavation[i])) kept.push_back(i < g.MassEdgeLists.size() ? g.MassEdgeLists[i] : std::string());
    g.MassEdgeLists = kept;
  }
  g.excavation.erase(std::remove_if(g.excavation.begin(), g.excavation.end(), swallowed), g.excavation.end());
  g.ExcaCount = static_cast<std::int32_t>(g.excavation.size());

  // The snapshot's members by plan item, in list order, with their base names.
  std::map<std::pair<std::int32_t, std::int32_t>, std::vector<std::size_t>> rsvByItem;
  std::vector<std::string> rsvBase(g.excavationrsv.size());
  for (std::size_t j = 0; j < g.excavationrsv.size(); ++j) {
    const TExcaElementRec& r = g.excavationrsv[j];
    if (r.CPart() >= 10) continue;
    rsvByItem[{r.ci(), r.cj()}].push_back(j);
    rsvBase[j] = BaseName(r.name());
  }
  // A frame split round a courtyard appends its other pieces, widened already.
  const int count = g.ExcaCount;
  for (int i = 0; i < count; ++i) {
    TExcaElementRec& e = g.excavation[static_cast<std::size_t>(i)];
    const std::string name = e.name();
    const std::string key = g.PlanMode == 70 ? "<#" + std::to_string(g.MassExcaCount + 1) : name.substr(0, name.empty() ? 0 : 1);
    if (e.CPart() < 10 && e.ptnum() > 2 && Contains(name, key)) {
      if (g.PlanMode == 70) e.set_Cdepth(ShownDepth(g.excavationrsv, e));
      CalcYoboriWidth(g, reg, formula, i, e.Cdepth() - DeepestShare(e), report);
      continue;
    }
    const TExcaElementRec* twin = nullptr;
    const TExcaElementRec* dropped = nullptr;
    static const std::vector<std::size_t> kNone;
    const auto item = rsvByItem.find({e.ci(), e.cj()});
    const std::vector<std::size_t>& sameItem = item == rsvByItem.end() ? kNone : item->second;
    const std::string base = BaseName(name);
    for (const std::size_t j : sameItem) {
      const TExcaElementRec& r = g.excavationrsv[j];
      if (rsvBase[j] != base) continue;
      if (r.ptnum() <= 2) {
        // Taken wholly into a deeper frame (a free frame, say) on the floor shown.
        if (!dropped && r.atri() == -1 && r.ptnum() == 0 && !Contains(r.name(), "<#")) dropped = &r;
        continue;
      }
      if (Contains(r.name(), "<#")) {
        const int k = NumberAfter(r.name(), "<#");
        if (!(ShareFor(e, k) < 0)) continue;
      }
      twin = &r;
      break;
    }
    // A new mass excavation leaves a member outside it as the floor showed it.
    if (!twin && g.PlanMode == 70) twin = dropped;
    if (twin) {
      e = *twin;
      e.set_name(name);
    }
  }
  if (g.PlanMode == 70 && g.YoboriRedoChoice == kMassSlope) {
    // The sides were picked on the floor as shown, the snapshot.
    WidenMassFrame(g, g.excavationrsv);
    for (auto& e : g.excavation) e.set_con(0);
  }
}

namespace {

// Element s takes its body outline from KutaiList (the first with the same
// part code, ci, cj, ck and name up to "<#") and is widened afresh. False,
// nothing changed, without a body outline.
bool WidenFromBody(ExcavationGroup& g, RegisterGroup& reg, TFormula& formula, int s, WideningReport& report) {
  TExcaElementRec& e = g.excavation[static_cast<std::size_t>(s)];
  const auto upTo = [](const std::string& n) { return n.substr(0, n.find("<#")); };
  for (const auto& b : g.KutaiList) {
    if (b.CPart() != e.CPart() || b.ci() != e.ci() || b.cj() != e.cj() || b.ck() != e.ck() ||
        upTo(b.name()) != upTo(e.name()))
      continue;
    const int n = b.PointCountValid() ? b.ptnum() : 0;
    for (int v = 0; v < n; ++v) e.set_point(v, b.x(v), b.y(v));
    e.set_ptnum(n);
    e.set_areattl(b.areattl());
    e.set_FillX(b.FillX());
    e.set_FillY(b.FillY());
    CalcYoboriWidth(g, reg, formula, s, e.Cdepth() - e.belowexca(), report);
    return true;
  }
  return false;
}

}  // namespace

void RedoExtraDigging(ExcavationGroup& g, RegisterGroup& reg, TFormula& formula, WideningReport& report) {
  for (int k = 0; k < g.SelCount && k < static_cast<int>(g.SelElemIdx.size()); ++k) {
    const int s = g.SelElemIdx[static_cast<std::size_t>(k)];
    if (s < 0 || s >= static_cast<int>(g.excavation.size())) continue;
    WidenFromBody(g, reg, formula, s, report);
  }
}

std::vector<TExcaElementRec> OwnFrame(ExcavationGroup& g, RegisterGroup& reg, TFormula& formula,
                                      const TExcaElementRec& e, WideningReport& report) {
  const std::size_t at = g.excavation.size(), edges = g.MassEdgeLists.size();
  const std::int32_t count = g.ExcaCount;
  TExcaElementRec work = e;
  work.set_con(0);
  g.excavation.push_back(work);
  std::vector<TExcaElementRec> frame;
  if (WidenFromBody(g, reg, formula, static_cast<int>(at), report))
    frame.assign(g.excavation.begin() + static_cast<std::ptrdiff_t>(at), g.excavation.end());
  g.excavation.resize(at);
  if (g.MassEdgeLists.size() > edges) g.MassEdgeLists.resize(edges);
  g.ExcaCount = count;
  return frame;
}

void MarkMassExcaMembers(ExcavationGroup& g) { MarkMassExcaMembers(g, g.excavation); }

void MarkMassExcaMembers(ExcavationGroup& g, const std::vector<TExcaElementRec>& pickedOn) {
  const int n = std::min(g.PickPointCount, kMaxPickPoints);
  if (n < 3) return;
  TExcaElementRec frame;
  frame.set_ptnum(n);
  for (int i = 0; i < n; ++i) {
    const auto& p = g.PickPoints[static_cast<std::size_t>(i)];
    frame.set_point(i, p.GetAt<float>(16), p.GetAt<float>(20));
  }
  const int k = g.MassExcaCount + 1;
  // 法面掘 sets the listed sides back to the standard width: only the sides
  // of this mass excavation are listed.
  if (g.PlanMode == 70 && g.YoboriRedoChoice == kMassSlope) g.MassEdgeLists.clear();
  if (g.MassEdgeLists.size() < g.excavation.size()) g.MassEdgeLists.resize(g.excavation.size());
  SharedGeometryState& st = SharedGeometry();
  // Each side's edge on its member as the floor is now made.
  std::vector<std::optional<TFloatSegment>> sides(static_cast<std::size_t>(n));
  for (int j = 0; j < n; ++j) {
    const auto& pp = g.PickPoints[static_cast<std::size_t>(j)];
    TFloatSegment edge{};
    if (!PickedEdge(pickedOn, pp, edge)) continue;
    const auto& member = pickedOn[static_cast<std::size_t>(pp.GetAt<std::int32_t>(8))];
    sides[static_cast<std::size_t>(j)] = &pickedOn == &g.excavation ? edge : MemberEdge(g, member, edge);
  }
  for (std::size_t ei = 0; ei < g.excavation.size(); ++ei) {
    TExcaElementRec& e = g.excavation[ei];
    if (e.ptnum() <= 0 || e.CPart() == kPartBelow || !ElementInside(g.poly, e, frame)) continue;
    e.set_name(CutToCp932Length(e.name() + "<#" + std::to_string(k), exca_layout::kNameCap));
    e.set_belowexca(Deeper(e.belowexca(), g.MassExcaDepth));
    for (int j = 0; j < n; ++j) {
      if (!sides[static_cast<std::size_t>(j)]) continue;
      const TFloatSegment& s = *sides[static_cast<std::size_t>(j)];
      const float len = std::hypot(s.X2 - s.X1, s.Y2 - s.Y1);
      st.ExtendLength = 100 * len;
      ExtendSegmentAlong(s.X1, s.Y1, s.X2, s.Y2, 100 * len);
      const TFloatSegment L{st.ExtPointAX, st.ExtPointAY, st.ExtPointBX, st.ExtPointBY};
      std::vector<int> hits;
      for (int t = 0; t < e.ptnum(); ++t) {
        const float x = e.x(t), y = e.y(t);
        TFloatPoint p;
        st.IntersectMode = kIntersectDefault;
        bool hit = SegmentIntersection({x - 0.005f, y, x + 0.005f, y}, L, p);
        st.IntersectMode = kIntersectDefault;
        if (!hit) hit = SegmentIntersection({x, y - 0.005f, x, y + 0.005f}, L, p);
        st.IntersectMode = kIntersectDefault;
        if (hit) hits.push_back(t);
      }
      if (hits.size() != 2) continue;
      const int a = hits[0], b = hits[1];
      int edge = -1;
      if (b == a + 1) edge = a;
      else if (a == 0 && b == e.ptnum() - 1) edge = b;
      if (edge < 0) continue;
      std::string& list = g.MassEdgeLists[ei];
      const std::string digits = std::string(1, static_cast<char>('0' + edge / 10 % 10)) + static_cast<char>('0' + edge % 10);
      bool listed = false;
      for (std::size_t at = 0; at + 1 < list.size(); at += 2) listed = listed || list.compare(at, 2, digits) == 0;
      if (listed || list.size() + 2 > kMassEdgeListCap) continue;
      list += digits;
      e.set_con(e.con() + 1);
    }
  }
}

void RestoreUnbuiltRecords(ExcavationGroup& g) {
  const std::string inside = "<#" + std::to_string(g.MassExcaCount + 1);
  const std::size_t made = g.excavation.size();
  for (const auto& r : g.excavationrsv) {
    const std::string name = r.name();
    if (Contains(name, "#") || Contains(name, "下階") || r.CPart() == kPartMass) continue;
    if (r.CPart() < 10) {
      if (!Contains(name, "*")) continue;  // its member is made again
      bool in = false, out = false;
      for (std::size_t i = 0; i < made; ++i) {
        const TExcaElementRec& e = g.excavation[i];
        if (e.atri() == -1 || e.ptnum() < 3 || !SameMember(e, r)) continue;
        (Contains(e.name(), inside) ? in : out) = true;
      }
      if (in && !out) continue;  // the member lies wholly inside
    }
    g.excavation.push_back(r);
  }
  g.ListResized();
}

}  // namespace mirn::excavation
