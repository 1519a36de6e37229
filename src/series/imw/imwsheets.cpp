// IMW, Gauss and S-42 sheets as grid cells.  The designation is taken apart
// and put together by whole-number division of the cell's row and column
// (both counted as magnitudes from the equator and from 180° W); the frame is
// formed from the magnitudes of latitude and longitude with the very
// operations of the report section, then signed, so both agree with the
// section's line for any point inside the sheet.

#include "series/imw/imwsheets.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "geodesy/angles.h"
#include "series/imw/imwgrid.h"

namespace kladomer::imwsheets {
namespace {

const ImwScale& ScaleAt(int index) { return ImwScales[static_cast<std::size_t>(index)]; }

std::int64_t Magnitude(std::int64_t index) { return index >= 0 ? index : -1 - index; }

// The numeral of 1:200 000 sheet n, 1 … 36.
std::string_view Roman(int n) { return RomanNumeralTable[static_cast<std::size_t>(n - 1)]; }

// Quarter of a halving step: 1 upper-west, 2 upper-east, 3 lower-west,
// 4 lower-east, from the cell's parity in row (1: upper) and column (1: east).
int QuarterOf(std::int64_t r, std::int64_t g) { return (r % 2 == 1 ? 1 : 3) + (g % 2 == 1 ? 1 : 0); }

// Designation from the magnitude row r (from the equator) and the column g
// from 180° W, both in cells of scale `index`.
void AppendDesignation(std::string& out, int index, std::int64_t r, std::int64_t g)
{
    const std::int64_t n = ScaleAt(index).cellsPerSheet;
    switch (index) {
    case 0:
        out += ImwRowLetter(static_cast<double>(r + 1));
        out += '-';
        out += std::to_string(g + 1);
        return;
    case 1:
    case 2:
    case 3:
    case 7: {
        if (index != 7)
            AppendDesignation(out, 0, r / n, g / n);
        const std::int64_t rr = r % n, cc = g % n;
        if (index == 1) {
            static constexpr const char* Halves[] = {"-A", "-B", "-C", "-D"};
            out += Halves[QuarterOf(rr, cc) - 1];
        } else if (index == 2) {
            out += '-';
            out += Roman(static_cast<int>(6 * (5 - rr) + cc + 1));
        } else if (index == 3) {
            out += '-';
            out += std::to_string(12 * (11 - rr) + cc + 1);
        } else {
            AppendDesignation(out, 3, r / 16, g / 16);
            out += "-(";
            out += std::to_string(16 * (15 - r % 16) + g % 16 + 1);
            out += ')';
        }
        return;
    }
    default:
        break;
    }
    // Halving steps: 1:50 000, 1:25 000, 1:10 000 below 1:100 000; 1:2 000,
    // 1:1 000, 1:500 below 1:5 000.
    AppendDesignation(out, index - 1, r / 2, g / 2);
    const int q = QuarterOf(r, g);
    switch (index) {
    case 4: out += '-', out += static_cast<char>('A' + q - 1); break;
    case 5: out += '-', out += static_cast<char>('a' + q - 1); break;
    case 6: out += '-', out += static_cast<char>('0' + q); break;
    case 8: out += '-', out += static_cast<char>('0' + q); break;
    default: out += static_cast<char>('0' + q); break;
    }
}

bool AllDigits(std::string_view s)
{
    if (s.empty())
        return false;
    for (const char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// A whole number of at most 6 digits; −1 when the text is none.
int Number(std::string_view s)
{
    if (!AllDigits(s) || s.size() > 6)
        return -1;
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

} // namespace

std::int64_t RowsPerHemisphere(int index)
{
    // 90° is 22.5 sheets of 4°: the row Z is the 23rd at 1:1 000 000, and a
    // half row at every finer scale.
    const std::int64_t n = ScaleAt(index).cellsPerSheet;
    return (45 * n + 1) / 2;
}

bool Exists(int index, std::int64_t row, std::int64_t column)
{
    if (index < 0 || index >= ImwScaleCount)
        return false;
    const std::int64_t half = ColumnsRound(index) / 2;
    return Magnitude(row) < RowsPerHemisphere(index) && column >= -half && column < half;
}

std::string Designation(int index, std::int64_t row, std::int64_t column)
{
    std::string out;
    out.reserve(24);
    AppendDesignation(out, index, Magnitude(row), column + ColumnsRound(index) / 2);
    return out;
}

double CellHeight(int index)
{
    const DmsSize& s = ScaleAt(index).height;
    return index < 2 ? s.degrees : DmsToDegrees(s.degrees, s.minutes, s.seconds);
}

double CellWidth(int index)
{
    const DmsSize& s = ScaleAt(index).width;
    return index < 2 ? s.degrees : DmsToDegrees(s.degrees, s.minutes, s.seconds);
}

GeographicFrame Frame(int index, std::int64_t row, std::int64_t column)
{
    // The doubles nearest to the exact edges, as the section's records give
    // them: a count of sheets times a size in seconds is exact, and one
    // division rounds it.
    const double h = ScaleAt(index).height.Seconds();
    const double w = ScaleAt(index).width.Seconds();
    const double row1 = static_cast<double>(Magnitude(row)), column1 = static_cast<double>(Magnitude(column));
    const double lat1 = row1 * h / 3600;
    const double lat2 = (row1 + 1) * h / 3600;
    const double lon1 = column1 * w / 3600;
    const double lon2 = (column1 + 1) * w / 3600;
    GeographicFrame frame{.south = lat1, .north = lat2, .west = lon1, .east = lon2};
    if (row < 0)
        frame.south = -lat2, frame.north = -lat1;
    if (column < 0)
        frame.west = -lon2, frame.east = -lon1;
    return frame;
}

InputPoint Centre(int index, std::int64_t row, std::int64_t column)
{
    const double h = CellHeight(index);
    const double w = CellWidth(index);
    InputPoint point;
    point.mode = InputMode::Geographic;
    const double latMagnitude = (static_cast<double>(Magnitude(row)) + 0.5) * h;
    point.latitude = row < 0 ? -latMagnitude : latMagnitude;
    const double lonMagnitude = (static_cast<double>(Magnitude(column)) + 0.5) * w;
    point.longitude = column < 0 ? -lonMagnitude : lonMagnitude;
    return point;
}

void CellAt(int index, double latitude, double longitude, std::int64_t& row, std::int64_t& column)
{
    row = static_cast<std::int64_t>(std::floor(latitude / CellHeight(index)));
    column = static_cast<std::int64_t>(std::floor(longitude / CellWidth(index)));
}

namespace {

// Indices in ImwScales of the scales a designation's parts lead to.
constexpr int Million = ImwScaleIndex(1000000);
constexpr int HalfMillion = ImwScaleIndex(500000);
constexpr int Scale200k = ImwScaleIndex(200000);
constexpr int Scale100k = ImwScaleIndex(100000);
constexpr int Scale50k = ImwScaleIndex(50000);
constexpr int Scale25k = ImwScaleIndex(25000);
constexpr int Scale10k = ImwScaleIndex(10000);
constexpr int Scale5k = ImwScaleIndex(5000);

// The sheet a designation names so far: its scale, and its row (a
// magnitude, counted from the equator) and column (from 180° W) in sheets
// of that scale.
struct NamedSheet {
    int index = Million;
    std::int64_t row = 0, column = 0;

    // Down to sheet `number` (1 …) of the n × n sheets of `scale`, numbered
    // row by row from the upper-west corner.
    void Split(int scale, std::int64_t n, std::int64_t number)
    {
        row = n * row + (n - 1 - (number - 1) / n);
        column = n * column + (number - 1) % n;
        index = scale;
    }
    // Down to quarter q of a halving scale: 1 upper-west … 4 lower-east.
    void Halve(int scale, int q)
    {
        const int k = q - 1;
        row = 2 * row + (k < 2 ? 1 : 0);
        column = 2 * column + (k % 2);
        index = scale;
    }
};

using Parts = std::vector<std::string>;
using Error = std::optional<std::string>;

// The designation's parts between dashes, in capitals.
Parts SplitAtDashes(std::string_view text)
{
    Parts parts(1);
    for (const char c : text) {
        if (c == '-')
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return parts;
}

// "1:2 000": the scale as its report line writes it, without the tabs.
std::string ScaleText(int index)
{
    std::string text;
    for (const char c : ImwScales[static_cast<std::size_t>(index)].scaleField)
        if (c != '\t')
            text += c;
    return text;
}

bool IsLetter(const std::string& part, char first, char last)
{
    return part.size() == 1 && part[0] >= first && part[0] <= last;
}

// "M-33": the row letter and the zone.
Error ReadMillionSheet(const Parts& parts, NamedSheet& sheet)
{
    const std::string& band = parts[0];
    if (!IsLetter(band, 'A', 'Z'))
        return "pás šířky listu IMW musí být jedno písmeno A až V nebo Z: '" + band + "'";
    if (band[0] == 'W' || band[0] == 'X' || band[0] == 'Y')
        return "pás šířky '" + band + "' se nepoužívá: za pásem V (84° až 88°) je už jen Z u pólu";
    if (parts.size() < 2 || !AllDigits(parts[1]))
        return std::string("za pásem šířky čeká číslo zóny 1 až 60");
    const int zone = Number(parts[1]);
    if (zone < 1 || zone > 60)
        return "zóna (pás délky) musí být 1 až 60: '" + parts[1] + "'";
    sheet.row = band[0] == 'Z' ? 22 : band[0] - 'A';
    sheet.column = zone - 1;
    return std::nullopt;
}

// The number of a 1:200 000 numeral, 0 when the part is none.
int RomanNumeralNumber(const std::string& part)
{
    for (int k = 1; k <= 36; ++k)
        if (Roman(k) == part)
            return k;
    return 0;
}

// The part after the 1:1 000 000 sheet: 1:500 000 (A–D), 1:200 000 (I–XXXVI)
// or 1:100 000 (1–144); only the last has parts after it.
Error ReadMillionSubdivision(const Parts& parts, NamedSheet& sheet)
{
    const std::string& p = parts[2];
    const int number = Number(p);
    if (IsLetter(p, 'A', 'D')) {
        if (parts.size() > 3)
            return "za listem 1:500 000 '" + p + "' už nic nenásleduje";
        sheet.Halve(HalfMillion, p[0] - 'A' + 1);
    } else if (number >= 1 && number <= 144) {
        sheet.Split(Scale100k, 12, number);
    } else if (number >= 0) {
        return "list 1:100 000 musí být 1 až 144: '" + p + "'";
    } else {
        const int numeral = RomanNumeralNumber(p);
        if (numeral == 0)
            return "'" + p + "' není list 1:500 000 (A až D), 1:200 000 (I až XXXVI) ani 1:100 000 (1 až 144)";
        if (parts.size() > 3)
            return "za listem 1:200 000 '" + p + "' už nic nenásleduje";
        sheet.Split(Scale200k, 6, numeral);
    }
    return std::nullopt;
}

// "(1)" … "(256)" after the 1:100 000 sheet, then up to three quarter digits
// of 1:2 000, 1:1 000 and 1:500 run together.
Error ReadFiveThousandBranch(const Parts& parts, NamedSheet& sheet)
{
    const std::string& p = parts[3];
    const int m = Number(std::string_view(p).substr(1, p.size() - 2));
    if (m < 1 || m > 256)
        return "list 1:5 000 musí být (1) až (256): '" + p + "'";
    sheet.Split(Scale5k, 16, m);
    if (parts.size() <= 4)
        return std::nullopt;
    const std::string& digits = parts[4];
    if (digits.empty() || digits.size() > 3 || !AllDigits(digits))
        return "za listem 1:5 000 čeká jednu až tři číslice čtvrtí 1 až 4: '" + digits + "'";
    for (std::size_t k = 0; k < digits.size(); ++k) {
        const int scale = Scale5k + 1 + static_cast<int>(k);
        if (digits[k] < '1' || digits[k] > '4')
            return "čtvrť " + ScaleText(scale) + " musí být 1 až 4: '" + digits + "'";
        sheet.Halve(scale, digits[k] - '0');
    }
    return std::nullopt;
}

// "A"–"D" (1:50 000) after the 1:100 000 sheet, then "a"–"d" (1:25 000)
// and "1"–"4" (1:10 000).
Error ReadFiftyThousandBranch(const Parts& parts, NamedSheet& sheet)
{
    const std::string& p = parts[3];
    if (!IsLetter(p, 'A', 'D'))
        return "list 1:50 000 musí být A až D, list 1:5 000 (1) až (256): '" + p + "'";
    sheet.Halve(Scale50k, p[0] - 'A' + 1);
    if (parts.size() > 4) {
        const std::string& q = parts[4];
        if (!IsLetter(q, 'A', 'D'))
            return "list 1:25 000 musí být a až d: '" + q + "'";
        sheet.Halve(Scale25k, q[0] - 'A' + 1);
    }
    if (parts.size() > 5) {
        const std::string& q = parts[5];
        if (!IsLetter(q, '1', '4'))
            return "list 1:10 000 musí být 1 až 4: '" + q + "'";
        sheet.Halve(Scale10k, q[0] - '0');
    }
    return std::nullopt;
}

bool Bracketed(const std::string& part)
{
    return part.size() >= 3 && part.front() == '(' && part.back() == ')';
}

// The sheet the designation names, and how many of its parts that took.
Error ReadDesignation(const Parts& parts, NamedSheet& sheet, std::size_t& used)
{
    if (Error error = ReadMillionSheet(parts, sheet))
        return error;
    used = 2;
    if (parts.size() <= 2)
        return std::nullopt;
    if (Error error = ReadMillionSubdivision(parts, sheet))
        return error;
    used = 3;
    if (sheet.index != Scale100k || parts.size() <= 3)
        return std::nullopt;
    if (Bracketed(parts[3])) {
        used = 5;
        return ReadFiveThousandBranch(parts, sheet);
    }
    used = 6;
    return ReadFiftyThousandBranch(parts, sheet);
}

} // namespace

Reading Read(std::string_view text)
{
    const Parts parts = SplitAtDashes(text);
    NamedSheet sheet;
    std::size_t used = 0;
    Reading reading;
    Error error = ReadDesignation(parts, sheet, used);
    if (!error && parts.size() > used)
        error = "v označení listu IMW je navíc '" + parts[used] + "'";
    if (!error && sheet.row >= RowsPerHemisphere(sheet.index))
        error = std::string("list leží celý za pólem (90°)");
    if (error) {
        reading.error = std::move(*error);
        return reading;
    }
    // The designation names no hemisphere: both rows, north first.
    reading.index = sheet.index;
    reading.rows = {sheet.row, -1 - sheet.row};
    reading.column = sheet.column - ColumnsRound(sheet.index) / 2;
    return reading;
}

} // namespace kladomer::imwsheets
