// The element a line of the list names, past element 999 and 3,333: by the
// element each line was made from, else only where its three digits name
// one; ten 総掘 each listing their own members by depth.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "excavation/element_rig.h"
#include "excavation/exca_list_texts.h"
#include "excavation/recording_plan_view.h"

namespace mirn::excavation {
namespace {

// Ten 総掘 by depth: each lists the members named after its own number,
// "F1<#10" under 総掘#10, not under 総掘#1.
TEST(ListNumbers, TenMassExcavationsEachListTheirOwnMembers) {
  ExcavationGroup g;
  for (int k = 10; k >= 1; --k)
    g.excavation.push_back(rig::Element("総掘#" + std::to_string(k), rig::Rect(0, 0, 2, 2), -3.0f, kPartMass));
  for (int k : {1, 10, 2, 1, 10})
    g.excavation.push_back(
        rig::Element("F" + std::to_string(k) + "<#" + std::to_string(k), rig::Rect(0, 0, 2, 2), -1.0f));
  g.ExcaCount = static_cast<std::int32_t>(g.excavation.size());
  plan::RecordingPlanView view;
  const auto lines = FillExcaList(g, {1, true}, &view);
  std::vector<int> order;
  for (const auto& l : lines) order.push_back(l.element);
  // 総掘#10 .. #1 (elements 0 .. 9), members 10 .. 14 = F1<#1, F10<#10, F2<#2, F1<#1, F10<#10.
  EXPECT_EQ(order, (std::vector<int>{0, 11, 14, -1, 1, -1, 2, -1, 3, -1, 4, -1, 5, -1, 6, -1, 7, -1,
                                      8, 12, -1, 9, 10, 13, -1}));
  // The view keeps each line with the element it names.
  EXPECT_EQ(view.lbxListNameElements, order);
}

// The element a line names by the last three digits of its number: the one
// it was made from when those are its digits, else the one element the
// digits can name.
TEST(ListNumbers, NumberedElementByTheElementKeptOrItsDigits) {
  struct Case {
    const char* what;
    std::string digits;
    int kept;
    std::size_t count;
    int want;
  };
  const Case cases[] = {
      {"the digits alone, 999 elements", "002", -1, 999, 1},
      {"the digits alone, 1,000 elements: 000 is the 1,000th", "000", -1, 1000, 999},
      {"000 on 999 elements names none", "000", -1, 999, -1},
      {"002 on 1,002 elements: 2 or 1,002", "002", -1, 1002, -1},
      {"002 on 1,001 elements: only 2", "002", -1, 1001, 1},
      {"kept 1,001 (\"002\")", "002", 1001, 2000, 1001},
      {"kept 3,499 (\"500\") on 3,600", "500", 3499, 3600, 3499},
      {"kept but another number shown", "003", 1001, 2000, -1},
      {"kept beyond the list", "002", 1001, 1001, 1},
      {"not three digits: the number itself", "2", -1, 5000, 1},
      {"beyond the list", "009", -1, 8, -1},
      {"no number", "ab", -1, 10, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NumberedElement(c.digits, c.kept, c.count), c.want);
  }
  const std::string tail = std::string(kBasisTailBlanks, ' ');
  EXPECT_EQ(BasisLineElement("F1 (-1100)" + tail + "$100", 1099, 2000), 1099);
  EXPECT_EQ(BasisLineElement("F1 (-1100)" + tail + "$100", -1, 2000), -1);
  EXPECT_EQ(BasisLineElement("F1 (-1100)" + tail + "$100", -1, 500), 99);
  EXPECT_EQ(BasisLineElement("F1 (-1100)", 0, 500), -1);
  EXPECT_EQ(BasisLineElement("F$9 (-1100)" + tail + "$100", 1099, 2000), 1099);
}

}  // namespace
}  // namespace mirn::excavation
