// A frame side lengthened a hundred times its length along its own line,
// as the marks of a mass excavation lengthen it: its ends stay on its line
// however it is turned and wherever it lies, and a side along an axis is
// lengthened exactly as by the turns.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/geometry.h"

namespace mirn {
namespace {

// The distance of (x, y) from the line through the side, in doubles.
double OffLine(double x1, double y1, double x2, double y2, double x, double y) {
  const double dx = x2 - x1, dy = y2 - y1;
  return std::fabs((x - x1) * dy - (y - y1) * dx) / std::hypot(dx, dy);
}

// A 3.9 m side turned by each angle and placed 80 m to 5 km out: ends 390 m
// beyond each corner (100 x 3.9), on the line within what float holds
// there (half a step of 0.0005 m at 5 km, times two roundings), and 390 m
// from the corner within the same.
TEST(FarExtension, EndsStayOnTheSidesLine) {
  const double kDegrees[] = {0.7, 2, 89.3, 90.7, 117, 180.7, 269.3, 359.3};
  const double kOut[][2] = {{80, 0}, {200, -30}, {-700, 714}, {40, -1000}, {4990, 310}, {-3100, 3900}};
  for (double deg : kDegrees) {
    for (const auto& at : kOut) {
      SCOPED_TRACE(std::to_string(deg) + " at " + std::to_string(at[0]) + ", " + std::to_string(at[1]));
      const double t = deg * 3.141592653589793 / 180;
      const float x1 = float(at[0] - 1.95 * std::cos(t)), y1 = float(at[1] - 1.95 * std::sin(t));
      const float x2 = float(at[0] + 1.95 * std::cos(t)), y2 = float(at[1] + 1.95 * std::sin(t));
      const float len = std::hypot(x2 - x1, y2 - y1);
      ExtendSegmentAlong(x1, y1, x2, y2, 100 * len);
      const auto& st = SharedGeometry();
      const double within = 0.001;
      EXPECT_LT(OffLine(x1, y1, x2, y2, st.ExtPointAX, st.ExtPointAY), within);
      EXPECT_LT(OffLine(x1, y1, x2, y2, st.ExtPointBX, st.ExtPointBY), within);
      EXPECT_NEAR(std::hypot(st.ExtPointAX - double(x1), st.ExtPointAY - double(y1)), 100.0 * len, within);
      EXPECT_NEAR(std::hypot(st.ExtPointBX - double(x2), st.ExtPointBY - double(y2)), 100.0 * len, within);
      // A lies beyond the first corner, B beyond the second.
      EXPECT_LT((st.ExtPointAX - double(x1)) * (x2 - x1) + (st.ExtPointAY - double(y1)) * (y2 - y1), 0);
      EXPECT_GT((st.ExtPointBX - double(x2)) * (x2 - x1) + (st.ExtPointBY - double(y2)) * (y2 - y1), 0);
    }
  }
}

// Along an axis the same ends as by turns:
// 5 m sides 1 km out moved 500 m.
TEST(FarExtension, AxisSidesAsByTurns) {
  const float kSides[][4] = {{1000, 2, 1005, 2}, {1005, 2, 1000, 2}, {-3, 1000, -3, 995}, {7, -40, 7, -35}};
  for (const auto& s : kSides) {
    ExtendSegment(s[0], s[1], s[2], s[3], 500);
    const SharedGeometryState byTurns = SharedGeometry();
    ExtendSegmentAlong(s[0], s[1], s[2], s[3], 500);
    const auto& st = SharedGeometry();
    EXPECT_EQ(st.ExtPointAX, byTurns.ExtPointAX);
    EXPECT_EQ(st.ExtPointAY, byTurns.ExtPointAY);
    EXPECT_EQ(st.ExtPointBX, byTurns.ExtPointBX);
    EXPECT_EQ(st.ExtPointBY, byTurns.ExtPointBY);
  }
  // 1000 - 500 = 500 and 1005 + 500 = 1505 along x.
  ExtendSegmentAlong(1000, 2, 1005, 2, 500);
  EXPECT_EQ(SharedGeometry().ExtPointAX, 500.0f);
  EXPECT_EQ(SharedGeometry().ExtPointBX, 1505.0f);
}

}  // namespace
}  // namespace mirn
