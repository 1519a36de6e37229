// `kladomer-cli --zmvm --scale=500 --format=tsv area sjtsk …` over the whole
// accepted window: every 1:500 sheet of the large-scale maps of the country
// (about 1.3 million) as tab-separated text, on one thread.  Reports the
// cost per sheet and the peak resident memory before and after the run, to
// show that memory does not grow with the sheets.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <streambuf>

#include "cli/cli.h"

namespace {

// Counts what is written and keeps nothing.
class CountingBuffer final : public std::streambuf {
public:
    std::size_t bytes = 0, lines = 0;

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        bytes += static_cast<std::size_t>(n);
        lines += static_cast<std::size_t>(std::count(s, s + n, '\n'));
        return n;
    }
    int_type overflow(int_type c) override
    {
        if (c != traits_type::eof()) {
            ++bytes;
            lines += c == '\n';
        }
        return c;
    }
};

long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void AreaOfEveryLargeScale500Sheet(benchmark::State& state)
{
    const std::vector<std::string> args = {"--zmvm", "--scale=500", "--format=tsv", "area", "sjtsk",
                                           "10000",  "900000",      "950000",       "1400000"};
    const long before = PeakKilobytes();
    std::size_t sheets = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CountingBuffer buffer;
        std::ostream out(&buffer);
        std::istringstream in;
        std::ostringstream err;
        const int status = kladomer::cli::Run(args, in, out, err, {{".", ","}, false});
        if (status != 0)
            state.SkipWithError(err.str().c_str());
        sheets = buffer.lines - 1; // the header
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["sheets"] = static_cast<double>(sheets);
    state.counters["ns_per_sheet"] = seconds * 1e9 / (static_cast<double>(sheets) * static_cast<double>(state.iterations()));
    state.counters["peak_kB_before"] = static_cast<double>(before);
    state.counters["peak_kB_after"] = static_cast<double>(PeakKilobytes());
}
BENCHMARK(AreaOfEveryLargeScale500Sheet)->Unit(benchmark::kMillisecond)->Iterations(3);

// `area --polygon` over a comb of 100 000 teeth (400 003 vertices), 40 km
// wide and 20 km tall, at 1:200: every tooth runs through a column of
// sheets, so a walk that cut every cell out of the whole polygon would
// cost the vertices times the cells.  Reports the cost per vertex.
void AreaOfAComb(benchmark::State& state)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "kladomer_area_bench_comb.geojson";
    {
        std::ofstream file(path);
        file.precision(10);
        const int teeth = 100000;
        const double e0 = -780000, width = 40000, n0 = -1080000, base = 100, length = 20000, pitch = width / teeth;
        file << R"({"type":"Polygon","crs":{"type":"name","properties":{"name":"EPSG:5514"}},"coordinates":[[)";
        file << '[' << e0 << ',' << n0 << ']';
        for (int i = 0; i < teeth; ++i) {
            const double e = e0 + i * pitch;
            file << ",[" << e << ',' << n0 + base << "],[" << e << ',' << n0 + base + length << "],["
                 << e + pitch / 2 << ',' << n0 + base + length << "],["
                 << (i + 1 == teeth ? e0 + width : e + pitch / 2) << ',' << n0 + base << ']';
        }
        file << ",[" << e0 + width << ',' << n0 << "],[" << e0 << ',' << n0 << "]]]}";
    }
    const std::vector<std::string> args = {"--zmvm", "--scale=200", "--format=tsv", "area",
                                           "--polygon=" + path.string()};
    std::size_t sheets = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CountingBuffer buffer;
        std::ostream out(&buffer);
        std::istringstream in;
        std::ostringstream err;
        const int status = kladomer::cli::Run(args, in, out, err, {{".", ","}, false});
        if (status != 0)
            state.SkipWithError(err.str().c_str());
        sheets = buffer.lines - 1;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::filesystem::remove(path);
    state.counters["sheets"] = static_cast<double>(sheets);
    state.counters["ns_per_vertex"] = seconds * 1e9 / (400003.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(AreaOfAComb)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
