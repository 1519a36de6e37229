// The report section of the nomenclature of registry units.

#include "series/sjtsk/nomenclature.h"

#include <string>

#include "series/sjtsk/sections.h"
#include "series/sjtsk/sheetgrid.h"

namespace kladomer {

using sjtskgrid::Whole;

// 68 blocks: {xu, yu, number}, in kilometres.
constexpr std::array<NomenclatureBlock, NomenclatureBlockCount> NomenclatureBlockTable = {{
    {950, 750, 1}, {950, 700, 2},
    {1000, 950, 3}, {1000, 900, 4}, {1000, 850, 5}, {1000, 800, 6}, {1000, 750, 7}, {1000, 700, 8},
    {1000, 650, 9}, {1000, 600, 79},
    {1050, 950, 10}, {1050, 900, 11}, {1050, 850, 12}, {1050, 800, 13}, {1050, 750, 14},
    {1050, 700, 15}, {1050, 650, 16}, {1050, 600, 17}, {1050, 550, 18},
    {1100, 900, 19}, {1100, 850, 20}, {1100, 800, 21}, {1100, 750, 22}, {1100, 700, 23},
    {1100, 650, 24}, {1100, 600, 25}, {1100, 550, 26}, {1100, 500, 27}, {1100, 450, 80},
    {1150, 900, 28}, {1150, 850, 29}, {1150, 800, 30}, {1150, 750, 31}, {1150, 700, 32},
    {1150, 650, 33}, {1150, 600, 34}, {1150, 550, 35}, {1150, 500, 36}, {1150, 450, 37},
    {1150, 400, 38},
    {1200, 850, 39}, {1200, 800, 40}, {1200, 750, 41}, {1200, 700, 42}, {1200, 650, 43},
    {1200, 600, 44}, {1200, 550, 45}, {1200, 500, 46}, {1200, 450, 47}, {1200, 400, 48},
    {1200, 350, 49}, {1200, 300, 50}, {1200, 250, 51}, {1200, 200, 52},
    {1250, 850, 81}, {1250, 800, 53}, {1250, 750, 54}, {1250, 700, 82}, {1250, 650, 55},
    {1250, 600, 56}, {1250, 550, 57}, {1250, 500, 58}, {1250, 450, 59}, {1250, 400, 60},
    {1250, 350, 61}, {1250, 300, 62}, {1250, 250, 63}, {1250, 200, 64},
}};

// Keyed by the block's higher edges in kilometres, not its lower ones. The exact comparison of
// doubles works because the caller passes whole multiples of 50, which a double holds exactly; a
// pair not in the table gives NoNomenclatureBlock.
double NomenclatureBlockNumber(double xu, double yu)
{
    for (const NomenclatureBlock& block : NomenclatureBlockTable) {
        if (block.xu == xu && block.yu == yu)
            return block.number;
    }
    return NoNomenclatureBlock;
}

namespace {

// k = 0 … 4 with 10k < p ≤ 10k + 10, or -1.
int TenKilometreStrip(double p)
{
    // The lower bound is open and the upper closed: 10 is still in strip 0, while exactly 0 or
    // anything above 50 is in none.
    for (int k = 0; k <= 4; ++k) {
        if (10 * k < p && p <= 10 * k + 10)
            return k;
    }
    return -1;
}

} // namespace

// Takes kilometres from the block's lower-Y and lower-X edges. Numbers run along X first and go up
// by 5 with each strip in Y, so they stay within 1 to 25: py = 35, px = 12 gives strips 3 and 1,
// hence 17.
double NomenclatureSheetNumber(double py, double px)
{
    const int iy = TenKilometreStrip(py);
    const int ix = TenKilometreStrip(px);
    if (iy < 0 || ix < 0)
        return NoNomenclatureSheet;
    return 5 * iy + ix + 1;
}

std::string NomenclatureDesignation(double block, double sheet, const RegionalSeparators& separators)
{
    return FormatWithMask(block, "00", separators) + FormatWithMask(sheet, "00", separators);
}

void AppendNomenclatureSection(const InputPoint& point, ResultsReport& report,
                               const RegionalSeparators& separators)
{
    // These two lines have no sheet record; the series' linesBeforeSheets has to count them, since
    // the round-trip test pairs lines with records by that offset.
    report.AppendLine("");
    report.AppendLine(NomenclatureHeading, ReportColour::Green);

    // Higher edges of the 50 km block in kilometres, and the position of the
    // point inside the block.
    const double yu = 50 * (Whole(point.y * 0.00002) + 1);
    const double xu = 50 * (Whole(point.x * 0.00002) + 1);
    // For y = 743 000 and x = 1 044 000 the edges are 750 and 1050 and the position is 43, 44:
    // block 14, sheet 25, written 1425.
    const double py = point.y * 0.001 - yu + 50;
    const double px = point.x * 0.001 - xu + 50;

    const double block = NomenclatureBlockNumber(xu, yu);
    const double sheet = NomenclatureSheetNumber(py, px);
    const std::string designation = NomenclatureDesignation(block, sheet, separators);
    report.AppendLine("\t\tNomenklatura\t" + designation);

    // The line names no scale and writes no frame.
    SheetRecord record;
    record.series = SheetSeries::Nomenclature;
    if (block != NoNomenclatureBlock && sheet != NoNomenclatureSheet)
        record.designation = designation;
    // Appended even without a designation, so that records stay level with the sheet lines.
    report.AppendSheetRecord(record);
}

} // namespace kladomer
