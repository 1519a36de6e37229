// kladomer-cli: the compute command from a terminal or a script.  On Linux
// the arguments arrive as the bytes the shell passed, UTF-8 under the
// program's locales.

#include <string>
#include <vector>

#include "cli/entry.h"

int main(int argc, char** argv)
{
    return kladomer::cli::RunProgram(std::vector<std::string>(argv + 1, argv + argc));
}
