#pragma once
// The compute command: read the point, echo it, then let each selected map
// series write its section.  It never clears the report.

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "report/numberformat.h"
#include "report/records.h"
#include "report/report.h"
#include "input/readinput.h"

namespace kladomer {

/// The map series a run writes sections for: a set of SheetSeries, held
/// as one flag per series indexed by it.
struct SeriesSelection {
    std::array<bool, SheetSeriesCount> selected{};
    friend bool operator==(const SeriesSelection&, const SeriesSelection&) = default;
};

/// Whether `series` is selected; selects or drops it.
bool IsSelected(const SeriesSelection& selection, SheetSeries series);
void Select(SeriesSelection& selection, SheetSeries series, bool selected = true);
/// Whether any series is selected.
bool AnySelected(const SeriesSelection& selection);
/// The selection of the given series; of every series.
SeriesSelection SelectionOf(std::initializer_list<SheetSeries> series);
SeriesSelection EverySeries();

/// Feedback of a whole run: the range messages of the input step and the
/// failed conversion.
class ComputeFeedback : public InputFeedback {
public:
    /// `message` is the conversion message; the front ends show it after
    /// ConversionErrorPrefix.
    virtual void ConversionFailed(std::string_view message) = 0;
};

inline constexpr std::string_view ComputeHeader = "Klad mapových listů pro:";

/// What a run writes beside the sheets of its point.
struct ComputeOptions {
    /// Lines before the echo: what the point was given as (WGS 84,
    /// EPSG:5514) and how it became the panel's Y, X.
    std::vector<ReportLine> leadingLines;
    /// Adds the WGS 84 coordinates, transformed back from the point's Y, X,
    /// to the echo (not for a point outside the territory, which has none).
    bool wgs84Echo = false;
    /// The IMW/Gauss/S-42 section on Pulkovo 1942(83), the datum of real
    /// S-42 maps: the point goes there through PROJ (EPSG:5239, then
    /// EPSG:15998 inverse) and a line after the heading says so.
    bool s42Datum = false;
};

/// Place name of the SMO-5 block holding the S-JTSK point Y, X (metres),
/// which the Czech overview map writes under its marker; empty where the
/// block has no name (outside the territory).
std::string BlockNameAt(double y, double x);

/// One run of the compute command.  Returns false when a field failed to
/// convert (then nothing was appended and ConversionFailed was called);
/// otherwise the report was told BeginRun before the run's first line.
bool RunComputeCommand(const InputPanel& panel, const SeriesSelection& series,
                       ResultsReport& report, ComputeFeedback& feedback,
                       const RegionalSeparators& separators);
bool RunComputeCommand(const InputPanel& panel, const SeriesSelection& series,
                       ResultsReport& report, ComputeFeedback& feedback,
                       const RegionalSeparators& separators, const ComputeOptions& options);

} // namespace kladomer
