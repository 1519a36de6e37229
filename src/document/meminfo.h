#pragma once
// The two memory figures of the About box: installed physical memory and
// the memory still available to programs, as the system reports them.

#include "report/numberformat.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kladomer {

struct MemoryStatus {
    /// Installed physical memory in bytes.
    std::uint64_t totalBytes = 0;
    /// Memory in use, in per cent of the total, 0 to 100.
    int loadPercent = 0;
    /// Memory available to programs without swapping, in bytes, at most the
    /// total.
    std::uint64_t availableBytes = 0;
    friend bool operator==(const MemoryStatus&, const MemoryStatus&) = default;
};

/// The memory status from the text of /proc/meminfo: the total from
/// "MemTotal", the load as 100 × (total − available) ÷ total rounded down,
/// with "MemAvailable" as available memory ("MemFree" on kernels without
/// it).  Values are in kB (1024 bytes).  Empty when "MemTotal" is missing
/// or zero.
std::optional<MemoryStatus> ParseMeminfo(std::string_view meminfo);

/// The status of `total` bytes of which `available` are free, the load
/// as ParseMeminfo computes it.
MemoryStatus MemoryStatusOf(std::uint64_t total, std::uint64_t available);

#ifdef __linux__
/// The memory status of the kernel's /proc/meminfo; empty when it cannot be
/// read or parsed.
std::optional<MemoryStatus> ReadProcMeminfo();
#endif

/// The machine's memory status: on Linux /proc/meminfo, or sysinfo(2) when
/// that cannot be read (meminfo_linux.cpp); on Windows GlobalMemoryStatusEx
/// (meminfo_windows.cpp).  All zero when the system does not answer.
MemoryStatus ReadMemoryStatus();

/// The physical memory text: the total in bytes divided by 1024, rounded
/// down, with the mask "#,###' KB'" ("16 318 480 KB" under Czech settings).
std::string PhysicalMemoryText(const MemoryStatus& status, const RegionalSeparators& separators);

/// The memory load text: "%d %%" ("57 %").
std::string MemoryLoadText(const MemoryStatus& status);

/// The free memory text: the available memory in bytes divided by 1024,
/// rounded down, grouped as the physical memory text ("6 880 000 KB"); none
/// left shows as "0 KB".
std::string FreeMemoryText(const MemoryStatus& status, const RegionalSeparators& separators);

} // namespace kladomer
