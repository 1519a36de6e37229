#pragma once
// The map series, one row each: the section it writes for a point and what
// it answers.  The compute command and the sheet commands go through this
// table; the words a front end shows for a series are that front end's own,
// in its table keyed by series (the window's app/serieschoices.h, the command
// line's cli/seriesoptions.h).

#include <array>
#include <string_view>

#include "input/inputpoint.h"
#include "report/numberformat.h"
#include "report/records.h"
#include "report/report.h"
#include "series/imw/imw.h"
#include "series/sjtsk/sections.h"

namespace kladomer {

struct SeriesRow {
    SheetSeries series;
    /// The series' section of the report for one point.
    void (*appendSection)(const InputPoint&, ResultsReport&, const RegionalSeparators&);
    /// The section runs for a geographic point outside the territory too
    /// (it needs latitude and longitude only, not S-JTSK Y, X).
    bool worldwide;
    /// Selecting it calls for the header "Klad mapových listů pro:".
    bool callsForHeader;
};

/// Every series, in the order of the report.  Each answers the sheets of a
/// point (its section), the sheet of a designation, its neighbours, parent
/// and children, and the sheets of an area (series/sheets.h, area.h).
inline constexpr std::array<SeriesRow, 4> SeriesTable = {{
    {SheetSeries::Imw, AppendImwSection, true, true},
    {SheetSeries::LargeScale, AppendLargeScaleMapsSection, false, true},
    {SheetSeries::Sjtsk, AppendSjtskSheetsSection, false, true},
    {SheetSeries::Nomenclature, AppendNomenclatureSection, false, false},
}};

/// The row of a series.
const SeriesRow& SeriesRowOf(SheetSeries series);

} // namespace kladomer
