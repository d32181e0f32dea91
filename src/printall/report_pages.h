#pragma once
// The sheets of the print-all report: each a record of ready texts made by
// a builder from the print data, and a page printer that draws that record
// on the page frame and computes nothing.
#include <array>
#include <string>

#include "printall/page_frame.h"
#include "printall/print_data.h"

namespace mirn {

template <int Rows>
using TextColumn = std::array<std::string, Rows + 1>;  // index 1..Rows

// --- project list ---
void PrepareProjectListPage(const TProjectListRec& src, TProjectListRec& page);
void PrintProjectList(Canvas& canvas, int w, int h, int mode, const TProjectListRec& page, int pageNo,
                      const PageContext& context);

// --- building summary ---
struct TBuildingSummaryRec {
  int Empty = 1;
  std::string UnitKind;
  std::string Caption;
  TextColumn<21> ConcreteSums, ConcreteShares, FormworkSums, FormworkShares;
  std::array<std::string, 10> RebarCaptions;  // 1..9
  std::array<TextColumn<21>, 10> RebarSums;   // [column 1..9][row]
  TextColumn<21> RebarKgSums, RebarShares;
  std::array<std::string, 5> WeldCaptions;    // 1..4
  std::array<TextColumn<21>, 5> WeldSums;     // [column 1..4][row]
  TextColumn<21> FormworkPerConcrete, RebarPerConcrete;
  std::array<TextColumn<8>, 11> EarthworkSums, EarthworkShares;  // [type 1..10][group 1..8]
  std::array<std::string, 4> AreaTexts;       // 1..3
  std::array<std::string, 7> RatioTexts;      // 1..6
};
void BuildBuildingSummary(const TPrintDataRec& data, TBuildingSummaryRec& sheet);
void PrintBuildingSummary(Canvas& canvas, int w, int h, int mode, const TBuildingSummaryRec& sheet, int pageNo,
                          const PageContext& context);

// --- member-wise totals ---
struct TMemberTotalSheetRec {
  int Empty = 1;
  std::string Caption;
  std::array<std::string, 6> ConcreteNames, FormworkNames;          // 1..5
  std::array<TextColumn<16>, 6> ConcreteText, ConcretePct, FormworkText, FormworkPct;  // [kind][slot 1..16]
  TextColumn<16> ConcreteMemberText, ConcreteMemberPct, FormworkMemberText, FormworkMemberPct;
  std::array<TextColumn<16>, 11> EarthworkText, EarthworkPct;      // [type 1..10][slot]
};
void BuildMemberTotalTable(const TPrintDataRec& data, TMemberTotalSheetRec& sheet);
void PrintMemberTotals(Canvas& canvas, int w, int h, int mode, const TMemberTotalSheetRec& sheet, int pageNo,
                       const PageContext& context);

// --- rebar grand total ---
struct TRebarSheetRec {
  int FirstPageEmpty = 1;
  int SecondPageEmpty = 1;
  std::string UnitKind;
  std::string Caption;
  std::array<std::string, 21> RebarNames;              // 1..20
  std::array<TextColumn<22>, 23> RebarText;            // [row 1..22][column 1..22]
  std::array<std::string, 62> WeldNames;               // 1..61
  std::array<TextColumn<17>, 64> WeldText;             // [row 1..63][column 1..17]
  int WeldKindsInUse = 0;                              // kinds with a slot
};
void BuildRebarTotalTable(const TPrintDataRec& data, TRebarSheetRec& sheet);
// mode 11: first page, 12: second page.
void PrintRebarTotalSheet(Canvas& canvas, int w, int h, int mode, const TRebarSheetRec& sheet, int pageNo,
                          const PageContext& context);

}  // namespace mirn
