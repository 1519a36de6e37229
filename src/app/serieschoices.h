#pragma once
// The map series as the window offers them: a check box in the input panel
// and an item in the menu "Výpočet" for each, with their captions, the one
// hint both carry ("short|long", see hints.h), the object names tests find
// them by and the key under which the next start finds the tick again.  A
// row names its series; the panel and the menu go through the core's table
// of series (the order of the report) and look their row up here.

#include <array>
#include <string_view>

#include "report/records.h"
#include "series/table.h"

struct SeriesChoice {
    kladomer::SheetSeries series;
    /// Object names of the check box and of the menu item.
    const char* boxName;
    const char* actionName;
    /// Caption of the box ("Gauss a  S—42", two blanks as designed) and of
    /// the menu item, with its accelerator.
    const char* boxCaption;
    const char* menuCaption;
    /// Hint of the box and of the menu item.
    const char* hint;
    /// The remembered tick in the settings file.
    const char* settingsKey;
};

inline constexpr std::array<SeriesChoice, 4> SeriesChoices{{
    {kladomer::SheetSeries::Imw, "gaussCheck", "gaussAction", "Gauss a  S—42", "&Gaussovo zobrazení",
     "Gauss|Určení kladu pro Mezinárodní mapu světa, Gaussovo zobrazení a systém S–42", "series/gauss"},
    {kladomer::SheetSeries::LargeScale, "largeScaleCheck", "largeScaleAction", "ZMVM", "&ZMVM",
     "ZMVM|Určení kladu pro základní mapu velkých měřítek, katastrální mapu, SMO—5 a SMH—5", "series/zmvm"},
    {kladomer::SheetSeries::Sjtsk, "sjtskSheetsCheck", "sjtskSheetsAction", "ZTL, TL, ML", "ZTL, &TL, ML",
     "Orbeta v S-JTSK|Určení kladu mapových listů v S-JTSK", "series/orbeta"},
    {kladomer::SheetSeries::Nomenclature, "nomenclatureCheck", "nomenclatureAction", "Nomenklatura",
     "&Nomenklatura", "Nomenklatura|Nomenklatura evidenčních jednotek (triangulačních listů)",
     "series/nomenklatura"},
}};

/// The row of `series`; every series of the core's table has one.
constexpr const SeriesChoice& SeriesChoiceOf(kladomer::SheetSeries series)
{
    for (const SeriesChoice& choice : SeriesChoices)
        if (choice.series == series)
            return choice;
    return SeriesChoices.front();
}

/// Exactly one row for each series of the core's table.
constexpr bool EverySeriesChosenOnce()
{
    if (SeriesChoices.size() != kladomer::SeriesTable.size())
        return false;
    for (const kladomer::SeriesRow& row : kladomer::SeriesTable) {
        int rows = 0;
        for (const SeriesChoice& choice : SeriesChoices)
            rows += choice.series == row.series ? 1 : 0;
        if (rows != 1)
            return false;
    }
    return true;
}
static_assert(EverySeriesChosenOnce(), "one box and one menu item per series");
