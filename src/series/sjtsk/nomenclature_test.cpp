/*
 * Checks the nomenclature from the bottom up: first the block table, then the two number lookups
 * with bare kilometres, and last the printed section. The section tests collect the output in a
 * ReportLines and compare its text, so they also cover the way a coordinate is split into a block
 * edge and a position inside the block. Points come from TypedPoint, or from ExactPoint where the
 * last binary digit of the coordinate matters.
 */
#include "series/sjtsk/nomenclature.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "report/report.h"
#include "series/sjtsk/sections.h"
#include "series/sjtsk/sjtsk_testing.h"

namespace kladomer {
namespace {

using testing::Czech;
using testing::ExactPoint;
using testing::TypedPoint;

TEST(NomenclatureBlockTable, NumbersOneToSixtyFourInReadingOrderAndFourOutOfIt)
{
    EXPECT_EQ(NomenclatureBlockTable.size(), 68u);
    std::set<std::pair<double, double>> corners;
    std::set<int> numbers;
    // Counts the ordinary numbers in table order. It ends at 65 only if 1 to 64 all occur without
    // a gap, so moving a row of the table fails here even when its values are right.
    int next = 1;
    for (const NomenclatureBlock& block : NomenclatureBlockTable) {
        EXPECT_TRUE(corners.insert({block.xu, block.yu}).second) << block.xu << "/" << block.yu;
        EXPECT_TRUE(numbers.insert(block.number).second) << block.number;
        // The four numbers from 79 up stand between the others, so they are left out of the order
        // check but still have to be unique.
        if (block.number < 79) {
            EXPECT_EQ(block.number, next++);
        }
    }
    EXPECT_EQ(next, 65);
    EXPECT_EQ(*numbers.rbegin(), 82);
}

// The pair 750/1050 is a real corner with its edges swapped and has to miss, which guards the
// order of the arguments.
TEST(NomenclatureBlockNumber, LooksUpBothEdgesExactly)
{
    const struct {
        double xu, yu, number;
    } cases[] = {
        {950, 750, 1},    {950, 700, 2},     {1000, 950, 3},   {1050, 750, 14},  {1050, 900, 11},
        {1200, 750, 41},  {1200, 350, 49},   {1250, 200, 64},
        {1000, 600, 79},  {1100, 450, 80},   {1250, 850, 81},  {1250, 700, 82},
        {1000, 550, 999999}, {950, 800, 999999}, {1300, 700, 999999}, {750, 1050, 999999},
        {1050.0000001, 750, 999999},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NomenclatureBlockNumber(c.xu, c.yu), c.number) << c.xu << "/" << c.yu;
}

TEST(NomenclatureSheetNumber, FiveByFiveSheetsOfTenKilometres)
{
    // Values just past a multiple of ten pin the closed upper edge: 30.00000000001 on both axes is
    // strip 3, giving 5 × 3 + 3 + 1 = 19. The tiny negative py stands for a rounding remainder.
    const struct {
        double py, px, sheet;
    } cases[] = {
        {0.000001, 0.000001, 1}, {10, 10, 1},        {10, 10.000001, 2}, {5, 45, 5},
        {10.000001, 5, 6},       {45, 5, 21},        {43.2105, 43.21075, 25}, {50, 50, 25},
        {30.00000000001, 30.00000000001, 19},
        {0, 5, 888888},          {5, 0, 888888},     {50.000001, 5, 888888}, {5, 50.000001, 888888},
        {-1.1368683772161603e-13, 5, 888888},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NomenclatureSheetNumber(c.py, c.px), c.sheet) << "py " << c.py << " px " << c.px;
}

TEST(NomenclatureSection, EmptyLineHeadingAndCode)
{
    ReportLines report;
    AppendNomenclatureSection(TypedPoint(743210.5, 1043210.75), report, Czech);
    const std::vector<ReportLine> expected = {
        {""},
        {"Nomenklatura evidenčních jednotek (triangulačních listů)", ReportColour::Green},
        {"\t\tNomenklatura\t1425"},
    };
    EXPECT_EQ(report.lines(), expected);
}

TEST(NomenclatureSection, Codes)
{
    // Whole typed coordinates are expected in the sheet above the line: 4119 needs both positions
    // just over 30, since exactly 30 would give sheet 13.
    const struct {
        InputPoint point;
        std::string_view code;
    } cases[] = {
        {TypedPoint(743210.5, 1043210.75), "1425"},
        {TypedPoint(895000, 1005000), "1121"},
        // Just west of the 750 km line: the eastern column of block 13.
        {TypedPoint(750000, 1043210.75), "1305"},
        {TypedPoint(730000, 1180000), "4119"},
        {TypedPoint(335000, 1160000), "4917"},
        {TypedPoint(652000, 921000), "0203"},
        // Block without a number.
        {TypedPoint(500000, 950000), "99999901"},
        // One unit in the last place below the 1 000 km line: the block
        // edge rounds up past the point, which then lies in no sheet.
        {ExactPoint(743210.5, 999999.9999999999), "14888888"},
    };
    for (const auto& c : cases) {
        ReportLines report;
        AppendNomenclatureSection(c.point, report, Czech);
        ASSERT_EQ(report.lines().size(), 3u);
        EXPECT_EQ(report.lines()[2].text, "\t\tNomenklatura\t" + std::string(c.code))
            << "Y " << c.point.y << " X " << c.point.x;
    }
}

} // namespace
} // namespace kladomer
