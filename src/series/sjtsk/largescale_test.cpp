/*
 * Pins down the large-scale section from its counting rules up to its finished lines. The two
 * counting functions are tested on their own with positions on and beside the lines; whole
 * sections are then compared as text for points inside sheets, on corners and a hair off them. The
 * last tests read the records instead of the lines, put the centre of each frame back in as a new
 * point and demand the same sheet again. TypedPoint and ExactPoint are not interchangeable here,
 * because typed whole metres are moved off their line and exact ones are not.
 */
#include "series/sjtsk/largescale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iomanip>
#include <numbers>
#include <string>
#include <vector>

#include "report/report.h"
#include "series/sjtsk/sections.h"
#include "series/sjtsk/sjtsk_testing.h"
#include "series/sjtsk/smo5.h"

namespace kladomer {
namespace {

using testing::Czech;
using testing::ExactPoint;
using testing::TypedPoint;

// The position is measured from the sheet's lower edges, and w and h are the size of the whole
// sheet, not of the quarter. The expected quarter is a double because the answer for no quarter is
// π.
struct QuarterCase {
    double fy, fx, w, h;
    double quarter;
};

TEST(QuarterNumber, OpenBelowClosedAboveInTheOrderOneToFour)
{
    const double pi = std::numbers::pi;
    // Both axes are decided separately. For 2500 and 1000.0001 in 2 500 × 2 000 m, 1250 < 2500 ≤
    // 2500 gives west and 1000 < 1000.0001 ≤ 2000 gives south, so quarter 3. A position a hair
    // below 0 fails the open lower bound just as 0 does.
    const QuarterCase cases[] = {
        // 1:5 000 sheet, 2 500 × 2 000 m.
        {1250.0001, 1, 2500, 2000, 1},
        {2500, 1000, 2500, 2000, 1},
        {1250, 1000, 2500, 2000, 2}, // on both middle lines: the lower quarter
        {0.0001, 0.0001, 2500, 2000, 2},
        {1250.5, 2000, 2500, 2000, 3},
        {2500, 1000.0001, 2500, 2000, 3},
        {1, 1000.0001, 2500, 2000, 4},
        {1250, 2000, 2500, 2000, 4},
        // No quarter: on the lower edges or beyond the sheet.
        {0, 500, 2500, 2000, pi},
        {500, 0, 2500, 2000, pi},
        {0, 0, 2500, 2000, pi},
        {-1.1641532182693481e-10, 500, 2500, 2000, pi},
        {500, -1e-12, 2500, 2000, pi},
        {2500.0001, 500, 2500, 2000, pi},
        {500, 2000.0001, 2500, 2000, pi},
        // 1:250 quarter of a 1:500 sheet, 312.5 × 250 m.
        {156.25, 125, 312.5, 250, 2},
        {156.2500001, 125, 312.5, 250, 1},
        {85.5, 210.75, 312.5, 250, 4},
    };
    for (const QuarterCase& c : cases)
        EXPECT_EQ(QuarterNumber(c.fy, c.fx, c.w, c.h), c.quarter)
            << "fy " << c.fy << " fx " << c.fx << " in " << c.w << " × " << c.h;
}

TEST(StripIndex, CountsStripsOpenBelowClosedAbove)
{
    // With strips of 125 m, 710.5 lies in 625 < p ≤ 750 and gives 5, while 125 itself still
    // belongs to strip 0. The tenth strip closes the range: 1250 gives 9, and 1250.0001 gives no
    // strip.
    const struct {
        double p, w, index;
    } cases[] = {
        {1e-9, 125, 0},    {125, 125, 0},         {125.000001, 125, 1},  {710.5, 125, 5},
        {1250, 125, 9},    {1125.0001, 125, 9},   {100, 100, 0},         {210.75, 100, 2},
        {1000, 100, 9},    {0, 125, 999999},      {-1e-10, 100, 999999}, {1250.0001, 125, 999999},
        {1000.01, 100, 999999},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripIndex(c.p, c.w), c.index) << "p " << c.p << " w " << c.w;
}

// The lines are compared whole, colour included, so a changed tab or dash in the section fails
// these tests too.
std::vector<ReportLine> Section(const InputPoint& point)
{
    ReportLines report;
    AppendLargeScaleMapsSection(point, report, Czech);
    return report.lines();
}

TEST(LargeScaleMapsSection, WorkedExampleInPraha)
{
    // The block starts at 725 000 and 1 040 000. 18 210.5 / 2 500 gives column 7 with 710.5 m
    // left, and 3 210.75 / 2 000 gives row 1 with 1 210.75 m left: the eastern, southern quarter
    // 4. Inside it 710.5 and 210.75 lead to 1, then 85.5 and 210.75 to 2 and 4. The strips start
    // again from 710.5 and 210.75 in the 1:2 000 sheet: 5 and 2.
    const std::vector<ReportLine> expected = {
        {"Základní mapa velkých měřítek, katastrální mapa, SMO—5 a SMH—5", ReportColour::Green},
        {"\t1:5 000\t\tPraha 7-1\t\ty: 742 500,000 — 745 000,000    x: 1042 000,000 — 1044 000,000"},
        {"\t1:2 000\t\tPraha 7-1/4\t\ty: 742 500,000 — 743 750,000    x: 1043 000,000 — 1044 000,000"},
        {"\t1:1 000\t\tPraha 7-1/41\t\ty: 743 125,000 — 743 750,000    x: 1043 000,000 — 1043 500,000"},
        {"\t1:500\t\tPraha 7-1/412\t\ty: 743 125,000 — 743 437,500    x: 1043 000,000 — 1043 250,000"},
        {"\t1:250\t\tPraha 7-1/4124\ty: 743 125,000 — 743 281,250    x: 1043 125,000 — 1043 250,000"},
        {"\t1:200\t\tPraha 7-1/4/5—2\ty: 743 125,000 — 743 250,000    x: 1043 200,000 — 1043 300,000"},
    };
    EXPECT_EQ(Section(TypedPoint(743210.5, 1043210.75)), expected);
}

TEST(LargeScaleMapsSection, CornerTypedWholeGoesToTheHigherSide)
{
    // The point is the lowest corner of the block in both axes, so column, row and strips are 0
    // and the quarters are 2, the one with lower Y and lower X, all the way down.
    const std::vector<ReportLine> expected = {
        {"Základní mapa velkých měřítek, katastrální mapa, SMO—5 a SMH—5", ReportColour::Green},
        {"\t1:5 000\t\tPraha 0-0\t\ty: 725 000,000 — 727 500,000    x: 1040 000,000 — 1042 000,000"},
        {"\t1:2 000\t\tPraha 0-0/2\t\ty: 725 000,000 — 726 250,000    x: 1040 000,000 — 1041 000,000"},
        {"\t1:1 000\t\tPraha 0-0/22\t\ty: 725 000,000 — 725 625,000    x: 1040 000,000 — 1040 500,000"},
        {"\t1:500\t\tPraha 0-0/222\t\ty: 725 000,000 — 725 312,500    x: 1040 000,000 — 1040 250,000"},
        {"\t1:250\t\tPraha 0-0/2222\ty: 725 000,000 — 725 156,250    x: 1040 000,000 — 1040 125,000"},
        {"\t1:200\t\tPraha 0-0/2/0—0\ty: 725 000,000 — 725 125,000    x: 1040 000,000 — 1040 100,000"},
    };
    EXPECT_EQ(Section(TypedPoint(725000, 1040000)), expected);
}

TEST(LargeScaleMapsSection, QuarterLineGoesWithTheLowerQuarterAndItsFrame)
{
    // Y 726 406.25 lies on the line between the two 1:250 quarters in Y: the
    // digit names the eastern (lower-Y) quarter, and the frame is that
    // quarter's, ending at the line.
    const std::vector<ReportLine> lines = Section(TypedPoint(726406.25, 1043210.75));
    // Stops before the indexing below if the heading and the six sheet lines are not all there.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[5].text,
              "\t1:250\t\tPraha 0-1/3224\ty: 726 250,000 — 726 406,250    x: 1043 125,000 — 1043 250,000");
    // The strips follow a grid of their own: Y lies 156.25 m into the 1:2 000 sheet, so strip 1
    // runs from 125 to 250 m and reaches across the quarter line on which the 1:250 sheet ends.
    EXPECT_EQ(lines[6].text,
              "\t1:200\t\tPraha 0-1/3/1—2\ty: 726 375,000 — 726 500,000    x: 1043 200,000 — 1043 300,000");
}

TEST(LargeScaleMapsSection, UnnamedBlockStillGetsEverySheet)
{
    const std::vector<ReportLine> lines = Section(TypedPoint(851234.5, 921234.25));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1].text, "\t1:5 000\t\tBod není na území ČR 0-0\t\ty: 850 000,000 — 852 500,000"
                             "    x: 920 000,000 — 922 000,000");
    const char* labels[] = {"\t1:2 000\t\t", "\t1:1 000\t\t", "\t1:500\t\t", "\t1:250\t\t", "\t1:200\t\t"};
    for (int i = 0; i < 5; ++i) {
        // Only the part up to the slash is compared: the text that replaces the block name must be
        // carried into the five finer scales as well. Index i + 2 skips the heading and the 1:5
        // 000 line.
        const std::string lead = std::string(labels[i]) + "Bod není na území ČR 0-0/";
        EXPECT_EQ(lines[i + 2].text.substr(0, lead.size()), lead);
    }
}

TEST(LargeScaleMapsSection, OneUlpBelowBlockCornerNamesTheBlockThatHoldsIt)
{
    // The scaled coordinates round up onto the block lines of Manětín, but
    // the point lies a hair inside Jesenice, the block to its north-east: the
    // lines name the sheets of Jesenice in its south-western corner, each
    // with its own frame.
    const std::vector<ReportLine> expected = {
        {"Základní mapa velkých měřítek, katastrální mapa, SMO—5 a SMH—5", ReportColour::Green},
        {"\t1:5 000\t\tJesenice 9-9\t\ty: 822 500,000 — 825 000,000    x: 1038 000,000 — 1040 000,000"},
        {"\t1:2 000\t\tJesenice 9-9/3\t\ty: 823 750,000 — 825 000,000    x: 1039 000,000 — 1040 000,000"},
        {"\t1:1 000\t\tJesenice 9-9/33\t\ty: 824 375,000 — 825 000,000    x: 1039 500,000 — 1040 000,000"},
        {"\t1:500\t\tJesenice 9-9/333\t\ty: 824 687,500 — 825 000,000    x: 1039 750,000 — 1040 000,000"},
        {"\t1:250\t\tJesenice 9-9/3333\ty: 824 843,750 — 825 000,000    x: 1039 875,000 — 1040 000,000"},
        {"\t1:200\t\tJesenice 9-9/3/9—9\ty: 824 875,000 — 825 000,000    x: 1039 900,000 — 1040 000,000"},
    };
    // Y is counted into block 33, which starts at 825 000, above the point, so the section steps
    // back to block 32, from 800 000 to 825 000; X goes from 52 to 51 in the same way. Seen from
    // there the point lies in the last sheet on both axes, hence the nines and the quarters 3.
    EXPECT_EQ(Section(ExactPoint(824999.9999999999, 1039999.9999999999)), expected);
}


// Same section as in Section, but kept as records, which give the frames as numbers and mark a
// line that names no sheet as a placeholder.
std::vector<SheetRecord> Records(const InputPoint& p)
{
    ReportLinesAndRecords report;
    AppendLargeScaleMapsSection(p, report, Czech);
    return report.sheets();
}

// Points on the lines of every grid of the series, at fractional metres (a
// whole metre is nudged off its line as typed) and exactly on whole ones, and
// a hair below block edges: each line names a sheet, its frame holds the
// point, and the frame's centre gives the same designation and frame again.
TEST(LargeScaleSheetLines, EveryRecordIsOneSheetThatHoldsThePoint)
{
    std::vector<double> ys = {742812.5, 824999.9999999999, 825000, 726406.25, 743210.7};
    std::vector<double> xs = {1043010.3, 1039999.9999999999, 1040000, 1043112.5, 1043250.5};
    // The term in k % 3 moves some of the points into the next 1:5 000 sheet. The largest offsets,
    // 22 500 m in Y and 18 000 m in X, stay inside the 25 000 × 20 000 m block, so the generated
    // points all have a named block. With the fixed values there are 30 × 30 = 900 pairs.
    for (double step : {156.25, 125.0, 312.5, 625.0, 1250.0})
        for (int k : {1, 3, 7, 9, 16})
            ys.push_back(725000 + step * k + 2500 * (k % 3));
    for (double step : {125.0, 100.0, 250.0, 500.0, 1000.0})
        for (int k : {1, 3, 7, 9, 16})
            xs.push_back(1040000 + step * k + 2000 * (k % 3));

    for (double y : ys) {
        for (double x : xs) {
            // 17 digits identify a double exactly. With the default six, 824999.9999999999 would
            // be printed as 825000 and the failing point could not be told from its neighbour.
            SCOPED_TRACE(::testing::Message() << std::setprecision(17) << y << " " << x);
            const std::vector<SheetRecord> records = Records(ExactPoint(y, x));
            ASSERT_EQ(records.size(), 6u);
            for (const SheetRecord& record : records) {
                SCOPED_TRACE(record.designation);
                ASSERT_FALSE(record.placeholder()) << "1:" << record.scale;
                // NoQuarter and NoStrip are ordinary numbers that would be printed into the
                // designation like a digit, π with the Czech decimal comma.
                EXPECT_EQ(record.designation.find("3,14159"), std::string::npos);
                EXPECT_EQ(record.designation.find("999999"), std::string::npos);
                ASSERT_TRUE(record.planeFrame);
                const PlaneFrame& f = *record.planeFrame;
                EXPECT_TRUE(f.yMin <= y && y <= f.yMax) << f.yMin << " " << f.yMax;
                EXPECT_TRUE(f.xMin <= x && x <= f.xMax) << f.xMin << " " << f.xMax;

                // The centre lies away from the edges of its own sheet, so no edge rule can
                // influence the answer at this scale. It may fall on a line of the finer scales,
                // as the middle of a 1:5 000 sheet does for its quarters, which is why only the
                // record of the same scale is compared.
                const std::vector<SheetRecord> again =
                    Records(ExactPoint((f.yMin + f.yMax) / 2, (f.xMin + f.xMax) / 2));
                const auto same = std::find_if(again.begin(), again.end(),
                                               [&](const SheetRecord& r) { return r.scale == record.scale; });
                ASSERT_NE(same, again.end());
                EXPECT_EQ(same->designation, record.designation) << "1:" << record.scale;
                EXPECT_EQ(same->planeFrame, record.planeFrame) << "1:" << record.scale;
            }
        }
    }
}

// The point of the line Y 742 812.5 as a user meets it: the 1:500 and 1:250
// sheets named are those whose frames are printed.
TEST(LargeScaleSheetLines, QuarterLineNamesTheSheetOfItsFrame)
{
    const std::vector<SheetRecord> records = Records(TypedPoint(742812.5, 1043010.3));
    ASSERT_EQ(records.size(), 6u);
    // Y lies 312.5 m into the 1:5 000 sheet and X 1 010.3 m, which gives 4 and then 2. At 1:500
    // the 312.5 m are just the closed upper bound of the eastern half, so 2 again; at 1:250 they
    // exceed 156.25 m, so the western quarter 1. Records run from the coarsest scale, which puts
    // 1:500 at index 3 and 1:250 at index 4.
    EXPECT_EQ(records[3].designation, "Praha 7-1/422");
    EXPECT_EQ(records[3].planeFrame, (PlaneFrame{742500, 742812.5, 1043000, 1043250}));
    EXPECT_EQ(records[4].designation, "Praha 7-1/4221");
    EXPECT_EQ(records[4].planeFrame, (PlaneFrame{742656.25, 742812.5, 1043000, 1043125}));
}

} // namespace
} // namespace kladomer
