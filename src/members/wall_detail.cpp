// Captions of the wall in hand and its filing in the pass's lists or in the
// lists of its misc set, with the per-name totals.
#include "calc/line_geometry.h"
#include "calc/member_routines.h"
#include "members/girder_pass.h"
#include "members/wall_pass.h"
#include "platform/text.h"

namespace mirn::members {

using namespace calc;

namespace {

// A line index that is negative or beyond the name list gives an empty name, so the caption shows
// a blank there instead of failing.
std::string LineNameOf(const CalcRun& run, int line) {
  const auto& names = run.Store.Plan(run.Floor).LineName;
  if (line < 0 || static_cast<std::size_t>(line) >= names.size()) return {};
  return names[static_cast<std::size_t>(line)];
}

// Codes 3 and 4 share one text. A code that is not listed gives an empty text, so the caption then
// goes straight on to the girder names.
const char* TypeText(std::int32_t type) {
  switch (type) {
    case 1: return "(腰壁)";
    case 2: return "(垂壁)";
    case 3:
    case 4: return "(袖壁)";
    case 10: return "(腰壁＆垂壁)";
    case 11: return "(両袖壁)";
    default: return "";
  }
}

// Type 1 adds the side label and the second name in brackets: F1 with C1 reads 左端:F1(C1). With
// other types the name stands alone.
std::string EndText(const char* side, const std::string& mem, const std::string& up, std::int32_t type) {
  if (type == 1 && !mem.empty()) return std::string(side) + mem + "(" + up + ")";
  return mem;
}

// The caption after its "[#line.position]" part.
std::string CaptionBody(CalcRun& run) {
  auto& w = run.Work.s;
  const std::int32_t own = LineOfSegment(run, w.WallFirstSeg, run.Floor);
  std::string a, b;
  const FloorPlanData& plan = run.Store.Plan(run.Floor);
  // s is the flat index into PlanLineList, which holds the segments line after line. It has to
  // advance on skipped segments too, or the later lines would read the wrong ones.
  std::size_t s = 0;
  for (std::int32_t line = 0; line < plan.LineCount; ++line) {
    for (std::int32_t j = 0; j < plan.SegmentCount[static_cast<std::size_t>(line)]; ++j, ++s) {
      // The wall's own segments hold its end points as well, so without this test the wall's line
      // could be named as the line crossing it.
      if (line == own || s >= plan.PlanLineList.size()) continue;
      const auto& seg = plan.PlanLineList[s];
      std::int32_t p1 = 0, p2 = 0;
      if (seg.Kind() == 0) {
        p1 = seg.WallFrom();
        p2 = seg.WallTo();
      } else if (seg.Kind() == 2) {
        p1 = seg.WallArcFrom();
        p2 = seg.WallArcTo();
      } else {
        continue;
      }
      // A negative point number is stored shifted by 10000, so -9990 means point 10. It is brought
      // back before the comparison with the wall's end points.
      if (p1 < 0) p1 += 10000;
      if (p2 < 0) p2 += 10000;
      // The first line with a name keeps the place; later lines through the same point change
      // nothing.
      if (a.empty() && (w.WallStartPoint == p1 || w.WallStartPoint == p2)) a = LineNameOf(run, line);
      if (b.empty() && (w.WallEndPoint == p1 || w.WallEndPoint == p2)) b = LineNameOf(run, line);
    }
  }
  std::string openings;
  for (const auto& o : w.OpeningList) {
    openings += "..." + o.name;
    if (o.count > 1) openings += "(" + std::to_string(o.count) + ")";
  }
  return LineNameOf(run, own) + ":" + a + "～" + b + ".." + TypeText(w.WallPartType) + "上梁(" + w.UpperGirderName +
         ")/下梁(" + w.LowerGirderName + ")/" + EndText("左端:", w.StartMemName, w.StartUpName, w.StartMemType) +
         "/ " + EndText("右端:", w.EndMemName, w.EndUpName, w.EndMemType) + "...." + openings;
}

// The records are appended as copies, so the caller must have set name and caption before this;
// changes made to run.CalcOut afterwards do not reach the lists.
void File(CalcRun& run, std::vector<TMemberSumRec>& sums, std::vector<TCalcOutRec>& outs,
          std::vector<TCalcSubTextRec>& texts) {
  auto& w = run.Work.s;
  MemberSumRule rule;
  rule.storedRowKinds = true;
  rule.lowerItemsOnly = true;
  AddToMemberSum(run, sums, w.WallName, w.MemberCount, w.ConcreteKind, w.FormKind, w.AddedConcKinds,
                 w.AddedFormKinds, rule);
  outs.push_back(run.CalcOut);
  texts.push_back(run.CalcSubText);
}

}  // namespace

std::string BuildWallCaption(CalcRun& run) {
  auto& w = run.Work.s;
  const std::int32_t own = LineOfSegment(run, w.WallFirstSeg, run.Floor);
  const std::int32_t pos = SegmentInLine(run, w.WallFirstSeg, run.Floor);
  return "[#" + std::to_string(own + 1) + "." + std::to_string(pos + 1) + "]" + CaptionBody(run);
}

void BuildWallDetail(CalcRun& run) {
  auto& w = run.Work.s;
  run.CalcOut.SetName(w.WallName);
  run.CalcOut.SetCaption(CutToCp932Length(std::to_string(w.WallCount) + "  " + BuildWallCaption(run), 100));
  File(run, run.MemberSumList, run.CalcOutList, run.CalcSubTextList);
}

void BuildWallDetailPrefixed(CalcRun& run) {
  auto& w = run.Work.s;
  run.CalcOut.SetName(w.WallName);
  run.CalcOut.SetCaption(CutToCp932Length(std::to_string(w.WallCount) + "  " + CaptionBody(run), 100));
  const std::int32_t k = MiscSetOfName(run, w.WallName);
  // A name outside the sets 1 to 3 is filed nowhere, although CalcOut already carries its name and
  // caption by now.
  if (k < 1 || k > 3) return;
  const auto i = static_cast<std::size_t>(k - 1);
  // The sum is copied before filing and swapped back after it. Whatever filing changes in
  // MemberSum thus ends up in MiscMemberSum, and the main sum stays as it was.
  run.MiscMemberSum = run.MemberSum;
  File(run, run.MiscSumLists[i], run.MiscCalcOutLists[i], run.MiscSubTextLists[i]);
  std::swap(run.MiscMemberSum, run.MemberSum);
}

}  // namespace mirn::members
