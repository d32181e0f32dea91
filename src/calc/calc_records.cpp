/*
 * Turns row and item numbers into byte offsets inside the result and totals records, then reads or
 * writes the texts found there. In TCalcOutRec the row numbers pass through Index, which throws on
 * a bad one before an offset is formed, and the triples of formula, quantity and value end in
 * Texts or SetTexts. TMemberSumRec does the same with At, whose range depends on the kind of
 * total.
 */
#include "calc/calc_records.h"

#include <stdexcept>

namespace mirn::calc {

std::size_t TCalcOutRec::Row(int i) { return Index(i, kRows); }

// The single range check of the result record. It throws std::out_of_range, since a wrong row
// would otherwise land in a neighbouring field and corrupt it silently.
std::size_t TCalcOutRec::Index(int i, int count) {
  if (i < 0 || i >= count) throw std::out_of_range("result row");
  return static_cast<std::size_t>(i);
}

QuantityTexts TCalcOutRec::Texts(std::size_t f, std::size_t q, std::size_t v) const {
  return {StrAt(f, kFormulaCap), StrAt(q, kQuantityCap), StrAt(v, kValueCap)};
}

void TCalcOutRec::SetTexts(std::size_t f, std::size_t q, std::size_t v, const QuantityTexts& t) {
  SetStrAt(f, kFormulaCap, t.formula);
  SetStrAt(q, kQuantityCap, t.quantity);
  SetStrAt(v, kValueCap, t.value);
}

QuantityTexts TCalcOutRec::RowTexts(std::size_t f, std::size_t q, std::size_t v, int i) const {
  const std::size_t r = Row(i);
  // Each factor is the text's cap plus one byte. The last concrete formula, row 109, starts at 688
  // + 101 * 109 = 11697 and ends just where the quantities begin, at 11798.
  return Texts(f + 101 * r, q + 21 * r, v + 11 * r);
}

void TCalcOutRec::SetRowTexts(std::size_t f, std::size_t q, std::size_t v, int i, const QuantityTexts& t) {
  const std::size_t r = Row(i);
  SetTexts(f + 101 * r, q + 21 * r, v + 11 * r, t);
}

QuantityTexts TCalcOutRec::Item(std::size_t base, int i, int count) const {
  // Items keep their three texts side by side, so one offset serves all of them, unlike the rows,
  // which have a separate array per text.
  const std::size_t at = base + kItemSize * Index(i, count);
  return Texts(at, at + kItemQuantity, at + kItemValue);
}

void TCalcOutRec::SetItem(std::size_t base, int i, int count, const QuantityTexts& t) {
  const std::size_t at = base + kItemSize * Index(i, count);
  SetTexts(at, at + kItemQuantity, at + kItemValue, t);
}

QuantityTexts TCalcOutRec::OtherLower(int m) const {
  // Numbers 4 to 10 map to slots 0 to 6. Number 3 gives -1 and throws, as does 11.
  const std::size_t k = Index(m - 4, 7);
  return Texts(kOtherLowerFormula + 101 * k, kOtherLowerQuantity + 21 * k, kOtherLowerValue + 11 * k);
}

void TCalcOutRec::SetOtherLower(int m, const QuantityTexts& t) {
  const std::size_t k = Index(m - 4, 7);
  SetTexts(kOtherLowerFormula + 101 * k, kOtherLowerQuantity + 21 * k, kOtherLowerValue + 11 * k, t);
}

std::string TCalcOutRec::RebarKindText(int i) const {
  return StrAt(kRebarKindText + 21 * Index(i, kRebarRows), kRebarKindTextCap);
}
void TCalcOutRec::SetRebarKindText(int i, std::string_view s) {
  SetStrAt(kRebarKindText + 21 * Index(i, kRebarRows), kRebarKindTextCap, s);
}
std::string TCalcOutRec::RebarDiameter(int i) const {
  return StrAt(kRebarDiameter + 5 * Index(i, kRebarRows), kDiameterCap);
}
void TCalcOutRec::SetRebarDiameter(int i, std::string_view s) {
  SetStrAt(kRebarDiameter + 5 * Index(i, kRebarRows), kDiameterCap, s);
}
QuantityTexts TCalcOutRec::Rebar(int i) const {
  const std::size_t r = Index(i, kRebarRows);
  return Texts(kRebarFormula + 101 * r, kRebarQuantity + 21 * r, kRebarValue + 11 * r);
}
void TCalcOutRec::SetRebar(int i, const QuantityTexts& t) {
  const std::size_t r = Index(i, kRebarRows);
  SetTexts(kRebarFormula + 101 * r, kRebarQuantity + 21 * r, kRebarValue + 11 * r, t);
}
std::string TCalcOutRec::RebarValue2(int i) const {
  return StrAt(kRebarValue2 + 11 * Index(i, kRebarRows), kValueCap);
}
void TCalcOutRec::SetRebarValue2(int i, std::string_view s) {
  SetStrAt(kRebarValue2 + 11 * Index(i, kRebarRows), kValueCap, s);
}
std::string TCalcOutRec::AddRebarDiameter(int i) const {
  return StrAt(kAddRebarDiameter + 5 * Index(i, kAddedRows), kDiameterCap);
}
void TCalcOutRec::SetAddRebarDiameter(int i, std::string_view s) {
  SetStrAt(kAddRebarDiameter + 5 * Index(i, kAddedRows), kDiameterCap, s);
}
QuantityTexts TCalcOutRec::AddRebar(int i) const {
  const std::size_t r = Index(i, kAddedRows);
  return Texts(kAddRebarFormula + 101 * r, kAddRebarQuantity + 21 * r, kAddRebarValue + 11 * r);
}
void TCalcOutRec::SetAddRebar(int i, const QuantityTexts& t) {
  const std::size_t r = Index(i, kAddedRows);
  SetTexts(kAddRebarFormula + 101 * r, kAddRebarQuantity + 21 * r, kAddRebarValue + 11 * r, t);
}
std::string TCalcOutRec::AddRebarName(int i) const {
  return StrAt(kAddRebarName + 13 * Index(i, kAddedRows), kRowNameCap);
}
void TCalcOutRec::SetAddRebarName(int i, std::string_view s) {
  SetStrAt(kAddRebarName + 13 * Index(i, kAddedRows), kRowNameCap, s);
}
std::string TCalcOutRec::AddRebarValue2(int i) const {
  return StrAt(kAddRebarValue2 + 11 * Index(i, kAddedRows), kValueCap);
}
void TCalcOutRec::SetAddRebarValue2(int i, std::string_view s) {
  SetStrAt(kAddRebarValue2 + 11 * Index(i, kAddedRows), kValueCap, s);
}

std::size_t TMemberSumRec::At(std::size_t base, int k, int lo, int hi) {
  // Both bounds are inclusive. The number is not shifted by lo below, because the bases of totals
  // that start above 0 are already set back to suit.
  if (k < lo || k > hi) throw std::out_of_range("member total");
  return base + kStride * static_cast<std::size_t>(k);
}

// Writes every total as text, so that no total is left empty or with the figures of another name.
// Bytes that belong to no field keep what they held.
void TMemberSumRec::StartTotals(std::string_view name) {
  static constexpr const char* kZero = "0.00";
  for (int k = 0; k <= 99; ++k) {
    SetConcTotal(k, kZero);
    SetFormTotal(k, kZero);
  }
  for (int i = 0; i <= 9; ++i) SetItemTotal(i, kZero);
  // Reinforcement kinds and diameter slots count from 1; a 0 here would throw.
  for (int k = 1; k <= 100; ++k) SetRebarTotal(k, kZero);
  for (int k = 1; k <= 57; ++k) SetDiameterTotal(k, kZero);
  for (int m = 4; m <= 10; ++m) SetOtherLowerTotal(m, kZero);
  SetName(name);
  SetCount(0);
}

}  // namespace mirn::calc
