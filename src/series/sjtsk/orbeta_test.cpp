/*
 * Checks the sheets laid on the S-JTSK axes, first the two numeral lookups alone and then the
 * whole printed section. The helper Section runs the section for one point and returns its lines,
 * so the later tests pick lines by position: the heading, ZTL, TL and then the three ML scales
 * from 1:2 000 to 1:500. The cases concentrate on sheet edges and on the limits of the
 * coordinates, where truncation decides the sheet.
 */
#include "series/sjtsk/orbeta.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/report.h"
#include "series/sjtsk/sections.h"
#include "series/sjtsk/sjtsk_testing.h"

namespace kladomer {
namespace {

using testing::Czech;
using testing::TypedPoint;

struct NumeralCase {
    double km;
    std::string_view numeral;
};

// The misses lie one step outside the table, between two steps, and a hair below 950, which shows
// that a near value is not rounded to a numeral.
TEST(ZtlNumeralY, EveryCornerValueAndTheMisses)
{
    const NumeralCase cases[] = {
        {50, "L"},     {100, "C"},    {150, "CL"},   {200, "CC"},    {250, "CCL"},
        {300, "CCC"},  {350, "CCCL"}, {400, "CD"},   {450, "CDL"},   {500, "D"},
        {550, "DL"},   {600, "DC"},   {650, "DCL"},  {700, "DCC"},   {750, "DCCL"},
        {800, "DCCC"}, {850, "DCCCL"}, {900, "CM"},  {950, "LM"},
        {0, ZtlNoNumeralY}, {1000, ZtlNoNumeralY}, {25, ZtlNoNumeralY}, {949.9999999, ZtlNoNumeralY},
        {1050, ZtlNoNumeralY},
    };
    for (const NumeralCase& c : cases)
        EXPECT_EQ(ZtlNumeralY(c.km), c.numeral) << c.km << " km";
}

// The value 950 reads CML here but LM in Y, so the two tables cannot be merged into one.
TEST(ZtlNumeralX, EveryCornerValueAndTheMisses)
{
    const NumeralCase cases[] = {
        {900, "CM"},    {950, "CML"},    {1000, "M"},    {1050, "ML"},    {1100, "MC"},
        {1150, "MCL"},  {1200, "MCC"},   {1250, "MCCL"}, {1300, "MCCC"},  {1350, "MCCCL"},
        {1400, "MCD"},
        {850, ZtlNoNumeralX}, {1450, ZtlNoNumeralX}, {50, ZtlNoNumeralX}, {1000.0000001, ZtlNoNumeralX},
    };
    for (const NumeralCase& c : cases)
        EXPECT_EQ(ZtlNumeralX(c.km), c.numeral) << c.km << " km";
}

TEST(ZtlNumerals, PlaceholdersDifferFromEveryNumeral)
{
    EXPECT_NE(ZtlNoNumeralY, ZtlNoNumeralX);
    // The range takes in the corner values of both axes, and the inner conditions skip the values
    // that have no numeral. A numeral equal to the other axis's placeholder would make a
    // designation ambiguous.
    for (double km = 0; km <= 1500; km += 50) {
        if (ZtlNumeralY(km) != ZtlNoNumeralY) {
            EXPECT_NE(ZtlNumeralY(km), ZtlNoNumeralX);
        }
        if (ZtlNumeralX(km) != ZtlNoNumeralX) {
            EXPECT_NE(ZtlNumeralX(km), ZtlNoNumeralY);
        }
    }
}

std::vector<ReportLine> Section(const InputPoint& point)
{
    ReportLines report;
    AppendSjtskSheetsSection(point, report, Czech);
    return report.lines();
}

TEST(SjtskSheetsSection, WorkedExampleInPraha)
{
    // Whole lines are compared, tabs included. ZTL, TL and ML 1:2 000 have two tabs before the
    // frame, the finer ML scales one.
    const std::vector<ReportLine> expected = {
        {"Orbeta v S-JTSK", ReportColour::Green},
        {"\tZTL 1:100 000\tDCCL-ML\t\ty: 700 000,000 — 750 000,000    x: 1000 000,000 — 1050 000,000"},
        {"\tTL 1:20 000\t750-1050\t\ty: 740 000,000 — 750 000,000    x: 1040 000,000 — 1050 000,000"},
        {"\tML 1:2 000\t743,75-1044,00\t\ty: 742 500,000 — 743 750,000    x: 1043 000,000 — 1044 000,000"},
        {"\tML 1:1 000\t743,750-1043,500\ty: 743 125,000 — 743 750,000    x: 1043 000,000 — 1043 500,000"},
        {"\tML 1:500\t743,4375-1043,2500\ty: 743 125,000 — 743 437,500    x: 1043 000,000 — 1043 250,000"},
    };
    EXPECT_EQ(Section(TypedPoint(743210.5, 1043210.75)), expected);
}

// A coordinate on a sheet edge counts as the lower edge of the next sheet: 740 000 m is 74 TL
// steps, so the corner is 10 × (74 + 1) = 750. In the same way ML 1:2 000 gives 1.25 × (592 + 1) =
// 741.25.
TEST(SjtskSheetsSection, WholeCoordinatesBelongToTheSheetAbove)
{
    // Y 740 000 typed whole: TL sheet 750 in Y, frame from 740 000.
    const std::vector<ReportLine> lines = Section(TypedPoint(740000, 1043210.75));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2].text,
              "\tTL 1:20 000\t750-1050\t\ty: 740 000,000 — 750 000,000    x: 1040 000,000 — 1050 000,000");
    EXPECT_EQ(lines[3].text,
              "\tML 1:2 000\t741,25-1044,00\t\ty: 740 000,000 — 741 250,000    x: 1043 000,000 — 1044 000,000");
    EXPECT_EQ(lines[5].text,
              "\tML 1:500\t740,3125-1043,2500\ty: 740 000,000 — 740 312,500    x: 1043 000,000 — 1043 250,000");
}

struct ZtlCase {
    double y, x; // as typed
    std::string_view designation;
};

TEST(SjtskSheetsSection, ZtlNumeralsAtTheTerritoryLimits)
{
    // The cases come in pairs around an edge: 49 999.99 is still L and 50 000 is already C, 899
    // 999.99 is CM and 900 000 is LM.
    const ZtlCase cases[] = {
        {900000, 1043210.75, "LM-ML"},
        {949999.99, 1043210.75, "LM-ML"},
        {899999.99, 1043210.75, "CM-ML"},
        {743210.5, 900000, "DCCL-CML"},
        {743210.5, 949999.99, "DCCL-CML"},
        {743210.5, 950000, "DCCL-M"},
        {10000, 1043210.75, "L-ML"},
        {49999.99, 1043210.75, "L-ML"},
        {50000, 1043210.75, "C-ML"},
        {743210.5, 1399999.99, "DCCL-MCD"},
        // The largest accepted Y and X: corner values 1 000 and 1 450 have
        // no numeral.
        {950000, 1043210.75, "(Y mimo)-ML"},
        {743210.5, 1400000, "DCCL-(X mimo)"},
    };
    for (const ZtlCase& c : cases) {
        const std::vector<ReportLine> lines = Section(TypedPoint(c.y, c.x));
        ASSERT_EQ(lines.size(), 6u);
        // The expected text runs on to the frame label, so a designation with extra characters at
        // its end fails too. The frame numbers are left to the other tests.
        const std::string lead = "\tZTL 1:100 000\t" + std::string(c.designation) + "\t\ty: ";
        EXPECT_EQ(lines[1].text.substr(0, lead.size()), lead) << "Y " << c.y << " X " << c.x;
    }
}

// With no numeral on either axis the frame is still computed from the coordinates, 950 000 to 1
// 000 000 in Y, and the TL line keeps its ordinary numbers, 960 and 1410.
TEST(SjtskSheetsSection, PlaceholdersKeepTheFrame)
{
    const std::vector<ReportLine> lines = Section(TypedPoint(950000, 1400000));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1].text, "\tZTL 1:100 000\t(Y mimo)-(X mimo)\t\ty: 950 000,000 — 1000 000,000"
                             "    x: 1400 000,000 — 1450 000,000");
    EXPECT_EQ(lines[2].text,
              "\tTL 1:20 000\t960-1410\t\ty: 950 000,000 — 960 000,000    x: 1400 000,000 — 1410 000,000");
}

} // namespace
} // namespace kladomer
