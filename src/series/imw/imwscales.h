#pragma once
// The eleven scales of the International Map of the World and of the
// Gauss/S-42 sheets derived from it, 1:1 000 000 to 1:500, written once: the
// report section cuts a point's sheets by them, and the sheet model names,
// frames and reads sheets by them.
//
// The 1:1 000 000 sheet (4° × 6°, a row letter and a 6° zone) holds 2 × 2
// sheets 1:500 000 (A–D), 6 × 6 sheets 1:200 000 (Roman numerals) and
// 12 × 12 sheets 1:100 000 (1 to 144).  Below 1:100 000 two branches halve
// the sheet scale by scale: 1:50 000 (A–D), 1:25 000 (a–d), 1:10 000 (1–4);
// and 1:5 000 (16 × 16 sheets, (1) to (256)), then 1:2 000, 1:1 000 and
// 1:500 (1–4 each, the last two digits appended without a dash).

#include <array>
#include <cstdint>
#include <string_view>

#include "geodesy/angles.h"

namespace kladomer {

/// The green heading of the IMW section.
inline constexpr std::string_view ImwHeading = "Mezinárodní mapa světa, Gaussovo zobrazení a systém S–42";

/// A sheet side in degrees, minutes and seconds.
struct DmsSize {
    double degrees, minutes, seconds;
    double Degrees() const { return DmsToDegrees(degrees, minutes, seconds); }
    /// The size in seconds, exact: every sheet size is a whole number of
    /// seconds or a binary fraction of one.
    constexpr double Seconds() const { return degrees * 3600 + minutes * 60 + seconds; }
};

/// How a scale's sheets are cut from the sheet of its parent scale.
enum class ImwCut {
    Zones,    ///< 1:1 000 000: rows of 4° from the equator, zones of 6° from 180° W
    Halves,   ///< 1:500 000: halves of 2° and 3°, the inner lines going lower and west
    Grid,     ///< n × n sheets counted from the upper-west corner
    Quarters, ///< halves of the parent on each axis, one step of a quarter chain
};

/// How a scale's part of the designation is written after its parent's.
enum class ImwNaming {
    RowAndZone,           ///< "M-33"
    HalfLetter,           ///< "-A" … "-D"
    RomanNumeral,         ///< "-I" … "-XXXVI"
    Number,               ///< "-1" … "-144"
    BracketedNumber,      ///< "-(1)" … "-(256)"
    CapitalQuarter,       ///< "-A" … "-D"
    SmallQuarter,         ///< "-a" … "-d"
    QuarterDigit,         ///< "-1" … "-4"
    AppendedQuarterDigit, ///< "1" … "4", straight after the digit before
};

struct ImwScale {
    int denominator;
    /// Sheets along each side of the 1:1 000 000 sheet.
    std::int64_t cellsPerSheet;
    /// The scale whose sheets this one cuts (an index of ImwScales), −1 for
    /// 1:1 000 000.
    int parent;
    ImwCut cut;
    ImwNaming naming;
    /// Sheet height and width as the frames and the sheet model take them.
    DmsSize height, width;
    /// Sheet height and width in degrees as the section's grid arithmetic
    /// takes them (the nearest doubles to thirds and sixths of a degree:
    /// which side of a line a point falls on depends on them).
    double gridHeight, gridWidth;
    /// The line's text before the designation and between it and the frame.
    std::string_view scaleField, labelPiece;
    /// Masks of the frame's seconds (scales from 1:200 000 down).
    std::string_view latSecondsMask, lonSecondsMask;

    /// Sheets of this scale along each side of the parent's sheet.
    constexpr std::int64_t CellsPerParent(const ImwScale& parentScale) const
    {
        return cellsPerSheet / parentScale.cellsPerSheet;
    }
};

inline constexpr int ImwScaleCount = 11;

/// 1:1 000 000 … 1:500, in the order of the report section.
inline constexpr std::array<ImwScale, ImwScaleCount> ImwScales = {{
    {.denominator = 1000000, .cellsPerSheet = 1, .parent = -1, .cut = ImwCut::Zones,
     .naming = ImwNaming::RowAndZone, .height = {4, 0, 0}, .width = {6, 0, 0}, .gridHeight = 4,
     .gridWidth = 6, .scaleField = "\t1:1 000 000\t", .labelPiece = "\t\t\tšířka: ", .latSecondsMask = "",
     .lonSecondsMask = ""},
    {.denominator = 500000, .cellsPerSheet = 2, .parent = 0, .cut = ImwCut::Halves,
     .naming = ImwNaming::HalfLetter, .height = {2, 0, 0}, .width = {3, 0, 0}, .gridHeight = 2,
     .gridWidth = 3, .scaleField = "\t1:500 000\t", .labelPiece = "\t\t\tšířka: ", .latSecondsMask = "",
     .lonSecondsMask = ""},
    {.denominator = 200000, .cellsPerSheet = 6, .parent = 0, .cut = ImwCut::Grid,
     .naming = ImwNaming::RomanNumeral, .height = {0, 40, 0}, .width = {1, 0, 0}, .gridHeight = 2.0 / 3.0,
     .gridWidth = 1.0, .scaleField = "\t1:200 000\t", .labelPiece = "\t\t\tšířka: ", .latSecondsMask = "00",
     .lonSecondsMask = "00"},
    {.denominator = 100000, .cellsPerSheet = 12, .parent = 0, .cut = ImwCut::Grid,
     .naming = ImwNaming::Number, .height = {0, 20, 0}, .width = {0, 30, 0}, .gridHeight = 1.0 / 3.0,
     .gridWidth = 0.5, .scaleField = "\t1:100 000\t", .labelPiece = "\t\t\tšířka: ", .latSecondsMask = "00",
     .lonSecondsMask = "00"},
    {.denominator = 50000, .cellsPerSheet = 24, .parent = 3, .cut = ImwCut::Quarters,
     .naming = ImwNaming::CapitalQuarter, .height = {0, 10, 0}, .width = {0, 15, 0}, .gridHeight = 0,
     .gridWidth = 0, .scaleField = "\t1:50 000\t", .labelPiece = "\t\tšířka: ", .latSecondsMask = "00",
     .lonSecondsMask = "00"},
    {.denominator = 25000, .cellsPerSheet = 48, .parent = 4, .cut = ImwCut::Quarters,
     .naming = ImwNaming::SmallQuarter, .height = {0, 5, 0}, .width = {0, 7, 30}, .gridHeight = 0,
     .gridWidth = 0, .scaleField = "\t1:25 000\t", .labelPiece = "\t\tšířka: ", .latSecondsMask = "00",
     .lonSecondsMask = "00"},
    {.denominator = 10000, .cellsPerSheet = 96, .parent = 5, .cut = ImwCut::Quarters,
     .naming = ImwNaming::QuarterDigit, .height = {0, 2, 30}, .width = {0, 3, 45}, .gridHeight = 0,
     .gridWidth = 0, .scaleField = "\t1:10 000\t", .labelPiece = "\t\tšířka: ", .latSecondsMask = "00",
     .lonSecondsMask = "00"},
    {.denominator = 5000, .cellsPerSheet = 192, .parent = 3, .cut = ImwCut::Grid,
     .naming = ImwNaming::BracketedNumber, .height = {0, 1, 15}, .width = {0, 1, 52.5},
     .gridHeight = 1.0 / 48.0, .gridWidth = 1.0 / 32.0, .scaleField = "\t1:5 000\t\t",
     .labelPiece = "\t\tšířka: ", .latSecondsMask = "00", .lonSecondsMask = "00.0"},
    {.denominator = 2000, .cellsPerSheet = 384, .parent = 7, .cut = ImwCut::Quarters,
     .naming = ImwNaming::QuarterDigit, .height = {0, 0, 37.5}, .width = {0, 0, 56.25}, .gridHeight = 0,
     .gridWidth = 0, .scaleField = "\t1:2 000\t\t", .labelPiece = "\t\tšířka: ", .latSecondsMask = "00.0",
     .lonSecondsMask = "00.00"},
    {.denominator = 1000, .cellsPerSheet = 768, .parent = 8, .cut = ImwCut::Quarters,
     .naming = ImwNaming::AppendedQuarterDigit, .height = {0, 0, 18.75}, .width = {0, 0, 28.125},
     .gridHeight = 0, .gridWidth = 0, .scaleField = "\t1:1 000\t\t", .labelPiece = "\t\tšířka: ",
     .latSecondsMask = "00.00", .lonSecondsMask = "00.000"},
    {.denominator = 500, .cellsPerSheet = 1536, .parent = 9, .cut = ImwCut::Quarters,
     .naming = ImwNaming::AppendedQuarterDigit, .height = {0, 0, 9.375}, .width = {0, 0, 14.0625},
     .gridHeight = 0, .gridWidth = 0, .scaleField = "\t1:500\t\t", .labelPiece = "\tšířka: ",
     .latSecondsMask = "00.000", .lonSecondsMask = "00.0000"},
}};

/// Every row cuts the 4° × 6° sheet into whole cells of its size, and whole
/// cells of its parent's.
constexpr bool ImwScalesFit()
{
    for (const ImwScale& s : ImwScales) {
        if (s.height.Seconds() * static_cast<double>(s.cellsPerSheet) != 4 * 3600
            || s.width.Seconds() * static_cast<double>(s.cellsPerSheet) != 6 * 3600)
            return false;
        if (s.parent >= 0
            && s.cellsPerSheet % ImwScales[static_cast<std::size_t>(s.parent)].cellsPerSheet != 0)
            return false;
    }
    return true;
}
static_assert(ImwScalesFit(), "an IMW scale's size or cell count does not fit the 1:1 000 000 sheet");

/// The scale denominators alone, in the same order.
inline constexpr std::array<int, ImwScaleCount> ImwDenominators = [] {
    std::array<int, ImwScaleCount> denominators{};
    for (std::size_t i = 0; i < ImwScales.size(); ++i)
        denominators[i] = ImwScales[i].denominator;
    return denominators;
}();

// The 36 numerals of the 1:200 000 sheets, row by row from the upper-west
// corner of the 1:1 000 000 sheet (6 rows of 40′, 6 columns of 1°).
inline constexpr std::array<std::string_view, 36> RomanNumeralTable = {
    "I",     "II",     "III",     "IV",     "V",      "VI",
    "VII",   "VIII",   "IX",      "X",      "XI",     "XII",
    "XIII",  "XIV",    "XV",      "XVI",    "XVII",   "XVIII",
    "XIX",   "XX",     "XXI",     "XXII",   "XXIII",  "XXIV",
    "XXV",   "XXVI",   "XXVII",   "XXVIII", "XXIX",   "XXX",
    "XXXI",  "XXXII",  "XXXIII",  "XXXIV",  "XXXV",   "XXXVI",
};

/// Index of the scale in ImwScales, or −1.
constexpr int ImwScaleIndex(int denominator)
{
    for (int i = 0; i < ImwScaleCount; ++i)
        if (ImwScales[static_cast<std::size_t>(i)].denominator == denominator)
            return i;
    return -1;
}

} // namespace kladomer
