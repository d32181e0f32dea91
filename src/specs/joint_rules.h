#pragma once
// The ground-beam/footing joint reinforcement of one 仕様 type: its bars
// as the joint dialog shows and parses them, the standard values, the
// formula check and the figures. Messages go through Dialogs().
#include <cstdint>
#include <optional>
#include <string>

#include "platform/canvas.h"
#include "specs/input_defaults.h"
#include "specs/spec_records.h"

namespace mirn {

struct JointBar {
  std::int32_t dia1 = 0, dia2 = 0, num1 = 0, num2 = 0, diaCount = 0;
  std::uint8_t isPitch = 0;
  std::string formula;
  bool operator==(const JointBar&) const = default;
};

constexpr int kJointBars = 4;  // range 1 A; range 2 A, B, C
JointBar GetJointBar(const TSpecFgHokyoRec& rec, int i);
void SetJointBar(TSpecFgHokyoRec& rec, int i, const JointBar& bar);
void SetDepthBound(TSpecFgHokyoRec& rec, int i, float v);
// The count-or-pitch default of a bar: counts for the A bars, pitches for B and C.
std::uint8_t DefaultIsPitch(int i);

// A designation to indices of the rebar names 1..100; text becomes the
// normalised designation ("D" when none).
void ParseHokyoDiameter(const TInputDefaultsRec& names, std::string& text, std::int32_t& dia1, std::int32_t& dia2);
// The text when it is a valid length formula, else empty (after its message).
std::string CheckHokyoFormula(const std::string& text);
// "本" + counts or "@" + pitch, as the bar's diameters show them.
std::string FormatHokyoCount(const JointBar& bar);
// A typed count or pitch into the bar.
void ParseHokyoCount(JointBar& bar, const std::string& text);
// A typed depth bound: empty is 0, outside 0..99 gives 0; nullopt when the
// text is no number (after its message).
std::optional<float> DepthBoundOfText(const std::string& text);

void SetStandardJoint(TSpecFgHokyoRec& rec, const TInputDefaultsRec& names);
void ClearJoint(TSpecFgHokyoRec& rec, const TInputDefaultsRec& names);

// The figure of range 1 (upper) or range 2 in a box of w x h pixels.
void DrawJointFigure(Canvas& canvas, int w, int h, bool upper);

}  // namespace mirn
