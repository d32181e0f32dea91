// Line members crossing at the end of the member in hand, and the section
// look-ups by name they use.
#include <cmath>

#include "calc/line_geometry.h"
#include "calc/member_routines.h"
#include "core/project_settings.h"

namespace mirn::calc {

using excavation::TPlanLineRec;

namespace {

// Names starting with F are looked up in floor 1's girder list whatever floor is running.
bool IsFoundationName(const std::string& name) { return !name.empty() && (name[0] == 'F' || name[0] == 'f'); }
// A G anywhere in the name counts, so "FG1" and "G2" are main and "B1" is not.
bool IsMainName(const std::string& name) { return name.find_first_of("Gg") != std::string::npos; }

// The girder list a name is looked up in, and the section's position there (-1: none).
int GirderIndex(const CalcRun& run, const std::string& name, int* floorOut) {
  const int f = IsFoundationName(name) ? 1 : run.Floor;
  // Set even when nothing is found; callers use it only with an index of 0 or more.
  if (floorOut) *floorOut = f;
  const auto& lists = run.Store.Sections.GirderLists;
  if (static_cast<std::size_t>(f) >= lists.size()) return -1;
  const auto& list = lists[static_cast<std::size_t>(f)];
  for (std::size_t i = 0; i < list.size(); ++i) {
    // The first match wins when a name occurs twice.
    if (list[i].Str<TGirderSecRec::kName, TGirderSecRec::kNameCap>() == name) return static_cast<int>(i);
  }
  return -1;
}

// The result points into the store's list and holds only while that list is unchanged.
const TGirderSecRec* GirderByName(const CalcRun& run, const std::string& name) {
  int f = 0;
  const int i = GirderIndex(run, name, &f);
  if (i < 0) return nullptr;
  return &run.Store.Sections.GirderLists[static_cast<std::size_t>(f)][static_cast<std::size_t>(i)];
}

struct Ends {
  std::int32_t from, to;
};

// Ends are returned as stored, sign included. FindMembersAtPoint takes a negative end as a sign
// that the member goes on into the neighbouring segment, so callers must pass them through
// StoredPointIndex before using them as point numbers.
Ends SegmentEnds(const TPlanLineRec& s, bool girder) {
  const bool straight = s.Kind() == 0;
  if (girder) return straight ? Ends{s.FromPoint(), s.ToPoint()} : Ends{s.ArcFrom(), s.ArcTo()};
  return straight ? Ends{s.WallFrom(), s.WallTo()} : Ends{s.WallArcFrom(), s.WallArcTo()};
}

std::string MemberName(const TPlanLineRec& s, bool girder) { return girder ? s.GirderName() : s.WallName(); }

float GroundLevelOf(const CalcRun& run, int point) {
  const auto& pts = run.Store.Plan(run.Floor).PlanPointList;
  float g = 9999.0f;
  if (point >= 0 && static_cast<std::size_t>(point) < pts.size()) g = pts[static_cast<std::size_t>(point)].GroundLevel();
  // 9000 and above means no level of its own. A point outside the list keeps the starting 9999 and
  // so also falls back to the floor's slab level.
  if (g >= 9000.0f) g = run.In.ProjectHeader.SlabLevel(run.Floor);
  return g;
}

}  // namespace

float GirderDepthByName(const CalcRun& run, const std::string& name) {
  const TGirderSecRec* g = GirderByName(run, name);
  // An unknown name gives depth 0, which makes it the shallowest girder in the comparisons below.
  return g ? g->Get<float, TGirderSecRec::kDepthB>() : 0.0f;
}

float GirderWidthByName(const CalcRun& run, const std::string& name) {
  const TGirderSecRec* g = GirderByName(run, name);
  return g ? g->Get<float, TGirderSecRec::kWidthB>() : 0.0f;
}

float WallThicknessByName(const CalcRun& run, const std::string& name) {
  for (const auto& w : run.Store.Sections.WallList) {
    if (w.Str<TWallSecRec::kName, TWallSecRec::kNameCap>() == name) return w.Get<float, TWallSecRec::kThickTop>();
  }
  return 0;
}

float StripWidthByGirderName(CalcRun& run, const std::string& name) {
  int f = 0;
  const int i = GirderIndex(run, name, &f);
  if (i < 0) return 0;
  const auto& nunos = run.Store.Sections.NunoLists;
  std::string strip;
  // The strip list runs parallel to the girder list: same floor, same position. A girder without
  // an entry there leaves the strip name empty.
  if (static_cast<std::size_t>(f) < nunos.size() && static_cast<std::size_t>(i) < nunos[static_cast<std::size_t>(f)].size()) {
    strip = nunos[static_cast<std::size_t>(f)][static_cast<std::size_t>(i)].Str<0, 6>();
  }
  auto& w = run.Work.s;
  // FindStripFooting delivers its result in these work fields, which hold the values of the member
  // in hand. They are saved and put back because BuildCrossingOutline reads StripHeight and the
  // layer thicknesses right after this call.
  const float saved[6] = {w.StripWidth, w.StripHeight, w.StripHeight2, w.StripBlinding, w.StripGravel, w.StripRubble};
  FindStripFooting(run, strip);
  const float width = w.StripWidth;
  w.StripWidth = saved[0];
  w.StripHeight = saved[1];
  w.StripHeight2 = saved[2];
  w.StripBlinding = saved[3];
  w.StripGravel = saved[4];
  w.StripRubble = saved[5];
  return width;
}

void LoadCrossingGirderValues(CalcRun& run, const std::string& name) {
  auto& w = run.Work.s;
  // Zeroed first, so a name not found in floor 1's list leaves zeros and not the values of the
  // crossing handled before.
  w.CrossTypeValue = w.CrossItemValue = w.CrossSecLevel = 0;
  const auto& lists = run.Store.Sections.GirderLists;
  if (lists.size() < 2) return;
  for (const auto& g : lists[1]) {
    if (g.Str<TGirderSecRec::kName, TGirderSecRec::kNameCap>() != name) continue;
    w.CrossTypeValue = g.Get<float, TGirderSecRec::kBlindingThick>();
    w.CrossItemValue = g.Get<float, TGirderSecRec::kGravelThick>();
    w.CrossSecLevel = g.Get<float, TGirderSecRec::kTopLevel>();
    return;
  }
}

// Lists the members of other lines that touch the point, walls or girders according to
// LineMemberMode. Each is first judged against the own member by name, depth and line number;
// then, once all are known, the kinds are settled against each other. BuildCrossingOutline works
// from the tables filled here, so they must be rebuilt for each new point or member.
void FindMembersAtPoint(CalcRun& run, int ownFirstSeg, int /*ownLastSeg*/, int point, const std::string& ownName) {
  auto& w = run.Work.s;
  const bool girder = w.LineMemberMode == 1;
  w.PolyX.fill(0);
  w.PolyY.fill(0);
  w.CrossCount = 0;
  for (auto* a : {&w.CrossKind, &w.CrossLine, &w.CrossStartSeg, &w.CrossEndSeg, &w.CrossFlag, &w.CrossSegKind,
                  &w.CrossLostLine}) {
    a->fill(0);
  }
  for (auto& n : w.CrossName) n.clear();

  const FloorPlanData& plan = run.Store.Plan(run.Floor);
  const auto& lines = plan.PlanLineList;
  const std::int32_t ownLine = LineOfSegment(run, ownFirstSeg, run.Floor);
  const float ownDepth = girder ? GirderDepthByName(run, ownName) : 0.0f;
  const bool ownMain = IsMainName(ownName);
  bool overflowed = false;

  // s runs through the segments of all lines in one flat list, so it must advance even for
  // segments that are skipped.
  std::size_t s = 0;
  for (std::int32_t line = 0; line < plan.LineCount; ++line) {
    const std::int32_t count = plan.SegmentCount[static_cast<std::size_t>(line)];
    const std::size_t lineFirst = s;
    for (std::int32_t j = 0; j < count; ++j, ++s) {
      if (s >= lines.size()) break;
      const TPlanLineRec& seg = lines[s];
      if (line == ownLine || seg.Kind() == -1) continue;
      const Ends e = SegmentEnds(seg, girder);
      const bool atFrom = StoredPointIndex(e.from) == point, atTo = StoredPointIndex(e.to) == point;
      if (!atFrom && !atTo) continue;
      // Tells an end stored as is from one stored negative. When both ends match the point, the to
      // end decides.
      const bool real = atTo ? e.to >= 0 : e.from >= 0;

      // The listed member's chain through the point.
      std::size_t start = s;
      while (start > lineFirst && SegmentEnds(lines[start], girder).from < 0) --start;
      // The same walk forwards, never past the line's last segment. If segment 4 has a negative to
      // and segment 5 a negative from, both give the chain 4 to 5, provided the outer ends are not
      // negative.
      std::size_t stop = s;
      const std::size_t lineLast = lineFirst + static_cast<std::size_t>(count) - 1;
      while (stop < lineLast && stop + 1 < lines.size() && SegmentEnds(lines[stop], girder).to < 0) ++stop;
      // The whole chain goes by the name of its first segment.
      const std::string name = MemberName(lines[start], girder);

      // The verdict on this crossing: 0 means the listed member dominates, 9999 that the own
      // member holds its place, and 100 the same as 9999 but exempt from the line-number rule
      // further down.
      std::int32_t c = 0;
      bool fromHundred = false;
      if (!girder) {
        c = real ? 9999 : 0;
      } else {
        const float d = GirderDepthByName(run, name);
        const bool main = IsMainName(name);
        if (!ownMain) {
          // Here a listed girder wins by being main, deeper or passing through. Otherwise, with
          // own depth 600, a listed 600 is a tie (9999) and a listed 500 loses (100).
          if (main || ownDepth < d || !real) {
            c = 0;
          } else if (ownDepth == d) {
            c = 9999;
          } else {
            c = 100;
          }
        } else if (main) {
          // Between two main girders depth comes first; whether the listed one passes through
          // matters only at equal depth.
          if (ownDepth < d) {
            c = 0;
          } else if (ownDepth > d) {
            c = 100;
          } else {
            c = real ? 9999 : 0;
          }
        } else {
          // A main own girder beats any other kind of girder, even a deeper or passing one.
          c = 100;
        }
      }
      if (c == 100) {
        c = 9999;
        fromHundred = true;
      }
      std::int32_t lost = crossing::kNoLostLine;
      if (c == 9999 && !fromHundred && line < ownLine) {
        c = 0;
        lost = line;
      }
      std::int32_t kind = 0, flag = 0;
      if (c == 0) {
        kind = crossing::kDominates;
        flag = 1;
      } else {
        // Segments of the own line ending at the point as stored, with a member.
        int ending = 0;
        const std::int32_t ownFirst = FirstSegmentOfLine(run, ownLine, run.Floor);
        const std::int32_t ownCount =
            ownLine < plan.LineCount ? plan.SegmentCount[static_cast<std::size_t>(ownLine)] : 0;
        for (std::int32_t k = 0; k < ownCount; ++k) {
          const std::size_t o = static_cast<std::size_t>(ownFirst + k);
          if (o >= lines.size()) break;
          const Ends oe = SegmentEnds(lines[o], girder);
          if ((oe.from == point || oe.to == point) && !MemberName(lines[o], girder).empty()) ++ending;
        }
        // Two own segments meeting at the point mean the own line goes on beyond it; fewer mean it
        // stops here.
        if (ending >= 2) {
          kind = crossing::kRunsThrough;
          flag = 0;
        } else {
          kind = crossing::kEndsHere;
          flag = crossing::kCountedFlag;
        }
      }
      // A segment without a member takes no entry and cannot cause the overflow warning.
      if (name.empty()) continue;
      // Only noted here, so that one warning appears after the loop however many entries are left
      // out.
      if (w.CrossCount >= LineMemberFields::kCrossEntries) {
        overflowed = true;
        continue;
      }
      // Duplicates are not merged: two segments of one line that both touch the point take an
      // entry each.
      const std::size_t k = static_cast<std::size_t>(w.CrossCount++);
      w.CrossLine[k] = line;
      w.CrossStartSeg[k] = static_cast<std::int32_t>(start);
      w.CrossEndSeg[k] = static_cast<std::int32_t>(stop);
      w.CrossFlag[k] = flag;
      w.CrossKind[k] = kind;
      w.CrossSegKind[k] = lines[start].Kind();
      w.CrossLostLine[k] = lost;
      w.CrossName[k] = name;
    }
    // After a break on a short segment list s would stand too early; this puts it where the next
    // line starts in any case.
    s = lineFirst + static_cast<std::size_t>(count);
  }
  if (overflowed) {
    run.Warn("交差する部材が20を超えています（" + run.In.FloorName(run.Floor) + " " + ownName + " 点" +
             std::to_string(point) + "）。最初の20だけを使います。");
  }

  const auto n = static_cast<std::size_t>(w.CrossCount);
  int dominating = 0;
  for (std::size_t k = 0; k < n; ++k) dominating += w.CrossKind[k] == crossing::kDominates;
  // With nothing dominating, the runs-through and ends-here kinds stay as they were set.
  if (dominating == 0) return;
  for (std::size_t k = 0; k < n; ++k) {
    if (w.CrossKind[k] == crossing::kRunsThrough || w.CrossKind[k] == crossing::kEndsHere) {
      w.CrossKind[k] = crossing::kDropped;
    }
  }
  // For walls, several dominating entries are all kept.
  if (!girder || dominating < 2) return;
  // Several dominating girders: the main one, then the deeper, then the lower
  // line number, then table order.
  std::size_t best = n;
  for (std::size_t k = 0; k < n; ++k) {
    if (w.CrossKind[k] != crossing::kDominates) continue;
    // n stands for "none yet". At least two entries dominate here, so best is a real index after
    // the loop.
    if (best == n) {
      best = k;
      continue;
    }
    const bool mk = IsMainName(w.CrossName[k]), mb = IsMainName(w.CrossName[best]);
    const float dk = GirderDepthByName(run, w.CrossName[k]), db = GirderDepthByName(run, w.CrossName[best]);
    if (mk != mb) {
      if (mk) best = k;
    } else if (dk != db) {
      if (dk > db) best = k;
    } else if (w.CrossLine[k] < w.CrossLine[best]) {
      best = k;
    }
  }
  for (std::size_t k = 0; k < n; ++k) {
    if (k == best) {
      w.CrossFlag[k] = crossing::kChosenFlag;
    } else {
      // Covers every entry but the best, including those marked as dropped above. The best keeps
      // its dominating kind and is recognised by its flag.
      w.CrossKind[k] = crossing::kNotChosen;
    }
  }
}

// Builds the plan outline of one crossing entry. The result is 0 for no outline, 1 for a straight
// one in PolyX and PolyY, 2 for a curved one in the two arcs, with 10000 added when the entry is
// of the ends-here kind. MemberShift is overwritten on the way, and BodyBottomLevel too in some of
// the digging cases.
std::int32_t BuildCrossingOutline(CalcRun& run, int entry) {
  auto& w = run.Work.s;
  const auto k = static_cast<std::size_t>(entry);
  const std::int32_t kind = w.CrossKind[k];
  const bool chosen = w.CrossFlag[k] == crossing::kChosenFlag;
  if (kind != crossing::kDominates && kind != crossing::kEndsHere && !chosen) return 0;
  const bool girder = w.LineMemberMode == 1;
  const auto& lines = run.Store.Plan(run.Floor).PlanLineList;
  const auto startSeg = static_cast<std::size_t>(w.CrossStartSeg[k]);
  const auto endSeg = static_cast<std::size_t>(w.CrossEndSeg[k]);
  if (startSeg >= lines.size() || endSeg >= lines.size()) return 0;
  const TPlanLineRec& first = lines[startSeg];
  const TPlanLineRec& last = lines[endSeg];
  const std::string& name = w.CrossName[k];
  // From the first segment's start to the last one's end, so the outline spans the whole chain.
  const int fromPoint = StoredPointIndex(SegmentEnds(first, girder).from);
  const int toPoint = StoredPointIndex(SegmentEnds(last, girder).to);
  const TFloatPoint p1 = PointPosition(run, run.Floor, fromPoint);
  const TFloatPoint p2 = PointPosition(run, run.Floor, toPoint);

  float width = girder ? GirderWidthByName(run, name) : WallThicknessByName(run, name);
  const std::int32_t code = girder ? first.GirderAlign() : first.WallAlign();
  const float offset = girder ? first.GirderOfs() : first.WallOfs();
  // The shift is taken from the member's own width, before a strip width may replace it, so the
  // strip lies about the axis of the body it carries.
  w.MemberShift = AlignmentShift(code, width, offset);
  const float s = w.MemberShift;
  if (run.Flags.StripFootingFlag) width = StripWidthByGirderName(run, name);

  // With this flag the outline is widened for digging; the branches differ only in how they find
  // the depth that ExtraDigWidth needs.
  if (run.Flags.PassFlag) {
    float depth = 0;
    const float refMean = (w.RefLevelStart + w.RefLevelEnd) / 2;
    const float bottomMean = (w.BottomStart + w.BottomEnd) / 2;
    if (run.Flags.StripFootingFlag) {
      w.BodyBottomLevel = bottomMean - w.StripHeight;
      depth = refMean - w.BodyBottomLevel + w.StripGravel + w.StripBlinding + w.StripRubble;
    } else if (girder && w.CrossSegKind[k] == 0) {
      // Must come before the tops are read, as it supplies the CrossSecLevel used when a segment
      // has no level of its own (9000 and above).
      LoadCrossingGirderValues(run, name);
      const float ground = (GroundLevelOf(run, fromPoint) + GroundLevelOf(run, toPoint)) / 2;
      const float d = GirderDepthByName(run, name);
      float top1 = first.BottomLevel1(), top2 = last.BottomLevel2();
      if (top1 >= 9000.0f) top1 = w.CrossSecLevel;
      if (top2 >= 9000.0f) top2 = w.CrossSecLevel;
      // Mean of the bottoms at both ends. Tops of -500 and -700 with depth 600 give -1200; with
      // ground at 0 the depth is 1200 plus the two layers.
      const float bottoms = ((top1 - d) + (top2 - d)) / 2;
      // The blinding and gravel of the listed girder's own lower-item row.
      const TGirderSecRec* sec = GirderByName(run, name);
      const auto lower = LowerItemThicknesses(run.In.LowerItems, sec ? MemberTypeRowOf(*sec) : 0);
      depth = ground - bottoms + lower.Thick1 + lower.Thick2;
    } else if (girder) {
      w.BodyBottomLevel = bottomMean;
      depth = refMean - bottomMean + w.GravelThickness + w.BlindingThickness;
    } else {
      const float v = w.WallHeight + w.GravelThickness + w.BlindingThickness;
      const float h = w.UpGirdMeanLev - w.UpGirdD;
      depth = v;
      // When the reference level lies below h, the missing part is taken off: v 3000, h 2800 and
      // refMean 2500 leave 2700. The depth never goes below 0.
      if (refMean < h) {
        depth = v - (h - refMean);
        if (depth <= 0) depth = 0;
      }
      w.BodyBottomLevel = depth;
    }
    // Twice, for the digging on both sides.
    width += 2 * ExtraDigWidth(depth);
  }

  if (w.CrossSegKind[k] == 0) {
    // A member that ends here is lengthened by only 10 at each end, others by their full width.
    // With half length 2000 and width 300, the reach is 2010.1 or 2300.1.
    const float x = kind == crossing::kEndsHere && !chosen ? 10.0f : width;
    const SegmentFrame frame = FrameOfSegment(p1, p2);
    const long double reach = frame.HalfLength + x + 0.1L;
    // Width 300 and shift 50 put the sides at -100 and 200 from the axis.
    const float v0 = s - width / 2, v1 = s + width / 2;
    const long double us[4] = {-reach, reach, reach, -reach};
    const float vs[4] = {v0, v0, v1, v1};
    // Each of the four corners fills three slots in a row, going round the rectangle: i 0 to 2 is
    // the first corner, 3 to 5 the second.
    for (int i = 0; i < 12; ++i) {
      const TFloatPoint at = frame.At(us[i / 3], vs[i / 3]);
      w.PolyX[static_cast<std::size_t>(i)] = at.X;
      w.PolyY[static_cast<std::size_t>(i)] = at.Y;
    }
    return kind == crossing::kEndsHere ? 10001 : 1;
  }
  const TFloatPoint c{first.ArcCX(), first.ArcCY()};
  // The stored radius may carry a sign; only its size is wanted here.
  const float radius = std::fabs(first.ArcR());
  const float t1 = TurnAbout(c, p1), t2 = TurnAbout(c, p2);
  auto arc = [&](float r) {
    // Both arcs keep the angles of the chain's end points and change only the radius, so curved
    // outlines are not lengthened at their ends.
    const TFloatPoint a = PointAtTurn(c, r, t1), b = PointAtTurn(c, r, t2);
    return TArcRec{c.X, c.Y, 0, 0, 0, r, a.X, a.Y, b.X, b.Y};
  };
  // Radius 5000, shift 50 and width 300 give 4900 for the inner arc and 5200 for the outer.
  w.CrossInnerArc = arc(radius + s - width / 2);
  w.CrossOuterArc = arc(radius + s + width / 2);
  return kind == crossing::kEndsHere ? 10002 : 2;
}

}  // namespace mirn::calc
