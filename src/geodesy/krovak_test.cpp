#include "geodesy/krovak.h"

#include <cmath>

#include <gtest/gtest.h>

#include "geodesy/angles.h"

namespace kladomer {
namespace {

// Reference points: latitude, longitude east of Greenwich, Y and X in metres
// to the centimetre.
TEST(Krovak, GeographicToSjtskReferencePoints)
{
    struct Case { double latitude, longitudeGreenwich, y, x; };
    const Case cases[] = {
        {50.0833333, 14.4166667, 743291.99, 1043498.20},
        {49.0, 17.0, 572082.49, 1185384.81},
        {51.0, 12.5, 862412.59, 922450.22},
    };
    for (const auto& c : cases) {
        const SjtskCoordinates p = GeographicToSjtsk(c.latitude, GreenwichToFerro(c.longitudeGreenwich));
        EXPECT_NEAR(p.y, c.y, 0.006) << c.latitude << " " << c.longitudeGreenwich;
        EXPECT_NEAR(p.x, c.x, 0.006) << c.latitude << " " << c.longitudeGreenwich;
    }
}

TEST(Krovak, FerroLongitudeOfPrahaExample)
{
    EXPECT_NEAR(GreenwichToFerro(14.4166667), 32.0832598666667, 1e-12);
}

TEST(Krovak, RoundTripReturnsTheSamePoint)
{
    const double latitudes[] = {48.6, 49.5, 50.0833333, 51.0};
    const double longitudesFerro[] = {30.2, 32.0832598666667, 35.0, 36.5};
    for (double latitude : latitudes)
        for (double longitude : longitudesFerro) {
            const SjtskCoordinates p = GeographicToSjtsk(latitude, longitude);
            const GeographicCoordinates g = SjtskToGeographic(p.y, p.x);
            EXPECT_NEAR(g.latitude, latitude, 1e-9) << latitude << " " << longitude;
            EXPECT_NEAR(g.longitude, longitude, 1e-9) << latitude << " " << longitude;
        }
}

TEST(Krovak, SjtskToGeographicReferencePoint)
{
    const GeographicCoordinates g = SjtskToGeographic(725000, 1040000);
    EXPECT_NEAR(g.latitude, 50.136661843897, 1e-12);
    EXPECT_NEAR(g.longitude, 32.33011109529029, 1e-12);
}

TEST(Krovak, ZeroCoordinatesStayFinite)
{
    for (const auto& [y, x] : {std::pair{0.0, 1000000.0}, {700000.0, 0.0}, {0.0, 0.0}}) {
        const GeographicCoordinates g = SjtskToGeographic(y, x);
        EXPECT_TRUE(std::isfinite(g.latitude)) << y << " " << x;
        EXPECT_TRUE(std::isfinite(g.longitude)) << y << " " << x;
    }
    // Y = 0 is taken as 0.00000001, not as zero.
    const GeographicCoordinates zero = SjtskToGeographic(0.0, 1000000.0);
    const GeographicCoordinates tiny = SjtskToGeographic(0.00000001, 1000000.0);
    EXPECT_EQ(zero.latitude, tiny.latitude);
    EXPECT_EQ(zero.longitude, tiny.longitude);
}

TEST(Krovak, NegativeYAddsFourPiBeforeDivision)
{
    // With ε = atan2(Y, X) + 4π, the cartographic longitude D becomes
    // (4π + ε)·(180/π)/n: far beyond any real point, so the longitude comes
    // out different from the mirror image of the positive Y.
    const GeographicCoordinates negative = SjtskToGeographic(-100000.0, 1000000.0);
    EXPECT_TRUE(std::isfinite(negative.latitude));
    EXPECT_TRUE(std::isfinite(negative.longitude));
    const double eps = std::atan2(-100000.0, 1000000.0) + 12.566370614359172;
    const double D = eps * 57.29577951308232 / 0.9799247046208296;
    const double Dplain = std::atan2(-100000.0, 1000000.0) * 57.29577951308232 / 0.9799247046208296;
    // sin D differs between the two, so does the sphere longitude.
    ASSERT_GT(std::fabs(std::sin(D / 57.29577951308232) - std::sin(Dplain / 57.29577951308232)), 1e-3);
    const GeographicCoordinates plain = SjtskToGeographic(100000.0, 1000000.0);
    EXPECT_GT(std::fabs(negative.longitude - plain.longitude), 1e-3);
}

} // namespace
} // namespace kladomer
