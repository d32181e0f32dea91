// The run over fixture projects: extraction from archives and loose files,
// the checks of the first pass, the merge and the print data; nothing is
// left behind and no project folder changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/files.h"
#include "platform/printer.h"
#include "platform/progress_window.h"
#include "printall/print_run.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"

namespace mirn {
namespace {

namespace fs = std::filesystem;

// Every file below a folder with its size and time.
std::map<std::string, std::pair<std::uintmax_t, long long>> Snapshot(const std::string& folder) {
  std::map<std::string, std::pair<std::uintmax_t, long long>> out;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const auto rel = fs::relative(e.path(), folder).string();
    if (e.is_regular_file())
      out[rel] = {e.file_size(), e.last_write_time().time_since_epoch().count()};
    else
      out[rel] = {0, 0};
  }
  return out;
}

class PrintAllRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir;
    test::RunFixtureWriter({"printall-projects", dir_->path()});
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override { before_ = Snapshot(dir_->path()); }
  void TearDown() override {
    EXPECT_EQ(Snapshot(dir_->path()), before_) << "a project folder changed";
    if (!trace_.extractionFolder.empty()) {
      EXPECT_FALSE(fs::exists(trace_.extractionFolder));
    }
  }

  static PrintAllInput Input(std::map<int, std::pair<std::string, std::string>> rows) {
    PrintAllInput in;
    in.rows.resize(21);
    for (auto& [r, nf] : rows) in.rows[static_cast<std::size_t>(r)] = {nf.first, *dir_ / nf.second + "/"};
    in.miscNames = {"雑１", "雑２", "雑３"};
    return in;
  }

  static test::TempDir* dir_;
  std::map<std::string, std::pair<std::uintmax_t, long long>> before_;
  RunTrace trace_;
};
test::TempDir* PrintAllRun::dir_ = nullptr;

TEST_F(PrintAllRun, ArchiveAndLooseProjectsMergeIntoThePrintData) {
  test::ScopedDialogs dialogs;
  int printed = 0;
  auto outcome = RunPrintAll(Input({{2, {"アーカイブ物件", "Arc"}}, {5, {"ルーズ物件", "Loose"}}}),
                             [&](const TProjectListRec& list, const TPrintDataRec&) {
                               ++printed;
                               EXPECT_TRUE(fs::exists(trace_.extractionFolder));
                               EXPECT_EQ(list.Entries[1].ProjectNo, "02");
                             },
                             &trace_);
  EXPECT_EQ(outcome, RunOutcome::Printed);
  EXPECT_EQ(printed, 1);
  const TPrintDataRec& d = trace_.data;
  // The archive's tables, not the loose decoy beside it.
  EXPECT_EQ(d.ConcreteNames[1], "Fc21");
  EXPECT_EQ(d.ConcreteNames[2], "Fc24");
  EXPECT_EQ(d.ConcreteNames[3], "Fc27");
  EXPECT_EQ(d.BuildingArea.Text(), "150.0000");
  EXPECT_EQ(d.TotalFloorArea.Text(), "280.5000");
  EXPECT_EQ((std::vector<std::string>{d.RebarNames[1], d.RebarNames[2], d.RebarNames[3], d.RebarNames[4]}),
            (std::vector<std::string>{"D10", "D13", "D25", ""}));
  EXPECT_EQ(d.Concrete[1][4].Text(), "5.5000");
  EXPECT_EQ(d.Concrete[2][4].Text(), "4.2500");
  EXPECT_EQ(d.Concrete[3][4].Text(), "1.0000");
  EXPECT_EQ(d.Concrete[1][1].Text(), "10.5000");
  EXPECT_EQ(d.Rebar[2][4].Text(), "30.0000");
  EXPECT_EQ(d.Rebar[1][4].Text(), "40.0000");
  EXPECT_EQ(d.Earthwork[10][1].Text(), "1.5000");
  EXPECT_EQ(d.UnitWeights[2].Text(), "129.3500");
  EXPECT_EQ(d.LossRates[2].Text(), "133.6285");
  EXPECT_EQ(d.UnitWeights[1].Text(), "22.4000");
  EXPECT_EQ(d.UnitWeights[3].Text(), "199.0000");
  EXPECT_EQ(d.RebarFlags[1] + d.RebarFlags[2] + d.RebarFlags[3] + d.RebarFlags[4], 3);
  EXPECT_EQ(d.WeldNames[1], "D25");
  EXPECT_EQ(d.WeldNames[2], "D25/D22");
  EXPECT_EQ(d.Weld[1][1].Text(), "3.0000");  // Arc's D25 is its slot 2
  EXPECT_EQ(d.Weld[2][1].Text(), "2.0000");
  EXPECT_EQ(d.Weld[1][7].Text(), "5.0000");
  EXPECT_EQ(d.Empty, 0);
  EXPECT_EQ(trace_.list.Entries[0].ProjectName, "アーカイブ物件");
}

// A dialog service that notes which rows had been extracted when the first
// dialog showed.
class WatchingDialogs : public ScriptedDialogs {
 public:
  explicit WatchingDialogs(const RunTrace* trace) : trace_(trace) {}
  DialogResult Show(const DialogRequest& request) override {
    if (!trace_->extractionFolder.empty() && extracted.empty())
      for (const auto& e : fs::directory_iterator(trace_->extractionFolder)) extracted.push_back(e.path().filename());
    return ScriptedDialogs::Show(request);
  }
  std::vector<std::string> extracted;

 private:
  const RunTrace* trace_;
};

TEST_F(PrintAllRun, AMissingResultOnRowFourStopsBeforeRowFive) {
  WatchingDialogs dialogs(&trace_);
  SetDialogService(&dialogs);
  dialogs.Expect({DialogResult::Ok,
                  std::string("物件 No.004 ［結果なし］は\r\r積算基準結果が存在しません。\r\r積算基準処理を実行して下さい。"),
                  DialogKind::Error, DialogButtons::Ok, std::nullopt, true});
  auto outcome = RunPrintAll(
      Input({{1, {"アーカイブ物件", "Arc"}}, {4, {"結果なし", "NoRes"}}, {5, {"ルーズ物件", "Loose"}}}), {}, &trace_);
  SetDialogService(nullptr);
  EXPECT_EQ(outcome, RunOutcome::Refused);
  std::sort(dialogs.extracted.begin(), dialogs.extracted.end());
  EXPECT_EQ(dialogs.extracted, (std::vector<std::string>{"001", "004"}));
  EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(PrintAllRun, MissingResultsAndADamagedArchiveNameTheRow) {
  {
    test::ScopedDialogs dialogs;
    dialogs->Expect({DialogResult::Ok,
                     std::string("物件 No.003 ［結果なし］は\r\r積算基準結果が存在しません。\r\r積算基準処理を実行して下さい。"),
                     DialogKind::Error, DialogButtons::Ok, std::nullopt, true});
    EXPECT_EQ(RunPrintAll(Input({{3, {"結果なし", "NoRes"}}}), {}, &trace_), RunOutcome::Refused);
  }
  // The archiver's own error first, then the missing results.
  test::ScopedDialogs dialogs;
  dialogs->Expect({DialogResult::Ok, std::nullopt, DialogKind::Error, DialogButtons::Ok, std::nullopt, false});
  dialogs->Expect({DialogResult::Ok,
                   std::string("物件 No.001 ［壊れた書庫］は\r\r積算基準結果が存在しません。\r\r積算基準処理を実行して下さい。"),
                   DialogKind::Error, DialogButtons::Ok, std::nullopt, true});
  EXPECT_EQ(RunPrintAll(Input({{1, {"壊れた書庫", "BadArc"}}, {2, {"ルーズ物件", "Loose"}}}), {}, &trace_),
            RunOutcome::Refused);
  // The archive named in Japanese, without the library's English error name.
  const std::string& archiveError = dialogs->Shown().at(0).request.text;
  EXPECT_EQ(archiveError.rfind("書庫「MirnData.Lzh」を展開できませんでした。\r\n", 0), 0u) << archiveError;
  EXPECT_EQ(archiveError.find("ERROR"), std::string::npos) << archiveError;
}

TEST_F(PrintAllRun, RefusalsOfTheChecks) {
  const std::string loose = "物件 No.001 ［ルーズ物件］";
  struct Case {
    std::string folder, name;
    DialogExpectation expect;
    RunOutcome outcome;
  };
  const Case cases[] = {
      // Print.ini line 6 differs.
      {"Unit1", "単位違い",
       {DialogResult::Ok,
        std::string("物件 No.001 ［ルーズ物件］と、\r\r物件 No.002 ［単位違い］は、\r\r"
                    "鉄筋出力単位（Ｋｇ / ｍ）の設定が同一ではありません。\r\r"
                    "鉄筋出力単位（Ｋｇ / ｍ）の設定を同一にして、\r\r積算基準処理を実行後、再度出力して下さい。\r\r"),
        DialogKind::Error, DialogButtons::Ok, std::nullopt, false},
       RunOutcome::Refused},
      // Same Print.ini unit (none: 0), but the tables hold kg against m.
      {"NoIni", "設定なし",
       {DialogResult::Ok, std::nullopt, DialogKind::Error, DialogButtons::Ok, std::nullopt, false},
       RunOutcome::Refused},
      {"BadIni", "設定不良",
       {DialogResult::Ok, std::string("物件 No.002 ［設定不良］の\r\rPrint.ini が正しくありません。\r\r"),
        DialogKind::Error, DialogButtons::Ok, std::nullopt, true},
       RunOutcome::Refused},
      {"Lack", "欠落",
       {DialogResult::Yes, std::nullopt, DialogKind::Error, DialogButtons::YesOnly, std::nullopt, false},
       RunOutcome::TableError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    test::ScopedDialogs dialogs;
    dialogs->Expect(c.expect);
    bool printed = false;
    auto outcome = RunPrintAll(Input({{1, {"ルーズ物件", "Loose"}}, {2, {c.name, c.folder}}}),
                               [&](const TProjectListRec&, const TPrintDataRec&) { printed = true; }, &trace_);
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_FALSE(printed);
    ASSERT_EQ(dialogs->Shown().size(), 1u);
    const std::string text = dialogs->Shown()[0].request.text;
    if (c.folder == "NoIni") {
      EXPECT_EQ(text.find(loose + "と、\r\r物件 No.002 ［設定なし］は、"), 0u) << text;
    }
    if (c.folder == "Lack") {
      EXPECT_EQ(text.find("ﾃｰﾌﾞﾙを開けません\r\r物件 No.002 ［欠落］ Name.DB"), 0u) << text;
      EXPECT_NE(text.find("延床面積"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(trace_.extractionFolder));
  }
}

TEST_F(PrintAllRun, NoUsedRowIsRefusedWithABeep) {
  test::ScopedDialogs dialogs;
  dialogs->Expect({DialogResult::Ok, std::string("物件が選択されていません。\r"), DialogKind::Warning, DialogButtons::Ok,
                   std::nullopt, true});
  PrintAllInput in = Input({});
  in.rows[3] = {"名前だけ", ""};
  EXPECT_EQ(RunPrintAll(in, {}, &trace_), RunOutcome::NoProject);
}

TEST_F(PrintAllRun, NoLevelFourRowGivesEmptyPrintData) {
  test::ScopedDialogs dialogs;
  EXPECT_EQ(RunPrintAll(Input({{9, {"空集計", "Empty"}}}), {}, &trace_), RunOutcome::Printed);
  EXPECT_EQ(trace_.data.Empty, 1);
  EXPECT_EQ(trace_.list.Entries[0].ProjectNo, "01");
}

TEST_F(PrintAllRun, APrintingFailureIsReportedAndCleanedUp) {
  test::ScopedDialogs dialogs;
  dialogs->Expect({DialogResult::Ok, std::nullopt, DialogKind::Error, DialogButtons::Ok, std::nullopt, std::nullopt});
  auto outcome = RunPrintAll(Input({{1, {"ルーズ物件", "Loose"}}}),
                             [](const TProjectListRec&, const TPrintDataRec&) { throw PrinterError("用紙切れ"); },
                             &trace_);
  EXPECT_EQ(outcome, RunOutcome::PrintFailed);
  EXPECT_NE(dialogs->Shown().at(0).request.text.find("用紙切れ"), std::string::npos);
}

// Records the progress windows: their texts as the run moves on, the gauge.
class PhaseRecorder : public ProgressService {
 public:
  std::vector<std::string> texts;
  std::int64_t maximum = 0, position = 0;
  int opened = 0, closed = 0, repaints = 0;
  std::unique_ptr<ProgressView> Open(const ProgressRequest& r) override {
    ++opened;
    texts.push_back(r.firstText + "/" + r.secondText);
    return std::make_unique<View>(this);
  }
  void RepaintMainWindow() override { ++repaints; }

 private:
  struct View : ProgressView {
    explicit View(PhaseRecorder* o) : owner(o) {}
    ~View() override { ++owner->closed; }
    void SetMaximum(std::int64_t t) override { owner->maximum = t; }
    void SetProgress(std::int64_t v) override { owner->position = v; }
    void SetTexts(const std::string& a, const std::string& b) override { owner->texts.push_back(a + "/" + b); }
    PhaseRecorder* owner;
  };
};

TEST_F(PrintAllRun, OneProgressWindowFollowsThePhases) {
  test::ScopedDialogs dialogs;
  PhaseRecorder progress;
  SetProgressService(&progress);
  std::int64_t atPrint = -1;
  RunPrintAll(Input({{1, {"ルーズ物件", "Loose"}}}),
              [&](const TProjectListRec&, const TPrintDataRec&) { atPrint = progress.position; }, &trace_);
  SetProgressService(nullptr);
  const std::string wait = "/し ば ら く お 待 ち 下 さ い";
  EXPECT_EQ(progress.texts, (std::vector<std::string>{
                                "印 刷 デ ー タ を 初 期 化 中 で す" + wait, "物 件 の デ ー タ を 読 込 中 で す" + wait,
                                "物 件 の デ ー タ を 集 計 中 で す" + wait, "物 件 の デ ー タ を 印 刷 中 で す" + wait}));
  EXPECT_EQ(progress.opened, 1);
  EXPECT_EQ(progress.closed, 1);
  EXPECT_EQ(progress.maximum, 105);
  EXPECT_EQ(atPrint, 95);
  EXPECT_EQ(progress.position, 105);
  EXPECT_GE(progress.repaints, 1);
}

}  // namespace
}  // namespace mirn
