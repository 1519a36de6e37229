// Speed of the computation: one whole compute command (echo and sections)
// and each direction of the projection.

#include <benchmark/benchmark.h>

#include "compute/compute.h"
#include "compute/transformedpoint.h"
#include "datum/datum.h"
#include "input/pastedpoint.h"
#include "report/numberformat.h"
#include "geodesy/angles.h"
#include "geodesy/krovak.h"

namespace {

using namespace kladomer;

// Runs the compute command from a filled panel into a report that only counts, then times smaller
// parts alone: reading WGS 84 text, the datum step, both projection functions and number
// formatting. RunCompute and RunWgs84Compute hold the two timed loops, and the thin BM_ functions
// choose the panel and the series. The separators below go into the commands and the formatting
// alike, so the decimal commas typed in the panels must agree with them. Where PROJ is involved,
// one untimed call comes before the loop.
const RegionalSeparators Czech{",", "\u00A0"};

// Drops both kinds of message, so a panel that stops converting would show only in the "lines"
// counter and the time.
struct SilentFeedback final : ComputeFeedback {
    void RangeMessage(std::string_view) override {}
    void ConversionFailed(std::string_view) override {}
};

/// Counts the lines and drops them, so that the benchmark measures the
/// command and not the growth of a container.
struct CountingReport final : ResultsReport {
    std::size_t lines = 0;
    std::size_t bytes = 0;
    void AppendLine(std::string_view text, ReportColour) override
    {
        ++lines;
        bytes += text.size();
    }
    // Called at the start of each timed run, so the counts left after the loop are those of the
    // last run, not a sum over the iterations.
    void Clear() override { lines = bytes = 0; }
};

// Leaves the mode at the default of InputPanel, which has to be the plane one for these two fields
// to be read.
InputPanel SjtskPanel()
{
    InputPanel panel;
    panel.yText = "743210,5";
    panel.xText = "1043210,75";
    return panel;
}

InputPanel GeographicPanel()
{
    InputPanel panel;
    panel.mode = InputMode::Geographic;
    panel.latDeg = "50";
    panel.latMin = "4";
    panel.latSec = "10";
    panel.lonDeg = "14";
    panel.lonMin = "26";
    panel.lonSec = "20";
    return panel;
}

void RunCompute(benchmark::State& state, const InputPanel& panel, const SeriesSelection& series)
{
    CountingReport report;
    SilentFeedback feedback;
    for (auto _ : state) {
        report.Clear();
        // The result and the byte count are both handed to DoNotOptimize, so the compiler cannot
        // discard the work behind them.
        benchmark::DoNotOptimize(RunComputeCommand(panel, series, report, feedback, Czech));
        benchmark::DoNotOptimize(report.bytes);
    }
    state.counters["lines"] = static_cast<double>(report.lines);
}

/// A WGS 84 run as the command line and the paste dialog make it: the text
/// read, transformed to the plane point, and the compute command with the
/// leading line.  The same point as GeographicPanel, in WGS 84.
void RunWgs84Compute(benchmark::State& state, const SeriesSelection& series)
{
    CountingReport report;
    SilentFeedback feedback;
    const std::string text = "50°4'10\"N 14°26'20\"E";
    datum::Wgs84ToSjtsk({50, 14}); // this thread's PROJ context, made once
    for (auto _ : state) {
        report.Clear();
        // The point is dereferenced without a test, so the text has to stay one that ReadWgs84Text
        // accepts.
        const PastedReading reading = ReadWgs84Text(text);
        TransformedInput input =
            PrepareWgs84Input({reading.point->wgs84.latitude, reading.point->wgs84.longitude}, Czech);
        // Built inside the loop because the leading lines are moved out of the input; the panel is
        // a separate member and is still whole for the command.
        ComputeOptions options{std::move(input.leadingLines), false};
        benchmark::DoNotOptimize(RunComputeCommand(input.panel, series, report, feedback, Czech, options));
        benchmark::DoNotOptimize(report.bytes);
    }
    state.counters["lines"] = static_cast<double>(report.lines);
}

void BM_ComputeEchoOnly(benchmark::State& state) { RunCompute(state, SjtskPanel(), {}); }
void BM_ComputeEchoOnlyGeographic(benchmark::State& state) { RunCompute(state, GeographicPanel(), {}); }
void BM_ComputeEchoOnlyWgs84(benchmark::State& state) { RunWgs84Compute(state, {}); }
void BM_ComputeAllSeriesWgs84(benchmark::State& state) { RunWgs84Compute(state, {true, true, true, true}); }
void BM_ReadWgs84Text(benchmark::State& state)
{
    const std::string text = "50°4'10\"N 14°26'20\"E";
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadWgs84Text(text));
}
void BM_PrepareWgs84Input(benchmark::State& state)
{
    datum::Wgs84ToSjtsk({50, 14});
    // The same point as the text above in decimal degrees: 4/60 + 10/3600 = 0.0694444 and 26/60 +
    // 20/3600 = 0.4388889. Parsing is thus left out of this figure.
    for (auto _ : state)
        benchmark::DoNotOptimize(PrepareWgs84Input({50.0694444, 14.4388889}, Czech));
}
void BM_Wgs84ToSjtsk(benchmark::State& state)
{
    datum::Wgs84ToSjtsk({50, 14});
    double latitude = 50.0694;
    for (auto _ : state) {
        benchmark::DoNotOptimize(datum::Wgs84ToSjtsk({latitude, 14.4389}));
        // Gives each call a new argument; even a million iterations move the point by only 0.001
        // degree, so the work stays comparable.
        latitude += 1e-9;
    }
}
void BM_ComputeAllSeriesSjtsk(benchmark::State& state)
{
    RunCompute(state, SjtskPanel(), {true, true, true, true});
}
void BM_ComputeAllSeriesGeographic(benchmark::State& state)
{
    RunCompute(state, GeographicPanel(), {true, true, true, true});
}

void BM_GeographicToSjtsk(benchmark::State& state)
{
    double latitude = 50.0833333;
    const double longitude = 32.0832598666667;
    for (auto _ : state) {
        // Makes the compiler assume the variable may have changed, so it can neither precompute
        // the call nor lift it out of the loop. The variable is non-const for this reason.
        benchmark::DoNotOptimize(latitude);
        benchmark::DoNotOptimize(GeographicToSjtsk(latitude, longitude));
    }
}

void BM_SjtskToGeographic(benchmark::State& state)
{
    double y = 743291.99;
    const double x = 1043498.20;
    for (auto _ : state) {
        benchmark::DoNotOptimize(y);
        benchmark::DoNotOptimize(SjtskToGeographic(y, x));
    }
}

// The renderings every report line is made of.
void BM_FormatFrameCoordinate(benchmark::State& state)
{
    // Seven whole digits against the six places of the mask, so the longer number is what gets
    // timed.
    double value = 1043210.75;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(FormatWithMask(value, "000 000.000", Czech));
    }
}

void BM_FormatSeconds(benchmark::State& state)
{
    // Six decimals against the five of the mask, so the last digit has to be dropped or rounded.
    double value = 17.265623;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(FormatWithMask(value, "0.00000", Czech));
    }
}

void BM_FormatGeneralCount(benchmark::State& state)
{
    double value = 207;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(FormatGeneral(value, Czech));
    }
}

// A function runs only if it is registered here.
BENCHMARK(BM_FormatFrameCoordinate);
BENCHMARK(BM_FormatSeconds);
BENCHMARK(BM_FormatGeneralCount);
BENCHMARK(BM_ComputeEchoOnly);
BENCHMARK(BM_ComputeAllSeriesSjtsk);
BENCHMARK(BM_ComputeAllSeriesGeographic);
BENCHMARK(BM_ComputeEchoOnlyGeographic);
BENCHMARK(BM_ComputeEchoOnlyWgs84);
BENCHMARK(BM_ComputeAllSeriesWgs84);
BENCHMARK(BM_Wgs84ToSjtsk);
BENCHMARK(BM_ReadWgs84Text);
BENCHMARK(BM_PrepareWgs84Input);
BENCHMARK(BM_GeographicToSjtsk);
BENCHMARK(BM_SjtskToGeographic);

} // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
