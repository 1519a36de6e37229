/*
 * Turns the text of /proc/meminfo, or a pair of byte counts, into a MemoryStatus and formats its
 * figures for display. ParseMeminfo looks up keys through Field, which rescans the text for each
 * one, and passes the byte counts to MemoryStatusOf, which derives the load. The text functions
 * need only a finished status, and no state is kept between calls.
 */
#include "document/meminfo.h"

#include <algorithm>
#include <cstdio>

namespace kladomer {
namespace {

// The value of "Key:   1234 kB" in bytes; empty when the key is missing.
std::optional<std::uint64_t> Field(std::string_view meminfo, std::string_view key)
{
    std::size_t lineStart = 0;
    while (lineStart < meminfo.size()) {
        std::size_t lineEnd = meminfo.find('\n', lineStart);
        if (lineEnd == std::string_view::npos)
            lineEnd = meminfo.size();
        const std::string_view line = meminfo.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        // The length test comes first so that line[key.size()] exists; the colon keeps a key from
        // matching a longer one it begins.
        if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ':')
            continue;
        std::size_t i = key.size() + 1;
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size() || line[i] < '0' || line[i] > '9')
            return std::nullopt;
        std::uint64_t value = 0;
        // Capping at this limit before each further digit keeps both value * 10 + 9 and the final
        // value * 1024 within 64 bits.
        constexpr std::uint64_t limit = UINT64_MAX / 1024 / 10;
        for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
            value = std::min<std::uint64_t>(limit, value * 10 + static_cast<std::uint64_t>(line[i] - '0'));
        while (i < line.size() && line[i] == ' ')
            ++i;
        const std::string_view unit = line.substr(i);
        return unit.substr(0, 2) == "kB" ? value * 1024 : value;
    }
    return std::nullopt;
}

} // namespace

MemoryStatus MemoryStatusOf(std::uint64_t total, std::uint64_t available)
{
    MemoryStatus status;
    status.totalBytes = total;
    status.availableBytes = std::min(available, total);
    // With 16318480 kB in all and 6880000 kB available, 943848000 / 16318480 gives 57. The load
    // stays 0 when available exceeds the total.
    if (total > 0 && available <= total) {
        // Computed on kB so that 100 × total cannot overflow.
        const std::uint64_t totalKb = total / 1024;
        const std::uint64_t usedKb = (total - available) / 1024;
        status.loadPercent = totalKb > 0 ? static_cast<int>(100 * usedKb / totalKb) : 0;
    }
    return status;
}

std::optional<MemoryStatus> ParseMeminfo(std::string_view meminfo)
{
    const auto total = Field(meminfo, "MemTotal");
    if (!total || *total == 0)
        return std::nullopt;
    auto available = Field(meminfo, "MemAvailable");
    if (!available)
        available = Field(meminfo, "MemFree");
    // With neither key readable, all memory counts as available and the load is 0.
    return MemoryStatusOf(*total, available.value_or(*total));
}

std::string PhysicalMemoryText(const MemoryStatus& status, const RegionalSeparators& separators)
{
    return FormatWithMask(static_cast<double>(status.totalBytes / 1024), "#,###' KB'", separators);
}

std::string FreeMemoryText(const MemoryStatus& status, const RegionalSeparators& separators)
{
    // "0" in the last place: no memory left shows as "0 KB", not " KB".
    return FormatWithMask(static_cast<double>(status.availableBytes / 1024), "#,##0' KB'", separators);
}

std::string MemoryLoadText(const MemoryStatus& status)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d %%", status.loadPercent);
    return text;
}

} // namespace kladomer
