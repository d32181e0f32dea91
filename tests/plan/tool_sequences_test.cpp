// The plan window's tools one after another on the multi-floor sample's
// floor 1 as first computed (1,314.812 m3): the shared 移動制約 group, the
// 枠長 text after dimension lines, and the colours of the elements that
// 総掘 and 追加 make, on screen and in the coloured drawing.
//
// Floor 1's frames (Cdepth, m): F1 -3.38..3.38 square, -5.6; F2 3.38..8.62
// x -3.05..3.05, -5.5; F1 8.62..15.38 x -3.38..3.38; F1 and F2 above them up
// to y 9.38 and 9.05. Grid crossings at x 0, 6, 12 and y 0, 6.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <cmath>
#include <string>
#include <vector>

#include "excavation/exca_frames.h"
#include "excavation/ui/loss_rate_form.h"
#include "plan/plan_modes.h"
#include "plan/plan_repaint.h"
#include "plan/ui/print_options_window.h"
#include "plan_user.h"
#include "plan_window_rig.h"
#include "platform/painter_canvas.h"
#include "platform/recording_canvas.h"
#include "platform/ui/paint_box.h"
#include "support/scoped_dialogs.h"
#include "support/scoped_printer.h"

namespace mirn {
namespace {

using plan::TFsz;
using plan::TFsz_Prt;

constexpr float kSampleTotal = 1314.812f;
constexpr Colour kMembersGrey = 0x808080;

// The text of the chosen item of 移動制約 (empty when none is chosen).
std::string ChosenConstraint(TFsz& f) {
  for (QRadioButton* b : f.RadioGroup4->findChildren<QRadioButton*>())
    if (b->isChecked()) return b->text().toStdString();
  return {};
}

// 境界 on the grid crossings (6, 0), (6, 6), (0, 6), (0, 0), closed on the
// first one again.
void ClickSquareBoundary(const User& u) {
  const float at[5][2] = {{6, 0}, {6, 6}, {0, 6}, {0, 0}, {6, 0}};
  for (const auto& p : at) u.Click(u.At(p[0], p[1]));
}

std::vector<std::pair<float, float>> StoredBoundary(TFsz& f) {
  const auto& g = f.Session().store->exca;
  std::vector<std::pair<float, float>> out;
  for (int k = 0; k < g.BorderCount[0]; ++k)
    out.emplace_back(g.BorderX[0][static_cast<std::size_t>(k)], g.BorderY[0][static_cast<std::size_t>(k)]);
  return out;
}

// A boundary drawn after other tools lies where it is clicked, whatever the
// hidden 移動制約 group held, and trims the floor as on a fresh window.
TEST(ToolSequences, BoundaryLiesWhereClickedAfterOtherTools) {
  // Trimmed total: the four frames that cross the square keep their part
  // inside it (areas to 3 places), the two F1 right of x 8.62 stay whole:
  //   F1 0..3.38 x 0..3.38     3.38 x 3.38 = 11.424 x 5.6 =  63.9744
  //   F2 3.38..6 x 0..3.05     2.62 x 3.05 =  7.991 x 5.5 =  43.9505
  //   F1 0..3.38 x 3.38..6     3.38 x 2.62 =  8.856 x 5.6 =  49.5936
  //   F2 3.38..6 x 3.05..6     2.62 x 2.95 =  7.729 x 5.5 =  42.5095
  //   F1 8.62..15.38 x -3.38..3.38   45.698 x 5.6 = 255.9088
  //   F1 8.62..15.38 x 3.38..9.38    40.560 x 5.6 = 227.1360
  //   sum 683.0728 -> 683.073
  constexpr float kTrimmedTotal = 683.073f;
  const std::vector<std::pair<float, float>> clicked = {{6, 0}, {6, 6}, {0, 6}, {0, 0}, {6, 0}};
  struct Case {
    const char* what;
    bool deleteDims;  // 寸法 → 寸法線編集 → 削除 → 入力終了 first
    bool yKept;       // 追加 with Ｙ固定 → 入力終了 first
    bool again;       // the boundary drawn, 再指定, drawn again
  };
  const Case cases[] = {
      {"fresh", false, false, false},
      {"after 寸法線編集 and 削除", true, false, false},
      {"after 寸法線編集 and 削除, then 再指定", true, false, true},
      {"after 追加 with Ｙ固定", false, true, false},
  };
  WindowRig w;
  WithComputedFloorOne(w, [&](TFsz& f) {
    User u{f};
    auto& g = f.Session().store->exca;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      ASSERT_FLOAT_EQ(Total(f), kSampleTotal);
      if (c.deleteDims) {
        f.ToolButtons[6]->click();  // 寸法
        f.RadioGroup3->clickItem(3);  // 寸法線編集
        f.RadioGroup4->clickItem(2);  // 削除
        ASSERT_EQ(Mode(f), plan::kModeDimDelete);
        f.bbEnd->click();
      }
      if (c.yKept) {
        f.ToolButtons[2]->click();  // 追加
        f.RadioGroup4->clickItem(2);
        ASSERT_EQ(ChosenConstraint(f), "Ｙ固定");
        f.bbEnd->click();
      }
      f.ToolButtons[4]->click();  // 境界
      ASSERT_EQ(Mode(f), plan::kModeBorder);
      EXPECT_FALSE(f.RadioGroup4->isVisible());
      EXPECT_EQ(f.RadioGroup4->itemIndex(), 0);
      ClickSquareBoundary(u);
      if (c.again) {
        ASSERT_EQ(Mode(f), plan::kModeBorderDone);
        f.bbItem1->click();  // 再指定
        ASSERT_EQ(Mode(f), plan::kModeBorder);
        u.Click(u.At(6, 0));  // the first click after 再指定 starts the boundary afresh
        ClickSquareBoundary(u);
      }
      ASSERT_EQ(Mode(f), plan::kModeBorderDone);
      EXPECT_EQ(StoredBoundary(f), clicked);
      ASSERT_TRUE(f.bbItem6->isEnabled());
      f.bbItem6->click();  // 境界線を考慮し根切再計算
      EXPECT_NEAR(Total(f), kTrimmedTotal, 0.0005f);
      f.bbItem1->click();  // 元に戻す
      EXPECT_FLOAT_EQ(Total(f), kSampleTotal);
      f.bbEnd->click();
      g.BorderCount[0] = 0;
    }
  });
}

// Where the group shows (追加, 総掘) it keeps the user's choice; back from
// the dimension modes, whose items edit dimension lines, it offers the
// constraints again from Ｆｒｅｅ.
TEST(ToolSequences, MoveConstraintKeptWhereItShows) {
  WindowRig w;
  WithComputedFloorOne(w, [&](TFsz& f) {
    f.ToolButtons[2]->click();  // 追加
    f.RadioGroup4->clickItem(2);
    f.bbItem1->click();  // 枠再指定
    EXPECT_EQ(ChosenConstraint(f), "Ｙ固定");
    f.bbEnd->click();
    f.ToolButtons[3]->click();  // 総掘
    EXPECT_TRUE(f.RadioGroup4->isVisible());
    EXPECT_EQ(f.RadioGroup4->title().toStdString(), "移動制約");
    EXPECT_EQ(ChosenConstraint(f), "Ｙ固定");
    f.bbEnd->click();
    f.ToolButtons[6]->click();  // 寸法: its own items
    f.RadioGroup3->clickItem(3);
    f.RadioGroup4->clickItem(2);
    EXPECT_EQ(ChosenConstraint(f), "削除");
    f.bbEnd->click();
    f.ToolButtons[2]->click();  // 追加
    EXPECT_EQ(f.RadioGroup4->title().toStdString(), "移動制約");
    EXPECT_EQ(ChosenConstraint(f), "Ｆｒｅｅ");
    f.bbEnd->click();
  });
}

// 枠長 writes its text level at (8, 8) in the box's own font, whatever
// dimension lines were drawn before it: the pixels under the text box are
// those of the same text written on a blank image.
TEST(ToolSequences, FrameLengthTextLevelAfterDimensionLines) {
  // The floor's one contour: the frames' box 18.76 x 12.76 with the two F2
  // frames 0.33 in from its lower and upper sides (3.38 - 3.05):
  // 2 x (18.76 + 12.76) + 4 x 0.33 = 64.36
  const std::string text = " (枠長＝ 64.36m )";
  struct Case {
    const char* what;
    float ends[4];  // one dimension line; none when its length is 0
  };
  const Case cases[] = {
      {"no dimension line", {0, 0, 0, 0}},
      {"vertical", {3.38f, -3.38f, 3.38f, 3.38f}},
      {"horizontal", {-3.38f, -3.38f, 3.38f, -3.38f}},
  };
  WindowRig w;
  WithComputedFloorOne(w, [&](TFsz& f) {
    auto& g = f.Session().store->exca;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      const bool line = c.ends[0] != c.ends[2] || c.ends[1] != c.ends[3];
      g.DimLineCount = line ? 1 : 0;
      g.DimLines[0].set_ends(c.ends[0], c.ends[1], c.ends[2], c.ends[3]);
      g.DimLines[0].set_element(excavation::kDimFlagged);
      g.DimLines[0].set_status(0);
      f.CheckBox2->setChecked(line);  // 寸法表示
      f.pbFszH->Repaint();
      f.ToolButtons[10]->click();  // 枠長
      EXPECT_NEAR(g.FrameLength, 64.36f, 0.005f);
      QImageCanvas expected(400, 100, colours::Black);
      expected.SetFont(f.pbFszH->BoxFont());
      expected.SetBrush({colours::White, BrushStyle::Solid});
      const int tw = expected.TextWidth(text), th = expected.TextHeight(text);
      ASSERT_GT(tw, 60);
      expected.TextOut(8, 8, text);
      const auto& shown = f.pbFszH->ImageCanvas();
      int differ = 0;
      for (int y = 8; y < 8 + th; ++y)
        for (int x = 8; x < 8 + tw; ++x) differ += shown.PixelAt(x, y) != expected.PixelAt(x, y);
      EXPECT_EQ(differ, 0);
    }
    g.DimLineCount = 0;
  });
}

// A dimension text's turned font is its own: the canvas holds the font it
// had before the dimension lines were drawn.
TEST(ToolSequences, DimensionTextsLeaveTheCanvasFont) {
  WindowRig w;
  WithComputedFloorOne(w, [&](TFsz& f) {
    auto& g = f.Session().store->exca;
    g.DimLineCount = 2;
    g.DimLines[0].set_ends(3.38f, -3.38f, 3.38f, 3.38f);  // vertical: turned 90°
    g.DimLines[1].set_ends(-3.38f, -3.38f, 3.38f, -3.38f);
    for (auto* d : {&g.DimLines[0], &g.DimLines[1]}) d->set_element(excavation::kDimFlagged);
    RecordingCanvas canvas({1200, 900});
    Font own;
    own.face = "ＭＳ ゴシック";
    own.height = -12;
    canvas.SetFont(own);
    plan::RepaintOptions o;
    o.CheckBox2 = true;
    plan::DrawExcaFrames(*f.Session().store, canvas, o);
    const auto texts = canvas.CallsOf("TextOut");
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2].font.escapement, 900);  // 0.25 of a turn x 3600
    EXPECT_EQ(texts.back().font.height, 10);
    EXPECT_EQ(canvas.GetFont(), own);
    g.DimLineCount = 0;
  });
}

// 総掘 at 8.0 m over the F1 at the origin and 追加 at 7.0 m over the F1 at
// x 12: their elements take the members' grey, so that in the coloured
// drawing each is filled, labelled and listed in the legend in it; 色分
// recolours a depth as before.
TEST(ToolSequences, MassAndFreeFramesPrintInALegibleColour) {
  const FrameAt origin{-3.38f, -3.38f, 3.38f, 3.38f, {{0, -3.38f}, {3.38f, 0}, {0, 3.38f}, {-3.38f, 0}}};
  const FrameAt right{8.62f, -3.38f, 15.38f, 3.38f, {{12, -3.38f}, {15.38f, 0}, {12, 3.38f}, {8.62f, 0}}};
  WindowRig w;
  test::ScopedPrinter printer;
  WithComputedFloorOne(w, [&](TFsz& f) {
    User u{f};
    auto& g = f.Session().store->exca;
    f.ToolButtons[3]->click();  // 総掘
    u.PickAtCorners(origin);
    u.Type(f.Edit3, "-8000");
    f.bbItem6->click();
    f.bbEnd->click();
    f.ToolButtons[2]->click();  // 追加
    u.PickAtCorners(right);
    u.Type(f.Edit3, "-7000");
    f.bbItem6->click();
    f.bbEnd->click();
    // Element by depth: -8.000 and -7.000 are the frames' own.
    auto colourAt = [&](float depth) {
      std::vector<Colour> out;
      for (const auto& e : g.excavation)
        if (e.atri() != -1 && std::fabs(e.Cdepth() - depth) < 0.0005f) out.push_back(static_cast<Colour>(e.ccolor()));
      return out;
    };
    ASSERT_FALSE(colourAt(-8.0f).empty());
    ASSERT_FALSE(colourAt(-7.0f).empty());
    for (float d : {-8.0f, -7.0f}) {
      for (Colour c : colourAt(d)) EXPECT_EQ(c, kMembersGrey) << d;
    }

    // 根切部 on screen: every element filled in its grey.
    {
      RecordingCanvas canvas({1200, 900});
      plan::RepaintOptions o;
      o.RadioGroup2 = 2;
      plan::DrawExcaFrames(*f.Session().store, canvas, o);
      const auto fills = canvas.CallsOf("Polygon");
      ASSERT_FALSE(fills.empty());
      for (const auto& c : fills) EXPECT_EQ(c.brush.colour, kMembersGrey) << c.line;
    }

    // The coloured drawing with depths and numbers: the 総掘部 sheet, then
    // the 壷掘部 sheet (one job each).
    auto printColoured = [&] {
      printer->Recorder().Clear();
      PrintColouredDrawing(f);
      return printer->Recorder().Calls();
    };
    // What each sheet shows of a depth: the brush of the labels that end in
    // "(<mm>)" and of the legend's swatch left of "<m>m".
    struct Shown {
      std::vector<Colour> labels, swatches;
    };
    auto shownOn = [](const std::vector<CanvasCall>& calls, int sheet, const std::string& mm, const std::string& m) {
      Shown out;
      int at = -1;
      for (std::size_t i = 0; i < calls.size(); ++i) {
        const auto& c = calls[i];
        if (c.op == "BeginDoc") ++at;
        if (at != sheet || c.op != "TextOut") continue;
        if (c.text.size() > mm.size() && c.text.compare(c.text.size() - mm.size(), mm.size(), mm) == 0)
          out.labels.push_back(c.brush.colour);
        if (c.text == m && i > 0 && calls[i - 1].op == "Rectangle") out.swatches.push_back(calls[i - 1].brush.colour);
      }
      return out;
    };
    {
      SCOPED_TRACE("grey as the members");
      const auto calls = printColoured();
      // No element filled black on either sheet.
      for (const auto& c : calls) {
        if (c.op == "Polygon" && c.brush.style == BrushStyle::Solid) {
          EXPECT_NE(c.brush.colour, colours::Black) << c.line;
        }
      }
      const Shown mass = shownOn(calls, 0, "(-8000)", "-8.000m"), pit = shownOn(calls, 1, "(-7000)", "-7.000m");
      EXPECT_EQ(mass.labels, std::vector<Colour>{kMembersGrey});
      EXPECT_EQ(mass.swatches, std::vector<Colour>{kMembersGrey});
      EXPECT_FALSE(pit.labels.empty());
      for (Colour c : pit.labels) EXPECT_EQ(c, kMembersGrey);
      EXPECT_EQ(pit.swatches, std::vector<Colour>{kMembersGrey});
    }
    {
      SCOPED_TRACE("色分 recolours the 総掘's depth");
      f.ToolButtons[7]->click();  // 色分
      w.rig.dialogs->ExpectColor(0x0000FF);
      u.Click(u.At(-3.0f, -3.0f));
      f.bbEnd->click();
      for (Colour c : colourAt(-8.0f)) EXPECT_EQ(c, 0x0000FF);
      for (Colour c : colourAt(-7.0f)) EXPECT_EQ(c, kMembersGrey);
      const auto calls = printColoured();
      EXPECT_EQ(shownOn(calls, 0, "(-8000)", "-8.000m").swatches, std::vector<Colour>{0x0000FF});
      EXPECT_EQ(shownOn(calls, 1, "(-7000)", "-7.000m").swatches, std::vector<Colour>{kMembersGrey});
    }
  });
}

// Zoomed to its deepest step in a 1280 x 1024 window, the plan keeps a
// picture of what the window shows only, the same pixels as the whole box
// would show there, as the user zooms and scrolls; a 総掘 picked on the
// zoomed plan gives its volume.
TEST(ToolSequences, DeepZoomPaintsWhatTheWindowShows) {
  // 総掘 at 8.0 m over the F1 at the origin: that F1 (5.6 m, 255.9088 m3)
  // lies above it and counts nothing more; the frame 6.76 x 6.76 = 45.698
  // (45.6976), 45.698 x 8.0 = 365.584:
  // 1,314.8116 - 255.9088 + 365.584 = 1,424.4868 -> 1,424.487
  constexpr float kMassTotal = 1424.487f;
  const FrameAt origin{-3.38f, -3.38f, 3.38f, 3.38f, {{0, -3.38f}, {3.38f, 0}, {0, 3.38f}, {-3.38f, 0}}};
  WindowRig w;
  WithComputedFloorOne(w, [&](TFsz& f) {
    User u{f};
    f.resize(1280, 1024);
    QCoreApplication::processEvents();
    const QSize shown = f.sbFszH->viewport()->size();
    ASSERT_GT(shown.width(), 800);
    f.RadioGroup2->clickItem(2);  // 根切部: every element filled
    EXPECT_EQ(DifferFromWholeBox(f), 0);
    int steps = 0;
    while (u.ZoomIn()) {
      ++steps;
      SCOPED_TRACE("zoom step " + std::to_string(steps));
      ASSERT_LT(steps, 40);
      const QSize box = f.pbFszH->size();
      // The box grows by 1.2 a step and stays below 30 times the window.
      EXPECT_LT(box.width(), 30 * shown.width());
      f.pbFszH->grab();
      const QImage& picture = f.pbFszH->ImageCanvas().image();
      EXPECT_LE(picture.width(), shown.width());
      EXPECT_LE(picture.height(), shown.height());
      // Whole-box pictures for comparison while they stay small.
      if (static_cast<long long>(box.width()) * box.height() <= 16LL * shown.width() * shown.height()) {
        EXPECT_EQ(DifferFromWholeBox(f), 0);
        // Scrolled a third of the window to the right and down.
        f.sbFszH->horizontalScrollBar()->setValue(f.sbFszH->horizontalScrollBar()->value() + shown.width() / 3);
        f.sbFszH->verticalScrollBar()->setValue(f.sbFszH->verticalScrollBar()->value() + shown.height() / 3);
        EXPECT_EQ(DifferFromWholeBox(f), 0);
      }
    }
    // 1.2^18 = 26.6 < 30 <= 1.2^19 = 31.9: eighteen steps in each direction.
    EXPECT_GE(steps, 17);
    EXPECT_GT(f.pbFszH->width(), 20 * shown.width());
    f.RadioGroup2->clickItem(0);
    f.ToolButtons[3]->click();  // 総掘
    const float corners[4][2] = {{-3.38f, -3.38f}, {3.38f, -3.38f}, {3.38f, 3.38f}, {-3.38f, 3.38f}};
    for (int s = 0; s < 4; ++s) {
      u.ClickShown(origin.onSide[s][0], origin.onSide[s][1]);
      u.ClickShown(corners[s][0], corners[s][1]);
      u.ClickShown(corners[(s + 1) % 4][0], corners[(s + 1) % 4][1]);
    }
    ASSERT_EQ(Mode(f), plan::kModeMassPicked);
    const QImage& picture = f.pbFszH->ImageCanvas().image();
    EXPECT_LE(picture.width(), shown.width());
    EXPECT_LE(picture.height(), shown.height());
    u.Type(f.Edit3, "-8000");
    f.bbItem6->click();
    EXPECT_NEAR(Total(f), kMassTotal, 0.0005f);
    f.bbEnd->click();
  });
}

}  // namespace
}  // namespace mirn
