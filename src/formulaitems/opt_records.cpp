/*
 * Turns a grid and row into a byte position inside a formula entry and reads or writes the row's
 * texts there. The accessors add a field offset, chosen by the grid's row layout, to RowOffset,
 * which is where grid and row are checked; a bad one throws before the record is touched.
 */
#include "formulaitems/opt_records.h"

#include <algorithm>
#include <stdexcept>

namespace mirn {

namespace {

void CheckKind(int kind) {
  if (kind < 1 || kind > kOptKindCount) throw std::out_of_range("formula kind");
}

}  // namespace

std::string OptEntryFileName(int kind) {
  CheckKind(kind);
  return std::string(kOptFileStems[static_cast<std::size_t>(kind - 1)]) + "OptNew.mrn";
}

std::string OptEntry2FileName(int kind) {
  CheckKind(kind);
  return std::string(kOptFileStems[static_cast<std::size_t>(kind - 1)]) + "OptNew2.mrn";
}

int TOptEntry::RowCount(int grid) {
  if (grid == kGridConcrete || grid == kGridFormwork) return kPlainRowCount;
  if (grid == kGridRebar) return kRebarRowCount;
  if (grid >= kGridExcavation && grid <= kGridStripping) return kEarthRowCount;
  throw std::out_of_range("formula grid");
}

// Does not check the grid: anything but 1 to 3 gets the earthwork size, and RowOffset does the
// refusing.
std::size_t TOptEntry::RowSize(int grid) {
  if (grid == kGridConcrete || grid == kGridFormwork) return kPlainRowStride;
  if (grid == kGridRebar) return kRebarRowStride;
  return kEarthRowStride;
}

// Backfill is grid 7 and so block 3; its row 2 lies at 4840 + 420 * 3 + 42 * 2 = 6184.
std::size_t TOptEntry::RowOffset(int grid, int row) {
  if (row < 0 || row >= RowCount(grid)) throw std::out_of_range("formula row");
  const auto r = static_cast<std::size_t>(row);
  switch (grid) {
    case kGridConcrete:
      return kConcreteRows + kPlainRowStride * r;
    case kGridFormwork:
      return kFormworkRows + kPlainRowStride * r;
    case kGridRebar:
      return kRebarRows + kRebarRowStride * r;
    default:
      return EarthRowOffset(grid - kGridExcavation, row);
  }
}

std::size_t TOptEntry::FormulaField(int grid) { return grid == kGridRebar ? kBarFormula : grid < kGridRebar ? kRowFormula : kEarthFormula; }

std::size_t TOptEntry::MultiplierField(int grid) {
  return grid == kGridRebar ? kBarMultiplier : grid < kGridRebar ? kRowMultiplier : kEarthMultiplier;
}

std::string TOptEntry::Formula(int grid, int row) const {
  return LenientShortText(data() + RowOffset(grid, row) + FormulaField(grid), kOptFormulaCap);
}
void TOptEntry::SetFormula(int grid, int row, const std::string& utf8) {
  SetStrAt(RowOffset(grid, row) + FormulaField(grid), kOptFormulaCap, utf8);
}
std::string TOptEntry::Multiplier(int grid, int row) const {
  return LenientShortText(data() + RowOffset(grid, row) + MultiplierField(grid), kOptMultiplierCap);
}
void TOptEntry::SetMultiplier(int grid, int row, const std::string& utf8) {
  SetStrAt(RowOffset(grid, row) + MultiplierField(grid), kOptMultiplierCap, utf8);
}
std::string TOptEntry::RowMemo(int grid, int row) const {
  // Earthwork rows have no memo field: their 42 bytes end with the multiplier. Reading gives an
  // empty text, and SetRowMemo ignores the write.
  if (grid > kGridRebar) return {};
  return LenientShortText(data() + RowOffset(grid, row) + (grid == kGridRebar ? kBarMemo : kRowMemo), kOptRowMemoCap);
}
void TOptEntry::SetRowMemo(int grid, int row, const std::string& utf8) {
  if (grid > kGridRebar) return;
  SetStrAt(RowOffset(grid, row) + (grid == kGridRebar ? kBarMemo : kRowMemo), kOptRowMemoCap, utf8);
}

void TOptEntry::ClearRow(int grid, int row) {
  std::fill_n(Raw().begin() + static_cast<std::ptrdiff_t>(RowOffset(grid, row)), RowSize(grid), 0);
}

// The rows fill the record from byte 160 to its end (4840 + 8 * 420 = 8200), so one fill clears
// every grid and spares the header.
void TOptEntry::ClearRows() { std::fill(Raw().begin() + kConcreteRows, Raw().end(), 0); }

}  // namespace mirn
