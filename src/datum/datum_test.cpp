// The pinned WGS 84 <-> S-JTSK operation: reference points, the round trip,
// the area-of-use flag, threads, and agreement with PROJ's own command-line
// tools over random points in and around Czechia.

#include "datum/datum.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace kladomer::datum {
namespace {

// The EPSG:5239 parameters typed as a PROJ +towgs84 (position vector
// convention, so the rotations change sign) on the EPSG:5514 Křovák, with the
// axes turned to Y westward, X southward: an independent way of writing the
// same operation for cs2cs.
constexpr const char* SjtskByHand =
    "+proj=krovak +lat_0=49.5 +lon_0=24.8333333333333 +alpha=30.2881397527778 +k=0.9999 "
    "+x_0=0 +y_0=0 +ellps=bessel "
    "+towgs84=572.213,85.334,461.94,4.9732,1.529,5.2484,3.5378 +units=m +axis=wsu";

struct ReferencePoint {
    const char* place;
    Wgs84Point wgs84;
    PlanePoint plane; // cs2cs EPSG:4326 +to SjtskByHand
    bool withinAreaOfUse;
};

// 5 points
constexpr ReferencePoint ReferencePoints[] = {
    {"Praha", {50.0875, 14.4214}, {742798.746409, 1043010.476323}, true},
    {"Brno", {49.1951, 16.6068}, {598248.741074, 1160744.682612}, true},
    {"Ostrava", {49.8209, 18.2625}, {472181.919566, 1103062.834233}, true},
    {"Aš", {50.2239, 12.1950}, {897767.810353, 1003979.597787}, true},
    {"Bratislava", {48.1486, 17.1077}, {573685.276317, 1280323.021382}, false},
};

TEST(Wgs84ToSjtsk, ReferencePointsToTheTenthOfAMillimetre)
{
    for (const ReferencePoint& p : ReferencePoints) {
        SCOPED_TRACE(p.place);
        const ToPlane result = Wgs84ToSjtsk(p.wgs84);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_NEAR(result.point.y, p.plane.y, 0.00005);
        EXPECT_NEAR(result.point.x, p.plane.x, 0.00005);
        // Rounded to 0.1 mm.
        EXPECT_EQ(result.point.y, std::round(result.point.y * 1e4) / 1e4);
        EXPECT_EQ(result.point.x, std::round(result.point.x * 1e4) / 1e4);
        EXPECT_EQ(result.withinAreaOfUse, p.withinAreaOfUse);
        EXPECT_EQ(result.error, "");
    }
}

TEST(Wgs84ToSjtsk, RoundTripReturnsWithinAMillimetre)
{
    for (const ReferencePoint& p : ReferencePoints) {
        SCOPED_TRACE(p.place);
        const ToPlane plane = Wgs84ToSjtsk(p.wgs84);
        ASSERT_TRUE(plane.ok);
        const ToWgs84 back = SjtskToWgs84(plane.point);
        ASSERT_TRUE(back.ok) << back.error;
        // 2e-8° is about 2 mm; the 0.1 mm rounding and PROJ's inverse
        // Helmert rotation (the transposed matrix) together stay well below.
        EXPECT_NEAR(back.point.latitude, p.wgs84.latitude, 2e-8);
        EXPECT_NEAR(back.point.longitude, p.wgs84.longitude, 2e-8);
        EXPECT_EQ(back.withinAreaOfUse, p.withinAreaOfUse);
    }
}

TEST(Wgs84ToSjtsk, AreaOfUseIsTheBoxOfCzechia)
{
    struct Case { Wgs84Point point; bool within; };
    const Case cases[] = {
        {{48.58, 12.09}, true},   // south-west corner
        {{51.06, 18.86}, true},   // north-east corner
        {{48.57, 15.0}, false},   // Austria
        {{51.07, 15.0}, false},   // Poland
        {{50.0, 12.08}, false},   // Germany
        {{49.5, 18.87}, false},   // Slovakia
        {{-50.0875, 14.4214}, false}, // the southern hemisphere
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.latitude << " " << c.point.longitude);
        const ToPlane result = Wgs84ToSjtsk(c.point);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.withinAreaOfUse, c.within);
    }
}

TEST(Wgs84ToSjtsk, LatitudeBeyondAPoleIsRefused)
{
    for (double latitude : {90.5, -91.0, double(NAN)}) {
        const ToPlane result = Wgs84ToSjtsk({latitude, 14.0});
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error, "");
    }
    const ToWgs84 back = SjtskToWgs84({INFINITY, 1043000});
    EXPECT_FALSE(back.ok);
    EXPECT_NE(back.error, "");
}

TEST(Wgs84ToSjtsk, PipelineIsTheInverseOfEpsg5239ThenKrovak)
{
    const std::string pipeline = PinnedPipeline();
    // The seven parameters of S-JTSK to WGS 84 (5), run backwards.
    EXPECT_NE(pipeline.find("+inv +proj=helmert +x=572.213 +y=85.334 +z=461.94 +rx=-4.9732 "
                            "+ry=-1.529 +rz=-5.2484 +s=3.5378 +convention=coordinate_frame"),
              std::string::npos)
        << pipeline;
    EXPECT_NE(pipeline.find("+proj=krovak +lat_0=49.5 +lon_0=24.8333333333333"), std::string::npos)
        << pipeline;
}

// A thread whose PROJ set-up failed (the database out of reach, memory
// running out) sets it up again on its next call instead of failing every
// later point.
TEST(Wgs84ToSjtsk, FailedSetUpIsTriedAgainOnTheNextCall)
{
    const char* const saved = std::getenv("PROJ_DATA");
    const std::string previous = saved ? saved : "";
    ToPlane before, after;
    std::thread([&] {
        ::setenv("PROJ_DATA", "/nonexistent-proj-data", 1);
        before = Wgs84ToSjtsk({50.0875, 14.4214});
        if (saved)
            ::setenv("PROJ_DATA", previous.c_str(), 1);
        else
            ::unsetenv("PROJ_DATA");
        after = Wgs84ToSjtsk({50.0875, 14.4214});
        ReleaseThreadSession();
    }).join();
    EXPECT_FALSE(before.ok);
    EXPECT_NE(before.error.find("proj.db"), std::string::npos) << before.error;
    ASSERT_TRUE(after.ok) << after.error;
    EXPECT_EQ(after.point.y, Wgs84ToSjtsk({50.0875, 14.4214}).point.y);
}

TEST(Wgs84ToSjtsk, ThreadsGiveTheSamePointsAsOneThread)
{
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> lat(48.5, 51.1), lon(12.0, 18.9);
    std::vector<Wgs84Point> points(2000);
    for (Wgs84Point& p : points)
        p = {lat(random), lon(random)};
    std::vector<PlanePoint> expected;
    for (const Wgs84Point& p : points)
        expected.push_back(Wgs84ToSjtsk(p).point);

    std::vector<std::vector<PlanePoint>> got(6);
    std::vector<std::thread> threads;
    for (auto& mine : got)
        threads.emplace_back([&points, &mine] {
            for (const Wgs84Point& p : points)
                mine.push_back(Wgs84ToSjtsk(p).point);
            ReleaseThreadSession();
        });
    for (std::thread& t : threads)
        t.join();
    for (const auto& mine : got)
        for (size_t i = 0; i < points.size(); ++i) {
            ASSERT_EQ(mine[i].y, expected[i].y) << i;
            ASSERT_EQ(mine[i].x, expected[i].x) << i;
        }
}

// A thread releases its PROJ context before it ends and makes a new one
// when it converts again; threads that do so, few or many, end cleanly and
// give the points of one thread.
TEST(Wgs84ToSjtsk, ReleasedSessionsAreMadeAgainAndThreadsEndWithout)
{
    struct Case {
        int threads;
        int rounds;
    };
    const Case cases[] = {{1, 1}, {1, 3}, {8, 2}, {15, 3}};
    const Wgs84Point point{50.0875, 14.4214};
    const PlanePoint expected = Wgs84ToSjtsk(point).point;
    for (const Case& c : cases) {
        std::vector<int> good(std::size_t(c.threads), 0), released(std::size_t(c.threads), 0);
        std::vector<std::thread> threads;
        for (int t = 0; t < c.threads; ++t)
            threads.emplace_back([&, t] {
                for (int r = 0; r < c.rounds; ++r) {
                    const ToPlane got = Wgs84ToSjtsk(point);
                    good[std::size_t(t)] += got.ok && ThreadHasSession() && got.point.y == expected.y
                                            && got.point.x == expected.x;
                    ReleaseThreadSession();
                    released[std::size_t(t)] += !ThreadHasSession();
                }
            });
        for (std::thread& t : threads)
            t.join();
        for (int t = 0; t < c.threads; ++t) {
            EXPECT_EQ(good[std::size_t(t)], c.rounds) << c.threads << " threads, thread " << t;
            EXPECT_EQ(released[std::size_t(t)], c.rounds) << c.threads << " threads, thread " << t;
        }
    }
}

// ---- agreement with cs2cs and cct --------------------------------------

std::filesystem::path ScratchFile(const std::string& name)
{
    return std::filesystem::path(testing::TempDir()) / ("kladomer_datum_" + std::to_string(getpid()) + "_" + name);
}

std::string RunShell(const std::string& command)
{
    const std::filesystem::path out = ScratchFile("shell.out");
    const int status = std::system((command + " > '" + out.string() + "'").c_str());
    EXPECT_EQ(status, 0) << command;
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string FirstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

/// Runs `command` with one "a b" pair per line as standard input and reads
/// back the first two numbers of every output line.
std::vector<std::pair<double, double>> RunTool(const std::string& command,
                                               const std::vector<std::pair<double, double>>& input)
{
    const std::filesystem::path in = ScratchFile("tool.in");
    {
        std::ofstream file(in);
        file.precision(17);
        for (const auto& [a, b] : input)
            file << a << ' ' << b << '\n';
    }
    std::istringstream lines(RunShell("< '" + in.string() + "' " + command));
    std::vector<std::pair<double, double>> output;
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        double a = NAN, b = NAN;
        fields >> a >> b;
        output.emplace_back(a, b);
    }
    return output;
}

std::vector<std::pair<double, double>> RandomPoints(double a0, double a1, double b0, double b1, int seed)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> a(a0, a1), b(b0, b1);
    std::vector<std::pair<double, double>> points(10000);
    for (auto& p : points)
        p = {a(random), b(random)};
    return points;
}

// The operation as PROJ's database states it, for cct: EPSG:5239 (S-JTSK
// latitude, longitude to WGS 84 latitude, longitude, in degrees) and the
// conversion from S-JTSK latitude, longitude to EPSG:5514 E, N.
std::string DatabaseHelmert()
{
    return FirstLine(RunShell("projinfo -k operation EPSG:5239 -o PROJ -q --single-line"));
}
std::string DatabaseKrovak()
{
    return FirstLine(RunShell("projinfo -s EPSG:4156 -t EPSG:5514 -o PROJ -q --single-line"));
}

TEST(Wgs84ToSjtskAgreement, TenThousandPointsMatchCs2csAndCct)
{
#if defined(_WIN32)
    GTEST_SKIP() << "runs PROJ's cs2cs, cct and projinfo through a POSIX shell, which Windows has not; "
                    "the Linux build checks the agreement";
#endif
    const auto points = RandomPoints(48.0, 51.6, 11.5, 19.5, 5239);
    const auto byHand = RunTool("cs2cs -f %.9f EPSG:4326 +to " + std::string(SjtskByHand), points);
    const std::string helmert = DatabaseHelmert(), krovak = DatabaseKrovak();
    ASSERT_NE(helmert.find("+proj=helmert"), std::string::npos) << helmert;
    ASSERT_NE(krovak.find("+proj=krovak"), std::string::npos) << krovak;
    const auto database = RunTool("cct -z 0 -t 0 -d 13 -I " + helmert + " | cct -d 9 " + krovak, points);
    ASSERT_EQ(byHand.size(), points.size());
    ASSERT_EQ(database.size(), points.size());

    double worstByHand = 0, worstDatabase = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const ToPlane result = Wgs84ToSjtsk({points[i].first, points[i].second});
        ASSERT_TRUE(result.ok) << result.error;
        worstByHand = std::max({worstByHand, std::fabs(result.point.y - byHand[i].first),
                                std::fabs(result.point.x - byHand[i].second)});
        // cct gives EPSG:5514 E, N: the negated Y, X.
        worstDatabase = std::max({worstDatabase, std::fabs(result.point.y + database[i].first),
                                  std::fabs(result.point.x + database[i].second)});
    }
    // Our point is rounded to 0.1 mm, theirs to 1e-9 m: they differ by at
    // most half the rounding step.
    EXPECT_LE(worstByHand, 0.00005 + 1e-9);
    EXPECT_LE(worstDatabase, 0.00005 + 1e-9);
    std::printf("largest difference from cs2cs %.3g m, from cct %.3g m\n", worstByHand, worstDatabase);
}

TEST(SjtskToWgs84Agreement, TenThousandPointsMatchCs2csAndCct)
{
#if defined(_WIN32)
    GTEST_SKIP() << "runs PROJ's cs2cs, cct and projinfo through a POSIX shell, which Windows has not; "
                    "the Linux build checks the agreement";
#endif
    const auto points = RandomPoints(400000, 950000, 930000, 1250000, 5514);
    const auto byHand = RunTool("cs2cs -f %.12f " + std::string(SjtskByHand) + " +to EPSG:4326", points);
    std::vector<std::pair<double, double>> negated;
    for (const auto& [y, x] : points)
        negated.emplace_back(-y, -x);
    const auto database =
        RunTool("cct -z 0 -t 0 -d 12 -I " + DatabaseKrovak() + " | cct -d 12 " + DatabaseHelmert(), negated);
    ASSERT_EQ(byHand.size(), points.size());
    ASSERT_EQ(database.size(), points.size());

    double worstByHand = 0, worstDatabase = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const ToWgs84 result = SjtskToWgs84({points[i].first, points[i].second});
        ASSERT_TRUE(result.ok) << result.error;
        worstByHand = std::max({worstByHand, std::fabs(result.point.latitude - byHand[i].first),
                                std::fabs(result.point.longitude - byHand[i].second)});
        worstDatabase = std::max({worstDatabase, std::fabs(result.point.latitude - database[i].first),
                                  std::fabs(result.point.longitude - database[i].second)});
    }
    EXPECT_LE(worstByHand, 1e-7);
    EXPECT_LE(worstDatabase, 1e-7);
    std::printf("largest difference from cs2cs %.3g°, from cct %.3g°\n", worstByHand, worstDatabase);
}

} // namespace
} // namespace kladomer::datum
