#include "excavation/depth_settling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "excavation/clip_outline.h"
#include "excavation/exca_frames.h"
#include "excavation/extra_digging_pass.h"
#include "excavation/outline_cuts.h"
#include "excavation/overlap_resolution.h"
#include "platform/text.h"

namespace mirn::excavation {

using namespace clip;

namespace {

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

bool SettlesAsMass(const TExcaElementRec& e) { return e.CPart() == kPartMass && e.atri() != -1 && e.ptnum() > 2; }

std::vector<P> CounterclockwisePointsOf(const TExcaElementRec& e) {
  std::vector<P> pts = PointsOf(e);
  MakeCounterclockwise(pts);
  return pts;
}

// A part of a mass excavation: its outline and the bottom of the deepest
// shallower mass excavation over it (0 when none).
struct MassPart {
  std::vector<P> pts;
  float below = 0;
};

// The parts of `parts` under outline `a` take the bottom `level` where it lies
// deeper than theirs. False when a part could not be cut.
bool PartsUnder(std::vector<MassPart>& parts, const std::vector<P>& a, float level) {
  std::vector<MassPart> next;
  for (MassPart& part : parts) {
    if (!(level < part.below)) {
      next.push_back(std::move(part));
      continue;
    }
    Cut cut = CutOutline(part.pts, a, true);
    if (!cut.made) return false;
    if (!cut.met) {
      next.push_back(std::move(part));
      continue;
    }
    if (cut.whole) {
      part.below = level;
      next.push_back(std::move(part));
      continue;
    }
    if (!SplitToFit(cut.outside, exca_layout::kMaxPoints) || !SplitToFit(cut.inside, exca_layout::kMaxPoints))
      return false;
    for (auto& pts : cut.outside) next.push_back({std::move(pts), part.below});
    for (auto& pts : cut.inside) next.push_back({std::move(pts), level});
  }
  parts = std::move(next);
  return true;
}

// A sliver: 0.01 m2 or less.
bool Sliver(PolygonWork& w, const std::vector<P>& pts) {
  return PieceAreaNearMin(w, pts) <= kMinArea;
}

// Slivers go.
void DropSlivers(PolygonWork& w, std::vector<MassPart>& parts) {
  std::erase_if(parts, [&](const MassPart& part) { return Sliver(w, part.pts); });
}

// Element e takes the first part, copies named e's name + "*" the others.
void PlaceParts(ExcavationGroup& g, std::size_t at, const std::vector<MassPart>& parts,
                std::vector<TExcaElementRec>& extra) {
  TExcaElementRec& e = g.excavation[at];
  SetPoints(e, parts[0].pts);
  e.set_belowexca(parts[0].below);
  for (std::size_t k = 1; k < parts.size(); ++k) {
    TExcaElementRec piece = e;
    SetPoints(piece, parts[k].pts);
    piece.set_belowexca(parts[k].below);
    piece.set_name(CutToCp932Length(e.name() + "*", exca_layout::kNameCap));
    extra.push_back(piece);
  }
}


// Free frame e cut into `parts` by mass excavations (a part's `below` other
// than `below` lies under one). A part under one shallower than the frame
// counts below its bottom as base name + "<#k", k = numberOf(part); a part
// under one as deep or deeper is taken in. Outside parts come first, as e and
// "*" copies; the records after e go to `extra`. With nothing left e goes.
template <class NumberOf>
void PlaceFrameParts(TExcaElementRec& e, const std::vector<MassPart>& parts, float below, NumberOf numberOf,
                     std::vector<TExcaElementRec>& extra) {
  const TExcaElementRec whole = e;
  std::vector<TExcaElementRec> placed;
  for (const MassPart& part : parts) {
    const bool under = part.below != below;
    if (under && !(whole.Cdepth() < part.below)) continue;  // taken in
    TExcaElementRec r = whole;
    SetPoints(r, part.pts);
    if (under) {
      const int k = numberOf(part);
      r.set_name(CutToCp932Length(BaseName(whole.name()) + "<#" + std::to_string(k), exca_layout::kNameCap));
      r.set_belowexca(part.below);
      if (k >= 1 && k <= exca_layout::kMassShares) r.set_belowexcaall(k - 1, part.below);
    } else if (!placed.empty()) {
      r.set_name(CutToCp932Length(whole.name() + "*", exca_layout::kNameCap));
    }
    placed.push_back(r);
  }
  if (placed.empty()) {
    e.set_atri(-1);
    e.set_ptnum(0);
    return;
  }
  e = placed[0];
  extra.insert(extra.end(), placed.begin() + 1, placed.end());
}
}  // namespace

bool SettleMassOverlaps(ExcavationGroup& g, std::size_t added) {
  if (added >= g.excavation.size() || !SettlesAsMass(g.excavation[added])) return true;
  const TExcaElementRec made = g.excavation[added];
  const std::vector<P> madePts = CounterclockwisePointsOf(made);
  const Extent madeExtent = ExtentOf(madePts);
  const float madeLevel = made.Cdepth();
  std::vector<std::pair<std::size_t, std::vector<MassPart>>> changed;
  std::vector<MassPart> madeParts{{madePts, made.belowexca()}};
  for (std::size_t j = 0; j < g.excavation.size(); ++j) {
    const TExcaElementRec& e = g.excavation[j];
    if (j == added || !SettlesAsMass(e)) continue;
    std::vector<P> pts = CounterclockwisePointsOf(e);
    if (Apart(madeExtent, ExtentOf(pts))) continue;
    if (e.Cdepth() < madeLevel) {
      // Deeper than the new one: its part under it counts from its bottom.
      std::vector<MassPart> parts{{pts, e.belowexca()}};
      if (!PartsUnder(parts, madePts, madeLevel)) return false;
      DropSlivers(g.poly, parts);
      if (parts.empty()) continue;
      if (parts.size() > 1 || parts[0].below != e.belowexca()) changed.emplace_back(j, std::move(parts));
    } else if (!PartsUnder(madeParts, pts, e.Cdepth())) {
      // Of equal bottoms the earlier one keeps the ground.
      return false;
    }
  }
  DropSlivers(g.poly, madeParts);
  std::vector<MassPart> adding;
  for (auto& part : madeParts)
    if (part.below > madeLevel) adding.push_back(std::move(part));
  // Neither cut nor under another: it stays as made.
  const bool asMade = madeParts.size() == 1 && adding.size() == 1 && adding[0].below == made.belowexca();
  // Wholly under others as deep: it stays whole and adds nothing.
  if (adding.empty()) adding.push_back({madePts, madeLevel});
  std::vector<TExcaElementRec> extra;
  for (const auto& [j, parts] : changed) PlaceParts(g, j, parts, extra);
  if (!asMade) PlaceParts(g, added, adding, extra);
  g.excavation.insert(g.excavation.end(), extra.begin(), extra.end());
  g.ExcaCount = static_cast<std::int32_t>(g.excavation.size());
  return true;
}

bool KeepFramesUnderMass(ExcavationGroup& g, std::size_t mass) {
  if (mass >= g.excavation.size() || !SettlesAsMass(g.excavation[mass])) return true;
  const auto isKeptPart = [](const TExcaElementRec& e) {
    return e.CPart() == kPartExtraFrame && Contains(e.name(), "<#");
  };
  for (const auto& p : g.excaallpickup)
    if (isKeptPart(p)) g.excavation.push_back(p);
  std::erase_if(g.excaallpickup, isKeptPart);
  const TExcaElementRec made = g.excavation[mass];
  const std::vector<P> madePts = CounterclockwisePointsOf(made);
  const Extent madeExtent = ExtentOf(madePts);
  const float level = made.Cdepth();
  const int k = g.MassExcaCount + 1;
  std::vector<TExcaElementRec> extra;
  for (std::size_t j = 0; j < g.excavation.size(); ++j) {
    TExcaElementRec& e = g.excavation[j];
    if (e.CPart() != kPartExtraFrame || e.atri() == -1 || e.ptnum() <= 2) continue;
    const bool deeper = e.Cdepth() < level;
    // A shallower frame not yet kept under another is the overlap pass's.
    if (!deeper && !isKeptPart(e)) continue;
    std::vector<P> pts = CounterclockwisePointsOf(e);
    if (Apart(madeExtent, ExtentOf(pts))) continue;
    const float below = e.belowexca();
    std::vector<MassPart> parts{{pts, below}};
    if (!PartsUnder(parts, madePts, level)) return false;
    DropSlivers(g.poly, parts);
    if (parts.empty() || (parts.size() == 1 && parts[0].below == below)) continue;
    // A part under it has `below` = its bottom `level`.
    PlaceFrameParts(e, parts, below, [k](const MassPart&) { return k; }, extra);
  }
  g.excavation.insert(g.excavation.end(), extra.begin(), extra.end());
  g.ListResized();
  return true;
}

namespace {

// A point inside the outline: its fill point.
P InnerPoint(PolygonWork& w, const std::vector<P>& pts) {
  TExcaElementRec r;
  SetPoints(r, pts);
  float x = 0, y = 0;
  ExcaAreaOf(w, r, x, y);
  return {x, y};
}

// Whether frame `m` holds point p.
bool Holds(PolygonWork& w, const TExcaElementRec& m, P p) {
  TExcaElementRec at;
  at.set_ptnum(1);
  at.set_point(0, p.x, p.y);
  return ElementInside(w, at, m);
}

}  // namespace

bool KeepFrameUnderMasses(ExcavationGroup& g, std::size_t frame) {
  if (frame >= g.excavation.size()) return true;
  const TExcaElementRec whole = g.excavation[frame];
  if (whole.CPart() != kPartExtraFrame || whole.atri() == -1 || whole.ptnum() <= 2) return true;
  std::vector<P> pts = CounterclockwisePointsOf(whole);
  const Extent extent = ExtentOf(pts);
  const float below = whole.belowexca(), depth = whole.Cdepth();
  std::vector<MassPart> parts{{pts, below}};
  std::vector<std::size_t> masses;
  bool shallower = false;
  for (std::size_t j = 0; j < g.excavation.size(); ++j) {
    const TExcaElementRec& m = g.excavation[j];
    if (j == frame || !SettlesAsMass(m)) continue;
    const std::vector<P> mPts = CounterclockwisePointsOf(m);
    if (Apart(extent, ExtentOf(mPts))) continue;
    if (!PartsUnder(parts, mPts, m.Cdepth())) return false;
    masses.push_back(j);
    shallower = shallower || m.Cdepth() > depth;
  }
  // Under no shallower one: the overlap pass takes it in or leaves it.
  if (!shallower) return true;
  DropSlivers(g.poly, parts);
  // The mass excavation whose bottom a part counts below: the earliest of
  // that bottom whose frame holds it.
  const auto numberOf = [&](const MassPart& part) {
    const P inner = InnerPoint(g.poly, part.pts);
    int k = 0;
    for (const std::size_t j : masses) {
      const TExcaElementRec& m = g.excavation[j];
      const int n = NumberAfter(m.name(), "#");
      if (m.Cdepth() == part.below && (k == 0 || n < k) && Holds(g.poly, m, inner)) k = n;
    }
    return k;
  };
  std::vector<TExcaElementRec> extra;
  PlaceFrameParts(g.excavation[frame], parts, below, numberOf, extra);
  g.excavation.insert(g.excavation.end(), extra.begin(), extra.end());
  g.ListResized();
  return true;
}

namespace {

// The pieces of one mass excavation.
struct Pit {
  float depth = 0;
  std::vector<std::size_t> at;       // its elements, in list order
  std::vector<std::vector<P>> pts;   // their outlines, counterclockwise
  std::vector<TExcaElementRec> was;  // as they were
};

bool Overlaps(const Pit& a, const Pit& b) {
  for (const auto& p : a.pts)
    for (const auto& q : b.pts)
      if (!Apart(ExtentOf(p), ExtentOf(q))) return true;
  return false;
}

bool GiveBackGround(ExcavationGroup& g, const std::vector<std::vector<P>>& outlines);

bool SamePoints(const std::vector<P>& a, const std::vector<P>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](P p, P q) {
           return p.x == q.x && p.y == q.y;
         });
}

}  // namespace

bool SettleMassDepth(ExcavationGroup& g, int number, float depth, bool giveBack) {
  std::map<int, Pit> pits;
  for (std::size_t j = 0; j < g.excavation.size(); ++j) {
    const TExcaElementRec& e = g.excavation[j];
    if (!SettlesAsMass(e)) continue;
    Pit& pit = pits[NumberAfter(e.name(), "#")];
    pit.depth = e.Cdepth();
    pit.at.push_back(j);
    pit.pts.push_back(CounterclockwisePointsOf(e));
    pit.was.push_back(e);
  }
  const auto found = pits.find(number);
  if (found == pits.end()) return true;
  Pit& changed = found->second;
  // Made shallower, it gives ground back to the 追加 it took in.
  const bool givesBack = giveBack && depth > changed.depth && !g.ExtraOutlines.empty();
  const std::vector<TExcaElementRec> was = givesBack ? g.excavation : std::vector<TExcaElementRec>{};
  changed.depth = depth;

  // Each mass excavation sharing ground with it, piece by piece: its parts
  // under shallower ones, or under earlier ones as deep.
  struct Settled {
    Pit* pit;
    std::vector<std::vector<MassPart>> parts;  // per piece
  };
  std::vector<Settled> settled;
  for (auto& [n, pit] : pits) {
    if (&pit != &changed && !Overlaps(pit, changed)) continue;
    Settled s{&pit, {}};
    for (const auto& piece : pit.pts) {
      std::vector<MassPart> parts{{piece, 0}};
      for (const auto& [m, other] : pits) {
        if (m == n || !(other.depth > pit.depth || (other.depth == pit.depth && m < n))) continue;
        for (const auto& a : other.pts)
          if (!Apart(ExtentOf(piece), ExtentOf(a)) && !PartsUnder(parts, a, other.depth)) return false;
      }
      DropSlivers(g.poly, parts);
      s.parts.push_back(std::move(parts));
    }
    settled.push_back(std::move(s));
  }

  // A part under an earlier one as deep counts nothing (its bottom is its
  // own) but stays, so that a later depth finds the frame whole.
  std::vector<TExcaElementRec> extra;
  for (auto& [pit, parts] : settled) {
    for (std::size_t m = 0; m < pit->at.size(); ++m) {
      TExcaElementRec& e = g.excavation[pit->at[m]];
      e.set_Cdepth(pit->depth);
      const std::vector<MassPart>& piece = parts[m];
      if (piece.empty()) continue;  // a sliver
      if (piece.size() == 1 && SamePoints(piece[0].pts, pit->pts[m])) {
        e.set_belowexca(piece[0].below);
      } else {
        PlaceParts(g, pit->at[m], piece, extra);
      }
    }
  }

  // The elements under it keep their outlines and count below the deepest
  // bottom over them.
  for (std::size_t j = 0; j < g.excavation.size(); ++j) {
    TExcaElementRec& e = g.excavation[j];
    if (e.CPart() == kPartMass || e.CPart() == kPartBelow || e.atri() == -1 || e.ptnum() <= 2 ||
        !Contains(e.name(), "<#"))
      continue;
    const P inner = InnerPoint(g.poly, PointsOf(e));
    const auto holds = [&](const Pit& pit) {
      return std::any_of(pit.was.begin(), pit.was.end(),
                         [&](const TExcaElementRec& m) { return Holds(g.poly, m, inner); });
    };
    if (!holds(changed)) continue;
    float below = 0;
    for (const auto& [n, pit] : pits)
      if (holds(pit)) below = below == 0 ? pit.depth : std::min(below, pit.depth);
    e.set_belowexca(below);
    if (number >= 1 && number <= exca_layout::kMassShares) e.set_belowexcaall(number - 1, depth);
  }
  g.excavation.insert(g.excavation.end(), extra.begin(), extra.end());
  g.ListResized();
  if (givesBack && !GiveBackGround(g, changed.pts)) {
    g.excavation = was;
    g.ListResized();
    return false;
  }
  return true;
}

namespace {

bool CountedMember(const TExcaElementRec& e) {
  return e.CPart() >= kPartFooting && e.CPart() < 10 && e.atri() != -1 && e.ptnum() > 2;
}

bool SameOutline(const TExcaElementRec& a, const TExcaElementRec& b) { return SamePoints(PointsOf(a), PointsOf(b)); }

// The pieces less outline a, or (`within`) the parts of them inside it.
bool CutPieces(Pieces& pieces, const std::vector<P>& a, bool within) {
  const Extent ax = ExtentOf(a);
  Pieces next;
  for (auto& piece : pieces) {
    if (Apart(ax, ExtentOf(piece))) {
      if (!within) next.push_back(std::move(piece));
      continue;
    }
    Cut cut = CutOutline(piece, a, within);
    if (!cut.made) return false;
    if (!cut.met || cut.whole) {
      if (cut.met == within) next.push_back(std::move(piece));
      continue;
    }
    for (auto& part : within ? cut.inside : cut.outside) next.push_back(std::move(part));
  }
  pieces = std::move(next);
  return true;
}

void DropSliverPieces(PolygonWork& w, Pieces& pieces) {
  std::erase_if(pieces, [&](const std::vector<P>& piece) { return Sliver(w, piece); });
}

struct Taker {
  TExcaElementRec rec;  // name, part code and depth of what it appends
  Pieces frame;
  bool extra;  // a 追加
  bool tagged = false;  // a member under a 総掘 ("<#k")
  std::size_t at = SIZE_MAX;  // a member taken in wholly: its element, which takes its first part
};

// A member frame the overlaps took in wholly (a deleted one has depth 0).
bool TakenInMember(const TExcaElementRec& e) {
  return e.CPart() >= kPartFooting && e.CPart() < 10 && e.atri() == -1 && e.ptnum() == 0 && e.Cdepth() < 0 &&
         e.name().find('*') == std::string::npos;
}

// The ground of `outline` not yet in `given` added to it, in parts apart.
bool AddApart(PolygonWork& w, Pieces& given, std::vector<P> outline) {
  Pieces parts{std::move(outline)};
  for (const auto& q : given)
    if (!CutPieces(parts, q, false)) return false;
  DropSliverPieces(w, parts);
  for (auto& part : parts) given.push_back(std::move(part));
  return true;
}

// The ground `given` (parts apart) settled by depth as SettleRemadeGround
// tells. With `takenIn` (what a deleted 追加 or 総掘 gives back) the members
// it took in wholly and those under a 総掘 take their part too; `oldFrames`
// (member frames as they were) take part at their depths then.
bool TakeGround(ExcavationGroup& g, const Pieces& given, const OwnFrameOf& frameOf, bool takenIn = false,
                const std::vector<TExcaElementRec>& oldFrames = {}) {
  if (given.empty()) return true;
  Extent givenExtent = ExtentOf(given[0]);
  for (const auto& q : given) {
    const Extent x = ExtentOf(q);
    givenExtent = {std::min(givenExtent.x0, x.x0), std::min(givenExtent.y0, x.y0), std::max(givenExtent.x1, x.x1),
                   std::max(givenExtent.y1, x.y1)};
  }
  std::vector<Taker> takers;
  for (const auto& o : g.ExtraOutlines) {
    if (o.ptnum() < 3) continue;
    const std::string owner = OwnerName(o.name());
    // A 追加 deleted or given another depth has no ground to take.
    if (std::none_of(g.excavation.begin(), g.excavation.end(), [&](const TExcaElementRec& e) {
          return e.CPart() == o.CPart() && e.Cdepth() == o.Cdepth() && OwnerName(e.name()) == owner;
        }))
      continue;
    std::vector<P> pts = CounterclockwisePointsOf(o);
    if (!Apart(givenExtent, ExtentOf(pts))) takers.push_back({o, {std::move(pts)}, true});
  }
  if (frameOf) {
    std::vector<TExcaElementRec> seen;
    const std::vector<TExcaElementRec> list = g.excavation;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const TExcaElementRec& e = list[i];
      const bool back = takenIn && TakenInMember(e), tagged = BaseName(e.name()) != e.name();
      if (!(back || CountedMember(e)) || (tagged && !takenIn) ||
          (!back && Apart(givenExtent, ExtentOf(PointsOf(e)))))
        continue;
      const auto same = [&](const TExcaElementRec& s) {
        return s.CPart() == e.CPart() && s.ci() == e.ci() && s.cj() == e.cj() && s.ck() == e.ck() &&
               OwnerName(s.name()) == OwnerName(e.name());
      };
      if (std::any_of(seen.begin(), seen.end(), same)) continue;
      seen.push_back(e);
      TExcaElementRec live = e;  // a frame taken in is widened as a counted one
      live.set_atri(0);
      Pieces frame;
      Extent x{};
      for (const auto& piece : frameOf(live)) {
        if (piece.ptnum() <= 2) continue;
        frame.push_back(CounterclockwisePointsOf(piece));
        const Extent px = ExtentOf(frame.back());
        x = frame.size() == 1 ? px
                              : Extent{std::min(x.x0, px.x0), std::min(x.y0, px.y0), std::max(x.x1, px.x1),
                                       std::max(x.y1, px.y1)};
      }
      if (frame.empty() || (back && Apart(givenExtent, x))) continue;
      takers.push_back({e, std::move(frame), false, tagged, back ? i : SIZE_MAX});
    }
  }
  for (const auto& old : oldFrames) {
    std::vector<P> pts = CounterclockwisePointsOf(old);
    if (!Apart(givenExtent, ExtentOf(pts))) takers.push_back({old, {std::move(pts)}, false});
  }
  // Deepest first; of equal depths the 追加 (drawn over the members) first.
  std::stable_sort(takers.begin(), takers.end(), [](const Taker& a, const Taker& b) {
    return a.rec.Cdepth() < b.rec.Cdepth() || (a.rec.Cdepth() == b.rec.Cdepth() && a.extra && !b.extra);
  });
  const std::size_t first = g.excavation.size();
  std::vector<std::size_t> placed;
  for (const Taker& t : takers) {
    Pieces parts;
    for (const auto& piece : t.frame) {
      for (const auto& q : given) {
        Pieces in{piece};
        if (!CutPieces(in, q, true)) return false;
        for (auto& part : in) parts.push_back(std::move(part));
      }
    }
    const float depth = t.rec.Cdepth();
    for (std::size_t j = 0; j < g.excavation.size() && !parts.empty(); ++j) {
      const TExcaElementRec& h = g.excavation[j];
      if (h.atri() == -1 || h.ptnum() <= 2 || h.CPart() == kPartStripping) continue;
      // A member under a 総掘 keeps its ground there, below the 総掘's bottom.
      const bool holds = h.Cdepth() <= depth || h.CPart() == kPartBelow ||
                         (!t.extra && !t.tagged && h.CPart() == kPartMass);
      if (holds && !CutPieces(parts, CounterclockwisePointsOf(h), false)) return false;
    }
    DropSliverPieces(g.poly, parts);
    if (!SplitToFit(parts, exca_layout::kMaxPoints)) return false;
    std::string name = t.tagged ? t.rec.name() : OwnerName(t.rec.name());
    if (t.tagged) name = name.substr(0, name.find('*'));
    if (t.at != SIZE_MAX && !parts.empty()) {
      // Taken in wholly: its own element takes the first part.
      TExcaElementRec& own = g.excavation[t.at];
      SetPoints(own, parts[0]);
      own.set_atri(0);
      own.set_con(0);
      placed.push_back(t.at);
      parts.erase(parts.begin());
    }
    for (const auto& part : parts) {
      const std::size_t at = g.excavation.size();
      TExcaElementRec r = t.rec;
      SetPoints(r, part);
      r.set_atri(0);
      r.set_con(0);
      r.set_name(name);
      g.excavation.push_back(r);
      g.ExcaCount = static_cast<std::int32_t>(g.excavation.size());
      if (t.extra && !KeepFrameUnderMasses(g, at)) return false;
      for (std::size_t j = at; j < g.excavation.size(); ++j) {
        TExcaElementRec& piece = g.excavation[j];
        if (piece.name() == name) piece.set_name(CutToCp932Length(name + "*", exca_layout::kNameCap));
      }
    }
  }
  g.ListResized();
  // What came back cuts the shallower elements under it.
  for (const std::size_t j : placed)
    if (!ResolveExcaOverlap(g, static_cast<int>(j))) return false;
  for (std::size_t j = first; j < g.excavation.size(); ++j)
    if (!ResolveExcaOverlap(g, static_cast<int>(j))) return false;
  return true;
}

// The ground of a 総掘's pieces (`outlines`), made shallower, back to the
// 追加 over it where it lies deeper than what stands there now.
bool GiveBackGround(ExcavationGroup& g, const std::vector<std::vector<P>>& outlines) {
  Pieces given;
  for (const auto& o : outlines)
    if (!AddApart(g.poly, given, o)) return false;
  return TakeGround(g, given, {});
}

// The ground of the member frames made again since `before` (their outlines
// then), in parts apart; those frames in `remade` when given.
bool RemadeGround(ExcavationGroup& g, const std::vector<TExcaElementRec>& before, Pieces& given,
                  std::vector<TExcaElementRec>* remade = nullptr) {
  // The members now, by vertex count and first vertex: only those can have
  // the same outline (+0 for -0, which compare equal).
  const auto key = [](const TExcaElementRec& e) {
    return e.ptnum() > 0 ? std::tuple(e.ptnum(), e.x(0) + 0.0f, e.y(0) + 0.0f) : std::tuple(e.ptnum(), 0.0f, 0.0f);
  };
  std::multimap<std::tuple<std::int32_t, float, float>, const TExcaElementRec*> nowMembers;
  for (const auto& e : g.excavation)
    if (CountedMember(e)) nowMembers.emplace(key(e), &e);
  for (const auto& old : before) {
    if (!CountedMember(old)) continue;
    const auto [from, to] = nowMembers.equal_range(key(old));
    if (std::any_of(from, to, [&](const auto& at) { return SameOutline(old, *at.second); })) continue;
    if (!AddApart(g.poly, given, CounterclockwisePointsOf(old))) return false;
    if (remade) remade->push_back(old);
  }
  return true;
}

}  // namespace

bool SettleRemadeGround(ExcavationGroup& g, const std::vector<TExcaElementRec>& before, const OwnFrameOf& frameOf) {
  if (g.ExtraOutlines.empty() && !frameOf) return true;
  Pieces given;
  return RemadeGround(g, before, given) && TakeGround(g, given, frameOf);
}

bool SettleGroundRoundMass(ExcavationGroup& g, const std::vector<TExcaElementRec>& before) {
  Pieces given;
  std::vector<TExcaElementRec> remade;
  if (!RemadeGround(g, before, given, &remade)) return false;
  std::erase_if(remade, [](const TExcaElementRec& old) { return BaseName(old.name()) != old.name(); });
  return TakeGround(g, given, {}, false, remade);
}

namespace {

// The kept outline (in ExtraOutlines) of the 追加 element e belongs to: of
// its name and depth, holding it; -1 when none.
int OutlineOf(ExcavationGroup& g, const TExcaElementRec& e) {
  if (e.CPart() != kPartExtraFrame || e.ptnum() <= 2) return -1;
  const P inner = InnerPoint(g.poly, PointsOf(e));
  for (std::size_t o = 0; o < g.ExtraOutlines.size(); ++o) {
    const TExcaElementRec& out = g.ExtraOutlines[o];
    if (out.CPart() == e.CPart() && out.Cdepth() == e.Cdepth() && out.ptnum() > 2 &&
        OwnerName(out.name()) == OwnerName(e.name()) && Holds(g.poly, out, inner))
      return static_cast<int>(o);
  }
  return -1;
}

// Deleted as a listed element is: a "*" piece goes, another is kept with
// depth 0, not counted.
const char* const kErased = "抹消";
void Delete(TExcaElementRec& e) {
  if (e.name().find('*') != std::string::npos) {
    e.set_name(kErased);
  } else {
    e.set_Cdepth(0);
    e.set_atri(-1);
  }
}

// The name less the tag "<#" + k (its digits ending it); false when it has none.
bool StripTag(std::string& name, int k) {
  const std::string tag = "<#" + std::to_string(k);
  for (auto at = name.find(tag); at != std::string::npos; at = name.find(tag, at + 1)) {
    const std::size_t end = at + tag.size();
    if (end < name.size() && name[end] >= '0' && name[end] <= '9') continue;
    name.erase(at, tag.size());
    return true;
  }
  return false;
}

}  // namespace

void FollowExtraDepth(ExcavationGroup& g, std::size_t at, float depth) {
  if (at >= g.excavation.size()) return;
  const int o = OutlineOf(g, g.excavation[at]);
  if (o >= 0) g.ExtraOutlines[static_cast<std::size_t>(o)].set_Cdepth(depth);
}

bool DeleteListed(ExcavationGroup& g, const std::vector<std::size_t>& listed, const OwnFrameOf& frameOf) {
  const std::vector<TExcaElementRec> was = g.excavation, wasOutlines = g.ExtraOutlines;
  const auto refuse = [&] {
    g.excavation = was;
    g.ExtraOutlines = wasOutlines;
    g.ListResized();
    return false;
  };
  Pieces given;
  std::vector<int> pits;
  std::vector<std::size_t> outlines, gone, emptied;
  for (const std::size_t at : listed) {
    if (at >= g.excavation.size()) continue;
    const TExcaElementRec& e = g.excavation[at];
    if (e.CPart() == kPartMass) {
      const int k = NumberAfter(e.name(), "#");
      if (std::find(pits.begin(), pits.end(), k) == pits.end()) pits.push_back(k);
      continue;
    }
    gone.push_back(at);
    if (e.CPart() != kPartExtraFrame) continue;
    // A 追加 goes with its pieces and the parts kept of it under 総掘.
    const int o = OutlineOf(g, e);
    if (o < 0) continue;
    outlines.push_back(static_cast<std::size_t>(o));
    for (std::size_t j = 0; j < g.excavation.size(); ++j)
      if (j != at && OutlineOf(g, g.excavation[j]) == o) gone.push_back(j);
  }
  for (const std::size_t j : gone) {
    TExcaElementRec& e = g.excavation[j];
    if (e.CPart() == kPartExtraFrame && e.atri() != -1 && e.ptnum() > 2 &&
        !AddApart(g.poly, given, CounterclockwisePointsOf(e)))
      return refuse();
  }
  for (const std::size_t j : gone) Delete(g.excavation[j]);

  // A 総掘 goes with its pieces; what it took in or made again under it
  // comes back as without it.
  for (const int k : pits) {
    for (const auto& e : g.excavation)
      if (SettlesAsMass(e) && NumberAfter(e.name(), "#") == k && !AddApart(g.poly, given, CounterclockwisePointsOf(e)))
        return refuse();
    if (!SettleMassDepth(g, k, 0, false)) return refuse();
    for (std::size_t j = 0; j < g.excavation.size(); ++j) {
      TExcaElementRec& e = g.excavation[j];
      if (e.CPart() == kPartMass) {
        if (NumberAfter(e.name(), "#") == k) Delete(e);
        continue;
      }
      std::string name = e.name();
      if (e.CPart() == kPartBelow || !StripTag(name, k)) continue;
      if (k >= 1 && k <= exca_layout::kMassShares) e.set_belowexcaall(k - 1, 0);
      e.set_name(name);
      if (BaseName(name) != name) continue;  // under another 総掘 still
      e.set_belowexca(0);
      for (int s = 0; s < exca_layout::kMassShares; ++s) e.set_belowexcaall(s, 0);
      if (e.CPart() == kPartExtraFrame) emptied.push_back(j);
      // A member's frame is made again from its body.
      if (frameOf && e.CPart() >= kPartFooting && e.CPart() < 10 && e.Cdepth() < 0) {
        if (name.find('*') != std::string::npos) {
          e.set_name(kErased);
        } else {
          e.set_atri(-1);
          e.set_ptnum(0);
        }
      }
    }
  }
  {
    std::vector<char> mark(g.excavation.size(), 0);
    for (const std::size_t j : emptied) mark[j] = 1;
    std::size_t kept = 0;
    emptied.clear();
    for (std::size_t j = 0; j < g.excavation.size(); ++j) {
      if (g.excavation[j].name() == kErased) continue;
      if (mark[j]) emptied.push_back(kept);
      g.excavation[kept++] = g.excavation[j];
    }
    g.excavation.resize(kept);
  }
  std::sort(outlines.begin(), outlines.end());
  outlines.erase(std::unique(outlines.begin(), outlines.end()), outlines.end());
  for (auto it = outlines.rbegin(); it != outlines.rend(); ++it)
    g.ExtraOutlines.erase(g.ExtraOutlines.begin() + static_cast<std::ptrdiff_t>(*it));

  // The members a deleted 総掘 swallowed, back from their bodies.
  const std::size_t recreated = g.excavation.size();
  if (frameOf && !pits.empty()) {
    for (const auto& b : g.KutaiList) {
      if (b.CPart() < kPartFooting || b.CPart() >= 10 || b.ptnum() <= 2) continue;
      const std::string base = BaseName(b.name());
      if (std::any_of(g.excavation.begin(), g.excavation.end(), [&](const TExcaElementRec& e) {
            return e.CPart() == b.CPart() && e.ci() == b.ci() && e.cj() == b.cj() && e.ck() == b.ck() &&
                   OwnerName(e.name()) == base;
          }))
        continue;
      const P inner = InnerPoint(g.poly, PointsOf(b));
      if (std::none_of(given.begin(), given.end(), [&](const std::vector<P>& q) {
            TExcaElementRec r;
            SetPoints(r, q);
            return Holds(g.poly, r, inner);
          }))
        continue;
      TExcaElementRec r = b;
      r.set_name(base);
      r.set_belowexca(0);
      for (int s = 0; s < exca_layout::kMassShares; ++s) r.set_belowexcaall(s, 0);
      r.set_atri(-1);
      r.set_ptnum(0);
      r.set_con(0);
      g.excavation.push_back(r);
    }
    g.ListResized();
  }
  const std::size_t end = g.excavation.size();
  if (!TakeGround(g, given, frameOf, true)) return refuse();
  // The members brought back that took nothing stay gone; so do the parts
  // of a 追加 freed from the 総掘 and taken in by deeper frames, while
  // another element of the 追加 stays.
  const auto empty = [](const TExcaElementRec& e) { return e.atri() == -1 && e.ptnum() == 0; };
  for (std::size_t j = recreated; j < end; ++j)
    if (empty(g.excavation[j])) g.excavation[j].set_name(kErased);
  std::vector<char> freed(g.excavation.size(), 0);
  for (const std::size_t j : emptied) freed[j] = empty(g.excavation[j]);
  for (const std::size_t j : emptied) {
    if (!freed[j]) continue;
    const TExcaElementRec& e = g.excavation[j];
    // Another element of it stays: one not freed and taken in, or the first that is.
    bool stays = false;
    for (std::size_t k = 0; k < g.excavation.size() && !stays; ++k) {
      const TExcaElementRec& o = g.excavation[k];
      stays = k != j && (!freed[k] || k < j) && o.name() != kErased && o.CPart() == e.CPart() &&
              o.Cdepth() == e.Cdepth() && OwnerName(o.name()) == OwnerName(e.name());
    }
    if (stays) g.excavation[j].set_name(kErased);
  }
  std::erase_if(g.excavation, [](const TExcaElementRec& e) { return e.name() == kErased; });
  g.ListResized();
  return true;
}

}  // namespace mirn::excavation
