#pragma once
// Installs a ScriptedDialogs for the current scope: an unexpected or
// mismatched dialog becomes a test failure (ADD_FAILURE), answers left
// unused at scope end fail too, and the default (refusing) service comes
// back.
//
//   mirn::test::ScopedDialogs dialogs;
//   dialogs->Expect(mirn::DialogResult::Yes, "現在のデータを保存しますか。\r\r");
//   RunCommand();
//   EXPECT_EQ(dialogs->BeepCount(), 1);
#include <gtest/gtest.h>

#include "platform/scripted_dialogs.h"

namespace mirn::test {

class ScopedDialogs {
 public:
  ScopedDialogs()
      : dialogs_([](const std::string& message) { ADD_FAILURE() << message; }) {
    SetDialogService(&dialogs_);
  }
  ~ScopedDialogs() {
    dialogs_.VerifyAllUsed();
    SetDialogService(nullptr);
  }
  ScopedDialogs(const ScopedDialogs&) = delete;
  ScopedDialogs& operator=(const ScopedDialogs&) = delete;

  ScriptedDialogs* operator->() { return &dialogs_; }
  ScriptedDialogs& operator*() { return dialogs_; }

 private:
  ScriptedDialogs dialogs_;
};

}  // namespace mirn::test
