/*
 * Makes the writer of an output format and gathers one compute run for it. RunCollector asks the
 * writer whether it takes report lines: then the lines gather as text, otherwise the point and
 * sheets gather as records. TakeOutput hands the run over and empties the collector.
 */
#include "cli/output.h"

#include <utility>

namespace kladomer::cli {

std::unique_ptr<sheetexport::SheetWriter> MakeWriter(OutputFormat format, bool colour, bool withPointId)
{
    switch (format) {
    case OutputFormat::Report: return std::make_unique<sheetexport::ReportWriter>(colour);
    case OutputFormat::Tsv: return std::make_unique<sheetexport::TsvWriter>(withPointId);
    case OutputFormat::Json: return std::make_unique<sheetexport::JsonLinesWriter>();
    case OutputFormat::GeoJson: return std::make_unique<sheetexport::GeoJsonWriter>();
    }
    return nullptr;
}

void RunCollector::AppendLine(std::string_view text, ReportColour colour)
{
    if (writer_.TakesReportLines())
        writer_.AppendLine(text, colour, text_);
}

void RunCollector::AppendPointRecord(const PointRecord& point)
{
    if (!writer_.TakesReportLines())
        result_.point = point;
}

void RunCollector::AppendSheetRecord(const SheetRecord& sheet)
{
    if (!writer_.TakesReportLines()) {
        result_.sheets.push_back(sheet);
        // Works on the stored copy, so the caller's record keeps its separators.
        sheetexport::UseFullStops(result_.sheets.back(), separators_);
    }
}

std::string RunCollector::TakeOutput(long line, std::string input, std::optional<std::string> pointId)
{
    std::string out;
    if (writer_.TakesReportLines()) {
        out = std::move(text_);
    } else {
        result_.line = line;
        result_.input = std::move(input);
        result_.pointId = std::move(pointId);
        writer_.AppendRun(result_, out);
    }
    text_.clear();
    // Drops the WGS 84 input too: a further run needs SetWgs84Input again.
    result_ = {};
    return out;
}

} // namespace kladomer::cli
