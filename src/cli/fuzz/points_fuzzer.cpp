// libFuzzer target: kladomer-cli --points over a fuzzed file.  The first
// byte chooses the file's kind by its extension (CSV, GPX, GeoJSON, KML)
// and the locale's decimal mark; the rest is the file.  The run either
// writes the sheets of every point or fails with a message, never aborts
// or hangs, and never echoes a number longer than a coordinate can be.
#include "cli/cli.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const char* const Extensions[] = {".csv", ".gpx", ".geojson", ".kml"};
    // A folder of this process's own, removed when the run ends.
    struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("kladomer_points_fuzz." + std::to_string(getpid()));
        Folder() { std::filesystem::create_directories(path); }
        ~Folder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    const std::filesystem::path file = folder.path / (std::string("points") + Extensions[data[0] & 3]);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    kladomer::cli::Environment environment;
    environment.separators = data[0] & 4 ? kladomer::RegionalSeparators{",", "\xC2\xA0"}
                                         : kladomer::RegionalSeparators{".", ","};
    std::vector<std::string> args{"--points=" + file.string(), "--jobs=1", "--format=json"};
    if (data[0] & 8)
        args.push_back("--all");
    std::istringstream in;
    std::ostringstream out, err;
    const int status = kladomer::cli::Run(args, in, out, err, environment);
    if (status != kladomer::cli::ExitOk && status != kladomer::cli::ExitConversionFailed)
        std::abort();
    if (status == kladomer::cli::ExitConversionFailed && err.str().empty())
        std::abort();
    if (status == kladomer::cli::ExitOk && out.str().empty())
        std::abort();
    // The input field of each record (one JSON object a line): the point's
    // arguments, whose numbers are coordinates within the range of their
    // system, so short.
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find("\"input\":\"");
        const std::size_t end = at == std::string::npos ? at : line.find('"', at + 9);
        if (end == std::string::npos || end - at - 9 > 64)
            std::abort();
    }
    return 0;
}
