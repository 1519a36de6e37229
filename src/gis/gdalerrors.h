#pragma once
// GDAL's messages turned into the user's reason: a driver says what failed
// inside it ("sqlite3_exec(CREATE TABLE …) failed: database or disk is
// full", ".shp file is unreadable, or corrupt"), where the user wants to
// know why: no space left, no permission, not a GIS file.  The reason is one
// short line; GDAL's whole text follows on a second line for whoever wants
// the details.

#include <string>

namespace kladomer::gis::detail {

/// What a GDAL message says to the user.
struct GdalReason {
    std::string reason;  ///< one short line in the user's terms; empty for an empty message
    std::string details; ///< GDAL's whole text on one line, empty when `reason` is that text
};

/// The reason of a failure to write `path` (or to read it, when `writing`
/// is false), from GDAL's last message and from the folder the file goes
/// to: a full disk and a folder that takes no files are told as the system
/// tells them (strerror), a source that is no GIS file as such, anything
/// else in the driver's own words, cut short.  An empty `path`: GDAL's
/// text alone tells.
GdalReason ExplainGdal(const std::string& message, const std::string& path, bool writing);

/// ": " and the reason, with "\npodrobnosti GDAL: " and the details when
/// there are any; empty when there is neither a message nor a cause found.
std::string ReasonSuffix(const std::string& message, const std::string& path, bool writing);

} // namespace kladomer::gis::detail
