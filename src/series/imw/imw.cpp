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
// subdivisions compare with k × size; the offsets and the frames divide by
// the sheet size.  Subdivisions are open at the lower (western) end and
// closed at the upper (eastern) end; an offset of exactly 0 lies in none and
// shows the placeholder of its scale.

#include "series/imw/imw.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "geodesy/angles.h"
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
    Quarter Select() const { return SelectQuarter(dLat, dLon, height, width); }
};

// ---- frame layouts ---------------------------------------------------------

struct Context {
    const ImwPosition& pos;
    bool south; ///< the latitude is southern
    const RegionalSeparators& sep;
    std::string General(double v) const { return FormatGeneral(v, sep); }
    std::string Mask(double v, std::string_view mask) const { return FormatWithMask(v, mask, sep); }
};

// A scale line and the frame it writes.
struct ImwLine {
    std::string text;
    GeographicFrame frame;
};

// The frame of latitude magnitudes lat1 … lat2 and longitude magnitudes
// lon1 … lon2, signed on the point's side of the equator and of Greenwich.
GeographicFrame SignedFrame(const Context& cx, double lat1, double lat2, double lon1, double lon2)
{
    GeographicFrame frame{lat1, lat2, lon1, lon2};
    if (cx.south)
        frame = {-lat2, -lat1, frame.west, frame.east};
    if (cx.pos.longitude < 0)
        frame = {frame.south, frame.north, -lon2, -lon1};
    return frame;
}

// Lines of 1:1 000 000 and 1:500 000: frames in whole degrees.
ImwLine WholeDegreeLine(const Context& cx, std::string_view scaleField,
                        const std::string& designation, double a, double height,
                        double b, double width)
{
    std::string line;
    line += scaleField;
    line += designation;
    line += "\t\t\tšířka: ";
    line += cx.General(a);
    line += "° 00' 00\" — ";
    line += cx.General(a + height);
    line += "° 00' 00\" ";
    line += cx.pos.latLabel;
    line += "\tdélka: ";
    line += cx.General(b);
    line += "° 00' 00\" — ";
    line += cx.General(b + width);
    line += "° 00' 00\" ";
    line += cx.pos.lonLabel;
    return {line, SignedFrame(cx, a, a + height, b, b + width)};
}

struct DmsSize {
    double degrees, minutes, seconds;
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

// The line of one scale from 1:200 000 down: the frame is the sheet of the
// given size that holds the point's latitude and longitude magnitudes.
ImwLine DmsFrameLayout(const Context& cx, const std::string& designation,
                       const DmsFrameParameters& p)
{
    const double h = DmsToDegrees(p.height.degrees, p.height.minutes, p.height.seconds);
    const double w = DmsToDegrees(p.width.degrees, p.width.minutes, p.width.seconds);
    const double lat1 = Whole(cx.pos.latitude / h) * h;
    const double lat2 = lat1 + h;
    const double lon1 = Whole(cx.pos.lonMagnitude / w) * w;
    const double lon2 = lon1 + w;

    std::string line;
    line += p.scaleField;
    line += designation;
    line += p.labelPiece;
    AppendCorner(line, cx, lat1, true, p.latSecondsMask);
    line += "\" — ";
    AppendCorner(line, cx, lat2, false, p.latSecondsMask);
    line += "\" ";
    line += cx.pos.latLabel;
    line += "\tdélka: ";
    AppendCorner(line, cx, lon1, true, p.lonSecondsMask);
    line += "\" — ";
    AppendCorner(line, cx, lon2, false, p.lonSecondsMask);
    line += "\" ";
    line += cx.pos.lonLabel;
    return {line, SignedFrame(cx, lat1, lat2, lon1, lon2)};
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
    report.AppendLine(kHeading, ReportColour::Green);

    const ImwPosition pos = MakeImwPosition(point);
    const Context cx{pos, point.south, separators};
    // The line goes to the report, then its record; a placeholder line (no
    // sheet at this scale, or none at the scale its name hangs on) has a
    // record without designation.
    auto append = [&report](const ImwLine& line, int scale, const std::string& designation,
                            bool placeholder) {
        report.AppendLine(line.text, ReportColour::Black);
        SheetRecord record;
        record.series = SheetSeries::Imw;
        record.scale = scale;
        if (!placeholder)
            record.designation = designation;
        record.geographicFrame = line.frame;
        report.AppendSheetRecord(record);
    };

    const std::string sheet1M = std::string(1, pos.rowLetter) + "-" + cx.General(pos.zone);

    // 1:1 000 000, 4° × 6°.
    append(WholeDegreeLine(cx, "\t1:1 000 000\t", sheet1M,
                           4 * Whole(pos.latitude * 0.25), 4,
                           6 * Whole(pos.lonMagnitude * kSixth), 6),
           1000000, sheet1M, false);

    // 1:500 000, 2° × 3°: a point on the inner lines goes with the lower or
    // western half.
    {
        const bool upper = pos.latInSheet > 2;
        const bool east = pos.lonInSheet > 3;
        const std::string_view letter = upper ? (east ? "B" : "A") : (east ? "D" : "C");
        const std::string sheet500 = sheet1M + "-" + std::string(letter);
        append(WholeDegreeLine(cx, "\t1:500 000\t", sheet500,
                               2 * Whole(pos.latitude * 0.5), 2,
                               3 * Whole(pos.lonMagnitude * kThird), 3),
               500000, sheet500, false);
    }

    // 1:200 000, 6 rows of 40′ and 6 columns of 1°.
    {
        const int r = RowFromTop(pos.latInSheet, 6, kTwoThirds);
        const int c = ColumnFromWest(pos.lonInSheet, 6, 1.0);
        const bool none = r == 0 || c == 0;
        const std::string_view numeral = none ? kNoNumeral : RomanNumeralTable[6 * (r - 1) + (c - 1)];
        const std::string sheet200 = sheet1M + "-" + std::string(numeral);
        append(DmsFrameLayout(cx, sheet200, kFrame200), 200000, sheet200, none);
    }

    // 1:100 000, 12 rows of 20′ and 12 columns of 30′.
    double n = kNoSheet100;
    {
        const int r = RowFromTop(pos.latInSheet, 12, kThird);
        const int c = ColumnFromWest(pos.lonInSheet, 12, 0.5);
        if (r != 0 && c != 0)
            n = 12.0 * (r - 1) + c;
    }
    const bool none100 = n == kNoSheet100;
    const std::string sheet100 = sheet1M + "-" + cx.General(n);
    append(DmsFrameLayout(cx, sheet100, kFrame100), 100000, sheet100, none100);

    // Offsets of the point within its 1:100 000 sheet (20′ × 30′), the start
    // of both branches below it.
    const double dLat0 = pos.latInSheet - Whole(pos.latInSheet / kThird) * kThird;
    const double dLon0 = pos.lonInSheet - Whole(pos.lonInSheet / 0.5) * 0.5;

    // 1:50 000, 1:25 000, 1:10 000: quarters of the 1:100 000 sheet, then of
    // each quarter.
    {
        QuarterChain chain{dLat0, dLon0, kThird, 0.5};
        Quarter q = chain.Select();
        bool none = none100 || q == Quarter::None;
        const std::string sheet50 = sheet100 + "-" + std::string(kQuarters50(q));
        append(DmsFrameLayout(cx, sheet50, kFrame50), 50000, sheet50, none);

        chain.Halve();
        q = chain.Select();
        none = none || q == Quarter::None;
        const std::string sheet25 = sheet50 + "-" + std::string(kQuarters25(q));
        append(DmsFrameLayout(cx, sheet25, kFrame25), 25000, sheet25, none);

        chain.Halve();
        q = chain.Select();
        none = none || q == Quarter::None;
        const std::string sheet10 = sheet25 + "-" + std::to_string(QuarterNumber(q));
        append(DmsFrameLayout(cx, sheet10, kFrame10), 10000, sheet10, none);
    }

    // 1:5 000: 16 × 16 sheets of the 1:100 000 sheet, numbered row by row from
    // the upper-west corner; then 1:2 000, 1:1 000, 1:500 by quarters, their
    // digits appended to one another.
    {
        const int r = RowFromTop(dLat0, 16, kH5);
        const int c = ColumnFromWest(dLon0, 16, kW5);
        const int m = (r == 0 || c == 0) ? kNoSheet5 : 16 * (r - 1) + c;
        bool none = none100 || m == kNoSheet5;
        const std::string sheet5 = sheet100 + "-(" + std::to_string(m) + ")";
        append(DmsFrameLayout(cx, sheet5, kFrame5), 5000, sheet5, none);

        QuarterChain chain{dLat0 - Whole(dLat0 / kH5) * kH5, dLon0 - Whole(dLon0 / kW5) * kW5, kH5, kW5};
        Quarter q = chain.Select();
        none = none || q == Quarter::None;
        const std::string sheet2 = sheet5 + "-" + std::to_string(QuarterNumber(q));
        append(DmsFrameLayout(cx, sheet2, kFrame2), 2000, sheet2, none);

        chain.Halve();
        q = chain.Select();
        none = none || q == Quarter::None;
        const std::string sheet1 = sheet2 + std::to_string(QuarterNumber(q));
        append(DmsFrameLayout(cx, sheet1, kFrame1), 1000, sheet1, none);

        chain.Halve();
        q = chain.Select();
        none = none || q == Quarter::None;
        const std::string sheet05 = sheet1 + std::to_string(QuarterNumber(q));
        append(DmsFrameLayout(cx, sheet05, kFrame05), 500, sheet05, none);
    }
}

} // namespace kladomer
