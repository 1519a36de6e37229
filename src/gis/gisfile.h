#pragma once
// GIS files through GDAL, behind a plain interface: the sheets and points of
// compute runs written to a GeoPackage, Shapefile, DXF, KML, FlatGeobuf,
// GeoJSON or CSV file, and points read from any vector source GDAL opens.
// GDAL's headers stay inside this module.
//
// A written file has two layers of one geometry type each: "sheets" (a
// polygon per sheet frame; no geometry for a sheet without frame) and
// "points" (the input points).  A driver that holds one layer a file gets
// two files: NAME.ext with the sheets and NAME_points.ext with the points.
// The fields are those of the tab-separated text (fieldnames.h).  A DXF file
// holds a closed polyline per sheet frame and the designation as a text in
// it, both on a DXF layer named after the series, and the points on the
// layer "points", in plane coordinates by default.
//
// A file is written under a temporary name beside the target and renamed
// over it only when every part of it was written: a failed write keeps the
// previous file, and the temporary files go on failure and on SIGINT,
// SIGTERM and SIGHUP (partfiles.h).  A name without the driver's extension
// is the file's name as given; a Shapefile needs .shp.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "export/sheetexport.h"
#include "export/sheetrings.h"
#include "export/sheetwriter.h"

namespace kladomer::gis {

/// How a GIS file is to be written.
struct GisFileOptions {
    /// The GDAL driver (one of the table of GIS formats, export/gisformats.h,
    /// or another GDAL knows); empty: from the file name.
    std::string driver;
    /// The coordinate system; none: the driver's default (DefaultCrs).
    std::optional<sheetexport::RingCrs> crs;
    /// Each sheet once, with the input lines whose points fell in it,
    /// rather than once per point.
    bool unique = false;
    /// The points carry an identifying field "pointId" (points read from a
    /// GIS file).
    bool withPointId = false;
    /// The runs name sheets of the nomenclature, which have no frame: a
    /// driver that holds no feature without geometry (FlatGeobuf) is refused
    /// before anything is computed.  A record without geometry that comes
    /// unforeseen (a frame or point without a position) fails the write
    /// with the same reason.
    bool nomenclature = false;
};

/// The driver for a file name's extension, in either case, as the table of
/// GIS formats gives it (.gpkg, .shp, .dxf, .kml, .fgb, .geojson or .json,
/// .csv); none for another.
std::optional<std::string> DriverForFileName(const std::string& path);

/// The coordinate system a driver writes when none is asked for: its row's
/// in the table of GIS formats (EPSG:4326 for KML, GeoJSON and CSV, what
/// readers of those expect), EPSG:5514 for the others.
sheetexport::RingCrs DefaultCrs(const std::string& driver);

/// "EPSG:4326" or "EPSG:5514"; none for anything else.
std::optional<sheetexport::RingCrs> ParseCrs(const std::string& text);

/// A writer of compute runs into a GIS file.  Open reports what keeps the
/// file from being written at all (an unknown driver, a folder that takes
/// no file); Finish writes the rest and puts the file in place.
struct OpenedGisWriter {
    std::unique_ptr<sheetexport::SheetWriter> writer; ///< null when `error` is set
    std::string error;
    bool usage = false; ///< the error is one of the command line (driver, CRS)
};
OpenedGisWriter OpenGisWriter(const std::string& path, const GisFileOptions& options);

/// The outcome of WriteSheetsFile.
struct GisWriteResult {
    bool ok = false;
    std::string error; ///< why the file was not written, in Czech; empty when ok
};

/// Writes `results` (the records of compute runs) to the GIS file `path` at
/// once, in the driver and coordinate system of `options` (for the window's
/// "save the sheets as" command).  The previous file stays when writing
/// fails; nothing is asked, an existing file is replaced.
GisWriteResult WriteSheetsFile(const std::string& path, const std::vector<sheetexport::PointResult>& results,
                               const GisFileOptions& options);

/// A point read from a GIS file: the argument set of a compute run and the
/// feature's identifying field.
struct FilePoint {
    /// "wgs84 LAT LON", "epsg5514 E N" or "sjtsk Y X", numbers written with
    /// `decimal` as the separator (for the typed forms) or a full stop.
    std::string arguments;
    std::string id;
};

struct PointsReading {
    std::vector<FilePoint> points;
    std::string error; ///< empty when the points were read
};

/// The point features of `path` (the waypoints of a GPX file; of a CSV file
/// without geometry the columns lat/lon or Y/X): WGS 84 and ETRS89 points,
/// EPSG:5514 points and S-JTSK Y/X, each with its name or id.  A source that
/// cannot be read, has a feature that is not a point, has no points or no
/// coordinate system this program takes is refused with the reason.
/// `decimal` is the locale's decimal separator for the plane forms.
PointsReading ReadPointsFile(const std::string& path, const std::string& decimal);

} // namespace kladomer::gis
