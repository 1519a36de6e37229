// Cost of the sheet geometry per point, all four series, one thread, side
// by side: every frame made anew with 17-digit coordinates, and the frames
// as the GeoJSON has them (rings kept per thread) with 7 decimal places.  Two
// batches: neighbouring points (a district, sharing their larger sheets)
// and points spread over the whole territory.
//
//   build-test/bench/geometry_bench

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "compute/compute.h"
#include "export/framering.h"
#include "export/jsonwriter.h"
#include "export/sheetexport.h"
#include "export/sheetrings.h"

namespace {

using namespace kladomer;

struct SilentFeedback final : ComputeFeedback {
    void RangeMessage(std::string_view) override {}
    void ConversionFailed(std::string_view) override {}
};

/// The records of runs, without their lines.
struct Records final : ResultsReport {
    sheetexport::PointResult result;
    void AppendLine(std::string_view, ReportColour) override {}
    void Clear() override {}
    void AppendPointRecord(const PointRecord& p) override { result.point = p; }
    void AppendSheetRecord(const SheetRecord& s) override { result.sheets.push_back(s); }
};

/// S-JTSK points: within `spread` metres of a point in Prague, or anywhere
/// in the territory's middle band.
std::vector<sheetexport::PointResult> Points(bool neighbouring)
{
    std::mt19937 random(42);
    std::vector<sheetexport::PointResult> results;
    // Enough points that the small sheets of one are not met again.
    for (int i = 0; i < 4000; ++i) {
        double y, x;
        if (neighbouring) {
            y = std::uniform_real_distribution<double>(735000, 750000)(random);
            x = std::uniform_real_distribution<double>(1035000, 1050000)(random);
        } else {
            y = std::uniform_real_distribution<double>(450000, 880000)(random);
            x = std::uniform_real_distribution<double>(1000000, 1200000)(random);
        }
        InputPanel panel;
        panel.yText = std::to_string(y);
        panel.xText = std::to_string(x);
        Records records;
        SilentFeedback feedback;
        RunComputeCommand(panel, {true, true, true, true}, records, feedback, {".", ","});
        records.result.line = i + 1;
        records.result.input = "sjtsk " + panel.yText + " " + panel.xText;
        results.push_back(std::move(records.result));
    }
    return results;
}

/// The geometry without the cache: every frame anew, each coordinate in its
/// shortest 17-digit form.
void Before(const sheetexport::PointResult& result, std::string& out)
{
    for (const SheetRecord& sheet : result.sheets) {
        std::optional<sheetexport::Ring> ring;
        if (sheet.planeFrame)
            ring = sheetexport::MakeRing(*sheet.planeFrame, sheetexport::RingCrs::Wgs84);
        else if (sheet.geographicFrame)
            ring = sheetexport::MakeRing(*sheet.geographicFrame, sheetexport::RingCrs::Wgs84);
        if (!ring)
            continue;
        for (const sheetexport::RingVertex& v : *ring) {
            sheetexport::AppendShortest(out, v.x);
            out += ',';
            sheetexport::AppendShortest(out, v.y);
        }
    }
}

/// The geometry as it is made now, without the kept text of the GeoJSON:
/// rings through the cache, 7 decimals.
void After(const sheetexport::PointResult& result, std::string& out)
{
    for (const SheetRecord& sheet : result.sheets) {
        const auto ring = sheetexport::SheetRing(sheet, sheetexport::RingCrs::Wgs84);
        if (!ring)
            continue;
        for (const sheetexport::RingVertex& v : *ring) {
            sheetexport::AppendFixed(out, v.x, 7);
            out += ',';
            sheetexport::AppendFixed(out, v.y, 7);
        }
    }
}

template <void (*Geometry)(const sheetexport::PointResult&, std::string&)>
void BM_GeometryPerPoint(benchmark::State& state)
{
    const auto points = Points(state.range(0) != 0);
    std::size_t i = 0, bytes = 0;
    std::string out;
    for (auto _ : state) {
        out.clear();
        Geometry(points[i++ % points.size()], out);
        bytes += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes/point"] = benchmark::Counter(static_cast<double>(bytes) / state.iterations());
}

/// The whole GeoJSON features of a point as written now (the kept text of
/// shared rings included).
void BM_WholeGeoJsonPerPoint(benchmark::State& state)
{
    const auto points = Points(state.range(0) != 0);
    std::size_t i = 0;
    std::string out;
    for (auto _ : state) {
        out.clear();
        sheetexport::AppendGeoJsonFeatures(points[i++ % points.size()], out);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_Epsg5514RingsPerPoint(benchmark::State& state)
{
    const auto points = Points(state.range(0) != 0);
    std::size_t i = 0, vertices = 0;
    for (auto _ : state) {
        for (const SheetRecord& sheet : points[i++ % points.size()].sheets)
            if (const auto ring = sheetexport::SheetRing(sheet, sheetexport::RingCrs::Epsg5514))
                vertices += ring->size();
    }
    benchmark::DoNotOptimize(vertices);
}

} // namespace

// Argument 1: neighbouring points, 0: spread over the territory.
BENCHMARK(BM_GeometryPerPoint<Before>)->Name("GeometryPerPoint/before")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GeometryPerPoint<After>)->Name("GeometryPerPoint/after")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeGeoJsonPerPoint)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Epsg5514RingsPerPoint)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
