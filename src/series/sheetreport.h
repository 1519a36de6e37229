#pragma once
// The report of a sheet found by its designation: its line as the series'
// section writes it, then its neighbours, the sheet it lies in and the
// sheets it splits into, each as a line of the same form.  The command
// line's `sheet` and the window's sheet finder write the same lines.

#include <string>
#include <string_view>

#include "report/numberformat.h"
#include "report/report.h"
#include "series/sheets.h"

namespace kladomer {

inline constexpr std::string_view NeighboursHeading = "Sousední listy:";
inline constexpr std::string_view ParentHeading = "Leží v listu:";
inline constexpr std::string_view ChildrenHeading = "Dělí se na listy:";

/// The green heading of the series, the sheet's line, and under blue
/// headings its neighbours, its parent and its children (a heading only
/// where there are sheets under it); each line followed by its record.
void AppendSheetReport(const SheetCell& cell, ResultsReport& report, const RegionalSeparators& separators);

/// The report of every sheet `text` names (ReadSheetName), one after
/// another.  When it names none, writes nothing, puts the reason in `error`
/// and returns false.
bool AppendSheetReport(std::string_view text, ResultsReport& report, const RegionalSeparators& separators,
                       std::string& error);

} // namespace kladomer
