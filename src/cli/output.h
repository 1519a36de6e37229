#pragma once
// The output of the command line: the writer of the asked format, and the
// report of one compute run that hands it the run's lines or records.

#include <memory>
#include <string>
#include <string_view>

#include "cli/options.h"
#include "export/sheetwriter.h"
#include "report/report.h"

namespace kladomer::cli {

/// The writer of standard output's format.
/// `withPointId`: the points are read from a GIS file and carry its
/// identifying field.
std::unique_ptr<sheetexport::SheetWriter> MakeWriter(OutputFormat format, bool colour, bool withPointId);

/// The report of one compute run: its lines or its records, as the writer
/// takes them.
class RunCollector final : public ResultsReport {
public:
    /// `separators`: the locale's, which the report lines keep and the
    /// records lose (UseFullStops).
    RunCollector(const sheetexport::SheetWriter& writer, const RegionalSeparators& separators)
        : writer_(writer), separators_(separators)
    {
        if (writer_.TakesReportLines())
            text_.reserve(512); // a point's echo, or a few sheets, in one allocation
        else
            result_.sheets.reserve(32); // the sheets of a point of --all, without moving them
    }

    void AppendLine(std::string_view text, ReportColour colour) override;
    void Clear() override {}
    void AppendPointRecord(const PointRecord& point) override;
    void AppendSheetRecord(const SheetRecord& sheet) override;

    /// The WGS 84 point the run was given, written as the point's position.
    void SetWgs84Input(std::optional<datum::Wgs84Point> point) { result_.wgs84Input = point; }

    /// The run's point lies outside the territory (the report's red line
    /// was given), as a writer of records holds it.
    bool PointOutside() const { return result_.point.outsideTerritory; }

    /// The output of the run in the writer's format, for input line `line`
    /// typed as `input`.  Consumes the collected lines and records.
    std::string TakeOutput(long line, std::string input, std::optional<std::string> pointId = std::nullopt);

private:
    const sheetexport::SheetWriter& writer_;
    RegionalSeparators separators_;
    std::string text_;
    sheetexport::PointResult result_;
};

} // namespace kladomer::cli
