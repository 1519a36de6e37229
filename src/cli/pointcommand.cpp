#include "cli/pointcommand.h"

#include <optional>
#include <string_view>

#include "cli/output.h"
#include "compute/compute.h"
#include "compute/transformedpoint.h"
#include "export/sheetexport.h"
#include "input/pastedpoint.h"
#include "input/readinput.h"

namespace kladomer::cli {
namespace {

/// Range messages and the conversion failure, for standard error, one per
/// line, prefixed with the batch line number when there is one.  Kept as
/// plain text: a stream made for every line of a batch would cost more than
/// the echo of its point.
class TextFeedback final : public ComputeFeedback {
public:
    TextFeedback(std::string& err, std::string prefix) : err_(err), prefix_(std::move(prefix)) {}
    void RangeMessage(std::string_view text) override { Line({}, text); }
    void ConversionFailed(std::string_view message) override { Line(ConversionErrorPrefix, message); }
    /// One line of `lead` and `text` after the prefix.
    void Line(std::string_view lead, std::string_view text)
    {
        err_ += prefix_;
        err_ += lead;
        err_ += text;
        err_ += '\n';
    }

private:
    std::string& err_;
    std::string prefix_;
};

/// The point as the compute command takes it: the input panel's fields,
/// with what a point given in another system brings along.
struct PanelPoint {
    InputPanel panel;
    ComputeOptions options;
    std::optional<datum::Wgs84Point> wgs84Input; ///< the WGS 84 point given
};

// A point given in WGS 84 or EPSG:5514, taken to the S-JTSK fields of the
// panel; the message when it cannot be.
std::optional<PanelPoint> TransformedPoint(const OtherSystemPoint& other, const RegionalSeparators& separators,
                                           std::string& error)
{
    TransformedInput input;
    if (other.wgs84) {
        const PastedReading reading = ReadWgs84Text(other.text);
        if (!reading.point) {
            error = reading.error;
            return std::nullopt;
        }
        input = PrepareWgs84Input({reading.point->wgs84.latitude, reading.point->wgs84.longitude}, separators);
    } else {
        // GIS programs print EPSG:5514 with a full stop under any locale:
        // either decimal mark is taken.
        input = PrepareEpsg5514Input(WithEitherDecimalMark(other.easting, separators),
                                     WithEitherDecimalMark(other.northing, separators), separators);
        if (!input.ok) {
            error = std::string(ConversionErrorPrefix) + input.error;
            return std::nullopt;
        }
    }
    if (!input.ok) {
        error = input.error;
        return std::nullopt;
    }
    PanelPoint point;
    point.panel = input.panel;
    point.options.leadingLines = std::move(input.leadingLines);
    point.wgs84Input = input.wgs84;
    return point;
}

// The panel of the request's point, its own or taken from another system.
std::optional<PanelPoint> PointOf(const Request& request, const RegionalSeparators& separators, std::string& error)
{
    std::optional<PanelPoint> point;
    if (request.other) {
        point = TransformedPoint(*request.other, separators, error);
        if (!point)
            return std::nullopt;
    } else {
        point = PanelPoint{*request.panel, {}, std::nullopt};
        // --ferro is for a typed geographic point; a transformed point
        // comes with its own meridian.
        point->panel.ferro = request.ferro;
    }
    point->options.wgs84Echo = request.wgs84Echo;
    point->options.s42Datum = request.s42Datum;
    // The points of a GIS file come with full stops, so that their input
    // field is the same under every locale.
    if (request.pointId && point->panel.mode == InputMode::Sjtsk) {
        point->panel.yText = WithEitherDecimalMark(point->panel.yText, separators);
        point->panel.xText = WithEitherDecimalMark(point->panel.xText, separators);
    }
    return point;
}

} // namespace

LineOutput RunPointCommand(const Request& request, long number, std::string prefix,
                           const Environment& environment, const sheetexport::SheetWriter& writer)
{
    std::string error;
    if (writer.NeedsWgs84())
        error = sheetexport::Wgs84Unavailable();
    const std::optional<PanelPoint> point = error.empty() ? PointOf(request, environment.separators, error)
                                                          : std::nullopt;
    if (!point)
        return LineOutput{{}, prefix + error + '\n', true};

    RunCollector report(writer, environment.separators);
    report.SetWgs84Input(point->wgs84Input);
    LineOutput output;
    TextFeedback feedback(output.err, std::move(prefix));
    if (RunComputeCommand(point->panel, request.series, report, feedback, environment.separators, point->options)) {
        // The report says so in red on screen; the formats for programs
        // carry it in a field, and say it on standard error too, so that a
        // point with no sheets does not pass unnoticed.
        if (!writer.TakesReportLines() && report.PointOutside())
            feedback.Line({}, OutsideTerritoryLine);
        output.out = report.TakeOutput(number, request.input, request.pointId);
    } else
        output.failed = true;
    return output;
}

} // namespace kladomer::cli
