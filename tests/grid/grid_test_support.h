#pragma once
// Grids typed as spans for the grid editor's tests.
#include <optional>
#include <string>
#include <vector>

#include "grid/base_grid.h"
#include "grid/grid_file.h"
#include "support/scoped_dialogs.h"

namespace mirn::grid::test {

// An expected dialog: its answer and what it must show (empty: anything).
inline DialogExpectation Want(DialogResult answer, std::optional<std::string> text,
                              std::optional<DialogKind> kind = {}, std::optional<DialogButtons> buttons = {},
                              std::optional<std::string> caption = {}) {
  DialogExpectation e;
  e.answer = answer;
  e.text = std::move(text);
  e.kind = kind;
  e.buttons = buttons;
  e.caption = std::move(caption);
  return e;
}

// Types the X spans, Enter on the empty cell, the Y spans, and (with
// confirm) Enter on the empty cell answering the confirmation with OK.
inline void TypeSpans(GridData& g, SpanCells& spans, BaseGridState& state, const std::vector<std::string>& xs,
                      const std::vector<std::string>& ys, bool confirm = true) {
  spans.col = 1;
  spans.row = 0;
  for (const auto& x : xs) {
    spans.At(spans.col, spans.row) = x;
    SpanEnter(g, spans, state);
  }
  SpanEnter(g, spans, state);
  for (const auto& y : ys) {
    spans.At(spans.col, spans.row) = y;
    SpanEnter(g, spans, state);
  }
  if (confirm) {
    mirn::test::ScopedDialogs dialogs;
    dialogs->Expect(DialogResult::Ok, kConfirmBaseGridMessage);
    SpanEnter(g, spans, state);
  }
}

// A confirmed base grid of the spans.
inline GridData BaseGrid(const std::vector<std::string>& xs, const std::vector<std::string>& ys) {
  GridData g;
  SpanCells spans;
  BaseGridState state;
  TypeSpans(g, spans, state, xs, ys);
  return g;
}

inline std::vector<std::string> LineNames(const GridData& g) {
  std::vector<std::string> names;
  for (int i = 0; i < g.GridLineCount; ++i) names.push_back(g.GridLineNames[i].Text());
  return names;
}

// The points of a line as "from-to" per segment ("x" before a gap).
inline std::string LineText(const GridData& g, int l) {
  std::string s;
  for (int j = 0; j < g.GridSegCounts[l]; ++j) {
    const auto& seg = g.Segment(l, j);
    if (!s.empty()) s += " ";
    if (seg.Kind() == kSegDeleted) s += "x";
    if (seg.Kind() == kSegArc) s += "a";
    s += std::to_string(seg.FromPoint()) + "-" + std::to_string(seg.ToPoint());
  }
  return s;
}

// A plain message answered with OK.
inline void ExpectMessage(mirn::test::ScopedDialogs& d, const std::string& text) {
  d->Expect(Want(DialogResult::Ok, text, DialogKind::Plain));
}

}  // namespace mirn::grid::test
