// The report section of the International Map of the World and of the
// Gauss/S-42 sheets derived from it: eleven lines, 1:1 000 000 to 1:500.
//
// The 1:1 000 000 sheet (4° × 6°) holds 2 × 2 sheets 1:500 000, 6 × 6 sheets
// 1:200 000 (Roman numerals) and 12 × 12 sheets 1:100 000 (1 to 144).  Below
// 1:100 000 two branches halve the sheet scale by scale: 1:50 000 (A–D),
// 1:25 000 (a–d), 1:10 000 (1–4); and 1:5 000 (16 × 16 sheets, 1 to 256),
// 1:2 000, 1:1 000, 1:500 (1–4 each).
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

namespace kladomer {
namespace {

constexpr double kSixth = 1.0 / 6.0;       // nearest double to 1/6
constexpr double kThird = 1.0 / 3.0;       // nearest double to 1/3
constexpr double kTwoThirds = 2.0 / 3.0;   // nearest double to 2/3: 40′
constexpr double kH5 = 1.0 / 48.0;         // 1:5 000 sheet height, 1′ 15″ (nearest double)
constexpr double kW5 = 1.0 / 32.0;         // 1:5 000 sheet width, 1′ 52.5″ (exact)

constexpr std::string_view kHeading = "Mezinárodní mapa světa, Gaussovo zobrazení a systém S–42";

// Rows 1 to 22 from the equator; W, X and Y are not used, row 23 is Z.
constexpr std::string_view kRowLetters = "ABCDEFGHIJKLMNOPQRSTUV"; // 22 letters

// The 36 numerals of the 1:200 000 sheets, row by row from the upper-west
// corner of the 1:1 000 000 sheet (6 rows of 40′, 6 columns of 1°).
constexpr std::array<std::string_view, 36> RomanNumeralTable = {
    "I",     "II",     "III",     "IV",     "V",      "VI",
    "VII",   "VIII",   "IX",      "X",      "XI",     "XII",
    "XIII",  "XIV",    "XV",      "XVI",    "XVII",   "XVIII",
    "XIX",   "XX",     "XXI",     "XXII",   "XXIII",  "XXIV",
    "XXV",   "XXVI",   "XXVII",   "XXVIII", "XXIX",   "XXX",
    "XXXI",  "XXXII",  "XXXIII",  "XXXIV",  "XXXV",   "XXXVI",
};

constexpr std::string_view kNoNumeral = "Římské číslice"; // 1:200 000, no sheet
constexpr double kNoSheet100 = 0;                         // 1:100 000, no sheet
constexpr int kNoSheet5 = 111111111;                      // 1:5 000, no sheet
constexpr int kNoQuarter = 101010101;                     // 1:10 000 and 1:2 000 to 1:500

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
constexpr QuarterNames kQuarters50 = {{"A", "B", "C", "D", "Q"}};
constexpr QuarterNames kQuarters25 = {{"a", "b", "c", "d", "q"}};

int QuarterNumber(Quarter q)
{
    switch (q) {
    case Quarter::UpperWest: return 1;
    case Quarter::UpperEast: return 2;
    case Quarter::LowerWest: return 3;
    case Quarter::LowerEast: return 4;
    case Quarter::None: break;
    }
    return kNoQuarter;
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
constexpr double kOnLine = 1e-11;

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

bool Holds(Edges e, double value) { return e.lower - kOnLine <= value && value <= e.upper + kOnLine; }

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
    GeographicFrame frame{lat1, lat2, lon1, lon2};
    if (cx.south)
        frame = {-lat2, -lat1, frame.west, frame.east};
    if (west)
        frame = {frame.south, frame.north, -lon2, -lon1};
    return frame;
}

// Lines of 1:1 000 000 and 1:500 000: frames in whole degrees.
ImwLine WholeDegreeLine(const Context& cx, std::string_view scaleField,
                        const std::string& designation, SheetIndex sheet, double height,
                        double width)
{
    const Edges lat = LatEdges(sheet.lat, height);
    const Edges lon = LonMagnitudes(sheet.lon, width);
    std::string line;
    line += scaleField;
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

struct DmsSize {
    double degrees, minutes, seconds;
    double Degrees() const { return DmsToDegrees(degrees, minutes, seconds); }
    /// The size in seconds, exact: every sheet size is a whole number of
    /// seconds or a binary fraction of one.
    double Seconds() const { return degrees * 3600 + minutes * 60 + seconds; }
};

// One scale of the frame in degrees, minutes and seconds.
struct DmsFrameParameters {
    std::string_view scaleField;
    std::string_view labelPiece;
    DmsSize height;
    DmsSize width;
    std::string_view latSecondsMask;
    std::string_view lonSecondsMask;
};

// In the order of the section, 1:200 000 to 1:500.
constexpr DmsFrameParameters kFrame200 = {"\t1:200 000\t", "\t\t\tšířka: ", {0, 40, 0}, {1, 0, 0}, "00", "00"};
constexpr DmsFrameParameters kFrame100 = {"\t1:100 000\t", "\t\t\tšířka: ", {0, 20, 0}, {0, 30, 0}, "00", "00"};
constexpr DmsFrameParameters kFrame50 = {"\t1:50 000\t", "\t\tšířka: ", {0, 10, 0}, {0, 15, 0}, "00", "00"};
constexpr DmsFrameParameters kFrame25 = {"\t1:25 000\t", "\t\tšířka: ", {0, 5, 0}, {0, 7, 30}, "00", "00"};
constexpr DmsFrameParameters kFrame10 = {"\t1:10 000\t", "\t\tšířka: ", {0, 2, 30}, {0, 3, 45}, "00", "00"};
constexpr DmsFrameParameters kFrame5 = {"\t1:5 000\t\t", "\t\tšířka: ", {0, 1, 15}, {0, 1, 52.5}, "00", "00.0"};
constexpr DmsFrameParameters kFrame2 = {"\t1:2 000\t\t", "\t\tšířka: ", {0, 0, 37.5}, {0, 0, 56.25}, "00.0", "00.00"};
constexpr DmsFrameParameters kFrame1 = {"\t1:1 000\t\t", "\t\tšířka: ", {0, 0, 18.75}, {0, 0, 28.125}, "00.00", "00.000"};
constexpr DmsFrameParameters kFrame05 = {"\t1:500\t\t", "\tšířka: ", {0, 0, 9.375}, {0, 0, 14.0625}, "00.000", "00.0000"};

// The child of `parent` (split into nLat × nLon sheets of the given scale)
// that the line names, from the grid's own counts on each axis.
SheetIndex Child(const Context& cx, SheetIndex parent, int& kLat, int& kLon, int nLat, int nLon,
                 double height, double width)
{
    bool found = parent.found;
    kLat = ChildOnAxis(cx.latAxis, kLat, parent.lat, nLat, height, found);
    kLon = ChildOnAxis(cx.lonAxis, kLon, parent.lon, nLon, width, found);
    return {parent.lat * nLat + kLat, parent.lon * nLon + kLon, found};
}

SheetIndex Child(const Context& cx, SheetIndex parent, int& kLat, int& kLon, int n,
                 const DmsFrameParameters& p)
{
    return Child(cx, parent, kLat, kLon, n, n, p.height.Degrees(), p.width.Degrees());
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
GeographicFrame ExactFrame(const Context& cx, SheetIndex sheet, const DmsFrameParameters& p)
{
    const double h = p.height.Seconds(), w = p.width.Seconds();
    const double lon = sheet.lon >= 0 ? sheet.lon : -sheet.lon - 1;
    return SignedFrame(cx, sheet.lon < 0, sheet.lat * h / 3600, (sheet.lat + 1) * h / 3600, lon * w / 3600,
                       (lon + 1) * w / 3600);
}

// The line of one scale from 1:200 000 down, with the frame of the sheet.
ImwLine DmsFrameLayout(const Context& cx, const std::string& designation, SheetIndex sheet,
                       const DmsFrameParameters& p)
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

} // namespace

char ImwRowLetter(double rowNumber)
{
    // The comparison also sends a NaN row (from an unbounded latitude) to Z.
    if (rowNumber >= 1 && rowNumber <= static_cast<double>(kRowLetters.size()))
        return kRowLetters[static_cast<std::size_t>(rowNumber) - 1];
    return 'Z';
}

ImwPosition MakeImwPosition(const InputPoint& point)
{
    ImwPosition pos{};
    pos.latitude = point.latitude;
    pos.longitude = point.longitude180 - 180;
    pos.lonMagnitude = std::fabs(pos.longitude);
    pos.rowNumber = Whole(pos.latitude * 0.25) + 1;
    pos.rowLetter = ImwRowLetter(pos.rowNumber);
    // Rounding down is the truncation for every longitude180 from 0 up; below
    // 0 (west of 180° W) it keeps lonInSheet inside the zone it names.
    const double column = std::floor(point.longitude180 * kSixth);
    pos.zone = column + 1;
    pos.latInSheet = pos.latitude - 4 * Whole(pos.latitude * 0.25);
    pos.lonInSheet = point.longitude180 - 6 * column;
    pos.latLabel = point.south ? "J" : "S";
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
    report.AppendLine(kHeading, ReportColour::Green);
    if (!datumLine.empty())
        report.AppendLine(datumLine, ReportColour::Black);

    const ImwPosition pos = MakeImwPosition(point);
    const Context cx{pos, point.south, separators, {pos.latitude, false}, {pos.longitude, true}};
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

    const std::string sheet1M = std::string(1, pos.rowLetter) + "-" + cx.General(pos.zone);

    // 1:1 000 000, 4° × 6°; zone 31 starts at Greenwich.
    const SheetIndex index1M{pos.rowNumber - 1, pos.zone - 31, true};
    append(WholeDegreeLine(cx, "\t1:1 000 000\t", sheet1M, index1M, 4, 6), 1000000, sheet1M, index1M);

    // 1:500 000, 2° × 3°: a point on the inner lines goes with the lower or
    // western half.
    {
        int kLat = pos.latInSheet > 2 ? 1 : 0;
        int kLon = pos.lonInSheet > 3 ? 1 : 0;
        const SheetIndex index = Child(cx, index1M, kLat, kLon, 2, 2, 2, 3);
        const std::string_view letter = kLat == 1 ? (kLon == 1 ? "B" : "A") : (kLon == 1 ? "D" : "C");
        const std::string sheet500 = sheet1M + "-" + std::string(letter);
        append(WholeDegreeLine(cx, "\t1:500 000\t", sheet500, index, 2, 3), 500000, sheet500, index);
    }

    // 1:200 000, 6 rows of 40′ and 6 columns of 1°, rows counted from the
    // upper edge.
    {
        const int r = RowFromTop(pos.latInSheet, 6, kTwoThirds);
        const int c = ColumnFromWest(pos.lonInSheet, 6, 1.0);
        int kLat = r == 0 ? -1 : 6 - r;
        int kLon = c - 1;
        const SheetIndex index = Child(cx, index1M, kLat, kLon, 6, kFrame200);
        const std::string_view numeral = index.found ? RomanNumeralTable[6 * (5 - kLat) + kLon] : kNoNumeral;
        const std::string sheet200 = sheet1M + "-" + std::string(numeral);
        append(DmsFrameLayout(cx, sheet200, index, kFrame200), 200000, sheet200, index);
    }

    // 1:100 000, 12 rows of 20′ and 12 columns of 30′.
    SheetIndex index100{};
    std::string sheet100;
    {
        const int r = RowFromTop(pos.latInSheet, 12, kThird);
        const int c = ColumnFromWest(pos.lonInSheet, 12, 0.5);
        int kLat = r == 0 ? -1 : 12 - r;
        int kLon = c - 1;
        index100 = Child(cx, index1M, kLat, kLon, 12, kFrame100);
        const double n = index100.found ? 12.0 * (11 - kLat) + kLon + 1 : kNoSheet100;
        sheet100 = sheet1M + "-" + cx.General(n);
        append(DmsFrameLayout(cx, sheet100, index100, kFrame100), 100000, sheet100, index100);
    }

    // Offsets of the point within its 1:100 000 sheet (20′ × 30′), the start
    // of both branches below it.
    const double dLat0 = pos.latInSheet - Whole(pos.latInSheet / kThird) * kThird;
    const double dLon0 = pos.lonInSheet - Whole(pos.lonInSheet / 0.5) * 0.5;

    // One quarter step: the halves the chain gives, mended to the quarter of
    // `parent` that holds the point.
    auto quarter = [&cx](const QuarterChain& chain, SheetIndex parent, const DmsFrameParameters& p,
                         Quarter& q) {
        int kLat = HalfIndex(chain.dLat, chain.height);
        int kLon = HalfIndex(chain.dLon, chain.width);
        const SheetIndex index = Child(cx, parent, kLat, kLon, 2, p);
        q = index.found ? QuarterOf(kLat, kLon) : Quarter::None;
        return index;
    };

    // 1:50 000, 1:25 000, 1:10 000: quarters of the 1:100 000 sheet, then of
    // each quarter.
    {
        QuarterChain chain{dLat0, dLon0, kThird, 0.5};
        Quarter q{};
        const SheetIndex index50 = quarter(chain, index100, kFrame50, q);
        const std::string sheet50 = sheet100 + "-" + std::string(kQuarters50(q));
        append(DmsFrameLayout(cx, sheet50, index50, kFrame50), 50000, sheet50, index50);

        chain.Halve();
        const SheetIndex index25 = quarter(chain, index50, kFrame25, q);
        const std::string sheet25 = sheet50 + "-" + std::string(kQuarters25(q));
        append(DmsFrameLayout(cx, sheet25, index25, kFrame25), 25000, sheet25, index25);

        chain.Halve();
        const SheetIndex index10 = quarter(chain, index25, kFrame10, q);
        const std::string sheet10 = sheet25 + "-" + std::to_string(QuarterNumber(q));
        append(DmsFrameLayout(cx, sheet10, index10, kFrame10), 10000, sheet10, index10);
    }

    // 1:5 000: 16 × 16 sheets of the 1:100 000 sheet, numbered row by row from
    // the upper-west corner; then 1:2 000, 1:1 000, 1:500 by quarters, their
    // digits appended to one another.
    {
        const int r = RowFromTop(dLat0, 16, kH5);
        const int c = ColumnFromWest(dLon0, 16, kW5);
        int kLat = r == 0 ? -1 : 16 - r;
        int kLon = c - 1;
        const SheetIndex index5 = Child(cx, index100, kLat, kLon, 16, kFrame5);
        const int m = index5.found ? 16 * (15 - kLat) + kLon + 1 : kNoSheet5;
        const std::string sheet5 = sheet100 + "-(" + std::to_string(m) + ")";
        append(DmsFrameLayout(cx, sheet5, index5, kFrame5), 5000, sheet5, index5);

        QuarterChain chain{dLat0 - Whole(dLat0 / kH5) * kH5, dLon0 - Whole(dLon0 / kW5) * kW5, kH5, kW5};
        Quarter q{};
        const SheetIndex index2 = quarter(chain, index5, kFrame2, q);
        const std::string sheet2 = sheet5 + "-" + std::to_string(QuarterNumber(q));
        append(DmsFrameLayout(cx, sheet2, index2, kFrame2), 2000, sheet2, index2);

        chain.Halve();
        const SheetIndex index1 = quarter(chain, index2, kFrame1, q);
        const std::string sheet1 = sheet2 + std::to_string(QuarterNumber(q));
        append(DmsFrameLayout(cx, sheet1, index1, kFrame1), 1000, sheet1, index1);

        chain.Halve();
        const SheetIndex index05 = quarter(chain, index1, kFrame05, q);
        const std::string sheet05 = sheet1 + std::to_string(QuarterNumber(q));
        append(DmsFrameLayout(cx, sheet05, index05, kFrame05), 500, sheet05, index05);
    }
}

} // namespace kladomer
