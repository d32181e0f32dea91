// Outlines of the columns and footings at the ends of a line member, and the
// strip-footing and same-point look-ups.
#include <cmath>

#include "calc/line_geometry.h"

namespace mirn::calc {

using excavation::TPlanPointRec;

namespace {

// The first letter alone decides between footing and column tables. The empty test comes first, so
// an empty name counts as neither and name[0] is not read for it.
bool IsFootingName(const std::string& name) { return !name.empty() && (name[0] == 'F' || name[0] == 'f'); }

// Shape 1 with zero sizes is also what remains when a name is not found, so the outline then
// shrinks to a single point. EndShiftX and EndShiftY are not touched here.
void ResetEndMember(LineMemberFields& w) {
  w.EndSizeX = w.EndSizeY = w.EndExtra = 0;
  w.FootCutA = w.FootCutB = w.FootCutC = w.FootCutD = {0, 0};
  w.EndFootingShape = 1;
  w.EndColumnShape = 1;
}

// Linear search where the first match wins. The result points into the list itself, so it holds
// only while that list is not changed; null means no match.
template <typename Rec>
const Rec* FindByName(const std::vector<Rec>& list, const std::string& name) {
  for (const auto& r : list) {
    if (r.template Str<0, 6>() == name) return &r;
  }
  return nullptr;
}

std::array<float, 2> Cut(const TFootingSecRec& f, std::size_t off) {
  return {f.GetAt<float>(off), f.GetAt<float>(off + 4)};
}

}  // namespace

void LoadEndMemberSection(CalcRun& run, const std::string& name, int floor) {
  auto& w = run.Work.s;
  ResetEndMember(w);
  const auto& sec = run.Store.Sections;
  if (IsFootingName(name)) {
    const TFootingSecRec* f = FindByName(sec.FootingList, name);
    if (!f) return;
    w.EndSizeX = f->SizeX();
    w.EndSizeY = f->SizeY();
    w.EndExtra = f->SizeZ();
    w.EndFootingShape = f->Get<std::int32_t, TFootingSecRec::kShape>();
    // Corner pairs of the section: a upper left, b upper right, c lower left, d lower right.
    w.FootCutA = Cut(*f, TFootingSecRec::kCutC);
    w.FootCutB = Cut(*f, TFootingSecRec::kCutD);
    w.FootCutC = Cut(*f, TFootingSecRec::kCutB);
    w.FootCutD = Cut(*f, TFootingSecRec::kCutA);
    // Shape 5 gets its slanted side from one corner cut. With EndSizeX 5 and EndExtra 3, cut C
    // becomes 2 wide over the full EndSizeY, leaving an edge of 3 opposite the edge of 5. With 3
    // and 5, cut B takes the 2 and EndSizeX grows to 5, since the outline is built from the larger
    // width.
    if (w.EndFootingShape == 5) {
      if (w.EndSizeX >= w.EndExtra) {
        w.FootCutC = {w.EndSizeX - w.EndExtra, w.EndSizeY};
      } else {
        w.FootCutB[0] = w.EndExtra - w.EndSizeX;
        w.EndSizeX = w.EndExtra;
      }
    }
    return;
  }
  const std::size_t f = static_cast<std::size_t>(floor);
  // With Basements() at 1, floor 3 seen from run.Floor 2 reads the base columns (3 <= 3), while
  // floor 4 seen from 3 reads the ordinary ones.
  const bool baseColumn = floor == run.Floor + 1 && floor <= run.In.ProjectHeader.Basements() + 2;
  auto take = [&](const auto* c) {
    if (!c) return;
    w.EndSizeX = c->SizeX();
    w.EndSizeY = c->SizeY();
    w.EndExtra = c->SizeZ();
    w.EndColumnShape = c->Shape();
  };
  if (baseColumn) {
    if (f < sec.BaseColumnLists.size()) take(FindByName(sec.BaseColumnLists[f], name));
  } else if (f < sec.ColumnLists.size()) {
    take(FindByName(sec.ColumnLists[f], name));
  }
}

void EndMemberShift(CalcRun& run, int point, int floor, float sizeX, float sizeY) {
  auto& w = run.Work.s;
  const auto& pts = run.Store.Plan(floor).PlanPointList;
  if (point < 0 || static_cast<std::size_t>(point) >= pts.size()) return;
  const TPlanPointRec& p = pts[static_cast<std::size_t>(point)];
  switch (p.AlignY()) {
    case 1: w.EndShiftY = p.OffsetY() - sizeY / 2; break;
    case 2: w.EndShiftY = sizeY / 2 - p.OffsetY(); break;
    case 3: w.EndShiftY = p.OffsetY(); break;
    default: break;
  }
  switch (p.AlignX()) {
    case 1: w.EndShiftX = sizeX / 2 - p.OffsetX(); break;
    case 2: w.EndShiftX = p.OffsetX() - sizeX / 2; break;
    case 3: w.EndShiftX = p.OffsetX(); break;
    default: break;
  }
}

float PointFirstLevel(const CalcRun& run, int point) {
  const auto& pts = run.Store.Plan(run.Floor).PlanPointList;
  if (point < 0 || static_cast<std::size_t>(point) >= pts.size()) return 0;
  return pts[static_cast<std::size_t>(point)].BottomLevel();
}

// False means no name or no matching point on the other floor. True does not promise a usable
// outline: an unlisted section or an unknown shape also returns true.
bool BuildEndMemberOutline(CalcRun& run, const std::string& name, int floor, int point) {
  auto& w = run.Work.s;
  w.PolyX.fill(0);
  w.PolyY.fill(0);
  ResetEndMember(w);
  if (name.empty()) return false;
  LoadEndMemberSection(run, name, floor);

  int p = point;
  TFloatPoint pos;
  if (floor == run.Floor) {
    pos = PointPosition(run, floor, point);
  } else {
    p = FindSamePointOnFloor(run, run.Floor, point, floor);
    // Must precede the indexing below, because the look-up reports failure as 9999.
    if (p > 9000) return false;
    const auto& q = run.Store.Plan(floor).PlanPointList[static_cast<std::size_t>(p)];
    pos = {q.X(), q.Y()};
  }
  const auto& pts = run.Store.Plan(floor).PlanPointList;
  float alpha = 0, beta = 0;
  if (p >= 0 && static_cast<std::size_t>(p) < pts.size()) {
    alpha = pts[static_cast<std::size_t>(p)].PlaceTurn();
    beta = pts[static_cast<std::size_t>(p)].BodyTurn();
  }
  const bool footing = IsFootingName(name);
  const int shape = footing ? 1 : w.EndColumnShape;

  // Turns are fractions of a full circle, so 0 and 0.5 keep the extents along their axes; every
  // other turn swaps them for the alignment shift.
  const bool keep = beta == 0.0f || beta == 0.5f;
  float sx = keep ? w.EndSizeX : w.EndSizeY;
  float sy = keep ? w.EndSizeY : w.EndSizeX;
  if (!footing && shape == 3) (keep ? sy : sx) += w.EndExtra;
  if (!footing && shape == 2) sx = sy = 2 * w.EndSizeX;
  w.EndShiftX = w.EndShiftY = 0;
  EndMemberShift(run, p, floor, sx, sy);

  TFloatPoint c = pos;
  const float shift = std::hypot(w.EndShiftX, w.EndShiftY);
  // Only alpha turns the shift, as beta is already accounted for by the swapped extents.
  if (shift != 0) c = PointAtTurn(pos, shift, ArcTurn(shift, 0, 0, 0, w.EndShiftX, w.EndShiftY, shift) + alpha);

  const float a = w.EndSizeX / 2, b = w.EndSizeY / 2;
  std::array<TFloatPoint, 12> v{};
  int turned = 12;
  if (footing) {
    const auto [pA, qA] = w.FootCutA;
    const auto [pB, qB] = w.FootCutB;
    const auto [pC, qC] = w.FootCutC;
    const auto [pD, qD] = w.FootCutD;
    // Three vertices per corner, in order A, B, C, D. The doubled one gives a zero-length side for
    // a plain bevel and keeps the count at twelve.
    v = {{{-a, -b + qA}, {-a + pA, -b}, {-a + pA, -b}, {a - pB, -b}, {a - pB, -b}, {a, -b + qB},
          {a, b - qC}, {a - pC, b}, {a - pC, b}, {-a + pD, b}, {-a + pD, b}, {-a, b - qD}}};
    // Moving the middle vertex inward turns each bevel into a notch: with a = b = 1 and cuts of
    // 0.5, corner A runs (-1, -0.5), (-0.5, -0.5), (-0.5, -1).
    if (w.EndFootingShape == 3) {
      v[1] = {-a + pA, -b + qA};
      v[4] = {a - pB, -b + qB};
      v[7] = {a - pC, b - qC};
      v[10] = {-a + pD, b - qD};
    }
  } else if (shape == 1 || shape == 4 || (shape == 3 && w.EndExtra == 0)) {
    w.EndColumnShape = shape == 3 ? 1 : shape;
    v.fill({-a, b});
    v[0] = {-a, -b};
    v[1] = {a, -b};
    v[2] = {shape == 4 ? -a + w.EndExtra : a, b};
  } else if (shape == 3) {
    const float e = w.EndExtra, h = w.EndSizeY;
    // Radius from half chord a and rise e: a = 3, e = 1 gives (9 + 1) / 2 = 5. Vertex 4 is the
    // arc's centre and vertex 5 its crown.
    const float radius = (a * a + e * e) / (2 * e);
    v[0] = {-a, (h - e) / 2};
    v[1] = {-a, -(h + e) / 2};
    v[2] = {a, -(h + e) / 2};
    v[3] = {a, (h - e) / 2};
    v[4] = {0, (h - e) / 2 + e - radius};
    v[5] = {0, (h - e) / 2 + e};
    // Slots 6 and 7 hold the rise and the radius, not coordinates, so the turning loop must stop
    // before them.
    turned = 6;
    w.PolyX[6] = e;
    w.PolyX[7] = radius;
  } else if (shape == 2) {
    w.PolyX[0] = c.X;
    w.PolyY[0] = c.Y;
    w.PolyX[1] = w.EndSizeX;
    return true;
  } else {
    return true;  // an unknown column shape: no outline to test
  }
  const float turn = alpha + beta;
  for (int i = 0; i < turned; ++i) {
    const TFloatPoint local = v[static_cast<std::size_t>(i)];
    TFloatPoint at{c.X + local.X, c.Y + local.Y};
    const float r = std::hypot(local.X, local.Y);
    // A vertex on the centre has no direction, so it stays put.
    if (turn != 0 && r != 0) at = PointAtTurn(c, r, ArcTurn(r, 0, 0, 0, local.X, local.Y, r) + turn);
    w.PolyX[static_cast<std::size_t>(i)] = at.X;
    w.PolyY[static_cast<std::size_t>(i)] = at.Y;
  }
  return true;
}

// All strip values are zeroed first, so an unknown name leaves no figures from an earlier call and
// also clears StripName.
void FindStripFooting(CalcRun& run, const std::string& name) {
  auto& w = run.Work.s;
  w.StripWidth = w.StripHeight = w.StripHeight2 = w.StripRubble = w.StripBlinding = w.StripGravel = 0;
  const TFootingSecRec* f = FindByName(run.Store.Sections.FootingList, name);
  if (!f) {
    w.StripName.clear();
    return;
  }
  w.StripWidth = f->SizeX();
  w.StripHeight = f->Get<float, TFootingSecRec::kH1>() + f->Get<float, TFootingSecRec::kH2>();
  w.StripHeight2 = f->Get<float, TFootingSecRec::kH2>();
  const int row = MemberTypeRowOf(*f);
  float blinding = 0, gravel = 0, rubble = 0;
  const auto& lower = run.In.LowerItems;
  if (row >= 1 && row <= LowerItemTables::kRowCount) {
    const auto& r = lower.LowerItemTable[static_cast<std::size_t>(row)];
    for (int slot = 1; slot <= TLowerItemRow::kSlots; ++slot) {
      std::int32_t item = r.Code(slot);
      if (item >= 1 && item <= LowerItemTables::kItems && lower.LowerItemNames[static_cast<std::size_t>(item)].empty()) {
        item = 0;
      }
      // If an item occurs in several slots, the last one wins.
      if (item == 1) blinding = r.Factor(slot);
      if (item == 2) gravel = r.Factor(slot);
      if (item == 3) {
        rubble = r.Factor(slot);
        const auto& ra = run.Store.Plan(run.Floor).PlanRaList;
        // A value below 9999 at the start point replaces the table's rubble factor: factor 0.15
        // with entry 0.3 gives 0.3, with entry 9999 it stays 0.15.
        if (w.StartPoint >= 0 && static_cast<std::size_t>(w.StartPoint) < ra.size() &&
            ra[static_cast<std::size_t>(w.StartPoint)] < 9999.0f) {
          rubble = ra[static_cast<std::size_t>(w.StartPoint)];
        }
      }
    }
  }
  w.StripBlinding = blinding;
  w.StripGravel = gravel;
  w.StripRubble = rubble;
}

// Matches by position, since indices may differ between floors. Both coordinates must differ by
// less than 0.01, and the first such point is taken; a floor or index out of range gives 9999,
// like no match.
std::int32_t FindSamePointOnFloor(const CalcRun& run, int floorA, int index, int floorB) {
  const auto& plans = run.Store.Plans;
  if (floorA < 1 || floorB < 1 || static_cast<std::size_t>(floorA) >= plans.size() ||
      static_cast<std::size_t>(floorB) >= plans.size()) {
    return 9999;
  }
  const auto& a = run.Store.Plan(floorA).PlanPointList;
  if (index < 0 || static_cast<std::size_t>(index) >= a.size()) return 9999;
  const float x = a[static_cast<std::size_t>(index)].X(), y = a[static_cast<std::size_t>(index)].Y();
  const auto& b = run.Store.Plan(floorB).PlanPointList;
  for (std::size_t j = 0; j < b.size(); ++j) {
    if (std::fabs(b[j].X() - x) < 0.01f && std::fabs(b[j].Y() - y) < 0.01f) return static_cast<std::int32_t>(j);
  }
  return 9999;
}

}  // namespace mirn::calc
