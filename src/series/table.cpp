/*
 * Finds a series' row by its key, not its position.
 */
#include "series/table.h"

namespace kladomer {

const SeriesRow& SeriesRowOf(SheetSeries series)
{
    for (const SeriesRow& row : SeriesTable)
        if (row.series == series)
            return row;
    // An unmatched value gets the first row, Imw.
    return SeriesTable.front();
}

} // namespace kladomer
