/*
 * Removes points and segments from the grid and joins several lines into one. Deletion works in
 * two stages: choosing a point or segment only sets states, and a later call removes what is
 * marked and closes the gaps in points, segments and lines. Joining likewise collects lines end to
 * end in a StreetChain before MergeStreet rewrites them as a single line. Points and lines are
 * referred to by index, so each removal shifts the later ones, and indices held from before it no
 * longer fit.
 */
#include "grid/grid_deletion.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/geometry.h"
#include "grid/grid_insertion.h"
#include "platform/dialogs.h"

namespace mirn::grid {

namespace {

// Marks a removed point in the index map. The tests below look for values under -9000, so this
// must stay below that and apart from other negative indices, which the remapping passes through.
constexpr std::int32_t kRemoved = -9999;

// An arc piece is matched by the end points of its arc, not by its own FromPoint and ToPoint, so
// choosing an end of the arc reaches every piece that carries it.
bool EndsAt(const TGridSegmentRec& s, int p) {
  if (s.Kind() == kSegArc) return s.ArcFrom() == p || s.ArcTo() == p;
  return s.FromPoint() == p || s.ToPoint() == p;
}

// Expects p to be an end of s; for any other point it returns the first end.
int OtherEnd(const TGridSegmentRec& s, int p) {
  if (s.Kind() == kSegArc) return s.ArcFrom() == p ? s.ArcTo() : s.ArcFrom();
  return s.FromPoint() == p ? s.ToPoint() : s.FromPoint();
}

// Removes line l; the later lines move down, the freed slot at the end is
// cleared.
void RemoveLine(GridData& g, int l) {
  const int n = g.GridLineCount;
  for (int k = l; k + 1 < n; ++k) {
    g.GridSegCounts[k] = g.GridSegCounts[k + 1];
    g.GridLineNames[k] = g.GridLineNames[k + 1];
    // All slots up to the capacity are copied, not just the counted ones, so nothing of the
    // removed line stays behind the count.
    for (int j = 0; j < g.capacity.segments; ++j) g.Segment(k, j) = g.Segment(k + 1, j);
  }
  g.GridSegCounts[n - 1] = 0;
  g.GridLineNames[n - 1] = GridName{};
  for (int j = 0; j < g.capacity.segments; ++j) g.Segment(n - 1, j) = TGridSegmentRec{};
  --g.GridLineCount;
}

void Refuse(const std::string& text) { Dialogs().Message(text); }

}  // namespace

int MarkSegmentsAtPoint(GridData& g, int p) {
  int n = 0;
  for (int l = 0; l < g.GridLineCount; ++l) {
    for (int j = 0; j < g.GridSegCounts[l]; ++j) {
      TGridSegmentRec& s = g.Segment(l, j);
      if (s.Kind() == kSegDeleted || !EndsAt(s, p)) continue;
      // A segment that is already marked is set again and counted again, so the result is the
      // number of live segments at p, not of newly marked ones.
      s.SetState(kSegMarked);
      ++n;
    }
  }
  return n;
}

void ReleaseSegmentsAtPoint(GridData& g, int p) {
  for (int l = 0; l < g.GridLineCount; ++l) {
    for (int j = 0; j < g.GridSegCounts[l]; ++j) {
      TGridSegmentRec& s = g.Segment(l, j);
      if (s.State() != kSegMarked || !EndsAt(s, p)) continue;
      const int other = OtherEnd(s, p);
      // A segment between two chosen points must stay marked until both are released: with 4 and 5
      // chosen, releasing 4 keeps segment 4-5 marked for the sake of 5.
      if (other >= 0 && other < g.GridPointCount && g.GridPoints[other].State() == kPointChosen) continue;
      s.SetState(0);
    }
  }
}

bool ToggleDeletePoint(GridData& g, int p) {
  if (p < 0 || p >= g.GridPointCount) return false;
  TGridPointRec& pt = g.GridPoints[p];
  if (pt.State() == kPointChosen) {
    // The state is cleared before the release, because a segment with both ends at p would
    // otherwise find its other end still chosen and stay marked.
    pt.SetState(0);
    ReleaseSegmentsAtPoint(g, p);
    return true;
  }
  if (p == 0) {
    Refuse(kOriginNotDeletableMessage);
    return false;
  }
  pt.SetState(kPointChosen);
  MarkSegmentsAtPoint(g, p);
  return true;
}

void ToggleSegmentMark(GridData& g, int line, int seg) {
  if (line < 0 || line >= g.GridLineCount || seg < 0 || seg >= g.GridSegCounts[line]) return;
  TGridSegmentRec& s = g.Segment(line, seg);
  s.SetState(s.State() == kSegMarked ? 0 : kSegMarked);
}

void DeleteMarkedSegments(GridData& g) {
  for (int l = 0; l < g.GridLineCount; ++l) {
    for (int j = 0; j < g.GridSegCounts[l]; ++j) {
      TGridSegmentRec& s = g.Segment(l, j);
      // A deleted segment keeps its slot and its end points; only its kind changes. Its line
      // disappears when no live segment is left on it.
      if (s.State() == kSegMarked) s.SetKind(kSegDeleted);
    }
  }
  DropDeletedLines(g);
}

// Clears the state of every segment, so marks do not outlive this call, and then removes the lines
// without a live segment. A line with no segments at all counts as fully deleted too.
void DropDeletedLines(GridData& g) {
  for (int l = 0; l < g.GridLineCount; ++l) {
    for (int j = 0; j < g.GridSegCounts[l]; ++j) g.Segment(l, j).SetState(0);
  }
  // Runs from the last line down, because RemoveLine moves later lines into the freed place; going
  // upward would step over the line that moved in.
  for (int l = g.GridLineCount - 1; l >= 0; --l) {
    bool allDeleted = true;
    for (int j = 0; j < g.GridSegCounts[l]; ++j) {
      if (g.Segment(l, j).Kind() != kSegDeleted) allDeleted = false;
    }
    if (allDeleted) RemoveLine(g, l);
  }
}

void DropEmptyLines(GridData& g) {
  for (int l = g.GridLineCount - 1; l >= 0; --l) {
    if (g.GridSegCounts[l] == 0) RemoveLine(g, l);
  }
}

// Allows deletion for a point no live segment touches, or for one that merely divides a line
// between two neighbouring segments of the same kind. Point 0 is always refused. Nothing is
// changed here apart from the message shown on refusal.
bool CheckPointDelete(const GridData& g, int p) {
  auto refuse = [] {
    Refuse(kPointNotDeletableMessage);
    return false;
  };
  if (p == 0) return refuse();
  struct At {
    int line, seg;
  };
  std::vector<At> at;
  for (int l = 0; l < g.GridLineCount; ++l) {
    for (int j = 0; j < g.GridSegCounts[l]; ++j) {
      const TGridSegmentRec& s = g.Segment(l, j);
      if (s.Kind() != kSegDeleted && (s.FromPoint() == p || s.ToPoint() == p)) at.push_back({l, j});
    }
  }
  if (at.empty()) return true;
  // The scan goes by line and then by position, so at[0] comes before at[1] and the neighbour test
  // needs only one direction. A point where two lines cross collects segments from both and is
  // refused here.
  if (at.size() != 2 || at[0].line != at[1].line || at[1].seg != at[0].seg + 1) return refuse();
  const TGridSegmentRec& s1 = g.Segment(at[0].line, at[0].seg);
  const TGridSegmentRec& s2 = g.Segment(at[1].line, at[1].seg);
  if (s1.Kind() == kSegArc && s2.Kind() == kSegArc) return true;
  if (s1.Kind() == kSegStraight && s2.Kind() == kSegStraight) {
    auto turn = [&](const TGridSegmentRec& s) {
      TFloatPoint a = PointPos(g, s.FromPoint()), b = PointPos(g, s.ToPoint());
      return SegmentTurn(a.X, a.Y, b.X, b.Y);
    };
    // The tolerance is a fraction of a full turn: 0.001 is 0.36 degrees.
    if (std::fabs(std::fabs(turn(s1)) - std::fabs(turn(s2))) < 0.001f) return true;
  }
  return refuse();
}

// Closes the gaps in the point table, renumbers every segment and joins the pieces on either side
// of a removed point. CheckPointDelete is not consulted here, so whether a point may go must be
// settled beforehand.
void DeleteChosenPoints(GridData& g) {
  // New index of every point; removed ones map to -9999.
  std::vector<int> map(static_cast<std::size_t>(g.GridPointCount));
  int removed = 0;
  for (int i = 0; i < g.GridPointCount; ++i) {
    if (g.GridPoints[i].State() == kPointChosen) {
      map[i] = kRemoved;
      ++removed;
    } else {
      // With points 1 and 3 of five chosen, the map is 0, -9999, 1, -9999, 2. The copy can work in
      // place because its target never lies beyond its source.
      map[i] = i - removed;
      if (removed > 0) g.GridPoints[i - removed] = g.GridPoints[i];
    }
  }
  if (removed == 0) return;
  // Clears the vacated tail while GridPointCount still holds the old count; lowering the count
  // first would miss these slots.
  for (int i = g.GridPointCount - removed; i < g.GridPointCount; ++i) g.GridPoints[i] = TGridPointRec{};
  g.GridPointCount -= removed;
  auto remap = [&](std::int32_t v) -> std::int32_t {
    // Values that are no point index, negative ones included, are kept as they are.
    if (v < 0 || v >= static_cast<int>(map.size())) return v;
    return map[static_cast<std::size_t>(v)];
  };
  for (int l = 0; l < g.GridLineCount; ++l) {
    const int n = g.GridSegCounts[l];
    for (int j = 0; j < n; ++j) {
      TGridSegmentRec& s = g.Segment(l, j);
      s.SetFromPoint(remap(s.FromPoint()));
      s.SetToPoint(remap(s.ToPoint()));
      s.SetArcFrom(remap(s.ArcFrom()));
      s.SetArcTo(remap(s.ArcTo()));
    }
    // A segment ending at a removed point takes the end of the next one.
    bool carry = false;
    std::int32_t carryTo = 0, carryArcTo = 0;
    // Going backward hands the end of a later segment to the one before it. If point 4 is removed
    // from 3-4, 4-5, point 5 becomes 4 and the pieces read (3, removed), (removed, 4). The second
    // passes its end 4 on, the first becomes 3-4 and the second is dropped below. Several removed
    // points in a row work the same way, since the middle piece takes the end and passes it on.
    for (int j = n - 1; j >= 0; --j) {
      TGridSegmentRec& s = g.Segment(l, j);
      if (carry && s.ToPoint() < -9000) {
        s.SetToPoint(carryTo);
        if (s.ArcTo() < -9000) s.SetArcTo(carryArcTo);
      }
      if (s.FromPoint() < -9000 && s.ToPoint() >= 0) {
        carry = true;
        carryTo = s.ToPoint();
        carryArcTo = s.ArcTo();
      } else {
        carry = false;
      }
    }
    std::vector<TGridSegmentRec> kept;
    for (int j = 0; j < n; ++j) {
      const TGridSegmentRec& s = g.Segment(l, j);
      // What is still open here had no neighbour to join, as when the first or last point of a
      // line goes; the line simply becomes shorter.
      if (s.FromPoint() < -9000 || s.ToPoint() < -9000) continue;
      kept.push_back(s);
    }
    for (int j = 0; j < g.capacity.segments; ++j) {
      g.Segment(l, j) = j < static_cast<int>(kept.size()) ? kept[static_cast<std::size_t>(j)] : TGridSegmentRec{};
    }
    g.GridSegCounts[l] = static_cast<std::int32_t>(kept.size());
    // Runs once the kept segments are in their final slots, since it is given positions on the
    // line. For a line left empty the range is 0 to -1.
    RecomputeArcPieces(g, l, 0, g.GridSegCounts[l] - 1);
  }
  DropEmptyLines(g);
  for (int l = g.GridLineCount; l < g.capacity.lines; ++l) {
    g.GridSegCounts[l] = 0;
    g.GridLineNames[l] = GridName{};
    for (int j = 0; j < g.capacity.segments; ++j) g.Segment(l, j) = TGridSegmentRec{};
  }
}

int StreetChain::Find(int line) const {
  for (int k = 0; k < StreetCount; ++k) {
    if (StreetLines[static_cast<std::size_t>(k)] == line) return k;
  }
  return -1;
}

namespace {

void MarkLine(GridData& g, int line, std::int32_t state) {
  for (int j = 0; j < g.GridSegCounts[line]; ++j) g.Segment(line, j).SetState(state);
}

}  // namespace

// Works as a switch: a line outside the chain is joined to one of its ends, and a line already in
// it is taken out again. False means that the chain and the marks are unchanged.
bool MergeSplitStreet(GridData& g, StreetChain& c, int line) {
  if (line < 0 || line >= g.GridLineCount || g.GridSegCounts[line] == 0) return false;
  const int n = g.GridSegCounts[line];
  const int f = g.Segment(line, 0).FromPoint();
  const int t = g.Segment(line, n - 1).ToPoint();
  if (c.StreetCount == 0) {
    MarkLine(g, line, kSegMarked);
    c.ChainStart = f;
    c.ChainEnd = t;
    c.StreetLines[0] = line;
    c.StreetDir[0] = 1;
    // Order numbers count up from 101 at the end of the chain and down from 99 at its start, so
    // sorting them later gives the lines from start to end, whatever order they were picked in.
    c.StreetOrder[0] = 100;
    c.NextEndOrder = 101;
    c.NextStartOrder = 99;
    c.StreetCount = 1;
    c.ChainKind = g.Segment(line, 0).Kind();
    c.ChainArcTo = g.Segment(line, 0).ArcTo();
    return true;
  }
  const int at = c.Find(line);
  if (at >= 0) {
    bool matched = false;
    int newStart = c.ChainStart, newEnd = c.ChainEnd;
    if (c.ChainStart == f) {
      newStart = t;
      newEnd = c.ChainEnd;
      matched = true;
    }
    if (c.ChainStart == t) {
      newStart = f;
      newEnd = c.ChainEnd;
      matched = true;
    }
    if (c.ChainEnd == f) {
      newStart = c.ChainStart;
      newEnd = t;
      matched = true;
    }
    if (c.ChainEnd == t) {
      newStart = c.ChainStart;
      newEnd = f;
      matched = true;
    }
    if (!matched) {
      Refuse(kStreetNotSplitMessage);
      return false;
    }
    c.ChainStart = newStart;
    c.ChainEnd = newEnd;
    MarkLine(g, line, 0);
    // The three arrays run in parallel and must shift together. The gap left in the order numbers
    // does no harm, as only their sequence matters.
    for (int k = at; k + 1 < c.StreetCount; ++k) {
      c.StreetLines[static_cast<std::size_t>(k)] = c.StreetLines[static_cast<std::size_t>(k) + 1];
      c.StreetDir[static_cast<std::size_t>(k)] = c.StreetDir[static_cast<std::size_t>(k) + 1];
      c.StreetOrder[static_cast<std::size_t>(k)] = c.StreetOrder[static_cast<std::size_t>(k) + 1];
    }
    --c.StreetCount;
    return true;
  }
  // Joining: the last matching test counts.
  int how = 0;
  if (f == c.ChainStart) how = 1;
  if (t == c.ChainStart) how = 2;
  if (f == c.ChainEnd) how = 3;
  if (t == c.ChainEnd) how = 4;
  const TGridSegmentRec& s0 = g.Segment(line, 0);
  // Only the first segment of the line is compared. For arcs, its ArcFrom must also equal the
  // ArcTo taken from the line joined last.
  const bool sameKind = s0.Kind() == c.ChainKind && (s0.Kind() != kSegArc || s0.ArcFrom() == c.ChainArcTo);
  if (how == 0 || !sameKind || c.StreetCount >= static_cast<int>(c.StreetLines.size())) {
    Refuse(kStreetNotJoinedMessage);
    return false;
  }
  const std::size_t k = static_cast<std::size_t>(c.StreetCount);
  c.StreetLines[k] = line;
  switch (how) {
    case 1:
      c.StreetDir[k] = -1;
      c.StreetOrder[k] = c.NextStartOrder--;
      c.ChainStart = t;
      break;
    case 2:
      c.StreetDir[k] = 1;
      c.StreetOrder[k] = c.NextStartOrder--;
      c.ChainStart = f;
      break;
    case 3:
      c.StreetDir[k] = 1;
      c.StreetOrder[k] = c.NextEndOrder++;
      c.ChainEnd = t;
      break;
    default:
      c.StreetDir[k] = -1;
      c.StreetOrder[k] = c.NextEndOrder++;
      c.ChainEnd = f;
      break;
  }
  ++c.StreetCount;
  MarkLine(g, line, kSegMarked);
  c.ChainArcTo = s0.ArcTo();
  return true;
}

void SetLineName(GridData& g, int line, const std::string& name) {
  if (line < 0 || line >= g.GridLineCount) return;
  g.GridLineNames[line] = GridName::Of(name);  // no bytes of the old name left behind
}

bool MergeStreet(GridData& g, StreetChain& c, const std::string& name) {
  if (c.StreetCount == 0) return false;
  std::vector<int> order(static_cast<std::size_t>(c.StreetCount));
  for (int k = 0; k < c.StreetCount; ++k) order[static_cast<std::size_t>(k)] = k;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return c.StreetOrder[static_cast<std::size_t>(a)] < c.StreetOrder[static_cast<std::size_t>(b)];
  });
  // The capacity is checked before anything is changed, so a refused merge leaves grid and chain
  // as they were.
  int total = 0;
  for (int k = 0; k < c.StreetCount; ++k) total += g.GridSegCounts[c.StreetLines[static_cast<std::size_t>(k)]];
  if (total > g.capacity.segments) {
    Refuse(SegmentLimitMessage(g));
    return false;
  }
  // The merged street takes the slot of the first line still in the chain, which need not be the
  // one at its start.
  const int first = c.StreetLines[0];
  SetLineName(g, first, name);
  // Segments are gathered in a separate list because the target line is itself one of the sources
  // and would be overwritten before it is read.
  std::vector<TGridSegmentRec> segs;
  for (int k : order) {
    const int l = c.StreetLines[static_cast<std::size_t>(k)];
    const int n = g.GridSegCounts[l];
    if (c.StreetDir[static_cast<std::size_t>(k)] == 1) {
      for (int j = 0; j < n; ++j) segs.push_back(g.Segment(l, j));
    } else {
      // Reversing needs both the backward loop and the swapped ends: 5-6, 6-7 becomes 7-6, 6-5.
      // ArcFrom and ArcTo keep their order.
      for (int j = n - 1; j >= 0; --j) {
        TGridSegmentRec s = g.Segment(l, j);
        const std::int32_t from = s.FromPoint();
        s.SetFromPoint(s.ToPoint());
        s.SetToPoint(from);
        segs.push_back(s);
      }
    }
    g.GridSegCounts[l] = 0;
  }
  for (auto& s : segs) s.SetState(0);
  for (int j = 0; j < g.capacity.segments; ++j) {
    g.Segment(first, j) = j < static_cast<int>(segs.size()) ? segs[static_cast<std::size_t>(j)] : TGridSegmentRec{};
  }
  // Must come before DropEmptyLines: every joined line was set to 0 segments above, and without
  // its new count the merged one would be removed with the others.
  g.GridSegCounts[first] = static_cast<std::int32_t>(segs.size());
  DropEmptyLines(g);
  // The line indices in the chain are stale once lines have been dropped, so the chain is emptied.
  c.Clear();
  return true;
}

}  // namespace mirn::grid
