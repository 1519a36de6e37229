#pragma once
// The map series as the command line asks for them: the option of each and
// its line in the usage.  A row names its series; the option table of the
// command line takes one option from each row.

#include <array>
#include <string_view>

#include "report/records.h"
#include "series/table.h"

namespace kladomer::cli {

struct SeriesOption {
    SheetSeries series;
    /// The option that asks for the series ("--gauss").
    std::string_view option;
    /// Its line in the usage.
    std::string_view usage;
};

inline constexpr std::array<SeriesOption, 4> SeriesOptions{{
    {SheetSeries::Imw, "--gauss", "Mezinárodní mapa světa, Gaussovo zobrazení a S-42"},
    {SheetSeries::LargeScale, "--zmvm", "ZMVM, katastrální mapa, SMO-5 a SMH-5"},
    {SheetSeries::Sjtsk, "--orbeta", "ZTL, TL, ML v S-JTSK"},
    {SheetSeries::Nomenclature, "--nomenklatura", "nomenklatura evidenčních jednotek"},
}};

/// Exactly one option for each series of the core's table.
constexpr bool EverySeriesHasOneOption()
{
    if (SeriesOptions.size() != SeriesTable.size())
        return false;
    for (const SeriesRow& row : SeriesTable) {
        int options = 0;
        for (const SeriesOption& option : SeriesOptions)
            options += option.series == row.series ? 1 : 0;
        if (options != 1)
            return false;
    }
    return true;
}
static_assert(EverySeriesHasOneOption(), "one option per series");

} // namespace kladomer::cli
