// libFuzzer target: kladomer-cli --batch over fuzzed standard input, with
// string streams.  The first byte chooses colour, the separators, all
// series and the number of threads.  Every line either runs or is named on
// standard error; the status says which.
#include "cli/cli.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    kladomer::cli::Environment environment;
    environment.separators = data[0] & 1 ? kladomer::RegionalSeparators{",", "\xC2\xA0"}
                                         : kladomer::RegionalSeparators{".", ","};
    environment.outputIsTerminal = (data[0] & 2) != 0;
    // One thread mostly, so that a run is quick and repeats; now and then
    // two, through the batch's threads and their ordering.
    // A small bound on the sheets of `area`, so that no run takes long.
    std::vector<std::string> args{"--batch", data[0] & 8 ? "--jobs=2" : "--jobs=1", "--max-sheets=20000"};
    if (data[0] & 4)
        args.insert(args.begin(), "--all");
    std::istringstream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    std::ostringstream out, err;
    const int status = kladomer::cli::Run(args, in, out, err, environment);
    if (status != kladomer::cli::ExitOk && status != kladomer::cli::ExitConversionFailed)
        std::abort();
    if (status == kladomer::cli::ExitConversionFailed && err.str().empty())
        std::abort();
    return 0;
}
