/*
 * Turns clicks on the hit edge or line into a reference line, a set of picked edges, or changes to
 * the dimension lines. The hit fields in store.ui are the input, SharedGeometry holds the
 * reference line, and PrevHit with PrevHitGroup tells a repeated click from a new one. Values from
 * 9000 up stand for no hit or no line, and FinishRefLineTools writes 9999 for this. Wishes for the
 * controls go back in a ClickResult, while the direct entry, move and delete clicks also draw on
 * the canvas themselves.
 */
#include "plan/dimension_tools.h"

#include <cmath>

#include "core/number_format.h"
#include "geometry/geometry.h"
#include "plan/plan_repaint.h"
#include "plan/capacity.h"
#include "plan/plan_modes.h"
#include "platform/dialogs.h"

namespace mirn::plan {

using excavation::TExcaElementRec;

namespace {

// Null for an index out of range and for an element with an invalid count or fewer than two
// points. The pointer goes into the excavation vector, so it must not be kept past a change of
// that list.
const TExcaElementRec* Element(const TFszStore& store, int i) {
  const auto& list = store.exca.excavation;
  if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return nullptr;
  const auto& e = list[static_cast<std::size_t>(i)];
  return e.PointCountValid() && e.ptnum() >= 2 ? &e : nullptr;
}

// The hit edge (element or boundary) as the reference line; false when the
// hit is neither.
bool HitEdgeToRefLine(TFszStore& store) {
  const auto& ui = store.ui;
  const auto& g = store.exca;
  if (ui.HitIndex2 == 7) {
    const TExcaElementRec* e = Element(store, ui.HitIndex);
    if (!e || ui.HitVertex < 0 || ui.HitVertex >= e->ptnum()) return false;
    // The last vertex joins back to the first: with 4 points, vertex 3 pairs with (3 + 1) % 4 = 0.
    const int w = (ui.HitVertex + 1) % e->ptnum();
    SetRefLineFromEdge(e->x(ui.HitVertex), e->y(ui.HitVertex), e->x(w), e->y(w));
    return true;
  }
  if (ui.HitIndex2 == 9) {
    const auto b = static_cast<std::size_t>(g.CurBorder == 1 ? 1 : 0);
    const int n = std::min(g.BorderCount[b], excavation::kMaxBorderPoints);
    if (ui.HitIndex < 0 || ui.HitIndex >= n || n < 2) return false;
    const auto k1 = static_cast<std::size_t>(ui.HitIndex), k2 = static_cast<std::size_t>((ui.HitIndex + 1) % n);
    SetRefLineFromEdge(g.BorderX[b][k1], g.BorderY[b][k1], g.BorderX[b][k2], g.BorderY[b][k2]);
    return true;
  }
  return false;
}



// Asked for the whole batch before a line is written, so that a column is entered complete or not
// at all.
bool DimRoom(const excavation::ExcavationGroup& g, int adding) {
  if (g.DimLineCount + adding > excavation::kMaxDimLines) {
    Dialogs().Message(kDimLinesFullMessage);
    return false;
  }
  return true;
}

void DrawAllDimLines(TFszStore& store, Canvas& canvas) {
  for (int i = 0; i < store.exca.DimLineCount && i < excavation::kMaxDimLines; ++i)
    DrawDimLine(store, canvas, i, colours::Blue);
}

// The lines chosen with the clicked one: itself, or with a column choice
// every line of its group (a line without an element stands alone).
bool InChoice(const excavation::ExcavationGroup& g, int index, int line, bool column) {
  if (line == index) return true;
  if (!column) return false;
  const auto& d = g.DimLines[static_cast<std::size_t>(index)];
  // Lines entered by DirectEntryClick carry kDimFlagged as their element, so they are chosen
  // singly even with a column choice.
  if (d.element() == excavation::kDimFlagged || d.measure() >= 9000) return false;
  return g.DimLines[static_cast<std::size_t>(line)].measure() == d.measure();
}

}  // namespace

void SetRefLineFromEdge(float x1, float y1, float x2, float y2) {
  auto& geo = SharedGeometry();
  const float dx = x2 - x1, dy = y2 - y1;
  // An edge from (0, 0) to (2, 0) gives a line from (-200, 0) to (202, 0); equal ends give a line
  // without length.
  geo.ExtPointAX = x1 - 100 * dx;
  geo.ExtPointAY = y1 - 100 * dy;
  geo.ExtPointBX = x2 + 100 * dx;
  geo.ExtPointBY = y2 + 100 * dy;
}

ClickResult RefLineClick(TFszStore& store) {
  auto& ui = store.ui;
  ClickResult r;
  if (ui.HitIndex >= 9000) return r;
  auto& geo = SharedGeometry();
  // Both ends move by the same amount, so the line stays parallel, and each further click adds the
  // offset again: 500 shown moves it by 0.5 per click.
  if (ui.PrevHit == ui.HitIndex && ui.PrevHitGroup == ui.HitVertex && geo.ExtPointAX < 9000) {
    const float mx = ui.RefOffsetX / 1000, my = ui.RefOffsetY / 1000;
    geo.ExtPointAX += mx;
    geo.ExtPointAY += my;
    geo.ExtPointBX += mx;
    geo.ExtPointBY += my;
  } else {
    // PrevHit changes only after an edge was taken, so a click that finds none leaves the earlier
    // line and its repeat test intact.
    if (!HitEdgeToRefLine(store)) return r;
    r.enableCalc = r.enableButton1 = true;
    ui.PrevHit = ui.HitIndex;
    ui.PrevHitGroup = ui.HitVertex;
  }
  r.repaint = true;
  return r;
}

ClickResult EdgePairClick(TFszStore& store, bool right) {
  auto& ui = store.ui;
  auto& g = store.exca;
  ClickResult r;
  if (ui.HitIndex >= 9000) return r;
  // The reference line may come from the boundary too, whereas the picked pairs below accept
  // element edges only.
  if (right) {
    if (!HitEdgeToRefLine(store)) return r;
    r.enableCalc = r.enableButton1 = true;
    r.repaint = true;
    return r;
  }
  if (ui.HitIndex2 != 7) return r;
  const int at = FindPicked(g, ui.HitIndex, ui.HitVertex);
  if (at >= 0) RemovePicked(g, at);
  else if (!AppendPicked(g, ui.HitIndex, ui.HitVertex)) return r;
  ui.SelActive = g.SelCount > 0 ? 1 : 0;
  r.repaint = true;
  return r;
}

void FinishRefLineTools(TFszStore& store) {
  auto& g = store.exca;
  auto& ui = store.ui;
  std::fill(g.SelElemIdx.begin(), g.SelElemIdx.end(), 0);
  std::fill(g.SelVertIdx.begin(), g.SelVertIdx.end(), 0);
  g.SelCount = 0;
  ui.SelActive = 0;
  auto& geo = SharedGeometry();
  // 9999 lies above the 9000 tests in RefLineClick and RefLineToolMissing, so both see no line;
  // resetting PrevHit makes the next click on the same edge choose it afresh.
  geo.ExtPointAX = geo.ExtPointAY = geo.ExtPointBX = geo.ExtPointBY = 9999.0f;
  ui.HitFound = 0;
  ui.PickedPoint = ui.PickedLine = ui.HitPixelX = ui.HitIndex = ui.HitIndex2 = 9999;
  ui.PrevHit = ui.PrevHitGroup = 9999;
}

const char* const kNoRefLineMessage =
    "基準線が設定されていません！基準線設定をCheckし、根切線をClickして基準線を表示させてください。";
const char* const kNoPickedEdgesMessage =
    "揃える余掘線が指定されていません！余掘線指定をCheckし、調整したい余掘線をClickして指定してください。";
const char* const kNoPickedLinesMessage =
    "寸法を記入する線が指定されていません！計測線指定をCheckし、寸法を記入したい線をClickして指定してください。";

std::string RefLineToolMissing(const TFszStore& store) {
  std::string missing;
  if (SharedGeometry().ExtPointAX >= 9000) missing = kNoRefLineMessage;
  if (store.exca.SelCount <= 0) {
    if (!missing.empty()) missing += "\r\n";
    missing += IsDimensionMode(store.exca.PlanMode) ? kNoPickedLinesMessage : kNoPickedEdgesMessage;
  }
  return missing;
}

ClickResult DirectEntryClick(TFszStore& store, Canvas& canvas, int rg7, const std::string& minWidthText) {
  auto& g = store.exca;
  auto& ui = store.ui;
  auto& geo = SharedGeometry();
  ClickResult r;
  // A click on an element edge only chooses the reference line; dimension lines are entered by a
  // click elsewhere.
  if (ui.HitFound && ui.HitIndex2 == 7) {
    // The edge under the cursor becomes the reference line.
    const TExcaElementRec* e = Element(store, ui.HitIndex);
    if (e && ui.HitVertex >= 0 && ui.HitVertex < e->ptnum()) {
      const int w = (ui.HitVertex + 1) % e->ptnum();
      geo.ExtendLength = 50;
      ExtendSegment(e->x(ui.HitVertex), e->y(ui.HitVertex), e->x(w), e->y(w), geo.ExtendLength);
      const PlanMapping m = MappingOf(store.view);
      const Point a = m.Map(geo.ExtPointAX, geo.ExtPointAY), b = m.Map(geo.ExtPointBX, geo.ExtPointBY);
      // Xor applies to this one line; the pen goes back to Copy so that later drawing is not
      // combined with the picture.
      canvas.SetPen({colours::White, 1, PenStyle::Solid, PenMode::Xor});
      canvas.MoveTo(a.x, a.y);
      canvas.LineTo(b.x, b.y);
      canvas.SetPen({colours::White, 1, PenStyle::Solid, PenMode::Copy});
    }
    return r;
  }
  if (geo.ExtPointAX > 9000) return r;
  if (rg7 == 0) {
    // Column: along the reference line through the cursor, each element's
    // crossings farther than the minimum width from its first one.
    long double minText = 0;
    // Text that is not a number gives width 0, so any crossing away from the first one makes a
    // line; 500 gives 0.5.
    const float minWidth = ParseFloatText(minWidthText, minText) ? static_cast<float>(minText) / 1000 : 0;
    if (g.MeasureLineCount >= excavation::kMaxMeasureLines) {
      Dialogs().Message(kMeasureLinesFullMessage);
      return r;
    }
    const TFloatSegment line{geo.ExtPointAX + ui.RefOffsetX, geo.ExtPointAY + ui.RefOffsetY,
                             geo.ExtPointBX + ui.RefOffsetX, geo.ExtPointBY + ui.RefOffsetY};
    struct Pending {
      float x0, y0, x1, y1;
    };
    std::vector<Pending> lines;
    for (const auto& e : g.excavation) {
      if (e.atri() == -1 || !e.PointCountValid() || e.ptnum() < 2) continue;
      bool kept = false;
      float kx = 0, ky = 0;
      for (int v = 0; v < e.ptnum(); ++v) {
        const int w = (v + 1) % e.ptnum();
        TFloatPoint p;
        if (!SegmentIntersection(line, {e.x(v), e.y(v), e.x(w), e.y(w)}, p)) continue;
        // Crossings come in vertex order, and the first one found is the start of every line of
        // its element. With crossings at 0, 0.3 and 5 along the line, found in that order, and a
        // width of 0.5, only the line from 0 to 5 is entered.
        if (!kept) {
          kept = true;
          kx = p.X;
          ky = p.Y;
        } else if (std::hypot(p.X - kx, p.Y - ky) > minWidth) {
          lines.push_back({kx, ky, p.X, p.Y});
        }
      }
    }
    // When no element is wide enough the click ends here, and no group number is used up.
    if (lines.empty()) return r;
    if (!DimRoom(g, static_cast<int>(lines.size()))) return r;
    for (const auto& l : lines) {
      auto& d = g.DimLines[static_cast<std::size_t>(g.DimLineCount++)];
      d.set_status(0);
      // The lines of one click share the current count as their group number; it goes up only
      // after the loop.
      d.set_measure(g.MeasureLineCount);
      d.set_element(excavation::kDimFlagged);
      d.set_vertex(excavation::kDimFlagged);
      d.set_ends(l.x0, l.y0, l.x1, l.y1);
    }
    g.MeasureLineCount += 1;
  } else {
    // Single: the width the hover measured.
    if (!store.pick.MeasureFound) return r;
    if (!DimRoom(g, 1)) return r;
    auto& d = g.DimLines[static_cast<std::size_t>(g.DimLineCount++)];
    d.set_status(0);
    d.set_measure(excavation::kDimFlagged);
    d.set_element(excavation::kDimFlagged);
    d.set_vertex(excavation::kDimFlagged);
    d.set_ends(store.pick.MeasureAX, store.pick.MeasureAY, store.pick.MeasureBX, store.pick.MeasureBY);
  }
  DrawAllDimLines(store, canvas);
  return r;
}

ClickResult DimMoveClick(TFszStore& store, Canvas& canvas, int rg4) {
  auto& g = store.exca;
  auto& ui = store.ui;
  ClickResult r;
  const int hit = ui.HitIndex;
  if (hit < 0 || hit >= g.DimLineCount) return r;
  const bool column = rg4 == 1;
  // Hitting another line unmarks the earlier choice first. After a reset PrevHit is 9999, which
  // the range test is there to turn away before it is used as an index.
  if (ui.PrevHit >= 0 && ui.PrevHit < g.DimLineCount && hit != ui.PrevHit) {
    for (int i = 0; i < g.DimLineCount; ++i)
      if (InChoice(g, ui.PrevHit, i, column)) {
        g.DimLines[static_cast<std::size_t>(i)].set_status(0);
        DrawDimLine(store, canvas, i, colours::Blue);
      }
  }
  // The first click on a line only marks it; a repeated one moves the lines still flagged, by the
  // offset / 1000. The choice is marked again afterwards, and the reference line is taken from the
  // ends as moved.
  if (hit == ui.PrevHit) {
    const float mx = ui.RefOffsetX / 1000, my = ui.RefOffsetY / 1000;
    for (int i = 0; i < g.DimLineCount; ++i) {
      auto& d = g.DimLines[static_cast<std::size_t>(i)];
      if (d.status() != excavation::kDimFlagged) continue;
      d.set_ends(d.x0() + mx, d.y0() + my, d.x1() + mx, d.y1() + my);
    }
    r.repaint = true;
  }
  for (int i = 0; i < g.DimLineCount; ++i)
    if (InChoice(g, hit, i, column)) {
      g.DimLines[static_cast<std::size_t>(i)].set_status(excavation::kDimFlagged);
      DrawDimLine(store, canvas, i, colours::Red);
    }
  const auto& d = g.DimLines[static_cast<std::size_t>(hit)];
  SetRefLineFromEdge(d.x0(), d.y0(), d.x1(), d.y1());
  ui.PrevHit = hit;
  ui.PrevHitGroup = ui.HitVertex;
  return r;
}

ClickResult DimDeleteClick(TFszStore& store, Canvas& canvas) {
  auto& g = store.exca;
  auto& ui = store.ui;
  ClickResult r;
  if (!ui.HitFound || ui.HitIndex < 0 || ui.HitIndex >= g.DimLineCount) return r;
  auto& d = g.DimLines[static_cast<std::size_t>(ui.HitIndex)];
  // Only the status toggles, and the line keeps its place in the table; RunCalculationCommand
  // calls CompactDimLines when the mode in force is kModeDimDelete. Unmarking sets the status to
  // 0, whatever it was before the mark.
  d.set_status(d.status() == excavation::kDimCancelled ? 0 : excavation::kDimCancelled);
  DrawDimLine(store, canvas, ui.HitIndex, colours::Red);
  r.enableCalc = true;
  return r;
}

}  // namespace mirn::plan
