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

/// `crs` is "", "wgs84" or "epsg5514" (the --polygon-crs option).  Files of more
/// than 64 MiB are refused.
AreaFileReading ReadAreaFile(const std::string& path, const std::string& crs);

} // namespace kladomer::cli
