#pragma once
// A UTF-8 path as the UTF-16 that Windows' own file calls take.

#include <string>

#include <windows.h>

namespace kladomer::windows {

inline std::wstring Utf16Path(const char* utf8)
{
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    if (n <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), n);
    wide.resize(static_cast<std::size_t>(n - 1));
    return wide;
}

} // namespace kladomer::windows
