// The records of a compute command beside its report lines: one per scale
// line, with the designation and the frame the line writes, and placeholders
// without a designation.

#include "compute/compute.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "geodesy/angles.h"

namespace kladomer {
namespace {

// With the decimal comma, "743210,5" is read as 743210.5.
const RegionalSeparators Czech{",", "\u00A0"};

// Messages are dropped because the inputs here are meant to convert; a failure still shows in the
// command's return value.
struct SilentFeedback final : ComputeFeedback {
    void RangeMessage(std::string_view) override {}
    void ConversionFailed(std::string_view) override {}
};

/// Each sheet record with the text of the line written just before it.
struct PairingReport final : ResultsReport {
    // The line is a copy, since lastLine is overwritten by the next line appended.
    struct Pair {
        std::string line;
        SheetRecord record;
    };
    std::string lastLine;
    std::vector<Pair> pairs;
    // Empty until the command delivers a point record, so a test can tell a missing record from
    // one with zero coordinates.
    std::optional<PointRecord> point;
    void AppendLine(std::string_view text, ReportColour) override { lastLine = text; }
    void Clear() override {}
    void AppendPointRecord(const PointRecord& record) override { point = record; }
    // The pairing rests on the command appending a scale line first and its record straight after.
    // In the opposite order each record would be paired with the line of the one before.
    void AppendSheetRecord(const SheetRecord& record) override { pairs.push_back({lastLine, record}); }
};

InputPanel SjtskPanel(std::string y, std::string x)
{
    InputPanel panel;
    panel.yText = std::move(y);
    panel.xText = std::move(x);
    return panel;
}

// Degrees are typed without a sign; south and west carry the hemisphere, and the signs expected in
// the frames come from them.
InputPanel GeoPanel(std::string latD, std::string latM, std::string latS, bool south, std::string lonD,
                    std::string lonM, std::string lonS, bool west)
{
    InputPanel panel;
    panel.mode = InputMode::Geographic;
    panel.latDeg = std::move(latD);
    panel.latMin = std::move(latM);
    panel.latSec = std::move(latS);
    panel.south = south;
    panel.lonDeg = std::move(lonD);
    panel.lonMin = std::move(lonM);
    panel.lonSec = std::move(lonS);
    panel.west = west;
    return panel;
}

// The check is not fatal because gtest's fatal assertions need a function returning void. After a
// failure the report still goes back, so callers assert the number of pairs before they index
// them.
PairingReport Compute(const InputPanel& panel, const SeriesSelection& series)
{
    PairingReport report;
    SilentFeedback feedback;
    EXPECT_TRUE(RunComputeCommand(panel, series, report, feedback, Czech));
    return report;
}

// The flags stand in the order IMW, large scale, S-JTSK, nomenclature, which is also the order in
// which the records arrive.
constexpr SeriesSelection All{true, true, true, true};

// The frame lists lower Y, upper Y, lower X, upper X in metres.
struct PlaneRow {
    SheetSeries series;
    int scale;
    const char* designation;
    PlaneFrame frame;
};

TEST(SheetRecords, PlaneSeriesOfTheWorkedExample)
{
    const PairingReport report = Compute(SjtskPanel("743210,5", "1043210,75"), {false, true, true, true});
    // From 1:5000 to 1:250 each step halves both sides: 2500 by 2000 m, 1250 by 1000, 625 by 500,
    // down to 156.25 by 125. The 1:200 sheet, 125 by 100 m, takes its name from the 1:2000 sheet
    // instead. The S-JTSK sheets are named by their upper Y and X in kilometres, so 740000 to
    // 750000 and 1040000 to 1050000 give "750-1050"; at 1:100000 the same numbers are Roman, DCCL
    // and ML.
    const std::vector<PlaneRow> expected = {
        {SheetSeries::LargeScale, 5000, "Praha 7-1", {742500, 745000, 1042000, 1044000}},
        {SheetSeries::LargeScale, 2000, "Praha 7-1/4", {742500, 743750, 1043000, 1044000}},
        {SheetSeries::LargeScale, 1000, "Praha 7-1/41", {743125, 743750, 1043000, 1043500}},
        {SheetSeries::LargeScale, 500, "Praha 7-1/412", {743125, 743437.5, 1043000, 1043250}},
        {SheetSeries::LargeScale, 250, "Praha 7-1/4124", {743125, 743281.25, 1043125, 1043250}},
        {SheetSeries::LargeScale, 200, "Praha 7-1/4/5—2", {743125, 743250, 1043200, 1043300}},
        {SheetSeries::Sjtsk, 100000, "DCCL-ML", {700000, 750000, 1000000, 1050000}},
        {SheetSeries::Sjtsk, 20000, "750-1050", {740000, 750000, 1040000, 1050000}},
        {SheetSeries::Sjtsk, 2000, "743,75-1044,00", {742500, 743750, 1043000, 1044000}},
        {SheetSeries::Sjtsk, 1000, "743,750-1043,500", {743125, 743750, 1043000, 1043500}},
        {SheetSeries::Sjtsk, 500, "743,4375-1043,2500", {743125, 743437.5, 1043000, 1043250}},
    };
    // The one extra record is the nomenclature unit, which comes last and is checked after the
    // loop.
    ASSERT_EQ(report.pairs.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].designation);
        const SheetRecord& r = report.pairs[i].record;
        EXPECT_EQ(r.series, expected[i].series);
        EXPECT_EQ(r.scale, expected[i].scale);
        EXPECT_EQ(r.designation, expected[i].designation);
        // Fatal because the next line dereferences the optional frame.
        ASSERT_TRUE(r.planeFrame);
        EXPECT_EQ(*r.planeFrame, expected[i].frame);
        EXPECT_FALSE(r.geographicFrame);
    }
    const SheetRecord& nomenclature = report.pairs.back().record;
    EXPECT_EQ(nomenclature.series, SheetSeries::Nomenclature);
    // The nomenclature unit has no map scale, and its record says so with 0.
    EXPECT_EQ(nomenclature.scale, 0);
    EXPECT_EQ(nomenclature.designation, "1425");
    EXPECT_FALSE(nomenclature.planeFrame);
    EXPECT_FALSE(nomenclature.geographicFrame);

    ASSERT_TRUE(report.point);
    // Exact equality is fair here: .5 and .75 have exact binary forms. The latitude and longitude
    // are computed, so they get a tolerance.
    EXPECT_EQ(report.point->y, 743210.5);
    EXPECT_EQ(report.point->x, 1043210.75);
    EXPECT_NEAR(*report.point->latitude, 50.07, 0.02);
    EXPECT_NEAR(*report.point->longitude, 14.43, 0.02);
    EXPECT_NEAR(*report.point->longitudeFerro - *report.point->longitude, FerroOffset, 1e-9);
}

// Frames in signed degrees: the four quadrants of the globe.
struct GeographicRow {
    // The frames list south, north, west, east.
    const char* name;
    InputPanel panel;
    const char* designation1M;
    GeographicFrame frame1M;
    const char* designation500;
    GeographicFrame frame500;
};

TEST(SheetRecords, ImwFramesAreSignedOnTheSideOfThePoint)
{
    // At 33° 52′ S, 151° 12′ E the sheet spans -36 to -32 and 150 to 156. The quarter letters
    // mirror at the equator: the north-western quarter is A in M-33 but C in I-56, and the
    // south-eastern one is D in K-18 but B in F-23.
    const std::vector<GeographicRow> rows = {
        {"north east", GeoPanel("50", "4", "10", false, "14", "26", "20", false),
         "M-33", {48, 52, 12, 18}, "M-33-A", {50, 52, 12, 15}},
        {"south east", GeoPanel("33", "52", "0", true, "151", "12", "0", false),
         "I-56", {-36, -32, 150, 156}, "I-56-C", {-34, -32, 150, 153}},
        {"north west", GeoPanel("40", "42", "0", false, "74", "0", "0", true),
         "K-18", {40, 44, -78, -72}, "K-18-D", {40, 42, -75, -72}},
        {"south west", GeoPanel("22", "54", "0", true, "43", "12", "0", true),
         "F-23", {-24, -20, -48, -42}, "F-23-B", {-24, -22, -45, -42}},
    };
    for (const GeographicRow& row : rows) {
        SCOPED_TRACE(row.name);
        const PairingReport report = Compute(row.panel, {true, false, false, false});
        ASSERT_EQ(report.pairs.size(), 11u);
        EXPECT_EQ(report.pairs[0].record.designation, row.designation1M);
        EXPECT_EQ(report.pairs[0].record.scale, 1000000);
        EXPECT_EQ(report.pairs[0].record.geographicFrame, row.frame1M);
        EXPECT_EQ(report.pairs[1].record.designation, row.designation500);
        EXPECT_EQ(report.pairs[1].record.geographicFrame, row.frame500);
        const int scales[] = {1000000, 500000, 200000, 100000, 50000, 25000, 10000, 5000, 2000, 1000, 500};
        for (std::size_t i = 0; i < 11; ++i) {
            const SheetRecord& r = report.pairs[i].record;
            EXPECT_EQ(r.series, SheetSeries::Imw);
            EXPECT_EQ(r.scale, scales[i]);
            ASSERT_TRUE(r.geographicFrame);
            EXPECT_FALSE(r.planeFrame);
            // Changing only the signs of a northern frame would turn 32 to 36 into -32 to -36,
            // with south above north. South of the equator the two edges must also change places,
            // and west of Greenwich likewise.
            EXPECT_LT(r.geographicFrame->south, r.geographicFrame->north);
            EXPECT_LT(r.geographicFrame->west, r.geographicFrame->east);
        }
    }
}

TEST(SheetRecords, WorkedImwExampleDownTo500)
{
    const PairingReport report = Compute(GeoPanel("50", "4", "10", false, "14", "26", "20", false),
                                     {true, false, false, false});
    ASSERT_EQ(report.pairs.size(), 11u);
    const SheetRecord& r = report.pairs[10].record;
    // Sheet 65 of M-33 spans 50° 00′ to 50° 20′ and 14° 00′ to 14° 30′. Cut 16 by 16, its cell 207
    // starts at 50° 03′ 45″, 14° 26′ 15″ and measures 75″ by 112.5″. The digits 3, 1, 3 then halve
    // it three times, south-west, north-west, south-west, to 9.375″ by 14.0625″ around the point.
    EXPECT_EQ(r.designation, "M-33-65-(207)-313");
    // 50° 04′ 03,750″ — 50° 04′ 13,125″, 14° 26′ 15,0000″ — 14° 26′ 29,0625″.
    EXPECT_NEAR(r.geographicFrame->south, 50 + 4 / 60.0 + 3.75 / 3600, 1e-12);
    EXPECT_NEAR(r.geographicFrame->north, 50 + 4 / 60.0 + 13.125 / 3600, 1e-12);
    EXPECT_NEAR(r.geographicFrame->west, 14 + 26 / 60.0 + 15 / 3600.0, 1e-12);
    EXPECT_NEAR(r.geographicFrame->east, 14 + 26 / 60.0 + 29.0625 / 3600, 1e-12);
}

// A point on a grid line of the IMW sheets names at every scale the sheet
// that holds it, so no record is a placeholder; a block without a name is
// one down the whole large-scale chain.
TEST(SheetRecords, PlaceholdersHaveNoDesignation)
{
    // Latitude 48 is the shared edge of the bands 44 to 48 and 48 to 52; the upper one, M, must
    // win.
    const PairingReport imw = Compute(GeoPanel("48", "0", "0", false, "14", "26", "20", false),
                                  {true, false, false, false});
    ASSERT_EQ(imw.pairs.size(), 11u);
    EXPECT_EQ(imw.pairs[0].record.designation, "M-33");
    EXPECT_EQ(imw.pairs[1].record.designation, "M-33-C");
    // The first two scales are checked by name above, so the loop starts at the third.
    for (std::size_t i = 2; i < 11; ++i) {
        SCOPED_TRACE(imw.pairs[i].line);
        EXPECT_FALSE(imw.pairs[i].record.placeholder());
        ASSERT_TRUE(imw.pairs[i].record.geographicFrame);
        EXPECT_EQ(imw.pairs[i].record.geographicFrame->south, 48); // the sheet on the line's upper side
    }
    // With six sheets to a row, number 33 is the third in the bottom row: 48° 00′ to 48° 40′, 14°
    // to 15°.
    EXPECT_EQ(imw.pairs[2].record.designation, "M-33-XXXIII");

    // A whole kilometre grid line of the S-JTSK sheets is nudged into the
    // sheets on the higher side, so every sheet is named; a block without a
    // name is a placeholder down the whole large-scale chain.
    const PairingReport named = Compute(SjtskPanel("750000", "1050000"), {false, true, true, true});
    for (const auto& pair : named.pairs) {
        SCOPED_TRACE(pair.line);
        EXPECT_FALSE(pair.record.placeholder());
    }
    // X 1400000 is the last value InsideSjtskWindow accepts, so the point still gets its full set
    // of twelve records although no named block holds it.
    const PairingReport unnamed = Compute(SjtskPanel("20000", "1400000"), {false, true, true, true});
    ASSERT_EQ(unnamed.pairs.size(), 12u);
    // Records 0 to 5 are the large-scale chain, 6 is the S-JTSK 1:100000 sheet and 11 the
    // nomenclature unit.
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(unnamed.pairs[i].line);
        EXPECT_NE(unnamed.pairs[i].line.find("Bod není na území ČR"), std::string::npos);
        EXPECT_TRUE(unnamed.pairs[i].record.placeholder());
    }
    SCOPED_TRACE(unnamed.pairs[6].line);
    EXPECT_TRUE(unnamed.pairs[6].record.placeholder()); // ZTL: no numeral for X 1 450 km
    EXPECT_TRUE(unnamed.pairs[11].record.placeholder()); // nomenclature: no block
}

// Over random points of every kind, each named record's designation is the
// field of its line, and an S-JTSK point outside the territory gives no
// sheets.
TEST(SheetRecords, DesignationIsTheFieldOfItsLine)
{
    std::mt19937_64 random(12);
    // Y and X reach 10000 beyond each side of the window in InsideSjtskWindow, so some points fall
    // outside. The latitude and longitude limits leave room for the minutes and seconds added
    // below, short of 90° and 180°.
    std::uniform_real_distribution<double> y(0, 960000), x(890000, 1410000), lat(0, 89.9), lon(0, 179.9);
    for (int i = 0; i < 2000; ++i) {
        InputPanel panel;
        if (i % 2 == 0) {
            panel = SjtskPanel(FormatGeneral(y(random), Czech), FormatGeneral(x(random), Czech));
        } else {
            // Whole degrees only, since the fraction is typed as minutes and seconds. The two
            // remainders mix the hemispheres: i = 3 is south, 5 is west, 15 is both.
            panel = GeoPanel(FormatGeneral(std::floor(lat(random)), Czech), "17", "3,5", i % 3 == 0,
                             FormatGeneral(std::floor(lon(random)), Czech), "41", "12,25", i % 5 == 0);
        }
        const PairingReport report = Compute(panel, All);
        ASSERT_TRUE(report.point);
        // A geographic point outside goes on to the check below, because it still has IMW sheets.
        if (report.point->outsideTerritory && panel.mode == InputMode::Sjtsk) {
            EXPECT_TRUE(report.pairs.empty());
            continue;
        }
        for (const auto& pair : report.pairs) {
            if (pair.record.placeholder())
                continue;
            // The leading tab ties the match to the start of a field. With the check of the
            // character after it, "M-33" cannot pass on a line that says "M-33-A".
            const std::string field = "\t" + pair.record.designation;
            const auto at = pair.line.find(field);
            ASSERT_NE(at, std::string::npos) << pair.line;
            // The field ends at a tab, or at the end of the nomenclature line.
            ASSERT_TRUE(at + field.size() == pair.line.size() || pair.line[at + field.size()] == '\t')
                << pair.line;
        }
    }
}

// A run with leading lines (a transformed point) holds the echo back until
// the input step succeeds; its record comes along with it.
TEST(SheetRecords, EchoRecordWithLeadingLines)
{
    ComputeOptions options;
    options.leadingLines = {{"leading line", ReportColour::Blue}};
    // Built by hand because Compute takes no options.
    PairingReport report;
    SilentFeedback feedback;
    ASSERT_TRUE(RunComputeCommand(SjtskPanel("743210,5", "1043210,75"), {false, false, false, true}, report,
                                  feedback, Czech, options));
    ASSERT_TRUE(report.point);
    EXPECT_EQ(report.point->y, 743210.5);
    EXPECT_EQ(report.point->x, 1043210.75);
    // Only the nomenclature series is selected, so a second pair would mean that a leading or echo
    // line had produced a sheet record.
    ASSERT_EQ(report.pairs.size(), 1u);
    EXPECT_EQ(report.pairs[0].record.designation, "1425");
}

} // namespace
} // namespace kladomer
