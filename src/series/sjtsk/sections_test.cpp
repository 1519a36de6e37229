// The three S-JTSK sections one after the other, as a compute command with
// all three boxes ticked writes them.

#include "series/sjtsk/sections.h"

#include <gtest/gtest.h>

#include <vector>

#include "report/report.h"
#include "series/sjtsk/sjtsk_testing.h"

namespace kladomer {
namespace {

// Compares the whole report, line by line, for one point appended to a single ReportLines, so the
// order of the three calls counts as much as each text.
TEST(SjtskSections, WorkedExampleThroughAllThree)
{
    // Neither value is a whole number of metres, so Typed passes both on without its 0.00000001 m
    // nudge.
    const InputPoint point = testing::TypedPoint(743210.5, 1043210.75);
    ReportLines report;
    AppendLargeScaleMapsSection(point, report, testing::Czech);
    AppendSjtskSheetsSection(point, report, testing::Czech);
    AppendNomenclatureSection(point, report, testing::Czech);

    // Each frame is the cell that holds the point. For 1:5 000, 743210.5 / 2500 has whole part
    // 297, and 297 * 2500 gives the lower y of 742 500; 1043210.75 / 2000 gives 521 and so 1042
    // 000. TL and ML designations use the upper edges in kilometres, as in 743,75-1044,00.
    const std::vector<ReportLine> expected = {
        {"Základní mapa velkých měřítek, katastrální mapa, SMO—5 a SMH—5", ReportColour::Green},
        {"\t1:5 000\t\tPraha 7-1\t\ty: 742 500,000 — 745 000,000    x: 1042 000,000 — 1044 000,000"},
        {"\t1:2 000\t\tPraha 7-1/4\t\ty: 742 500,000 — 743 750,000    x: 1043 000,000 — 1044 000,000"},
        {"\t1:1 000\t\tPraha 7-1/41\t\ty: 743 125,000 — 743 750,000    x: 1043 000,000 — 1043 500,000"},
        {"\t1:500\t\tPraha 7-1/412\t\ty: 743 125,000 — 743 437,500    x: 1043 000,000 — 1043 250,000"},
        {"\t1:250\t\tPraha 7-1/4124\ty: 743 125,000 — 743 281,250    x: 1043 125,000 — 1043 250,000"},
        {"\t1:200\t\tPraha 7-1/4/5—2\ty: 743 125,000 — 743 250,000    x: 1043 200,000 — 1043 300,000"},
        {"Orbeta v S-JTSK", ReportColour::Green},
        {"\tZTL 1:100 000\tDCCL-ML\t\ty: 700 000,000 — 750 000,000    x: 1000 000,000 — 1050 000,000"},
        {"\tTL 1:20 000\t750-1050\t\ty: 740 000,000 — 750 000,000    x: 1040 000,000 — 1050 000,000"},
        {"\tML 1:2 000\t743,75-1044,00\t\ty: 742 500,000 — 743 750,000    x: 1043 000,000 — 1044 000,000"},
        {"\tML 1:1 000\t743,750-1043,500\ty: 743 125,000 — 743 750,000    x: 1043 000,000 — 1043 500,000"},
        {"\tML 1:500\t743,4375-1043,2500\ty: 743 125,000 — 743 437,500    x: 1043 000,000 — 1043 250,000"},
        {""},
        {"Nomenklatura evidenčních jednotek (triangulačních listů)", ReportColour::Green},
        {"\t\tNomenklatura\t1425"},
    };
    EXPECT_EQ(report.lines(), expected);
}

TEST(SjtskSections, PointSeparatorUnderCLocale)
{
    // The separators are passed in, never taken from the machine.
    const RegionalSeparators c{".", ","};
    const InputPoint point = testing::TypedPoint(743210.5, 1043210.75);
    ReportLines report;
    AppendSjtskSheetsSection(point, report, c);
    // One heading and five scales make six lines. ASSERT ends the test on another count, so index
    // 5 below is not read past the end.
    ASSERT_EQ(report.lines().size(), 6u);
    // The last line is ML 1:500, whose designation has the most decimals. The comma given as
    // second separator must not appear: thousands stay split by a blank.
    EXPECT_EQ(report.lines()[5].text,
              "\tML 1:500\t743.4375-1043.2500\ty: 743 125.000 — 743 437.500    x: 1043 000.000 — 1043 250.000");
}

} // namespace
} // namespace kladomer
