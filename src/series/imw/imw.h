#pragma once
// Sheets of the International Map of the World and of the Gauss/S-42 series
// derived from it, 1:1 000 000 to 1:500, for any point of the globe.

#include "input/inputpoint.h"
#include "report/numberformat.h"
#include "report/report.h"
#include "series/imw/imwscales.h"

namespace kladomer {

/// Appends the green heading and the eleven scale lines for the point
/// (reads `latitude` and `longitude`).
void AppendImwSection(const InputPoint& point, ResultsReport& report,
                      const RegionalSeparators& separators);

/// The section for a point on another datum: `datumLine` follows the heading
/// in a line of its own, saying which datum and how it was reached, and the
/// records say their frames lie on Pulkovo 1942(83) when `pulkovo`.
void AppendImwSection(const InputPoint& point, ResultsReport& report,
                      const RegionalSeparators& separators, std::string_view datumLine, bool pulkovo);

} // namespace kladomer
