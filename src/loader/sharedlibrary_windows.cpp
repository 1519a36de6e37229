/*
 * Loads a module and looks up addresses in it through the Windows loader, turning a failure into
 * UTF-8 text for the caller's string, and finds the folder of the running executable.
 */
#include "loader/sharedlibrary.h"

#include <string>
#include <system_error>
#include <vector>

#include <windows.h>

namespace kladomer {

namespace {
std::string LastErrorText()
{
    // Taken before any other call can overwrite the thread's last error.
    const DWORD code = GetLastError();
    wchar_t* text = nullptr;
    // The system allocates the buffer and stores its address in text, hence the cast; LocalFree
    // releases it once copied.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring wide = length && text ? std::wstring(text, length) : std::wstring();
    if (text)
        LocalFree(text);
    while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' '))
        wide.pop_back();
    // Without a system text the number stands in: code 126 gives "chyba 126".
    if (wide.empty())
        return "chyba " + std::to_string(code);
    // This call only measures; given an explicit length, neither call counts or writes a
    // terminator.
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
    // The libraries the module needs (GDAL's, PROJ's) are looked for in its
    // own folder first, then where Windows looks for the program's: its
    // folder, the system's, PATH.  That takes the module's absolute path.
    std::error_code failure;
    const std::filesystem::path absolute = std::filesystem::absolute(path, failure);
    library.handle_ = reinterpret_cast<void*>(
        LoadLibraryExW((failure ? path : absolute).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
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
    // A full buffer means the path was cut off, so the size doubles, 260 to 520 to 1040, until the
    // returned length is smaller than the buffer; a failure gives an empty path.
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, name.data(), DWORD(name.size()));
        if (length == 0)
            return {};
        if (length < name.size())
            return std::filesystem::path(std::wstring(name.data(), length)).parent_path();
        name.resize(name.size() * 2);
    }
}

} // namespace kladomer
