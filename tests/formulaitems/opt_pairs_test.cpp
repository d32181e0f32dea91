// The entry files and the section file they link into stay in step when one
// of them was read damaged: an erase, or a copy that drops the entry's
// record, after which the user keeps the damaged file (No) or writes it
// (Yes), leaves every remaining link naming the record it named. Checked by
// reopening and making each linked entry's formulas from its record.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include <QPushButton>

#include "formulaitems/opt_sections.h"
#include "formulaitems/opt_sheet.h"
#include "opt_fixture.h"
#include "opt_window.h"
#include "platform/ui/string_grid.h"
#include "support/scoped_dialogs.h"

namespace mirn {
namespace {

using test::ReadBytes;
using test::TempDir;

TOptEntry Entry(const std::string& name, int kind = kSectionNone, int index = kNoSection) {
  TOptEntry e;
  e.SetName(name);
  e.SetSectionKind(kind);
  e.SetSectionIndex(index);
  e.SetMemberCount(1);
  return e;
}

template <typename R>
Bytes Counted(const std::vector<R>& list) {
  Bytes out(4);
  const auto n = static_cast<std::int32_t>(list.size());
  std::memcpy(out.data(), &n, 4);
  for (const R& r : list) out.insert(out.end(), r.Raw().begin(), r.Raw().end());
  return out;
}

Bytes Entries(const std::vector<TOptEntry>& list) {
  Bytes out;
  for (const TOptEntry& e : list) out.insert(out.end(), e.Raw().begin(), e.Raw().end());
  return out;
}

// Stair entries S1..S3 on stair records 0..2 and SN without one; misc kind 9
// P1..P3 on parapets 0..2, N1 without, B1 and B2 on balconies 0 and 1; kind
// 10 Q1 on parapet 3 and B3 on balcony 2. Each record carries its entry's
// name. Parapet k: B = 1.1 (k + 1), A = 0.11, length 10; stair k: side wall
// 0.15 thick, 1.1 (k + 1) high, 2 long; balcony k: A = k + 1.
void WriteProject(const std::string& dir) {
  std::vector<TParaKindRec> parapets;
  const char* pnames[] = {"P1", "P2", "P3", "Q1"};
  for (int k = 0; k < 4; ++k) {
    TParaKindRec p;
    p.SetName(pnames[k]);
    p.SetSize(TParaKindRec::kDimA, 0.11f);
    p.SetSize(TParaKindRec::kDimB, 1.1f * static_cast<float>(k + 1));
    p.SetSize(TParaKindRec::kTotalLength, 10.0f);
    parapets.push_back(p);
  }
  std::vector<TStepKindRec> stairs;
  for (int k = 0; k < 3; ++k) {
    TStepKindRec s;
    s.SetName("S" + std::to_string(k + 1));
    s.SetSize(TStepKindRec::kRailThick, 0.15f);
    s.SetSize(TStepKindRec::kRailHeight, 1.1f * static_cast<float>(k + 1));
    s.SetSize(TStepKindRec::kRailLength, 2.0f);
    stairs.push_back(s);
  }
  std::vector<TBalconyKindRec> balconies;
  for (int k = 0; k < 3; ++k) {
    TBalconyKindRec b;
    b.SetName("B" + std::to_string(k + 1));
    b.SetSize(TBalconyKindRec::kDimA, static_cast<float>(k + 1));
    balconies.push_back(b);
  }
  test::WriteBytes(files::Join(dir, "ParaKind.mrn"), Counted(parapets));
  test::WriteBytes(files::Join(dir, "StepKind.mrn"), Counted(stairs));
  test::WriteBytes(files::Join(dir, "BalconyKind.mrn"), Counted(balconies));
  test::WriteBytes(files::Join(dir, "StairOptNew.mrn"),
                   Entries({Entry("S1", kSectionStair, 0), Entry("S2", kSectionStair, 1),
                            Entry("S3", kSectionStair, 2), Entry("SN")}));
  test::WriteBytes(files::Join(dir, "Zatu1OptNew.mrn"),
                   Entries({Entry("P1", kSectionParapet, 0), Entry("P2", kSectionParapet, 1),
                            Entry("P3", kSectionParapet, 2), Entry("N1"), Entry("B1", kSectionBalcony, 0),
                            Entry("B2", kSectionBalcony, 1)}));
  test::WriteBytes(files::Join(dir, "Zatu2OptNew.mrn"),
                   Entries({Entry("Q1", kSectionParapet, 3), Entry("B3", kSectionBalcony, 2)}));
  Bytes counts(kOptCountsSize, 0);
  const std::map<int, std::int32_t> n = {{8, 4}, {9, 6}, {10, 2}};
  for (const auto& [k, c] : n) std::memcpy(counts.data() + 4 * (k - 1), &c, 4);
  test::WriteBytes(files::Join(dir, kOptCountsFile), counts);
}

// What a linked entry's formulas come to, worked from its own record:
// parapet concrete 壁部 B*A*length, stair concrete 手摺 thick*high*long.
const std::map<std::string, std::string> kOwnResult = {
    {"P1", "1.210"},  // 1.1*0.11*10
    {"P2", "2.420"},  // 2.2*0.11*10
    {"P3", "3.630"},  // 3.3*0.11*10
    {"Q1", "4.840"},  // 4.4*0.11*10
    {"S1", "0.330"},  // 0.15*1.1*2
    {"S2", "0.660"},  // 0.15*2.2*2
    {"S3", "0.990"},  // 0.15*3.3*2
};

// Reopens kinds 8..10 and checks every linked entry: the record loaded is
// the one made for it (same name; a balcony's A = its number), and the
// generated first concrete row (parapet) or fourth (stair) gives its own
// value. Returns the names checked.
std::vector<std::string> CheckLinks(const std::string& dir) {
  std::vector<std::string> seen;
  for (int kind : {8, 9, 10}) {
    OptSheet s(dir);
    s.Kind = kind;
    s.ReadOptFiles();
    for (std::size_t i = 0; i < s.Entries.size(); ++i) {
      const std::string name = s.Entries[i].Name();
      SCOPED_TRACE(name);
      const int type = s.Entries[i].SectionKind();
      if (type == kSectionNone) continue;
      s.EntryIndex = static_cast<int>(i);
      s.CurrentParapet = TParaKindRec();
      s.CurrentStair = TStepKindRec();
      s.CurrentBalcony = TBalconyKindRec();
      s.LoadOptEntry();
      seen.push_back(name);
      if (type == kSectionBalcony) {
        EXPECT_EQ(s.CurrentBalcony.Name(), name);
        EXPECT_EQ(s.CurrentBalcony.Size(TBalconyKindRec::kDimA), static_cast<float>(name[1] - '0'));
        continue;
      }
      EXPECT_EQ(type == kSectionStair ? s.CurrentStair.Name() : s.CurrentParapet.Name(), name);
      OptSections(s).Generate();
      s.CurrentGrid = kGridConcrete;
      const int row = type == kSectionStair ? 3 : 0;
      EXPECT_EQ(s.EvaluateOptRow(s.CurrentEntry.Formula(kGridConcrete, row),
                                 s.CurrentEntry.Multiplier(kGridConcrete, row), row),
                kOwnResult.at(name));
    }
  }
  return seen;
}

class OptPairs : public ::testing::Test {
 protected:
  void SetUp() override {
    test::SetUpOptProgram();
    WriteProject(work_.path());
  }
  // A section file cut inside one more record than it holds whole: its
  // count is raised by one and half a record follows.
  static void CutSectionFile(const TempDir& work, const std::string& file, std::size_t recordSize) {
    Bytes b = ReadBytes(work / file);
    std::int32_t n = 0;
    std::memcpy(&n, b.data(), 4);
    ++n;
    std::memcpy(b.data(), &n, 4);
    b.insert(b.end(), recordSize / 2, 0x41);
    test::WriteBytes(work / file, b);
  }
  // An entry file whose count announces one entry more than it holds whole.
  static void CutEntryFile(const TempDir& work, int kind) {
    Bytes b = ReadBytes(work / OptEntryFileName(kind));
    b.insert(b.end(), 4100, 0x42);
    test::WriteBytes(work / OptEntryFileName(kind), b);
    Bytes counts = ReadBytes(work / kOptCountsFile);
    std::int32_t n = 0;
    std::memcpy(&n, counts.data() + 4 * (kind - 1), 4);
    ++n;
    std::memcpy(counts.data() + 4 * (kind - 1), &n, 4);
    test::WriteBytes(work / kOptCountsFile, counts);
  }
  static DialogExpectation CopyYes() {
    DialogExpectation e;
    e.answer = DialogResult::Yes;
    e.text = kCopyQuestion;
    return e;
  }
  TempDir work_;
  test::ScopedDialogs dialogs_;
};

TEST_F(OptPairs, UndamagedEraseStillRenumbers) {
  // Erasing P1 removes its record: P2, P3 and Q1 are relinked to 0, 1, 2.
  OptSheet s(work_.path());
  s.Kind = 9;
  ASSERT_TRUE(s.ReadOptFiles().empty());
  s.SilentErase = 1;
  s.EntryIndex = 0;
  s.LoadOptEntry();
  ASSERT_TRUE(s.EraseEntry("P1"));
  ASSERT_TRUE(s.StoreAndWrite());
  EXPECT_EQ(ReadBytes(work_ / "ParaKind.mrn").size(), 4u + 3 * 248);
  EXPECT_EQ(s.Entries[0].SectionIndex(), 0);
  EXPECT_EQ(CheckLinks(work_.path()), (std::vector<std::string>{"S1", "S2", "S3", "P2", "P3", "B1", "B2", "Q1", "B3"}));
}

TEST_F(OptPairs, AKeptOrWrittenDamagedFileLeavesEveryLinkOnItsRecord) {
  struct Case {
    const char* damaged;  // the file cut short
    DialogResult answer;  // to the question before its first write
    int kind;             // the kind in use
    const char* entry;    // the entry erased, or copied over
    int copyFrom;         // -1: erase; else the unlinked entry copied over it
    std::vector<std::string> linked;  // entries still linked after reopening
  };
  const std::vector<std::string> noP1 = {"S1", "S2", "S3", "P2", "P3", "B1", "B2", "Q1", "B3"};
  const std::vector<std::string> noS1 = {"S2", "S3", "P1", "P2", "P3", "B1", "B2", "Q1", "B3"};
  const std::vector<std::string> noB1 = {"S1", "S2", "S3", "P1", "P2", "P3", "B2", "Q1", "B3"};
  // The entry file kept as it was still holds the entry, on its own record.
  const std::vector<std::string> all = {"S1", "S2", "S3", "P1", "P2", "P3", "B1", "B2", "Q1", "B3"};
  // Entry positions: kind 9 P1 0, N1 3, B1 4; kind 8 S1 0, SN 3.
  const Case cases[] = {
      {"ParaKind.mrn", DialogResult::No, 9, "P1", -1, noP1},
      {"ParaKind.mrn", DialogResult::Yes, 9, "P1", -1, noP1},
      {"Zatu1OptNew.mrn", DialogResult::No, 9, "P1", -1, all},
      {"Zatu1OptNew.mrn", DialogResult::Yes, 9, "P1", -1, noP1},
      {"Zatu2OptNew.mrn", DialogResult::No, 9, "P1", -1, noP1},
      {"ParaKind.mrn", DialogResult::No, 9, "P1", 3, noP1},
      {"Zatu1OptNew.mrn", DialogResult::No, 9, "P1", 3, all},
      {"StepKind.mrn", DialogResult::No, 8, "S1", -1, noS1},
      {"StairOptNew.mrn", DialogResult::No, 8, "S1", -1, all},
      {"StepKind.mrn", DialogResult::No, 8, "S1", 3, noS1},
      {"StairOptNew.mrn", DialogResult::No, 8, "S1", 3, all},
      {"BalconyKind.mrn", DialogResult::No, 9, "B1", -1, noB1},
      {"Zatu1OptNew.mrn", DialogResult::No, 9, "B1", -1, all},
      {"BalconyKind.mrn", DialogResult::No, 9, "B1", 3, noB1},
  };
  const std::map<std::string, std::size_t> recordSize = {
      {"ParaKind.mrn", 248}, {"StepKind.mrn", 604}, {"BalconyKind.mrn", 476}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.damaged) + (c.answer == DialogResult::Yes ? " yes " : " no ") + c.entry +
                 (c.copyFrom < 0 ? " erased" : " copied over"));
    TempDir work;
    WriteProject(work.path());
    const std::string damaged = c.damaged;
    if (recordSize.count(damaged)) {
      CutSectionFile(work, damaged, recordSize.at(damaged));
    } else {
      CutEntryFile(work, damaged == "StairOptNew.mrn" ? 8 : damaged == "Zatu1OptNew.mrn" ? 9 : 10);
    }
    const Bytes damagedBytes = ReadBytes(work / damaged);

    OptSheet s(work.path());
    s.Kind = c.kind;
    s.ReadOptFiles();
    const int at = c.entry == std::string("B1") ? 4 : 0;
    s.EntryIndex = at;
    s.LoadOptEntry();
    ASSERT_EQ(s.CurrentEntry.Name(), c.entry);
    if (c.copyFrom < 0) {
      s.SilentErase = 1;
      ASSERT_TRUE(s.EraseEntry(c.entry));
    } else {
      dialogs_->Expect(CopyYes());
      ASSERT_TRUE(s.CopyEntry(c.copyFrom));
      EXPECT_EQ(s.CurrentEntry.SectionKind(), kSectionNone);
    }
    // Kind 10's file is read (and found damaged) only when a link there
    // would change; it is then never written, so nothing is asked.
    if (damaged != "Zatu2OptNew.mrn") dialogs_->Expect(test::DamagedQuestion(c.answer, damaged));
    ASSERT_TRUE(s.StoreAndWrite());
    EXPECT_EQ(dialogs_->Pending(), 0u);
    if (c.answer == DialogResult::No) {
      EXPECT_EQ(ReadBytes(work / damaged), damagedBytes);
    }
    EXPECT_EQ(CheckLinks(work.path()), c.linked);
  }
}

TEST_F(OptPairs, ThroughTheWindowAnEraseKeptByNoLeavesP2OnItsOwnParapet) {
  CutSectionFile(work_, "ParaKind.mrn", 248);
  const Bytes damaged = ReadBytes(work_ / "ParaKind.mrn");
  const auto readError = test::ErrorDialog("「ParaKind.mrn」が途中で終わっています（5 件目から読めません）。");
  auto back = [](TOptCal& w, int times) {
    for (int i = 0; i < times; ++i) w.btBack->click();
  };
  // Misc kind 1 (program kind 8): from the new entry 7 back to P1, erased.
  dialogs_->Expect(readError);
  auto w = test::ShowOptCal(8, work_.path(), work_.path());
  ASSERT_EQ(w->Kind(), 9);
  back(*w, 6);
  ASSERT_EQ(w->edName->text().toStdString(), "P1");
  dialogs_->Expect(DialogResult::Ok, "P1 を抹消します");
  w->btnErase->click();
  ASSERT_EQ(w->edName->text().toStdString(), "P2");
  dialogs_->Expect(test::DamagedQuestion(DialogResult::No, "ParaKind.mrn"));
  w->close();
  w.reset();
  EXPECT_EQ(ReadBytes(work_ / "ParaKind.mrn"), damaged);

  // Reopened: P2 (now entry 1 of 5) and P3 make their formulas from their own
  // records: B*A*length 2.2*0.11*10 = 2.42 and 3.3*0.11*10 = 3.63.
  dialogs_->Expect(readError);
  w = test::ShowOptCal(8, work_.path(), work_.path());
  back(*w, 5);
  const std::pair<const char*, const char*> rows[] = {{"P2", "2.420"}, {"P3", "3.630"}};
  for (const auto& [name, result] : rows) {
    SCOPED_TRACE(name);
    ASSERT_EQ(w->edName->text().toStdString(), name);
    w->bnToList->click();
    EXPECT_EQ(w->Sheet().CurrentParapet.Name(), name);
    w->bnToFormula->click();
    EXPECT_EQ(w->Grids[kGridConcrete]->Cells(4, 1), result);
    w->btFore->click();
  }
  dialogs_->Expect(test::DamagedQuestion(DialogResult::No, "ParaKind.mrn"));
  w->close();
}

}  // namespace
}  // namespace mirn
