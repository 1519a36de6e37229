#pragma once
// statvfs() on Windows: the room on the volume that holds a folder, from
// GetDiskFreeSpaceExW, in blocks of one byte, and whether the volume is
// read-only (GetVolumeInformationW).

#include <cerrno>
#include <cstdint>

#include "../utf8path.h"

struct statvfs {
    unsigned long f_bsize = 1;
    unsigned long f_frsize = 1;
    std::uint64_t f_blocks = 0;
    std::uint64_t f_bfree = 0;
    std::uint64_t f_bavail = 0;
    unsigned long f_flag = 0;
};

#ifndef ST_RDONLY
#define ST_RDONLY 1UL
#endif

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
    wchar_t volume[MAX_PATH + 1] = {};
    DWORD flags = 0;
    if (GetVolumePathNameW(folder.c_str(), volume, MAX_PATH + 1)
        && GetVolumeInformationW(volume, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0)
        && (flags & FILE_READ_ONLY_VOLUME))
        room->f_flag |= ST_RDONLY;
    return 0;
}
