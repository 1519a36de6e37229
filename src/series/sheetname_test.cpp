// The ZTL, TL and ML designations the reader takes are exactly those of the
// sheets the report section gives for points of the territory window: every
// name the section writes over a kilometre grid of the window reads back to
// its own sheet, and along every row and every column of each scale no
// other name is taken.

#include "series/sheetname.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "input/readinput.h"
#include "series/sheets.h"
#include "series/sjtsk/orbeta.h"
#include "series/sjtsk/sections.h"

namespace kladomer {
namespace {

const RegionalSeparators FullStop{".", ""};

class Records final : public ResultsReport {
public:
    void AppendLine(std::string_view, ReportColour) override {}
    void Clear() override {}
    void AppendSheetRecord(const SheetRecord& sheet) override { sheets.push_back(sheet); }
    std::vector<SheetRecord> sheets;
};

class Quiet final : public InputFeedback {
public:
    void RangeMessage(std::string_view) override {}
};

// The section's records for a point typed in S-JTSK, whole metres.
std::vector<SheetRecord> SectionOf(int y, int x)
{
    InputPanel panel;
    panel.mode = InputMode::Sjtsk;
    panel.yText = std::to_string(y);
    panel.xText = std::to_string(x);
    Records records;
    Quiet quiet;
    const InputReading reading = ReadInputPoint(panel, records, quiet, FullStop);
    EXPECT_TRUE(reading.point && reading.point->insideTerritory) << y << " " << x;
    records.sheets.clear();
    if (reading.point && reading.point->insideTerritory)
        AppendSjtskSheetsSection(*reading.point, records, FullStop);
    return records.sheets;
}

// Every kilometre of the window; every fourth under the sanitizers, whose
// instrumented section takes some hundred times longer a point.
#if defined(__SANITIZE_ADDRESS__)
constexpr int WindowStep = 4000;
#else
constexpr int WindowStep = 1000;
#endif

TEST(SjtskSheetNames, EveryNameTheSectionGivesOverTheWindowReadsBackToItsSheet)
{
    std::set<std::string> checked;
    long names = 0;
    for (int y = 10000; y <= 950000; y += WindowStep) {
        for (int x = 900000; x <= 1400000; x += WindowStep) {
            for (const SheetRecord& given : SectionOf(y, x)) {
                if (given.placeholder() || !checked.insert(given.designation).second)
                    continue;
                ++names;
                const SheetNameReading reading = ReadSheetName(given.designation);
                ASSERT_EQ(reading.sheets.size(), 1u) << given.designation << " at " << y << " " << x << ": "
                                                     << reading.error;
                const SheetRecord read = SheetRecordOf(reading.sheets[0], FullStop);
                EXPECT_EQ(read.designation, given.designation);
                EXPECT_EQ(read.scale, given.scale) << given.designation;
                EXPECT_EQ(read.planeFrame, given.planeFrame) << given.designation;
            }
        }
    }
    EXPECT_GT(names, 0);
}

// The rule the reader must follow, said on its own: a cell is a sheet when a
// point of the window lies in it, the lower edges of a cell in it and the
// upper ones not (a whole metre goes with the sheet on its higher side); a
// ZTL cell needs a Roman numeral in both directions to have a name at all.
struct Scale {
    int scale;
    double sizeY, sizeX;
    int decimals; ///< of the ML corner values; -1 for TL, -2 for ZTL
};

bool InWindow(double lower, double size, double from, double to) { return lower <= to && lower + size > from; }

std::string NameOf(const Scale& s, long row, long column)
{
    const double cornerY = s.sizeY * (column + 1) / 1000, cornerX = s.sizeX * (row + 1) / 1000;
    if (s.decimals == -2)
        return std::string(ZtlNumeralY(cornerY)) + "-" + std::string(ZtlNumeralX(cornerX));
    char text[64];
    if (s.decimals == -1)
        std::snprintf(text, sizeof text, "%.0f-%.0f", cornerY, cornerX);
    else
        std::snprintf(text, sizeof text, "%.*f-%.*f", s.decimals, cornerY, s.decimals, cornerX);
    return text;
}

TEST(SjtskSheetNames, AlongEveryRowAndColumnOnlyTheSheetsOfTheWindow)
{
    const Scale scales[] = {
        {100000, 50000, 50000, -2}, {20000, 10000, 10000, -1},
        {2000, 1250, 1000, 2},      {1000, 625, 500, 3},        {500, 312.5, 250, 4},
    };
    for (const Scale& s : scales) {
        // Rows and columns from the first cell to well beyond the window,
        // along a row and a column through the middle of the territory.
        const long middleRow = static_cast<long>(1100000 / s.sizeX), middleColumn = static_cast<long>(600000 / s.sizeY);
        const long columns = static_cast<long>(1000000 / s.sizeY), rows = static_cast<long>(1500000 / s.sizeX);
        const auto check = [&](long row, long column) {
            const std::string name = NameOf(s, row, column);
            // A ZTL corner without a Roman numeral has no name to type.
            if (name.find("mimo") != std::string::npos)
                return;
            const bool sheet = InWindow(s.sizeY * column, s.sizeY, 10000, 950000)
                               && InWindow(s.sizeX * row, s.sizeX, 900000, 1400000);
            const SheetNameReading reading = ReadSheetName(name);
            EXPECT_EQ(!reading.sheets.empty(), sheet) << s.scale << " " << name << " row " << row << " column "
                                                      << column << ": " << reading.error;
            if (sheet && reading.sheets.size() == 1) {
                EXPECT_EQ(reading.sheets[0], (SheetCell{SheetSeries::Sjtsk, s.scale, row, column})) << name;
            } else if (!sheet) {
                EXPECT_NE(reading.error.find("mimo území"), std::string::npos) << name << ": " << reading.error;
            }
        };
        for (long column = 0; column <= columns; ++column)
            check(middleRow, column);
        for (long row = 0; row <= rows; ++row)
            check(row, middleColumn);
        // The four corners of the window and their outer neighbours.
        for (const double y : {10000.0, 950000.0})
            for (const double x : {900000.0, 1400000.0})
                for (const long dr : {-1L, 0L, 1L})
                    for (const long dc : {-1L, 0L, 1L})
                        check(static_cast<long>(std::floor(x / s.sizeX)) + dr,
                              static_cast<long>(std::floor(y / s.sizeY)) + dc);
    }
    // The ZTL name of a sheet beyond the window's northern edge, which the
    // Roman numerals spell all the same.
    for (const char* name : {"C-CM", "L-CM", "CL-CM", "LM-CM"}) {
        const SheetNameReading reading = ReadSheetName(name);
        EXPECT_TRUE(reading.sheets.empty()) << name;
        EXPECT_NE(reading.error.find("mimo území"), std::string::npos) << name << ": " << reading.error;
    }
}

} // namespace
} // namespace kladomer
