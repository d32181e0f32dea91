#pragma once
// What must hold of the frames an outline is stored in when one frame does
// not hold it: each a simple outline of fewer than 223 points, none
// overlapping another, together covering the ground they stand for, no
// more and no less, against the polygon library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "excavation/contour_tracing.h"
#include "excavation/exca_element.h"
#include "platform/dialogs.h"
#include "platform/scripted_dialogs.h"
#include "polygon_oracle.h"

namespace mirn::excavation::frame_pieces {

namespace bg = oracle::bg;

struct Traced {
  ExcavationGroup g;
  int outlines = 0;
  std::vector<std::string> told;
  std::vector<TExcaElementRec> Frames() const {
    return {g.excaFrame.begin(), g.excaFrame.begin() + g.ExcaFrameCount};
  }
};

// The floor `make` gives traced for the floor above, courts left out, as
// the floor change traces it; the messages answered and kept.
template <class Make>
Traced TraceMade(Make make) {
  ScriptedDialogs dialogs([](const std::string&) {});
  SetDialogService(&dialogs);
  Traced t;
  t.g = make();
  t.g.MakeExcaFrames = 1;
  ContourContext ctx;
  ctx.courts = CourtRule::kUndug;
  t.outlines = TraceExcaContours(t.g, ctx);
  SetDialogService(nullptr);
  t.told = dialogs.Texts();
  return t;
}

// As the calculation leaves the floor: the overlap pass, then traced after
// the frames the table already holds.
inline Traced Trace(const std::vector<TExcaElementRec>& elements, const std::vector<TExcaElementRec>& held = {}) {
  return TraceMade([&] {
    ExcavationGroup g = oracle::Resolved(elements);
    for (std::size_t i = 0; i < held.size(); ++i) g.excaFrame[i] = held[i];
    g.ExcaFrameCount = static_cast<std::int32_t>(held.size());
    return g;
  });
}

// The frames' union, each checked to be simple and to fit a frame, and no
// two overlapping by more than `overlap` m2.
inline oracle::BArea ExpectTiling(const std::vector<TExcaElementRec>& frames, double overlap = 1e-4) {
  std::vector<oracle::BPolygon> parts;
  std::vector<oracle::BArea> boxes;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i + 1) + " " + frames[i].name());
    EXPECT_GE(frames[i].ptnum(), 3);
    EXPECT_LE(frames[i].ptnum(), 222);
    oracle::BPolygon p = oracle::ToBoost(frames[i]);
    std::string why;
    EXPECT_TRUE(bg::is_valid(p, why)) << why;
    parts.push_back(p);
  }
  for (std::size_t i = 0; i < parts.size(); ++i)
    for (std::size_t j = i + 1; j < parts.size(); ++j) {
      oracle::BArea common;
      bg::intersection(parts[i], parts[j], common);
      EXPECT_LE(bg::area(common), overlap) << "frames " << i + 1 << " and " << j + 1 << " overlap";
    }
  return oracle::Union(parts);
}

// The area the two grounds do not share (what one takes in beyond the
// other, and what it leaves out).
inline double Apart(const oracle::BArea& a, const oracle::BArea& b) {
  oracle::BArea more, less;
  bg::difference(a, b, more);
  bg::difference(b, a, less);
  return bg::area(more) + bg::area(less);
}

}  // namespace mirn::excavation::frame_pieces
