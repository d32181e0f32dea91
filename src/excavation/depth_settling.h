#pragma once
// Settling of ground by depth among 総掘, 追加 and member frames. Ground
// under two or more 総掘 counts once, at the deepest bottom: a 総掘, or a
// part of one, under a shallower one counts below that one's bottom. A free
// frame (追加) deeper than a 総掘 over it keeps its part there, tagged
// "<#k" and counted below the 総掘's bottom; a shallower part is taken in.
// Ground a 総掘 or a member frame gives up (made shallower, narrower) goes
// back, deepest first, to the 追加 and member frames over it that lie deeper
// than what stands there now; the ground of a deleted 追加 or 総掘 goes back
// so to what it had cut or taken in.
#include <functional>
#include <vector>

#include "excavation/excavation_store.h"

namespace mirn::excavation {

// Ground under two or more mass excavations counts once, at the deepest
// bottom: a mass excavation, or the part of it, that lies under a shallower
// one counts only its depth below that one's bottom (belowexca). Element
// `added` is the mass excavation just made; the others were settled among
// themselves before. A mass excavation that must be split keeps its first
// part and gains the others as "*" elements at the end of the list; a part
// of the added one that adds nothing is dropped. False, nothing changed,
// when an outline could not be cut.
bool SettleMassOverlaps(ExcavationGroup& g, std::size_t added);

// Free frames of the total item 根切 under the mass excavation just made
// (element `mass`, number MassExcaCount + 1): the part of one deeper than its
// bottom stays, tagged "<#" + number, and counts only its depth below that
// bottom (belowexca); the part of a shallower one is left to the overlap pass,
// which takes it in. The parts kept under earlier mass excavations, carried
// in excaallpickup, come back to the list and are settled the same way.
// A frame that must be split keeps its first part and gains the others at
// the end of the list. False when an outline could not be cut.
bool KeepFramesUnderMass(ExcavationGroup& g, std::size_t mass);

// A free frame of 根切 (element `frame`) made after mass excavations over
// it: each part of it under shallower ones stays, tagged "<#" + the number
// of the one with the deepest bottom over it, and counts only its depth
// below that bottom (belowexca); a part under one as deep or deeper goes.
// The frame keeps its first part outside them and gains the others at the
// end of the list. Under no shallower one it is left as it is. False when
// an outline could not be cut.
bool KeepFrameUnderMasses(ExcavationGroup& g, std::size_t frame);

// Mass excavation `number` (each of its pieces) given the bottom `depth`:
// the ground it shares with the other mass excavations settled again as for
// a new one (each part counts below the deepest shallower bottom over it; a
// part under an earlier one as deep stays, counting nothing), and every
// tagged element under it, its outline kept, counted below the deepest
// bottom over it. Made shallower, the ground it no longer digs goes back to
// the 追加 drawn over it that lie deeper, as SettleRemadeGround gives it
// (only with `giveBack` and when the floor holds 追加 outlines). False,
// nothing changed, when an outline could not be cut.
bool SettleMassDepth(ExcavationGroup& g, int number, float depth, bool giveBack = true);

// The own frame of a member element (OwnFrame), empty when unknown.
using OwnFrameOf = std::function<std::vector<TExcaElementRec>(const TExcaElementRec&)>;

// The ground the member frames of `before` held that were made again since
// (narrower, or under a new 総掘) is settled by depth once more: deepest
// first, the 追加 outlines over it whose 追加 is still on the floor and,
// given `frameOf`, the own frames of the members over it (members under a
// 総掘 and ground under one left out) take it where nothing as deep stands
// now. A 追加's part under a shallower 総掘 counts below its bottom, tagged
// as KeepFrameUnderMasses tags it; the others are appended as "*" pieces of
// the 追加 or member. What is taken cuts the shallower elements under it.
// False when an outline could not be cut.
bool SettleRemadeGround(ExcavationGroup& g, const std::vector<TExcaElementRec>& before,
                           const OwnFrameOf& frameOf = {});

// D調整 gave the 追加 element `at` the depth `depth`: the kept outline of
// its 追加 takes it too, so that later give-backs count the 追加 as one
// drawn at that depth. Call before the element takes the depth.
void FollowExtraDepth(ExcavationGroup& g, std::size_t at, float depth);

// 削除 of the listed elements (indices). A member's element goes alone: a
// "*" piece is taken out, another kept with depth 0 and not counted. A 追加
// goes with its "*" pieces and the parts kept of it under 総掘, and its kept
// outline; a 総掘 with its pieces. The ground they held goes back by depth,
// as SettleRemadeGround gives it, to the 追加 over it, and, given `frameOf`,
// to the members they took in or made again under the 総掘 (their tags
// dropped, their frames made again from their bodies): the floor counts as
// if they had never been drawn. False, nothing changed, when an outline
// could not be cut.
bool DeleteListed(ExcavationGroup& g, const std::vector<std::size_t>& listed, const OwnFrameOf& frameOf = {});

// SettleRemadeGround after a new 総掘, `before` the floor before it: the
// member frames of `before` under no 総掘 then, made again since, take part
// in the settling too, at their depths then, so that their ground the 総掘
// does not cover stays dug as before (as "*" pieces of the member).
bool SettleGroundRoundMass(ExcavationGroup& g, const std::vector<TExcaElementRec>& before);

}  // namespace mirn::excavation
