/*
 * Expands one cell, or each cell a typed designation names, into report lines under green and blue
 * headings. The text overload resolves the designation through ReadSheetName and hands the cells
 * one by one to the cell overload, which takes the related sheets from the sheet model.
 * AppendSheet writes a line and then its record, so the two stay paired in order.
 */
#include "series/sheetreport.h"

#include "series/sheetname.h"

namespace kladomer {
namespace {

void AppendSheet(const SheetCell& cell, ResultsReport& report, const RegionalSeparators& separators)
{
    const SheetLine line = SheetLineOf(cell, separators);
    report.AppendLine(line.text, ReportColour::Black);
    report.AppendSheetRecord(line.record);
}

} // namespace

void AppendSheetReport(const SheetCell& cell, ResultsReport& report, const RegionalSeparators& separators)
{
    report.AppendLine(SeriesHeading(cell.series), ReportColour::Green);
    AppendSheet(cell, report, separators);
    const auto group = [&](std::string_view heading, const std::vector<SheetCell>& cells) {
        if (cells.empty())
            return;
        report.AppendLine(heading, ReportColour::Blue);
        for (const SheetCell& c : cells)
            AppendSheet(c, report, separators);
    };
    group(NeighboursHeading, SheetNeighbours(cell));
    if (const auto parent = SheetParent(cell))
        group(ParentHeading, {*parent});
    group(ChildrenHeading, SheetChildren(cell));
}

bool AppendSheetReport(std::string_view text, ResultsReport& report, const RegionalSeparators& separators,
                       std::string& error)
{
    // The reading is complete before the first line is written, so a failure leaves the report
    // untouched.
    const SheetNameReading reading = ReadSheetName(text);
    if (reading.sheets.empty()) {
        error = reading.error;
        return false;
    }
    for (const SheetCell& cell : reading.sheets)
        AppendSheetReport(cell, report, separators);
    return true;
}

} // namespace kladomer
