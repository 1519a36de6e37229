// libFuzzer target: the sheet-name reader over fuzzed text.  Every text
// either names sheets or says why not, never both; every sheet it names
// has a designation that reads back to it, with either decimal mark (an
// IMW sheet south of the equator with " J" after it, as its designation
// alone names the northern one), and `sheet` over the text runs or fails
// with a message.
#include "cli/cli.h"
#include "series/sheetname.h"
#include "series/sheets.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool Names(const kladomer::SheetNameReading& reading, const kladomer::SheetCell& cell)
{
    return std::find(reading.sheets.begin(), reading.sheets.end(), cell) != reading.sheets.end();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const kladomer::SheetNameReading reading = kladomer::ReadSheetName(text);
    if (reading.sheets.empty() == reading.error.empty())
        std::abort();
    for (const kladomer::SheetCell& cell : reading.sheets) {
        for (const kladomer::RegionalSeparators& separators :
             {kladomer::RegionalSeparators{".", ","}, kladomer::RegionalSeparators{",", "\xC2\xA0"}}) {
            const kladomer::SheetRecord record = kladomer::SheetRecordOf(cell, separators);
            if (record.designation.empty())
                std::abort();
            const bool south = record.geographicFrame && record.geographicFrame->north <= 0;
            if (!Names(kladomer::ReadSheetName(record.designation + (south ? " J" : "")), cell))
                std::abort();
        }
    }
    // The command over the same text: its words as a batch line.
    if (size > 0 && text.find('\n') == std::string_view::npos) {
        kladomer::cli::Environment environment;
        environment.separators = {".", ","};
        std::istringstream in("--all sheet " + std::string(text) + "\n");
        std::ostringstream out, err;
        const int status = kladomer::cli::Run({"--batch", "--jobs=1", "--format=tsv"}, in, out, err, environment);
        if (status != kladomer::cli::ExitOk && status != kladomer::cli::ExitConversionFailed)
            std::abort();
        if (status == kladomer::cli::ExitConversionFailed && err.str().empty())
            std::abort();
    }
    return 0;
}
