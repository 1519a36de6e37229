#include "loader/sharedlibrary.h"

#include <cstdlib>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#include <vector>
#else
#include <dlfcn.h>
#endif

namespace kladomer {

#if defined(_WIN32)

namespace {
std::string LastErrorText()
{
    const DWORD code = GetLastError();
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring wide = length && text ? std::wstring(text, length) : std::wstring();
    if (text)
        LocalFree(text);
    while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' '))
        wide.pop_back();
    if (wide.empty())
        return "chyba " + std::to_string(code);
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(std::size_t(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), size, nullptr, nullptr);
    return utf8;
}
} // namespace

SharedLibrary SharedLibrary::Open(const std::filesystem::path& path, std::string& error)
{
    SharedLibrary library;
    // The module's own folder is searched for the libraries it needs.
    library.handle_ = reinterpret_cast<void*>(
        LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS));
    if (!library.handle_)
        error = LastErrorText();
    return library;
}

void* SharedLibrary::Symbol(const char* name, std::string& error) const
{
    void* address = reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
    if (!address)
        error = LastErrorText();
    return address;
}

std::filesystem::path ProgramFolder()
{
    std::vector<wchar_t> name(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, name.data(), DWORD(name.size()));
        if (length == 0)
            return {};
        if (length < name.size())
            return std::filesystem::path(std::wstring(name.data(), length)).parent_path();
        name.resize(name.size() * 2);
    }
}

#else

SharedLibrary SharedLibrary::Open(const std::filesystem::path& path, std::string& error)
{
    SharedLibrary library;
    // RTLD_LOCAL: the module's symbols (its own copy of the computation's
    // code among them) stay its own.
    library.handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library.handle_) {
        const char* reason = dlerror();
        error = reason ? reason : "dlopen";
    }
    return library;
}

void* SharedLibrary::Symbol(const char* name, std::string& error) const
{
    dlerror();
    void* address = dlsym(handle_, name);
    if (!address) {
        const char* reason = dlerror();
        error = reason ? reason : name;
    }
    return address;
}

std::filesystem::path ProgramFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

#endif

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
