// The machine's memory status on Windows, from GlobalMemoryStatusEx: the
// installed memory, the load Windows itself reports, and the physical
// memory available to programs.

#include "document/meminfo.h"

#include <algorithm>

#include <windows.h>

namespace kladomer {

MemoryStatus ReadMemoryStatus()
{
    MEMORYSTATUSEX info{};
    info.dwLength = sizeof info;
    if (!GlobalMemoryStatusEx(&info) || info.ullTotalPhys == 0)
        return {};
    MemoryStatus status;
    status.totalBytes = info.ullTotalPhys;
    status.availableBytes = std::min<std::uint64_t>(info.ullAvailPhys, info.ullTotalPhys);
    status.loadPercent = static_cast<int>(std::min<DWORD>(info.dwMemoryLoad, 100));
    return status;
}

} // namespace kladomer
