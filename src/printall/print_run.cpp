/*
 * Runs the whole print job in three passes over the grid: extract and check the projects, merge
 * their name tables, then merge their level totals. The result goes through Print_NameMove and
 * Print_DataMove to the print sequence. The passes share the extraction folder, the progress
 * window and the trace, which holds the merged tables. A failed check or an unreadable table ends
 * the run before anything is printed.
 */
#include "printall/print_run.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/progress_window.h"
#include "platform/record.h"
#include "printall/extraction.h"
#include "printall/merge.h"

namespace mirn {

namespace {

constexpr const char* kWaitText = "し ば ら く お 待 ち 下 さ い";

// A row takes part only with both a name and a folder.
bool Used(const ProjectRow& r) { return !r.name.empty() && !r.folder.empty(); }

std::string MissingResultsText(const std::string& label) {
  return label + "は\r\r積算基準結果が存在しません。\r\r積算基準処理を実行して下さい。";
}

void ShowTableError(const std::string& text) {
  Dialogs().Show({DialogKind::Error, text, "", DialogButtons::YesOnly, false});
}

}  // namespace

std::string TableErrorText(const std::string& label, const std::string& table, const std::string& detail) {
  std::string text = std::string(kTableOpenError) + "\r\r" + label + " " + table;
  if (!detail.empty()) text += "\r\r" + detail;
  return text;
}

RunOutcome RunPrintAll(const PrintAllInput& input, const PrintSequence& print, RunTrace* trace) {
  // The gauge runs to 5 x 21 = 105. The three passes add 20 each and the sort 21, which makes 81;
  // printing starts at 95 and the end sets 105.
  const int n = kProjectRows + 1;
  // Rows past the end of the input read as one shared empty row, so the loops can run to 20 on a
  // shorter grid.
  auto row = [&](int r) -> const ProjectRow& {
    static const ProjectRow empty;
    return r < static_cast<int>(input.rows.size()) ? input.rows[static_cast<std::size_t>(r)] : empty;
  };
  bool any = false;
  for (int r = 1; r <= kProjectRows; ++r) any = any || Used(row(r));
  // This refusal comes before the window and the extraction folder exist, and it leaves the
  // caller's trace untouched.
  if (!any) {
    Dialogs().Show({DialogKind::Warning, kNoProjectSelected, "", DialogButtons::Ok, true});
    return RunOutcome::NoProject;
  }

  ProgressRequest request;
  request.firstText = "印 刷 デ ー タ を 初 期 化 中 で す";
  request.secondText = kWaitText;
  request.width = 300;
  request.height = 105;
  request.gaugeHeight = 15;
  auto progress = std::make_unique<MsgWindow>(request);
  Progress().RepaintMainWindow();
  progress->SetMaximum(5 * n);
  std::int64_t gauge = 0;
  auto step = [&](std::int64_t by) {
    gauge += by;
    progress->SetProgress(gauge);
  };

  ExtractionArea area;
  RunTrace local;
  // Without a caller's trace the run works in a local one. It is cleared either way, because
  // merging adds to what the tables already hold.
  RunTrace& t = trace ? *trace : local;
  t = RunTrace{};
  t.extractionFolder = area.Path();
  RunOutcome outcome = RunOutcome::Printed;

  // Once the extraction area exists, every return goes through here, which closes the window and
  // then removes the extracted files.
  auto finish = [&](RunOutcome o) {
    progress.reset();
    area.Remove();
    return o;
  };
  if (!area.Ok()) {
    Dialogs().Error("テンポラリフォルダーを作成できません。\r\r");
    return finish(RunOutcome::Refused);
  }

  // First pass: extraction and the unit check.
  progress->SetTexts("物 件 の デ ー タ を 読 込 中 で す", kWaitText);
  TPrintIniRec prev;
  TPrintIniRec cur;
  for (int r = 1; r <= kProjectRows; ++r) {
    step(1);
    const ProjectRow& pr = row(r);
    if (Used(pr)) {
      // The archive is checked before the copy, so an unusable one gets its own message instead of
      // the one about missing results.
      if (const std::string wrong = UnusableArchiveText(pr.folder); !wrong.empty()) {
        Dialogs().Show({DialogKind::Error, ProjectLabel(r, pr.name) + "の\r\r" + wrong + "\r\r", "", DialogButtons::Ok,
                        true});
        return finish(RunOutcome::Refused);
      }
      if (!PrtData_TmpCopy(pr.folder, area.RowFolder(r, true))) {
        Dialogs().Show({DialogKind::Error, MissingResultsText(ProjectLabel(r, pr.name)), "", DialogButtons::Ok, true});
        return finish(RunOutcome::Refused);
      }
    }
    if (pr.folder.empty()) continue;
    const std::string label = ProjectLabel(r, pr.name);
    if (Read_Data(area.RowFolder(r, false), cur) == PrintIniStatus::Invalid) {
      Dialogs().Show({DialogKind::Error, label + "の\r\r" + kPrintIniFile + " が正しくありません。\r\r", "",
                      DialogButtons::Ok, true});
      return finish(RunOutcome::Refused);
    }
    cur.ProjectLabel = label;
    // An empty label in prev means that no earlier project has been read. Each project is compared
    // with the one before it, so the label must be set before prev takes its copy.
    if (!prev.ProjectLabel.empty() && !Data_Check(prev, cur)) return finish(RunOutcome::Refused);
    prev = cur;
  }

  // Second pass: the name tables.
  progress->SetTexts("物 件 の デ ー タ を 集 計 中 で す", kWaitText);
  // The rows whose names went in; the third pass takes only these, so names and amounts come from
  // the same projects.
  std::vector<int> merged;
  std::string prevUnitLabel;
  bool prevKg = false;
  for (int r = 1; r <= kProjectRows; ++r) {
    step(1);
    const ProjectRow& pr = row(r);
    if (!Used(pr)) continue;
    const std::string folder = area.RowFolder(r, false);
    // A project without a name table does not stop the run; it is left out of both merging passes.
    if (!files::FileExists(files::Join(folder, kNameTableFile))) continue;
    std::string error;
    auto table = ReadWorkTable(files::Join(folder, kNameTableFile), NameTableFields(), &error);
    const std::string label = ProjectLabel(r, pr.name);
    if (!table) {
      ShowTableError(TableErrorText(label, kNameTableFile, error));
      return finish(RunOutcome::TableError);
    }
    const WorkRecord rec = NameRecord1(*table);
    const bool kg = UnitIsKg(rec.Text(wf::UnitKind));
    // The unit is either kg or not, so comparing neighbours is enough to show that all projects
    // agree. The test comes before the merge, which would otherwise mix the two units.
    if (!prevUnitLabel.empty() && kg != prevKg) {
      Dialogs().Show({DialogKind::Error, UnitMismatchText(prevUnitLabel, label), "", DialogButtons::Ok, false});
      return finish(RunOutcome::Refused);
    }
    prevUnitLabel = label;
    prevKg = kg;
    Name_DataSyukei(t.merged.name, rec);
    merged.push_back(r);
  }
  // The sort has to stand between the two merging passes. It moves names, weights and loss rates
  // but no level amounts, so sorting after the amounts are placed would leave them under the wrong
  // names.
  Name_Data_Sort(t.merged.name);
  step(n);

  // Third pass: the level totals.
  for (int r = 1; r <= kProjectRows; ++r) {
    step(1);
    if (std::find(merged.begin(), merged.end(), r) == merged.end()) continue;
    const ProjectRow& pr = row(r);
    const std::string folder = area.RowFolder(r, false);
    const std::string label = ProjectLabel(r, pr.name);
    std::string error;
    // The project's own name table is read again because its slot numbers differ from the merged
    // ones; the names link the two.
    auto names = ReadWorkTable(files::Join(folder, kNameTableFile), NameTableFields(), &error);
    if (!names) {
      ShowTableError(TableErrorText(label, kNameTableFile, error));
      return finish(RunOutcome::TableError);
    }
    auto levels = ReadWorkTable(files::Join(folder, kLevelTableFile), LevelTableFields(), &error);
    if (!levels) {
      ShowTableError(TableErrorText(label, kLevelTableFile, error));
      return finish(RunOutcome::TableError);
    }
    // A merged amount over the limit surfaces here as an exception, and the message names the
    // table and field it carries along with this project.
    try {
      Lvl2_DataSyukei(t.merged, NameRecord1(*names), *levels, input.miscNames);
    } catch (const DamagedData& e) {
      ShowTableError(TableErrorText(label, e.File(), e.Detail()));
      return finish(RunOutcome::TableError);
    }
  }

  // Printing.
  progress->SetTexts("物 件 の デ ー タ を 印 刷 中 で す", kWaitText);
  gauge = 5 * n - 10;
  progress->SetProgress(gauge);
  Print_NameMove(input.rows, t.list);
  Print_DataMove(t.merged, t.data);
  // With an empty print function the run still fills the trace and ends as Printed.
  if (print) {
    try {
      print(t.list, t.data);
    } catch (const std::exception& e) {
      outcome = RunOutcome::PrintFailed;
      // The window closes before the error dialog opens, which is why the last gauge update below
      // tests for it; the second reset in finish does nothing then.
      progress.reset();
      Dialogs().Error(std::string("印刷できませんでした。\r\r") + e.what());
    }
  }
  if (progress) progress->SetProgress(5 * n);
  return finish(outcome);
}

}  // namespace mirn
