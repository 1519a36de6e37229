#include "compute/transformedpoint.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compute/compute.h"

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
    EXPECT_EQ(input.panel.editY, "742798,7464");
    EXPECT_EQ(input.panel.editX, "1043010,4763");
    const std::vector<ReportLine> expected = {
        {"Souřadnice WGS 84: 50,0875000° s. š., 14,4214000° v. d. (transformace EPSG:5239, přesnost 1 m)",
         ReportColour::Blue}};
    EXPECT_EQ(input.leadingLines, expected);
}

TEST(PrepareWgs84Input, OutsideTheAreaOfUseARedLineFollows)
{
    const TransformedInput input = PrepareWgs84Input({48.1486, 17.1077}, English);
    ASSERT_TRUE(input.ok) << input.error;
    EXPECT_EQ(input.panel.editY, "573685.2763");
    const std::vector<ReportLine> expected = {
        {"Souřadnice WGS 84: 48.1486000° s. š., 17.1077000° v. d. (transformace EPSG:5239, přesnost 1 m)",
         ReportColour::Blue},
        {std::string(ApproximateLine), ReportColour::Red}};
    EXPECT_EQ(input.leadingLines, expected);
}

TEST(Wgs84PointText, HemispheresOfEverySign)
{
    EXPECT_EQ(Wgs84PointText({-33.45, -70.66666666}, Czech), "33,4500000° j. š., 70,6666667° z. d.");
    EXPECT_EQ(Wgs84PointText({0.5, 0}, English), "0.5000000° s. š., 0.0000000° v. d.");
}

TEST(PrepareEpsg5514Input, TheTypedTextsWithTheSignTurned)
{
    struct Row { const char* e; const char* n; const char* y; const char* x; };
    const Row rows[] = {
        {"-742798,75", "-1043010,48", "742798,75", "1043010,48"},
        {"742798", "+1043010", "-742798", "-1043010"},
        {" -742798,5", "-1043010 ", " 742798,5", "1043010 "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.e);
        const TransformedInput input = PrepareEpsg5514Input(row.e, row.n, Czech);
        ASSERT_TRUE(input.ok) << input.error;
        EXPECT_EQ(input.panel.editY, row.y);
        EXPECT_EQ(input.panel.editX, row.x);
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
    outside.editY = "5000";
    outside.editX = "1000000";
    ReportLines report;
    SilentFeedback feedback;
    ASSERT_TRUE(RunComputeCommand(outside, {}, report, feedback, Czech, {{}, true}));
    ASSERT_EQ(report.lines().size(), 1u);
    EXPECT_EQ(report.lines()[0].colour, ReportColour::Red);

    InputPanel broken;
    broken.editY = "abc";
    broken.editX = "1000000";
    ReportLines none;
    EXPECT_FALSE(RunComputeCommand(broken, {}, none, feedback, Czech,
                                   {{{"leading", ReportColour::Blue}}, true}));
    EXPECT_TRUE(none.lines().empty());
}

} // namespace
} // namespace kladomer
