/*
 * Scans SeriesTable by series or exact option text, handing out references into the static table,
 * never copies.
 */
#include "series/table.h"

namespace kladomer {

const SeriesRow& SeriesRowOf(SheetSeries series)
{
    for (const SeriesRow& row : SeriesTable)
        if (row.series == series)
            return row;
    // A series without a row falls back to the first, Imw.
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
