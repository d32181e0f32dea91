// The frame of the section-list window on the store: naming, registering,
// copying, stepping, floors, re-input, erasing, closing, and the member
// name list.
#include <gtest/gtest.h>

#include "lists/member_list.h"
#include "platform/files.h"
#include "section_model_support.h"
#include "support/scoped_printer.h"
#include "support/test_support.h"

namespace mirn {
namespace {

using test::SectionModelTest;
using V = std::vector<std::string>;

template <typename List>
V Names(const List& list) {
  V out;
  for (const auto& r : list) out.push_back(r.Name());
  return out;
}

class SectionFrameTest : public SectionModelTest {
 protected:
  void SetUp() override {
    SectionModelTest::SetUp();
    Program().WorkPath = work.path() + "/";
  }
  // Types a name and presses Enter.
  void Name(ListMenuState& s, const std::string& text) {
    s.cbLstName.Text = text;
    s.NameKeyEnter();
  }
  test::TempDir work;
};

TEST_F(SectionFrameTest, OpeningOnAKindOutsideTheTabsShowsFootings) {
  for (int kind : {0, 8}) {
    Program().CurrentKind = kind;
    Program().CurrentFloor = 3;
    ListMenuState& s = *store;
    s.FormShow();
    EXPECT_EQ(s.ListKind, kKindFooting);
    EXPECT_EQ(Program().CurrentFloor, 1);
    EXPECT_EQ(s.RecordIndex, 0);
    EXPECT_EQ(s.edSection, " 基礎 ");
    EXPECT_EQ(s.cbLstName.Text, "");
    EXPECT_FALSE(s.FloorControlsEnabled);
  }
}

TEST_F(SectionFrameTest, VoidSlabNamesAndNameLength) {
  struct Case { const char* typed; const char* shown; const char* stored; bool isVoid; } cases[] = {
      {"VS12", "VS12", "VS12", true}, {"vs12", "VS12", "vs12", true}, {"S12V", "S12V", "S12V", false},
      {"S1234567", "S1234567", "S12345", false},
  };
  for (const Case& c : cases) {
    SetUp();
    ListMenuState& s = On(kKindSlab);
    s.SetListGridCaptions();
    Name(s, c.typed);
    EXPECT_EQ(s.cbLstName.Text, c.shown);
    ASSERT_EQ(s.Lists.SlabList.size(), 1u);
    EXPECT_EQ(s.Lists.SlabList[0].Name(), c.stored);
    EXPECT_EQ(s.EditSlabVoid.SlabIsVoid() != 0, c.isVoid) << c.typed;
    EXPECT_EQ(s.edSection, c.isVoid ? "ﾎﾞｲﾄﾞスラブ" : "スラブ");
    EXPECT_EQ(s.IronRowHidden(2), !c.isVoid);
    EXPECT_EQ(s.Focus, ListControl::CopyBox);
  }
  // Mat slabs keep the flag in their own byte.
  ListMenuState& r = On(kKindMatSlab);
  Name(r, "vs1");
  EXPECT_EQ(r.EditRPlateVoid.MatSlabIsVoid(), 1);
  EXPECT_EQ(r.edSection, "ﾎﾞｲﾄﾞ耐圧版");
}

TEST_F(SectionFrameTest, ANewColumnStartsAsACopyOfTheOneBefore) {
  Program().CurrentFloor = 2;
  ListMenuState& s = On(kKindColumn);
  s.SetListGridCaptions();
  s.ShowSectionRecord(true);
  s.NextClick();  // at the new position: nothing
  EXPECT_EQ(s.RecordIndex, 0);
  Name(s, "C1");
  s.EditColumn.SetAt<float>(TColumnSecRec::kSizeX, 0.6f);
  s.ClickCheck(ListCheck::CalKata);  // formwork off
  EXPECT_EQ(s.EditColumn.CalcFormwork(), 0);
  s.NextClick();
  EXPECT_EQ(s.RecordIndex, 1);
  EXPECT_EQ(s.edNumber, "No2");
  Name(s, "C2");
  ASSERT_EQ(Names(s.Lists.ColumnLists[2]), (V{"C1", "C2"}));
  const TColumnSecRec& c2 = s.Lists.ColumnLists[2][1];
  EXPECT_FLOAT_EQ(s.EditColumn.SizeX(), 0.6f);
  EXPECT_EQ(s.EditColumn.CalcFormwork(), 1);  // new-section switches
  EXPECT_FLOAT_EQ(c2.SizeX(), 0.6f);
  // Entering a name another section has puts the prefix back.
  Name(s, "C1");
  EXPECT_EQ(s.cbLstName.Text, "C");
  // A wrong first letter is reported and refused.
  dialogs->Expect(DialogResult::Ok, "柱名は c か C を先頭につけてください");
  Name(s, "G1");
  EXPECT_EQ(s.cbLstName.Text, "C");
  // Entering its own name again keeps the section and resets its switches.
  s.ClickCheck(ListCheck::CalKata);
  Name(s, "C2");
  EXPECT_EQ(s.EditColumn.CalcFormwork(), 1);
  EXPECT_EQ(s.Lists.ColumnLists[2].size(), 2u);
}

TEST_F(SectionFrameTest, FloorsDownUpAndChosen) {
  SetBasements(2);
  struct Case { int kind, from, to; } down[] = {
      {kKindGirder, 1, 5}, {kKindGirder, 3, 2}, {kKindColumn, 2, 5}, {kKindColumn, 4, 3}, {kKindBaseColumn, 2, 4},
  };
  for (const Case& c : down) {
    Program().CurrentFloor = c.from;
    ListMenuState& s = On(c.kind);
    s.Lists.BaseColumnLists[2] = s.Lists.BaseColumnLists[4] = {Named<TBaseColumnSecRec>("C1")};
    s.DownClick();
    EXPECT_EQ(Program().CurrentFloor, c.to) << c.kind << " from " << c.from;
    EXPECT_EQ(s.CopyFloor, c.to);
    EXPECT_EQ(s.cbLstFloorIndex, 5 - c.to);
  }
  // The footing-column tab reaches basements + 2 at most.
  ListMenuState& b = On(kKindBaseColumn);
  for (int f = 2; f <= 5; ++f) b.Lists.BaseColumnLists[f] = {Named<TBaseColumnSecRec>("C1")};
  dialogs->Expect(DialogResult::Ok, "基礎柱の設定できません");
  b.LstFloorChange(5 - 5);
  EXPECT_EQ(Program().CurrentFloor, 2);
  b.LstFloorChange(5 - 4);
  EXPECT_EQ(Program().CurrentFloor, 4);
  dialogs->Expect(DialogResult::Ok, "柱では基礎階は設定できません");
  b.LstFloorChange(5 - 1);
  EXPECT_EQ(Program().CurrentFloor, 2);
  // Columns take every floor from 2 up without a message.
  ListMenuState& c = On(kKindColumn);
  for (int f = 2; f <= 5; ++f) {
    c.LstFloorChange(5 - f);
    EXPECT_EQ(Program().CurrentFloor, f);
  }
  // Up on girders enables the strip-footing names on floor 1 only.
  Program().CurrentFloor = 5;
  ListMenuState& g = On(kKindGirder);
  g.UpClick(true);
  EXPECT_EQ(Program().CurrentFloor, 1);
  EXPECT_TRUE(g.cbNbaseEnabled);
  g.UpClick(true);
  EXPECT_FALSE(g.cbNbaseEnabled);
}

TEST_F(SectionFrameTest, CopyListAndCopying) {
  Program().CurrentFloor = 3;
  ListMenuState& s = On(kKindGirder);
  s.SetListGridCaptions();
  s.Lists.GirderLists[3] = {Named<TGirderSecRec>("G1"), Named<TGirderSecRec>("G2")};
  s.Lists.GirderLists[2] = {Named<TGirderSecRec>("G1"), Named<TGirderSecRec>("G5")};
  s.RecordIndex = 0;
  s.ShowSectionRecord(true);
  s.CopyFloor = 3;
  s.CopyEnter();
  EXPECT_EQ(s.cbCopy.Items, (V{"G2"}));
  s.CopyFloor = 2;
  s.CopyEnter();
  EXPECT_EQ(s.cbCopy.Items, (V{"G1", "G5"}));
  // Copying G5 of floor 2 onto G1: the name stays.
  s.Lists.GirderLists[2][1].SetAt<float>(TGirderSecRec::kWidthA, 0.45f);
  s.cbCopy.Text = "G5";
  s.CopyKeyEnter();
  EXPECT_EQ(s.Lists.GirderLists[3][0].Name(), "G1");
  EXPECT_FLOAT_EQ(s.Lists.GirderLists[3][0].WidthA(), 0.45f);
  EXPECT_EQ(s.Focus, ListControl::NextButton);
  // A floor without sections of the kind; an unknown name; "=" on the first.
  dialogs->Expect(DialogResult::Ok, "この階には登録データがありません");
  s.CopyFloorChange(5 - 4);
  EXPECT_EQ(s.CopyFloor, 4);
  s.CopyFloorChange(99);  // names no floor: the floor stays
  EXPECT_EQ(s.CopyFloor, 4);
  s.CopyFloor = 3;
  for (const char* name : {"G9", "="}) {
    s.cbCopy.Text = name;
    dialogs->Expect(DialogResult::Ok, "該当する名称が登録されていません");
    s.CopyKeyEnter();
    EXPECT_EQ(s.cbCopy.Text, "");
  }
  // "=" on the second section copies the first.
  s.RecordIndex = 1;
  s.ShowSectionRecord(true);
  s.cbCopy.Text = "=";
  s.CopyKeyEnter();
  EXPECT_FLOAT_EQ(s.Lists.GirderLists[3][1].WidthA(), 0.45f);
  EXPECT_EQ(s.Lists.GirderLists[3][1].Name(), "G2");
  // An empty copy box goes on to the sizes.
  s.cbCopy.Text = " ";
  s.CopyKeyEnter();
  EXPECT_EQ(s.Focus, ListControl::SizeEditor);
}

TEST_F(SectionFrameTest, EraseAndReInput) {
  ListMenuState& s = On(kKindWall);
  s.SetListGridCaptions();
  dialogs->Expect(DialogResult::Ok, "登録データがありません");
  s.EraseClick();
  Name(s, "W1");
  s.NextClick();
  dialogs->Expect(DialogResult::Ok, "抹消データがありません");
  s.EraseClick();
  s.BackClick();
  dialogs->Expect(DialogResult::Cancel, "     壁      ( W1 ) を抹消します");
  s.EraseClick();
  EXPECT_EQ(s.Lists.WallList.size(), 1u);
  dialogs->Expect(DialogResult::Ok, "     壁      ( W1 ) を抹消します");
  s.EraseClick();
  EXPECT_TRUE(s.Lists.WallList.empty());
  EXPECT_EQ(s.RecordIndex, 0);
  EXPECT_EQ(s.cbLstName.Text, "W");

  // Re-input at the new position registers only a name that name entry takes.
  s.cbLstName.Text = "";
  dialogs->Expect(DialogResult::Ok, "     壁      (  ) の値を初期化します");
  s.ReInputClick();
  EXPECT_TRUE(s.Lists.WallList.empty());
  s.cbLstName.Text = "W7";
  dialogs->Expect(DialogResult::Ok);
  s.ReInputClick();
  EXPECT_EQ(Names(s.Lists.WallList), (V{"W7"}));
  // On a registered section it clears the values and keeps the name.
  s.EditWall.SetAt<float>(TWallSecRec::kThickTop, 0.3f);
  dialogs->Expect(DialogResult::Ok);
  s.ReInputClick();
  EXPECT_FLOAT_EQ(s.Lists.WallList[0].ThickTop(), 0.0f);
  EXPECT_EQ(s.Lists.WallList[0].CalcConcrete(), 1);
}

TEST_F(SectionFrameTest, FootingColumnsStopAtTheLastOne) {
  Program().CurrentFloor = 2;
  ListMenuState& s = On(kKindBaseColumn, 0);
  s.Lists.BaseColumnLists[2] = {Named<TBaseColumnSecRec>("C1"), Named<TBaseColumnSecRec>("C2")};
  s.ShowSectionRecord(true);
  s.ForeClick();
  EXPECT_EQ(s.RecordIndex, 1);
  dialogs->Expect(DialogResult::Ok, "基礎柱の入力はこれ以上先に進めません");
  s.ForeClick();
  dialogs->Expect(DialogResult::Ok, "登録しました。基礎柱の入力はこれ以上先に進めません");
  s.NextClick();
  EXPECT_EQ(s.RecordIndex, 1);
  // Name entry keeps the footing column's own name.
  s.ShowSectionRecord(true);
  Name(s, "C9");
  EXPECT_EQ(s.cbLstName.Text, "C2");
  EXPECT_EQ(Names(s.Lists.BaseColumnLists[2]), (V{"C1", "C2"}));
}

TEST_F(SectionFrameTest, ClosingRewritesTheFootingColumnsWhenTheirFileExists) {
  // Columns C1, C2 on floor 2; an old footing-column file with C1 only.
  ListMenuState& s = On(kKindColumn);
  Program().CurrentFloor = 2;
  s.Lists.ColumnLists[2] = {Named<TColumnSecRec>("C1"), Named<TColumnSecRec>("C2")};
  SaveSectionLists(kKindColumn, s.Lists, ListMenuState::Context());
  s.Lists.BaseColumnLists[2] = {Named<TBaseColumnSecRec>("C1")};
  SaveSectionLists(kKindBaseColumn, s.Lists, ListMenuState::Context());
  // Only footings edited.
  ListMenuState& f = On(kKindFooting);
  f.Lists.FootingList = {Named<TFootingSecRec>("F1")};
  f.ShowSectionRecord(true);
  f.FormClose();
  EXPECT_EQ(Program().CurrentKind, kKindFooting);
  SectionLists back;
  ReadSectionLists(kKindBaseColumn, back, ListMenuState::Context());
  EXPECT_EQ(Names(back.BaseColumnLists[2]), (V{"C1", "C2"}));
  ReadSectionLists(kKindFooting, back, ListMenuState::Context());
  EXPECT_EQ(Names(back.FootingList), (V{"F1"}));
}

// ---- Member name list --------------------------------------------------------------

TEST_F(SectionFrameTest, MemberListFillsColumnsOfTwentyAndWarnsOfDuplicates) {
  ListMenuState& s = On(kKindSlab);
  for (int i = 0; i < 45; ++i) s.Lists.SlabList.push_back(Named<TSlabSecRec>("S" + std::to_string(i + 1)));
  s.Lists.SlabVoidList.assign(45, TSlabVoidRec::NewSupplement(false));
  SaveSectionLists(kKindSlab, s.Lists, ListMenuState::Context());
  MemberListState m(s);
  m.FormShow();
  EXPECT_EQ(m.edRegNum, "45");
  EXPECT_EQ(m.edfloorM, "全階");
  EXPECT_FALSE(m.FloorButtonsEnabled);
  EXPECT_EQ(m.sgrMember.Cell(1, 20), "S20");
  EXPECT_EQ(m.sgrMember.Cell(2, 1), "S21");
  EXPECT_EQ(m.sgrMember.Cell(3, 5), "S45");
  EXPECT_EQ(m.sgrMember.Cell(3, 6), "");
  EXPECT_FALSE(m.HasDuplicates);
  // Rows 3..4 of column 1 copied again at the end: duplicates.
  m.DesignateRange({1, 3, 1, 4});
  m.CopyRange();
  EXPECT_EQ(m.edRegNum, "47");
  EXPECT_EQ(m.sgrMember.Cell(3, 6), "S3");
  EXPECT_EQ(m.sgrMember.Cell(3, 7), "S4");
  EXPECT_TRUE(m.HasDuplicates);
  EXPECT_EQ(s.EditSlab.Name(), "S4");  // the last section copied
  // Deleting removes at once, with its supplement, and writes the files.
  m.DeleteRange({1, 1, 2, 20});
  EXPECT_EQ(m.edRegNum, "7");
  SectionLists back;
  ReadSectionLists(kKindSlab, back, ListMenuState::Context());
  EXPECT_EQ(Names(back.SlabList), (V{"S41", "S42", "S43", "S44", "S45", "S3", "S4"}));
  EXPECT_EQ(back.SlabVoidList.size(), 7u);
  // Closing shows the kind at its new-section position.
  m.FormClose();
  EXPECT_EQ(s.RecordIndex, 7);
}

TEST_F(SectionFrameTest, MemberListCopiesGirdersToAnotherFloor) {
  Program().CurrentFloor = 2;
  ListMenuState& s = On(kKindGirder);
  s.Lists.GirderLists[2] = {Named<TGirderSecRec>("G1"), Named<TGirderSecRec>("G2")};
  s.Lists.NunoLists[2] = {TNunoNameRec::Of("F1"), TNunoNameRec::Of("なし")};
  SaveSectionLists(kKindGirder, s.Lists, ListMenuState::Context());
  MemberListState m(s);
  m.FormShow();
  EXPECT_EQ(m.edfloorM, "1F");
  m.DesignateRange({1, 1, 1, 2});
  m.UpClick();
  m.UpClick();
  EXPECT_EQ(Program().CurrentFloor, 4);
  m.CopyRange();
  EXPECT_EQ(Names(s.Lists.GirderLists[4]), (V{"G1", "G2"}));
  EXPECT_EQ(s.Lists.NunoLists[4][0].Name(), "F1");
  // Columns skip the foundation floor both ways.
  m.TabChange(kKindColumn);
  Program().CurrentFloor = 2;
  m.DownClick();
  EXPECT_EQ(Program().CurrentFloor, 5);
  // A range designated on a kind without floors copies nothing onto columns.
  m.TabChange(kKindFooting);
  Program().CurrentFloor = 1;
  m.DesignateRange({1, 1, 1, 1});
  m.TabChange(kKindColumn);
  m.CopyRange();
  EXPECT_EQ(m.edRegNum, "0");
}

TEST_F(SectionFrameTest, MemberListFromFootingColumnsShowsFootings) {
  ListMenuState& s = On(kKindFooting);
  s.Lists.FootingList = {Named<TFootingSecRec>("F1"), Named<TFootingSecRec>("F2")};
  SaveSectionLists(kKindFooting, s.Lists, ListMenuState::Context());
  Program().CurrentFloor = 2;
  ListMenuState& b = On(kKindBaseColumn);
  MemberListState m(b);
  m.FormShow();
  EXPECT_EQ(b.ListKind, kKindFooting);
  EXPECT_EQ(m.sgrMember.Cell(1, 2), "F2");
  m.FormClose();
  EXPECT_EQ(b.ListKind, kKindFooting);
  EXPECT_EQ(b.RecordIndex, 2);
  EXPECT_EQ(b.edSection, " 基礎 ");
}

TEST_F(SectionFrameTest, MemberListPrintQuestionsAndTables) {
  struct Case { int kind; MemberPrint item; const char* question; } cases[] = {
      {kKindWall, MemberPrint::FloorBasic, "壁のデータを印刷します。"},
      {kKindWall, MemberPrint::KindFull, "壁のデータを印刷します。　　　　　　　（全項目）"},
      {kKindFooting, MemberPrint::FloorRebar, "基礎のデータを印刷します。　　　　　（鉄筋のみ）"},
      {kKindGirder, MemberPrint::FloorAdded, "梁のデータを印刷します。（2F）（追加部のみ）"},
      {kKindColumn, MemberPrint::KindBasic, "柱のデータを印刷します。（全階）（基本データのみ）"},
      {kKindSlab, MemberPrint::FloorAdded, "スラブのデータを印刷します。　　　　　（追加部のみ）"},
      {kKindMatSlab, MemberPrint::KindRebar, "耐圧版のデータを印刷します。　　　　　（全項目）"},
      {kKindSlab, MemberPrint::AllRebar, "全部位を全階印刷します！<鉄筋のみ>"},
      {kKindFooting, MemberPrint::AllFull, "全部位を全階印刷します！<全項目>"},
      {kKindWall, MemberPrint::AllBasic, "全部位を全階印刷します！<基本データのみ>"},
      {kKindFooting, MemberPrint::KindFull, "基礎のデータを印刷します。　　　　　（全項目）"},
      {kKindGirder, MemberPrint::KindRebar, "梁のデータを印刷します。（全階）（鉄筋のみ）"},
      {kKindColumn, MemberPrint::FloorFull, "柱のデータを印刷します。（2F）（全項目）"},
      {kKindSlab, MemberPrint::FloorFull, "スラブのデータを印刷します。　　　　　（全項目）"},
      {kKindMatSlab, MemberPrint::FloorRebar, "耐圧版のデータを印刷します。"},
      {kKindMatSlab, MemberPrint::KindBasic, "耐圧版のデータを印刷します。　　　　　（全項目）"},
      {kKindWall, MemberPrint::FloorAdded, "壁のデータを印刷します。　　　　　　　（追加部のみ）"},
      {kKindFooting, MemberPrint::FloorBasic, "基礎のデータを印刷します。　　　　　（基本データのみ）"},
  };
  Program().CurrentFloor = 3;
  for (const Case& c : cases) {
    ListMenuState& s = On(c.kind);
    MemberListState m(s);
    EXPECT_EQ(m.PrintQuestion(c.item), c.question);
  }
  // The wall's basic table of floor 1 only, after its question; Cancel
  // prints nothing.
  ListMenuState& s = On(kKindWall);
  s.Lists.WallList = {Named<TWallSecRec>("W1")};
  SaveSectionLists(kKindWall, s.Lists, ListMenuState::Context());
  MemberListState m(s);
  test::ScopedPrinter printer;
  dialogs->Expect(DialogResult::Cancel, "壁のデータを印刷します。");
  m.Print(MemberPrint::FloorBasic);
  EXPECT_EQ(printer->Recorder().Lines("BeginDoc").size(), 0u);
  dialogs->Expect(DialogResult::Ok, "壁のデータを印刷します。");
  m.Print(MemberPrint::FloorBasic);
  EXPECT_EQ(printer->Recorder().Lines("BeginDoc").size(), 1u);
  auto printed = [&](const std::string& part) {
    for (const CanvasCall& c : printer->Recorder().CallsOf("TextOut")) {
      if (c.text.find(part) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(printed("壁　< 基本データ > < 鉄筋 >"));
  EXPECT_FALSE(printed("< 追加 >"));
  // All kinds, rebar only: footing, column and girder rebar tables (one per
  // column floor 2..5, girder floor 1..5 with sections) and the basic tables
  // of mat slabs, slabs and walls; it ends on the wall kind.
  s.Lists.FootingList = {Named<TFootingSecRec>("F1")};
  SaveSectionLists(kKindFooting, s.Lists, ListMenuState::Context());
  dialogs->Expect(DialogResult::Ok, "全部位を全階印刷します！<鉄筋のみ>");
  printer->Recorder().Clear();
  m.Print(MemberPrint::AllRebar);
  EXPECT_EQ(s.ListKind, kKindWall);
  EXPECT_TRUE(printed("基礎 < 鉄筋 >"));
  EXPECT_TRUE(printed("壁　< 基本データ > < 鉄筋 >"));
  EXPECT_FALSE(printed("< 追加 >"));
  EXPECT_FALSE(printed("基礎 < 基本データ >"));
  // One floor, everything: basic, rebar and the added table when a row has a result.
  ListMenuState& f = On(kKindFooting);
  TFootingSecRec foot = Named<TFootingSecRec>("F1");
  AddedQtyRow row;
  row.formula = "2.5", row.factor = "2", row.kind = 1;
  foot.SetAdded(added_qty::Group::Concrete, 0, row);
  f.Lists.FootingList = {foot};
  SaveSectionLists(kKindFooting, f.Lists, ListMenuState::Context());
  MemberListState fm(f);
  printer->Recorder().Clear();
  dialogs->Expect(DialogResult::Ok, "基礎のデータを印刷します。　　　　　（全項目）");
  fm.Print(MemberPrint::FloorFull);
  EXPECT_TRUE(printed("基礎 < 基本データ >"));
  EXPECT_TRUE(printed("基礎 < 鉄筋 >"));
  EXPECT_TRUE(printed("基礎 < 追加 >"));
}

}  // namespace
}  // namespace mirn
