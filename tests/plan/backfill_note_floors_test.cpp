// The backfill note of B1F/1G over a tied 基礎 whose dug ground came up in
// pieces: every square metre handed up and every body frame in it once,
// each line pairing dug ground with the body standing on it, the lines
// adding up to the ground's area times the depth less the body's; ERefill's
// volumes add up to the note's and its body figures stay one record a body
// frame, so that 集計's body term is the body's. A basement that fits one
// frame keeps its note and ERefill as they always were.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "excavation/backfill_lines.h"
#include "excavation/excavation_files.h"
#include "ground_floor_steps.h"
#include "plan/plan_repaint.h"
#include "plan_window_rig.h"
#include "platform/files.h"
#include "stored_frames.h"
#include "support/test_support.h"

namespace mirn::backfill_note_floors {
namespace {

namespace oracle = excavation::oracle;
namespace bg = excavation::oracle::bg;
using excavation::TExcaElementRec;
using frame_pieces_floors::ExpectWithinDug;
using frame_pieces_floors::GroundOf;
using frame_pieces_floors::Live;
using frame_pieces_floors::TableOf;
using outline_shape_floors::Held;

// B1F/1G stands at -4.0 m, the frames from below at GL 0.
constexpr double kDepth = -4.0;

struct NoteLine {
  double a, d, b, v;
};

std::vector<NoteLine> Parsed(const std::vector<std::string>& note) {
  std::vector<NoteLine> out;
  for (const std::string& line : note) {
    NoteLine l{};
    double d2 = 0;
    EXPECT_EQ(std::sscanf(line.c_str(), " (%lfm2 x %lfm) - (%lfm2 x %lfm) = %lfm3", &l.a, &l.d, &l.b, &d2, &l.v), 5)
        << line;
    EXPECT_EQ(l.d, d2) << line;
    out.push_back(l);
  }
  return out;
}

std::vector<excavation::RefillEntry> Refill(const std::string& work) {
  const auto data = files::ReadFile(work + "/ERefill2.mrn");
  EXPECT_TRUE(data);
  return data ? excavation::DecodeRefillFile(*data, excavation::kMaxFrames) : std::vector<excavation::RefillEntry>{};
}

struct Floor {
  const char* project;
  double farOut;  // the largest coordinate of the plan
  double body;    // B1F/1G's body, m2, by hand
};

// B1F/1G computed over 基礎: the note, its lines against the frames, and
// ERefill2 after a floor visit; the lines in `got`.
void ExpectNoteOverPieces(WindowRig& w, TFsz& f, const Floor& c, std::vector<excavation::BackfillLine>* got = nullptr) {
  const double held = Held(c.farOut);
  ASSERT_NO_FATAL_FAILURE(Compute(f));
  ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
  ASSERT_NO_FATAL_FAILURE(Compute(f));
  auto& g = f.Session().store->exca;
  const auto below = Live(g, excavation::kPartBelow);
  const auto body = TableOf(g.bodyframe, g.BodyFrameCount);
  EXPECT_GT(below.size(), 1u) << "the dug ground handed up in pieces";
  // The ground handed up, by the polygon library.
  const double ground = bg::area(GroundOf(below));
  double belowArea = 0, bodyArea = 0;
  for (const auto& e : below) belowArea += e.areattl();
  for (const auto& b : body) bodyArea += b.areattl();
  EXPECT_NEAR(belowArea, ground, 0.01 + 1000 * held);
  EXPECT_NEAR(bodyArea, c.body, 0.002 + 1000 * held);

  const auto lines = excavation::BackfillLinesOf(g);
  if (got) *got = lines;
  const auto note = Note(f);
  EXPECT_EQ(note.size(), lines.size());
  const auto parsed = Parsed(note);
  // Every frame from below and every body frame in one line.
  std::vector<int> belowSeen(below.size()), bodySeen(body.size());
  double a = 0, b = 0, v = 0;
  for (std::size_t k = 0; k < lines.size() && k < note.size(); ++k) {
    const auto& l = lines[k];
    EXPECT_EQ(note[k], plan::BackfillText(l.area, l.bodyArea, l.depth));
    EXPECT_EQ(parsed[k].d, kDepth) << note[k];
    a += parsed[k].a;
    b += parsed[k].b;
    v += parsed[k].v;
    std::vector<TExcaElementRec> under, standing;
    for (const int i : l.below) ++belowSeen.at(static_cast<std::size_t>(i)), under.push_back(below.at(static_cast<std::size_t>(i)));
    for (const int j : l.bodies) ++bodySeen.at(static_cast<std::size_t>(j)), standing.push_back(body.at(static_cast<std::size_t>(j)));
    // The line's body stands on the line's own dug ground.
    if (!standing.empty()) ExpectWithinDug(GroundOf(standing), GroundOf(under), held);
  }
  EXPECT_EQ(belowSeen, std::vector<int>(below.size(), 1));
  EXPECT_EQ(bodySeen, std::vector<int>(body.size(), 1));
  // Each figure of a line held to 0.005.
  const double shown = 0.005 * static_cast<double>(note.size());
  EXPECT_NEAR(a, ground, shown + 0.01 + 1000 * held);
  EXPECT_NEAR(b, c.body, shown + 0.002 + 1000 * held);
  EXPECT_NEAR(v, (ground - c.body) * kDepth, 4 * shown + 0.05 + 4 * 2000 * held);

  // ERefill2: a record a body frame with its area and depth; the volumes
  // below add up to the note's.
  ASSERT_NO_FATAL_FAILURE(GoToFloor(f, 1));
  const auto refill = Refill(w.Work());
  EXPECT_EQ(refill.size(), body.size());
  double volume = 0, term = 0;
  for (std::size_t i = 0; i < refill.size() && i < body.size(); ++i) {
    EXPECT_EQ(refill[i].bodyAreaBelow, body[i].areattl());
    EXPECT_EQ(refill[i].depthBelow, body[i].Cdepth());
    volume += refill[i].excaVolBelow;
    term += double(refill[i].bodyAreaBelow) * refill[i].depthBelow;
  }
  EXPECT_NEAR(volume, ground * kDepth, 4 * (0.01 + 1000 * held));
  EXPECT_NEAR(term, c.body * kDepth, 4 * (0.002 + 1000 * held));
  ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
  EXPECT_EQ(Note(f), note) << "after a floor visit";
}

// 6 x 6 points at 5.5 m. B1F/1G with columns C1 0.8 m square and girders
// G1 0.4 m wide on the outer lines only: one ring of 20 x 0.64 + 20 spans x
// (5.5 - 0.8) x 0.4 = 12.8 + 37.6 = 50.4 m2 standing on every piece of the
// ground: one line, (ground - 50.4) x -4.0.
TEST(BackfillNoteFloors, ARingOnEveryPieceIsOneLineOfAllTheGround) {
  const std::string root = test::WrittenFixtures("backfill-note-tied");
  for (const Floor& c : {Floor{"ring6-0", 30, 50.4}, Floor{"ring6-30", 5030, 50.4}}) {
    SCOPED_TRACE(c.project);
    WindowRig w(WrittenProject{root + "/" + c.project});
    WithPlanWindow(w, [&](TFsz& f) {
      std::vector<excavation::BackfillLine> lines;
      ASSERT_NO_FATAL_FAILURE(ExpectNoteOverPieces(w, f, c, &lines));
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0].bodies.size(), 1u);
    });
    // Opened again: the note as the floor was saved.
    WithPlanWindow(w, [&](TFsz& f) {
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, kGroundFloor));
      EXPECT_EQ(Note(f).size(), 1u);
    });
  }
}

// The same 基礎 under columns C1 at all 36 points and girders G1 on every
// line: 36 x 0.64 + 60 spans x 4.7 x 0.4 = 23.04 + 112.8 = 135.84 m2, its
// courts left out; each line's body on its own ground.
TEST(BackfillNoteFloors, BodyInPiecesStandsEachOnItsOwnGround) {
  const std::string root = test::WrittenFixtures("backfill-note-tied");
  for (const Floor& c : {Floor{"tied6-0", 30, 135.84}, Floor{"tied6-30", 5030, 135.84}}) {
    SCOPED_TRACE(c.project);
    WindowRig w(WrittenProject{root + "/" + c.project});
    WithPlanWindow(w, [&](TFsz& f) { ASSERT_NO_FATAL_FAILURE(ExpectNoteOverPieces(w, f, c)); });
  }
}

// 18 x 18 points (about 1,000 elements on 基礎): dozens of frames from below
// and of body frames; the body 1,371.84 m2 (worked in the frame-piece
// tests).
TEST(BackfillNoteFloors, TiedBasementOfAThousandElementsAddsUpAgainstThePolygonLibrary) {
  const Floor c{"tied18-0", 100, 1371.84};
  WindowRig w(WrittenProject{test::WrittenFixtures("frame-pieces-tied") + "/" + c.project});
  WithPlanWindow(w, [&](TFsz& f) { ASSERT_NO_FATAL_FAILURE(ExpectNoteOverPieces(w, f, c)); });
}

// A basement whose ground fits one frame: one frame from below, one body
// frame, the note and ERefill2 as they always were: (A m2 x D) - (B m2 x
// D), A x D stored beside B and D. The tied basement of 4 x 4 points
// (body 55.36 m2) and the sample (body 80.69 m2, worked in the すき取
// tests).
TEST(BackfillNoteFloors, OneFrameUnderOneBodyFrameIsAsItWas) {
  auto expectAsItWas = [](WindowRig& w, double body) {
    WithPlanWindow(w, [&](TFsz& f) {
      ASSERT_NO_FATAL_FAILURE(ComputeGroundFloor(f));
      const auto& g = f.Session().store->exca;
      const auto below = Live(g, excavation::kPartBelow);
      ASSERT_EQ(below.size(), 1u);
      ASSERT_EQ(g.BodyFrameCount, 1);
      const auto& b = g.bodyframe[0];
      EXPECT_NEAR(b.areattl(), body, 0.002);
      const float A = below[0].areattl(), B = b.areattl(), D = b.Cdepth();
      EXPECT_EQ(Note(f), std::vector<std::string>{plan::BackfillText(A, B, D)});
      ASSERT_NO_FATAL_FAILURE(GoToFloor(f, 1));
      const excavation::RefillEntry entry{A * D, B, D, b};
      const auto data = files::ReadFile(w.Work() + "/ERefill2.mrn");
      ASSERT_TRUE(data);
      EXPECT_EQ(*data, excavation::EncodeRefillFile(std::span<const excavation::RefillEntry>(&entry, 1)));
    });
  };
  {
    SCOPED_TRACE("tied4-0");
    WindowRig w(WrittenProject{test::WrittenFixtures("frame-pieces-tied") + "/tied4-0"});
    expectAsItWas(w, 55.36);
  }
  {
    SCOPED_TRACE("sample");
    WindowRig w;
    expectAsItWas(w, 80.69);
  }
}

}  // namespace
}  // namespace mirn::backfill_note_floors
