#include "compute/transformedpoint.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compute/compute.h"
#include "series/imw/imw.h"

namespace kladomer {
namespace {

const RegionalSeparators Czech{",", "\u00A0"};
const RegionalSeparators English{".", ","};

struct SilentFeedback final : ComputeFeedback {
    std::vector<std::string> events;
    void RangeMessage(std::string_view text) override { events.emplace_back(text); }
    void ConversionFailed(std::string_view message) override { events.emplace_back(message); }
};

TEST(PrepareWgs84Input, PragueBecomesItsPlanePointWithTheLeadingLine)
{
    const TransformedInput input = PrepareWgs84Input({50.0875, 14.4214}, Czech);
    ASSERT_TRUE(input.ok) << input.error;
    EXPECT_EQ(input.panel.mode, InputMode::Sjtsk);
    EXPECT_EQ(input.panel.yText, "742798,7464");
    EXPECT_EQ(input.panel.xText, "1043010,4763");
    const std::vector<ReportLine> expected = {
        {"Souřadnice WGS 84: 50,0875000° s. š., 14,4214000° v. d. (transformace EPSG:5239, přesnost 1 m)",
         ReportColour::Blue}};
    EXPECT_EQ(input.leadingLines, expected);
}

TEST(PrepareWgs84Input, OutsideTheAreaOfUseARedLineFollows)
{
    const TransformedInput input = PrepareWgs84Input({48.1486, 17.1077}, English);
    ASSERT_TRUE(input.ok) << input.error;
    EXPECT_EQ(input.panel.yText, "573685.2763");
    const std::vector<ReportLine> expected = {
        {"Souřadnice WGS 84: 48.1486000° s. š., 17.1077000° v. d. (transformace EPSG:5239, přesnost 1 m)",
         ReportColour::Blue},
        {std::string(ApproximateLine), ReportColour::Red}};
    EXPECT_EQ(input.leadingLines, expected);
}

// A point outside the window of the territory comes as its geographic point
// on the Bessel ellipsoid, as PROJ's EPSG:5239 gives it (taken through Ferro
// to the program's Greenwich), and then gets what a geographic point there
// gets: the territory message and its IMW sheets.
TEST(PrepareWgs84Input, OutsideTheTerritoryTheGeographicPoint)
{
    struct Row {
        datum::Wgs84Point wgs84;
        double latitude, longitudeEpsg; // cct with the pipeline of EPSG:5239, inverse
        const char* sheet1M;
    };
    const Row rows[] = {
        {{49.69, 11.33}, 49.6908302497, 11.3306242694, "M-32"},
        {{-33.45, -70.6667}, -33.4520179940, -70.6743062346, "I-19"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sheet1M);
        const TransformedInput input = PrepareWgs84Input(row.wgs84, English);
        ASSERT_TRUE(input.ok) << input.error;
        ASSERT_EQ(input.panel.mode, InputMode::Geographic);
        ASSERT_TRUE(input.wgs84);
        EXPECT_EQ(input.wgs84->latitude, row.wgs84.latitude);
        EXPECT_EQ(input.panel.south, row.latitude < 0);
        EXPECT_EQ(input.panel.west, row.longitudeEpsg < 0);
        EXPECT_NEAR(std::stod(input.panel.latDeg), std::fabs(row.latitude), 1e-9);
        // The program's Greenwich lies 0.2646″ west of EPSG's.
        const double longitude = row.longitudeEpsg + 0.2646 / 3600;
        EXPECT_NEAR(std::stod(input.panel.lonDeg), std::fabs(longitude), 1e-9);

        ReportLinesAndRecords report;
        SilentFeedback feedback;
        ASSERT_TRUE(RunComputeCommand(input.panel, {true, true, true, true}, report, feedback, English,
                                      ComputeOptions{input.leadingLines, false}));
        ASSERT_EQ(report.sheets().size(), 11u); // the IMW sheets only
        EXPECT_EQ(report.sheets()[0].designation, row.sheet1M);
        InputPoint geographic;
        geographic.mode = InputMode::Geographic;
        geographic.latitude = row.latitude;
        geographic.longitude = longitude;
        ReportLinesAndRecords direct;
        AppendImwSection(geographic, direct, English);
        for (std::size_t i = 0; i < 11; ++i)
            EXPECT_EQ(report.sheets()[i].designation, direct.sheets()[i].designation);
        ASSERT_TRUE(report.point());
        EXPECT_TRUE(report.point()->outsideTerritory);
        EXPECT_NEAR(*report.point()->latitude, row.latitude, 1e-9);
    }

    // An EPSG:5514 point outside the window (a sign not turned) likewise.
    const TransformedInput gis = PrepareEpsg5514Input("742798", "+1043010", Czech);
    ASSERT_TRUE(gis.ok) << gis.error;
    EXPECT_EQ(gis.panel.mode, InputMode::Geographic);
    EXPECT_TRUE(gis.wgs84);
}

// A WGS 84 point taken in as the program's point and carried back: inside
// the territory through its Y, X, outside it through the Bessel latitude and
// longitude of its geographic panel, where a Ferro offset or a hemisphere
// gone wrong moves the point by kilometres.
TEST(InputPointToWgs84, BringsAPointTakenInFromWgs84BackToIt)
{
    struct Row {
        const char* name;
        datum::Wgs84Point wgs84;
        bool inside;
    };
    const Row rows[] = {
        {"Praha", {50.0875, 14.4214}, true},
        {"Bavaria", {49.69, 11.33}, false},
        {"Santiago", {-33.45, -70.6667}, false},
        {"Tokyo", {35.68, 139.69}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TransformedInput input = PrepareWgs84Input(row.wgs84, English);
        ASSERT_TRUE(input.ok) << input.error;
        ReportLines lines;
        SilentFeedback feedback;
        const InputReading reading = ReadInputPoint(input.panel, lines, feedback, English);
        ASSERT_TRUE(reading.point) << reading.conversionError;
        EXPECT_EQ(reading.point->insideTerritory, row.inside);
        const datum::ToWgs84 back = InputPointToWgs84(*reading.point);
        ASSERT_TRUE(back.ok) << back.error;
        // The panel holds 0.1 mm or 1e-12°; the seven-parameter shift and
        // its inverse part by up to 1e-6° far from Czechia.  The two Ferro
        // offsets differ by 7.3e-5°, beyond the tolerance.
        EXPECT_NEAR(back.point.latitude, row.wgs84.latitude, 1e-5);
        EXPECT_NEAR(back.point.longitude, row.wgs84.longitude, 1e-5);
    }
}

TEST(Wgs84PointText, HemispheresOfEverySign)
{
    EXPECT_EQ(Wgs84PointText({-33.45, -70.66666666}, Czech), "33,4500000° j. š., 70,6666667° z. d.");
    // Zero counts as east, since the hemisphere changes only below zero.
    EXPECT_EQ(Wgs84PointText({0.5, 0}, English), "0.5000000° s. š., 0.0000000° v. d.");
}

TEST(PrepareEpsg5514Input, TheTypedTextsWithTheSignTurned)
{
    struct Row { const char* e; const char* n; const char* y; const char* x; };
    const Row rows[] = {
        {"-742798,75", "-1043010,48", "742798,75", "1043010,48"},
        {"-742798", "-1043010", "742798", "1043010"},
        {" -742798,5", "-1043010 ", " 742798,5", "1043010 "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.e);
        const TransformedInput input = PrepareEpsg5514Input(row.e, row.n, Czech);
        ASSERT_TRUE(input.ok) << input.error;
        EXPECT_EQ(input.panel.yText, row.y);
        EXPECT_EQ(input.panel.xText, row.x);
    }
    const TransformedInput praha = PrepareEpsg5514Input("-742798,75", "-1043010,48", Czech);
    ASSERT_EQ(praha.leadingLines.size(), 1u);
    EXPECT_EQ(praha.leadingLines[0].text,
              "Souřadnice EPSG:5514: E = -742798,7500, N = -1043010,4800 "
              "(S-JTSK / Krovak East North, Y = −E, X = −N, bez transformace)");
    EXPECT_EQ(praha.leadingLines[0].colour, ReportColour::Blue);

    const TransformedInput bad = PrepareEpsg5514Input("-742798.75", "-1043010,48", Czech);
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.error, "'-742798.75' is not a valid floating point value");
}

TEST(RunComputeCommandWithOptions, LeadingLinesGoFirstAndTheWgs84EchoAfterTheEcho)
{
    const TransformedInput input = PrepareWgs84Input({50.0875, 14.4214}, Czech);
    ASSERT_TRUE(input.ok);
    ComputeOptions options{input.leadingLines, true};
    ReportLines plain, extended;
    SilentFeedback feedback;
    // The plain run supplies the expected middle part, so this test depends on the order of the
    // blocks and not on the wording of the echo.
    ASSERT_TRUE(RunComputeCommand(input.panel, {}, plain, feedback, Czech));
    ASSERT_TRUE(RunComputeCommand(input.panel, {}, extended, feedback, Czech, options));

    std::vector<ReportLine> expected = input.leadingLines;
    expected.insert(expected.end(), plain.lines().begin(), plain.lines().end());
    expected.push_back({std::string(Wgs84EchoHeading), ReportColour::Blue});
    // Back from the rounded plane point: within 1e-7° of what was typed.
    expected.push_back({"\t50,0875000° s. š., 14,4214000° v. d.", ReportColour::Black});
    EXPECT_EQ(extended.lines(), expected);
}

TEST(RunComputeCommandWithOptions, NoWgs84EchoOutsideTheTerritoryAndNothingOnFailure)
{
    InputPanel outside;
    outside.yText = "5000";
    outside.xText = "1000000";
    ReportLines report;
    SilentFeedback feedback;
    ASSERT_TRUE(RunComputeCommand(outside, {}, report, feedback, Czech, {{}, true}));
    ASSERT_EQ(report.lines().size(), 1u);
    EXPECT_EQ(report.lines()[0].colour, ReportColour::Red);

    InputPanel broken;
    broken.yText = "abc";
    broken.xText = "1000000";
    ReportLines none;
    EXPECT_FALSE(RunComputeCommand(broken, {}, none, feedback, Czech,
                                   {{{"leading", ReportColour::Blue}}, true}));
    EXPECT_TRUE(none.lines().empty());
}

} // namespace
} // namespace kladomer
