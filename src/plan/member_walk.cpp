/*
 * Takes every member kind of the plan in a fixed order, has its outline built, and hands that
 * outline on for drawing and for registration as an excavation frame. All builds write to the one
 * set of buffers in the store's outline, so the visitor and AddExcaFrame have to use a result
 * before the next member is built. PlanItemKind in the store tells the shared run functions which
 * kind is in hand, and NunoPass separates the two girder passes. Slabs skip the visitor: their
 * corners are written straight into the footing buffers and only frames come of them.
 */
#include "plan/member_walk.h"

#include <cmath>

#include "core/number_format.h"
#include "excavation/exca_frames.h"

namespace mirn::plan {

using excavation::AddExcaFrame;
using excavation::kTargetFooting;
using excavation::kTargetGirder;
using excavation::kTargetMatSlab;
using excavation::kTargetSlab;
using excavation::kTargetWall;
using excavation::TPlanLineRec;
using excavation::TPlanPointRec;

namespace {
constexpr Colour kFootingFlash = 0xE9DBB8;
// Upper bound on the steps along one line, so that WalkRuns ends even if a run's last segment
// fails to move it forward.
constexpr int kMaxRunCalls = 100000;
}  // namespace

// PlanScale is in pixels per millimetre, hence the factor 1000. At a scale of 0.05 the point (2,
// 2) lies 100 pixels right of the origin and 100 above it; y is subtracted because device y grows
// downward.
Point PlanMapping::Map(float x, float y) const {
  const float px = x * 1000.0f * PlanScale;
  const float py = y * 1000.0f * PlanScale;
  return {PlanOriginX + RoundToDevice(px), PlanOriginY - RoundToDevice(py)};
}

int PlanMapping::Length(float r) const { return RoundToDevice(r * 1000.0f * PlanScale); }

// Drawing --------------------------------------------------------------------

void CanvasMemberVisitor::Footing(MemberWalk& walk, int, int, const std::string& name, Colour colour) {
  const auto& ob = walk.outline;
  canvas_.SetPen({colour, 1, PenStyle::Solid, PenMode::Copy});
  canvas_.SetBrush({colour, BrushStyle::Solid});
  auto at = [&](int i) { return map_.Map(ob.FootingPtsX[static_cast<std::size_t>(i)], ob.FootingPtsY[static_cast<std::size_t>(i)]); };
  if (IsFName(name)) {
    std::vector<Point> pts;
    for (int i = 0; i < 12; ++i) pts.push_back(at(i));
    canvas_.Polygon(pts);
  } else if (!name.empty() && (name[0] == 'C' || name[0] == 'c')) {
    const int shape = walk.lookups.ColumnShape;
    // The third column dimension decides whether shape 3 has a curved side; when it is 0 the
    // column is drawn as a plain four-point polygon.
    const bool arched = shape == 3 && walk.lookups.ColumnDims[2] != 0;
    if (shape == 2) {
      const Point c = at(0);
      const int r = map_.Length(walk.lookups.ColumnDims[0]);
      canvas_.Ellipse(c.x - r, c.y - r, c.x + r, c.y + r);
    } else if (arched) {
      canvas_.MoveTo(at(0).x, at(0).y);
      for (int i = 1; i <= 3; ++i) canvas_.LineTo(at(i).x, at(i).y);
      const Point c = at(4);
      // For an arched column slot 4 holds the centre of the arc, but the x buffer's slot 7 holds
      // its radius, so it goes through Length and not Map. The arc closes the outline from point 3
      // back to point 0.
      const int r = map_.Length(ob.FootingPtsX[7]);
      canvas_.Arc(c.x - r, c.y - r, c.x + r, c.y + r, at(3).x, at(3).y, at(0).x, at(0).y);
    } else {
      canvas_.Polygon({at(0), at(1), at(2), at(3)});
    }
  }
  canvas_.SetPen({colours::Black, 1, PenStyle::Solid, PenMode::Copy});
  canvas_.SetBrush({colours::Black, BrushStyle::Solid});
}

void DrawRunOutline(Canvas& canvas, const PlanMapping& map, const MemberWalk& walk, const TPlanLineRec& s) {
  const auto& ob = walk.outline;
  auto at = [&](int i) { return map.Map(ob.GirderPtsX[static_cast<std::size_t>(i)], ob.GirderPtsY[static_cast<std::size_t>(i)]); };
  if (s.Kind() != 2) {
    std::vector<Point> pts;
    for (int i = 0; i < 8; ++i) pts.push_back(at(i));
    canvas.Polygon(pts);
    return;
  }
  const Point c = map.Map(s.ArcCX(), s.ArcCY());
  // Both values are those left in the lookups by the build of this run, so draw before another
  // section is looked up.
  const float W = walk.lookups.WallThick, SP = walk.lookups.SegmentPos;
  // SegmentPos shifts the band's middle off the segment's arc, and half the thickness lies on
  // either side. With radius 10, SegmentPos 0.1 and thickness 0.3 the arcs have radii 9.95 and
  // 10.25.
  const int r1 = map.Length(s.ArcR() + SP - W / 2);
  const int r2 = map.Length(s.ArcR() + SP + W / 2);
  canvas.MoveTo(at(0).x, at(0).y);
  canvas.LineTo(at(1).x, at(1).y);
  canvas.Arc(c.x - r1, c.y - r1, c.x + r1, c.y + r1, at(1).x, at(1).y, at(2).x, at(2).y);
  canvas.MoveTo(at(2).x, at(2).y);
  canvas.LineTo(at(3).x, at(3).y);
  canvas.LineTo(at(4).x, at(4).y);
  canvas.LineTo(at(5).x, at(5).y);
  // The outer arc is given from 6 to 5, against the point order, so that it turns the same way
  // round the centre as the inner arc from 1 to 2. The pen is then placed on 6 to close the end
  // through 7 and 0.
  canvas.Arc(c.x - r2, c.y - r2, c.x + r2, c.y + r2, at(6).x, at(6).y, at(5).x, at(5).y);
  canvas.MoveTo(at(6).x, at(6).y);
  canvas.LineTo(at(7).x, at(7).y);
  canvas.LineTo(at(0).x, at(0).y);
}

void CanvasMemberVisitor::Run(MemberWalk& walk, int line, int first, int, Colour colour) {
  canvas_.SetPen({colour, 1, PenStyle::Solid, PenMode::Copy});
  DrawRunOutline(canvas_, map_, walk, walk.store.plan.Line(line, first));
}

// The walk -------------------------------------------------------------------

void MemberWalk::WalkMembers(MemberVisitor* visitor) {
  auto& req = store.exca.FrameRequests;
  outlines.IndexUpperPoints();
  // The destructor drops the index on every way out, an exception included, so no later build can
  // use points of a floor that has since changed.
  struct Forget {
    MemberOutlines& o;
    ~Forget() { o.ForgetUpperPoints(); }
  } forget{outlines};
  store.PlanItemKind = kItemFooting;
  for (int i = 0; i < store.plan.PlanPointCount; ++i) DrawFootingOutline(i, visitor);
  req[kTargetFooting] = 0;
  store.PlanItemKind = kItemGirder;
  // Girder runs are walked twice, first for the strip footings under them and then for the girders
  // themselves. The frame request has to stay set until both passes are done.
  lookups.NunoPass = 1;
  for (int l = 0; l < store.plan.PlanLineCount; ++l) WalkRuns(l, visitor);
  lookups.NunoPass = 0;
  store.PlanItemKind = kItemGirder;
  for (int l = 0; l < store.plan.PlanLineCount; ++l) WalkRuns(l, visitor);
  req[kTargetGirder] = 0;
  store.PlanItemKind = kItemWall;
  for (int l = 0; l < store.plan.PlanLineCount; ++l) WalkRuns(l, visitor);
  req[kTargetWall] = 0;
  store.PlanItemKind = kItemMatSlab;
  MakeRPlateFrames();
  req[kTargetMatSlab] = 0;
  store.PlanItemKind = kItemSlab;
  MakeSlabFrames();
  req[kTargetSlab] = 0;
}

void MemberWalk::DrawFootingOutline(int point, MemberVisitor* visitor) {
  auto& plan = store.plan;
  auto& g = store.exca;
  if (point < 0 || point >= plan.PlanPointCount) return;
  const bool shows = visitor && visitor->Shows();
  for (int pass = 1; pass <= 2; ++pass) {
    if (pass == 2) {
      // Set before the floor check, so the break and every continue below still reach the reset
      // after the loop. Left set, it would make the next point's first pass build from the floor
      // above.
      plan.UpperPass = 1;
      if (lookups.CurrentFloor + 1 > store.FloorCount()) break;
    }
    TPlanPointRec& pt = plan.PlanPoints[static_cast<std::size_t>(point)];
    if (pt.Status() == -1) continue;
    Colour colour = colours::Navy;
    const std::int32_t state = pt.State();
    if (store.PlanItemKind < kItemExcavation) {
      if (state == 7 || state == -2 || state == -100) colour = colours::Red;
      else if (state == -101) colour = colours::Green;
      else if (state == -200 && shows) {
        // One-shot colour: the state becomes -2 at once, so the following pass or walk gives red.
        // A walk that shows nothing leaves -200 in place for the one that does.
        colour = kFootingFlash;
        pt.SetState(-2);
      }
    } else if (store.PlanItemKind == kItemExcavation && state == -99) {
      colour = colours::Yellow;
    }
    if (pt.Name().empty()) continue;
    const std::string name = outlines.BuildFootingOutline(point);
    if (name.empty()) continue;
    // The second pass shows only members of the floor above: a column of this
    // floor is not drawn (nor framed) twice.
    if (pass == 2 && !plan.UpperMatched) continue;
    // The frame below is taken from the same buffers, so a visitor must not build another outline
    // through the walk it is given.
    if (visitor) visitor->Footing(*this, point, pass, name, colour);
    if (!g.FrameRequests[kTargetFooting]) continue;
    const bool footing = IsFName(name);
    std::int32_t atri = 0;
    bool frame = false;
    // Mount frames cover everything but F names, on both passes. Otherwise only this floor counts:
    // F names are framed regardless, with -1 when their section flag is clear, and the rest only
    // while body frames are wanted.
    if (g.MakeMountFrames) {
      frame = !footing;
    } else if (pass == 1) {
      if (footing) {
        frame = true;
        atri = lookups.FootingSecFlag ? 0 : -1;
      } else {
        frame = g.MakeBodyFrames != 0;
      }
    }
    if (frame) {
      std::int32_t cj = -1;
      AddExcaFrame(g, outline, store.PlanItemKind, atri, excavation::kPartFooting, point, cj, 0,
                   outline.MemberBottom, name);
    }
  }
  plan.UpperPass = 0;
}

void MemberWalk::WalkRuns(int line, MemberVisitor* visitor) {
  const int n = store.plan.PlanLineSegCounts[static_cast<std::size_t>(line)];
  int s = 0;
  for (int calls = 0; s < n && calls < kMaxRunCalls; ++calls) {
    const int r = DrawMemberRun(line, s, visitor);
    // The remainder is the run's last segment: run 2..4 returns 2004, and the walk goes on at 5.
    // This holds only while segment numbers stay below 1000.
    s = r % 1000 + 1;
  }
}

int MemberWalk::DrawMemberRun(int line, int seg, MemberVisitor* visitor) {
  int first = seg, last = seg;
  // A segment of kind -1 counts as a run of its own; nothing is built for it and the walk steps
  // over it.
  if (store.plan.Line(line, seg).Kind() != -1) {
    RunBounds(store.plan, line, seg, store.PlanItemKind == kItemWall, first, last);
  }
  DrawGirderRun(line, first, last, visitor);
  return first * 1000 + last;
}

void MemberWalk::DrawGirderRun(int line, int first, int last, MemberVisitor* visitor) {
  auto& g = store.exca;
  // The first segment speaks for the whole run: its name, levels, states and kind are used for all
  // segments up to last.
  const TPlanLineRec& s = store.plan.Line(line, first);
  if (s.Kind() == -1) return;
  Colour colour = colours::Black;
  bool built = false;
  if (store.PlanItemKind == kItemGirder) {
    if (lookups.NunoPass) colour = colours::Navy;
    else if (g.PlanMode == 3 && (s.BottomLevel1() < 9999.0f || s.BottomLevel2() < 9999.0f)) colour = colours::Fuchsia;
    const std::string name = s.GirderName();
    if (!name.empty()) {
      if (lookups.NunoPass) {
        lookups.FindGirderSection(name);
        if (lookups.GirderNotFound) return;
      }
      built = outlines.BuildGirderOutline(line, first, last);
      if (s.State() == 7 || s.State() == -99 || s.State() == -2) colour = colours::Yellow;
    }
  } else if (store.PlanItemKind == kItemWall) {
    colour = colours::Blue;
    if (!s.WallName().empty()) {
      if (s.WallLevel1() < 9999.0f || s.WallLevel2() < 9999.0f) colour = colours::Green;
      built = outlines.BuildGirderOutline(line, first, last);
      const std::int32_t ws = s.WallState();
      if (ws == 7 || ws == -99 || ws == -2 || ws == -100) colour = colours::Yellow;
    }
  } else if (store.PlanItemKind == kItemExcavation) {
    if ((s.State() == -99 && g.PlanMode == 5) || (s.State() == -100 && g.PlanMode == 7)) colour = colours::Yellow;
  }
  if (!built) return;
  if (visitor) visitor->Run(*this, line, first, last, colour);

  if (store.PlanItemKind == kItemGirder && g.FrameRequests[kTargetGirder]) {
    const std::string name = s.GirderName();
    const float bottom = outline.MemberBottom;
    // GirderSecFlag must belong to this name; on the ordinary pass this function has not looked
    // the section up before.
    lookups.FindGirderSection(name);
    const bool fName = IsFName(name);
    if (g.MakeMountFrames || (g.MakeBodyFrames && !fName) || fName) {
      // Kind -1 has already returned above, so -1 here can only mean an F name whose section flag
      // is clear.
      const std::int32_t value = fName && lookups.GirderSecFlag == 0 ? -1 : s.Kind();
      const std::string nuno = lookups.GetGirderNuno(name);
      std::int32_t cj = first;
      // A run gets at most one frame over the two passes. With a nuno text it is framed on the
      // first as a footing part, "N1" giving "N1布"; without one, on the second as a girder under
      // its own name.
      if (lookups.NunoPass) {
        if (!nuno.empty()) {
          AddExcaFrame(g, outline, kItemGirder, value, excavation::kPartFooting, line, cj, last, bottom, nuno + "布");
        }
      } else if (nuno.empty()) {
        AddExcaFrame(g, outline, kItemGirder, value, excavation::kPartGirder, line, cj, last, bottom, name);
      }
    }
  }
  if (store.PlanItemKind == kItemWall && g.FrameRequests[kTargetWall]) {
    const std::int32_t value = lookups.WallSecFlag == 0 ? -1 : s.Kind();
    std::int32_t cj = first;
    AddExcaFrame(g, outline, kItemWall, value, excavation::kPartWall, line, cj, last, outline.MemberBottom,
                 s.WallName());
  }
}

void MemberWalk::MakeRPlateFrames() { MakeSlabKindFrames(true); }
void MemberWalk::MakeSlabFrames() { MakeSlabKindFrames(false); }

void MemberWalk::MakeSlabKindFrames(bool mat) {
  auto& plan = store.plan;
  auto& g = store.exca;
  auto& list = mat ? plan.RPlates : plan.Slabs;
  const int count = mat ? plan.RPlateCount : plan.SlabCount;
  const std::int32_t kind = mat ? kItemMatSlab : kItemSlab;
  for (int i = 0; i < count && static_cast<std::size_t>(i) < list.size(); ++i) {
    if (!g.FrameRequests[mat ? kTargetMatSlab : kTargetSlab]) continue;
    auto& slab = list[static_cast<std::size_t>(i)];
    const std::string name = slab.Name();
    if (name.empty()) continue;
    if (mat) lookups.FindRPlateSection(name, slab.SlabKind());
    else lookups.FindSlabSection(name, slab.SlabKind());
    // A reference, so clearing it for slab kinds 0 and 16 changes the lookup's own flag.
    std::uint8_t& flag = mat ? lookups.RPlateSecFlag : lookups.SlabSecFlag;
    if (slab.SlabKind() == 0 || slab.SlabKind() == 16) flag = 0;
    const SlabValues& v = mat ? lookups.RPlateSecVals : lookups.SlabSecVals;
    long double sum = 0;
    int corners = 0;
    // Averages the negated ground levels of the first four corners, leaving out unusable ones;
    // with none left the mean is 0. Levels -0.5 and -0.7 give -0.6, and with an offset of 0.1 and
    // section values totalling 0.2 the bottom is -0.7.
    for (int j = 0; j < 4; ++j) {
      const std::int32_t idx = slab.Vertex(j);
      if (idx == excavation::kNoIndex) continue;
      if (idx < 0 || idx >= plan.PlanPointCount) continue;
      float level = -plan.PlanPoints[static_cast<std::size_t>(idx)].GroundLevel();
      if (level < -9000.0f) level = -g.CurrentGL;
      sum += level;
      ++corners;
    }
    const long double avg = corners ? sum / corners : 0.0L;
    // The reset is written into the slab record itself, not just used for this level.
    if (slab.LevelOffset() > 6000.0f) slab.SetLevelOffset(0.0f);
    const float level = static_cast<float>(avg + slab.LevelOffset() - v[0] - v[1] - v[2] - v[3] - v[4]);
    const std::int32_t atri = flag ? 0 : -1;
    int n = 0;
    for (int j = 0; j < excavation::TSlabPlanRec::kVertexCount; ++j) {
      const std::int32_t idx = slab.Vertex(j);
      // Stops at the first unusable vertex, where the averaging above skips it. The points
      // therefore fill the buffers without gaps and n is their number; slots from n on keep older
      // contents.
      if (idx > 9000 || idx < 0 || idx >= plan.PlanPointCount) break;
      const TPlanPointRec& p = plan.PlanPoints[static_cast<std::size_t>(idx)];
      outline.FootingPtsX[static_cast<std::size_t>(j)] = p.X() + p.DX();
      outline.FootingPtsY[static_cast<std::size_t>(j)] = p.Y() + p.DY();
      ++n;
    }
    // Tested this late, the level offset reset and the buffer writes happen even when no slab
    // frame is made.
    if (g.MakeBodyFrames) continue;
    std::int32_t cj = n;
    AddExcaFrame(g, outline, kind, atri, kind, i, cj, 0, level, name);
  }
}

}  // namespace mirn::plan
