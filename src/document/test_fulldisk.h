#pragma once
// A small file system of its own for tests of saving onto a full disk: a
// tmpfs on Linux (test_fulldisk_linux.h).  Windows makes no such volume
// without an administrator, so there the tests skip with the reason.

#if defined(_WIN32)
#include "document/test_fulldisk_windows.h"
#else
#include "document/test_fulldisk_linux.h"
#endif
