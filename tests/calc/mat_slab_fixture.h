#pragma once
// A calculation run on floor 1 of a project shaped like the multi-floor
// sample, stopped at the start of the mat-slab pass, with helpers that build
// plans, girders and mat slabs in memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "calc/calc_loaders.h"
#include "calc_test_support.h"
#include "members/mat_slab_geometry.h"
#include "support/test_support.h"

namespace mirn::test {

using namespace mirn::calc;
using namespace mirn::members;
using excavation::TPlanLineRec;
using excavation::TPlanPointRec;
using excavation::TSlabPlanRec;

constexpr float kTol = 1e-4f;
// Face points are turned about the line's midpoint through single-precision
// turn fractions: a tenth of a millimetre at 9 m.
constexpr float kTurnTol = 1e-3f;
constexpr float kNone = 9999.0f;
constexpr double kPiD = 3.14159265358979323846;

inline TGirderSecRec Girder(const std::string& name, float width, float depth, float top, float row = 0) {
  TGirderSecRec g;
  g.SetName(name);
  g.Set<float, TGirderSecRec::kWidthB>(width);
  g.Set<float, TGirderSecRec::kDepthB>(depth);
  g.Set<float, TGirderSecRec::kTopLevel>(top);
  g.Set<float, TGirderSecRec::kBlindingThick>(row);
  return g;
}

class MatSlabFixture : public ::testing::Test {
 protected:
  // The project of the suite: a fixture-writer command writing a folder
  // shaped like the multi-floor sample.
  static void MakeProject(const char* command) {
    dir_ = new test::TempDir;
    test::RunFixtureWriter({command, dir_->path() + "/multi"});
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override { Load(); }

  CalcRun& Load() {
    inputs_ = test::InputsOf(*dir_ / "multi", 1);
    return Restart();
  }
  // A new run on the inputs as they stand.
  CalcRun& Restart() {
    run_ = std::make_unique<CalcRun>(inputs_, host_);
    LoadSpecTables(*run_);
    LoadCalcSectionLists(*run_);
    LoadPlanData(*run_);
    LoadComplexData(*run_);
    run_->StartPass(5);
    return *run_;
  }
  MemberScalars& W() { return run_->Work.s; }
  FloorPlanData& Plan() { return run_->Store.Plan(1); }

  // An empty plan on floor 1 and girder sections of its own.
  void NewPlan(std::vector<TGirderSecRec> girders = {}, std::vector<std::string> strips = {}) {
    auto& p = Plan();
    p.PlanPointList.clear();
    p.PlanLineList.clear();
    p.SegmentCount.clear();
    p.LineCount = 0;
    p.MatSlabPlanList.clear();
    p.MatSlabCount = 0;
    p.ExtraConcreteList.clear();
    auto& lists = run_->Store.Sections;
    lists.GirderLists[1] = std::move(girders);
    lists.NunoLists[1].clear();
    for (std::size_t i = 0; i < lists.GirderLists[1].size(); ++i) {
      lists.NunoLists[1].push_back(TNunoNameRec::Of(i < strips.size() ? strips[i] : "なし"));
    }
  }
  int Point(float x, float y) {
    TPlanPointRec r;
    r.SetX(x);
    r.SetY(y);
    Plan().PlanPointList.push_back(r);
    return static_cast<int>(Plan().PlanPointList.size()) - 1;
  }
  struct Seg {
    int from, to;
    std::string girder;
    float level1 = kNone, level2 = kNone;
    int align = 3;
    float ofs = 0;
  };
  // A straight plan line of one or more segments; returns its line number.
  int Line(std::vector<Seg> segs) {
    for (const auto& s : segs) {
      TPlanLineRec r;
      r.SetKind(0);
      r.SetFromPoint(s.from);
      r.SetToPoint(s.to);
      r.SetGirderName(s.girder);
      r.SetBottomLevel1(s.level1);
      r.SetBottomLevel2(s.level2);
      r.SetGirderAlign(s.align);
      r.SetGirderOfs(s.ofs);
      Plan().PlanLineList.push_back(r);
    }
    Plan().SegmentCount.push_back(static_cast<std::int32_t>(segs.size()));
    return Plan().LineCount++;
  }
  int Line(int from, int to, const std::string& girder = "", float l1 = kNone, float l2 = kNone) {
    return Line({Seg{from, to, girder, l1, l2}});
  }
  // A counterclockwise arc line from `from` to `to` about (cx, cy).
  int Arc(int from, int to, float cx, float cy, float r, const std::string& girder = "") {
    TPlanLineRec l;
    l.SetKind(2);
    l.SetArcFrom(from);
    l.SetArcTo(to);
    l.SetArcCX(cx);
    l.SetArcCY(cy);
    l.SetArcR(r);
    l.SetGirderName(girder);
    l.SetBottomLevel1(kNone);
    l.SetBottomLevel2(kNone);
    l.SetGirderAlign(3);
    Plan().PlanLineList.push_back(l);
    Plan().SegmentCount.push_back(1);
    return Plan().LineCount++;
  }
  // A mat slab over the vertices along the member lines (line, position);
  // it becomes the mat slab in hand.
  TSlabPlanRec& Slab(std::vector<int> vertices, std::vector<std::pair<int, int>> lines, float level = 0,
                     float thick = 0.5f) {
    TSlabPlanRec r;
    r.SetName("MS9");
    for (int j = 0; j < 20; ++j) {
      r.SetVertex(j, j < static_cast<int>(vertices.size()) ? vertices[static_cast<std::size_t>(j)] : 9999);
      const bool used = j < static_cast<int>(lines.size());
      r.SetLineRow(j, used ? lines[static_cast<std::size_t>(j)].first : 9999);
      r.SetLinePos(j, used ? lines[static_cast<std::size_t>(j)].second : 9999);
    }
    r.SetLevelOffset(level);
    r.SetSlabKind(17);
    Plan().MatSlabPlanList.push_back(r);
    Plan().MatSlabCount = static_cast<std::int32_t>(Plan().MatSlabPlanList.size());
    BeginMatSlabMember(*run_, Plan().MatSlabCount - 1);
    W().SlabThick = thick;
    return Plan().MatSlabPlanList.back();
  }
  // A polygon of free (nameless) edges drawn along the walk.
  void Polygon(const std::vector<std::pair<float, float>>& pts, float level = 0) {
    NewPlan();
    std::vector<int> v;
    for (auto [x, y] : pts) v.push_back(Point(x, y));
    std::vector<std::pair<int, int>> lines;
    for (std::size_t i = 0; i < v.size(); ++i) lines.push_back({Line(v[i], v[(i + 1) % v.size()]), 0});
    Slab(v, lines, level);
  }
  void Spans() {
    BuildMatSlabOutline(*run_);
    ComputeMatSlabSpans(*run_);
  }
  // A footing section of the deduction: w x d, height h, bottom, lower-item row.
  void FootingSection(const std::string& name, float w, float d, float h, float bottom, float row = 1,
                      std::int32_t shape = 1) {
    TFootingSecRec s;
    s.SetName(name);
    s.Set<std::int32_t, TFootingSecRec::kShape>(shape);
    s.Set<float, TFootingSecRec::kSizeX>(w);
    s.Set<float, TFootingSecRec::kSizeY>(d);
    s.Set<float, TFootingSecRec::kH1>(h);
    s.Set<float, TFootingSecRec::kH3>(bottom);
    s.Set<float, TFootingSecRec::kBlindingThick>(row);
    run_->Store.Sections.FootingList.push_back(s);
  }
  // A footing placed at (x, y) with its bottom level (9999: the section's).
  int Footing(const std::string& name, float x, float y, float bottom = kNone) {
    const int i = Point(x, y);
    auto& p = Plan().PlanPointList[static_cast<std::size_t>(i)];
    p.SetName(name);
    p.SetBottomLevel(bottom);
    p.SetGroundLevel(kNone);
    p.SetAlignX(3);
    p.SetAlignY(3);
    return i;
  }
  TExtraConcreteRec Piece(int line, int first, int count, float topA, float topB, float length, TFloatPoint a,
                          TFloatPoint b, float step, float width, int type, int side) {
    TExtraConcreteRec r;
    r.SetAt<std::int32_t>(TExtraConcreteRec::kLine, line);
    r.SetAt<std::int32_t>(TExtraConcreteRec::kFirstSegment, first);
    r.SetAt<std::int32_t>(TExtraConcreteRec::kSegmentCount, count);
    r.SetAt<float>(TExtraConcreteRec::kTopA, topA);
    r.SetAt<float>(TExtraConcreteRec::kTopB, topB);
    r.SetAt<float>(TExtraConcreteRec::kLength, length);
    r.SetAt<float>(TExtraConcreteRec::kEndAX, a.X);
    r.SetAt<float>(TExtraConcreteRec::kEndAY, a.Y);
    r.SetAt<float>(TExtraConcreteRec::kEndBX, b.X);
    r.SetAt<float>(TExtraConcreteRec::kEndBY, b.Y);
    r.SetAt<float>(TExtraConcreteRec::kAddedHeight, step);
    r.SetAt<float>(TExtraConcreteRec::kAddedWidth, width);
    r.SetAt<std::int32_t>(TExtraConcreteRec::kPositionCode, type);
    r.SetAt<std::int32_t>(TExtraConcreteRec::kSide, side);
    r.SetAt<std::uint8_t>(TExtraConcreteRec::kInUse, 1);
    return r;
  }

  inline static test::TempDir* dir_ = nullptr;
  CalcInputs inputs_;
  CalcHost host_;
  std::unique_ptr<CalcRun> run_;
};

}  // namespace mirn::test
