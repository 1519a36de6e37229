#include "series/table.h"

#include "series/imw/imw.h"
#include "series/sjtsk/sections.h"

namespace kladomer {

const std::array<SeriesRow, 4> SeriesTable = {{
    {SheetSeries::Imw, "--gauss", "Mezinárodní mapa světa, Gaussovo zobrazení a S-42", "Gauss a  S—42",
     "&Gaussovo zobrazení", "Gauss|Určení kladu pro Mezinárodní mapu světa, Gaussovo zobrazení a systém S–42",
     AppendImwSection, true, true},
    {SheetSeries::LargeScale, "--zmvm", "ZMVM, katastrální mapa, SMO-5 a SMH-5", "ZMVM", "&ZMVM",
     "ZMVM|Určení kladu pro základní mapu velkých měřítek, katastrální mapu, SMO—5 a SMH—5",
     AppendLargeScaleMapsSection, false, true},
    {SheetSeries::Sjtsk, "--orbeta", "ZTL, TL, ML v S-JTSK", "ZTL, TL, ML", "ZTL, &TL, ML",
     "Orbeta v S-JTSK|Určení kladu mapových listů v S-JTSK", AppendSjtskSheetsSection, false, true},
    // The hint's "enidenčních" is the program's own text, kept as it stands.
    {SheetSeries::Nomenclature, "--nomenklatura", "nomenklatura evidenčních jednotek", "Nomenklatura",
     "&Nomenklatura", "Nomenklatura|Nomenklatura enidenčních jednotek (triangulačních listů)",
     AppendNomenclatureSection, false, false},
}};

const SeriesRow& SeriesRowOf(SheetSeries series)
{
    for (const SeriesRow& row : SeriesTable)
        if (row.series == series)
            return row;
    return SeriesTable.front();
}

const SeriesRow* FindSeriesOption(std::string_view option)
{
    for (const SeriesRow& row : SeriesTable)
        if (row.option == option)
            return &row;
    return nullptr;
}

} // namespace kladomer
