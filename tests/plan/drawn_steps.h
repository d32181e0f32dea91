#pragma once
// Scripts of steps drawn on a computed floor through the plan window: 追加,
// 総掘 (垂直掘 or 法面掘), a member's D調整 (余掘現状維持 or 余掘再計算) or
// 削除, and D調整 or 削除 of a 追加 or 総掘 drawn before; 元に戻す after a
// step and a closing and opening again between steps. A script run with its
// edits is compared with the script its edits leave, drawn from the start.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <optional>
#include <utility>
#include <cmath>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "gathered_rows.h"
#include "mass_picks.h"
#include "mass_steps.h"
#include "excavation/extra_digging_pass.h"
#include "plan/exca_editing.h"
#include "plan/plan_session.h"
#include "support/test_support.h"

namespace mirn::drawn_steps {

using plan::TFsz;

struct Act {
  enum Kind { kExtra, kMass, kMember, kEditDepth, kEditDelete, kUndo, kReopen } kind = kExtra;
  std::vector<Side> sides;  // 追加, 総掘
  std::string depth;        // mm
  // 総掘: 0 垂直掘, 1 法面掘; member: 0 余掘現状維持, 1 余掘再計算, 2 削除.
  int choice = 0;
  float x = 0, y = 0;  // where a member is clicked
  int target = -1;     // edits: the act (a 追加 or 総掘) edited
};

inline Act Make(Act::Kind kind, std::vector<Side> sides = {}, std::string depth = {}, int choice = 0) {
  Act a;
  a.kind = kind;
  a.sides = std::move(sides);
  a.depth = std::move(depth);
  a.choice = choice;
  return a;
}
inline Act Extra(std::vector<Side> sides, std::string depth) { return Make(Act::kExtra, std::move(sides), std::move(depth)); }
inline Act Pit(std::vector<Side> sides, std::string depth, int choice = 0) {
  return Make(Act::kMass, std::move(sides), std::move(depth), choice);
}
inline Act Member(float x, float y, int choice, std::string depth = {}) {
  Act a = Make(Act::kMember, {}, std::move(depth), choice);
  a.x = x, a.y = y;
  return a;
}
inline Act EditDepth(int target, std::string depth) {
  Act a = Make(Act::kEditDepth, {}, std::move(depth));
  a.target = target;
  return a;
}
inline Act EditDelete(int target) {
  Act a = Make(Act::kEditDelete);
  a.target = target;
  return a;
}
inline Act Undo() { return Make(Act::kUndo); }
inline Act Reopen() { return Make(Act::kReopen); }

// What a live element counts, for comparing two floors.
struct Piece {
  int part;
  std::string owner;
  long depth, area, below;  // mm, 0.001 m2, mm
  auto operator<=>(const Piece&) const = default;
};

inline std::vector<Piece> Pieces(TFsz& f) {
  std::vector<Piece> out;
  for (const auto& e : f.Session().store->exca.excavation) {
    if (e.atri() == -1 || e.ptnum() <= 2) continue;
    out.push_back({e.CPart(), excavation::OwnerName(e.name()), std::lround(e.Cdepth() * 1000.0), std::lround(e.areattl() * 1000.0),
                   std::lround(e.belowexca() * 1000.0)});
  }
  std::sort(out.begin(), out.end());
  return out;
}

inline std::string Describe(const std::vector<Piece>& pieces) {
  std::ostringstream s;
  for (const Piece& p : pieces)
    s << p.part << " " << p.owner << " d" << p.depth << " a" << p.area << " b" << p.below << "\n";
  return s.str();
}

// The floor as a user sees its result: the total and what each piece counts.
struct Floor {
  float total = 0;
  std::vector<Piece> pieces;
};
inline Floor FloorOf(TFsz& f) { return {Total(f), Pieces(f)}; }

inline void ExpectSameFloor(const Floor& got, const Floor& want, const std::string& what) {
  EXPECT_NEAR(got.total, want.total, 0.002) << what;
  EXPECT_EQ(Describe(got.pieces), Describe(want.pieces)) << what;
}

// Distance of (x, y) from the edge a-b.
inline double FromEdge(double x, double y, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
  const double t = l2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / l2, 0.0, 1.0) : 0.0;
  return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

// The side's click lies on an edge of a live element along it, and no other
// edge lies within `margin` (m) of it (none is looked for without one): the
// user picks that side there.
inline bool Pickable(TFsz& f, const Side& s, double margin = 0) {
  const double dx = s.bx - s.ax, dy = s.by - s.ay, len = std::hypot(dx, dy);
  bool on = false;
  for (const auto& e : f.Session().store->exca.excavation) {
    if (e.atri() == -1 || e.ptnum() <= 2) continue;
    for (int v = 0; v < e.ptnum(); ++v) {
      const int w = (v + 1) % e.ptnum();
      const double ex = e.x(w) - e.x(v), ey = e.y(w) - e.y(v), el = std::hypot(ex, ey);
      if (el < 1e-6) continue;
      const bool near = FromEdge(s.onX, s.onY, e.x(v), e.y(v), e.x(w), e.y(w)) <= std::max(margin, 0.002);
      if (!near) continue;
      const bool along = std::fabs((ex * dy - ey * dx) / (el * len)) < 1e-4 &&
                         std::fabs((s.onX - e.x(v)) * ey - (s.onY - e.y(v)) * ex) / el < 0.002;
      if (!along) {
        if (margin > 0) return false;
        continue;
      }
      const double t = ((s.onX - e.x(v)) * ex + (s.onY - e.y(v)) * ey) / (el * el);
      const double end = std::max(margin, 0.02 * el);
      on = on || (t * el > end && (1 - t) * el > end);
    }
  }
  return on;
}

inline bool AllPickable(TFsz& f, const std::vector<Side>& sides, double margin = 0) {
  return std::all_of(sides.begin(), sides.end(), [&](const Side& s) { return Pickable(f, s, margin); });
}

// The floor zoomed in on as a user does it, when shown smaller than 8
// pixels a metre: Shift and a drag round its elements, until they fill
// half the window.
inline void ZoomOntoFloor(TFsz& f) {
  std::vector<std::pair<float, float>> points;
  for (const auto& e : f.Session().store->exca.excavation)
    for (int i = 0; i < e.ptnum(); ++i) points.emplace_back(e.x(i), e.y(i));
  ZoomOnto(f, User{f}, points, [&] { return PixelsPerMetre(f) >= 8; });
}

// The element a D調整 click lists, -1 when none or more than one.
inline int ListedIndex(TFsz& f) {
  if (f.lbxListName->count() != 1) return -1;
  const std::string line = f.lbxListName->item(0)->text().toStdString();
  return plan::ListedElement(line, f.Session().store->exca.excavation.size(), f.ListElements().at(0));
}

// A script run through the window, the edits applied as D調整 and 削除.
class Runner {
 public:
  // `margin`: how far from other edges a side's click must lie (m).
  Runner(WindowRig& w, TFsz& f, double margin) : w_(w), f_(&f), margin_(margin) { ZoomOntoFloor(f); }

  // Draws a 追加 or 総掘 of the script; false when a side cannot be picked
  // on the floor as it is (nothing drawn).
  bool Draw(const Act& a) {
    TFsz& f = *f_;
    if (!AllPickable(f, a.sides, margin_)) return false;
    User u{f};
    f.ToolButtons[a.kind == Act::kMass ? 3 : 2]->click();
    if (a.kind == Act::kMass) ClickChoice(f, a.choice ? "法面掘" : "垂直掘");
    for (const Side& s : a.sides) {
      u.ClickShown(s.onX, s.onY);
      if (Mode(f) != plan::kModeRunPicked) {
        ADD_FAILURE() << "a side not picked at " << s.onX << ", " << s.onY;
        f.bbEnd->click();
        return false;
      }
      u.ClickShown(s.ax, s.ay);
      u.ClickShown(s.bx, s.by);
    }
    u.Type(f.Edit3, a.depth.c_str());
    f.bbItem6->click();
    return true;
  }

  // A member's D調整 or 削除 clicked at (x, y); false when the click lists
  // something other than a member (nothing done).
  bool Member(const Act& a) {
    TFsz& f = *f_;
    f.ToolButtons[0]->click();  // D調整
    User{f}.ClickShown(a.x, a.y);
    const int at = ListedIndex(f);
    const auto& list = f.Session().store->exca.excavation;
    if (at < 0 || list[static_cast<std::size_t>(at)].CPart() < 1 || list[static_cast<std::size_t>(at)].CPart() > 5) {
      f.bbEnd->click();
      return false;
    }
    ClickChoice(f, a.choice == 2 ? "削除" : a.choice == 1 ? "余掘再計算" : "余掘現状維持");
    if (a.choice != 2) User{f}.Type(f.Edit3, a.depth.c_str());
    f.bbItem6->click();
    return true;
  }

  // D調整 or 削除 of an element drawn by the step tagged `serial`, clicked
  // where the click lists one of them; false when no click does.
  bool Edit(const Act& a, std::int32_t serial) {
    TFsz& f = *f_;
    // Just inside its edges, where no member lies over it, then its fill point.
    std::vector<std::pair<float, float>> at;
    const auto inside = [](const excavation::TExcaElementRec& e, double x, double y) {
      bool in = false;
      for (int i = 0, j = e.ptnum() - 1; i < e.ptnum(); j = i++)
        if ((e.y(i) > y) != (e.y(j) > y) &&
            x < (e.x(j) - e.x(i)) * (y - e.y(i)) / (static_cast<double>(e.y(j)) - e.y(i)) + e.x(i))
          in = !in;
      return in;
    };
    for (const auto& e : f.Session().store->exca.excavation) {
      if (e.atri() == -1 || e.ptnum() <= 2 || excavation::StepTag(e) != serial) continue;
      for (int v = 0; v < e.ptnum(); ++v) {
        const int w = (v + 1) % e.ptnum();
        const double dx = e.x(w) - e.x(v), dy = e.y(w) - e.y(v), len = std::hypot(dx, dy);
        if (len < 0.5) continue;
        for (const double side : {0.15, -0.15}) {
          const double x = (e.x(v) + e.x(w)) / 2.0 - dy / len * side, y = (e.y(v) + e.y(w)) / 2.0 + dx / len * side;
          if (inside(e, x, y)) at.emplace_back(static_cast<float>(x), static_cast<float>(y));
        }
      }
      at.emplace_back(e.FillX(), e.FillY());
    }
    for (const auto& [x, y] : at) {
      f.ToolButtons[0]->click();  // D調整
      User{f}.ClickShown(x, y);
      const int listed = ListedIndex(f);
      if (listed < 0 ||
          excavation::StepTag(f.Session().store->exca.excavation[static_cast<std::size_t>(listed)]) != serial) {
        f.bbEnd->click();
        continue;
      }
      if (a.kind == Act::kEditDelete) {
        ClickChoice(f, "削除");
      } else {
        ClickChoice(f, "余掘現状維持");
        User{f}.Type(f.Edit3, a.depth.c_str());
      }
      f.bbItem6->click();
      return true;
    }
    return false;
  }

  void End() { f_->bbEnd->click(); }
  void UndoLast() { f_->bbItem1->click(); }
  TFsz& Window() { return *f_; }
  void Rebind(TFsz& f) { f_ = &f; }
  WindowRig& Rig() { return w_; }

 private:
  WindowRig& w_;
  TFsz* f_;
  double margin_;
};

// The serial of the newest step kept.
inline std::int32_t NewestSerial(TFsz& f) {
  const auto& steps = f.Session().store->exca.Steps.steps;
  return steps.empty() ? 0 : steps.back().serial;
}

// The script drawn from the start in a new window on `project`, without
// edits, 元に戻す or reopenings: nullopt when one of its sides cannot be
// picked there (the user could not draw it so).
inline std::optional<Floor> DrawnAfresh(const WrittenProject& project, const std::vector<Act>& acts, double margin) {
  std::optional<Floor> out;
  WindowRig w(project);
  WithComputedFloorOne(w, [&](TFsz& f) {
    Runner r(w, f, margin);
    for (const Act& a : acts) {
      if (a.kind == Act::kExtra || a.kind == Act::kMass) {
        if (!r.Draw(a)) return;
      } else if (a.kind == Act::kMember) {
        if (!r.Member(a)) return;
      }
      r.End();
    }
    out = FloorOf(f);
  });
  return out;
}

// Runs `acts` on `project`: the steps drawn through the window; after each
// edit of a 追加 or 総掘 the floor is compared with the script its edits
// leave, drawn afresh; after 元に戻す and a reopening with the floor before.
// Acts that could not be done as scripted are left out of the script. At
// the end 集計's rows of the floor sum to its total.
struct ScriptRun {
  int compared = 0;  // edits compared with the script drawn afresh
  Floor last;        // the floor at the end
};
inline ScriptRun RunAndCompare(const WrittenProject& project, const std::vector<Act>& acts, const std::string& trace,
                               double margin = 0) {
  struct Kept {
    Act act;
    std::size_t from;         // the act that made it
    std::int32_t serial = 0;  // the tag of a 追加 or 総掘
  };
  std::vector<Kept> script;
  std::vector<Kept> undoTo;  // the script before the act 元に戻す takes back
  Floor undoFloor;
  bool undoable = false;
  Floor closed;
  ScriptRun run;
  // The floors after the edits, drawn afresh once this window is closed.
  struct Pending {
    Floor edited;
    std::vector<Act> fresh;
    std::string what;
  };
  std::vector<Pending> pending;
  {
  WindowRig w(project);
  std::size_t next = 0;
  bool first = true, reopened = false;
  while ((next < acts.size() || reopened) && !::testing::Test::HasFatalFailure()) {
    const auto body = [&](TFsz& f) {
      if (!first) ExpectSameFloor(FloorOf(f), closed, trace + " reopened before act " + std::to_string(next));
      first = false;
      reopened = false;
      Runner r(w, f, margin);
      for (; next < acts.size(); ++next) {
        const Act& a = acts[next];
        SCOPED_TRACE(trace + " act " + std::to_string(next));
        if (a.kind == Act::kReopen) {
          closed = FloorOf(f);
          reopened = true;
          ++next;
          return;
        }
        if (a.kind == Act::kUndo) {
          if (!std::exchange(undoable, false)) continue;
          r.UndoLast();
          r.End();
          ExpectSameFloor(FloorOf(f), undoFloor, trace + " 元に戻す at act " + std::to_string(next));
          script = undoTo;
          continue;
        }
        const std::vector<Kept> was = script;
        const Floor before = FloorOf(f);
        bool done = false;
        if (a.kind == Act::kExtra || a.kind == Act::kMass) {
          if ((done = r.Draw(a))) script.push_back({a, next, NewestSerial(f)});
        } else if (a.kind == Act::kMember) {
          if ((done = r.Member(a))) script.push_back({a, next, 0});
        } else {
          const auto in = std::find_if(script.begin(), script.end(),
                                       [&](const Kept& k) { return k.serial != 0 && k.from == static_cast<std::size_t>(a.target); });
          if (in != script.end() && (done = r.Edit(a, in->serial))) {
            if (a.kind == Act::kEditDelete) script.erase(in);
            else in->act.depth = a.depth;
            Pending p{FloorOf(f), {}, trace + " after act " + std::to_string(next)};
            for (const Kept& k : script) p.fresh.push_back(k.act);
            pending.push_back(std::move(p));
          }
        }
        undoable = false;
        if (!done) continue;
        // 元に戻す takes back this act when it comes next.
        if (next + 1 < acts.size() && acts[next + 1].kind == Act::kUndo) {
          undoable = true;
          undoTo = was;
          undoFloor = before;
        } else {
          r.End();
        }
      }
    };
    const auto last = [&](TFsz& f) {
      body(f);
      run.last = FloorOf(f);
    };
    const std::size_t at = next;
    const bool wasFirst = first;
    if (first) WithComputedFloorOne(w, last);
    else WithPlanWindow(w, last);
    if (at == next && first == wasFirst) break;  // the window did not open
  }
  const auto rows = GatheredExcavationRows(w, 1);
  EXPECT_NEAR(RowsSum(rows), run.last.total, 0.002 + 0.0005 * static_cast<double>(rows.size())) << trace;
  }
  for (const Pending& p : pending) {
    if (const auto want = DrawnAfresh(project, p.fresh, margin)) {
      ExpectSameFloor(p.edited, *want, p.what);
      ++run.compared;
    }
  }
  return run;
}

}  // namespace mirn::drawn_steps
