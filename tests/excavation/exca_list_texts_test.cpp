/*
 * Builds small excavation groups out of square elements and checks the lines that FillExcaList and
 * AddBasisLine make of them. The first option given to FillExcaList picks the list: 0 gives a
 * heading and one line per depth group, 1 gives the elements one by one. The group cases compare
 * the returned lines with what reached the recording view as well. Elements start with a stale con
 * value of 5, which FillExcaList has to bring back to 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "excavation/exca_list_texts.h"
#include "excavation/recording_plan_view.h"

using namespace mirn;
using namespace mirn::excavation;

namespace {

// The default side of 2 gives an area of 4, so a depth of -1.5 shows as a volume of -6.000 in the
// element lines.
TExcaElementRec Square(const std::string& name, int part, float depth, float width, float x = 0, float side = 2) {
  TExcaElementRec e;
  e.set_name(name);
  e.set_CPart(part);
  e.set_Cdepth(depth);
  e.set_YoboriWidth(width);
  e.set_ptnum(4);
  e.set_point(0, x, 0);
  e.set_point(1, x + side, 0);
  e.set_point(2, x + side, side);
  e.set_point(3, x, side);
  e.set_areattl(side * side);
  e.set_con(5);  // left over from an earlier pass
  return e;
}

std::vector<std::string> Texts(const std::vector<ExcaListLine>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(l.text);
  return out;
}

struct GroupCase {
  const char* what;
  std::vector<TExcaElementRec> elements;
  bool byDepth;
  std::vector<std::string> want;
};

TEST(ExcaListTexts, GroupLinesByDepth) {
  const GroupCase cases[] = {
      {"two kinds at one depth",
       {Square("F1", kPartFooting, -1.5f, 0.725f), Square("FG1", kPartGirder, -1.5f, 0.725f)}, false,
       {"全対象部材", "基礎 梁(-1500) 【725】"}},
      {"within 0.0005 one group",
       {Square("F1", kPartFooting, -1.5f, 0.725f), Square("F2", kPartFooting, -1.5004f, 0.725f)}, false,
       {"全対象部材", "基礎(-1500) 【725】"}},
      {"0.001 apart two groups",
       {Square("F1", kPartFooting, -1.5f, 0.725f), Square("F2", kPartFooting, -1.501f, 0.725f)}, false,
       {"全対象部材", "基礎(-1500) 【725】", "基礎(-1501) 【725】"}},
      {"mass excavations first, deeper before shallower",
       {Square("F1", kPartFooting, -1.5f, 0.725f), Square("FG1", kPartGirder, -2.0f, 0.8f),
        Square("総掘#1", kPartMass, -3.0f, 0)},
       true, {"全対象部材", "総掘#1(-3000) 【0】", "梁(-2000) 【800】", "基礎(-1500) 【725】"}},
      {"in list order without the option",
       {Square("F1", kPartFooting, -1.5f, 0.725f), Square("FG1", kPartGirder, -2.0f, 0.8f),
        Square("総掘#1", kPartMass, -3.0f, 0)},
       false, {"全対象部材", "基礎(-1500) 【725】", "梁(-2000) 【800】", "総掘#1(-3000) 【0】"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExcavationGroup g;
    g.excavation = c.elements;
    // ExcaCount is held beside the vector and does not follow it by itself, so it is set again
    // after each change of the elements.
    g.ExcaCount = static_cast<int>(g.excavation.size());
    plan::RecordingPlanView view;
    const auto lines = FillExcaList(g, {0, c.byDepth}, &view);
    EXPECT_EQ(Texts(lines), c.want);
    EXPECT_EQ(view.lbxListName, c.want);
    EXPECT_EQ(view.lbxListNameSelected, 0);
    for (const auto& e : g.excavation) EXPECT_EQ(e.con(), 0);
  }
}

TEST(ExcaListTexts, ElementLines) {
  ExcavationGroup g;
  g.excavation = {Square("F1", kPartFooting, -1.5f, 0.725f), Square("FG10", kPartGirder, -2.0f, 0.8f, 5)};
  // The listed depth counts from belowexca: -2.0 - (-0.5) = -1.5, so the girder shows (-1500) and
  // 4.000 * -1.500 = -6.000 like the footing.
  g.excavation[1].set_belowexca(-0.5f);
  g.ExcaCount = 2;
  const auto lines = FillExcaList(g, {1, false}, nullptr);
  EXPECT_EQ(Texts(lines), (std::vector<std::string>{"001 F1 (-1500)  [-6.000] = (4.000*-1.500)【0.725】",
                                                    "002 FG10 (-1500)  [-6.000] = (4.000*-1.500)【0.800】"}));
  EXPECT_EQ(lines[1].element, 1);
  EXPECT_FLOAT_EQ(lines[1].depth, -1.5f);
  EXPECT_FLOAT_EQ(lines[1].volume, -6.0f);
  for (const auto& e : g.excavation) EXPECT_EQ(e.con(), 0);
}

TEST(ExcaListTexts, BasisLinesCarryTheElementNumber) {
  ExcavationGroup g;
  g.excavation.assign(1001, Square("F", kPartFooting, -1.0f, 0.5f));
  g.excavation[999] = Square("F1", kPartFooting, -1.5f, 0.725f);
  g.ExcaCount = 1001;
  // Index 999 is element number 1000, of which the last three digits are printed, hence $000. The
  // 4 is the name width: F1 gets two spaces of padding and then the separating one. The element
  // field keeps the full index.
  const ExcaListLine line = AddBasisLine(g, 999, 4);
  EXPECT_EQ(line.text, "F1   (-1500)  [-6.000] = (4.000*-1.500)【0.725】" + std::string(151, ' ') + "$000");
  EXPECT_EQ(line.element, 999);
  EXPECT_EQ(ElementNumberText(0), "001");
  EXPECT_EQ(ElementNumberText(1233), "234");
}

TEST(ExcaListTexts, ElementLinesByMassExcavationAndDepth) {
  ExcavationGroup g;
  g.excavation = {Square("F1", kPartFooting, -1.5f, 0.725f), Square("総掘#1", kPartMass, -3.0f, 0),
                  Square("F2<#1", kPartFooting, -1.0f, 0.5f), Square("F3", kPartFooting, -1.5004f, 0.725f),
                  Square("G1", kPartGirder, -2.0f, 0.8f)};
  g.ExcaCount = 5;
  const auto lines = FillExcaList(g, {1, true}, nullptr);
  // Lines that close a group carry -1 as their element, so code that indexes with this field has
  // to skip them.
  std::vector<int> order;
  for (const auto& l : lines) order.push_back(l.element);
  // The mass excavation and its member, then the depth groups from the deepest.
  EXPECT_EQ(order, (std::vector<int>{1, 2, -1, 4, -1, 3, 0, -1}));  // -1.5004 leads its group
  // substr counts bytes in memory: three for each kanji, two for #1 and one space make 9, whereas
  // the padding width counts a kanji as two.
  EXPECT_EQ(lines[0].text.substr(0, 9), "総掘#1 ");  // padded to the longest name (6 bytes)
  EXPECT_NE(lines[0].text.find("$002"), std::string::npos);
  for (const auto& e : g.excavation) EXPECT_EQ(e.con(), 0);
}

}  // namespace
