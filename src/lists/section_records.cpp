/*
 * Decides whether a section record read from a list can be used, puts its rebar rows in normal
 * form, and maps the list window's rebar slots to byte offsets. Each SectionDamage overload
 * gathers the size and text checks peculiar to its kind; those for kinds with added quantities
 * pass them to Damage, which adds the common checks and picks the message. Supplements and
 * strip-footing names lack that block and are judged directly. The slot functions return offsets
 * only, so the caller must read or write the record itself.
 */
#include "lists/section_records.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/text.h"

namespace mirn {

// Works on a local copy, so src and dst may be the same object, as NormalizeRebarRows calls it.
void NormalizeRebarEntry(const TRebarEntryRec& src, TRebarEntryRec& dst) {
  TRebarEntryRec out = src;
  if (out.Kind1() == 0) out.SetValue1(0);
  if (out.Kind2() == 0) out.SetValue2(0);
  dst = out;
}

// Case does not matter: "vs1" counts as void, "V1" does not.
bool TSlabSecRec::IsVoidName() const { return AsciiUpper(Name()).starts_with("VS"); }

TRebarEntryRec TSlabVoidRec::Rebar(std::size_t i) const {
  if (i >= 12) throw std::out_of_range("supplement rebar row");
  // The twelve rows lie in three separate blocks of four. Row 5 is block 1, second row: 180 + 28 =
  // 208.
  std::size_t off = kRebarAt[i / 4] + 28 * (i % 4);
  return TRebarEntryRec(std::span<const std::uint8_t>(data() + off, 28));
}

void TSlabVoidRec::SetRebar(std::size_t i, const TRebarEntryRec& e) {
  if (i >= 12) throw std::out_of_range("supplement rebar row");
  std::size_t off = kRebarAt[i / 4] + 28 * (i % 4);
  std::memcpy(Raw().data() + off, e.data(), 28);
}

void TSlabVoidRec::NormalizeRebarRows() {
  for (std::size_t i = 0; i < 12; ++i) {
    TRebarEntryRec e = Rebar(i);
    NormalizeRebarEntry(e, e);
    SetRebar(i, e);
  }
}

namespace {

// Negative values pass, since levels may lie below zero; NaN and infinity fail.
bool Whole(float v) { return std::isfinite(v) && std::fabs(v) <= kMaxMetres; }

bool AllWhole(std::initializer_list<float> values) {
  return std::all_of(values.begin(), values.end(), Whole);
}

// The results of the added quantities: numbers within the volume limit.
template <typename R>
bool AddedResultsWhole(const R& s) {
  using namespace added_qty;
  // The three groups of ten results adjoin, so one index covers them: k = 10 is the first formwork
  // result, at 1732 + 40 within the block.
  for (std::size_t k = 0; k < 3 * kRows; ++k) {
    const float v = s.template GetAt<float>(R::kAddedQty + kResult + 4 * k);
    // The finite test is needed because a NaN compares false with the limit and would pass.
    if (!std::isfinite(v) || std::fabs(v) > kMaxVolume) return false;
  }
  return true;
}

// Only the first failure is reported, in the order name, sizes, texts, results.
template <typename R>
const char* Damage(const R& s, bool sizesWhole, bool textsWhole = true) {
  if (s.NameDamaged()) return "名称";
  if (!sizesWhole) return "寸法";
  if (!textsWhole || !s.AddedTextsWhole()) return "文字列";
  if (!AddedResultsWhole(s)) return "追加数量";
  return nullptr;
}

// Sizes, hoop sizes (bytes 12..31) of a column or footing column.
template <typename R>
bool ColumnSizesWhole(const R& s) {
  // The hoop sizes are read by offset because the footing column has no accessors for them.
  return AllWhole({s.SizeX(), s.SizeY(), s.SizeZ(), s.template Get<float, R::kHoopX>(),
                   s.template Get<float, R::kHoopY>()});
}

}  // namespace

// The lower-item thicknesses beside the sizes (the first of them is also the
// member-type row) are sizes too.
const char* SectionDamage(const TFootingSecRec& s) {
  bool whole = AllWhole({s.SizeX(), s.SizeY(), s.SizeZ(), s.H1(), s.H2(), s.H3(), s.BlindingThick(),
                         s.GravelThick(), s.RubbleThick()});
  for (std::size_t corner = 0; corner < 4; ++corner) whole = whole && Whole(s.Cut(corner, 0)) && Whole(s.Cut(corner, 1));
  return Damage(s, whole);
}
const char* SectionDamage(const TColumnSecRec& s) { return Damage(s, ColumnSizesWhole(s)); }
const char* SectionDamage(const TBaseColumnSecRec& s) {
  // A field holding kNone (9999) is within the ±10 km limit and passes.
  return Damage(s, ColumnSizesWhole(s) && Whole(s.BaseTopLevel()) && Whole(s.MainBarRise()));
}
const char* SectionDamage(const TGirderSecRec& s) {
  using G = TGirderSecRec;
  bool whole = AllWhole({s.WidthA(), s.WidthB(), s.WidthC(), s.DepthA(), s.DepthB(), s.DepthC(), s.TopLevel(),
                         s.BlindingThick(), s.GravelThick()});
  for (std::size_t off : {G::kStpWidthA, G::kStpHeightA, G::kStpWidthB, G::kStpHeightB, G::kStpWidthC, G::kStpHeightC})
    whole = whole && Whole(s.GetAt<float>(off));
  // The haunches are texts outside the added quantities, so AddedTextsWhole does not cover them.
  return Damage(s, whole, s.TextWithin(G::kHaunchA, G::kHaunchCap) && s.TextWithin(G::kHaunchC, G::kHaunchCap));
}
const char* SectionDamage(const TSlabSecRec& s) {
  return Damage(s, AllWhole({s.Thickness(), s.BlindingThick(), s.GravelThick()}));
}
const char* SectionDamage(const TWallSecRec& s) {
  return Damage(s, AllWhole({s.ThickTop(), s.ThickBottom(), s.BlindingThick(), s.GravelThick()}),
                s.TextWithin(TWallSecRec::kTaperHeight, TWallSecRec::kTaperCap));
}
const char* SectionDamage(const TSlabVoidRec& s) {
  // The markers kWholeLong (5555) and kWholeShort (6666) pass as sizes.
  for (std::size_t k = 0; k < TSlabVoidRec::kOpenings; ++k)
    if (!Whole(s.OpenX(k)) || !Whole(s.OpenY(k))) return "寸法";
  // The stride of 11 is a length byte plus ten text bytes.
  for (std::size_t k = 0; k < 4; ++k)
    if (!s.TextWithin(TSlabVoidRec::kEndTopA + 11 * k, TSlabVoidRec::kEndCap)) return "文字列";
  for (std::size_t k = 0; k < TSlabVoidRec::kOpenings; ++k)
    if (!s.TextWithin(TSlabVoidRec::kOpenPos + 2 * k, TSlabVoidRec::kOpenPosCap)) return "文字列";
  return nullptr;
}
const char* SectionDamage(const TNunoNameRec& s) { return s.NameDamaged() ? "名称" : nullptr; }

std::size_t GirderRebarSlotOffset(int slot) {
  const std::size_t base = TGirderSecRec::kRebar;
  if (slot >= 1 && slot <= 6) return base + 28 * static_cast<std::size_t>(slot - 1);
  // Slot 7 gives row 10, at 84 + 280 = 364.
  if (slot >= 7 && slot <= 12) return base + 28 * static_cast<std::size_t>(slot + 3);  // rows 10..15
  if (slot >= 13 && slot <= 16) return base + 28 * static_cast<std::size_t>(slot - 7);  // rows 6..9
  // No real row can start at 0, because the rows begin at byte 84.
  return 0;
}

SlabRebarSlot SlabRebarSlotOf(int slot) {
  SlabRebarSlot s;
  auto at = [](std::size_t base, int first, int slot) { return base + 28 * static_cast<std::size_t>(slot - first); };
  if (slot >= 1 && slot <= 14) {
    s = {SlabRebarSlot::Section, at(TSlabSecRec::kRebar, 1, slot)};
  } else if (slot >= 15 && slot <= 18) {
    s = {SlabRebarSlot::Supplement, at(TSlabVoidRec::kZone4, 15, slot)};
  } else if (slot >= 19 && slot <= 26) {
    // A pair takes 8 bytes, not 28: slot 20 is at 116 + 8 = 124.
    s = {SlabRebarSlot::SupplementPair, TSlabVoidRec::kShortPairs + 8 * static_cast<std::size_t>(slot - 19)};
  } else if (slot >= 27 && slot <= 34) {
    s = {SlabRebarSlot::SupplementPair, TSlabVoidRec::kLongPairs + 8 * static_cast<std::size_t>(slot - 27)};
  } else if (slot >= 35 && slot <= 38) {
    // Slot 36 gives 180 + 28 = 208, the same row as Rebar(5).
    s = {SlabRebarSlot::Supplement, at(TSlabVoidRec::kShortTies, 35, slot)};
  } else if (slot >= 39 && slot <= 42) {
    s = {SlabRebarSlot::Supplement, at(TSlabVoidRec::kLongTies, 39, slot)};
  }
  // A slot outside 1..42 leaves where at None; test that before using the offset.
  return s;
}

TSlabVoidRec TSlabVoidRec::NewSupplement(bool matSlab) {
  TSlabVoidRec r;
  for (std::size_t k = 0; k < 4; ++k) r.SetStrAt(kEndTopA + 11 * k, kEndCap, "S/4");
  // Byte 0 is the void flag in a slab's supplement, so setting it there would mark the new slab as
  // void.
  if (matSlab) r.Set<std::uint8_t, kFlag0>(1);
  return r;
}

}  // namespace mirn
