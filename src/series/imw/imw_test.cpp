// The IMW / Gauss / S-42 section: whole sections for known points, the sheet
// numbering at the edges of the grids, the placeholders, and points beyond
// the ordinary ranges of latitude and longitude.

#include "series/imw/imw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "geodesy/angles.h"
#include "input/readinput.h"
#include "series/imw/imwgrid.h"

namespace kladomer {
namespace {

const RegionalSeparators Czech{",", "\u00A0"};

constexpr const char* Heading = "Mezinárodní mapa světa, Gaussovo zobrazení a systém S–42";

struct Dms {
    double d, m, s;
};

// A point as the input step hands over one typed in degrees, minutes and
// seconds: latitude signed by its hemisphere, the longitude shifted to Ferro
// and back (or taken as east of Ferro).
InputPoint GeographicPoint(Dms lat, bool south, Dms lon, bool west, bool ferro = false)
{
    InputPoint p;
    p.mode = InputMode::Geographic;
    const double magnitude = DmsToDegrees(lat.d, lat.m, lat.s);
    p.latitude = south ? -magnitude : magnitude;
    double lambda = DmsToDegrees(lon.d, lon.m, lon.s);
    if (west)
        lambda = -lambda;
    if (!ferro)
        lambda = GreenwichToFerro(lambda);
    p.longitude = FerroToGreenwich(lambda);
    return p;
}

// A point given directly by latitude magnitude and Greenwich longitude, for
// points that must lie exactly on a grid line.
InputPoint DirectPoint(double latitude, double longitudeGreenwich, bool south = false)
{
    InputPoint p;
    p.mode = InputMode::Geographic;
    p.latitude = south ? -latitude : latitude;
    p.longitude = longitudeGreenwich;
    return p;
}

std::vector<ReportLine> Section(const InputPoint& p)
{
    ReportLines report;
    AppendImwSection(p, report, Czech);
    return report.lines();
}

// The designation of a scale line: the first field after the scale.
std::string Designation(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    for (char ch : line) {
        if (ch == '\t') {
            fields.push_back(field);
            field.clear();
        } else {
            field += ch;
        }
    }
    fields.push_back(field);
    for (std::size_t i = 2; i < fields.size(); ++i)
        if (!fields[i].empty())
            return fields[i];
    return {};
}

enum Scale { S1M, S500k, S200k, S100k, S50k, S25k, S10k, S5k, S2k, S1k, S500 };

// ---- whole sections ---------------------------------------------------------

struct SectionCase {
    const char* name;
    InputPoint point;
    std::array<const char*, 11> lines;
};

class WholeSection : public testing::TestWithParam<SectionCase> {};

TEST_P(WholeSection, AppendsHeadingAndElevenLines)
{
    const SectionCase& c = GetParam();
    const std::vector<ReportLine> lines = Section(c.point);
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0].text, Heading);
    EXPECT_EQ(lines[0].colour, ReportColour::Green);
    for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(lines[i + 1].text, c.lines[i]) << "scale line " << i + 1;
        EXPECT_EQ(lines[i + 1].colour, ReportColour::Black) << "scale line " << i + 1;
    }
}

const SectionCase Sections[] = {
    {"Prague_50_04_10N_14_26_20E",
     GeographicPoint({50, 4, 10}, false, {14, 26, 20}, false),
     {"\t1:1 000 000\tM-33\t\t\tšířka: 48° 00' 00\" — 52° 00' 00\" S\tdélka: 12° 00' 00\" — 18° 00' 00\" V (G)",
      "\t1:500 000\tM-33-A\t\t\tšířka: 50° 00' 00\" — 52° 00' 00\" S\tdélka: 12° 00' 00\" — 15° 00' 00\" V (G)",
      "\t1:200 000\tM-33-XV\t\t\tšířka: 50 °00' 00\" — 50° 40' 00\" S\tdélka: 14 °00' 00\" — 15° 00' 00\" V (G)",
      "\t1:100 000\tM-33-65\t\t\tšířka: 50 °00' 00\" — 50° 20' 00\" S\tdélka: 14 °00' 00\" — 14° 30' 00\" V (G)",
      "\t1:50 000\tM-33-65-D\t\tšířka: 50 °00' 00\" — 50° 10' 00\" S\tdélka: 14 °15' 00\" — 14° 30' 00\" V (G)",
      "\t1:25 000\tM-33-65-D-d\t\tšířka: 50 °00' 00\" — 50° 05' 00\" S\tdélka: 14 °22' 30\" — 14° 30' 00\" V (G)",
      "\t1:10 000\tM-33-65-D-d-2\t\tšířka: 50 °02' 30\" — 50° 05' 00\" S\tdélka: 14 °26' 15\" — 14° 30' 00\" V (G)",
      "\t1:5 000\t\tM-33-65-(207)\t\tšířka: 50 °03' 45\" — 50° 05' 00\" S\tdélka: 14 °26' 15,0\" — 14° 28' 07,5\" V (G)",
      "\t1:2 000\t\tM-33-65-(207)-3\t\tšířka: 50 °03' 45,0\" — 50° 04' 22,5\" S\tdélka: 14 °26' 15,00\" — 14° 27' 11,25\" V (G)",
      "\t1:1 000\t\tM-33-65-(207)-31\t\tšířka: 50 °04' 03,75\" — 50° 04' 22,50\" S\tdélka: 14 °26' 15,000\" — 14° 26' 43,125\" V (G)",
      "\t1:500\t\tM-33-65-(207)-313\tšířka: 50 °04' 03,750\" — 50° 04' 13,125\" S\tdélka: 14 °26' 15,0000\" — 14° 26' 29,0625\" V (G)"}},
    // 45° 30′ lies on the 10′ line between the lower and upper 1:50 000
    // quarters; the sheet height 20′ is not an exact double, and the offset
    // comes out a hair above the half, so the point goes with the upper
    // quarter A, and its frame (from the latitude alone) agrees.
    {"Milan_45_30N_9_10E",
     GeographicPoint({45, 30, 0}, false, {9, 10, 0}, false),
     {"\t1:1 000 000\tL-32\t\t\tšířka: 44° 00' 00\" — 48° 00' 00\" S\tdélka: 6° 00' 00\" — 12° 00' 00\" V (G)",
      "\t1:500 000\tL-32-D\t\t\tšířka: 44° 00' 00\" — 46° 00' 00\" S\tdélka: 9° 00' 00\" — 12° 00' 00\" V (G)",
      "\t1:200 000\tL-32-XXII\t\t\tšířka: 45 °20' 00\" — 46° 00' 00\" S\tdélka: 9 °00' 00\" — 10° 00' 00\" V (G)",
      "\t1:100 000\tL-32-91\t\t\tšířka: 45 °20' 00\" — 45° 40' 00\" S\tdélka: 9 °00' 00\" — 9° 30' 00\" V (G)",
      "\t1:50 000\tL-32-91-A\t\tšířka: 45 °30' 00\" — 45° 40' 00\" S\tdélka: 9 °00' 00\" — 9° 15' 00\" V (G)",
      "\t1:25 000\tL-32-91-A-d\t\tšířka: 45 °30' 00\" — 45° 35' 00\" S\tdélka: 9 °07' 30\" — 9° 15' 00\" V (G)",
      "\t1:10 000\tL-32-91-A-d-3\t\tšířka: 45 °30' 00\" — 45° 32' 30\" S\tdélka: 9 °07' 30\" — 9° 11' 15\" V (G)",
      "\t1:5 000\t\tL-32-91-(118)\t\tšířka: 45 °30' 00\" — 45° 31' 15\" S\tdélka: 9 °09' 22,5\" — 9° 11' 15,0\" V (G)",
      "\t1:2 000\t\tL-32-91-(118)-3\t\tšířka: 45 °30' 00,0\" — 45° 30' 37,5\" S\tdélka: 9 °09' 22,50\" — 9° 10' 18,75\" V (G)",
      "\t1:1 000\t\tL-32-91-(118)-34\t\tšířka: 45 °30' 00,00\" — 45° 30' 18,75\" S\tdélka: 9 °09' 50,625\" — 9° 10' 18,750\" V (G)",
      "\t1:500\t\tL-32-91-(118)-343\tšířka: 45 °30' 00,000\" — 45° 30' 09,375\" S\tdélka: 9 °09' 50,6250\" — 9° 10' 04,6875\" V (G)"}},
    {"Milan_45_30_30N_9_10E",
     GeographicPoint({45, 30, 30}, false, {9, 10, 0}, false),
     {"\t1:1 000 000\tL-32\t\t\tšířka: 44° 00' 00\" — 48° 00' 00\" S\tdélka: 6° 00' 00\" — 12° 00' 00\" V (G)",
      "\t1:500 000\tL-32-D\t\t\tšířka: 44° 00' 00\" — 46° 00' 00\" S\tdélka: 9° 00' 00\" — 12° 00' 00\" V (G)",
      "\t1:200 000\tL-32-XXII\t\t\tšířka: 45 °20' 00\" — 46° 00' 00\" S\tdélka: 9 °00' 00\" — 10° 00' 00\" V (G)",
      "\t1:100 000\tL-32-91\t\t\tšířka: 45 °20' 00\" — 45° 40' 00\" S\tdélka: 9 °00' 00\" — 9° 30' 00\" V (G)",
      "\t1:50 000\tL-32-91-A\t\tšířka: 45 °30' 00\" — 45° 40' 00\" S\tdélka: 9 °00' 00\" — 9° 15' 00\" V (G)",
      "\t1:25 000\tL-32-91-A-d\t\tšířka: 45 °30' 00\" — 45° 35' 00\" S\tdélka: 9 °07' 30\" — 9° 15' 00\" V (G)",
      "\t1:10 000\tL-32-91-A-d-3\t\tšířka: 45 °30' 00\" — 45° 32' 30\" S\tdélka: 9 °07' 30\" — 9° 11' 15\" V (G)",
      "\t1:5 000\t\tL-32-91-(118)\t\tšířka: 45 °30' 00\" — 45° 31' 15\" S\tdélka: 9 °09' 22,5\" — 9° 11' 15,0\" V (G)",
      "\t1:2 000\t\tL-32-91-(118)-3\t\tšířka: 45 °30' 00,0\" — 45° 30' 37,5\" S\tdélka: 9 °09' 22,50\" — 9° 10' 18,75\" V (G)",
      "\t1:1 000\t\tL-32-91-(118)-32\t\tšířka: 45 °30' 18,75\" — 45° 30' 37,50\" S\tdélka: 9 °09' 50,625\" — 9° 10' 18,750\" V (G)",
      "\t1:500\t\tL-32-91-(118)-321\tšířka: 45 °30' 28,125\" — 45° 30' 37,500\" S\tdélka: 9 °09' 50,6250\" — 9° 10' 04,6875\" V (G)"}},
    // Southern and western: sheets by the latitude magnitude, frames by the
    // longitude magnitude, offsets still growing eastward.
    {"Santiago_33_13_20S_70_41_10W",
     GeographicPoint({33, 13, 20}, true, {70, 41, 10}, true),
     {"\t1:1 000 000\tI-19\t\t\tšířka: 32° 00' 00\" — 36° 00' 00\" J\tdélka: 66° 00' 00\" — 72° 00' 00\" Z (G)",
      "\t1:500 000\tI-19-C\t\t\tšířka: 32° 00' 00\" — 34° 00' 00\" J\tdélka: 69° 00' 00\" — 72° 00' 00\" Z (G)",
      "\t1:200 000\tI-19-XXVI\t\t\tšířka: 32 °40' 00\" — 33° 20' 00\" J\tdélka: 70 °00' 00\" — 71° 00' 00\" Z (G)",
      "\t1:100 000\tI-19-99\t\t\tšířka: 33 °00' 00\" — 33° 20' 00\" J\tdélka: 70 °30' 00\" — 71° 00' 00\" Z (G)",
      "\t1:50 000\tI-19-99-B\t\tšířka: 33 °10' 00\" — 33° 20' 00\" J\tdélka: 70 °30' 00\" — 70° 45' 00\" Z (G)",
      "\t1:25 000\tI-19-99-B-c\t\tšířka: 33 °10' 00\" — 33° 15' 00\" J\tdélka: 70 °37' 30\" — 70° 45' 00\" Z (G)",
      "\t1:10 000\tI-19-99-B-c-2\t\tšířka: 33 °12' 30\" — 33° 15' 00\" J\tdélka: 70 °37' 30\" — 70° 41' 15\" Z (G)",
      "\t1:5 000\t\tI-19-99-(91)\t\tšířka: 33 °12' 30\" — 33° 13' 45\" J\tdélka: 70 °39' 22,5\" — 70° 41' 15,0\" Z (G)",
      "\t1:2 000\t\tI-19-99-(91)-1\t\tšířka: 33 °13' 07,5\" — 33° 13' 45,0\" J\tdélka: 70 °40' 18,75\" — 70° 41' 15,00\" Z (G)",
      "\t1:1 000\t\tI-19-99-(91)-13\t\tšířka: 33 °13' 07,50\" — 33° 13' 26,25\" J\tdélka: 70 °40' 46,875\" — 70° 41' 15,000\" Z (G)",
      "\t1:500\t\tI-19-99-(91)-131\tšířka: 33 °13' 16,875\" — 33° 13' 26,250\" J\tdélka: 70 °41' 00,9375\" — 70° 41' 15,0000\" Z (G)"}},
    // On the lower edge of a 1:1 000 000 sheet no subdivision's own count
    // holds the point: each scale names the sheet of the lowest row of its
    // parent, whose frame starts at the edge.
    {"LowerEdge_48N_14_26_20E",
     GeographicPoint({48, 0, 0}, false, {14, 26, 20}, false),
     {"\t1:1 000 000\tM-33\t\t\tšířka: 48° 00' 00\" — 52° 00' 00\" S\tdélka: 12° 00' 00\" — 18° 00' 00\" V (G)",
      "\t1:500 000\tM-33-C\t\t\tšířka: 48° 00' 00\" — 50° 00' 00\" S\tdélka: 12° 00' 00\" — 15° 00' 00\" V (G)",
      "\t1:200 000\tM-33-XXXIII\t\t\tšířka: 48 °00' 00\" — 48° 40' 00\" S\tdélka: 14 °00' 00\" — 15° 00' 00\" V (G)",
      "\t1:100 000\tM-33-137\t\t\tšířka: 48 °00' 00\" — 48° 20' 00\" S\tdélka: 14 °00' 00\" — 14° 30' 00\" V (G)",
      "\t1:50 000\tM-33-137-D\t\tšířka: 48 °00' 00\" — 48° 10' 00\" S\tdélka: 14 °15' 00\" — 14° 30' 00\" V (G)",
      "\t1:25 000\tM-33-137-D-d\t\tšířka: 48 °00' 00\" — 48° 05' 00\" S\tdélka: 14 °22' 30\" — 14° 30' 00\" V (G)",
      "\t1:10 000\tM-33-137-D-d-4\t\tšířka: 48 °00' 00\" — 48° 02' 30\" S\tdélka: 14 °26' 15\" — 14° 30' 00\" V (G)",
      "\t1:5 000\t\tM-33-137-(255)\t\tšířka: 48 °00' 00\" — 48° 01' 15\" S\tdélka: 14 °26' 15,0\" — 14° 28' 07,5\" V (G)",
      "\t1:2 000\t\tM-33-137-(255)-3\t\tšířka: 48 °00' 00,0\" — 48° 00' 37,5\" S\tdélka: 14 °26' 15,00\" — 14° 27' 11,25\" V (G)",
      "\t1:1 000\t\tM-33-137-(255)-33\t\tšířka: 48 °00' 00,00\" — 48° 00' 18,75\" S\tdélka: 14 °26' 15,000\" — 14° 26' 43,125\" V (G)",
      "\t1:500\t\tM-33-137-(255)-333\tšířka: 48 °00' 00,000\" — 48° 00' 09,375\" S\tdélka: 14 °26' 15,0000\" — 14° 26' 29,0625\" V (G)"}},
};

INSTANTIATE_TEST_SUITE_P(KnownPoints, WholeSection, testing::ValuesIn(Sections),
                         [](const testing::TestParamInfo<SectionCase>& info) { return info.param.name; });

// ---- designations at the edges of the grids -----------------------------------

struct DesignationCase {
    const char* what;
    InputPoint point;
    Scale scale;
    const char* designation;
};

TEST(ImwDesignation, SheetsAtTheCornersOfTheirGrids)
{
    const DesignationCase cases[] = {
        {"lowest row, easternmost column", GeographicPoint({48, 10, 0}, false, {17, 50, 0}, false), S200k, "M-33-XXXVI"},
        {"lowest row, easternmost column", GeographicPoint({48, 10, 0}, false, {17, 50, 0}, false), S100k, "M-33-144"},
        {"ninth row, easternmost column", GeographicPoint({49, 10, 0}, false, {17, 40, 0}, false), S200k, "M-33-XXX"},
        {"ninth row, easternmost column", GeographicPoint({49, 10, 0}, false, {17, 40, 0}, false), S100k, "M-33-108"},
        {"upper-west corner", GeographicPoint({51, 50, 0}, false, {12, 10, 0}, false), S200k, "M-33-I"},
        {"upper-west corner", GeographicPoint({51, 50, 0}, false, {12, 10, 0}, false), S100k, "M-33-1"},
        {"upper-west 1:5 000 of M-33-65", GeographicPoint({50, 19, 30}, false, {14, 0, 30}, false), S5k, "M-33-65-(1)"},
        {"lower-east 1:5 000 of M-33-65", GeographicPoint({50, 0, 30}, false, {14, 29, 30}, false), S5k, "M-33-65-(256)"},
        // 1:500 000 halves: a point on the inner line goes with the lower or
        // western half.
        {"on the 2° and 3° lines", DirectPoint(50, 15), S500k, "M-33-C"},
        {"on the 3° line, upper half", DirectPoint(51, 15), S500k, "M-33-A"},
        {"on the 2° line, eastern half", DirectPoint(50, 16), S500k, "M-33-D"},
        // On the 14° 15′ meridian, exactly the half of a 1:100 000 sheet: the
        // western 1:50 000 quarter, in it the eastern half (the value at the
        // half is not reduced), and in that again the eastern quarter.
        {"on the 14° 15′ meridian", DirectPoint(DmsToDegrees(50, 4, 10), 14.25), S50k, "M-33-65-C"},
        {"on the 14° 15′ meridian", DirectPoint(DmsToDegrees(50, 4, 10), 14.25), S25k, "M-33-65-C-d"},
        {"on the 14° 15′ meridian", DirectPoint(DmsToDegrees(50, 4, 10), 14.25), S10k, "M-33-65-C-d-2"},
        {"pole row", GeographicPoint({90, 0, 0}, false, {14, 26, 20}, false), S1M, "Z-33"},
        {"last lettered row", GeographicPoint({87, 59, 0}, false, {14, 26, 20}, false), S1M, "V-33"},
    };
    for (const DesignationCase& c : cases) {
        const std::vector<ReportLine> lines = Section(c.point);
        ASSERT_EQ(lines.size(), 12u) << c.what;
        EXPECT_EQ(Designation(lines[1 + c.scale].text), c.designation) << c.what;
    }
}

// Every 1:100 000 sheet of the easternmost 30′ column gets 12, 24, …, 144.
TEST(ImwDesignation, EasternmostColumnOfTheMillionthSheet)
{
    for (int row = 1; row <= 12; ++row) {
        // The middle of the row, 20′ rows counted down from 52°.
        const double latitude = 52.0 - (row - 0.5) * 20.0 / 60.0;
        const std::vector<ReportLine> lines = Section(DirectPoint(latitude, 17.75));
        EXPECT_EQ(Designation(lines[1 + S100k].text), "M-33-" + std::to_string(12 * row)) << "row " << row;
    }
}

TEST(ImwDesignation, PoleRowFrame)
{
    const std::vector<ReportLine> lines = Section(GeographicPoint({90, 0, 0}, false, {14, 26, 20}, false));
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[1 + S1M].text,
              "\t1:1 000 000\tZ-33\t\t\tšířka: 88° 00' 00\" — 92° 00' 00\" S\tdélka: 12° 00' 00\" — 18° 00' 00\" V (G)");
    EXPECT_EQ(lines[1 + S500k].text,
              "\t1:500 000\tZ-33-C\t\t\tšířka: 88° 00' 00\" — 90° 00' 00\" S\tdélka: 12° 00' 00\" — 15° 00' 00\" V (G)");
}

// ---- hemisphere labels -----------------------------------------------------------

void ExpectLabels(const std::vector<ReportLine>& lines, const char* latLabel, const char* lonLabel)
{
    ASSERT_EQ(lines.size(), 12u);
    const std::string latTail = std::string("\" ") + latLabel + "\tdélka: ";
    const std::string lonTail = std::string("\" ") + lonLabel;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& text = lines[i].text;
        EXPECT_NE(text.find(latTail), std::string::npos) << text;
        ASSERT_GE(text.size(), lonTail.size());
        EXPECT_EQ(text.substr(text.size() - lonTail.size()), lonTail) << text;
    }
}

struct SilentFeedback final : InputFeedback {
    void RangeMessage(std::string_view) override {}
};

// The point as the input step reads it from the panel.
InputPoint ReadPoint(const InputPanel& panel)
{
    ReportLines echo;
    SilentFeedback feedback;
    const InputReading reading = ReadInputPoint(panel, echo, feedback, Czech);
    EXPECT_TRUE(reading.point.has_value()) << reading.conversionError;
    return reading.point.value_or(InputPoint{});
}

// An S-JTSK point is northern and east of Greenwich, whatever the hidden
// hemisphere buttons still hold from an earlier geographic entry.
TEST(ImwLabels, SjtskPointIsNorthernAndEastern)
{
    InputPanel panel;
    panel.mode = InputMode::Sjtsk;
    panel.yText = "743000";
    panel.xText = "1043000";
    panel.south = true;
    panel.west = true;
    const std::vector<ReportLine> lines = Section(ReadPoint(panel));
    ExpectLabels(lines, "S", "V (G)");
    // 50° 05′ 17″ N, 14° 25′ 11″ E.
    const std::array<const char*, 11> designations = {
        "M-33", "M-33-A", "M-33-XV", "M-33-65", "M-33-65-D", "M-33-65-D-b", "M-33-65-D-b-3",
        "M-33-65-(190)", "M-33-65-(190)-3", "M-33-65-(190)-34", "M-33-65-(190)-342"};
    for (std::size_t i = 0; i < designations.size(); ++i)
        EXPECT_EQ(Designation(lines[i + 1].text), designations[i]) << "scale line " << i + 1;
}

// 10° east of Ferro is 7° 40′ west of Greenwich.
TEST(ImwLabels, LongitudeEastOfFerroWestOfGreenwich)
{
    InputPanel panel;
    panel.mode = InputMode::Geographic;
    panel.latDeg = "50";
    panel.latMin = "4";
    panel.latSec = "10";
    panel.lonDeg = "10";
    panel.lonMin = "0";
    panel.lonSec = "0";
    panel.ferro = true;
    const std::vector<ReportLine> lines = Section(ReadPoint(panel));
    ExpectLabels(lines, "S", "Z (G)");
    EXPECT_EQ(lines[1 + S1M].text,
              "\t1:1 000 000\tM-29\t\t\tšířka: 48° 00' 00\" — 52° 00' 00\" S\tdélka: 6° 00' 00\" — 12° 00' 00\" Z (G)");
    EXPECT_EQ(lines[1 + S500k].text,
              "\t1:500 000\tM-29-B\t\t\tšířka: 50° 00' 00\" — 52° 00' 00\" S\tdélka: 6° 00' 00\" — 9° 00' 00\" Z (G)");
    EXPECT_EQ(lines[1 + S200k].text,
              "\t1:200 000\tM-29-XVII\t\t\tšířka: 50 °00' 00\" — 50° 40' 00\" S\tdélka: 7 °00' 00\" — 8° 00' 00\" Z (G)");
}

TEST(ImwLabels, SouthernAndWesternHemispheres)
{
    ExpectLabels(Section(GeographicPoint({33, 13, 20}, true, {70, 41, 10}, false)), "J", "V (G)");
    ExpectLabels(Section(GeographicPoint({33, 13, 20}, false, {70, 41, 10}, true)), "S", "Z (G)");
    // The Greenwich meridian itself counts as east.
    ExpectLabels(Section(DirectPoint(50, 0)), "S", "V (G)");
}

// ---- the grid position and the quarter test ----------------------------------------

TEST(ImwPositionTest, WorkedPoints)
{
    const ImwPosition prague = MakeImwPosition(GeographicPoint({50, 4, 10}, false, {14, 26, 20}, false));
    EXPECT_EQ(prague.rowNumber, 13);
    EXPECT_EQ(prague.rowLetter, 'M');
    EXPECT_EQ(prague.zone, 33);
    EXPECT_NEAR(prague.latInSheet, 2 + 4 / 60.0 + 10 / 3600.0, 1e-12);
    EXPECT_NEAR(prague.lonInSheet, 2 + 26 / 60.0 + 20 / 3600.0, 1e-12);

    const ImwPosition santiago = MakeImwPosition(GeographicPoint({33, 13, 20}, true, {70, 41, 10}, true));
    EXPECT_EQ(santiago.rowLetter, 'I');
    EXPECT_EQ(santiago.zone, 19);
    EXPECT_EQ(santiago.latLabel, "J");
    EXPECT_EQ(santiago.lonLabel, "Z (G)");
    EXPECT_NEAR(santiago.lonMagnitude, 70 + 41 / 60.0 + 10 / 3600.0, 1e-12);
}

TEST(ImwPositionTest, RowLettersByLatitude)
{
    const struct {
        double latitude;
        char letter;
    } cases[] = {
        {0.00000001, 'A'}, {3.99, 'A'}, {4, 'B'}, {44, 'L'}, {47.99, 'L'}, {48, 'M'},
        {84, 'V'}, {87.99, 'V'}, {88, 'Z'}, {90, 'Z'},
        // Beyond the pole (kept after the range message): still the polar letter.
        {92, 'Z'}, {95, 'Z'}, {1000, 'Z'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeImwPosition(DirectPoint(c.latitude, 14)).rowLetter, c.letter) << c.latitude;
    EXPECT_EQ(ImwRowLetter(std::numeric_limits<double>::quiet_NaN()), 'Z');
    EXPECT_EQ(ImwRowLetter(0), 'Z');
}

TEST(ImwPositionTest, ZonesAcrossTheAntimeridian)
{
    const struct {
        double longitude180;
        double zone;
        double lonInSheet;
    } cases[] = {
        {0, 1, 0},     // 180° W
        {5, 1, 5},     // 175° W
        {6, 2, 0},     // 174° W
        {180, 31, 0},  // Greenwich
        {186, 32, 0},  // 6° E
        {359, 60, 5},  // 179° E
        {360, 61, 0},  // 180° E, from a Ferro longitude just past 180°
        {370, 62, 4},  // 190° E: the numbering carries on
        {-10, -1, 2},  // 190° W: and below 1 on the other side
        {-6, 0, 0},    // 186° W
    };
    for (const auto& c : cases) {
        const ImwPosition pos = MakeImwPosition(DirectPoint(50, c.longitude180 - 180));
        EXPECT_EQ(pos.zone, c.zone) << c.longitude180;
        EXPECT_EQ(pos.lonInSheet, c.lonInSheet) << c.longitude180;
    }
}

TEST(SelectQuarterTest, HalvesOpenBelowClosedAbove)
{
    // A sheet 2 high and 4 wide; the halves meet at 1 and 2.
    const struct {
        double dLat, dLon;
        Quarter quarter;
    } cases[] = {
        {1.5, 1, Quarter::UpperWest},
        {1.5, 3, Quarter::UpperEast},
        {0.5, 1, Quarter::LowerWest},
        {0.5, 3, Quarter::LowerEast},
        {1, 2, Quarter::LowerWest},  // on both inner lines
        {2, 4, Quarter::UpperEast},  // on the upper and the eastern edge
        {0, 1, Quarter::None},       // on the lower edge
        {1, 0, Quarter::None},       // on the western edge
        {2.5, 1, Quarter::None},     // above the sheet
        {1, 4.5, Quarter::None},     // east of the sheet
        {-1e-16, 1, Quarter::None},  // a hair below the lower edge
    };
    for (const auto& c : cases)
        EXPECT_EQ(SelectQuarter(c.dLat, c.dLon, 2, 4), c.quarter) << c.dLat << ", " << c.dLon;
}

// ---- beyond the ordinary ranges --------------------------------------------------------

TEST(ImwBeyondRange, LatitudeBeyondThePole)
{
    const std::vector<ReportLine> lines = Section(GeographicPoint({95, 0, 0}, false, {14, 26, 20}, false));
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[1 + S1M].text,
              "\t1:1 000 000\tZ-33\t\t\tšířka: 92° 00' 00\" — 96° 00' 00\" S\tdélka: 12° 00' 00\" — 18° 00' 00\" V (G)");
    EXPECT_EQ(lines[1 + S500k].text,
              "\t1:500 000\tZ-33-A\t\t\tšířka: 94° 00' 00\" — 96° 00' 00\" S\tdélka: 12° 00' 00\" — 15° 00' 00\" V (G)");
}

// 180° E exactly: zone 61 with its frame 180° to 186°, the point on the
// western edge of the zone, so each scale names the westernmost column.
TEST(ImwBeyondRange, LongitudeOfExactly180East)
{
    const std::vector<ReportLine> lines = Section(DirectPoint(DmsToDegrees(50, 4, 10), 180));
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[1 + S1M].text,
              "\t1:1 000 000\tM-61\t\t\tšířka: 48° 00' 00\" — 52° 00' 00\" S\tdélka: 180° 00' 00\" — 186° 00' 00\" V (G)");
    EXPECT_EQ(Designation(lines[1 + S500k].text), "M-61-A");
    EXPECT_EQ(Designation(lines[1 + S200k].text), "M-61-XIII");
    EXPECT_EQ(Designation(lines[1 + S100k].text), "M-61-61");
}

// 207° 40′ east of Ferro is 190° 00′ 00.26″ east of Greenwich: zone 62, and
// the designation and the frame describe the same sheet.
TEST(ImwBeyondRange, LongitudeBeyond180East)
{
    const std::vector<ReportLine> lines =
        Section(GeographicPoint({50, 4, 10}, false, {207, 40, 0}, false, /*ferro=*/true));
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[1 + S1M].text,
              "\t1:1 000 000\tM-62\t\t\tšířka: 48° 00' 00\" — 52° 00' 00\" S\tdélka: 186° 00' 00\" — 192° 00' 00\" V (G)");
    EXPECT_EQ(lines[1 + S500k].text,
              "\t1:500 000\tM-62-B\t\t\tšířka: 50° 00' 00\" — 52° 00' 00\" S\tdélka: 189° 00' 00\" — 192° 00' 00\" V (G)");
    EXPECT_EQ(lines[1 + S200k].text,
              "\t1:200 000\tM-62-XVII\t\t\tšířka: 50 °00' 00\" — 50° 40' 00\" S\tdélka: 190 °00' 00\" — 191° 00' 00\" V (G)");
}

// 550° 30′ W: the input step wraps it once to 190° 30′ W, leaving
// longitude180 at −10.5.  Zone −1 covers 192° W to 186° W; the point lies
// 1° 30′ east of its western edge, and the frames, from the magnitude 190° 30′,
// describe the same sheets.
TEST(ImwBeyondRange, LongitudeBeyond540West)
{
    const std::vector<ReportLine> lines = Section(GeographicPoint({50, 4, 10}, false, {550, 30, 0}, true));
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[1 + S1M].text,
              "\t1:1 000 000\tM--1\t\t\tšířka: 48° 00' 00\" — 52° 00' 00\" S\tdélka: 186° 00' 00\" — 192° 00' 00\" Z (G)");
    EXPECT_EQ(lines[1 + S500k].text,
              "\t1:500 000\tM--1-A\t\t\tšířka: 50° 00' 00\" — 52° 00' 00\" S\tdélka: 189° 00' 00\" — 192° 00' 00\" Z (G)");
    EXPECT_EQ(lines[1 + S200k].text,
              "\t1:200 000\tM--1-XIV\t\t\tšířka: 50 °00' 00\" — 50° 40' 00\" S\tdélka: 190 °00' 00\" — 191° 00' 00\" Z (G)");
}

// Extreme values still give the heading and eleven lines.
TEST(ImwBeyondRange, ExtremeValuesGiveElevenLines)
{
    const double inf = std::numeric_limits<double>::infinity();
    const InputPoint points[] = {
        DirectPoint(1e300, 14),
        DirectPoint(50, 1e300),
        DirectPoint(50, -1e300),
        DirectPoint(inf, 14),
        DirectPoint(50, inf),
        DirectPoint(50, -inf),
    };
    for (const InputPoint& p : points) {
        const std::vector<ReportLine> lines = Section(p);
        EXPECT_EQ(lines.size(), 12u) << p.latitude << ", " << p.longitude;
    }
}


// ---- points exactly on sheet lines ---------------------------------------------

std::vector<SheetRecord> Records(const InputPoint& p)
{
    ReportLinesAndRecords report;
    AppendImwSection(p, report, Czech);
    return report.sheets();
}

// A point given by its signed latitude and Greenwich longitude.
InputPoint SignedPoint(double latitude, double longitude)
{
    return DirectPoint(std::fabs(latitude), longitude, latitude < 0);
}

// The sizes of the sheets from 1:1 000 000 to 1:500 in seconds: heights and
// widths.  A line of every grid lies at a multiple of its size.
constexpr std::array<double, 11> HeightsSeconds = {14400, 7200, 2400, 1200, 600, 300, 150, 75, 37.5, 18.75, 9.375};
constexpr std::array<double, 11> WidthsSeconds = {21600, 10800, 3600, 1800, 900, 450, 225, 112.5, 56.25, 28.125, 14.0625};

// A line k sizes beyond `origin` degrees, in degrees, minutes and seconds as
// a user types it.
double LineDegrees(double origin, double sizeSeconds, int k)
{
    const double seconds = sizeSeconds * k;
    const double whole = std::floor(seconds / 3600);
    const double rest = seconds - whole * 3600;
    const double minutes = std::floor(rest / 60);
    return DmsToDegrees(origin + whole, minutes, rest - minutes * 60);
}

// At every point on a line, in both hemispheres: each line names a sheet (no
// placeholder), its frame holds the point, and the frame's centre, computed
// again, gives the same designation, so name and frame describe one sheet.
TEST(ImwSheetLines, EveryRecordIsOneSheetThatHoldsThePoint)
{
    // Lines of every grid near Praha (thirds of a degree among them), a
    // point off the lines on the other axis, and the corners of the zones.
    // Under AddressSanitizer, which makes each point many times dearer, two
    // lines of each grid in place of five.
#if defined(__SANITIZE_ADDRESS__)
    const std::vector<int> lines = {1, 7};
#else
    const std::vector<int> lines = {1, 2, 3, 5, 7};
#endif
    std::vector<double> latitudes = {0, 4, 48, 50, 52, 88, DmsToDegrees(49, 5, 17.3)};
    std::vector<double> longitudes = {0, 6, 12, 14, 18, 174, DmsToDegrees(14, 25, 13.1)};
    for (std::size_t s = 2; s < HeightsSeconds.size(); ++s)
        for (int k : lines)
            latitudes.push_back(LineDegrees(50, HeightsSeconds[s], k));
    for (std::size_t s = 2; s < WidthsSeconds.size(); ++s)
        for (int k : lines)
            longitudes.push_back(LineDegrees(14, WidthsSeconds[s], k));

    const std::string_view placeholders[] = {"Římské číslice", "111111111", "101010101", "-Q", "-q"};
    int onLines = 0;
    for (double lat : latitudes) {
        for (double lon : longitudes) {
            for (int hemisphere = 0; hemisphere < 4; ++hemisphere) {
                const double signedLat = hemisphere & 1 ? -lat : lat;
                const double signedLon = hemisphere & 2 ? -lon : lon;
                SCOPED_TRACE(testing::Message() << signedLat << " " << signedLon);
                const std::vector<SheetRecord> records = Records(SignedPoint(signedLat, signedLon));
                ASSERT_EQ(records.size(), 11u);
                for (const SheetRecord& record : records) {
                    SCOPED_TRACE(record.designation);
                    ASSERT_FALSE(record.placeholder()) << "1:" << record.scale;
                    for (std::string_view placeholder : placeholders)
                        EXPECT_EQ(record.designation.find(placeholder), std::string::npos);
                    ASSERT_TRUE(record.geographicFrame);
                    const GeographicFrame& f = *record.geographicFrame;
                    const double tolerance = 1e-9;
                    EXPECT_LE(f.south - tolerance, signedLat);
                    EXPECT_GE(f.north + tolerance, signedLat);
                    EXPECT_LE(f.west - tolerance, signedLon);
                    EXPECT_GE(f.east + tolerance, signedLon);

                    const std::vector<SheetRecord> again =
                        Records(SignedPoint((f.south + f.north) / 2, (f.west + f.east) / 2));
                    const auto same = std::find_if(again.begin(), again.end(), [&](const SheetRecord& r) {
                        return r.scale == record.scale;
                    });
                    ASSERT_NE(same, again.end());
                    EXPECT_EQ(same->designation, record.designation) << "1:" << record.scale;
                    EXPECT_EQ(same->geographicFrame, record.geographicFrame) << "1:" << record.scale;
                }
                ++onLines;
            }
        }
    }
    EXPECT_GT(onLines, 0);
}

// The cases the line rule was mended for, named as a user meets them.
TEST(ImwSheetLines, RoundPointsNameTheSheetWhoseFrameIsPrinted)
{
    struct Case {
        double lat, lon;
        int scale;
        const char* designation;
        GeographicFrame frame;
    };
    const double m = 1.0 / 60;
    const Case cases[] = {
        // On the line 50° N between M-33-A and M-33-C: the lower sheet, its frame.
        {50, 14, 500000, "M-33-C", {48, 50, 12, 15}},
        {50, 14, 200000, "M-33-XX", {49 + 20 * m, 50, 13, 14}},
        // The upper-eastern corner of M-33-76: its last quarters, not the first.
        {50, 14, 100000, "M-33-76", {49 + 40 * m, 50, 13.5, 14}},
        {50, 14, 50000, "M-33-76-B", {49 + 50 * m, 50, 13.75, 14}},
        {50, 14, 5000, "M-33-76-(16)", {50 - 1.25 * m, 50, 14 - 1.875 * m, 14}},
        {50, 14, 500, "M-33-76-(16)-222", {50 - 9.375 / 3600, 50, 14 - 14.0625 / 3600, 14}},
        // On the western edge of a zone: its westernmost sheets.
        {50, 15, 10000, "M-33-78-B-b-2", {49 + 57.5 * m, 50, 14 + 56.25 * m, 15}},
        {48.5, 2.5, 100000, "M-31-125", {48 + 20 * m, 48 + 40 * m, 2, 2.5}},
        // On an inner line: the western sheet.
        {48, 2, 200000, "M-31-XXXII", {48, 48 + 40 * m, 1, 2}},
        {48, 2, 100000, "M-31-136", {48, 48 + 20 * m, 1.5, 2}},
        // West of Greenwich the frame follows the zone the name gives.
        {-34, -72, 1000000, "I-19", {-36, -32, -72, -66}},
        {-34, -72, 500000, "I-19-C", {-34, -32, -72, -69}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.designation);
        const std::vector<SheetRecord> records = Records(SignedPoint(c.lat, c.lon));
        const auto record = std::find_if(records.begin(), records.end(),
                                         [&](const SheetRecord& r) { return r.scale == c.scale; });
        ASSERT_NE(record, records.end());
        EXPECT_EQ(record->designation, c.designation);
        ASSERT_TRUE(record->geographicFrame);
        EXPECT_NEAR(record->geographicFrame->south, c.frame.south, 1e-12);
        EXPECT_NEAR(record->geographicFrame->north, c.frame.north, 1e-12);
        EXPECT_NEAR(record->geographicFrame->west, c.frame.west, 1e-12);
        EXPECT_NEAR(record->geographicFrame->east, c.frame.east, 1e-12);
    }
}

// The frames the records carry are the doubles nearest to the exact edges
// (written here as long decimals, which the compiler rounds to the nearest
// double), never a unit in the last place beside them.
TEST(ImwSheetLines, RecordFramesAreTheNearestDoublesToTheExactEdges)
{
    const std::vector<SheetRecord> records = Records(GeographicPoint({50, 7, 40}, false, {14, 7, 40}, false));
    ASSERT_EQ(records.size(), 11u);
    const GeographicFrame expected[] = {
        {48, 52, 12, 18},
        {50, 52, 12, 15},
        {50, 50.66666666666666666666667, 14, 15},
        {50, 50.33333333333333333333333, 14, 14.5},
        {50, 50.16666666666666666666667, 14, 14.25},
        {50.08333333333333333333333, 50.16666666666666666666667, 14.125, 14.25},
        {50.125, 50.16666666666666666666667, 14.125, 14.1875},
        {50.125, 50.14583333333333333333333, 14.125, 14.15625},
        {50.125, 50.13541666666666666666667, 14.125, 14.140625},
        {50.125, 50.13020833333333333333333, 14.125, 14.1328125},
        {50.12760416666666666666667, 50.13020833333333333333333, 14.125, 14.12890625},
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(records[i].designation);
        ASSERT_TRUE(records[i].geographicFrame);
        EXPECT_EQ(*records[i].geographicFrame, expected[i]);
    }
}

} // namespace
} // namespace kladomer
