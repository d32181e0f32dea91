/*
 * Flattens the calculation records of a run into printable lines and stages them as result files.
 * BuildCalcLines fills CalcLineList from CalcOutList, and WriteCalcLinesFile must come after it to
 * stage that list. For member kinds 6 and 7, WriteMiscSetFiles stages three numbered sets of
 * records and sums. LoadMiscSet reads one such set of both kinds back into the run's lists and
 * builds and stages the lines anew.
 */
#include "calc/calc_lines.h"

#include "calc/result_files.h"

namespace mirn::calc {

namespace {

// Compares text, not numbers: only an empty string or exactly "0.00" counts as no value.
bool HasValue(const std::string& v) { return !v.empty() && v != "0.00"; }

// An index outside the table gives an empty name, so the line is still written, just without a
// kind text.
std::string ConcreteTypeName(const CalcRun& run, std::int32_t k) {
  if (k < 0 || k >= TSpecTypeRec::kNameEntries) return {};
  return run.Store.SpecType.ConcreteTypeName(k);
}

std::string FormworkKindName(const CalcRun& run, std::int32_t k) {
  if (k < 0 || k >= TInputDefaultsRec::kEntries) return {};
  return run.In.InputDefaults.FormworkName(k);
}

class LineBuilder {
 public:
  // Part and floor names are read once here, so MemberKind and Floor must be set before the
  // builder is made.
  explicit LineBuilder(CalcRun& run)
      : run_(run), index_(run.MemberKindIndex()), part_(run.MemberKindName()), floorName_(run.In.FloorName(run.Floor)) {}

  // Appends a line unless it is not the head line and its value is empty or "0.00".
  void Add(std::int32_t type, const std::string& name, const std::string& kind, const std::string& diameter,
           const QuantityTexts& t, const std::string& value2 = {}) {
    if (type != line_type::kHead && !HasValue(t.value)) return;
    TCalcLineRec& l = run_.CalcLine;
    // CalcLine is a shared work record; the reset keeps fields of the previous line from leaking
    // into this one.
    l = TCalcLineRec();
    l.SetPartIndex(index_);
    l.SetPartName(part_);
    l.SetFloor(run_.Floor);
    l.SetFloorName(floorName_);
    l.SetLineType(type);
    l.SetLineName(name);
    l.SetKindText(kind);
    l.SetDiameter(diameter);
    l.SetFormula(t.formula);
    l.SetQuantity(t.quantity);
    l.SetValue(t.value);
    l.SetValue2(value2);
    run_.CalcLineList.push_back(l);
  }

 private:
  CalcRun& run_;
  std::int32_t index_;
  std::string part_;
  std::string floorName_;
};

}  // namespace

void BuildCalcLines(CalcRun& run) {
  run.FreeCalcLineList();
  LineBuilder lines(run);
  using namespace line_type;
  static constexpr const char* kLowerNames[5] = {"捨コン", "捨コン型枠", "地業", "ラップルコンクリ", "ラップル型枠"};
  // Names and types are paired by position, and the same index selects c.Lower(i); reorder all of
  // them together or not at all. The earthwork tables below work the same way with c.Earth(j).
  static constexpr std::int32_t kLowerTypes[5] = {kBlindConc, kBlindForm, kGravel, kRubbleConc, kRubbleForm};
  static constexpr const char* kEarthNames[5] = {"根切", "盛土", "鋤取", "埋戻", "残土"};
  static constexpr std::int32_t kEarthTypes[5] = {kExcavation, kEmbankment, kStripping, kBackfill, kSurplusSoil};
  // Visits the rows from kAddedRows upward first and the added rows last. Were kAddedRows 2 and
  // kRows 5, the order would be 2, 3, 4, 0, 1.
  auto rowOrder = [](auto&& each) {
    for (int i = TCalcOutRec::kAddedRows; i < TCalcOutRec::kRows; ++i) each(i);
    for (int i = 0; i < TCalcOutRec::kAddedRows; ++i) each(i);
  };
  for (const auto& rec : run.CalcOutList) {
    run.CalcOut = rec;
    const TCalcOutRec& c = run.CalcOut;
    // Goes out for each record, even one without quantities, because Add exempts the head type
    // from the value test.
    lines.Add(kHead, c.Name(), {}, {}, {c.Caption(), {}, {}});
    lines.Add(kConcrete, "コンクリート", ConcreteTypeName(run, c.ConcKind()), {}, c.Conc());
    rowOrder([&](int i) {
      const QuantityTexts t = c.ConcRow(i);
      // Add would drop the row too; leaving here saves the name and kind lookups for blank rows.
      if (!HasValue(t.value)) return;
      lines.Add(kAddedConcrete, i < TCalcOutRec::kAddedRows ? "コンクリート*追加" : c.ConcRowName(i),
                ConcreteTypeName(run, c.ConcRowKind(i)), {}, t);
    });
    lines.Add(kFormwork, "型枠", FormworkKindName(run, c.FormKind()), {}, c.Form());
    rowOrder([&](int i) {
      const QuantityTexts t = c.FormRow(i);
      if (!HasValue(t.value)) return;
      lines.Add(kAddedFormwork, i < TCalcOutRec::kAddedRows ? "型枠*追加" : c.FormRowName(i),
                FormworkKindName(run, c.FormRowKind(i)), {}, t);
    });
    for (int i = 0; i < 5; ++i) lines.Add(kLowerTypes[i], kLowerNames[i], {}, {}, c.Lower(i));
    for (int j = 0; j < 5; ++j) lines.Add(kEarthTypes[j], kEarthNames[j], {}, {}, c.Earth(j));
    for (int i = 0; i < TCalcOutRec::kRebarRows; ++i) {
      const QuantityTexts t = c.Rebar(i);
      // The first value alone decides: a row with only a second value gives no line.
      if (!HasValue(t.value)) continue;
      lines.Add(kRebar, "鉄筋", c.RebarKindText(i), c.RebarDiameter(i), t, c.RebarValue2(i));
    }
    for (int i = 0; i < TCalcOutRec::kAddedRows; ++i) {
      const QuantityTexts t = c.AddRebar(i);
      if (!HasValue(t.value)) continue;
      lines.Add(kAddedRebar, "鉄筋*追加", c.AddRebarName(i), c.AddRebarDiameter(i), t, c.AddRebarValue2(i));
    }
  }
}

void WriteCalcLinesFile(CalcRun& run) {
  const std::string name = ResultFileName(run.MemberKind, run.Floor);
  // An empty name means that this member kind has no result file.
  if (name.empty()) run.Fail("部材の種類 " + std::to_string(run.MemberKind) + " の結果ファイルはありません。");
  run.Stage(name, EncodeCounted(run.CalcLineList));
}

void WriteMiscSetFiles(CalcRun& run) {
  if (run.MemberKind != 6 && run.MemberKind != 7) return;
  // Sets are numbered from 1 but stored from 0: set 2 comes from MiscCalcOutLists[1]. The second
  // argument of the file name tells records (1) from sums (2), and LoadMiscSet relies on the same
  // numbers.
  for (int k = 1; k <= 3; ++k) {
    run.Stage(MiscSetFileName(run.MemberKind, 1, k, run.Floor), EncodeCounted(run.MiscCalcOutLists[k - 1]));
  }
  for (int k = 1; k <= 3; ++k) {
    run.Stage(MiscSetFileName(run.MemberKind, 2, k, run.Floor), EncodeCounted(run.MiscSumLists[k - 1]));
  }
}

void WriteBaseDataFile(CalcRun& run) { run.Stage(kBaseDataFile, EncodeCounted(run.BaseDataList)); }

namespace {

template <typename R>
void AppendFile(CalcRun& run, const std::string& name, std::vector<R>& list) {
  // A missing file leaves the list as it was. A truncated one gives a warning, and the records
  // decoded from it are still appended.
  auto data = run.ReadInput(name);
  if (!data) return;
  auto recs = DecodeCounted<R>(*data, name);
  if (recs.cutShort) run.Warn("「" + name + "」が途中で終わっています。");
  list.insert(list.end(), recs.records.begin(), recs.records.end());
}

}  // namespace

// Expects k from 1 to 3. The lists are emptied first because AppendFile only adds; kind 6 is read
// before kind 7, so its records lead in each list. The lines of both kinds carry the one part name
// that the run's current MemberKind gives, which also picks the output file.
void LoadMiscSet(CalcRun& run, int k) {
  run.ClearMemberSum();
  run.FreeCalcOutLists();
  run.FreeCalcSubTextLists();
  run.FreeMemberSumLists();
  run.FreeCalcLineList();
  const int n = run.Floor;
  AppendFile(run, MiscSetFileName(6, 1, k, n), run.CalcOutList);
  AppendFile(run, MiscSubTextFileName(6, k, n), run.CalcSubTextList);
  AppendFile(run, MiscSetFileName(7, 1, k, n), run.CalcOutList);
  AppendFile(run, MiscSubTextFileName(7, k, n), run.CalcSubTextList);
  AppendFile(run, MiscSetFileName(6, 2, k, n), run.MemberSumList);
  AppendFile(run, MiscSetFileName(7, 2, k, n), run.MemberSumList);
  BuildCalcLines(run);
  WriteCalcLinesFile(run);
}

void LoadMiscSetZ1(CalcRun& run) { LoadMiscSet(run, 1); }
void LoadMiscSetZ2(CalcRun& run) { LoadMiscSet(run, 2); }
void LoadMiscSetZ3(CalcRun& run) { LoadMiscSet(run, 3); }

}  // namespace mirn::calc
