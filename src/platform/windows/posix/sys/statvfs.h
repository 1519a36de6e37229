#pragma once
// statvfs() on Windows: the room on the volume that holds a folder, from
// GetDiskFreeSpaceExW, in blocks of one byte; and whether the volume is
// read-only (the volume information's FILE_READ_ONLY_VOLUME) as ST_RDONLY.

#include <cerrno>
#include <cstdint>

#include "../utf8path.h"

#ifndef ST_RDONLY
#define ST_RDONLY 1UL
#endif

struct statvfs {
    unsigned long f_bsize = 1;
    unsigned long f_frsize = 1;
    std::uint64_t f_blocks = 0;
    std::uint64_t f_bfree = 0;
    std::uint64_t f_bavail = 0;
    unsigned long f_flag = 0;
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
    // The flags of the volume, asked through the folder itself: asked by the
    // volume's root, Wine reads the label and serial number from the device
    // too, and for its drive of the Unix root says on standard error that it
    // cannot.
    const HANDLE handle = CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        DWORD flags = 0;
        if (GetVolumeInformationByHandleW(handle, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0)
            && (flags & FILE_READ_ONLY_VOLUME))
            room->f_flag |= ST_RDONLY;
        CloseHandle(handle);
    }
    return 0;
}
