/*
 * Chooses a girder's web bars in two steps: WebBarClass turns the depth into a class, and
 * WebBarsOfClass looks up that class's kinds and counts.
 */
#include "specs/web_bar_rule.h"

namespace mirn {

int WebBarClass(const TInputDefaultsRec& rec, float depth) {
  // Stays 4 in a gap too: ranges 0.6 to 1.2 and 1.5 to 2.0 leave 1.3 here.
  int cls = 4;
  if (depth < rec.WebDepthFrom1()) cls = 1;
  if (depth >= rec.WebDepthFrom1() && depth < rec.WebDepthTo1()) cls = 2;
  if (depth >= rec.WebDepthFrom2() && depth < rec.WebDepthTo2()) cls = 3;
  return cls;
}

WebBars WebBarsOfClass(const TInputDefaultsRec& rec, int cls) {
  WebBars w;
  switch (cls) {
    case 2:
      w.kind1 = rec.WebBarKind(1);
      w.count1 = rec.WebBarCount(1);
      break;
    case 3:
      w.kind1 = rec.WebBarKind(2);
      w.count1 = rec.WebBarCount(2);
      break;
    case 4:
      w.kind1 = rec.WebBarKind(3);
      w.kind2 = rec.WebBarKind(4);
      w.count1 = rec.WebBarCount(3);
      w.count2 = rec.WebBarCount(4);
      break;
    default:
      break;
  }
  return w;
}

}  // namespace mirn
