/*
 * Copies a named fixture folder into a temporary directory, reads the project header there, builds
 * the floor names from it and opens a totals model on that state. Open must come before M(), which
 * dereferences a model that is null until then. A later Open replaces the model but keeps the
 * directory and the output settings other than the building area.
 */
#pragma once
// A totals model opened on a copy of one of the output fixture folders.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/floor_table.h"
#include "core/project_header.h"
#include "platform/files.h"
#include "support/scoped_dialogs.h"
#include "support/test_support.h"
#include "totals/totals_output.h"
#include "totals_fixtures.h"

namespace mirn::test {

class TotalsOutputTest : public ::testing::Test {
 protected:
  void Open(const std::string& fixture) {
    std::string from = TotalsOutputFixtures() + "/" + fixture;
    for (const auto& e : files::ListFiles(from)) files::CopyFile(from + "/" + e.name, dir_ / e.name);
    state_.WorkPath = dir_.path() + "/";
    state_.SharedPath = "";
    ASSERT_TRUE(ReadProjectHeaderFile(dir_ / "Bukken.mrn", state_.ProjectHeader));
    const auto& h = state_.ProjectHeader;
    ASSERT_TRUE(BuildFloorNames(state_.FloorNames, state_.FloorCount, h.Basements(), h.Floors(), h.Penthouses()));
    model_ = std::make_unique<totals::TotalsModel>(state_);
    model_->Open();
    settings_.BuildingArea = model_->BuildingAreaText();
  }
  totals::TotalsModel& M() { return *model_; }
  std::string File(const std::string& name) const { return dir_ / name; }
  std::string FileText(const std::string& name) const {
    Bytes b = ReadBytes(dir_ / name);
    return FromCp932(std::string(b.begin(), b.end()));
  }

  // Members are destroyed last to first, so model_ goes before the state_ it was built on and the
  // dir_ holding its files.
  TempDir dir_;
  ScopedDialogs dialogs_;
  ProgramState state_;
  std::unique_ptr<totals::TotalsModel> model_;
  totals::OutputSettings settings_;
};

}  // namespace mirn::test
