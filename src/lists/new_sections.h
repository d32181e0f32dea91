#pragma once
// The values a new section starts from: its calculation switches on and its
// lower-layer thicknesses from the input defaults.
#include "lists/section_records.h"
#include "specs/input_defaults.h"

namespace mirn {

// Footing: concrete, formwork and soil on; blinding, gravel and rubble
// thicknesses of the footing.
void ApplyNewSectionDefaults(TFootingSecRec& r, const TInputDefaultsRec& d);
// Column and footing column: concrete and formwork on.
void ApplyNewSectionDefaults(TColumnSecRec& r);
void ApplyNewSectionDefaults(TBaseColumnSecRec& r);
// Girder: concrete and formwork on, soil only for a name beginning with F or
// f; the girder's thicknesses.
void ApplyNewSectionDefaults(TGirderSecRec& r, const TInputDefaultsRec& d);
// Mat slab (matSlab) or slab with its supplement: concrete and soil on, and
// formwork (the mat slab's in its supplement); the kind's thicknesses; mesh
// and bend switches off.
void ApplyNewSectionDefaults(TSlabSecRec& r, TSlabVoidRec& v, bool matSlab, const TInputDefaultsRec& d);
// Wall: all three switches on; the wall's thicknesses.
void ApplyNewSectionDefaults(TWallSecRec& r, const TInputDefaultsRec& d);

}  // namespace mirn
