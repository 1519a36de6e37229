// kladomer-cli: the compute command from a terminal or a script.

#include <unistd.h>

#include <iostream>
#include <new>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/regional.h"
#include "cli/cli.h"
#include "cli/descriptorstreams.h"

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    kladomer::cli::Environment environment;
    environment.separators = kladomer::SystemSeparators();
    environment.outputIsTerminal = isatty(STDOUT_FILENO) == 1;
    if (isatty(STDERR_FILENO) == 1)
        environment.progress = [](std::string_view text) { std::cerr << text << std::flush; };
    // Standard input and output go through buffers that tell a read or
    // write error from the end of the input and from output written.
    kladomer::cli::DescriptorInputBuffer inBuffer(STDIN_FILENO);
    kladomer::cli::DescriptorOutputBuffer outBuffer(STDOUT_FILENO);
    std::istream in(&inBuffer);
    std::ostream out(&outBuffer);
    try {
        return kladomer::cli::Run(args, in, out, std::cerr, environment);
    } catch (const std::bad_alloc&) {
        // Memory ran out outside a batch's lines (which end the run alone).
        std::cerr << "kladomer-cli: nedostatek paměti\n";
        return kladomer::cli::ExitConversionFailed;
    }
}
