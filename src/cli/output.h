#pragma once
// The output formats of the command line: the report lines (the default),
// or the sheet records as tab-separated text, JSON Lines or GeoJSON.

#include <optional>
#include <string>
#include <string_view>

#include "export/sheetexport.h"
#include "report/report.h"

namespace kladomer::cli {

enum class OutputFormat { Report, Tsv, Json, GeoJson };

/// "report", "tsv", "json" or "geojson"; none for any other word.
std::optional<OutputFormat> ParseOutputFormat(std::string_view word);

/// The report of one compute run: its lines as the output text (coloured when
/// asked) in the report format, its records in the others.
class RunCollector final : public ResultsReport {
public:
    /// `sheetsOnly`: a run without a point (the `sheet` and `area`
    /// commands), whose JSON and GeoJSON hold the sheets alone.
    RunCollector(OutputFormat format, bool colour, bool sheetsOnly = false)
        : format_(format), colour_(colour), sheetsOnly_(sheetsOnly) {}

    void AppendLine(std::string_view text, ReportColour colour) override;
    void Clear() override {}
    void AppendPointRecord(const PointRecord& point) override;
    void AppendSheetRecord(const SheetRecord& sheet) override;

    /// The output of the run, in its format, for input line `line` typed as
    /// `input`.  Consumes the collected lines and records.
    std::string TakeOutput(long line, std::string input);

private:
    OutputFormat format_;
    bool colour_;
    bool sheetsOnly_;
    std::string text_;
    sheetexport::PointResult result_;
};

/// Writes the outputs of runs one after another, with what the format puts
/// before the first and after the last (the header of the tab-separated
/// text, the frame of the FeatureCollection).
class FormatWriter {
public:
    explicit FormatWriter(OutputFormat format) : format_(format) {}
    std::string Begin() const;
    /// The text to write for the output of one run or more (valid until the
    /// output itself goes).
    std::string_view Next(std::string_view output);
    std::string End() const;

private:
    OutputFormat format_;
    sheetexport::GeoJsonCollection collection_;
};

} // namespace kladomer::cli
