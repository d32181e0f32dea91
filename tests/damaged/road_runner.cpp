// Runs the main road on one project folder and reports on standard output:
// "opened", "plan", "totals" with 0 or 1, one "escaped:" line per exception
// that left a handler and one "dialog:" line per dialog shown (control
// characters as \r and \n). Used by the mutation run, one process a case.
#include <QApplication>
#include <cstdio>
#include <string>

#include "damaged/main_road.h"
#include "platform/scripted_dialogs.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <project folder> <program folder>\n", argv[0]);
    return 2;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("MirnKT3XC");
  const mirn::test::RoadResult r = mirn::test::RunMainRoad(argv[1], argv[2]);
  std::printf("opened %d\nplan %d\ntotals %d\n", r.opened, r.planShown, r.totalsShown);
  for (const auto& e : r.escaped) std::printf("escaped: %s\n", mirn::EscapeLineBreaks(e).c_str());
  for (const auto& d : r.dialogs) std::printf("dialog: %s\n", mirn::EscapeLineBreaks(d.text).c_str());
  std::printf("end\n");
  return 0;
}
