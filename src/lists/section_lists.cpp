/*
 * Loads and saves the section lists of a work folder as flat files of fixed-size records, where
 * one counts record says how many records each list or floor owns. The floors of a list follow
 * each other in one file without separators, so a read takes the counts first and cuts the file by
 * them. A save rewrites the lists of one kind together with the counts in one FileSet. Strip
 * footing names run parallel to the girders and supplements to the slabs, and both reading and
 * saving fill up missing partners. Footing columns have no count of their own but are cut by the
 * column counts, so saving columns can rewrite them too.
 */
#include "lists/section_lists.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "specs/record_files.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/text.h"

namespace mirn {

namespace {

// The names are given by position, so their order must match the members of SectionFileNames.
const SectionFileNames kEditFiles = {
    "FootingLstNew.mrn", "ColumnLstNew.mrn", "GirderLstNew.mrn", "NunoLst.mrn",
    "RPlateLstNew.mrn",  "RPlateVoidLstNew.mrn", "SlabLstNew.mrn", "SlabVoidLstNew.mrn",
    "WallLstNew.mrn",    "BColumnLstNew.mrn", "SecNumLstNew.mrn",
};
// The strip footing names file is the same one as in the edit family, so saving edited girders
// replaces the names the input girders would read. KeepInputStripNames sets those aside first.
const SectionFileNames kInputFiles = {
    "FootingLstNew2.mrn", "ColumnLstNew2.mrn", "GirderLstNew2.mrn", "NunoLst.mrn",
    "RPlateLstNew2.mrn",  "RPlateVoidLstNew2.mrn", "SlabLstNew2.mrn", "SlabVoidLstNew2.mrn",
    "WallLstNew2.mrn",    "BColumnLstNew2.mrn", "SecNumLstNew2.mrn",
};

const char kEmptyNameTail[] =
    "番目に空文字の名称が登録されています。\r\n正しい名称を入力するか、データを抹消するかしてください。";

// Only tells the user: the callers go on and write the nameless record. Index 0 is shown as 1.
void ReportEmptyName(const std::string& what, std::size_t index) {
  Dialogs().Message(what + std::to_string(index + 1) + kEmptyNameTail);
}

// The raw bytes go out with no separator or length, so the record's layout in memory is the file's
// layout.
template <typename R>
void AppendRecord(Bytes& out, const R& r) {
  out.insert(out.end(), r.Raw().begin(), r.Raw().end());
}

// Damaged sections (SectionDamage), each named.
template <typename R>
void CheckNames(const std::vector<R>& list, const char* file, std::size_t& index, std::vector<std::string>& issues) {
  for (const R& r : list) {
    // Counted before the check and carried on by the caller from floor to floor, so the number is
    // the one-based place in the whole file: with 3 records on floor 2, the first of floor 3 is
    // number 4.
    ++index;
    if (const char* what = SectionDamage(r)) {
      issues.push_back(std::string("「") + file + "」の " + std::to_string(index) + " 件目の" + what + "が壊れています。");
    }
  }
}

// Walks the floors in the order the files hold them, columns from floor 2 and girders from floor
// 1. Another start or order would make the reported places wrong.
void ReportDamagedNames(int kind, const SectionLists& lists, int floors, const SectionFileNames& names,
                        std::vector<std::string>& issues) {
  std::size_t index = 0;
  switch (kind) {
    case kKindFooting: CheckNames(lists.FootingList, names.footing, index, issues); break;
    case kKindColumn:
      for (int f = 2; f <= floors; ++f) CheckNames(lists.ColumnLists[f], names.column, index, issues);
      break;
    case kKindGirder:
      for (int f = 1; f <= floors; ++f) CheckNames(lists.GirderLists[f], names.girder, index, issues);
      // The names are in a file of their own, so their places are counted from 1 again.
      index = 0;
      for (int f = 1; f <= floors; ++f) CheckNames(lists.NunoLists[f], names.nuno, index, issues);
      break;
    case kKindMatSlab:
      CheckNames(lists.RPlateList, names.matSlab, index, issues);
      index = 0;
      CheckNames(lists.RPlateVoidList, names.matSlabVoid, index, issues);
      break;
    case kKindSlab:
      CheckNames(lists.SlabList, names.slab, index, issues);
      index = 0;
      CheckNames(lists.SlabVoidList, names.slabVoid, index, issues);
      break;
    case kKindWall: CheckNames(lists.WallList, names.wall, index, issues); break;
    case kKindBaseColumn:
      for (int f = 2; f <= floors; ++f) CheckNames(lists.BaseColumnLists[f], names.baseColumn, index, issues);
      break;
    default: break;
  }
}

// Empties the floors' lists but keeps the outer vector's size, so lists[f] stays valid for every
// floor.
template <typename R>
void ClearFloors(std::vector<std::vector<R>>& lists, int first, int floors) {
  for (int f = first; f <= floors; ++f) lists[f].clear();
}

// The footing columns of a floor after its columns: for each column the
// first footing column of its name, else one derived from the column.
std::vector<TBaseColumnSecRec> BaseColumnsAfter(const std::vector<TColumnSecRec>& columns,
                                                const std::vector<TBaseColumnSecRec>& old) {
  // The result has the size and order of the columns, which is what lets the column counts cut the
  // footing-column file. With columns C1, C2 and old footing columns C2, C3 it holds a derived C1
  // and the old C2, while C3 is dropped. Two columns of one name both get a copy of the first
  // match.
  std::vector<TBaseColumnSecRec> out;
  for (const TColumnSecRec& c : columns) {
    const std::string raw = c.RawName();
    auto it = std::find_if(old.begin(), old.end(), [&](const TBaseColumnSecRec& b) { return b.RawName() == raw; });
    if (it != old.end()) {
      out.push_back(*it);
    } else {
      TBaseColumnSecRec b;
      DeriveBaseColumn(c, b);
      out.push_back(b);
    }
  }
  return out;
}

// The footing columns of floors 2..floors as their file holds them, read
// with the counts it was written with. Only the floors the window edits
// (2..basements + 2) are saved whole; the file may end after them.
void ReadBaseColumnFile(RecordStream& f, const TSectionCountsRec& counts, int floors, int basements,
                        std::vector<std::vector<TBaseColumnSecRec>>& lists) {
  for (int fl = 2; fl <= floors; ++fl) {
    // With one basement, floors 2 and 3 must be present and the file may end from floor 4 on.
    if (fl > basements + 2) f.SetShortIsNormal();
    f.Read(counts.Count(TSectionCountsRec::Columns(fl)), lists[fl]);
  }
}

// Builds the file for all floors from 2, including those above the edited ones, and normalizes the
// records in the caller's lists as it goes.
Bytes BaseColumnBytes(std::vector<std::vector<TBaseColumnSecRec>>& lists, const SectionListsContext& ctx,
                      bool reportEmpty) {
  Bytes out;
  for (int f = 2; f <= ctx.Floors(); ++f) {
    auto& list = lists[f];
    for (std::size_t i = 0; i < list.size(); ++i) {
      // The same range as floors 2..basements + 2: nameless records on higher floors are written
      // without a message.
      if (reportEmpty && list[i].NameEmpty() && f < ctx.basementCount + 3) {
        ReportEmptyName(CutToCp932Length(ctx.FloorName(f) + "基礎柱の", 18), i);
      }
      // Only the rows listed as used are normalized; the others are written as they are held.
      for (std::size_t row : TBaseColumnSecRec::kUsedRows) list[i].NormalizeRebarRows(row, 1);
      AppendRecord(out, list[i]);
    }
  }
  return out;
}

}  // namespace

// For the input family this gives the shared strip names file even when a kept copy exists. Reads
// of input sections go through InputSectionFiles, which makes that choice.
const SectionFileNames& SectionFilesOf(ListFamily family) {
  return family == ListFamily::Edit ? kEditFiles : kInputFiles;
}

SectionFileNames InputSectionFiles(const std::string& workPath) {
  // A copy, so that switching to the kept names leaves the constant table unchanged.
  SectionFileNames names = kInputFiles;
  if (files::FileExists(files::Join(workPath, kInputStripNamesFile))) names.nuno = kInputStripNamesFile;
  return names;
}

// Adds to the set a copy of the strip footing names the input girders still need, before a girder
// save replaces the shared file. It must run before the commit, as it compares with what is on
// disk; next is the content about to be written.
void KeepInputStripNames(FileSet& set, const std::string& workPath, const std::optional<Bytes>& next) {
  // The copy is made once. On later saves the shared file may already hold the edited girders'
  // names, which must not replace the kept ones.
  if (files::FileExists(files::Join(workPath, kInputStripNamesFile))) return;
  const std::optional<Bytes> now = files::ReadFile(files::Join(workPath, kInputFiles.nuno));
  // A missing file differs from any new content, even an empty one, so that case goes on below.
  if (now == next) return;
  // The input girders the files hold: counted, and whole records.
  ListFileReader in(workPath);
  TSectionCountsRec counts;
  ReadSectionCounts(in, kInputFiles.counts, counts);
  std::int64_t counted = 0;
  // Counts over all possible floors, since no context with the building's floor count is passed
  // in. A negative count adds nothing.
  for (int f = 1; f <= SectionListsContext::kMaxFloors; ++f) {
    counted += std::max(counts.Count(TSectionCountsRec::Girders(f)), 0);
  }
  const auto girders = files::ReadFile(files::Join(workPath, kInputFiles.girder));
  // The division drops a part record at the end: two and a half records count as 2.
  const std::int64_t held = girders ? static_cast<std::int64_t>(girders->size() / TGirderSecRec::kSize) : 0;
  // The smaller number is what a read can deliver: 5 counted with 3 held gives 3. At zero there
  // are no input girders whose names could be lost.
  const std::int64_t n = std::min(counted, held);
  if (n == 0) return;
  Bytes kept;
  if (now) {
    kept = *now;
  } else {
    // Without a names file the input girders read as having no strip footing. Writing that out for
    // each of them keeps it so once the shared file exists.
    const TNunoNameRec none = TNunoNameRec::Of(kNoStripFooting);
    for (std::int64_t i = 0; i < n; ++i) AppendRecord(kept, none);
  }
  set.Add(kInputStripNamesFile, std::move(kept));
}

// A floor count of 0 or less still gives 1, so girders keep floor 1 while loops starting at floor
// 2 do nothing.
int SectionListsContext::Floors() const { return std::clamp(floorCount, 1, kMaxFloors); }

std::string SectionListsContext::FloorName(int floor) const {
  // A floor without a name gives an empty string, and messages then start with the member's word
  // alone.
  if (floor >= 0 && static_cast<std::size_t>(floor) < floorNames.size()) return floorNames[floor];
  return {};
}

void SectionLists::EnsureFloors(int floorCount) {
  // The lists are indexed by floor number, so 3 floors need 4 slots and slot 0 stays unused. The
  // lists only grow, so floors above a smaller count keep their contents.
  const std::size_t n = static_cast<std::size_t>(std::max(floorCount, 1)) + 1;
  if (ColumnLists.size() < n) ColumnLists.resize(n);
  if (BaseColumnLists.size() < n) BaseColumnLists.resize(n);
  if (GirderLists.size() < n) GirderLists.resize(n);
  if (NunoLists.size() < n) NunoLists.resize(n);
}

// Writes the edit family only. The whole counts record goes out with every kind, so
// lists.SectionCounts must already hold the right counts of the kinds not being saved. The lists
// themselves are changed too: rows are normalized and missing partners added.
void SaveSectionLists(int kind, SectionLists& lists, const SectionListsContext& ctx) {
  const SectionFileNames& names = kEditFiles;
  const int floors = ctx.Floors();
  lists.EnsureFloors(floors);
  FileSet set(ctx.workPath);
  // Kept apart from the caller's lists until the commit is done, so an exception before that
  // leaves their footing columns as they were.
  std::optional<std::vector<std::vector<TBaseColumnSecRec>>> baseColumns;  // rewritten with the columns
  switch (kind) {
    case kKindFooting: {
      Bytes out;
      for (std::size_t i = 0; i < lists.FootingList.size(); ++i) {
        TFootingSecRec& r = lists.FootingList[i];
        if (r.NameEmpty()) ReportEmptyName("独立基礎の", i);
        r.NormalizeRebarRows();
        AppendRecord(out, r);
      }
      set.Add(names.footing, std::move(out));
      lists.SectionCounts.SetCount(TSectionCountsRec::kFootings, static_cast<std::int32_t>(lists.FootingList.size()));
      break;
    }
    case kKindColumn: {
      Bytes out;
      for (int f = 2; f <= floors; ++f) {
        auto& list = lists.ColumnLists[f];
        for (std::size_t i = 0; i < list.size(); ++i) {
          if (list[i].NameEmpty()) ReportEmptyName(CutToCp932Length(ctx.FloorName(f) + "柱の", 14), i);
          list[i].NormalizeRebarRows();
          AppendRecord(out, list[i]);
        }
        lists.SectionCounts.SetCount(TSectionCountsRec::Columns(f), static_cast<std::int32_t>(list.size()));
      }
      set.Add(names.column, std::move(out));
      // The footing columns are read with the column counts: when these
      // change, the footing-column file follows its columns by name.
      if (files::FileExists(files::Join(ctx.workPath, names.baseColumn))) {
        // The old counts must come from disk here, because the loop above has already put the new
        // ones in lists.SectionCounts. If floor 2 went from 3 columns to 4, cutting the old file
        // by 4 would take floor 3's first footing column into floor 2.
        ListFileReader in(ctx.workPath);
        in.SetCountsFile(names.counts);
        TSectionCountsRec written;
        ReadSectionCounts(in, names.counts, written);
        auto& bases = baseColumns.emplace(static_cast<std::size_t>(floors) + 1);
        if (auto file = in.Stream(names.baseColumn)) {
          ReadBaseColumnFile(*file, written, floors, ctx.basementCount, bases);
        }
        // The upper bound is also capped by the floor count, as bases has no slots beyond it.
        for (int f = 2; f <= std::min(ctx.basementCount + 2, floors); ++f) {
          bases[f] = BaseColumnsAfter(lists.ColumnLists[f], bases[f]);
        }
        // No messages for empty names: on the edited floors these names equal the columns' names,
        // which were reported above.
        set.Add(names.baseColumn, BaseColumnBytes(bases, ctx, false));
      }
      break;
    }
    case kKindGirder: {
      Bytes out, nuno;
      for (int f = 1; f <= floors; ++f) {
        auto& list = lists.GirderLists[f];
        for (std::size_t i = 0; i < list.size(); ++i) {
          if (list[i].NameEmpty()) ReportEmptyName(CutToCp932Length(ctx.FloorName(f) + "梁の", 14), i);
          list[i].NormalizeRebarRows();
          AppendRecord(out, list[i]);
        }
        lists.SectionCounts.SetCount(TSectionCountsRec::Girders(f), static_cast<std::int32_t>(list.size()));
        // The names file must hold one name per girder for the next read.
        auto& nn = lists.NunoLists[f];
        while (nn.size() < list.size()) nn.push_back(TNunoNameRec::Of(kNoStripFooting));
        // Writes as many names as there are girders. With 3 girders and 5 names the last two are
        // left out; otherwise every later floor's names would shift by two.
        for (std::size_t i = 0; i < list.size(); ++i) AppendRecord(nuno, nn[i]);
      }
      set.Add(names.girder, std::move(out));
      // Must come before nuno is moved into the set on the next line, since its content is
      // compared with the file on disk.
      KeepInputStripNames(set, ctx.workPath, nuno);
      set.Add(names.nuno, std::move(nuno));
      break;
    }
    case kKindMatSlab:
    case kKindSlab: {
      // Mat slabs and slabs share record types and steps; only the lists, file names, count and
      // new supplements differ.
      const bool mat = kind == kKindMatSlab;
      auto& secs = mat ? lists.RPlateList : lists.SlabList;
      auto& voids = mat ? lists.RPlateVoidList : lists.SlabVoidList;
      Bytes out, vout;
      for (std::size_t i = 0; i < secs.size(); ++i) {
        if (secs[i].NameEmpty()) ReportEmptyName(mat ? "耐圧版の" : "スラブの", i);
        secs[i].NormalizeRebarRows();
        AppendRecord(out, secs[i]);
      }
      // One supplement per section, so that the next read finds them paired.
      while (voids.size() < secs.size()) voids.push_back(TSlabVoidRec::NewSupplement(mat));
      // Goes by the number of sections, so surplus supplements are not written and the two files
      // stay paired by index.
      for (std::size_t i = 0; i < secs.size(); ++i) {
        voids[i].NormalizeRebarRows();
        AppendRecord(vout, voids[i]);
      }
      lists.SectionCounts.SetCount(mat ? TSectionCountsRec::kMatSlabs : TSectionCountsRec::kSlabs,
                            static_cast<std::int32_t>(secs.size()));
      set.Add(mat ? names.matSlab : names.slab, std::move(out));
      set.Add(mat ? names.matSlabVoid : names.slabVoid, std::move(vout));
      break;
    }
    case kKindWall: {
      Bytes out;
      for (std::size_t i = 0; i < lists.WallList.size(); ++i) {
        if (lists.WallList[i].NameEmpty()) ReportEmptyName("壁の", i);
        lists.WallList[i].NormalizeRebarRows();
        AppendRecord(out, lists.WallList[i]);
      }
      lists.SectionCounts.SetCount(TSectionCountsRec::kWalls, static_cast<std::int32_t>(lists.WallList.size()));
      set.Add(names.wall, std::move(out));
      break;
    }
    case kKindBaseColumn:
      // No count is set: the file is later read with the column counts, so each floor's list must
      // have as many entries as its columns.
      set.Add(names.baseColumn, BaseColumnBytes(lists.BaseColumnLists, ctx, true));
      break;
    default:
      break;
  }
  // Added for every kind, so that the counts are committed in the same set as the lists they
  // describe.
  set.Add(names.counts, Bytes(lists.SectionCounts.Raw().begin(), lists.SectionCounts.Raw().end()));
  set.Commit();
  if (baseColumns) lists.BaseColumnLists = std::move(*baseColumns);
}

void ReadSectionCounts(ListFileReader& in, const char* file, TSectionCountsRec& counts) {
  // Starting from a fresh record means a missing file leaves no counts from an earlier read.
  counts = TSectionCountsRec();
  if (auto data = in.Open(file)) {
    // A short file still gives the counts it holds, the rest keep their defaults, and the shortage
    // is reported. Bytes past the record's size are ignored without a message.
    std::size_t n = std::min(data->size(), TSectionCountsRec::kSize);
    std::copy_n(data->begin(), n, counts.Raw().begin());
    if (n < TSectionCountsRec::kSize) in.ReportShort(file, TSectionCountsRec::kSize, data->size());
  }
}

// The lists must already have a slot for each floor up to floors, as EnsureFloors provides. They
// are emptied first, so a file that cannot be opened leaves no old columns behind.
void ReadColumnLists(ListFileReader& in, const char* file, const TSectionCountsRec& counts, int floors,
                     std::vector<std::vector<TColumnSecRec>>& lists) {
  for (int fl = 2; fl <= floors; ++fl) lists[fl].clear();
  if (auto f = in.Stream(file)) {
    for (int fl = 2; fl <= floors; ++fl) f->Read(counts.Count(TSectionCountsRec::Columns(fl)), lists[fl]);
    // Checked after all floors are read: on failure every floor is dropped, not just the last one
    // read.
    if (!f->WholeRecords<TColumnSecRec>()) ClearFloors(lists, 2, floors);
  }
}

// Reads two files with the same girder counts, then evens out their lengths. A failure in one file
// does not clear the other's lists.
void ReadGirderLists(ListFileReader& in, const SectionFileNames& names, const TSectionCountsRec& counts,
                     int floors, std::vector<std::vector<TGirderSecRec>>& girders,
                     std::vector<std::vector<TNunoNameRec>>& nunos) {
  for (int fl = 1; fl <= floors; ++fl) {
    girders[fl].clear();
    nunos[fl].clear();
  }
  if (auto f = in.Stream(names.girder)) {
    for (int fl = 1; fl <= floors; ++fl) f->Read(counts.Count(TSectionCountsRec::Girders(fl)), girders[fl]);
    if (!f->WholeRecords<TGirderSecRec>()) ClearFloors(girders, 1, floors);
  }
  if (auto f = in.Stream(names.nuno)) {
    for (int fl = 1; fl <= floors; ++fl) f->Read(counts.Count(TSectionCountsRec::Girders(fl)), nunos[fl]);
    // Names dropped here are replaced by the loop below, so the girders stay usable without a
    // strip footing.
    if (!f->WholeRecords<TNunoNameRec>()) ClearFloors(nunos, 1, floors);
  }
  // One name per girder read (never more than counted), so that the names
  // run parallel to the girders: names the file does not hold are "なし".
  for (int fl = 1; fl <= floors; ++fl) {
    if (nunos[fl].size() < girders[fl].size()) nunos[fl].resize(girders[fl].size(), TNunoNameRec::Of(kNoStripFooting));
  }
}

// Replaces the lists of one kind, but the whole counts record. Counts changed in memory for other
// kinds and not yet saved are lost, while their lists stay as they were.
std::vector<std::string> ReadSectionLists(int kind, SectionLists& lists, const SectionListsContext& ctx,
                                          ListFamily family) {
  const SectionFileNames names = family == ListFamily::Input ? InputSectionFiles(ctx.workPath) : kEditFiles;
  const int floors = ctx.Floors();
  lists.EnsureFloors(floors);
  ListFileReader in(ctx.workPath);
  in.SetCountsFile(names.counts);

  ReadSectionCounts(in, names.counts, lists.SectionCounts);
  auto count = [&](int index) { return lists.SectionCounts.Count(index); };

  switch (kind) {
    case kKindFooting:
      ReadSectionList(in, names.footing, count(TSectionCountsRec::kFootings), lists.FootingList);
      break;
    case kKindColumn:
      ReadColumnLists(in, names.column, lists.SectionCounts, floors, lists.ColumnLists);
      break;
    case kKindGirder:
      ReadGirderLists(in, names, lists.SectionCounts, floors, lists.GirderLists, lists.NunoLists);
      break;
    case kKindMatSlab:
    case kKindSlab: {
      const bool mat = kind == kKindMatSlab;
      auto& secs = mat ? lists.RPlateList : lists.SlabList;
      auto& voids = mat ? lists.RPlateVoidList : lists.SlabVoidList;
      // One count serves both files, as sections and supplements are paired by index.
      const int n = count(mat ? TSectionCountsRec::kMatSlabs : TSectionCountsRec::kSlabs);
      ReadSectionList(in, mat ? names.matSlab : names.slab, n, secs);
      ReadSectionList(in, mat ? names.matSlabVoid : names.slabVoid, n, voids);
      // Each section has its supplement: a missing one is a new section's.
      while (voids.size() < secs.size()) voids.push_back(TSlabVoidRec::NewSupplement(mat));
      break;
    }
    case kKindWall:
      ReadSectionList(in, names.wall, count(TSectionCountsRec::kWalls), lists.WallList);
      break;
    case kKindBaseColumn: {
      for (int fl = 2; fl <= floors; ++fl) lists.BaseColumnLists[fl].clear();
      // Becomes true only when the file does not exist. A file that exists but cannot be used
      // leaves empty lists with the flag false.
      lists.FootColCreated = false;
      if (!files::FileExists(files::Join(ctx.workPath, names.baseColumn))) {
        lists.FootColCreated = true;
        break;
      }
      if (auto f = in.Stream(names.baseColumn)) {
        ReadBaseColumnFile(*f, lists.SectionCounts, floors, ctx.basementCount, lists.BaseColumnLists);
        if (!f->WholeRecords<TBaseColumnSecRec>()) ClearFloors(lists.BaseColumnLists, 2, floors);
      }
      break;
    }
    default:
      break;
  }
  std::vector<std::string> issues = in.Issues();
  // Runs after the lists are complete, so the reader's own messages come first and the damaged
  // records after them.
  ReportDamagedNames(kind, lists, floors, names, issues);
  return issues;
}

std::vector<std::string> ReadAllSectionLists(SectionLists& lists, const SectionListsContext& ctx,
                                             ListFamily family) {
  std::vector<std::string> issues;
  // Relies on the kinds being consecutive numbers from footing to footing column; a kind numbered
  // outside that range would not be read.
  for (int kind = kKindFooting; kind <= kKindBaseColumn; ++kind) {
    auto more = ReadSectionLists(kind, lists, ctx, family);
    for (auto& m : more) {
      // Every pass reads the counts file again, so one fault there would otherwise be listed once
      // per kind.
      if (std::find(issues.begin(), issues.end(), m) == issues.end()) issues.push_back(m);
    }
  }
  return issues;
}

// Reads into lists of its own, leaving the caller's untouched, and drops the read's messages. The
// names come in order of first appearance from floor 1 up, each once.
std::vector<std::string> LoadWallGirderNames(const SectionListsContext& ctx) {
  SectionLists lists;
  ReadSectionLists(kKindGirder, lists, ctx);
  std::vector<std::string> names;
  for (int f = 1; f <= ctx.Floors(); ++f) {
    for (const TGirderSecRec& g : lists.GirderLists[f]) {
      std::string n = FromCp932(g.RawName());
      if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
    }
  }
  return names;
}

// Footing columns --------------------------------------------------------

void DeriveBaseColumn(const TColumnSecRec& c, TBaseColumnSecRec& b) {
  // Name, shape and the five sizes (bytes 0..31).
  std::memcpy(b.Raw().data(), c.data(), 32);
  // Stands for the rows a footing column does not take from its column. They are set explicitly
  // because b may be a record in edit that still holds earlier values.
  const TRebarEntryRec empty;
  // The column's row numbers index both records, so the two types must keep the same row
  // numbering.
  b.SetRebar(TColumnSecRec::kMainA, c.Rebar(TColumnSecRec::kMainA));
  b.SetRebar(TColumnSecRec::kMainB, c.Rebar(TColumnSecRec::kMainB));
  b.SetRebar(TColumnSecRec::kFootReinf, empty);
  b.SetRebar(TColumnSecRec::kHeadReinf, empty);
  b.SetRebar(TColumnSecRec::kCHoop, empty);
  // The column's base hoop becomes the footing column's hoop in another row, and the base hoop row
  // itself is emptied below.
  b.SetRebar(TColumnSecRec::kGHoop, c.Rebar(TColumnSecRec::kBaseHoop));
  b.SetRebar(TColumnSecRec::kDiagonal, empty);
  // A nonzero NoBaseTies empties both tie rows, whatever the column has entered there.
  const bool ties = c.NoBaseTies() == 0;
  b.SetRebar(TColumnSecRec::kTieX, ties ? c.Rebar(TColumnSecRec::kTieX) : empty);
  b.SetRebar(TColumnSecRec::kTieY, ties ? c.Rebar(TColumnSecRec::kTieY) : empty);
  b.SetRebar(TColumnSecRec::kBaseHoop, empty);
  b.Set<std::int32_t, TBaseColumnSecRec::kHoopShapes>(c.HoopShapes());
  b.Set<std::uint8_t, TBaseColumnSecRec::kCalcConcrete>(c.CalcConcrete());
  b.Set<std::uint8_t, TBaseColumnSecRec::kCalcFormwork>(c.CalcFormwork());
  b.Set<std::int32_t, TBaseColumnSecRec::kFormworkKind>(c.FormworkKind());
  b.Set<std::int32_t, TBaseColumnSecRec::kConcreteKind>(c.ConcreteKind());
  b.SetBaseTopLevel(TBaseColumnSecRec::kNone);
  b.SetMainBarRise(TBaseColumnSecRec::kNone);
  b.ClearAdded();
}

// Reloads columns and footing columns from the files and matches them by name, in memory only. The
// columns are read first because the matching needs them.
std::vector<std::string> SyncBaseColumnLists(SectionLists& lists, const SectionListsContext& ctx) {
  auto issues = ReadSectionLists(kKindColumn, lists, ctx);
  for (auto& m : ReadSectionLists(kKindBaseColumn, lists, ctx)) issues.push_back(m);
  // With 1 basement and 5 floors this is floor 3; with 2 floors it is capped at 2, the last slot
  // the lists are sure to have.
  const int last = std::min(ctx.basementCount + 2, ctx.Floors());
  for (int f = 2; f <= last; ++f) {
    lists.BaseColumnLists[f] = BaseColumnsAfter(lists.ColumnLists[f], lists.BaseColumnLists[f]);
  }
  return issues;
}

// Reloads the column lists from the files, so column changes not yet saved are replaced. When the
// floor is out of range or has no column of that name, edit stays as it was.
std::vector<std::string> CopyColumnToBaseColumn(const std::string& name, int currentFloor,
                                                SectionLists& lists, const SectionListsContext& ctx,
                                                TBaseColumnSecRec& edit) {
  auto issues = ReadSectionLists(kKindColumn, lists, ctx);
  if (currentFloor >= 0 && static_cast<std::size_t>(currentFloor) < lists.ColumnLists.size()) {
    for (const TColumnSecRec& c : lists.ColumnLists[currentFloor]) {
      // The name is converted to CP932 because the record's name is compared as stored bytes. The
      // first match on the floor is used.
      if (c.RawName() == ToCp932(name)) {
        DeriveBaseColumn(c, edit);
        break;
      }
    }
  }
  return issues;
}

}  // namespace mirn
