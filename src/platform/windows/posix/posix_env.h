#pragma once
// setenv() and unsetenv() on Windows (the tests set PROJ_DATA and the like
// for a while): _putenv_s, which removes a variable given an empty value.
// Every C++ file of the Windows build sees this header (cmake/windows.cmake).

#ifdef __cplusplus
#include <cstdlib>

inline int setenv(const char* name, const char* value, int overwrite)
{
    if (!overwrite && std::getenv(name))
        return 0;
    return _putenv_s(name, value) == 0 ? 0 : -1;
}

inline int unsetenv(const char* name) { return _putenv_s(name, "") == 0 ? 0 : -1; }
#endif
