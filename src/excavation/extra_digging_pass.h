#pragma once
// The extra-digging pass of a calculation: mass-excavation shares of each
// element, removal of what a mass excavation swallows, and the widening of
// every member frame (or its earlier outline from the snapshot); the marks of
// a newly picked mass excavation; and the re-widening of chosen elements from
// their body outlines.
#include <string>
#include <vector>

#include "excavation/excavation_store.h"
#include "excavation/extra_digging_register.h"
#include "excavation/frame_widening.h"

namespace mirn {
class TFormula;
}

namespace mirn::excavation {

// Characters of an element's list of 総掘 sides (two digits a side).
constexpr std::size_t kMassEdgeListCap = 8;

constexpr std::int32_t kSwallowed = 100;

// The name up to its tag "<#" or ">#" (">#" when both occur); the whole name
// when it has none.
std::string BaseName(const std::string& name);
// The name of the 追加 or member an element belongs to: up to a tag or "*".
std::string OwnerName(const std::string& name);

// The number after the first `tag` of a name (its digits only), 0 when none:
// k of "総掘#k", "総掘#k*" or "<#k".
int NumberAfter(const std::string& name, const std::string& tag);

void ApplyExtraDigging(ExcavationGroup& g, RegisterGroup& reg, TFormula& formula, WideningReport& report);
void RedoExtraDigging(ExcavationGroup& g, RegisterGroup& reg, TFormula& formula, WideningReport& report);

// The frame member element e has when widened afresh from its body outline
// as RedoExtraDigging widens it, with the further pieces "*" of a frame
// split round a courtyard; empty without a body outline. The list is left
// as it was.
std::vector<TExcaElementRec> OwnFrame(ExcavationGroup& g, RegisterGroup& reg, TFormula& formula,
                                      const TExcaElementRec& e, WideningReport& report);

// Tags the elements inside the picked frame and lists their edges on its
// sides. Each side's element index and vertex name an edge of `pickedOn`,
// the list shown when the side was picked; the edge is found again on that
// member's outline in the list made since (the edge running the same way
// alongside it and nearest to it). The one-argument form: the sides were
// picked on the list itself.
void MarkMassExcaMembers(ExcavationGroup& g, const std::vector<TExcaElementRec>& pickedOn);
void MarkMassExcaMembers(ExcavationGroup& g);

// After the floor is made again for a new mass excavation: what the member
// walk does not build again comes back from the snapshot as it was,
// appended to the list (free frames and the other elements of part code 10
// and above, the further pieces "*" of a member cut by others), so that the
// new mass excavation alone takes its area out of them. Left out: what
// carries a mass tag or came from the floor below (back already) and the
// pieces of a member lying wholly inside the new mass excavation.
void RestoreUnbuiltRecords(ExcavationGroup& g);

}  // namespace mirn::excavation
