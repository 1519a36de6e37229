/*
 * Gives each run format its text: the append functions only add to the caller's string, while
 * Begin, Next and End supply what surrounds the runs. The record formats pass their work on to the
 * export functions, and only the report colouring is done here. GeoJSON alone keeps an object
 * between calls, for Next.
 */
#include "export/sheetwriter.h"

namespace kladomer::sheetexport {

void ReportWriter::AppendLine(std::string_view text, ReportColour colour, std::string& out) const
{
    // Stays null when colour is off or the line is Black, so such a line carries no escape
    // sequence at all.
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
        out += start;
        out += text;
        // The reset comes before the newline, so every coloured line is complete in itself and
        // joined outputs do not bleed colour.
        out += "\x1b[0m\n";
    } else {
        out += text;
        out += '\n';
    }
}

void TsvWriter::AppendRun(const PointResult& result, std::string& out) const { AppendTsv(result, out); }

std::string TsvWriter::Begin() { return TsvHeader(withPointId_); }

void JsonLinesWriter::AppendRun(const PointResult& result, std::string& out) const
{
    AppendJsonLine(result, out);
}

void JsonLinesWriter::AppendSheets(const PointResult& result, std::string& out) const
{
    AppendJsonSheetLines(result, out);
}

void GeoJsonWriter::AppendRun(const PointResult& result, std::string& out) const
{
    AppendGeoJsonFeatures(result, out);
}

void GeoJsonWriter::AppendSheets(const PointResult& result, std::string& out) const
{
    AppendGeoJsonSheetFeatures(result, out);
}

std::string GeoJsonWriter::Begin() { return std::string(GeoJsonCollection::Begin()); }

std::string_view GeoJsonWriter::Next(std::string_view output) { return collection_.Next(output); }

std::string GeoJsonWriter::End() { return std::string(GeoJsonCollection::End()); }

} // namespace kladomer::sheetexport
