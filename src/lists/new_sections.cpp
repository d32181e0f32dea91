/*
 * Writes the starting values of a new section straight into its record, with one overload per
 * record type. The overloads turn on calculation switches and, except for the two column types,
 * copy layer thicknesses from the input defaults by thickness kind. Fields not written here keep
 * what they held. The girder overload reads the record's name, so the name has to be stored before
 * the call.
 */
#include "lists/new_sections.h"

namespace mirn {

namespace {
// Thickness kinds of the input defaults.
constexpr int kFootingKind = 0, kGirderKind = 1, kMatSlabKind = 2, kSlabKind = 3, kWallKind = 4;
}  // namespace

void ApplyNewSectionDefaults(TFootingSecRec& r, const TInputDefaultsRec& d) {
  using R = TFootingSecRec;
  r.Set<std::uint8_t, R::kCalcConcrete>(1);
  r.Set<std::uint8_t, R::kCalcFormwork>(1);
  r.Set<std::uint8_t, R::kCalcSoil>(1);
  r.Set<float, R::kBlindingThick>(d.BlindingThick(kFootingKind));
  r.Set<float, R::kGravelThick>(d.GravelThick(kFootingKind));
  r.Set<float, R::kRubbleThick>(d.RubbleThick());
}

void ApplyNewSectionDefaults(TColumnSecRec& r) {
  r.Set<std::uint8_t, TColumnSecRec::kCalcConcrete>(1);
  r.Set<std::uint8_t, TColumnSecRec::kCalcFormwork>(1);
}

void ApplyNewSectionDefaults(TBaseColumnSecRec& r) {
  r.Set<std::uint8_t, TBaseColumnSecRec::kCalcConcrete>(1);
  r.Set<std::uint8_t, TBaseColumnSecRec::kCalcFormwork>(1);
}

void ApplyNewSectionDefaults(TGirderSecRec& r, const TInputDefaultsRec& d) {
  using R = TGirderSecRec;
  const std::string name = r.RawName();
  // The empty test guards name[0]. "FG1" and "fg1" turn soil on; "G1" or an empty name sets it to
  // 0.
  const bool foundation = !name.empty() && (name[0] == 'F' || name[0] == 'f');
  r.Set<std::uint8_t, R::kCalcConcrete>(1);
  r.Set<std::uint8_t, R::kCalcFormwork>(1);
  r.Set<std::uint8_t, R::kCalcSoil>(foundation ? 1 : 0);
  r.Set<float, R::kBlindingThick>(d.BlindingThick(kGirderKind));
  r.Set<float, R::kGravelThick>(d.GravelThick(kGirderKind));
}

void ApplyNewSectionDefaults(TSlabSecRec& r, TSlabVoidRec& v, bool matSlab, const TInputDefaultsRec& d) {
  using R = TSlabSecRec;
  const int kind = matSlab ? kMatSlabKind : kSlabKind;
  r.Set<std::uint8_t, R::kCalcConcrete>(1);
  r.Set<std::uint8_t, R::kFlag421>(1);  // slab: formwork; mat slab: soil
  if (matSlab) {
    v.Set<std::uint8_t, TSlabVoidRec::kFlag0>(1);  // the mat slab's formwork
  } else {
    // The slab's soil switch, since kFlag421 already serves as its formwork. The supplement `v`
    // isn't touched for a slab.
    r.Set<std::uint8_t, R::kFlag422>(1);
  }
  r.Set<float, R::kBlindingThick>(d.BlindingThick(kind));
  r.Set<float, R::kGravelThick>(d.GravelThick(kind));
  // Clears one byte per offset, both ends included. This relies on the switches lying together
  // between these two offsets; a field placed among them would be zeroed as well.
  for (std::size_t off = R::kMeshBars; off <= R::kRevBendLong; ++off) r.SetAt<std::uint8_t>(off, 0);
}

void ApplyNewSectionDefaults(TWallSecRec& r, const TInputDefaultsRec& d) {
  using R = TWallSecRec;
  r.Set<std::uint8_t, R::kCalcConcrete>(1);
  r.Set<std::uint8_t, R::kCalcFormwork>(1);
  r.Set<std::uint8_t, R::kCalcSoil>(1);
  r.Set<float, R::kBlindingThick>(d.BlindingThick(kWallKind));
  r.Set<float, R::kGravelThick>(d.GravelThick(kWallKind));
}

}  // namespace mirn
