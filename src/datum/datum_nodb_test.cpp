// Run with PROJ_DATA pointing at a folder without a usable proj.db: the
// transformation is refused with a message, never a crash or a point.

#include "datum/datum.h"

#include <gtest/gtest.h>

#include <thread>

namespace kladomer::datum {
namespace {

void ExpectRefused(const std::string& error)
{
    EXPECT_NE(error.find("proj.db"), std::string::npos) << error;
    EXPECT_NE(error.find("souřadnice WGS 84 nelze převést"), std::string::npos) << error;
    // PROJ's own reason is cut to one short line (it may quote an SQL statement).
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_LT(error.size(), 300u) << error;
}

TEST(DatumWithoutDatabase, BothDirectionsAreRefusedWithTheReason)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const ToPlane plane = Wgs84ToSjtsk({50.0875, 14.4214});
        EXPECT_FALSE(plane.ok);
        EXPECT_FALSE(plane.withinAreaOfUse);
        ExpectRefused(plane.error);
        const ToWgs84 back = SjtskToWgs84({742798.7464, 1043010.4763});
        EXPECT_FALSE(back.ok);
        ExpectRefused(back.error);
    }
    EXPECT_EQ(PinnedPipeline(), "");
}

TEST(DatumWithoutDatabase, AnotherThreadIsRefusedAlike)
{
    ToPlane plane;
    std::thread([&] { plane = Wgs84ToSjtsk({49.2, 16.6}); }).join();
    EXPECT_FALSE(plane.ok);
    ExpectRefused(plane.error);
}

} // namespace
} // namespace kladomer::datum
