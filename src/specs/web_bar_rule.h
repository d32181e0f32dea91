#pragma once
// The girder web-bar rule of the input defaults: which web bars a girder of
// a given depth takes.
#include "specs/input_defaults.h"

namespace mirn {

// Class of a girder of depth d (m): 1 below WebDepthFrom1 (no web bars);
// 2 from WebDepthFrom1 up to WebDepthTo1; 3 from WebDepthFrom2 up to
// WebDepthTo2; otherwise 4 (two bars). The tests run in this order and a
// later match replaces an earlier one.
int WebBarClass(const TInputDefaultsRec& rec, float depth);

struct WebBars {
  int kind1 = 0, kind2 = 0;    // indices into the rebar names
  int count1 = 0, count2 = 0;  // bars of each
};
// The web bars of a class: 1 none; 2 WebBarKind1 x WebBarCount1; 3 kind 2
// and count 2; 4 kinds 3 and 4 with counts 3 and 4.
WebBars WebBarsOfClass(const TInputDefaultsRec& rec, int cls);

}  // namespace mirn
