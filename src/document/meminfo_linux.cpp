// The machine's memory status on Linux: the kernel's /proc/meminfo, or
// sysinfo(2) when that cannot be read.

#include "document/meminfo.h"

#include <fcntl.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace kladomer {

namespace {

/// The whole of /proc/meminfo, read with plain system calls: the window
/// reads it at every start, where a file stream would first set up its
/// locale.  Empty when it cannot be read to its end.
std::string ReadMeminfoText()
{
    const int file = ::open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return {};
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(file, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, std::size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            text.clear();
        break;
    }
    ::close(file);
    return text;
}

} // namespace

std::optional<MemoryStatus> ReadProcMeminfo() { return ParseMeminfo(ReadMeminfoText()); }

MemoryStatus ReadMemoryStatus()
{
    if (const auto status = ReadProcMeminfo())
        return *status;
    struct sysinfo info {};
    if (sysinfo(&info) == 0) {
        const std::uint64_t unit = info.mem_unit ? info.mem_unit : 1;
        return MemoryStatusOf(info.totalram * unit, info.freeram * unit);
    }
    return {};
}

} // namespace kladomer
