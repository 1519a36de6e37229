#pragma once
// MinGW's unistd.h, fsync(), which Windows calls _commit (it flushes the
// file's buffers to the disk, FlushFileBuffers), and ftruncate() with a
// 64-bit length: MinGW's own passes the length to _chsize, which takes a
// long (32 bits on Windows) and so cannot give a file 2 GiB or more, or
// cuts it to the wrong length.  _chsize_s takes 64 bits and says why it
// failed as its result.

#include_next <unistd.h>

#include <errno.h>
#include <io.h>

inline int fsync(int fd) { return _commit(fd); }

inline int kladomer_ftruncate(int fd, long long length)
{
    const errno_t error = _chsize_s(fd, length);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return 0;
}

#undef ftruncate
#define ftruncate kladomer_ftruncate
