// kladomer-cli on Windows: the arguments come from the system as UTF-16
// (wmain) and become UTF-8 here, once, so that a Czech file name or point
// name reaches the program whole whatever the ANSI code page.  The
// standard streams are made byte streams, so that the reports, TSV and
// JSON are the same bytes as on Linux (no "\r\n" put in, no ^Z taken as
// the end), and a console shows the UTF-8 text as Czech.

#include <fcntl.h>
#include <io.h>
#include <stdio.h>

#include <string>
#include <vector>

#include <windows.h>

#include "cli/entry.h"

namespace {

std::string Utf8(const wchar_t* text)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return {};
    std::string bytes(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), n, nullptr, nullptr);
    bytes.resize(static_cast<std::size_t>(n - 1));
    return bytes;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
    SetConsoleCP(CP_UTF8);
    std::vector<std::string> args;
    args.reserve(static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
    for (int i = 1; i < argc; ++i)
        args.push_back(Utf8(argv[i]));
    return kladomer::cli::RunProgram(args);
}
