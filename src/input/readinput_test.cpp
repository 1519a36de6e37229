/*
 * Runs ReadInputPoint on hand-made panels and checks its three outlets: the report lines, the
 * range messages and the returned reading. Sjtsk and Geographic fill a panel, Read runs it with
 * Czech separators into a fresh Outcome, and the tests compare the parts of that Outcome. Most
 * tests walk a table of cases and stream a case's text into the assertions, so that a failure
 * names its row. Expected lines and range messages are written out as literals, so a change of
 * wording in the header shows up here.
 */
#include "input/readinput.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <cmath>

namespace kladomer {
namespace {

// With a comma as the decimal mark "743000,5" converts, while "1043000.5" is one of the failing
// inputs below.
const RegionalSeparators Czech{",", "\u00A0"};

// Keeps the messages in the order they were given, which the tests compare as well. Each is copied
// into a string because a string_view does not own its text.
struct RecordingFeedback final : InputFeedback {
    std::vector<std::string> messages;
    void RangeMessage(std::string_view text) override { messages.emplace_back(text); }
};

// Y comes first, as in the panel. The geographic fields stay empty, and an empty text does not
// convert, so a reader that touched them in this mode would fail.
InputPanel Sjtsk(std::string y, std::string x)
{
    InputPanel panel;
    panel.mode = InputMode::Sjtsk;
    panel.yText = std::move(y);
    panel.xText = std::move(x);
    return panel;
}

// Each hemisphere flag follows the three fields of its own angle: the first bool is south, the
// second west. The last one counts the longitude from Ferro and may be left out.
InputPanel Geographic(std::string latD, std::string latM, std::string latS, bool south,
                      std::string lonD, std::string lonM, std::string lonS, bool west,
                      bool ferro = false)
{
    InputPanel panel;
    panel.mode = InputMode::Geographic;
    panel.latDeg = std::move(latD);
    panel.latMin = std::move(latM);
    panel.latSec = std::move(latS);
    panel.lonDeg = std::move(lonD);
    panel.lonMin = std::move(lonM);
    panel.lonSec = std::move(lonS);
    panel.south = south;
    panel.west = west;
    panel.ferro = ferro;
    return panel;
}

// Owns the report and the feedback of one run, so lines and messages of one case cannot leak into
// the next.
struct Outcome {
    ReportLines report;
    RecordingFeedback feedback;
    InputReading reading;
};

Outcome Read(const InputPanel& panel)
{
    Outcome run;
    run.reading = ReadInputPoint(panel, run.report, run.feedback, Czech);
    return run;
}

const ReportLine Blue(std::string text) { return {std::move(text), ReportColour::Blue}; }
const ReportLine Black(std::string text) { return {std::move(text), ReportColour::Black}; }
const ReportLine Red(std::string text) { return {std::move(text), ReportColour::Red}; }

// An inside point gives seven lines: a heading with Y and X, then a heading with the latitude and
// the longitude from both meridians.
TEST(ReadInputPoint, SjtskEchoesSevenLinesAndNudgesWholeMetres)
{
    struct Case {
        std::string y, x;
        std::vector<ReportLine> lines;
        double latitude, longitude;
    };
    const Case cases[] = {
        {"743000", "1043000",
         {Blue("Souřadnice v S-JTSK"), Black("\tY = 743 000,0000"), Black("\tX = 1043 000,0000"),
          Blue("Zeměpisné souřadnice"), Black("\t50° 5' 17,26562\" severní šířky"),
          Black("\t14° 25' 11,13642\" východní délky od Greenwitche"),
          Black("\t32° 5' 10,87182\" východní délky od Ferra")},
         50.088129339754, 14.419760116517},
        {"725000", "1040000",
         {Blue("Souřadnice v S-JTSK"), Black("\tY = 725 000,0000"), Black("\tX = 1040 000,0000"),
          Blue("Zeměpisné souřadnice"), Black("\t50° 8' 11,98264\" severní šířky"),
          Black("\t14° 39' 48,66454\" východní délky od Greenwitche"),
          Black("\t32° 19' 48,39994\" východní délky od Ferra")},
         50.136661843897, 14.66351792862359},
    };
    for (const auto& c : cases) {
        const Outcome run = Read(Sjtsk(c.y, c.x));
        // Stops the test when there is no point, since the next line dereferences it.
        ASSERT_TRUE(run.reading.point) << c.y;
        const InputPoint& p = *run.reading.point;
        EXPECT_EQ(run.report.lines(), c.lines) << c.y;
        EXPECT_TRUE(p.insideTerritory);
        EXPECT_EQ(p.mode, InputMode::Sjtsk);
        EXPECT_FALSE(std::signbit(p.latitude));
        // Exact equality holds because the test makes the same addition in doubles as the code.
        // The echo could not reveal the nudge: 743000.00000001 still prints with four zero
        // decimals.
        EXPECT_EQ(p.y, std::stod(c.y) + 0.00000001);
        EXPECT_EQ(p.x, std::stod(c.x) + 0.00000001);
        // 1E-11 of a degree of latitude is about a thousandth of a millimetre on the ground.
        EXPECT_NEAR(p.latitude, c.latitude, 1e-11);
        EXPECT_NEAR(p.longitude, c.longitude, 1e-11);
        EXPECT_TRUE(run.feedback.messages.empty());
    }
}

TEST(ReadInputPoint, SjtskTerritoryWindowIsInclusive)
{
    struct Case { std::string y, x; bool inside; };
    // The first two rows are opposite corners of the window and count as inside. Each of the
    // others crosses a single edge, by as little as a millimetre, with the other coordinate well
    // within, so a wrong limit shows in its own row.
    const Case cases[] = {
        {"950000", "900000", true},
        {"10000", "1400000", true},
        {"950000,001", "1000000", false},
        {"700000", "899999,999", false},
        {"9999", "1000000", false},
        {"700000", "1400000,5", false},
    };
    for (const auto& c : cases) {
        const Outcome run = Read(Sjtsk(c.y, c.x));
        // A point outside the territory is a successful reading too; only its flag and its report
        // differ.
        ASSERT_TRUE(run.reading.point) << c.y << " " << c.x;
        EXPECT_EQ(run.reading.point->insideTerritory, c.inside) << c.y << " " << c.x;
        if (c.inside) {
            EXPECT_EQ(run.report.lines().size(), 7u);
        } else {
            // The red line stands alone: in this mode neither the typed coordinates nor any angles
            // follow it.
            EXPECT_EQ(run.report.lines(), std::vector<ReportLine>{Red("Bod leží mimo území ČSR")});
        }
    }
}

TEST(ReadInputPoint, FractionalMetresAreNotNudged)
{
    // Halves and quarters are exact in binary, so the values can be compared with EXPECT_EQ, and
    // any nudge would break the equality.
    const Outcome run = Read(Sjtsk("743210,5", "1043210,75"));
    ASSERT_TRUE(run.reading.point);
    EXPECT_EQ(run.reading.point->y, 743210.5);
    EXPECT_EQ(run.reading.point->x, 1043210.75);
    EXPECT_EQ(run.report.lines()[1].text, "\tY = 743 210,5000");
    EXPECT_EQ(run.report.lines()[2].text, "\tX = 1043 210,7500");
}

TEST(ReadInputPoint, GeographicInsideEchoesPlaneWithoutGrouping)
{
    const Outcome run = Read(Geographic("50", "5", "0", false, "14", "25", "0", false));
    ASSERT_TRUE(run.reading.point);
    const InputPoint& p = *run.reading.point;
    EXPECT_TRUE(p.insideTerritory);
    const auto& lines = run.report.lines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], Blue("Souřadnice v S-JTSK"));
    // "0.0000": no grouping, no leading zeros.
    EXPECT_TRUE(lines[1].text.starts_with("\tY = 74")) << lines[1].text;
    // The search starts at index 5, just past the tab and "Y = ", so a blank found there would be
    // one between the digits.
    EXPECT_EQ(lines[1].text.find(' ', 5), std::string::npos) << lines[1].text;
    // Only the length of the sample counts: six digits, the comma and four decimals. Its value is
    // not what the point must have.
    EXPECT_EQ(lines[1].text.size(), std::string("\tY = 743291,9900").size()) << lines[1].text;
    EXPECT_EQ(lines[3], Blue("Zeměpisné souřadnice"));
    EXPECT_EQ(lines[4], Black("\t50° 5' 0,00000\" severní šířky"));
    EXPECT_EQ(lines[5], Black("\t14° 25' 0,00000\" východní délky od Greenwitche"));
    EXPECT_FALSE(std::signbit(p.latitude));
    // The typed angles must come back as decimal degrees: 50° 5' is 50.08333…. The small tolerance
    // leaves room for rounding, as the longitude passes through the Ferro value and back.
    EXPECT_NEAR(p.latitude, 50.0 + 5.0 / 60.0, 1e-12);
    EXPECT_NEAR(p.longitude, 14.0 + 25.0 / 60.0, 1e-12);
}

// Unlike an S-JTSK entry, a geographic one outside the territory still echoes its angles: the red
// line, the heading and three angle lines, with no plane coordinates.
TEST(ReadInputPoint, GeographicOutsideEchoesRedLineAndTheAngles)
{
    struct Case {
        InputPanel panel;
        std::vector<ReportLine> lines;
        std::vector<std::string> messages;
        // The expected sign of the returned latitude, not the panel's choice: the -49 row has "S"
        // chosen and still ends up southern.
        bool south;
    };
    const Case cases[] = {
        // 0° north is held as 0.00000001
        {Geographic("0", "0", "0", false, "14", "0", "0", false),
         {Red("Bod leží mimo území ČSR"), Blue("Zeměpisné souřadnice"),
          Black("\t0° 0' 0,00004\" severní šířky"),
          Black("\t14° 0' 0,00000\" východní délky od Greenwitche"),
          Black("\t31° 39' 59,73540\" východní délky od Ferra")},
         {}, false},
        {Geographic("0", "0", "0", true, "14", "0", "0", false),
         {Red("Bod leží mimo území ČSR"), Blue("Zeměpisné souřadnice"),
          Black("\t0° 0' 0,00004\" jižní šířky"),
          Black("\t14° 0' 0,00000\" východní délky od Greenwitche"),
          Black("\t31° 39' 59,73540\" východní délky od Ferra")},
         {}, true},
        // 95° draws the latitude message and is kept
        {Geographic("95", "0", "0", false, "14", "0", "0", false),
         {Red("Bod leží mimo území ČSR"), Blue("Zeměpisné souřadnice"),
          Black("\t95° 0' 0,00000\" severní šířky"),
          Black("\t14° 0' 0,00000\" východní délky od Greenwitche"),
          Black("\t31° 39' 59,73540\" východní délky od Ferra")},
         {"Zeměpisná šířka by měla být v intervalu 0° až 90°"}, false},
        // 10° east of Ferro lies west of Greenwich
        {Geographic("50", "0", "0", false, "10", "0", "0", false, true),
         {Red("Bod leží mimo území ČSR"), Blue("Zeměpisné souřadnice"),
          Black("\t50° 0' 0,00000\" severní šířky"),
          Black("\t7° 39' 59,73540\" západní délky od Greenwitche"),
          Black("\t10° 0' 0,00000\" východní délky od Ferra")},
         {}, false},
        // 10° west of Greenwich is 7°39′59.7354″ east of Ferro
        {Geographic("50", "0", "0", false, "10", "0", "0", true),
         {Red("Bod leží mimo území ČSR"), Blue("Zeměpisné souřadnice"),
          Black("\t50° 0' 0,00000\" severní šířky"),
          Black("\t10° 0' 0,00000\" západní délky od Greenwitche"),
          Black("\t7° 39' 59,73540\" východní délky od Ferra")},
         {}, false},
        // −49 with "S" is southern; 200° draws the longitude message
        {Geographic("-49", "0", "0", false, "200", "0", "0", false),
         {Red("Bod leží mimo území ČSR"), Blue("Zeměpisné souřadnice"),
          Black("\t49° 0' 0,00000\" jižní šířky"),
          Black("\t160° 0' 0,00000\" západní délky od Greenwitche"),
          Black("\t142° 20' 0,26460\" západní délky od Ferra")},
         {"Zeměpisná délka by měla být v intervalu 0° až 180°"}, true},
    };
    for (const auto& c : cases) {
        const Outcome run = Read(c.panel);
        ASSERT_TRUE(run.reading.point);
        EXPECT_FALSE(run.reading.point->insideTerritory);
        // The third line holds the latitude and serves as the label of the row.
        EXPECT_EQ(run.report.lines(), c.lines) << c.lines[2].text;
        EXPECT_EQ(run.feedback.messages, c.messages) << c.lines[2].text;
        EXPECT_EQ(std::signbit(run.reading.point->latitude), c.south) << c.lines[2].text;
        // Guards the two equator rows: the latitude handed on must never be an exact zero,
        // whichever hemisphere was chosen.
        EXPECT_GT(std::fabs(run.reading.point->latitude), 0.0);
    }
}

// Minutes and seconds beyond their range warn as degrees do, and the point
// goes on as typed; just below the bound of named sheets it still goes on.
TEST(ReadInputPoint, OutOfRangePartsWarnAndGoOn)
{
    const std::string latitudeParts = "Minuty a vteřiny zeměpisné šířky by měly být menší než 60";
    const std::string longitudeParts = "Minuty a vteřiny zeměpisné délky by měly být menší než 60";
    struct Case {
        InputPanel panel;
        std::vector<std::string> messages;
    };
    // 60 itself already warns, while 59,99999 and negative parts do not. 89° 100' is about 90.67°,
    // so it passes both limits and draws the degrees message first. The last row is the largest
    // whole number of degrees below the bound of 1E15.
    const Case cases[] = {
        {Geographic("50", "100", "0", false, "14", "0", "0", false), {latitudeParts}},
        {Geographic("50", "0", "60", false, "14", "0", "0", false), {latitudeParts}},
        {Geographic("50", "59", "59,99999", false, "14", "59", "59,99999", false), {}},
        {Geographic("50", "0", "0", false, "14", "60", "0", false), {longitudeParts}},
        {Geographic("50", "0", "0", false, "14", "0", "1e6", false),
         {"Zeměpisná délka by měla být v intervalu 0° až 180°", longitudeParts}},
        {Geographic("50", "-100", "0", false, "14", "0", "-70", false), {}},
        {Geographic("89", "100", "0", false, "14", "0", "0", false),
         {"Zeměpisná šířka by měla být v intervalu 0° až 90°", latitudeParts}},
        {Geographic("999999999999999", "0", "0", false, "14", "0", "0", false),
         {"Zeměpisná šířka by měla být v intervalu 0° až 90°"}},
    };
    for (const auto& c : cases) {
        const Outcome run = Read(c.panel);
        // All six fields go into the label, because several rows expect the same message.
        const std::string name = c.panel.latDeg + " " + c.panel.latMin + " " + c.panel.latSec + " / " + c.panel.lonDeg
                                 + " " + c.panel.lonMin + " " + c.panel.lonSec;
        ASSERT_TRUE(run.reading.point) << name;
        EXPECT_EQ(run.feedback.messages, c.messages) << name;
        // Shows only that the run went on to the echo; the text of the lines is covered by the
        // other tests.
        EXPECT_FALSE(run.report.lines().empty()) << name;
    }
}

// The sign of the returned latitude is the only carrier of the hemisphere, so it must survive on
// the equator and must not be picked up from flags that belong to the other mode.
TEST(ReadInputPoint, SouthernPointIsHandedOverNegative)
{
    const Outcome run = Read(Geographic("49", "0", "0", true, "14", "0", "0", false));
    ASSERT_TRUE(run.reading.point);
    EXPECT_EQ(run.reading.point->latitude, -49.0);
    // The equator typed is nudged off it to the side of its hemisphere.
    for (const bool south : {false, true}) {
        const Outcome equator = Read(Geographic("0", "0", "0", south, "14", "0", "0", false));
        ASSERT_TRUE(equator.reading.point) << south;
        EXPECT_EQ(std::signbit(equator.reading.point->latitude), south) << south;
    }
    // A hidden "J" from an earlier geographic entry does not reach an S-JTSK point.
    InputPanel panel = Sjtsk("743000", "1043000");
    // Set by hand because Sjtsk() leaves both flags false. The S-JTSK reader does not look at
    // them, and its window lies wholly in the north.
    panel.south = true;
    panel.west = true;
    EXPECT_FALSE(std::signbit(Read(panel).reading.point->latitude));
}

// Covers both kinds of refusal, a text that is not a number and an angle too large for a sheet.
// Both come back in conversionError, without a point and with an empty report.
TEST(ReadInputPoint, FailedConversionAppendsNothing)
{
    struct Case { InputPanel panel; std::string error; std::vector<std::string> messages; };
    // The bound itself is refused: 1e15 fails where 999999999999999 passes above. It applies to
    // the joined angle, so 0° with 6e16 minutes, which is 1e15°, fails as well.
    const Case cases[] = {
        {Sjtsk("", "1043000"), "'' is not a valid floating point value", {}},
        {Sjtsk("743000", "1043000.5"), "'1043000.5' is not a valid floating point value", {}},
        {Geographic("50", "x", "0", false, "14", "0", "0", false),
         "'x' is not a valid floating point value", {}},
        // The latitude message comes before a bad longitude field fails.
        {Geographic("95", "0", "0", false, "14", "0", "1e", false),
         "'1e' is not a valid floating point value",
         {"Zeměpisná šířka by měla být v intervalu 0° až 90°"}},
        // A point for which no frame can show a sheet is refused after the
        // range messages, before any echo.
        {Geographic("1e308", "0", "0", false, "1e308", "0", "0", false), std::string(NoSheetMessage),
         {"Zeměpisná šířka by měla být v intervalu 0° až 90°", "Zeměpisná délka by měla být v intervalu 0° až 180°"}},
        {Geographic("50", "0", "0", false, "1,7e308", "1,7e308", "0", true), std::string(NoSheetMessage),
         {"Zeměpisná délka by měla být v intervalu 0° až 180°",
          "Minuty a vteřiny zeměpisné délky by měly být menší než 60"}},
        {Geographic("1e15", "0", "0", true, "14", "0", "0", false), std::string(NoSheetMessage),
         {"Zeměpisná šířka by měla být v intervalu 0° až 90°"}},
        {Geographic("50", "0", "0", false, "0", "6e16", "0", false), std::string(NoSheetMessage),
         {"Zeměpisná délka by měla být v intervalu 0° až 180°",
          "Minuty a vteřiny zeměpisné délky by měly být menší než 60"}},
    };
    for (const auto& c : cases) {
        const Outcome run = Read(c.panel);
        EXPECT_FALSE(run.reading.point) << c.error;
        EXPECT_EQ(run.reading.conversionError, c.error);
        EXPECT_TRUE(run.report.lines().empty()) << c.error;
        // A refusal need not be silent: messages given before the failing step stay given, and
        // rows that fail in the first angle's fields expect none.
        EXPECT_EQ(run.feedback.messages, c.messages) << c.error;
    }
}

TEST(ReadInputPoint, BlanksAroundACommaNumberAreAccepted)
{
    // Blanks stand on both sides of Y. The half metre keeps the value clear of the nudge, so it
    // can be compared exactly.
    const Outcome run = Read(Sjtsk("  743000,5 ", "1043000"));
    ASSERT_TRUE(run.reading.point);
    EXPECT_EQ(run.reading.point->y, 743000.5);
}

} // namespace
} // namespace kladomer
