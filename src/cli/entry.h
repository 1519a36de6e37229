#pragma once
// The start of kladomer-cli after the system's own part: the arguments
// (without the program's name) as UTF-8, the standard streams as bytes.
// main.cpp (Linux) and main_windows.cpp (Windows) call it.

#include <string>
#include <vector>

namespace kladomer::cli {

int RunProgram(const std::vector<std::string>& args);

} // namespace kladomer::cli
