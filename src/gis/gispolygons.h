#pragma once
// Polygons read from any vector source GDAL opens (a GeoPackage, a
// Shapefile, KML, GML, FlatGeobuf, …), for `area --polygon`, behind a plain
// interface: the rings as the file gives them and the EPSG code of the
// layers' coordinate system.  GDAL's headers stay inside this module.

#include <string>
#include <utility>
#include <vector>

namespace kladomer::gis {

/// A polygon as read: its outer ring, then its holes; each ring's positions
/// (x longitude or easting, y latitude or northing, whatever the axis order
/// of the system), the last repeating the first as the file has them.
using FilePolygon = std::vector<std::vector<std::pair<double, double>>>;

struct PolygonsReading {
    std::vector<FilePolygon> polygons;
    /// The EPSG code of the layers' system (4326 for OGC:CRS84); 0 when the
    /// layers name none.  Not 0 nor one of 5514, 4326, 4258 and 4156 when
    /// they name another, whose name is then in `crsName`.
    int epsg = 0;
    std::string crsName;
    std::string error; ///< why the source gives no polygons (Czech); empty when read
};

/// The polygon features of every layer of `path`.  A source GDAL cannot
/// open, a feature without geometry or whose geometry is not a polygon or
/// multipolygon, layers in different systems, or no polygon at all are
/// refused with the reason.
PolygonsReading ReadPolygonsFile(const std::string& path);

} // namespace kladomer::gis
