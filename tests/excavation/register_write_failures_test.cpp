// The extra-digging register written by its dialog with a copy failing as
// a full or broken disk would: closing (the working copy), 共有へ保存 (the
// shared copy) and 全削除 (both) tell the copy they could not write by its
// file's name, and the copy on the disk stays as it was.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "excavation/recording_plan_view.h"
#include "excavation/ui/loss_rate_form.h"
#include "platform/files.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn::excavation {
namespace {

constexpr const char* kWorkUnwritten = "「YoboriRegister.mrn」を書き込めません。";
constexpr const char* kSharedUnwritten = "共有データ「YoboriRegister.mrn」を書き込めません。";

class RegisterWriteFailures : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    fixture_ = new test::TempDir;
    test::RunFixtureWriter({"yobori-register", fixture_->path()});
  }
  static void TearDownTestSuite() {
    delete fixture_;
    fixture_ = nullptr;
  }
  void SetUp() override {
    // Both copies hold the fixture's register of several conditions.
    for (const auto* dir : {&work_, &shared_})
      test::WriteBytes(*dir / kRegisterFile, test::ReadBytes(*fixture_ / kRegisterFile));
    reg_.YoboriList = LoadRegister(work_.path(), shared_.path());
    exca_.YoboriIndex = 0;
    exca_.YoboriTargets = {1, 1, 1, 1, 1};
    exca_.CurrentGL = -0.35f;
    LossRateContext ctx;
    ctx.reg = &reg_;
    ctx.exca = &exca_;
    ctx.workPath = work_.path();
    ctx.sharedPath = shared_.path();
    ctx.view = &view_;
    form_ = std::make_unique<TLossRateForm>(ctx);
    form_->FormShow();
  }
  void TearDown() override { files::SetFaultHook(nullptr); }
  // Every write into the folders named fails.
  void FailWritesIn(const std::vector<std::string>& folders) {
    files::SetFaultHook([folders](std::string_view op, const std::string& path) {
      if (op != "write") return true;
      for (const auto& f : folders)
        if (files::ParentFolder(path) == files::WithoutSlash(f)) return false;
      return true;
    });
  }

  static test::TempDir* fixture_;
  test::TempDir work_, shared_;
  test::ScopedDialogs dialogs_;
  RegisterGroup reg_;
  ExcavationGroup exca_;
  plan::RecordingPlanView view_;
  std::unique_ptr<TLossRateForm> form_;
};
test::TempDir* RegisterWriteFailures::fixture_ = nullptr;

TEST_F(RegisterWriteFailures, EachWriteOfTheDialogTellsTheCopyItCouldNotWrite) {
  enum Copies { Work = 1, Shared = 2 };
  const auto close = [](TLossRateForm& f) {
    f.edGLatSite->setText("-120");
    f.reject();
  };
  const auto saveShared = [](TLossRateForm& f) { f.Button7Click(); };
  const auto deleteAll = [](TLossRateForm& f) { f.Button8Click(); };
  const struct Case {
    const char* label;
    std::function<void(TLossRateForm&)> act;
    const char* question;  // asked first and answered はい; none when empty
    int writes, failing;
    std::string told;
  } cases[] = {
      {"closing, the working copy", close, "", Work, Work, kWorkUnwritten},
      {"共有へ保存, the shared copy", saveShared, TLossRateForm::kSaveSharedQuestion, Shared, Shared,
       kSharedUnwritten},
      {"全削除, both copies", deleteAll, TLossRateForm::kDeleteAllQuestion, Work | Shared, Work | Shared,
       std::string(kWorkUnwritten).append("\r\n") + kSharedUnwritten},
      {"全削除, the shared copy", deleteAll, TLossRateForm::kDeleteAllQuestion, Work | Shared, Shared,
       kSharedUnwritten},
      {"全削除, the working copy", deleteAll, TLossRateForm::kDeleteAllQuestion, Work | Shared, Work,
       kWorkUnwritten},
  };
  const Bytes fixture = test::ReadBytes(*fixture_ / kRegisterFile);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    // The register in hand differs from the files: a new condition.
    form_->Button1Click();
    std::vector<std::string> failing;
    if (c.failing & Work) failing.push_back(work_.path());
    if (c.failing & Shared) failing.push_back(shared_.path());
    FailWritesIn(failing);
    if (*c.question) dialogs_->Expect(DialogResult::Yes, c.question);
    dialogs_->Expect(DialogResult::Ok, c.told);
    c.act(*form_);
    files::SetFaultHook(nullptr);
    const Bytes inHand = EncodeRegisterFile(reg_.YoboriList);
    ASSERT_NE(inHand, fixture);
    // A copy that failed keeps its old bytes; one written holds the register.
    auto expected = [&](int copy) { return (c.writes & copy) && !(c.failing & copy) ? inHand : fixture; };
    EXPECT_EQ(test::ReadBytes(work_ / kRegisterFile), expected(Work));
    EXPECT_EQ(test::ReadBytes(shared_ / kRegisterFile), expected(Shared));
    // Nothing left beside the copies.
    EXPECT_EQ(files::ListFiles(work_.path()).size(), 1u);
    EXPECT_EQ(files::ListFiles(shared_.path()).size(), 1u);
  }
}

// Closing still takes the choices over when the register cannot be written.
TEST_F(RegisterWriteFailures, ClosingTakesTheChoicesOverAndCloses) {
  form_->show();
  form_->edGLatSite->setText("-120");
  form_->CheckBox2->setChecked(false);
  FailWritesIn({work_.path()});
  dialogs_->Expect(DialogResult::Ok, kWorkUnwritten);
  form_->close();
  EXPECT_FALSE(form_->isVisible());
  EXPECT_FLOAT_EQ(exca_.CurrentGL, -0.12f);
  EXPECT_EQ(exca_.YoboriTargets[kTargetGirder], 0);
}

}  // namespace
}  // namespace mirn::excavation
