// The recheck of the girder pass: wall girders over the openings placed on
// the floor's walls.
#include <algorithm>

#include "calc/member_routines.h"
#include "core/number_format.h"
#include "members/girder_pass.h"
#include "platform/text.h"

namespace mirn::members {

using namespace calc;
using excavation::TPlanLineRec;

namespace {

struct Opening {
  std::string name;  // string[12]
  std::int32_t code = 0;
  std::int32_t count = 1;
};

// FixAll record fields.
constexpr std::size_t kFixName = 8, kFixNameCap = 12, kFixCode = 24, kFixLine = 48, kFixPosition = 52;

// The name is upper-cased first, so "fx" in any mix of case and at any position counts.
bool HasFx(const std::string& name) { return AsciiUpper(name).find("FX") != std::string::npos; }

// The openings placed on every segment of the wall chain, merged.
std::vector<Opening> CollectOpenings(CalcRun& run) {
  auto& w = run.Work.s;
  std::vector<Opening> list;
  const auto& fixAll = run.Store.Plan(run.Floor).FixAllList;
  // Both ends of the range are included. A placed opening belongs to the segment whose line and
  // position both agree.
  for (std::int32_t seg = w.WallFirstSeg; seg <= w.WallLastSeg; ++seg) {
    const std::int32_t line = LineOfSegment(run, seg, run.Floor);
    const std::int32_t pos = SegmentInLine(run, seg, run.Floor);
    for (const auto& r : fixAll) {
      if (r.GetAt<std::int32_t>(kFixLine) != line || r.GetAt<std::int32_t>(kFixPosition) != pos) continue;
      Opening o;
      o.name = r.StrAt(kFixName, kFixNameCap);
      o.code = r.GetAt<std::int32_t>(kFixCode);
      if (HasFx(o.name)) {
        for (const auto& f : run.Store.FixedFittingList) {
          if (f.Name() != o.name) continue;
          // The fitting's first two dimensions replace its name: "900" and "600" become "900*600",
          // cut to 12.
          o.name = CutToCp932Length(f.Dim(0) + "*" + f.Dim(1), 12);
          break;
        }
      }
      // The mark is still there, for instance when no fitting has this name. The opening is
      // reported but stays in the list.
      if (HasFx(o.name)) run.Warn("FX異常");
      list.push_back(o);
    }
  }
  std::vector<Opening> merged;
  for (const auto& o : list) {
    // Openings are equal when name and code agree. Three equal ones become one entry with count 3,
    // in the order first met.
    auto it = std::find_if(merged.begin(), merged.end(),
                           [&](const Opening& m) { return m.name == o.name && m.code == o.code; });
    if (it != merged.end()) {
      ++it->count;
    } else {
      merged.push_back(o);
    }
  }
  return merged;
}

void ComputeWallGirder(CalcRun& run, const Opening& o) {
  auto& w = run.Work.s;
  w.OpeningName = CutToCp932Length(o.name, 12);
  w.MemberCount = o.count;
  w.GirderName.clear();
  if (o.code <= 99) return;
  // The code's hundreds say how many bytes at the end of the name form the girder's name. Code 300
  // with "AW1WG2" gives girder "WG2" and opening "AW1". The split is made on the CP932 bytes, and
  // a count longer than the name takes all of it.
  const std::size_t n = static_cast<std::size_t>(o.code / 100);
  const std::string raw = ToCp932(w.OpeningName);
  const std::size_t keep = raw.size() > n ? raw.size() - n : 0;
  w.GirderName = CutToCp932Length(FromCp932(raw.substr(keep)), 6);
  w.MemberName = w.GirderName;
  w.StartMark = "A";
  w.EndMark = "C";
  if (!LookUpGirderSection(run)) return;
  LookUpGirderSpec(run);
  w.OpeningName = FromCp932(raw.substr(0, keep));
  TFittingRec* fit = nullptr;
  for (auto& f : run.Store.FittingList) {
    // Both names must agree, since the same opening may be stored with different wall girders.
    if (f.Name == w.OpeningName && f.WallGirderName == w.GirderName) {
      fit = &f;
      break;
    }
  }
  int shape = 0;
  long double width = 0;
  if (!fit) {
    run.Warn("壁梁「" + w.GirderName + "」の建具「" + w.OpeningName + "」がありません（" +
             run.In.FloorName(run.Floor) + "）。この壁梁は計算しません。");
    return;
  }
  // fit points into the store's list, so these defaults remain in the fitting after this
  // calculation.
  if (fit->TypeCode.empty()) fit->TypeCode = "1";
  if (fit->Dims[0].empty()) fit->Dims[0] = "0";
  if (!ParseIntText(Trim(fit->TypeCode), shape) || !ParseFloatText(Trim(fit->Dims[0]), width)) {
    run.Warn("建具「" + w.OpeningName + "」の形状か寸法が数値ではありません（" + run.In.FloorName(run.Floor) +
             "）。この壁梁は計算しません。");
    return;
  }
  w.OpeningShape = shape;
  w.LenL = static_cast<float>(width);
  // Shape 15 counts its width twice: 0.80 gives a length of 1.60.
  if (shape == 15) w.LenL *= 2;
  // Cleared for each opening, so no text of the one before is carried over.
  run.ClearCalcOut();
  run.ClearCalcSubText();
  w.EndZoneStart = w.EndZoneEnd = 0;
  // Type 2 makes PieceLooked refuse both ends, and with the zones at 0 the girder is one plain
  // length. The detail comes last because it files the finished records.
  w.StartMemType = w.EndMemType = 2;
  w.StartMemName.clear();
  w.EndMemName.clear();
  BuildGirderConcrete(run);
  BuildGirderFormwork(run);
  FillConcreteItemRows(run);
  FillFormworkItemRows(run);
  BuildGirderDetail(run);
}

}  // namespace

void RecheckGirders(CalcRun& run) {
  auto& w = run.Work.s;
  auto& lines = run.Store.Plan(run.Floor).PlanLineList;
  // The state is reset on every segment of the floor, including those whose wall is skipped below.
  for (auto& s : lines) s.SetState(9999);
  w.LineMemberMode = 2;
  if (lines.empty()) return;
  const auto last = static_cast<std::int32_t>(lines.size()) - 1;
  std::int32_t index = 0;
  while (index <= last) {
    const TPlanLineRec& seg = lines[static_cast<std::size_t>(index)];
    w.WallStartPoint = seg.Kind() == 2 ? seg.WallArcFrom() : seg.WallFrom();
    w.WallEndPoint = seg.Kind() == 2 ? seg.WallArcTo() : seg.WallTo();
    w.WallFirstSeg = w.WallLastSeg = index;
    if (w.WallEndPoint < 0) {
      // A negative end point means the wall runs on. The chain closes at the first segment with a
      // valid end: if 3 and 4 have none and 5 ends at 18, it covers 3 to 5. If none follows, the
      // chain stays a single segment.
      for (std::int32_t k = index; k <= last; ++k) {
        const std::int32_t to = lines[static_cast<std::size_t>(k)].WallTo();
        if (to > -1) {
          w.WallEndPoint = to;
          w.WallLastSeg = index = k;
          break;
        }
      }
    }
    // Points above 10000 carry an offset that is removed here, so 10012 becomes 12.
    if (w.WallStartPoint > 10000) w.WallStartPoint -= 10000;
    if (w.WallEndPoint > 10000) w.WallEndPoint -= 10000;
    const TPlanLineRec& first = lines[static_cast<std::size_t>(w.WallFirstSeg)];
    if (!first.WallName().empty() && first.Kind() != -1) {
      for (const auto& o : CollectOpenings(run)) ComputeWallGirder(run, o);
    }
    // Continuing after the chain's last segment keeps its later segments from being taken as walls
    // of their own.
    index = w.WallLastSeg + 1;
  }
}

}  // namespace mirn::members
