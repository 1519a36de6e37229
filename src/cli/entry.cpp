#include "cli/entry.h"

#include <unistd.h>

#include <iostream>
#include <istream>
#include <new>
#include <ostream>
#include <string_view>

#include "cli/cli.h"
#include "cli/descriptorstreams.h"
#include "platform/regional.h"

namespace kladomer::cli {

int RunProgram(const std::vector<std::string>& args)
{
    std::ios::sync_with_stdio(false);
    Environment environment;
    environment.separators = SystemSeparators();
    environment.outputIsTerminal = isatty(STDOUT_FILENO) == 1;
    if (isatty(STDERR_FILENO) == 1)
        environment.progress = [](std::string_view text) { std::cerr << text << std::flush; };
    // Standard input and output go through buffers that tell a read or
    // write error from the end of the input and from output written.
    DescriptorInputBuffer inBuffer(STDIN_FILENO);
    DescriptorOutputBuffer outBuffer(STDOUT_FILENO);
    std::istream in(&inBuffer);
    std::ostream out(&outBuffer);
    try {
        return Run(args, in, out, std::cerr, environment);
    } catch (const std::bad_alloc&) {
        // Memory ran out outside a batch's lines (which end the run alone).
        std::cerr << "kladomer-cli: nedostatek paměti\n";
        return ExitConversionFailed;
    }
}

} // namespace kladomer::cli
