#pragma once
// Extra-digging width of an element and the widening of its frame: the width
// from the floor's condition for the element's depth, then every edge moved
// outward by it (triangles and axis-parallel rectangles directly, any other
// outline through ResizeFrame); and the widening of a picked mass-excavation
// outline by fixed depth steps.
#include <cstdint>
#include <string>
#include <vector>

#include "excavation/excavation_store.h"
#include "excavation/extra_digging_register.h"

namespace mirn {
class TFormula;
}

namespace mirn::excavation {

extern const char* const kResizeFailedMessage;  // "Impossible to enlarge or shrinken the obj frame!"

// Formula failures of one calculation: the first is reported, the rest are
// counted; each failing element gets width 0.
struct WideningReport {
  bool formulaReported = false;
  int formulaFailures = 0;
};

// The message for a condition formula that could not be computed for an element.
std::string FormulaFailureMessage(const std::string& condition, const std::string& formula,
                                  const std::string& member);

// Standard width of an element at Cdepth (its own depth) for depth d.
float StandardYoboriWidth(float cdepth, double d);

// CalcYoboriWidth: Level is the element's bottom level less its mass share,
// negative below SL. Sets YoboriWidth of element index and, when its atri
// is 0, drops its repeated points and widens it.
void CalcYoboriWidth(ExcavationGroup& g, RegisterGroup& reg, TFormula& formula, int index, float level,
                     WideningReport& report);

// Moves every edge of element index outward by width (by stdWidth for the
// edges of its MassEdgeLists entry while a mass excavation is recomputed),
// after dropping its repeated points. A corner lies where its moved edges
// meet, unless they meet beyond 30 m along them. A frame whose corners
// would make it cross itself becomes the area its moved sides wind round:
// a notch narrower than twice the width filled; a courtyard it closes off
// left out, the frame split through it, the other pieces appended as
// elements named with "*". So is the frame of an outline that only touches
// itself (a ring drawn down a slit of no width and back), as the ring it
// draws. False, with the message shown, when an edge has no inner
// triangle: the outline then stays as it was, less its repeated points.
bool ResizeFrame(ExcavationGroup& g, int index, float width, float stdWidth);

// Widens the outline of the picked points by the width of each point's
// element depth (no working margin); each picked point takes its new vertex
// and the next one. The element indices are those of `pickedOn`, the list
// shown when the sides were picked; the one-argument form: the list itself.
void WidenMassFrame(ExcavationGroup& g, const std::vector<TExcaElementRec>& pickedOn);
void WidenMassFrame(ExcavationGroup& g);

// The axis-parallel rectangle test of a four-point outline, whose sides
// must lie along the axes within 1 mm.
bool IsAxisRectangle(const TExcaElementRec& rec);

}  // namespace mirn::excavation
