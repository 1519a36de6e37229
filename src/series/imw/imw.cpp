// The report section of the International Map of the World and of the
// Gauss/S-42 sheets derived from it: eleven lines, 1:1 000 000 to 1:500.
//
// The scales, their sizes and how each is cut from the one above it are
// the table of series/imw/imwscales.h; the section walks it line by line.
//
// Sheet sizes that are thirds or sixths of a degree are not exact doubles,
// so which side of a grid line a point falls on depends on the exact
// operations, and these are fixed: the 1:1 000 000 and
// 1:500 000 grids multiply by the doubles nearest 1/4, 1/2, 1/6 and 1/3; the
// subdivisions compare with k × size; the offsets divide by the sheet size.
// Subdivisions are open at the lower (western) end and closed at the upper
// (eastern) end, so a point on an inner line goes with the lower or western
// sheet.
//
// On a sheet line the designation and the frame of a line describe one
// sheet, and that sheet holds the point.  The frame is the frame of the sheet
// the designation names.  Where the counts above name a sheet that does not
// hold the point (the quarter chains measure their offsets from the sheet
// above the line, while the name of their parent takes the one below it), or
// give an offset of exactly 0 that lies in no subdivision, the line names the
// child of its parent that holds the point: on the parent's lower or western
// edge the first, on its upper or eastern edge the last, each axis on its
// own.  A placeholder is left only where no sheet holds the point at all
// (a latitude or longitude that is not a number).

#include "series/imw/imw.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "geodesy/angles.h"
#include "series/childsheet.h"
#include "series/imw/imwgrid.h"
#include "series/imw/imwscales.h"

namespace kladomer {
namespace {

constexpr double Sixth = 1.0 / 6.0; // nearest double to 1/6

// Rows 1 to 22 from the equator; W, X and Y are not used, row 23 is Z.
constexpr std::string_view RowLetters = "ABCDEFGHIJKLMNOPQRSTUV"; // 22 letters

constexpr std::string_view NoNumeral = "Římské číslice"; // 1:200 000, no sheet
constexpr double NoSheet100 = 0;                         // 1:100 000, no sheet
constexpr int NoSheet5 = 111111111;                      // 1:5 000, no sheet
constexpr int NoQuarter = 101010101;                     // 1:10 000 and 1:2 000 to 1:500

double Whole(double v) { return SplitWhole(v).whole; }

// Row of a grid of `rows` rows of height `size`, counted from the upper edge:
// r when (rows − r) × size < offset <= (rows + 1 − r) × size; 0 when none.
int RowFromTop(double offset, int rows, double size)
{
    for (int r = 1; r <= rows; ++r)
        if (static_cast<double>(rows - r) * size < offset
            && offset <= static_cast<double>(rows + 1 - r) * size)
            return r;
    return 0;
}

// Column of a grid of `columns` columns of width `size`, counted from the
// western edge: c when (c − 1) × size < offset <= c × size; 0 when none.
int ColumnFromWest(double offset, int columns, double size)
{
    for (int c = 1; c <= columns; ++c)
        if (static_cast<double>(c - 1) * size < offset && offset <= static_cast<double>(c) * size)
            return c;
    return 0;
}

// Quarter names of one halving scale, in the order of Quarter.
struct QuarterNames {
    std::array<std::string_view, 5> names;
    std::string_view operator()(Quarter q) const { return names[static_cast<int>(q)]; }
};
constexpr QuarterNames CapitalQuarters = {{"A", "B", "C", "D", "Q"}}; // 1:50 000
constexpr QuarterNames SmallQuarters = {{"a", "b", "c", "d", "q"}};   // 1:25 000

int QuarterNumber(Quarter q)
{
    switch (q) {
    case Quarter::UpperWest: return 1;
    case Quarter::UpperEast: return 2;
    case Quarter::LowerWest: return 3;
    case Quarter::LowerEast: return 4;
    case Quarter::None: break;
    }
    return NoQuarter;
}

// One step down a quarter chain: the sheet is halved and the offsets are
// taken into the quarter that held them (a value at the half stays in the
// lower or western quarter).
struct QuarterChain {
    double dLat, dLon, height, width;

    void Halve()
    {
        height = height / 2;
        width = width / 2;
        if (dLat > height)
            dLat -= height;
        if (dLon > width)
            dLon -= width;
    }
};

// ---- sheets on one axis -----------------------------------------------------
//
// A sheet is held on each axis as its index in sheets of its own size:
// latitudes counted from the equator (magnitudes), longitudes from Greenwich
// eastward, a western sheet having a negative index.  The frame is made from
// these indices, so it is the frame of the sheet the designation names; for
// a point off the lines the index is whole(value ÷ size) and the frame is the
// one truncation gives.

// How far beside a line, in degrees, a point still counts as on it (about a
// micrometre): edges that are thirds of a degree are not exact doubles, so a
// point typed on a line can lie a few units in the last place beside the
// edge as the frame computes it.
constexpr double OnLine = 1e-11;

struct Edges {
    double lower, upper; ///< latitude magnitudes, or signed western and eastern longitudes
};

Edges LatEdges(double index, double size)
{
    const double lower = index * size;
    return {lower, lower + size};
}

// The magnitudes of a sheet's longitude edges, the one nearer Greenwich first.
Edges LonMagnitudes(double index, double size)
{
    const double nearer = (index >= 0 ? index : -index - 1) * size;
    return {nearer, nearer + size};
}

Edges LonEdges(double index, double size)
{
    const Edges m = LonMagnitudes(index, size);
    if (index >= 0)
        return m;
    return {-m.upper, -m.lower};
}

bool Holds(Edges e, double value) { return e.lower - OnLine <= value && value <= e.upper + OnLine; }

struct Axis {
    double value; ///< the point: latitude magnitude, or signed longitude
    bool longitude;
    Edges Of(double index, double size) const
    {
        return longitude ? LonEdges(index, size) : LatEdges(index, size);
    }
};

// The child of `parent` split into n sheets of `size` on this axis that the
// line names (see ChildThatHolds).
int ChildOnAxis(const Axis& axis, int given, double parent, int n, double size, bool& found)
{
    const double first = parent * n;
    return ChildThatHolds(given, n, [&](int k) { return Holds(axis.Of(first + k, size), axis.value); }, found);
}

// One sheet of a scale: its indices on both axes and whether a sheet holding
// the point was found at this scale and every scale above it.
struct SheetIndex {
    double lat, lon;
    bool found;
};

// ---- frame layouts ---------------------------------------------------------

struct Context {
    const ImwPosition& pos;
    bool south; ///< the latitude is southern
    const RegionalSeparators& sep;
    Axis latAxis, lonAxis;
    std::string General(double v) const { return FormatGeneral(v, sep); }
    std::string Mask(double v, std::string_view mask) const { return FormatWithMask(v, mask, sep); }
};

// A scale line and the frame it writes.
struct ImwLine {
    std::string text;
    GeographicFrame frame;
};

// The frame of latitude magnitudes lat1 … lat2 and longitude magnitudes
// lon1 … lon2, signed on the point's side of the equator and on the side of
// Greenwich of the sheet.
GeographicFrame SignedFrame(const Context& cx, bool west, double lat1, double lat2, double lon1,
                            double lon2)
{
    GeographicFrame frame{.south = lat1, .north = lat2, .west = lon1, .east = lon2};
    if (cx.south)
        frame.south = -lat2, frame.north = -lat1;
    if (west)
        frame.west = -lon2, frame.east = -lon1;
    return frame;
}

// Sheet height and width in degrees as the sheet's edges are made from
// them: whole degrees for 1:1 000 000 and 1:500 000.
double EdgeHeight(const ImwScale& scale)
{
    return scale.cut == ImwCut::Zones || scale.cut == ImwCut::Halves ? scale.height.degrees : scale.height.Degrees();
}
double EdgeWidth(const ImwScale& scale)
{
    return scale.cut == ImwCut::Zones || scale.cut == ImwCut::Halves ? scale.width.degrees : scale.width.Degrees();
}


// Lines of 1:1 000 000 and 1:500 000: frames in whole degrees.
ImwLine WholeDegreeLine(const Context& cx, const ImwScale& scale, const std::string& designation,
                        SheetIndex sheet)
{
    const Edges lat = LatEdges(sheet.lat, EdgeHeight(scale));
    const Edges lon = LonMagnitudes(sheet.lon, EdgeWidth(scale));
    std::string line;
    line += scale.scaleField;
    line += designation;
    line += "\t\t\tšířka: ";
    line += cx.General(lat.lower);
    line += "° 00' 00\" — ";
    line += cx.General(lat.upper);
    line += "° 00' 00\" ";
    line += cx.pos.latLabel;
    line += "\tdélka: ";
    line += cx.General(lon.lower);
    line += "° 00' 00\" — ";
    line += cx.General(lon.upper);
    line += "° 00' 00\" ";
    line += cx.pos.lonLabel;
    return {line, SignedFrame(cx, sheet.lon < 0, lat.lower, lat.upper, lon.lower, lon.upper)};
}

// The child of `parent` (split into nLat × nLon sheets of the given scale)
// that the line names, from the grid's own counts on each axis.
SheetIndex Child(const Context& cx, SheetIndex parent, int& kLat, int& kLon, int n, double height,
                 double width)
{
    bool found = parent.found;
    kLat = ChildOnAxis(cx.latAxis, kLat, parent.lat, n, height, found);
    kLon = ChildOnAxis(cx.lonAxis, kLon, parent.lon, n, width, found);
    return {parent.lat * n + kLat, parent.lon * n + kLon, found};
}

// A frame corner: degrees, then " °" before the minutes in the first corner
// of a pair and "° " in the second.
void AppendCorner(std::string& line, const Context& cx, double value, bool first,
                  std::string_view secondsMask)
{
    const DmsAngle dms = DegreesToDms(value);
    line += cx.General(dms.degrees);
    line += first ? " °" : "° ";
    line += cx.Mask(dms.minutes, "00");
    line += "' ";
    line += cx.Mask(dms.seconds, secondsMask);
}

// The frame the record carries: the double nearest to each exact edge
// (index × size in seconds is exact, and one division rounds it), where the
// line's own arithmetic can come out a unit in the last place beside it.
GeographicFrame ExactFrame(const Context& cx, SheetIndex sheet, const ImwScale& p)
{
    const double h = p.height.Seconds(), w = p.width.Seconds();
    const double lon = sheet.lon >= 0 ? sheet.lon : -sheet.lon - 1;
    return SignedFrame(cx, sheet.lon < 0, sheet.lat * h / 3600, (sheet.lat + 1) * h / 3600, lon * w / 3600,
                       (lon + 1) * w / 3600);
}

// The line of one scale from 1:200 000 down, with the frame of the sheet.
ImwLine DmsFrameLayout(const Context& cx, const std::string& designation, SheetIndex sheet,
                       const ImwScale& p)
{
    const Edges lat = LatEdges(sheet.lat, p.height.Degrees());
    const Edges lon = LonMagnitudes(sheet.lon, p.width.Degrees());

    std::string line;
    line += p.scaleField;
    line += designation;
    line += p.labelPiece;
    AppendCorner(line, cx, lat.lower, true, p.latSecondsMask);
    line += "\" — ";
    AppendCorner(line, cx, lat.upper, false, p.latSecondsMask);
    line += "\" ";
    line += cx.pos.latLabel;
    line += "\tdélka: ";
    AppendCorner(line, cx, lon.lower, true, p.lonSecondsMask);
    line += "\" — ";
    AppendCorner(line, cx, lon.upper, false, p.lonSecondsMask);
    line += "\" ";
    line += cx.pos.lonLabel;
    return {line, ExactFrame(cx, sheet, p)};
}

// Quarter of the halves on the two axes (1 upper or eastern, 0 lower or western).
Quarter QuarterOf(int kLat, int kLon)
{
    if (kLat == 1)
        return kLon == 1 ? Quarter::UpperEast : Quarter::UpperWest;
    return kLon == 1 ? Quarter::LowerEast : Quarter::LowerWest;
}

// Offsets of the point within a sheet: degrees above its lower edge and
// east of its western edge.
struct Offsets {
    double lat, lon;
};

// The 1:500 000 letter of the halves on the two axes (1 upper or eastern).
std::string HalfLetter(int kLat, int kLon)
{
    return kLat == 1 ? (kLon == 1 ? "-B" : "-A") : (kLon == 1 ? "-D" : "-C");
}

// The name of sheet `number` of a grid cut counted from the upper-west
// corner, or the placeholder its line writes when none holds the point.
std::string GridSheetName(const Context& cx, ImwNaming naming, bool found, int number)
{
    switch (naming) {
    case ImwNaming::RomanNumeral:
        return "-" + std::string(found ? RomanNumeralTable[static_cast<std::size_t>(number - 1)] : NoNumeral);
    case ImwNaming::Number: return "-" + cx.General(found ? number : NoSheet100);
    case ImwNaming::BracketedNumber: return "-(" + std::to_string(found ? number : NoSheet5) + ")";
    default: break;
    }
    return {};
}

// The name of a quarter as the scale writes it.
std::string QuarterName(ImwNaming naming, Quarter q)
{
    switch (naming) {
    case ImwNaming::CapitalQuarter: return "-" + std::string(CapitalQuarters(q));
    case ImwNaming::SmallQuarter: return "-" + std::string(SmallQuarters(q));
    case ImwNaming::QuarterDigit: return "-" + std::to_string(QuarterNumber(q));
    case ImwNaming::AppendedQuarterDigit: return std::to_string(QuarterNumber(q));
    default: break;
    }
    return {};
}

} // namespace

char ImwRowLetter(double rowNumber)
{
    // The comparison also sends a NaN row (from an unbounded latitude) to Z.
    if (rowNumber >= 1 && rowNumber <= static_cast<double>(RowLetters.size()))
        return RowLetters[static_cast<std::size_t>(rowNumber) - 1];
    return 'Z';
}

ImwPosition MakeImwPosition(const InputPoint& point)
{
    ImwPosition pos{};
    // The section counts longitudes from 180° W (0 to 360), and the signed
    // longitude it works with is the one brought back from there.
    const double longitude180 = point.longitude + 180.0;
    pos.latitude = std::fabs(point.latitude);
    pos.longitude = longitude180 - 180;
    pos.lonMagnitude = std::fabs(pos.longitude);
    pos.rowNumber = Whole(pos.latitude * 0.25) + 1;
    pos.rowLetter = ImwRowLetter(pos.rowNumber);
    // Rounding down is the truncation for every longitude from 180° W on;
    // west of it, it keeps lonInSheet inside the zone it names.
    const double column = std::floor(longitude180 * Sixth);
    pos.zone = column + 1;
    pos.latInSheet = pos.latitude - 4 * Whole(pos.latitude * 0.25);
    pos.lonInSheet = longitude180 - 6 * column;
    pos.latLabel = std::signbit(point.latitude) ? "J" : "S";
    pos.lonLabel = pos.longitude < 0 ? "Z (G)" : "V (G)";
    return pos;
}

Quarter SelectQuarter(double dLat, double dLon, double height, double width)
{
    const bool upper = height / 2 < dLat && dLat <= height;
    const bool lower = 0 < dLat && dLat <= height / 2;
    const bool east = width / 2 < dLon && dLon <= width;
    const bool west = 0 < dLon && dLon <= width / 2;
    if (upper) {
        if (east)
            return Quarter::UpperEast;
        if (west)
            return Quarter::UpperWest;
    } else if (lower) {
        if (east)
            return Quarter::LowerEast;
        if (west)
            return Quarter::LowerWest;
    }
    return Quarter::None;
}

void AppendImwSection(const InputPoint& point, ResultsReport& report,
                      const RegionalSeparators& separators)
{
    AppendImwSection(point, report, separators, {}, false);
}

void AppendImwSection(const InputPoint& point, ResultsReport& report,
                      const RegionalSeparators& separators, std::string_view datumLine, bool pulkovo)
{
    report.AppendLine(ImwHeading, ReportColour::Green);
    if (!datumLine.empty())
        report.AppendLine(datumLine, ReportColour::Black);

    const ImwPosition pos = MakeImwPosition(point);
    const Context cx{pos, std::signbit(point.latitude), separators, {pos.latitude, false}, {pos.longitude, true}};
    // The line goes to the report, then its record; a line on which no
    // sheet holding the point was found (only beyond the ordinary ranges)
    // has a record without designation.
    auto append = [&report, pulkovo](const ImwLine& line, int scale, const std::string& designation,
                                     SheetIndex sheet) {
        report.AppendLine(line.text, ReportColour::Black);
        SheetRecord record;
        record.series = SheetSeries::Imw;
        record.scale = scale;
        if (sheet.found)
            record.designation = designation;
        record.geographicFrame = line.frame;
        record.pulkovo = pulkovo;
        report.AppendSheetRecord(record);
    };

    // Each scale's sheet is cut from its parent's: the grid's own count on
    // each axis, mended to the child of the parent that holds the point.
    std::array<SheetIndex, ImwScaleCount> sheets{};
    std::array<std::string, ImwScaleCount> designations;
    // Offsets of the point within the sheets that others are cut from (the
    // 1:1 000 000, 1:100 000 and 1:5 000 sheets), degrees above the lower
    // and east of the western edge.
    std::array<Offsets, ImwScaleCount> offsets{};
    QuarterChain chain{};
    for (std::size_t i = 0; i < ImwScales.size(); ++i) {
        const ImwScale& scale = ImwScales[i];
        const std::size_t up = static_cast<std::size_t>(scale.parent); // unused for 1:1 000 000
        SheetIndex sheet{};
        std::string suffix;
        switch (scale.cut) {
        case ImwCut::Zones:
            // Zone 31 starts at Greenwich.
            sheet = {pos.rowNumber - 1, pos.zone - 31, true};
            suffix = std::string(1, pos.rowLetter) + "-" + cx.General(pos.zone);
            offsets[i] = {pos.latInSheet, pos.lonInSheet};
            break;
        case ImwCut::Halves: {
            int kLat = offsets[up].lat > scale.gridHeight ? 1 : 0;
            int kLon = offsets[up].lon > scale.gridWidth ? 1 : 0;
            sheet = Child(cx, sheets[up], kLat, kLon, 2, EdgeHeight(scale), EdgeWidth(scale));
            suffix = HalfLetter(kLat, kLon);
            break;
        }
        case ImwCut::Grid: {
            const int n = static_cast<int>(scale.CellsPerParent(ImwScales[up]));
            const Offsets in = offsets[up];
            const int r = RowFromTop(in.lat, n, scale.gridHeight);
            const int c = ColumnFromWest(in.lon, n, scale.gridWidth);
            int kLat = r == 0 ? -1 : n - r;
            int kLon = c - 1;
            sheet = Child(cx, sheets[up], kLat, kLon, n, EdgeHeight(scale), EdgeWidth(scale));
            suffix = GridSheetName(cx, scale.naming, sheet.found, n * (n - 1 - kLat) + kLon + 1);
            offsets[i] = {in.lat - Whole(in.lat / scale.gridHeight) * scale.gridHeight,
                          in.lon - Whole(in.lon / scale.gridWidth) * scale.gridWidth};
            break;
        }
        case ImwCut::Quarters: {
            const ImwScale& parent = ImwScales[up];
            if (parent.cut == ImwCut::Quarters)
                chain.Halve();
            else // the first quarter of a chain
                chain = {offsets[up].lat, offsets[up].lon, parent.gridHeight, parent.gridWidth};
            int kLat = HalfIndex(chain.dLat, chain.height);
            int kLon = HalfIndex(chain.dLon, chain.width);
            sheet = Child(cx, sheets[up], kLat, kLon, 2, EdgeHeight(scale), EdgeWidth(scale));
            suffix = QuarterName(scale.naming, sheet.found ? QuarterOf(kLat, kLon) : Quarter::None);
            break;
        }
        }
        sheets[i] = sheet;
        designations[i] = scale.parent < 0 ? suffix : designations[up] + suffix;
        const ImwLine line = scale.cut == ImwCut::Zones || scale.cut == ImwCut::Halves
                                 ? WholeDegreeLine(cx, scale, designations[i], sheet)
                                 : DmsFrameLayout(cx, designations[i], sheet, scale);
        append(line, scale.denominator, designations[i], sheet);
    }
}

} // namespace kladomer
