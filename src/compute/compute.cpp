#include "compute/compute.h"

#include "series/imw/imw.h"
#include "series/sjtsk/sections.h"

namespace kladomer {

bool RunComputeCommand(const InputPanel& panel, const SeriesSelection& series,
                       ResultsReport& report, ComputeFeedback& feedback,
                       const RegionalSeparators& separators)
{
    const InputReading reading = ReadInputPoint(panel, report, feedback, separators);
    if (!reading.point) {
        feedback.ConversionFailed(reading.conversionError);
        return false;
    }
    const InputPoint& point = *reading.point;
    const bool sjtskOutside = point.mode == InputMode::Sjtsk && !point.valid;

    // The nomenclature box does not call for the header.
    if ((series.gauss || series.smo5 || series.sjtskSheets) && !sjtskOutside) {
        report.AppendLine("");
        report.AppendLine(ComputeHeader, ReportColour::Blue);
    }
    // The IMW sheets exist anywhere on the globe, so a geographic point
    // outside the territory still gets them.
    if (series.gauss && (point.mode == InputMode::Geographic || point.valid))
        AppendImwSection(point, report, separators);
    if (!point.valid)
        return true;
    if (series.smo5)
        AppendLargeScaleMapsSection(point, report, separators);
    if (series.sjtskSheets)
        AppendSjtskSheetsSection(point, report, separators);
    if (series.nomenclature)
        AppendNomenclatureSection(point, report, separators);
    return true;
}

} // namespace kladomer
