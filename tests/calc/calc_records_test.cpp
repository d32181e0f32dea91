// The run's records read from fixture-writer files with a distinct value in
// every field, the quantity lines built from result records, the file names
// and the shared member routines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "calc/calc_lines.h"
#include "calc/calc_records.h"
#include "calc/calc_run.h"
#include "calc/member_routines.h"
#include "calc/result_files.h"
#include "calc/spec_tables.h"
#include "platform/text.h"
#include "support/test_support.h"

using namespace mirn;
using namespace mirn::calc;

namespace {

// Each binary record comes with a manifest of the same name plus ".txt" that lists the values the
// fixture writer put in. A test reads the record with Read, then lets Check compare each manifest
// line with the matching getter, so a field read from the wrong place shows up as a wrong value.
class CalcRecords : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir;
    test::RunFixtureWriter({"calc-records", dir_->path()});
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }

  struct Field {
    std::string name;
    int index;
    std::string value;
  };
  // Splits a line into name, index and value at the first two tabs; the value takes the rest of
  // the line. A file that cannot be opened gives an empty list, which Check rejects.
  static std::vector<Field> Manifest(const std::string& file) {
    std::ifstream in(*dir_ / (file + ".txt"));
    std::vector<Field> out;
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream ls(line);
      Field f;
      std::string idx;
      std::getline(ls, f.name, '\t');
      std::getline(ls, idx, '\t');
      std::getline(ls, f.value);
      // stoi throws on text that is no number, so a manifest line without an index ends the test
      // here.
      f.index = std::stoi(idx);
      out.push_back(f);
    }
    return out;
  }
  template <typename R>
  static R Read(const std::string& file) {
    Bytes b = test::ReadBytes(*dir_ / file);
    EXPECT_EQ(b.size(), R::kSize);
    return R(std::span<const std::uint8_t>(b));
  }
  // Checks every manifest line through the getters; each field must be known.
  using Getter = std::function<std::string(int)>;
  // The manifest drives the comparison: a name without a getter is a failure, but a getter the
  // manifest does not mention is simply not called. The ASSERTs leave only this function, and the
  // calling test goes on.
  static void Check(const std::string& file, const std::map<std::string, Getter>& getters) {
    auto fields = Manifest(file);
    ASSERT_GT(fields.size(), 0u);
    for (const auto& f : fields) {
      auto it = getters.find(f.name);
      ASSERT_NE(it, getters.end()) << f.name;
      EXPECT_EQ(it->second(f.index), f.value) << file << " " << f.name << "[" << f.index << "]";
    }
  }
  static std::string Num(std::int32_t v) { return std::to_string(v); }
  // Floats are compared as text with two decimals, so a manifest value must be written the same
  // way, for example 0.4 as "0.40".
  static std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
  }

  static test::TempDir* dir_;
};
test::TempDir* CalcRecords::dir_ = nullptr;

TEST_F(CalcRecords, ResultRecordReadsEveryFieldAndWritesItsBytesBack) {
  const auto r = Read<TCalcOutRec>("calcout.bin");
  using QT = QuantityTexts;
  // Formula, quantity and value come from one getter as a single QuantityTexts. These three
  // helpers pick out one part so that each can be checked under its own manifest name.
  auto f = [](QT t) { return t.formula; };
  auto q = [](QT t) { return t.quantity; };
  auto v = [](QT t) { return t.value; };
  // Fields that occur once ignore the index from the manifest; repeated fields pass it on as the
  // row number.
  Check("calcout.bin",
        {{"Name", [&](int) { return r.Name(); }},
         {"Caption", [&](int) { return r.Caption(); }},
         {"ConcKind", [&](int) { return Num(r.ConcKind()); }},
         {"ConcFormula", [&](int) { return f(r.Conc()); }},
         {"ConcQuantity", [&](int) { return q(r.Conc()); }},
         {"ConcValue", [&](int) { return v(r.Conc()); }},
         {"ConcRowKind", [&](int i) { return Num(r.ConcRowKind(i)); }},
         {"ConcRowFormula", [&](int i) { return f(r.ConcRow(i)); }},
         {"ConcRowQuantity", [&](int i) { return q(r.ConcRow(i)); }},
         {"ConcRowValue", [&](int i) { return v(r.ConcRow(i)); }},
         {"ConcRowName", [&](int i) { return r.ConcRowName(i); }},
         {"FormKind", [&](int) { return Num(r.FormKind()); }},
         {"FormFormula", [&](int) { return f(r.Form()); }},
         {"FormQuantity", [&](int) { return q(r.Form()); }},
         {"FormValue", [&](int) { return v(r.Form()); }},
         {"FormRowKind", [&](int i) { return Num(r.FormRowKind(i)); }},
         {"FormRowFormula", [&](int i) { return f(r.FormRow(i)); }},
         {"FormRowQuantity", [&](int i) { return q(r.FormRow(i)); }},
         {"FormRowValue", [&](int i) { return v(r.FormRow(i)); }},
         {"FormRowName", [&](int i) { return r.FormRowName(i); }},
         {"LowerFormula", [&](int i) { return f(r.Lower(i)); }},
         {"LowerQuantity", [&](int i) { return q(r.Lower(i)); }},
         {"LowerValue", [&](int i) { return v(r.Lower(i)); }},
         {"EarthFormula", [&](int i) { return f(r.Earth(i)); }},
         {"EarthQuantity", [&](int i) { return q(r.Earth(i)); }},
         {"EarthValue", [&](int i) { return v(r.Earth(i)); }},
         {"OtherLowerFormula", [&](int m) { return f(r.OtherLower(m)); }},
         {"OtherLowerQuantity", [&](int m) { return q(r.OtherLower(m)); }},
         {"OtherLowerValue", [&](int m) { return v(r.OtherLower(m)); }},
         {"RebarKindText", [&](int i) { return r.RebarKindText(i); }},
         {"RebarDiameter", [&](int i) { return r.RebarDiameter(i); }},
         {"RebarFormula", [&](int i) { return f(r.Rebar(i)); }},
         {"RebarQuantity", [&](int i) { return q(r.Rebar(i)); }},
         {"RebarValue", [&](int i) { return v(r.Rebar(i)); }},
         {"RebarValue2", [&](int i) { return r.RebarValue2(i); }},
         {"AddRebarDiameter", [&](int i) { return r.AddRebarDiameter(i); }},
         {"AddRebarFormula", [&](int i) { return f(r.AddRebar(i)); }},
         {"AddRebarQuantity", [&](int i) { return q(r.AddRebar(i)); }},
         {"AddRebarValue", [&](int i) { return v(r.AddRebar(i)); }},
         {"AddRebarName", [&](int i) { return r.AddRebarName(i); }},
         {"AddRebarValue2", [&](int i) { return r.AddRebarValue2(i); }}});
  // A counted file of the record comes back byte for byte.
  Bytes file = EncodeCounted(std::vector<TCalcOutRec>{r, r});
  auto back = DecodeCounted<TCalcOutRec>(file, "x");
  // An ASSERT, because the next line indexes the second record.
  ASSERT_EQ(back.records.size(), 2u);
  // The second record is compared because it comes back right only if the first was given its full
  // size. Comparing raw bytes also covers those that no getter reads.
  EXPECT_EQ(back.records[1].Raw(), r.Raw());
}

TEST_F(CalcRecords, DetailTextsTotalsLinesAndBaseDataReadEveryField) {
  const auto s = Read<TCalcSubTextRec>("subtext.bin");
  Check("subtext.bin", {{"ConcText", [&](int) { return s.ConcText(); }},
                        {"FormText", [&](int) { return s.FormText(); }}});
  const auto m = Read<TMemberSumRec>("membersum.bin");
  Check("membersum.bin", {{"Name", [&](int) { return m.Name(); }},
                          {"Count", [&](int) { return Num(m.Count()); }},
                          {"ConcTotal", [&](int k) { return m.ConcTotal(k); }},
                          {"FormTotal", [&](int k) { return m.FormTotal(k); }},
                          {"ItemTotal", [&](int k) { return m.ItemTotal(k); }},
                          {"RebarTotal", [&](int k) { return m.RebarTotal(k); }},
                          {"DiameterTotal", [&](int k) { return m.DiameterTotal(k); }},
                          {"OtherLowerTotal", [&](int k) { return m.OtherLowerTotal(k); }}});
  const auto l = Read<TCalcLineRec>("calcline.bin");
  Check("calcline.bin", {{"PartIndex", [&](int) { return Num(l.PartIndex()); }},
                         {"PartName", [&](int) { return l.PartName(); }},
                         {"Floor", [&](int) { return Num(l.Floor()); }},
                         {"FloorName", [&](int) { return l.FloorName(); }},
                         {"LineType", [&](int) { return Num(l.LineType()); }},
                         {"LineName", [&](int) { return l.LineName(); }},
                         {"KindText", [&](int) { return l.KindText(); }},
                         {"Diameter", [&](int) { return l.Diameter(); }},
                         {"Formula", [&](int) { return l.Formula(); }},
                         {"Quantity", [&](int) { return l.Quantity(); }},
                         {"Value", [&](int) { return l.Value(); }},
                         {"Value2", [&](int) { return l.Value2(); }}});
  const auto b = Read<TBaseDataRec>("basedata.bin");
  Check("basedata.bin", {{"StripName", [&](int) { return b.StripName(); }},
                         {"RunLength", [&](int) { return Num(b.RunLength()); }},
                         {"RunLengthWithEnds", [&](int) { return Num(b.RunLengthWithEnds()); }},
                         {"GirderWidth", [&](int) { return Num(b.GirderWidth()); }},
                         {"GirderDepth", [&](int) { return Num(b.GirderDepth()); }},
                         {"LevelDifference", [&](int) { return Num(b.LevelDifference()); }},
                         {"GirderVolume", [&](int) { return Num(b.GirderVolume()); }},
                         {"Reserved32", [&](int) { return Num(b.Reserved32()); }},
                         {"MeanLevel", [&](int) { return Num(b.MeanLevel()); }},
                         {"PositionText", [&](int) { return b.PositionText(); }}});
}

TEST_F(CalcRecords, NewNameTotalsStartAtZeroInEveryText) {
  TMemberSumRec m;
  // A count other than 0 is set first, so that the 0 expected below shows StartTotals resetting
  // it.
  m.SetCount(5);
  m.StartTotals("FG1");
  EXPECT_EQ(m.Name(), "FG1");
  EXPECT_EQ(m.Count(), 0);
  // The totals are texts, so a fresh one must read "0.00" and not be empty. A few indices stand
  // for the whole range.
  for (int k : {0, 57, 99}) {
    EXPECT_EQ(m.ConcTotal(k), "0.00");
    EXPECT_EQ(m.FormTotal(k), "0.00");
  }
  for (int i = 0; i <= 9; ++i) EXPECT_EQ(m.ItemTotal(i), "0.00");
  EXPECT_EQ(m.RebarTotal(1), "0.00");
  EXPECT_EQ(m.RebarTotal(100), "0.00");
  EXPECT_EQ(m.DiameterTotal(57), "0.00");
  EXPECT_EQ(m.OtherLowerTotal(4), "0.00");
  EXPECT_EQ(m.OtherLowerTotal(10), "0.00");
  EXPECT_EQ(m.Raw()[7], 0);  // reserved bytes untouched
  EXPECT_EQ(m.Raw()[7866], 0);
}

TEST_F(CalcRecords, ShiyoTablesFindAGroupWhereTheFileHoldsIt) {
  TSpecTables t;
  t.Load(test::ReadBytes(*dir_ / "kikaku.bin"));
  EXPECT_FLOAT_EQ(t.SingleAt(SpecPart::Girder, 3, 2, 7, 16), 12.5f);
  EXPECT_EQ(t.Int32At(SpecPart::Footing, 9, 4, 10, 240), 4242);
  EXPECT_EQ(t.Prefix(SpecPart::Wall, 4, 10), "W名");
  // The neighbours hold nothing.
  EXPECT_EQ(t.SingleAt(SpecPart::Girder, 3, 2, 6, 16), 0.0f);
  // Only the first index differs from the filled group (2 instead of 3), while the check before it
  // changes the third (6 instead of 7). A wrong step size for either index could hit the filled
  // group and return 12.5.
  EXPECT_EQ(t.SingleAt(SpecPart::Girder, 2, 2, 7, 16), 0.0f);
  EXPECT_EQ(t.Prefix(SpecPart::Slab, 4, 10), "");
  // The first index ends at 9: the footing look-up above succeeds with 9, and 10 must throw
  // instead of reading into whatever follows.
  EXPECT_THROW(t.Record(SpecPart::Wall, 10, 0, 0), std::out_of_range);
  EXPECT_EQ(TSpecTables::kBlock1Size, 2041600u);
}

// Quantity lines ----------------------------------------------------------

class CalcLines : public ::testing::Test {
 protected:
  // The run is built last, when the floor and the names are already in place. Concrete kind 2 is
  // the only one given a name here, which lets the tests tell a named kind from an unnamed one.
  CalcLines() {
    in_.Floor = 12;
    in_.FloorCount = 12;
    in_.FloorNames[12] = "10F/RG";
    in_.MiscNames.ZatsuName1 = "雑工事";
    run_ = std::make_unique<CalcRun>(in_, host_);
    run_->Store.SpecType.SetConcreteTypeName(2, "Fc24");
  }
  void SetFormworkName(int k, const std::string& name) {
    // The name goes into the run's own In and not into in_, because the run already exists when a
    // test calls this.
    const_cast<CalcInputs&>(run_->In).InputDefaults.SetFormworkName(k, name);
  }
  // Builds the lines of a single member. StartPass clears the records and lines of the call
  // before, and the test that calls this in a loop depends on it: otherwise its line counts would
  // grow with every value.
  std::vector<TCalcLineRec> Lines(int kind, const TCalcOutRec& rec) {
    run_->StartPass(kind);
    run_->CalcOutList.push_back(rec);
    BuildCalcLines(*run_);
    return run_->CalcLineList;
  }
  // Joins type and name of each line into one text such as "0,G1;101,コンクリート;", so that one
  // comparison covers the order, the number and the kind of the lines.
  static std::string Types(const std::vector<TCalcLineRec>& lines) {
    std::string s;
    for (const auto& l : lines) s += std::to_string(l.LineType()) + "," + l.LineName() + ";";
    return s;
  }

  CalcInputs in_;
  CalcHost host_;
  std::unique_ptr<CalcRun> run_;
};

TEST_F(CalcLines, AHeadOnlyMemberGivesItsHeadLine) {
  TCalcOutRec r;
  r.SetName("FG1");
  r.SetCaption("0  X1:Y1～Y2");
  // Formula and quantity are filled but the value is "0.00", and the value alone decides: no
  // concrete line follows the head.
  r.SetConc({"1*2", "=2.00*1", "0.00"});
  auto lines = Lines(4, r);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].LineType(), 0);
  EXPECT_EQ(lines[0].LineName(), "FG1");
  // The head line has no formula of its own, so the member's caption is carried in that field.
  EXPECT_EQ(lines[0].Formula(), "0  X1:Y1～Y2");
  EXPECT_EQ(lines[0].Value(), "");
  // The part index is the member kind less one, here 4 - 1 = 3. Kind 2 departs from this, as a
  // later test shows.
  EXPECT_EQ(lines[0].PartIndex(), 3);
  EXPECT_EQ(lines[0].PartName(), "梁");
  EXPECT_EQ(lines[0].Floor(), 12);
  EXPECT_EQ(lines[0].FloorName(), "10F/RG");
}

TEST_F(CalcLines, NamedRowsComeBeforeAddedRowsAndKindsAreNamed) {
  SetFormworkName(3, "普通型枠");
  TCalcOutRec r;
  r.SetName("G1");
  r.SetConcKind(2);
  r.SetConc({"0.40*0.80*6.00", "=1.92*1", "1.92"});
  r.SetConcRow(0, {"(1)*1", "=1.00*1", "1.00"});
  r.SetConcRowKind(0, 2);
  // Row 12 has a name and row 0 has none, so row 12 must come out first despite its higher number.
  r.SetConcRow(12, {"-0.10", "=-0.10*1", "-0.10"});
  r.SetConcRowName(12, "開口");
  r.SetFormKind(3);
  r.SetForm({"a", "b", "12.00"});
  r.SetFormRow(3, {"x", "y", "2.00"});
  r.SetFormRowKind(3, 3);
  r.SetLower(TCalcOutRec::kRubbleConc, {"r", "q", "0.50"});
  auto lines = Lines(4, r);
  EXPECT_EQ(Types(lines),
            "0,G1;101,コンクリート;102,開口;102,コンクリート*追加;201,型枠;202,型枠*追加;601,ラップルコンクリ;");
  EXPECT_EQ(lines[1].KindText(), "Fc24");
  EXPECT_EQ(lines[1].Formula(), "0.40*0.80*6.00");
  EXPECT_EQ(lines[1].Quantity(), "=1.92*1");
  EXPECT_EQ(lines[1].Value(), "1.92");
  EXPECT_EQ(lines[2].KindText(), "");  // row kind 0: entry 0, unnamed here
  EXPECT_EQ(lines[3].KindText(), "Fc24");
  EXPECT_EQ(lines[4].KindText(), "普通型枠");
  EXPECT_EQ(lines[5].KindText(), "普通型枠");
  // The length is counted in CP932 bytes: eight characters of two bytes each make 16. In UTF-8 the
  // same name takes 24 bytes, so a limit must not be applied to the UTF-8 text.
  EXPECT_EQ(ToCp932(lines[6].LineName()).size(), 16u);
}

// The value is compared as text and not as a number. "0", "0.000" and "-0.00" are all zero, yet
// each gives a line; only "0.00" and the empty text suppress it.
TEST_F(CalcLines, OnlyAnEmptyValueOrExactlyZeroPointZeroZeroIsLeftOut) {
  const struct {
    const char* value;
    bool line;
  } cases[] = {{"0.00", false}, {"", false}, {"0.000", true}, {"0", true}, {"-0.00", true}, {"0.01", true}};
  for (const auto& c : cases) {
    TCalcOutRec r;
    r.SetName("F1");
    r.SetEarth(TCalcOutRec::kBackfill, {"f", "q", c.value});
    auto lines = Lines(1, r);
    // The head line is there in either case, so 2 means head and backfill, and 1 means the head
    // alone.
    EXPECT_EQ(lines.size(), c.line ? 2u : 1u) << c.value;
    // The size is tested again because a failed EXPECT does not stop the test, and lines[1] must
    // exist before it is read.
    if (c.line && lines.size() == 2) {
      EXPECT_EQ(lines[1].LineType(), 1101);
      EXPECT_EQ(lines[1].LineName(), "埋戻");
    }
  }
}

TEST_F(CalcLines, MiscKindsCarryTheirNamesAndIndicesAndFilesTheFloorNumber) {
  TCalcOutRec r;
  r.SetName("EV1");
  auto lines = Lines(9, r);
  ASSERT_EQ(lines.size(), 1u);
  // For the miscellaneous kinds the part name comes from the inputs, where the constructor set
  // ZatsuName1, and not from a fixed list.
  EXPECT_EQ(lines[0].PartName(), "雑工事");
  EXPECT_EQ(lines[0].PartIndex(), 8);
  run_->StartPass(2);
  // Footing columns have an index constant of their own, so code must ask MemberKindIndex() and
  // not calculate kind less one.
  EXPECT_EQ(run_->MemberKindIndex(), CalcRun::kFootingColumnIndex);
  EXPECT_EQ(ResultFileName(4, 12), "G-Level1KT_12.mrn");
  // The kind picks the prefix and the floor becomes the suffix. Kinds outside the table, tried
  // here with 0 and 12, give an empty name, which a caller has to check before using it as a file
  // name.
  const struct {
    int kind;
    const char* name;
  } names[] = {{1, "F-Level1KT_3.mrn"},  {2, "BC-Level1KT_3.mrn"}, {5, "R-Level1KT_3.mrn"},
               {6, "S-Level1KT_3.mrn"},  {7, "W-Level1KT_3.mrn"},  {9, "Z1-Level1KT_3.mrn"},
               {11, "Z3-Level1KT_3.mrn"}, {8, "STR-Level1KT_3.mrn"}, {12, ""}, {0, ""}};
  for (const auto& n : names) EXPECT_EQ(ResultFileName(n.kind, 3), n.name) << n.kind;
  // The arguments are kind, level, set and floor: 6 gives "S", level 2 gives "Level2", set 3 gives
  // "Z3", and floor 4 ends the name.
  EXPECT_EQ(MiscSetFileName(6, 2, 3, 4), "S-Level2Z3_4.mrn");
  EXPECT_EQ(MiscSubTextFileName(7, 1, 2), "W-Sub_Z1_2.mrn");
}

TEST_F(CalcLines, ResetWorkAndStartOfPassLeaveNothingOfThePreviousMember) {
  // Work, flags and lists are all given something to lose first, so that the checks after
  // StartPass cannot pass merely because nothing was ever set.
  run_->Work.s.WidthMid = 0.4f;
  run_->Work.s.MemberName = "G1";
  run_->Work.EdgeMember[3] = 7;
  run_->Work.SideLevels[2] = 1.0f;
  run_->Flags.StripFootingFlag = 1;
  run_->Flags.PassMarker = 1234;
  run_->BaseDataList.emplace_back();
  run_->MiscCalcOutLists[2].emplace_back();
  run_->StartPass(7);
  EXPECT_EQ(run_->Work.s.WidthMid, 0.0f);
  EXPECT_EQ(run_->Work.s.MemberName, "");
  for (int i = 0; i < MemberWork::kEdgeSlots; ++i) {
    // An unused edge slot holds 9999 and an unused side level 5555, not 0. Code that looks for a
    // free slot must compare with those values.
    EXPECT_EQ(run_->Work.EdgeMember[i], 9999);
    EXPECT_EQ(run_->Work.EdgeLine[i], 9999);
  }
  for (float l : run_->Work.SideLevels) EXPECT_EQ(l, 5555.0f);
  EXPECT_EQ(run_->Flags.StripFootingFlag, 0);
  EXPECT_EQ(run_->Flags.PassMarker, 0);
  EXPECT_TRUE(run_->BaseDataList.empty());
  EXPECT_TRUE(run_->MiscCalcOutLists[2].empty());
}

// Shared member routines ----------------------------------------------------

TEST_F(CalcLines, SharedRoutinesAtTheirEdges) {
  // Extra digging.
  EXPECT_FLOAT_EQ(ExtraDigWidth(2.0f), 0.7f);
  // The width does not simply grow with the depth: 2.0 gives 0.7, the range from 3.0 to 5.0 gives
  // none with both ends included, and just above 5.0 it jumps to about 2.1.
  EXPECT_EQ(ExtraDigWidth(3.0f), 0.0f);
  EXPECT_EQ(ExtraDigWidth(5.0f), 0.0f);
  EXPECT_NEAR(ExtraDigWidth(5.0001f), 2.1f, 1e-4);
  // Bars at a pitch.
  EXPECT_EQ(PieceCountAtPitch(3.0f, 200), 16);
  // Length is in metres, pitch in millimetres. 3.0 / 0.2 makes 15 spaces and so 16 bars; 3.05 /
  // 0.2 = 15.25 counts the started space too, which makes 17.
  EXPECT_EQ(PieceCountAtPitch(3.05f, 200), 17);
  // A pitch of 0 gives no bars instead of a division by zero.
  EXPECT_EQ(PieceCountAtPitch(3.0f, 0), 0);
  // Rebar diameters.
  auto& defaults = const_cast<CalcInputs&>(run_->In).InputDefaults;
  defaults.SetRebarName(1, "SD13");
  defaults.SetRebarName(2, "D");
  defaults.SetRebarName(3, "D13");
  defaults.SetRebarName(4, "D13");
  EXPECT_EQ(RebarKindDiameter(defaults, 1), 13);
  // A name without digits has diameter 0. The Or100 variant turns that, like an empty name, into
  // 100, so callers must choose the one whose fallback suits them.
  EXPECT_EQ(RebarKindDiameter(defaults, 2), 0);
  EXPECT_EQ(RebarKindDiameterOr100(defaults, 2), 100);
  EXPECT_EQ(RebarKindDiameterOr100(defaults, 5), 100);  // empty name
  EXPECT_EQ(RebarKindIndex(RebarNames(defaults), "D13"), 4);  // later match wins
  EXPECT_EQ(RebarKindIndex(RebarNames(defaults), "D16"), 0);
  // Lap joints: an empty threshold makes no bar large (6.0 m).
  std::uint8_t flag = 9;
  // The flag starts as 9 to prove that the call writes it even when the answer is 0. With 6.0 m
  // bars, 13.0 / 6.0 = 2.17 leaves two joints.
  EXPECT_EQ(LapJointCount(*run_, 1, 2, flag, 13.0f), 2);
  EXPECT_EQ(flag, 0);  // 13 < 100
  run_->LapThresholdText = "10";
  // Diameter 13 is now above the threshold of 10, so the bars are 7.0 m long and 13.0 / 7.0 = 1.86
  // leaves one joint.
  EXPECT_EQ(LapJointCount(*run_, 1, 3, flag, 13.0f), 1);  // large bars: 7.0 m
  EXPECT_EQ(flag, 1);
  // Diameter slots fill from 57 down.
  EXPECT_EQ(RegisterDiameterName(*run_, "D13"), 57);
  EXPECT_EQ(RegisterDiameterName(*run_, "D16"), 56);
  // A name that is already registered keeps its slot and uses up no new one.
  EXPECT_EQ(RegisterDiameterName(*run_, "D13"), 57);
  // Letters.
  EXPECT_EQ(ReplaceFormulaLetter("L*L", 'L', "2.50"), "2.50*2.50");
  const std::string many(150, 'L');
  const std::string replaced = ReplaceFormulaLetter(many, 'L', "1");
  // One call replaces at most 100 letters, so the last 50 of the 150 stay as they are.
  EXPECT_EQ(replaced, std::string(100, '1') + std::string(50, 'L'));
  run_->StartPass(4);
  // The measures are set after StartPass because StartPass clears Work.
  run_->Work.s.WidthMid = 0.4f;
  run_->Work.s.DepthMid = 0.8f;
  run_->Work.s.LenL = 6.0f;
  // Letters match in either case: a is the width 0.40, B the depth 0.80 and L the length 6.00.
  // There is no check for whole words, so "Lx" becomes "6.00x".
  EXPECT_EQ(SubstituteMemberLetters(*run_, "a*B*l+Lx"), "0.40*0.80*6.00+6.00x");
  run_->StartPass(9);
  // For kind 9 the text comes back unchanged. Had the letters been replaced, the cleared Work
  // would have put "0.00" in their place.
  EXPECT_EQ(SubstituteMemberLetters(*run_, "a*B"), "a*B");
  // Nested brackets.
  EXPECT_FLOAT_EQ(EvalNestedFormula(*run_, "(1+2)*(3-5)"), -6.0f);
  // The bracket gives -2, which leaves a minus in front of a negative number: 5 - (-2) = 7.
  EXPECT_FLOAT_EQ(EvalNestedFormula(*run_, "5-(0-2)"), 7.0f);
  EXPECT_FLOAT_EQ(EvalNestedFormula(*run_, "-(0-2)*3"), 6.0f);  // "--" at the start dropped
  // Nothing may have been reported so far, so the single message counted below belongs to the
  // badly ordered brackets.
  EXPECT_TRUE(run_->Messages().empty());
  EXPECT_EQ(EvalNestedFormula(*run_, "2)*(3"), 0.0f);
  ASSERT_EQ(run_->Messages().size(), 1u);
  EXPECT_NE(run_->Messages()[0].find("2)*(3"), std::string::npos);
}

TEST_F(CalcLines, SegmentLookUpsWalkTheSegmentCounts) {
  run_->Store.Plans.resize(2);
  auto& plan = run_->Store.Plan(1);
  plan.LineCount = 3;
  plan.SegmentCount = {3, 2, 4};
  const int expected[] = {0, 0, 0, 1, 1, 2, 2, 2, 2, 0};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(LineOfSegment(*run_, i, 1), expected[i]) << i;
  EXPECT_EQ(SegmentInLine(*run_, 4, 1), 1);
  EXPECT_EQ(run_->CurrentLine, 1);
  EXPECT_EQ(FirstSegmentOfLine(*run_, 2, 1), 5);
  EXPECT_EQ(FirstSegmentOfLine(*run_, 0, 1), 0);
}

TEST_F(CalcLines, MiscSetOfANameFollowsThePrefixes) {
  auto& m = const_cast<CalcHost&>(run_->Host).MiscPrefixes;
  m.Prefixes = {"EV", "WX", "BL", ""};
  m.Sets = {2, 1, 3, 0};
  run_->StartPass(6);
  // The pass decides which slots are searched: "EV" and "BL" in slots 0 and 2 are found in kind 6,
  // "WX" in slot 1 in kind 7. Case is ignored, and 0 means the name belongs to no set.
  EXPECT_EQ(MiscSetOfName(*run_, "ev12"), 2);
  EXPECT_EQ(MiscSetOfName(*run_, "BL1"), 3);
  EXPECT_EQ(MiscSetOfName(*run_, "S1"), 0);
  run_->StartPass(7);
  EXPECT_EQ(MiscSetOfName(*run_, "wx1"), 1);
  EXPECT_EQ(MiscSetOfName(*run_, "EV1"), 0);
  run_->StartPass(4);
  EXPECT_EQ(MiscSetOfName(*run_, "EV1"), 0);
  m.Prefixes[0] = "";
  run_->StartPass(6);
  // With slot 0 empty, "BL1" is no longer found although "BL" still stands in slot 2, so slot 0
  // has to be filled for the later one to count.
  EXPECT_EQ(MiscSetOfName(*run_, "BL1"), 0);
}

TEST_F(CalcLines, AddedItemRowsAndTheirEvaluationFailures) {
  run_->StartPass(4);
  run_->Work.s.WidthMid = 0.5f;
  run_->Work.s.MemberCount = 2;
  // The four parts are formula, factor, kind and name. With a = 0.50 this row gives 0.50*2 = 1.00,
  // times factor 1, and for two members 2.00.
  run_->Work.AddedConcrete[0] = {"a*2", "1", 3, "増し"};
  run_->Work.AddedConcrete[4] = {"a*(1+1)", "1.5", 0, ""};
  run_->Work.AddedConcrete[5] = {"1/0", "1", 0, "ゼロ"};
  FillConcreteItemRows(*run_);
  const auto r0 = run_->CalcOut.ConcRow(0);
  EXPECT_EQ(r0.formula, "(0.50*2)*1");
  EXPECT_EQ(r0.quantity, "=1.00*2");
  EXPECT_EQ(r0.value, "2.00");
  EXPECT_EQ(run_->CalcOut.ConcRowKind(0), 3);
  EXPECT_EQ(run_->CalcOut.ConcRowName(0), "増し");
  const auto r4 = run_->CalcOut.ConcRow(4);
  // The factor "1" is printed as it is, but "1.5" with three decimals. 0.50*(1+1) = 1.00, times
  // 1.5 is 1.50, and two members make 3.00.
  EXPECT_EQ(r4.formula, "(0.50*(1+1))*1.500");
  EXPECT_EQ(r4.quantity, "=1.50*2");
  EXPECT_EQ(r4.value, "3.00");
  const auto r5 = run_->CalcOut.ConcRow(5);
  EXPECT_EQ(r5.value, "0.00");
  // Only the division by zero is reported. The message must name the formula, the floor and the
  // part, so that a user can find the row.
  ASSERT_EQ(run_->Messages().size(), 1u);
  EXPECT_NE(run_->Messages()[0].find("1/0"), std::string::npos);
  EXPECT_NE(run_->Messages()[0].find("10F/RG"), std::string::npos);
  EXPECT_NE(run_->Messages()[0].find("梁"), std::string::npos);
  // A slot without an entry is passed over and its row stays blank.
  EXPECT_EQ(run_->CalcOut.ConcRow(1).formula, "");
  // An empty or unparsable text gives 0 without a message.
  EXPECT_EQ(run_->Evaluate(""), 0.0f);
  EXPECT_EQ(run_->Evaluate("2**"), 0.0f);
  EXPECT_EQ(run_->Evaluate("3+4"), 7.0f);
  EXPECT_EQ(run_->Evaluate("4/0"), 0.0f);  // not the previous 7
  // One message is from the row "1/0" and one from "4/0". The empty and the unparsable text added
  // none.
  EXPECT_EQ(run_->Messages().size(), 2u);
}

}  // namespace
