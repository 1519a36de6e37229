#pragma once
// An area read from a file for `kladomer-cli area --polygon=FILE`: a
// GeoJSON Polygon or MultiPolygon (bare, as a Feature, or the features of a
// FeatureCollection), or a WKT POLYGON or MULTIPOLYGON, in WGS 84 or
// EPSG:5514.  GeoJSON is WGS 84 unless its "crs" names EPSG:5514; WKT says
// so by a leading "SRID=5514;" or "SRID=4326;", or the --polygon-crs option does.
// WGS 84 positions are longitude first; their edges are cut into pieces of
// at most 0.001° and go to the S-JTSK plane through the pinned EPSG:5239
// transformation, as points do.

#include <string>
#include <vector>

#include "series/area.h"

namespace kladomer::cli {

struct AreaFileReading {
    std::vector<AreaPolygon> polygons; ///< in the S-JTSK plane
    std::string error;                 ///< why the file gives no area (Czech)
};

/// Whether a WGS 84 corner or vertex of an area lies where the sheets of an
/// area can be found.  Every series of `area` is walked in the S-JTSK plane,
/// which the program's projection carries to a millimetre only from about
/// 44° to 56° N and 5° to 25° E; far beyond, the plane folds over and an
/// area there would name no sheets or the wrong ones, so it is refused.
inline bool Wgs84AreaVertexUsable(double latitude, double longitude)
{
    return latitude >= 44 && latitude <= 56 && longitude >= 5 && longitude <= 25;
}
inline constexpr const char* Wgs84AreaOutsideMessage =
    "oblast WGS 84 sahá mimo okolí Česka (44° až 56° s. š., 5° až 25° v. d.), kde lze listy oblasti určit";

/// `crs` is "", "wgs84" or "epsg5514" (the --polygon-crs option).  Files of more
/// than 64 MiB are refused.
AreaFileReading ReadAreaFile(const std::string& path, const std::string& crs);

} // namespace kladomer::cli
