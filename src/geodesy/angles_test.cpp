/*
 * Checks the angle helpers on tables of inputs and expected results, with the weight on their
 * edges: signs, the carry of seconds, and the wrap at 180 degrees. Comparisons are exact where the
 * result must be exact, and otherwise allow a small rounding error.
 */
#include "geodesy/angles.h"

#include <gtest/gtest.h>

namespace kladomer {
namespace {

TEST(SplitWhole, TruncatesTowardZeroAndKeepsTheSign)
{
    struct Case { double x, whole, fraction; };
    const Case cases[] = {
        {2.5, 2, 0.5}, {-2.5, -2, -0.5}, {7.0, 7, 0}, {-0.25, 0, -0.25}, {0.0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto [whole, fraction] = SplitWhole(c.x);
        // For -0.25 truncation gives negative zero, which compares equal to the 0 of the table.
        EXPECT_EQ(whole, c.whole) << c.x;
        EXPECT_EQ(fraction, c.fraction) << c.x;
    }
}

TEST(DegreesToDms, SplitsAndCarriesHairBelowAWholeMinute)
{
    struct Case { double degrees; double d, m, s; };
    const Case cases[] = {
        {49.5, 49, 30, 0},
        {50.0, 50, 0, 0},
        {49.166666666666664, 49, 10, 0}, // 49°10′ held a hair below
        {51.99999999999999, 52, 0, 0},   // carries through 60′ into the degree
    };
    for (const auto& c : cases) {
        const DmsAngle a = DegreesToDms(c.degrees);
        EXPECT_EQ(a.degrees, c.d) << c.degrees;
        EXPECT_EQ(a.minutes, c.m) << c.degrees;
        EXPECT_NEAR(a.seconds, c.s, 1e-9) << c.degrees;
    }
}

TEST(DegreesToDms, FerroOffsetKeepsItsSeconds)
{
    const DmsAngle a = DegreesToDms(FerroOffset);
    EXPECT_EQ(a.degrees, 17);
    EXPECT_EQ(a.minutes, 39);
    // The offset constant is rounded up in its last decimal, which adds about 1e-10 to the 59.7354
    // seconds.
    EXPECT_NEAR(a.seconds, 59.7354000001, 1e-8);
}

TEST(DegreesToDms, SecondsJustBelowTheThresholdStay)
{
    // 59.9999999985″ lies below the 59.999999999 threshold: no carry.
    const DmsAngle a = DegreesToDms(10.0 + 59.0 / 60.0 + 59.9999999985 / 3600.0);
    EXPECT_EQ(a.degrees, 10);
    EXPECT_EQ(a.minutes, 59);
    EXPECT_NEAR(a.seconds, 59.9999999985, 1e-8);
    // The tolerance above is wider than the 5e-10 gap to the threshold, so this line pins the
    // side.
    EXPECT_LT(a.seconds, 59.999999999);
}

TEST(DmsToDegrees, AddsPartsWithoutRangeCheck)
{
    EXPECT_EQ(DmsToDegrees(49, 30, 0), 49.5);
    EXPECT_NEAR(DmsToDegrees(14, 70, 0), 15.0 + 1.0 / 6.0, 1e-14);
    // -1 + 30/60 is -0.5, not -1.5: a negative angle needs the minus sign on every part.
    EXPECT_NEAR(DmsToDegrees(-1, 30, 0), -0.5, 1e-15); // negative parts simply add in
}

TEST(Meridians, ShiftAndOneSidedWrap)
{
    struct Case { double in; bool toFerro; double out; };
    const Case cases[] = {
        {170, true, -172.3334068333333},
        {-172.3334068333333, false, 170},
        {-170, false, 172.3334068333333},          // wrapped
        {-180, true, -162.3334068333333},          // no wrap needed
        {162.3334068333333, true, 180},            // exactly 180 stays
        {180, true, -162.3334068333333},
        {-162.3334068333333, false, -180},         // exactly −180 stays
    };
    for (const auto& c : cases) {
        const double out = c.toFerro ? GreenwichToFerro(c.in) : FerroToGreenwich(c.in);
        EXPECT_NEAR(out, c.out, 1e-12) << c.in << (c.toFerro ? " to Ferro" : " to Greenwich");
    }
    // Exact on purpose: a sum a hair above 180 would wrap to about -180.
    EXPECT_EQ(GreenwichToFerro(162.3334068333333), 180.0);
    // 180 goes to 197.67, wraps to -162.33 and comes back as -180: the same meridian with the
    // other sign, since -180 itself is not wrapped.
    EXPECT_EQ(FerroToGreenwich(GreenwichToFerro(180.0)), -180.0);
}

} // namespace
} // namespace kladomer
