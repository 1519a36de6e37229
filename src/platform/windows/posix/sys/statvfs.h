#pragma once
// statvfs() on Windows: the room on the volume that holds a folder, from
// GetDiskFreeSpaceExW, in blocks of one byte.

#include <cerrno>
#include <cstdint>

#include "../utf8path.h"

struct statvfs {
    unsigned long f_bsize = 1;
    unsigned long f_frsize = 1;
    std::uint64_t f_blocks = 0;
    std::uint64_t f_bfree = 0;
    std::uint64_t f_bavail = 0;
};

inline int statvfs(const char* path, struct statvfs* room)
{
    ULARGE_INTEGER available{}, total{}, free{};
    const std::wstring folder = kladomer::windows::Utf16Path(path);
    if (folder.empty() || !GetDiskFreeSpaceExW(folder.c_str(), &available, &total, &free)) {
        errno = ENOENT;
        return -1;
    }
    *room = {};
    room->f_blocks = total.QuadPart;
    room->f_bfree = free.QuadPart;
    room->f_bavail = available.QuadPart;
    return 0;
}
