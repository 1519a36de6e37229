#pragma once
// Sheets laid directly on the S-JTSK axes: ZTL 1:100 000 (50 km), TL 1:20 000
// (10 km) and ML 1:2 000, 1:1 000 and 1:500.  A sheet is named by the
// coordinates in kilometres of its higher-Y / higher-X (south-western)
// corner: Roman numerals for ZTL, decimal numbers for the others.

#include <string>
#include <string_view>

#include "report/numberformat.h"
#include "series/sjtsk/planescales.h"

namespace kladomer {

inline constexpr std::string_view SjtskSheetsHeading = "Orbeta v S-JTSK";

/// Stand in the ZTL designation for a corner value without a numeral.  Both
/// are lower-case words in brackets, so neither reads as a numeral.
inline constexpr std::string_view ZtlNoNumeralY = "(Y mimo)";
inline constexpr std::string_view ZtlNoNumeralX = "(X mimo)";

/// Roman numeral of a ZTL corner value in Y (kilometres, 50 … 950 in steps of
/// 50; 950 is "LM"), or ZtlNoNumeralY for any other value.
std::string_view ZtlNumeralY(double vY);

/// Roman numeral of a ZTL corner value in X (kilometres, 900 … 1 400 in steps
/// of 50; 950 is "CML"), or ZtlNoNumeralX for any other value.
std::string_view ZtlNumeralX(double vX);

/// The designation of the sheet of `scale` whose corner values (kilometres
/// of its higher-Y and higher-X edges) are a and b: ZTL numerals, TL whole
/// kilometres, ML kilometres to the scale's decimals.  The report section
/// and the sheet model both name sheets by it.
std::string SjtskDesignation(const PlaneScale& scale, double a, double b, const RegionalSeparators& separators);

} // namespace kladomer
