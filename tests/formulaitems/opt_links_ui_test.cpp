// The formula sheet's links between entries and their stair, parapet and
// balcony records, driven through the window with every dialog scripted:
// a copy followed by an erase, and a print while the section input is open.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "formulaitems/ui/opt_cal.h"
#include "opt_fixture.h"
#include "opt_window.h"
#include "platform/recording_canvas.h"
#include "platform/ui/string_grid.h"
#include "support/scoped_dialogs.h"
#include "support/scoped_printer.h"

namespace mirn {
namespace {

using test::ReadBytes;
using test::T;
using test::TempDir;

// Three entries in each of the stair kind ("T1".."T3"), misc kind 1
// ("P1".."P3", parapets A 0.11, 0.22, 0.33, B 1.1, length 10, each with its
// concrete row "1.1*<A>*10") and misc kind 2 ("B1".."B3", balconies A 0.5,
// 0.6, 0.7); entry i links record i - 1.
const std::string& LinkFixture() {
  static const std::string folder = files::Join(test::WrittenFixtures("optlink-fixtures"), "links");
  return folder;
}

// Record i of a section file as the fixture wrote it (int32 count first).
Bytes FixtureRecord(const std::string& file, std::size_t size, std::size_t i) {
  const Bytes all = ReadBytes(files::Join(LinkFixture(), file));
  return Bytes(all.begin() + static_cast<std::ptrdiff_t>(4 + size * i),
               all.begin() + static_cast<std::ptrdiff_t>(4 + size * (i + 1)));
}

template <typename R>
Bytes RawOf(const R& r) {
  return Bytes(r.Raw().begin(), r.Raw().end());
}

class OptLinksWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    test::SetUpOptProgram();
    test::CopyFiles(LinkFixture(), work_.path());
  }
  void Open(int currentKind) { w_ = test::ShowOptCal(currentKind, work_.path(), work_.path()); }
  void Close() {
    w_->close();
    w_.reset();
  }
  void Back(int times) {
    for (int i = 0; i < times; ++i) w_->btBack->click();
  }
  void TypeSize(int col, const std::string& text) {
    w_->FocusSizeCell(1, col);
    test::TypeEnter(w_->SizeEditors[1], text);
  }
  void CopyFrom(int item) {
    w_->cbCopyOptEnter();
    dialogs_->Expect(DialogResult::Yes, "コピーしてもよろしいですか？");
    w_->cbCopyOptClick(item);
  }
  bool InputOpen() const { return T(w_->bnToList->text()) == TOptCal::kCancelCaption; }
  OptSheet& S() { return w_->Sheet(); }
  StringGrid* Concrete() { return w_->Grids[kGridConcrete]; }
  // The entries and section lists of a kind as the files hold them.
  OptSheet ReadBack(int kind) {
    OptSheet back(work_.path());
    back.Kind = kind;
    back.ReadOptFiles();
    return back;
  }
  // The entry numbers of a printout ("No  1", ...).
  static std::vector<std::string> PrintedNumbers(test::ScopedPrinter& printer) {
    std::vector<std::string> out;
    for (const CanvasCall& c : printer->Recorder().CallsOf("TextOut")) {
      if (c.text.rfind("No  ", 0) == 0) out.push_back(c.text);
    }
    return out;
  }

  TempDir work_;
  test::ScopedDialogs dialogs_;
  std::unique_ptr<TOptCal> w_;
};

// What the section image of one kind holds: its name and one size.
struct ImageOf {
  std::function<std::string(OptSheet&)> name;
  std::function<float(OptSheet&)> size;
};

TEST_F(OptLinksWindow, AnEraseAfterACopyDeletesOnlyTheErasedEntrysOwnRecord) {
  const ImageOf parapet{[](OptSheet& s) { return s.CurrentParapet.Name(); },
                        [](OptSheet& s) { return s.CurrentParapet.Size(TParaKindRec::kDimA); }};
  const ImageOf stair{[](OptSheet& s) { return s.CurrentStair.Name(); },
                      [](OptSheet& s) { return s.CurrentStair.Size(TStepKindRec::kTread); }};
  const ImageOf balcony{[](OptSheet& s) { return s.CurrentBalcony.Name(); },
                        [](OptSheet& s) { return s.CurrentBalcony.Size(TBalconyKindRec::kDimA); }};
  struct Case {
    const char* what;
    int programKind;
    int kind;
    std::string prefix;  // entry and record names: prefix + 1..3
    const char* file;
    std::size_t recordSize;
    ImageOf image;
    float sizes[2];  // of records 1 and 3
    // The section input of the entries 1 and 3 afterwards (none for a
    // balcony): the size column shown, its text, the generated concrete row
    // 0 and its result.
    int sizeColumn;
    std::string shown[2], row0[2], result[2];
  };
  const Case cases[] = {
      {"parapet", 8, 9, "P", TParaKindRec::kFileName, 248, parapet, {0.11f, 0.33f}, 1,
       {"0.110", "0.330"},
       {"1.1*0.11*10", "1.1*0.33*10"},
       {"1.210", "3.630"}},  // B * A * length: 1.1 x 0.11 x 10 = 1.21; 1.1 x 0.33 x 10 = 3.63
      {"stair", 7, 8, "T", TStepKindRec::kFileName, 604, stair, {0.26f, 0.28f}, 2,
       {"0.260", "0.280"},
       {"0.26*0.18*12/2*1.2", "0.28*0.17*14/2*1.1"},
       // tread x riser x steps / 2 x width: 0.26 x 0.18 = 0.0468, x 12 = 0.5616,
       // / 2 = 0.2808, x 1.2 = 0.33696; 0.28 x 0.17 = 0.0476, x 14 = 0.6664,
       // / 2 = 0.3332, x 1.1 = 0.36652
       {"0.337", "0.367"}},
      {"balcony", 9, 10, "B", TBalconyKindRec::kFileName, 476, balcony, {0.5f, 0.7f}, 0, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const std::string n1 = c.prefix + "1", n2 = c.prefix + "2", n3 = c.prefix + "3";
    Open(c.programKind);
    ASSERT_EQ(w_->Kind(), c.kind);
    Back(2);
    ASSERT_EQ(T(w_->edName->text()), n2);
    // Entry 1 copied over entry 2, which is then erased at once.
    CopyFrom(0);
    EXPECT_EQ(T(w_->edName->text()), n2);
    EXPECT_EQ(c.image.name(S()), n2);
    EXPECT_FLOAT_EQ(c.image.size(S()), c.sizes[0]);
    dialogs_->Expect(DialogResult::Ok, n2 + " を抹消します");
    w_->btnErase->click();
    EXPECT_EQ(T(w_->edNumOpt->text()), "   2");
    EXPECT_EQ(T(w_->edName->text()), n3);
    EXPECT_EQ(c.image.name(S()), n3);
    w_->btNext->click();
    Close();

    // Records 1 and 3 are in the file byte for byte as they were, entry 3
    // relinked to the second.
    const Bytes file = ReadBytes(files::Join(work_.path(), c.file));
    ASSERT_EQ(file.size(), 4 + 2 * c.recordSize);
    EXPECT_EQ(bytes::Load<std::int32_t>(file.data()), 2);
    EXPECT_TRUE(std::equal(file.begin() + 4, file.begin() + 4 + static_cast<std::ptrdiff_t>(c.recordSize),
                           FixtureRecord(c.file, c.recordSize, 0).begin()));
    EXPECT_TRUE(std::equal(file.begin() + 4 + static_cast<std::ptrdiff_t>(c.recordSize), file.end(),
                           FixtureRecord(c.file, c.recordSize, 2).begin()));
    {
      OptSheet back = ReadBack(c.kind);
      ASSERT_EQ(back.Entries.size(), 2u);
      EXPECT_EQ(back.Entries[0].Name(), n1);
      EXPECT_EQ(back.Entries[0].SectionIndex(), 0);
      EXPECT_EQ(back.Entries[1].Name(), n3);
      EXPECT_EQ(back.Entries[1].SectionIndex(), 1);
    }

    // Reopened: each entry finds its own record, and its generation its own rows.
    Open(c.programKind);
    for (int i : {1, 0}) {
      Back(1);
      ASSERT_EQ(T(w_->edName->text()), i == 0 ? n1 : n3);
      EXPECT_EQ(c.image.name(S()), i == 0 ? n1 : n3);
      EXPECT_FLOAT_EQ(c.image.size(S()), c.sizes[i]);
      if (c.sizeColumn == 0) continue;
      w_->bnToList->click();
      ASSERT_TRUE(InputOpen());
      EXPECT_EQ(w_->sgrReBar1Edit->Cells(c.sizeColumn, 1), c.shown[i]);
      w_->bnToFormula->click();
      EXPECT_EQ(Concrete()->Cells(2, 1), c.row0[i]);
      EXPECT_EQ(Concrete()->Cells(4, 1), c.result[i]);
    }
    w_->btNext->click();
    Close();
    if (c.sizeColumn == 0) continue;
    OptSheet back = ReadBack(c.kind);
    ASSERT_EQ(back.Entries.size(), 2u);
    EXPECT_EQ(back.Entries[0].Formula(kGridConcrete, 0), c.row0[0]);
    EXPECT_EQ(back.Entries[1].Formula(kGridConcrete, 0), c.row0[1]);
  }
}

TEST_F(OptLinksWindow, ACopyWithoutRecordAfterACopyWithOneDeletesTheEntrysOwnRecord) {
  Open(8);
  test::TypeEnter(w_->edName, "N4");  // no record
  w_->btNext->click();
  Back(3);
  ASSERT_EQ(T(w_->edName->text()), "P2");
  CopyFrom(0);  // P1, with its parapet
  CopyFrom(3);  // N4, without
  EXPECT_EQ(S().CurrentEntry.SectionIndex(), kNoSection);
  ASSERT_EQ(S().ParapetList.size(), 2u);
  EXPECT_EQ(S().ParapetList[0].Name(), "P1");
  EXPECT_EQ(S().ParapetList[1].Name(), "P3");
  w_->btNext->click();
  Close();
  OptSheet back = ReadBack(9);
  ASSERT_EQ(back.Entries.size(), 4u);
  const std::int32_t links[] = {0, kNoSection, 1, kNoSection};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(back.Entries[i].SectionIndex(), links[i]) << i;
  ASSERT_EQ(back.ParapetList.size(), 2u);
  EXPECT_EQ(RawOf(back.ParapetList[0]), FixtureRecord(TParaKindRec::kFileName, 248, 0));
  EXPECT_EQ(RawOf(back.ParapetList[1]), FixtureRecord(TParaKindRec::kFileName, 248, 2));
}

TEST_F(OptLinksWindow, APrintDuringTheSectionInputKeepsTheEntryInEdit) {
  struct Case {
    const char* what;
    int programKind;
    int kind;
    int back;          // entries gone back to; 0: a new entry named name
    std::string name;  // of the entry in edit
    std::vector<std::pair<int, std::string>> typed;  // size column, text
    std::string shown;                               // the first typed size as shown
    std::size_t sizeAt;
    float size;
    std::string row0, result;
    std::size_t entries;  // printed, and stored in the end
  };
  const Case cases[] = {
      // B * A * length: 1.1 x 0.5 x 10 = 5.5
      {"stored parapet", 8, 9, 2, "P2", {{1, "0.5"}}, "0.500", TParaKindRec::kDimA, 0.5f, "1.1*0.5*10", "5.500", 3},
      // 1 x 0.2 x 5 = 1; the print stores the new entry, 登録 replaces it
      {"new parapet", 8, 9, 0, "N4", {{1, "0.2"}, {2, "1"}, {6, "5"}}, "0.200", TParaKindRec::kDimA, 0.2f, "1*0.2*5", "1.000",
       4},
      // tread x riser x steps / 2 x width: 0.3 x 0.25 = 0.075, x 10 = 0.75, / 2 = 0.375, x 1 = 0.375
      {"stored stair", 7, 8, 2, "T2", {{3, "0.25"}}, "0.250", TStepKindRec::kRiser, 0.25f, "0.3*0.25*10/2*1", "0.375", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Open(c.programKind);
    if (c.back == 0) test::TypeEnter(w_->edName, c.name);
    Back(c.back);
    ASSERT_EQ(T(w_->edName->text()), c.name);
    const std::string number = T(w_->edNumOpt->text());
    w_->bnToList->click();
    ASSERT_TRUE(InputOpen());
    for (const auto& [col, text] : c.typed) TypeSize(col, text);

    test::ScopedPrinter printer;
    dialogs_->Expect(DialogResult::Yes, TOptCal::kPrintQuestion);
    w_->Button1->click();
    std::vector<std::string> numbers;
    for (std::size_t i = 1; i <= c.entries; ++i) numbers.push_back("No  " + std::to_string(i));
    EXPECT_EQ(PrintedNumbers(printer), numbers);
    // The window is still on the entry, in its section input.
    EXPECT_TRUE(InputOpen());
    EXPECT_EQ(T(w_->edNumOpt->text()), number);
    EXPECT_EQ(T(w_->edName->text()), c.name);
    EXPECT_EQ(w_->sgrReBar1Edit->Cells(c.typed[0].first, 1), c.shown);
    EXPECT_EQ(T(w_->CountEdits[static_cast<std::size_t>(c.kind)]->text().trimmed()), std::to_string(c.entries));

    w_->bnToFormula->click();
    EXPECT_EQ(T(w_->edName->text()), c.name);
    EXPECT_EQ(Concrete()->Cells(2, 1), c.row0);
    EXPECT_EQ(Concrete()->Cells(4, 1), c.result);
    w_->btNext->click();
    Close();

    OptSheet back = ReadBack(c.kind);
    ASSERT_EQ(back.Entries.size(), c.entries);
    const std::size_t at = c.entries == 4 ? 3 : 1;
    EXPECT_EQ(back.Entries[at].Name(), c.name);
    EXPECT_EQ(back.Entries[at].Formula(kGridConcrete, 0), c.row0);
    EXPECT_EQ(back.Entries[at].SectionIndex(), static_cast<std::int32_t>(at));
    if (c.kind == 8) {
      ASSERT_EQ(back.StairList.size(), c.entries);
      EXPECT_FLOAT_EQ(back.StairList[at].Size(c.sizeAt), c.size);
    } else {
      ASSERT_EQ(back.ParapetList.size(), c.entries);
      EXPECT_FLOAT_EQ(back.ParapetList[at].Size(c.sizeAt), c.size);
      EXPECT_EQ(back.ParapetList[at].Name(), c.name);
    }
  }
}

TEST_F(OptLinksWindow, ACancelAfterAPrintGivesTheRecordBackAsItWasOpened) {
  Open(8);
  Back(2);
  ASSERT_EQ(T(w_->edName->text()), "P2");
  w_->bnToList->click();
  TypeSize(1, "0.5");
  test::ScopedPrinter printer;
  dialogs_->Expect(DialogResult::Yes, TOptCal::kPrintQuestion);
  w_->Button1->click();
  EXPECT_EQ(printer->Jobs(), 1);
  w_->bnToList->click();  // キャンセル
  EXPECT_FALSE(InputOpen());
  EXPECT_EQ(T(w_->edName->text()), "P2");
  EXPECT_FLOAT_EQ(S().CurrentParapet.Size(TParaKindRec::kDimA), 0.22f);
  EXPECT_EQ(Concrete()->Cells(2, 1), "1.1*0.22*10");
  EXPECT_EQ(Concrete()->Cells(4, 1), "2.420");  // 1.1 x 0.22 x 10 = 2.42
  w_->btNext->click();
  Close();
  OptSheet back = ReadBack(9);
  ASSERT_EQ(back.Entries.size(), 3u);
  EXPECT_EQ(back.Entries[1].Formula(kGridConcrete, 0), "1.1*0.22*10");
  ASSERT_EQ(back.ParapetList.size(), 3u);
  EXPECT_EQ(back.ParapetList[1].Name(), "P2");
  EXPECT_FLOAT_EQ(back.ParapetList[1].Size(TParaKindRec::kDimA), 0.22f);
}

}  // namespace
}  // namespace mirn
