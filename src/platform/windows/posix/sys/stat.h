#pragma once
// MinGW's sys/stat.h and S_ISSOCK: Windows' file system holds no sockets.

#include_next <sys/stat.h>

#ifndef S_ISSOCK
#define S_ISSOCK(mode) ((void)(mode), 0)
#endif
