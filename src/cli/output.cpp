#include "cli/output.h"

#include <utility>

namespace kladomer::cli {

std::optional<OutputFormat> ParseOutputFormat(std::string_view word)
{
    if (word == "report")
        return OutputFormat::Report;
    if (word == "tsv")
        return OutputFormat::Tsv;
    if (word == "json")
        return OutputFormat::Json;
    if (word == "geojson")
        return OutputFormat::GeoJson;
    return std::nullopt;
}

void RunCollector::AppendLine(std::string_view text, ReportColour colour)
{
    if (format_ != OutputFormat::Report)
        return;
    const char* start = nullptr;
    if (colour_) {
        switch (colour) {
        case ReportColour::Blue: start = "\x1b[34m"; break;
        case ReportColour::Green: start = "\x1b[32m"; break;
        case ReportColour::Red: start = "\x1b[31m"; break;
        case ReportColour::Black: break;
        }
    }
    if (start) {
        text_ += start;
        text_ += text;
        text_ += "\x1b[0m\n";
    } else {
        text_ += text;
        text_ += '\n';
    }
}

void RunCollector::AppendPointRecord(const PointRecord& point)
{
    if (format_ != OutputFormat::Report)
        result_.point = point;
}

void RunCollector::AppendSheetRecord(const SheetRecord& sheet)
{
    if (format_ != OutputFormat::Report)
        result_.sheets.push_back(sheet);
}

std::string RunCollector::TakeOutput(long line, std::string input)
{
    result_.line = line;
    result_.input = std::move(input);
    std::string out;
    switch (format_) {
    case OutputFormat::Report: out = std::move(text_); break;
    case OutputFormat::Tsv: sheetexport::AppendTsv(result_, out); break;
    case OutputFormat::Json:
        if (sheetsOnly_)
            sheetexport::AppendJsonSheetLines(result_, out);
        else
            sheetexport::AppendJsonLine(result_, out);
        break;
    case OutputFormat::GeoJson:
        if (sheetsOnly_)
            sheetexport::AppendGeoJsonSheetFeatures(result_, out);
        else
            sheetexport::AppendGeoJsonFeatures(result_, out);
        break;
    }
    text_.clear();
    result_ = {};
    return out;
}

std::string FormatWriter::Begin() const
{
    if (format_ == OutputFormat::Tsv)
        return sheetexport::TsvHeader();
    if (format_ == OutputFormat::GeoJson)
        return std::string(sheetexport::GeoJsonCollection::Begin());
    return {};
}

std::string_view FormatWriter::Next(std::string_view output)
{
    if (format_ == OutputFormat::GeoJson)
        return collection_.Next(output);
    return output;
}

std::string FormatWriter::End() const
{
    if (format_ == OutputFormat::GeoJson)
        return std::string(sheetexport::GeoJsonCollection::End());
    return {};
}

} // namespace kladomer::cli
