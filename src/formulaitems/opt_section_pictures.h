#pragma once
// The section pictures of the formula sheet's section input: a stair flight
// with its landings and the section of its side wall, or a parapet with its
// lip, fixed schematics scaled to the boxes they are drawn in, with numbered
// labels for the bars and sizes. The label under the pointer turns red and
// stays red until another is touched.
#include <array>
#include <string>

#include "platform/canvas.h"

namespace mirn {

inline constexpr int kNoLabel = 9999;

struct MiceLabels {
  int MiceUnit1 = 0, MiceX1 = 0, MiceY1 = 0;  // first picture: unit and reference point
  int MiceUnit2 = 0, MiceX2 = 0, MiceY2 = 0;  // second picture
  // Centres of the labels as last drawn; indices 0..12 the first picture,
  // 13..19 the stair's second one.
  std::array<int, 20> LabelX{}, LabelY{};
  // Text of each label and the end of its leader line.
  std::array<std::string, 20> LabelText{};
  std::array<int, 20> LeaderX{}, LeaderY{};
  int LabelCount = 20;  // 20 stair, 1 parapet
  int HoverLabel = kNoLabel;  // index + 1 of the red label
  int HitLabel = kNoLabel, LastHitLabel = kNoLabel;

  void Reset() { HoverLabel = HitLabel = LastHitLabel = kNoLabel; }
};

// The pictures of a box of w x h pixels; each sets its unit, reference
// point and label centres and draws its labels.
void DrawStairPicture(Canvas& c, int w, int h, MiceLabels& m);
void DrawRailPicture(Canvas& c, int w, int h, MiceLabels& m);
void DrawParapetPicture(Canvas& c, int w, int h, MiceLabels& m);

// The labels first..last with their leaders, the HoverLabel one red.
void PaintMicePicture(Canvas& c, const MiceLabels& m, int first, int last);

// A pointer move over the first (labels 0..12) or second picture (13 up to
// LabelCount - 1): true when another label became the red one.
bool HitMiceLabel1(MiceLabels& m, int x, int y);
bool HitMiceLabel2(MiceLabels& m, int x, int y);

}  // namespace mirn
