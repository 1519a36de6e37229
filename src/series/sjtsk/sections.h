#pragma once
// The three report sections of the sheet series laid on the S-JTSK axes.
// Each reads only `y` and `x` of a point inside the territory.

#include "input/inputpoint.h"
#include "report/numberformat.h"
#include "report/report.h"

namespace kladomer {

/// Basic large-scale map, cadastral map, SMO-5 and SMH-5, 1:5 000 to 1:200.
void AppendLargeScaleMapsSection(const InputPoint& point, ResultsReport& report,
                                 const RegionalSeparators& separators);

/// ZTL 1:100 000, TL 1:20 000, ML 1:2 000, 1:1 000 and 1:500.
void AppendSjtskSheetsSection(const InputPoint& point, ResultsReport& report,
                              const RegionalSeparators& separators);

/// Nomenclature of registry units (triangulation sheets), after an empty line.
void AppendNomenclatureSection(const InputPoint& point, ResultsReport& report,
                               const RegionalSeparators& separators);

} // namespace kladomer
