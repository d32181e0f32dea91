// Excavation, gravel-bed and blinding rows of a floor, the order of its
// excavation elements and the misc set of a slab or wall element.
#include <cmath>

#include "calc/member_routines.h"
#include "calc/result_files.h"
#include "core/number_format.h"
#include "excavation/excavation_files.h"
#include "geometry/geometry.h"
#include "totals/totals_gathering.h"

namespace mirn::totals {

namespace {

using calc::TCalcLineRec;
using excavation::TExcaElementRec;
namespace lt = calc::line_type;

constexpr char kSortFailedMessage[] = "データ変換に失敗しました。";
// Also compared as text at the end of LoadExcavationResults, where a line with exactly this value
// gives no row.
constexpr char kZeroValue[] = "0.00";

bool Contains(const std::string& s, const std::string& sub) { return s.find(sub) != std::string::npos; }

// The name before "<#" (empty when "*" follows it); the name itself without "<#".
std::string NameBeforeTag(const std::string& name) {
  auto at = name.find("<#");
  if (at == std::string::npos) return name;
  // The size test covers a name that ends in "<#", which has no character behind the tag.
  if (at + 2 < name.size() && name[at + 2] == '*') return {};
  return name.substr(0, at);
}

// "[#" i "." j "]" in a head formula.
bool GridTag(const std::string& formula, int& i, int& j) {
  auto open = formula.find("[#");
  if (open == std::string::npos) return false;
  auto dot = formula.find('.', open + 2);
  if (dot == std::string::npos) return false;
  auto close = formula.find(']', dot + 1);
  if (close == std::string::npos) return false;
  try {
    std::size_t used = 0;
    // "[#3.5]" gives i = 3 and j = 5. std::stoi throws on an empty or too large number, which the
    // catch turns into false, and it stops quietly at other characters, so `used` must equal the
    // length to reject "3a".
    std::string a = formula.substr(open + 2, dot - open - 2), b = formula.substr(dot + 1, close - dot - 1);
    i = std::stoi(a, &used);
    if (used != a.size()) return false;
    j = std::stoi(b, &used);
    return used == b.size();
  } catch (const std::exception&) {
    return false;
  }
}

// "#" k ")" in a head formula.
bool NumberTag(const std::string& formula, int& k) {
  auto hash = formula.find('#');
  if (hash == std::string::npos) return false;
  auto close = formula.find(')', hash + 1);
  if (close == std::string::npos) return false;
  try {
    // "#12)" gives 12; as in GridTag, the whole text between the marks has to be the number.
    std::string a = formula.substr(hash + 1, close - hash - 1);
    std::size_t used = 0;
    k = std::stoi(a, &used);
    return used == a.size();
  } catch (const std::exception&) {
    return false;
  }
}

// The main line file of an excavation part code 1..5.
int KindOfPart(int part) {
  static constexpr int kKinds[] = {0, 1, 4, 5, 6, 7};
  // 0 means the part has no line file of its own; LoadExcavationResults then goes on with the kind
  // it used last.
  return part >= 1 && part <= 5 ? kKinds[part] : 0;
}

float Distance(float x0, float y0, float x1, float y1) { return std::hypot(x1 - x0, y1 - y0); }

// Sides a (along x) and b of an element; a = 0 and b = the area when it is
// not an axis-parallel rectangle.
void Sides(const TExcaElementRec& e, float& a, float& b) {
  // These defaults are the area form, so every early return below, except the one for atri -1,
  // leaves a = 0 and b = the area.
  a = 0;
  b = e.areattl();
  if (e.atri() == -1) {
    b = 0;
    return;
  }
  if (e.ptnum() != 4) return;
  float x[4], y[4];
  for (int i = 0; i < 4; ++i) {
    x[i] = e.x(i);
    y[i] = e.y(i);
  }
  TFloatPoint m;
  // The mode lives in the shared geometry object, so it is set before each intersection instead of
  // relying on what an earlier user left there.
  SharedGeometry().IntersectMode = kIntersectDefault;
  if (!SegmentIntersection({x[0], y[0], x[2], y[2]}, {x[1], y[1], x[3], y[3]}, m)) return;
  float d[4], s[4];
  for (int i = 0; i < 4; ++i) {
    d[i] = Distance(m.X, m.Y, x[i], y[i]);
    s[i] = std::sqrt(2.0f) * std::fabs(m.Y - y[i]);
  }
  auto near = [](float p, float q) { return std::fabs(p - q) < 0.01f; };
  // Equal distances from the crossing of the diagonals to the four corners make it a rectangle;
  // equal height differences make it parallel to the axes. A 4 by 2 rectangle has about 2.236 for
  // every d and 1.414 for every s. Turned by a small angle, it keeps equal d but its s values
  // differ, and the area form stays.
  if (!(near(d[2], d[0]) && near(s[2], s[0]) && near(d[3], d[1]) && near(s[3], s[1]) && near(d[0], d[1]) &&
        near(s[0], s[1]))) {
    return;
  }
  float p01 = Distance(x[0], y[0], x[1], y[1]), p12 = Distance(x[1], y[1], x[2], y[2]);
  // The corner list may start with either edge. If the first two corners differ in x, that edge is
  // the side along x; otherwise the next one is. Both (0,0), (4,0), (4,2), (0,2) and (0,0), (0,2),
  // (4,2), (4,0) give a = 4 and b = 2.
  if (std::fabs(x[0] - x[1]) >= 0.01f) {
    a = p01;
    b = p12;
  } else {
    a = p12;
    b = p01;
  }
}

// The formula and value texts for one blinding and one gravel row. The zero defaults let a member
// without such lines still produce rows with a valid value.
struct LowerTexts {
  std::string blindFormula, blindValue = kZeroValue;
  std::string gravelFormula, gravelValue = kZeroValue;
};

// The first blinding and gravel lines after head line `head` up to the next head.
LowerTexts LowerTextsOf(const std::vector<TCalcLineRec>& lines, std::size_t head) {
  LowerTexts t;
  bool blind = false, gravel = false;
  // The next head line ends the member, so lines of the following member are not picked up. The
  // two flags keep the first line of each type and ignore later ones.
  for (std::size_t i = head + 1; i < lines.size() && lines[i].LineType() != lt::kHead; ++i) {
    if (!blind && lines[i].LineType() == lt::kBlindConc) {
      blind = true;
      t.blindFormula = lines[i].Formula();
      t.blindValue = lines[i].Value();
    } else if (!gravel && lines[i].LineType() == lt::kGravel) {
      gravel = true;
      t.gravelFormula = lines[i].Formula();
      t.gravelValue = lines[i].Value();
    }
  }
  if (t.blindValue.empty()) t.blindValue = kZeroValue;
  if (t.gravelValue.empty()) t.gravelValue = kZeroValue;
  return t;
}

}  // namespace

// Returns 0 for a name that contains ">#"; the caller looks in a misc list only for 1 to 3 and
// otherwise stays with the main line file.
int TotalsGathering::MiscSetOfExcaName(const std::string& name, int kind) const {
  if (Contains(name, ">#")) return 0;
  return calc::MiscSetOfPrefixes(MiscPrefixes, kind, NameBeforeTag(name));
}

// Puts mass excavations first in their file order, then the other part codes ascending, each
// sorted by ci and then cj. LoadExcavationResults needs the parts in one run each, because it
// reloads its line files whenever the part changes. Other elements with a code outside 0..100 do
// not reach the new list, which is reported once.
void TotalsGathering::SortExcaList() {
  std::vector<TExcaElementRec> sorted;
  for (const auto& e : t_.ExcaList) {
    if (e.CPart() == excavation::kPartMass) sorted.push_back(e);
  }
  bool dropped = false;
  for (const auto& e : t_.ExcaList) {
    int c = e.CPart();
    if (c < 0 || c > 100) dropped = true;
  }
  // Joins both indices into one number: ci 2 and cj 3 give 20003. ci outranks cj only while cj
  // stays within 0..9999. The 64-bit cast keeps the product from overflowing.
  auto key = [](const TExcaElementRec& e) { return static_cast<std::int64_t>(e.ci()) * 10000 + e.cj(); };
  for (int c = 0; c <= 100; ++c) {
    if (c == excavation::kPartMass) continue;
    std::vector<TExcaElementRec> code;
    for (const auto& e : t_.ExcaList) {
      if (e.CPart() == c) code.push_back(e);
    }
    std::stable_sort(code.begin(), code.end(),
                     [&](const TExcaElementRec& p, const TExcaElementRec& q) { return key(p) < key(q); });
    sorted.insert(sorted.end(), code.begin(), code.end());
  }
  if (dropped) Report(kSortFailedMessage);
  t_.ExcaList = std::move(sorted);
}

// Sets FloorGL and fills ExcaList from the floor's plan files. A missing file is normal and leaves
// the header level or an empty list; a damaged one ends the gathering with GatheringStopped.
void TotalsGathering::LoadGroundAndElements(int floor) {
  // Without the plan's ground level the header's SL-GL of the floor holds.
  float headerGL = program_.ProjectHeader.SlabLevel(floor);
  t_.FloorGL = headerGL;
  const std::string addData = excavation::FloorFileName("EAddData", floor);
  if (auto data = ReadWork(addData)) {
    try {
      t_.FloorGL = excavation::DecodeAddDataFile(*data);
    } catch (const DamagedData& e) {
      throw GatheringStopped(FileIssue(addData, "が壊れています。") + "\r\n" + e.Detail());
    }
  }
  TotalsRecValueSet = 0;
  // The level is passed on only when the plan's value differs from the header's; the flag is
  // cleared first so that a value from an earlier floor does not remain in force.
  if (headerGL != t_.FloorGL) {
    TotalsRecValueSet = 1;
    TotalsRecValue = t_.FloorGL;
  }

  t_.ExcaList.clear();
  t_.ExcaCount = 0;
  fileOrder_.clear();
  const std::string exca = excavation::FloorFileName("EEExca", floor);
  if (auto data = ReadWork(exca)) {
    try {
      auto contents = excavation::DecodeExcaFile(*data, excavation::ExcaFileExtent::Elements);
      t_.ExcaList = std::move(contents.elements);
    } catch (const DamagedData& e) {
      throw GatheringStopped(FileIssue(exca, "が壊れています。") + "\r\n" + e.Detail());
    }
    t_.ExcaCount = static_cast<std::int32_t>(t_.ExcaList.size());
    // Copied before SortExcaList changes the order, because the memo of each row names the element
    // by its position in the file.
    fileOrder_ = t_.ExcaList;
  }
}

// Turns each element of the current floor into one excavation row (or a row of the item that bears
// its name), one gravel row and one blinding row. The last two take their texts from the member's
// lines in the line files. Parts 1 to 5 without an element on the floor then get gravel and
// blinding rows straight from those files. The prefixes must be loaded and the elements sorted
// before the main loop starts.
void TotalsGathering::LoadExcavationResults() {
  const int n = program_.CurrentFloor;
  MiscPrefixes = calc::MiscPrefixSettings();
  if (auto data = ReadWork(kMiscPrefixFileName)) {
    Issues issues;
    try {
      MiscPrefixes = DecodeMiscPrefixFile(*data, issues);
    } catch (const DamagedData& e) {
      // Read as a missing file: no prefixes.
      issues.push_back(DamagedData(e.Detail(), kMiscPrefixFileName).what());
    }
    for (const auto& i : issues) ReportDamage(i);
  }
  LoadGroundAndElements(n);
  SortExcaList();

  bool present[6] = {};
  for (const auto& e : t_.ExcaList) {
    if (e.CPart() >= 1 && e.CPart() <= 5) present[e.CPart()] = true;
  }
  auto& list = t_.ExcaList;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Among elements with the same part, ci and cj the first stays as it is and the later ones are
    // marked. A marked element has an empty search name below, so it does not claim the head line
    // by name a second time.
    if (list[i].deprivedv() != 0) continue;
    for (std::size_t j = i + 1; j < list.size(); ++j) {
      if (list[j].CPart() == list[i].CPart() && list[j].ci() == list[i].ci() && list[j].cj() == list[i].cj()) {
        list[j].set_deprivedv(1.0f);
      }
    }
  }

  Lines main;
  std::array<Lines, 3> misc;
  std::size_t mainPos = 0;
  std::array<std::size_t, 3> miscPos{};
  int mainKind = 0;
  int previousPart = -1;
  bool first = true;

  for (const auto& e : list) {
    const int cpart = e.CPart();
    // The lists are read once per run of a part, and the search positions start again at 0 with
    // them. A part without its own kind keeps the previous mainKind; before any kind is known the
    // main list is empty.
    if (first || cpart != previousPart) {
      if (int k = KindOfPart(cpart)) mainKind = k;
      main = mainKind ? ReadLines(InputLineFileName(mainKind, n)) : Lines{};
      mainPos = 0;
      miscPos.fill(0);
      if (cpart == excavation::kPartSlab || cpart == excavation::kPartWall) {
        // Files 9, 10 and 11 hold misc sets 1, 2 and 3, stored at index set - 1.
        for (int s = 0; s < 3; ++s) misc[static_cast<std::size_t>(s)] = ReadLines(InputLineFileName(9 + s, n));
        program_.CurrentKind = cpart == excavation::kPartSlab ? 6 : 7;
      }
    }
    first = false;
    previousPart = cpart;

    const int part = (cpart == excavation::kPartMass || cpart == excavation::kPartBelow) ? kOtherPart : cpart;
    float a = 0, b = 0;
    Sides(e, a, b);

    int item = kExcavationItem;
    const std::string name = e.name();
    // A すき取 cut into pieces by an older version: its pieces carry "*".
    std::string itemName = name;
    if (cpart == excavation::kPartStripping)
      while (!itemName.empty() && itemName.back() == '*') itemName.pop_back();
    if (!itemName.empty()) {
      // Searched from the end, so the last of several items with the same name wins. Without a
      // match the row belongs to the excavation item.
      for (std::size_t k = t_.ItemList.size(); k-- > 0;) {
        if (t_.ItemList[k].Name() == itemName) {
          item = static_cast<int>(k);
          break;
        }
      }
    }
    // Depths are stored downwards as negative numbers. Cdepth -1.5 with belowexca -0.5 gives 1.0
    // for the excavation item, but 1.5 for another item, which does not take belowexca into
    // account. A result below zero counts as no depth.
    float d = item == kExcavationItem ? -(e.Cdepth() - e.belowexca()) : -e.Cdepth();
    if (d < 0) d = 0;

    // The depth has to stay the last factor, since SortExcavationByDepth reads the text after the
    // last "*". Sides 3 and 2 with depth 1.5 give 3*2*1.5; an irregular area of 6 gives 6*1.5.
    std::string formula = FormatFixed3(b) + "*" + FormatFixed3(d);
    if (!(a == 0 && e.areattl() > 0)) formula = FormatFixed3(a) + "*" + formula;
    bool failed = false;
    double value = Evaluate(formula, failed);

    // Position in the file counted from 1. Elements equal in part, indices and area share the
    // number of the first; 0 would mean that none matched.
    int number = 0;
    for (std::size_t k = 0; k < fileOrder_.size(); ++k) {
      const auto& o = fileOrder_[k];
      if (o.CPart() == cpart && o.ci() == e.ci() && o.cj() == e.cj() && o.areattl() == e.areattl()) {
        number = static_cast<int>(k) + 1;
        break;
      }
    }
    std::string memo = "(MirnKT)#" + std::to_string(number);
    if ((cpart == excavation::kPartFooting || cpart == excavation::kPartGirder) && a == 0) memo += "異形";

    TAddDetailRec row;
    row.SetName(name);
    row.SetFloor(n);
    row.SetMultiplier("1");
    row.SetPart(part);
    row.SetFormula(formula);
    row.SetResult(FormatFixed3(static_cast<float>(value)));
    row.SetMemo(memo);
    AppendRow(item, row);

    // The member's head line.
    std::string search = e.deprivedv() == 1.0f ? std::string() : NameBeforeTag(name);
    const Lines* lines = &main;
    std::size_t* pos = &mainPos;
    // The search goes on behind the last head line found, so members with equal names take
    // successive head lines. Footings look through the whole list each time, and each misc list
    // keeps a position of its own.
    std::size_t from = mainPos;
    int set = 0;
    if (cpart == excavation::kPartFooting) {
      from = 0;
    } else if (cpart == excavation::kPartSlab || cpart == excavation::kPartWall) {
      set = MiscSetOfExcaName(name, cpart == excavation::kPartSlab ? 6 : 7);
      if (set >= 1 && set <= 3) {
        lines = &misc[static_cast<std::size_t>(set - 1)];
        pos = &miscPos[static_cast<std::size_t>(set - 1)];
        from = *pos;
      }
    }
    // Prefixes of the other kind that keep a head line out of a misc list.
    std::vector<std::string> foreign;
    if (set >= 1 && set <= 3) {
      using S = calc::MiscPrefixSettings;
      const bool slab = cpart == excavation::kPartSlab;
      // A slab skips head lines that begin with a wall prefix, and a wall those with a slab
      // prefix. Both sides are in ASCII upper case, so case does not matter. Empty prefixes are
      // left out because they would match every head line.
      for (int slot : {slab ? S::kWall1 : S::kSlab1, slab ? S::kWall2 : S::kSlab2}) {
        std::string p = AsciiUpper(ToCp932(MiscPrefixes.Prefixes[static_cast<std::size_t>(slot)]));
        if (!p.empty()) foreign.push_back(p);
      }
    }
    // A footing with 布 in its search name is found by its grid tag instead of by name.
    const bool strip = cpart == excavation::kPartFooting && Contains(search, "布");
    std::optional<std::size_t> found;
    for (std::size_t h = from; h < lines->size(); ++h) {
      const auto& line = (*lines)[h];
      if (line.LineType() != lt::kHead) continue;
      if (!foreign.empty()) {
        std::string head = AsciiUpper(ToCp932(line.LineName()));
        bool skip = false;
        for (const auto& p : foreign) skip = skip || head.compare(0, p.size(), p) == 0;
        if (skip) continue;
      }
      bool match = false;
      int i = 0, j = 0, k = 0;
      if (strip || cpart == excavation::kPartWall) {
        // The tags count from 1 and the element indices from 0: "[#3.5]" belongs to ci 2 and cj 4.
        // The number tag below works the same way, "#3)" for ci 2.
        match = GridTag(line.Formula(), i, j) && e.ci() + 1 == i && e.cj() + 1 == j;
      } else if (cpart == excavation::kPartMatSlab || cpart == excavation::kPartSlab) {
        match = NumberTag(line.Formula(), k) && e.ci() == k - 1;
      } else {
        match = line.LineName() == search;
      }
      if (match) {
        found = h;
        break;
      }
    }
    LowerTexts texts;
    // Without a match the position stays where it was, so the next element can still find the
    // lines ahead, and the rows below get empty formulas and zero values.
    if (found) {
      texts = LowerTextsOf(*lines, *found);
      *pos = *found + 1;
    }

    // Copied from the excavation row, so floor, part, multiplier and memo agree; only name,
    // formula and result are replaced. The row is appended even with a zero value.
    TAddDetailRec gravel = row;
    std::string gravelName = name;
    if (IsDomaRow(name, cpart, Doma)) gravelName = CutToCp932Length(kDomaPrefix + name, 18);
    gravel.SetName(gravelName);
    gravel.SetFormula(texts.gravelFormula);
    gravel.SetResult(texts.gravelValue);
    AppendRow(kGravelItem, gravel);

    TAddDetailRec blinding = row;
    blinding.SetName(name);
    blinding.SetFormula(texts.blindFormula);
    blinding.SetResult(texts.blindValue);
    AppendRow(kBlindingItem, blinding);
  }

  // Members of kinds without elements on the floor.
  for (int k = 1; k <= 5; ++k) {
    if (present[k]) continue;
    Lines lines = ReadLines(InputLineFileName(KindOfPart(k), n));
    if (k == 4 || k == 5) program_.CurrentKind = k == 4 ? 6 : 7;
    std::string headName;
    bool inMember = false;
    for (const auto& line : lines) {
      if (line.LineType() == lt::kHead) {
        headName = line.LineName();
        inMember = true;
        continue;
      }
      // Lines ahead of the first head line belong to no member and are skipped. From there on each
      // blinding or gravel line gives its own row, unlike LowerTextsOf, which keeps only the first
      // of each type.
      if (!inMember) continue;
      LowerTexts t;
      if (line.LineType() == lt::kBlindConc) {
        t.blindFormula = line.Formula();
        t.blindValue = line.Value();
      } else if (line.LineType() == lt::kGravel) {
        t.gravelFormula = line.Formula();
        t.gravelValue = line.Value();
      } else {
        continue;
      }
      std::string quantity = line.Quantity();
      auto star = quantity.find('*');
      // The multiplier is the text behind the first "*" of the quantity: "2.5*3" gives "3", and a
      // quantity without "*" gives "1".
      std::string multiplier = star == std::string::npos ? "1" : CutToCp932Length(quantity.substr(star + 1), 10);
      TAddDetailRec r;
      r.SetPart(k);
      r.SetFloor(n);
      r.SetMultiplier(multiplier);
      if (t.gravelValue != kZeroValue && line.LineType() == lt::kGravel) {
        r.SetName(IsDomaRow(headName, k, Doma) ? CutToCp932Length(kDomaPrefix + headName, 20) : headName);
        r.SetFormula(t.gravelFormula);
        r.SetResult(t.gravelValue);
        AppendRow(kGravelItem, r);
      }
      if (t.blindValue != kZeroValue && line.LineType() == lt::kBlindConc) {
        r.SetName(headName);
        r.SetFormula(t.blindFormula);
        r.SetResult(t.blindValue);
        AppendRow(kBlindingItem, r);
      }
    }
  }
  // The copy is needed only for numbering the elements above; the next LoadGroundAndElements fills
  // it again.
  fileOrder_.clear();
}

}  // namespace mirn::totals
