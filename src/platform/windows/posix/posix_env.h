#pragma once
// setenv() and unsetenv() on Windows (the tests set PROJ_DATA and the like
// for a while): _putenv_s, which removes a variable given an empty value.
// Every C++ file of the Windows build sees this header (cmake/windows.cmake).
//
// Offsets in files are 64 bits wide, as on Linux: off_t, fseeko, ftello and
// lseek would otherwise take 32 bits on Windows and go wrong in a GIS file
// of 2 GiB or more (sys/stat.h keeps stat as it was, unistd.h makes
// ftruncate take the whole length).
#ifndef _FILE_OFFSET_BITS
#define _FILE_OFFSET_BITS 64
#endif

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
