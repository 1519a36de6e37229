// The report section of the large-scale maps in S-JTSK: the sheets 1:5 000 to
// 1:200 holding the point, each with its frame.  Designations start with the
// place name of the SMO-5 block; column and row of the 1:5 000 sheet count
// from the block's eastern and northern edges.
//
// Every cell is found by multiplying by the reciprocal of its size and
// truncating.  The frames are taken afresh from the coordinates, not from the
// digits of the designation, so a point on a quarter line (counted to the
// lower quarter) and its frame (on the higher side) may disagree; both are
// printed as computed.

#include "series/sjtsk/largescale.h"

#include <string>

#include "series/sjtsk/sections.h"
#include "series/sjtsk/sheetgrid.h"
#include "series/sjtsk/smo5.h"

namespace kladomer {

using sjtskgrid::Fraction;
using sjtskgrid::Whole;

double QuarterNumber(double fy, double fx, double w, double h)
{
    const bool west = w / 2 < fy && fy <= w;
    const bool east = 0 < fy && fy <= w / 2;
    const bool north = 0 < fx && fx <= h / 2;
    const bool south = h / 2 < fx && fx <= h;
    if (west && north)
        return 1;
    if (east && north)
        return 2;
    if (west && south)
        return 3;
    if (east && south)
        return 4;
    return NoQuarter;
}

double StripIndex(double p, double w)
{
    for (int k = 0; k <= 9; ++k) {
        if (k * w < p && p <= (k + 1) * w)
            return k;
    }
    return NoStrip;
}

namespace {

// One scale of the series: its label, the lead before the frame, the sheet
// size and the reciprocal factors that find the sheet's lower edges.
struct LargeScale {
    int denominator;
    std::string_view label;
    std::string_view frameLead;
    double sizeY, sizeX;
    double factorY, factorX;
};

constexpr LargeScale Scale5000{5000, "\t1:5 000\t\t", "\t\ty: ", 2500, 2000, 0.0004, 0.0005};
constexpr LargeScale Scale2000{2000, "\t1:2 000\t\t", "\t\ty: ", 1250, 1000, 0.0008, 0.001};
constexpr LargeScale Scale1000{1000, "\t1:1 000\t\t", "\t\ty: ", 625, 500, 0.0016, 0.002};
constexpr LargeScale Scale500{500, "\t1:500\t\t", "\t\ty: ", 312.5, 250, 0.0032, 0.004};
constexpr LargeScale Scale250{250, "\t1:250\t\t", "\ty: ", 156.25, 125, 0.0064, 0.008};
constexpr LargeScale Scale200{200, "\t1:200\t\t", "\ty: ", 125, 100, 0.008, 0.01};

// The line of one scale and its record; `placeholder` when the designation
// holds a stand-in (no named block, no quarter, no strip).
void AppendSheetLine(ResultsReport& report, const RegionalSeparators& separators, const LargeScale& scale,
                     const std::string& designation, bool placeholder, double y, double x)
{
    const double lowerY = scale.sizeY * Whole(y * scale.factorY);
    const double lowerX = scale.sizeX * Whole(x * scale.factorX);
    const double upperY = lowerY + scale.sizeY;
    const double upperX = lowerX + scale.sizeX;
    std::string line;
    line += scale.label;
    line += designation;
    line += scale.frameLead;
    line += FormatWithMask(lowerY, "000 000.000", separators);
    line += " — ";
    line += FormatWithMask(upperY, "000 000.000", separators);
    line += "    x: ";
    line += FormatWithMask(lowerX, "000 000.000", separators);
    line += " — ";
    line += FormatWithMask(upperX, "000 000.000", separators);
    report.AppendLine(line);

    SheetRecord record;
    record.series = SheetSeries::LargeScale;
    record.scale = scale.denominator;
    if (!placeholder)
        record.designation = designation;
    record.planeFrame = PlaneFrame{lowerY, upperY, lowerX, upperX};
    report.AppendSheetRecord(record);
}

} // namespace

void AppendLargeScaleMapsSection(const InputPoint& point, ResultsReport& report,
                                 const RegionalSeparators& separators)
{
    const double y = point.y;
    const double x = point.x;
    const auto general = [&](double v) { return FormatGeneral(v, separators); };

    report.AppendLine(LargeScaleMapsHeading, ReportColour::Green);

    const std::string_view name = Smo5BlockName(y, x);

    // Lower corner of the SMO-5 block, then column, row and the position of
    // the point inside its 1:5 000 sheet.
    const double yb = 25000 * Whole(y * 0.00004);
    const double xb = 20000 * Whole(x * 0.00005);
    const double u = (y - yb) * 0.0004;
    const double column = Whole(u);
    double fy = Fraction(u) * 2500;
    const double v = (x - xb) * 0.0005;
    const double row = Whole(v);
    double fx = Fraction(v) * 2000;

    bool none = name == OutsideTerritoryName;
    const std::string sheet5000 = std::string(name) + " " + general(column) + "-" + general(row);
    AppendSheetLine(report, separators, Scale5000, sheet5000, none, y, x);

    const double q2 = QuarterNumber(fy, fx, 2500, 2000);
    none = none || q2 == NoQuarter;
    const bool none2000 = none;
    const std::string sheet2000 = sheet5000 + "/" + general(q2);
    AppendSheetLine(report, separators, Scale2000, sheet2000, none, y, x);

    if (fy > 1250)
        fy -= 1250;
    if (fx > 1000)
        fx -= 1000;
    const double q1 = QuarterNumber(fy, fx, 1250, 1000);
    none = none || q1 == NoQuarter;
    const std::string sheet1000 = sheet2000 + general(q1);
    AppendSheetLine(report, separators, Scale1000, sheet1000, none, y, x);

    if (fy > 625)
        fy -= 625;
    if (fx > 500)
        fx -= 500;
    const double q5 = QuarterNumber(fy, fx, 625, 500);
    none = none || q5 == NoQuarter;
    const std::string sheet500 = sheet1000 + general(q5);
    AppendSheetLine(report, separators, Scale500, sheet500, none, y, x);

    if (fy > 312.5)
        fy -= 312.5;
    if (fx > 250)
        fx -= 250;
    const double q25 = QuarterNumber(fy, fx, 312.5, 250);
    none = none || q25 == NoQuarter;
    const std::string sheet250 = sheet500 + general(q25);
    AppendSheetLine(report, separators, Scale250, sheet250, none, y, x);

    // The 1:200 strips, counted inside the 1:2 000 sheet taken afresh from
    // the coordinates.
    const double py = y - 1250 * Whole(y * 0.0008);
    const double px = x - 1000 * Whole(x * 0.001);
    const double stripY = StripIndex(py, 125);
    const double stripX = StripIndex(px, 100);
    const std::string sheet200 = sheet2000 + "/" + general(stripY) + "—" + general(stripX);
    AppendSheetLine(report, separators, Scale200, sheet200,
                    none2000 || stripY == NoStrip || stripX == NoStrip, y, x);
}

} // namespace kladomer
