// Typing into the size and rebar grids: the cells that result and where
// Enter and the arrows lead.
#include <gtest/gtest.h>

#include "core/number_format.h"
#include "section_model_support.h"

namespace mirn {
namespace {

using test::SectionModelTest;

using test::Pad;
using Cell = std::pair<int, int>;

class SectionCursorTest : public SectionModelTest {
 protected:
  ListMenuState& Tab(int kind) {
    ListMenuState& s = On(kind);
    s.SetListGridCaptions();
    s.ShowSectionRecord(true);
    return s;
  }
  // Types text into the open size editor and presses Enter.
  void Size(ListMenuState& s, const std::string& text) {
    ASSERT_EQ(s.Focus, ListControl::SizeEditor);
    s.edInp.Text = text;
    s.SizeEditorKey(ListKey::Enter);
  }
  void Iron(ListMenuState& s, const std::string& text) {
    ASSERT_EQ(s.Focus, ListControl::IronEditor) << "at " << s.LstGridCol << "," << s.LstGridRow;
    s.edIron1.Text = text;
    s.IronEditorKey(ListKey::Enter);
  }
  static Cell At(const ListMenuState& s) { return {s.LstGridCol, s.LstGridRow}; }
};

TEST_F(SectionCursorTest, GirderSizesFillTheirSiblingsAndEnterLeadsToTheBars) {
  ListMenuState& s = Tab(kKindGirder);
  s.EditGirder.SetAt<float>(TGirderSecRec::kWidthB, 0.5f);  // a width already set is kept
  s.ShowSectionRecord(true);
  s.ShowSizeEditor(1, 1, kMoveNext);
  Size(s, "0.4");
  EXPECT_FLOAT_EQ(s.EditGirder.WidthB(), 0.5f);
  EXPECT_FLOAT_EQ(s.EditGirder.WidthC(), 0.4f);
  EXPECT_FLOAT_EQ(s.EditGirder.GetAt<float>(TGirderSecRec::kStpWidthC), 0.4f);
  EXPECT_EQ(s.sgrSize.Cell(3, 5), Pad("0.400"));
  EXPECT_EQ(s.sgrSize.Cell(2, 1), Pad("0.500"));  // not written: it was set
  EXPECT_EQ(At(s), Cell(1, 2));         // 梁成 A
  Size(s, "0.8");
  EXPECT_FLOAT_EQ(s.EditGirder.DepthC(), 0.8f);
  EXPECT_FLOAT_EQ(s.EditGirder.GetAt<float>(TGirderSecRec::kStpHeightB), 0.8f);
  EXPECT_EQ(At(s), Cell(1, 4));  // 梁天: the haunch row is passed
  Size(s, "-0.1");
  EXPECT_EQ(s.Focus, ListControl::IronEditor);
  EXPECT_EQ(At(s), Cell(1, 1));
  EXPECT_EQ(s.FiguresChanged, 2);
  // The haunch row takes texts with L; other letters are refused.
  s.ShowSizeEditor(1, 3, kMoveDown);
  EXPECT_EQ(At(s), Cell(1, 3));
  s.edInp.Text = "L/4";
  s.SizeEditorKey(ListKey::Enter);
  EXPECT_EQ(s.EditGirder.HaunchA(), "L/4");
  s.ShowSizeEditor(3, 3, kMoveDown);
  s.edInp.Text = "X";
  dialogs->Expect(DialogResult::Ok, "表記が正しくありません");
  s.SizeEditorKey(ListKey::Enter);
  EXPECT_EQ(s.edInp.Text, "");
  // A size out of range leaves "0" in the editor and the field as it was.
  s.ShowSizeEditor(1, 1, kMoveDown);
  s.edInp.Text = "100";
  dialogs->Expect(DialogResult::Ok);
  s.SizeEditorKey(ListKey::Enter);
  EXPECT_EQ(s.edInp.Text, "0");
  EXPECT_FLOAT_EQ(s.EditGirder.WidthA(), 0.4f);
}

TEST_F(SectionCursorTest, GirderBarsFollowTheGirderOrderToTheNextButton) {
  InputDefaults().SetWebDepthFrom1(0.6f);
  ListMenuState& s = Tab(kKindGirder);
  s.EditGirder.SetAt<float>(TGirderSecRec::kStpHeightB, 0.3f);  // below the first web range
  s.ShowIronEditor(1, 1, kMoveNext);
  // Each entry and the cell the cursor then shows.
  struct Step { const char* text; Cell next; } steps[] = {
      {"D19", {1, 2}},  {"4", {2, 1}},   {"", {2, 2}},      {"", {3, 1}},    {"", {3, 2}},   {"", {1, 3}},
      {"D19", {1, 4}},  {"3", {2, 3}},   {"", {2, 4}},      {"", {3, 3}},    {"", {3, 4}},   {"", {1, 5}},
      {"D10", {1, 6}},  {"@200", {1, 7}}, {"D10", {1, 8}},  {"", {1, 9}},    {"", {1, 10}},
  };
  for (const Step& st : steps) {
    Iron(s, st.text);
    EXPECT_EQ(At(s), st.next) << "after \"" << st.text << "\"";
  }
  // B and C took the bars of A; the stirrups were copied along the row.
  EXPECT_EQ(s.sgrIron.Cell(3, 1), "D19");
  EXPECT_EQ(s.sgrIron.Cell(3, 2), "本4");
  EXPECT_EQ(s.sgrIron.Cell(3, 5), "D10");
  EXPECT_EQ(s.sgrIron.Cell(3, 6), "@200");
  EXPECT_EQ(s.sgrIron.Cell(1, 8), "@200");  // 補助STP A takes the STP A pitch
  EXPECT_EQ(s.sgrIron.Cell(1, 9), "×1");
  EXPECT_EQ(s.sgrIron.Cell(3, 9), "×1");
  // 腹筋 below the first web depth: the diameter stays empty, on to 巾止め.
  Iron(s, "");
  EXPECT_EQ(s.sgrIron.Cell(1, 10), "D");
  EXPECT_EQ(At(s), Cell(1, 11));
}

TEST_F(SectionCursorTest, WebBarsByDepthAndTheTieMultiplier) {
  TInputDefaultsRec& d = InputDefaults();
  d.SetWebDepthFrom1(0.6f);
  d.SetWebDepthTo1(0.9f);
  d.SetWebDepthFrom2(0.9f);
  d.SetWebDepthTo2(1.2f);
  d.SetWebBarKind(1, 1), d.SetWebBarKind(2, 2), d.SetWebBarKind(3, 2), d.SetWebBarKind(4, 1);
  d.SetWebBarCount(1, 2), d.SetWebBarCount(2, 4), d.SetWebBarCount(3, 3), d.SetWebBarCount(4, 2);
  d.SetTieBarKind(1);
  d.SetTieBarPitch(1000);
  struct Case { float depth; const char* dia; const char* count; } cases[] = {
      {0.5f, "D", "本"}, {0.7f, "D10", "本2"}, {1.0f, "D13", "本4"}, {1.5f, "D13.D10", "本3.2"},
  };
  for (const Case& c : cases) {
    ListMenuState& s = Tab(kKindGirder);
    s.EditGirder.SetAt<float>(TGirderSecRec::kStpHeightB, c.depth);
    s.ShowIronEditor(1, 10, kMoveNext);
    Iron(s, "");
    EXPECT_EQ(s.sgrIron.Cell(1, 10), c.dia) << c.depth;
    if (std::string(c.dia) == "D") continue;
    Iron(s, "");
    EXPECT_EQ(s.sgrIron.Cell(2, 10), c.count) << c.depth;
    if (c.depth < 1.2f) continue;
    // 巾止め: the tie defaults, then half the web bars (3 + 2) as multiplier.
    EXPECT_EQ(At(s), Cell(1, 11));
    Iron(s, "");
    EXPECT_EQ(s.sgrIron.Cell(1, 11), "D10");
    EXPECT_EQ(s.sgrIron.Cell(3, 11), "D10");
    Iron(s, "");
    EXPECT_EQ(s.sgrIron.Cell(2, 12), "@1000");
    Iron(s, "");
    EXPECT_EQ(s.sgrIron.Cell(1, 13), "×2");
    EXPECT_EQ(s.sgrIron.Cell(3, 13), "×2");
    EXPECT_EQ(s.Focus, ListControl::NextButton);
  }
}

TEST_F(SectionCursorTest, SizeGridOrdersOfWallsColumnsAndFootings) {
  // A wall's top thickness fills its bottom and Enter leaves for the bars.
  ListMenuState& w = Tab(kKindWall);
  w.ShowSizeEditor(1, 1, kMoveNext);
  Size(w, "0.2");
  EXPECT_FLOAT_EQ(w.EditWall.ThickBottom(), 0.2f);
  EXPECT_EQ(w.sgrSize.Cell(1, 2), Pad("0.200"));
  EXPECT_EQ(w.Focus, ListControl::IronEditor);

  // Column of shape 2 (round): one size.
  Program().CurrentFloor = 2;
  ListMenuState& c = Tab(kKindColumn);
  c.ShapeButtonClick(2);
  c.EditColumn.SetAt<float>(TColumnSecRec::kSizeY, 0.5f);
  c.ShowSizeEditor(1, 1, kMoveNext);
  Size(c, "0.6");
  EXPECT_FLOAT_EQ(c.EditColumn.SizeY(), 0.0f);
  EXPECT_EQ(c.sgrSize.Cell(1, 3), Pad("0.000"));
  EXPECT_EQ(c.Focus, ListControl::IronEditor);
  EXPECT_EQ(At(c), Cell(1, 1));

  // Footings: shape 3 goes on to the cut sizes, shape 1 to the bars; z is
  // passed (and zeroed) unless the shape is 5.
  for (int shape : {1, 3, 5}) {
    Program().CurrentFloor = 1;
    ListMenuState& f = Tab(kKindFooting);
    f.ShapeButtonClick(shape);
    f.EditFooting.SetAt<float>(TFootingSecRec::kSizeZ, 0.7f);
    f.ShowSizeEditor(1, 2, kMoveNext);
    Size(f, "2");
    EXPECT_EQ(At(f), Cell(1, shape == 5 ? 3 : 4)) << shape;
    EXPECT_FLOAT_EQ(f.EditFooting.SizeZ(), shape == 5 ? 0.7f : 0.0f) << shape;
    f.ShowSizeEditor(1, 6, kMoveNext);
    Size(f, "1.5");
    EXPECT_EQ(f.Focus, shape == 3 ? ListControl::SizeExEditor : ListControl::IronEditor) << shape;
    EXPECT_EQ(At(f), Cell(1, 1));
  }
}

TEST_F(SectionCursorTest, ArrowsWrapAroundEveryGrid) {
  ListMenuState& s = Tab(kKindWall);
  struct Case { int col, row; ListKey key; Cell to; } cases[] = {
      {1, 1, ListKey::Up, {1, 10}}, {1, 10, ListKey::Down, {1, 1}}, {2, 3, ListKey::Right, {1, 3}},
      {1, 3, ListKey::Left, {2, 3}},
  };
  for (const Case& c : cases) {
    s.ShowIronEditor(c.col, c.row, kMoveNext);
    s.IronEditorKey(c.key);
    EXPECT_EQ(At(s), c.to);
  }
  s.ShowSizeEditor(1, 1, kMoveNext);
  s.SizeEditorKey(ListKey::Up);
  EXPECT_EQ(At(s), Cell(1, 3));
  // Girder: arrows reach the haunch and stirrup rows that Enter passes.
  ListMenuState& g = Tab(kKindGirder);
  g.ShowSizeEditor(1, 4, kMoveNext);
  g.SizeEditorKey(ListKey::Down);
  EXPECT_EQ(At(g), Cell(1, 5));
  g.SizeEditorKey(ListKey::Up);
  g.SizeEditorKey(ListKey::Up);
  EXPECT_EQ(At(g), Cell(1, 3));
}

TEST_F(SectionCursorTest, SlabOrdersForNormalAndVoidSections) {
  ListMenuState& s = Tab(kKindSlab);
  s.ShowIronEditor(8, 3, kMoveNext);
  EXPECT_EQ(At(s), Cell(8, 3));
  s.MoveIronCell(8, 3, kMoveNext);
  EXPECT_EQ(At(s), Cell(1, 6));
  s.MoveIronCell(8, 8, kMoveNext);
  EXPECT_EQ(At(s), Cell(1, 11));
  s.MoveIronCell(2, 11, kMoveNext);
  EXPECT_EQ(At(s), Cell(1, 12));
  s.MoveIronCell(2, 12, kMoveNext);
  EXPECT_EQ(s.Focus, ListControl::NextButton);
  s.ShowIronEditor(1, 6, kMoveNext);
  s.IronEditorKey(ListKey::Up);
  EXPECT_EQ(At(s), Cell(1, 5));  // row 5 stays reachable by the arrows
  // A void section enters every row; the "*****" cells are passed.
  s.EditSlabVoid.SetAt<std::uint8_t>(TSlabVoidRec::kFlag0, 1);
  s.MoveIronCell(8, 1, kMoveNext);
  EXPECT_EQ(At(s), Cell(1, 2));
  s.MoveIronCell(1, 2, kMoveNext);
  EXPECT_EQ(At(s), Cell(3, 2));
}

TEST_F(SectionCursorTest, ColumnHoopDefaults) {
  Program().CurrentFloor = 2;
  ListMenuState& s = Tab(kKindColumn);
  s.ShowIronEditor(1, 5, kMoveNext);
  Iron(s, "D10");
  Iron(s, "@100");
  EXPECT_EQ(At(s), Cell(1, 6));
  Iron(s, "");  // Ｇフープ takes the Ｃフープ bar
  EXPECT_EQ(s.sgrIron.Cell(1, 6), "D10");
  Iron(s, "");
  EXPECT_EQ(s.sgrIron.Cell(2, 6), "@150");
  s.ShowIronEditor(1, 10, kMoveNext);
  Iron(s, "");
  Iron(s, "");
  EXPECT_EQ(s.sgrIron.Cell(2, 10), "@150");  // ｷｿ柱ﾌｰﾌﾟ copies the Ｇフープ pitch
  // 横巾止: an empty multiplier is 1, an explicit 0 stays 0.
  s.ShowIronEditor(1, 8, kMoveNext);
  Iron(s, "D10");
  Iron(s, "@500");
  EXPECT_EQ(At(s), Cell(3, 8));
  Iron(s, "");
  EXPECT_EQ(s.sgrIron.Cell(3, 8), "×1");
  s.ShowIronEditor(2, 5, kMoveNext);
  Iron(s, "0");
  EXPECT_EQ(s.RebarSlot(5).Value1(), 0);
  s.ShowIronEditor(3, 9, kMoveNext);
  Iron(s, "0");
  EXPECT_EQ(s.sgrIron.Cell(3, 9), "×");
  // 0 typed into an empty diameter leaves it empty; Enter alone fills it.
  s.ShowIronEditor(1, 6, kMoveNext);
  s.StoreRebarDiameters(0, 0, 6);
  Iron(s, "0");
  EXPECT_EQ(s.sgrIron.Cell(1, 6), "D");
  s.ShowIronEditor(1, 6, kMoveNext);
  Iron(s, "");
  EXPECT_EQ(s.sgrIron.Cell(1, 6), "D10");
}

TEST_F(SectionCursorTest, WallBarsFillTheInnerRowAndTheOpeningBars) {
  ListMenuState& s = Tab(kKindWall);
  s.rgWallClick(0);  // single
  s.ShowIronEditor(1, 1, kMoveNext);
  Iron(s, "D13");
  EXPECT_EQ(s.sgrIron.Cell(1, 8), "D16");  // one size up for the opening bars
  EXPECT_EQ(s.sgrIron.Cell(1, 2), "D");
  Iron(s, "@200");
  EXPECT_EQ(At(s), Cell(1, 3));  // the inner row is passed
  Iron(s, "D10");
  EXPECT_EQ(s.sgrIron.Cell(1, 9), "D13");
  EXPECT_EQ(s.sgrIron.Cell(1, 10), "D16");
  Iron(s, "@200");
  // Single bars: no ties, and no taper rows without a taper height.
  EXPECT_EQ(At(s), Cell(1, 8));
  Iron(s, s.edIron1.Text);  // Enter on the bar shown
  Iron(s, s.edIron1.Text);
  EXPECT_EQ(s.sgrIron.Cell(2, 8), "本1");

  ListMenuState& d = Tab(kKindWall);
  d.ClearEditRecord();
  d.rgWallClick(1);  // double
  d.ShowSectionRecord(true);
  d.ShowIronEditor(1, 1, kMoveNext);
  Iron(d, "D13");
  EXPECT_EQ(d.sgrIron.Cell(1, 2), "D13");
  Iron(d, "@200");
  EXPECT_EQ(d.sgrIron.Cell(2, 2), "@200");
  EXPECT_EQ(At(d), Cell(1, 3));
}

TEST_F(SectionCursorTest, LeavingTheSizesAsksForMeshBarsAndWallsForDoubleBars) {
  ListMenuState& s = Tab(kKindSlab);
  s.ShowSizeEditor(1, 1, kMoveNext);
  dialogs->Expect(DialogResult::Yes, "モチアミ配筋ですか？");
  Size(s, "0.15");
  EXPECT_TRUE(s.Checked(ListCheck::MochiS));
  EXPECT_EQ(s.EditSlab.GetAt<std::uint8_t>(TSlabSecRec::kMeshBars), 1);
  EXPECT_EQ(s.Focus, ListControl::IronEditor);
  // Once a zone has a bar nothing is asked.
  s.StoreRebarDiameters(2, 0, 4);
  s.ShowSizeEditor(1, 1, kMoveNext);
  Size(s, "0.18");
  // A void slab never has mesh bars and is not asked.
  ListMenuState& v = Tab(kKindSlab);
  v.ClearEditRecord();
  v.EditSlabVoid.SetAt<std::uint8_t>(TSlabVoidRec::kFlag0, 1);
  v.EditSlab.SetAt<std::uint8_t>(TSlabSecRec::kMeshBars, 1);
  v.ShowSizeEditor(1, 1, kMoveNext);
  Size(v, "0.2");
  EXPECT_EQ(v.EditSlab.GetAt<std::uint8_t>(TSlabSecRec::kMeshBars), 0);

  // A named wall without a top thickness asks for double bars when its
  // sizes are entered from the copy box.
  ListMenuState& w = Tab(kKindWall);
  w.EditWall.SetName("W2");
  w.cbCopy.Text = "";
  dialogs->Expect(DialogResult::Yes, "ダブル配筋ですか？");
  w.CopyKeyEnter();
  EXPECT_EQ(w.EditWall.Layers(), 2);
  EXPECT_EQ(w.rgWallIndex, 1);
  EXPECT_EQ(w.Focus, ListControl::SizeEditor);
  EXPECT_EQ(At(w), Cell(1, 1));
  // The prefix alone is not asked about.
  w.EditWall.SetName("W");
  w.CopyKeyEnter();
}

TEST_F(SectionCursorTest, SlabBarsAlongTheRow) {
  // Mesh bars: zone 1 fills the row.
  ListMenuState& s = Tab(kKindMatSlab);
  s.SetChecked(ListCheck::MochiR, true);
  s.ShowIronEditor(1, 1, kMoveNext);
  Iron(s, "D13");
  for (int c : {3, 5, 7}) EXPECT_EQ(s.sgrIron.Cell(c, 1), "D13") << c;
  Iron(s, "@200");
  for (int c : {4, 6, 8}) EXPECT_EQ(s.sgrIron.Cell(c, 1), "@200") << c;
  EXPECT_EQ(At(s), Cell(1, 3));
  // Without mesh bars zone 3 fills an empty zone 4.
  ListMenuState& t = Tab(kKindSlab);
  t.ShowIronEditor(5, 1, kMoveNext);
  Iron(t, "D10");
  EXPECT_EQ(t.sgrIron.Cell(7, 1), "D10");
  Iron(t, "@250");
  EXPECT_EQ(t.sgrIron.Cell(8, 1), "@250");
  EXPECT_EQ(At(t), Cell(1, 3));
}

}  // namespace
}  // namespace mirn
