// The S-JTSK series as grid cells.  The designations are put together from
// the cell's column and row by whole-number division (the 1:5 000 sheet's
// column and row inside its SMO-5 block, the quarters below it, the 1:200
// strips; the corner kilometres of ZTL, TL and ML; the block and sheet
// numbers of the nomenclature), the frames from the sheet size with the very
// operations of the report sections.

#include "series/sjtsk/planesheets.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cctype>
#include <charconv>
#include <span>

#include "series/childsheet.h"
#include "series/sjtsk/nomenclature.h"
#include "series/sjtsk/orbeta.h"
#include "series/sjtsk/smo5.h"

namespace kladomer::planesheets {
namespace {


// Cells of the scale along a side of the block that names it: the SMO-5
// block (25 km × 20 km) or the 50 km block of the nomenclature.
std::int64_t PerBlockY(const PlaneScale& s) { return static_cast<std::int64_t>(25000 / s.sizeY); }
// Each large-scale sheet height divides 20 km evenly, so the cast drops no fraction: 10 at 1:5
// 000, 160 at 1:250, 200 at 1:200.
std::int64_t PerBlockX(const PlaneScale& s) { return static_cast<std::int64_t>(20000 / s.sizeX); }

// The named SMO-5 blocks by block index (Yb / 25 000, Xb / 20 000), built
// once from the block table: the sheets of an area ask for millions of
// cells, so the lookup is by whole numbers alone.
class BlockIndex {
public:
    // Two passes over the table are needed: the first finds the extent of the block indexes, which
    // fixes the size of names_ and the row length used by Slot, and only then can the second store
    // names by slot.
    BlockIndex()
    {
        for (const Smo5Block& b : Smo5BlockTable) {
            firstColumn_ = std::min(firstColumn_, static_cast<std::int64_t>(b.yb / 25000));
            firstRow_ = std::min(firstRow_, static_cast<std::int64_t>(b.xb / 20000));
            lastColumn_ = std::max(lastColumn_, static_cast<std::int64_t>(b.yb / 25000));
            lastRow_ = std::max(lastRow_, static_cast<std::int64_t>(b.xb / 20000));
        }
        columns_ = lastColumn_ - firstColumn_ + 1;
        // Every slot starts as outside the territory, so gaps in the rectangle that no table row
        // fills answer the same as indexes beyond it.
        names_.assign(static_cast<std::size_t>(columns_ * (lastRow_ - firstRow_ + 1)), OutsideTerritoryName);
        for (const Smo5Block& b : Smo5BlockTable)
            names_[Slot(static_cast<std::int64_t>(b.yb / 25000), static_cast<std::int64_t>(b.xb / 20000))] = b.name;
    }
    std::string_view Name(std::int64_t column, std::int64_t row) const
    {
        // The range test must come before Slot. A column one past the last would otherwise land on
        // the first block of the next row, and a negative offset would turn into a huge unsigned
        // index.
        if (column < firstColumn_ || column > lastColumn_ || row < firstRow_ || row > lastRow_)
            return OutsideTerritoryName;
        return names_[Slot(column, row)];
    }

private:
    // Slots run row by row from the lowest row and column. With 3 columns, the block one row and
    // two columns from that corner has slot 1 × 3 + 2 = 5.
    std::size_t Slot(std::int64_t column, std::int64_t row) const
    {
        return static_cast<std::size_t>((row - firstRow_) * columns_ + (column - firstColumn_));
    }
    // The extremes start reversed, so the first block of the table replaces all four.
    std::int64_t firstColumn_ = INT64_MAX, firstRow_ = INT64_MAX, lastColumn_ = INT64_MIN, lastRow_ = INT64_MIN;
    std::int64_t columns_ = 0;
    std::vector<std::string_view> names_;
};

std::string_view BlockName(std::int64_t blockColumn, std::int64_t blockRow)
{
    // The index is built on the first call and is read-only afterwards; the language makes that
    // first construction happen once even when several threads arrive together.
    static const BlockIndex index;
    return index.Name(blockColumn, blockRow);
}

// Quarter of a halving step: 1 north-west … 4 south-east, from the parity of
// the column (1: west, the higher Y) and of the row (1: south).
char QuarterDigit(std::int64_t column, std::int64_t row)
{
    // Odd column and even row give 1 + 0 = 1, the north-west quarter; even column and odd row give
    // 3 + 1 = 4, the south-east one. Indexes must not be negative, because -1 % 2 is -1 and would
    // count as even.
    return static_cast<char>('0' + (row % 2 == 1 ? 3 : 1) + (column % 2 == 1 ? 0 : 1));
}

// The recursion climbs to the 1:5 000 sheet first, so the text grows from the block name outwards.
// At 1:1 000, column 1187 and row 2086 have the parent 593, 1043 and above it 296, 521, which is
// sheet 6-1 of block 29, 52; the quarters 3 and 1 follow, giving "6-1/31" after the name. The
// division here truncates, so column and row must not be negative.
void AppendLargeScale(std::string& out, int scale, std::int64_t column, std::int64_t row)
{
    switch (scale) {
    case 5000:
        out += BlockName(column / 10, row / 10);
        out += ' ';
        out += static_cast<char>('0' + column % 10);
        out += '-';
        out += static_cast<char>('0' + row % 10);
        return;
    case 2000:
        AppendLargeScale(out, 5000, column / 2, row / 2);
        out += '/';
        out += QuarterDigit(column, row);
        return;
    case 200:
        // Strips hang on the 1:2 000 sheet, ten to a side, so the quarters below 1:2 000 are
        // skipped.
        AppendLargeScale(out, 2000, column / 10, row / 10);
        out += '/';
        out += static_cast<char>('0' + column % 10);
        out += "—";
        out += static_cast<char>('0' + row % 10);
        return;
    default: // 1:1 000, 1:500, 1:250: one more quarter digit
        // Doubling the denominator reaches 1:2 000 from 1 000, 500 and 250 only; any other value
        // must not get here, as the recursion would have no end case to meet.
        AppendLargeScale(out, scale * 2, column / 2, row / 2);
        out += QuarterDigit(column, row);
        return;
    }
}

// The ML masks: two, three or four decimals of a kilometre.
// Corner value in kilometres of the cell's higher edge, as the section forms it.
double Corner(double step, std::int64_t index) { return step * (static_cast<double>(index) + 1); }

// Five 10 km cells make one block side, and the table is keyed by the higher edges. Column 74 and
// row 104 give 50 × 15 = 750 for Y and 50 × 21 = 1 050 for X. The callee takes X first, the
// reverse of the parameters here.
double NomenclatureBlockOf(std::int64_t column, std::int64_t row)
{
    return NomenclatureBlockNumber(50.0 * static_cast<double>(FloorDiv(row, 5) + 1),
                                   50.0 * static_cast<double>(FloorDiv(column, 5) + 1));
}

// A failed reading carries just its message; the remaining members keep their defaults.
Reading Failed(std::string message)
{
    Reading reading;
    reading.error = std::move(message);
    return reading;
}

// Accepts ASCII digits alone whatever the locale, and takes a negative char without the cast that
// std::isdigit needs.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Czech and Slovak letters of two UTF-8 bytes: capital, small letter and
// the letter without its diacritics.
struct Letter {
    unsigned capital, small;
    char plain;
};
// All code points here lie between 0x80 and 0x7FF, which is what lets LowerName read and write
// them as exactly two bytes. A letter outside that range would need different encoding steps.
constexpr Letter Letters[] = {
    {0xC1, 0xE1, 'a'},   {0xC4, 0xE4, 'a'},   {0x10C, 0x10D, 'c'}, {0x10E, 0x10F, 'd'},
    {0xC9, 0xE9, 'e'},   {0x11A, 0x11B, 'e'}, {0xCD, 0xED, 'i'},   {0x139, 0x13A, 'l'},
    {0x13D, 0x13E, 'l'}, {0x147, 0x148, 'n'}, {0xD3, 0xF3, 'o'},   {0xD4, 0xF4, 'o'},
    {0xD6, 0xF6, 'o'},   {0x154, 0x155, 'r'}, {0x158, 0x159, 'r'}, {0x160, 0x161, 's'},
    {0x164, 0x165, 't'}, {0xDA, 0xFA, 'u'},   {0x16E, 0x16F, 'u'}, {0xDC, 0xFC, 'u'},
    {0xDD, 0xFD, 'y'},   {0x17D, 0x17E, 'z'},
};

// The name in lower case with blanks collapsed; with `fold` also without
// diacritics.
std::string LowerName(std::string_view name, bool fold)
{
    std::string out;
    bool blank = false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c == ' ' || c == '\t') {
            // A blank is only remembered here and written when the next character arrives, so
            // leading and trailing blanks vanish and a run of them becomes one space.
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        if (c < 0x80) {
            out += static_cast<char>(std::tolower(c));
            continue;
        }
        // A byte of the form 110xxxxx opens a two-byte character. For 0xC4 0x8C the payload bits
        // give 0x100 | 0x0C = 0x10C, which the table lowers to 0x10D or folds to 'c'. The length
        // test keeps a cut-off last byte from reading past the end.
        if ((c & 0xE0) == 0xC0 && i + 1 < name.size()) {
            const unsigned cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(name[i + 1]) & 0x3Fu);
            const Letter* letter = nullptr;
            for (const Letter& l : Letters)
                if (l.capital == cp || l.small == cp)
                    letter = &l;
            if (letter) {
                if (fold) {
                    out += letter->plain;
                } else {
                    out += static_cast<char>(0xC0 | (letter->small >> 6));
                    out += static_cast<char>(0x80 | (letter->small & 0x3F));
                }
                // The second byte has been used up with the first and must not be visited again.
                ++i;
                continue;
            }
        }
        // Bytes of characters not in the table pass through unchanged, one at a time, so such a
        // name still compares equal to itself.
        out += static_cast<char>(c);
    }
    return out;
}

} // namespace

std::string FoldName(std::string_view name) { return LowerName(name, true); }

// The spans refer to constant tables that live as long as the program. A series without plane
// scales gives an empty span, so loops over it simply find nothing.
std::span<const PlaneScale> ScalesOf(SheetSeries series)
{
    switch (series) {
    case SheetSeries::LargeScale: return LargeScalePlaneScales;
    case SheetSeries::Sjtsk: return SjtskPlaneScales;
    case SheetSeries::Nomenclature: return NomenclaturePlaneScales;
    case SheetSeries::Imw: break;
    }
    return {};
}

// The series is needed besides the denominator, since 2 000, 1 000 and 500 occur in two tables
// with different labels and naming. The pointer leads into the constant table and is not to be
// freed.
const PlaneScale* FindScale(SheetSeries series, int scale)
{
    for (const PlaneScale& s : ScalesOf(series))
        if (s.scale == scale)
            return &s;
    return nullptr;
}

// Row comes before column here and in the other public functions, while the local helpers take
// column first; both are plain integers, so the compiler will not notice a swap.
bool Exists(SheetSeries series, const PlaneScale& scale, std::int64_t row, std::int64_t column)
{
    switch (series) {
    case SheetSeries::LargeScale:
        // A large-scale cell exists when the block it falls in has a name; the cell's place inside
        // the block does not matter.
        return BlockName(FloorDiv(column, PerBlockY(scale)), FloorDiv(row, PerBlockX(scale)))
               != OutsideTerritoryName;
    case SheetSeries::Sjtsk: {
        // The section runs for points of the accepted window only.
        const double y0 = scale.sizeY * static_cast<double>(column);
        const double x0 = scale.sizeX * static_cast<double>(row);
        // The cell must overlap the window by more than an edge. TL column 0 ends at exactly 10
        // 000 m and is refused, column 1 is accepted, and column 95 starts at 950 000 m and is
        // refused.
        if (!(y0 < 950000 && y0 + scale.sizeY > 10000 && x0 < 1400000 && x0 + scale.sizeX > 900000))
            return false;
        if (scale.scale == 100000)
            return ZtlNumeralY(Corner(scale.stepY, column)) != ZtlNoNumeralY
                   && ZtlNumeralX(Corner(scale.stepX, row)) != ZtlNoNumeralX;
        return true;
    }
    case SheetSeries::Nomenclature:
        // All 25 sheets of a numbered block exist, so the block number alone decides.
        return NomenclatureBlockOf(column, row) != NoNomenclatureBlock;
    case SheetSeries::Imw: break;
    }
    return false;
}

std::string Designation(SheetSeries series, const PlaneScale& scale, std::int64_t row, std::int64_t column,
                        const RegionalSeparators& separators)
{
    std::string out;
    switch (series) {
    case SheetSeries::LargeScale:
        out.reserve(32);
        AppendLargeScale(out, scale.scale, column, row);
        break;
    case SheetSeries::Sjtsk:
        out = SjtskDesignation(scale, Corner(scale.stepY, column), Corner(scale.stepX, row), separators);
        break;
    case SheetSeries::Nomenclature: {
        // Columns count from the east side of the block and rows from the north. Column 72 and row
        // 103 lie 2 columns and 3 rows into their block, so the sheet is 5 × 2 + 3 + 1 = 14.
        const double sheet = 5.0 * static_cast<double>(column - 5 * FloorDiv(column, 5))
                             + static_cast<double>(row - 5 * FloorDiv(row, 5)) + 1;
        out = NomenclatureDesignation(NomenclatureBlockOf(column, row), sheet, separators);
        break;
    }
    case SheetSeries::Imw: break;
    }
    return out;
}

PlaneFrame Frame(SheetSeries series, const PlaneScale& scale, std::int64_t row, std::int64_t column)
{
    // ZTL is left out because its report line adds the size to the lower edge, while the finer
    // scales subtract it from the corner.
    if (series == SheetSeries::Sjtsk && scale.scale != 100000) {
        // TL and ML: back from the corner kilometres.
        const double a = Corner(scale.sizeY / 1000, column) * 1000;
        const double b = Corner(scale.sizeX / 1000, row) * 1000;
        return {.yMin = a - scale.sizeY, .yMax = a, .xMin = b - scale.sizeX, .xMax = b};
    }
    const double y0 = scale.sizeY * static_cast<double>(column);
    const double x0 = scale.sizeX * static_cast<double>(row);
    return {.yMin = y0, .yMax = y0 + scale.sizeY, .xMin = x0, .xMax = x0 + scale.sizeX};
}

// Half a cell from every edge, the point cannot slip into a neighbouring sheet through rounding
// when the sheets are cut from it again.
InputPoint Centre(const PlaneScale& scale, std::int64_t row, std::int64_t column)
{
    InputPoint point;
    point.mode = InputMode::Sjtsk;
    // Set without any lookup, so the caller has to know that the cell exists.
    point.insideTerritory = true;
    point.y = scale.sizeY * (static_cast<double>(column) + 0.5);
    point.x = scale.sizeX * (static_cast<double>(row) + 0.5);
    return point;
}

// Exactly one hyphen is allowed, and the first character of the left part then decides between
// Roman numerals and kilometres. An empty left part goes the kilometre way and fails there as a
// number without digits.
Reading ReadSjtskDesignation(std::string_view text)
{
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos || text.find('-', dash + 1) != std::string_view::npos)
        return Failed("list v S-JTSK má tvar Y-X");
    const std::string_view left = text.substr(0, dash), right = text.substr(dash + 1);
    Reading reading;
    reading.series = SheetSeries::Sjtsk;
    if (!left.empty() && !IsDigit(left[0])) {
        // ZTL: Roman numerals of the corner kilometres.
        std::string y(left), x(right);
        for (char& c : y)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (char& c : x)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // -1 marks a numeral not found; real indexes start at 0 for columns and 17 for rows.
        std::int64_t column = -1, row = -1;
        // The numeral names the higher edge, so the cell index is one less than the multiple of
        // 50: "DCCL" is 750, k = 15, column 14. The bounds of both loops follow the numeral
        // tables, 50 to 950 in Y and 900 to 1 400 in X.
        for (int k = 1; k <= 19; ++k)
            if (ZtlNumeralY(50.0 * k) == y)
                column = k - 1;
        for (int k = 18; k <= 28; ++k)
            if (ZtlNumeralX(50.0 * k) == x)
                row = k - 1;
        if (column < 0)
            return Failed("'" + std::string(left) + "' není římská číslice listu ZTL v Y (L až LM)");
        if (row < 0)
            return Failed("'" + std::string(right) + "' není římská číslice listu ZTL v X (CM až MCD)");
        reading.scale = 100000;
        reading.cells = {{row, column}};
        return reading;
    }
    // TL and ML: kilometres with no, two, three or four decimals.
    struct Units {
        // The number is kept as a whole count of its last decimal place, so the divisibility tests
        // below are exact: "742,50" becomes 74250 with 2 decimals. Negative decimals mean that the
        // text is no number.
        std::int64_t value = 0;
        int decimals = -1;
    };
    const auto units = [](std::string_view s) {
        Units u;
        bool mark = false;
        int digits = 0;
        for (const char c : s) {
            if (IsDigit(c)) {
                // Twelve digits keep the value below 10^12, far from overflowing 64 bits.
                if (++digits > 12)
                    return Units{};
                u.value = 10 * u.value + (c - '0');
                if (mark)
                    ++u.decimals;
            } else if ((c == ',' || c == '.') && !mark && digits > 0) {
                mark = true;
                u.decimals = 0;
            } else {
                return Units{};
            }
        }
        // Refuses an empty part and a decimal mark with nothing after it, such as "742,".
        if (digits == 0 || (mark && u.decimals == 0))
            return Units{};
        if (!mark)
            u.decimals = 0;
        return u;
    };
    const Units a = units(left), b = units(right);
    if (a.decimals < 0)
        return Failed("'" + std::string(left) + "' není číslo kilometrů");
    if (b.decimals < 0)
        return Failed("'" + std::string(right) + "' není číslo kilometrů");
    // The number of decimals selects the scale, so both halves have to agree on it.
    if (a.decimals != b.decimals)
        return Failed("obě čísla listu mají stejný počet desetinných míst");
    // Sheet size in the units of the last digit, by the number of decimals.
    struct Grid {
        int scale;
        std::int64_t stepY, stepX;
        const char* name;
    };
    // Indexed by the number of decimals. The entry for one decimal is only a filler that keeps the
    // positions right; its zero steps must never reach the remainder below.
    static constexpr Grid Grids[] = {
        {20000, 10, 10, "TL 1:20 000 (násobky 10 km)"},
        {0, 0, 0, ""},
        {2000, 125, 100, "ML 1:2 000 (Y násobek 1,25 km, X násobek 1 km)"},
        {1000, 625, 500, "ML 1:1 000 (Y násobek 0,625 km, X násobek 0,5 km)"},
        {500, 3125, 2500, "ML 1:500 (Y násobek 0,3125 km, X násobek 0,25 km)"},
    };
    // This test has to precede the table access: it keeps the index inside the five entries and
    // away from the filler.
    if (a.decimals > 4 || a.decimals == 1)
        return Failed("list TL se píše bez desetin, list ML se dvěma (1:2 000), třemi (1:1 000) nebo čtyřmi (1:500) desetinnými místy");
    const Grid& grid = Grids[a.decimals];
    // Zero divides evenly but would be the corner of cell -1, so it is refused separately.
    if (a.value % grid.stepY != 0 || b.value % grid.stepX != 0 || a.value == 0 || b.value == 0)
        return Failed(std::string("čísla nejsou roh listu ") + grid.name);
    reading.scale = grid.scale;
    // Whether the series has the sheet (it meets the territory window) is
    // the caller's question: the cells along the window's upper edges hold
    // only the edge's points.
    reading.cells = {{b.value / grid.stepX - 1, a.value / grid.stepY - 1}};
    return reading;
}

Reading ReadNomenclature(std::string_view text)
{
    if (text.size() != 4)
        return Failed("nomenklatura má čtyři číslice: číslo bloku a číslo listu");
    for (const char c : text)
        if (!IsDigit(c))
            return Failed("nomenklatura má čtyři číslice: číslo bloku a číslo listu");
    // All four characters are known to be digits by now, so both numbers lie between 0 and 99.
    const int block = (text[0] - '0') * 10 + (text[1] - '0');
    const int sheet = (text[2] - '0') * 10 + (text[3] - '0');
    const NomenclatureBlock* found = nullptr;
    for (const NomenclatureBlock& b : NomenclatureBlockTable)
        if (b.number == block)
            found = &b;
    if (!found)
        return Failed("blok nomenklatury " + std::string(text.substr(0, 2)) + " neexistuje");
    if (sheet < 1 || sheet > 25)
        return Failed("list nomenklatury musí být 01 až 25: '" + std::string(text.substr(2)) + "'");
    Reading reading;
    reading.series = SheetSeries::Nomenclature;
    reading.scale = 0;
    // The reverse of the numbering in Designation. For a block with yu = 750 and xu = 1 050, sheet
    // 14 gives column 5 × 14 + 13 / 5 = 72 and row 5 × 20 + 13 % 5 = 103.
    const std::int64_t column = 5 * (static_cast<std::int64_t>(found->yu) / 50 - 1) + (sheet - 1) / 5;
    const std::int64_t row = 5 * (static_cast<std::int64_t>(found->xu) / 50 - 1) + (sheet - 1) % 5;
    reading.cells = {{row, column}};
    return reading;
}

Reading ReadLargeScale(std::string_view text)
{
    // The last blank is the separator, because block names may contain blanks themselves.
    const std::size_t blank = text.rfind(' ');
    if (blank == std::string_view::npos)
        return Failed("list velkého měřítka má tvar NÁZEV SLOUPEC-ŘADA/ČTVRTĚ");
    const std::string_view name = text.substr(0, blank);
    const std::string_view sheet = text.substr(blank + 1);

    // Several blocks can match one name, so all of them are collected and each yields its own cell
    // in the result.
    std::vector<const Smo5Block*> blocks;
    const std::string lower = LowerName(name, false);
    for (const Smo5Block& b : Smo5BlockTable)
        if (LowerName(b.name, false) == lower)
            blocks.push_back(&b);
    // Spelling with diacritics is tried first, and the folded comparison runs only when that finds
    // nothing. A correctly accented name therefore does not also bring in blocks that differ from
    // it by accents alone.
    if (blocks.empty()) {
        const std::string folded = FoldName(name);
        for (const Smo5Block& b : Smo5BlockTable)
            if (FoldName(b.name) == folded)
                blocks.push_back(&b);
    }
    if (blocks.empty())
        return Failed("žádný blok SMO-5 se nejmenuje '" + std::string(name) + "'");

    // Column and row of the 1:5 000 sheet in its block.
    if (sheet.size() < 3 || !IsDigit(sheet[0]) || sheet[1] != '-' || !IsDigit(sheet[2])
        || (sheet.size() > 3 && sheet[3] != '/'))
        return Failed("za názvem bloku čeká sloupec a řadu listu 1:5 000, každé 0 až 9, např. 7-1: '"
                      + std::string(sheet) + "'");
    const int column5 = sheet[0] - '0', row5 = sheet[2] - '0';
    std::string_view quarters, strips;
    if (sheet.size() > 3) {
        // Position 4 is valid even for "7-1/", where it leaves an empty rest that the quarter
        // count below refuses.
        const std::string_view rest = sheet.substr(4);
        const std::size_t slash = rest.find('/');
        quarters = rest.substr(0, slash);
        if (slash != std::string_view::npos)
            strips = rest.substr(slash + 1);
        if (quarters.empty() || quarters.size() > 4)
            return Failed("za lomítkem čeká jednu až čtyři čtvrtě 1 až 4: '" + std::string(sheet) + "'");
        static constexpr const char* Names[] = {"1:2 000", "1:1 000", "1:500", "1:250"};
        for (std::size_t k = 0; k < quarters.size(); ++k)
            if (quarters[k] < '1' || quarters[k] > '4')
                return Failed(std::string("čtvrť ") + Names[k] + " musí být 1 až 4: '" + std::string(quarters)
                              + "'");
        // The slash is tested rather than the strips, so a trailing slash with nothing behind it
        // is an error and not silently a 1:2 000 sheet.
        if (slash != std::string_view::npos) {
            if (quarters.size() != 1)
                return Failed("pruhy 1:200 následují jen za čtvrtí 1:2 000: '" + std::string(sheet) + "'");
            if (strips.size() != 3 || !IsDigit(strips[0]) || strips[1] != '-' || !IsDigit(strips[2]))
                return Failed("pruhy 1:200 se píší Y—X, každý 0 až 9: '" + std::string(strips) + "'");
        }
    }
    Reading reading;
    reading.series = SheetSeries::LargeScale;
    // Indexed by the number of quarter digits: none is the 1:5 000 sheet, four is 1:250.
    static constexpr int ByQuarters[] = {5000, 2000, 1000, 500, 250};
    reading.scale = strips.empty() ? ByQuarters[quarters.size()] : 200;
    for (const Smo5Block* b : blocks) {
        std::int64_t column = 10 * static_cast<std::int64_t>(b->yb / 25000) + column5;
        std::int64_t row = 10 * static_cast<std::int64_t>(b->xb / 20000) + row5;
        for (const char q : quarters) {
            // Undoes QuarterDigit: 1 and 3 are the western, odd columns, 3 and 4 the southern, odd
            // rows. Starting from column 296 and row 521, "31" leads to 593, 1043 and then to
            // 1187, 2086.
            const int k = q - '1';
            column = 2 * column + (k % 2 == 0 ? 1 : 0);
            row = 2 * row + (k >= 2 ? 1 : 0);
        }
        if (!strips.empty()) {
            // Strips divide the 1:2 000 cell reached by the single quarter, so this step has to
            // follow the loop above.
            column = 10 * column + (strips[0] - '0');
            row = 10 * row + (strips[2] - '0');
        }
        reading.cells.push_back({row, column});
    }
    return reading;
}

} // namespace kladomer::planesheets
