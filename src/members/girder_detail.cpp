// Caption, position text and per-name totals of the girder in hand; the
// strip-footing base data.
#include "calc/line_geometry.h"
#include "calc/member_routines.h"
#include "core/number_format.h"
#include "members/girder_pass.h"
#include "platform/text.h"

namespace mirn::members {

using namespace calc;

namespace {

// Completes the girder in hand and keeps the per-name totals, which the footing pass uses too.
// AddToMemberSum adds the results in run.CalcOut to the record of the member's name, kind by kind,
// and fills empty values on the way. BuildGirderDetail writes the caption from plan lines and end
// members, calls AddToMemberSum and only then appends the finished result to the lists.
// AddGirderBaseData collects the strip-footing records in the form that the footing pass works
// from. Totals are kept as two-decimal texts and not as floats.
std::string F2(float v) { return FormatFixed2(v); }

// total := FormatFixed2(value of total + "+" + addend), cut to 20.
std::string Added(CalcRun& run, const std::string& total, const std::string& addend) {
  // Most of the hundred kinds add nothing to nothing: no formula to read.
  if (total == "0.00" && addend == "0.00") return F2(0);
  // Adding texts means that a total is the sum of the printed values: "1.20" and "0.35" give
  // "1.55".
  return CutToCp932Length(F2(run.Evaluate(total + "+" + addend)), 20);
}

// An empty text would leave a sum without its first or second term.
std::string OrZero(const std::string& s) { return s.empty() ? "0.00" : s; }

std::string LineNameOf(const CalcRun& run, int line) {
  const auto& names = run.Store.Plan(run.Floor).LineName;
  if (line < 0 || static_cast<std::size_t>(line) >= names.size()) return {};
  return names[static_cast<std::size_t>(line)];
}

std::string EndText(const std::string& mem, const std::string& up, std::int32_t type, const std::string& crossing) {
  // With no member at this end and none above, the crossing girder's name stands in. "DummyN"
  // counts as no member.
  if ((mem.empty() || mem == "DummyN") && up.empty()) return crossing;
  if (type == 1) {
    std::string s = mem == "DummyN" ? std::string() : mem;
    // For type 1 the upper member follows in brackets, as in "C1(C2)"; a dummy below leaves just
    // "(C2)".
    if (!up.empty()) s += "(" + up + ")";
    return s;
  }
  return mem;
}

}  // namespace

void AddToMemberSum(CalcRun& run, std::vector<TMemberSumRec>& sums, const std::string& name, std::int32_t count,
                    std::int32_t concreteKind, std::int32_t formKind,
                    const std::array<std::int32_t, 10>& addedConcKinds,
                    const std::array<std::int32_t, 10>& addedFormKinds, const MemberSumRule& rule) {
  TCalcOutRec& out = run.CalcOut;
  TMemberSumRec& sum = run.MemberSum;
  std::size_t found = sums.size();
  for (std::size_t i = 0; i < sums.size(); ++i) {
    if (sums[i].Name() == name) {
      found = i;
      break;
    }
  }
  if (found < sums.size()) {
    // Works on a copy in run.MemberSum, which is written back at the end; a change made directly
    // in `sums` meanwhile would be lost.
    sum = sums[found];
  } else {
    sum = TMemberSumRec();
    sum.StartTotals(name);
    if (rule.lowerItemsOnly) {
      // These totals stay empty, as the loop over the other lower items is skipped under the same
      // rule.
      for (int m = 4; m <= 10; ++m) sum.SetOtherLowerTotal(m, "");
    }
  }
  sum.SetCount(sum.Count() + count);

  // Guards the tables of 100 kinds. A kind outside 0..99 is still written to its row but enters no
  // total.
  auto kindOk = [](std::int32_t k) { return k >= 0 && k <= 99; };
  // Concrete.
  {
    std::array<std::string, 100> scratch;
    // Added rows are first gathered by kind, so each kind's total is then changed by one addition.
    scratch.fill("0.00");
    for (int i = 0; i < TCalcOutRec::kRows; ++i) {
      const std::string v = out.ConcRow(i).value;
      if (v.empty()) continue;
      // The first ten rows take their kinds from the caller's arrays, later rows from CalcOut
      // itself.
      const std::int32_t r = i <= 9 ? addedConcKinds[static_cast<std::size_t>(i)] : out.ConcRowKind(i);
      // Row kinds start at 1 and 0 means the member's own kind: 3 becomes 2, 0 becomes
      // concreteKind. Under storedRowKinds the rows after the tenth already hold the final kind
      // and are not shifted.
      const std::int32_t kind = i > 9 && rule.storedRowKinds ? r : (r != 0 ? r - 1 : concreteKind);
      if (kindOk(kind)) scratch[static_cast<std::size_t>(kind)] = Added(run, scratch[static_cast<std::size_t>(kind)], v);
      // The resolved kind replaces the stored one. Without storedRowKinds a second call on the
      // same CalcOut would shift the later rows again.
      out.SetConcRowKind(i, kind);
    }
    out.SetConcKind(concreteKind);
    QuantityTexts main = out.Conc();
    main.value = OrZero(main.value);
    out.SetConc(main);
    if (kindOk(concreteKind)) {
      sum.SetConcTotal(concreteKind, Added(run, OrZero(sum.ConcTotal(concreteKind)), main.value));
    }
    // Runs over all hundred kinds, even those without rows, so no concrete total stays empty.
    for (int k = 0; k < 100; ++k) sum.SetConcTotal(k, Added(run, OrZero(sum.ConcTotal(k)), scratch[static_cast<std::size_t>(k)]));
  }
  // Formwork.
  {
    std::array<std::string, 100> scratch;
    scratch.fill("0.00");
    for (int i = 0; i < TCalcOutRec::kRows; ++i) {
      const std::string v = out.FormRow(i).value;
      if (v.empty()) continue;
      const std::int32_t r = i <= 9 ? addedFormKinds[static_cast<std::size_t>(i)] : out.FormRowKind(i);
      // Same rule as for concrete, with the formwork kind as the default.
      const std::int32_t kind = i > 9 && rule.storedRowKinds ? r : (r != 0 ? r - 1 : formKind);
      if (kindOk(kind)) scratch[static_cast<std::size_t>(kind)] = Added(run, scratch[static_cast<std::size_t>(kind)], v);
      out.SetFormRowKind(i, kind);
    }
    out.SetFormKind(formKind);
    QuantityTexts main = out.Form();
    main.value = OrZero(main.value);
    out.SetForm(main);
    if (kindOk(formKind)) sum.SetFormTotal(formKind, Added(run, OrZero(sum.FormTotal(formKind)), main.value));
    for (int k = 0; k < 100; ++k) sum.SetFormTotal(k, Added(run, OrZero(sum.FormTotal(k)), scratch[static_cast<std::size_t>(k)]));
  }
  // Lower items and earthwork.
  for (int i = 0; i < 5; ++i) {
    // Without formwork totals these two items are neither summed nor filled with "0.00".
    if (!rule.lowerFormworkTotals && (i == TCalcOutRec::kBlindForm || i == TCalcOutRec::kRubbleForm)) continue;
    QuantityTexts t = out.Lower(i);
    t.value = OrZero(t.value);
    out.SetLower(i, t);
    // Here the value has been filled already; only the total is left out.
    if (rule.lowerItemsOnly && i == TCalcOutRec::kRubbleForm) continue;
    sum.SetItemTotal(i, Added(run, OrZero(sum.ItemTotal(i)), t.value));
  }
  for (int j = 0; j < 5; ++j) {
    QuantityTexts t = out.Earth(j);
    t.value = OrZero(t.value);
    out.SetEarth(j, t);
    // Earthwork follows the five lower items in the same table, in places 5 to 9.
    sum.SetItemTotal(5 + j, Added(run, OrZero(sum.ItemTotal(5 + j)), t.value));
  }
  for (int c = 4; c <= 10 && !rule.lowerItemsOnly; ++c) {
    QuantityTexts t = out.OtherLower(c);
    t.value = OrZero(t.value);
    out.SetOtherLower(c, t);
    sum.SetOtherLowerTotal(c, Added(run, OrZero(sum.OtherLowerTotal(c)), t.value));
  }
  // Reinforcement by kind.
  {
    const RebarNameTable rebarNames = RebarNames(run.In.InputDefaults);
    // One place more than the kinds, as these count from 1. What lands in place 0 is not carried
    // into a total, since the closing loop starts at 1.
    std::array<std::string, 101> scratch;
    scratch.fill("0.00");
    for (int i = 0; i < TCalcOutRec::kRebarRows; ++i) {
      const std::int32_t kind = RebarKindIndex(rebarNames, out.RebarDiameter(i));
      QuantityTexts t = out.Rebar(i);
      t.value = OrZero(t.value);
      out.SetRebar(i, t);
      // The regular rows go straight into the total, while the added rows pass through scratch
      // below.
      if (kind >= 1 && kind <= 100) sum.SetRebarTotal(kind, Added(run, OrZero(sum.RebarTotal(kind)), t.value));
    }
    for (int i = 0; i < TCalcOutRec::kAddedRows; ++i) {
      const std::string v = out.AddRebar(i).value;
      if (v.empty()) continue;
      const std::int32_t kind = RebarKindIndex(rebarNames, out.AddRebarName(i));
      scratch[static_cast<std::size_t>(kind)] = Added(run, scratch[static_cast<std::size_t>(kind)], v);
    }
    for (int k = 1; k <= 100; ++k) {
      sum.SetRebarTotal(k, Added(run, OrZero(sum.RebarTotal(k)), scratch[static_cast<std::size_t>(k)]));
    }
  }
  // Reinforcement by diameter.
  for (int i = 0; i < TCalcOutRec::kAddedRows; ++i) {
    // The second value of a row is totalled by diameter name, separately from the totals by kind
    // above.
    const std::string v = out.AddRebarValue2(i);
    if (v.empty()) continue;
    const std::int32_t d = RegisterDiameterName(run, out.AddRebarName(i));
    // A name that yields no positive index is left out.
    if (d > 0) sum.SetDiameterTotal(d, Added(run, OrZero(sum.DiameterTotal(d)), v));
  }
  for (int i = 0; i < TCalcOutRec::kRebarRows; ++i) {
    const std::string v = out.RebarValue2(i);
    if (v.empty()) continue;
    const std::int32_t d = RegisterDiameterName(run, out.RebarDiameter(i));
    if (d > 0) sum.SetDiameterTotal(d, Added(run, OrZero(sum.DiameterTotal(d)), v));
  }
  if (found < sums.size()) {
    // The index still holds, because nothing was inserted into `sums` since the search.
    sums[found] = sum;
  } else {
    sums.push_back(sum);
  }
}

void BuildGirderDetail(CalcRun& run) {
  auto& w = run.Work.s;
  run.CalcOut.SetName(w.GirderName);
  if (run.Flags.RecheckFlag == 1) {
    // A wall girder is named by its opening; the search for crossing lines is skipped and
    // PositionText stays as it was.
    run.CalcOut.SetCaption(CutToCp932Length("(壁梁) " + w.OpeningName, 19));
  } else {
    const std::int32_t own = LineOfSegment(run, w.FirstSeg, run.Floor);
    const std::string l = LineNameOf(run, own);
    std::string a, b;
    const FloorPlanData& plan = run.Store.Plan(run.Floor);
    std::size_t s = 0;
    for (std::int32_t line = 0; line < plan.LineCount; ++line) {
      // The segments of all lines lie in one flat list, so s must advance for skipped segments
      // too. It does, because it is stepped in the loop header, which `continue` still reaches.
      for (std::int32_t j = 0; j < plan.SegmentCount[static_cast<std::size_t>(line)]; ++j, ++s) {
        if (line == own || s >= plan.PlanLineList.size()) continue;
        const auto& seg = plan.PlanLineList[s];
        std::int32_t p1 = 0, p2 = 0;
        // Straight segments and arcs keep their end points in different fields; other kinds have
        // no ends to compare.
        if (seg.Kind() == 0) {
          p1 = seg.FromPoint();
          p2 = seg.ToPoint();
        } else if (seg.Kind() == 2) {
          p1 = seg.ArcFrom();
          p2 = seg.ArcTo();
        } else {
          continue;
        }
        // Stored point numbers must be converted before they can be compared with the girder's
        // start and end points.
        p1 = StoredPointIndex(p1);
        p2 = StoredPointIndex(p2);
        // The first other line touching the start point names that end, and later ones are
        // ignored. Where none touches it the name stays empty.
        if (a.empty() && (w.StartPoint == p1 || w.StartPoint == p2)) a = LineNameOf(run, line);
        if (b.empty() && (w.EndPoint == p1 || w.EndPoint == p2)) b = LineNameOf(run, line);
      }
    }
    // A girder between lines X1 and X2 gets "X1～X2..".
    const std::string span = a + "～" + b + "..";
    const std::string start = EndText(w.StartMemName, w.StartUpName, w.StartMemType, w.EndGirderStart);
    const std::string end = EndText(w.EndMemName, w.EndUpName, w.EndMemType, w.EndGirderEnd);
    // The sign of the girder number is turned, so -3 is shown as 3.
    run.CalcOut.SetCaption(CutToCp932Length(std::to_string(-w.GirderNumber) + "  " + l + ":" + span + "   " + start +
                                                "--" + end + "左梁天" + F2(w.TopLevelStart) + "m  右梁天" +
                                                F2(w.TopLevelEnd) + "m",
                                            100));
    w.PositionText = CutToCp932Length(l + ":" + span, 30);
  }
  // Called before the pushes, so the list receives the values and kinds completed there.
  AddToMemberSum(run, run.MemberSumList, w.GirderName, w.MemberCount, w.ConcreteKind, w.FormKind,
                 w.AddedConcKinds, w.AddedFormKinds);
  run.CalcOutList.push_back(run.CalcOut);
  run.CalcSubTextList.push_back(run.CalcSubText);
}

void AddGirderBaseData(CalcRun& run) {
  auto& w = run.Work.s;
  TBaseDataRec r;
  r.SetStripName(w.StripName);
  r.SetRunLength(w.ClearLength);
  // The strip widths at both ends lengthen the clear run: 5.00 with 1.20 and 1.00 gives 7.20. The
  // clear length is stored as well, and the footing pass reads that one as its run.
  const float startWidth = StripWidthByGirderName(run, run.Names.StripEndGirderStart);
  const float endWidth = StripWidthByGirderName(run, run.Names.StripEndGirderEnd);
  r.SetRunLengthWithEnds(w.ClearLength + startWidth + endWidth);
  r.SetGirderWidth(w.WidthMid);
  r.SetGirderDepth(w.DepthMid);
  // Needs the girder's concrete to have been calculated already.
  r.SetGirderVolume(w.GirderConcreteValue);
  const float mean = (w.RefLevelStart + w.RefLevelEnd) / 2;
  // The mean bottom is measured from the mean reference level. Bottoms of -1.50 and -1.70 with
  // references of -0.50 and -0.70 give -1.60 + 0.60 = -1.00, negative when the bottom lies below.
  r.SetLevelDifference((w.BottomStart + w.BottomEnd) / 2 - mean);
  r.SetMeanLevel(mean);
  run.BaseDataList.push_back(r);
}

}  // namespace mirn::members
