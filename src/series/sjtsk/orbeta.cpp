// The report section of the ZTL, TL and ML sheets.  Each sheet is found by
// multiplying the coordinate by the reciprocal of the sheet size and
// truncating; the designation is the sheet's higher corner in kilometres.

#include "series/sjtsk/orbeta.h"

#include <array>
#include <span>
#include <string>
#include <utility>

#include "series/sjtsk/planescales.h"
#include "series/sjtsk/sections.h"
#include "series/sjtsk/sheetgrid.h"

namespace kladomer {

using sjtskgrid::Whole;

namespace {

// One corner value in whole kilometres and the Roman numeral that names it on a ZTL sheet.
struct Numeral {
    double km;
    std::string_view text;
};

// 19 numerals of the ZTL corners in Y.
constexpr std::array<Numeral, 19> ZtlNumeralsY = {{
    {50, "L"},     {100, "C"},    {150, "CL"},    {200, "CC"},    {250, "CCL"},
    {300, "CCC"},  {350, "CCCL"}, {400, "CD"},    {450, "CDL"},   {500, "D"},
    {550, "DL"},   {600, "DC"},   {650, "DCL"},   {700, "DCC"},   {750, "DCCL"},
    {800, "DCCC"}, {850, "DCCCL"}, {900, "CM"},   {950, "LM"},
}};

// 11 numerals of the ZTL corners in X.
constexpr std::array<Numeral, 11> ZtlNumeralsX = {{
    {900, "CM"},    {950, "CML"},    {1000, "M"},     {1050, "ML"},
    {1100, "MC"},   {1150, "MCL"},   {1200, "MCC"},   {1250, "MCCL"},
    {1300, "MCCC"}, {1350, "MCCCL"}, {1400, "MCD"},
}};

// Exact comparison of doubles holds here because the section and the grid cells form corner values
// as 50 × a whole number, which a double stores without rounding. A value between the steps, such
// as 725, matches nothing and gives none.
template <std::size_t N>
std::string_view LookUp(const std::array<Numeral, N>& numerals, double km, std::string_view none)
{
    for (const Numeral& numeral : numerals) {
        if (numeral.km == km)
            return numeral.text;
    }
    return none;
}

constexpr std::string_view FrameMask = "000 000.000";

// The lead already ends in the "y: " label, so only the x label is added between the two pairs of
// edges.
std::string Frame(std::string_view lead, double lowerY, double upperY, double lowerX, double upperX,
                  const RegionalSeparators& separators)
{
    std::string text(lead);
    text += FormatWithMask(lowerY, FrameMask, separators);
    text += " — ";
    text += FormatWithMask(upperY, FrameMask, separators);
    text += "    x: ";
    text += FormatWithMask(lowerX, FrameMask, separators);
    text += " — ";
    text += FormatWithMask(upperX, FrameMask, separators);
    return text;
}

void AppendSheetRecord(ResultsReport& report, int scale, std::string designation, bool placeholder,
                       double lowerY, double upperY, double lowerX, double upperX)
{
    SheetRecord record;
    record.series = SheetSeries::Sjtsk;
    record.scale = scale;
    if (!placeholder)
        record.designation = std::move(designation);
    record.planeFrame = PlaneFrame{.yMin = lowerY, .yMax = upperY, .xMin = lowerX, .xMax = upperX};
    report.AppendSheetRecord(record);
}

} // namespace

std::string_view ZtlNumeralY(double vY) { return LookUp(ZtlNumeralsY, vY, ZtlNoNumeralY); }

std::string_view ZtlNumeralX(double vX) { return LookUp(ZtlNumeralsX, vX, ZtlNoNumeralX); }

// The order of the tests matters: the ZTL row has an empty cornerMask too, so it must be caught by
// its scale before the empty mask selects the plain TL numbers.
std::string SjtskDesignation(const PlaneScale& scale, double a, double b, const RegionalSeparators& separators)
{
    if (scale.scale == 100000)
        return std::string(ZtlNumeralY(a)) + "-" + std::string(ZtlNumeralX(b));
    if (scale.cornerMask.empty())
        return FormatGeneral(a, separators) + "-" + FormatGeneral(b, separators);
    return FormatWithMask(a, scale.cornerMask, separators) + "-" + FormatWithMask(b, scale.cornerMask, separators);
}

// One report line and one sheet record are written per scale, from the coarsest to the finest,
// each cut from the point itself and not from the sheet above it.
void AppendSjtskSheetsSection(const InputPoint& point, ResultsReport& report,
                              const RegionalSeparators& separators)
{
    const double y = point.y;
    const double x = point.x;

    report.AppendLine(SjtskSheetsHeading, ReportColour::Green);

    // ZTL 1:100 000: 50 km sheets.
    {
        // ZTL must stay the first row of the table: it is taken by index here and the loop below
        // skips exactly one row.
        const PlaneScale& ztl = SjtskPlaneScales[0];
        const double lowerY = ztl.sizeY * Whole(y * ztl.factorY);
        const double lowerX = ztl.sizeX * Whole(x * ztl.factorX);
        // The corner is the edge with the higher value, hence the + 1. For Y = 742 315, 14.8463
        // truncates to 14, so the sheet starts at 700 000 m and its corner is 750, "DCCL"; X = 1
        // 043 210 gives 20, then 1 050, "ML".
        const double vY = ztl.stepY * (Whole(y * ztl.factorY) + 1);
        const double vX = ztl.stepX * (Whole(x * ztl.factorX) + 1);
        const std::string designation = SjtskDesignation(ztl, vY, vX, separators);
        std::string line(ztl.label);
        line += designation;
        line += Frame(ztl.frameLead, lowerY, lowerY + ztl.sizeY, lowerX, lowerX + ztl.sizeX, separators);
        report.AppendLine(line);
        // A numeral missing on either axis is enough to withhold the designation from the record.
        AppendSheetRecord(report, ztl.scale, designation,
                          ZtlNumeralY(vY) == ZtlNoNumeralY || ZtlNumeralX(vX) == ZtlNoNumeralX,
                          lowerY, lowerY + ztl.sizeY, lowerX, lowerX + ztl.sizeX);
    }

    // TL 1:20 000 (corners as whole kilometres), then ML 1:2 000 to 1:500:
    // named by the corner values a = stepY × (whole(Y × factorY) + 1) and
    // b = stepX × (whole(X × factorX) + 1) in kilometres.
    for (const PlaneScale& scale : std::span(SjtskPlaneScales).subspan(1)) {
        // For ML 1:2 000 and Y = 742 315, 593.852 truncates to 593 and a = 1.25 × 594 = 742.5; X =
        // 1 043 210 gives b = 1 044.
        const double a = scale.stepY * (Whole(y * scale.factorY) + 1);
        const double b = scale.stepX * (Whole(x * scale.factorX) + 1);
        const std::string designation = SjtskDesignation(scale, a, b, separators);
        std::string line(scale.label);
        line += designation;
        // The frame is worked back from the corner: a = 742.5 gives 741 250 to 742 500 m. The grid
        // cells use the same operations, so a change here has to be made there too.
        line += Frame(scale.frameLead, a * 1000 - scale.sizeY, a * 1000, b * 1000 - scale.sizeX, b * 1000,
                      separators);
        report.AppendLine(line);
        AppendSheetRecord(report, scale.scale, designation, false,
                          a * 1000 - scale.sizeY, a * 1000, b * 1000 - scale.sizeX, b * 1000);
    }
}

} // namespace kladomer
