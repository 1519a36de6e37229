// Speed of the IMW section alone: the heading and eleven scale lines for a
// point of the Czech territory and for a southern-western point.

#include <benchmark/benchmark.h>

#include "geodesy/angles.h"
#include "series/imw/imw.h"

namespace {

using namespace kladomer;

const RegionalSeparators Czech{",", "\u00A0"};

// Counts the lines and drops them, so that only the section is measured.
struct CountingReport final : ResultsReport {
    std::size_t bytes = 0;
    void AppendLine(std::string_view text, ReportColour) override { bytes += text.size(); }
    void Clear() override { bytes = 0; }
};

InputPoint Point(double latitude, double longitudeGreenwich, bool south)
{
    InputPoint p;
    p.mode = InputMode::Geographic;
    p.latitude = south ? -latitude : latitude;
    p.longitude = longitudeGreenwich;
    return p;
}

void BM_ImwSection(benchmark::State& state, InputPoint point)
{
    CountingReport report;
    for (auto _ : state) {
        AppendImwSection(point, report, Czech);
        benchmark::DoNotOptimize(report.bytes);
    }
}

BENCHMARK_CAPTURE(BM_ImwSection, prague, Point(DmsToDegrees(50, 4, 10), DmsToDegrees(14, 26, 20), false));
BENCHMARK_CAPTURE(BM_ImwSection, santiago, Point(DmsToDegrees(33, 13, 20), -DmsToDegrees(70, 41, 10), true));

} // namespace

BENCHMARK_MAIN();
