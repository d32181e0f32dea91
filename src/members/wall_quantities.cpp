// Openings, concrete, formwork, lower items and earthwork of the wall in hand.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "calc/member_routines.h"
#include "calc/section_lookups.h"
#include "core/number_format.h"
#include "members/wall_pass.h"
#include "platform/text.h"

namespace mirn::members {

using namespace calc;

namespace {

std::string F2(float v) { return FormatFixed2(v); }
std::string F3(float v) { return FormatFixed3(v); }
// Empty text counts as 0, so a term that was left out can be added without a test.
float Num(const std::string& t) { return t.empty() ? 0.0f : static_cast<float>(NumberOfText(t)); }
// Rounding goes through the printed text, so the number used in later steps is the one a reader
// sees in the formula.
float Round2(float v) { return Num(F2(v)); }

// The shortest text of a number.
std::string General(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
  return buf;
}

bool Contains(const std::string& s, const char* p) { return s.find(p) != std::string::npos; }

// Formula, value and quantity "=" value "*" count.
QuantityTexts Column(CalcRun& run, const std::string& formula) {
  QuantityTexts t;
  // The formula is cut before it is evaluated, so the value belongs to the stored text. A value of
  // 1.5 for 4 members gives the quantity =1.50*4; the product is not worked out here.
  t.formula = CutToCp932Length(formula, 100);
  const float v = run.Evaluate(t.formula);
  const std::string q = F2(v) + "*" + std::to_string(run.Work.s.MemberCount);
  t.value = F2(v);
  t.quantity = CutToCp932Length("=" + q, 20);
  return t;
}

// adj is a signed number ready to be appended to a formula, such as -0.05; detail is the bracketed
// working behind it. Both are empty when the end changes nothing.
struct EndAdjust {
  std::string adj, detail;
};

// The part of the wall buried in a footing at one end. `formwork` selects
// the formwork terms; `start` the "c-" separator of the start end.
EndAdjust FootingEnd(CalcRun& run, std::int32_t type, const std::string& name, float& face, float top, float& slope,
                     float bottom, bool formwork, bool start) {
  auto& w = run.Work.s;
  EndAdjust r;
  // An end member of another type, without a name or without a positive face length leaves the
  // wall as it is.
  if (type != 1 || name.empty() || face <= 0) return r;
  const float H = w.WallHeight, t2 = w.WallBaseThickness;
  // B is the level of the wall's foot, so B + H is the level of its top. Footing levels are
  // compared with these two.
  const float B = w.LastGirderLevel - w.UpperGirderDepth - H;
  // d is the foot's height above the footing's highest point. With B -1.00, top -0.60 and slope
  // 0.20 it is -1.00 + 0.40 = -0.60, so the wall reaches 0.60 into the footing; a positive d means
  // it stands clear.
  const float d = Round2(B - (top + slope));
  // face and slope are references to the wall's work fields, so the rounded numbers stay there for
  // later readers.
  face = Round2(face);
  slope = Round2(slope);
  if (d > 0) return r;
  // e is the height to leave out of d: wall below the footing's underside, and footing above the
  // wall's top. With B -1.50 and bottom -1.20 the lowest 0.30 of the wall is outside the footing.
  float e = 0;
  if (B < bottom) e = std::fabs(B - bottom);
  if (B + H < top) e += std::fabs(B + H - top);
  float value = 0;
  if (B <= top) {
    // The depth is taken up to the slope's highest point, then the triangle above the slope is
    // given back. Thickness 0.20, depth 0.60, face 0.50 and slope 0.20 give 0.06 - 0.01 = 0.05 of
    // concrete; formwork counts both faces, (0.30 - 0.05) * 2 = 0.50.
    const float depth = std::fabs(d) - e;
    const float a = formwork ? depth * face : depth * t2 * face;
    float b = formwork ? slope * face : t2 * slope * face / 2;
    if (std::fabs(B + H - (top + slope)) < 0.001f) b = 0;
    if (formwork) {
      if (a != 0) r.detail = F2(depth) + "*" + F2(face) + "*2";
      if (b != 0) r.detail += std::string(start ? "c-" : "-") + F2(slope) + "*" + F2(face) + "/2*2";
      value = (a - b / 2) * 2;
    } else {
      if (a != 0) r.detail = F3(t2) + "*" + F2(depth) + "*" + F2(face);
      if (b != 0) r.detail += "c-" + F3(t2) + "*" + F2(slope) + "*" + F2(face) + "/2";
      value = a - b;
    }
  } else {
    // The foot ends within the slope. As long as the footing's bottom is below its top and the
    // wall height is not negative, e is 0 here, so the last test clears the result.
    value = e;
  }
  // The sign is turned because the text is appended to a sum: a part of 0.05 becomes -0.05.
  r.adj = value >= 0 ? "-" + F2(value) : "+" + F2(std::fabs(value));
  if (!r.detail.empty()) r.detail = "-(" + r.detail + ")";
  // A wall ending at or below the footing's underside does not meet it. This test comes last so
  // that it drops both texts, whatever was built above.
  if (B + H <= bottom || value == 0) r = {};
  return r;
}

// Strip i goes to row 10 + i for concrete and formwork alike. A strip without length or height is
// skipped and its row stays untouched, so the rows are not closed up.
void ExtraPourRows(CalcRun& run, bool formwork) {
  auto& w = run.Work.s;
  const std::string count = std::to_string(w.MemberCount);
  for (int i = 0; i < w.ExtraPourCount && i < WallFields::kExtraPourSlots; ++i) {
    const auto ui = static_cast<std::size_t>(i);
    if (!(w.ExtraPourLength[ui] > 0 && w.ExtraPourHeight[ui] > 0)) continue;
    // A strip cannot take off more length than the wall has. The cut is kept in the work field, so
    // whichever of the concrete and formwork calls comes second sees it too.
    if (w.ExtraPourLength[ui] > w.LenL) w.ExtraPourLength[ui] = w.LenL;
    const std::string f = formwork ? "-(" + F2(w.ExtraPourLength[ui]) + "*" + F3(w.ExtraPourHeight[ui]) + "*2)"
                                   : "-(" + F2(w.ExtraPourLength[ui]) + "*" + F3(w.ExtraPourHeight[ui]) + "*" +
                                         F3(w.WallBaseThickness) + ")";
    // The formula carries its own minus sign, so value and quantity are negative: 3.00 by 0.100 on
    // a wall of 0.200 gives -0.06, and =-0.06*2 for two walls.
    const float v = run.Evaluate(f);
    QuantityTexts t{f, "=" + F2(v) + "*" + count, F2(v)};
    // The strips of the girder below are collected first, so the index alone tells which girder a
    // strip belongs to.
    const char* rowName = i < w.ExtraPourLowerCount ? "下梁打増控除" : "上梁打増控除";
    if (formwork) {
      run.CalcOut.SetFormRow(10 + i, t);
      run.CalcOut.SetFormRowKind(10 + i, w.FormKind);
      run.CalcOut.SetFormRowName(10 + i, rowName);
    } else {
      run.CalcOut.SetConcRow(10 + i, t);
      run.CalcOut.SetConcRowKind(10 + i, w.ConcreteKind);
      run.CalcOut.SetConcRowName(10 + i, rowName);
    }
  }
}

// Width of the openings that reach the foot of the wall.
float OpeningsAtFoot(CalcRun& run) {
  auto& w = run.Work.s;
  float sum = 0;
  for (const auto& o : w.OpeningList) {
    // The last two digits of the code are the position, the hundreds the length of a girder
    // suffix. Code 213 is position 13 with a suffix of 2; positions 4 to 9, 11 and 12 do not reach
    // the foot.
    const std::int32_t pos = o.code % 100;
    if (!(pos == 10 || pos >= 13 || pos < 4)) continue;
    // OpeningSize reads the shared OpeningName and may cut a suffix off it, so the name is set
    // again from the list for each opening.
    w.OpeningName = o.name;
    OpeningSize(run, o.code);
    sum += w.OpeningWidth;
  }
  return sum;
}

// The length under the wall; false when the openings take all of it.
bool LengthUnder(CalcRun& run, float& len) {
  const float sum = OpeningsAtFoot(run);
  len = run.Work.s.ClearLength - sum;
  // Openings that fill the clear length exactly also count as taking all of it; len is then zero
  // or below and must not be used.
  return sum < run.Work.s.ClearLength;
}

// Only the value is replaced; the item's formula and quantity stay as they were.
void SetLowerValue(TCalcOutRec& out, int i, const std::string& value) {
  QuantityTexts t = out.Lower(i);
  t.value = value;
  out.SetLower(i, t);
}

// Shared by blinding, gravel and rubble. The margin counts on both sides of the wall: length 4.00,
// base 0.20, margin 0.10 and thickness 0.050 give 4.00*0.40*0.050 = 0.08. emptyWithout chooses
// between an empty value and 0.00 when there is no strip.
void LowerStrip(CalcRun& run, int item, float margin, float thick, bool emptyWithout) {
  auto& w = run.Work.s;
  float len = 0;
  if (!w.FoundationWallFlag || !LengthUnder(run, len)) {
    SetLowerValue(run.CalcOut, item, emptyWithout ? "" : "0.00");
    return;
  }
  run.CalcOut.SetLower(item, Column(run, F2(len) + "*" + F2(w.WallBaseThickness + 2 * margin) + "*" + F3(thick)));
}

}  // namespace

void OpeningSize(CalcRun& run, std::int32_t code) {
  auto& w = run.Work.s;
  // The sizes are results left in the work fields. They are zeroed first, so a fitting that is not
  // found has no size instead of that of the opening before it.
  w.OpeningWidth = w.OpeningHeight = w.OpeningParam3 = w.OpeningParam4 = w.OpeningParam5 = 0;
  w.OpeningGirderDepth = 0;
  std::string suffix;
  float gd = 0;
  if (code > 99) {
    // The suffix length counts CP932 bytes, so the name is split in that encoding. Code 205 with
    // AW1G1 gives the suffix G1 and leaves AW1; a name no longer than the suffix length becomes
    // all suffix.
    const std::size_t n = static_cast<std::size_t>(code / 100);
    const std::string raw = ToCp932(w.OpeningName);
    const std::size_t keep = raw.size() > n ? raw.size() - n : 0;
    suffix = FromCp932(raw.substr(keep));
    gd = GirderSectionDepth(run, suffix);
    w.OpeningName = FromCp932(raw.substr(0, keep));
  }
  const std::string& name = w.OpeningName;
  const auto star = name.find('*');
  if (star != std::string::npos) {
    std::string p1 = name.substr(0, star), p2 = name.substr(star + 1);
    w.OpeningShape = 1;
    // A first part containing 8888 is read as w and so becomes the wall's length.
    if (const auto k = p1.find("8888"); k != std::string::npos) p1.replace(k, 4, "w");
    // W and H may stand on either side of the star. An H in front or a W behind means the order
    // was reversed, so H*0.9 ends up with width 0.9 and the wall's height.
    bool swap = false;
    if (Contains(p1, "W") || Contains(p1, "w")) p1 = General(w.LenL);
    if (Contains(p1, "H") || Contains(p1, "h")) {
      p1 = General(w.WallHeight);
      swap = true;
    }
    if (Contains(p2, "W") || Contains(p2, "w")) {
      p2 = F3(w.LenL);
      swap = true;
    }
    if (Contains(p2, "H") || Contains(p2, "h")) p2 = F3(w.WallHeight);
    if (swap) std::swap(p1, p2);
    w.OpeningWidth = Num(p1);
    w.OpeningHeight = Num(p2);
    return;
  }
  for (auto& f : run.Store.FittingList) {
    // Name and suffix must both match, so the same fitting can be stored once for each girder.
    // Without a suffix only an entry with an empty WallGirderName fits.
    if (f.Name != name || f.WallGirderName != suffix) continue;
    if (f.TypeCode.empty()) f.TypeCode = "1";
    // Empty sizes are filled in the store itself, so later lookups of this fitting find a number.
    for (auto& d : f.Dims) {
      if (d.empty()) d = "0";
    }
    w.OpeningShape = static_cast<std::int32_t>(Num(f.TypeCode));
    w.OpeningWidth = Num(f.Dims[0]);
    w.OpeningHeight = Num(f.Dims[1]);
    w.OpeningParam3 = Num(f.Dims[2]);
    w.OpeningParam4 = Num(f.Dims[3]);
    w.OpeningParam5 = Num(f.Dims[4]);
    // The girder depth counts only with a matching fitting; a size text or an unknown name keeps
    // 0.
    w.OpeningGirderDepth = gd;
    break;
  }
}

float OpeningArea(CalcRun& run, std::int32_t code) {
  auto& w = run.Work.s;
  w.OpeningText.clear();
  OpeningSize(run, code);
  // A fitting is named in front of its formula, as in AW1?(0.900*2.000); a size text shows the
  // formula alone.
  if (w.OpeningName.find('*') == std::string::npos) w.OpeningText = w.OpeningName;
  const float W = w.OpeningWidth, H = w.OpeningHeight, P3 = w.OpeningParam3, P4 = w.OpeningParam4;
  // Hp adds the girder depth that came with the suffix, so this band counts as part of the
  // opening.
  const float gd = w.OpeningGirderDepth, Hp = H + gd;
  constexpr double kPi = 3.141592653589793;
  float area = 0;
  const int shape = w.OpeningShape;
  if (shape >= 1 && shape <= 9) {
    // The part taken off is rounded to three decimals as it is printed, so the area agrees with
    // the formula text.
    const float x = Num(F3(P3 * P4));
    area = Hp * W - x;
    w.OpeningText += "?(" + F3(W) + "*" + F3(Hp) + (std::fabs(P3 * P4) > 0.001f ? "-" + F3(P3 * P4) : "") + ")";
  } else if (shape == 10 || shape == 12) {
    // An L-shaped opening: width 1.50, height 2.00, P3 0.60 and P4 1.20 without girder depth give
    // 3.00 - 0.80 * 0.60 = 2.52. The next branch does the same with width and height in exchanged
    // roles.
    area = Hp * W - Num(F3((H - P4) * P3));
    w.OpeningText += "?(" + F3(W) + "*" + F3(Hp) + "-" + F3((H - P4) * P3) + ")";
  } else if (shape == 11 || shape == 13) {
    area = Hp * W - Num(F3((W - P3) * P4));
    w.OpeningText += "?(" + F3(W) + "*" + F3(Hp) + "-" + F3((W - P3) * P4) + ")";
  } else if (shape == 14) {
    w.ArchWidth = W;
    w.ArchHeight = Hp;
    w.ArchRise = P3;
    // An arch: the rectangle R plus a circular segment S of rise c over the width. A rise of zero
    // or less leaves the rectangle alone.
    const double c = P3, half = W / 2.0;
    const double R = Hp == 0 ? 0.0 : static_cast<double>(W) * Hp;
    double S = 0;
    if (c > 0) {
      if (half > c) {
        // The radius follows from half the width and the rise: width 2.00 and rise 0.50 give (0.25
        // + 1.00) / 1.00 = 1.25. The segment is the sector less the triangle under it, here about
        // 0.70.
        const double r = (c * c + half * half) / (2 * c);
        S = r - c == 0 ? kPi * r * r / 2 : r * r * kPi * std::atan(half / (r - c)) / 3.14159 - (r - c) * W / 2;
      } else if (half == c) {
        S = kPi * c * c / 2;
      } else {
        // The rise is more than half the width, so the circle's centre lies inside the segment.
        // The small segment on the other side of the chord is taken from the full circle.
        const double r = (half * half + c * c) / (2 * c);
        const double T = r * r * 3.14159;
        S = T - (T * std::atan(half / (c - r)) / 3.14159 - (c - r) * W / 2);
      }
    }
    area = static_cast<float>(R + S);
    w.OpeningText += "?(" + F3(static_cast<float>(R)) + "+" + F3(static_cast<float>(S)) + ")";
  } else if (shape == 15) {
    // W is a radius in this shape, so the girder band is twice W wide.
    area = static_cast<float>(W * W * kPi + 2.0 * W * gd);
    w.OpeningText += "?(" + F3(area) + ")";
  } else if (shape == 16) {
    area = W * H / 2 + W * gd;
    w.OpeningText += "?(" + F3(W) + "*" + F3(H) + "/2)";
  }
  return area;
}

void BuildWallConcrete(CalcRun& run) {
  auto& w = run.Work.s;
  TCalcOutRec& out = run.CalcOut;
  if (!w.ConcreteFlag) {
    // Only the value is emptied; formula and quantity stay as they were.
    QuantityTexts t = out.Conc();
    t.value.clear();
    out.SetConc(t);
    return;
  }
  const std::string count = std::to_string(w.MemberCount);
  const float L = w.LenL, H = w.WallHeight, HF = w.WallHaunchHeight, t = w.WallThickness, t2 = w.WallBaseThickness;
  // The body stops at the haunch, whose height is added as a term of its own, so no part of the
  // wall counts twice.
  const std::string body = F2(L) + "*" + F2(H - HF) + "*" + F3(t);
  ExtraPourRows(run, false);
  // The haunch tapers from one thickness to the other, so it counts with their mean: 0.20 and 0.30
  // give 0.250.
  const std::string haunch = HF > 0 ? "+" + F2(L) + "*" + F2(HF) + "*" + F3((t + t2) / 2) : "";
  float sum = 0;
  std::string openings;
  for (const auto& o : w.OpeningList) {
    w.OpeningName = o.name;
    float a = OpeningArea(run, o.code);
    // An opening of 0.5 or less is not deducted and leaves no working text. The test looks at a
    // single opening, so three of 0.4 are not deducted either.
    if (a <= 0.5f) {
      a = 0;
      w.OpeningText.clear();
    }
    // Each entry is rounded before it is added, so the deduction equals the sum of the printed
    // figures.
    sum += Num(F2(static_cast<float>(o.count) * a * t));
    if (!w.OpeningText.empty()) {
      openings += (openings.empty() ? "" : "%") + w.OpeningText + "*" + F3(t) + "*" + std::to_string(o.count);
    }
  }
  const std::string bodyValue = F2(run.Evaluate(body));
  const std::string haunchValue = haunch.empty() ? "" : "+" + F2(run.Evaluate(haunch));
  // The openings take off no more than the wall holds (none from a wall of height 0).
  sum = std::min(sum, std::max(Num(bodyValue) + Num(haunchValue), 0.0f));
  const std::string deduction = sum == 0 ? "" : "-" + F2(sum);
  const EndAdjust a1 = FootingEnd(run, w.StartMemType, w.StartMemName, w.EndFace1, w.StartFootingTop,
                                  w.StartFootingSlope, w.StartFootingBottom, false, true);
  const EndAdjust a2 = FootingEnd(run, w.EndMemType, w.EndMemName, w.EndFace2, w.EndFootingTop, w.EndFootingSlope,
                                  w.EndFootingBottom, false, false);
  QuantityTexts q;
  q.formula = CutToCp932Length(body + haunch + deduction + a1.adj + a2.adj, 100);
  // The letters split the working into parts: A before the haunch, #B before the openings, #C and
  // #D before the start and end footings. They are written even when a part is empty.
  run.CalcSubText.SetConcText(
      CutToCp932Length(body + "A" + haunch + "#B" + openings + "#C" + a1.detail + "#D" + a2.detail, 200));
  // The value is added up from the rounded parts and not from q.formula, which may have lost its
  // tail in the cut to 100.
  const float v = run.Evaluate(bodyValue + haunchValue + deduction + a1.adj + a2.adj);
  q.quantity = CutToCp932Length("=" + F2(v) + "*" + count, 20);
  q.value = F2(v);
  out.SetConc(q);
}

void BuildWallFormwork(CalcRun& run) {
  auto& w = run.Work.s;
  TCalcOutRec& out = run.CalcOut;
  if (!w.FormworkFlag) {
    QuantityTexts t = out.Form();
    t.value.clear();
    out.SetForm(t);
    return;
  }
  const std::string count = std::to_string(w.MemberCount);
  const float L = w.LenL, H = w.WallHeight, HF = w.WallHaunchHeight, t = w.WallThickness, t2 = w.WallBaseThickness;
  // side already ends in the minus sign for the deduction, which is therefore written even when it
  // is 0.00. sideDetail is the same term without it, fit to be evaluated alone.
  const std::string side = F2(L) + "*" + F2(H - HF) + "*2-";
  const std::string sideDetail = F2(L) + "*" + F2(H - HF) + "*2";
  ExtraPourRows(run, true);
  float sum = 0;
  std::string openings;
  for (const auto& o : w.OpeningList) {
    w.OpeningName = o.name;
    float a = OpeningArea(run, o.code);
    if (a <= 0.5f) {
      a = 0;
      w.OpeningText.clear();
    }
    // An opening takes formwork from both faces of the wall, hence twice its area.
    sum = Num(F2(sum)) + Num(F2(static_cast<float>(o.count) * a * 2));
    if (!w.OpeningText.empty()) {
      openings += (openings.empty() ? "" : "%") + w.OpeningText + "*2*" + std::to_string(o.count);
    }
  }
  std::string haunch, haunchDetail;
  if (HF > 0) {
    // One face of the haunch is slanted and the other upright. Thicknesses 0.20 and 0.50 with
    // height 0.40 give 0.50 + 0.40 = 0.90 for each unit of length.
    const float h = (std::sqrt((t - t2) * (t - t2) + HF * HF) + HF) * L;
    haunch = "+" + F2(h);
    haunchDetail = F2(h);
  }
  // No more than the wall's faces (none from a wall of height 0).
  sum = std::min(sum, std::max(Round2(run.Evaluate(sideDetail)) + Num(haunchDetail), 0.0f));
  const std::string deduction = F2(sum);
  const EndAdjust a1 = FootingEnd(run, w.StartMemType, w.StartMemName, w.EndFace1, w.StartFootingTop,
                                  w.StartFootingSlope, w.StartFootingBottom, true, true);
  const EndAdjust a2 = FootingEnd(run, w.EndMemType, w.EndMemName, w.EndFace2, w.EndFootingTop, w.EndFootingSlope,
                                  w.EndFootingBottom, true, false);
  QuantityTexts q;
  q.formula = CutToCp932Length(side + deduction + haunch + "+" + "0.00" + a1.adj + a2.adj, 100);
  run.CalcSubText.SetFormText(CutToCp932Length(
      sideDetail + "A" + haunchDetail + "#B" + openings + "#C" + a1.detail + "#D" + a2.detail + "#E", 200));
  const float v = run.Evaluate(q.formula);
  const std::string quantity = F2(v) + "*" + count;
  // The value includes the member count here, while the concrete value is for one wall: 12.50 on
  // two walls gives value 25.00 and quantity =12.50*2.
  q.value = F2(run.Evaluate(quantity));
  q.quantity = CutToCp932Length("=" + quantity, 20);
  out.SetForm(q);
}

void CalcWallBlinding(CalcRun& run) {
  auto& w = run.Work.s;
  LowerStrip(run, TCalcOutRec::kBlindConc, w.WallBlindingMargin[0], w.BlindingThickness, true);
}

void CalcWallGravel(CalcRun& run) {
  auto& w = run.Work.s;
  LowerStrip(run, TCalcOutRec::kGravel, w.WallGravelMargin[0], w.GravelThickness, true);
}

void CalcWallRubble(CalcRun& run) {
  auto& w = run.Work.s;
  // Rubble is laid as wide as the gravel and uses its margin. Without a strip it shows 0.00, where
  // gravel and blinding stay empty.
  LowerStrip(run, TCalcOutRec::kRubbleConc, w.WallGravelMargin[0], w.RubbleThickness, false);
}

void CalcWallRubbleFormwork(CalcRun& run) {
  auto& w = run.Work.s;
  float len = 0;
  if (!w.FoundationWallFlag || !LengthUnder(run, len)) {
    SetLowerValue(run.CalcOut, TCalcOutRec::kRubbleForm, "0.00");
    return;
  }
  // The two long sides are formed; the ends are not counted.
  run.CalcOut.SetLower(TCalcOutRec::kRubbleForm, Column(run, F2(len) + "*" + F3(w.RubbleThickness) + "*2"));
}

namespace {

float SlotThickness(const CalcRun& run, int slot) {
  const int row = run.Flags.MemberTypeCode;
  // A member type without a table row gives thickness 0 instead of reading outside the table.
  if (row < 1 || row > LowerItemTables::kRowCount) return 0;
  return run.In.LowerItems.LowerItemTable[static_cast<std::size_t>(row)].Factor(slot);
}

}  // namespace

void CalcWallOtherLowerItem(CalcRun& run, int slot, int code) {
  auto& w = run.Work.s;
  if (code < 4 || code > 10) return;
  float len = 0;
  if (!LengthUnder(run, len)) {
    QuantityTexts t = run.CalcOut.OtherLower(code);
    t.value = "0.00";
    run.CalcOut.SetOtherLower(code, t);
    return;
  }
  std::string f = F2(len) + "*" + F2(w.WallBaseThickness + 2 * w.WallGravelMargin[0]);
  // Kind 3 gets the thickness as a third factor and so becomes a volume; the other kinds stay an
  // area.
  if (run.In.LowerItems.LowerItemKinds[static_cast<std::size_t>(code)] == 3) f += "*" + F3(SlotThickness(run, slot));
  run.CalcOut.SetOtherLower(code, Column(run, f));
}

float WallOtherLowerItemsVolume(CalcRun& run) {
  auto& w = run.Work.s;
  const int row = run.Flags.MemberTypeCode;
  if (row < 1 || row > LowerItemTables::kRowCount) return 0;
  const auto& lower = run.In.LowerItems;
  const auto& r = lower.LowerItemTable[static_cast<std::size_t>(row)];
  float total = 0;
  for (int slot = 1; slot <= TLowerItemRow::kSlots; ++slot) {
    const std::int32_t code = r.Code(slot);
    // Codes up to 3 are left out here, as CalcWallOtherLowerItem does too. Unknown codes and items
    // without a name add nothing.
    if (code <= 3 || code > LowerItemTables::kItems || lower.LowerItemNames[static_cast<std::size_t>(code)].empty()) {
      continue;
    }
    float len = 0;
    if (!LengthUnder(run, len)) continue;
    // The factor is applied whatever the item's kind, because the earthwork needs a volume even
    // from an item measured by area.
    const std::string f =
        F2(len) + "*" + F2(w.WallBaseThickness + 2 * w.WallGravelMargin[0]) + "*" + F3(r.Factor(slot));
    total += RoundTo2(run.Evaluate(f) * static_cast<float>(w.MemberCount));
  }
  return total;
}

void CalcWallEarthwork(CalcRun& run) {
  auto& w = run.Work.s;
  TCalcOutRec& out = run.CalcOut;
  using E = TCalcOutRec::Earthwork;
  auto clearValue = [&](int j) {
    QuantityTexts t = out.Earth(j);
    t.value.clear();
    out.SetEarth(j, t);
  };
  if (!w.EarthworkFlag || !w.FoundationWallFlag) {
    for (int j = 0; j < 5; ++j) clearValue(j);
    return;
  }
  // G is the level the depth is measured from: the host's value when one is set, otherwise the
  // mean of the levels at the two ends.
  const float G = run.Host.TotalsRecValueSet == 1 ? run.Host.TotalsRecValue : (w.RefLevelStart + w.RefLevelEnd) / 2;
  const float top = w.LastGirderLevel - w.UpperGirderDepth;
  const float T = run.Flags.PassWork1;
  // d is the depth down to the underside of the lower items, whose thickness is T. When G is below
  // the girder's underside the gap comes off: height 3.00, T 0.15, top 0.50 and G 0.00 give 3.15 -
  // 0.50 = 2.65.
  float d = G >= top ? w.WallHeight + T : w.WallHeight + T - (top - G);
  w.BodyBottomLevel = d;
  const excavation::TExcaElementRec* element = nullptr;
  const std::int32_t line = LineOfSegment(run, w.WallFirstSeg, run.Floor);
  const std::int32_t pos = SegmentInLine(run, w.WallFirstSeg, run.Floor);
  // The count is held between 0 and the list's size, so a negative or too large one cannot lead
  // outside the list.
  const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max(run.Host.ExcaCount, 0)), run.Host.ExcaList.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto& e = run.Host.ExcaList[i];
    if (e.CPart() == 5 && e.ci() == line && e.cj() == pos) {
      element = &e;
      break;
    }
  }
  // An excavation element overrides the depth worked out above. Its depth is a level, so the sign
  // turns: -2.00 becomes d = 2.00.
  if (element) d = -element->Cdepth();
  w.BodyBottomLevel = d;
  out.SetEarth(E::kEmbankment, {});
  std::string F[2], V[2];
  const std::string count = std::to_string(w.MemberCount);
  // The first pass takes the full depth, the second the depth left under belowexca. With Cdepth
  // -2.00 and belowexca -1.50 these are 2.00 and 0.50; the difference of the two results becomes
  // the excavation after the loop.
  for (int p = 0; p < 2; ++p) {
    // The rows are emptied at the start of each pass, even of one that stops at once, so F and V
    // have to keep the texts of the pass before.
    out.SetEarth(E::kExcavation, {});
    out.SetEarth(E::kBackfill, {});
    out.SetEarth(E::kSurplusSoil, {});
    if (p == 1) {
      if (!element || element->belowexca() == 0.0f) break;
      d = -(element->Cdepth() - element->belowexca());
      w.BodyBottomLevel = d;
    }
    if (d >= 0) {
      const float o = WallOtherLowerItemsVolume(run);
      std::string f;
      if (d < w.WallHeight + T) {
        if (T > 0) {
          const float bl = Num(out.Lower(TCalcOutRec::kBlindConc).value);
          const float gr = Num(out.Lower(TCalcOutRec::kGravel).value);
          f = F2(d / T * (bl + gr + o));
        }
      } else {
        // LowerStrip can leave these values empty, which would put a plus sign without a number
        // into the formula. The 0.00 is also written back to the output.
        auto orZero = [&](int i) {
          QuantityTexts t = out.Lower(i);
          if (t.value.empty()) {
            t.value = "0.00";
            out.SetLower(i, t);
          }
          return t.value;
        };
        QuantityTexts c = out.Conc();
        if (c.value.empty()) {
          c.value = "0.00";
          out.SetConc(c);
        }
        if (o > 0) f += F2(o) + "+";
        if (w.RubbleThickness > 0) f += out.Lower(TCalcOutRec::kRubbleConc).value + "+";
        f += orZero(TCalcOutRec::kGravel) + "+" + orZero(TCalcOutRec::kBlindConc) + "+" + c.value;
      }
      QuantityTexts t;
      t.formula = CutToCp932Length(f, 100);
      t.value = F2(run.Evaluate(t.formula));
      t.quantity = CutToCp932Length("=" + t.value + "*" + count, 20);
      out.SetEarth(E::kSurplusSoil, t);
    } else {
      // A negative d means fill instead of a dig. The fill is as wide as the layer under the wall:
      // the gravel's margin if there is gravel, else the blinding's, else none.
      const float side = w.GravelThickness > 0 ? w.WallGravelMargin[0] : (w.BlindingThickness > 0 ? w.WallBlindingMargin[0] : 0);
      QuantityTexts t;
      t.formula = F2(w.WallBaseThickness + 2 * side) + "*" + F2(w.ClearLength) + "*" + F2(std::fabs(d));
      t.value = F2(run.Evaluate(t.formula));
      // Fill of the first pass counts as embankment, that of the second as backfill.
      out.SetEarth(p == 0 ? E::kEmbankment : E::kBackfill, t);
    }
    F[p] = out.Earth(E::kSurplusSoil).formula;
    V[p] = out.Earth(E::kSurplusSoil).value;
  }
  const float b = element ? element->belowexca() : 0.0f;
  QuantityTexts s = out.Earth(E::kSurplusSoil);
  // Without a second depth, or in ZandoMode 1, the surplus is that of the full depth and no
  // excavation is given.
  if (b == 0.0f || run.Host.ZandoMode == 1) {
    s.formula = F[0];
    s.value = V[0];
    out.SetEarth(E::kSurplusSoil, s);
    out.SetEarth(E::kExcavation, {});
  } else {
    s.formula = F[1];
    s.value = V[1];
    out.SetEarth(E::kSurplusSoil, s);
    QuantityTexts x;
    // What the second pass does not hold is excavation: 5.20 for the full depth and 1.70 for the
    // second give 5.20-1.70 = 3.50.
    x.formula = F2(run.Evaluate(F[0])) + "-" + F2(run.Evaluate(F[1]));
    x.value = F2(run.Evaluate(x.formula));
    out.SetEarth(E::kExcavation, x);
  }
}

}  // namespace mirn::members
