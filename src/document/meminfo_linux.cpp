// The machine's memory status on Linux: the kernel's /proc/meminfo, or
// sysinfo(2) when that cannot be read.

#include "document/meminfo.h"

#include <sys/sysinfo.h>

#include <fstream>
#include <iterator>

namespace kladomer {

MemoryStatus ReadMemoryStatus()
{
    std::ifstream file("/proc/meminfo");
    if (file) {
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (const auto status = ParseMeminfo(text))
            return *status;
    }
    struct sysinfo info {};
    if (sysinfo(&info) == 0) {
        const std::uint64_t unit = info.mem_unit ? info.mem_unit : 1;
        return MemoryStatusOf(info.totalram * unit, info.freeram * unit);
    }
    return {};
}

} // namespace kladomer
