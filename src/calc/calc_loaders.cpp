/*
 * Fills the run's store from the files of the work folder: spec tables, section lists, floor
 * plans, and the data that refers to them. LoadPlanData sizes the floor array, and
 * LoadCalcSectionLists fills the girder sections and the fittings, so both must run before
 * LoadComplexData, which resolves its records against them. SpecSelectorsValid judges what
 * LoadSpecTables stored. The loaders clear or replace their own part of the store first, so
 * nothing from an earlier run stays. Broken references and damaged sections fail the run.
 */
#include "calc/calc_loaders.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "calc/result_files.h"
#include "calc/section_lookups.h"
#include "excavation/plan_files.h"
#include "grid/grid_file.h"
#include "platform/files.h"
#include "specs/record_files.h"
#include "specs/spec_files.h"

namespace mirn::calc {

using excavation::TPlanLineRec;

std::string ExtraConcreteFileName(int floor) { return "ComplexMashiconGNew" + std::to_string(floor) + ".mrn"; }
std::string FixAllFileName(int floor) { return "FixAll" + std::to_string(floor) + ".mrn"; }

int MemberTypeRowOf(const TFootingSecRec& s) {
  return MemberTypeRow(s.Get<float, TFootingSecRec::kBlindingThick>());
}
int MemberTypeRowOf(const TGirderSecRec& s) {
  return MemberTypeRow(s.Get<float, TGirderSecRec::kBlindingThick>());
}
int MemberTypeRowOf(const TWallSecRec& s) {
  return MemberTypeRow(s.Get<float, TWallSecRec::kBlindingThick>());
}
int MemberTypeRowOf(const TSlabSecRec& s) {
  return MemberTypeRow(s.Get<float, TSlabSecRec::kBlindingThick>());
}

// Builds a footing column by copying byte ranges, as the two records share most offsets. Bytes
// that are not copied, such as 88 to 171, keep the value of a new record. A layout change in
// either record has to be carried over here by hand.
TBaseColumnSecRec CalcBaseColumnFromColumn(const TColumnSecRec& c) {
  TBaseColumnSecRec b;
  auto& dst = b.Raw();
  const auto& src = c.Raw();
  auto copy = [&](std::size_t to, std::size_t from, std::size_t n) {
    std::memcpy(dst.data() + to, src.data() + from, n);
  };
  copy(0, 0, 7);     // name
  copy(8, 8, 24);    // shape and sizes
  copy(32, 32, 28);  // main bars A
  copy(60, 60, 28);  // main bars B
  // The only block that changes place: bytes 284 to 311 of the column land at 172 to 199.
  copy(172, 284, 28);
  // The blocks at 228 and 256 are taken over only when the int32 at 312 is 0. With any other value
  // they stay as in a new record, while the int32 itself is copied below either way.
  if (c.Get<std::int32_t, 312>() == 0) {
    copy(228, 228, 28);
    copy(256, 256, 28);
  }
  copy(312, 312, 8);   // int32 at 312 and 316
  copy(320, 320, 2);   // switches
  copy(324, 324, 8);   // formwork and concrete kinds
  b.SetBaseTopLevel(TBaseColumnSecRec::kNone);
  b.SetMainBarRise(TBaseColumnSecRec::kNone);
  return b;
}

namespace {

std::optional<Bytes> ReadWorkFile(const CalcRun& run, const std::string& name) {
  const std::string path = run.WorkFile(name);
  if (!files::FileExists(path)) return std::nullopt;
  return files::ReadFile(path);
}

// Relies on Fail not returning, because the dereference below needs a value.
Bytes RequireWorkFile(CalcRun& run, const std::string& name) {
  auto data = ReadWorkFile(run, name);
  if (!data) run.Fail("「" + name + "」が読めません。計算を中止しました。");
  return *data;
}

}  // namespace

void LoadSpecTables(CalcRun& run) {
  CalcStore& st = run.Store;
  // All three parts are emptied before the first read, so the early return below leaves no values
  // from an earlier run.
  st.SpecType = TSpecTypeRec();
  st.SpecTables.Clear();
  st.FgHokyoSpecs = FgHokyoArray{};
  auto kikaku = ReadWorkFile(run, TSpecTables::kFileName);
  // An empty or cut file is taken as a missing one, and named.
  if (kikaku && kikaku->size() < TSpecTables::kBlock1Size + TSpecTables::kBlock2Size) {
    run.Warn(std::string("「") + TSpecTables::kFileName + "」が途中で終わっているため、読み込みませんでした。");
    // Dropping the buffer leads into the missing-file branch, so a cut file gives two warnings:
    // one that names it and the general one.
    kikaku.reset();
  }
  if (!kikaku) {
    run.Warn(run_text::kNoKikaku);
    return;
  }
  const Bytes type = RequireWorkFile(run, spec_files::kType);
  // Copies the shorter of file and record. A short file leaves the tail at its defaults, and bytes
  // past the record are ignored.
  std::copy_n(type.begin(), std::min(type.size(), TSpecTypeRec::kSize), st.SpecType.Raw().begin());
  try {
    CheckConcreteTypeNames(st.SpecType);
  } catch (const DamagedData& e) {
    run.Fail(std::string(e.what()) + "\r\n計算を中止しました。");
  }
  st.SpecTables.Load(std::move(*kikaku));
  const Bytes fg = RequireWorkFile(run, kFgHokyoCalcFile);
  // Tested once for the whole array, so the loop below can copy without a check per record.
  if (fg.size() < st.FgHokyoSpecs.size() * TSpecFgHokyoRec::kSize) {
    run.Fail(std::string("「") + kFgHokyoCalcFile + "」が途中で終わっています。計算を中止しました。");
  }
  for (std::size_t k = 0; k < st.FgHokyoSpecs.size(); ++k) {
    const std::size_t at = k * TSpecFgHokyoRec::kSize;
    std::memcpy(st.FgHokyoSpecs[k].Raw().data(), fg.data() + at, TSpecFgHokyoRec::kSize);
  }
}

bool SpecSelectorsValid(const CalcRun& run) {
  // footing, footing column, mat slab, foundation girder, column, girder,
  // slab on ground, slab, wall
  static constexpr int kOrder[9] = {0, 1, 5, 3, 2, 4, 6, 7, 8};
  // Floors past the record's capacity have no selectors and are not looked at. A floor count of 0
  // or less skips the loop and gives true.
  const int floors = std::min(run.In.FloorCount, TSpecTypeRec::kFloors);
  for (int f = 1; f <= floors; ++f) {
    for (int p : kOrder) {
      const std::int32_t v = run.Store.SpecType.SpecType(p, f);
      if (v < 0 || v > 4) return false;
    }
  }
  return true;
}

namespace {

// A negative count or a damaged section (SectionDamage) fails the run,
// naming the file.
void CheckSectionNames(CalcRun& run, const SectionLists& l, int floors) {
  const SectionFileNames names = InputSectionFiles(run.In.WorkPath);
  for (int i = 0; i < TSectionCountsRec::kEntries; ++i) {
    if (l.SectionCounts.Count(i) < 0) {
      run.Fail(DamagedData(std::to_string(i + 1) + " 番目の数が負です（" + std::to_string(l.SectionCounts.Count(i)) + "）。",
                           names.counts)
                   .what());
    }
  }
  // Records of one file are numbered on across its floors.
  auto check = [&](const auto& list, const char* file, std::size_t& index) {
    for (const auto& r : list) {
      // Counted before the test, so the message is 1-based. With three girders on floor 1, damage
      // in the second girder of floor 2 is reported as record 5.
      ++index;
      if (const char* what = SectionDamage(r))
        run.Fail(DamagedData(std::to_string(index) + " 件目の" + what + "が壊れています。", file).what());
    }
  };
  auto perFloor = [&](const auto& lists, int first, const char* file) {
    std::size_t i = 0;
    for (int f = first; f <= floors; ++f) check(lists[static_cast<std::size_t>(f)], file, i);
  };
  auto single = [&](const auto& list, const char* file) {
    std::size_t i = 0;
    check(list, file, i);
  };
  single(l.FootingList, names.footing);
  perFloor(l.ColumnLists, 2, names.column);
  perFloor(l.BaseColumnLists, 2, names.baseColumn);
  perFloor(l.GirderLists, 1, names.girder);
  single(l.RPlateList, names.matSlab);
  single(l.RPlateVoidList, names.matSlabVoid);
  single(l.SlabList, names.slab);
  single(l.SlabVoidList, names.slabVoid);
  single(l.WallList, names.wall);
  perFloor(l.NunoLists, 1, names.nuno);
}

}  // namespace

void LoadCalcSectionLists(CalcRun& run) {
  CalcStore& st = run.Store;
  SectionListsContext ctx;
  ctx.workPath = run.In.WorkPath;
  ctx.floorCount = std::max(1, run.In.FloorCount);
  ctx.floorNames.assign(run.In.FloorNames.begin(), run.In.FloorNames.end());
  ctx.basementCount = run.In.ProjectHeader.Basements();
  st.Sections = SectionLists();
  st.Sections.EnsureFloors(ctx.Floors());
  for (const auto& issue : ReadAllSectionLists(st.Sections, ctx, ListFamily::Input)) run.Warn(issue);
  // Has to come before the footing columns are derived, so that a damaged column stops the run
  // before its bytes are copied into a second list.
  CheckSectionNames(run, st.Sections, ctx.Floors());
  if (st.Sections.FootColCreated) {
    for (int f = 2; f <= ctx.Floors(); ++f) {
      auto& out = st.Sections.BaseColumnLists[static_cast<std::size_t>(f)];
      out.clear();
      for (const auto& c : st.Sections.ColumnLists[static_cast<std::size_t>(f)]) {
        out.push_back(CalcBaseColumnFromColumn(c));
      }
    }
  }

  OpeningFiles openings = ReadOpeningFiles(run.In.WorkPath);
  for (const auto& issue : openings.issues) run.Warn(issue);
  // Copied and not moved, because the loop below still reads openings.types.
  st.TategList = openings.types;
  st.FittingList.clear();
  for (std::size_t i = 0; i < openings.types.size(); ++i) {
    const TTateguRec& t = openings.types[i];
    TFittingRec fit;
    fit.Name = t.Name();
    fit.TypeCode = t.ShapeNo();
    for (int k = 0; k < 5; ++k) fit.Dims[static_cast<std::size_t>(k)] = t.Dim(k);
    // A missing wall-girder entry leaves the name empty.
    if (i < openings.wallGirders.size()) fit.WallGirderName = openings.wallGirders[i].Name();
    st.FittingList.push_back(std::move(fit));
  }
}

void LoadPlanData(CalcRun& run) {
  CalcStore& st = run.Store;
  const int floors = std::max(0, std::min(run.In.FloorCount, kMaxFloors));
  // One element more than there are floors, so that floor numbers from 1 can serve as indexes.
  // LoadComplexData later works out its number of floors from this size.
  st.Plans.assign(static_cast<std::size_t>(floors) + 1, FloorPlanData());
  for (int f = 1; f <= floors; ++f) {
    FloorPlanData& out = st.Plan(f);
    const std::string fszName = excavation::FszFileName(f);
    auto data = ReadWorkFile(run, fszName);
    if (!data) continue;
    // Grid sections within the grid editor's capacities.
    excavation::FszPlanLists plan = excavation::DecodeFszPlanLists(*data, grid::kEditorGridCapacity, fszName);
    out.PlanPointList = std::move(plan.PlanPoints);
    // The count has to be taken before the next line moves the vector away; the slab counts below
    // follow the same order.
    out.LineCount = static_cast<std::int32_t>(plan.SegmentCounts.size());
    out.SegmentCount = std::move(plan.SegmentCounts);
    out.PlanLineList = std::move(plan.Segments);
    for (TPlanLineRec& rec : out.PlanLineList) {
      // The tail from kCalcFields on is zeroed, so values stored there in the file cannot enter
      // this run.
      std::fill(rec.Raw().begin() + TPlanLineRec::kCalcFields, rec.Raw().end(), std::uint8_t{0});
    }
    out.SegmentWorkList.assign(out.PlanLineList.size(), TSegmentWorkRec());
    out.MatSlabCount = static_cast<std::int32_t>(plan.RPlates.size());
    out.MatSlabPlanList = std::move(plan.RPlates);
    out.SlabCount = static_cast<std::int32_t>(plan.Slabs.size());
    out.SlabPlanList = std::move(plan.Slabs);
    out.LineName = std::move(plan.GridLineNames);
  }
  for (int f = 1; f <= floors; ++f) {
    FloorPlanData& out = st.Plan(f);
    out.PlanRaList.assign(out.PlanPointList.size(), excavation::kNoLevel);
    if (auto ra = ReadWorkFile(run, excavation::FszRaFileName(f))) {
      // Four bytes per point; a broken last value is dropped. With 10 points and a 26-byte file,
      // 26 / 4 gives 6 values, and points 6 to 9 keep kNoLevel.
      const std::size_t n = std::min(out.PlanRaList.size(), ra->size() / 4);
      for (std::size_t i = 0; i < n; ++i) out.PlanRaList[i] = bytes::Load<float>(ra->data() + 4 * i);
    }
  }
}

namespace {

void LoadExtraConcrete(CalcRun& run, int f) {
  FloorPlanData& plan = run.Store.Plan(f);
  plan.ExtraConcreteList.clear();
  const std::string name = ExtraConcreteFileName(f);
  auto data = ReadWorkFile(run, name);
  if (!data) return;
  auto recs = DecodeCounted<TExtraConcreteRec>(*data, name);
  if (recs.cutShort) run.Warn("「" + name + "」が途中で終わっています。");
  const std::string floorName = run.In.FloorName(f);
  const auto lineTotal = static_cast<std::int64_t>(plan.PlanLineList.size());
  for (auto& rec : recs.records) {
    // Flat index of the first segment, and of the last one covered.
    std::int64_t flat = rec.FirstSegment();
    const std::int32_t line = rec.Line();
    // Starting from the total makes the range test below fail even when the first segment alone
    // would be in range.
    if (line > plan.LineCount) flat = lineTotal;  // beyond every line
    for (std::int32_t i = 0; i < line && i < plan.LineCount; ++i) flat += plan.SegmentCount[static_cast<std::size_t>(i)];
    // A segment count of 0 or less is taken as one segment, so last never falls before flat.
    const std::int64_t last = flat + std::max<std::int32_t>(rec.SegmentCount(), 1) - 1;
    if (flat < 0 || flat >= lineTotal || last >= lineTotal) run.Fail(run_text::kDataCheck);
    const auto& seg = plan.PlanLineList[static_cast<std::size_t>(flat)];
    const std::string girder = seg.GirderName();
    if (girder.empty()) {
      run.Warn(CutToCp932Length(std::string(run_text::kExtraConcreteCheck) + floorName, 48));
      continue;
    }
    const TGirderSecRec* sec = GirderSectionOf(run.Store, girder, f);
    if (!sec) {
      run.Warn(CutToCp932Length(std::string(run_text::kExtraConcreteCheck) + floorName, 48) + "（" + girder +
               "の断面がありません）");
      continue;
    }
    const float secLevel = sec->Get<float, TGirderSecRec::kTopLevel>();
    // The start level comes from the first segment and the end level from the last one covered;
    // segments between them have no say. A value above 9000 is taken as no level, and the
    // section's top level replaces it.
    float start = seg.BottomLevel1();
    float end = plan.PlanLineList[static_cast<std::size_t>(last)].BottomLevel2();
    if (start > 9000.0f) start = secLevel;
    if (end > 9000.0f) end = secLevel;
    const float mean = (start + end) / 2;
    float h = rec.AddedHeight() / 1000;
    const float w = rec.AddedWidth() / 1000;
    switch (rec.PositionCode()) {
      case TExtraConcreteRec::kTop:
      case TExtraConcreteRec::kTopSides:
        // The stored height is a level here, and the result is its distance from the mean level.
        // With a mean of -0.2 and a stored 100, |-0.2 - 0.1| gives 0.3.
        h = std::fabs(mean - h);
        break;
      case TExtraConcreteRec::kBottom:
      case TExtraConcreteRec::kBottomSides:
        // Measured from the mean level less the girder's depth. With a mean of -0.2, a depth of
        // 0.8 and a stored -1200, |-1.2 - (-1.0)| gives 0.2.
        h = std::fabs(h - (mean - sec->Get<float, TGirderSecRec::kDepthB>()));
        break;
      default:
        break;
    }
    if (h < 0) h = 0;
    // The list holds the scaled figures, so its readers must not divide by 1000 again.
    rec.SetAddedHeight(h);
    rec.SetAddedWidth(w);
    plan.ExtraConcreteList.push_back(rec);
  }
}

}  // namespace

void LoadComplexData(CalcRun& run) {
  CalcStore& st = run.Store;
  // With no plans loaded this is -1, and the floor loops do nothing.
  const int floors = static_cast<int>(st.Plans.size()) - 1;
  for (int f = 1; f <= floors; ++f) LoadExtraConcrete(run, f);

  st.FixedFittingList.clear();
  for (const auto& fit : st.FittingList) {
    TFixedFittingRec r;
    r.SetStrAt(TFixedFittingRec::kName, TFixedFittingRec::kNameCap, fit.Name);
    r.SetStrAt(TFixedFittingRec::kName2, TFixedFittingRec::kNameCap, fit.Name);
    r.SetStrAt(TFixedFittingRec::kTypeCode, TFixedFittingRec::kTypeCap, fit.TypeCode);
    for (int k = 0; k < 5; ++k) {
      r.SetStrAt(TFixedFittingRec::kDims[k], TFixedFittingRec::kDimCap, fit.Dims[static_cast<std::size_t>(k)]);
    }
    r.SetStrAt(TFixedFittingRec::kWallGirder, TFixedFittingRec::kNameCap, fit.WallGirderName);
    st.FixedFittingList.push_back(r);
  }
  if (auto data = ReadWorkFile(run, kFixSizeFile)) {
    ByteReader r(*data, kFixSizeFile);
    const std::int32_t k = r.Read<std::int32_t>();
    const std::int32_t n = r.Read<std::int32_t>();
    // Only records k to n - 1 are appended, after the fittings from the opening files. With k = 3
    // and n = 5, records 0 to 2 are dropped and records 3 and 4 are kept.
    if (k < n) {
      for (std::int32_t i = 0; i < n; ++i) {
        if (!r.Has(TFixedFittingRec::kSize)) {
          run.Warn(std::string("「") + kFixSizeFile + "」が途中で終わっています。");
          break;
        }
        // Read even when it is dropped, because reading moves on to the next record.
        auto rec = r.ReadRecord<TFixedFittingRec>();
        if (i >= k) st.FixedFittingList.push_back(rec);
      }
    }
  }

  for (int f = 1; f <= floors; ++f) {
    auto& list = st.Plan(f).FixAllList;
    list.clear();
    const std::string name = FixAllFileName(f);
    if (auto data = ReadWorkFile(run, name)) {
      auto recs = DecodeCounted<TFixAllRec>(*data, name);
      if (recs.cutShort) run.Warn("「" + name + "」が途中で終わっています。");
      list = std::move(recs.records);
    }
  }
}

}  // namespace mirn::calc
