#include "overview/marker.h"

#include <gtest/gtest.h>

namespace kladomer {
namespace {

TEST(MarkerRound, HalfGoesUpNegativesAreCut)
{
    struct Case {
        double t;
        double expected;
    };
    const Case cases[] = {
        {2.5, 3},        {2.4999999, 2}, {0.5, 1},   {0, 0},
        {-3.7, -3},      {-0.5, 0},      {-2.5, -2}, {140.5, 141},
        {1e15 + 0.5, 1e15 + 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarkerRound(c.t), c.expected) << "t = " << c.t;
}

struct CzechCase {
    const char* what;
    double y, x;
    double left, top;
};

TEST(CzechMapMarker, AnchorsAndEdges)
{
    const CzechCase cases[] = {
        // No point: far up and right, outside the window.
        {"Y = X = 0", 0, 0, 918, -955},
        // Hot spot on column 486, row 0: the upper five rows cut off.
        {"north-east anchors", 431804, 935199, 481, -5},
        // Hot spot on column 7, row 281.
        {"south-west anchors", 904534, 1211636, 2, 276},
        // (Y − 431804) × 479 / 472730 is exactly 239.5 and rounds up.
        {"column fraction 0.5", 668169, 935199, 241, -5},
        // (X − 935199) × 281 / 276437 is exactly 140.5 and rounds up.
        {"row fraction 0.5", 431804, 1073417.5, 481, 136},
        // −0.608 columns: cut to 0, not rounded to −1 (left would be 482).
        {"negative cut toward zero", 431204, 934599, 481, -5},
        // −1.6 columns and −1.6 rows: cut to −1 each.
        {"negative beyond one pixel", 430224, 933625, 482, -6},
    };
    for (const CzechCase& c : cases) {
        const MarkerPosition p = CzechMapMarker(c.y, c.x);
        EXPECT_EQ(p.left, c.left) << c.what;
        EXPECT_EQ(p.top, c.top) << c.what;
    }
}

struct WorldCase {
    const char* what;
    double latitude, longitude;
    double left, top;
};

TEST(WorldMapMarker, CornersAndNoPoint)
{
    const WorldCase cases[] = {
        {"no point (100, 200)", 100, 200, 623, -21},
        {"Greenwich on the equator, nudged", 0.00000001, 0.00000001, 293, 144},
        {"90 N, 180 E", 90, 180, 590, -5},
        {"90 S, 180 W", -90, -180, -5, 294},
        // A western 200° brought up to 160°: 340 × 595 / 360 = 561.94.
        {"160 E on the equator", 0.00000001, 160, 557, 144},
        // 200° east is not wrapped: 380 × 595 / 360 = 628.06, off the right edge.
        {"200 E stays off the picture", 0.00000001, 200, 623, 144},
        // Exact half pixels: 36° east of −180° is 59.5 columns, the equator
        // itself 149.5 rows; both round up.
        {"half column and half row", 0, -144, 55, 145},
    };
    for (const WorldCase& c : cases) {
        const MarkerPosition p = WorldMapMarker(c.latitude, c.longitude);
        EXPECT_EQ(p.left, c.left) << c.what;
        EXPECT_EQ(p.top, c.top) << c.what;
    }
}

} // namespace
} // namespace kladomer
