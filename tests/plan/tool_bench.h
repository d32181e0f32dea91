#pragma once
// The frame and editing tools on a store without a project: one rectangle
// 0..10 x 0..6 at -1 m, driven through recording controls.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "plan/editing_tools.h"
#include "plan/plan_modes.h"
#include "plan/plan_session.h"
#include "plan/recording_tool_controls.h"

namespace mirn::plan::bench {

using excavation::TExcaElementRec;

inline TExcaElementRec Rect(float x0, float y0, float x1, float y1, float depth, const std::string& name = "F1") {
  TExcaElementRec e{};
  e.set_name(name);
  e.set_Cdepth(depth);
  e.set_ptnum(4);
  e.set_point(0, x0, y0);
  e.set_point(1, x1, y0);
  e.set_point(2, x1, y1);
  e.set_point(3, x0, y1);
  return e;
}

// A store without a project: one rectangle 0..10 x 0..6 at -1 m, the plan
// drawn at 10 pixels per metre with plan (0, 0) at pixel (100, 400).
struct ToolBench {
  ToolBench() : session(state, &ui), tools(session, ui) {
    auto& g = Store().exca;
    g.excavation = {Rect(0, 0, 10, 6, -1.0f)};
    g.ExcaCount = 1;
    g.ExcaComputed = 1;
    Store().view.PlanScale = 0.01f;
    Store().view.PlanOriginX = 100;
    Store().view.PlanOriginY = 400;
    Store().items.PendingName = "根切";
    g.PlanMode = kModeFrame;
  }
  TFszStore& Store() { return *session.store; }
  excavation::ExcavationGroup& G() { return session.store->exca; }
  // Plan metres to the plan box's pixels.
  static int Px(float x) { return 100 + static_cast<int>(std::lround(x * 10)); }
  static int Py(float y) { return 400 - static_cast<int>(std::lround(y * 10)); }
  void ClickAt(float x, float y, PlanMouseButton b = PlanMouseButton::Left) {
    PlanMouseEvent e;
    e.button = b;
    e.x = Px(x);
    e.y = Py(y);
    auto& tool = tools.Current();
    tool.Press(e);
    tool.Release(e);
  }
  // A side picked on edge v of element 0 (the hover's hit), then cut at two
  // plan points.
  void PickSide(int v, float ax, float ay, float bx, float by) {
    Store().ui.HitFound = 1;
    Store().ui.HitIndex = 0;
    Store().ui.HitVertex = v;
    ClickAt(5, 3);
    ASSERT_EQ(G().PlanMode, kModeRunPicked);
    ClickAt(ax, ay);
    ClickAt(bx, by);
  }
  void PickRectangle(const std::vector<int>& order) {
    for (int v : order) {
      switch (v) {
        case 0: PickSide(0, -1, 0, 11, 0); break;   // lower
        case 1: PickSide(1, 10, -1, 10, 7); break;  // right
        case 2: PickSide(2, 11, 6, -1, 6); break;   // upper
        case 3: PickSide(3, 0, 7, 0, -1); break;    // left
      }
    }
  }

  ProgramState state;
  RecordingToolControls ui;
  PlanSession session;
  PlanTools tools;
};

// The closed frame's points, PickFrameX/PickFrameY, in order.
inline std::vector<std::pair<float, float>> FramePoints(const excavation::ExcavationGroup& g) {
  std::vector<std::pair<float, float>> out;
  for (int i = 0; i < g.PickPointCount; ++i)
    out.emplace_back(g.PickFrameX[static_cast<std::size_t>(i)], g.PickFrameY[static_cast<std::size_t>(i)]);
  return out;
}

}  // namespace mirn::plan::bench
