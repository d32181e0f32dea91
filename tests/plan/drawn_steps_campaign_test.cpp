// Random scripts of steps with fixed seeds on five floors (the sample, the
// six footings, a mat pierced by deeper footings, a girder run between
// footings, a plan turned 30 degrees 2 km out): 追加, 総掘 垂直掘 / 法面掘,
// members' D調整 with both 余掘 choices and 削除, D調整 and 削除 of 追加 and
// 総掘, 元に戻す and reopenings, through the plan window. After every D調整
// or 削除 of a 追加 or 総掘 the floor equals the remaining steps drawn
// afresh. MIRN_REPLAY_SEQUENCES sets how many scripts each floor runs.
#include <cstdlib>
#include <random>

#include "drawn_steps.h"

namespace mirn::drawn_steps {
namespace {

struct Plan {
  const char* name;
  WrittenProject project;
  double degrees;  // the plan's own axes
};

// The frames a user can pick on the computed floor: each member frame and
// the rectangle round each two of them (in the plan's own axes), kept when
// every side has a stretch on a frame edge to click; and the members'
// middles to click for D調整.
struct Choices {
  std::vector<std::vector<Side>> frames;
  std::vector<std::pair<float, float>> members;
};

Choices ChoicesOn(TFsz& f, double degrees) {
  const double t = degrees * 3.141592653589793 / 180, c = std::cos(t), s = std::sin(t);
  const auto& list = f.Session().store->exca.excavation;
  // Whole metres from the first member keep the turned coordinates exact
  // enough far out.
  double ox = 0, oy = 0;
  for (const auto& e : list)
    if (e.CPart() >= 1 && e.CPart() <= 5 && e.ptnum() > 2) {
      ox = std::round(e.x(0)), oy = std::round(e.y(0));
      break;
    }
  const auto local = [&](double x, double y) {
    return std::pair<double, double>{(x - ox) * c + (y - oy) * s, -(x - ox) * s + (y - oy) * c};
  };
  const auto plan = [&](double u, double v) {
    return std::pair<float, float>{float(ox + u * c - v * s), float(oy + u * s + v * c)};
  };
  struct Rect {
    double u0, v0, u1, v1;
  };
  std::vector<Rect> rects;
  Choices out;
  for (const auto& e : list) {
    if (e.CPart() < 1 || e.CPart() > 5 || e.atri() == -1 || e.ptnum() != 4) continue;
    Rect r{1e9, 1e9, -1e9, -1e9};
    for (int i = 0; i < 4; ++i) {
      const auto [u, v] = local(e.x(i), e.y(i));
      r = {std::min(r.u0, u), std::min(r.v0, v), std::max(r.u1, u), std::max(r.v1, v)};
    }
    rects.push_back(r);
    out.members.push_back(plan((r.u0 + r.u1) / 2, (r.v0 + r.v1) / 2));
  }
  // The side from a to b (local) clicked on a frame edge along it, away
  // from every other edge, and cut 0.4 m past its corners.
  const auto sideOn = [&](double au, double av, double bu, double bv, Side& side) {
    const double du = bu - au, dv = bv - av, len = std::hypot(du, dv), ux = du / len, uy = dv / len;
    const auto from = plan(au - 0.4 * ux, av - 0.4 * uy), to = plan(bu + 0.4 * ux, bv + 0.4 * uy);
    for (const auto& e : list) {
      if (e.atri() == -1 || e.ptnum() <= 2) continue;
      for (int i = 0; i < e.ptnum(); ++i) {
        const auto [pu, pv] = local(e.x(i), e.y(i));
        const auto [qu, qv] = local(e.x((i + 1) % e.ptnum()), e.y((i + 1) % e.ptnum()));
        const double off1 = ((pu - au) * dv - (pv - av) * du) / len, off2 = ((qu - au) * dv - (qv - av) * du) / len;
        if (std::fabs(off1) > 1e-3 || std::fabs(off2) > 1e-3) continue;
        const double t1 = ((pu - au) * du + (pv - av) * dv) / len, t2 = ((qu - au) * du + (qv - av) * dv) / len;
        const double lo = std::max(std::min(t1, t2), 0.0), hi = std::min(std::max(t1, t2), len);
        for (const double k : {0.5, 0.3, 0.7, 0.15, 0.85}) {
          const double m = lo + (hi - lo) * k;
          const auto at = plan(au + ux * m, av + uy * m);
          side = {at.first, at.second, from.first, from.second, to.first, to.second};
          if (hi - lo > 0.6 && Pickable(f, side, 0.3)) return true;
        }
      }
    }
    return false;
  };
  const auto frame = [&](const Rect& r) {
    const double corners[5][2] = {{r.u0, r.v0}, {r.u1, r.v0}, {r.u1, r.v1}, {r.u0, r.v1}, {r.u0, r.v0}};
    std::vector<Side> sides(4);
    for (int k = 0; k < 4; ++k)
      if (!sideOn(corners[k][0], corners[k][1], corners[k + 1][0], corners[k + 1][1], sides[static_cast<std::size_t>(k)]))
        return;
    out.frames.push_back(sides);
  };
  for (std::size_t i = 0; i < rects.size(); ++i) {
    frame(rects[i]);
    for (std::size_t j = i + 1; j < rects.size(); ++j) {
      const Rect& a = rects[i];
      const Rect& b = rects[j];
      frame({std::min(a.u0, b.u0), std::min(a.v0, b.v0), std::max(a.u1, b.u1), std::max(a.v1, b.v1)});
    }
  }
  return out;
}

std::vector<Act> Script(std::mt19937& rng, const Choices& ch) {
  const char* depths[] = {"-1000", "-1500", "-2500", "-3500", "-4500", "-6000", "-7000", "-8000"};
  const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  const std::size_t n = 4 + pick(9);
  std::vector<Act> acts;
  std::vector<int> drawn;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t k = pick(100);
    if (k < 22 || drawn.empty()) {
      acts.push_back(Extra(ch.frames[pick(ch.frames.size())], depths[pick(8)]));
      drawn.push_back(static_cast<int>(acts.size()) - 1);
    } else if (k < 44) {
      acts.push_back(Pit(ch.frames[pick(ch.frames.size())], depths[pick(8)], static_cast<int>(pick(2))));
      drawn.push_back(static_cast<int>(acts.size()) - 1);
    } else if (k < 62) {
      const auto [x, y] = ch.members[pick(ch.members.size())];
      acts.push_back(Member(x, y, static_cast<int>(pick(3)), depths[pick(8)]));
    } else if (k < 80) {
      acts.push_back(EditDepth(drawn[pick(drawn.size())], depths[pick(8)]));
    } else if (k < 94) {
      acts.push_back(EditDelete(drawn[pick(drawn.size())]));
    } else if (k < 97) {
      acts.push_back(Undo());
    } else {
      acts.push_back(Reopen());
    }
  }
  return acts;
}

int SequencesPerFloor(int fallback) {
  const char* v = std::getenv("MIRN_REPLAY_SEQUENCES");
  return v && *v ? std::max(1, std::atoi(v)) : fallback;
}

void Campaign(int perFloor) {
  const std::string turned = test::WrittenFixtures("turned-plans");
  const Plan plans[] = {
      {"sample", {test::WrittenFixtures("project-multi")}, 0},
      {"six", {test::WrittenFixtures("project-six-depths")}, 0},
      {"mat", {test::WrittenFixtures("project-split-mat-twice")}, 0},
      {"girder", {test::WrittenFixtures("project-split-girder")}, 0},
      {"turned 30 far", {turned + "/turn-30-far"}, 30},
  };
  int compared = 0, scripts = 0;
  for (const Plan& p : plans) {
    Choices ch;
    {
      WindowRig w(p.project);
      WithComputedFloorOne(w, [&](TFsz& f) { ch = ChoicesOn(f, p.degrees); });
    }
    ASSERT_GE(ch.frames.size(), 3u) << p.name;
    ASSERT_FALSE(ch.members.empty()) << p.name;
    std::mt19937 rng(20261216u + static_cast<unsigned>(scripts));
    for (int i = 0; i < perFloor; ++i, ++scripts) {
      const std::vector<Act> acts = Script(rng, ch);
      compared += RunAndCompare(p.project, acts, std::string(p.name) + " script " + std::to_string(i), 0.3).compared;
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
  std::printf("%d scripts, %d edits compared with their steps drawn afresh\n", scripts, compared);
  EXPECT_GT(compared, scripts / 2);
}

TEST(DrawnStepsCampaign, RandomScriptsOnFiveFloors) { Campaign(SequencesPerFloor(3)); }

}  // namespace
}  // namespace mirn::drawn_steps
