#pragma once
// The main road of a working day, driven through the real windows headless:
// open a project folder with ファイル / 開く, "Earth Work" on every floor
// (根伐計算 on the earthwork floors not yet computed), close the plan window,
// "集計／補正／印刷" with its first gathering or saved rows, the reload
// "最新の土工事結果を呼び込む" (a calculation run per floor), close the
// totals and, when asked for, 上書保存 (the compressed form for a project
// kept in "MirnData.Lzh"). Every dialog is answered as a careful user
// answers it and kept.
// Used by the damaged-file tests and by the program of the mutation run, so
// it reports through its result and never through test assertions.
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "support/quiet_views.h"

namespace mirn::test {

// Answers every dialog: messages with OK, the reload question with OK, the
// questions that would write over files read as damaged and the share
// question with No, the close question after a failed write with Yes;
// anything else as the dialog's close box answers it. Choosers are
// cancelled.
class RoadDialogs : public test::ChoosersCancelled {
 public:
  DialogResult Show(const DialogRequest& request) override;

  std::vector<DialogRequest> shown;
};

struct RoadResult {
  bool opened = false;         // the project loaded (the main panel shown)
  bool planShown = false;      // the plan window stayed open after its show
  int floorsVisited = 0;       // floors the plan window showed
  bool totalsShown = false;    // the totals window was shown
  int saveResult = 0;          // FileResult of the save (1 done); 0 without one
  std::vector<std::string> escaped;  // exceptions that left a handler
  std::vector<DialogRequest> dialogs;

  // Every dialog text, one after the other.
  std::string Texts() const;
  bool Shows(const std::string& part) const { return Texts().find(part) != std::string::npos; }
};

// Runs the road on `project` (a project folder of loose files or of its
// archive) with the program folder `prog`, saving at its end when `save`;
// settings go to `prog`. The working folder is left
// in place (the main window is not closed).
RoadResult RunMainRoad(const std::string& project, const std::string& prog, bool save = false);

}  // namespace mirn::test
