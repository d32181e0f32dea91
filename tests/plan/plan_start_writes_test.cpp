// The files the plan window writes as it opens (the two corner files of the
// floor and, when neither copy exists, the register in the working and the
// program folder) and the corner files of a floor change: a failed write is
// told naming the file, in one message, and the window goes on with the
// quantities it would have had.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "excavation/recording_plan_view.h"
#include "plan/plan_session.h"
#include "platform/files.h"
#include "support/opened_project.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn::plan {
namespace {

// A fresh copy of the multi-floor project without its register, opened in a
// session whose writes of `failing` (file names; "shared:" + name for the
// program folder's copy) are refused.
struct Opening {
  Opening(const std::string& dir, std::set<std::string> failing) : failing_(std::move(failing)) {
    files::DeleteFolderTree(dir);
    files::CreateFolder(dir);
    test::CopyFiles(test::WrittenFixtures("project-multi"), dir);
    EXPECT_TRUE(files::DeleteFile(dir + "/YoboriRegister.mrn"));
    state = test::OpenedProject(dir);
    session = std::make_unique<PlanSession>(state, &view);
    files::SetFaultHook([this](std::string_view op, const std::string& path) {
      if (op != "write") return true;
      const bool shared = files::ParentFolder(path) == files::WithoutSlash(state.SharedPath);
      return !failing_.count((shared ? "shared:" : "") + files::FileName(path));
    });
  }
  ~Opening() { files::SetFaultHook(nullptr); }
  // Floor 1 computed as the conditions dialog leaves it: its total.
  float Total() {
    session->store->exca.CurrentGL = -0.3f;
    EXPECT_TRUE(session->Calculate(false).done);
    return session->store->exca.ExcaTotal;
  }
  std::set<std::string> failing_;
  ProgramState state;
  RecordingPlanView view;
  std::unique_ptr<PlanSession> session;
};

TEST(PlanStartWrites, FailedWritesOfTheOpeningAreToldAndTheQuantitiesStay) {
  test::TempDir root;
  const std::string dir = root / "work";
  float clean = 0;
  {
    test::ScopedDialogs dialogs;
    Opening o(dir, {});
    ASSERT_TRUE(o.session->Open({}));
    for (const char* written : {"FszSlabLoc1.mrn", "FszRPlateLoc1.mrn", "YoboriRegister.mrn"})
      EXPECT_TRUE(files::FileExists(dir + "/" + written)) << written;
    EXPECT_TRUE(files::FileExists(o.state.SharedPath + "YoboriRegister.mrn"));
    clean = o.Total();
    ASSERT_GT(clean, 0.0f);
  }
  const struct {
    std::set<std::string> failing;
    std::string told;
  } cases[] = {
      {{"FszSlabLoc1.mrn"}, "「FszSlabLoc1.mrn」を書き込めません。"},
      {{"FszRPlateLoc1.mrn"}, "「FszRPlateLoc1.mrn」を書き込めません。"},
      {{"YoboriRegister.mrn"}, "「YoboriRegister.mrn」を書き込めません。"},
      {{"shared:YoboriRegister.mrn"}, "共有データ「YoboriRegister.mrn」を書き込めません。"},
      // A full disk: every one of them, in one message.
      {{"FszSlabLoc1.mrn", "FszRPlateLoc1.mrn", "YoboriRegister.mrn", "shared:YoboriRegister.mrn"},
       "「FszSlabLoc1.mrn」を書き込めません。\r\n「FszRPlateLoc1.mrn」を書き込めません。\r\n"
       "「YoboriRegister.mrn」を書き込めません。\r\n共有データ「YoboriRegister.mrn」を書き込めません。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told);
    test::ScopedDialogs dialogs;
    DialogExpectation told;
    told.text = c.told;
    told.kind = DialogKind::Error;
    dialogs->Expect(told);
    Opening o(dir, c.failing);
    ASSERT_TRUE(o.session->Open({}));
    for (const auto& name : c.failing) {
      const bool shared = name.rfind("shared:", 0) == 0;
      EXPECT_FALSE(files::Exists((shared ? o.state.SharedPath + name.substr(7) : dir + "/" + name))) << name;
    }
    EXPECT_FLOAT_EQ(o.Total(), clean);
  }
}

TEST(PlanStartWrites, TheCornerFilesOfAFloorChangeAreToldToo) {
  test::TempDir root;
  test::ScopedDialogs dialogs;
  Opening o(root / "work", {"FszSlabLoc2.mrn"});
  ASSERT_TRUE(o.session->Open({}));
  DialogExpectation told;
  told.text = "「FszSlabLoc2.mrn」を書き込めません。";
  told.kind = DialogKind::Error;
  dialogs->Expect(told);
  EXPECT_TRUE(o.session->ChangeFloor(2));
  EXPECT_EQ(o.session->CurrentFloor(), 2);
  EXPECT_TRUE(files::FileExists(root / "work/FszRPlateLoc2.mrn"));
}

}  // namespace
}  // namespace mirn::plan
