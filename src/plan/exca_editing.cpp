/*
 * Carries out the excavation edits of the plan window on the shared store, in metres, from input
 * typed in millimetres. A new frame starts as picked sides in PickPoints: JoinNearSideEnds
 * lengthens short ones, LooseSideEnds and LooseEndMeetsSide tell what is still open,
 * ClosePickedFrame rewrites the sides as a chain of corners, and AddPickedFrameElement makes an
 * element from that chain. Edits of existing elements go from list lines to element indexes, or
 * through the picked pairs in SelElemIdx and SelVertIdx. Fixed tables are checked for room before
 * they are written.
 */
#include "plan/exca_editing.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "core/number_format.h"
#include "excavation/exca_frames.h"
#include "excavation/depth_settling.h"
#include "excavation/extra_digging_pass.h"
#include "excavation/overlap_resolution.h"
#include "excavation/polygon.h"
#include "geometry/geometry.h"
#include "plan/capacity.h"
#include "plan/excavation_calculation.h"
#include "platform/dialogs.h"
#include "platform/text.h"

namespace mirn::plan {

const char* const kListedDepthEmptyMessage =
    "＊注＞　画面右中央の指定ﾒﾝﾊﾞ根切深（黄色）の欄に根切深さをマイナス、ｍｍ単位で入力してください。";
const char* const kListedDepthPositiveQuestion =
    "指定ﾒﾝﾊﾞ根切深（黄色）の数値がプラスあるいはゼロの場合根伐は計上されません。プラス値では盛土となります。\r\n"
    "この値でよろしいですか？";
const char* const kListedDepthTooLargeMessage = "＊注＞　指定ﾒﾝﾊﾞ根切深（黄色）の数値が異常に大きく指定されています。";
const char* const kMovePointMessage =
    "計測基準点（グリッド点）および移動対称点（指定枠交点のいずれか）を指定します。";

namespace pl = excavation::pick_layout;
using excavation::TExcaElementRec;

float Depth3(double metres) { return RoundTo3(static_cast<float>(metres)); }

namespace {

// v is written only when the text parses, so a caller's initial value survives a failure.
bool ParseNumber(const std::string& text, double& v) {
  long double x = 0;
  if (!ParseFloatText(text, x)) return false;
  v = static_cast<double>(x);
  return true;
}

std::string Trim(std::string s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  const auto b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

struct Seg {
  float x1, y1, x2, y2;
};

Seg SideOf(const excavation::TPickPointRec& p) {
  return {p.GetAt<float>(pl::kX1), p.GetAt<float>(pl::kY1), p.GetAt<float>(pl::kX2), p.GetAt<float>(pl::kY2)};
}

bool Crosses(const Seg& a, const Seg& b, TFloatPoint& p) {
  return SegmentIntersection({a.x1, a.y1, a.x2, a.y2}, {b.x1, b.y1, b.x2, b.y2}, p);
}

bool Crosses(const Seg& a, const Seg& b) {
  TFloatPoint p{};
  return Crosses(a, b, p);
}

// Where two picked sides meet: the crossing of their lines, the same point
// whichever of the two asks (the crossing test would move it onto a side's
// end within 0.001, the asking side's first). Sides cut exactly at their
// corner end there and meet as much as sides that overhang it.
bool CornerOf(const Seg& a, const Seg& b, TFloatPoint& p) {
  // Ordering the sides by their coordinates makes the answer independent of the caller's order.
  // For (5,0)-(5,9) and (0,5)-(9,5) the second comes first either way, since 0 is less than 5.
  const bool swap = std::tie(b.x1, b.y1, b.x2, b.y2) < std::tie(a.x1, a.y1, a.x2, a.y2);
  const Seg& s = swap ? b : a;
  const Seg& t = swap ? a : b;
  // IntersectMode is shared by every user of SharedGeometry, so it is set for this one test and
  // put back to the default before any return.
  SharedGeometry().IntersectMode = kIntersectEnds;
  const bool met = Crosses(s, t, p);
  SharedGeometry().IntersectMode = kIntersectDefault;
  if (!met) return false;
  using L = long double;
  const L sx = L(s.x2) - s.x1, sy = L(s.y2) - s.y1, tx = L(t.x2) - t.x1, ty = L(t.y2) - t.y1;
  // The cross product of the two directions is 0 for parallel sides, and dividing by it below
  // would fail; p then stays as the crossing test left it.
  const L d = sx * ty - sy * tx;
  if (d == 0) return true;  // sides on one line that touch
  const L u = ((L(t.x1) - s.x1) * ty - (L(t.y1) - s.y1) * tx) / d;
  // A side with equal x or equal y at both ends passes that coordinate on exactly, without
  // rounding. For s (0,0)-(10,0) and t (4,-1)-(4,3), d is 40 and u is 0.4; X is taken from t as 4
  // and Y from s as 0.
  p.X = s.x1 == s.x2 ? s.x1 : t.x1 == t.x2 ? t.x1 : static_cast<float>(s.x1 + u * sx);
  p.Y = s.y1 == s.y2 ? s.y1 : t.y1 == t.y2 ? t.y1 : static_cast<float>(s.y1 + u * sy);
  return true;
}

double Dist(float ax, float ay, float bx, float by) {
  return std::hypot(static_cast<double>(ax) - bx, static_cast<double>(ay) - by);
}

}  // namespace

// The number is read from the three characters after the first, so "#012 ..." yields "012". A line
// too short to hold them gives -1.
int ListedElement(const std::string& line, std::size_t count, std::int32_t kept) {
  if (line.size() < 4) return -1;
  return excavation::NumberedElement(Trim(line.substr(1, 3)), kept, count);
}

void AddPickedFrameElement(TFszStore& store, double typedMm) {
  auto& g = store.exca;
  const std::int32_t mode = g.PlanMode;
  TExcaElementRec w{};  // every field the frame does not set stays 0
  w.set_con(0);
  w.set_atri(0);
  // The number is one above MassExcaCount, so with two counted the new name ends in "#3". The
  // count itself is not raised here.
  if (mode == 70) {
    w.set_CPart(11);
    w.set_name("総掘#" + std::to_string(g.MassExcaCount + 1));
  } else {
    w.set_CPart(90 + store.items.PendingPart);
    w.set_name(store.items.PendingName);
  }
  w.set_ci(0);
  w.set_cj(0);
  w.set_ck(0);
  w.set_Cdepth(Depth3(typedMm / 1000.0));
  const int n = std::clamp(g.PickPointCount, 0, excavation::kMaxPickPoints);
  w.set_ptnum(n);
  // Only the first point of each side is taken, so the sides must already be chained by
  // ClosePickedFrame, with each one starting at a corner of the frame. Raw picks would give an
  // outline through their loose ends.
  for (int i = 0; i < n; ++i) {
    const auto& p = g.PickPoints[static_cast<std::size_t>(i)];
    w.set_point(i, p.GetAt<float>(pl::kX1), p.GetAt<float>(pl::kY1));
  }
  w.set_belowexca(0);
  // The members' grey: the labels, the grid and the member outlines stay
  // legible over it until 色分 recolours the depth.
  w.set_ccolor(excavation::kFrameColorBelow);
  // Its pieces carry the tag of the step that draws it.
  excavation::SetStepTag(w, g.PendingStepTag);
  g.ExcaWork = w;
  // Inserting at the front moves every existing element up by one, so indexes and references taken
  // before this call no longer fit. SetFirstElementDepth relies on this position.
  g.excavation.insert(g.excavation.begin(), w);
  g.ExcaCount = static_cast<std::int32_t>(g.excavation.size());
}

// Addresses element 0, so it has to run while the element meant is still at the front of the list.
void SetFirstElementDepth(TFszStore& store) {
  auto& g = store.exca;
  if (!g.excavation.empty()) g.excavation[0].set_Cdepth(Depth3(g.MassExcaDepth));
}

// "-6500" gives d = -6.5. Zero or more needs a Yes unless confirmed is set, and anything below -99
// m is refused even then. d can already be written when the result is false, so callers must look
// at the result first.
bool ReadListedDepth(const std::string& edit3, bool confirmed, double& d) {
  double mm = 0;
  if (Trim(edit3).empty() || !ParseNumber(edit3, mm)) {
    Dialogs().Message(kListedDepthEmptyMessage);
    return false;
  }
  d = mm / 1000.0;
  if (d >= 0 && !confirmed &&
      Dialogs().Ask(DialogKind::Confirmation, kListedDepthPositiveQuestion, DialogButtons::YesNo, false) !=
          DialogResult::Yes)
    return false;
  if (d < -99) {
    Dialogs().Message(kListedDepthTooLargeMessage);
    return false;
  }
  return true;
}

// Returns one entry per line, -1 included, so that an entry's position still tells which line it
// came from.
std::vector<std::int32_t> LineElements(const std::vector<std::string>& lines, std::size_t count,
                                       const std::vector<std::int32_t>& kept) {
  std::vector<std::int32_t> out;
  for (std::size_t k = 0; k < lines.size(); ++k)
    out.push_back(ListedElement(lines[k], count, k < kept.size() ? kept[k] : -1));
  return out;
}

// Lines without an element are dropped here, so positions in the result need not match those in
// the list. An element named by two lines appears twice.
std::vector<std::size_t> ListedElements(const std::vector<std::string>& lines, std::size_t count,
                                        const std::vector<std::int32_t>& kept) {
  std::vector<std::size_t> listed;
  for (const std::int32_t i : LineElements(lines, count, kept))
    if (i >= 0) listed.push_back(static_cast<std::size_t>(i));
  return listed;
}

namespace {

// Listed elements get `depth` (a listed 総掘 with its pieces, its ground
// settled again) and become the picked pairs. False, with
// kOverlapStepsMessage and nothing changed, when an outline cannot be cut.
bool SetListedDepth(TFszStore& store, const std::vector<std::size_t>& listed, float depth) {
  auto& g = store.exca;
  // A listed 総掘 takes the depth with each of its pieces, and its ground
  // is settled again.
  std::vector<int> pits;
  for (const std::size_t i : listed)
    if (i < g.excavation.size() && g.excavation[i].CPart() == excavation::kPartMass)
      pits.push_back(excavation::NumberAfter(g.excavation[i].name(), "#"));
  // The list is copied only when a mass excavation is involved, since settling is the one step
  // here that can fail.
  const std::vector<TExcaElementRec> before = pits.empty() ? std::vector<TExcaElementRec>{} : g.excavation;
  for (const int number : pits) {
    if (!excavation::SettleMassDepth(g, number, depth)) {
      // An earlier number in the loop may already have been settled when a later one fails, so the
      // whole list is put back rather than one element.
      g.excavation = before;
      g.ListResized();
      Dialogs().Message(kOverlapStepsMessage);
      return false;
    }
  }
  // The earlier picks are discarded; the loop builds the picked pairs anew from the listed
  // elements.
  g.SelCount = 0;
  for (const std::size_t i : listed) {
    // The indexes were taken before the settling above, so each is checked against the list as it
    // stands now.
    if (i >= g.excavation.size()) continue;
    // Comes before set_Cdepth, so that an element outside a mass excavation still has its old
    // depth during this call.
    excavation::FollowExtraDepth(g, i, depth);
    g.excavation[i].set_Cdepth(depth);
    AppendPicked(g, static_cast<std::int32_t>(i), 0);
  }
  return true;
}

// 削除 of the listed elements (DeleteListed), the total and the list
// refreshed. False, with kOverlapStepsMessage, when nothing could be done.
bool DeleteListedElements(TFszStore& store, const std::vector<std::size_t>& listed, PlanView* view,
                          const excavation::OwnFrameOf& frameOf) {
  auto& g = store.exca;
  // On failure the function leaves before the total, the list box and PickedElemCount are touched.
  if (!excavation::DeleteListed(g, listed, frameOf)) {
    Dialogs().Message(kOverlapStepsMessage);
    return false;
  }
  excavation::UpdateExcaTotal(g, view);
  if (view) view->ClearLbxListName();
  // The list has just been emptied, so the count of elements picked into it goes back to 0.
  store.ui.PickedElemCount = 0;
  return true;
}

}  // namespace

bool ApplyListedDepth(TFszStore& store, const std::vector<std::size_t>& listed, const std::string& edit3,
                      bool confirmed, PlanView* view, const excavation::OwnFrameOf& frameOf) {
  // Deleting does not look at edit3, so an empty or unreadable depth is no obstacle in that case.
  if (store.ui.DeleteMembers) return DeleteListedElements(store, listed, view, frameOf);
  double d = 0;
  return ReadListedDepth(edit3, confirmed, d) && SetListedDepth(store, listed, Depth3(d));
}

// Finds the elements by the numbers in the lines alone, without recorded indexes, and leaves the
// question about a depth of zero or more switched on.
bool ApplyListedDepth(TFszStore& store, const std::vector<std::string>& lines, const std::string& edit3,
                      PlanView* view, const excavation::OwnFrameOf& frameOf) {
  return ApplyListedDepth(store, ListedElements(lines, store.exca.excavation.size()), edit3, false, view, frameOf);
}

bool MovePickedPoint(TFszStore& store, const std::string& edit1, const std::string& edit2, int constraint) {
  auto& g = store.exca;
  auto& ui = store.ui;
  double ox = 0, oy = 0;
  // An empty or unreadable field makes typed false; it is not taken as an offset of 0.
  const bool typed = ParseNumber(edit1, ox) && ParseNumber(edit2, oy);
  const auto pp = ui.PickedPoint;
  // Values from 9000 up mean that nothing was hit. HitIndex is also held below the size of the
  // pick tables, because it indexes PickFrameX and PickFrameY further down.
  if (pp < 0 || pp >= 9000 || ui.HitIndex < 0 || ui.HitIndex >= 9000 || !typed ||
      pp >= store.plan.PlanPointCount || ui.HitIndex >= excavation::kMaxPickPoints) {
    Dialogs().Message(kMovePointMessage);
    return false;
  }
  const auto& gp = store.plan.PlanPoints[static_cast<std::size_t>(pp)];
  const float gx = gp.X() + gp.DX(), gy = gp.Y() + gp.DY();
  const auto h = static_cast<std::size_t>(ui.HitIndex);
  // The corner's old position is kept by value: the sides below are matched against it, and a
  // constraint takes one coordinate from it.
  const float oxm = g.PickFrameX[h], oym = g.PickFrameY[h];
  const float dx = static_cast<float>(ox / 1000.0), dy = static_cast<float>(oy / 1000.0);
  // The corner goes to the plan point plus the offsets: a point at x = 12.0 with 1500 typed gives
  // 13.5. Constraint 1 then keeps the old X and constraint 2 the old Y, so the corner moves along
  // one axis.
  float nx = gx + dx, ny = gy + dy;
  if (constraint == 1) nx = oxm;
  if (constraint == 2) ny = oym;
  for (int i = 0; i < g.PickPointCount && i < excavation::kMaxPickPoints; ++i) {
    auto& p = g.PickPoints[static_cast<std::size_t>(i)];
    for (auto [kx, ky] : {std::pair{pl::kX1, pl::kY1}, std::pair{pl::kX2, pl::kY2}}) {
      // Both ends of all sides are tested, so that the two sides meeting at the corner move
      // together and the frame stays closed. The 5 mm margin takes in ends that differ slightly.
      if (std::fabs(p.GetAt<float>(kx) - oxm) <= 0.005f && std::fabs(p.GetAt<float>(ky) - oym) <= 0.005f) {
        p.SetAt<float>(kx, nx);
        p.SetAt<float>(ky, ny);
      }
    }
  }
  // The corner table has to follow the sides, or the next move would look for ends at the old
  // place and find none.
  g.PickFrameX[h] = nx;
  g.PickFrameY[h] = ny;
  return true;
}

void AlignEdgesToRefLine(TFszStore& store) {
  auto& g = store.exca;
  auto& ui = store.ui;
  // The count is held to the shorter of the two index tables, so a SelCount beyond them cannot
  // lead to a read past their end.
  const int n = std::min<int>(g.SelCount, static_cast<int>(std::min(g.SelElemIdx.size(), g.SelVertIdx.size())));
  for (int k = 0; k < n; ++k) {
    const int i = g.SelElemIdx[static_cast<std::size_t>(k)];
    if (i < 0 || static_cast<std::size_t>(i) >= g.excavation.size()) continue;
    auto& e = g.excavation[static_cast<std::size_t>(i)];
    if (!e.PointCountValid() || e.ptnum() < 2) continue;
    const int v = g.SelVertIdx[static_cast<std::size_t>(k)];
    if (v < 0 || v >= e.ptnum()) continue;
    // An edge runs from its vertex to the next one and wraps at the end: in a four-point outline,
    // edge 3 joins points 3 and 0.
    for (int at : {v, (v + 1) % e.ptnum()}) {
      // A vertex whose foot lies beyond the line's ends stays where it is.
      const auto foot = FootOnRefLine(e.y(at), e.x(at));
      if (!foot) continue;
      // ui ends up with the foot and offsets of the last vertex moved, since each one overwrites
      // those before it.
      ui.RefFootX = foot->FootX;
      ui.RefFootY = foot->FootY;
      ui.RefOffsetX = foot->OffsetX;
      ui.RefOffsetY = foot->OffsetY;
      e.set_point(at, foot->FootX, foot->FootY);
    }
  }
}

// Both tables are checked for room before the first write, so a refusal leaves lines, counts and
// picks unchanged. On success the picked edges share one new measure line, the current reference
// line.
bool AddDimensionLines(TFszStore& store) {
  auto& g = store.exca;
  const int n = std::min<int>(g.SelCount, static_cast<int>(std::min(g.SelElemIdx.size(), g.SelVertIdx.size())));
  if (g.DimLineCount + n > excavation::kMaxDimLines) {
    Dialogs().Message(kDimLinesFullMessage);
    return false;
  }
  if (g.MeasureLineCount >= excavation::kMaxMeasureLines) {
    Dialogs().Message(kMeasureLinesFullMessage);
    return false;
  }
  const auto& geo = SharedGeometry();
  const float ax = geo.ExtPointAX, ay = geo.ExtPointAY, bx = geo.ExtPointBX, by = geo.ExtPointBY;
  auto& ml = g.MeasureLines[static_cast<std::size_t>(g.MeasureLineCount)];
  ml.SetAt<float>(0, ax);
  ml.SetAt<float>(4, ay);
  ml.SetAt<float>(8, bx);
  ml.SetAt<float>(12, by);
  const float len = static_cast<float>(Dist(ax, ay, bx, by));
  // Unit direction across the line.
  const double ux = len > 0 ? -(static_cast<double>(by) - ay) / len : 0;
  // For a line (0,0)-(4,0) the direction is (0,1). A line of no length gives (0,0), which avoids
  // the division and shrinks the probe to a point.
  const double uy = len > 0 ? (static_cast<double>(bx) - ax) / len : 0;
  for (int k = 0; k < n; ++k) {
    auto& d = g.DimLines[static_cast<std::size_t>(g.DimLineCount + k)];
    d = excavation::TDimLineRec{};
    const int i = g.SelElemIdx[static_cast<std::size_t>(k)];
    const int v = g.SelVertIdx[static_cast<std::size_t>(k)];
    d.set_element(i);
    d.set_vertex(v);
    // MeasureLineCount is raised only after the loop, so here it is still the index of the measure
    // line just filled.
    d.set_measure(g.MeasureLineCount);
    float ends[2][2] = {{0, 0}, {0, 0}};
    if (i >= 0 && static_cast<std::size_t>(i) < g.excavation.size()) {
      const auto& e = g.excavation[static_cast<std::size_t>(i)];
      const int pts = e.PointCountValid() ? e.ptnum() : 0;
      for (int end = 0; end < 2 && v >= 0 && v < pts; ++end) {
        const int at = end == 0 ? v : (v + 1) % pts;
        const float px = e.x(at), py = e.y(at);
        // The probe reaches one line length to either side of the vertex. With the line
        // (0,0)-(4,0), vertex (1,3) gives a probe from y = 7 to y = -1 that meets the line at
        // (1,0); vertex (1,5) stops at y = 1 and misses.
        const TFloatSegment probe{static_cast<float>(px + ux * len), static_cast<float>(py + uy * len),
                                  static_cast<float>(px - ux * len), static_cast<float>(py - uy * len)};
        TFloatPoint c{px, py};
        // On a miss the end falls back to the vertex itself; c is set again in case the test has
        // written to it.
        if (!SegmentIntersection({ax, ay, bx, by}, probe, c)) c = {px, py};
        ends[end][0] = c.X;
        ends[end][1] = c.Y;
      }
    }
    d.set_ends(ends[0][0], ends[0][1], ends[1][0], ends[1][1]);
  }
  g.DimLineCount += n;
  // The picks are used up, so a second calculation step does not add the same lines again.
  g.SelCount = 0;
  g.MeasureLineCount += 1;
  return true;
}

// An element is listed when one of its vertices lies inside the picked frame; one that merely
// surrounds the frame is not. Depths within half a millimetre of each other appear once. The frame
// goes into g.poly and overwrites what that work area held.
std::vector<std::string> ListDepthsInFrame(TFszStore& store) {
  auto& g = store.exca;
  auto& w = g.poly;
  const int n = std::clamp(g.PickPointCount, 0, excavation::kMaxPickPoints);
  w.PointBufCount = n;
  for (int i = 0; i < n; ++i) {
    w.PointBufX[static_cast<std::size_t>(i)] = g.PickPoints[static_cast<std::size_t>(i)].GetAt<float>(pl::kX1);
    w.PointBufY[static_cast<std::size_t>(i)] = g.PickPoints[static_cast<std::size_t>(i)].GetAt<float>(pl::kY1);
  }
  std::vector<std::string> lines;
  std::vector<float> listed;
  for (auto& e : g.excavation) {
    if (e.con() >= 3333) continue;
    const float depth = e.Cdepth();
    if (std::any_of(listed.begin(), listed.end(), [&](float d) { return std::fabs(d - depth) < 0.0005f; })) continue;
    const int pts = e.PointCountValid() ? e.ptnum() : 0;
    // With fewer than three picked sides there is no area to test against, so no depth is listed.
    for (int v = 0; v < pts && n >= 3; ++v) {
      w.PointTestMode = 7777;
      if (!excavation::PointInWorkPolygon(w, e.x(v), e.y(v), excavation::RayPastWorkPolygon(w, e.x(v), e.y(v))))
        continue;
      // The line is the depth in whole millimetres: -6.5 becomes "-6500".
      lines.push_back(FormatFixed0(depth * 1000));
      listed.push_back(depth);
      e.set_con(9999);
      break;
    }
  }
  // con serves as a mark during the pass and is reset on every element, including those that came
  // in with 3333 or more and were skipped.
  for (auto& e : g.excavation) e.set_con(0);
  return lines;
}

bool AddBorderPoint(TFszStore& store, float x, float y) {
  auto& g = store.exca;
  // Any CurBorder other than 1 selects the first boundary.
  const auto b = static_cast<std::size_t>(g.CurBorder == 1 ? 1 : 0);
  auto& count = g.BorderCount[b];
  if (count < 0 || count >= excavation::kMaxBorderPoints) {
    Dialogs().Message(kBorderFullMessage);
    return false;
  }
  // Once the boundary is flagged closed, the point passed in is replaced by the first one, so the
  // outline ends exactly where it began. Three corners and the closing point make a count of 4.
  if (g.BorderClosed && count > 0) {
    x = g.BorderX[b][0];
    y = g.BorderY[b][0];
  }
  g.BorderX[b][static_cast<std::size_t>(count)] = x;
  g.BorderY[b][static_cast<std::size_t>(count)] = y;
  ++count;
  return true;
}

std::vector<std::string> ListSectionLines(const TFszStore& store) {
  const auto& g = store.exca;
  std::vector<std::string> lines;
  for (int i = 0; i < g.SectionLineCount && i < excavation::kMaxSectionLines; ++i) {
    const auto line = static_cast<std::size_t>(g.SectionLines[static_cast<std::size_t>(i)]);
    // An index outside the grid names gives an empty name; a negative one turns into a huge value
    // in the cast and fails the same test.
    const std::string name = line < store.grid.GridLineNames.size() ? store.grid.GridLineNames[line].Text() : "";
    // Numbers up to 9 get two spaces and longer ones a single space, so the names line up: "No.9
    // X", "No.10 X".
    lines.push_back("No." + std::to_string(i + 1) + (i < 9 ? "  " : " ") + name);
  }
  return lines;
}

bool AddSectionLine(TFszStore& store, std::int32_t line) {
  auto& g = store.exca;
  if (g.SectionLineCount < 0 || g.SectionLineCount >= excavation::kMaxSectionLines) {
    Dialogs().Message(kSectionLinesFullMessage);
    return false;
  }
  g.SectionLines[static_cast<std::size_t>(g.SectionLineCount++)] = line;
  return true;
}

void RemoveSectionLine(TFszStore& store, int selected) {
  auto& g = store.exca;
  const int n = std::min(g.SectionLineCount, excavation::kMaxSectionLines);
  if (selected < 0 || selected >= n) return;
  // Later entries move down by one and keep their order: removing entry 0 from 4, 7, 9 leaves 7,
  // 9, with the freed slot set to 0.
  for (int i = selected; i + 1 < n; ++i)
    g.SectionLines[static_cast<std::size_t>(i)] = g.SectionLines[static_cast<std::size_t>(i + 1)];
  g.SectionLines[static_cast<std::size_t>(n - 1)] = 0;
  g.SectionLineCount = n - 1;
}

// Works in three stages: find two corners for each side, chain the sides from one corner to the
// next, and check that the chain returns to its start. The work is done on copies, and PickPoints
// and the corner table are written after the last check, so a false result leaves the picks as
// they were.
bool ClosePickedFrame(TFszStore& store) {
  auto& g = store.exca;
  const int n = std::clamp(g.PickPointCount, 0, excavation::kMaxPickPoints);
  if (n == 0) return false;
  std::vector<Seg> s(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) s[static_cast<std::size_t>(i)] = SideOf(g.PickPoints[static_cast<std::size_t>(i)]);
  struct Corners {
    int found = 0;
    float ax = 0, ay = 0, bx = 0, by = 0;
  };
  std::vector<Corners> c(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    // A reference, so an end trimmed below counts for the crossings tested afterwards, including
    // those of later sides. The result can therefore depend on the order of picking.
    Seg& si = s[static_cast<std::size_t>(i)];
    Corners& ci = c[static_cast<std::size_t>(i)];
    for (int j = 0; j < n; ++j) {
      if (j == i) continue;
      const Seg& sj = s[static_cast<std::size_t>(j)];
      TFloatPoint x{};
      if (!CornerOf(si, sj, x)) continue;
      // The first two crossings found become corners A and B; a third or later one is weighed
      // against them below.
      if (ci.found == 0) {
        ci.ax = x.X, ci.ay = x.Y, ci.found = 1;
        continue;
      }
      if (ci.found == 1) {
        ci.bx = x.X, ci.by = x.Y, ci.found = 2;
        continue;
      }
      const float mx = (ci.ax + ci.bx) / 2, my = (ci.ay + ci.by) / 2;
      // A crossing no farther from the middle of A and B than A is lies between them. With corners
      // at 0 and 10 along the side, one at 7 is 2 from the middle against 5, so it replaces a
      // corner and a side end. One at 12 is 7 away, so the corners stay and the side is cut back
      // to the nearer of them.
      if (Dist(x.X, x.Y, mx, my) <= Dist(ci.ax, ci.ay, mx, my)) {
        if (!Crosses({si.x1, si.y1, x.X, x.Y}, sj)) si.x2 = x.X, si.y2 = x.Y;
        else si.x1 = x.X, si.y1 = x.Y;
        if (!Crosses({ci.ax, ci.ay, x.X, x.Y}, sj)) ci.bx = x.X, ci.by = x.Y;
        else ci.ax = x.X, ci.ay = x.Y;
      } else {
        const bool second = !Crosses({si.x1, si.y1, ci.ax, ci.ay}, sj);
        float& ex = second ? si.x2 : si.x1;
        float& ey = second ? si.y2 : si.y1;
        if (Dist(ex, ey, ci.ax, ci.ay) < Dist(ex, ey, ci.bx, ci.by)) ex = ci.ax, ey = ci.ay;
        else ex = ci.bx, ey = ci.by;
      }
    }
  }
  // A side with fewer than two corners has an open end, so the frame cannot be closed.
  if (std::any_of(c.begin(), c.end(), [](const Corners& k) { return k.found < 2; })) return false;

  // The gap is the sum of the X and Y differences, not the straight distance: 0.0006 in both
  // directions makes 0.0012 and counts as a different corner.
  auto gap = [](float ax, float ay, float bx, float by) { return std::fabs(ax - bx) + std::fabs(ay - by); };
  auto same = [&](float ax, float ay, float bx, float by) { return gap(ax, ay, bx, by) < 0.001f; };
  // Corners nearer than a pixel at the zoom the sides were cut at are one
  // corner: no click tells them apart.
  const double pixel = store.view.PlanScale > 0 ? 0.001 / store.view.PlanScale : 0;
  // At a PlanScale of 0.02 the pixel is 0.05 and becomes the tolerance. A scale of zero or less
  // gives no pixel size, and 0.001 applies.
  const double oneCorner = std::max(0.001, pixel);
  // The chain starts at a corner: the leftmost one, the lowest of those
  // within 0.001 of it on a turned frame.
  float x0 = c[0].ax;
  for (const auto& k : c) x0 = std::min({x0, k.ax, k.bx});
  float sx = 0, sy = 9999;
  for (const auto& k : c) {
    for (const auto& [x, y] : {std::pair{k.ax, k.ay}, std::pair{k.bx, k.by}}) {
      if (std::fabs(x - x0) < 0.001f && y < sy) sx = x, sy = y;
    }
  }
  std::vector<excavation::TPickPointRec> chained(g.PickPoints.begin(), g.PickPoints.begin() + n);
  std::vector<bool> used(static_cast<std::size_t>(n), false);
  // Copies the whole picked record, so its other fields go along with the side. The corners
  // replace the picked ends, turned so that the side leads away from the corner just reached.
  auto put = [&](int slot, int from, bool fromA) {
    const Corners& k = c[static_cast<std::size_t>(from)];
    auto rec = g.PickPoints[static_cast<std::size_t>(from)];
    rec.SetAt<float>(pl::kX1, fromA ? k.ax : k.bx);
    rec.SetAt<float>(pl::kY1, fromA ? k.ay : k.by);
    rec.SetAt<float>(pl::kX2, fromA ? k.bx : k.ax);
    rec.SetAt<float>(pl::kY2, fromA ? k.by : k.ay);
    chained[static_cast<std::size_t>(slot)] = rec;
    used[static_cast<std::size_t>(from)] = true;
  };
  // The first side is the one leaving the start lowest, so that the chain
  // runs counterclockwise; on a tie the first picked.
  int first = -1;
  bool firstFromA = true;
  double lowX = 0, lowY = 0;
  // A negative cross product means the candidate leaves clockwise of the best so far. With (0,5)
  // held, (5,0) gives 0*0 - 5*5 = -25 and takes over. Equal directions give 0 and keep the earlier
  // side.
  auto leavesLower = [&](float x, float y) {
    const double dx = double(x) - sx, dy = double(y) - sy;
    return first < 0 || lowX * dy - lowY * dx < 0;
  };
  for (int i = 0; i < n; ++i) {
    const Corners& k = c[static_cast<std::size_t>(i)];
    if (same(k.ax, k.ay, sx, sy) && leavesLower(k.bx, k.by)) {
      first = i, firstFromA = true, lowX = double(k.bx) - sx, lowY = double(k.by) - sy;
    }
    if (same(k.bx, k.by, sx, sy) && leavesLower(k.ax, k.ay)) {
      first = i, firstFromA = false, lowX = double(k.ax) - sx, lowY = double(k.ay) - sy;
    }
  }
  if (first < 0) return false;
  float endX = 0, endY = 0;
  put(0, first, firstFromA);
  endX = chained[0].GetAt<float>(pl::kX2);
  endY = chained[0].GetAt<float>(pl::kY2);
  for (int slot = 1; slot < n; ++slot) {
    int next = -1;
    bool nextFromA = true;
    double nearest = oneCorner;
    for (int i = 0; i < n; ++i) {
      // The side just placed has a corner at the current end and would match itself, so used sides
      // are passed over.
      if (used[static_cast<std::size_t>(i)]) continue;
      const Corners& k = c[static_cast<std::size_t>(i)];
      const bool a = same(k.ax, k.ay, endX, endY);
      if (a || same(k.bx, k.by, endX, endY)) {
        next = i, nextFromA = a;
        break;
      }
      // Failing a corner within 0.001, the nearest one a click cannot tell
      // from the end.
      for (const bool fromA : {true, false}) {
        const double d = fromA ? gap(k.ax, k.ay, endX, endY) : gap(k.bx, k.by, endX, endY);
        // The limit starts at oneCorner and shrinks with each find, so the closest side end wins
        // and one as far as the limit is not accepted.
        if (d < nearest) nearest = d, next = i, nextFromA = fromA;
      }
    }
    // No side goes on from the end: the sides do not close into one frame.
    if (next < 0) return false;
    put(slot, next, nextFromA);
    endX = chained[static_cast<std::size_t>(slot)].GetAt<float>(pl::kX2);
    endY = chained[static_cast<std::size_t>(slot)].GetAt<float>(pl::kY2);
  }
  // The last side has to come back to the starting corner; a chain that uses all the sides but
  // ends elsewhere is refused.
  if (gap(endX, endY, sx, sy) >= oneCorner) return false;
  for (int i = 0; i < n; ++i) {
    g.PickPoints[static_cast<std::size_t>(i)] = chained[static_cast<std::size_t>(i)];
    g.PickFrameX[static_cast<std::size_t>(i)] = chained[static_cast<std::size_t>(i)].GetAt<float>(pl::kX1);
    g.PickFrameY[static_cast<std::size_t>(i)] = chained[static_cast<std::size_t>(i)].GetAt<float>(pl::kY1);
  }
  return true;
}

namespace {

double DistToSide(double x, double y, const Seg& s) {
  const double fx = s.x2 - s.x1, fy = s.y2 - s.y1, len2 = fx * fx + fy * fy;
  // The foot is held within the side: for (0,0)-(10,0) and point (12,1), u is 1.2 and becomes 1,
  // so the distance runs to (10,0). A side of no length is measured from its first point.
  const double u = len2 > 0 ? std::clamp(((x - s.x1) * fx + (y - s.y1) * fy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(s.x1 + u * fx - x, s.y1 + u * fy - y);
}

}  // namespace

namespace {

// Where picked side i, from the point `from` along it (as a fraction of
// the side from its other end to this one, `second`: to its second point)
// and on beyond this end by at most `reach`, crosses a picked side other
// than `skip` that is not parallel to it, at a point within `reach` of that
// side: the crossing nearest this end.
bool RunOnMeets(const excavation::ExcavationGroup& g, int i, bool second, double from, int skip, double reach,
                double& px, double& py) {
  const int n = std::clamp(g.PickPointCount, 0, excavation::kMaxPickPoints);
  if (i < 0 || i >= n) return false;
  const Seg si = SideOf(g.PickPoints[static_cast<std::size_t>(i)]);
  // E is the end being run on and O the opposite one, so u grows from 0 at O to 1 at E whichever
  // end was asked for.
  const double ex = second ? si.x2 : si.x1, ey = second ? si.y2 : si.y1;
  const double ox = second ? si.x1 : si.x2, oy = second ? si.y1 : si.y2;
  const double dx = ex - ox, dy = ey - oy;
  if (dx == 0 && dy == 0) return false;
  double best = reach;
  bool found = false;
  for (int j = 0; j < n; ++j) {
    if (j == i || j == skip) continue;
    const Seg sj = SideOf(g.PickPoints[static_cast<std::size_t>(j)]);
    const double fx = sj.x2 - sj.x1, fy = sj.y2 - sj.y1;
    const double cross = dx * fy - dy * fx;
    // The limit grows with both lengths, so it depends on the angle alone. A picked side of no
    // length has a cross product of 0 and is passed over here too.
    if (std::fabs(cross) <= 1e-9 * std::hypot(dx, dy) * std::hypot(fx, fy)) continue;  // parallel
    // The lines cross at O + u (E - O); beyond E when u > 1.
    const double u = ((sj.x1 - ox) * fy - (sj.y1 - oy) * fx) / cross;
    if (u <= from) continue;
    const double cx = ox + u * dx, cy = oy + u * dy;
    // A crossing at or before the end has distance 0 and so beats any beyond it. From
    // (0,0)-(10,0), a side standing at x = 10.03 gives u = 1.003 and a distance of 0.03.
    const double d = u > 1 ? std::hypot(cx - ex, cy - ey) : 0;
    // best starts at reach, so this test also sets how far the side may run on. Crossings at the
    // same distance replace one another, and the last picked stays.
    if (d > best || DistToSide(cx, cy, sj) > reach) continue;
    best = d, px = cx, py = cy, found = true;
  }
  return found;
}

}  // namespace

void JoinNearSideEnds(excavation::ExcavationGroup& g, double reach) {
  const int n = std::clamp(g.PickPointCount, 0, excavation::kMaxPickPoints);
  for (int i = 0; i < n; ++i) {
    auto& rec = g.PickPoints[static_cast<std::size_t>(i)];
    for (const bool second : {false, true}) {
      double px = 0, py = 0;
      // Starting from 1 admits only crossings beyond the end, so an end that already touches or
      // overhangs its neighbour is left alone.
      if (!RunOnMeets(g, i, second, 1, -1, reach, px, py)) continue;
      // Written straight into the picks, so the sides handled after this one meet it at its new
      // length. Ends are lengthened along the side, not turned.
      rec.SetAt<float>(second ? pl::kX2 : pl::kX1, static_cast<float>(px));
      rec.SetAt<float>(second ? pl::kY2 : pl::kY1, static_cast<float>(py));
    }
  }
}

bool LooseEndMeetsSide(const excavation::ExcavationGroup& g, const LooseEnd& end, double reach) {
  const int n = std::clamp(g.PickPointCount, 0, excavation::kMaxPickPoints);
  if (end.side < 0 || end.side >= n) return false;
  // From the side's corner (its middle when it has none) on past the end.
  double from = 0.5;
  if (end.corner >= 0) {
    const Seg s = SideOf(g.PickPoints[static_cast<std::size_t>(end.side)]);
    const double ex = end.second ? s.x2 : s.x1, ey = end.second ? s.y2 : s.y1;
    const double ox = end.second ? s.x1 : s.x2, oy = end.second ? s.y1 : s.y2;
    const double dx = ex - ox, dy = ey - oy, len2 = dx * dx + dy * dy;
    // The corner as a fraction of the side: at (2,0) on a side from (0,0) to (10,0) it is 0.2, and
    // only crossings past that count for this end.
    if (len2 > 0) from = ((end.cornerX - ox) * dx + (end.cornerY - oy) * dy) / len2;
  }
  double px = 0, py = 0;
  // The side that made the known corner is left out, so that corner cannot pass for the missing
  // one. A corner of -1 leaves out no side.
  return RunOnMeets(g, end.side, end.second, from, end.corner, reach, px, py);
}

// Uses the same corner test as ClosePickedFrame, so a side reported here as loose is one that
// function finds open as well, as long as no end has been trimmed.
std::vector<LooseEnd> LooseSideEnds(const excavation::ExcavationGroup& g) {
  const int n = std::clamp(g.PickPointCount, 0, excavation::kMaxPickPoints);
  std::vector<Seg> s(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) s[static_cast<std::size_t>(i)] = SideOf(g.PickPoints[static_cast<std::size_t>(i)]);
  std::vector<LooseEnd> loose;
  for (int i = 0; i < n; ++i) {
    const Seg& si = s[static_cast<std::size_t>(i)];
    int corners = 0, with = -1;
    TFloatPoint first{};
    // The search stops at the second corner, because a side with two has no loose end.
    for (int j = 0; j < n && corners < 2; ++j) {
      TFloatPoint x{};
      if (j == i || !CornerOf(si, s[static_cast<std::size_t>(j)], x)) continue;
      if (corners++ == 0) first = x, with = j;
    }
    if (corners >= 2) continue;
    // With one corner the end farther from it is the loose one: a corner at (1,0) on (0,0)-(10,0)
    // leaves the second end loose. With no corner both ends are reported, with -1 for the side
    // met.
    const bool nearFirst = Dist(si.x1, si.y1, first.X, first.Y) <= Dist(si.x2, si.y2, first.X, first.Y);
    if (corners == 0 || !nearFirst) loose.push_back({si.x1, si.y1, i, false, with, first.X, first.Y});
    if (corners == 0 || nearFirst) loose.push_back({si.x2, si.y2, i, true, with, first.X, first.Y});
  }
  return loose;
}

void CollectMassPickups(excavation::ExcavationGroup& g) {
  // Emptied first, so calling this again does not gather the same elements twice.
  g.excaallpickup.clear();
  // Frames from below are carried by the floor's rebuild itself; one an
  // earlier version tagged "<#k" is not taken up a second time.
  for (const auto& e : g.excavation)
    if (e.name().find('#') != std::string::npos && e.CPart() != excavation::kPartBelow) g.excaallpickup.push_back(e);
}

void StripMassTags(excavation::ExcavationGroup& g) {
  for (auto& e : g.excavation) {
    const std::string name = e.name();
    const auto tag = name.find(">#");
    if (tag == std::string::npos) continue;
    const auto star = name.find('*');
    // The tag goes and a star after it stays: "A>#2*" becomes "A*", and "A>#2" becomes "A".
    const std::string kept = name.substr(0, tag) + (star == std::string::npos ? "" : name.substr(star));
    e.set_name(CutToCp932Length(kept, excavation::exca_layout::kNameCap));
  }
}

void PrepareMassClip(excavation::ExcavationGroup& g, const excavation::TExcaElementRec& mass) {
  // ClipWorkA is a working copy; the number, part, attribute and depth set below change that copy
  // and leave mass as it was.
  g.ClipWorkA = mass;
  const std::string name = mass.name();
  const auto hash = name.find('#');
  int k = 0;
  if (hash != std::string::npos) {
    // Up to two characters after "#" are read: "#3*" gives "3*", which loses its star and becomes
    // 3, and "#12" gives 12. A name without "#" leaves k at 0.
    std::string number = Trim(name.substr(hash + 1, 2));
    // A further part of a mass excavation goes by its number.
    while (!number.empty() && number.back() == '*') number.pop_back();
    ParseIntText(number, k);
  }
  g.ClipWorkA.set_cj(k);
  g.ClipWorkA.set_atri(0);
  g.ClipWorkA.set_CPart(0);
  g.ClipWorkA.set_Cdepth(-999.0f);
}

}  // namespace mirn::plan
