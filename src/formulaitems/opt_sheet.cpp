/*
 * Holds the entries of one kind in memory, edits a working copy of one of them and moves whole
 * records between memory and the work folder. CurrentEntry and its section image are the working
 * copy: LoadOptEntry fills them, StoreOptEntry puts them back, and EntryIndex tells which entry
 * they belong to. Entries point into shared section lists by position, so deleting a section
 * record renumbers links, also in entries of other kinds; those wait in relinked_ until
 * WriteOptFiles writes everything as one set. The commands at the end store a counted entry before
 * moving on or changing the kind.
 */
#include "formulaitems/opt_sheet.h"

#include <stdexcept>
#include <type_traits>

#include "core/program_state.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "specs/input_defaults.h"
#include "specs/record_files.h"

namespace mirn {

namespace {

// The raw images follow each other without separators, so a reader can find the records again only
// from the record size and a count kept elsewhere.
template <typename R>
void AppendRecords(Bytes& out, const std::vector<R>& list) {
  for (const R& r : list) out.insert(out.end(), r.Raw().begin(), r.Raw().end());
}

// Puts the int32 count in front that ReadSectionFile expects; an empty list still gives a file of
// four bytes, which reads back as no records.
template <typename R>
Bytes SectionFile(const std::vector<R>& list) {
  ByteWriter w;
  w.Write<std::int32_t>(static_cast<std::int32_t>(list.size()));
  Bytes out = w.Take();
  AppendRecords(out, list);
  return out;
}

// Names that are no name (SectionNameDamaged) are emptied, each named.
template <typename R>
void EmptyDamagedNames(std::vector<R>& list, const std::string& file, std::vector<std::string>& issues) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (EmptyDamagedName(list[i].Raw().data() + R::kName, R::kNameCap))
      issues.push_back("「" + file + "」の " + std::to_string(i + 1) + " 件目の名称が壊れているため、空にしました。");
  }
}

// "int32 count, then count records"; a file shorter than that is named.
template <typename R>
void ReadSectionFile(const std::string& folder, std::vector<R>& list, std::vector<std::string>& issues) {
  const std::string path = files::Join(folder, R::kFileName);
  // An absent section file is accepted silently and leaves the list as it was, whereas a file that
  // exists but can't be read throws.
  if (!files::FileExists(path)) return;
  auto data = files::ReadFile(path);
  if (!data) throw std::runtime_error(std::string("「") + R::kFileName + "」を読み込めません。");
  if (data->size() < 4) {
    issues.push_back(std::string("「") + R::kFileName + "」が途中で終わっています（記録数を読めません）。");
    return;
  }
  const auto count = bytes::Load<std::int32_t>(data->data());
  // The stream gets only the bytes after the count and adds its findings to issues, which
  // ReadOptFiles then uses to mark the file as damaged.
  RecordStream stream(R::kFileName, Bytes(data->begin() + 4, data->end()), &issues);
  stream.Read(count, list);
  EmptyDamagedNames(list, R::kFileName, issues);
}

// A section link counts only below this value.
constexpr std::int32_t kLinkLimit = 9000;

}  // namespace

OptSheet::OptSheet(std::string workPath) : workPath_(std::move(workPath)) {}

// A Kind outside 1..kOptKindCount counts as having no entries, so callers can compare against the
// result without checking Kind first. Slot 0 of EntryCounts belongs to no kind.
int OptSheet::OptEntryCount() const {
  if (Kind < 1 || Kind > kOptKindCount) return 0;
  return EntryCounts[static_cast<std::size_t>(Kind)];
}

void OptSheet::BeginNewEntry() {
  // An index equal to the count is what makes the entry new: IsNewEntry turns true and IsCounted
  // stays false until IncOptCount raises the count.
  EntryIndex = OptEntryCount();
  StairIndex = ParapetIndex = BalconyIndex = kNoSection;
}

// The first entry of a kind starts on a fixed floor, and later ones take floors, bar lengths and
// gas weld kind from the entry before. Rows are not touched here.
void OptSheet::SetNewOptDefaults() {
  TOptEntry& e = CurrentEntry;
  e.SetSectionIndex(kNoSection);
  e.SetSectionKind(kSectionNone);
  e.SetName("");
  e.SetMemberCount(1);
  e.SetMemo("");
  if (EntryIndex == 0) {
    const int floor = (Kind == 1 || Kind == 2 || Kind == 4) ? 1 : 2;
    e.SetFromFloor(floor);
    // The bounds check matters because the index follows the count, which can run ahead of Entries
    // while a counted entry is not yet stored. Without a stored predecessor the floors and lengths
    // keep their values.
    e.SetToFloor(floor);
  } else if (EntryIndex > 0 && static_cast<std::size_t>(EntryIndex - 1) < Entries.size()) {
    const TOptEntry& prev = Entries[static_cast<std::size_t>(EntryIndex - 1)];
    e.SetFromFloor(prev.FromFloor());
    e.SetToFloor(prev.ToFloor());
    e.SetAnchorLength(prev.AnchorLength());
    e.SetJointLength(prev.JointLength());
    e.SetExtraLength(prev.ExtraLength());
    e.SetGasWeldKind(prev.GasWeldKind());
    for (int n = 0; n < 3; ++n) e.SetNumeral(n, 0.0f);
  }
}

namespace {

// Overwrites the record at index or appends the image; returns its position.
template <typename R>
int PutSection(std::vector<R>& list, int index, const R& image) {
  // An index outside the list means that the record has no place yet, so it is appended. With
  // three records, index 1 overwrites the second one, while index 3 appends and returns 3.
  if (index >= 0 && static_cast<std::size_t>(index) < list.size()) {
    list[static_cast<std::size_t>(index)] = image;
    return index;
  }
  list.push_back(image);
  return static_cast<int>(list.size()) - 1;
}

}  // namespace

// Stores the section image first, because the entry must carry the final position of that record
// when it is copied into Entries. An entry without a section goes in with its link unchanged.
void OptSheet::StoreOptEntry() {
  // A record appended lands at the position the entry is given, so the link
  // always names the record stored.
  switch (CurrentEntry.SectionKind()) {
    case kSectionStair:
      StairIndex = PutSection(StairList, StairIndex, CurrentStair);
      CurrentEntry.SetSectionIndex(StairIndex);
      break;
    case kSectionParapet:
      ParapetIndex = PutSection(ParapetList, ParapetIndex, CurrentParapet);
      CurrentEntry.SetSectionIndex(ParapetIndex);
      break;
    case kSectionBalcony:
      BalconyIndex = PutSection(BalconyList, BalconyIndex, CurrentBalcony);
      CurrentEntry.SetSectionIndex(BalconyIndex);
      break;
    default:
      break;
  }
  // Entries is overwritten in place for an entry already stored and extended for one that was only
  // counted so far.
  if (EntryIndex >= 0 && static_cast<std::size_t>(EntryIndex) < Entries.size()) {
    Entries[static_cast<std::size_t>(EntryIndex)] = CurrentEntry;
  } else {
    Entries.push_back(CurrentEntry);
  }
}

// An index outside Entries leaves the working copy as it is. A link that points outside its list
// still loads the entry, but the section image and its index then keep their former contents.
void OptSheet::LoadOptEntry() {
  if (EntryIndex < 0 || static_cast<std::size_t>(EntryIndex) >= Entries.size()) return;
  const TOptEntry& e = Entries[static_cast<std::size_t>(EntryIndex)];
  const std::int32_t idx = e.SectionIndex();
  if (idx >= 0 && static_cast<std::size_t>(idx) < SectionListSize(e.SectionKind())) {
    const auto at = static_cast<std::size_t>(idx);
    switch (e.SectionKind()) {
      case kSectionStair:
        CurrentStair = StairList[at];
        StairIndex = idx;
        break;
      case kSectionParapet:
        CurrentParapet = ParapetList[at];
        ParapetIndex = idx;
        break;
      case kSectionBalcony:
        CurrentBalcony = BalconyList[at];
        BalconyIndex = idx;
        break;
      default:
        break;
    }
  }
  CurrentEntry = e;
}

// Clears the working copy only; the stored records stay. The section image survives when
// SilentInit is set or when the link is at or above kLinkLimit, and the section kind and link are
// not reset here.
void OptSheet::ClearOptEntry() {
  CurrentEntry.ClearRows();
  if (SilentInit || CurrentEntry.SectionIndex() >= kLinkLimit) return;
  switch (CurrentEntry.SectionKind()) {
    case kSectionStair:
      CurrentStair = TStepKindRec();
      break;
    case kSectionParapet:
      CurrentParapet = TParaKindRec();
      break;
    case kSectionBalcony:
      CurrentBalcony = TBalconyKindRec();
      break;
    default:
      break;
  }
}

// The order matters: storing first saves the rows that the clearing then wipes from the working
// copy. The callers here follow up with BeginNewEntry, which sets the index to the count.
void OptSheet::StoreAndAdvance() {
  StoreOptEntry();
  ClearOptEntry();
  ++EntryIndex;
}

// An unknown type has size 0, so a test of position against size fails for it and no list is
// touched.
std::size_t OptSheet::SectionListSize(int type) const {
  switch (type) {
    case kSectionStair:
      return StairList.size();
    case kSectionParapet:
      return ParapetList.size();
    case kSectionBalcony:
      return BalconyList.size();
    default:
      return 0;
  }
}

bool OptSheet::MayStay(const std::string& file) const { return damaged_.count(file) || keep_.count(file); }

void OptSheet::DeleteSectionRecord(int type, int pos) {
  const char* sectionFile = type == kSectionStair     ? TStepKindRec::kFileName
                            : type == kSectionParapet ? TParaKindRec::kFileName
                            : type == kSectionBalcony ? TBalconyKindRec::kFileName
                                                      : nullptr;
  if (!sectionFile) return;
  // The lists are shared: stair records by the stair kind, parapet and
  // balcony records by the three misc kinds.
  const std::vector<int> kinds = type == kSectionStair ? std::vector<int>{8} : std::vector<int>{9, 10, 11};
  std::map<int, std::vector<TOptEntry>> read;
  for (int k : kinds) {
    // Kinds already in relinked_ are skipped, since their copy in memory is newer than the file.
    // Reading can also mark an entry file as damaged, so it has to come before the MayStay checks
    // below.
    if (k != Kind && !relinked_.count(k)) ReadKindEntries(k, read[k], nullptr);
  }
  // A file of the pair read damaged may stay on disk as it is: the record
  // then keeps its place, so that every link names the same record in the
  // files whichever of them is written.
  bool mayStay = MayStay(sectionFile);
  for (int k : kinds) mayStay = mayStay || MayStay(OptEntryFileName(k));
  if (mayStay) return;

  // The position must lie inside the list; both callers test it against SectionListSize first.
  const auto at = static_cast<std::ptrdiff_t>(pos);
  if (type == kSectionStair) StairList.erase(StairList.begin() + at);
  if (type == kSectionParapet) ParapetList.erase(ParapetList.begin() + at);
  if (type == kSectionBalcony) BalconyList.erase(BalconyList.begin() + at);
  auto relink = [&](std::vector<TOptEntry>& list) {
    bool changed = false;
    for (TOptEntry& e : list) {
      const std::int32_t idx = e.SectionIndex();
      // Links above the gap move down by one: after deleting position 2, links 0, 1, 3, 4 become
      // 0, 1, 2, 3. Values from kLinkLimit up are no positions and must not be shifted.
      if (e.SectionKind() == type && idx > pos && idx < kLinkLimit) {
        e.SetSectionIndex(idx - 1);
        changed = true;
      }
    }
    return changed;
  };
  // The result is not needed here, because the entries of the current kind are offered for writing
  // every time.
  relink(Entries);
  for (int k : kinds) {
    if (k == Kind) continue;
    auto it = relinked_.find(k);
    if (it != relinked_.end()) {
      relink(it->second);
    } else if (relink(read[k])) {
      // Only kinds whose links really changed are kept, so WriteOptFiles leaves the entry files of
      // the others alone.
      relinked_.emplace(k, std::move(read[k]));
    }
  }
}

// Takes the entry out of Entries before its section record goes, so that the relinking runs over
// the remaining entries only. The count is left to DecOptCount, which EraseEntry calls next.
void OptSheet::RemoveOptEntry() {
  if (EntryIndex >= 0 && static_cast<std::size_t>(EntryIndex) < Entries.size()) {
    Entries.erase(Entries.begin() + EntryIndex);
  }
  const std::int32_t idx = CurrentEntry.SectionIndex();
  const int type = CurrentEntry.SectionKind();
  // kNoSection and links beyond the list own no record, so nothing is deleted for them.
  if (idx >= 0 && idx < kNoSection && static_cast<std::size_t>(idx) < SectionListSize(type)) {
    DeleteSectionRecord(type, idx);
  }
  ClearOptEntry();
}

// Only the entry right behind the counted ones can become counted: with a count of 3, index 3
// raises it to 4, while index 1 is counted already and gives false.
bool OptSheet::IncOptCount() {
  if (OptEntryCount() != EntryIndex || Kind < 1 || Kind > kOptKindCount) return false;
  EntryCounts[static_cast<std::size_t>(Kind)] = EntryIndex + 1;
  return true;
}

// The count must be above zero on entry; EraseEntry turns away an empty kind before it gets here.
void OptSheet::DecOptCount() {
  if (Kind < 1 || Kind > kOptKindCount) return;
  EntryCounts[static_cast<std::size_t>(Kind)] = OptEntryCount() - 1;
}

std::string DamagedSaveQuestion(const std::string& file) {
  return "「" + file + "」は壊れています。読み込めた内容で保存してよろしいですか？\r\n"
         "[いいえ]の場合、このファイルは保存しません。";
}

bool OptSheet::MayWrite(const std::string& file) {
  if (keep_.count(file)) return false;
  if (!damaged_.count(file)) return true;
  // The mark is dropped before the question, so each file is asked about once: a Yes makes it an
  // ordinary file and a No moves it to keep_, which is tested first on later writes.
  damaged_.erase(file);
  if (Dialogs().Ask(DialogKind::Confirmation, DamagedSaveQuestion(file), DialogButtons::YesNo, false) ==
      DialogResult::Yes) {
    return true;
  }
  keep_.insert(file);
  return false;
}

void OptSheet::WriteOptFiles() {
  FileSet set(workPath_);
  // The new counts are built in a copy, so a failing Commit leaves EntryCounts and relinked_ as
  // they were and a later write can try again.
  auto counts = EntryCounts;
  auto addEntries = [&](int kind, const std::vector<TOptEntry>& list) {
    const std::string name = OptEntryFileName(kind);
    if (!MayWrite(name)) {
      // The file kept as it is keeps its count.
      counts[static_cast<std::size_t>(kind)] = countsRead_[static_cast<std::size_t>(kind)];
      return;
    }
    Bytes entries;
    AppendRecords(entries, list);
    // The count comes from the list and not from EntryCounts, so count and file agree even when an
    // entry was counted but never stored: a count of 4 with three stored entries is written as 3.
    counts[static_cast<std::size_t>(kind)] = static_cast<std::int32_t>(list.size());
    set.Add(name, std::move(entries));
  };
  addEntries(Kind, Entries);
  for (const auto& [k, list] : relinked_) {
    if (k != Kind) addEntries(k, list);
  }
  // The counts file must come after all addEntries calls, because each of them settles the count
  // of its kind.
  if (MayWrite(kOptCountsFile)) {
    ByteWriter c;
    for (int k = 1; k <= kOptKindCount; ++k) c.Write<std::int32_t>(counts[static_cast<std::size_t>(k)]);
    set.Add(kOptCountsFile, c.Take());
  }
  if (MayWrite(TStepKindRec::kFileName)) set.Add(TStepKindRec::kFileName, SectionFile(StairList));
  if (MayWrite(TParaKindRec::kFileName)) set.Add(TParaKindRec::kFileName, SectionFile(ParapetList));
  if (MayWrite(TBalconyKindRec::kFileName)) set.Add(TBalconyKindRec::kFileName, SectionFile(BalconyList));
  set.Commit();
  EntryCounts = counts;
  relinked_.clear();
}

// Appends to out, so callers pass an empty list. A null issues suppresses the texts but not the
// damage mark, which DeleteSectionRecord relies on.
void OptSheet::ReadKindEntries(int kind, std::vector<TOptEntry>& out, std::vector<std::string>* issues) {
  const std::string name = OptEntryFileName(kind);
  const std::int32_t count = EntryCounts[static_cast<std::size_t>(kind)];
  const std::string path = files::Join(workPath_, name);
  if (!files::FileExists(path)) {
    // A missing entry file is normal for a kind without entries and is reported only when the
    // count promises some.
    if (count > 0 && issues) {
      issues->push_back("「" + name + "」がありません（" + std::to_string(count) + " 件の登録を読めません）。");
    }
    return;
  }
  auto data = files::ReadFile(path);
  if (!data) throw std::runtime_error("「" + name + "」を読み込めません。");
  // The findings go into a list of their own first, so the file can be marked as damaged even when
  // the caller wants no texts.
  std::vector<std::string> found;
  RecordStream stream(name, std::move(*data), &found);
  stream.Read(count, out);
  EmptyDamagedNames(out, name, found);
  if (!found.empty()) damaged_.insert(name);
  if (issues) issues->insert(issues->end(), found.begin(), found.end());
}

// Replaces the lists in memory, while damaged_ and keep_ live on, so a No given earlier still
// holds after reading again. EntryIndex is not touched.
std::vector<std::string> OptSheet::ReadOptFiles() {
  std::vector<std::string> issues;
  std::array<std::uint8_t, kOptCountsSize> raw{};
  // The int32 of kind k sits at byte 4 * (k - 1), so kind 3 starts at byte 8. If the file can't be
  // read, the counts in memory stay in force.
  for (int k = 1; k <= kOptKindCount; ++k) bytes::Store<std::int32_t>(raw.data() + 4 * (k - 1), EntryCounts[static_cast<std::size_t>(k)]);
  if (ReadFixedFile(files::Join(workPath_, kOptCountsFile), raw.data(), raw.size())) {
    for (int k = 1; k <= kOptKindCount; ++k) {
      EntryCounts[static_cast<std::size_t>(k)] = bytes::Load<std::int32_t>(raw.data() + 4 * (k - 1));
    }
  }
  // This copy must be taken before the count of Kind is adjusted to the records read, since a kept
  // entry file needs the count that belonged to it.
  countsRead_ = EntryCounts;
  Entries.clear();
  StairList.clear();
  ParapetList.clear();
  BalconyList.clear();
  relinked_.clear();
  ReadKindEntries(Kind, Entries, &issues);
  // The count follows the whole records read.
  EntryCounts[static_cast<std::size_t>(Kind)] = static_cast<std::int32_t>(Entries.size());
  auto sectionFile = [&](auto& list) {
    const std::size_t before = issues.size();
    ReadSectionFile(workPath_, list, issues);
    // Any text added while reading a section file counts as damage to that file, so MayWrite will
    // ask before replacing it.
    if (issues.size() > before) damaged_.insert(std::decay_t<decltype(list)>::value_type::kFileName);
  };
  sectionFile(StairList);
  sectionFile(ParapetList);
  sectionFile(BalconyList);
  return issues;
}

bool OptSheet::WriteOptFilesReporting() {
  try {
    WriteOptFiles();
    return true;
  } catch (const std::runtime_error& e) {
    Dialogs().Error(e.what(), false);
    return false;
  }
}

void OptSheet::ReadOptFilesReporting() {
  std::vector<std::string> issues;
  try {
    issues = ReadOptFiles();
  } catch (const std::runtime_error& e) {
    issues.push_back(e.what());
  }
  if (issues.empty()) return;
  std::string text;
  for (const std::string& i : issues) text += (text.empty() ? "" : "\r\n") + i;
  Dialogs().Error(text, false);
}

std::string OptSheet::OptCellText(int grid, int col, int row) {
  switch (ColumnOf(grid, col)) {
    case OptColumn::Kind:
      // Reading the cell has a side effect: a kind of 0 is set to 1 in CurrentEntry, so the record
      // agrees with what the grid shows.
      if (CurrentEntry.RowKind(grid, row) == 0) CurrentEntry.SetRowKind(grid, row, 1);
      return std::to_string(CurrentEntry.RowKind(grid, row));
    case OptColumn::BarName:
      return RebarText(CurrentEntry.BarKind(row), 0);
    case OptColumn::Formula:
      return CurrentEntry.Formula(grid, row);
    case OptColumn::Multiplier:
      return CurrentEntry.Multiplier(grid, row);
    case OptColumn::AnchorCount:
      return std::to_string(CurrentEntry.AnchorCount(row));
    case OptColumn::JointCount:
      return std::to_string(CurrentEntry.JointCount(row));
    case OptColumn::ExtraCount:
      return std::to_string(CurrentEntry.ExtraCount(row));
    case OptColumn::Memo:
      return CurrentEntry.RowMemo(grid, row);
    default:
      return {};
  }
}

// --- Commands ---------------------------------------------------------------

bool OptSheet::ChangeKind(int kind) {
  if (kind < 1 || kind > kOptKindCount) return false;
  if (IsCounted()) {
    StoreAndAdvance();
    BeginNewEntry();
  }
  // A kind whose files could not be written stays in use.
  if (!WriteOptFilesReporting()) return true;
  // Kind may change only after the write, because WriteOptFiles names the file for Entries by
  // Kind.
  Kind = kind;
  ReadOptFilesReporting();
  BeginNewEntry();
  return true;
}

bool OptSheet::NextEntry() {
  if (!IsCounted()) return false;
  StoreAndAdvance();
  BeginNewEntry();
  return true;
}

bool OptSheet::BackEntry() {
  if (EntryIndex <= 0) return false;
  // A new entry that was never counted is not stored; loading the previous one replaces it.
  if (IsCounted()) {
    StoreOptEntry();
    ClearOptEntry();
  }
  --EntryIndex;
  LoadOptEntry();
  return true;
}

bool OptSheet::ForeEntry() {
  // Moves only if another counted entry follows: with a count of 5, index 3 goes to 4, and index 4
  // gets the message.
  if (OptEntryCount() - 1 > EntryIndex) {
    StoreOptEntry();
    ClearOptEntry();
    ++EntryIndex;
    LoadOptEntry();
    return true;
  }
  Dialogs().Message(kNoFurtherEntryMessage);
  return false;
}

bool OptSheet::InitEntry(const std::string& nameText) {
  if (!SilentInit) {
    DialogResult answer =
        Dialogs().Ask(DialogKind::Warning, nameText + "値を初期化します", DialogButtons::OkCancel, false);
    if (answer != DialogResult::Ok) return false;
  }
  ClearOptEntry();
  return true;
}

bool OptSheet::EraseEntry(const std::string& nameText) {
  if (OptEntryCount() == 0) {
    Dialogs().Message(kNothingStoredMessage);
    return false;
  }
  // Catches both a new entry and one that was counted but has no stored record yet.
  if (EntryIndex == OptEntryCount() || static_cast<std::size_t>(EntryIndex) >= Entries.size()) {
    Dialogs().Message(kNothingToEraseMessage);
    return false;
  }
  if (!SilentErase) {
    DialogResult answer =
        Dialogs().Ask(DialogKind::Warning, nameText + " を抹消します", DialogButtons::OkCancel, false);
    if (answer != DialogResult::Ok) return false;
  }
  RemoveOptEntry();
  DecOptCount();
  // After erasing the last entry the index steps back: with three entries, erasing index 2 leaves
  // a count of 2 and index 1. Erasing in the middle keeps the index, which then shows the entry
  // that moved up.
  if (OptEntryCount() == EntryIndex && EntryIndex > 0) --EntryIndex;
  LoadOptEntry();
  return true;
}

// The items follow the order of Entries, so a list position can go straight to CopyEntry. A floor
// outside 1..kMaxFloors shows as an empty name.
std::optional<std::vector<std::string>> OptSheet::CopyItems() {
  if (!IsCounted()) {
    Dialogs().Message(kCopyBeforeNameMessage);
    return std::nullopt;
  }
  const ProgramState& st = Program();
  auto floorName = [&](int f) {
    return f >= 1 && f <= kMaxFloors ? st.FloorNames[static_cast<std::size_t>(f)] : std::string();
  };
  std::vector<std::string> items;
  for (const TOptEntry& e : Entries) {
    items.push_back(e.Name() + "(" + floorName(e.FromFloor()) + "～" + floorName(e.ToFloor()) + ")" + e.Memo());
  }
  return items;
}

bool OptSheet::CopyEntry(int position) {
  if (Dialogs().Ask(DialogKind::Warning, kCopyQuestion, DialogButtons::YesNo, false) != DialogResult::Yes) {
    return false;
  }
  const std::string keptName = CurrentEntry.Name();
  const int keptIndex = EntryIndex;
  if (position < 0 || static_cast<std::size_t>(position) >= Entries.size()) return false;
  const int ownType = CurrentEntry.SectionKind();
  const std::int32_t ownIndex = CurrentEntry.SectionIndex();
  // The place of this entry's own section record; without a valid link it is the end of the list,
  // where the next store appends.
  const int ownPos = ownIndex < kLinkLimit ? ownIndex : static_cast<int>(SectionListSize(ownType));
  // EntryIndex is moved to the source just for LoadOptEntry and put back at once, so the copied
  // contents are later stored under the entry in edit.
  EntryIndex = position;
  LoadOptEntry();
  EntryIndex = keptIndex;
  const int type = CurrentEntry.SectionKind();
  int* currentIndex[4] = {nullptr, &StairIndex, &ParapetIndex, &BalconyIndex};
  if (type == kSectionNone || CurrentEntry.SectionIndex() > kLinkLimit || type > kSectionBalcony || type < 0) {
    CurrentEntry.SetSectionKind(kSectionNone);
    CurrentEntry.SetSectionIndex(kNoSection);
    // The source has no section, so the record this entry owned would be left without an owner; it
    // is deleted and its image reset.
    if (ownType >= kSectionStair && ownType <= kSectionBalcony && ownPos >= 0 &&
        static_cast<std::size_t>(ownPos) < SectionListSize(ownType)) {
      DeleteSectionRecord(ownType, ownPos);
      if (ownType == kSectionStair) CurrentStair = TStepKindRec();
      if (ownType == kSectionParapet) CurrentParapet = TParaKindRec();
      if (ownType == kSectionBalcony) CurrentBalcony = TBalconyKindRec();
    }
  } else {
    *currentIndex[type] = type == ownType ? ownPos : static_cast<int>(SectionListSize(type));
    // The entry in edit links where its own copy of the record will be
    // stored, never the source's record: an erase before the store deletes
    // only what is this entry's.
    CurrentEntry.SetSectionIndex(*currentIndex[type]);
  }
  CurrentEntry.SetName(keptName);
  switch (CurrentEntry.SectionKind()) {
    case kSectionStair:
      CurrentStair.SetName(keptName);
      break;
    case kSectionParapet:
      CurrentParapet.SetName(keptName);
      break;
    case kSectionBalcony:
      CurrentBalcony.SetName(keptName);
      break;
    default:
      break;
  }
  return true;
}

bool OptSheet::StoreAndWrite() {
  if (IsCounted()) {
    StoreAndAdvance();
    BeginNewEntry();
  }
  return WriteOptFilesReporting();
}

bool OptSheet::StoreInPlaceAndWrite() {
  if (IsCounted()) StoreOptEntry();
  return WriteOptFilesReporting();
}

}  // namespace mirn
