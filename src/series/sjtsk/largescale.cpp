// The report section of the large-scale maps in S-JTSK: the sheets 1:5 000 to
// 1:200 holding the point, each with its frame.  Designations start with the
// place name of the SMO-5 block; column and row of the 1:5 000 sheet count
// from the block's eastern and northern edges.
//
// Every cell is found by multiplying by the reciprocal of its size and
// truncating; a point on a quarter line is counted to the lower quarter.  The
// frame of a line is the frame of the sheet its designation names, and that
// sheet holds the point: where the count names no quarter or strip (a
// position of exactly 0) or one beside the point (a strip counted in the
// 1:2 000 sheet on the other side of a line, a coordinate a rounding error
// below a line counted above it), the line names the child of its parent that
// holds the point, on each axis on its own.

#include "series/sjtsk/largescale.h"

#include <array>
#include <cstddef>
#include <string>

#include "series/childsheet.h"
#include "series/sjtsk/sections.h"
#include "series/sjtsk/planescales.h"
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

// The index in LargeScalePlaneScales of the scale `denominator`.
std::size_t RowOfScale(int denominator)
{
    std::size_t i = 0;
    while (i + 1 < LargeScalePlaneScales.size() && LargeScalePlaneScales[i].scale != denominator)
        ++i;
    return i;
}

// A sheet on one axis of the plane: its index in sheets of the scale's size,
// so that its edges are index × size and index × size + size, exact in
// metres for every size of the series.
bool Holds(double index, double size, double v)
{
    const double lower = index * size;
    return lower <= v && v <= lower + size;
}

// The child of `parent` split into n sheets of `size` on one axis that holds
// the coordinate v (see ChildThatHolds).
int ChildOnAxis(double v, double given, double parent, int n, double size, bool& found)
{
    const double first = parent * n;
    return ChildThatHolds(given, n, [&](int k) { return Holds(first + k, size, v); }, found);
}

// One sheet of a scale: its indices in Y and X and whether a sheet holding
// the point was found at this scale and every scale above it.
struct PlaneSheet {
    double y, x;
    bool found;
};

// The child of `parent` split into n × n sheets of `scale` that the line
// names, from the grid's own counts kY, kX (−1 for none), mended to the
// child that holds the point.
PlaneSheet Child(const PlaneSheet& parent, double y, double x, int& kY, int& kX, int n,
                 const PlaneScale& scale)
{
    bool found = parent.found;
    kY = ChildOnAxis(y, kY, parent.y, n, scale.sizeY, found);
    kX = ChildOnAxis(x, kX, parent.x, n, scale.sizeX, found);
    return {parent.y * n + kY, parent.x * n + kX, found};
}

// Quarter number of the halves in Y (1 the western, higher-Y half) and X
// (1 the southern, higher-X half).
double QuarterOf(int kY, int kX)
{
    if (kX == 0)
        return kY == 1 ? 1 : 2;
    return kY == 1 ? 3 : 4;
}

// The line of one scale and its record; `placeholder` when the designation
// holds a stand-in (no named block, or no sheet holding the point).
void AppendSheetLine(ResultsReport& report, const RegionalSeparators& separators, const PlaneScale& scale,
                     const std::string& designation, bool placeholder, const PlaneSheet& sheet)
{
    const double lowerY = scale.sizeY * sheet.y;
    const double lowerX = scale.sizeX * sheet.x;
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
    record.scale = scale.scale;
    if (!placeholder && sheet.found)
        record.designation = designation;
    record.planeFrame = PlaneFrame{.yMin = lowerY, .yMax = upperY, .xMin = lowerX, .xMax = upperX};
    report.AppendSheetRecord(record);
}

// The block that holds a coordinate, `index` being its count by truncation:
// a coordinate a rounding error below a block edge can be counted in the
// block above it.
double BlockHolding(double v, double index, double size)
{
    if (Holds(index, size, v))
        return index;
    if (Holds(index - 1, size, v))
        return index - 1;
    if (Holds(index + 1, size, v))
        return index + 1;
    return index;
}

} // namespace

void AppendLargeScaleMapsSection(const InputPoint& point, ResultsReport& report,
                                 const RegionalSeparators& separators)
{
    const double y = point.y;
    const double x = point.x;
    const auto general = [&](double v) { return FormatGeneral(v, separators); };

    report.AppendLine(LargeScaleMapsHeading, ReportColour::Green);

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

    // The block that holds the point, and its name.
    const PlaneSheet block{BlockHolding(y, yb / 25000, 25000), BlockHolding(x, xb / 20000, 20000), true};
    const std::string_view name = block.y * 25000 == yb && block.x * 20000 == xb
                                      ? Smo5BlockName(y, x)
                                      : Smo5BlockName(block.y * 25000 + 12500, block.x * 20000 + 10000);
    const bool unnamed = name == OutsideTerritoryName;

    // Each scale's sheet is cut from its parent's (the 1:5 000 sheet from
    // the block), by the grid's own count on each axis, mended to the child
    // of the parent that holds the point.
    std::array<PlaneSheet, LargeScalePlaneScales.size()> sheets{};
    std::array<std::string, LargeScalePlaneScales.size()> designations;
    bool firstQuarter = true;
    for (std::size_t i = 0; i < LargeScalePlaneScales.size(); ++i) {
        const PlaneScale& scale = LargeScalePlaneScales[i];
        const std::size_t up = RowOfScale(scale.parent);
        PlaneSheet sheet{};
        std::string part;
        switch (scale.cut) {
        case PlaneCut::Block: {
            int kY = column >= 0 && column < 10 ? static_cast<int>(column) : -1;
            int kX = row >= 0 && row < 10 ? static_cast<int>(row) : -1;
            sheet = Child(block, y, x, kY, kX, 10, scale);
            part = std::string(name) + std::string(scale.joint) + general(kY) + "-" + general(kX);
            break;
        }
        case PlaneCut::Quarters: {
            // The position inside the parent, taken into the quarter of the
            // grandparent that held it (a value at the half stays below).
            if (!firstQuarter) {
                if (fy > scale.sizeY * 2)
                    fy -= scale.sizeY * 2;
                if (fx > scale.sizeX * 2)
                    fx -= scale.sizeX * 2;
            }
            firstQuarter = false;
            int hY = HalfIndex(fy, scale.sizeY * 2);
            int hX = HalfIndex(fx, scale.sizeX * 2);
            sheet = Child(sheets[up], y, x, hY, hX, 2, scale);
            part = designations[up] + std::string(scale.joint) + general(sheet.found ? QuarterOf(hY, hX) : NoQuarter);
            break;
        }
        case PlaneCut::Strips: {
            // Counted inside the parent sheet taken afresh from the
            // coordinates; where that is not the sheet named above (a point
            // on its line), the strip of the named sheet that holds the point.
            const PlaneScale& parent = LargeScalePlaneScales[up];
            const double py = y - parent.sizeY * Whole(y * parent.factorY);
            const double px = x - parent.sizeX * Whole(x * parent.factorX);
            const double stripY = StripIndex(py, scale.sizeY);
            const double stripX = StripIndex(px, scale.sizeX);
            int sY = stripY == NoStrip ? -1 : static_cast<int>(stripY);
            int sX = stripX == NoStrip ? -1 : static_cast<int>(stripX);
            sheet = Child(sheets[up], y, x, sY, sX, 10, scale);
            part = designations[up] + std::string(scale.joint) + general(sheet.found ? sY : NoStrip) + "—"
                   + general(sheet.found ? sX : NoStrip);
            break;
        }
        case PlaneCut::Corners: break;
        }
        sheets[i] = sheet;
        designations[i] = std::move(part);
        AppendSheetLine(report, separators, scale, designations[i], unnamed, sheet);
    }
}

} // namespace kladomer
