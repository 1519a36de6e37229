#include "compute/compute.h"

#include "compute/transformedpoint.h"
#include "series/imw/imw.h"
#include "series/sjtsk/sections.h"

namespace kladomer {

namespace {

/// Holds the input step's lines back until it has succeeded, so that the
/// leading lines can go first and a failed run still appends nothing.
class HeldLines final : public ResultsReport {
public:
    void AppendLine(std::string_view text, ReportColour colour) override { lines.AppendLine(text, colour); }
    void Clear() override { lines.Clear(); }
    void AppendPointRecord(const PointRecord& record) override { point = record; }
    ReportLines lines;
    std::optional<PointRecord> point; ///< the echo as data, handed on after the lines
};

} // namespace

bool RunComputeCommand(const InputPanel& panel, const SeriesSelection& series,
                       ResultsReport& report, ComputeFeedback& feedback,
                       const RegionalSeparators& separators)
{
    return RunComputeCommand(panel, series, report, feedback, separators, ComputeOptions{});
}

bool RunComputeCommand(const InputPanel& panel, const SeriesSelection& series,
                       ResultsReport& report, ComputeFeedback& feedback,
                       const RegionalSeparators& separators, const ComputeOptions& options)
{
    InputReading reading;
    if (options.leadingLines.empty()) {
        reading = ReadInputPoint(panel, report, feedback, separators);
    } else {
        HeldLines echo;
        reading = ReadInputPoint(panel, echo, feedback, separators);
        if (reading.point) {
            for (const ReportLine& line : options.leadingLines)
                report.AppendLine(line.text, line.colour);
            for (const ReportLine& line : echo.lines.lines())
                report.AppendLine(line.text, line.colour);
            if (echo.point)
                report.AppendPointRecord(*echo.point);
        }
    }
    if (!reading.point) {
        feedback.ConversionFailed(reading.conversionError);
        return false;
    }
    const InputPoint& point = *reading.point;
    if (options.wgs84Echo && point.valid)
        AppendWgs84Echo(point.y, point.x, report, separators);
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
