/*
 * Builds the rebar and weld totals and draws them on one of two pages. BuildRebarTotalTable adds
 * up amounts in two local tables, ra for rebar and wa for welds, and then turns them into texts in
 * the TRebarSheetRec. PrintRebarTotalSheet only places those texts, so it needs a record that has
 * been built first. The record holds one kind per row, while the page shows one kind per column.
 */
#include "printall/report_pages.h"

#include "platform/text.h"
#include "printall/sheet_text.h"

namespace mirn {

void BuildRebarTotalTable(const TPrintDataRec& data, TRebarSheetRec& sheet) {
  sheet = TRebarSheetRec{};
  std::array<std::array<Currency, 23>, 23> ra{};  // [row][column]
  std::array<std::array<Currency, 18>, 64> wa{};
  std::array<int, kRebarSlots + 1> rebarSlot{};
  int n = 0;
  // Kinds in use are packed into consecutive rows: with flags set only at k = 2 and k = 5,
  // rebarSlot[2] is 1 and rebarSlot[5] is 2. A slot of 0 means not in use, and later loops skip
  // that kind.
  for (int k = 1; k <= kRebarSlots; ++k) {
    if (!data.RebarFlags[k]) continue;
    rebarSlot[k] = ++n;
    sheet.RebarNames[n] = CutToCp932Length(data.RebarNames[k], 20);
  }
  for (int s = 1; s <= kMemberSlots; ++s) {
    for (int k = 1; k <= kRebarSlots; ++k) {
      if (!rebarSlot[k]) continue;
      ra[rebarSlot[k]][s] += data.Rebar[k][s];
      ra[rebarSlot[k]][16] += data.Rebar[k][s];
    }
    // The totals row comes from RebarKgTotal and not from the rows above, so it does not depend on
    // which kinds are flagged. Column 16 collects the sum over the member slots.
    ra[21][s] += data.RebarKgTotal[s];
    ra[21][16] += data.RebarKgTotal[s];
  }
  for (int c = 1; c <= 16; ++c) ra[22][c] = Share(ra[21][c], ra[21][16]);

  int w = 0;
  std::array<int, kWeldSlots + 1> weldSlot{};
  for (int k = 1; k <= kWeldSlots; ++k) {
    if (!data.WeldFlags[k]) continue;
    weldSlot[k] = ++w;
    sheet.WeldNames[w] = CutToCp932Length(data.WeldNames[k], 20);
  }
  sheet.WeldKindsInUse = w;
  for (int s = 1; s <= kMemberSlots; ++s) {
    for (int k = 1; k <= kWeldSlots; ++k) {
      if (!weldSlot[k]) continue;
      wa[weldSlot[k]][s] += data.Weld[k][s];
      wa[weldSlot[k]][16] += data.Weld[k][s];
      // Row 62 totals each kind in use, including those past row 40, which neither page shows.
      wa[62][s] += data.Weld[k][s];
      wa[62][16] += data.Weld[k][s];
    }
  }
  for (int c = 1; c <= 16; ++c) wa[63][c] = Share(wa[62][c], wa[62][16]);

  for (int k = 1; k <= kRebarSlots; ++k) {
    if (!rebarSlot[k]) continue;
    ra[rebarSlot[k]][18] = data.UnitWeights[k];
    ra[rebarSlot[k]][20] = data.LossRates[k];
  }
  for (int r = 1; r <= 20; ++r) {
    ra[21][18] += ra[r][18];
    ra[21][20] += ra[r][20];
  }
  // Runs after the sums above, because row 21 divides its own finished total: 2500 in column 20
  // gives 2.5 in column 21.
  for (int r = 1; r <= 21; ++r) ra[r][21] = ra[r][20] / Currency::FromInt(1000);

  sheet.UnitKind = data.UnitKind;
  sheet.Caption = SheetCaption(data.Title, data.UnitKind);
  for (int c = 1; c <= 16; ++c) {
    for (int r = 1; r <= 21; ++r) sheet.RebarText[r][c] = AmountText(ra[r][c]);
    sheet.RebarText[22][c] = ShareText(ra[22][c]);
  }
  // Columns 17 and 19 get stars in all 20 rows, used or not. They are texts only, so they do not
  // affect the page flags below.
  for (int r = 1; r <= 20; ++r) {
    sheet.RebarText[r][17] = kElevenStars;
    sheet.RebarText[r][19] = kElevenStars;
  }
  for (int r = 1; r <= 21; ++r)
    for (int c : {18, 20, 21}) sheet.RebarText[r][c] = AmountText(ra[r][c]);
  for (int c = 1; c <= 16; ++c) {
    for (int r = 1; r <= 60; ++r) sheet.WeldText[r][c] = CountText(wa[r][c], 5);
    sheet.WeldText[62][c] = CountText(wa[62][c], 10);
    sheet.WeldText[63][c] = ShareText(wa[63][c]);
  }

  // A page counts as empty until one of its own rows has a nonzero amount: rebar rows 1 to 10 and
  // weld rows 1 to 20 for the first page, the next 10 and 20 for the second. The totals rows are
  // not looked at.
  for (int r = 1; r <= 20; ++r)
    for (int c = 1; c <= 21; ++c)
      if (!ra[r][c].IsZero()) (r <= 10 ? sheet.FirstPageEmpty : sheet.SecondPageEmpty) = 0;
  for (int r = 1; r <= 40; ++r)
    for (int c = 1; c <= 16; ++c)
      if (!wa[r][c].IsZero()) (r <= 20 ? sheet.FirstPageEmpty : sheet.SecondPageEmpty) = 0;
}

void PrintRebarTotalSheet(Canvas& canvas, int w, int h, int mode, const TRebarSheetRec& sheet, int pageNo,
                          const PageContext& context) {
  // Mode 12 gives p = 1, which selects rebar rows 11 to 20 and weld rows 21 to 40; mode 11 gives p
  // = 0.
  const int p = mode % 10 == 2 ? 1 : 0;
  PageFrame f(canvas, w, h, 27, 46, context);
  f.Heading(20, 25, pageNo);
  static const char* kWeightRows[] = {"鉄筋総計", "単位重量(Kg)", "Net重量", "ロス率", "ロス込み", "計上重量(t)"};
  auto rowCaption = [&](int j) {
    return j <= 14 ? MemberSlotCaption(j + 1, context.miscNames) : std::string(kWeightRows[j - 15]);
  };
  f.Cell(0, 20, 0, 1, 12, 0, sheet.Caption);
  f.Cell(0, 22, 1, 2, 22, 1, "");
  f.Cell(22, 25, 1, 2, 22, 1, "鉄筋総計");
  f.Cell(22, 24, 2, 3, 22, 1, "Kg計");
  f.Cell(24, 25, 2, 3, 22, 1, "％");
  f.Cell(0, 2, 2, 3, 22, 1, "名称");
  for (int j = 0; j <= 20; ++j) f.Cell(0, 2, 3 + j, 4 + j, 22, 1, rowCaption(j));
  for (int i = 0; i <= 9; ++i) {
    const int n = 10 * p + i + 1;
    f.Cell(3 + 2 * i, 4 + 2 * i, 21, 22, 32, 0, "％");
    f.Cell(2 + 2 * i, 4 + 2 * i, 2, 3, 22, 1, sheet.RebarNames[n]);
    for (int j = 0; j <= 20; ++j) {
      // Only the width differs here: the text stops at 3.6 instead of 4 to leave room for the
      // percent sign drawn above.
      if (j == 18) f.Cell(2 + 2 * i, 3.6 + 2 * i, 21, 22, 32, 0, sheet.RebarText[n][19]);
      else f.Cell(2 + 2 * i, 4 + 2 * i, 3 + j, 4 + j, 32, 0, sheet.RebarText[n][j + 1]);
    }
  }
  for (int j = 0; j <= 20; ++j) {
    f.Cell(22, 24, 3 + j, 4 + j, 32, 0, sheet.RebarText[21][j + 1]);
    f.Cell(24, 25, 3 + j, 4 + j, 32, 0, sheet.RebarText[22][j + 1]);
  }

  f.Cell(0, 10, 25, 26, 12, 0, "圧接総計");
  f.Cell(0, 22, 26, 27, 22, 1, "");
  f.Cell(22, 25, 26, 27, 22, 1, "圧接総計");
  f.Cell(22, 24, 27, 28, 22, 1, "小計");
  f.Cell(24, 25, 27, 28, 22, 1, "％");
  f.Cell(0, 2, 27, 28, 22, 1, "名称");
  for (int j = 0; j <= 15; ++j)
    f.Cell(0, 2, 28 + j, 29 + j, 22, 1, j <= 14 ? MemberSlotCaption(j + 1, context.miscNames) : "径別計");
  for (int i = 0; i <= 19; ++i) {
    const int n = 20 * p + i + 1;
    f.Cell(2 + i, 3 + i, 27, 28, 22, 1, sheet.WeldNames[n]);
    for (int j = 0; j <= 15; ++j) f.Cell(2 + i, 3 + i, 28 + j, 29 + j, 32, 0, sheet.WeldText[n][j + 1]);
  }
  for (int j = 0; j <= 15; ++j) {
    f.Cell(22, 24, 28 + j, 29 + j, 32, 0, sheet.WeldText[62][j + 1]);
    f.Cell(24, 25, 28 + j, 29 + j, 32, 0, sheet.WeldText[63][j + 1]);
  }

  // Rules of the rebar block.
  f.Box(0, 1, 25, 19, kFramePen);
  f.Box(0, 19, 24, 24, kFramePen);
  f.HLine(2, 0, 25, kRulePen);
  f.HLine(3, 0, 25, kFramePen);
  for (int r = 4; r <= 17; ++r) f.HLine(r, 0, 25, kRulePen);
  f.HLine(18, 0, 25, kFramePen);
  for (int r = 20; r <= 23; ++r) f.HLine(r, 0, 24, kFramePen);
  f.VLine(2, 1, 24, kFramePen);
  for (int c = 4; c <= 20; c += 2) f.VLine(c, 1, 24, kRulePen);
  f.VLine(22, 1, 24, kFramePen);
  f.VLine(24, 2, 19, kRulePen, PenStyle::Dot);
  // Crosses out the two totals cells whose texts, RebarText[21][17] and RebarText[21][19], are
  // never filled.
  f.Cross(22, 24, 19, 20, kRulePen);
  f.Cross(22, 24, 21, 22, kRulePen);
  // Rules of the weld block.
  f.Box(0, 26, 25, 44, kFramePen);
  f.HLine(27, 0, 25, kRulePen);
  f.HLine(28, 0, 25, kFramePen);
  for (int r = 29; r <= 42; ++r) f.HLine(r, 0, 25, kRulePen);
  f.HLine(43, 0, 25, kFramePen);
  f.VLine(2, 26, 44, kFramePen);
  for (int c = 2; c <= 21; ++c) f.VLine(c, 26, 44, kRulePen);
  f.VLine(22, 26, 44, kFramePen);
  f.VLine(24, 27, 44, kRulePen, PenStyle::Dot);
}

}  // namespace mirn
