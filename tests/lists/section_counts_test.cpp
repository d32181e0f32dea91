// Bar counts no section can hold (a byte pattern read as a count, a NaN's
// bytes, a pitch of a millimetre over metres): the figures leave that row
// out and finish at once, and the window names the file and the section when
// it opens. Negative counts draw nothing and are not named.
#include <gtest/gtest.h>

#include <QApplication>
#include <QToolButton>
#include <cstring>

#include "app/project_data.h"
#include "lists/section_figures.h"
#include "lists/section_lists.h"
#include "lists/ui/list_menu.h"
#include "platform/files.h"
#include "platform/ui/paint_box.h"
#include "platform/recording_canvas.h"
#include "section_model_support.h"
#include "support/test_support.h"

namespace mirn {
namespace {

constexpr std::int32_t kPattern = 1616862813;   // girder count of an older edition's bytes
constexpr std::int32_t kNaN = 0x7FC00000;       // a single NaN's bytes as int32: 2143289344
constexpr std::int32_t kMinusNaN = -0x400000;   // 0xFFC00000 as int32: negative

TRebarEntryRec OneKindEntry(int kind1, int value1, bool pitch = false, int times = 0) {
  TRebarEntryRec e;
  e.SetKind1(kind1);
  e.SetValue1(value1);
  e.SetIsPitch(pitch ? 1 : 0);
  e.SetDiaCount(kind1 > 0 ? 1 : 0);
  e.SetMultiplier(times);
  return e;
}

int Count(const RecordingCanvas& c, const std::string& op, Colour colour, BrushStyle brush = BrushStyle::Solid,
          bool anyBrush = true) {
  int n = 0;
  for (const CanvasCall& call : c.CallsOf(op)) n += call.pen.colour == colour && (anyBrush || call.brush.style == brush);
  return n;
}

// Counts the drawing calls a figure makes and draws nothing: texts measure
// as on the recording canvas. A row of 900,000,000 bars drawn would make
// as many calls.
class CountingCanvas : public RecordingCanvas {
 public:
  CountingCanvas() : RecordingCanvas({200, 200}) {}
  long Drawn() const { return drawn_; }

  void LineTo(int x, int y) override { Count(), Canvas::MoveTo(x, y); }
  void Polyline(const std::vector<Point>&) override { Count(); }
  void Polygon(const std::vector<Point>&) override { Count(); }
  void Rectangle(int, int, int, int) override { Count(); }
  void FillRect(const Rect&) override { Count(); }
  void Ellipse(int, int, int, int) override { Count(); }
  void Arc(int, int, int, int, int, int, int, int) override { Count(); }
  void Pie(int, int, int, int, int, int, int, int) override { Count(); }
  void TextOut(int x, int y, const std::string& text) override { Count(), Canvas::MoveTo(x + TextWidth(text), y); }
  void TextRect(const Rect&, int, int, const std::string&) override { Count(); }
  void DrawText(const Rect&, const std::string&, unsigned) override { Count(); }
  void FloodFill(int, int, Colour) override { Count(); }
  void DrawBitmap(int, int, const Bitmap&) override { Count(); }

 private:
  void Count() { ++drawn_; }
  long drawn_ = 0;
};

// The most calls a figure here may make: the largest row that fits draws
// 1,000 marks (668 rows of a footing's plan), the rest of a figure a few
// dozen.
constexpr long kMostCalls = 2000;

template <typename F>
long CallsOf(F draw) {
  CountingCanvas canvas;
  draw(canvas);
  return canvas.Drawn();
}

using FigureCounts = test::SectionModelTest;

TEST_F(FigureCounts, GirderRowsThatCannotFitAreLeftOutAtOnce) {
  // Girder A 0.4 x 0.8 with stirrup sizes; besides the damaged row a single
  // bottom bar (one dot at the middle), a stirrup (four teal lines) and two
  // web bars (one pair: two rings).
  struct Case {
    int slot;                 // rebar index in the record
    TRebarEntryRec e;
    const char* words;        // nullptr: nothing named
    int dots, rings, teal;    // what position A still draws
  } cases[] = {
      {0, OneKindEntry(2, kPattern), "上端筋の本数", 1, 2, 4},
      {0, OneKindEntry(2, kNaN), "上端筋の本数", 1, 2, 4},
      {0, OneKindEntry(2, kMinusNaN), nullptr, 1, 2, 4},
      {0, OneKindEntry(2, 1001), "上端筋の本数", 1, 2, 4},
      {0, OneKindEntry(2, 1000), nullptr, 1 + 1000, 2, 4},       // fits: 1000 top dots
      {6, OneKindEntry(2, 900000000), "腹筋の本数", 1, 0, 4},    // the web row replaced
      {6, OneKindEntry(2, kNaN), "腹筋の本数", 1, 0, 4},
      {13, OneKindEntry(2, 400, true, 1000000000), "補助STPの倍数", 1, 2, 4},
      {13, OneKindEntry(2, 400, true, kNaN), "補助STPの倍数", 1, 2, 4},
      {13, OneKindEntry(2, 400, true, 2), nullptr, 1, 2, 4 + 2},  // two auxiliary verticals
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.slot) + " " + std::to_string(c.e.Value1()) + " x" + std::to_string(c.e.Multiplier()));
    ListMenuState& s = On(kKindGirder);
    s.ClearEditRecord();
    using R = TGirderSecRec;
    s.EditGirder.SetAt<float>(R::kWidthA, 0.4f);
    s.EditGirder.SetAt<float>(R::kDepthA, 0.8f);
    s.EditGirder.SetAt<float>(R::kStpWidthA, 0.4f);
    s.EditGirder.SetAt<float>(R::kStpHeightA, 0.8f);
    s.EditGirder.SetRebar(3, OneKindEntry(2, 1));       // 下端筋 A
    s.EditGirder.SetRebar(10, OneKindEntry(2, 200, true));  // ＳＴＰ A
    s.EditGirder.SetRebar(6, OneKindEntry(2, 2));       // 腹筋
    s.EditGirder.SetRebar(static_cast<std::size_t>(c.slot), c.e);
    const char* words = FigureCountDamage(s.EditGirder);
    EXPECT_EQ(words ? std::string(words) : "", c.words ? std::string(c.words) : "");
    const GirderFigure f = PrepareGirderFigure(s);
    for (int p = 0; p < 3; ++p) EXPECT_LT(CallsOf([&](Canvas& canvas) { DrawGirderSection(canvas, f, p); }), kMostCalls);
    RecordingCanvas a({200, 200});
    DrawGirderSection(a, f, 0);
    EXPECT_EQ(Count(a, "Pie", colours::Navy), c.dots);
    EXPECT_EQ(Count(a, "Pie", colours::Maroon, BrushStyle::Clear, false), c.rings);
    EXPECT_EQ(Count(a, "LineTo", colours::Teal), c.teal);
  }
}

TEST_F(FigureCounts, ColumnAndFootingCountsThatCannotFitDrawNoBars) {
  // Column 0.6 x 0.6, rectangle: the marks are the main bars and the foot
  // (or head) reinforcement together; a row that cannot fit leaves that
  // figure without marks, the other figure keeps its own.
  struct ColumnCase {
    int slot;
    std::int32_t value;
    const char* words;
    int footMarks, headMarks;
  } columns[] = {
      {0, kNaN, "主筋Ａの本数", 0, 0},
      {1, kPattern, "主筋Ｂの本数", 0, 0},
      {2, 1001, "柱脚補強の本数", 0, 8},      // head: 8 main bars
      {3, 900000000, "柱頭補強の本数", 8, 0},
      {2, kMinusNaN, nullptr, 0, 8},          // 8 - 4194304 < 0: nothing, as before
      {2, 4, nullptr, 12, 8},                 // 8 + 4
  };
  for (int kind : {kKindColumn, kKindBaseColumn}) {
    for (const ColumnCase& c : columns) {
      SCOPED_TRACE(std::to_string(kind) + " " + std::to_string(c.slot) + " " + std::to_string(c.value));
      ListMenuState& s = On(kind);
      s.ClearEditRecord();
      auto set = [&](auto& r) {
        using R = std::decay_t<decltype(r)>;
        r.template SetAt<std::int32_t>(R::kShape, 1);
        r.template SetAt<float>(R::kSizeX, 0.6f);
        r.template SetAt<float>(R::kSizeY, 0.6f);
        r.SetRebar(0, OneKindEntry(2, 8));
        r.SetRebar(static_cast<std::size_t>(c.slot), OneKindEntry(2, c.value));
        const char* words = FigureCountDamage(r);
        EXPECT_EQ(words ? std::string(words) : "", c.words ? std::string(c.words) : "");
      };
      kind == kKindColumn ? set(s.EditColumn) : set(s.EditBaseColumn);
      const ColumnFigure f = PrepareColumnFigure(s);
      EXPECT_LT(CallsOf([&](Canvas& canvas) { DrawColumnFootSection(canvas, f); }), kMostCalls);
      EXPECT_LT(CallsOf([&](Canvas& canvas) { DrawColumnHeadSection(canvas, f); }), kMostCalls);
      RecordingCanvas foot({200, 200}), head({200, 200});
      DrawColumnFootSection(foot, f);
      DrawColumnHeadSection(head, f);
      EXPECT_EQ(static_cast<int>(foot.CallsOf("Arc").size()), c.footMarks);
      EXPECT_EQ(static_cast<int>(head.CallsOf("Arc").size()), c.headMarks);
      EXPECT_EQ(foot.CallsOf("LineTo").empty(), false);  // the outline stays
    }
  }

  // Footing 2.0 x 2.0: 横ベース over y, 縦ベース 3 bars (three navy columns).
  struct FootingCase {
    TRebarEntryRec e;
    const char* words;
    int navy;
  } footings[] = {
      {OneKindEntry(2, 1, true), "横ベースの本数", 3},      // @1 over 2000 mm: 2000 + 1 = 2001 bars
      {OneKindEntry(2, 2, true), "横ベースの本数", 3},      // @2: 1000 + 1 = 1001
      {OneKindEntry(2, 3, true), nullptr, 3 + 668},         // @3: 666 r 2, 666 + 2 = 668 rows
      {OneKindEntry(2, kPattern), "横ベースの本数", 3},
      {OneKindEntry(2, kNaN), "横ベースの本数", 3},
      {OneKindEntry(2, kMinusNaN), nullptr, 3},
  };
  for (const FootingCase& c : footings) {
    SCOPED_TRACE(std::to_string(c.e.Value1()) + (c.e.IsPitch() ? " @" : " 本"));
    ListMenuState& s = On(kKindFooting);
    s.ClearEditRecord();
    s.EditFooting.SetAt<float>(TFootingSecRec::kSizeX, 2.0f);
    s.EditFooting.SetAt<float>(TFootingSecRec::kSizeY, 2.0f);
    s.EditFooting.SetAt<float>(TFootingSecRec::kH1, 0.5f);
    s.EditFooting.SetRebar(1, OneKindEntry(2, 3));
    s.EditFooting.SetRebar(0, c.e);
    const char* words = FigureCountDamage(s.EditFooting);
    EXPECT_EQ(words ? std::string(words) : "", c.words ? std::string(c.words) : "");
    const FootingFigure f = PrepareFootingFigure(s);
    EXPECT_LT(CallsOf([&](Canvas& canvas) { DrawFootingPlan(canvas, f); }), kMostCalls);
    EXPECT_LT(CallsOf([&](Canvas& canvas) { DrawFootingElevation(canvas, f); }), kMostCalls);
    RecordingCanvas plan({200, 200});
    DrawFootingPlan(plan, f);
    EXPECT_EQ(Count(plan, "LineTo", colours::Navy), c.navy);
  }
  // フープ over the height: a pattern count is named as well.
  ListMenuState& s = On(kKindFooting);
  s.ClearEditRecord();
  s.EditFooting.SetRebar(5, OneKindEntry(2, kPattern));
  EXPECT_STREQ(FigureCountDamage(s.EditFooting), "フープの本数");
}

// The window on a copy of the sample project whose section files hold such
// counts: one message names each file and section at opening, and each tab
// with a damaged section in its figures is stepped to and drawn with a
// bounded number of calls.
class SectionCountsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    const std::string sample = files::Join(test::SourceDir(), "examples/サンプル物件");
    for (const files::Entry& e : files::ListFiles(sample)) files::CopyFile(files::Join(sample, e.name), work_ / e.name);
    ProgramState& p = Program();
    p.WorkDir = work_.path();
    p.WorkPath = work_.path() + "/";
    p.ProgDir = prog_.path();
    p.SharedPath = prog_.path() + "/";
    InputDefaults() = TInputDefaultsRec();
    ASSERT_EQ(Data_Read(p, InputDefaults()), DataReadResult::Loaded);
  }
  // Puts entry e into rebar row `row` of the record at `index` (0-based) of a file.
  template <typename R>
  void Patch(const std::string& file, std::size_t index, std::size_t row, const TRebarEntryRec& e) {
    Bytes b = test::ReadBytes(work_ / file);
    ASSERT_LE((index + 1) * R::kSize, b.size()) << file;
    R r(std::span<const std::uint8_t>(b.data() + index * R::kSize, R::kSize));
    r.SetRebar(row, e);
    std::memcpy(b.data() + index * R::kSize, r.data(), R::kSize);
    test::WriteBytes(work_ / file, b);
  }
  test::TempDir work_, prog_;
  test::ScopedDialogs dialogs_;
};

TEST_F(SectionCountsWindow, TheMessageNamesEachSectionAndTheFiguresDrawAtOnce) {
  SectionLists lists;
  ReadSectionLists(kKindGirder, lists, ListMenuState::Context());
  ReadSectionLists(kKindFooting, lists, ListMenuState::Context());
  const std::size_t girders1 = lists.GirderLists[1].size(), footings = lists.FootingList.size();
  ASSERT_GE(girders1, 2u);
  ASSERT_GE(footings, 1u);
  // The last footing and the last girder of the foundation floor are shown
  // by one step back from a new section; the first girder holds a web count.
  Patch<TFootingSecRec>("FootingLstNew.mrn", footings - 1, 0, OneKindEntry(2, kNaN));
  Patch<TGirderSecRec>("GirderLstNew.mrn", 0, 6, OneKindEntry(2, 900000000));
  Patch<TGirderSecRec>("GirderLstNew.mrn", girders1 - 1, 0, OneKindEntry(2, kPattern));
  Patch<TGirderSecRec>("GirderLstNew.mrn", girders1 - 1, 13, OneKindEntry(2, 400, true, 1000000000));
  Patch<TColumnSecRec>("ColumnLstNew.mrn", 0, 1, OneKindEntry(2, kPattern));
  DialogExpectation told;
  told.kind = DialogKind::Error;
  told.text =
      "「FootingLstNew.mrn」の " + std::to_string(footings) + " 件目の横ベースの本数が壊れています（断面図には描きません）。\r\n"
      "「ColumnLstNew.mrn」の 1 件目の主筋Ｂの本数が壊れています（断面図には描きません）。\r\n"
      "「GirderLstNew.mrn」の 1 件目の腹筋の本数が壊れています（断面図には描きません）。\r\n"
      "「GirderLstNew.mrn」の " + std::to_string(girders1) + " 件目の上端筋の本数が壊れています（断面図には描きません）。";

  for (int kind : {kKindGirder, kKindFooting}) {
    SCOPED_TRACE(kind);
    Program().CurrentKind = kind;
    dialogs_->Expect(told);  // at every opening
    std::unique_ptr<TListMenu> w(static_cast<TListMenu*>(CreateListMenu(Program(), nullptr)));
    w->show();
    QApplication::processEvents();
    // The most calls one of the window's three figures makes.
    auto drawn = [&] {
      long most = 0;
      for (PaintBox* box : {w->pbPic1, w->pbPic2, w->pbPic3})
        most = std::max(most, CallsOf([&](Canvas& canvas) { box->onPaint(canvas); }));
      return most;
    };
    w->bbBack->click();
    QApplication::processEvents();
    w->grab();
    EXPECT_LT(drawn(), kMostCalls);
    EXPECT_EQ(w->State().RecordIndex, static_cast<int>((kind == kKindGirder ? girders1 : footings) - 1));
    if (kind == kKindGirder) {
      EXPECT_EQ(w->State().EditGirder.Rebar(0).Value1(), kPattern);  // kept as read
      // The first girder: its web count.
      for (std::size_t i = 1; i < girders1; ++i) w->bbBack->click();
      QApplication::processEvents();
      w->grab();
      EXPECT_EQ(w->State().RecordIndex, 0);
      EXPECT_LT(drawn(), kMostCalls);
    }
  }
}

}  // namespace
}  // namespace mirn
