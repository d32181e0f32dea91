/*
 * Binds the standard, colour, section and dimension modes of the plan window to tools that share
 * one session and one set of controls. Hover looks up what lies under the cursor, and the clicks
 * then work from what the store holds (HoverElement, HitIndex, PlanMode) and the mouse button, not
 * from the event's coordinates. A click therefore depends on the hover that came before it. The
 * free functions change the store and report whether anything happened; the tool classes turn that
 * report into selecting, enabling or redrawing.
 */
#include "plan/display_tools.h"

#include <cmath>

#include "core/number_format.h"
#include "excavation/exca_list_texts.h"
#include "plan/dimension_tools.h"
#include "plan/exca_editing.h"
#include "plan/plan_hover.h"
#include "plan/plan_modes.h"
#include "plan/plan_tool.h"
#include "platform/dialogs.h"

namespace mirn::plan {

namespace {

// The closing character is searched for after the opening one, so a stray ")" earlier in the line
// does no harm: "a) (-6500)" hands "-6500" to the parser. When either character is missing, out is
// left untouched.
bool NumberBetween(const std::string& line, char open, char close, long double& out) {
  const auto a = line.find(open);
  if (a == std::string::npos) return false;
  const auto b = line.find(close, a + 1);
  if (b == std::string::npos) return false;
  return ParseFloatText(line.substr(a + 1, b - a - 1), out);
}

}  // namespace

int StandardClickLine(const TFszStore& store, const std::vector<std::string>& lines, int rg1, bool checkBox6,
                      const std::vector<std::int32_t>& elements) {
  const std::int32_t h = store.ui.HoverElement;
  const auto& list = store.exca.excavation;
  if (h < 0 || static_cast<std::size_t>(h) >= list.size()) return -1;
  if (rg1 == 0) {
    const double depth = list[static_cast<std::size_t>(h)].Cdepth();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      long double mm = 0;
      // List lines carry millimetres and elements metres: "(-6500)" becomes -6.5. The tolerance of
      // half a millimetre absorbs the float rounding of the stored depth, and the first line that
      // fits wins.
      if (NumberBetween(lines[i], '(', ')', mm) && std::fabs(static_cast<double>(mm) / 1000 - depth) < 0.0005)
        return static_cast<int>(i);
    }
    return -1;
  }
  // Here the list is taken to have one line per element in the same order, so the element index is
  // the line index; the size check covers a list shorter than the excavation.
  if (!checkBox6) return static_cast<std::size_t>(h) < lines.size() ? h : -1;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (excavation::BasisLineElement(lines[i], i < elements.size() ? elements[i] : -1, list.size()) == h)
      return static_cast<int>(i);
  return -1;
}

bool ColourClick(TFszStore& store) {
  auto& list = store.exca.excavation;
  const std::int32_t h = store.ui.HoverElement;
  if (h < 0 || static_cast<std::size_t>(h) >= list.size()) {
    Dialogs().Message(kOutsideListMessage);
    return false;
  }
  const auto& chosen = list[static_cast<std::size_t>(h)];
  const auto colour = Dialogs().ChooseColor(chosen.ccolor());
  // Leaving the chooser without a colour ends here, before an element has been touched.
  if (!colour) return false;
  const float depth = chosen.Cdepth();
  for (auto& e : list) {
    // Elements with atri -1 keep their colour, even when one of them is the element clicked.
    if (e.atri() == -1) continue;
    // With a chosen depth of -6.5, an element at -6.5003 is recoloured and one at -6.501 is not.
    if (std::fabs(e.Cdepth() - depth) < 0.0005f || e.Cdepth() > 9000) e.set_ccolor(*colour);
  }
  return true;
}

bool SectionClick(TFszStore& store, bool right) {
  // A HitIndex below 0 or from 9000 up counts as no line under the cursor; SectionPickLine then
  // keeps its earlier value.
  if (right || store.ui.HitIndex < 0 || store.ui.HitIndex >= 9000) return false;
  store.ui.SectionPickLine = store.ui.HitIndex;
  return true;
}


namespace {

// Standard display: the element under the cursor outlined, its list line
// chosen by a click.
class StandardTool : public PlanTool {
 public:
  using PlanTool::PlanTool;
  void Hover(int x, int y) override { ShowElementAtMarked(Store(), ui_, x, y); }
  void Click(const PlanMouseEvent&) override {
    const int line = StandardClickLine(Store(), ui_.ListLines(), ui_.ItemIndex(Ctl::RadioGroup1),
                                       ui_.Checked(Ctl::CheckBox6), ui_.ListElements());
    const std::int32_t h = Store().ui.HoverElement;
    // Without an element under the cursor the click ends here, leaving focus and drawing alone.
    // With an element but no matching line, the selection stays and the list still gets the focus.
    if (h < 0 || static_cast<std::size_t>(h) >= Store().exca.excavation.size()) return;
    if (line >= 0) ui_.SetListIndex(line);
    ui_.Focus(Ctl::lbxListName);
    ui_.RedrawPlan();
  }
};

class ColourTool : public PlanTool {
 public:
  using PlanTool::PlanTool;
  void Hover(int x, int y) override { ShowElementAt(Store(), ui_, x, y); }
  void Click(const PlanMouseEvent&) override {
    if (ColourClick(Store())) ui_.RedrawPlan();
  }
};

class SectionTool : public PlanTool {
 public:
  using PlanTool::PlanTool;
  void Hover(int x, int y) override { PickPlanLine(Store(), ui_, x, y); }
  void Click(const PlanMouseEvent& e) override {
    if (SectionClick(Store(), e.button == PlanMouseButton::Right)) ui_.RepaintSection();
  }
};

// The dimension modes: lines along a reference line (15 sets it, 55 picks
// the edges), direct entry (555), moving (115) and deleting (155).
class DimensionTool : public PlanTool {
 public:
  using PlanTool::PlanTool;
  void Hover(int x, int y) override {
    switch (Store().exca.PlanMode) {
      case kModeDimRef:
      case kModeDimMeasure: PickEditEdge(Store(), ui_, x, y); break;
      case kModeDimMove: PickDimLine(Store(), ui_, x, y); break;
      case kModeDimDelete: PickDimLineOne(Store(), ui_, x, y); break;
      case kModeDimDirect: MeasureToExca(Store(), ui_, x, y); break;
      default: break;
    }
  }
  void Click(const PlanMouseEvent& e) override {
    // The three modes that work on the canvas skip their click when there is none, and r then
    // keeps its initial values.
    ClickResult r;
    Canvas* canvas = ui_.PlanCanvas();
    switch (Store().exca.PlanMode) {
      case kModeDimRef: r = RefLineClick(Store()); break;
      case kModeDimMeasure: r = EdgePairClick(Store(), e.button == PlanMouseButton::Right); break;
      case kModeDimMove:
        if (canvas) r = DimMoveClick(Store(), *canvas, ui_.ItemIndex(Ctl::RadioGroup4));
        break;
      case kModeDimDelete:
        if (canvas) r = DimDeleteClick(Store(), *canvas);
        break;
      case kModeDimDirect:
        if (canvas) r = DirectEntryClick(Store(), *canvas, ui_.ItemIndex(Ctl::RadioGroup7), ui_.Text(Ctl::Edit3));
        break;
      default: break;
    }
    if (r.enableCalc) ui_.SetEnabled(Ctl::bbItem6, true);
    if (r.enableButton1) ui_.SetEnabled(Ctl::Button1, true);
    if (r.repaint) ui_.RedrawPlan();
  }
  void CalcStep() override {
    // Dimension lines are added from picked edges in the two reference line modes only; moving,
    // deleting and direct entry do their work in Click.
    const std::int32_t mode = Store().exca.PlanMode;
    if (mode == kModeDimRef || mode == kModeDimMeasure) AddDimensionLines(Store());
  }
  // The deletion mode's compaction is the calculation command's own.
  bool CalcFinish() override {
    const std::int32_t mode = Store().exca.PlanMode;
    if (mode != kModeDimRef && mode != kModeDimMeasure) return true;
    FinishRefLineTools(Store());
    ui_.ClickItem(Ctl::RadioGroup3, 0);
    return true;
  }
};

}  // namespace

void AddDisplayTools(PlanTools& tools) {
  tools.Add({kModeStandard}, std::make_unique<StandardTool>(tools.session, tools.controls));
  tools.Add({kModeColour}, std::make_unique<ColourTool>(tools.session, tools.controls));
  tools.Add({kModeSection}, std::make_unique<SectionTool>(tools.session, tools.controls));
  // One object serves all five modes, which is why its methods read PlanMode afresh on each call.
  tools.Add({kModeDimRef, kModeDimMeasure, kModeDimMove, kModeDimDelete, kModeDimDirect},
            std::make_unique<DimensionTool>(tools.session, tools.controls));
}

}  // namespace mirn::plan
