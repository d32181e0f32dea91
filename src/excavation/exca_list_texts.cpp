/*
 * Builds the lines of the excavation list and finds the element a line stands for. FillExcaList
 * either merges elements of equal depth into one line each, or writes one calculation line per
 * element, in list order or gathered by mass excavation and then by level. It uses the elements'
 * con field as a "listed" mark, so con has to be below 8000 on entry and is 0 for all on return.
 * Lines made by AddBasisLine end in "$" and a three-digit number, which BasisLineElement turns
 * back into an index.
 */
#include "excavation/exca_list_texts.h"

#include <algorithm>
#include <cmath>

#include "core/number_format.h"
#include "platform/text.h"

namespace mirn::excavation {

namespace {

// Bounds the rounds below. Each leader round yields one level, so levels beyond this many would go
// unlisted.
constexpr int kMaxRepeats = 33334;
constexpr int kMaxSortedLines = 3334;

bool Contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// The value between "(" and ")" of a group line; "総掘" lines first.
double SortValue(const std::string& line) {
  // A low key puts these lines ahead of the ordinary levels in the ascending sort.
  if (Contains(line, "総掘")) return -9999;
  const auto a = line.find('('), b = line.find(')');
  // A line without a proper pair of brackets sorts as 0; "基礎(-500)" sorts as -500.
  if (a == std::string::npos || b == std::string::npos || b < a) return 0;
  return static_cast<double>(NumberOfText(line.substr(a + 1, b - a - 1)));
}

std::string PadRight(const std::string& s, int width) {
  // Counts CP932 bytes, which match columns in a fixed-width font: "基礎" is 4 wide there though
  // longer in UTF-8, so a width of 6 adds two blanks.
  const int len = static_cast<int>(Cp932Length(s));
  return len >= width ? s : s + std::string(static_cast<std::size_t>(width - len), ' ');
}

// The number after the first occurrence of tag (the character there when
// it is no digit), empty when none.
std::string NumberAfterTag(const std::string& s, const std::string& tag) {
  const auto at = s.find(tag);
  if (at == std::string::npos || at + tag.size() >= s.size()) return {};
  const std::size_t from = at + tag.size();
  std::size_t end = from;
  while (end < s.size() && s[end] >= '0' && s[end] <= '9') ++end;
  // "総掘#12*" with tag "#" gives "12". Without a digit, exactly one byte is returned.
  return s.substr(from, end == from ? 1 : end - from);
}

// The bracketed height is multiplied by 1000, while the product uses it unscaled: h 1.5 and area 4
// show 1500 and a volume of 6.
std::string BasisBody(float h, float area, float width) {
  return "(" + FormatFixed0(h * 1000) + ") " + " [" + FormatFixed3(h * area) + "] = " + "(" + FormatFixed3(area) +
         "*" + FormatFixed3(h) + ")" + "【" + FormatFixed3(width) + "】";
}

}  // namespace

std::string KindLabel(int part) {
  switch (part) {
    case kPartFooting: return "基礎";
    case kPartGirder: return "梁";
    case kPartMatSlab: return "耐圧";
    case kPartSlab: return "土間";
    case kPartWall: return "壁";
    case kPartMass: return "総掘";
    case kPartBelow: return "下階";
    case kPartAdditional: return "追堀";
    case kPartStripping: return "スキ取";
    // Parts such as kPartBody have no label; the empty text counts as contained in any string, so
    // the grouping adds nothing for them.
    default: return {};
  }
}

std::string ElementNumberText(int index) {
  // Only the last three digits survive: index 0 gives "001", 999 gives "000" and 1000 gives "001"
  // again.
  const std::string s = "000" + std::to_string(index + 1);
  return s.substr(s.size() - 3);
}

int NumberedElement(const std::string& digits, int kept, std::size_t count) {
  // The remembered index goes first, because it alone can settle a number shared by several
  // elements.
  if (kept >= 0 && static_cast<std::size_t>(kept) < count && digits == ElementNumberText(kept)) return kept;
  int n = 0;
  if (!ParseIntText(digits, n) || n < 0) return -1;
  // Any other length is read as a plain 1-based number and must lie within the list.
  if (digits.size() != 3) return n >= 1 && static_cast<std::size_t>(n) <= count ? n - 1 : -1;
  // Three digits name every thousandth element alike.
  const std::size_t first = static_cast<std::size_t>((n + 999) % 1000);
  // "001" gives 0 and "000" gives 999. The result counts only when no second element shares the
  // number: with 1500 elements "001" could be 0 or 1000 and returns -1, while "600" can only be
  // 599.
  return first < count && first + 1000 >= count ? static_cast<int>(first) : -1;
}

int BasisLineElement(const std::string& line, int kept, std::size_t count) {
  // The number ends the line; a name may hold a "$" of its own.
  const auto at = line.rfind('$');
  if (at == std::string::npos) return -1;
  std::size_t end = at + 1;
  while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
  return NumberedElement(line.substr(at + 1, end - at - 1), kept, count);
}

// Uses the stored areattl without measuring the outline, so that area must be up to date. index
// must be a valid position in the list.
ExcaListLine AddBasisLine(const ExcavationGroup& g, int index, int width) {
  const TExcaElementRec& e = g.excavation[static_cast<std::size_t>(index)];
  // The part already dug below is taken off: Cdepth 2.0 with belowexca 0.5 leaves 1.5.
  const float h = e.Cdepth() - e.belowexca();
  ExcaListLine line;
  line.text = PadRight(e.name(), width) + " " + BasisBody(h, e.areattl(), e.YoboriWidth()) +
              std::string(kBasisTailBlanks, ' ') + "$" + ElementNumberText(index);
  line.element = index;
  line.depth = h;
  line.volume = h * e.areattl();
  return line;
}

std::vector<ExcaListLine> FillExcaList(ExcavationGroup& g, const ExcaListOptions& options, plan::PlanView* view) {
  std::vector<ExcaListLine> lines;
  auto& list = g.excavation;
  const int n = static_cast<int>(list.size());
  if (options.RadioGroup1 == 0) {
    lines.push_back({"全対象部材"});
    std::vector<ExcaListLine> groups;
    for (int i = 0; i < n; ++i) {
      TExcaElementRec& e = list[static_cast<std::size_t>(i)];
      // Skips elements taken out of account and those already merged into an earlier line.
      if (e.atri() == -1 || e.con() >= 9000) continue;
      const std::string w = FormatFixed0(e.YoboriWidth() * 1000);
      e.set_con(9999);
      std::string text = e.CPart() == kPartMass ? e.name() : KindLabel(e.CPart());
      const float d = e.Cdepth();
      for (int j = 0; j < n; ++j) {
        TExcaElementRec& o = list[static_cast<std::size_t>(j)];
        if (j == i || o.atri() == -1 || o.con() >= 9000) continue;
        // The substitute depth keeps a mass excavation from joining another element's group, so it
        // starts its own line; other parts at its depth may still join that line.
        const float dj = o.CPart() == kPartMass ? -1000.0f : o.Cdepth();
        // Compared with the group's first element, not the latest, so groups do not chain: 1.0000
        // takes 1.0004, but 1.0008 starts a new one.
        if (std::fabs(static_cast<double>(dj) - d) >= 0.0005) continue;
        o.set_con(9999);
        const std::string label = KindLabel(o.CPart());
        if (!Contains(text, label)) text += " " + label;
      }
      // Width and element index come from the group's first element, even when the others have
      // different widths.
      groups.push_back({text + "(" + FormatFixed0(d * 1000) + ")" + " 【" + w + "】", i, d, 0});
    }
    if (options.CheckBox6) {
      // Sorted apart from the heading, which therefore stays on top; equal depths keep list order.
      std::stable_sort(groups.begin(), groups.end(),
                       [](const ExcaListLine& a, const ExcaListLine& b) { return SortValue(a.text) < SortValue(b.text); });
      if (static_cast<int>(groups.size()) > kMaxSortedLines) groups.resize(kMaxSortedLines);
    }
    lines.insert(lines.end(), groups.begin(), groups.end());
  } else {
    int width = 0;
    for (const auto& e : list) width = std::max(width, static_cast<int>(Cp932Length(e.name())));
    if (!options.CheckBox6) {
      for (int i = 0; i < n; ++i) {
        TExcaElementRec& e = list[static_cast<std::size_t>(i)];
        const float h = e.Cdepth() - e.belowexca();
        float area = 0;
        // Elements out of account still get a line, with area 0, so that the printed numbers
        // follow the list positions. For the others the area is measured afresh and the fill point
        // is stored in the element on the way.
        if (e.atri() != -1) {
          float fx = 0, fy = 0;
          area = ExcaAreaOf(g.poly, e, fx, fy);
          e.set_FillX(fx);
          e.set_FillY(fy);
        }
        lines.push_back({ElementNumberText(i) + " " + e.name() + " " + BasisBody(h, area, e.YoboriWidth()), i, h,
                         h * area});
      }
    } else {
      for (int round = 0; round < kMaxRepeats; ++round) {
        bool found = false;
        for (int i = 0; i < n; ++i) {
          TExcaElementRec& e = list[static_cast<std::size_t>(i)];
          if (e.con() >= 9000 || !Contains(e.name(), "総掘")) continue;
          found = true;
          // Marking before the search below keeps the element from being listed again. One pass
          // marks every match, so the next finds none and ends the loop.
          e.set_con(9999);
          lines.push_back(AddBasisLine(g, i, width));
          const std::string k = NumberAfterTag(e.name(), "#");
          for (int j = 0; j < n; ++j) {
            TExcaElementRec& o = list[static_cast<std::size_t>(j)];
            // Elements tagged "<#1" follow the first "総掘#1" line; being marked then, they are not
            // repeated under a further part "総掘#1*".
            if (o.con() >= 9000 || !Contains(o.name(), "<") || NumberAfterTag(o.name(), "<#") != k) continue;
            o.set_con(9999);
            lines.push_back(AddBasisLine(g, j, width));
          }
          lines.push_back({});
        }
        if (!found) break;
      }
      // The choice of leaders, the marking of followers and the final listing all have to use this
      // one key, or a marked follower could match no leader.
      auto value = [&](int i) {
        const auto& e = list[static_cast<std::size_t>(i)];
        return static_cast<double>(e.Cdepth()) + e.belowexca();
      };
      std::vector<int> leaders;
      for (int round = 0; round < kMaxRepeats; ++round) {
        int leader = -1;
        for (int i = 0; i < n; ++i) {
          if (list[static_cast<std::size_t>(i)].con() >= 8000) continue;
          // The strict comparison lets the earliest element lead among equals.
          if (leader < 0 || value(i) < value(leader)) leader = i;
        }
        if (leader < 0) break;
        list[static_cast<std::size_t>(leader)].set_con(9999);
        for (int j = 0; j < n; ++j) {
          if (list[static_cast<std::size_t>(j)].con() < 8000 && std::fabs(value(j) - value(leader)) < 0.0005)
            list[static_cast<std::size_t>(j)].set_con(8888);
        }
        leaders.push_back(leader);
      }
      for (int leader : leaders) {
        lines.push_back(AddBasisLine(g, leader, width));
        for (int j = 0; j < n; ++j) {
          TExcaElementRec& o = list[static_cast<std::size_t>(j)];
          // A follower can be near two leaders, as 1.0004 is to 1.0000 and 1.0008; it goes to the
          // lower one, which is handled first.
          if (o.con() >= 9000 || std::fabs(value(j) - value(leader)) >= 0.0005) continue;
          o.set_con(9999);  // listed once
          lines.push_back(AddBasisLine(g, j, width));
        }
        lines.push_back({});
      }
    }
  }
  // Without this reset the next call would take every marked element as already listed.
  for (auto& e : list) e.set_con(0);
  // The view is optional; the caller gets the lines in either case.
  if (view) {
    view->ClearLbxListName();
    std::vector<std::string> texts;
    std::vector<std::int32_t> elements;
    for (const auto& l : lines) {
      texts.push_back(l.text);
      elements.push_back(l.element);
    }
    view->SetLbxListNameItems(texts, elements, texts.empty() ? -1 : 0);
  }
  return lines;
}

}  // namespace mirn::excavation
