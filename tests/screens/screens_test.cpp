// The working windows on the screen the run is given (1280 x 1024, 1366 x
// 768, 1024 x 768 or 1920 x 1080) with this platform's fonts: each opens
// within the screen with the frame a window manager adds, its minimum size
// with that frame fits the screen and shows every control whole, the
// buttons that confirm or end its work lie in view, and the columns named
// below show their full texts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QTableWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "formulaitems/ui/opt_cal.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/ui/string_grid.h"
#include "printall/ui/all_print_form.h"
#include "screens/sample_windows.h"
#include "support/scoped_dialogs.h"
#include "support/screenshot.h"
#include "support/test_support.h"

namespace mirn {
namespace {

QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// The frame a window manager adds round a window: the one the platform
// reports, and at least a title bar of 30 pixels and borders of 2 (the
// offscreen platform reports a thin border only).
QMargins Frame(const QWidget& w) {
  const QRect f = w.frameGeometry(), g = w.geometry();
  return {std::max(g.left() - f.left(), 2), std::max(g.top() - f.top(), 30), std::max(f.right() - g.right(), 2),
          std::max(f.bottom() - g.bottom(), 2)};
}

// A window with its frame, which starts where the window's position is.
QRect Framed(const QWidget& w) { return QRect(w.pos(), w.size().grownBy(Frame(w))); }

std::string Text(const QRect& r) {
  return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " + std::to_string(r.x()) + "," +
         std::to_string(r.y());
}

// The window with its frame lies within the available area; a maximised
// one, whose frame the window manager fits, as the platform gives it.
void ExpectFramedWithinTheScreen(const QWidget& w, const std::string& what) {
  const QRect framed = w.isMaximized() ? w.frameGeometry() : Framed(w);
  EXPECT_TRUE(Available().contains(framed)) << what << ": framed " << Text(framed) << " on " << Text(Available());
}

// The controls of the window that show cut: narrower or lower than their
// texts need, or partly outside a widget that holds them. Controls folded
// away on purpose (collapsed to nothing, or wholly outside a folded panel),
// the edit fields of combo and spin boxes and the contents of scrolled
// areas are passed over.
std::vector<std::string> CutControls(QWidget& window) {
  std::vector<std::string> cut;
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&window)) continue;
    auto* label = qobject_cast<QLabel*>(w);
    auto* button = qobject_cast<QAbstractButton*>(w);
    const bool control = button || qobject_cast<QComboBox*>(w) || qobject_cast<QGroupBox*>(w) ||
                         (qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget()) &&
                          !qobject_cast<QAbstractSpinBox*>(w->parentWidget())) ||
                         (label && !label->text().isEmpty());
    if (!control) continue;
    bool folded = false;
    for (QWidget* p = w; p && p != &window; p = p->parentWidget())
      if (p->width() <= 0 || p->height() <= 0 || qobject_cast<QAbstractScrollArea*>(p->parentWidget())) folded = true;
    const QRect at(w->mapTo(&window, QPoint(0, 0)), w->size());
    bool clipped = false;
    for (QWidget* p = w->parentWidget(); p; p = p == &window ? nullptr : p->parentWidget()) {
      const QRect holder(p->mapTo(&window, QPoint(0, 0)), p->size());
      if (!holder.intersects(at)) folded = true;
      else if (!holder.contains(at)) clipped = true;
    }
    if (folded) continue;
    // What the control needs: its text and its frame; a push button's own
    // minimum of 80 pixels is a style preference, not a need.
    QSize need = w->minimumSizeHint();
    if (qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w))
      need = QSize(QFontMetrics(w->font()).horizontalAdvance(button->text()) + 4, QFontMetrics(w->font()).height());
    if (clipped || w->width() < need.width() || w->height() < need.height()) {
      const QString text = label ? label->text() : button ? button->text() : w->objectName();
      cut.push_back(std::string(w->metaObject()->className()) + " '" + text.toStdString() + "' " +
                    std::to_string(w->width()) + "x" + std::to_string(w->height()) + (clipped ? " cut by its holder" : "") +
                    " needs " + std::to_string(need.width()) + "x" + std::to_string(need.height()));
    }
  }
  return cut;
}

// Before it is shown the window already asks for no more than the screen:
// its first size is taken before it shows any data.
void ExpectStartsWithinTheScreen(QWidget& w, const std::string& name) {
  const QSize least = w.minimumSizeHint().grownBy(Frame(w));
  EXPECT_LE(least.width(), Available().width()) << name;
  EXPECT_LE(least.height(), Available().height()) << name;
  const QSize first = w.size().grownBy(Frame(w));
  EXPECT_LE(first.width(), Available().width()) << name << " first size";
  EXPECT_LE(first.height(), Available().height()) << name << " first size";
}

// `control` shows whole where the user can reach it: within every
// widget that holds it (the part of a scrolled panel in view included) and
// within the window, which lies within the screen.
void ExpectInView(QWidget& window, QWidget* control, const std::string& name) {
  const std::string what = name + ": " + control->metaObject()->className() + " '" +
                           (qobject_cast<QAbstractButton*>(control)
                                ? qobject_cast<QAbstractButton*>(control)->text().toStdString()
                                : control->objectName().toStdString()) +
                           "'";
  ASSERT_TRUE(control->isVisibleTo(&window)) << what;
  ExpectFramedWithinTheScreen(window, what);
  const QRect at(control->mapTo(&window, QPoint(0, 0)), control->size());
  EXPECT_FALSE(at.isEmpty()) << what;
  for (QWidget* p = control->parentWidget(); p; p = p == &window ? nullptr : p->parentWidget()) {
    const QRect holder(p->mapTo(&window, QPoint(0, 0)), p->size());
    EXPECT_TRUE(holder.contains(at)) << what << " at " << at.x() << "," << at.y() << " " << at.width() << "x"
                                     << at.height() << " outside " << p->metaObject()->className() << " "
                                     << p->objectName().toStdString() << " " << holder.x() << "," << holder.y() << " "
                                     << holder.width() << "x" << holder.height();
  }
}

// The window opened within the screen; at its minimum size, which the screen
// holds, every control shows whole. `columns` checks the columns that must
// show their texts, as the window opens and at its minimum size.
void ExpectFitsTheScreen(QWidget& w, const std::string& name,
                         const std::function<void(const std::string&)>& columns = {}) {
  SCOPED_TRACE(name);
  test::Settle(1);
  ExpectFramedWithinTheScreen(w, "as opened");
  if (columns) columns(name + " as opened");
  const QSize smallest = w.minimumSize().expandedTo(w.minimumSizeHint());
  const QSize least = smallest.grownBy(Frame(w));
  EXPECT_LE(least.width(), Available().width());
  EXPECT_LE(least.height(), Available().height());
  const QRect before = w.geometry();
  const Qt::WindowStates state = w.windowState();
  // The sizes with the frame, for the record of the run.
  const QRect framed = w.isMaximized() ? w.frameGeometry() : Framed(w);
  std::printf("[  size    ] %s: %s, minimum %dx%d\n", name.c_str(), Text(framed).c_str(), least.width(),
              least.height());
  w.resize(smallest);
  test::Settle(1);
  EXPECT_EQ(CutControls(w), std::vector<std::string>{}) << "at " << w.width() << "x" << w.height();
  if (columns) columns(name + " at its minimum size");
  w.setGeometry(before);
  w.setWindowState(state);
  test::Settle(1);
}

// The width a cell needs to show `text` whole: the text, the margin the
// style keeps on each side of it (a heading's or a cell's) and the line.
int Need(const QWidget& view, const QString& text, bool heading = false) {
  if (text.isEmpty()) return 0;
  const QStyle* style = view.style();
  const int margin = heading ? style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &view)
                             : style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
  return QFontMetrics(view.font()).horizontalAdvance(text) + 2 * margin + 1;
}

// Every text of the columns shows whole. Columns hidden on purpose (width 0)
// are passed over.
void ExpectColumnsShowTheirTexts(StringGrid& g, const std::vector<int>& cols, const std::string& name) {
  for (int c : cols) {
    if (g.ColWidths(c) == 0) continue;
    for (int r = 0; r < g.RowCount(); ++r) {
      const QString text = QString::fromStdString(g.Cells(c, r));
      const bool heading = (c == 0 && g.FixedCols() > 0) || (r == 0 && g.FixedRows() > 0);
      EXPECT_GE(g.ColWidths(c), Need(g, text, heading)) << name << " (" << c << "," << r << ") '" << text.toStdString() << "'";
    }
  }
}

std::vector<int> AllColumns(const StringGrid& g) {
  std::vector<int> cols;
  for (int c = 0; c < g.ColCount(); ++c) cols.push_back(c);
  return cols;
}

class Screens : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sample_ = new test::SampleCopy;
    main_ = new test::StandInMainWindow;
  }
  static void TearDownTestSuite() {
    delete main_;
    delete sample_;
    main_ = nullptr;
    sample_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(sample_->Loaded()); }
  ProgramState& St() { return sample_->State(); }
  QWidget* Main() { return main_; }
  // The plan window shown, its conditions confirmed and 基礎 computed.
  std::unique_ptr<plan::TFsz> PlanWithFloor1Computed() {
    auto plan = test::OpenPlanWindow(St(), Main());
    plan->show();
    test::Settle(1);
    test::WithConditionsDialog(*plan, [](QDialog&) {});
    plan->bbItem6->click();
    return plan;
  }

  test::ScopedDialogs dialogs;
  static test::SampleCopy* sample_;
  static QWidget* main_;
};
test::SampleCopy* Screens::sample_ = nullptr;
QWidget* Screens::main_ = nullptr;

// The screen named by MIRN_SCREEN ("1366x768"), 1280 x 1024 without it.
QSize AskedScreen() {
  const QStringList wh = qEnvironmentVariable("MIRN_SCREEN", "1280x1024").split('x');
  return wh.size() == 2 ? QSize(wh[0].toInt(), wh[1].toInt()) : QSize();
}

TEST_F(Screens, TheScreenIsTheOneAsked) {
  EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), AskedScreen());
}

TEST_F(Screens, PlanWindowAndItsConditionsDialog) {
  auto plan = test::OpenPlanWindow(St(), Main());
  ExpectStartsWithinTheScreen(*plan, "plan window");
  plan->show();
  // Opened maximised: the whole screen, whatever its size.
  EXPECT_TRUE(plan->isMaximized());
  ExpectFitsTheScreen(*plan, "plan window, not computed");
  for (QPushButton* b : {plan->bbItem2, plan->ToolButtons[10], plan->ToolButtons[11]})
    ExpectInView(*plan, b, "plan window, not computed");
  bool confirmed = false;
  test::WithConditionsDialog(*plan, [&confirmed](QDialog& d) {
    auto& form = dynamic_cast<excavation::TLossRateForm&>(d);
    ExpectStartsWithinTheScreen(form, "conditions dialog");
    // The default condition's formulas: "0.5", "d*0.3/2+0.5", "d*0.6/2+0.5".
    ExpectFitsTheScreen(form, "conditions dialog", [&form](const std::string& at) {
      for (int r = 0; r < 3; ++r) {
        const QString formula = form.sgrRegister->item(r, 4)->text();
        EXPECT_FALSE(formula.isEmpty());
        EXPECT_GE(form.sgrRegister->columnWidth(4), Need(*form.sgrRegister, formula)) << at << " " << formula.toStdString();
      }
    });
    // The register's 決定 and the dialog's own, at the size it opened at
    // and at its minimum size.
    for (bool least : {false, true}) {
      if (least) form.resize(form.minimumSize().expandedTo(form.minimumSizeHint()));
      test::Settle(1);
      for (QPushButton* b : {form.Button4, form.Button2}) ExpectInView(form, b, least ? "at its minimum" : "as opened");
    }
    // Confirmed by its own button: the dialog closes and 根伐計算 opens.
    form.Button2->click();
    confirmed = form.isHidden();
  });
  EXPECT_TRUE(confirmed);
  ExpectInView(*plan, plan->bbItem6, "plan window, conditions set");
  plan->bbItem6->click();
  EXPECT_NE(plan->lbListCaption->text().toStdString(), "根切総量 : 0.00m3");
  EXPECT_TRUE(plan->ToolButtons[0]->isEnabled());
  ExpectFitsTheScreen(*plan, "plan window, 基礎 computed");
  // Every tool, and every choice of its way of working, shows its panels
  // within the screen and 入力終了 in view. 根切図 opens the print options.
  plan::TFsz::TestDriver() = [](QDialog& d) {
    d.show();
    ExpectStartsWithinTheScreen(d, "print options");
    ExpectFitsTheScreen(d, "print options");
    d.reject();
  };
  for (int k = 0; k < 9; ++k) {
    const std::string tool = "tool " + plan->ToolButtons[k]->text().toStdString();
    plan->ToolButtons[k]->click();
    const int ways = plan->RadioGroup3->isVisibleTo(plan.get()) ? plan->RadioGroup3->count() : 1;
    for (int way = 0; way < ways; ++way) {
      const std::string at = ways > 1 ? tool + " way " + std::to_string(way) : tool;
      if (ways > 1) plan->RadioGroup3->clickItem(way);
      ExpectFitsTheScreen(*plan, at);
      ExpectInView(*plan, plan->bbEnd, at);
      EXPECT_TRUE(plan->bbEnd->isEnabled()) << at;
    }
    plan->bbEnd->click();
  }
  plan::TFsz::TestDriver() = [](QDialog& d) { d.exec(); };
  plan->close();
}

// 寸法's measure stands where the member's name stands in the standard
// display: ending the tool clears it.
TEST_F(Screens, TheLastMeasureGoesWithTheDimensionTool) {
  auto plan = PlanWithFloor1Computed();
  plan->ToolButtons[6]->click();  // 寸法
  plan->RadioGroup3->clickItem(1);  // 寸法直記入: the hover measures into 対象ﾒﾝﾊﾞ
  plan->Edit5->setText("18.760m");
  plan->bbEnd->click();
  EXPECT_EQ(plan->Label2->text().toStdString(), "対象ﾒﾝﾊﾞ");
  EXPECT_EQ(plan->Edit5->text().toStdString(), "");
  plan->close();
}

TEST_F(Screens, DisabledCalculationButtonsLookDisabled) {
  // 根伐計算 after 基礎 was computed and B1F/1G (not computed) was chosen:
  // disabled, and drawn without the red of an active caption.
  auto plan = PlanWithFloor1Computed();
  plan->cbFloor->setCurrentIndex(plan->cbFloor->count() - 2);
  plan->cbFloorChange();
  test::Settle(1);
  ASSERT_EQ(St().CurrentFloor, 2);
  for (QPushButton* b : {plan->bbItem6, plan->bbItem2}) {
    if (b->isEnabled()) continue;
    const QImage image = b->grab().toImage();
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() > 180 && c.green() < 90 && c.blue() < 90) ++red;
      }
    EXPECT_EQ(red, 0) << b->text().toStdString();
  }
  EXPECT_FALSE(plan->bbItem6->isEnabled());
  plan->close();
}

TEST_F(Screens, TotalsWindow) {
  ASSERT_TRUE(sample_->ComputeExcavation());
  auto totals = test::OpenTotalsWindow(St(), Main());
  ExpectStartsWithinTheScreen(*totals, "totals window");
  totals->show();
  auto& f = dynamic_cast<totals::TAddForm&>(*totals);
  EXPECT_EQ(f.sgrAddSum->Cells(1, 3), "均しコンクリート");
  EXPECT_EQ(f.sgrAddDetail->Cells(2, 0), "名称(20ﾊﾞｲﾄ)");
  auto columns = [&f](const std::string& at) {
    ExpectColumnsShowTheirTexts(*f.sgrAddSum, {0, 1, 2, 3}, at + ", items");
    ExpectColumnsShowTheirTexts(*f.sgrAddDetail, {0, 1, 2, 4, 5, 6}, at + ", rows");
    ExpectColumnsShowTheirTexts(*f.StringGrid1, AllColumns(*f.StringGrid1), at + ", floors");
    ExpectColumnsShowTheirTexts(*f.StringGrid2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, at + ", part names");
    ExpectColumnsShowTheirTexts(*f.StringGrid3, {0, 1, 2}, at + ", part order");
    ExpectColumnsShowTheirTexts(*f.StringGrid4, {0, 1, 2}, at + ", item order");
  };
  ExpectFitsTheScreen(*totals, "totals window", columns);
  const QSize opened = totals->size();
  const int least = totals->minimumSizeHint().height();
  // Its frame on the screen's lower edge: unfolding moves it up.
  totals->move(totals->x(), Available().y() + Available().height() - Framed(*totals).height());
  f.Button1->click();  // the output settings unfolded
  ExpectFramedWithinTheScreen(*totals, "output settings unfolded");
  f.Button2->click();  // the gathering settings unfolded
  ExpectFramedWithinTheScreen(*totals, "both settings unfolded");
  ExpectFitsTheScreen(*totals, "totals window, settings unfolded", columns);
  // On a screen as high as the windows were drawn for the window shows it
  // all; on a lower one its panel scrolls.
  if (Available().height() >= 1024)
    for (QWidget* w : std::vector<QWidget*>{f.CheckBox2, f.CheckBox3, f.CheckBox4, f.Memo2, f.Button8})
      ExpectInView(f, w, "settings unfolded");
  // Folded again: the window as it opened.
  f.Button1->click();
  f.Button2->click();
  test::Settle(1);
  EXPECT_EQ(totals->size(), opened);
  EXPECT_EQ(totals->minimumSizeHint().height(), least);
  ExpectFramedWithinTheScreen(*totals, "settings folded again");
  dialogs->Expect(DialogResult::No);  // the items are not shared
  totals->close();
}

// The formula sheet opens maximised. Its minimum leaves room for the frame
// on every screen and does not grow as the sheet narrows; at that size its
// command row shows every caption.
TEST_F(Screens, FormulaSheet) {
  TOptCal w(St().WorkPath, St().SharedPath, Main());
  ExpectStartsWithinTheScreen(w, "formula sheet");
  w.show();
  test::Settle(1);
  EXPECT_TRUE(w.isMaximized());
  ExpectFitsTheScreen(w, "formula sheet");
  const std::vector<QPushButton*> commands{w.bnToList, w.btnIni, w.btnErase, w.btBack,
                                           w.btFore,   w.Button1, w.btREinput, w.btNext};
  for (QPushButton* b : commands) ExpectInView(w, b, "maximised");
  const int least = w.minimumSizeHint().height();
  w.showNormal();
  for (int width : {Available().width() - 8, 1024 - 8, w.minimumSizeHint().width()}) {
    w.resize(width, least);
    test::Settle(1);
    EXPECT_EQ(w.minimumSizeHint().height(), least) << width << " wide";
    EXPECT_EQ(w.height(), least) << width << " wide";
    for (QPushButton* b : commands) ExpectInView(w, b, std::to_string(width) + " wide");
  }
  // The stair panels open over the earthwork grids in the sheet as the
  // window manager sized it, and close again.
  w.showMaximized();
  test::Settle(1);
  const QSize maximised = w.size();
  w.KindButtons[8]->click();  // 階段
  w.edName->setFocus();
  w.edName->setText("S9");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(w.edName, &enter);
  w.bnToList->click();
  test::Settle(1);
  ASSERT_GT(w.pnSection->height(), 0);
  EXPECT_EQ(w.size(), maximised);
  EXPECT_LE(w.minimumSizeHint().height(), maximised.height());
  ExpectInView(w, w.bnToList, "stair panels");
  w.bnToList->click();  // キャンセル
  test::Settle(1);
  EXPECT_EQ(w.pnSection->height(), 0);
  EXPECT_EQ(w.size(), maximised);
  EXPECT_EQ(w.minimumSizeHint().height(), least);
  w.close();
}

TEST_F(Screens, SectionListWindowOnEveryTab) {
  auto lists = test::OpenListWindow(St(), Main(), 1);
  ExpectStartsWithinTheScreen(*lists, "section-list window");
  lists->show();
  auto& w = dynamic_cast<TListMenu&>(*lists);
  for (int tab = 0; tab < 7; ++tab) {
    w.pcListControl->setCurrentIndex(tab);
    test::Settle(1);
    const std::string name = "tab " + w.pcListControl->tabText(tab).trimmed().toStdString();
    for (QPushButton* b : {w.btNext, w.btUp, w.btSecLst, w.bnReInput, w.bnErase}) ExpectInView(w, b, name);
    ExpectFitsTheScreen(w, name, [&w](const std::string& at) {
      for (int g = 1; g <= 3; ++g) {
        StringGrid& grid = *w.sgrAdd[static_cast<std::size_t>(g)];
        ExpectColumnsShowTheirTexts(grid, {0, 1, 2, 3, 4, 5}, at + ", added quantities");
        // The memo button over the heading shows its caption.
        QPushButton* memo = w.btAddMemo[static_cast<std::size_t>(g)];
        EXPECT_GE(memo->width(), Need(*memo, memo->text())) << at;
      }
    });
  }
  lists->close();
}

// A girder section named, copied from the one before and registered with
// the window's own buttons, on whatever screen: the list on disk gains it.
TEST_F(Screens, SectionListRegistersASection) {
  auto lists = test::OpenListWindow(St(), Main(), 1);
  lists->show();
  auto& w = dynamic_cast<TListMenu&>(*lists);
  w.pcListControl->setCurrentIndex(2);  // 梁
  test::Settle(1);
  ASSERT_EQ(w.cbLstName->currentText().toStdString(), "FG");
  auto enter = [](QWidget* target) {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
  };
  w.cbLstName->setEditText("FG3");
  enter(w.cbLstName->lineEdit());
  w.cbCopy->setEditText("=");
  enter(w.cbCopy->lineEdit());
  test::Settle(1);
  for (QPushButton* b : {w.btNext, w.btUp, w.btSecLst, w.bnReInput, w.bnErase}) ExpectInView(w, b, "girders");
  ASSERT_TRUE(w.btNext->isEnabled());
  w.btNext->click();
  w.done(0);
  const Bytes girders = test::ReadBytes(St().WorkPath + "GirderLstNew.mrn");
  const std::string name = "FG3";
  EXPECT_NE(std::search(girders.begin(), girders.end(), name.begin(), name.end()), girders.end());
}

// Destroyed while shown, as the screenshot program leaves it: the focus
// leaves the section's name field on the way out and no handler may run on
// the window's state already gone.
TEST_F(Screens, SectionListWindowDestroyedWhileShown) {
  auto lists = test::OpenListWindow(St(), nullptr, kKindGirder);
  lists->show();
  test::Settle(1);
  dynamic_cast<TListMenu&>(*lists).bbBack->click();
  test::Settle(1);
  lists.reset();
}

TEST_F(Screens, SpecWindow) {
  dialogs->Expect(DialogResult::Yes);  // the project's own 仕様
  auto specs = test::OpenSpecWindow(St(), Main());
  ExpectStartsWithinTheScreen(*specs, "spec window");
  specs->show();
  auto& w = dynamic_cast<TShiyo&>(*specs);
  EXPECT_EQ(w.sgrShiyoType->Cells(0, 2), "B1F/1G");
  EXPECT_EQ(w.cbShiyoCopy->currentText().toStdString(), "仕様コピー");
  ExpectFitsTheScreen(w, "spec window", [&w](const std::string& at) {
    // Floor names (B1F/1G) and member captions (基礎柱) of the type grids.
    for (StringGrid* g : {w.sgrShiyoType, w.sgrConType}) ExpectColumnsShowTheirTexts(*g, AllColumns(*g), at + ", types");
    ExpectColumnsShowTheirTexts(*w.sgrShiyoBase, {0, 1, 2}, at + ", rules");
    ExpectColumnsShowTheirTexts(*w.sgrConName, {0, 1}, at + ", concrete names");
    const QString copy = w.cbShiyoCopy->currentText();
    EXPECT_GE(w.cbShiyoCopy->lineEdit()->width(), QFontMetrics(w.cbShiyoCopy->font()).horizontalAdvance(copy) + 4) << at;
  });
  dialogs->Expect(DialogResult::No).Expect(DialogResult::No);  // saved nowhere
  specs->close();
}

TEST_F(Screens, PrintAllWindowShowsTheFolderPath) {
  test::TempDir projects;
  test::RunFixtureWriter({"printall-projects", projects.path()});
  Tfm_All_Print_Form w(St(), Main());
  ExpectStartsWithinTheScreen(w, "print-all window");
  w.show();
  w.ftvp_file11Click(projects / "Loose");
  w.bt_File31->click();
  ASSERT_EQ(w.sgr_Prt_21->Cells(2, 1), projects / "Loose/");
  ExpectFitsTheScreen(w, "print-all window", [&w](const std::string& at) {
    ExpectColumnsShowTheirTexts(*w.sgr_Prt_21, {1, 2}, at + ", projects");
  });
}

// Qt's own dialogs, such as the file chooser of a PDF printout, speak the
// program's Japanese once the translations installed with the other
// dependencies are loaded.
TEST(QtTranslations, TheFileChooserSpeaksJapanese) {
  ASSERT_TRUE(InstallQtTranslations());
  QFileDialog d;
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setAcceptMode(QFileDialog::AcceptSave);
  EXPECT_EQ(d.findChild<QLabel*>("lookInLabel")->text().toStdString(), "アドレス:");  // Look in:
  EXPECT_EQ(d.findChild<QLabel*>("fileNameLabel")->text().toStdString(), "ファイル名(&N):");  // File &name:
  std::vector<std::string> buttons;
  for (QPushButton* b : d.findChildren<QPushButton*>()) buttons.push_back(b->text().toStdString());
  EXPECT_EQ(buttons, (std::vector<std::string>{"保存(&S)", "キャンセル"}));  // Save, Cancel
}

}  // namespace
}  // namespace mirn
