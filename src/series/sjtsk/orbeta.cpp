// The report section of the ZTL, TL and ML sheets.  Each sheet is found by
// multiplying the coordinate by the reciprocal of the sheet size and
// truncating; the designation is the sheet's higher corner in kilometres.

#include "series/sjtsk/orbeta.h"

#include <array>
#include <string>
#include <utility>

#include "series/sjtsk/sections.h"
#include "series/sjtsk/sheetgrid.h"

namespace kladomer {

using sjtskgrid::Whole;

namespace {

// The value is compared with ==, so km has to be a number that a double holds exactly, as the
// multiples of 50 are.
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

// Returns the first entry equal to km, or none. The views returned point at string literals or at
// the caller's none, so nothing is allocated.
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

// Takes metres and writes both ranges, lower edge first. The lead carries the tabs and the "y: "
// label because their number differs between the scales.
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

// One ML scale: corner values a = stepY × (whole(Y × factorY) + 1) and
// b = stepX × (whole(X × factorX) + 1) in kilometres, the sheet size in
// metres, and how the corner values are printed.
struct MlScale {
    // Goes into the sheet record as its scale; the printed scale comes from label, so the two have
    // to agree.
    int denominator;
    std::string_view label;
    std::string_view mask;
    std::string_view frameLead;
    // The three values describe one size and must change together: stepY is sizeY in kilometres
    // and factorY is the reciprocal of sizeY, as in 1.25, 0.0008 and 1250.
    double stepY, factorY, sizeY;
    double stepX, factorX, sizeX;
};

// The masks carry just the decimals the steps need: multiples of 0.3125 want four, multiples of
// 0.625 three and multiples of 1.25 two.
constexpr std::array<MlScale, 3> MlScales = {{
    {2000, "\tML 1:2 000\t", "0.00", "\t\ty: ", 1.25, 0.0008, 1250, 1, 0.001, 1000},
    {1000, "\tML 1:1 000\t", "0.000", "\ty: ", 0.625, 0.0016, 625, 0.5, 0.002, 500},
    {500, "\tML 1:500\t", "0.0000", "\ty: ", 0.3125, 0.0032, 312.5, 0.25, 0.004, 250},
}};

// Passes one sheet on as data beside its printed line. With placeholder set the designation stays
// unset, while the series, scale and frame are still recorded.
void AppendSheetRecord(ResultsReport& report, int scale, std::string designation, bool placeholder,
                       double lowerY, double upperY, double lowerX, double upperX)
{
    SheetRecord record;
    record.series = SheetSeries::Sjtsk;
    record.scale = scale;
    if (!placeholder)
        record.designation = std::move(designation);
    record.planeFrame = PlaneFrame{lowerY, upperY, lowerX, upperX};
    report.AppendSheetRecord(record);
}

} // namespace

std::string_view ZtlNumeralY(double vY) { return LookUp(ZtlNumeralsY, vY, ZtlNoNumeralY); }

std::string_view ZtlNumeralX(double vX) { return LookUp(ZtlNumeralsX, vX, ZtlNoNumeralX); }

void AppendSjtskSheetsSection(const InputPoint& point, ResultsReport& report,
                              const RegionalSeparators& separators)
{
    const double y = point.y;
    const double x = point.x;

    report.AppendLine(SjtskSheetsHeading, ReportColour::Green);

    // ZTL 1:100 000: 50 km sheets.
    {
        // The lower edge and the corner value come from the same truncated quotient, so they
        // cannot disagree. Y 743 210.5 gives 14, hence a lower edge of 700 000 m and a corner of
        // 750 km, DCCL.
        const double lowerY = 50000 * Whole(y * 0.00002);
        const double lowerX = 50000 * Whole(x * 0.00002);
        const double vY = 50 * (Whole(y * 0.00002) + 1);
        const double vX = 50 * (Whole(x * 0.00002) + 1);
        const std::string_view numeralY = ZtlNumeralY(vY);
        const std::string_view numeralX = ZtlNumeralX(vX);
        const std::string designation = std::string(numeralY) + "-" + std::string(numeralX);
        std::string line = "\tZTL 1:100 000\t";
        line += designation;
        line += Frame("\t\ty: ", lowerY, lowerY + 50000, lowerX, lowerX + 50000, separators);
        report.AppendLine(line);
        // One axis without a numeral is enough to withhold the designation from the record, though
        // the line above still prints it with the bracketed words.
        AppendSheetRecord(report, 100000, designation,
                          numeralY == ZtlNoNumeralY || numeralX == ZtlNoNumeralX,
                          lowerY, lowerY + 50000, lowerX, lowerX + 50000);
    }

    // TL 1:20 000: 10 km sheets, corners as whole kilometres.
    {
        // Y 743 210.5 gives 74, so a = 10 × 75 = 750. The frame is worked back from this corner:
        // 750 × 1000 − 10 000 = 740 000.
        const double a = 10 * (Whole(y * 0.0001) + 1);
        const double b = 10 * (Whole(x * 0.0001) + 1);
        const std::string designation = FormatGeneral(a, separators) + "-" + FormatGeneral(b, separators);
        std::string line = "\tTL 1:20 000\t";
        line += designation;
        line += Frame("\t\ty: ", a * 1000 - 10000, a * 1000, b * 1000 - 10000, b * 1000, separators);
        report.AppendLine(line);
        AppendSheetRecord(report, 20000, designation, false,
                          a * 1000 - 10000, a * 1000, b * 1000 - 10000, b * 1000);
    }

    // The rows run from the coarsest scale to the finest, and this order is the order of the
    // printed lines and of the records.
    for (const MlScale& scale : MlScales) {
        // At 1:2 000, Y 743 210.5 × 0.0008 is 594.57, so a = 1.25 × 595 = 743.75 and the frame in
        // Y runs from 742 500 to 743 750.
        const double a = scale.stepY * (Whole(y * scale.factorY) + 1);
        const double b = scale.stepX * (Whole(x * scale.factorX) + 1);
        const std::string designation =
            FormatWithMask(a, scale.mask, separators) + "-" + FormatWithMask(b, scale.mask, separators);
        std::string line(scale.label);
        line += designation;
        line += Frame(scale.frameLead, a * 1000 - scale.sizeY, a * 1000, b * 1000 - scale.sizeX, b * 1000,
                      separators);
        report.AppendLine(line);
        AppendSheetRecord(report, scale.denominator, designation, false,
                          a * 1000 - scale.sizeY, a * 1000, b * 1000 - scale.sizeX, b * 1000);
    }
}

} // namespace kladomer
