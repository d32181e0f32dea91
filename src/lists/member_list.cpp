/*
 * Shows the section names of one kind in a grid and copies, deletes or prints the sections behind
 * them. A name's cell is computed from its list index, so a rectangle of cells selects sections by
 * index. Copying takes two calls: DesignateRange records the range and its floor, then CopyRange
 * appends to the floor current at that moment. Copying and deleting save the lists and then call
 * ShowMemberNames, which reads them again, so that order matters. Girders and both slab kinds have
 * a second list matched by index, which has to change along with the first.
 */
#include "lists/member_list.h"

#include <algorithm>

#include "core/program_state.h"
#include "lists/section_printouts.h"
#include "platform/dialogs.h"

namespace mirn {

namespace {

// Columns and girders have one list per floor, the other kinds a single list. The floor buttons,
// the print question and the print loop all branch on this.
bool PerFloor(int kind) { return kind == kKindColumn || kind == kKindGirder; }

// Appends the sections of `from` whose cells lie in the range to `to`, each
// by way of the edit copy.
template <typename R>
void CopyInRange(const std::vector<R>& from, std::vector<R>& to, R& edit, const MemberRange& r,
                 std::vector<int>* copied = nullptr) {
  // For footings, slabs and walls `from` and `to` are the same vector. Without the snapshot,
  // push_back could move the elements being read, and an appended section landing inside the range
  // would be copied again.
  const std::vector<R> source = from;  // the sections that existed before the copy
  for (std::size_t i = 0; i < source.size(); ++i) {
    const int n = static_cast<int>(i);
    // A range of column 1, rows 3 to 5 picks indexes 2 to 4: index 2 gives column 2 / 20 + 1 = 1
    // and row 2 % 20 + 1 = 3.
    if (!r.Contains(MemberListState::ColOf(n), MemberListState::RowOf(n))) continue;
    edit = source[i];
    to.push_back(edit);
    if (copied) copied->push_back(n);
  }
}

template <typename R>
void EraseInRange(std::vector<R>& list, const MemberRange& r, std::vector<int>* erased = nullptr) {
  // Runs from the end so that erasing a section doesn't shift the ones still to be tested. The
  // indexes in `erased` therefore come out in descending order, which DeleteRange relies on when
  // it erases the matching entries of a second list.
  for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
    if (!r.Contains(MemberListState::ColOf(i), MemberListState::RowOf(i))) continue;
    list.erase(list.begin() + i);
    if (erased) erased->push_back(i);
  }
}

}  // namespace

void MemberListState::FormShow() {
  // A kind outside the range from footing to wall falls back to footings, and the result is
  // written back to the shared menu state.
  const int kind = Menu.ListKind >= kKindFooting && Menu.ListKind <= kKindWall ? Menu.ListKind : kKindFooting;
  Menu.ListKind = kind;
  ShowMemberNames();
}

void MemberListState::TabChange(int kind) {
  Menu.ListKind = kind;
  // Columns have no list on floor 1, so the current floor moves to 2 before the lists are read.
  if (kind == kKindColumn && Program().CurrentFloor == 1) Program().CurrentFloor = 2;
  ShowMemberNames();
}

void MemberListState::ShowMemberNames() {
  ReadSectionLists(Menu.ListKind, Menu.Lists, ListMenuState::Context());
  ProgramState& p = Program();
  FloorButtonsEnabled = PerFloor(Menu.ListKind);
  if (FloorButtonsEnabled) {
    if (Menu.ListKind == kKindColumn && p.CurrentFloor == 1) p.CurrentFloor = 2;
    // CurrentFloor indexes FloorNames directly; a floor without a name entry shows as empty text.
    edfloorM = p.CurrentFloor >= 0 && p.CurrentFloor < static_cast<int>(p.FloorNames.size())
                   ? std::string(p.FloorNames[static_cast<std::size_t>(p.CurrentFloor)])
                   : std::string();
  } else {
    edfloorM = "全階";
  }
  const int n = Menu.SectionCount(Menu.ListKind);
  edRegNum = std::to_string(n);
  sgrMember.SetSize(kRows + 1, 31);
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) names.push_back(Menu.SectionNameAt(i));
  // The grid takes the first 300 names, which fill columns 1 to 15 (index 299 gives 299 / 20 + 1 =
  // 15). The count shown above and the duplicate test below still cover the whole list.
  for (int i = 0; i < std::min(n, kCells); ++i) sgrMember.Cell(ColOf(i), RowOf(i)) = names[static_cast<std::size_t>(i)];
  HasDuplicates = false;
  // Compares pairs of names and stops at the first match. The comparison is exact, and two empty
  // names count as duplicates too.
  for (std::size_t i = 0; i < names.size() && !HasDuplicates; ++i) {
    for (std::size_t j = i + 1; j < names.size(); ++j) {
      if (names[i] == names[j]) {
        HasDuplicates = true;
        break;
      }
    }
  }
}

void MemberListState::UpClick() {
  ProgramState& p = Program();
  // Steps past the top floor to floor 1. With FloorCount 5, a girder list goes from 5 to 1, while
  // a column list goes from 5 to 1 and is then moved on to 2.
  p.CurrentFloor = p.CurrentFloor >= p.FloorCount ? 1 : p.CurrentFloor + 1;
  if (Menu.ListKind == kKindColumn && p.CurrentFloor == 1) p.CurrentFloor = 2;
  ShowMemberNames();
}

void MemberListState::DownClick() {
  ProgramState& p = Program();
  p.CurrentFloor = p.CurrentFloor <= 1 ? p.FloorCount : p.CurrentFloor - 1;
  // Going down, a column list skips floor 1 by wrapping to the top: with FloorCount 5 it goes from
  // 2 to 5.
  if (Menu.ListKind == kKindColumn && p.CurrentFloor == 1) p.CurrentFloor = p.FloorCount;
  ShowMemberNames();
}

void MemberListState::DesignateRange(const MemberRange& r) {
  MemberSelection = r;
  // The source floor is kept here because the user may change floors before CopyRange, which takes
  // the floor current then as the destination. The initial 0 means that no range has been
  // designated.
  SourceFloor = Program().CurrentFloor;
}

void MemberListState::CopyRange() {
  ListMenuState& m = Menu;
  DestFloor = Program().CurrentFloor;
  ReadSectionLists(m.ListKind, m.Lists, ListMenuState::Context());
  if (SourceFloor == 0) return;  // no range designated
  SectionLists& L = m.Lists;
  L.EnsureFloors(std::max(DestFloor, 1));
  const MemberRange& r = MemberSelection;
  switch (m.ListKind) {
    case kKindFooting: CopyInRange(L.FootingList, L.FootingList, m.EditFooting, r); break;
    case kKindColumn:
      if (SourceFloor < 2) return;  // no column list on that floor
      CopyInRange(L.ColumnLists[SourceFloor], L.ColumnLists[DestFloor], m.EditColumn, r);
      break;
    case kKindGirder: {
      std::vector<int> copied;
      auto& names = L.NunoLists[SourceFloor];
      // The strip footing names run parallel to the girders by index. Padding the list to the
      // girder count makes sure that an index reported by CopyInRange has a name.
      names.resize(L.GirderLists[SourceFloor].size(), TNunoNameRec::Of(kNoStripFooting));
      const auto sourceNames = names;
      auto& destNames = L.NunoLists[DestFloor];
      // This has to come before the girders are appended. With 3 girders and 1 name on the
      // destination floor, the names are padded to 3, so the first copied girder and its name both
      // land at index 3.
      destNames.resize(L.GirderLists[DestFloor].size(), TNunoNameRec::Of(kNoStripFooting));
      CopyInRange(L.GirderLists[SourceFloor], L.GirderLists[DestFloor], m.EditGirder, r, &copied);
      for (int i : copied) {
        m.EditNunoName = sourceNames[static_cast<std::size_t>(i)];
        L.NunoLists[DestFloor].push_back(m.EditNunoName);
      }
      break;
    }
    case kKindMatSlab:
    case kKindSlab: {
      const bool mat = m.ListKind == kKindMatSlab;
      auto& secs = mat ? L.RPlateList : L.SlabList;
      auto& voids = mat ? L.RPlateVoidList : L.SlabVoidList;
      while (voids.size() < secs.size()) voids.push_back(TSlabVoidRec::NewSupplement(mat));
      // The supplements are read from this snapshot while copies are appended to the same list.
      const auto sourceVoids = voids;
      std::vector<int> copied;
      CopyInRange(secs, secs, m.EditSlabOf(m.ListKind), r, &copied);
      for (int i : copied) {
        m.EditSlabVoidOf(m.ListKind) = sourceVoids[static_cast<std::size_t>(i)];
        voids.push_back(m.EditSlabVoidOf(m.ListKind));
      }
      break;
    }
    case kKindWall: CopyInRange(L.WallList, L.WallList, m.EditWall, r); break;
    default: return;
  }
  // Saving has to come before ShowMemberNames, which reads the lists again and would otherwise not
  // see the copies.
  m.SaveKindLists(m.ListKind);
  ShowMemberNames();
}

// Deletes on the current floor, whatever floor was designated for copying. Unlike CopyRange it
// works on the lists already loaded, without reading them again first.
void MemberListState::DeleteRange(const MemberRange& r) {
  ListMenuState& m = Menu;
  MemberSelection = r;
  SectionLists& L = m.Lists;
  const int floor = std::max<int>(Program().CurrentFloor, 0);
  L.EnsureFloors(std::max(floor, 1));
  switch (m.ListKind) {
    case kKindFooting: EraseInRange(L.FootingList, r); break;
    case kKindColumn: EraseInRange(L.ColumnLists[floor], r); break;
    case kKindGirder: {
      std::vector<int> erased;
      // Brings the names to the girder count before erasing, so that each erased girder index is
      // valid in both lists.
      L.NunoLists[floor].resize(L.GirderLists[floor].size(), TNunoNameRec::Of(kNoStripFooting));
      EraseInRange(L.GirderLists[floor], r, &erased);
      // The indexes are descending, for example 4, 3, 2, so an erase leaves the positions of the
      // remaining ones unchanged.
      for (int i : erased) L.NunoLists[floor].erase(L.NunoLists[floor].begin() + i);
      break;
    }
    case kKindMatSlab:
    case kKindSlab: {
      const bool mat = m.ListKind == kKindMatSlab;
      auto& voids = mat ? L.RPlateVoidList : L.SlabVoidList;
      auto& secs = mat ? L.RPlateList : L.SlabList;
      voids.resize(secs.size(), TSlabVoidRec::NewSupplement(mat));
      std::vector<int> erased;
      EraseInRange(secs, r, &erased);
      for (int i : erased) voids.erase(voids.begin() + i);
      break;
    }
    case kKindWall: EraseInRange(L.WallList, r); break;
    default: return;
  }
  m.SaveKindLists(m.ListKind);
  ShowMemberNames();
}

std::string MemberListState::PrintQuestion(MemberPrint item) const {
  switch (item) {
    case MemberPrint::AllFull: return "全部位を全階印刷します！<全項目>";
    case MemberPrint::AllBasic: return "全部位を全階印刷します！<基本データのみ>";
    case MemberPrint::AllRebar: return "全部位を全階印刷します！<鉄筋のみ>";
    default: break;
  }
  // Entry 0 is a filler so that the kind number, 1 to 6, indexes the table directly.
  static const char* const kBase[7] = {"", "基礎のデータを印刷します。", "柱のデータを印刷します。",
                                       "梁のデータを印刷します。", "耐圧版のデータを印刷します。",
                                       "スラブのデータを印刷します。", "壁のデータを印刷します。"};
  const int k = Menu.ListKind;
  if (k < 1 || k > 6) return "";
  const std::string base = kBase[k];
  const char* suffix = "";
  switch (item) {
    case MemberPrint::KindFull:
    case MemberPrint::FloorFull: suffix = "（全項目）"; break;
    case MemberPrint::KindBasic:
    case MemberPrint::FloorBasic: suffix = "（基本データのみ）"; break;
    case MemberPrint::KindRebar:
    case MemberPrint::FloorRebar: suffix = "（鉄筋のみ）"; break;
    case MemberPrint::FloorAdded: suffix = "（追加部のみ）"; break;
    default: break;
  }
  const bool allFloors = item == MemberPrint::KindFull || item == MemberPrint::KindBasic || item == MemberPrint::KindRebar;
  if (PerFloor(k)) {
    // For columns and girders the question names the floors, for example 柱のデータを印刷します。（全階）（鉄筋のみ）
    // when the bars of the whole kind are printed.
    if (allFloors) return base + "（全階）" + suffix;
    const ProgramState& p = Program();
    const int f = p.CurrentFloor;
    const std::string name = f >= 0 && f < static_cast<int>(p.FloorNames.size())
                                 ? std::string(p.FloorNames[static_cast<std::size_t>(f)])
                                 : std::string();
    return base + "（" + name + "）" + suffix;
  }
  const std::string pad = k == kKindWall ? "　　　　　　　" : "　　　　　";
  if (k == kKindFooting) return base + pad + suffix;
  if (allFloors || item == MemberPrint::FloorFull) return base + pad + "（全項目）";
  if (item == MemberPrint::FloorAdded) return base + pad + suffix;
  return base;
}

void MemberListState::Print(MemberPrint item) {
  const std::string question = PrintQuestion(item);
  // An empty question means there is nothing to print for the shown kind, so the command ends
  // without a dialog.
  if (question.empty()) return;
  if (Dialogs().Ask(DialogKind::Warning, question, DialogButtons::OkCancel, false) != DialogResult::Ok) return;
  const bool allKinds = item == MemberPrint::AllFull || item == MemberPrint::AllBasic || item == MemberPrint::AllRebar;
  const bool allFloors = allKinds || item == MemberPrint::KindFull || item == MemberPrint::KindBasic ||
                         item == MemberPrint::KindRebar;
  bool basic = false, rebar = false, added = false;
  switch (item) {
    case MemberPrint::AllFull:
    case MemberPrint::KindFull:
    case MemberPrint::FloorFull: basic = rebar = added = true; break;
    case MemberPrint::AllBasic:
    case MemberPrint::KindBasic:
    case MemberPrint::FloorBasic: basic = true; break;
    case MemberPrint::AllRebar:
    case MemberPrint::KindRebar:
    case MemberPrint::FloorRebar: rebar = true; break;
    case MemberPrint::FloorAdded: added = true; break;
  }
  ProgramState& p = Program();
  // Prints one kind. Its lists are read here because an all-kinds run goes through kinds other
  // than the one loaded for the grid.
  auto printKind = [&](int kind) {
    ReadSectionLists(kind, Menu.Lists, ListMenuState::Context());
    std::vector<int> floors;
    if (!PerFloor(kind)) {
      // Kinds without floor lists are printed once, with 1 passed as the floor, and CurrentFloor
      // is left alone.
      floors = {1};
    } else if (allFloors) {
      // Columns start at floor 2: with FloorCount 4 they print floors 2 to 4, girders 1 to 4.
      for (int f = kind == kKindColumn ? 2 : 1; f <= p.FloorCount; ++f) floors.push_back(f);
    } else {
      floors = {p.CurrentFloor};
    }
    for (int f : floors) {
      if (PerFloor(kind)) p.CurrentFloor = f;
      // Mat slabs, slabs and walls have their bars in the basic table.
      if (basic || (rebar && kind >= kKindMatSlab)) PrintSectionBasic(Menu, f, kind);
      // Footings, columns and girders have a bar table of their own. A full print gives a girder
      // its basic and then its rebar table, while a slab gets the basic table once.
      if (rebar && kind <= kKindGirder) PrintSectionRebar(Menu, f, kind);
      if (added) PrintSectionAdd(Menu, f, kind);
    }
    Menu.ListKind = kind;
  };
  if (allKinds) {
    for (int kind = kKindFooting; kind <= kKindWall; ++kind) printKind(kind);
  } else {
    printKind(Menu.ListKind);
  }
}

void MemberListState::FormClose() { Menu.AfterMemberList(Menu.ListKind); }

}  // namespace mirn
