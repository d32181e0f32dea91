/*
 * Unpacks, parses, checks and repacks the four joint bars held in a reinforcement record, and
 * draws the two joint figures. Typed text goes through the parsers into a JointBar, which
 * SetJointBar then stores; the standard and cleared states are built through the same calls. In a
 * bar, isPitch selects between "@" and "本" texts and diaCount the number of counts, so both must
 * be set before a count text is parsed or formatted. Count checks pass their limits through the
 * shared RangeCheck() state.
 */
#include "specs/joint_rules.h"

#include "core/input_checks.h"
#include "core/number_format.h"
#include "formula/formula.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "specs/rebar_designation.h"

namespace mirn {

namespace {
// Bars follow one another at 52 bytes, so bar 3 begins 156 bytes after kBars.
std::size_t BarOffset(int i) { return TSpecFgHokyoRec::kBars + 52 * static_cast<std::size_t>(i); }

// A number part of a count: digits, "." and blanks with a digit or a point;
// checked as a whole number 0..30000 (with the checks' messages); 0 otherwise.
std::int32_t CountPart(const std::string& part) {
  bool any = false;
  for (char ch : part) {
    if ((ch >= '0' && ch <= '9') || ch == '.') any = true;
    else if (ch != ' ') return 0;
  }
  // Blank parts and parts with other characters give 0 without a message; the checks below are not
  // reached.
  if (!any) return 0;
  // The limits sit in shared state that other checks may have changed, so they are set again
  // before each use.
  RangeCheckState& rc = RangeCheck();
  rc.RangeIsInteger = 1;
  rc.RangeMinInt = 0;
  rc.RangeMaxInt = 30000;
  rc.RangeText = part;
  CheckNumberText(part);
  if (rc.RangeError != 0) return 0;
  CheckInputRange(part);
  if (rc.RangeError != 0) return 0;
  int n = 0;
  ParseIntText(part, n);
  return n;
}

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that contains the searched text
  // is not replaced again. The searched text must not be empty.
  for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
  return s;
}
}  // namespace

JointBar GetJointBar(const TSpecFgHokyoRec& rec, int i) {
  const std::size_t o = BarOffset(i);
  JointBar b;
  b.dia1 = rec.GetAt<std::int32_t>(o + TFgHokyoBarRec::kDia1);
  b.dia2 = rec.GetAt<std::int32_t>(o + TFgHokyoBarRec::kDia2);
  b.num1 = rec.GetAt<std::int32_t>(o + TFgHokyoBarRec::kNum1);
  b.num2 = rec.GetAt<std::int32_t>(o + TFgHokyoBarRec::kNum2);
  b.diaCount = rec.GetAt<std::int32_t>(o + TFgHokyoBarRec::kDiaCount);
  b.isPitch = rec.GetAt<std::uint8_t>(o + TFgHokyoBarRec::kIsPitch);
  b.formula = rec.StrAt(o + TFgHokyoBarRec::kLengthFormula, TFgHokyoBarRec::kFormulaCap);
  return b;
}

void SetJointBar(TSpecFgHokyoRec& rec, int i, const JointBar& b) {
  const std::size_t o = BarOffset(i);
  rec.SetAt<std::int32_t>(o + TFgHokyoBarRec::kDia1, b.dia1);
  rec.SetAt<std::int32_t>(o + TFgHokyoBarRec::kDia2, b.dia2);
  rec.SetAt<std::int32_t>(o + TFgHokyoBarRec::kNum1, b.num1);
  rec.SetAt<std::int32_t>(o + TFgHokyoBarRec::kNum2, b.num2);
  rec.SetAt<std::int32_t>(o + TFgHokyoBarRec::kDiaCount, b.diaCount);
  rec.SetAt<std::uint8_t>(o + TFgHokyoBarRec::kIsPitch, b.isPitch);
  rec.SetStrAt(o + TFgHokyoBarRec::kLengthFormula, TFgHokyoBarRec::kFormulaCap, b.formula);
}

void SetDepthBound(TSpecFgHokyoRec& rec, int i, float v) {
  rec.SetAt<float>(TSpecFgHokyoRec::kDepthBound + 4 * static_cast<std::size_t>(i), v);
}

std::uint8_t DefaultIsPitch(int i) { return i >= 2 ? 1 : 0; }

void ParseHokyoDiameter(const TInputDefaultsRec& names, std::string& text, std::int32_t& dia1, std::int32_t& dia2) {
  const RebarKinds k = ParseRebarDesignation(names, text, 1, 100);
  dia1 = k.kind1;
  dia2 = k.kind2;
  // The text is rebuilt from the indices, so the cell shows what will be stored and not what was
  // typed.
  text = RebarText(names, dia1, dia2);
}

std::string CheckHokyoFormula(const std::string& text) {
  for (char ch : text) {
    // The test goes byte by byte, so blanks and full-width digits are refused as well as other
    // letters.
    if (std::string("()*+-./0123456789DHLdhl").find(ch) == std::string::npos) {
      Dialogs().Message("使用できない文字が表記されています");
      return "";
    }
  }
  TFormula f;
  f.SetText(text);
  if (f.HasError()) {
    Dialogs().Message("式の表記が正しくありません");
    return "";
  }
  // Asked after HasError, so a badly written formula gets the notation message and not the one
  // about division by zero.
  if (f.EvaluationFailed()) {
    Dialogs().Message("ゼロによる除算はできません");
    return "";
  }
  return text;
}

std::string FormatHokyoCount(const JointBar& b) {
  // A pitch of 250 shows as "@250"; counts 3 and 2 for two diameters show as "本3.2". Without a
  // diameter the bare mark is shown.
  if (b.isPitch == 1) return b.diaCount == 0 ? "@" : "@" + std::to_string(b.num1);
  if (b.diaCount == 0) return "本";
  if (b.diaCount == 1) return "本" + std::to_string(b.num1);
  return "本" + std::to_string(b.num1) + "." + std::to_string(b.num2);
}

void ParseHokyoCount(JointBar& b, const std::string& text) {
  if (b.isPitch == 1) {
    // The mark becomes a blank because CountPart skips blanks but returns 0 for other foreign
    // characters.
    b.num1 = CountPart(ReplaceAll(text, "@", " "));
    b.num2 = 0;
    return;
  }
  const std::string t = ReplaceAll(text, "本", " ");
  // A typed point splits the counts whatever diaCount says: "本3.2" gives num1 3 and num2 2.
  if (const std::size_t dot = t.find('.'); dot != std::string::npos) {
    b.num1 = CountPart(t.substr(0, dot));
    b.num2 = CountPart(t.substr(dot + 1));
  } else if (b.diaCount == 1) {
    b.num1 = CountPart(t);
    b.num2 = 0;
  } else if (b.diaCount == 2) {
    const std::int32_t n = CountPart(t);
    // One total for two diameters is halved, and the odd bar goes to the first: 7 gives num2 3 and
    // num1 4.
    b.num2 = n / 2;
    b.num1 = n - b.num2;
  } else {
    b.num1 = b.num2 = 0;
  }
}

std::optional<float> DepthBoundOfText(const std::string& text) {
  if (Trim(text).empty()) return 0.0f;
  long double v = 0;
  if (!ParseFloatText(text, v)) {
    Dialogs().Error("'" + text + "' は有効な浮動小数点数ではありません。", false);
    return std::nullopt;
  }
  // A number out of range becomes 0 without a message, unlike text that is no number.
  if (v < 0 || v > 99) return 0.0f;
  return static_cast<float>(v);
}

void SetStandardJoint(TSpecFgHokyoRec& rec, const TInputDefaultsRec& names) {
  SetDepthBound(rec, 0, 0.0f);
  SetDepthBound(rec, 1, 0.5f);
  SetDepthBound(rec, 2, 1.0f);
  struct Std {
    const char* dia;
    const char* formula;
    int num1;
    std::uint8_t pitch;
  };
  // The first two bars are counts and show as "本3"; the last two are pitches and show as "@250".
  const Std s[kJointBars] = {{"D13", "35d+D+H+0.15", 3, 0},
                             {"D13", "35d+D+H+0.15", 3, 0},
                             {"D10", "35d+D+35d", 250, 1},
                             {"D10", "35d+L+35d", 250, 1}};
  for (int i = 0; i < kJointBars; ++i) {
    JointBar b;
    // A modifiable copy is needed because ParseHokyoDiameter writes the normalised designation
    // back into its argument.
    std::string d = s[i].dia;
    ParseHokyoDiameter(names, d, b.dia1, b.dia2);
    b.formula = s[i].formula;
    b.num1 = s[i].num1;
    b.diaCount = 1;
    b.isPitch = s[i].pitch;
    SetJointBar(rec, i, b);
  }
}

void ClearJoint(TSpecFgHokyoRec& rec, const TInputDefaultsRec& names) {
  for (int i = 0; i < 3; ++i) SetDepthBound(rec, i, 0.0f);
  for (int i = 0; i < kJointBars; ++i) {
    // num1, num2 and diaCount stay 0 and the formula empty, so FormatHokyoCount gives just "本" or
    // "@" for a cleared bar.
    JointBar b;
    std::string d = "D";
    ParseHokyoDiameter(names, d, b.dia1, b.dia2);
    b.isPitch = DefaultIsPitch(i);
    SetJointBar(rec, i, b);
  }
}

void DrawJointFigure(Canvas& c, int w, int h, bool upper) {
  // Positions are multiples of an eighth of the width and a tenth or twentieth of the height, so
  // the figure scales with its box. With h = 200 the unit is 20 or 10, and footTop is 120 in both
  // figures.
  const int ux = w / 8, uy = upper ? h / 10 : h / 20;
  const Colour blue = Rgb(0, 0, 255), red = Rgb(255, 0, 0);
  c.SetBrushStyle(BrushStyle::Clear);
  c.SetPenWidth(2);
  c.SetPenColour(blue);
  // Footing below, ground beam above it, the added concrete D between.
  const int footTop = upper ? 6 * uy : 12 * uy;
  c.Rectangle(ux, footTop, 7 * ux, upper ? 9 * uy : 16 * uy);
  c.Rectangle(3 * ux, upper ? 2 * uy : 4 * uy, 5 * ux, footTop);
  c.SetPenColour(colours::Black);
  c.SetPenWidth(1);
  c.MoveTo(3 * ux + ux / 3, upper ? 3 * uy : 5 * uy);
  c.LineTo(3 * ux + ux / 3, footTop + 2 * uy);
  c.MoveTo(5 * ux - ux / 3, upper ? 3 * uy : 5 * uy);
  c.LineTo(5 * ux - ux / 3, footTop + 2 * uy);
  c.SetBrushStyle(BrushStyle::Solid);
  c.SetBrushColour(red);
  c.SetPenColour(red);
  // Red dots of radius 3 mark where the two vertical bars cross the top of the footing.
  for (int x : {3 * ux + ux / 3, 5 * ux - ux / 3}) c.Ellipse(x - 3, footTop - 3, x + 3, footTop + 3);
  c.SetBrushStyle(BrushStyle::Clear);
  c.SetFontColour(colours::Black);
  c.TextOut(3 * ux - ux / 2, footTop - uy, "A");
  c.TextOut(6 * ux, footTop + uy, "H");
  c.TextOut(5 * ux + ux / 4, footTop - 2 * uy, "D");
  // The upper figure ends with its legend; what follows belongs to range 2 alone.
  if (upper) {
    c.TextOut(10, 10, "H：ﾍﾞｰｽ高");
    c.TextOut(10, 25, "D：増ｺﾝ高");
    return;
  }
  c.SetPenColour(colours::Black);
  c.MoveTo(3 * ux + ux / 2, footTop - uy);
  c.LineTo(4 * ux, footTop - uy);
  c.TextOut(4 * ux, footTop - 2 * uy, "B");
  for (int i = 0; i < 4; ++i) {
    // Four lines lie half a unit apart below the footing, which ends at 16 units: with uy = 10
    // they are at 170, 175, 180 and 185.
    c.MoveTo(ux + ux / 2, 17 * uy + i * uy / 2);
    c.LineTo(6 * ux + ux / 2, 17 * uy + i * uy / 2);
  }
  c.TextOut(7 * ux, 17 * uy, "C");
  c.TextOut(4 * ux, 19 * uy, "L");
}

}  // namespace mirn
