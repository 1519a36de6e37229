#pragma once
// The results report: the one place every result of the program goes to.
// Writers only append whole lines, each in one colour; the rich-text control
// of the window, the command line and the tests all implement this interface.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/records.h"

namespace kladomer {

/// The four colours of report lines.
/// Black: data lines and empty lines; Blue: echo headings and the header
/// "Klad mapových listů pro:"; Green: series headings; Red: the
/// out-of-territory message.
enum class ReportColour { Black, Blue, Green, Red };

struct Rgb {
    std::uint8_t r, g, b;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

/// RGB value of a report colour: black 0,0,0; blue 0,0,255; green 0,128,0;
/// red 204,0,0.  On the report's white paper each reads at a contrast of at
/// least 4.5 : 1 (black 21, blue 8.6, red 5.9, green 5.1); a pure red
/// 255,0,0 would read at only 4.0 : 1.
constexpr Rgb ColourRgb(ReportColour colour)
{
    switch (colour) {
    case ReportColour::Blue: return {0, 0, 255};
    case ReportColour::Green: return {0, 128, 0};
    case ReportColour::Red: return {204, 0, 0};
    case ReportColour::Black: break;
    }
    return {0, 0, 0};
}

/// Where report lines go.  Text is UTF-8, may hold tabs, never a line break.
class ResultsReport {
public:
    virtual ~ResultsReport() = default;
    /// Appends `text` as a new last line in `colour`; the following line is
    /// black again unless it names its own colour.  An empty text appends an
    /// empty line.
    virtual void AppendLine(std::string_view text, ReportColour colour = ReportColour::Black) = 0;
    /// Removes every line.
    virtual void Clear() = 0;

    /// The echo of the point as data, handed over by the input step beside
    /// its lines.  A report that keeps only lines ignores it.
    virtual void AppendPointRecord(const PointRecord&) {}
    /// The sheet of a scale line as data, handed over just after its line.
    virtual void AppendSheetRecord(const SheetRecord&) {}
    /// The next line appended is the first of a run of the compute command
    /// (a printout keeps the lines of one run together).  Said only by a run
    /// that appends lines, just before its first.
    virtual void BeginRun() {}
};

struct ReportLine {
    std::string text;
    ReportColour colour = ReportColour::Black;
    friend bool operator==(const ReportLine&, const ReportLine&) = default;
};

/// The report as a plain list of coloured lines (command line, tests,
/// benchmarks).
class ReportLines final : public ResultsReport {
public:
    void AppendLine(std::string_view text, ReportColour colour = ReportColour::Black) override
    {
        lines_.push_back(ReportLine{std::string(text), colour});
    }
    void Clear() override { lines_.clear(); }

    const std::vector<ReportLine>& lines() const { return lines_; }
    /// The texts alone, in order.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        out.reserve(lines_.size());
        for (const auto& line : lines_)
            out.push_back(line.text);
        return out;
    }

private:
    std::vector<ReportLine> lines_;
};

/// The report as lines and records side by side (command line, tests).
class ReportLinesAndRecords final : public ResultsReport {
public:
    void AppendLine(std::string_view text, ReportColour colour = ReportColour::Black) override
    {
        lines_.push_back(ReportLine{std::string(text), colour});
    }
    void Clear() override
    {
        lines_.clear();
        point_.reset();
        sheets_.clear();
    }
    void AppendPointRecord(const PointRecord& point) override { point_ = point; }
    void AppendSheetRecord(const SheetRecord& sheet) override { sheets_.push_back(sheet); }

    const std::vector<ReportLine>& lines() const { return lines_; }
    const std::optional<PointRecord>& point() const { return point_; }
    const std::vector<SheetRecord>& sheets() const { return sheets_; }

private:
    std::vector<ReportLine> lines_;
    std::optional<PointRecord> point_;
    std::vector<SheetRecord> sheets_;
};

} // namespace kladomer
