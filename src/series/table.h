#pragma once
// The map series, one row each: the section it writes for a point and what
// it answers.  The compute command and the sheet commands go through this
// table; the words a front end shows for a series are that front end's own,
// in its table keyed by series (the window's app/serieschoices.h, the command
// line's cli/seriesoptions.h).

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "input/inputpoint.h"
#include "report/numberformat.h"
#include "report/records.h"
#include "report/report.h"
#include "series/imw/imw.h"
#include "series/sjtsk/largescale.h"
#include "series/sjtsk/nomenclature.h"
#include "series/sjtsk/orbeta.h"
#include "series/sjtsk/planescales.h"
#include "series/sjtsk/sections.h"

namespace kladomer {

/// How a series' sheets are cells of a grid, for the sheet model
/// (series/sheets.cpp, which defines them).
struct CellGrid;
/// The IMW family on latitude and longitude.
extern const CellGrid GraticuleCells;
/// The series on the S-JTSK axes.
extern const CellGrid SjtskPlaneCells;

struct SeriesRow {
    SheetSeries series;
    /// The green heading of its report section.
    std::string_view heading;
    /// Its scales, from the largest sheet to the smallest, in the order of
    /// the section (the nomenclature has the one scale 0).
    std::span<const int> scales;
    /// The series' section of the report for one point.
    void (*appendSection)(const InputPoint&, ResultsReport&, const RegionalSeparators&);
    /// Lines of the section before its first scale line, which carry no
    /// record: the heading, and for the nomenclature the empty line before it.
    std::size_t linesBeforeSheets;
    /// The section's lines write the sheet's frame.
    bool writesFrame;
    /// The grid whose cells its sheets are.
    const CellGrid* cells;
    /// The section runs for a geographic point outside the territory too
    /// (it needs latitude and longitude only, not S-JTSK Y, X).
    bool worldwide;
    /// Selecting it calls for the header "Klad mapových listů pro:".
    bool callsForHeader;
};

/// Every series, in the order of the report.  Each answers the sheets of a
/// point (its section), the sheet of a designation, its neighbours, parent
/// and children, and the sheets of an area (series/sheets.h, area.h).
inline constexpr std::array<SeriesRow, SheetSeriesCount> SeriesTable = {{
    {.series = SheetSeries::Imw, .heading = ImwHeading, .scales = ImwDenominators,
     .appendSection = AppendImwSection, .linesBeforeSheets = 1, .writesFrame = true,
     .cells = &GraticuleCells, .worldwide = true,
     .callsForHeader = true},
    {.series = SheetSeries::LargeScale, .heading = LargeScaleMapsHeading, .scales = LargeScaleDenominators,
     .appendSection = AppendLargeScaleMapsSection, .linesBeforeSheets = 1, .writesFrame = true,
     .cells = &SjtskPlaneCells, .worldwide = false, .callsForHeader = true},
    {.series = SheetSeries::Sjtsk, .heading = SjtskSheetsHeading, .scales = SjtskDenominators,
     .appendSection = AppendSjtskSheetsSection, .linesBeforeSheets = 1, .writesFrame = true,
     .cells = &SjtskPlaneCells, .worldwide = false, .callsForHeader = true},
    {.series = SheetSeries::Nomenclature, .heading = NomenclatureHeading, .scales = NomenclatureDenominators,
     .appendSection = AppendNomenclatureSection, .linesBeforeSheets = 2, .writesFrame = false,
     .cells = &SjtskPlaneCells, .worldwide = false, .callsForHeader = false},
}};

/// Every series has its row, in the order of SheetSeries.
constexpr bool EverySeriesInItsRow()
{
    for (std::size_t i = 0; i < SeriesTable.size(); ++i)
        if (static_cast<std::size_t>(SeriesTable[i].series) != i)
            return false;
    return true;
}
static_assert(EverySeriesInItsRow(), "SeriesTable holds one row per SheetSeries, in its order");

/// The row of a series.
constexpr const SeriesRow& SeriesRowOf(SheetSeries series)
{
    return SeriesTable[static_cast<std::size_t>(series)];
}

} // namespace kladomer
