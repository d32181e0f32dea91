// Pictures of the four windows for a look by eye; run on a real display
// (Xvfb) with MIRN_SCREENSHOT_DIR set and --gtest_also_run_disabled_tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QTabWidget>
#include <filesystem>

#include "platform/ui/string_grid.h"
#include "specs/ui/easy_tategu_window.h"
#include "specs/ui/joint_dialog.h"
#include "specs/ui/mx_range.h"
#include "specs/ui/shiyo_window.h"
#include "specs/ui/tategu_window.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

using namespace mirn;
namespace fs = std::filesystem;

namespace {

// Runs the event loop five times before the grab so that pending layout and paint events are
// handled. MIRN_SCREENSHOT_DIR must be set, since std::string cannot be built from a null pointer;
// the test below skips itself otherwise.
void Save(QWidget& w, const std::string& name) {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  const char* dir = std::getenv("MIRN_SCREENSHOT_DIR");
  w.grab().save(QString::fromStdString(std::string(dir) + "/" + name));
}

TEST(SpecWindowsScreenshots, DISABLED_FourWindows) {
  if (!std::getenv("MIRN_SCREENSHOT_DIR")) GTEST_SKIP();
  test::TempDir work, shared;
  fs::copy(test::SourceDir() + "/examples/サンプル物件", work.path(), fs::copy_options::recursive);
  test::ScopedDialogs dialogs;
  ProgramState st;
  st.WorkPath = work.path() + "/";
  st.SharedPath = shared.path() + "/";
  st.FloorCount = 4;
  st.WallMode = kWallModeGirders;
  // Floor names are filled from index 1, so floor 4 becomes "4F" at index 4.
  for (int f = 1; f <= 4; ++f) st.FloorNames[static_cast<std::size_t>(f)] = std::to_string(f) + "F";
  TInputDefaultsRec rec;
  SetBuiltInInputDefaults(rec);
  {
    TMxRange w(st, rec);
    w.show();
    Save(w, "mx_range_tab2.png");
    w.pcMxRange->setCurrentIndex(3);
    Save(w, "mx_range_tab4.png");
    // The answer is queued before close(), because a dialog raised with no answer waiting fails
    // the test.
    dialogs->Expect(DialogResult::No);
    w.close();
  }
  {
    Tfm_Tategu w(st);
    w.show();
    w.DblClick();
    Save(w, "tategu.png");
    w.close();
  }
  {
    st.CurrentFloor = 1;
    TEasyTategu w(st, rec);
    w.resize(1300, 720);
    w.show();
    // PickWall(0) below picks by index, so the list gets its one wall line first.
    w.Grid().wallLines = {"W1/D13.   本2.0/D10.   本1.0/D10.   本3.0/"};
    w.PickTateguName(0);
    w.PickWall(0);
    w.PadClick(5);
    w.PickNum(2);
    Save(w, "easy_tategu.png");
    dialogs->Expect(DialogResult::Ok);
    w.close();
  }
  {
    // Queued ahead of the constructor, so the answer is there whether building or showing the
    // window asks.
    dialogs->Expect(DialogResult::Yes);
    TShiyo w(st, rec);
    w.resize(1360, 860);
    w.show();
    w.btFClick(4);
    Save(w, "shiyo.png");
    SetStandardJoint(FgHokyoSpecs()[0], rec);
    // Declared after w, so it is destroyed first, while the window it was given still exists.
    TShiyoHokyoForm j(FgHokyoSpecs()[0], rec, &w);
    j.show();
    Save(j, "joint.png");
    j.close();
    dialogs->Expect(DialogResult::No).Expect(DialogResult::No);
    w.close();
  }
}

}  // namespace
