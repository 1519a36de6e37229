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

#include "geodesy/angles.h"
#include "series/imw/imwgrid.h"

namespace kladomer::imwsheets {
namespace {

const ImwScale& ScaleAt(int index) { return ImwScales[static_cast<std::size_t>(index)]; }

std::int64_t Magnitude(std::int64_t index) { return index >= 0 ? index : -1 - index; }

std::string Roman(int n) // 1 … 39
{
    std::string text(static_cast<std::size_t>(n / 10), 'X');
    static constexpr const char* Units[] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
    return text + Units[n % 10];
}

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
    GeographicFrame frame{lat1, lat2, lon1, lon2};
    if (row < 0)
        frame = {-lat2, -lat1, frame.west, frame.east};
    if (column < 0)
        frame = {frame.south, frame.north, -lon2, -lon1};
    return frame;
}

InputPoint Centre(int index, std::int64_t row, std::int64_t column)
{
    const double h = CellHeight(index);
    const double w = CellWidth(index);
    InputPoint point;
    point.mode = InputMode::Geographic;
    point.latitude = (static_cast<double>(Magnitude(row)) + 0.5) * h;
    point.south = row < 0;
    const double lonMagnitude = (static_cast<double>(Magnitude(column)) + 0.5) * w;
    point.longitude180 = (column < 0 ? -lonMagnitude : lonMagnitude) + 180;
    return point;
}

void CellAt(int index, double latitude, double longitude, std::int64_t& row, std::int64_t& column)
{
    row = static_cast<std::int64_t>(std::floor(latitude / CellHeight(index)));
    column = static_cast<std::int64_t>(std::floor(longitude / CellWidth(index)));
}

Reading Read(std::string_view text)
{
    Reading reading;
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == '-')
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const auto fail = [&](std::string message) {
        reading.error = std::move(message);
        reading.rows.clear();
        return reading;
    };
    const std::string& band = parts[0];
    if (band.size() != 1 || band[0] < 'A' || band[0] > 'Z')
        return fail("pás šířky listu IMW musí být jedno písmeno A až V nebo Z: '" + band + "'");
    if (band[0] == 'W' || band[0] == 'X' || band[0] == 'Y')
        return fail("pás šířky '" + band + "' se nepoužívá: za pásem V (84° až 88°) je už jen Z u pólu");
    if (parts.size() < 2 || !AllDigits(parts[1]))
        return fail("za pásem šířky čeká číslo zóny 1 až 60");
    const int zone = Number(parts[1]);
    if (zone < 1 || zone > 60)
        return fail("zóna (pás délky) musí být 1 až 60: '" + parts[1] + "'");

    std::int64_t r = band[0] == 'Z' ? 22 : band[0] - 'A';
    std::int64_t g = zone - 1;
    int index = 0;
    std::size_t next = 2;
    // Quarter letters or digits of a halving step, in the order of the
    // report: 1 (A, a) upper-west … 4 (D, d) lower-east.
    const auto halve = [&](int q) {
        const int k = q - 1;
        r = 2 * r + (k < 2 ? 1 : 0);
        g = 2 * g + (k % 2);
    };
    if (parts.size() > 2) {
        const std::string& p = parts[2];
        const int n = Number(p);
        if (p.size() == 1 && p[0] >= 'A' && p[0] <= 'D') {
            if (parts.size() > 3)
                return fail("za listem 1:500 000 '" + p + "' už nic nenásleduje");
            halve(p[0] - 'A' + 1);
            index = 1;
        } else if (n >= 1 && n <= 144) {
            r = 12 * r + (11 - (n - 1) / 12);
            g = 12 * g + (n - 1) % 12;
            index = 3;
        } else if (n >= 0) {
            return fail("list 1:100 000 musí být 1 až 144: '" + p + "'");
        } else {
            int numeral = 0;
            for (int k = 1; k <= 36; ++k)
                if (Roman(k) == p)
                    numeral = k;
            if (numeral == 0)
                return fail("'" + p + "' není list 1:500 000 (A až D), 1:200 000 (I až XXXVI) ani 1:100 000 (1 až 144)");
            if (parts.size() > 3)
                return fail("za listem 1:200 000 '" + p + "' už nic nenásleduje");
            r = 6 * r + (5 - (numeral - 1) / 6);
            g = 6 * g + (numeral - 1) % 6;
            index = 2;
        }
        next = 3;
    }
    if (index == 3 && parts.size() > 3) {
        const std::string& p = parts[3];
        if (p.size() >= 3 && p.front() == '(' && p.back() == ')') {
            const std::string_view inner = std::string_view(p).substr(1, p.size() - 2);
            const int m = Number(inner);
            if (m < 1 || m > 256)
                return fail("list 1:5 000 musí být (1) až (256): '" + p + "'");
            r = 16 * r + (15 - (m - 1) / 16);
            g = 16 * g + (m - 1) % 16;
            index = 7;
            if (parts.size() > 4) {
                const std::string& d = parts[4];
                if (d.empty() || d.size() > 3 || !AllDigits(d))
                    return fail("za listem 1:5 000 čeká jednu až tři číslice čtvrtí 1 až 4: '" + d + "'");
                static constexpr const char* Names[] = {"1:2 000", "1:1 000", "1:500"};
                for (std::size_t k = 0; k < d.size(); ++k) {
                    if (d[k] < '1' || d[k] > '4')
                        return fail(std::string("čtvrť ") + Names[k] + " musí být 1 až 4: '" + d + "'");
                    halve(d[k] - '0');
                    ++index;
                }
            }
            next = 5;
        } else {
            if (p.size() != 1 || p[0] < 'A' || p[0] > 'D')
                return fail("list 1:50 000 musí být A až D, list 1:5 000 (1) až (256): '" + p + "'");
            halve(p[0] - 'A' + 1);
            index = 4;
            if (parts.size() > 4) {
                const std::string& q = parts[4];
                if (q.size() != 1 || q[0] < 'A' || q[0] > 'D')
                    return fail("list 1:25 000 musí být a až d: '" + q + "'");
                halve(q[0] - 'A' + 1);
                index = 5;
            }
            if (parts.size() > 5) {
                const std::string& q = parts[5];
                if (q.size() != 1 || q[0] < '1' || q[0] > '4')
                    return fail("list 1:10 000 musí být 1 až 4: '" + q + "'");
                halve(q[0] - '0');
                index = 6;
            }
            next = 6;
        }
    }
    if (parts.size() > next)
        return fail("v označení listu IMW je navíc '" + parts[next] + "'");
    if (r >= RowsPerHemisphere(index))
        return fail("list leží celý za pólem (90°)");
    reading.index = index;
    reading.rows = {r, -1 - r};
    reading.column = g - ColumnsRound(index) / 2;
    return reading;
}

} // namespace kladomer::imwsheets
