// The plan window's writes with one of them failing: changing the floor and
// closing write the floor's files as one set, so a failure names the file,
// leaves every file of the working folder as it was, keeps the floor shown,
// and closing asks whether to close without saving.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>

#include "excavation/excavation_files.h"
#include "excavation/recording_plan_view.h"
#include "plan/plan_session.h"
#include "plan_window_rig.h"
#include "platform/files.h"
#include "support/opened_project.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn::plan {
namespace {

// Every file of a folder, hidden ones too.
std::map<std::string, Bytes> AllFiles(const std::string& dir) {
  std::map<std::string, Bytes> out;
  for (const auto& e : files::ListFiles(dir)) out[e.name] = test::ReadBytes(files::Join(dir, e.name));
  return out;
}

// The file a staged copy stands for: ".EEExca1.mrn.~set<pid>" is "EEExca1.mrn".
std::string TargetOf(const std::string& staged) {
  const auto tag = staged.rfind(".~set");
  return staged[0] == '.' && tag != std::string::npos ? staged.substr(1, tag - 1) : staged;
}

// Floor 1 of the two-storey project, opened from a fresh copy and computed
// in a session; `written` records the files the set writes.
struct Floor1 {
  Floor1(const std::string& pristine, const std::string& dir) {
    files::DeleteFolderTree(dir);
    files::CreateFolder(dir);
    test::CopyFiles(pristine, dir);
    state = test::OpenedProject(dir);
    session = std::make_unique<PlanSession>(state, &view);
    EXPECT_TRUE(session->Open({}));
    session->store->exca.CurrentGL = -0.3f;  // as the conditions dialog sets it
    EXPECT_TRUE(session->Calculate(false).done);
    // A 追加 outline kept, so that the floor writes its outline file too.
    session->store->exca.ExtraOutlines.push_back(session->store->exca.excavation.front());
  }
  // The write of `failing` refused (none when empty).
  bool Run(bool change, const std::string& failing) {
    files::SetFaultHook([&](std::string_view op, const std::string& path) {
      if (op != "write") return true;
      const std::string name = TargetOf(files::FileName(path));
      if (name[0] != '.') written.push_back(name);  // not the set's own record
      return name != failing;
    });
    const bool done = change ? session->ChangeFloor(2) : session->Close();
    files::SetFaultHook(nullptr);
    return done;
  }
  ProgramState state;
  RecordingPlanView view;
  std::unique_ptr<PlanSession> session;
  std::vector<std::string> written;
};

TEST(PlanWriteFailures, AFailedWriteNamesTheFileAndKeepsTheFloorsFiles) {
  test::TempDir root;
  const std::string pristine = root / "pristine";
  const std::string dir = root / "work";
  test::RunFixtureWriter({"project-multi", pristine});
  // Floor 1 on a floor change: its excavation files, the frames for floor 2,
  // its mount, dimension and boundary files. Closing: the same without the
  // frames for the floor above (floor 1 is the lowest), and "Fsz.mrn".
  const std::vector<std::string> onChange = {"EEExca1.mrn",      "EAddData1.mrn", "EKutai1.mrn",
                                             "EAddFrame1.mrn",   "EFrameBelow2.mrn", "EMount1.mrn",
                                             "EPrt1.mrn",        "EBorder1.mrn",  "EBDState.mrn"};
  const std::vector<std::string> onClose = {"EEExca1.mrn", "EAddData1.mrn", "EKutai1.mrn", "EAddFrame1.mrn", "EMount1.mrn",
                                            "EPrt1.mrn",   "EBorder1.mrn",  "EBDState.mrn", "Fsz.mrn"};
  for (bool change : {true, false}) {
    SCOPED_TRACE(change ? "floor change" : "close");
    std::map<std::string, Bytes> saved;
    {
      test::ScopedDialogs dialogs;
      Floor1 clean(pristine, dir);
      ASSERT_TRUE(clean.Run(change, ""));
      // Loading floor 2 afterwards writes its corner files of its own.
      const auto& set = change ? onChange : onClose;
      ASSERT_GE(clean.written.size(), set.size());
      EXPECT_EQ(std::vector<std::string>(clean.written.begin(), clean.written.begin() + set.size()), set);
      EXPECT_EQ(clean.session->CurrentFloor(), change ? 2 : 1);
      saved = AllFiles(dir);
    }
    for (const std::string& failing : change ? onChange : onClose) {
      SCOPED_TRACE(failing);
      test::ScopedDialogs dialogs;
      Floor1 f(pristine, dir);
      const std::string message = "「" + failing + "」を書き込めません。";
      if (change)
        dialogs->Expect(DialogResult::Ok, message);
      else
        dialogs->Expect(DialogResult::No, message + "\r\n根切データは保存されていません。保存せずに閉じますか？");
      const auto before = AllFiles(dir);
      const float total = f.session->store->exca.ExcaTotal;
      EXPECT_FALSE(f.Run(change, failing));
      EXPECT_EQ(AllFiles(dir), before) << "every file as before, nothing left behind";
      EXPECT_EQ(f.session->CurrentFloor(), 1) << "the floor shown stays, nothing loaded";
      EXPECT_FLOAT_EQ(f.session->store->exca.ExcaTotal, total);
      // Once the disk is mended the same step writes what the clean run wrote.
      EXPECT_TRUE(f.Run(change, ""));
      EXPECT_EQ(AllFiles(dir), saved);
    }
  }
}

// The window: a floor change that cannot write stays on the floor shown;
// closing asks, and いいえ keeps the window open.
TEST(PlanWriteFailures, TheWindowStaysOnItsFloorAndOpenWhenItCannotWrite) {
  WindowRig w;
  bool ran = false;
  auto failEexca = [] {
    files::SetFaultHook([](std::string_view op, const std::string& path) {
      return op != "write" || TargetOf(files::FileName(path)) != "EEExca1.mrn";
    });
  };
  w.rig.window->SetModalRunner([&](QDialog& window) {
    auto* fsz = dynamic_cast<TFsz*>(&window);
    ASSERT_NE(fsz, nullptr);
    ran = true;
    fsz->show();
    QCoreApplication::processEvents();
    fsz->bbItem2->click();
    fsz->bbItem6->click();
    ASSERT_TRUE(fsz->Session().Computed());
    const auto before = files::ReadFile(w.Work() + "/EEExca1.mrn");
    failEexca();
    w.rig.dialogs->Expect(DialogResult::Ok, "「EEExca1.mrn」を書き込めません。");
    fsz->cbFloor->setCurrentIndex(2);  // B1F/1G
    fsz->cbFloorChange();
    EXPECT_EQ(w.rig.window->State().CurrentFloor, 1);
    EXPECT_EQ(fsz->cbFloor->currentText().toStdString(), "基礎");
    EXPECT_TRUE(fsz->Session().Computed());
    EXPECT_EQ(files::ReadFile(w.Work() + "/EEExca1.mrn"), before);

    w.rig.dialogs->Expect(DialogResult::No,
                          "「EEExca1.mrn」を書き込めません。\r\n根切データは保存されていません。保存せずに閉じますか？");
    fsz->close();
    EXPECT_TRUE(fsz->isVisible()) << "kept open";
    files::SetFaultHook(nullptr);
    fsz->close();
    EXPECT_FALSE(fsz->isVisible());
  });
  w.rig.window->Button2Click();
  files::SetFaultHook(nullptr);
  ASSERT_TRUE(ran);
  // Closed with the disk mended: the computed floor, at least one element.
  EXPECT_GT(files::FileSize(w.Work() + "/EEExca1.mrn").value_or(0), 1900);
}

}  // namespace
}  // namespace mirn::plan
