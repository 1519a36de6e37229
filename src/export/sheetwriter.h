#pragma once
// The formats that compute runs are written in, one class each, behind one
// interface: the report lines, tab-separated text, JSON Lines and one
// GeoJSON FeatureCollection; a GIS file through GDAL is another.
//
// A run is turned into its output on whatever thread computed it
// (AppendLine, AppendRun: const, no shared state), and the outputs are then
// handed in input order to Next on one thread.  The outputs of several runs
// may come joined, one after the other, so a format's output of several runs
// must be the plain sequence of the outputs of each.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "export/sheetexport.h"
#include "report/report.h"

namespace kladomer::sheetexport {

class SheetWriter {
public:
    virtual ~SheetWriter() = default;

    /// Whether runs hand over their report lines (AppendLine) rather than
    /// their records (AppendRun).
    virtual bool TakesReportLines() const { return false; }
    /// Whether the format holds WGS 84 positions, so that a run fails when
    /// PROJ cannot give them (Wgs84Unavailable) rather than writing nulls.
    virtual bool NeedsWgs84() const { return false; }
    /// Appends the output of one report line to `out`.
    virtual void AppendLine(std::string_view /*text*/, ReportColour /*colour*/, std::string& /*out*/) const {}
    /// Appends the output of the records of one run to `out`.
    virtual void AppendRun(const PointResult& /*result*/, std::string& /*out*/) const {}
    /// Appends the sheet records alone, of a run that has no point (a sheet
    /// found by its designation, the sheets of an area); for the formats
    /// without a point of their own the same as AppendRun.
    virtual void AppendSheets(const PointResult& result, std::string& out) const { AppendRun(result, out); }

    /// The text before the first run.
    virtual std::string Begin() { return {}; }
    /// The text to write for the output of one run or more (valid until the
    /// output itself goes, or the next call).
    virtual std::string_view Next(std::string_view output) { return output; }
    /// The text after the last run.
    virtual std::string End() { return {}; }
    /// For a writer with a destination of its own (a GIS file): closes it
    /// and gives a message when it could not be written.
    virtual std::optional<std::string> Finish() { return std::nullopt; }
    /// Whether such a destination has failed already (a write that failed):
    /// the run stops at once, and Finish says why.
    virtual bool Failed() const { return false; }
};

/// The report lines, coloured with terminal escape sequences when asked.
class ReportWriter final : public SheetWriter {
public:
    explicit ReportWriter(bool colour) : colour_(colour) {}
    bool TakesReportLines() const override { return true; }
    void AppendLine(std::string_view text, ReportColour colour, std::string& out) const override;

private:
    bool colour_;
};

/// A header line, then one tab-separated line per sheet.
class TsvWriter final : public SheetWriter {
public:
    /// `withPointId`: the column of the points' identifying field.
    explicit TsvWriter(bool withPointId = false) : withPointId_(withPointId) {}
    void AppendRun(const PointResult& result, std::string& out) const override;
    std::string Begin() override;

private:
    bool withPointId_;
};

/// One JSON object per run (per sheet for a run without a point).
class JsonLinesWriter final : public SheetWriter {
public:
    bool NeedsWgs84() const override { return true; }
    void AppendRun(const PointResult& result, std::string& out) const override;
    void AppendSheets(const PointResult& result, std::string& out) const override;
};

/// One FeatureCollection of the sheets and points of every run, in WGS 84.
class GeoJsonWriter final : public SheetWriter {
public:
    bool NeedsWgs84() const override { return true; }
    void AppendRun(const PointResult& result, std::string& out) const override;
    void AppendSheets(const PointResult& result, std::string& out) const override;
    std::string Begin() override;
    std::string_view Next(std::string_view output) override;
    std::string End() override;

private:
    GeoJsonCollection collection_;
};

} // namespace kladomer::sheetexport
