/*
 * Turns a failed GDAL read or write into a short reason by weighing GDAL's message against what
 * the file system says about the path. ReasonSuffix formats what ExplainGdal finds, and
 * ExplainGdal runs its checks in a fixed order where the first match wins: missing folder, full
 * disk, read-only file system, permission, then the source file itself when reading. Only when
 * none applies does the driver's own text become the reason. No state is kept between calls.
 */
#include "gis/gdalerrors.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace kladomer::gis::detail {
namespace {

/// Room below which a folder counts as full: a driver needs more than this
/// for the smallest file it makes.
constexpr unsigned long long FullBelow = 65536;

// Bytes are compared without regard to case; the casts are needed because tolower is undefined for
// negative char values, which UTF-8 bytes can be.
bool Contains(const std::string& text, const char* part)
{
    const std::string p(part);
    return std::search(text.begin(), text.end(), p.begin(), p.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           }) != text.end();
}

// A message of nothing but blanks and line breaks comes out empty, so the later empty() tests
// treat it as no message.
std::string OneLine(std::string text)
{
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// A bare file name has no parent path, so "." stands for the current folder.
std::string FolderOf(const std::string& path)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

} // namespace

GdalReason ExplainGdal(const std::string& message, const std::string& path, bool writing)
{
    const std::string text = OneLine(message);
    GdalReason explained;
    const auto told = [&](int error) {
        explained.reason = std::strerror(error);
        explained.details = text;
        return explained;
    };
    // Without a path, GDAL's text alone tells.
    const bool onDisk = !path.empty();
    const std::string folder = FolderOf(path);
    std::error_code failure;
    // Tested first because statvfs and access below also fail on a missing folder, without telling
    // why.
    if (writing && onDisk && !std::filesystem::is_directory(folder, failure))
        return told(std::filesystem::exists(folder, failure) ? ENOTDIR : ENOENT);
    struct statvfs room {};
    const bool measured = onDisk && ::statvfs(folder.c_str(), &room) == 0;
    // strerror follows the locale, so both the English and the translated wording are matched.
    // With 4096-byte blocks, 15 free blocks (61440 bytes) count as full, 16 (65536) do not.
    if (Contains(text, "disk is full") || Contains(text, "No space left") || Contains(text, std::strerror(ENOSPC))
        || (writing && measured && static_cast<unsigned long long>(room.f_bavail) * room.f_frsize < FullBelow))
        return told(ENOSPC);
    if (writing && measured && (room.f_flag & ST_RDONLY))
        return told(EROFS);
    if (Contains(text, "Permission denied") || Contains(text, std::strerror(EACCES))
        || (writing && onDisk && ::access(folder.c_str(), W_OK | X_OK) != 0 && errno == EACCES))
        return told(EACCES);
    if (!writing) {
        if (onDisk && !std::filesystem::exists(path, failure))
            return told(ENOENT);
        if (onDisk && ::access(path.c_str(), R_OK) != 0 && errno == EACCES)
            return told(EACCES);
        // GDAL opens a file no driver knows without a word.
        if (Contains(text, "not recognized as") || Contains(text, "not a supported") || (onDisk && text.empty())) {
            explained.reason = "není to soubor GIS, který GDAL přečte";
            explained.details = text;
            return explained;
        }
    }
    if (text.empty())
        return explained;
    // The driver's own word, its first sentence or so.
    constexpr std::size_t ShortMessage = 120;
    if (text.size() <= ShortMessage) {
        explained.reason = text;
        return explained;
    }
    std::size_t cut = text.rfind(' ', ShortMessage);
    if (cut == std::string::npos || cut < ShortMessage / 2)
        cut = ShortMessage;
    // If a two-byte character fills bytes 119 and 120, a cut at 120 moves back to 119 and drops it
    // whole.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut; // not inside a UTF-8 character
    explained.reason = text.substr(0, cut) + "…";
    explained.details = text;
    return explained;
}

std::string ReasonSuffix(const std::string& message, const std::string& path, bool writing)
{
    const GdalReason explained = ExplainGdal(message, path, writing);
    if (explained.reason.empty())
        return {};
    std::string suffix = ": " + explained.reason;
    if (!explained.details.empty())
        suffix += "\npodrobnosti GDAL: " + explained.details;
    return suffix;
}

} // namespace kladomer::gis::detail
