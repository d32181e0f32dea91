/*
 * Builds and prints the page of concrete, formwork and earthwork amounts by kind and member slot.
 * BuildMemberTotalTable runs FillTable once per material to get texts, shares and the empty mark;
 * PrintMemberTotals lays the finished texts out as two tables, concrete and formwork above,
 * earthwork below. Text row 16 is the total in both steps.
 */
#include "printall/report_pages.h"

#include "printall/sheet_text.h"

namespace mirn {

namespace {

// Entry 0 is padding, so items 1 to 10 index the captions directly.
const char* const kEarthworkCaptions[] = {"",     "捨コン", "捨ｺﾝ型枠長", "地業", "ラップル", "ﾗｯﾌﾟﾙ型枠",
                                          "根伐", "盛土",   "鋤取",       "埋戻", "残土"};

// One table of kinds x slots: kind totals and shares; with member sums when
// asked. Returns whether anything is not zero.
template <int Kinds>
bool FillTable(const SlotAmounts<Kinds>& a, std::array<TextColumn<16>, Kinds + 1>& text,
               std::array<TextColumn<16>, Kinds + 1>& pct, TextColumn<16>* memberText, TextColumn<16>* memberPct) {
  bool any = false;
  std::array<Currency, 17> m{};
  for (int k = 1; k <= Kinds; ++k) {
    std::array<Currency, 17> row{};
    for (int s = 1; s <= kMemberSlots; ++s) {
      row[s] = a[k][s];
      // Each amount goes into two sums: row[16] totals the kind over the slots, m[s] totals the
      // slot over the kinds, and m[16] is the total of both.
      row[16] += a[k][s];
      m[s] += a[k][s];
      m[16] += a[k][s];
    }
    // A second pass, because a share needs the finished total in row[16].
    for (int s = 1; s <= 16; ++s) {
      const Currency share = Share(row[s], row[16]);
      text[k][s] = AmountText(row[s]);
      pct[k][s] = ShareText(share);
      any = any || !row[s].IsZero() || !share.IsZero();
    }
  }
  // The two member pointers go together: passing one without the other would write through a null
  // pointer.
  if (memberText) {
    for (int s = 1; s <= 16; ++s) {
      const Currency share = Share(m[s], m[16]);
      (*memberText)[s] = AmountText(m[s]);
      (*memberPct)[s] = ShareText(share);
      any = any || !m[s].IsZero() || !share.IsZero();
    }
  }
  return any;
}

}  // namespace

void BuildMemberTotalTable(const TPrintDataRec& data, TMemberTotalSheetRec& sheet) {
  sheet = TMemberTotalSheetRec{};
  sheet.Caption = SheetCaption(data.Title, data.UnitKind);
  for (int k = 1; k <= 5; ++k) {
    sheet.ConcreteNames[k] = data.ConcreteNames[k];
    sheet.FormworkNames[k] = data.FormworkNames[k];
  }
  bool any = FillTable<kConcreteSlots>(data.Concrete, sheet.ConcreteText, sheet.ConcretePct, &sheet.ConcreteMemberText,
                                       &sheet.ConcreteMemberPct);
  // The call stands to the left of || on purpose of order: with any first, a table that is not
  // empty would short-circuit the call and leave the formwork texts unfilled. The earthwork call
  // below follows the same order.
  any = FillTable<kFormworkSlots>(data.Formwork, sheet.FormworkText, sheet.FormworkPct, &sheet.FormworkMemberText,
                                  &sheet.FormworkMemberPct) ||
        any;
  any = FillTable<kEarthworkItems>(data.Earthwork, sheet.EarthworkText, sheet.EarthworkPct, nullptr, nullptr) || any;
  sheet.Empty = any ? 0 : 1;
}

void PrintMemberTotals(Canvas& canvas, int w, int h, int /*mode*/, const TMemberTotalSheetRec& sheet, int pageNo,
                       const PageContext& context) {
  PageFrame f(canvas, w, h, 40, 41, context);
  f.Heading(32, 38, pageNo);
  f.Cell(0, 32, 0, 1, 12, 0, sheet.Caption);
  f.Cell(0, 2, 1, 2, 22, 1, "名称");
  f.Cell(17, 20, 1, 2, 22, 1, "部材別計");
  f.Cell(35, 38, 1, 2, 22, 1, "部材別計");
  // Group g covers three grid columns from 3 * g + 2, two for the amount and one for the share. In
  // the upper table groups 0 to 4 are concrete, 5 its member sums, 6 to 10 formwork and 11 its
  // member sums: g = 5 gives 17 to 20, under the member total caption.
  auto group = [&](int g, double r1, double r2, const std::string& amount, const std::string& share, int align,
                   int fill) {
    f.Cell(3 * g + 2, 3 * g + 4, r1, r2, align, fill, amount);
    f.Cell(3 * g + 4, 3 * g + 5, r1, r2, align, fill, share);
  };
  for (int g = 0; g <= 11; ++g) group(g, 2, 3, "小計", "％", 22, 1);
  f.Cell(0, 2, 2, 3, 22, 1, "　");
  for (int s = 1; s <= kMemberSlots; ++s) f.Cell(0, 2, s + 2, s + 3, 22, 1, MemberSlotCaption(s, context.miscNames));
  f.Cell(0, 2, 18, 19, 22, 1, "タイプ別計");
  f.Cell(0, 2, 21, 22, 22, 1, "名称");
  f.Cell(0, 2, 22, 23, 22, 1, "　");
  for (int s = 1; s <= kMemberSlots; ++s)
    f.Cell(0, 2, s + 22, s + 23, 22, 1, MemberSlotCaption(s, context.miscNames));
  f.Cell(0, 2, 38, 39, 22, 1, "タイプ別計");
  for (int t = 1; t <= 10; ++t) f.Cell(3 * t - 1, 3 * t + 2, 21, 22, 22, 1, kEarthworkCaptions[t]);
  for (int g = 0; g <= 9; ++g) group(g, 22, 23, "小計", "％", 22, 1);
  for (int k = 1; k <= 5; ++k) {
    // Kind k is group k - 1 for concrete and group k + 5 for formwork, so k = 1 starts at columns
    // 2 and 20. These captions span the whole group.
    f.Cell(3 * k - 1, 3 * k + 2, 1, 2, 22, 1, sheet.ConcreteNames[k]);
    f.Cell(3 * k + 17, 3 * k + 20, 1, 2, 22, 1, sheet.FormworkNames[k]);
  }
  // Row 16 lands on grid row 18 above and 38 below, beside the type total captions.
  for (int r = 1; r <= 16; ++r) {
    for (int k = 1; k <= 5; ++k) {
      group(k - 1, r + 2, r + 3, sheet.ConcreteText[k][r], sheet.ConcretePct[k][r], 32, 0);
      group(k + 5, r + 2, r + 3, sheet.FormworkText[k][r], sheet.FormworkPct[k][r], 32, 0);
    }
    group(5, r + 2, r + 3, sheet.ConcreteMemberText[r], sheet.ConcreteMemberPct[r], 32, 0);
    group(11, r + 2, r + 3, sheet.FormworkMemberText[r], sheet.FormworkMemberPct[r], 32, 0);
    for (int t = 1; t <= 10; ++t)
      group(t - 1, r + 22, r + 23, sheet.EarthworkText[t][r], sheet.EarthworkPct[t][r], 32, 0);
  }

  f.Box(0, 1, 38, 19, kFramePen);
  f.HLine(2, 0, 38, kRulePen);
  // Rows 3 and 18 are left out because they take the frame pen: they part the headings and the
  // total row from the slots.
  for (int r = 4; r <= 17; ++r) f.HLine(r, 0, 38, kRulePen);
  f.HLine(3, 0, 38, kFramePen);
  f.HLine(18, 0, 38, kFramePen);
  f.VLine(2, 1, 19, kFramePen);
  for (int c : {17, 20, 35}) f.VLine(c, 1, 19, kFramePen);
  for (int c : {5, 8, 11, 14, 23, 26, 29, 32}) f.VLine(c, 1, 19, kRulePen);
  for (int g = 0; g <= 11; ++g) f.VLine(3 * g + 4, 2, 19, kRulePen, PenStyle::Dot);
  f.Box(0, 21, 32, 39, kFramePen);
  f.HLine(22, 0, 32, kRulePen);
  for (int r = 24; r <= 37; ++r) f.HLine(r, 0, 32, kRulePen);
  f.HLine(23, 0, 32, kFramePen);
  f.HLine(38, 0, 32, kFramePen);
  f.VLine(2, 21, 39, kFramePen);
  // Stops at g = 8, since the line after the tenth item is the right side of the box at column 32.
  for (int g = 0; g <= 8; ++g) f.VLine(3 * g + 5, 21, 39, kRulePen);
  for (int g = 0; g <= 9; ++g) f.VLine(3 * g + 4, 22, 39, kRulePen, PenStyle::Dot);
}

}  // namespace mirn
