// `kladomer-cli --zmvm --scale=500 --format=tsv area sjtsk …` over the whole
// accepted window: every 1:500 sheet of the large-scale maps of the country
// (about 1.3 million) as tab-separated text, on one thread.  Reports the
// cost per sheet and the peak resident memory before and after the run, to
// show that memory does not grow with the sheets.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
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

} // namespace

BENCHMARK_MAIN();
