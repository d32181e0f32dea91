/*
 * Turns one building's amounts into a one-page sheet of texts and draws that sheet.
 * BuildBuildingSummary adds the per-slot amounts into Currency rows, derives shares and ratios
 * from the finished sums, and formats the results into the sheet record. PrintBuildingSummary then
 * places those texts on a grid and does no arithmetic on amounts. The two share a row numbering:
 * text row n is drawn between grid rows 2 + n and 3 + n, so a row added or moved in one must be
 * moved in the other.
 */
#include "printall/report_pages.h"

#include "platform/text.h"
#include "printall/sheet_text.h"

namespace mirn {

namespace {

// Member slot to earthwork group, indexed by slot; entry 0 is padding. Slots 4, 5, 7 and 8 add to
// group 4, while slot 6 goes to group 7 together with slots 12 to 15. Group g is captioned by
// kGroupCaptions[g - 1], whose eighth entry is the total.
constexpr int kGroupOfSlot[] = {0, 1, 2, 3, 4, 4, 7, 4, 4, 5, 5, 6, 7, 7, 7, 7};
const char* const kEarthworkCaptions[] = {"捨コン", "捨ｺﾝ型枠長", "地業", "ラップル", "ﾗｯﾌﾟﾙ型枠",
                                          "根伐",   "盛土",       "鋤取", "埋戻",     "残土"};
const char* const kGroupCaptions[] = {"基礎", "基礎柱", "耐圧版", "梁", "床", "壁", "その他", "土工事別計"};

using Rows = std::array<Currency, 22>;  // rows 1..21

}  // namespace

void BuildBuildingSummary(const TPrintDataRec& data, TBuildingSummaryRec& sheet) {
  sheet = TBuildingSummaryRec{};
  // Rows 1 to 15 are the member slots and row 16 is their sum. Rows 17 to 21 change meaning by
  // array: conc keeps grand totals in 17 to 20, and the rebar arrays keep weights in 18, 20 and
  // 21.
  Rows conc{}, form{}, concShare{}, formShare{}, kg{}, kgShare{}, fpc{}, rpc{};
  std::array<Rows, 21> kind{};    // rebar kinds 1..20
  std::array<Rows, 10> column{};  // rebar columns 1..9
  std::array<Rows, 5> weld{};     // weld columns 1..4
  // Indexed by item, then by group: 1 to 7 are the groups of kGroupOfSlot and 8 is the item's
  // total.
  std::array<std::array<Currency, 9>, 11> earth{}, earthShare{};

  for (int s = 1; s <= kMemberSlots; ++s) {
    for (int k = 1; k <= kConcreteSlots; ++k) conc[s] += data.Concrete[k][s];
    for (int k = 1; k <= kFormworkSlots; ++k) form[s] += data.Formwork[k][s];
    conc[16] += conc[s];
    form[16] += form[s];
    for (int k = 1; k <= kRebarSlots; ++k) {
      kind[k][s] = data.Rebar[k][s];
      kind[k][16] += data.Rebar[k][s];
    }
    // The kilograms of a slot are taken ready-made, because the amounts of the kinds need not be
    // in kilograms and can't simply be added up for it.
    kg[s] = data.RebarKgTotal[s];
    kg[16] += kg[s];
    for (int k = 1; k <= kWeldSlots; ++k) {
      // Weld kinds 4, 5 and 6 get columns 1, 2 and 3; the kinds before and after them share column
      // 4. The weld captions below pick WeldNames 4 to 6 to match, so both must change together.
      const int c = k >= 4 && k <= 6 ? k - 3 : 4;
      weld[c][s] += data.Weld[k][s];
      weld[c][16] += data.Weld[k][s];
    }
    for (int t = 1; t <= kEarthworkItems; ++t) {
      earth[t][kGroupOfSlot[s]] += data.Earthwork[t][s];
      earth[t][8] += data.Earthwork[t][s];
    }
  }
  // Needs the finished totals in row 16, so it can't be folded into the loop above. Row 16 is
  // divided as well: its ratio is total formwork over total concrete, not a sum of the rows'
  // ratios.
  for (int r = 1; r <= 16; ++r) {
    concShare[r] = Share(conc[r], conc[16]);
    formShare[r] = Share(form[r], form[16]);
    kgShare[r] = Share(kg[r], kg[16]);
    if (!conc[r].IsZero()) {
      fpc[r] = form[r] / conc[r];
      rpc[r] = kg[r] / conc[r];
    }
  }
  const Currency thousand = Currency::FromInt(1000);
  Currency lossSum;
  // UnitWeights and LossRates are used as weights in kilograms here, not as rates: they end up in
  // the rows captioned net weight and weight with loss. Row 21 is the latter in tonnes, so 2,500
  // kg gives 2.5.
  for (int k = 1; k <= kRebarSlots; ++k) {
    kind[k][18] = data.UnitWeights[k];
    kind[k][20] = data.LossRates[k];
    kind[k][21] = kind[k][20] / thousand;
    lossSum += data.LossRates[k];
  }
  conc[17] = conc[16];
  conc[18] = form[16];
  // Divides the summed kilograms once, whereas kg[21] adds quotients already rounded for each
  // kind, so the two can differ in the last decimals. Two kinds of 0.05 kg give 0.0001 here, but 0
  // there, as each 0.00005 is a tie that rounds to the even 0.
  conc[19] = lossSum / thousand;
  for (int c = 1; c <= 4; ++c) conc[20] += weld[c][16];
  // Must follow the filling of rows 18, 20 and 21, so that column 9 also collects the weights of
  // the kinds from 9 up.
  for (int r = 1; r <= 21; ++r) {
    for (int c = 1; c <= 8; ++c) column[c][r] = kind[c][r];
    for (int k = 9; k <= kRebarSlots; ++k) column[9][r] += kind[k][r];
  }
  // Rows 17 and 19 of the kilogram column stay zero; the page crosses those cells out.
  for (int r : {18, 20, 21})
    for (int k = 1; k <= kRebarSlots; ++k) kg[r] += kind[k][r];
  for (int t = 1; t <= kEarthworkItems; ++t)
    for (int g = 1; g <= 8; ++g) earthShare[t][g] = Share(earth[t][g], earth[t][8]);
  const std::array<Currency, 4> areas{Currency(), data.BuildingArea, data.TotalFloorArea, data.ConstructionArea};
  // The order is that of kRatioNames and kRatioUnits in the print method. For example, 300 m2 of
  // formwork on 60 m3 of concrete makes ratio[3] 5 m2/m3. A zero divisor leaves its ratios at
  // zero.
  std::array<Currency, 7> ratio{};
  if (!data.TotalFloorArea.IsZero()) {
    ratio[1] = conc[17] / data.TotalFloorArea;
    ratio[2] = conc[18] / data.TotalFloorArea;
    ratio[4] = conc[19] / data.TotalFloorArea;
  }
  if (!conc[17].IsZero()) {
    ratio[3] = conc[18] / conc[17];
    ratio[5] = conc[19] / conc[17];
  }
  if (!conc[19].IsZero()) ratio[6] = conc[20] / conc[19];

  // Texts.
  sheet.UnitKind = data.UnitKind;
  sheet.Caption = SheetCaption(data.Title, data.UnitKind);
  for (int c = 1; c <= 8; ++c) sheet.RebarCaptions[c] = CutToCp932Length(data.RebarNames[c], 20);
  sheet.RebarCaptions[9] = "その他";
  sheet.WeldCaptions = {"", CutToCp932Length(data.WeldNames[4], 20), CutToCp932Length(data.WeldNames[5], 20),
                        CutToCp932Length(data.WeldNames[6], 20), "その他"};
  for (int r = 1; r <= 16; ++r) {
    sheet.ConcreteSums[r] = AmountText(conc[r]);
    sheet.FormworkSums[r] = AmountText(form[r]);
    for (int c = 1; c <= 9; ++c) sheet.RebarSums[c][r] = AmountText(column[c][r]);
    sheet.RebarKgSums[r] = AmountText(kg[r]);
    sheet.FormworkPerConcrete[r] = AmountText(fpc[r]);
    sheet.RebarPerConcrete[r] = AmountText(rpc[r]);
    sheet.ConcreteShares[r] = ShareText(concShare[r]);
    sheet.FormworkShares[r] = ShareText(formShare[r]);
    sheet.RebarShares[r] = ShareText(kgShare[r]);
    for (int c = 1; c <= 4; ++c) sheet.WeldSums[c][r] = CountText(weld[c][r], 5);
  }
  // Concrete texts go on past row 16, formwork texts don't: the page puts the weight captions over
  // the formwork columns in rows 17 to 21, so those texts must stay as the reset left them.
  for (int r = 17; r <= 20; ++r) sheet.ConcreteSums[r] = AmountText(conc[r]);
  // The unit weight and loss rate rows show stars instead of figures for the eight named kinds.
  // Column 9 and the kilogram column get crosses in the same rows when printed.
  for (int c = 1; c <= 8; ++c) {
    sheet.RebarSums[c][17] = kElevenStars;
    sheet.RebarSums[c][19] = kSevenStars;
  }
  for (int r : {18, 20, 21}) {
    for (int c = 1; c <= 9; ++c) sheet.RebarSums[c][r] = AmountText(column[c][r]);
    sheet.RebarKgSums[r] = AmountText(kg[r]);
  }
  for (int t = 1; t <= kEarthworkItems; ++t)
    for (int g = 1; g <= 8; ++g) {
      sheet.EarthworkSums[t][g] = AmountText(earth[t][g]);
      sheet.EarthworkShares[t][g] = ShareText(earthShare[t][g]);
    }
  for (int i = 1; i <= 3; ++i) sheet.AreaTexts[i] = AmountText(areas[i]);
  for (int i = 1; i <= 6; ++i) sheet.RatioTexts[i] = AmountText(ratio[i]);

  // Empty unless an amount (not a share or ratio) is not zero.
  bool any = false;
  for (int r = 1; r <= 21; ++r) {
    any = any || !conc[r].IsZero() || !form[r].IsZero() || !kg[r].IsZero();
    for (int k = 1; k <= 11; ++k) any = any || !kind[k][r].IsZero();
    for (int c = 1; c <= 4; ++c) any = any || !weld[c][r].IsZero();
  }
  for (int t = 1; t <= kEarthworkItems; ++t)
    for (int g = 1; g <= 8; ++g) any = any || !earth[t][g].IsZero();
  for (int i = 1; i <= 3; ++i) any = any || !areas[i].IsZero();
  sheet.Empty = any ? 0 : 1;
}

void PrintBuildingSummary(Canvas& canvas, int w, int h, int /*mode*/, const TBuildingSummaryRec& sheet, int pageNo,
                          const PageContext& context) {
  // Positions are grid units. Cell takes left, right, top, bottom; Box and Line take x, y, x, y;
  // HLine takes its row and then the x range, VLine its column and then the y range.
  PageFrame f(canvas, w, h, 42, 37, context);
  f.Heading(32, 39, pageNo);
  f.Cell(0, 32, 0, 1, 12, 0, sheet.Caption);
  f.Cell(0, 2, 1, 2, 22, 1, "名称");
  f.Cell(2, 5, 1, 2, 22, 1, "ｺﾝｸﾘｰﾄ総計");
  f.Cell(5, 8, 1, 2, 22, 1, "型枠総計");
  f.Cell(8, 29, 1, 2, 22, 1, "鉄  筋  総  計");
  f.Cell(29, 33, 1, 2, 22, 1, "圧接総計");
  f.Cell(2, 4, 2, 3, 22, 1, "小計");
  f.Cell(5, 7, 2, 3, 22, 1, "小計");
  f.Cell(4, 5, 2, 3, 22, 1, "％");
  f.Cell(7, 8, 2, 3, 22, 1, "％");
  f.Cell(33, 36, 1, 2, 12, 1, "型枠  ");
  f.Cell(33, 36, 2, 3, 32, 1, " ｺﾝｸﾘｰﾄ");
  f.Cell(36, 39, 1, 2, 12, 1, "鉄筋  ");
  f.Cell(36, 39, 2, 3, 32, 1, " ｺﾝｸﾘｰﾄ");
  f.Cell(0, 2, 2, 3, 22, 1, "　");
  static const char* kTotalRows[] = {"タイプ別計", "ｺﾝｸﾘｰﾄ総量", "型枠総量", "鉄筋総重量", "圧接個所計"};
  for (int n = 1; n <= 20; ++n)
    f.Cell(0, 2, 2 + n, 3 + n, 22, 1, n <= 15 ? MemberSlotCaption(n, context.miscNames) : kTotalRows[n - 16]);
  static const char* kUnits[] = {"m3", "m2", "t", "ヵ所"};
  // The units stand in the share column beside the totals of rows 17 to 20, where no concrete
  // share is ever filled in.
  for (int i = 0; i < 4; ++i) f.Cell(4, 5, 19 + i, 20 + i, 22, 0, kUnits[i]);
  static const char* kWeightRows[] = {"単位重量(Kg)", "Net重量", "ロス率", "ロス込み", "計上重量(t)"};
  for (int n = 17; n <= 21; ++n) f.Cell(5, 8, 2 + n, 3 + n, 22, 1, kWeightRows[n - 17]);
  // The percent signs sit at the right edge of the loss rate row. The row loop below narrows the
  // amount cells of row 19 to leave them room.
  for (int c = 0; c <= 7; ++c) f.Cell(9.6 + 2 * c, 10 + 2 * c, 21, 22, 32, 0, "％");
  for (int n = 1; n <= 16; ++n) {
    f.Cell(35, 36, 2 + n, 3 + n, 32, 0, "m2/m3");
    f.Cell(38, 39, 2 + n, 3 + n, 32, 0, "Kg/m3");
  }
  for (int c = 0; c <= 8; ++c) f.Cell(8 + 2 * c, 10 + 2 * c, 2, 3, 22, 1, sheet.RebarCaptions[c + 1]);
  f.Cell(26, 28, 2, 3, 22, 1, "Kg計");
  f.Cell(28, 29, 2, 3, 22, 1, "％");
  for (int c = 0; c <= 3; ++c) f.Cell(29 + c, 30 + c, 2, 3, 22, 1, sheet.WeldCaptions[c + 1]);

  for (int n = 1; n <= 21; ++n) {
    const double t = 2 + n, b = 3 + n;
    f.Cell(2, 4, t, b, 32, 0, sheet.ConcreteSums[n]);
    f.Cell(4, 5, t, b, 32, 0, sheet.ConcreteShares[n]);
    f.Cell(5, 7, t, b, 32, 0, sheet.FormworkSums[n]);
    f.Cell(7, 8, t, b, 32, 0, sheet.FormworkShares[n]);
    for (int c = 0; c <= 8; ++c) {
      if (n == 19) f.Cell(8.5 + 2 * c, 9.5 + 2 * c, t, b, 32, 0, sheet.RebarSums[c + 1][n]);
      else f.Cell(8 + 2 * c, 10 + 2 * c, t, b, 32, 0, sheet.RebarSums[c + 1][n]);
    }
    f.Cell(26, 28, t, b, 32, 0, sheet.RebarKgSums[n]);
    f.Cell(28, 29, t, b, 32, 0, sheet.RebarShares[n]);
    for (int c = 0; c <= 3; ++c) f.Cell(29 + c, 30 + c, t, b, 32, 0, sheet.WeldSums[c + 1][n]);
    f.Cell(33, 35, t, b, 32, 0, sheet.FormworkPerConcrete[n]);
    f.Cell(36, 38, t, b, 32, 0, sheet.RebarPerConcrete[n]);
  }

  f.Cell(0, 2, 25, 26, 22, 1, "名称");
  for (int t = 0; t <= 9; ++t) {
    // An earthwork item takes three columns, two for the amount and one for the share: t = 9 spans
    // 29 to 32, the right edge of this table.
    f.Cell(2 + 3 * t, 5 + 3 * t, 25, 26, 22, 1, kEarthworkCaptions[t]);
    f.Cell(2 + 3 * t, 4 + 3 * t, 26, 27, 22, 1, "小計");
    f.Cell(4 + 3 * t, 5 + 3 * t, 26, 27, 22, 1, "％");
  }
  f.Cell(0, 2, 26, 27, 22, 1, " ");
  for (int g = 0; g <= 7; ++g) {
    f.Cell(0, 2, 27 + g, 28 + g, 22, 1, kGroupCaptions[g]);
    for (int t = 0; t <= 9; ++t) {
      f.Cell(2 + 3 * t, 4 + 3 * t, 27 + g, 28 + g, 32, 0, sheet.EarthworkSums[t + 1][g + 1]);
      f.Cell(4 + 3 * t, 5 + 3 * t, 27 + g, 28 + g, 32, 0, sheet.EarthworkShares[t + 1][g + 1]);
    }
  }

  f.Cell(34, 39, 23, 24, 22, 1, "  建築基礎データ  ");
  static const char* kAreas[] = {"建築面積", "延床面積", "施工面積"};
  for (int i = 0; i <= 2; ++i) {
    f.Cell(34, 36, 24 + i, 25 + i, 22, 1, kAreas[i]);
    f.Cell(36, 38, 24 + i, 25 + i, 32, 0, sheet.AreaTexts[i + 1]);
    f.Cell(38, 39, 24 + i, 25 + i, 22, 0, "m2");
  }
  f.Cell(34, 39, 28, 29, 22, 1, "躯 体 比 率");
  static const char* kRatioNames[] = {"ｺﾝｸﾘｰﾄ比率", "型枠比率", "型枠比率", "鉄筋比率", "鉄筋比率", "圧接比率"};
  static const char* kRatioUnits[] = {"m3/延", "m2/延", "m2/m3", "t/延", "t/m3", "ヵ所/t"};
  for (int i = 0; i <= 5; ++i) {
    f.Cell(34, 36, 29 + i, 30 + i, 22, 1, kRatioNames[i]);
    f.Cell(36, 38, 29 + i, 30 + i, 32, 0, sheet.RatioTexts[i + 1]);
    f.Cell(38, 39, 29 + i, 30 + i, 22, 0, kRatioUnits[i]);
  }

  // Rules.
  f.Box(0, 1, 39, 19, kFramePen);
  f.Box(0, 19, 28, 23, kFramePen);
  // The last weight row starts at column 5, because the totals on the left end one row earlier.
  f.Box(5, 23, 28, 24, kFramePen);
  f.HLine(2, 0, 33, kFramePen);
  f.HLine(3, 0, 39, kFramePen);
  f.HLine(18, 0, 39, kFramePen);
  for (int r : {20, 21, 22}) f.HLine(r, 0, 28, kFramePen);
  for (int r = 4; r <= 17; ++r) f.HLine(r, 0, 39, kRulePen);
  f.VLine(2, 1, 23, kFramePen);
  f.VLine(5, 1, 23, kFramePen);
  f.VLine(8, 1, 24, kFramePen);
  f.VLine(26, 2, 24, kFramePen);
  for (int c : {29, 33, 36}) f.VLine(c, 1, 19, kFramePen);
  f.VLine(4, 2, 23, kRulePen, PenStyle::Dot);
  f.VLine(7, 2, 19, kRulePen, PenStyle::Dot);
  f.VLine(28, 2, 19, kRulePen, PenStyle::Dot);
  f.VLine(35, 3, 19, kRulePen, PenStyle::Dot);
  f.VLine(38, 3, 19, kRulePen, PenStyle::Dot);
  for (int c = 10; c <= 24; c += 2) f.VLine(c, 2, 24, kRulePen);
  for (int c : {30, 31, 32}) f.VLine(c, 2, 19, kRulePen);
  // The diagonals run between the two halves of each ratio heading, so that it reads as a
  // fraction: formwork or rebar over concrete.
  f.Line(33, 3, 36, 1, kRulePen);
  f.Line(36, 3, 39, 1, kRulePen);
  f.Cross(24, 26, 19, 20, kRulePen);
  f.Cross(26, 28, 19, 20, kRulePen);
  f.Cross(24, 26, 21, 22, kRulePen);
  f.Cross(26, 28, 21, 22, kRulePen);
  f.Box(0, 25, 32, 35, kFramePen);
  f.HLine(26, 0, 32, kFramePen);
  f.HLine(27, 0, 32, kFramePen);
  f.HLine(34, 0, 32, kFramePen);
  for (int t = 0; t <= 9; ++t) f.VLine(2 + 3 * t, 25, 35, kFramePen);
  for (int r = 28; r <= 33; ++r) f.HLine(r, 0, 32, kRulePen);
  for (int t = 0; t <= 9; ++t) f.VLine(4 + 3 * t, 26, 35, kRulePen, PenStyle::Dot);
  f.Box(34, 23, 39, 27, kFramePen);
  f.HLine(24, 34, 39, kFramePen);
  f.VLine(36, 24, 27, kFramePen);
  f.HLine(25, 34, 39, kRulePen);
  f.HLine(26, 34, 39, kRulePen);
  f.VLine(38, 24, 27, kRulePen, PenStyle::Dot);
  f.Box(34, 28, 39, 35, kFramePen);
  f.HLine(29, 34, 39, kFramePen);
  f.VLine(36, 29, 35, kFramePen);
  for (int r : {30, 32, 34}) f.HLine(r, 34, 39, kRulePen);
  f.HLine(31, 34, 39, kRulePen, PenStyle::Dot);
  f.HLine(33, 34, 39, kRulePen, PenStyle::Dot);
  f.VLine(38, 29, 35, kRulePen, PenStyle::Dot);
}

}  // namespace mirn
