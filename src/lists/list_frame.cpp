// The frame of the section-list window: opening, the tabs, naming,
// registering, copying, stepping through sections and floors, re-input,
// erasing and closing. Lists are read when a tab is shown and written when
// it is left, before the member list opens and on closing.
#include <algorithm>
#include <stdexcept>

#include "core/program_state.h"
#include "lists/list_menu_state.h"
#include "lists/section_figures.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/guard.h"
#include "platform/text.h"
#include "specs/spec_files.h"

namespace mirn {

namespace {

// Kinds with a separate list for each floor; the others keep one list for the whole building, so
// for them a copy floor has no effect on which list is read.
bool PerFloor(int kind) { return kind == kKindColumn || kind == kKindGirder || kind == kKindBaseColumn; }
// Kinds for which floor 1 is ruled out; the floor rules below move them to floor 2.
bool ColumnLike(int kind) { return kind == kKindColumn || kind == kKindBaseColumn; }
// Base columns live on floors 2 to Basements() + 2: with one basement, floors 2 and 3.
int Basements() { return Program().ProjectHeader.Basements(); }

}  // namespace

// Reads every kind into a scratch SectionLists, so Lists stays untouched, and gathers each
// distinct problem text once. The outcome is SaveRefused, which SaveKindLists consults before it
// writes.
void ListMenuState::CheckListFiles() {
  SaveRefused = {};
  SectionLists read;
  std::vector<std::string> problems;
  std::array<bool, 8> damaged{};
  for (int kind = kKindFooting; kind <= kKindBaseColumn; ++kind) {
    for (const std::string& p : ReadSectionLists(kind, read, Context())) {
      damaged[static_cast<std::size_t>(kind)] = true;
      if (std::find(problems.begin(), problems.end(), p) == problems.end()) problems.push_back(p);
    }
  }
  // Counts no figure can hold are told; the figures leave them out.
  const std::vector<std::string> counts = FigureCountIssues(read, Context().Floors());
  if (!counts.empty()) {
    std::string text;
    for (const std::string& c : counts) text += (text.empty() ? "" : "\r\n") + c;
    Dialogs().Error(text, false);
  }
  if (problems.empty()) return;
  // Base columns are built from the columns, so damage in either holds back the saving of both.
  if (damaged[kKindColumn] || damaged[kKindBaseColumn]) damaged[kKindColumn] = damaged[kKindBaseColumn] = true;
  std::string text = "断面リストのファイルに異常があります。\r\n";
  for (const std::string& p : problems) text += p + "\r\n";
  text += "\r\n読み込めた内容で保存してよろしいですか？\r\n"
          "[いいえ]の場合、異常のあるリストは保存しません。";
  // Any answer but Yes, closing the dialog included, withholds the damaged kinds; undamaged kinds
  // are still saved.
  if (Dialogs().Ask(DialogKind::Confirmation, text, DialogButtons::YesNoDefaultNo, false) != DialogResult::Yes) {
    SaveRefused = damaged;
  }
}

// Kinds outside the range skip the SaveRefused test, which keeps the index inside the array. A
// failed write is shown and then dropped, so a tab change or closing goes on.
void ListMenuState::SaveKindLists(int kind) {
  if (kind >= kKindFooting && kind <= kKindBaseColumn && SaveRefused[static_cast<std::size_t>(kind)]) return;
  try {
    SaveSectionLists(kind, Lists, Context());
  } catch (const std::runtime_error& e) {
    Dialogs().Error(e.what());
  }
}

// Stores the edit copy only over a registered section. With 3 sections, index 2 is stored, but
// index 3 is the unregistered new one, which StoreEditRecord would append.
void ListMenuState::StoreRule() {
  if (RecordIndex < SectionCount(ListKind)) StoreEditRecord(RecordIndex, Program().CurrentFloor);
}

// One past the last record means a new section. Base columns come from the columns and are not
// added by hand, so they stop at the last existing one, or at 0 with a message when there is none.
void ListMenuState::NewSectionPosition() {
  RecordIndex = SectionCount(ListKind);
  if (ListKind == kKindBaseColumn) {
    RecordIndex -= 1;
    if (RecordIndex < 0) {
      RecordIndex = 0;
      Dialogs().Message("柱の入力がありません。柱の入力が終了後、基礎柱入力ができます。");
    }
  }
}

// Reads the footing list again from its file, so edits to footings must have been saved first, as
// TabChanging does. The leading "none" entry keeps the box from being empty. It leaves ListKind at
// girder, so call it for that tab.
void ListMenuState::StripFootingNames() {
  ListKind = kKindFooting;
  ReadSectionLists(kKindFooting, Lists, Context());
  cbNbase.Items = {kNoStripFooting};
  for (const TFootingSecRec& f : Lists.FootingList) cbNbase.Items.push_back(FromCp932(f.RawName()));
  cbNbaseEnabled = Program().CurrentFloor <= 1;
  ListKind = kKindGirder;
}

// Base columns are matched against the columns instead of merely being read; this is also where
// FootColCreated gets set.
void ListMenuState::ReadKindLists() {
  if (ListKind == kKindBaseColumn) {
    SyncBaseColumnLists();
  } else {
    ReadSectionLists(ListKind, Lists, Context());
  }
}

void ListMenuState::FormShow() {
  ProgramState& p = Program();
  // Concrete-type names longer than their field: the message naming the
  // file, then the window goes on as without it.
  if (ReadSpecTypeFile(p.WorkPath, SpecTypes) && !RunGuarded([this] { CheckConcreteTypeNames(SpecTypes); })) {
    SpecTypes = TSpecTypeRec();
  }
  // Settles SaveRefused before any list of this window can be written.
  CheckListFiles();
  FootColCreated = false;
  ListKind = p.CurrentKind;
  AddMemoShown = {};
  p.CurrentFloor = 1;
  if (ListKind <= 0 || ListKind > 7) ListKind = kKindFooting;
  // Sizing empties the cells, so it precedes the captions and the record. ListKind must already be
  // in range.
  SetListGridSizes();
  if (ListKind == kKindGirder) StripFootingNames();
  ReadKindLists();
  // Needs the final ListKind, and must come before the position is taken, because section counts
  // depend on CurrentFloor.
  NormaliseListFloor();
  SetListGridCaptions();
  NewSectionPosition();
  ShowSectionRecord(true);
  SetFocus(ListControl::NameBox);
  cbLstName.Caret = cbLstName.Text.size();
}

// Runs while ListKind still names the tab being left; the edit copy goes into Lists first, or the
// file would lack the last changes.
void ListMenuState::TabChanging() {
  StoreRule();
  SaveKindLists(ListKind);
}

// Second half of a tab switch, after TabChanging has saved the old tab. The cursors are reset with
// TabSwitching raised and ListKind still on the old kind; after that the steps follow the order of
// FormShow.
void ListMenuState::TabChange(int kind) {
  TabSwitching = 1;
  for (CellGrid* g : {&sgrSize, &sgrIron, &sgrSizeE, &sgrExtra}) g->Col = 1, g->Row = 1;
  for (int g = 1; g <= 3; ++g) sgrAdd[static_cast<std::size_t>(g)].Col = 3, sgrAdd[static_cast<std::size_t>(g)].Row = 1;
  TabSwitching = 0;
  ListKind = kind;
  if (ListKind == kKindGirder) StripFootingNames();
  ReadKindLists();
  NormaliseListFloor();
  SetListGridCaptions();
  NewSectionPosition();
  ShowSectionRecord(true);
  // FootColCreated was set by ReadKindLists above; it is cleared after the message so that one
  // creation is told once.
  if (ListKind == kKindBaseColumn && FootColCreated) {
    Dialogs().Message(
        "現在入力されている柱のデータを基本にして、基礎柱のデータを作成します。\r\n"
        "今後、柱データに変更があった場合、基礎柱では変更されません。\r\n"
        "ただし、柱の名称が追加された場合は基礎柱にも追加が行われます。");
    FootColCreated = false;
  }
  SetFocus(ListControl::NameBox);
  cbLstName.Caret = cbLstName.Text.size();
}

// Registers the typed name: the edit copy gets it, is stored at RecordIndex (appended if that is
// one past the end) and then receives the defaults for a new section.
void ListMenuState::NameKeyEnter() {
  NameDroppedDown = 0;
  const std::string text = cbLstName.Text;
  if (Trim(text).empty()) {
    cbLstName.Text.clear();
    cbLstName.Caret = 0;
    return;
  }
  const NameLookup found = FindSectionByName(text, Program().CurrentFloor);
  // Found and Refused both end here: a name taken by another section, or one with a wrong first
  // letter, is replaced by the prefix.
  if (found.result != NameLookup::None) {
    cbLstName.Text = KindPrefix();
    cbLstName.Caret = cbLstName.Text.size();
    return;
  }
  const std::string name = CutToCp932Length(text, 6);
  std::string shown = text;
  switch (ListKind) {
    case kKindFooting: EditFooting.SetName(name); break;
    case kKindColumn: EditColumn.SetName(name); break;
    case kKindBaseColumn: shown = EditBaseColumn.Name(); break;  // named after its column
    case kKindGirder:
      EditGirder.SetName(name);
      // A new girder starts with the first entry of the strip footing box.
      EditNunoName = TNunoNameRec::Of(cbNbase.Items.empty() ? kNoStripFooting : cbNbase.Items.front());
      cbNbaseIndex = 0;
      cbNbase.Text = EditNunoName.Name();
      break;
    case kKindMatSlab:
    case kKindSlab: {
      const bool mat = ListKind == kKindMatSlab;
      EditSlabOf(ListKind).SetName(name);
      shown = AsciiUpper(text);
      // The name decides the slab type: "vs12" becomes "VS12" and marks a void slab, "S12" a solid
      // one. The mark sits in a different byte for mat slabs and slabs.
      const bool isVoid = shown.rfind("VS", 0) == 0;
      EditSlabVoidOf(ListKind).SetAt<std::uint8_t>(mat ? TSlabVoidRec::kFlag1 : TSlabVoidRec::kFlag0, isVoid ? 1 : 0);
      edSection = mat ? (isVoid ? "ﾎﾞｲﾄﾞ耐圧版" : "耐圧版") : (isVoid ? "ﾎﾞｲﾄﾞスラブ" : "スラブ");
      ShowVoidRows(isVoid);
      break;
    }
    case kKindWall: EditWall.SetName(name); break;
    default: return;
  }
  cbLstName.Text = shown;
  cbLstName.Caret = shown.size();
  // Stored before the defaults are applied, so the list holds them only after the next store.
  // StoreRule will do that, since the section now counts as registered.
  StoreEditRecord(RecordIndex, Program().CurrentFloor);
  ApplyNewSectionDefaults();
  MoveDir = kMoveNext;
  SetFocus(ListControl::CopyBox);
}

void ListMenuState::NameChange(const std::string& chosen) {
  if (NameDroppedDown == 0) return;
  // Must precede the change of RecordIndex, or the edit copy would land on another section.
  StoreRule();
  const int kept = RecordIndex;
  RecordIndex = 10000;  // no section is skipped in the look-up
  const NameLookup found = FindSectionByName(chosen, Program().CurrentFloor);
  RecordIndex = found.result == NameLookup::Found ? found.index : kept;
  ShowSectionRecord(true);
  NameDroppedDown = 0;
}

// Fills the copy box with the sources on CopyFloor, where 0 means not chosen yet. Floor boxes list
// from the top: with 5 floors, floor 5 is index 0 and floor 1 is index 4.
void ListMenuState::CopyEnter() {
  const ProgramState& p = Program();
  if (CopyFloor == 0) CopyFloor = p.CurrentFloor;
  if (ColumnLike(ListKind) && CopyFloor == 1) CopyFloor = 2;
  cbCopyFlIndex = p.FloorCount - CopyFloor;
  cbCopy.Text.clear();
  cbCopy.Items.clear();
  const int keepFloor = p.CurrentFloor;
  const int count = SectionCountOnFloor(ListKind, PerFloor(ListKind) ? CopyFloor : keepFloor);
  // Names of CopyFloor: SectionNameAt reads CurrentFloor.
  Program().CurrentFloor = PerFloor(ListKind) ? CopyFloor : keepFloor;
  for (int i = 0; i < count; ++i) {
    const std::string name = SectionNameAt(i);
    // A section is no source for itself, but the same name on another floor is a different section
    // of a per-floor kind and stays listed.
    if (name == cbLstName.Text && CopyFloor == keepFloor) continue;
    cbCopy.Items.push_back(name);
  }
  // CurrentFloor is shared by the whole program, so the borrowed value is put back.
  Program().CurrentFloor = keepFloor;
  SetFocus(ListControl::CopyBox);
}

void ListMenuState::CopyFloorChange(int index) {
  const ProgramState& p = Program();
  const int floor = p.FloorCount - index;
  // A text naming no floor with lists of the kind keeps the floor.
  if (index < 0 || floor < 1 || floor > p.FloorCount || (ColumnLike(ListKind) && floor == 1)) return;
  CopyFloor = floor;
  cbCopyFlIndex = index;
  if (SectionCountOnFloor(ListKind, PerFloor(ListKind) ? CopyFloor : p.CurrentFloor) == 0) {
    Dialogs().Message("この階には登録データがありません");
  }
  SetFocus(ListControl::CopyBox);
}

// Enter in the copy box: blank text moves on to the size grid, a known name is copied over the
// section at RecordIndex, which keeps its own name.
void ListMenuState::CopyKeyEnter() {
  const std::string text = cbCopy.Text;
  if (Trim(text).empty()) {
    cbCopy.Text.clear();
    SizeGridEnter();  // the size grid takes the focus: its editor on (1, 1)
    return;
  }
  const int from = PerFloor(ListKind) ? CopyFloor : Program().CurrentFloor;
  const NameLookup found = FindSectionByName(text, from);
  if (found.result == NameLookup::None) {
    Dialogs().Message("該当する名称が登録されていません");
    cbCopy.Text.clear();
    return;
  }
  // The look-up has already shown its message.
  if (found.result == NameLookup::Refused) return;
  CheckSectionCopy(RecordIndex, found.index, from, false);
  ShowSectionRecord(false);
  SetFocus(ListControl::NextButton);
}

// Steps on from a registered section; from the last one it reaches the new position. With 3
// sections, index 2 leads to 3, and at 3 nothing happens until a name is entered.
void ListMenuState::NextClick() {
  const int count = SectionCount(ListKind);
  if (RecordIndex >= count) return;
  StoreEditRecord(RecordIndex, Program().CurrentFloor);
  if (ListKind == kKindBaseColumn && RecordIndex == count - 1) {
    Dialogs().Message("登録しました。基礎柱の入力はこれ以上先に進めません");
    return;
  }
  RecordIndex += 1;
  ShowSectionRecord(true);
  SetFocus(ListControl::NameBox);
  cbLstName.Caret = cbLstName.Text.size();
}

void ListMenuState::BackClick() {
  if (RecordIndex <= 0) return;
  // StoreRule, because Back also works from the new position, where a plain store would append a
  // section.
  StoreRule();
  RecordIndex -= 1;
  ShowSectionRecord(true);
}

void ListMenuState::ForeClick() {
  const int count = SectionCount(ListKind);
  if (RecordIndex > count - 1) return;
  StoreEditRecord(RecordIndex, Program().CurrentFloor);
  if (ListKind == kKindBaseColumn && RecordIndex == count - 1) {
    Dialogs().Message("基礎柱の入力はこれ以上先に進めません");
    return;
  }
  RecordIndex += 1;
  ShowSectionRecord(true);
}

namespace {

// Common end of a floor change: CurrentFloor must be set already, since the position is counted on
// it.
void AfterFloorChange(ListMenuState& s) {
  const ProgramState& p = Program();
  if (s.ListKind == kKindGirder) s.cbNbaseEnabled = p.CurrentFloor <= 1;
  s.cbLstFloorIndex = s.cbCopyFlIndex = p.FloorCount - p.CurrentFloor;
  s.CopyFloor = p.CurrentFloor;
  s.NewSectionPosition();
  s.ShowSectionRecord(true);
}

}  // namespace

// Steps down with wrap-around. The store comes first because it files the record under
// CurrentFloor. With one basement, base columns go from 2 to 3; columns go from 2 to the top.
void ListMenuState::DownClick() {
  StoreRule();
  ProgramState& p = Program();
  if (ListKind == kKindBaseColumn && p.CurrentFloor == 2) {
    p.CurrentFloor = Basements() + 2;
  } else if ((ListKind == kKindColumn && p.CurrentFloor == 2) || p.CurrentFloor <= 1) {
    p.CurrentFloor = p.FloorCount;
  } else {
    p.CurrentFloor -= 1;
  }
  AfterFloorChange(*this);
}

// FloorStepUp stores, moves and redraws but leaves CopyFloor alone, so it is brought along here.
void ListMenuState::UpClick(bool nbaseRule) {
  FloorStepUp();
  const ProgramState& p = Program();
  CopyFloor = p.CurrentFloor;
  cbCopyFlIndex = p.FloorCount - CopyFloor;
  if (nbaseRule && ListKind == kKindGirder) cbNbaseEnabled = p.CurrentFloor <= 1;
}

void ListMenuState::LstFloorChange(int index) {
  StoreRule();
  ProgramState& p = Program();
  // With 5 floors, index 1 gives floor 4. The inner max keeps the upper bound at 1 or more, as
  // std::clamp needs ordered bounds.
  p.CurrentFloor = std::clamp(p.FloorCount - index, 1, std::max<int>(p.FloorCount, 1));
  if (ColumnLike(ListKind) && p.CurrentFloor == 1) {
    Dialogs().Message("柱では基礎階は設定できません");
    p.CurrentFloor = 2;
  }
  if (ListKind == kKindBaseColumn && p.CurrentFloor > Basements() + 2) {
    Dialogs().Message("基礎柱の設定できません");
    p.CurrentFloor = 2;
  }
  AfterFloorChange(*this);
}

void ListMenuState::ReInputClick() {
  const std::string name = cbLstName.Text;
  if (Dialogs().Ask(DialogKind::Warning, edSection + " ( " + name + " ) の値を初期化します", DialogButtons::OkCancel,
                    false) != DialogResult::Ok) {
    return;
  }
  if (RecordIndex >= SectionCount(ListKind)) {
    // Nothing registered yet: only a name that name entry takes registers one.
    if (Trim(name).empty() || FindSectionByName(name, Program().CurrentFloor).result != NameLookup::None) return;
  }
  // Wipes the name too, which is why it was taken from the box beforehand.
  ClearEditRecord();
  const std::string cut = CutToCp932Length(name, 6);
  switch (ListKind) {
    case kKindFooting: EditFooting.SetName(cut); break;
    case kKindColumn: EditColumn.SetName(cut); break;
    case kKindBaseColumn: EditBaseColumn.SetName(cut); break;
    case kKindGirder: EditGirder.SetName(cut); break;
    case kKindMatSlab:
    case kKindSlab: EditSlabOf(ListKind).SetName(cut); break;
    case kKindWall: EditWall.SetName(cut); break;
    default: return;
  }
  // The name must be set by now, since a girder's earthwork switch depends on it. Storing
  // afterwards puts the defaults into the list at once.
  ApplyNewSectionDefaults();
  StoreEditRecord(RecordIndex, Program().CurrentFloor);
  ShowSectionRecord(true);
}

void ListMenuState::EraseClick() {
  const int count = SectionCount(ListKind);
  if (count == 0) {
    Dialogs().Message("登録データがありません");
    return;
  }
  if (RecordIndex >= count) {
    Dialogs().Message("抹消データがありません");
    return;
  }
  if (Dialogs().Ask(DialogKind::Warning, edSection + " ( " + cbLstName.Text + " ) を抹消します",
                    DialogButtons::OkCancel, false) != DialogResult::Ok) {
    return;
  }
  DeleteEditRecord();
  const int left = SectionCount(ListKind);
  // The index now points at the following section. After erasing the last of 3 it drops from 2 to
  // 1; an emptied list leaves 0, its new position.
  if (RecordIndex == left) RecordIndex = std::max(left - 1, 0);
  ShowSectionRecord(true);
  FillNameList();
}

void ListMenuState::BeforeMemberList() {
  StoreRule();
  SaveKindLists(ListKind);
  Program().CurrentKind = ListKind;
}

void ListMenuState::AfterMemberList(int kind) {
  ListKind = kind;
  ReadSectionLists(ListKind, Lists, Context());
  NormaliseListFloor();
  SetListGridCaptions();
  RecordIndex = SectionCount(ListKind);
  ShowSectionRecord(true);
}

void ListMenuState::FormClose() {
  StoreRule();
  SaveKindLists(ListKind);
  // Noted before ListKind is switched to base columns below, so the window reopens on the tab the
  // user left.
  Program().CurrentKind = ListKind;
  // Base columns are brought up to date only if their file exists, so closing does not start one.
  if (files::FileExists(Program().WorkPath + SectionFilesOf(ListFamily::Edit).baseColumn)) {
    SyncBaseColumnLists();
    ListKind = kKindBaseColumn;
    SaveKindLists(kKindBaseColumn);
  }
}

}  // namespace mirn
