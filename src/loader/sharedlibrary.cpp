#include "loader/sharedlibrary.h"

#include <cstdlib>
#include <system_error>

// The search for a module; the system's loader is in sharedlibrary_posix.cpp
// and sharedlibrary_windows.cpp.

namespace kladomer {

std::string Quoted(const std::filesystem::path& path)
{
    // UTF-8 on every system (path::string() is the ANSI code page on Windows).
    const std::u8string text = path.u8string();
    return "„" + std::string(text.begin(), text.end()) + "“";
}

std::string ModuleSearch::Searched() const
{
    if (candidates.empty())
        return {};
    std::string text = " (hledán jako";
    for (std::size_t i = 0; i < candidates.size(); ++i)
        text += (i ? " a " : " ") + Quoted(candidates[i]);
    return text + ")";
}

ModuleSearch FindModule(const char* variable, const char* file, const char* installed)
{
    ModuleSearch search;
    const char* named = std::getenv(variable);
    if (named && *named) {
        search.candidates.emplace_back(named);
    } else if (const std::filesystem::path folder = ProgramFolder(); !folder.empty()) {
        search.candidates.push_back(folder / file);
        search.candidates.push_back((folder / installed / file).lexically_normal());
    }
    for (const std::filesystem::path& candidate : search.candidates) {
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) {
            search.found = candidate;
            break;
        }
    }
    return search;
}

} // namespace kladomer
