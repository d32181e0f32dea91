#pragma once
// A project folder opened as the main window opens it, with its own empty
// program folder "prog" inside.
#include <gtest/gtest.h>

#include <string>

#include "app/project_data.h"
#include "platform/files.h"

namespace mirn::test {

inline ProgramState OpenedProject(const std::string& dir) {
  ProgramState s;
  s.WorkDir = dir;
  s.WorkPath = dir + "/";
  s.ProgDir = dir + "/prog";
  s.SharedPath = s.ProgDir + "/";
  files::CreateFolder(s.ProgDir);
  TInputDefaultsRec defaults;
  EXPECT_EQ(Data_Read(s, defaults), DataReadResult::Loaded);
  return s;
}

}  // namespace mirn::test
