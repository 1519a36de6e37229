#pragma once
// The GIS module as the programs see it: a library opened at run time,
// whose one exported function hands back a table of the functions of
// gisfile.h.  GDAL and its libraries are loaded with it, so that a run that
// touches no GIS file never loads them.
//
// The table passes C++ objects (strings, vectors, a SheetWriter), so a
// module is taken only from the same release and build of the programs:
// `release` and `tableSize` are checked before anything else is called.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "gis/gisfile.h"
#include "gis/gispolygons.h"

namespace kladomer::gis {

struct GisModuleTable {
    const char* release;   ///< KLADOMER_VERSION of the module's build
    std::size_t tableSize; ///< sizeof(GisModuleTable) of the module's build
    std::optional<std::string> (*driverForFileName)(const std::string& path);
    sheetexport::RingCrs (*defaultCrs)(const std::string& driver);
    std::optional<sheetexport::RingCrs> (*parseCrs)(const std::string& text);
    OpenedGisWriter (*openGisWriter)(const std::string& path, const GisFileOptions& options);
    GisWriteResult (*writeSheetsFile)(const std::string& path, const std::vector<sheetexport::PointResult>& results,
                                      const GisFileOptions& options);
    PointsReading (*readPointsFile)(const std::string& path, const std::string& decimal);
    PolygonsReading (*readPolygonsFile)(const std::string& path);
};

/// The name of the module's exported function.
inline constexpr const char* GisModuleEntryName = "kladomer_gis_module";
using GisModuleEntry = const GisModuleTable* (*)();

} // namespace kladomer::gis
