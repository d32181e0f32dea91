#pragma once
// Fixtures of the formula sheet tests: the fixture writer runs once per test
// program ("opt-fixtures"); each test copies the folder it needs.
#include <optional>
#include <string>

#include "core/program_state.h"
#include "formulaitems/opt_sheet.h"
#include "platform/files.h"
#include "platform/scripted_dialogs.h"
#include "specs/input_defaults.h"
#include "support/test_support.h"

namespace mirn::test {

inline const std::string& OptFixtureRoot() { return WrittenFixtures("opt-fixtures"); }

// Copies the files of fixture folder `sub` into `to`.
inline void CopyOptFixture(const std::string& sub, const std::string& to) {
  CopyFiles(files::Join(OptFixtureRoot(), sub), to);
}

// Program-wide state the sheet reads: five floors, bar names D10..D32 at
// 1..8 (D13 at 2, D19 at 4), the default misc names.
inline void SetUpOptProgram() {
  ResetProgramState();
  ProgramState& st = Program();
  BuildFloorNames(st.FloorNames, st.FloorCount, 0, 3, 1);
  TInputDefaultsRec& d = InputDefaults();
  d = TInputDefaultsRec();
  const char* names[] = {"D10", "D13", "D16", "D19", "D22", "D25", "D29", "D32"};
  for (int i = 0; i < 8; ++i) d.SetRebarName(i + 1, names[i]);
  d.SetRebarName(0, "   ");
  for (int k = 0; k < 5; ++k) d.SetFormworkName(k, "型枠" + std::to_string(k + 1));
}

// An expected error dialog, with its text when given.
inline DialogExpectation ErrorDialog(std::optional<std::string> text = std::nullopt) {
  DialogExpectation e;
  e.text = std::move(text);
  e.kind = DialogKind::Error;
  return e;
}

// The question before the first write of a file read damaged, answered.
inline DialogExpectation DamagedQuestion(DialogResult answer, const std::string& file) {
  DialogExpectation e;
  e.answer = answer;
  e.text = DamagedSaveQuestion(file);
  e.buttons = DialogButtons::YesNo;
  return e;
}

}  // namespace mirn::test
