#pragma once
// An area read from a file for `kladomer-cli area --polygon=FILE`: a
// GeoJSON Polygon or MultiPolygon (bare, as a Feature, or the features of a
// FeatureCollection), or a WKT POLYGON or MULTIPOLYGON, read here; or the
// polygon features of any other vector source GDAL opens (a GeoPackage, a
// Shapefile, KML, FlatGeobuf, …), read through the GIS module.
//
// The file's coordinate system: GeoJSON names it in its "crs" member (none:
// WGS 84), WKT by a leading "SRID=NNNN;", a GIS source by its layers'
// system, or else the --polygon-crs option does.  Four systems are taken: EPSG:5514 (S-JTSK / Krovak East North,
// easting first), EPSG:4326 (WGS 84) and EPSG:4258 (ETRS89, the same as
// WGS 84 at the 1 m of the transformation), both longitude first, and
// EPSG:4156 (S-JTSK latitude and longitude on the Bessel ellipsoid, counted
// from Greenwich as EPSG does, 17°40′ east of Ferro), longitude first.  A
// file in any other system is refused with its name.
//
// Geographic edges are cut into pieces of at most 0.001° and go to the
// S-JTSK plane: WGS 84 and ETRS89 through the pinned EPSG:5239
// transformation, as points do, the Bessel positions through the Křovák
// projection of EPSG:5514 alone (no datum shift).
//
// Every polygon is checked as drawn before it is used (CheckPolygon): one
// that is not valid is refused with the polygon, the ring, the vertices
// and the reason, never repaired or thinned silently.

#include <string>
#include <vector>

#include "series/area.h"

namespace kladomer::cli {

struct AreaFileReading {
    std::vector<AreaPolygon> polygons; ///< in the S-JTSK plane
    std::string error;                 ///< why the file gives no area (Czech)
    std::size_t vertices = 0;          ///< how many vertices the file's rings have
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

/// Files of more than this many bytes are refused.
inline constexpr std::size_t MaxAreaFileBytes = std::size_t{64} << 20;

/// `crs` is "", "wgs84" or "epsg5514" (the --polygon-crs option).
AreaFileReading ReadAreaFile(const std::string& path, const std::string& crs);

/// The same for the text of a GeoJSON or WKT file; `name` is how messages
/// call it.
AreaFileReading ReadAreaText(std::string_view text, const std::string& name, const std::string& crs);

} // namespace kladomer::cli
