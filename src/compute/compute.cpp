#include "compute/compute.h"

#include <cmath>

#include "compute/transformedpoint.h"
#include "input/texttonumber.h"
#include "series/sjtsk/smo5.h"
#include "series/table.h"

namespace kladomer {

namespace {

/// Holds the input step's lines back until it has succeeded, so that the
/// leading lines can go first and a failed run still appends nothing.  Only
/// for a panel whose fields are not known to convert.
class HeldLines final : public ResultsReport {
public:
    void AppendLine(std::string_view text, ReportColour colour) override { lines.AppendLine(text, colour); }
    void Clear() override { lines.Clear(); }
    void AppendPointRecord(const PointRecord& record) override { point = record; }
    ReportLines lines;
    std::optional<PointRecord> point; ///< the echo as data, handed on after the lines
};

/// True when the input step cannot fail on this panel: an S-JTSK panel whose
/// Y and X convert (the input step converts nothing else in that mode).  The
/// leading lines of such a run are written at once, not held back with the
/// echo.
bool SjtskFieldsConvert(const InputPanel& panel, const RegionalSeparators& separators)
{
    return panel.mode == InputMode::Sjtsk && TextToNumber(panel.yText, separators)
           && TextToNumber(panel.xText, separators);
}

/// The IMW section of the point on Pulkovo 1942(83).  The Bessel longitude
/// goes to Greenwich as EPSG counts it through Ferro (17° 40′ east of it
/// there), so that an S-JTSK point is the plane point PROJ knows.  When the
/// transformation is not available the section says why and names no sheet:
/// sheets on the Bessel ellipsoid would pass for S-42 ones.
void AppendImwSectionOnPulkovo(const InputPoint& point, ResultsReport& report,
                               const RegionalSeparators& separators)
{
    const EpsgBesselPoint bessel = EpsgBesselPointOf(point);
    const datum::ToGeographic s42 = datum::BesselToPulkovo(bessel.latitude, bessel.longitude);
    if (!s42.ok) {
        report.AppendLine(ImwHeading, ReportColour::Green);
        report.AppendLine("Listy S–42 na Pulkovo 1942(83) nelze určit: " + s42.error, ReportColour::Red);
        return;
    }
    InputPoint onPulkovo = point;
    // The IMW sheets on Pulkovo count a latitude of 0 as northern.
    onPulkovo.latitude = s42.latitude < 0 ? s42.latitude : std::fabs(s42.latitude);
    onPulkovo.longitude = s42.longitude;
    const std::string line = "\tSouřadnice Pulkovo 1942(83): "
                             + Wgs84PointText({s42.latitude, s42.longitude}, separators) + " ("
                             + datum::PulkovoLabel + ")";
    AppendImwSection(onPulkovo, report, separators, line, true);
}

/// Hands the lines and records of one run on to the report, telling it
/// that a run begins just before the first line, so that a run which fails
/// before its first line begins none.
class RunOfReport final : public ResultsReport {
public:
    explicit RunOfReport(ResultsReport& report) : report_(report) {}
    void AppendLine(std::string_view text, ReportColour colour = ReportColour::Black) override
    {
        if (!begun_)
            report_.BeginRun();
        begun_ = true;
        report_.AppendLine(text, colour);
    }
    void Clear() override { report_.Clear(); }
    void AppendPointRecord(const PointRecord& record) override { report_.AppendPointRecord(record); }
    void AppendSheetRecord(const SheetRecord& record) override { report_.AppendSheetRecord(record); }

private:
    ResultsReport& report_;
    bool begun_ = false;
};

} // namespace

bool IsSelected(const SeriesSelection& selection, SheetSeries series)
{
    return selection.selected[static_cast<std::size_t>(series)];
}

void Select(SeriesSelection& selection, SheetSeries series, bool selected)
{
    selection.selected[static_cast<std::size_t>(series)] = selected;
}

bool AnySelected(const SeriesSelection& selection)
{
    for (const bool selected : selection.selected)
        if (selected)
            return true;
    return false;
}

SeriesSelection SelectionOf(std::initializer_list<SheetSeries> series)
{
    SeriesSelection selection;
    for (const SheetSeries s : series)
        Select(selection, s);
    return selection;
}

SeriesSelection EverySeries()
{
    SeriesSelection selection;
    selection.selected.fill(true);
    return selection;
}

std::string BlockNameAt(double y, double x)
{
    const std::string_view name = Smo5BlockName(y, x);
    return name == OutsideTerritoryName ? std::string() : std::string(name);
}

bool RunComputeCommand(const InputPanel& panel, const SeriesSelection& series,
                       ResultsReport& report, ComputeFeedback& feedback,
                       const RegionalSeparators& separators)
{
    return RunComputeCommand(panel, series, report, feedback, separators, ComputeOptions{});
}

bool RunComputeCommand(const InputPanel& panel, const SeriesSelection& series,
                       ResultsReport& target, ComputeFeedback& feedback,
                       const RegionalSeparators& separators, const ComputeOptions& options)
{
    RunOfReport report(target);
    InputReading reading;
    if (options.leadingLines.empty()) {
        reading = ReadInputPoint(panel, report, feedback, separators);
    } else if (SjtskFieldsConvert(panel, separators)) {
        for (const ReportLine& line : options.leadingLines)
            report.AppendLine(line.text, line.colour);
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
    if (options.wgs84Echo && point.insideTerritory)
        AppendWgs84Echo(point.y, point.x, report, separators);
    const bool sjtskOutside = point.mode == InputMode::Sjtsk && !point.insideTerritory;

    // The nomenclature alone does not call for the header.
    bool header = false;
    for (const SeriesRow& row : SeriesTable)
        header = header || (row.callsForHeader && IsSelected(series, row.series));
    if (header && !sjtskOutside) {
        report.AppendLine("");
        report.AppendLine(ComputeHeader, ReportColour::Blue);
    }
    // The IMW sheets exist anywhere on the globe, so a geographic point
    // outside the territory still gets them; the others need the point's
    // S-JTSK Y, X, which only a point inside has.
    for (const SeriesRow& row : SeriesTable) {
        if (!IsSelected(series, row.series))
            continue;
        if (!(row.worldwide ? point.mode == InputMode::Geographic || point.insideTerritory : point.insideTerritory))
            continue;
        if (row.series == SheetSeries::Imw && options.s42Datum)
            AppendImwSectionOnPulkovo(point, report, separators);
        else
            row.appendSection(point, report, separators);
    }
    return true;
}

} // namespace kladomer
