#pragma once
// What the files of the GIS module share: GDAL's drivers registered once,
// and GDAL's own messages kept from standard error and collected instead,
// so that a failure is reported once, in the program's words, with GDAL's
// reason after them.

#include <string>

namespace kladomer::gis::detail {

/// Registers GDAL's drivers on the first call.
void RegisterDrivers();

/// While alive, GDAL's messages on this thread are collected rather than
/// printed.
class QuietGdal {
public:
    QuietGdal();
    ~QuietGdal();
    QuietGdal(const QuietGdal&) = delete;
    QuietGdal& operator=(const QuietGdal&) = delete;
    /// The last error message of GDAL while alive, or empty.
    std::string LastError() const;
    /// ": " and the reason of the last error message in the user's terms,
    /// GDAL's own text on a second line (gdalerrors.h); empty when there is
    /// none.  With `path`, the file being written (or read, `writing`
    /// false): the reason is also looked for where the file goes, so a full
    /// disk is named as such even when the driver says something else.
    std::string Reason(const std::string& path = {}, bool writing = true) const;

private:
    std::string messages_;
};

} // namespace kladomer::gis::detail
