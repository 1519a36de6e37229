#pragma once
// A small file system of its own for tests of saving onto a full disk: a
// tmpfs on Linux (test_fulldisk_linux.h).  Windows makes no such volume
// without an administrator, so there the tests skip with the reason.

#if defined(_WIN32)
#include "document/test_fulldisk_windows.h"
#else
#include "document/test_fulldisk_linux.h"
#endif

#include <QString>

#include <cerrno>
#include <cstring>

namespace kladomer::test {

/// What the system says of a full disk, in the language of its messages
/// (LANGUAGE, LC_MESSAGES): the reason a failed save names.
inline QString NoSpaceReason()
{
    return QString::fromLocal8Bit(std::strerror(ENOSPC));
}

} // namespace kladomer::test
