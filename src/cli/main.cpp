// kladomer-cli: the compute command from a terminal or a script.

#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "platform/regional.h"
#include "cli/cli.h"

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    kladomer::cli::Environment environment;
    environment.separators = kladomer::SystemSeparators();
    environment.outputIsTerminal = isatty(STDOUT_FILENO) == 1;
    const int status = kladomer::cli::Run(args, std::cin, std::cout, std::cerr, environment);
    std::cout.flush();
    return status;
}
