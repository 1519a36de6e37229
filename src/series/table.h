#pragma once
// The map series, one row each: the words the command line and the records
// use for it, the captions and hints of the window's series box and menu
// item, and what it answers.  The compute command, the command line's series
// options and the sheet commands go through this table, so a new series is
// one row here and one folder beside it.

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
    /// The command-line option that asks for the series ("--gauss").
    std::string_view option;
    /// Its line in the command line's usage.
    std::string_view usage;
    /// Caption of the window's series box ("Gauss a  S—42", two blanks as
    /// designed) and of its menu item, with the accelerator.
    std::string_view boxCaption;
    std::string_view menuCaption;
    /// Hint of the box and the menu item: "short|long".
    std::string_view hint;
    /// The series' section of the report for one point.
    void (*appendSection)(const InputPoint&, ResultsReport&, const RegionalSeparators&);
    /// The section runs for a geographic point outside the territory too
    /// (it needs latitude and longitude only, not S-JTSK Y, X).
    bool worldwide;
    /// Ticking it calls for the header "Klad mapových listů pro:".
    bool callsForHeader;
};

/// Every series, in the order of the report.  Each answers the sheets of a
/// point (its section), the sheet of a designation, its neighbours, parent
/// and children, and the sheets of an area (series/sheets.h, area.h).
inline constexpr std::array<SeriesRow, 4> SeriesTable = {{
    {SheetSeries::Imw, "--gauss", "Mezinárodní mapa světa, Gaussovo zobrazení a S-42", "Gauss a  S—42",
     "&Gaussovo zobrazení", "Gauss|Určení kladu pro Mezinárodní mapu světa, Gaussovo zobrazení a systém S–42",
     AppendImwSection, true, true},
    {SheetSeries::LargeScale, "--zmvm", "ZMVM, katastrální mapa, SMO-5 a SMH-5", "ZMVM", "&ZMVM",
     "ZMVM|Určení kladu pro základní mapu velkých měřítek, katastrální mapu, SMO—5 a SMH—5",
     AppendLargeScaleMapsSection, false, true},
    {SheetSeries::Sjtsk, "--orbeta", "ZTL, TL, ML v S-JTSK", "ZTL, TL, ML", "ZTL, &TL, ML",
     "Orbeta v S-JTSK|Určení kladu mapových listů v S-JTSK", AppendSjtskSheetsSection, false, true},
    {SheetSeries::Nomenclature, "--nomenklatura", "nomenklatura evidenčních jednotek", "Nomenklatura",
     "&Nomenklatura", "Nomenklatura|Nomenklatura evidenčních jednotek (triangulačních listů)",
     AppendNomenclatureSection, false, false},
}};


/// The row of a series.
const SeriesRow& SeriesRowOf(SheetSeries series);
/// The row whose option is `option`, or nullptr.
const SeriesRow* FindSeriesOption(std::string_view option);

} // namespace kladomer
