#pragma once
// Floors opened by the plan's session for the outline tests: 枠長 leaving
// the floor's elements as they were, and the frames a floor hands up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "excavation/excavation_files.h"
#include "plan/plan_session.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/scripted_dialogs.h"
#include "support/opened_project.h"

namespace mirn::outline_shape_floors {

// The elements of the shown floor, to the byte.
inline std::vector<std::vector<std::uint8_t>> Elements(plan::PlanSession& s) {
  std::vector<std::vector<std::uint8_t>> out;
  for (const auto& e : s.store->exca.excavation) out.emplace_back(e.Raw().begin(), e.Raw().end());
  return out;
}

// 基礎 of the project computed: 枠長 three times, the elements unchanged
// by each; returns the length measured.
inline float FrameLengthsLeaveTheFloor(plan::PlanSession& s) {
  const auto before = Elements(s);
  float length = 0;
  for (int time = 0; time < 3; ++time) {
    SCOPED_TRACE("枠長 " + std::to_string(time + 1));
    length = s.TraceFrameLengths(nullptr);
    const auto after = Elements(s);
    EXPECT_EQ(after.size(), before.size());
    int moved = 0;
    for (std::size_t i = 0; i < std::min(after.size(), before.size()); ++i) moved += after[i] != before[i];
    EXPECT_EQ(moved, 0) << "elements changed by 枠長";
  }
  return length;
}

// Opens the project by the plan's session, its messages answered and kept.
struct Opened {
  ProgramState state;
  plan::PlanSession s;
  ScriptedDialogs told{[](const std::string&) {}};
  explicit Opened(const std::string& folder) : state(test::OpenedProject(folder)), s(state, nullptr) {
    SetDialogService(&told);
    EXPECT_TRUE(s.Open({}));
  }
  ~Opened() { SetDialogService(nullptr); }
  void Calculate() {
    s.store->exca.YoboriTargets.fill(1);
    s.store->exca.CurrentGL = 0;
    EXPECT_TRUE(s.Calculate(false).done);
  }
};

// Floor 1 of the project in `folder` computed and left for floor 2: the
// frames handed up, as stored.
struct Handed {
  int frames = 0;
  double area = 0;
};

inline Handed HandUp(const std::string& folder) {
  Handed h;
  Opened o(folder);
  o.Calculate();
  EXPECT_TRUE(o.s.ChangeFloor(2));
  const auto data = files::ReadFile(folder + "/EFrameBelow2.mrn");
  EXPECT_TRUE(data);
  if (!data) return h;
  for (const auto& f : excavation::DecodeElementFile(*data, excavation::kMaxFrames)) {
    ++h.frames;
    h.area += f.areattl();
  }
  return h;
}

}  // namespace mirn::outline_shape_floors
