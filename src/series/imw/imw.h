#pragma once
// Sheets of the International Map of the World and of the Gauss/S-42 series
// derived from it, 1:1 000 000 to 1:500, for any point of the globe.

#include "input/inputpoint.h"
#include "report/numberformat.h"
#include "report/report.h"

namespace kladomer {

/// Appends the green heading and the eleven scale lines for the point
/// (reads `latitude`, `longitude180` and `south`).
void AppendImwSection(const InputPoint& point, ResultsReport& report,
                      const RegionalSeparators& separators);

} // namespace kladomer
