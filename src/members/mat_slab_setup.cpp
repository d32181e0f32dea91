// Mat slab in hand: messages, section and 仕様 set-up, item formulas.
#include <cmath>

#include "calc/calc_store.h"
#include "members/mat_slab_geometry.h"
#include "members/slab_orientation.h"
#include "platform/text.h"

namespace mirn::members {

using namespace calc;

// Floor and MemberIndex select the record, so both must be set before any routine that works on
// the slab in hand.
const excavation::TSlabPlanRec& MatSlabPlan(const CalcRun& run) {
  return run.Store.Plan(run.Floor).MatSlabPlanList.at(static_cast<std::size_t>(run.Work.s.MemberIndex));
}

// The reordered working copy, not the plan record; its vertex and line order can differ from
// MatSlabPlan's.
const excavation::TSlabPlanRec& MatSlabOutline(const CalcRun& run) { return run.Work.s.Outline; }

// MemberIndex is set first because MatSlabPlan looks the record up through it. Clearing the flags
// keeps one slab's failure from stopping the next.
void BeginMatSlabMember(CalcRun& run, std::int32_t index) {
  auto& w = run.Work.s;
  w.MemberIndex = index;
  w.MemberName = MatSlabPlan(run).Name();
  w.Outline = CounterClockwiseOutline(run, MatSlabPlan(run));
  w.MatSlabSectionFound = 0;
  w.MatSlabUnresolved = 0;
  w.MatSlabSegmentsOver = 0;
}

// The number shown counts from 1, so index 0 appears as #1.
std::string MatSlabLabel(const CalcRun& run) {
  return run.In.FloorName(run.Floor) + "       (#" + std::to_string(run.Work.s.MemberIndex + 1) + ")    " +
         run.Work.s.MemberName;
}

void WarnMatSlab(CalcRun& run, const std::string& head) { run.Warn(head + "\r\n" + MatSlabLabel(run)); }

// The variant is the one with the longest name prefix that the member's name begins with, measured
// in CP932 bytes. For a member "FS1A", prefix "FS1" (3) beats "F" (1). Between equal lengths the
// first stands, and without a match variant 0 is used.
void SelectMatSlabSpec(CalcRun& run) {
  auto& w = run.Work.s;
  std::int32_t type = 0;
  if (run.Floor >= 1 && run.Floor <= TSpecTypeRec::kFloors) {
    type = run.Store.SpecType.SpecType(TSpecTypeRec::kMatSlab, run.Floor);
  }
  if (type < 0 || type > 4) type = 0;
  const std::string member = ToCp932(Trim(w.MemberName));
  std::size_t best = 0;
  int variant = 0;
  for (int v = 0; v < TSpecTables::kColumns; ++v) {
    const std::string name = ToCp932(Trim(run.Store.SpecTables.Prefix(SpecPart::MatSlab, type, v)));
    // An empty prefix would match any name, so it is passed over.
    if (name.empty() || member.compare(0, name.size(), name) != 0) continue;
    if (name.size() > best) {
      best = name.size();
      variant = v;
    }
  }
  w.SpecEdgeOnGirder = run.Store.SpecTables.ByteAt(SpecPart::MatSlab, 9, type, variant, 285);
}

// Must run before the outline routines, since SetLevels subtracts the SlabThick loaded here.
// Without a matching section it warns and returns false, and the slab values of the previous
// member remain in the work area.
bool LoadMatSlabSection(CalcRun& run) {
  auto& w = run.Work.s;
  const auto& secs = run.Store.Sections.RPlateList;
  const auto& voids = run.Store.Sections.RPlateVoidList;
  const std::int32_t planRow = MatSlabPlan(run).SlabKind();
  std::optional<std::size_t> taken;
  for (std::size_t j = 0; j < secs.size(); ++j) {
    if (secs[j].Name() == w.MemberName) taken = j;  // a later equal name replaces an earlier one
  }
  w.MatSlabSectionFound = taken ? 1 : 0;
  if (!taken) {
    WarnMatSlab(run, matslab_text::kNoSection);
    return false;
  }
  const TSlabSecRec& s = secs[*taken];
  // A section without its companion record reads an all-zero companion.
  const TSlabVoidRec c = *taken < voids.size() ? voids[*taken] : TSlabVoidRec();

  w.SlabThick = s.Get<float, TSlabSecRec::kThickness>();
  std::int32_t row = MemberTypeRowOf(s);
  // A plan row of 17 keeps the section's own row; any other value replaces it.
  if (planRow != 17 && planRow != row) row = planRow;
  run.Flags.MemberTypeCode = row;

  w.LowerBlind = w.LowerGravel = w.LowerRubble = 0;
  run.Flags.PassWork1 = 0;
  w.LowerRowValid = row >= 1 && row <= LowerItemTables::kRowCount ? 1 : 0;
  // Plan rows 16 and 0 leave the lower items at zero without a warning, even when the row is not
  // valid.
  if (planRow != 16 && planRow != 0) {
    if (!w.LowerRowValid) {
      WarnMatSlab(run, matslab_text::kLowerRow);
    } else {
      const auto& lower = run.In.LowerItems;
      const auto& r = lower.LowerItemTable[static_cast<std::size_t>(row)];
      for (int slot = 1; slot <= TLowerItemRow::kSlots; ++slot) {
        std::int32_t code = r.Code(slot);
        // A code out of range, or one whose item has no name, counts as an empty slot.
        if (code < 1 || code > LowerItemTables::kItems || lower.LowerItemNames[static_cast<std::size_t>(code)].empty()) {
          code = 0;
        }
        if (code <= 0) continue;
        const float v = r.Factor(slot);
        if (code == 1) w.LowerBlind = v;
        if (code == 2) w.LowerGravel = v;
        if (code == 3) w.LowerRubble = v;
        // The total takes in codes that have no field of their own. Code 1 with 50, code 3 with
        // 150 and code 5 with 30 give 230, while LowerBlind is 50 and LowerRubble 150.
        run.Flags.PassWork1 += v;
      }
    }
  }

  w.ConcOn = s.Get<std::uint8_t, TSlabSecRec::kCalcConcrete>();
  w.EarthOn = s.Get<std::uint8_t, TSlabSecRec::kFlag421>();
  w.FormKindIndex = s.Get<std::int32_t, TSlabSecRec::kFormworkKind>();
  const std::int32_t kind = s.Get<std::int32_t, TSlabSecRec::kConcreteKind>();
  // The section stores the kind counted from 1, so 3 becomes index 2; 0 hands the choice to the
  // floor's setting.
  if (kind != 0) {
    w.ConcKindIndex = kind - 1;
  } else {
    w.ConcKindIndex = run.Floor >= 1 && run.Floor <= TSpecTypeRec::kFloors
                          ? run.Store.SpecType.ConcreteType(TSpecTypeRec::kMatSlab, run.Floor)
                          : 0;
  }
  for (int k = 0; k < 10; ++k) {
    w.ExtraConcKinds[static_cast<std::size_t>(k)] = s.GetAt<std::int32_t>(1692 + 4 * static_cast<std::size_t>(k));
    w.ExtraFormKinds[static_cast<std::size_t>(k)] = s.GetAt<std::int32_t>(1732 + 4 * static_cast<std::size_t>(k));
  }
  w.FormOn = c.Get<std::uint8_t, TSlabVoidRec::kFlag0>();
  const std::size_t flagAt[3] = {TSlabVoidRec::kDeductConc, TSlabVoidRec::kDeductForm, TSlabVoidRec::kDeductRebar};
  for (std::size_t j = 0; j < TSlabVoidRec::kOpenings; ++j) {
    // Cleared first, so an opening whose first size is not above 0 leaves nothing from the
    // previous slab.
    w.OpeningA[j] = w.OpeningB[j] = 0;
    for (auto& f : w.OpeningFlags) f[j] = 0;
    const float a = c.GetAt<float>(TSlabVoidRec::kOpenX + 4 * j);
    if (a > 0) {
      w.OpeningA[j] = a;
      w.OpeningB[j] = c.GetAt<float>(TSlabVoidRec::kOpenY + 4 * j);
      // Rows 0, 1 and 2 are concrete, formwork and rebar, with one byte per opening;
      // MatSlabDeductionText picks its row by the same numbers.
      for (std::size_t r = 0; r < 3; ++r) w.OpeningFlags[r][j] = c.GetAt<std::uint8_t>(flagAt[r] + j);
    }
  }
  return true;
}

namespace {

// Binds the current spans to both letter cases, so the spans must be computed before a formula is
// evaluated.
void SetSpanVariables(CalcRun& run) {
  const auto& w = run.Work.s;
  run.Formula1.SetVariable("L", w.SpanLong);
  run.Formula1.SetVariable("l", w.SpanLong);
  run.Formula1.SetVariable("S", w.SpanShort);
  run.Formula1.SetVariable("s", w.SpanShort);
}

}  // namespace

double EvalMatSlabItemFormula(CalcRun& run, int item) {
  auto& w = run.Work.s;
  w.ItemFormulaText = MatSlabPlan(run).DeductFormula(item);
  SetSpanVariables(run);
  return run.Evaluate(w.ItemFormulaText);
}

// Splits at the last '*' and then at the first one before it. "2*3*0.5" gives 2, 3 and 0.5;
// "3*0.5" leaves the first part empty; in "1*2*3*4" the middle part is "2*3".
void EvalMatSlabFactorTriple(CalcRun& run, int item) {
  auto& w = run.Work.s;
  const std::string t = MatSlabPlan(run).FactorText(item);
  const auto p2 = t.rfind('*');
  std::string first, second, third, head;
  if (p2 == std::string::npos) {
    third = t;
  } else {
    third = t.substr(p2 + 1);
    head = t.substr(0, p2);
    const auto p1 = head.find('*');
    if (p1 == std::string::npos) {
      second = head;
    } else {
      first = head.substr(0, p1);
      second = head.substr(p1 + 1);
    }
  }
  SetSpanVariables(run);
  w.FactorA = run.Evaluate(first);
  w.FactorB = run.Evaluate(second);
  w.FactorC = run.Evaluate(third);
}

namespace {

// Position p decides how many sides of lengths a and b count, times height c. The outer form takes
// t off once per corner so that no corner is counted twice; the inner form takes it off both sides
// meeting there. For p = 1 with a = 2, b = 3, c = 0.5 and t = 0.2, outer is 4.8 * 0.5 = 2.4 and
// inner 4.6 * 0.5 = 2.3. From 10 on, t plays no part.
long double SideArea(int p, long double a, long double b, long double c, long double t, bool inner) {
  switch (p) {
    case 1: case 3: case 7: case 9:
      return inner ? ((a - t) + (b - t)) * c : (a + b - t) * c;
    case 2: case 8:
      return inner ? ((a - 2 * t) + 2 * (b - t)) * c : (2 * b + a - 2 * t) * c;
    case 4: case 6:
      return inner ? (2 * (a - t) + (b - 2 * t)) * c : (2 * a + b - 2 * t) * c;
    case 5:
      return inner ? (2 * (a - 2 * t) + 2 * (b - 2 * t)) * c : (2 * a + 2 * b - 4 * t) * c;
    case 10: case 12: case 13: case 15:
      return a * c;
    case 11: case 14:
      return a * c * 2;
    default:
      return 0;
  }
}

}  // namespace

// Uses the factors left by EvalMatSlabFactorTriple, which must have run for the same item. Without
// thickness t is 0 and the sides count at full length.
float MatSlabAddedSideArea(CalcRun& run, int item, bool withThickness) {
  const auto& w = run.Work.s;
  const int p = MatSlabPlan(run).FactorPosition(item);
  return static_cast<float>(
      SideArea(p, w.FactorA, w.FactorB, w.FactorC, withThickness ? w.SlabThick : 0.0f, false));
}

float MatSlabAddedInnerSideArea(CalcRun& run, int item) {
  const auto& w = run.Work.s;
  const int p = MatSlabPlan(run).FactorPosition(item);
  return static_cast<float>(SideArea(p, w.FactorA, w.FactorB, w.FactorC, w.SlabThick, true));
}

}  // namespace mirn::members
