// The 仕様 window on a "ShiyoTypeNew.mrn" whose concrete-type name is longer
// than its field: the message names the file, the window opens as without
// it, and the file stays as it was unless the user saves.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>

#include "platform/files.h"
#include "platform/ui/string_grid.h"
#include "specs/ui/shiyo_window.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

using namespace mirn;
namespace fs = std::filesystem;

namespace {

TEST(ShiyoDamaged, ABrokenConcreteTypeNameIsNamedAndTheWindowOpensAsWithoutTheFile) {
  test::TempDir work, shared;
  fs::copy(test::SourceDir() + "/examples/サンプル物件", work.path(), fs::copy_options::recursive);
  Bytes type = test::ReadBytes(work / "ShiyoTypeNew.mrn");
  type[0] = 14;  // concrete-type name 1, a string[6]
  test::WriteBytes(work / "ShiyoTypeNew.mrn", type);
  ProgramState state;
  state.WorkPath = work.path() + "/";
  state.SharedPath = shared.path() + "/";
  state.FloorCount = 4;
  for (int f = 1; f <= 4; ++f) state.FloorNames[static_cast<std::size_t>(f)] = std::to_string(f) + "F";
  state.ProjectHeader.SetStrAt(0, 40, "現場A");
  TInputDefaultsRec names;
  SetBuiltInInputDefaults(names);
  FgHokyoSpecs() = FgHokyoArray();

  test::ScopedDialogs dialogs;
  dialogs->Expect(DialogResult::Yes);  // the project's own data
  dialogs->Expect(DialogResult::Ok);   // the damage
  {
    TShiyo w(state, names);
    w.show();
    QApplication::processEvents();
    ASSERT_EQ(dialogs->Shown().size(), 2u);
    const std::string& shown = dialogs->Shown()[1].request.text;
    EXPECT_NE(shown.find("「ShiyoTypeNew.mrn」"), std::string::npos) << shown;
    EXPECT_EQ(dialogs->Shown()[1].request.kind, DialogKind::Error);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.sgrConName->Cells(1, 1), "");
    EXPECT_EQ(w.sgrConName->Cells(1, 2), "") << "the sample's Fc24 is not shown";
    // Closing asks before writing; No to both keeps the file.
    dialogs->Expect(DialogResult::No);
    dialogs->Expect(DialogResult::No);
    w.close();
  }
  EXPECT_EQ(test::ReadBytes(work / "ShiyoTypeNew.mrn"), type);
}

}  // namespace
