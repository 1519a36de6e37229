#pragma once
// A small file system of its own for tests of saving onto a full disk: a
// tmpfs on Linux (test_fulldisk_linux.h); on Windows a drive the runner
// gives (test_fulldisk_windows.h), else the tests skip with the reason.

#if defined(_WIN32)
#include "document/test_fulldisk_windows.h"
#else
#include "document/test_fulldisk_linux.h"
#endif

#include <QString>

#include <cerrno>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace kladomer::test {

/// What the system says of a full disk, in the language of its messages
/// (LANGUAGE, LC_MESSAGES; on Windows its own words for ERROR_DISK_FULL,
/// which Qt's file errors give, without their full stop): the reason a
/// failed save names.
inline QString NoSpaceReason()
{
#if defined(_WIN32)
    QString words = qt_error_string(ERROR_DISK_FULL);
    return words.endsWith(QLatin1Char('.')) ? words.chopped(1) : words;
#else
    return QString::fromLocal8Bit(std::strerror(ENOSPC));
#endif
}

/// What the C library says of a full disk: the reason a GIS file that
/// could not be written names, on every system.
inline QString NoSpaceReasonOfTheCLibrary()
{
    return QString::fromLocal8Bit(std::strerror(ENOSPC));
}

} // namespace kladomer::test
