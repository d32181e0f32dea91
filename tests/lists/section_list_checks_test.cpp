// The section-list window on the sample project: the concrete kinds its
// printouts name, footing columns that stay with their columns through
// column edits, damaged list files reported and kept, new slab supplements
// and names longer than a name's 6 bytes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <functional>
#include <map>

#include "app/project_data.h"
#include "core/program_state.h"
#include "lists/member_list.h"
#include "lists/section_printouts.h"
#include "lists/ui/list_menu.h"
#include "pdf_job_files.h"
#include "platform/files.h"
#include "specs/input_defaults.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn {
namespace {

// The sample: floors 1 基礎, 2 B1F/1G, 3 1F/2G, 4 2F/RG, one basement;
// columns C1, C2 on floors 2 and 3 with footing columns whose tops are 1.1,
// 1.2 (floor 2) and 2.1, 2.2 (floor 3).
class ListChecksTest : public ::testing::Test {
 protected:
  void SetUp() override { Prepare(); }
  // A fresh copy of the sample opened as the project.
  void Prepare() {
    ResetProgramState();
    work = std::make_unique<test::TempDir>();
    test::CopyFiles(test::WrittenFixtures("sections-sample-checks"), work->path());
    ProgramState& p = Program();
    p.WorkDir = work->path();
    p.WorkPath = work->path() + "/";
    p.SharedPath = work->path() + "/";
    InputDefaults() = TInputDefaultsRec();
    ASSERT_EQ(Data_Read(p, InputDefaults()), DataReadResult::Loaded);
  }
  // The window's store opened on a kind.
  ListMenuState& Open(int kind) {
    Program().CurrentKind = kind;
    store = std::make_unique<ListMenuState>();
    store->FormShow();
    return *store;
  }
  std::string File(const std::string& name) const { return *work / name; }

  std::unique_ptr<test::TempDir> work;
  test::ScopedDialogs dialogs;
  std::unique_ptr<ListMenuState> store;
};

// ---- Concrete kinds on paper ----------------------------------------------------

// The concrete kind a printout names is the one the window's combo shows for
// the section: printed to PDF and read back with pdftotext.

// One section of the kind on its list (columns on floor 2, girders on floor
// 1) with concrete kind k, and an added concrete row of kind k.
template <typename R>
R SectionOfKind(std::int32_t k) {
  R r;
  r.SetName("K" + std::to_string(k));
  r.template SetAt<std::int32_t>(R::kConcreteKind, k);
  AddedQtyRow row;
  row.formula = "1", row.factor = "2", row.kind = k;
  r.SetAdded(added_qty::Group::Concrete, 0, row);
  return r;
}

void PutSection(ListMenuState& s, int kind, std::int32_t k) {
  SectionLists& l = s.Lists;
  switch (kind) {
    case kKindFooting: l.FootingList = {SectionOfKind<TFootingSecRec>(k)}; break;
    case kKindColumn: l.ColumnLists[2] = {SectionOfKind<TColumnSecRec>(k)}; break;
    case kKindGirder:
      l.GirderLists[1] = {SectionOfKind<TGirderSecRec>(k)};
      l.NunoLists[1] = {TNunoNameRec::Of(kNoStripFooting)};
      break;
    case kKindMatSlab:
      l.RPlateList = {SectionOfKind<TSlabSecRec>(k)};
      l.RPlateVoidList = {TSlabVoidRec::NewSupplement(true)};
      break;
    case kKindSlab:
      l.SlabList = {SectionOfKind<TSlabSecRec>(k)};
      l.SlabVoidList = {TSlabVoidRec::NewSupplement(false)};
      break;
    default: l.WallList = {SectionOfKind<TWallSecRec>(k)}; break;
  }
}

TEST_F(ListChecksTest, EveryKindPrintsTheConcreteNameTheWindowShows) {
  test::TempDir out;
  ProgramState& p = Program();
  p.CurrentKind = kKindFooting;
  std::unique_ptr<TListMenu> w(static_cast<TListMenu*>(CreateListMenu(p, nullptr)));
  w->show();
  QApplication::processEvents();

  // Concrete kind k is name entry k - 1 of "ShiyoTypeNew.mrn": the combo
  // item k reads k + "." + that name.
  struct Kind { std::int32_t k; const char* item; const char* name; } kinds[] = {
      {1, "1.Fc21", "Fc21"}, {2, "2.Fc24", "Fc24"}, {100, "100.Fc60", "Fc60"}};
  ASSERT_EQ(w->cbConcrete->count(), 101);
  for (const Kind& c : kinds) EXPECT_EQ(w->cbConcrete->itemText(c.k).toStdString(), c.item);

  // Names that a shifted look-up would print instead: entry k, or nothing.
  const std::vector<std::string> others = {"Fc21", "Fc24", "Fc60", "Z03"};
  test::JobFilesPrinter pdf(out.path());
  SetPrinter(&pdf);
  ListMenuState& s = w->State();
  for (int kind = kKindFooting; kind <= kKindWall; ++kind) {
    const int floor = kind == kKindColumn ? 2 : 1;
    for (const Kind& c : kinds) {
      PutSection(s, kind, c.k);
      p.CurrentFloor = floor;
      const int before = pdf.Jobs();
      PrintSectionBasic(s, floor, kind);
      PrintSectionAdd(s, floor, kind);
      EXPECT_EQ(pdf.Jobs(), before + 2) << kind;
      for (int job = before + 1; job <= before + 2; ++job) {
        const std::string text = test::WithoutBlanks(test::PdfText(pdf.JobPath(job)));
        const std::string where = "kind " + std::to_string(kind) + ", concrete " + std::to_string(c.k) +
                                  (job == before + 1 ? ", basic" : ", added");
        EXPECT_NE(text.find(c.name), std::string::npos) << where;
        for (const std::string& o : others) {
          if (o == c.name) continue;
          EXPECT_EQ(text.find(o), std::string::npos) << where << " prints " << o;
        }
      }
    }
  }
  SetPrinter(nullptr);
}

// ---- Footing columns through column edits ----------------------------------------

using Tops = std::vector<std::pair<std::string, float>>;

// Name and top of each footing column of a floor as the files hold them.
Tops StoredTops(int floor) {
  SectionLists lists;
  const auto issues = ReadSectionLists(kKindBaseColumn, lists, ListMenuState::Context());
  EXPECT_TRUE(issues.empty()) << issues.front();
  Tops out;
  for (const TBaseColumnSecRec& b : lists.BaseColumnLists[floor]) out.emplace_back(b.Name(), b.BaseTopLevel());
  return out;
}

void GoToFloor(ListMenuState& s, int floor) { s.LstFloorChange(Program().FloorCount - floor); }

TEST_F(ListChecksTest, EveryFootingColumnKeepsItsOwnValuesThroughColumnEdits) {
  const float kNew = 9999.0f;  // a footing column made from its column: top of the ground beam
  auto erase = [this](int floor, const char* name) {
    return [this, floor, name](ListMenuState& s) {
      GoToFloor(s, floor);
      s.NameDropDown();
      s.NameChange(name);
      dialogs->Expect(DialogResult::Ok);  // "... ( C1 ) を抹消します"
      s.EraseClick();
    };
  };
  auto insert = [](int floor, const char* name) {
    return [floor, name](ListMenuState& s) {
      GoToFloor(s, floor);
      s.cbLstName.Text = name;
      s.NameKeyEnter();
    };
  };
  // The member list: a range of the name grid (column 1, rows top..bottom)
  // of one floor copied to another, or deleted.
  auto copy = [](int from, int top, int bottom, int to) {
    return [=](ListMenuState& s) {
      s.BeforeMemberList();
      Program().CurrentFloor = from;
      MemberListState m(s);
      m.FormShow();
      m.DesignateRange({1, top, 1, bottom});
      Program().CurrentFloor = to;
      m.ShowMemberNames();
      m.CopyRange();
      m.FormClose();
    };
  };
  auto remove = [](int floor, int top, int bottom) {
    return [=](ListMenuState& s) {
      s.BeforeMemberList();
      Program().CurrentFloor = floor;
      MemberListState m(s);
      m.FormShow();
      m.DeleteRange({1, top, 1, bottom});
      m.FormClose();
    };
  };
  struct Case {
    const char* what;
    std::function<void(ListMenuState&)> act;
    Tops floor2, floor3;
  } cases[] = {
      {"erase C1 of floor 2", erase(2, "C1"), {{"C2", 1.2f}}, {{"C1", 2.1f}, {"C2", 2.2f}}},
      {"erase C2 of floor 3", erase(3, "C2"), {{"C1", 1.1f}, {"C2", 1.2f}}, {{"C1", 2.1f}}},
      {"insert C3 on floor 2", insert(2, "C3"), {{"C1", 1.1f}, {"C2", 1.2f}, {"C3", kNew}},
       {{"C1", 2.1f}, {"C2", 2.2f}}},
      {"insert C3 on floor 3", insert(3, "C3"), {{"C1", 1.1f}, {"C2", 1.2f}},
       {{"C1", 2.1f}, {"C2", 2.2f}, {"C3", kNew}}},
      // Copies take the footing column of their name on their new floor.
      {"copy C1, C2 of floor 2 onto floor 2", copy(2, 1, 2, 2),
       {{"C1", 1.1f}, {"C2", 1.2f}, {"C1", 1.1f}, {"C2", 1.2f}}, {{"C1", 2.1f}, {"C2", 2.2f}}},
      {"copy C1 of floor 2 onto floor 3", copy(2, 1, 1, 3), {{"C1", 1.1f}, {"C2", 1.2f}},
       {{"C1", 2.1f}, {"C2", 2.2f}, {"C1", 2.1f}}},
      {"delete C1, C2 of floor 2", remove(2, 1, 2), {}, {{"C1", 2.1f}, {"C2", 2.2f}}},
      {"delete C1 of floor 3", remove(3, 1, 1), {{"C1", 1.1f}, {"C2", 1.2f}}, {{"C2", 2.2f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare();
    ListMenuState& s = Open(kKindColumn);
    c.act(s);
    s.FormClose();
    EXPECT_EQ(StoredTops(2), c.floor2);
    EXPECT_EQ(StoredTops(3), c.floor3);
    // The footing-column tab of a window opened again shows the same.
    if (c.floor2.empty()) dialogs->Expect(DialogResult::Ok, "柱の入力がありません。柱の入力が終了後、基礎柱入力ができます。");
    ListMenuState& again = Open(kKindBaseColumn);
    Tops shown;
    for (const TBaseColumnSecRec& b : again.Lists.BaseColumnLists[2]) shown.emplace_back(b.Name(), b.BaseTopLevel());
    EXPECT_EQ(shown, c.floor2);
  }
}

// ---- Damaged list files ------------------------------------------------------------

const char* const kListFiles[] = {"FootingLstNew.mrn", "ColumnLstNew.mrn", "GirderLstNew.mrn", "NunoLst.mrn",
                                  "RPlateLstNew.mrn",  "RPlateVoidLstNew.mrn", "SlabLstNew.mrn",
                                  "SlabVoidLstNew.mrn", "WallLstNew.mrn", "BColumnLstNew.mrn", "SecNumLstNew.mrn"};

std::string OpeningQuestion(const std::string& problem) {
  return "断面リストのファイルに異常があります。\r\n" + problem +
         "\r\n\r\n読み込めた内容で保存してよろしいですか？\r\n[いいえ]の場合、異常のあるリストは保存しません。";
}

DialogExpectation Question(DialogResult answer, const std::string& problem) {
  DialogExpectation e;
  e.answer = answer;
  e.text = OpeningQuestion(problem);
  e.kind = DialogKind::Confirmation;
  e.buttons = DialogButtons::YesNoDefaultNo;
  return e;
}

// One list file of the sample cut short. The sample's counts: footings 3,
// columns 2 + 2, girders 2, 1, 1, 1 (floors 1..4), mat slab 1, slabs 2,
// wall 1; footing columns follow the columns of floors 2 and 3.
struct Damage {
  const char* file;
  std::size_t size;
  const char* problem;
  int kind;               // a kind whose lists the damage reaches
  const char* saved;      // a file saved once the user agrees,
  std::size_t savedSize;  // and its size then
};
const Damage kDamages[] = {
    // 410 bytes keep counts 0..101 and the low half of count 102 (1): 2 + 1
    // girders of floors 1 and 2 are read, 3 x 2,448 = 7,344 bytes.
    {"SecNumLstNew.mrn", 410, "「SecNumLstNew.mrn」が途中で終わっています（824 バイトのうち 410 バイト）。", kKindWall,
     "GirderLstNew.mrn", 7344},
    {"SecNumLstNew.mrn", 0, "「SecNumLstNew.mrn」が途中で終わっています（824 バイトのうち 0 バイト）。", kKindFooting,
     "FootingLstNew.mrn", 0},
    // 100 bytes hold no column record (2,224 bytes).
    {"ColumnLstNew.mrn", 100, "「ColumnLstNew.mrn」が途中で終わっています（1 件目から読めません）。", kKindColumn,
     "BColumnLstNew.mrn", 0},
    {"GirderLstNew.mrn", 0, "「GirderLstNew.mrn」が途中で終わっています（1 件目から読めません）。", kKindGirder,
     "NunoLst.mrn", 0},
    {"WallLstNew.mrn", 1, "「WallLstNew.mrn」が途中で終わっています（1 件目から読めません）。", kKindWall,
     "WallLstNew.mrn", 0},
    // Footing columns made again from the columns: 4 x 2,232 = 8,928 bytes.
    {"BColumnLstNew.mrn", 1, "「BColumnLstNew.mrn」が途中で終わっています（1 件目から読めません）。", kKindColumn,
     "BColumnLstNew.mrn", 8928},
    // New supplements for the two slabs: 2 x 580 = 1,160 bytes.
    {"SlabVoidLstNew.mrn", 0, "「SlabVoidLstNew.mrn」が途中で終わっています（1 件目から読めません）。", kKindSlab,
     "SlabVoidLstNew.mrn", 1160},
    // "なし" for the five girders: 5 x 7 = 35 bytes.
    {"NunoLst.mrn", 1, "「NunoLst.mrn」が途中で終わっています（1 件目から読めません）。", kKindGirder, "NunoLst.mrn",
     35},
};

std::map<std::string, Bytes> ListFileBytes() {
  std::map<std::string, Bytes> out;
  for (const char* f : kListFiles) out[f] = test::ReadBytes(Program().WorkPath + f);
  return out;
}

void Cut(const std::string& path, std::size_t size) {
  Bytes b = test::ReadBytes(path);
  ASSERT_LE(size, b.size());
  b.resize(size);
  test::WriteBytes(path, b);
}

TEST_F(ListChecksTest, DamagedListFilesAreReportedOnOpeningAndKeptUnlessTheUserAgrees) {
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(std::string(d.file) + " cut to " + std::to_string(d.size));
    for (const DialogResult answer : {DialogResult::No, DialogResult::Yes}) {
      Prepare();
      Cut(File(d.file), d.size);
      const auto before = ListFileBytes();
      dialogs->Expect(Question(answer, d.problem));
      ListMenuState& s = Open(kKindFooting);
      // Every tab shown and left, then closing; when the user keeps the
      // files, the member list also deletes a section of the damaged kind.
      for (int kind = kKindColumn; kind <= kKindWall; ++kind) {
        s.TabChanging();
        s.TabChange(kind);
      }
      if (answer == DialogResult::No) {
        s.TabChanging();
        s.TabChange(d.kind);
        s.BeforeMemberList();
        MemberListState m(s);
        m.FormShow();
        m.DeleteRange({1, 1, 1, 1});
        m.FormClose();
      }
      s.FormClose();
      dialogs->VerifyAllUsed();
      if (answer == DialogResult::No) {
        EXPECT_EQ(ListFileBytes(), before);
      } else {
        EXPECT_EQ(test::ReadBytes(File(d.saved)).size(), d.savedSize) << d.saved;
      }
    }
  }
}

TEST_F(ListChecksTest, TheWindowReportsADamagedFileWhenItOpens) {
  Cut(File("ColumnLstNew.mrn"), 100);
  const auto before = ListFileBytes();
  dialogs->Expect(Question(DialogResult::No, "「ColumnLstNew.mrn」が途中で終わっています（1 件目から読めません）。"));
  Program().CurrentKind = kKindColumn;
  std::unique_ptr<TListMenu> w(static_cast<TListMenu*>(CreateListMenu(Program(), nullptr)));
  w->show();
  QApplication::processEvents();
  dialogs->VerifyAllUsed();
  w->close();
  QApplication::processEvents();
  EXPECT_EQ(ListFileBytes(), before);
}

// ---- New sections ----------------------------------------------------------------

TEST_F(ListChecksTest, NewSlabSupplementsOfAFreshWindowHoldQuarterSpanEnds) {
  // Opened on the slabs (DS1, S1): S9 typed at the new-section position.
  ListMenuState& s = Open(kKindSlab);
  s.cbLstName.Text = "S9";
  s.NameKeyEnter();
  ASSERT_EQ(s.Lists.SlabVoidList.size(), 3u);
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(s.Lists.SlabVoidList[2].EndText(k), "S/4") << k;

  // Mat slabs (MS1) reached by the tab: FS9 the same; FS10 after FS9 has
  // been shown with a top end width of L/5 starts as its copy.
  s.TabChanging();
  s.TabChange(kKindMatSlab);
  s.cbLstName.Text = "FS9";
  s.NameKeyEnter();
  ASSERT_EQ(s.Lists.RPlateVoidList.size(), 2u);
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(s.Lists.RPlateVoidList[1].EndText(k), "S/4") << k;
  s.EndEditChange(0, "L/5");
  s.ForeClick();
  s.cbLstName.Text = "FS10";
  s.NameKeyEnter();
  ASSERT_EQ(s.Lists.RPlateVoidList.size(), 3u);
  EXPECT_EQ(s.Lists.RPlateVoidList[2].EndText(0), "L/5");
  EXPECT_EQ(s.Lists.RPlateVoidList[2].EndText(1), "S/4");
  s.FormClose();

  SectionLists back;
  ReadSectionLists(kKindSlab, back, ListMenuState::Context());
  ASSERT_EQ(back.SlabVoidList.size(), 3u);
  EXPECT_EQ(back.SlabVoidList[2].EndText(3), "S/4");
}

TEST_F(ListChecksTest, ANameCutToAnotherSectionsNameIsAlreadyInTheList) {
  // Names are 6 bytes: what is typed is compared as it would be stored.
  ListMenuState& s = Open(kKindSlab);  // DS1, S1
  s.cbLstName.Text = "S12345";
  s.NameKeyEnter();
  s.ForeClick();  // on to the new-section position
  ASSERT_EQ(s.RecordIndex, 3);
  struct Case { const char* typed; const char* stored; } slabs[] = {
      {"S123456", nullptr},     // 7 bytes, cut to S12345: refused, the box back to "S"
      {"S1234567", nullptr},    // 8 bytes, the same
      {"S1234X78", "S1234X"},   // 8 bytes, cut to a new name
  };
  for (const Case& c : slabs) {
    SCOPED_TRACE(c.typed);
    const std::size_t count = s.Lists.SlabList.size();
    s.cbLstName.Text = c.typed;
    s.NameKeyEnter();
    if (c.stored) {
      ASSERT_EQ(s.Lists.SlabList.size(), count + 1);
      EXPECT_EQ(s.Lists.SlabList.back().Name(), c.stored);
      s.ForeClick();
    } else {
      EXPECT_EQ(s.Lists.SlabList.size(), count);
      EXPECT_EQ(s.cbLstName.Text, "S");
    }
  }
  // Full-width letters take two bytes: W壁壁壁 (7 bytes) cuts to W壁壁.
  s.TabChanging();
  s.TabChange(kKindWall);  // W1
  s.cbLstName.Text = "W壁壁";
  s.NameKeyEnter();
  s.ForeClick();
  s.cbLstName.Text = "W壁壁壁";
  s.NameKeyEnter();
  EXPECT_EQ(s.Lists.WallList.size(), 2u);
  EXPECT_EQ(s.cbLstName.Text, "W");
}

}  // namespace
}  // namespace mirn
