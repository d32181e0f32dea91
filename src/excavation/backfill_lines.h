#pragma once
// The backfill note of a basement floor: the dug ground handed up from the
// floor below paired with the body standing on it. Frames from below that
// tile one outline, and body frames stored in pieces, are paired by what
// stands on what, never by their places in the tables.
#include <cstdint>
#include <vector>

#include "excavation/exca_element.h"

namespace mirn::excavation {

struct ExcavationGroup;

// One line of the note: (A m2 x D m) - (B m2 x D m).
struct BackfillLine {
  std::vector<int> below;   // frames from below, by their order among them
  std::vector<int> bodies;  // body frames, by index
  float area = 0;           // A, the dug ground of the frames from below
  float bodyArea = 0;       // B, the body frames' areattl
  float depth = 0;          // D, the depth of the body frames
};

// Every counted frame from below and every body frame in exactly one line.
// Frames from below a body frame stands on (sharing more ground with it than
// the hair a seam between pieces leaves) go into one line with it, and so
// on through every frame they link; a frame from below with no body on it
// is a line of its own with B = 0 at the depth of body frame 0, a body frame
// on no dug ground one with A = 0. Body frames of different depths on the
// same ground are a line each: a later depth with the dug ground under its
// frames, the first with the rest. Lines with a body frame come in the order
// of their first body frame, then the others in the order of their first
// frame from below. A line of one frame from below and one body frame
// carries their figures as they are. No body frame: no lines.
std::vector<BackfillLine> BackfillLines(const std::vector<const TExcaElementRec*>& below,
                                        const std::vector<const TExcaElementRec*>& bodies);

// The lines of the floor's frames from below (part code 77, in list order)
// and body frames, kept while those stay as they are.
const std::vector<BackfillLine>& BackfillLinesOf(ExcavationGroup& g);

// What the lines are made from and the lines, for BackfillLinesOf.
struct BackfillNote {
  std::vector<std::uint8_t> key;
  std::vector<BackfillLine> lines;
};

}  // namespace mirn::excavation
