#pragma once
// The section lists of a project and their files. A list file is its records
// one after another, list by list (per-floor kinds floor by floor in
// ascending order); only the counts file says how many each list holds.
//
// Two families share the layouts: the lists the section-list window edits
// ("*LstNew.mrn") and the input lists that arrive with the project and that
// the calculation and the excavation engine read ("*LstNew2.mrn", read only).
// Both take the strip-footing names from "NunoLst.mrn", until the window or a
// merge first changes that file: the input lists keep the names they were
// read with in "NunoLstNew2.mrn" (see KeepInputStripNames).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lists/section_records.h"
#include "platform/file_set.h"
#include "specs/record_files.h"

namespace mirn {

enum class ListFamily { Edit, Input };

struct SectionFileNames {
  const char* footing;
  const char* column;
  const char* girder;
  const char* nuno;
  const char* matSlab;
  const char* matSlabVoid;
  const char* slab;
  const char* slabVoid;
  const char* wall;
  const char* baseColumn;
  const char* counts;
};
const SectionFileNames& SectionFilesOf(ListFamily family);

// The strip-footing names of the input lists once "NunoLst.mrn" follows the
// edited girder lists alone: "NunoLst.mrn"'s layout, paired by index with
// "GirderLstNew2.mrn".
inline constexpr const char* kInputStripNamesFile = "NunoLstNew2.mrn";

// The input family of a folder: its strip-footing names from
// "NunoLstNew2.mrn" when the folder holds it, else from "NunoLst.mrn".
SectionFileNames InputSectionFiles(const std::string& workPath);

// Before set replaces "NunoLst.mrn" of the folder by next (nullopt: removes
// it), adds to set "NunoLstNew2.mrn" with the names the input lists read
// now: the bytes of "NunoLst.mrn", or without it one "なし" per input girder.
// Nothing is added when the folder holds "NunoLstNew2.mrn" already, when
// next leaves "NunoLst.mrn" as it is, or when the input lists hold no girder.
void KeepInputStripNames(FileSet& set, const std::string& workPath, const std::optional<Bytes>& next);

// What the list routines need of the project.
struct SectionListsContext {
  std::string workPath;
  int floorCount = 1;
  std::vector<std::string> floorNames;  // index = floor number; may be short
  int basementCount = 0;

  std::string FloorName(int floor) const;
  // floorCount within 1..100, the floors the counts record can hold.
  int Floors() const;
  static constexpr int kMaxFloors = 100;
};

// The lists of every kind, as the section-list window holds them. Per-floor
// lists are indexed by floor number (0 and, for columns, 1 unused).
struct SectionLists {
  TSectionCountsRec SectionCounts;
  std::vector<TFootingSecRec> FootingList;
  std::vector<std::vector<TColumnSecRec>> ColumnLists;          // floors 2..FloorCount
  std::vector<std::vector<TBaseColumnSecRec>> BaseColumnLists;  // floors 2..FloorCount
  std::vector<std::vector<TGirderSecRec>> GirderLists;          // floors 1..FloorCount
  std::vector<std::vector<TNunoNameRec>> NunoLists;             // parallel to GirderLists
  std::vector<TSlabSecRec> RPlateList;
  std::vector<TSlabVoidRec> RPlateVoidList;  // parallel to RPlateList
  std::vector<TSlabSecRec> SlabList;
  std::vector<TSlabVoidRec> SlabVoidList;    // parallel to SlabList
  std::vector<TWallSecRec> WallList;
  // Set when the footing columns were read without "BColumnLstNew.mrn": the
  // window then tells the user they are made from the columns.
  bool FootColCreated = false;

  // Makes room for floors 0..floorCount in every per-floor list.
  void EnsureFloors(int floorCount);
};

// Writes the list files of one kind (1..7) from the lists, updates that
// kind's counts and writes the counts file. An unnamed section is reported
// through Dialogs() and written all the same. Saving the columns also
// rewrites an existing footing-column file (and the footing-column lists)
// so that each footing column of floors 2..basements + 2 stays with its
// column by name under the new counts. The files are written as one set:
// when any of them cannot be written none is replaced, and
// std::runtime_error names the file.
void SaveSectionLists(int kind, SectionLists& lists, const SectionListsContext& ctx);

// Reads the counts file, then replaces the lists of one kind by the records
// of its files. A missing file leaves its lists empty (missing strip-footing
// names read "なし"; missing supplements are new-section supplements). A file
// shorter than its counts yields only the records it holds whole; each such
// file is named in the returned texts. A footing-column file may end after
// floor basements + 2 (the window saves the lower floors only).
std::vector<std::string> ReadSectionLists(int kind, SectionLists& lists, const SectionListsContext& ctx,
                                          ListFamily family = ListFamily::Edit);

// Reads every kind of a family.
std::vector<std::string> ReadAllSectionLists(SectionLists& lists, const SectionListsContext& ctx,
                                             ListFamily family);

// Reading the lists of one kind, shared by ReadSectionLists and the plan's
// section loading. Each clears the lists it fills, then takes the counted
// records from the file when it exists.

// Rereads the counts file into counts; without it every count is 0.
void ReadSectionCounts(ListFileReader& in, const char* file, TSectionCountsRec& counts);

// One list of count records. A file that holds another layout's bytes
// (RecordStream::WholeRecords) is named and read as missing, as by every
// reader of a list file below.
template <typename R>
void ReadSectionList(ListFileReader& in, const char* file, std::int32_t count, std::vector<R>& list) {
  list.clear();
  if (auto f = in.Stream(file)) {
    f->Read(count, list);
    if (!f->template WholeRecords<R>()) list.clear();
  }
}

// The column lists of floors 2..floors, floor by floor.
void ReadColumnLists(ListFileReader& in, const char* file, const TSectionCountsRec& counts, int floors,
                     std::vector<std::vector<TColumnSecRec>>& lists);

// The girder lists of floors 1..floors and their strip-footing names. A girder
// whose name the names file does not hold (or every girder, without the
// file) gets the name "なし".
void ReadGirderLists(ListFileReader& in, const SectionFileNames& names, const TSectionCountsRec& counts,
                     int floors, std::vector<std::vector<TGirderSecRec>>& girders,
                     std::vector<std::vector<TNunoNameRec>>& nunos);

// The girder names of every floor of the edited lists, each once, in floor
// and list order: the wall girders the openings table offers.
std::vector<std::string> LoadWallGirderNames(const SectionListsContext& ctx);

// Footing columns ------------------------------------------------------

// Derives footing column b from column c: name, shape and sizes, main bars
// A and B, the column's ｷｿ柱ﾌｰﾌﾟ as the hoop row, the tie rows when the
// column's ties go into the base, hoop shapes, switches and kinds; the levels
// 9999.0 and no added quantities. Fields not named keep b's values.
void DeriveBaseColumn(const TColumnSecRec& c, TBaseColumnSecRec& b);

// Re-reads columns and footing columns and rebuilds the footing columns of
// floors 2..basements + 2 after the columns, name by name.
std::vector<std::string> SyncBaseColumnLists(SectionLists& lists, const SectionListsContext& ctx);

// Re-reads the columns and derives edit from the column of that name on the
// floor; edit is unchanged when none has it. The caller saves the footing
// columns first.
std::vector<std::string> CopyColumnToBaseColumn(const std::string& name, int currentFloor,
                                                SectionLists& lists, const SectionListsContext& ctx,
                                                TBaseColumnSecRec& edit);

}  // namespace mirn
