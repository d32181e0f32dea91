#pragma once
// A program state for the section-list store: five floors (基礎, 1F..4F), no
// basements, the built-in input defaults, dialogs answered from a script.
#include <gtest/gtest.h>

#include <memory>

#include "core/number_format.h"
#include "core/program_state.h"
#include "lists/list_menu_state.h"
#include "specs/input_defaults.h"
#include "support/scoped_dialogs.h"

namespace mirn::test {

// A size as the grids show it, right-aligned in ten columns.
inline std::string Pad(const char* s) { return PadLeft(s, 10); }

class SectionModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    Program().FloorCount = 5;
    Program().CurrentFloor = 1;
    const char* names[] = {"", "基礎", "1F", "2F", "3F", "4F"};
    for (int f = 0; f <= 5; ++f) Program().FloorNames[f] = names[f];
    InputDefaults() = TInputDefaultsRec();
    SetBuiltInInputDefaults(InputDefaults());
    store = std::make_unique<ListMenuState>();
  }
  void SetBasements(int n) {
    Program().ProjectHeader.Set<std::int32_t, TProjectHeaderRec::kBasements>(n);
  }
  // The store on a kind, at a position.
  ListMenuState& On(int kind, int index = 0) {
    store->ListKind = kind;
    store->RecordIndex = index;
    store->SetListGridSizes();
    return *store;
  }
  template <typename R>
  static R Named(const std::string& name) {
    R r;
    r.SetName(name);
    return r;
  }

  ScopedDialogs dialogs;
  std::unique_ptr<ListMenuState> store;
};

}  // namespace mirn::test
