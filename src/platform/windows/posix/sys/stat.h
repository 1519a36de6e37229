#pragma once
// MinGW's sys/stat.h and S_ISSOCK: Windows' file system holds no sockets.
// With 64-bit file offsets MinGW names stat and fstat after _stat64 by
// macros, which would rename every member and call of that name; they stay
// the C library's own (stat64 is there for sizes beyond 2 GiB).

#include_next <sys/stat.h>

#undef stat
#undef fstat

#ifndef S_ISSOCK
#define S_ISSOCK(mode) ((void)(mode), 0)
#endif
