#pragma once
// The multi-floor sample with its excavation computed by the plan engine,
// and what the plan and the calculation wrote for each earthwork floor, read
// back from their files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "calc/calc_records.h"
#include "calc/result_files.h"
#include "core/program_state.h"
#include "excavation/excavation_files.h"
#include "plan/plan_session.h"
#include "platform/files.h"

namespace mirn::test {

constexpr int kSampleEarthworkFloors = 2;  // 基礎 and B1F/1G

// Computes the excavation of both earthwork floors of the opened project,
// every kind ticked for the second floor as in the window.
inline void ComputeSampleExcavation(ProgramState& state) {
  plan::PlanSession s(state, nullptr);
  ASSERT_TRUE(s.Open({}));
  ASSERT_TRUE(s.Calculate(false).done);
  s.ChangeFloor(2);
  s.store->exca.YoboriTargets.fill(1);
  ASSERT_TRUE(s.Calculate(false).done);
  s.Close();
}

// What one floor's plan files hold.
struct PlanFloor {
  float excaTotal = 0;  // read from its byte offset, not through the codec
  std::vector<excavation::TExcaElementRec> elements;
};

inline PlanFloor ReadPlanFloor(const std::string& work, int floor) {
  PlanFloor out;
  const auto bytes = files::ReadFile(work + excavation::FloorFileName("EEExca", floor));
  if (!bytes || bytes->size() < excavation::eexca_layout::kElements) {
    ADD_FAILURE() << "no excavation file of floor " << floor;
    return out;
  }
  std::memcpy(&out.excaTotal, bytes->data() + excavation::eexca_layout::kExcaTotal, 4);
  out.elements = excavation::DecodeExcaFile(*bytes, excavation::ExcaFileExtent::Elements).elements;
  return out;
}

// The calculation's surplus-soil lines of a floor: every 1201 line of the
// result files the run wrote, summed.
inline double SurplusLinesOf(const std::string& work, int floor) {
  double sum = 0;
  for (const auto& name : calc::RunResultFileNames(floor)) {
    const auto bytes = files::ReadFile(work + name);
    if (!bytes) continue;
    for (const auto& line : calc::DecodeCounted<calc::TCalcLineRec>(*bytes, name).records) {
      if (line.LineType() == calc::line_type::kSurplusSoil && !line.Value().empty()) sum += std::stod(line.Value());
    }
  }
  return sum;
}

}  // namespace mirn::test
