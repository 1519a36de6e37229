#pragma once
// The window program's own options, answered before the application object
// or any window is made, so that they work without a display: --help and
// --version print on standard output and end the program.  Qt's options
// (-platform, -style, -reverse …) are left to the application object.

#include <optional>

/// The exit status when the command line was answered and the program is to
/// end; nothing when it is to start its windows.
std::optional<int> AnswerCommandLine(int argc, char** argv);
