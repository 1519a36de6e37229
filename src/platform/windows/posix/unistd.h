#pragma once
// MinGW's unistd.h and fsync(), which Windows calls _commit (it flushes the
// file's buffers to the disk, FlushFileBuffers).

#include_next <unistd.h>

#include <io.h>

inline int fsync(int fd) { return _commit(fd); }
